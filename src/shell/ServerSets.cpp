/*
 * Points a screen's data sets at the association's tables in a shared server folder, and looks
 * flocks up in the two flock tables. The folder comes from the setting PathZolta (section
 * Insemina) through withSlash. reopenOnServer closes a data set, aims it read-only at folder plus
 * file, gives it an OnOpen handler that sets its index list, and opens it again; AUXGENBAJSERVER
 * and ACTIVARFILTROGANADERIA apply it to sets found by objectName. flocksOf and findFlock read
 * Ganaderi.dbf and GanBaja.dat for the lookups. GETTIPOGAN keeps static state between calls.
 */
#include "shell/ServerSets.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/Settings.h"
#include "xbase/workarea.h"

#include <QDir>
#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <optional>

namespace shell {

namespace {

// Backslashes become forward slashes and a final slash is added unless the text is empty:
// "C:\Datos" gives "C:/Datos/". An empty folder stays empty, so serverFile then yields the bare
// file name.
QString withSlash(QString folder)
{
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString serverFolder() { return withSlash(LOADCNFPRG(QStringLiteral("PathZolta"), QStringLiteral("Insemina"))); }

// Opens the data set again, read-only, on a server table and its index.
void reopenOnServer(kit::TDbfDataSet* ds, const QString& folder, const QString& file, const QString& indexFile)
{
    // The set is closed before its name and flags change, and it is opened again only at the end.
    ds->close();
    ds->cName = kit::localPath(folder + file);
    ds->lReadOnly = true;
    ds->lReuseDel = false;
    // An empty index name gives an empty index list. The lambda captures the path by value, so it
    // still holds the path when the handler runs at this open or at any later one.
    const QString index = indexFile.isEmpty() ? QString() : kit::localPath(folder + indexFile);
    ds->OnOpen = [index](kit::TDbfDataSet& d) {
        d.aIdxFiles = index.isEmpty() ? QStringList() : QStringList{index};
    };
    ds->open();
}

} // namespace

QString serverFile(const QString& fileName) { return kit::localPath(serverFolder() + fileName); }

kit::TDbfDataSet* NEWDATASETSERVER(QObject* screen, const QString& folder, const QString& file,
                                   const QString& indexFile)
{
    // The new set belongs to the screen's first TCdxDataSource, or to the screen itself when it
    // has none.
    auto* source = kit::TCdxDataSource::firstOf(screen);
    auto* ds = new kit::TDbfDataSet(source, source ? nullptr : screen);
    // If the open throws, the new set is deleted before the error is passed on, so the caller
    // never gets a set that failed to open.
    try {
        reopenOnServer(ds, withSlash(folder), file, indexFile);
    } catch (...) {
        delete ds;
        throw;
    }
    return ds;
}

void AUXGENBAJSERVER(QObject* screen, const QStringList& keys)
{
    struct Table {
        // Besides the empty key, each key is a prefix that a caller's key must start with.
        const char* key; // empty: always
        const char* dataSet;
        const char* file;
    };
    static const Table tables[] = {
        {"", "oDbfGenealo", "Genealo.dbf"},  {"", "oDbfAuxiliar", "Fundacio.dbf"},
        {"", "oDbfBajas", "Bajas.dbf"},      {"MAEDI", "oDbfMaedi", "Maedi.dat"},
        {"PRODUC", "oDbfProduc", "Produc.dat"}, {"VGCARNE", "oDbfVgCarne", "VGCarne.dat"},
        {"VGLECHE", "oDbfVgLeche", "VGLeche.dat"},
    };
    const QString folder = serverFolder();
    for (const Table& t : tables) {
        const QString key = QLatin1String(t.key);
        // The match uppercases the caller's key and tests the prefix: "vgleche2" becomes
        // "VGLECHE2", which starts with "VGLECHE". With an empty `keys`, only the three rows with
        // an empty key are reopened.
        const bool wanted = key.isEmpty() || std::any_of(keys.begin(), keys.end(), [&](const QString& k) {
                                return k.toUpper().startsWith(key);
                            });
        auto* ds = screen->findChild<kit::TDbfDataSet*>(QLatin1String(t.dataSet));
        if (!wanted || !ds)
            continue;
        const QString file = QLatin1String(t.file);
        // The index name is the text before the first dot plus ".ind": "VGCarne.dat" gives
        // "VGCarne.ind".
        reopenOnServer(ds, folder, file, file.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".ind"));
    }
}

namespace {

// Holds one flock row: its SIGLA text and whether PROLIFIC starts with 'S' (a meat flock).
struct Flock {
    QString code;
    bool meat;
};

std::vector<Flock> flocksOf(const QString& fileName)
{
    std::vector<Flock> out;
    auto area = xbase::WorkArea::open(serverFile(fileName).toStdString(), {true, true, {}});
    // Older tables may lack PROLIFIC; their flocks then count as not meat.
    const bool hasProlific = area->fieldIndex("PROLIFIC") >= 0;
    for (area->goTop(); !area->eof(); area->skip())
        out.push_back({SETTEXTO(area->getString("SIGLA")),
                       hasProlific && area->getString("PROLIFIC").starts_with('S')});
    // The sort is stable, so rows with the same code keep the order they had in the table.
    std::stable_sort(out.begin(), out.end(), [](const Flock& a, const Flock& b) { return a.code < b.code; });
    return out;
}

// The record of the flock in the table, or false. A table ordered by its SIGLA tag is sought;
// one without it is read through.
bool findFlock(xbase::WorkArea* area, const QString& code)
{
    if (!area)
        return false;
    auto matches = [&] { return SETTEXTO(area->getString("SIGLA")).trimmed() == code; };
    // The order key is compared to "SIGLA" without regard to case. The seek can land on longer
    // codes that share the prefix, so the loop walks forward while the key still starts with it
    // and compares the full trimmed code. A match leaves the area on that record, and callers read
    // its fields next.
    if (QString::fromStdString(area->orderKey()).trimmed().compare(u"SIGLA", Qt::CaseInsensitive) == 0) {
        const std::string key = GETTEXTO(code);
        for (area->seek(key); !area->eof() && area->currentKey().starts_with(key); area->skip())
            if (matches())
                return true;
        return false;
    }
    // Without the SIGLA order every record is read from the top, again stopping on the match.
    for (area->goTop(); !area->eof(); area->skip())
        if (matches())
            return true;
    return false;
}

} // namespace

void ACTIVARFILTROGANADERIA(QWidget* screen)
{
    // oTxtGanaderia may be either a label or a line edit; whichever is found is cleared.
    if (auto* txt = screen->findChild<QLabel*>(QStringLiteral("oTxtGanaderia")))
        txt->clear();
    else if (auto* edit = screen->findChild<QLineEdit*>(QStringLiteral("oTxtGanaderia")))
        edit->clear();
    for (const char* name : {"oTxtGanaderia", "oLabelGan", "oGanaderia"})
        if (auto* w = screen->findChild<QWidget*>(QLatin1String(name)))
            w->show();
    const QString folder = serverFolder();
    for (const auto& [name, file] : {std::pair{"oDbfGanaderia", "Ganaderi.dbf"}, std::pair{"oDbfGanBaja", "GanBaja.dat"}}) {
        auto* ds = screen->findChild<kit::TDbfDataSet*>(QLatin1String(name));
        if (!ds) {
            auto* source = kit::TCdxDataSource::firstOf(screen);
            ds = new kit::TDbfDataSet(source, source ? nullptr : screen);
            // The object name is set so that a later call, and AUXGENBAJSERVER-style lookups, find
            // this set instead of making another.
            ds->setObjectName(QLatin1String(name));
        }
        const QString table = QLatin1String(file);
        reopenOnServer(ds, folder, table, table.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".ind"));
    }
    if (auto* field = screen->findChild<QLineEdit*>(QStringLiteral("oGanaderia")))
        LEEGANADERIA(field, screen->findChild<QAbstractButton*>(QStringLiteral("oAceptar")));
}

QStringList GETGANADERIAS(const QString& tipo)
{
    auto keep = [&](const Flock& f) {
        // `code >= "!"` drops empty codes and codes that sort below "!". tipo "C" keeps meat
        // flocks; any other non-empty tipo keeps the flocks that are not meat.
        return f.code >= QStringLiteral("!") && (tipo.isEmpty() || (tipo == u"C") == f.meat);
    };
    QStringList codes;
    try {
        for (const Flock& f : flocksOf(QStringLiteral("ganaderi.dbf")))
            if (keep(f))
                codes << f.code;
        // GanBaja codes are appended after the sorted active list and are not merged into its
        // order; codes already listed are skipped.
        for (const Flock& f : flocksOf(QStringLiteral("GanBaja.dat")))
            if (keep(f) && !codes.contains(f.code))
                codes << f.code;
    } catch (const std::exception& e) {
        // Codes gathered before a table failed are still returned.
        ERROR(QStringLiteral("Error abriendo: ") + common::tableErrorText(e));
    }
    return codes;
}

namespace {

// A flock's farmer name (in parentheses for a flock that left) or province, from the flock
// tables; nothing when neither holds the flock.
std::optional<QString> flockAnswer(xbase::WorkArea* ganaderia, xbase::WorkArea* ganBaja, const QString& code, int what)
{
    auto answer = [&](xbase::WorkArea* area, bool left) {
        // Any `what` other than 1 gives the trimmed CPROVINCIA.
        if (what != 1)
            return SETTEXTO(area->getString("CPROVINCIA")).trimmed();
        const QString name = SETTEXTO(area->getString("GANADERO")).trimmed();
        return left ? QLatin1Char('(') + name + QLatin1Char(')') : name;
    };
    // Ganaderi is searched first, so a code present in both tables gives the active flock's name
    // without parentheses.
    if (findFlock(ganaderia, code))
        return answer(ganaderia, false);
    if (findFlock(ganBaja, code))
        return answer(ganBaja, true);
    return std::nullopt;
}

} // namespace

QString GANSERVER(xbase::WorkArea* ganaderia, xbase::WorkArea* ganBaja, const QString& codigo, int what)
{
    const QString code = codigo.trimmed();
    // A blank code returns empty text and reports nothing.
    if (code.isEmpty())
        return {};
    // A single-character code is reported as wrong without searching the tables.
    if (code.size() == 1) {
        ERROR(QStringLiteral("Código de ganadería erroneo"));
        return {};
    }
    if (auto found = flockAnswer(ganaderia, ganBaja, code, what))
        return *found;
    ERROR(QStringLiteral("No se ha encontrado la ganadería con el código indicado"));
    return {};
}

QString NOMBREGANADERIA(const QString& codigo)
{
    const QString code = codigo.trimmed();
    // Codes shorter than two characters return empty text and report nothing.
    if (code.size() < 2)
        return {};
    // The tables are opened for this one call. One that fails to open stays null, and findFlock
    // treats a null table as not found.
    std::unique_ptr<xbase::WorkArea> tables[2];
    const char* files[2] = {"Ganaderi.dbf", "GanBaja.dat"};
    for (int i = 0; i < 2; ++i) {
        try {
            tables[i] = xbase::WorkArea::open(serverFile(QLatin1String(files[i])).toStdString(), {true, true, {}});
        } catch (const std::exception&) {
            // A table the server folder lacks: the other may still name the flock.
        }
    }
    return flockAnswer(tables[0].get(), tables[1].get(), code, 1).value_or(QString());
}

QString GETTIPOGAN(const QString& animal, xbase::WorkArea* ganaderia, xbase::WorkArea* ganBaja)
{
    // The cache key is the untrimmed two-character code plus the ganaderia pointer; ganBaja is not
    // part of the key. Animals "AB123" then "AB456" search only once.
    static QString lastCode, lastType;
    static const xbase::WorkArea* lastTable = nullptr;
    const QString code = animal.left(2);
    if (code == lastCode && ganaderia == lastTable && !lastType.isEmpty())
        return lastType;
    // "L" stays the answer when neither table holds the flock, and that answer is cached too.
    QString type = QStringLiteral("L");
    for (xbase::WorkArea* area : {ganaderia, ganBaja})
        if (findFlock(area, code.trimmed())) {
            type = area->getString("PROLIFIC").starts_with('S') ? QStringLiteral("C") : QStringLiteral("L");
            break;
        }
    lastCode = code;
    lastTable = ganaderia;
    lastType = type;
    return type;
}

// Each call moves oBevel1's direct children up by 30 pixels again, so a second call moves them up
// by 60 in total.
void HIDEBANDAGAN(QWidget* screen)
{
    for (const char* name : {"oTxtGanaderia", "oLabelGan", "oGanaderia"})
        if (auto* w = screen->findChild<QWidget*>(QLatin1String(name)))
            w->hide();
    if (auto* bevel = screen->findChild<QWidget*>(QStringLiteral("oBevel1")))
        for (auto* w : bevel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            w->move(w->x(), w->y() - 30);
}

} // namespace shell
