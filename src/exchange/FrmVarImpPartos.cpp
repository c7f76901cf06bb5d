/*
 * Imports lambings into the local births table from a farm's archive or a bare NACIMIEN.DAT. On
 * meat servers it also imports the archive's treatments. ImportarClick completes a bare name with
 * the configured folder, reads the date and the replace choice, and hides the screen. It then runs
 * ImportarPartos, followed by ImportarTratamientos, and moves the file into a "procesados"
 * subfolder. Both imports open the source as a read-only data set and check for the fields they
 * read. FieldPairing copies the values, and records whose values would be cut go to the error list
 * shown at the end. A birth matching an existing date, mother and number is replaced or skipped. A
 * new birth too close to another of the same ewe is dropped.
 */
#include "exchange/FrmVarImpPartos.h"

#include "common/FieldPairing.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/ZipUtil.h"
#include "exchange/CamposImportacion.h"
#include "exchange/FicherosIntercambio.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "shell/Areas.h"
#include "shell/Aspecto.h"
#include "shell/FileCampos.h"
#include "shell/Modos.h"
#include "shell/ZtError.h"
#include "xbase/error.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

QString pathPartos() { return LOADCNFPRG(QStringLiteral("PathPartos"), QStringLiteral("Insemina")); }

// The archive the developer tries the import with.
const QString kFicheroPruebas = QStringLiteral(".\\Pruebas\\SEGDAT.ZIP");

// Two lambings of a ewe closer than this are one and the same lambing recorded twice.
constexpr int kDiasEntrePartos = 137;

// The width of the named field; fieldIndexOrThrow throws when the table lacks it.
int anchoDe(xbase::WorkArea& area, const char* field)
{
    return area.fields()[size_t(area.fieldIndexOrThrow(field))].width;
}

// An opened data set on a table outside the catalog, read-only; throws the engine's error.
kit::TDbfDataSet* abrirOrigen(QObject* form, const QString& file)
{
    // The caller deletes the returned data set through its own guard.
    kit::TDbfDataSet* ds = NEWDBF(form);
    ds->cName = file;
    return kit::openNew(ds);
}

// The fields the import reads that the source lacks, told to the user; true when it has them all.
bool tieneCampos(xbase::WorkArea& src, const QString& fuente, std::initializer_list<const char*> campos)
{
    // For example, a source lacking Madre and NumProv gives the message "... le faltan los campos
    // Madre, NumProv" and false.
    QStringList faltan;
    for (const char* c : campos)
        if (src.fieldIndex(c) < 0) faltan << QLatin1String(c);
    if (faltan.isEmpty()) return true;
    ERROR(QStringLiteral("Al fichero ") + exchange::fileNameOf(fuente) + QStringLiteral(" le faltan los campos ") +
          faltan.join(QStringLiteral(", ")));
    return false;
}

// The import's error lines, when a record could not be taken.
void erroresImportacion(const QString& plural, const QString& archivo)
{
    // Shown after each import's counts, over the lines that import's loop added with ADDERR.
    TESTERROR(QStringLiteral("Existen errores en la importación de ") + plural,
              QStringLiteral("Errores en la importación de ") + plural,
              {QStringLiteral("Fichero: ") + exchange::fileNameOf(archivo)});
}

} // namespace

TFrmVarImpPartos::TFrmVarImpPartos(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("TFrmVarImpPartos"));
    setWindowTitle(QStringLiteral("Importar datos de partos"));
    setFixedSize(540, 175);
    const exchange::CamposImportacion c =
        exchange::layoutCamposImportacion(this, QStringLiteral("Partos a partir de:"), pathPartos(), 540, 135);
    oFichero = c.oCampo.oFichero;
    oAbrir = c.oCampo.oAbrir;
    oFecha = c.oFecha;
    oImportar = c.oImportar;
    oCancelar = c.oCancelar;
    auto* texto = new QLabel(QStringLiteral("Reemplazar partos:"), this);
    texto->setObjectName(QStringLiteral("oReemplazarTexto"));
    texto->setGeometry(15, 92, 175, 20);
    oReemplazar = new QComboBox(this);
    oReemplazar->setObjectName(QStringLiteral("oReemplazar"));
    oReemplazar->addItems({QStringLiteral("Si"), QStringLiteral("No")});
    oReemplazar->setGeometry(195, 90, 90, 22);
    // Replacing defaults to "Si" on meat servers and to "No" otherwise.
    oReemplazar->setCurrentIndex(shell::SERVERCARNE() ? 0 : 1);
    QWidget::setTabOrder(oFecha, oReemplazar);
    QWidget::setTabOrder(oReemplazar, oImportar);
    checks().check(oFichero, [this](QWidget*) { return FicheroExit(); });
    connect(oImportar, &QPushButton::clicked, this, &TFrmVarImpPartos::ImportarClick);

    oDataSource = new kit::TCdxDataSource(this);
    oDbfParto = new kit::TDbfDataSet(oDataSource);
    oDbfParto->setObjectName(QStringLiteral("oDbfParto"));
    oDbfParto->cName = QStringLiteral("nacimien.dat");
    // The index file is attached each time the births table is opened, and the key seek in
    // ImportarPartos relies on it.
    oDbfParto->OnOpen = [](kit::TDbfDataSet& d) { d.aIdxFiles = {QStringLiteral("nacimien.ind")}; };
    oDbfTrat = new kit::TDbfDataSet(oDataSource);
    oDbfTrat->setObjectName(QStringLiteral("oDbfTrat"));
    oDbfTrat->cName = QStringLiteral("tratamie.dat");
    oDbfTrat->OnOpen = [](kit::TDbfDataSet& d) { d.aIdxFiles = {QStringLiteral("tratamie.ind")}; };
    FILECAMPOS("TRAT", *oDbfTrat);
    oDbfTrat->setDisplay(QStringLiteral("Hora"), [](kit::TDbfDataSet& d) {
        const QString hora = d.getString(QStringLiteral("Hora")).trimmed();
        // For example, a stored "0930" is shown as "09:30", and a blank hour stays blank.
        return hora.isEmpty() ? hora : hora.left(2) + QLatin1Char(':') + hora.mid(2);
    });

    // Only the exact setting "1" prefills the field with the test archive.
    if (LOADCNFPRG(QStringLiteral("Debug"), QStringLiteral("General")).trimmed() == u"1")
        oFichero->setText(kFicheroPruebas);
}

void TFrmVarImpPartos::FormInitialize()
{
    kit::centerOnScreen(this);
    shell::ASPECTOFORM(this);
}

QString TFrmVarImpPartos::conCarpeta(const QString& nombre)
{
    // An empty name, or one already holding a separator, is returned unchanged. For example,
    // "SEGDAT.ZIP" becomes the partos folder, a backslash, and "SEGDAT.ZIP".
    if (nombre.isEmpty() || nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\'))) return nombre;
    QString carpeta = pathPartos();
    if (!carpeta.isEmpty() && !carpeta.endsWith(QLatin1Char('/')) && !carpeta.endsWith(QLatin1Char('\\')))
        carpeta += QLatin1Char('\\');
    return carpeta + nombre;
}

bool TFrmVarImpPartos::FicheroExit()
{
    const QString nombre = oFichero->text().trimmed();
    const QString completo = conCarpeta(nombre);
    // The field is given the full path before the check runs, so the check sees it.
    if (completo != nombre) oFichero->setText(completo);
    return ficheros::ficheroExit(oFichero, QStringLiteral("Ha de indicar el nombre del fichero a importar"));
}

void TFrmVarImpPartos::ImportarClick()
{
    const QString nombre = conCarpeta(oFichero->text().trimmed());
    if (nombre.isEmpty()) {
        // An empty name opens the file chooser instead of importing.
        oAbrir->click();
        return;
    }
    const QString archivo = exchange::archivoImportacion(oFichero, nombre);
    if (archivo.isEmpty()) return;
    const xbase::Date desde = kit::textToDate(oFecha->text());
    if (desde.empty()) {
        ERROR(QStringLiteral("Ha de indicar la fecha desde la que se importan los datos"));
        return;
    }
    // "Si" is the only choice starting with S.
    const bool reemplazar = oReemplazar->currentText().startsWith(QLatin1Char('S'));
    CERRARALLFORM(this);
    // Hidden as a plain widget: a dialog's own hide would end its modal run. It comes back on
    // every way out but a failed start, which ends it.
    QWidget::setVisible(false);
    // vuelve turns false only when ImportarPartos fails. The screen is then ended with IdCancel
    // instead of being shown again.
    bool vuelve = true;
    const auto reshow = qScopeGuard([&] {
        if (vuelve) show();
    });
    try {
        if (!ImportarPartos(archivo, desde, reemplazar)) {
            vuelve = false;
            done(kit::IdCancel);
            return;
        }
        // A bare births table has no treatments beside it to take.
        if (shell::SERVERCARNE() && !exchange::nameHas(nombre, QStringLiteral("NACIMIEN.DAT")))
            ImportarTratamientos(archivo, desde);
    } catch (const xbase::Error& e) {
        // The records taken so far stay; the file is not moved aside, so it can be taken again.
        common::sayTableError(e);
        // Returning here skips the move below, while the guard still shows the screen.
        return;
    }
    const QFileInfo fi(archivo);
    // A file already inside a folder named PROCESADOS, in any case, is left where it is.
    if (fi.dir().dirName().compare(QLatin1String("PROCESADOS"), Qt::CaseInsensitive) != 0) {
        // An existing "procesados" in any case is the one to use.
        QString procesados = QStringLiteral("procesados");
        for (const QString& sub : fi.dir().entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (sub.compare(procesados, Qt::CaseInsensitive) == 0) procesados = sub;
        exchange::moveInto(archivo, fi.dir().filePath(procesados) + QLatin1Char('/'));
    }
}

bool TFrmVarImpPartos::ImportarPartos(const QString& archivo, xbase::Date desde, bool reemplazar)
{
    QString fuente = archivo;
    // A name containing NACIMIEN.DAT is read directly. Any other file is an archive from which
    // Nacimien.dat is extracted and later deleted.
    const bool extraido = !exchange::nameHas(archivo, QStringLiteral("NACIMIEN.DAT"));
    if (extraido) {
        if (!DESCOMPRIME(archivo, {QStringLiteral("Nacimien.dat")})) return false;
        fuente = exchange::extractedMember(QStringLiteral("Nacimien.dat"));
    }
    const auto borrar = qScopeGuard([&] {
        if (extraido) QFile::remove(fuente);
    });
    kit::TDbfDataSet* origen = nullptr;
    try {
        origen = abrirOrigen(this, fuente);
    } catch (const xbase::Error& e) {
        ERROR(shell::errorAbriendo(exchange::fileNameOf(fuente), e));
        return false;
    }
    // The source data set is deleted on every way out after it opened.
    const auto cerrarOrigen = qScopeGuard([origen] { delete origen; });
    // A missing field returns false, which makes ImportarClick end the screen.
    if (!tieneCampos(origen->workArea(), fuente, {"FechaParto", "Madre", "NumProv"})) return false;
    try {
        oDbfParto->open();
    } catch (const xbase::Error& e) {
        exchange::errorOpening("PARTO", e);
        return false;
    }
    // Every way out closes it, and tells what the closing meets; while an error is on its way
    // out, that error is the one told (the data set's close keeps quiet then).
    const auto cerrarPartos = qScopeGuard([this] { kit::finishTelling([this] { oDbfParto->close(); }); });

    xbase::WorkArea& src = origen->workArea();
    xbase::WorkArea& partos = oDbfParto->workArea();
    NoticeRef aviso = AVISO(QStringLiteral("Importando partos"));
    // fill writes the source's current record into the births table's current record, and misfit
    // gives the text of a value that would be cut, empty when all fit.
    FieldPairing campos(partos, src);
    const int fFecha = src.fieldIndexOrThrow("FechaParto");
    const int fMadre = src.fieldIndexOrThrow("Madre");
    const int fNumProv = src.fieldIndexOrThrow("NumProv");
    const int pMadre = partos.fieldIndexOrThrow("Madre");
    const int pFecha = partos.fieldIndexOrThrow("FechaParto");
    const int anchoMadre = anchoDe(partos, "Madre");
    const int anchoNumProv = anchoDe(partos, "NumProv");
    // The lambing dates of each mother met, read once from the tag "Madre" and kept up to date
    // with the births this run adds: a farm's table holds a ewe's lambs one after another.
    std::unordered_map<std::string, std::vector<xbase::Date>> fechasMadres;
    // The first request for a mother walks tag "Madre" while the mother matches. setOrder(1) then
    // puts back the order the date, mother and number seek relies on. Later requests reuse the
    // cached list.
    auto fechasDe = [&](const std::string& madre) -> std::vector<xbase::Date>& {
        const auto [it, nueva] = fechasMadres.try_emplace(madre);
        if (nueva) {
            partos.setOrder("Madre");
            for (partos.seek(madre); !partos.eof() && partos.getString(pMadre) == madre; partos.skip()) {
                const xbase::Date otra = partos.getDate(pFecha);
                if (!otra.empty()) it->second.push_back(otra);
            }
            partos.setOrder(1);
        }
        return it->second;
    };
    int importados = 0;
    int reemplazados = 0;
    ADDERR();
    // The source is read in its natural record order.
    src.setOrder(0);
    for (src.goTop(); !src.eof(); src.skip()) {
        const xbase::Date fecha = src.getDate(fFecha);
        // Records with no date, or dated before desde, are skipped without an error line.
        if (fecha.empty() || fecha < desde) continue;
        // Cut to fit, a lamb's number would pass for its twin's.
        if (const std::string fuera = campos.misfit(); !fuera.empty()) {
            ADDERR(QStringLiteral("Parto de ") + SETTEXTO(src.getString(fMadre)).trimmed() + QStringLiteral(" del ") +
                   kit::dateToText(fecha) + QStringLiteral(": ") + SETTEXTO(fuera));
            continue;
        }
        const std::string madre = exchange::ajustado(src.getString(fMadre), anchoMadre);
        // The key is the date as yyyymmdd, then the mother padded to the field width, then the
        // lamb's number padded to the field width.
        if (partos.seek(fecha.dtos() + madre + exchange::ajustado(src.getString(fNumProv), anchoNumProv))) {
            // A match is skipped uncounted when replacing is off or when the record cannot be
            // locked.
            if (!reemplazar || !partos.lockRecord()) continue;
            campos.fill();
            partos.unlockRecord();
            ++reemplazados;
            continue;
        }
        // Another lambing of the ewe too close to this one: the same lambing under another date.
        std::vector<xbase::Date>& fechas = fechasDe(madre);
        // For example, a lambing of the ewe 100 days away drops this one, while one 137 or more
        // days away does not. A twin on the very same date with another number is added, because
        // equal dates are not compared.
        const bool cercano = std::any_of(fechas.begin(), fechas.end(), [&](xbase::Date otra) {
            return otra != fecha && std::abs(otra - fecha) < kDiasEntrePartos;
        });
        // A failed append is skipped with no error line and no count.
        if (cercano || !partos.append()) continue;
        campos.fill();
        partos.unlockRecord();
        // The new date joins the cache, so later rows for the same ewe in this run are checked
        // against it.
        fechas.push_back(fecha);
        ++importados;
    }
    // Every write of the births told before their count is.
    oDbfParto->close();
    ARESTORE(aviso);
    if (importados > 0 && reemplazados > 0)
        MSGAVISO(QStringLiteral("Importados ") + QString::number(importados) + QStringLiteral(" partos y ") +
                 QString::number(reemplazados) + QStringLiteral(" reemplazados"));
    else if (importados > 0)
        MSGAVISO(QStringLiteral("Importados ") + QString::number(importados) + QStringLiteral(" partos"));
    else if (reemplazados > 0)
        MSGAVISO(QStringLiteral("Reemplazados ") + QString::number(reemplazados) + QStringLiteral(" partos"));
    else
        ERROR(QStringLiteral("No se han importado partos"));
    // The error list follows the counts, after the births table was closed.
    erroresImportacion(QStringLiteral("partos"), archivo);
    return true;
}

void TFrmVarImpPartos::ImportarTratamientos(const QString& archivo, xbase::Date desde)
{
    QString fuente = archivo;
    // As with the births, any file whose name lacks TRATAMIE.DAT is treated as an archive and its
    // Tratamie.dat extracted.
    const bool extraido = !exchange::nameHas(archivo, QStringLiteral("TRATAMIE.DAT"));
    if (extraido) {
        if (!DESCOMPRIME(archivo, {QStringLiteral("Tratamie.dat")})) return;
        fuente = exchange::extractedMember(QStringLiteral("Tratamie.dat"));
    }
    const auto borrar = qScopeGuard([&] {
        if (extraido) QFile::remove(fuente);
    });
    kit::TDbfDataSet* origen = nullptr;
    try {
        // Unlike the births, the treatments table is opened before the source. An open failure
        // returns before origen exists.
        oDbfTrat->open();
    } catch (const xbase::Error& e) {
        exchange::errorOpening("TRAT", e);
        return;
    }
    const auto cerrarTrat = qScopeGuard([this] { kit::finishTelling([this] { oDbfTrat->close(); }); });
    try {
        origen = abrirOrigen(this, fuente);
    } catch (const xbase::Error& e) {
        ERROR(shell::errorAbriendo(exchange::fileNameOf(fuente), e));
        return;
    }
    const auto cerrarOrigen = qScopeGuard([origen] { delete origen; });
    // Unlike ImportarPartos, the result is not returned: a missing field simply ends the
    // treatments, and the file is still moved.
    if (!tieneCampos(origen->workArea(), fuente, {"Ident", "Fecha", "Tratamien"})) return;

    xbase::WorkArea& src = origen->workArea();
    xbase::WorkArea& trat = oDbfTrat->workArea();
    // Tag "Identific" is sought with the animal padded to the Ident width followed by the date as
    // yyyymmdd.
    trat.setOrder("Identific");
    NoticeRef aviso = AVISO(QStringLiteral("Importando tratamientos"));
    FieldPairing campos(trat, src);
    const int fIdent = src.fieldIndexOrThrow("Ident");
    const int fFecha = src.fieldIndexOrThrow("Fecha");
    const int fTexto = src.fieldIndexOrThrow("Tratamien");
    const int tIdent = trat.fieldIndexOrThrow("Ident");
    const int tFecha = trat.fieldIndexOrThrow("Fecha");
    const int tTexto = trat.fieldIndexOrThrow("Tratamien");
    const int anchoIdent = anchoDe(trat, "Ident");
    // Trailing blanks are removed. For example, "AB1   " becomes "AB1", and an all-blank value
    // becomes empty because find_last_not_of returns npos and npos + 1 is 0.
    auto sinBlancos = [](std::string s) {
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    };
    int count = 0;
    ADDERR();
    src.setOrder(0);
    for (src.goTop(); !src.eof(); src.skip()) {
        const std::string ident = sinBlancos(src.getString(fIdent));
        const xbase::Date fecha = src.getDate(fFecha);
        // Rows with a blank animal or date, or dated before desde, are skipped without an error
        // line.
        if (ident.empty() || fecha.empty() || fecha < desde) continue;
        if (const std::string fuera = campos.misfit(); !fuera.empty()) {
            ADDERR(QStringLiteral("Tratamiento de ") + SETTEXTO(ident) + QStringLiteral(" del ") + kit::dateToText(fecha) +
                   QStringLiteral(": ") + SETTEXTO(fuera));
            continue;
        }
        const std::string animal = exchange::ajustado(ident, anchoIdent);
        const std::string texto = sinBlancos(src.getString(fTexto));
        bool presente = false;
        // A treatment counts as present when the same animal and date already have the same text,
        // with trailing blanks ignored on both sides.
        for (trat.seek(animal + fecha.dtos());
             !trat.eof() && trat.getString(tIdent) == animal && trat.getDate(tFecha) == fecha; trat.skip())
            if (sinBlancos(trat.getString(tTexto)) == texto) {
                presente = true;
                break;
            }
        // A present treatment, or one that cannot be appended, is skipped and not counted.
        if (presente || !trat.append()) continue;
        campos.fill();
        trat.unlockRecord();
        ++count;
    }
    // The table is closed before the count is told, so any error from writing comes first.
    oDbfTrat->close();
    ARESTORE(aviso);
    if (count > 0)
        MSGAVISO(QStringLiteral("Importados ") + QString::number(count) + QStringLiteral(" tratamientos"));
    else
        ERROR(QStringLiteral("No se han importado tratamientos"));
    erroresImportacion(QStringLiteral("tratamientos"), archivo);
}

void MNUVARIMPPARTOS(QWidget* owner)
{
    // The import runs as a modal screen over the owner, or over the main form when none is given.
    TFrmVarImpPartos form(owner ? owner : kit::mainForm());
    kit::execModal(form);
}
