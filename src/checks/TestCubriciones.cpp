/*
 * Implements the covering checks as TFrmTest forms. Each constructor opens the tables it needs and
 * adds its criteria. Each Test walks the covering or lambing table in a chosen index order and
 * collects codes or report lines. Most tests group records by mother or father through
 * RecorreGrupos and read field positions once through CamposCub. Tests that look up an animal in
 * any flock first build temporary tags inside TagsTemporales. The leaving-date tests join
 * registers and treatments through bajaDe, which needs the treatments' "Tmp" tag built beforehand.
 * The menu functions at the end open each form through MUESTRATEST.
 */
#include "checks/TestCubriciones.h"

#include "common/Cubriciones.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/Tablas.h"
#include "common/TempTags.h"
#include "common/ZtFileExcel.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "shell/Modos.h"
#include "xbase/workarea.h"

#include <QLabel>
#include <QLineEdit>
#include <QSet>

#include <set>

using checks::TLinea;
using checks::texto;

namespace {

// Field positions of the covering table, looked up once per Test; fieldIndexOrThrow handles a
// missing field.
struct CamposCub {
    explicit CamposCub(xbase::WorkArea& a)
        : Padre(a.fieldIndexOrThrow("Padre")), Madre(a.fieldIndexOrThrow("Madre")), Fecha(a.fieldIndexOrThrow("Fecha")),
          Tipo(a.fieldIndexOrThrow("Tipo"))
    {
    }
    int Padre, Madre, Fecha, Tipo;
};

// Progress text shown while the temporary tags for same-animal searches are built.
const QString kTagsAux = QStringLiteral("Creando índices auxiliares");
// Where a ewe's leaving date came from, as the list marks it.
const QString kMarcas[] = {QString(), QString(), QStringLiteral(" (O)"), QStringLiteral(" (Tr)")};

// Whether the animal whose group the area is on has a covering in the dialog's date window.
bool cubiertoEnFechas(const reports::ReportDialog& form, xbase::WorkArea& a, int campo, int fecha,
                      const std::string& clave)
{
    // Starts at the current record and stops at the first covering inside the date window. That
    // can leave the area partway through the group.
    for (; !a.eof() && a.getString(campo) == clave; a.skip())
        if (form.EnFechas(a.getDate(fecha))) return true;
    return false;
}

// The leaving date of an animal in any flock and where it comes from (1 the leavings, 2 the
// non-registered ewes, 3 a treatment meaning a leaving, earlier than the other two); treatments
// on or after `antes` (when given) do not count. Needs the tags Tmp of the registers and of the
// treatments.
xbase::Date bajaDe(TBuscaRegistro& registros, kit::TDbfDataSet& trat, const QString& codigo, xbase::Date antes,
                   int& fuente)
{
    // Stays empty when neither register nor any treatment gives a date; fuente is then 0.
    xbase::Date baja;
    fuente = 0;
    // Bajas is tried first, so an animal found there is never looked up in Otras.
    if (registros.BuscaMismoAnimal(codigo, {Registro::Bajas}) == Registro::Bajas) {
        baja = registros.date(Registro::Bajas, "FBaja");
        fuente = 1;
    } else if (registros.BuscaMismoAnimal(codigo, {Registro::Otras}) == Registro::Otras) {
        baja = registros.date(Registro::Otras, "FechaBaja");
        fuente = 2;
    }
    xbase::WorkArea& t = trat.workArea();
    // "Tmp" is keyed on Ident from its third character, so seeking the number without its first
    // two characters finds the animal under any flock prefix.
    trat.setOrder(QStringLiteral("Tmp"));
    // For example, code "XY1234" gives "1234" padded with spaces to 8 characters.
    const std::string numero = GETTEXTO(padTo(codigo.trimmed().mid(2), 8));
    const int ident = t.fieldIndexOrThrow("Ident"), fecha = t.fieldIndexOrThrow("Fecha"),
              tratamien = t.fieldIndexOrThrow("Tratamien");
    for (t.seek(numero, true); !t.eof() && t.getString(ident).substr(2) == numero; t.skip()) {
        const xbase::Date d = t.getDate(fecha);
        // An empty antes means every treatment counts.
        if (!antes.empty() && d >= antes) continue;
        // A leaving treatment replaces the register date only if it is earlier. For example, Bajas
        // 10 March and a treatment on 1 March give 1 March with fuente 3.
        if (TRATAMIENTOBAJA(texto(t, tratamien)) && (baja.empty() || d < baja)) {
            baja = d;
            fuente = 3;
        }
    }
    return baja;
}

} // namespace

// ------------------------------------------------------------------------------------------

TFrmCubTestNoInscritas::TFrmCubTestNoInscritas(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de ovejas no inscritas"),
             QStringLiteral("Listado de las ovejas que se han cubierto y no figuran ni inscritas ni en otras"));
    AbreCub();
    AbreRegistros(true, true, true, true);
    AddDateRange(QStringLiteral("Cubrición desde:"), QStringLiteral("Hasta la fecha:"));
    FinForm();
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se encuentran ovejas no inscritas");
}

bool TFrmCubTestNoInscritas::Test()
{
    // Builds the tags that BuscaMismoAnimal needs before the scan starts.
    TagsTemporales(kTagsAux, [this] {
        oRegistros->TagsMismoAnimal({Registro::Genealo, Registro::Auxiliar, Registro::Bajas, Registro::Otras});
    });
    xbase::WorkArea& a = oDbfCub->workArea();
    // The Madre order brings each ewe's coverings together as one group.
    oDbfCub->setOrder(QStringLiteral("Madre"));
    const CamposCub f(a);
    QStringList codigos;
    Progreso(QStringLiteral("Test de ovejas no inscritas"));
    const bool ok = RecorreGrupos(a, f.Madre, [&](const std::string& oem) {
        // Only ewes with at least one covering inside the dialog's date window are checked.
        if (!cubiertoEnFechas(*this, a, f.Madre, f.Fecha, oem)) return;
        const QString madre = SETTEXTO(oem).trimmed();
        // Listed when no register holds her number under any flock prefix.
        if (oRegistros->BuscaMismoAnimal(madre) == Registro::Ninguno) codigos << madre;
    });
    FinProgreso();
    ListaCodigos(codigos);
    return ok;
}

// ------------------------------------------------------------------------------------------

TFrmCubTestMachosNoInscritos::TFrmCubTestMachosNoInscritos(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de machos no inscritos"),
             QStringLiteral("Listado de los machos que figuran en cubriciones pero no inscritos ni en otras"));
    AbreCub();
    AbreRegistros(true, false, true, true);
    AddDateRange(QStringLiteral("Cubrición desde:"), QStringLiteral("Hasta la fecha:"));
    FinForm();
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se encuentran machos no inscritos");
}

bool TFrmCubTestMachosNoInscritos::Test()
{
    // Rams are not looked for in Auxiliar, neither when building tags nor when searching.
    const std::initializer_list<Registro> registros{Registro::Genealo, Registro::Bajas, Registro::Otras};
    TagsTemporales(kTagsAux, [&] { oRegistros->TagsMismoAnimal(registros); });
    xbase::WorkArea& a = oDbfCub->workArea();
    oDbfCub->setOrder(QStringLiteral("Padre"));
    const CamposCub f(a);
    QStringList codigos;
    Progreso(cTitulo);
    const bool ok = RecorreGrupos(a, f.Padre, [&](const std::string& oem) {
        if (!cubiertoEnFechas(*this, a, f.Padre, f.Fecha, oem)) return;
        const QString padre = SETTEXTO(oem).trimmed();
        // Uses the same three-register order as the tags just built.
        if (oRegistros->BuscaMismoAnimal(padre, registros) == Registro::Ninguno) codigos << padre;
    });
    FinProgreso();
    ListaCodigos(codigos);
    return ok;
}

// ------------------------------------------------------------------------------------------

TFrmCubTestMachosCubiertos::TFrmCubTestMachosCubiertos(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de machos cubiertos"),
             QStringLiteral("Este proceso comprueba que las ovejas cubiertas no sean machos"));
    AbreCub();
    AbreRegistros(true, true, true, true);
    FinForm();
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se encuentran machos cubiertos");
}

bool TFrmCubTestMachosCubiertos::Test()
{
    xbase::WorkArea& a = oDbfCub->workArea();
    oDbfCub->setOrder(QStringLiteral("Madre"));
    const CamposCub f(a);
    QStringList codigos;
    Progreso(cTitulo);
    // There is no date window, so every ewe that appears in the coverings is checked.
    const bool ok = RecorreGrupos(a, f.Madre, [&](const std::string& oem) {
        const QString madre = SETTEXTO(oem).trimmed();
        if (oRegistros->EsMacho(madre)) codigos << madre;
    });
    FinProgreso();
    ListaCodigos(codigos);
    return ok;
}

// ------------------------------------------------------------------------------------------

TFrmCubTestDuplicadas::TFrmCubTestDuplicadas(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de cubriciones duplicadas"),
             QStringLiteral("Este proceso comprueba que una oveja no haya sido cubierta en la misma fecha por distinto "
                            "macho."));
    AbreCub();
    FinForm();
    aAnchos = {26, 16, 26, 4, 26, 4, 50};
    aTitulos = {QStringLiteral("Oveja"),   QStringLiteral("Fecha"), QStringLiteral("Macho 1"),      QStringLiteral("T"),
                QStringLiteral("Macho 2"), QStringLiteral("T"),     QStringLiteral("Observaciones")};
    cSinDatos = QStringLiteral("No hay ovejas con cubrición duplicada");
}

bool TFrmCubTestDuplicadas::Test()
{
    xbase::WorkArea& a = oDbfCub->workArea();
    oDbfCub->setOrder(QStringLiteral("Madre"));
    const CamposCub f(a);
    Progreso(cTitulo);
    // Gathers each run of consecutive records sharing a date and compares neighbours within the
    // run. Equal dates that are not adjacent in the Madre order end up in separate runs.
    const bool ok = RecorreGrupos(a, f.Madre, [&](const std::string& oem) {
        while (!a.eof() && a.getString(f.Madre) == oem) {
            const xbase::Date fecha = a.getDate(f.Fecha);
            std::vector<std::pair<QString, QString>> machos;
            // The first record always matches the date, so each pass moves at least one record and
            // the outer while ends.
            for (; !a.eof() && a.getString(f.Madre) == oem && a.getDate(f.Fecha) == fecha; a.skip())
                machos.push_back({texto(a, f.Padre), texto(a, f.Tipo)});
            // A date with one covering gives no line; three rams on one date give two lines, 1–2
            // and 2–3.
            for (size_t i = 1; i < machos.size(); ++i) {
                const auto& [p1, t1] = machos[i - 1];
                const auto& [p2, t2] = machos[i];
                // The same code is "Igual padre". Codes equal from the third character are "Mismo
                // padre" (same number, another flock). Anything else is "Distinto padre".
                const QString nota = p1 == p2                  ? QStringLiteral("Igual padre")
                                     : p1.mid(2) == p2.mid(2) ? QStringLiteral("Mismo padre")
                                                              : QStringLiteral("Distinto padre");
                // Ewe and date are printed only on the first line of each date.
                const bool first = i == 1;
                Linea({1,
                                   {first ? SETTEXTO(oem).trimmed() : QString(),
                                    first ? PrnValue(fecha) : PrnValue(QString()), p1, t1, p2, t2, nota},
                                   {}});
            }
        }
    });
    FinProgreso();
    return ok;
}

// ------------------------------------------------------------------------------------------

TFrmCubTestAnimalesVendidos::TFrmCubTestAnimalesVendidos(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de animales vendidos"),
             QStringLiteral("Este proceso comprueba que los animales no aparezcan en más de una ganadería, en el caso de "
                            "venta."));
    AbreCub();
    AbreRegistros(true, true, true, true);
    FinForm();
    cSinDatos = QStringLiteral("No hay animales vendidos");
    aAnchos = {120};
}

bool TFrmCubTestAnimalesVendidos::Test()
{
    // The listing title is set here, in Test, rather than in the constructor.
    cTitulo = QStringLiteral("Test de animales vendidos en cubriciones");
    QStringList codigos;
    Progreso(QStringLiteral("Test de animales vendidos"));
    // A ram wrongly entered as a ewe is one animal, not one sold to another flock: each code once.
    const bool ok = CodigosDistintos(
        *oDbfCub, {{QStringLiteral("Padre"), QStringLiteral("Padre")}, {QStringLiteral("Madre"), QStringLiteral("Madre")}},
        codigos);
    FinProgreso();
    // Fewer than two distinct codes cannot hold one animal twice. Test returns false both then and
    // when the scan fails.
    if (!ok || codigos.size() < 2) return false;
    MismoAnimal(codigos, [this](const QString& c) {
        const QString reg = ETIQUETAREGISTRO(RegistroVendido(c));
        // The register label, if RegistroVendido yields one, follows the code after a space.
        return reg.isEmpty() ? c : c + QLatin1Char(' ') + reg;
    });
    return true;
}

// ------------------------------------------------------------------------------------------

TFrmCubTestMachosDeBaja::TFrmCubTestMachosDeBaja(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de machos de baja"),
             QStringLiteral("Comprobar que los machos no estén de baja en la fecha de cubrición"));
    AbreCub();
    AbreRegistros(false, false, true, true);
    AbreTrat();
    AddFechaObligatoria(QStringLiteral("Cubrición hasta fecha:"));
    FinForm();
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se encuentran machos de baja en la fecha indicada");
}

bool TFrmCubTestMachosDeBaja::Test()
{
    TagsTemporales(kTagsAux, [this] {
        // bajaDe seeks the treatments by this tag: Ident from its third character.
        ADDTEMPTAG(*oDbfTrat, QStringLiteral("Tmp"), QStringLiteral("SubStr( Ident, 3)"));
        oRegistros->TagsMismoAnimal({Registro::Bajas, Registro::Otras});
    });
    aCab.clear();
    CABLST(1, aCab, dFecha, dFecha);
    xbase::WorkArea& a = oDbfCub->workArea();
    oDbfCub->setOrder(QStringLiteral("Padre"));
    const CamposCub f(a);
    // The set keeps each ram–date pair once, ordered by code and then date.
    std::set<std::pair<QString, xbase::Date>> pares;
    Progreso(cTitulo);
    const bool ok = RecorreGrupos(a, f.Padre, [&](const std::string& oem) {
        const QString padre = SETTEXTO(oem).trimmed();
        int fuente = 0;
        // Treatments on or after the cut-off date are ignored in the leaving date.
        const xbase::Date baja = bajaDe(*oRegistros, *oDbfTrat, padre, dFecha, fuente);
        // A ram with no leaving date, or one after the cut-off, is not reported.
        if (baja.empty() || baja > dFecha) return;
        for (; !a.eof() && a.getString(f.Padre) == oem; a.skip()) {
            // Reported when the covering falls after his leaving and on or before the cut-off.
            const xbase::Date d = a.getDate(f.Fecha);
            // An insemination uses the ram's semen, which outlives him.
            if (d <= dFecha && d > baja && texto(a, f.Tipo) != u"I") pares.insert({padre, d});
        }
    });
    FinProgreso();
    std::vector<std::pair<QString, PrnValue>> lista;
    for (const auto& [padre, d] : pares) lista.push_back({padre, d});
    ListaPares(std::move(lista), QStringLiteral("Macho"), QStringLiteral("Cubrición"));
    return ok;
}

// ------------------------------------------------------------------------------------------

TFrmCubTestOvejasDeBaja::TFrmCubTestOvejasDeBaja(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de ovejas de baja en la fecha de cubrición"),
             QStringLiteral("Esta opción comprueba que las ovejas que aparecen en cubriciones no se encuentren de baja en "
                            "el momento de la cubrición."));
    AbreCub();
    AbreRegistros(false, false, true, true);
    AbreTrat();
    FinForm();
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se encuentran ovejas cubiertas después de la baja");
}

bool TFrmCubTestOvejasDeBaja::Test()
{
    TagsTemporales(kTagsAux, [this] {
        ADDTEMPTAG(*oDbfTrat, QStringLiteral("Tmp"), QStringLiteral("SubStr( Ident, 3)"));
        oRegistros->TagsMismoAnimal({Registro::Bajas, Registro::Otras});
    });
    xbase::WorkArea& a = oDbfCub->workArea();
    oDbfCub->setOrder(QStringLiteral("Madre"));
    const CamposCub f(a);
    aFilas.clear();
    Progreso(QStringLiteral("Test de ovejas de baja"));
    const bool ok = RecorreGrupos(a, f.Madre, [&](const std::string& oem) {
        const QString madre = SETTEXTO(oem).trimmed();
        int fuente = 0;
        // Passes no cut-off date, so every leaving treatment counts.
        const xbase::Date baja = bajaDe(*oRegistros, *oDbfTrat, madre, xbase::Date(), fuente);
        if (baja.empty()) return;
        std::set<xbase::Date> fechas;
        // Reports each covering date after her leaving once, even if several records share that
        // date.
        for (; !a.eof() && a.getString(f.Madre) == oem; a.skip())
            if (a.getDate(f.Fecha) > baja && fechas.insert(a.getDate(f.Fecha)).second)
                aFilas.push_back({madre, a.getDate(f.Fecha), fuente});
    });
    FinProgreso();
    // Sorted by ewe, then date, so Listado and the list built next share the same order.
    std::stable_sort(aFilas.begin(), aFilas.end(), [](const Fila& x, const Fila& y) {
        return x.cOveja != y.cOveja ? x.cOveja < y.cOveja : x.dFecha < y.dFecha;
    });
    std::vector<std::pair<QString, PrnValue>> lista;
    // fuente 1 adds no mark, 2 adds " (O)", 3 adds " (Tr)". fuente is never 0 here because an
    // empty leaving date returned earlier.
    for (const Fila& r : aFilas) lista.push_back({r.cOveja, DTOC2(r.dFecha) + kMarcas[r.nFuente]});
    ListaPares(std::move(lista), QStringLiteral("Oveja"), QStringLiteral("Cubrición"));
    return ok;
}

void TFrmCubTestOvejasDeBaja::Listado(ZtPrnEngine& prn)
{
    // Only a spreadsheet engine gets the layout rebuilt below; any other engine prints the lines
    // ListaPares built in Test.
    lFileExcel = dynamic_cast<XZtFileExcel*>(&prn) != nullptr;
    if (lFileExcel) {
        // A spreadsheet keeps the date a date: the mark goes beside it.
        aAnchos = {20, 20, 6, 20, 20, 6, 20, 20, 6};
        aTitulos = {QStringLiteral("Oveja"), QStringLiteral("Cubrición"), QString(),
                    QStringLiteral("Oveja"), QStringLiteral("Cubrición"), QString(),
                    QStringLiteral("Oveja"), QStringLiteral("Cubrición"), QString()};
        aLineas.clear();
        // Three ewes per line, three cells each; for example, 7 rows give lines of 3, 3 and 1
        // ewes.
        for (size_t at = 0; at < aFilas.size(); at += 3) {
            TLinea l;
            for (size_t i = at; i < at + 3 && i < aFilas.size(); ++i) {
                l.aCeldas.emplace_back(aFilas[i].cOveja);
                l.aCeldas.emplace_back(aFilas[i].dFecha);
                l.aCeldas.emplace_back(kMarcas[aFilas[i].nFuente]);
            }
            aLineas.push_back(std::move(l));
        }
    }
    // The base class prints whatever aLineas holds by now.
    TFrmTest::Listado(prn);
}

// ------------------------------------------------------------------------------------------

TFrmCubTestPadres::TFrmCubTestPadres(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de padres de inseminación en reposición"),
             QStringLiteral("Este proceso comprueba para los corderos dejados de reposición que si la madre ha sido "
                            "cubierta por inseminación tenga el padre correcto."));
    AbrePartos();
    AbreRegistros(true, true, true, false);
    AbreCub();
    // In server mode the user picks a two-character flock.
    if (shell::ESSERVER()) {
        AddFlockBand();
        oLabelGan->setText(QStringLiteral("Ganadería a comprobar:"));
        oGanaderia->setMaxLength(2);
    }
    FinForm();
    aAnchos = {28, 20, 28, 28, 20, 20};
    aTitulos = {QStringLiteral("Animal"),     QStringLiteral("Cordero"),    QStringLiteral("Padre Nac."),
                QStringLiteral("Padre Cub."), QStringLiteral("Fecha Cub."), QStringLiteral("Tipo Cub.")};
    lErrorSinDatos = true;
}

bool TFrmCubTestPadres::Test()
{
    // An empty flock means all flocks are checked.
    const QString gan = cGanaderia();
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("Madre"));
    const int numDef = a.fieldIndexOrThrow("NumDef"), numProv = a.fieldIndexOrThrow("NumProv"),
              madreF = a.fieldIndexOrThrow("Madre"), padreF = a.fieldIndexOrThrow("Padre"),
              parto = a.fieldIndexOrThrow("FechaParto");
    std::vector<std::pair<QString, TLinea>> rows;
    Progreso(cTitulo);
    const bool ok = RecorreTodo(a, [&] {
        const QString animal = texto(a, numDef);
        // Only lambs with a NumDef are checked.
        if (animal.isEmpty()) return;
        const QString madre = texto(a, madreF);
        // A mother belongs to the flock when her code starts with it or holds it in its third and
        // fourth characters.
        if (!gan.isEmpty() && !madre.startsWith(gan) && madre.mid(2, 2) != gan) return;
        const QString padre = texto(a, padreF);
        const TCubricionVentana cub =
            CUBRICIONVENTANA(*oDbfCub, madre, a.getDate(parto), EligeCubricion::Primera, padre, ComparaPadre::Prefijo);
        // Reported only when a covering was found and its father does not match the lambing's
        // father.
        if (cub.lHay && !cub.lCoincide)
            rows.push_back(
                {animal, {1, {animal, texto(a, numProv), padre, cub.cPadre, cub.dFecha, CUBTIPO(cub.cTipo)}, {}}});
    });
    FinProgreso();
    AddOrdenadas(rows);
    return ok;
}

// ------------------------------------------------------------------------------------------

void MNUCUBTESTNOINSCRITAS(QWidget* p) { checks::MUESTRATEST<TFrmCubTestNoInscritas>("TFrmCubTestNoInscritas", p); }
// Each menu entry opens its form through MUESTRATEST, passing the class name as text.
void MNUCUBTESTMACHOSNOINSCRITOS(QWidget* p)
{
    checks::MUESTRATEST<TFrmCubTestMachosNoInscritos>("TFrmCubTestMachosNoInscritos", p);
}
void MNUCUBTESTMACHOSCUBIERTOS(QWidget* p)
{
    checks::MUESTRATEST<TFrmCubTestMachosCubiertos>("TFrmCubTestMachosCubiertos", p);
}
void MNUCUBTESTDUPLICADAS(QWidget* p) { checks::MUESTRATEST<TFrmCubTestDuplicadas>("TFrmCubTestDuplicadas", p); }
void MNUCUBTESTANIMALESVENDIDOS(QWidget* p)
{
    checks::MUESTRATEST<TFrmCubTestAnimalesVendidos>("TFrmCubTestAnimalesVendidos", p);
}
void MNUCUBTESTMACHOSDEBAJA(QWidget* p) { checks::MUESTRATEST<TFrmCubTestMachosDeBaja>("TFrmCubTestMachosDeBaja", p); }
void MNUCUBTESTOVEJASDEBAJA(QWidget* p) { checks::MUESTRATEST<TFrmCubTestOvejasDeBaja>("TFrmCubTestOvejasDeBaja", p); }
void MNUCUBTESTPADRES(QWidget* p) { checks::MUESTRATEST<TFrmCubTestPadres>("TFrmCubTestPadres", p); }
