/*
 * Lists a milk-control file read from disk, in which each line gives a transponder, a date and a
 * quantity. Each transponder is turned into the animal's code through the registers, and readings
 * outside the production bounds are dropped. Calcula builds aLecturas and sorts it. Listado then
 * prints one row per reading and asks HaParido whether the ewe lambed in the last 240 days; those
 * answers are cached in aParidas for the run. Calcula clears both the readings and that cache and
 * sets dFecha, so it has to run before Listado.
 */
#include "reports/production/FrmLstMadCtrlLechero.h"

#include "common/Bolo2Zolta.h"
#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/FicheroCampo.h"
#include "common/Lecturas.h"
#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/Settings.h"
#include "shell/ShellUtils.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// Where the file is: as typed, else in the working folder.
QString ruta(const QString& fichero)
{
    // Only the trimmed name is tested as it stands. When no file of that name exists, the name is
    // taken as relative to the working folder through kit::localPath, whether or not it is there.
    const QString nombre = fichero.trimmed();
    return QFileInfo::exists(nombre) ? nombre : kit::localPath(nombre);
}

// A bound as typed, its dots being thousands separators; 0 is no bound.
int cota(const QLineEdit* edit) { return QString(edit->text()).remove(u'.').trimmed().toInt(); }

// The date of the file (ddmmyyyy) as dd/mm/yy; a text that is no date prints as read.
QString fechaLeida(const QString& texto)
{
    const QString t = texto.trimmed();
    const QDate d = QDate::fromString(t, QStringLiteral("ddMMyyyy"));
    // The text needs exactly eight characters and a valid day, so eight digits print as
    // day/month/two-digit year. Anything else, such as seven digits or an impossible day, comes
    // back untrimmed, as it was read.
    return t.size() == 8 && d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : texto;
}

} // namespace

TFrmLstMadCtrlLechero::TFrmLstMadCtrlLechero(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Datos del control lechero"), QStringLiteral("Listado de control lechero"));
    ReportDialog::CreateForm(true);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfEquivale = AddTable(QStringLiteral("oDbfEquivale"), QStringLiteral("Equivale.dat"), QStringLiteral("Equivale.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    oDbfSanas = AddTable(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    oFichero = AddEdit(QStringLiteral("Fichero:"), 220);
    oFichero->setObjectName(QStringLiteral("oFichero"));
    oAbrirFichero = new QPushButton(QStringLiteral("..."), oBevel1);
    oAbrirFichero->setObjectName(QStringLiteral("oAbrirFichero"));
    // The browse button sits 4 pixels right of the file field, with the same top edge.
    oAbrirFichero->setGeometry(oFichero->geometry().right() + 4, oFichero->y(), 26, 21);
    // ABREFICHERO ties the button to the field, offering .SEG files and starting in the
    // datos\Leche folder.
    ficheros::ABREFICHERO(this, oFichero, oAbrirFichero, QStringLiteral("Abrir archivo de controles"),
                QStringLiteral("Ficheros de controles |*.SEG"), QStringLiteral("datos\\Leche"));
    // The order of the entries matters: Calcula sorts index 0 by code, 1 by transponder and 3 by
    // milk, while index 2, Entrada, keeps file order.
    oOrden = AddCombo(QStringLiteral("Ordenar por:"),
                      {QStringLiteral("Código"), QStringLiteral("Transponder"), QStringLiteral("Entrada"), QStringLiteral("Leche")},
                      QStringLiteral("CTEL"));
    oOrden->setObjectName(QStringLiteral("oOrden"));
    // One validator serves both bounds and allows up to five digits or dots. cota drops the dots,
    // so "1.500" is read as 1500.
    auto* cifras = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,5}")), this);
    oProdDesde = AddEdit(QStringLiteral("Desde producción:"), 60);
    oProdHasta = AddEdit(QStringLiteral("Hasta producción:"), 60);
    oProdDesde->setObjectName(QStringLiteral("oProdDesde"));
    oProdHasta->setObjectName(QStringLiteral("oProdHasta"));
    for (QLineEdit* e : {oProdDesde, oProdHasta}) {
        e->setValidator(cifras);
        e->setAlignment(Qt::AlignRight);
        // Starting at 0 means no bound until one is typed.
        e->setText(QStringLiteral("0"));
    }
    EndLayout();
    // The file field is checked by FileExit when the user leaves it.
    checks().check(oFichero, [this](QWidget*) { return FileExit(); });
}

bool TFrmLstMadCtrlLechero::FileExit()
{
    return ficheros::ficheroExit(oFichero, QStringLiteral("Ha de indicar el nombre del fichero a importar"));
}

bool TFrmLstMadCtrlLechero::CriteriosOk()
{
    QString mensaje;
    // An empty name is reported before the existence test. Otherwise the name is resolved through
    // ruta, so a file found only in the working folder passes.
    if (oFichero->text().trimmed().isEmpty()) mensaje = QStringLiteral("Ha de seleccionar el fichero a listar");
    else if (!QFileInfo::exists(ruta(oFichero->text()))) mensaje = QStringLiteral("El fichero indicado no se encuentra");
    if (mensaje.isEmpty()) return true;
    ERROR(mensaje);
    // The guard keeps the form's checks paused while focus goes back to the file field, and it
    // lasts until the function returns false.
    kit::PauseChecks pause(checks());
    oFichero->setFocus();
    return false;
}

void TFrmLstMadCtrlLechero::Cabecera(QStringList& lines)
{
    const int desde = cota(oProdDesde), hasta = cota(oProdHasta);
    // Zero on either side leaves that side unbounded, and with both at zero no production line is
    // added. For example, 0 and 2.000 give "menor de 2000".
    if (desde && hasta)
        lines << QStringLiteral(" Producción de %1 a %2 CC").arg(desde).arg(hasta);
    else if (desde)
        lines << QStringLiteral(" Producción de mayor de %1 CC").arg(desde);
    else if (hasta)
        lines << QStringLiteral(" Producción de menor de %1 CC").arg(hasta);
}

bool TFrmLstMadCtrlLechero::HaParido(const QString& oveja)
{
    // An empty code comes from an unknown transponder. Like a lamb table that isn't open, it
    // counts as not lambed, so that row gets the flag.
    if (oveja.isEmpty() || !oDbfPartos || !oDbfPartos->isOpen()) return false;
    auto it = aParidas.find(oveja);
    // The answer is cached per ewe for the run, since one ewe can have several readings in the
    // file.
    if (it != aParidas.end()) return it->second;
    bool parida = false;
    TDbfLookup look(*oDbfPartos);
    xbase::WorkArea& area = look.area();
    // If the mother order can't be set, the ewe is stored as not lambed.
    if (area.setOrder("Madre")) {
        const std::string madre = GETTEXTO(padTo(oveja, 10));
        const int fMadre = area.fieldIndexOrThrow("Madre"), fParto = area.fieldIndexOrThrow("FechaParto");
        // Walks this mother's lamb records, with her code padded to 10 characters as the index
        // keys are. It stops at the first record whose lambing date is set and on or after dFecha.
        for (area.seek(madre, true); !parida && !area.eof() && area.getString(fMadre) == madre; area.skip())
            parida = !area.getDate(fParto).empty() && area.getDate(fParto) >= dFecha;
    }
    return aParidas.emplace(oveja, parida).first->second;
}

bool TFrmLstMadCtrlLechero::Calcula(ZtPrnSection&)
{
    aLecturas.clear();
    aParidas.clear();
    // Only lambings within the 240 days before today count. A lambing 200 days ago counts; one 300
    // days ago doesn't.
    dFecha = kit::today().addDays(-240);
    const int desde = cota(oProdDesde), hasta = cota(oProdHasta);
    TBolo2Zolta bolo2Zolta(registrosDe(this));
    for (const QString& linea : shell::FILE2ARRAY(ruta(oFichero->text()))) {
        const QStringList f = shell::LIN2FIELD(linea);
        // Lines with fewer than four fields are skipped, as are lines whose first field gives no
        // transponder.
        if (f.size() < 4) continue;
        const QString bolo = lecturas::bolo(f[0]).trimmed();
        if (bolo.isEmpty()) continue;
        Lectura l;
        l.cLeche = f[3].trimmed();
        // A quantity that isn't a number converts to 0.
        l.nLeche = l.cLeche.toDouble();
        // Both bounds are inclusive and compared with the quantity as a number. With desde 500, a
        // reading of 499.9 is dropped and one of 500 is kept.
        if ((desde && l.nLeche < desde) || (hasta && l.nLeche > hasta)) continue;
        l.cBolo = bolo;
        // An unknown transponder leaves the code empty, but the reading is still kept.
        l.cCodigo = bolo2Zolta.Busca(bolo).trimmed();
        l.cFecha = fechaLeida(f[1]);
        aLecturas.push_back(l);
    }
    switch (oOrden->currentIndex()) {
    // The sorts are stable, so readings with equal keys keep file order. In code order, the empty
    // codes of unknown transponders come first, because an empty string sorts lowest.
    case 0: reports::ASORTSTABLE(aLecturas, [](const Lectura& l) { return std::pair(l.cCodigo, l.cBolo); }); break;
    case 1: reports::ASORTSTABLE(aLecturas, [](const Lectura& l) { return l.cBolo; }); break;
    // Negating the quantity puts the highest milk first.
    case 3: reports::ASORTSTABLE(aLecturas, [](const Lectura& l) { return -l.nLeche; }); break;
    // Entrada, index 2, keeps the order of the file.
    default: break;
    }
    return true;
}

void TFrmLstMadCtrlLechero::Listado(ZtPrnEngine& prn)
{
    // This check runs before anything is opened for printing.
    if (aLecturas.empty()) prn.CancelPrint(QStringLiteral("No hay ovejas en el fichero"));
    const bool crotal = kit::AppData().lShowCrotal();
    const TDbfRegistros registros = registrosDe(this);
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Oveja"), QStringLiteral("Transponder"), QStringLiteral("Fecha"),
                                        QStringLiteral("Leche")},
                                       {PrnLeft, PrnLeft, PrnLeft, PrnRight}));
    // There are five columns; the fifth has no heading and holds only the lambing flag.
    prn.SetCols({22, 42, 20, 20, 30});
    for (const Lectura& l : aLecturas) {
        prn.ColLinea();
        // The crotal form is asked for only when the code is known, so an unknown ewe prints an
        // empty code.
        prn.ColPrintStr(crotal && !l.cCodigo.isEmpty() ? GETCROTALSANEAMIENTO(l.cCodigo, registros) : l.cCodigo);
        prn.ColPrintStr(SAYBOLO(l.cBolo));
        prn.ColPrintStr(l.cFecha);
        // Only the quantity is right-aligned; alignment goes back to left for the flag column.
        prn.Right();
        // The quantity prints as read from the file, not as the number compared against the
        // bounds.
        prn.ColPrintStr(l.cLeche);
        prn.Left();
        if (!HaParido(l.cCodigo)) prn.ColPrintStr(QStringLiteral("Parto no anotado"));
    }
    prn.ColRaya();
    const auto n = aLecturas.size();
    // The plural is used only above one: 1 gives "oveja" and 3 gives "ovejas".
    prn.PrintLinea(QStringLiteral("Total %1 oveja%2").arg(n).arg(n > 1 ? QStringLiteral("s") : QString()));
    prn.ClosePrint();
}

void MNULSTMADCTRLLECHERO(QWidget* parent)
{
    // If these register files aren't present, the report form isn't opened.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat"),
                                      QStringLiteral("saneadas.dat"), QStringLiteral("Equivale.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmLstMadCtrlLechero>(QStringLiteral("TFrmLstMadCtrlLechero"), parent, false,
                                                  {"PARTO", "OTRAS"});
}
