/*
 * Describes the main menu bar, the equivalences menu, the toolbar and the developer menu as static
 * tables, and builds Qt menus from them. build splits each row's path on " > ", finds or creates
 * one submenu per level, and adds either a separator or an action that calls the trigger back with
 * its row. It then marks the submenus made only of marked entries. entryLauncher picks a row's
 * launcher or its alternative by server mode or by the meat-flock setting. UPDATEMENUS runs on the
 * built bar: it removes or re-marks items by caption path for the operating mode and settings, and
 * finally asks the main window to refresh its entries.
 */
#include "shell/Menus.h"

#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "shell/FrmMain.h"
#include "shell/Iconos.h"
#include "shell/Modos.h"
#include "shell/ShellUtils.h"

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>

namespace shell {

namespace {
// Short names for the two choices the table rows use to make entryLauncher switch launchers.
constexpr auto Server = LauncherChoice::Server;
constexpr auto Meat = LauncherChoice::MeatFlock;
} // namespace

// Each row's path lists its levels with " > " between them and "&" before the access key, and a
// last part of "-" makes a separator. Items appear in table order, and a submenu sits where its
// first row appears, so UPDATEMENUS, which removes trailing items by count, depends on this order.
// The table is a static that never changes, so the row addresses that addEntry keeps stay valid
// while the actions live. A launcher may appear more than once: ESTADISTICAS three times with a
// different third value, and MNUVAREXPJUNTA under two submenus.
const std::vector<MenuEntry>& menuTable()
{
    static const std::vector<MenuEntry> table{
        {"&Cubriciones > &Cubrición", "MNUCUBCUBRICION"},
        {"&Cubriciones > &Edición", "MNUCUBEDICION"},
        {"&Cubriciones > &Vuelta inseminación", "MNUCUBVUELTA"},
        {"&Cubriciones > Por tr&atamiento", "MNUCUBTRATA"},
        {"&Cubriciones > Cubrición &por lotes > &Madres a ordeño", "MNUCUBLOTESORDENO"},
        {"&Cubriciones > Cubrición &por lotes > M&adres con cordero", "MNUCUBLOTESCONCORD"},
        {"&Cubriciones > Cubrición &por lotes > &Ovejas no paridas", "MNUCUBLOTESNOPARIDAS"},
        {"&Cubriciones > Cubrición &por lotes > Ovejas &secas (vacío)", "MNUCUBLOTESSECAS"},
        {"&Cubriciones > Cubrición &por lotes > O&vejas en ordeño", "MNUCUBLOTESENORDENO"},
        {"&Cubriciones > -", ""},
        {"&Cubriciones > &Listado por corderos", "MNUCUBLSTCORDERO"},
        {"&Cubriciones > Listado por &fechas", "MNUCUBLSTFECHA"},
        {"&Cubriciones > Listado por &ovejas", "MNUCUBLSTOVEJAS"},
        {"&Cubriciones > &Resumen de cubriciones", "MNUCUBRESUMEN"},
        {"&Cubriciones > C&ubriciones rebaños conectados", "MNUCUBCONECTADOS", "", 1},
        {"&Cubriciones > -", ""},
        {"&Cubriciones > &Test de cubriciones > Test de &ovejas no inscritas", "MNUCUBTESTNOINSCRITAS"},
        {"&Cubriciones > &Test de cubriciones > Test de machos no inscritos", "MNUCUBTESTMACHOSNOINSCRITOS"},
        {"&Cubriciones > &Test de cubriciones > Test de &machos cubiertos", "MNUCUBTESTMACHOSCUBIERTOS"},
        {"&Cubriciones > &Test de cubriciones > Test de &cubriciones duplicadas", "MNUCUBTESTDUPLICADAS"},
        {"&Cubriciones > &Test de cubriciones > Test de &animales vendidos", "MNUCUBTESTANIMALESVENDIDOS"},
        {"&Cubriciones > &Test de cubriciones > Test de machos de &baja", "MNUCUBTESTMACHOSDEBAJA"},
        {"&Cubriciones > &Test de cubriciones > Test de o&vejas de baja", "MNUCUBTESTOVEJASDEBAJA"},
        {"&Cubriciones > &Test de cubriciones > Test de padres de inseminación en reposición", "MNUCUBTESTPADRES"},
        {"&Cubriciones > Asignar padre", "MNUCUBASIGNAPADRE"},
        {"&Cubriciones > &Borrar cubriciones", "MNUCUBBORRARINTERVALO"},
        {"&Cubriciones > -", ""},
        {"&Cubriciones > &Herramientas > Ca&mbio fecha inseminación", "MNUCUBCAMBIAFECHA", "", 1},
        {"&Cubriciones > &Herramientas > &Borrar fecha inseminación", "MNUCUBBORRARFECHA", "", 1},

        {"&Nacimientos > Partos por &número", "MNUNACALTANUMPROV"},
        {"&Nacimientos > Partos por &madre", "MNUNACALTAMADRE"},
        {"&Nacimientos > Partos por &fecha", "MNUNACALTAZOLTA"},
        {"&Nacimientos > &Edición", "MNUNACEDITAR"},
        {"&Nacimientos > -", ""},
        {"&Nacimientos > Introducir &Bajas", "MNUNACBAJA"},
        {"&Nacimientos > Bajas por lotes", "MNUNACSITUACIONSELECCIONAR"},
        {"&Nacimientos > Número &definitivo", "MNUNACDEF"},
        {"&Nacimientos > &Comentarios", "MNUNACCOMEN"},
        {"&Nacimientos > &Amamantadora por lotes", "MNUNACAMAMANTADORALOTES"},
        {"&Nacimientos > Datos es&quema carne", "MNUNACDATOSCARNE"},
        {"&Nacimientos > -", ""},
        {"&Nacimientos > &Tratamientos", "MNUNACTRATAMIENTOS"},
        {"&Nacimientos > Tratamientos por &lotes > &Madres a ordeño", "MNUNACTRATORDENO"},
        {"&Nacimientos > Tratamientos por &lotes > M&adres con cordero", "MNUNACTRATCONCORD"},
        {"&Nacimientos > Tratamientos por &lotes > &Ovejas no paridas", "MNUNACTRATNOPARE"},
        {"&Nacimientos > Tratamientos por &lotes > Ovejas &secas (Vacío)", "MNUNACTRATSECAS"},
        {"&Nacimientos > Tratamientos por &lotes > O&vejas en ordeño", "MNUNACTRATENORDENO"},
        {"&Nacimientos > Tratamientos por &lotes > Madres y &producción", "MNUNACTRATPRODUCCION"},
        {"&Nacimientos > Tratamientos por &lotes > Control &lechero", "MNUNACTRATCTRLLECHERO"},
        {"&Nacimientos > Tratamientos por &lotes > &Bajas de una paridera", "MNUNACTRATBAJAPARIDERA"},
        {"&Nacimientos > Tratamientos por &lotes > Ma&chos", "MNUNACTRATMACHOS"},
        {"&Nacimientos > Tratamientos por &lotes > &Hembras", "MNUNACTRATHEMBRAS"},
        {"&Nacimientos > Tratamientos por &lotes > -", ""},
        {"&Nacimientos > Tratamientos por &lotes > Bo&rrar tratamiento", "MNUNACTRATBORRAR"},
        {"&Nacimientos > -", ""},
        {"&Nacimientos > &Procesos > &Asignar esponja", "MNUNACTRATESPONJA"},
        {"&Nacimientos > &Procesos > &Depurar fecha carne", "MNUNACPROCREP10K"},
        {"&Nacimientos > &Procesos > &Reposición desde genealogías", "MNUNACPROCREPOSICION"},
        {"&Nacimientos > &Procesos > &Cambiar motivo de baja", "MNUNACPROCCAMBIARBAJA"},
        {"&Nacimientos > &Procesos > Comprobar números provisionales duplicados", "MNUNACPROCDUPLICADOS"},
        {"&Nacimientos > &Procesos > Número provisional duplicado en fichero", "MNUNACPROCNUMDUPLICADOS"},
        {"&Nacimientos > &Procesos > Padres de monta natural no confirmados", "MNUNACPROCPADRESMN", "", 1},
        {"&Nacimientos > &Procesos > Corregir número definitivo duplicado", "MNUNACPROCNUMDEFDUPLICADO", "", 1},
        {"&Nacimientos > &Procesos > Madres en distinta ganadería", "MNUNACPROCCODMADRES", "", 1},

        {"&Listados > &Nacimientos > Nacimientos por &Número", "MNULSTNACNUM"},
        {"&Listados > &Nacimientos > Nacimientos por &Fecha", "MNULSTNACFECHA"},
        {"&Listados > &Nacimientos > Nacimientos por &Madre", "MNULSTNACMADRE"},
        {"&Listados > &Nacimientos > Nacimientos por &Entrada", "MNULSTNACENTRADA"},
        {"&Listados > &Nacimientos > Listado de lechazos &Vivos", "MNULSTNACVIVOS"},
        {"&Listados > &Nacimientos > Listado para &Recría", "MNULSTNACRECRIA"},
        {"&Listados > &Recría > &Machos de recría", "MNULSTRECMACHOS"},
        {"&Listados > &Recría > &Hembras de recría", "MNULSTRECHEMBRAS"},
        {"&Listados > &Recría > &Listado Zolta", "MNULSTRECZOLTA"},
        {"&Listados > &Recría > Madres de &corderos machos", "MNULSTINSMADRESCONMACHOS"},
        {"&Listados > &Bajas > &Ventas de una paridera", "MNULSTBAJVENTA"},
        {"&Listados > &Bajas > &Bajas de una paridera", "MNULSTBAJBAJAS"},
        {"&Listados > &Bajas > &Listado por fecha de baja", "MNULSTBAJFECHA"},
        {"&Listados > &Madres > &Madres a ordeño", "MNULSTMADRESORDENO"},
        {"&Listados > &Madres > &Ovejas con cordero", "MNULSTMADCORDERO"},
        {"&Listados > &Madres > &Relación de madres", "MNULSTMADMADRES"},
        {"&Listados > &Madres > &Partos por madre", "MNULSTMADPARTOS"},
        {"&Listados > &Madres > Madres &no paridas", "MNULSTMADNOPARIDAS"},
        {"&Listados > &Madres > M&adres y producción", "MNULSTMADPRODUCCION", "", 0, "MNULSTMADPRODCARNE", Meat},
        {"&Listados > &Madres > &Listado de desvieje", "MNULSTMADDESVIEJE", "", 0, "MNULSTMADDESVIEJECARNE", Meat},
        {"&Listados > &Madres > &Tratamiento y producción", "MNULSTMADTRAT"},
        {"&Listados > &Madres > &Índice productivo carne", "MNULSTMADINDICE"},
        {"&Listados > &Madres > &Control lechero", "MNULSTMADCTRLLECHERO"},
        {"&Listados > Test de &partos > &Test de partos duplicados", "MNULSTNACTEST"},
        {"&Listados > Test de &partos > Test de partos sin transcurrir &5 meses", "MNULSTNACTEST5MESES"},
        {"&Listados > Test de &partos > Test fecha de &carne", "MNULSTNACTESTDESTETE"},
        {"&Listados > Test de &partos > Test partos con madre de &baja", "MNULSTNACTESTPARTOBAJA"},
        {"&Listados > Test de &partos > Test de &partos antes de inscripción", "MNULSTNACTESTINSCRITASOK"},
        {"&Listados > Test de &partos > Test de fecha de carne vacía", "MNULSTNACTESTFECHACARNE"},
        {"&Listados > Test de &partos > Test de machos como madre", "MNULSTNACTESTMACHOS"},
        {"&Listados > Test de &partos > Test de animales vendidos", "MNULSTTESTANIMALESVENDIDOS"},
        {"&Listados > Test de &partos > Test de fecha y motivo de baja", "MNULSTNACTESTBAJAMOTIVO"},
        {"&Listados > Test de &partos > Test de padres en reposición", "MNULSTNACTESTPADRES"},
        {"&Listados > Test de &partos > Test de número provisional duplicado", "MNULSTNACTESTNUMPROVDUPLICADO", "", 1},
        {"&Listados > Test de &partos > Test de fecha de carne superior a 60 días", "MNULSTNACTESTBAJACEBO"},
        {"&Listados > Test de &partos > Test de días transcurridos", "MNULSTNACTESTDIASFECHAS"},
        {"&Listados > &Volante de Traslado > &Volante de Traslado", "MNULSTIGPVOL"},
        {"&Listados > &Volante de Traslado > &Listado de Volantes", "MNULSTIGPVOLLST"},
        {"&Listados > Res&ultados > Por &número provisional", "MNULSTRESNUM"},
        {"&Listados > Res&ultados > Por &fecha de parto", "MNULSTRESFECHA"},
        {"&Listados > Res&ultados > &Gráfico de paridera", "MNULSTRESGRAFICO", "", 0, "MNULSTRESSERVERGRAFICO", Server},
        {"&Listados > Res&ultados > Gráfico de &paridera comparativo", "MNULSTRESSERVERGRAFICOCOMPARAR", "", 1},
        {"&Listados > Res&ultados > Gráfico de &calificación", "MNULSTRESCALIFICACIONES", "", 0,
         "MNULSTRESSERVERCALIFICACIONES", Server},
        {"&Listados > Res&ultados > &Intervalo de partos", "MNULSTRESINTERVALO"},
        {"&Listados > &Tratamientos > &Listado de tratamientos", "MNULSTTRAT"},
        {"&Listados > &Tratamientos > &Anexo guía traslado", "MNULSTTRATANEXO"},
        {"&Listados > &Tratamientos > Test tratamientos &duplicados", "MNULSTTRATTESTDUPLICADOS"},
        {"&Listados > &Tratamientos > &Test tratamientos tras baja", "MNULSTTRATTESTDEBAJA"},
        {"&Listados > &Tratamientos > Test tratamientos a &machos", "MNULSTTRATTESTMACHOS"},
        {"&Listados > &Tratamientos > Test de animales &vendidos", "MNULSTTRATTESTANIMALESVENDIDOS"},
        {"&Listados > -", ""},
        {"&Listados > Inf&orme sincronización", "MNULSTSINCRO"},
        {"&Listados > Inf&ormes > Informe &sincronización", "MNULSTSERVERSINCRO"},
        {"&Listados > Inf&ormes > Informe de &calificaciones", "MNULSTSERVERCALIFICACIONES", "", 1},
        {"&Listados > Inf&ormes > Informe de &Ventas / Bajas", "MNULSTSERVERVENTAS", "", 1},
        {"&Listados > Inf&ormes > Informe &general", "MNULSTSERVERINFGENERAL", "", 1},
        {"&Listados > Inf&ormes > &Hijas IA valoradas 1ª vez", "MNULSTSERVERHIJASVALORADAS", "", 1},
        {"&Listados > Inf&ormes > Exportar resultados IA", "MNULSTINSRESMADREIA", "", 1},
        {"&Listados > Inf&ormes > &Test valoración genética", "MNULSTRESVALORACION", "", 1},
        {"&Listados > Inf&ormes > Resultados de IA", "MNULSTINSRESULTADOS", "", 1},
        {"&Listados > &Estacionalidad", "MNULSTESTACIONALIDAD", "", 1},
        {"&Listados > &Inseminación > &Parte de inseminación", "MNULSTINSPARINS"},
        {"&Listados > &Inseminación > &Resumen de inseminaciones", "MNULSTINSRES", "", 0, "MNULSTINSRESINS", Server},
        {"&Listados > &Inseminación > Pr&óximas parideras", "MNULSTSERVERPARIDERAS"},
        {"&Listados > &Inseminación > &Listado de machos a sangrar", "MNULSTINSMACHOSASANGRAR"},
        {"&Listados > &Genotipado", "MNULSTGENO"},

        {"&Genealogías > &Editar ovejas", "MNUGENOVEJAS"},
        {"&Genealogías > &Listados e informes > &Cantidad de genealogías", "MNUGENLSTNUM"},
        {"&Genealogías > &Listados e informes > Listado de &genealogías", "MNUGENLSTGEN"},
        {"&Genealogías > &Listados e informes > Listado de &auxiliar", "MNUGENLSTFUN"},
        {"&Genealogías > &Listados e informes > &Machos por explotación", "MNUGENLSTMACHOS"},
        {"&Genealogías > &Listados e informes > &Descendencia de la oveja", "MNUGENLSTDESC"},
        {"&Genealogías > &Listados e informes > Listado de ovejas &vivas", "MNUGENLSTVIVAS"},
        {"&Genealogías > &Listados e informes > Listado de ovejas con &notas", "MNUGENLSTNOTAS"},
        {"&Genealogías > &Listados e informes > Listado de ovejas de &baja", "MNUGENLSTBAJAS"},
        {"&Genealogías > &Listados e informes > Listado de &ovejas con defecto", "MNUGENLSTDEFECTO"},
        {"&Genealogías > &Listados e informes > &Informe de inseminación", "MNUGENLSTINS"},
        {"&Genealogías > &Listados e informes > Gráfico &edad ganaderia", "MNUGENLSTGRAFICOEDAD"},
        {"&Genealogías > &Listados e informes > Inven&tario de ovejas", "MNUGENINVENTARIO"},
        {"&Genealogías > &Bolos y saneamiento > &Listado de bolos", "MNUGENBOLLST"},
        {"&Genealogías > &Bolos y saneamiento > &Ovejas sin bolos", "MNUGENBOLSIN"},
        {"&Genealogías > &Bolos y saneamiento > &Bolos duplicados", "MNUGENBOLDUPL"},
        {"&Genealogías > &Bolos y saneamiento > Listado de &saneamiento", "MNUGENBOLSAN"},
        {"&Genealogías > &Bolos y saneamiento > Ovejas sin &crotal", "MNUGENBOLSINCROTAL"},
        {"&Genealogías > &Bolos y saneamiento > Listado &Maedi", "MNUGENBOLMAEDI"},
        {"&Genealogías > &Bolos y saneamiento > &Evolución Maedi", "MNUGENBOLEVOL"},
        {"&Genealogías > &Bolos y saneamiento > Listado B. O&vis", "MNUGENBOLOVIS"},
        {"&Genealogías > &Bolos y saneamiento > Listado Agala&xia", "MNUGENBOLAGALAXIA"},
        {"&Genealogías > &Árbol genealógico", "MNUGENARBOL"},
        {"&Genealogías > -", ""},
        {"&Genealogías > &Ovejas no inscritas", "MNUGENOTRAS"},

        {"&Producciones > &Consultar producciones", "MNUPRODPRODUCCIONES"},
        {"&Producciones > &Ficha de Machos", "MNUPRODFICHA"},
        {"&Producciones > -", ""},
        {"&Producciones > &Medias de producción", "MNUPRODMEDIAS"},
        {"&Producciones > &Evolución medias producción", "MNUPRODMEDIASGRAF"},
        {"&Producciones > &Listado de producciones", "MNUPRODLST"},
        {"&Producciones > Desce&ndencia de una oveja", "MNUPRODDESC"},
        {"&Producciones > &Hijas de inseminación", "MNUPRODHIJAS"},
        {"&Producciones > Listado de &valor genético", "MNUPRODLSTVG"},
        {"&Producciones > Listado sangar para genómica", "MNUGENBOLLSTSANGRARGENOMICA"},
        {"&Producciones > Control lechero en primer parto", "MNUPRODPRIMERPARTO"},
        {"&Producciones > -", ""},
        {"&Producciones > &Datos de controles", "MNUPRODCONTROLES"},
        {"&Producciones > Em&itir controles por fecha", "MNUPRODCTRLEMITIR"},
        {"&Producciones > &Partos no controlados", "MNUPRODSINCTRL"},
        {"&Producciones > Li&stado de células", "MNUPRODCELULAS"},
        {"&Producciones > -", ""},
        {"&Producciones > Es&tadísticas > Producción de &leche", "ESTADISTICAS", "1"},
        {"&Producciones > Es&tadísticas > &Prolificidad", "ESTADISTICAS", "2"},

        {"Pro&d. carne > &Consultar producciones", "MNUCARNEPRODUCCION"},
        {"Pro&d. carne > &Ficha de machos", "MNUCARNEFICHA"},
        {"Pro&d. carne > -", ""},
        {"Pro&d. carne > Listado de &producciones", "MNUCARNELSTPROD"},
        {"Pro&d. carne > Listado &valor genético", "MNUPRODVGCARNE"},
        {"Pro&d. carne > Listado de madres \"&Garvenza\"", "MNUCARNELSTMADGARVENZA"},
        {"Pro&d. carne > &Descendencia de una oveja", "MNUCARBEDESC"},
        {"Pro&d. carne > -", ""},
        {"Pro&d. carne > &Estadística prolificidad", "ESTADISTICAS", "3"},

        {"Lib&ros > Altas y bajas de animales", "MNULIBROALTASYBAJAS2013"},
        {"Lib&ros > Alimentos suministrados", "MNULIBROALIMENTOS2013"},
        {"Lib&ros > Medicamentos", "MNULIBROMEDICAMENTOS2013"},
        {"Lib&ros > Piensos medicamentosos", "MNULIBROPIENSOSMED2013"},

        {"&Varios > &Ganadería", "MNUVARGANADERIA"},
        {"&Varios > &Regenerar índices", "MnuReindexar"},
        {"&Varios > &Tabla machos", "TBLMACHOS"},
        {"&Varios > -", ""},
        {"&Varios > &Importar datos > Datos de &Zolta", "MNUVARIMPZOLTA"},
        {"&Varios > &Importar datos > Datos de &Movitag", "MNUVARIMPMT"},
        {"&Varios > &Importar datos > &Lectura simple", "MNUVARIMPLECTURASIMPLE"},
        {"&Varios > &Importar datos > Datos de &Internet", "MNUVARIMPINET"},
        {"&Varios > &Importar datos > Datos de &Velmorita", "MNUVARIMPVELMORITA"},
        {"&Varios > &Importar datos > -", ""},
        {"&Varios > &Importar datos > I&nseminaciones", "MNUVARIMPINSEM", "", 1},
        {"&Varios > &Importar datos > Importar &partos", "MNUVARIMPPARTOS", "", 1},
        {"&Varios > E&xportar datos > &Internet para Zolta", "MNUVAREXPINETZOLTA"},
        {"&Varios > E&xportar datos > Datos para Velmorita", "MNUEXPTOVELMORITA"},
        {"&Varios > E&xportar datos > Carpeta Datos por Internet", "MNUVAREXPSEGINETZOL"},
        {"&Varios > E&xportar datos > Exportar crotales &Junta", "MNUVAREXPJUNTA"},
        {"&Varios > E&xportar datos > Datos para la Universidad", "MNUVAREXPUNIVERSIDAD", "", 1},
        {"&Varios > &Listas previas > &Madres a ordeño", "MNUVARLSTORDENO"},
        {"&Varios > &Listas previas > M&adres con cordero", "MNUVARLSTCONCORD"},
        {"&Varios > &Listas previas > &Ovejas no paridas", "MNUVARLSTNOPARIDAS"},
        {"&Varios > &Listas previas > &Por tratamiento", "MNUVARLSTTRAT"},
        {"&Varios > &Listas previas > Por &edad oveja", "MNUVARLSTEDAD"},
        {"&Varios > &Listas previas > -", ""},
        {"&Varios > &Listas previas > Exportar crotales &Junta", "MNUVAREXPJUNTA"},
        {"&Varios > E&quivalencias > &Exportación básica", "MNUVAREQUBASE"},
        {"&Varios > E&quivalencias > &Valor genético (estrellas)", "MNUVAREQUPROD"},
        {"&Varios > E&quivalencias > &Desvieje (Litros leche)", "MNUVAREQUDESV"},
        {"&Varios > E&quivalencias > &Tratamientos", "MNUVAREQUTRAT"},
        {"&Varios > E&quivalencias > &Inseminación", "MNUVAREQUINSEM"},
        {"&Varios > E&quivalencias > Tipo &carne", "MNUVAREQUCARNE"},
        {"&Varios > E&quivalencias > &Seleccionar ovejas", "MNUVAREQUMARCAR"},
        {"&Varios > E&quivalencias > &Zolta y saneamiento", "MNUVAREQUCROTAL"},
        {"&Varios > E&quivalencias > Cé&lulas", "MNUVAREQUICELULAS"},
        {"&Varios > E&quivalencias > -", ""},
        {"&Varios > E&quivalencias > E&quivalencias configurable", "MNUVAREQUCNF"},
        {"&Varios > -", ""},
        {"&Varios > &Copia seguridad", "VARIOSBACKUP"},
        {"&Varios > Recu&perar copia", "VARIOSRESTORE"},
        {"&Varios > Recuperar especial", "VARIOSRESTOREESPECIAL"},
        {"&Varios > -", ""},
        {"&Varios > Configur&ar Velmor", "MNUVARCNF"},
        {"&Varios > Act&ualizar Velmor", "MnuVarActualizar"},
        {"&Varios > -", ""},
        {"&Varios > In&formación del sistema", "ZTINFOSYSTEM"},
        {"&Varios > &Estado del sistema", "VERERRORESHST"},

        {"&Salir", "Salir"},
    };
    return table;
}

// Flat rows with no " > ", so buildMenu puts each of them straight into the menu it is given. They
// are the Varios > Equivalencias launchers, followed by a separator and the Junta ear-tag export.
const std::vector<MenuEntry>& equivalenceTable()
{
    static const std::vector<MenuEntry> table{
        {"&Exportación básica", "MNUVAREQUBASE"},
        {"&Valor genético (estrellas)", "MNUVAREQUPROD"},
        {"&Desvieje (Litros leche)", "MNUVAREQUDESV"},
        {"&Tratamientos", "MNUVAREQUTRAT"},
        {"&Inseminación", "MNUVAREQUINSEM"},
        {"Tipo &carne", "MNUVAREQUCARNE"},
        {"&Seleccionar ovejas", "MNUVAREQUMARCAR"},
        {"&Zolta y saneamiento", "MNUVAREQUCROTAL"},
        {"Cé&lulas", "MNUVAREQUICELULAS"},
        {"E&quivalencias configurable", "MNUVAREQUCNF"},
        {"-", ""},
        {"C&rotales Junta", "MNUVAREXPJUNTA"},
    };
    return table;
}

// Rows in the order listed. Some launchers also appear in menuTable, such as MNUCUBEDICION and
// Salir, while TbProducciones, LEELUCERA, MnuCalculadora, CALCULADORAFECHAS, MnuLstInsResumen and
// MnuUtilidadesDll appear only here.
const std::vector<ToolEntry>& toolTable()
{
    static const std::vector<ToolEntry> table{
        {"Cubriciones", "C", "MNUCUBEDICION"},
        {"Nacimientos", "N", "MNUNACEDITAR"},
        {"Tratamientos", "T", "MNUNACTRATAMIENTOS"},
        {"-"},
        {"Editar ovejas", "Genealo32", "MNUGENOVEJAS"},
        {"No inscritas", "O", "MNUGENOTRAS", "oBtnOtras"},
        {"-"},
        {"Producciones", "P", "TbProducciones"},
        {"-"},
        {"Importar Movitag", "DeGr", "MNUVARIMPMT"},
        {"Exportar Movitag", "Agr", "", "oBtnExportar"},
        {"-"},
        {"Buscar oveja", "Buscar32", "LEELUCERA"},
        {"Calculadora", "Calculadora32", "MnuCalculadora"},
        {"Calculadora de días", "CalcDias", "CALCULADORAFECHAS"},
        {"-"},
        {"Parte de inseminación", "ParteIns", "MNULSTINSPARINS", "oBtnTbParte"},
        {"Resumen de inseminación", "ResumenIns", "MnuLstInsResumen", "oBtnTbResumen"},
        {"-", "", "", "oSepInseminacion"},
        {"Utilidades", "Config", "MnuUtilidadesDll", "oBtnUtilidades"},
        {"Salir", "Salir32", "Salir", "oBtnSalirTb"},
    };
    return table;
}

// The numbers do not follow row order (9 comes after 4, and 5 after 11), so a row is identified by
// its number, not by its position.
const std::vector<DevEntry>& developerTable()
{
    static const std::vector<DevEntry> table{
        {"&Generar ayuda", 1},
        {"&Actualización", 2},
        {"&Instalación", 3},
        {"&Subir programa", 4},
        {"&Ver página web", 9},
        {"Auto actualización", 8},
        {"Versión Ganadero", 10},
        {"Versión Server", 11},
        {"&Ver CNI actual", 5},
        {"Establecer CNI real", 6},
        {"Establecer CNI &pruebas", 7},
    };
    return table;
}

// Decided on every call from the current mode or setting, with nothing cached. For example, the
// "Madres y producción" row gives MNULSTMADPRODCARNE when lCarne() is true and MNULSTMADPRODUCCION
// otherwise. Fixed rows always give their launcher.
QString entryLauncher(const MenuEntry& entry)
{
    switch (entry.choice) {
    case LauncherChoice::Server:
        return ESSERVER() ? entry.alternative : entry.launcher;
    case LauncherChoice::MeatFlock:
        return kit::AppData().lCarne() ? entry.alternative : entry.launcher;
    case LauncherChoice::Fixed:
        break;
    }
    return entry.launcher;
}

namespace {

// The status-bar hints of the consistency tests and of the treatment processes; every other
// entry shows its caption there.
const QHash<QString, QString>& ownHints()
{
    // Keyed by launcher, not by caption, so entries that share a launcher also share a hint.
    static const QHash<QString, QString> hints{
        {QStringLiteral("MNULSTNACTEST"), QStringLiteral("Comprueba que cada madre tenga el número de crías indicado en tipo de parto")},
        {QStringLiteral("MNULSTNACTEST5MESES"), QStringLiteral("Comprueba que cada madre tenga al menos 5 meses entre partos")},
        {QStringLiteral("MNULSTNACTESTDESTETE"), QStringLiteral("Comprueba que hayan transcurrido al menos 5 días desde el nacimiento a la fecha de carne")},
        {QStringLiteral("MNULSTNACTESTPARTOBAJA"), QStringLiteral("Test de partos con madre de baja en la fecha de parto")},
        {QStringLiteral("MNULSTNACTESTINSCRITASOK"), QStringLiteral("Comprobar que la madre esté inscrita antes del parto")},
        {QStringLiteral("MNULSTNACTESTFECHACARNE"), QStringLiteral("Comprobar que si el cordero esta de baja tenga fecha de 10 kg.")},
        {QStringLiteral("MNULSTNACTESTMACHOS"), QStringLiteral("Test de partos en las que figura un macho como madre")},
        {QStringLiteral("MNULSTTESTANIMALESVENDIDOS"), QStringLiteral("Comprobar en nacimentos que los animales sólo aparezcan en una ganadería")},
        {QStringLiteral("MNULSTNACTESTBAJAMOTIVO"), QStringLiteral("Comprobar la concordancia de los campos fecha y motivo de baja")},
        {QStringLiteral("MNULSTNACTESTPADRES"), QStringLiteral("Coincidencia del padre en corderos de reposición con el que figura en genealogías")},
        {QStringLiteral("MNULSTNACTESTNUMPROVDUPLICADO"), QStringLiteral("Cmprobar que no haya partos duplicados de la misma madre paor cambio de ganadería")},
        {QStringLiteral("MNULSTNACTESTBAJACEBO"), QStringLiteral("Comprobar que la fecha que alcanza los 10 Kg. no sea superior a 60 días")},
        {QStringLiteral("MNULSTNACTESTDIASFECHAS"), QStringLiteral("Comprueba que no se superemn los días indicados desde el parto a la baja o fecha carne")},
        {QStringLiteral("MNUCUBTESTNOINSCRITAS"), QStringLiteral("Listado de las ovejas que se han cubierto y no figuran ni inscritas ni en otras")},
        {QStringLiteral("MNUCUBTESTMACHOSNOINSCRITOS"), QStringLiteral("Listado de los machos que figuran en cubriciones pero no inscritos ni en otras")},
        {QStringLiteral("MNUCUBTESTMACHOSCUBIERTOS"), QStringLiteral("Comprobar que las ovejas cubiertas sean machos")},
        {QStringLiteral("MNUCUBTESTDUPLICADAS"), QStringLiteral("Comprobar que las ovejas no se hayan cubierto dos veces en la misma fecha")},
        {QStringLiteral("MNUCUBTESTANIMALESVENDIDOS"), QStringLiteral("Comprobar que los animales sólo aparezcan en una ganadería")},
        {QStringLiteral("MNUCUBTESTMACHOSDEBAJA"), QStringLiteral("Comprobar que los machos no estén de baja en la fecha de cubrición")},
        {QStringLiteral("MNUCUBTESTOVEJASDEBAJA"), QStringLiteral("Test de ovejas de baja en la fecha de cubrición")},
        {QStringLiteral("MNUCUBTESTPADRES"), QStringLiteral("Comprobar que si la oveja ha sido inseminada figure el padre correcto")},
        {QStringLiteral("MNULSTTRATTESTDUPLICADOS"), QStringLiteral("Listado con los tratamientos duplicados")},
        {QStringLiteral("MNULSTTRATTESTDEBAJA"), QStringLiteral("Test de tratamientos posteriores a la baja")},
        {QStringLiteral("MNULSTTRATTESTMACHOS"), QStringLiteral("Test de tratamientos de hembras a machos")},
        {QStringLiteral("MNULSTTRATTESTANIMALESVENDIDOS"), QStringLiteral("Comprobar en tratamientos que los animales sólo aparezcan en una ganadería")},
        {QStringLiteral("MNUNACTRATBORRAR"), QStringLiteral("Borrar un tratamiento de una fecha determinada")},
        {QStringLiteral("MNUNACTRATESPONJA"), QStringLiteral("Asignar tratamiento de esponja después de inseminación")},
    };
    return hints;
}

// Adds one item to a menu or to the bar and returns it. The action is parented to that widget, so
// it is deleted with it.
QAction* addEntry(QWidget* menuOrBar, const MenuEntry& entry, const QString& caption, const EntryTrigger& trigger)
{
    // A separator gets no hint, no properties and no trigger; the row's launcher is ignored.
    if (caption == u"-") {
        auto* sep = new QAction(menuOrBar);
        sep->setSeparator(true);
        menuOrBar->addAction(sep);
        return sep;
    }
    auto* action = new QAction(caption, menuOrBar);
    action->setStatusTip(ownHints().value(entry.launcher, stripAmpersands(caption)));
    action->setProperty("launcher", entry.launcher);
    // A nonzero picture gives the S-16 icon and records the value, which markSubmenus later reads
    // to decide whether the enclosing submenu is marked.
    if (entry.picture) {
        action->setIcon(velmorIcon(QStringLiteral("S-16")));
        action->setProperty("picture", entry.picture);
    }
    const MenuEntry* row = &entry;
    // The row's address is stored as an integer, so the table passed to build must outlive the
    // actions. The static tables above meet this rule.
    action->setProperty("entry", QVariant::fromValue<quintptr>(quintptr(row)));
    // The lambda holds the row pointer and its own copy of the trigger. Using menuOrBar as the
    // context ends the connection when that widget is destroyed.
    QObject::connect(action, &QAction::triggered, menuOrBar, [row, trigger] { trigger(*row); });
    menuOrBar->addAction(action);
    return action;
}

// Looks for an existing submenu whose text, ampersands included, equals the caption. Rows must
// therefore spell a level exactly alike to share it: "Inf&orme sincronización" and "Inf&ormes"
// under Listados stay two separate items.
QMenu* submenu(QWidget* parent, const QList<QAction*>& actions, const QString& caption)
{
    for (QAction* a : actions)
        if (a->menu() && a->text() == caption)
            return a->menu();
    // A new submenu is appended to its parent, so it takes the place where the first row naming it
    // appears.
    auto* menu = new QMenu(caption, parent);
    menu->setToolTipsVisible(false);
    parent->addAction(menu->menuAction());
    return menu;
}

// A submenu made only of the association's functions carries their mark too.
void markSubmenus(const QList<QAction*>& actions)
{
    // Inner submenus are marked first, so an outer submenu whose only child is a marked submenu
    // counts as all-marked too.
    for (QAction* a : actions) {
        QMenu* menu = a->menu();
        if (!menu)
            continue;
        markSubmenus(menu->actions());
        // An empty submenu is never marked; one that holds only separators would be. Example:
        // Cubriciones > Herramientas holds two picture-1 entries and gets the mark, while Listados
        // > Informes does not, because its Informe sincronización entry has none.
        bool all = !menu->actions().isEmpty();
        for (QAction* child : menu->actions())
            all = all && (child->isSeparator() || child->property("picture").toInt() == 1);
        if (all) {
            a->setIcon(velmorIcon(QStringLiteral("S-16")));
            a->setProperty("picture", 1);
        }
    }
}

// Example: "&Cubriciones > Cubrición &por lotes > &Madres a ordeño" walks or creates the
// Cubriciones and "Cubrición &por lotes" levels, and then adds "&Madres a ordeño" to the inner
// one. A path with no " > " goes straight into root.
void build(QWidget* root, const std::vector<MenuEntry>& table, const EntryTrigger& trigger)
{
    for (const MenuEntry& entry : table) {
        const QStringList parts = entry.path.split(QStringLiteral(" > "));
        QWidget* at = root;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i)
            at = submenu(at, at->actions(), parts[i]);
        addEntry(at, entry, parts.constLast(), trigger);
    }
    // Marking runs once, after all rows are in, so each submenu is complete when it is checked. If
    // root already held submenus, those with matching captions are reused and checked again.
    markSubmenus(root->actions());
}

} // namespace

// The bar and a plain menu share build, since both are widgets that hold actions.
void buildMenuBar(QMenuBar* bar, const std::vector<MenuEntry>& table, const EntryTrigger& trigger)
{
    build(bar, table, trigger);
}

void buildMenu(QMenu* menu, const std::vector<MenuEntry>& table, const EntryTrigger& trigger)
{
    build(menu, table, trigger);
}

// ---------------------------------------------------------------- mode pruning

namespace {

// Null when the path is not found or names an action that has no submenu.
QMenu* menuAt(QMenuBar* bar, const QString& path)
{
    QAction* a = findMenuPath(bar, path);
    return a ? a->menu() : nullptr;
}

// Entries that work over every connected flock in the server modes.
const QStringList& serverMarked()
{
    // These paths have no ampersands and separate levels with a doubled backslash, not " > ". Some
    // name a submenu as well as its entries, such as "Listados\\Inseminación" and
    // "Producciones\\Estadísticas".
    static const QStringList paths{
        "Cubriciones\\\\Resumen de cubriciones",
        "Cubriciones\\\\Test de cubriciones\\\\Test de ovejas no inscritas",
        "Cubriciones\\\\Test de cubriciones\\\\Test de machos no inscritos",
        "Cubriciones\\\\Test de cubriciones\\\\Test de machos cubiertos",
        "Cubriciones\\\\Test de cubriciones\\\\Test de animales vendidos",
        "Cubriciones\\\\Test de cubriciones\\\\Test de machos de baja",
        "Cubriciones\\\\Test de cubriciones\\\\Test de ovejas de baja",
        "Cubriciones\\\\Test de cubriciones\\\\Test de padres de inseminación en reposición",
        "Nacimientos\\\\Bajas por lotes",
        "Nacimientos\\\\Amamantadora por lotes",
        "Nacimientos\\\\Procesos\\\\Comprobar números provisionales duplicados",
        "Listados\\\\Nacimientos\\\\Nacimientos por Número",
        "Listados\\\\Nacimientos\\\\Nacimientos por Fecha",
        "Listados\\\\Nacimientos\\\\Listado de lechazos Vivos",
        "Listados\\\\Nacimientos\\\\Listado para Recría",
        "Listados\\\\Recría\\\\Listado Zolta",
        "Listados\\\\Recría\\\\Madres de corderos machos",
        "Listados\\\\Resultados\\\\Por fecha de parto",
        "Listados\\\\Resultados\\\\Gráfico de paridera",
        "Listados\\\\Resultados\\\\Gráfico de calificación",
        "Listados\\\\Resultados\\\\Intervalo de partos",
        "Listados\\\\Test de partos\\\\Test partos con madre de baja",
        "Listados\\\\Test de partos\\\\Test de partos antes de inscripción",
        "Listados\\\\Test de partos\\\\Test de machos como madre",
        "Listados\\\\Test de partos\\\\Test de animales vendidos",
        "Listados\\\\Test de partos\\\\Test de padres en reposición",
        "Listados\\\\Tratamientos\\\\Listado de tratamientos",
        "Listados\\\\Tratamientos\\\\Anexo guía traslado",
        "Listados\\\\Tratamientos\\\\Test tratamientos duplicados",
        "Listados\\\\Tratamientos\\\\Test tratamientos tras baja",
        "Listados\\\\Tratamientos\\\\Test tratamientos a machos",
        "Listados\\\\Tratamientos\\\\Test de animales vendidos",
        "Listados\\\\Informes\\\\Informe sincronización",
        "Listados\\\\Inseminación",
        "Listados\\\\Inseminación\\\\Parte de inseminación",
        "Listados\\\\Inseminación\\\\Resumen de inseminaciones",
        "Listados\\\\Inseminación\\\\Próximas parideras",
        "Listados\\\\Inseminación\\\\Listado de machos a sangrar",
        "Genealogías\\\\Listados e informes\\\\Inventario de ovejas",
        "Producciones\\\\Listado de producciones",
        "Producciones\\\\Estadísticas",
        "Producciones\\\\Estadísticas\\\\Producción de leche",
        "Producciones\\\\Estadísticas\\\\Prolificidad",
        "Prod. carne\\\\Listado de producciones",
        "Prod. carne\\\\Estadística prolificidad",
        "Varios\\\\Importar datos\\\\Datos de Internet",
        "Varios\\\\Exportar datos\\\\Datos para Velmorita",
        "Varios\\\\Configurar Velmor",
    };
    return paths;
}

} // namespace

// Prunes and re-marks the bar built from menuTable; it runs once that bar is complete. Items are
// removed by caption exactly as written in menuTable, with ampersands where the table has them, so
// a renamed caption must be renamed here too.
void UPDATEMENUS(FrmMain* main)
{
    auto& app = kit::AppData();
    QMenuBar* bar = main->oMenu1;
    // The mode is applied before any check below; its label, insemination type and forced flock
    // type are used further down.
    const OperatingMode mode = applyOperatingMode();

    if (!app.lCruce())
        main->setOvejasNoInscritas(false);

    // In menuTable the Cubriciones menu ends with a separator and the Herramientas submenu, so
    // these are the two items removed.
    if (!USOZOLTA())
        deleteLastItemsMenu(menuAt(bar, QStringLiteral("Cubriciones")), 2);

    QMenu* listados = menuAt(bar, QStringLiteral("Listados"));
    if (!ESSERVER()) {
        DELETEITEMMENU(menuAt(bar, QStringLiteral("Cubriciones")), QStringLiteral("C&ubriciones rebaños conectados"));
        // The last three items of Importar datos are the separator, Inseminaciones and Importar
        // partos, the last two being marked rows.
        deleteLastItemsMenu(menuAt(bar, QStringLiteral("Varios\\\\Importar datos")), 3);
        // Outside server mode the whole Informes submenu goes and the single Informe
        // sincronización entry stays; in server mode it is the other way round.
        DELETEITEMMENU(listados, QStringLiteral("Inf&ormes"));
    } else {
        DELETEITEMMENU(listados, QStringLiteral("Inf&orme sincronización"));
        if (!SERVERCARNE())
            DELETEITEMMENU(menuAt(bar, QStringLiteral("Listados\\\\Informes")), QStringLiteral("&Hijas IA valoradas 1ª vez"));
    }

    // Also outside server mode, this block removes the marked rows that the block above leaves.
    if (!ESSERVER()) {
        QMenu* procesos = menuAt(bar, QStringLiteral("Nacimientos\\\\Procesos"));
        DELETEITEMMENU(procesos, QStringLiteral("Padres de monta natural no confirmados"));
        DELETEITEMMENU(procesos, QStringLiteral("Corregir número definitivo duplicado"));
        DELETEITEMMENU(procesos, QStringLiteral("Madres en distinta ganadería"));
        DELETEITEMMENU(menuAt(bar, QStringLiteral("Listados\\\\Test de partos")),
                       QStringLiteral("Test de número provisional duplicado"));
        DELETEITEMMENU(listados, QStringLiteral("&Estacionalidad"));
        DELETEITEMMENU(menuAt(bar, QStringLiteral("Listados\\\\Resultados")), QStringLiteral("Gráfico de &paridera comparativo"));
        DELETEITEMMENU(menuAt(bar, QStringLiteral("Varios\\\\Exportar datos")), QStringLiteral("Datos para la Universidad"));
    }

    if (USOZOLTA()) {
        main->oTitulo->setText(mode.label);
        // The insemination centres' titles are longer than the room the farmer's "Velmor" has.
        main->oTitulo->resize(std::max(main->oTitulo->width(), main->oTitulo->sizeHint().width()), main->oTitulo->height());
        if (ESINSEMINA())
            app.set(QStringLiteral("cTipoInsemina"), mode.cTipoInsemina);
        // A non-empty message means the flock type in the settings disagrees with the mode. After
        // showing it, lCarne is set to true when the mode forces 'C' and to false for any other
        // letter.
        const QString conflict = flockTypeConflict(mode, app.lCarne());
        if (!conflict.isEmpty()) {
            ERROR(conflict);
            app.set(QStringLiteral("lCarne"), mode.forcedFlock == 'C');
        }
    } else {
        main->setInseminationButtons(false);
    }

    // In server modes every path in serverMarked gets mark 2, submenus included.
    if (ESSERVER())
        for (const QString& path : serverMarked())
            SETICONOMENU(bar, path, 2);

    // In insemination mode, mark 0 goes on the Herramientas submenu and on both its entries, which
    // the table and markSubmenus had marked.
    if (ESINSEMINA()) {
        SETICONOMENU(bar, QStringLiteral("Cubriciones\\\\Herramientas"), 0);
        SETICONOMENU(bar, QStringLiteral("Cubriciones\\\\Herramientas\\\\Cambio fecha inseminación"), 0);
        SETICONOMENU(bar, QStringLiteral("Cubriciones\\\\Herramientas\\\\Borrar fecha inseminación"), 0);
    }

    // For meat flocks the entry stays in the menu, and only the forcedOff property is set, before
    // refreshEntries runs.
    if (app.lCarne())
        if (QAction* a = findMenuPath(bar, QStringLiteral("Genealogías\\\\Listados e informes\\\\Informe de inseminación")))
            a->setProperty("forcedOff", true);

    // Called last, after every removal and flag above is in place.
    main->refreshEntries();
}

} // namespace shell
