/*
 * Fills a user's workbook of ewes with each ewe's production figures and saves the result as a new
 * workbook next to it. Importar reads column A (code) and column B (flock) from row 2 down to the
 * first empty code. For each ewe it calls GetPartos, GetIa and EdadDias and keeps the row in
 * memory. Only after the whole list has been read are the rows written from column C and the file
 * saved. GetPartos and HaParido share the lambings table and change its order, so OrdenOrigen puts
 * back the order by mother without flock after each use. nHijosIA is reset by GetIa and raised
 * inside HaParido, so it is valid only right after GetIa for the same ewe.
 */
#include "reports/production/FrmLstResValoracion.h"

#include "common/DbfLookup.h"
#include "common/Gestacion.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/TempTags.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "kit/TaggedText.h"
#include "printing/ZtExcel.h"
#include "shell/Aspecto.h"
#include "shell/Modos.h"
#include "shell/ServerSets.h"
#include "xbase/workarea.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

#include <set>

namespace {

// Name of the temporary order on the lambings, keyed on the mother's code without its first two
// characters, so one seek reaches a ewe's lambings in every flock.
const QString kOrigen = QStringLiteral("Origen");

// The code padded to 10 characters, minus its first two (the flock), so it compares with keys of
// the Origen order built on SubStr(Madre, 3).
QString numero(const QString& oveja) { return padTo(oveja, 10).mid(2); }

} // namespace

TFrmLstResValoracion::TFrmLstResValoracion(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("TFrmLstResValoracion"));
    setWindowTitle(QStringLiteral("Test de valoración genética"));
    setFixedSize(700, 400);
    oCampo = ficheros::newFicheroCampo(
        this, QStringLiteral("Importar desde:"), 15, 25, 480, QStringLiteral("Abrir archivo de genotipos"),
        QStringLiteral("Ficheros de Excel (*.XLS)|*.xls;*.XLS;*.Xls;*.xlsx;*.XLSX;*.Xlsx|Todos los ficheros |*.*"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    oNota = new kit::TaggedLabel(this);
    oNota->setObjectName(QStringLiteral("oNota"));
    oNota->setLines({QStringLiteral("Este proceso modifica el fichero Excel indicado, en que debe figurar en la columna "
                                    "<B><#0000FF>A<#000000></B> el código de la oveja,"),
                     QStringLiteral("y en la <B><#0000FF>B<#000000></B> la ganadería en la que se encuentra, rellenando el "
                                    "resto de las columnas con los datos"),
                     QStringLiteral("de las producciones de la oveja.")});
    int ancho = 0;
    for (const QString& l : oNota->lines()) ancho = std::max(ancho, kit::taggedWidth(l, oNota->font()));
    // The label is as wide as its widest tagged line plus 10, and at least 600, with room for
    // exactly three lines.
    oNota->setGeometry(15, 80, std::max(ancho + 10, 600), 3 * (oNota->fontMetrics().height() + 4) + 6);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(510, 360, 80, 25);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(600, 360, 80, 25);
    // Leaving the file field runs FileExit; skipToward names oCancelar as the way out past that
    // check.
    checks().check(oCampo.oFichero, [this](QWidget*) { return FileExit(); }).skipToward(oCancelar);
    // A file chosen in the dialog: on to Aceptar.
    auto alAceptar = [this] {
        if (!oCampo.oFichero->text().isEmpty()) oAceptar->setFocus();
    };
    connect(oCampo.oAbrir, &QPushButton::clicked, this, alAceptar);
    connect(oAceptar, &QPushButton::clicked, this, [this] {
        // The file is checked again here because the user can press Aceptar without ever leaving
        // the field.
        if (FileExit()) Importar();
    });
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });
    shell::ASPECTOFORM(this);
    kit::centerOnScreen(this);
}

// On a server with a server file name, only the server copy is opened, and only if it exists;
// otherwise the result is null. The server index name is the part of the file name before the
// first dot plus ".ind", so "Genealo.dbf" becomes "Genealo.ind". The lambings and coverings pass
// no server name, so they always open the local files. A null result leaves the matching member
// null, and the lookups below skip it.
kit::TDbfDataSet* TFrmLstResValoracion::abre(const char* member, const QString& file, const QString& index,
                                             const QString& server)
{
    kit::TDbfDataSet* ds = nullptr;
    if (!server.isEmpty() && shell::ESSERVER()) {
        if (QFile::exists(shell::serverFile(server)))
            ds = shell::NEWDATASETSERVER(this, LOADCNFPRG(QStringLiteral("PathZolta"), QStringLiteral("Insemina")), server,
                                         server.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".ind"));
    } else {
        ds = openTable(this, file, index);
    }
    if (ds) ds->setObjectName(QLatin1String(member));
    return ds;
}

void TFrmLstResValoracion::FormInitialize()
{
    oDbfGenealo = abre("oDbfGenealo", QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"), QStringLiteral("Genealo.dbf"));
    oDbfAuxiliar = abre("oDbfAuxiliar", QStringLiteral("Fundacio.dat"), QStringLiteral("Fundacio.ind"),
                        QStringLiteral("Fundacio.dbf"));
    oDbfBajas = abre("oDbfBajas", QStringLiteral("Bajas.dat"), QStringLiteral("Bajas.ind"), QStringLiteral("Bajas.dbf"));
    oDbfPartos = abre("oDbfPartos", QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"), QString());
    oDbfCub = abre("oDbfCub", QStringLiteral("cubricio.dat"), QStringLiteral("cubricio.ind"), QString());
    // Sets the coverings to mother order; GetIa sets this order again before it seeks.
    if (oDbfCub) oDbfCub->setOrder(QStringLiteral("Madre"));
}

bool TFrmLstResValoracion::FileExit()
{
    return ficheros::ficheroExit(oCampo.oFichero, QStringLiteral("Ha de indicar el nombre del fichero a importar"));
}

void TFrmLstResValoracion::OrdenOrigen()
{
    // Builds the tag on the first call (lIndex still true) or whenever setOrder can't find it.
    // Later calls only switch to it.
    if (lIndex || !oDbfPartos->setOrder(kOrigen)) {
        NoticeRef aviso = AVISO(QStringLiteral("Ordenando nacimientos por madre"));
        ADDTEMPTAG(*oDbfPartos, kOrigen, QStringLiteral("SubStr( Madre, 3)"));
        ARESTORE(aviso);
        lIndex = false;
    }
}

// The registers are tried in the order genealogy, auxiliary, culled. The first one that holds the
// padded code decides the result: an empty date there gives 0, and later registers are not tried.
// Registers that can't be opened are skipped.
int TFrmLstResValoracion::EdadDias(const QString& oveja)
{
    const QString clave = padTo(oveja, 10);
    const struct {
        kit::TDbfDataSet* ds;
        const char* tag;
        const char* fecha;
    } registros[] = {{oDbfGenealo, "Identific", "Nacimiento"}, {oDbfAuxiliar, "Codigo", "FechaI"}, {oDbfBajas, "Identific", "Nacimiento"}};
    for (const auto& r : registros) {
        xbase::WorkArea* area = openArea(r.ds);
        if (!area) continue;
        TDbfLookup look(*area);
        if (!look.find(r.tag, r.tag, clave, 10)) continue;
        const xbase::Date fecha = look.date(r.fecha);
        return fecha.empty() ? 0 : kit::today() - fecha;
    }
    return 0;
}

void TFrmLstResValoracion::GetPartos(const QString& oveja)
{
    // Cleared first, so a ewe without a lambings table gets no lambings rather than the previous
    // ewe's.
    aPartos.clear();
    if (!oDbfPartos) return;
    // The mothers of that number in every flock, then their lambings by date.
    const QString clave = numero(oveja);
    // Distinct full mother codes, flock prefix included, whose number matches. For example, the
    // same number under two flocks gives two entries.
    std::set<QString> madres;
    OrdenOrigen();
    for (bool at = oDbfPartos->seek(kit::DbfKey(clave)); at && !oDbfPartos->eof() &&
                                                          oDbfPartos->getString(QStringLiteral("Madre")).mid(2) == clave;
         oDbfPartos->skip())
        madres.insert(oDbfPartos->getString(QStringLiteral("Madre")));
    oDbfPartos->setOrder(QStringLiteral("Madre"));
    for (const QString& madre : madres) registro::addPartos(*oDbfPartos, madre, aPartos);
    OrdenOrigen();
}

// Walks every lambing whose mother's number matches, in any flock. A lambing with no lambs more
// than 50 days but fewer than kGestacionMin days after the covering, by the same ram or an unknown
// one, returns true at once. A lambing inside the gestation window by the same ram marks the
// covering as successful, and the walk goes on, so each such lambing with a definitive number adds
// one to nHijosIA.
bool TFrmLstResValoracion::HaParido(const QString& macho, const QString& oveja, xbase::Date fecha)
{
    const QString clave = numero(oveja);
    const QString padre = macho.trimmed();
    bool parido = false;
    if (!oDbfPartos) return false;
    OrdenOrigen();
    kit::TDbfDataSet& p = *oDbfPartos;
    for (bool at = p.seek(kit::DbfKey(clave)); at && !p.eof() && p.getString(QStringLiteral("Madre")).mid(2) == clave; p.skip()) {
        const int dias = p.getDate(QStringLiteral("FechaParto")) - fecha;
        const QString suPadre = p.getString(QStringLiteral("Padre")).trimmed();
        if (p.getNumber(QStringLiteral("NCrias")) == 0 && dias > 50 && dias < kGestacionMin &&
            (suPadre == padre || suPadre.isEmpty()))
            return true;
        if (dias >= kGestacionMin && dias <= kGestacionMax && suPadre == padre) {
            parido = true;
            if (!p.getString(QStringLiteral("NumDef")).trimmed().isEmpty()) ++nHijosIA;
        }
    }
    return parido;
}

std::pair<int, int> TFrmLstResValoracion::GetIa(const QString& oveja)
{
    // Reset here so the count covers only this ewe's inseminations.
    nHijosIA = 0;
    int inseminaciones = 0, partos = 0;
    xbase::WorkArea* area = openArea(oDbfCub);
    if (!area || !oDbfPartos) return {0, 0};
    const QString clave = padTo(oveja, 10);
    // The coverings first: the lambings are walked for each.
    std::vector<std::pair<QString, xbase::Date>> ias;
    {
        TDbfLookup c(*area);
        area->setOrder("Madre");
        area->seek(GETTEXTO(clave), true);
        for (; !area->eof() && padTo(c.text("Madre"), 10) == clave; area->skip()) {
            const QString macho = c.text("Padre");
            const QString tipo = c.text("Tipo");
            // Counts only coverings whose ram code starts with "IA" or "IC" and whose type is "I"
            // or "C".
            if ((macho.startsWith(QLatin1String("IA")) || macho.startsWith(QLatin1String("IC"))) && (tipo == u"I" || tipo == u"C"))
                ias.emplace_back(macho, c.date("Fecha"));
        }
    }
    // Each kept covering is one insemination, and each one followed by a lambing is one
    // insemination lambing; the pair returns as {inseminations, lambings}.
    for (const auto& [macho, fecha] : ias) {
        ++inseminaciones;
        if (HaParido(macho, oveja, fecha)) ++partos;
    }
    return {inseminaciones, partos};
}

namespace {

// The figures go into a new workbook beside the user's, never into it: the program reads only
// part of what a workbook holds (no comments, styles or other sheets' formats) and would lose
// the rest. "<name> resultados.xlsx", numbered when that is taken.
QString libroResultados(const QString& libro)
{
    const QFileInfo fi(libro);
    const QString base = fi.dir().filePath(fi.completeBaseName() + QStringLiteral(" resultados"));
    QString nombre = base + QStringLiteral(".xlsx");
    // "Ovejas.xls" gives "Ovejas resultados.xlsx"; if that exists, "Ovejas resultados 2.xlsx",
    // then "… 3.xlsx", and so on. The result is always .xlsx whatever the source extension.
    for (int n = 2; QFileInfo::exists(nombre); ++n) nombre = base + QStringLiteral(" %1.xlsx").arg(n);
    return nombre;
}

} // namespace

void TFrmLstResValoracion::Importar()
{
    const QString fichero = oCampo.oFichero->text().trimmed();
    // A typed name that isn't an existing file is tried as a path resolved by kit::localPath.
    const QString libro = QFile::exists(fichero) ? fichero : kit::localPath(fichero);
    nSum = 0;
    TZtExcel excel;
    if (!excel.AbreFichero(libro)) {
        ERROR(QStringLiteral("No se puede abrir el fichero ") + fichero);
        return;
    }
    // Shown modally, the dialog stays where it is: hiding it would end it.
    if (oDbfPartos) OrdenOrigen();
    ProgressRef scr = PROCESANDO(this, windowTitle(), QStringLiteral("Leyendo ovejas y exportando datos"));
    excel.OcultarAvisos();
    // Nine headings, written from C1 through K1.
    excel.Datos(QStringLiteral("C1"),
                PrnValues{QStringLiteral("Edad"), QStringLiteral("Nº partos"), QStringLiteral("Calificados"),
                          QStringLiteral("Nacidos"), QStringLiteral("Partos con baja"), QStringLiteral("Partos con fecha 10Kg"),
                          QStringLiteral("Inseminadas"), QStringLiteral("Partos IA"), QStringLiteral("Hijos IA")});
    excel.AnchoColumna(QStringLiteral("C:H"), 20);
    excel.AnchoColumna(QStringLiteral("I:L"), 12);
    excel.Alineacion(QStringLiteral("C1:K1"), QStringLiteral("D"));
    std::vector<std::pair<int, PrnValues>> filas;
    int fila = 2;
    // Reads from row 2 until the first empty code in column A. A row with an empty flock is
    // skipped, and its cells are left as they are.
    for (;; ++fila) {
        const QString codigo = excel.DevuelveC(QStringLiteral("A%1").arg(fila)).trimmed();
        if (codigo.isEmpty()) break;
        const QString ganaderia = excel.DevuelveC(QStringLiteral("B%1").arg(fila)).trimmed().left(2);
        // Without the flock the ewe is not known.
        if (ganaderia.isEmpty()) continue;
        // The flock is cut to two characters and prefixed to the code. For example, A = "123" and
        // B = "ab" give "AB123".
        const QString oveja = (ganaderia + codigo).toUpper();
        scr->Msg(QStringLiteral("Oveja ") + oveja, true);
        if (scr->lCancelar()) {
            // Half the figures would pass for all of them: nothing is saved.
            excel.Salir();
            scr->Close();
            return;
        }
        GetPartos(oveja);
        int calificados = 0, nacidos = 0, bajas = 0, carne = 0;
        for (const registro::FilaParto& f : aPartos) {
            if (f.nPuntos != 0) ++calificados;
            nacidos += f.nCrias;
            bajas += f.nBajas;
            carne += f.nCarne;
        }
        const auto [inseminaciones, partosIA] = GetIa(oveja);
        // Age in years as a fraction: 730 days gives 2.0.
        filas.push_back({fila, PrnValues{EdadDias(oveja) / 365.0, int(aPartos.size()), calificados, nacidos, bajas, carne,
                                         inseminaciones, partosIA, nHijosIA}});
        ++nSum;
    }
    // If no row produced figures, nothing is saved.
    if (nSum == 0) {
        excel.Salir();
        scr->Close();
        ERROR(QStringLiteral("No se han importado datos"));
        return;
    }
    scr->Msg(QStringLiteral("Pasando a Excel..."));
    // Typed as a Spanish desktop shows it; the file keeps "#,##0.00".
    excel.Formato(QStringLiteral("C2:C%1").arg(filas.back().first), QStringLiteral("#.##0,00"));
    for (const auto& [n, valores] : filas) excel.Datos(QStringLiteral("C%1").arg(n), valores);
    const QString resultados = libroResultados(libro);
    // Saves under the new name; the opened workbook itself is never written.
    const bool grabado = excel.Graba(resultados);
    excel.Salir();
    scr->Close();
    if (!grabado) {
        // No error is shown when the save was cancelled (lCancelado).
        if (!excel.lCancelado) ERROR(QStringLiteral("No se puede grabar el fichero ") + resultados);
        return;
    }
    MSGAVISO(QStringList{QStringLiteral("Importados ") + QString::number(nSum) + QStringLiteral(" datos de animales"),
              QStringLiteral("Guardados en el libro ") + QFileInfo(resultados).fileName()});
}

void MNULSTRESVALORACION(QWidget* parent)
{
    // Runs modally on the given parent, or on the main form when none is given.
    TFrmLstResValoracion form(parent ? parent : kit::mainForm());
    kit::execModal(form);
}
