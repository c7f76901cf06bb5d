/*
 * A screen that exports the artificial-insemination results to IA.Dbf. The constructor reads the
 * DiasPartoIA age limit. AceptarClick resolves the path from rutaFichero, hides the form and runs
 * ExportarDbf. That walks the coverings in tag Madre, keeps the IA or IC inseminations old enough
 * to have a result, and asks HaParido, which scans the ewe's lambings through partos_, whether
 * each one ended in a lambing or an abortion. partos_ is set only for the length of the export,
 * and the new table replaces the old one only when at least one row was written.
 */
#include "exchange/FrmLstInsResMadreIA.h"

#include "common/TableMessages.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "exchange/FicherosIntercambio.h"
#include "kit/FileBeside.h"
#include "kit/DateText.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "kit/ShownPath.h"
#include "shell/Aspecto.h"
#include "shell/FrmVarBackup.h"
#include "shell/MakeFiles.h"
#include "shell/Modos.h"
#include "xbase/error.h"
#include "xbase/workarea.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

// Days after an insemination: an abortion after the first and before the second, a lambing
// within the gestation window.
constexpr int kAbortoDesde = 50;
constexpr int kGestacionMin = 137;
constexpr int kGestacionMax = 155;

} // namespace

TFrmLstInsResMadreIA::TFrmLstInsResMadreIA(QWidget* parent) : TForm(parent)
{
    CreateForm();
    bool ok = false;
    // A missing or non-numeric DiasPartoIA gives ok false and the 180-day default. A setting of "
    // 200 " trims to 200.
    const int dias = LOADCNFPRG(QStringLiteral("DiasPartoIA"), QStringLiteral("Server")).trimmed().toInt(&ok);
    nDiasPartoIA = ok ? dias : 180;
}

void TFrmLstInsResMadreIA::CreateForm()
{
    const VarBevelForm f = layoutVarBevelForm(this, QStringLiteral("TFrmLstInsResMadreIA"),
                                              QStringLiteral("Exportar a fichero resultado IA"));
    oTexto = f.oTexto;
    oAceptar = f.oAceptar;
    oCancelar = f.oCancelar;
    oTexto->setText(QStringLiteral("Este proceso genera el fichero <b>IA.DBF</b>, para enviar a la universidad,<br>"
                                   "con el historial de los resultados de las inseminaciones artificiales."));
    connect(oAceptar, &QPushButton::clicked, this, &TFrmLstInsResMadreIA::AceptarClick);
}

void TFrmLstInsResMadreIA::FormInitialize()
{
    kit::centerOnScreen(this);
    shell::ASPECTOFORM(this);
}

QString TFrmLstInsResMadreIA::rutaFichero()
{
    QString folder = LOADCNFPRG(QStringLiteral("PathZolta"), QStringLiteral("Insemina"));
    // The setting is meant to end in its separator; one typed without it still names the folder.
    const QChar sep = folder.contains(QLatin1Char('/')) && !folder.contains(QLatin1Char('\\')) ? QLatin1Char('/')
                                                                                                 : QLatin1Char('\\');
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += sep;
    // The mode picks the subfolder: "Blup carne" on a meat server, "Blup leche" otherwise.
    folder += shell::SERVERCARNE() ? QStringLiteral("Blup carne") : QStringLiteral("Blup leche");
    return folder + sep + QStringLiteral("IA.Dbf");
}

void TFrmLstInsResMadreIA::AceptarClick()
{
    const QString path = kit::localPath(rutaFichero());
    // The parent folder is made first so the new table can be created there.
    QDir().mkpath(QFileInfo(path).path());
    hide();
    ExportarDbf(path, kit::shownPath(path));
    // The form closes with IdOk whatever the export reported, since ExportarDbf has already told
    // the user.
    done(kit::IdOk);
}

bool TFrmLstInsResMadreIA::HaParido(const QString& ram, const QString& ewe, xbase::Date insemination)
{
    xbase::WorkArea& partos = *partos_;
    // The ewe key is cut to 10 characters and then padded with blanks to 10, to match the
    // fixed-width Madre field the seek compares against.
    const std::string madre = GETTEXTO(ewe.trimmed()).substr(0, 10);
    const std::string padre = GETTEXTO(ram.trimmed());
    const int fMadre = partos.fieldIndexOrThrow("Madre");
    const int fPadre = partos.fieldIndexOrThrow("Padre");
    const int fFecha = partos.fieldIndexOrThrow("FechaParto");
    const int fCrias = partos.fieldIndexOrThrow("NCrias");
    const std::string key = madre + std::string(10 - madre.size(), ' ');
    // The loop only visits the ewe's run of lambings in tag Madre and stops at the first record
    // with another key.
    for (partos.seek(key); !partos.eof() && partos.getString(fMadre) == key; partos.skip()) {
        const xbase::Date fecha = partos.getDate(fFecha);
        if (fecha.empty()) continue;
        // dias counts from insemination to lambing. The fixed windows are 50, 137 and 155 days.
        const int64_t dias = fecha - insemination;
        std::string sire = partos.getString(fPadre);
        // Trailing blanks are dropped so a blank sire becomes empty and compares equal to the
        // trimmed ram.
        sire.erase(sire.find_last_not_of(' ') + 1);
        // A no-lamb birth at 51 to 136 days counts as an abortion of this insemination when the
        // sire is this ram or unrecorded. For example, 120 days with no sire counts.
        if (partos.getNumber(fCrias) == 0 && dias > kAbortoDesde && dias < kGestacionMin &&
            (sire.empty() || sire == padre))
            return true;
        // A lambing at 137 to 155 days counts only with the same ram. 145 days counts, 160 does
        // not.
        if (dias >= kGestacionMin && dias <= kGestacionMax && sire == padre) return true;
    }
    return false;
}

void TFrmLstInsResMadreIA::ExportarDbf(const QString& path, const QString& shown)
{
    ProgressRef proc;
    int count = 0;
    // The previous file stays until the new one is whole.
    kit::FileBeside nuevo(path);
    try {
        auto out = exchange::newTable(nuevo, {{"Madre", 'C', 10, 0},
                                             {"Padre", 'C', 10, 0},
                                             {"Cubricion", 'D', 8, 0},
                                             {"Resultado", 'C', 1, 0}});
        proc = PROCESANDO(this, QString(), QStringLiteral("Exportando resultados de IA"));
        auto partos = exchange::openCatalogTable("PARTO", true);
        partos->setOrder("Madre");
        // HaParido reads the lambings through this raw pointer, so it must be cleared before the
        // table's owner leaves the try block.
        partos_ = partos.get();
        auto cubricio = exchange::openCatalogTable("CUB", true);
        cubricio->setOrder("Madre");
        const int fMadre = cubricio->fieldIndexOrThrow("Madre");
        const int fPadre = cubricio->fieldIndexOrThrow("Padre");
        const int fFecha = cubricio->fieldIndexOrThrow("Fecha");
        const int fTipo = cubricio->fieldIndexOrThrow("Tipo");
        const xbase::Date hoy = kit::today();
        // Coverings without a ewe have keys of blanks, below "!".
        for (cubricio->seek("!", true); !cubricio->eof(); cubricio->skip()) {
            proc->Avanza();
            if (proc->lCancelar()) break;
            const std::string padre = cubricio->getString(fPadre);
            const std::string tipo = cubricio->getString(fTipo);
            const xbase::Date fecha = cubricio->getDate(fFecha);
            const bool ia = padre.rfind("IA", 0) == 0 || padre.rfind("IC", 0) == 0;
            // With the default 180 days, a covering 100 days old is skipped because its result
            // cannot be known yet.
            if (!ia || (tipo != "I" && tipo != "C") || fecha.empty() || hoy - fecha < nDiasPartoIA) continue;
            const std::string madre = cubricio->getString(fMadre);
            const bool parida = HaParido(SETTEXTO(padre), SETTEXTO(madre), fecha);
            out->append();
            out->putString("Madre", madre);
            out->putString("Padre", padre);
            out->putDate("Cubricion", fecha);
            out->putString("Resultado", parida ? "1" : "0");
            out->commit();
            ++count;
        }
        // It is cleared on both the normal path and the error path, so no dangling pointer
        // outlives the table.
        partos_ = nullptr;
        // With no rows, finishTable is not called and the new table is not put in place.
        if (count > 0) exchange::finishTable(out, nuevo);
    } catch (const std::exception& e) {
        partos_ = nullptr;
        if (proc) proc->Close();
        // The error text combines the table error with what the FileBeside reports about the file.
        ERROR(QStringLiteral("No se ha podido generar el fichero resumen de IA") + u'\n' + nuevo.told(common::tableErrorText(e)));
        return;
    }
    proc->Close();
    if (count == 0) {
        ERROR(QStringLiteral("No existen datos con las condiciones indicadas"));
        return;
    }
    MSGAVISO(QStringLiteral("Generado el fichero ") + shown + QStringLiteral(" con ") + QString::number(count) +
             QStringLiteral(" resultados"));
}

void MNULSTINSRESMADREIA(QWidget* owner)
{
    // When MUESTRAFORM reports the screen already open, no second one is made.
    if (MUESTRAFORM(QStringLiteral("TFrmLstInsResMadreIA"))) return;
    // The lambings and coverings are read when Aceptar is pressed: a folder that never had them
    // gets them empty as the screen opens, as the modal entry below gets them as it reads them.
    if (!shell::makeMissingTables({"PARTO", "CUB"})) return;
    auto* form = new TFrmLstInsResMadreIA(owner ? owner : kit::mainForm());
    // The form is heap-allocated and shown modelessly, and it deletes itself when closed.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}

void CARNE_EXPORTAR_RESULTADOS_IA(QWidget* owner)
{
    // The form lives on the stack for the length of the modal run.
    TFrmLstInsResMadreIA form(owner ? owner : kit::mainForm());
    kit::execModal(form);
}
