#include "shell/Reindexar.h"

#include "common/MsgBox.h"
#include "kit/Settings.h"
#include "shell/Areas.h"
#include "shell/FrmReindex.h"
#include "xbase/cdx.h"
#include "xbase/dbf.h"
#include "xbase/error.h"
#include "xbase/filename.h"
#include "xbase/workarea.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

std::optional<time_t> modifiedSecond(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st.st_mtime;
}

// Shows the window and sets the pauses of the setting DemoraIndices.
void prepara(TFrmReindex& window)
{
    window.Inicia();
    const int demora = LOADCNFPRG(QStringLiteral("DemoraIndices")).trimmed().toInt();
    window.lSleep = demora > 0;
    window.nTimeSleep = std::max(0, demora);
}

enum class EstadoIndice { Sano, Anticuado, AMedias };

// `fechas`: an index older than its table counts as stale (the setting NoReindex leaves that
// out). An index an update left half written is rebuilt whatever the setting says: nothing may
// read through it.
EstadoIndice estadoIndice(const std::string& key, bool fechas)
{
    const TFileDat entry = FILEDAT(key);
    if (entry.cFileInd.empty() || !xbase::pathExists(shell::dataFilePath(entry))) return EstadoIndice::Sano;
    const std::string index = shell::indexFilePath(entry);
    if (!xbase::pathExists(index)) return EstadoIndice::Anticuado;
    if (xbase::CdxFile::needsRebuild(index)) return EstadoIndice::AMedias;
    return fechas && !FECHAOK(entry) ? EstadoIndice::Anticuado : EstadoIndice::Sano;
}

// A table that cannot be read as a whole: cut short (its header promises more records than
// the file holds: a copy that did not end) or otherwise damaged. Start-up names it here, with
// why, rather than let each screen find it; its index is left as it is and the other tables are
// checked. A table another user holds is not looked into, and another station's append under
// way is no damage (the engine waits for it).
bool avisaTablaDanada(const std::string& key)
{
    const TFileDat entry = FILEDAT(key);
    const std::string data = shell::dataFilePath(entry);
    if (data.empty() || !xbase::pathExists(data)) return false;
    try {
        xbase::DbfTable::open(data, {true, true});
    } catch (const xbase::CorruptFile& e) {
        ERROR(shell::errorAbriendo(QString::fromStdString(entry.cMsg), e));
        return true;
    } catch (const xbase::Error&) {
    }
    return false;
}

} // namespace

bool FECHAOK(const TFileDat& entry)
{
    const auto index = modifiedSecond(shell::indexFilePath(entry));
    const auto data = modifiedSecond(shell::dataFilePath(entry));
    return index && data && *index >= *data;
}

void Reindexa(TFrmReindex& window, const std::string& key, bool indiceCortado)
{
    const TFileDat entry = FILEDAT(key);
    const std::string data = shell::dataFilePath(entry);
    if (data.empty() || !xbase::pathExists(data)) return;
    const QString cMsg = QString::fromStdString(entry.cMsg);
    window.SetFichero(cMsg);
    window.Pausa();
    std::unique_ptr<xbase::WorkArea> area;
    try {
        area = xbase::WorkArea::open(data, {false, true, "MakeIndice"});
    } catch (const xbase::Error& e) {
        if (indiceCortado && dynamic_cast<const xbase::FileInUse*>(&e)) {
            // Its screens refuse the index as damaged until a station that has the table alone
            // rebuilds it; the other tables are still checked.
            ERROR(QStringLiteral("El índice de ") + cMsg +
                  QStringLiteral(" quedó a medio actualizar y no se puede reconstruir mientras otros usuarios usan la tabla"));
            return;
        }
        ERROR(shell::errorAbriendo(cMsg, e));
        window.lCancel = true;
        return;
    }
    if (indiceCortado)
        MSGAVISO(QStringLiteral("El índice de ") + cMsg + QStringLiteral(" quedó a medio actualizar: se reconstruye a partir de la tabla"));
    try {
        shell::buildIndexFile(*area, entry, [&](const TagInfo& tag) {
            window.Pausa();
            window.SetOrden(shell::tagCaption(tag));
            return true;
        });
        area->close();
    } catch (const xbase::Error& e) {
        shell::errorIndice(cMsg, e);
        window.lCancel = true;
    }
}

void REINDEXARTEST(QWidget* owner, const std::vector<std::string>& keys)
{
    const bool fechas = LOADCNFPRG(QStringLiteral("NoReindex")) != u"1";
    std::unique_ptr<TFrmReindex> window;
    for (const std::string& key : keys) {
        if (avisaTablaDanada(key)) continue;
        const EstadoIndice estado = estadoIndice(key, fechas);
        if (estado == EstadoIndice::Sano) continue;
        if (!window) {
            window = std::make_unique<TFrmReindex>(owner);
            prepara(*window);
        }
        Reindexa(*window, key, estado == EstadoIndice::AMedias);
        if (window->lCancel) break;
    }
    if (window) window->Termina();
}

void REINDEXAR(QWidget* owner, bool lZolta, bool lTest)
{
    const std::vector<std::string> keys = lZolta ? ARRAYREINDEXARZOLTA() : ARRAYREINDEXAR();
    if (lTest) {
        REINDEXARTEST(owner, keys);
        return;
    }
    TFrmReindex window(owner);
    prepara(window);
    for (const std::string& key : keys) {
        Reindexa(window, key);
        if (window.lCancel) break;
    }
    window.Termina();
}
