/*
 * Keeps grid column layouts as Base64 text of the header state in the settings section Browses,
 * seeds the General and Insemina entries of a new installation, and fills the application-state
 * slots. Both layout functions go through browseHeader, so only table and tree views carry a
 * layout. MAKEINI reads the previous generation's file once through MemFile and converts each old
 * value with three small lambdas before any entry is written. initAppData reads three flags
 * through LOADCNFPRG, so they take whatever the settings file holds when it runs.
 */
#include "shell/Config.h"

#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "kit/IniFile.h"
#include "kit/Settings.h"
#include "shell/MemFile.h"
#include "xbase/codepage.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QTableView>
#include <QTreeView>

namespace shell {

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kInsemina = QStringLiteral("Insemina");
const QString kBrowses = QStringLiteral("Browses");

// What a new installation gets when the previous generation's file does not say otherwise.
// The protected-indication body's address and telephone are left blank rather than invented:
// they print on official transfer vouchers, and the settings dialog is where they get filled.
constexpr char kDefaultEmail[] = "datos@zolta.es";
constexpr char kDefaultDirIgp1[] = "Consejo Regulador de la I.G.P.";

// Table views keep their columns in the horizontal header and tree views in their single header;
// any other view gives null, which both layout functions turn into false.
QHeaderView* browseHeader(QAbstractItemView* browse)
{
    if (auto* table = qobject_cast<QTableView*>(browse))
        return table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(browse))
        return tree->header();
    return nullptr;
}

} // namespace

bool LOADCNFBROWSE(const QString& name, QAbstractItemView* browse)
{
    QHeaderView* header = browseHeader(browse);
    const QString saved = LOADCNFPRG(name, kBrowses);
    // A name with nothing saved leaves the grid untouched; otherwise the result is restoreState's
    // own, false for bytes it does not accept.
    if (!header || saved.isEmpty())
        return false;
    return header->restoreState(QByteArray::fromBase64(saved.toLatin1()));
}

bool SAVECNFBROWSE(const QString& name, QAbstractItemView* browse)
{
    QHeaderView* header = browseHeader(browse);
    if (!header)
        return false;
    // Base64 turns the binary header state into plain Latin-1 text that fits an INI value.
    return SAVECNFPRG(name, QString::fromLatin1(header->saveState().toBase64()), kBrowses);
}

QString legacySettingsFileName()
{
    // KRN set to "ABC12" gives a name ending in "12.CNF"; a one-character KRN contributes just
    // that character.
    return QStringLiteral("Velmor") + qEnvironmentVariable("KRN").right(2) + QStringLiteral(".CNF");
}

bool MAKEINI()
{
    MemFile old;
    // The load result is not checked: the lambdas below fall back to their defaults whenever a
    // lookup yields no value.
    old.load(kit::localPath(legacySettingsFileName()));

    auto text = [&](const char* name, const QString& fallback) {
        const auto v = old.text(QLatin1String(name));
        if (!v)
            return fallback;
        // The previous generation ran under DOS: its texts are in the OEM code page.
        const std::string ansi = xbase::oemToAnsi(std::string_view(v->constData(), size_t(v->size())));
        return kit::IniFile::fromAnsi(QByteArray::fromStdString(ansi)).trimmed();
    };
    auto flag = [&](const char* name, const char* fallback) {
        const auto v = old.logical(QLatin1String(name));
        // A logical value becomes "1" or "0"; a missing one takes the fallback text unchanged.
        return v ? QString::number(*v ? 1 : 0) : QString::fromLatin1(fallback);
    };
    // A number that is not a single digit cannot name a reader model or a year-digit count.
    auto digit = [&](const char* name, const char* fallback) {
        const auto v = old.number(QLatin1String(name));
        // The value is rounded first, so 2.4 gives "2"; 12, or -1 for a missing value, is out of
        // range and takes the fallback.
        const int n = v ? qRound(*v) : -1;
        return n >= 0 && n <= 9 ? QString::number(n) : QString::fromLatin1(fallback);
    };

    // One old path feeds all three path entries of Insemina; with no old path they are written
    // empty.
    const QString path = text("c_Path", {});
    const std::pair<const char*, QString> general[] = {
        {"BrowseLeeCnfUsuario", QStringLiteral("0")},
        {"CodBolo", text("c_CodBolo", QStringLiteral("096400"))},
        {"CodSana", text("c_CodSana", {})},
        {"Cruce", flag("c_cruce", "0")},
        {"DelProd", flag("c_DelProd", "0")},
        {"DirIgp1", text("c_Igp1", QString::fromLatin1(kDefaultDirIgp1))},
        {"DirIgp2", text("c_Igp2", {})},
        {"DirIgp3", text("c_Igp3", {})},
        {"Email", text("c_email", QString::fromLatin1(kDefaultEmail))},
        {"ErrParteCub", QStringLiteral("1")},
        {"MoviDef", digit("c_ZoltaWin", "2")},
        {"NumProv", digit("c_NumProv", "2")},
        {"SoloIgp", flag("c_SoloIgp", "1")},
        {"Unidad", text("c_Unidad", QStringLiteral("A:"))},
    };
    const std::pair<const char*, QString> insemina[] = {
        {"Zolta", flag("c_Zolta", "0")},
        {"Insemina", text("c_Insemina", {})},
        {"PathZolta", path},
        {"PathInsemina", path},
        {"PathPartos", path},
    };

    const QString file = kit::settingsFilePath();
    kit::IniFile ini(file);
    // A file that exists but cannot be read stops here, so saving never replaces it with only
    // these entries; a missing file starts empty.
    if (!ini.load() && QFileInfo::exists(file))
        return false;
    bool changed = false;
    for (const auto& [key, value] : general)
        changed |= ini.setValue(kGeneral, QLatin1String(key), value);
    for (const auto& [key, value] : insemina)
        changed |= ini.setValue(kInsemina, QLatin1String(key), value);
    // The file is written only when some value differs, so a file already up to date is left
    // untouched and counts as success.
    return !changed || ini.save();
}

void errorGrabandoIni()
{
    ERROR(QStringLiteral("No se ha podido grabar el fichero de configuración Velmor.ini"));
}

void initAppData()
{
    // Every slot gets a fixed start value except lCruce, lShowCrotal and lLeeBtnXp, which are true
    // only when their setting starts with "1".
    auto& app = kit::AppData();
    app.set(QStringLiteral("lOjo"), false);
    app.set(QStringLiteral("cIni"), QStringLiteral(".\\Velmor.ini"));
    app.set(QStringLiteral("cCnc"), QStringLiteral(".\\Velmor.cni"));
    app.set(QStringLiteral("cCnc2"), QStringLiteral(".\\Velmor2.cni"));
    app.set(QStringLiteral("lCruce"), LOADCNFPRG(QStringLiteral("Cruce")).startsWith(u'1'));
    app.set(QStringLiteral("lShowCrotal"), LOADCNFPRG(QStringLiteral("ShowCodigoSaneamiento")).startsWith(u'1'));
    app.set(QStringLiteral("cSigla"), QStringLiteral("  "));
    app.set(QStringLiteral("cEmpresa"), QString());
    app.set(QStringLiteral("cCEA"), QString());
    app.set(QStringLiteral("aCeas"), QStringList());
    app.set(QStringLiteral("lExcel"), false);
    app.set(QStringLiteral("lCarne"), false);
    app.set(QStringLiteral("lDebug"), false);
    app.set(QStringLiteral("aHstGen"), QStringList());
    app.set(QStringLiteral("lUpdate"), false);
    app.set(QStringLiteral("lLeeBtnXp"), LOADCNFPRG(QStringLiteral("LeeBtnXp")).startsWith(u'1'));
    app.set(QStringLiteral("lLeeToolBar"), true);
    app.set(QStringLiteral("cTipoServer"), QStringLiteral(" "));
    app.set(QStringLiteral("cTipoInsemina"), QStringLiteral(" "));
}

} // namespace shell
