/*
 * Builds the annex of the animals that left the flock on one day, for printing and for a text
 * export. A treatment record counts when its date is the chosen one and its text starts with
 * "Baja" in any letter case. Identificadores gathers those records, shows each animal by its ear
 * tag where one is found, and sorts the result; Calcula hands it to Listado, and the .TXT button
 * writes it to a file. DocumentoExit checks the optional document number against the holding code
 * found by CeaDe and keeps that code in cCea for Cabecera. CriteriosOk runs the date and number
 * checks again before the report is made.
 */
#include "reports/reproduction/FrmLstTratAnexo.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/FechaCtrl.h"
#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FileBeside.h"
#include "kit/ShownPath.h"
#include "kit/FieldChecks.h"
#include "kit/Settings.h"
#include "shell/Modos.h"
#include "xbase/filename.h"
#include "xbase/workarea.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace {

// Its four letters give the 16 upper/lower-case spellings that Identificadores seeks one after
// another.
const QString kBaja = QStringLiteral("Baja");

// The holding code of the flock in a flocks table (the last record of the flock decides).
QString ceaEn(kit::TDbfDataSet* ds, const QString& flock)
{
    if (!ds || !ds->isOpen()) return QString();
    TDbfLookup look(*ds);
    xbase::WorkArea& a = look.area();
    QString cea;
    for (a.goTop(); !a.eof(); a.skip())
        if (look.text("SIGLA").trimmed().toUpper() == flock) cea = look.text("CODEXPLOT").trimmed();
    return cea;
}

} // namespace

TFrmLstTratAnexo::TFrmLstTratAnexo(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Anexo guía traslado"));
    ReportDialog::CreateForm(true);
    oDbfTrata = AddTable(QStringLiteral("oDbfTrata"), QStringLiteral("tratamie.dat"), QStringLiteral("tratamie.ind"));
    // Without the health ear tags the annex goes without them.
    oDbfSanas = AddTableOpcional(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    // The band is the panel's first row: outside the server modes it leaves no gap.
    AddFlockBand();
    oFecha = AddEdit(QStringLiteral("Baja de fecha:"), 90);
    oFecha->setObjectName(QStringLiteral("oFecha"));
    oDocumento = AddEdit(QStringLiteral("Documento número:"), 150, 18);
    oDocumento->setObjectName(QStringLiteral("oDocumento"));
    // Only digits, dots and hyphens can be typed, and the empty text passes, so the number may
    // stay blank.
    oDocumento->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), oDocumento));
    // A direct child with no place in the layout: FormInitialize positions it once the report's
    // buttons have their places.
    oTxt = new QPushButton(QStringLiteral(".TXT"), this);
    oTxt->setObjectName(QStringLiteral("oTxt"));
    connect(oTxt, &QPushButton::clicked, this, [this] { FileTxtClick(); });
    EndLayout();
    checks().check(oFecha, [this](QWidget*) { return FechaBajaOk(); });
    checks().check(oDocumento, [this](QWidget* next) { return DocumentoExit(next); });
}

void TFrmLstTratAnexo::FormInitialize()
{
    ReportDialog::FormInitialize();
    GETFECHA(oFecha, oAceptar);
    oFecha->setText(kit::dateToText(kit::today()));
    // Left of the report's buttons, on their row.
    int left = width();
    for (QPushButton* b : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        if (b != oTxt && b->isVisibleTo(this)) left = std::min(left, b->x());
    oTxt->setGeometry(left - 90, oCancelar->y(), 80, 25);
}

bool TFrmLstTratAnexo::FechaBajaOk()
{
    // The format check alone is not enough: text that EDITFECHA accepts can still give no date,
    // and a leave date is required.
    if (!EDITFECHA(oFecha)) {
        ERROR(fechaIncorrecta(oFecha));
        return false;
    }
    if (kit::textToDate(oFecha->text()).empty()) {
        ERROR(QStringLiteral("La fecha de baja no puede quedar en blanco"));
        return false;
    }
    return true;
}

QString TFrmLstTratAnexo::CeaDe()
{
    // Server modes: the band's flock is looked up in the current flocks table, then in the culled
    // flocks table when that gives nothing. Both tables are found among the children by name, and
    // a missing one just gives an empty code.
    if (shell::ESSERVER()) {
        const QString flock = cGanaderia();
        const QString cea = ceaEn(findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanaderia")), flock);
        return cea.isEmpty() ? ceaEn(findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanBaja")), flock) : cea;
    }
    // Otherwise the first record of the single flock file gives the code; a missing file or an
    // empty table gives an empty code.
    const std::string file = xbase::resolvePath("ganaderi.dat");
    if (!QFile::exists(QString::fromStdString(file))) return QString();
    auto area = xbase::WorkArea::open(file, {true, true, {}});
    area->goTop();
    return area->eof() ? QString() : SETTEXTO(area->getString("CODEXPLOT")).trimmed();
}

bool TFrmLstTratAnexo::DocumentoExit(QWidget*)
{
    // The checks run in this order: length 18, prefix "08", one flock only in server modes, then
    // characters 2 and 3 against the same positions of the holding code. A blank number passes and
    // the annex prints without it.
    const QString numero = oDocumento->text().trimmed();
    if (numero.isEmpty()) return true;
    if (numero.size() != 18) {
        ERROR(QStringLiteral("Lógitud del número de Documento Sanitario de Traslado incorrecta"));
        return false;
    }
    if (!numero.startsWith(QStringLiteral("08"))) {
        ERROR(QStringLiteral("Número de Documento Sanitario de Traslado incorrecto, debe empezar por 08"));
        return false;
    }
    if (shell::ESSERVER() && cGanaderia().isEmpty()) {
        ERROR(QStringLiteral("No indicar Número de Documento Sanitario de Traslado para más de una ganadería"));
        return false;
    }
    // cCea changes only here, after the earlier checks pass, and Cabecera prints it. Because
    // CriteriosOk clears it first, a blank number leaves it empty.
    cCea = CeaDe();
    if (!cCea.isEmpty() && numero.mid(2, 2) != cCea.mid(2, 2)) {
        ERROR(QStringLiteral("Número de Documento Sanitario de Traslado incorrecto, no coincide la provincia con el CEA"));
        return false;
    }
    // Only a warning, and true is still returned. Example: "082509910000000001" has "099" at 4 to
    // 6 and '1' at 7, so no message is shown; with a holding code whose characters 2 and 3 are
    // "25", the province check also passes.
    if (numero.mid(4, 3) != u"099" || !QStringLiteral("123").contains(numero.at(7))) {
        MSGALERTA({QStringLiteral("Comprobar los 8 primeros caracteres del Número de Documento Sanitario de Traslado,"),
                   QStringLiteral("debería ser ") + numero.left(4) + QStringLiteral("0991 o ") + numero.left(4) +
                       QStringLiteral("0992")});
    }
    return true;
}

bool TFrmLstTratAnexo::CriteriosOk()
{
    // Field checks stay paused while this runs, so moving the focus to a field does not set its
    // check off again.
    kit::PauseChecks pause(checks());
    if (!FechaBajaOk()) {
        oFecha->setFocus();
        return false;
    }
    // Again with the flock now chosen: one changed after the number skipped its checks.
    cCea.clear();
    if (!DocumentoExit(oAceptar)) {
        oDocumento->setFocus();
        return false;
    }
    return true;
}

QString TFrmLstTratAnexo::Titulo() const
{
    // The title becomes "ANEXO" only when a document number is given.
    return oDocumento->text().trimmed().isEmpty() ? windowTitle() : QStringLiteral("ANEXO");
}

void TFrmLstTratAnexo::Cabecera(QStringList& lines)
{
    const QString numero = oDocumento->text().trimmed();
    if (numero.isEmpty()) return;
    lines << QStringLiteral("Documento Sanitario de Traslado número: ") + numero;
    if (!cCea.isEmpty()) lines << QStringLiteral("Código de Explotación Agraria (CEA) de origen: ") + cCea;
}

QString TFrmLstTratAnexo::Identificador(const QString& ident)
{
    const QString codigo = ident.trimmed();
    // When AppData().lCruce() is set and the other-animals table is open, a record found by the
    // code (10 characters) decides. Its CROTALOTRAS ear tag is used, or the code when that tag is
    // empty, and the health ear tags are never tried.
    if (kit::AppData().lCruce() && oDbfOtras->isOpen()) {
        TDbfLookup look(*oDbfOtras);
        if (look.find("Identific", "Identific", codigo, 10)) {
            const QString crotal = CROTALOTRAS(look.text("CodSana"));
            return crotal.isEmpty() ? ident : crotal;
        }
    }
    const QString crotal = SEEKSAYCROTAL(oDbfSanas, codigo);
    return crotal.isEmpty() ? ident : crotal;
}

QStringList TFrmLstTratAnexo::Identificadores()
{
    QStringList out;
    const xbase::Date dia = kit::textToDate(oFecha->text());
    TDbfLookup look(*oDbfTrata);
    xbase::WorkArea& area = look.area();
    // An empty date, or a table without the "Tratamiento" tag, gives an empty list.
    if (dia.empty() || !area.setOrder("Tratamiento")) return out;
    const int fIdent = area.fieldIndexOrThrow("Ident"), fFecha = area.fieldIndexOrThrow("Fecha"),
              fTrat = area.fieldIndexOrThrow("Tratamien");
    const std::string flock = shell::ESSERVER() ? GETTEXTO(cGanaderia()) : std::string();
    // The treatment is written "BAJA" by most programs and "Baja" by others, and its tag tells
    // the cases apart: each way of writing the four letters is sought.
    for (int mayusculas = 0; mayusculas < 1 << kBaja.size(); ++mayusculas) {
        QString texto = kBaja;
        for (int i = 0; i < texto.size(); ++i)
            texto[i] = (mayusculas & (1 << i)) != 0 ? texto[i].toUpper() : texto[i].toLower();
        area.seek(GETTEXTO(padTo(texto, 20)) + dia.dtos(), true);
        for (; !area.eof() && area.getDate(fFecha) == dia &&
               SETTEXTO(area.getString(fTrat)).startsWith(texto);
             area.skip()) {
            const std::string ident = area.getString(fIdent);
            // In server modes only codes that start with the band's flock are kept; an empty flock
            // keeps all of them.
            if (!flock.empty() && !ident.starts_with(flock)) continue;
            out << Identificador(padTo(SETTEXTO(ident), 10));
        }
    }
    // Sorting by the shown identifier mixes the results of the 16 passes into one order.
    out.sort();
    return out;
}

bool TFrmLstTratAnexo::Calcula(ZtPrnSection&)
{
    aAnimales = Identificadores();
    return true;
}

void TFrmLstTratAnexo::Listado(ZtPrnEngine& prn)
{
    if (aAnimales.isEmpty()) prn.CancelPrint(reports::kSinOvejas);
    prn.lFecha = false;
    prn.lHora = false;
    prn.nMargen = 10;
    const QString o = QStringLiteral("Oveja");
    // Five 30-wide columns, all headed "Oveja". TCodigosPorLinea fills them five to a line and
    // counts what it printed for the total.
    prn.AbrePrint(cTitulo, aCab, reports::SubCabecera({o, o, o, o, o}));
    prn.SetCols({30, 30, 30, 30, 30});
    reports::TCodigosPorLinea linea(prn, 5);
    for (const QString& a : aAnimales) linea.Imprime(a);
    prn.ColRaya();
    prn.PrintLinea(QStringLiteral("Número total animales ") + QString::number(linea.Cuenta()) + QLatin1Char('.'));
    prn.ClosePrint();
}

void TFrmLstTratAnexo::FileTxtClick()
{
    if (!FechaBajaOk()) {
        kit::PauseChecks pause(checks());
        oFecha->setFocus();
        return;
    }
    QStringList animales;
    {
        ProgressRef scr = PROCESANDO(this, windowTitle(), QStringLiteral("Generando datos para la Unidad Veterinaria"));
        // Closes the progress window when the block is left, also when Identificadores throws on a
        // missing field.
        struct Cierra {
            ProgressRef& scr;
            ~Cierra() { scr->Close(); }
        } cierra{scr};
        animales = Identificadores();
    }
    // A file holding only its end byte must not reach the veterinary unit.
    if (animales.isEmpty()) {
        ERROR(reports::kSinOvejas);
        return;
    }
    const QString carpeta = kit::localPath(QStringLiteral("Datos\\Bajas\\"));
    QString sigla = shell::ESSERVER() ? cGanaderia() : kit::AppData().cSigla();
    sigla.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
    // Example: a flock "A-B1" becomes "AB1", then "AB", which gives "Bajas_AB_" followed by today
    // as YYYYMMDD, "-", the time as HHmmss and ".txt".
    const QString nombre = QStringLiteral("Bajas_") + sigla.left(2) + u'_' + QString::fromStdString(kit::today().dtos()) + u'-' +
                           oHora().toString(QStringLiteral("HHmmss")) + QStringLiteral(".txt");
    QByteArray datos;
    // One identifier per line in ANSI with CR LF, then a single 0x1A byte ends the file.
    for (const QString& a : animales) datos += QByteArray::fromStdString(toAnsi(a)) + "\r\n";
    datos += '\x1A';
    // The folder is created when it is missing; a failure in either step reports the full path.
    if (!QDir().mkpath(carpeta) || !kit::writeWhole(QDir(carpeta).filePath(nombre), datos)) {
        ERROR(QStringLiteral("No se ha podido escribir el fichero ") + kit::shownPath(QDir(carpeta).filePath(nombre)));
        return;
    }
    MSGAVISO({QStringLiteral("Generado el fichero ") + nombre, QStringLiteral("Guardado en la carpeta Datos\\Bajas"), QString(),
              QStringLiteral("Número de animales exportados: ") + QString::number(animales.size())});
}

void MNULSTTRATANEXO(QWidget* parent)
{
    // Over the main form whoever asks.
    Q_UNUSED(parent);
    reports::MUESTRAREPORT<TFrmLstTratAnexo>(QStringLiteral("TFrmLstTratAnexo"), kit::mainForm(), false,
                                             {"TRAT", "OTRAS"});
}
