/*
 * Adds the coverings of an insemination centre's archive to the server's "Cub" table.
 * ImportarClick checks the archive's name against the server's scheme: the centre prefix is
 * removed, then "I" is required for milk and "C" for meat. It also checks the start date, hides
 * the screen, calls Importar and then moves the archive into IMPORTADAS under the configured
 * insemination folder. Importar extracts Cubricio.dat and opens it as a separate work area. It
 * checks that the file has Cub's field names and types in the same positions, indexes it by date,
 * and copies each record from the date on whose mother and date are not yet in Cub. The screen
 * stays open for the next archive.
 */
#include "exchange/FrmVarImpInsemina.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/ZipUtil.h"
#include "exchange/CamposImportacion.h"
#include "exchange/EnvioZolta.h"
#include "exchange/FicherosIntercambio.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "shell/Areas.h"
#include "shell/Aspecto.h"
#include "shell/Modos.h"
#include "xbase/error.h"
#include "xbase/workarea.h"
#include "xbase/workspace.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {

QString pathInsemina() { return LOADCNFPRG(QStringLiteral("PathInsemina"), QStringLiteral("Insemina")); }

// The table of another version would put its values into the wrong fields: records are
// copied by position, so every position must hold a field of the same name and type.
bool mismaEstructura(const std::vector<xbase::FieldDef>& a, const std::vector<xbase::FieldDef>& b)
{
    // Only the name, ignoring case, and the type are compared at each position. For example,
    // "MADRE" matches "Madre", and field widths are not compared.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (QString::fromStdString(a[i].name).compare(QString::fromStdString(b[i].name), Qt::CaseInsensitive) != 0 ||
            a[i].type != b[i].type)
            return false;
    return true;
}

} // namespace

TFrmVarImpInsemina::TFrmVarImpInsemina(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("TFrmVarImpInsemina"));
    setWindowTitle(QStringLiteral("Importar datos de inseminación"));
    setFixedSize(540, 140);
    const exchange::CamposImportacion c = exchange::layoutCamposImportacion(
        this, QStringLiteral("Inseminaciones a partir de:"), pathInsemina(), 540, 100);
    oFichero = c.oCampo.oFichero;
    oAbrir = c.oCampo.oAbrir;
    oFecha = c.oFecha;
    oImportar = c.oImportar;
    oCancelar = c.oCancelar;
    checks().check(oFichero, [this](QWidget*) { return FicheroExit(); });
    connect(oImportar, &QPushButton::clicked, this, &TFrmVarImpInsemina::ImportarClick);
}

void TFrmVarImpInsemina::FormInitialize()
{
    kit::centerOnScreen(this);
    shell::ASPECTOFORM(this);
}

bool TFrmVarImpInsemina::FicheroExit()
{
    return ficheros::ficheroExit(oFichero, QStringLiteral("Ha de indicar el nombre del fichero a importar"));
}

void TFrmVarImpInsemina::ImportarClick()
{
    const QString nombre = oFichero->text().trimmed();
    // An empty name only puts the focus back, with no message.
    if (nombre.isEmpty()) {
        oFichero->setFocus();
        return;
    }
    const QString archivo = exchange::archivoImportacion(oFichero, nombre);
    // An empty result from archivoImportacion ends the click with nothing imported.
    if (archivo.isEmpty()) return;
    // A centre's upload is named "DINSE-" + the centre's code, which begins with its scheme's
    // letter ("C" meat); archives made by hand begin with the letter themselves.
    QString base = exchange::fileNameOf(nombre).toUpper();
    // With the prefix removed, for example, "C12.ZIP" passes on a meat server and is refused on a
    // milk one.
    if (base.startsWith(exchange::kPrefijoInseminador)) base.remove(0, exchange::kPrefijoInseminador.size());
    if (shell::SERVERLECHE() && !base.startsWith(QLatin1Char('I'))) {
        ERROR(QStringLiteral("El nombre del fichero no corresponde a una inseminación del esquema de Leche"));
        oFichero->setFocus();
        return;
    }
    if (shell::SERVERCARNE() && !base.startsWith(QLatin1Char('C'))) {
        ERROR(QStringLiteral("El nombre del fichero no corresponde a una inseminación del esquema de Carne"));
        oFichero->setFocus();
        return;
    }
    // An empty or unreadable date gives an empty Date, which stops the click here.
    const xbase::Date desde = kit::textToDate(oFecha->text());
    if (desde.empty()) {
        ERROR(QStringLiteral("Ha de indicar desde que fecha se importan los datos"));
        oFecha->setFocus();
        return;
    }
    // Other screens are closed, and this one is hidden, before any table is touched.
    CERRARALLFORM(this);
    // Hidden as a plain widget: a dialog's own hide would end its modal run, and the screen
    // comes back for the next archive.
    QWidget::setVisible(false);
    const auto reshow = qScopeGuard([this] { show(); });
    // On failure the archive stays where it was and the field keeps its name.
    if (!Importar(archivo, desde)) return;
    QString carpeta = pathInsemina();
    // A trailing backslash is added when the folder lacks a separator. For example, "Insemina"
    // gives "Insemina\IMPORTADAS\".
    if (!carpeta.isEmpty() && !carpeta.endsWith(QLatin1Char('/')) && !carpeta.endsWith(QLatin1Char('\\')))
        carpeta += QLatin1Char('\\');
    // A move that fails is not reported: the coverings are in, and taking the archive again
    // adds none of them twice.
    exchange::moveInto(archivo, carpeta + QStringLiteral("IMPORTADAS\\"));
    oFichero->clear();
}

bool TFrmVarImpInsemina::Importar(const QString& archivo, xbase::Date desde)
{
    // Only Cubricio.dat is extracted; a failed extraction returns false before any table is
    // opened.
    if (!DESCOMPRIME(archivo, {QStringLiteral("Cubricio.dat")})) return false;
    const QString extraido = exchange::extractedMember(QStringLiteral("Cubricio.dat"));
    // The extracted copy is deleted on every way out.
    const auto borrar = qScopeGuard([&extraido] { QFile::remove(extraido); });
    // An empty list means the table could not be opened.
    const AreasAbiertas areas = OPENAREAS({QStringLiteral("Cub")});
    if (areas.empty()) return false;
    // Closed however the import ends (a failed close told there); the normal way closes it
    // before saying what was imported.
    const auto cerrar = qScopeGuard([&areas] { CLOSEAREAS(areas); });
    xbase::WorkArea& cub = *xbase::Workspace::instance().find("Cub");
    // The seek below looks up the mother, padded to Cub's field width, followed by the date as
    // yyyymmdd.
    cub.setOrder("Madre");

    std::unique_ptr<xbase::WorkArea> origen;
    try {
        origen = xbase::WorkArea::open(extraido.toStdString(), {false, false, "CUBIMPORT"});
    } catch (const xbase::Error& e) {
        ERROR(shell::errorAbriendo(QStringLiteral("Cubricio.dat"), e));
        return false;
    }
    if (!mismaEstructura(origen->fields(), cub.fields())) {
        ERROR(QStringLiteral("El fichero de cubriciones no tiene la estructura esperada"));
        return false;
    }
    const int fMadre = origen->fieldIndexOrThrow("Madre");
    const int fFecha = origen->fieldIndexOrThrow("Fecha");
    const int anchoMadre = cub.fields()[size_t(cub.fieldIndexOrThrow("Madre"))].width;
    const int campos = int(origen->fields().size());
    int count = 0;
    NoticeRef aviso = AVISO(QStringLiteral("Ordenando..."));
    const QString indice = GETTMP(QStringLiteral("~cub"), QStringLiteral("tmp"));
    // The temporary date index lets the loop walk from desde's key to the end, so records before
    // desde are not visited.
    origen->createIndex(indice.toStdString(), {{"Fecha", "DTOS(Fecha)", "", false, false}});
    aviso->Msg(QStringLiteral("Importando inseminaciones"));
    for (origen->seek(desde.dtos(), true); !origen->eof(); origen->skip()) {
        // For example, mother "AB1" padded with blanks to the width of Cub's Madre field, then the
        // date's eight digits.
        const std::string clave = exchange::ajustado(origen->getString(fMadre), anchoMadre) + origen->getDate(fFecha).dtos();
        // A covering already present is skipped, so importing the same archive twice adds nothing.
        if (cub.seek(clave)) continue;
        // A record that cannot be appended is skipped without a message and is not counted.
        if (!cub.append()) continue;
        // Values are copied by position, which mismaEstructura made sure lines up field by field.
        for (int i = 0; i < campos; ++i) cub.put(i, origen->get(i));
        cub.commit();
        ++count;
    }
    ARESTORE(aviso);
    // The source is closed before its index file is deleted.
    origen.reset();
    QFile::remove(indice);
    // A failed close returns false, so the archive is not moved.
    if (!CLOSEAREAS(areas)) return false;
    if (count > 0)
        MSGAVISO(QStringLiteral("Importadas ") + QString::number(count) + QStringLiteral(" inseminaciones"));
    else
        ERROR(QStringLiteral("No se han importado inseminaciones"));
    // true is returned even when nothing was imported, so the archive still moves to IMPORTADAS.
    return true;
}

void MNUVARIMPINSEM(QWidget* owner)
{
    TFrmVarImpInsemina form(owner ? owner : kit::mainForm());
    kit::execModal(form);
}
