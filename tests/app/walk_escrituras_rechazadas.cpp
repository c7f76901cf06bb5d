// Every launcher that writes the folder's tables, run over a small filled folder on a drive that
// refuses one of its writes: for each N, the Nth write of the launcher to the folder's files is
// refused, and every write after it (the drive filled and stays full). The program goes on (it
// never ends, no run-time error window), the failure is told and no success is; then the program
// is started again on the folder: every tag walks what a rebuild walks and every record there
// before the launcher is there, as it was or as the launcher's whole run leaves it.
//
// Each launcher is run once with room, its writes counted: those that write are the walk's. The
// imports are given what they read (a reader's file on a farm, an inseminator's archive and a
// farm's lambings on the server); the launchers that write only what their user enters are named
// in kNotGiven with their reason. Each run is a process of its own (a fork of the test), so that
// a program that ends fails the walk at that point instead of ending it. A launcher of many writes
// is refused at each of its first and last kEdge writes and at an even stride of kMiddle between.

#include "walk.h"
#include "walk_escrituras_pasos.h"
#include "walk_escrituras_rechazadas.h"
#include "../exchange/exchange_fixture.h"

#include "common/Dbt.h"
#include "common/Lecturas.h"
#include "common/RedFile.h"
#include "kit/DateText.h"
#include "kit/Settings.h"
#include "register/Notas.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "shell/Main.h"
#include "xbase/cdx.h"
#include "xbase/dbf.h"
#include "xbase/fileio.h"
#include "xbase/workarea.h"
#include "xbase/workspace.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The exchange tests' table and archive makers.
struct Exchange : exchange_test::ExchangeTest {
    using ExchangeTest::fieldsOf;
    using ExchangeTest::table;
    using ExchangeTest::zipFiles;
};

// The longest a launcher's run may take before it is taken for hung.
constexpr unsigned kMostSeconds = 60;
constexpr int kEdge = 100;
constexpr int kMiddle = 100;

// The writes of the engine to the data folder's own files (its tables and indexes, and the new
// files written beside them), counted by a hook below the engine's file layer. Once `refuseFrom`
// is reached the drive is full: that write and every later one, to any file, fails with ENOSPC.
namespace drive {

std::string folder;  // the data folder, with its trailing '/'
int counted = 0;
int refuseFrom = 0;  // 0: nothing refused
int refused = 0;

std::string pathOf(int fd)
{
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

// A table's record count stored into its mapped header page: a store to memory, which no drive
// refuses. It is not a write that can fail, so it is no fault point.
bool mappedHeaderStore(const std::string& path, uint64_t offset, size_t length)
{
    if (offset != 1 || length != 7) return false;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    const QByteArray file = QByteArray::fromStdString(path);
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.endsWith(file) && line.contains(" rw-s 00000000 ")) return true;
    return false;
}

bool hook(int fd, uint64_t offset, size_t length)
{
    const std::string path = pathOf(fd);
    if (mappedHeaderStore(path, offset, length)) return true;
    const bool own = path.rfind(folder, 0) == 0 && path.find('/', folder.size()) == std::string::npos;
    if (own) ++counted;
    if (refuseFrom == 0 || counted < refuseFrom) return true;
    ++refused;
    errno = ENOSPC;
    return false;
}

void start(const QString& dataFolder, int from)
{
    folder = QDir(dataFolder).canonicalPath().toStdString() + "/";
    counted = refused = 0;
    refuseFrom = from;
    xbase::io::setWriteHook(&hook);
}

void stop() { xbase::io::setWriteHook(nullptr); }

} // namespace drive

// What a run showed, each box, list and notice as "refused<TAB>function<TAB>picture<TAB>text",
// `refused` telling whether a write had been refused when it came up; and the script's steps
// done on the windows they are for. A step that cannot be done (its window lacks what it uses)
// is a fault, and so, in a run where no write was refused, is a step whose window never came.
class Shown : public walk::Check {
public:
    Shown() : Check("shown") {}
    QStringList lines;
    refused_walk::Script script;

    void dialog(QDialog& d, const QString& name) override { act(d, name); }
    void screen(kit::TForm& f) override { act(f, QString::fromLatin1(f.metaObject()->className()).section(QStringLiteral("::"), -1)); }

    void box(const kit::BoxSpec& b) override { add(b.function, b.picture, b.text()); }
    void pairs(const kit::PairListSpec& p) override
    {
        QStringList text{p.title};
        for (const auto& [label, value] : p.pairs) text << label + QStringLiteral(": ") + value;
        add(QStringLiteral("PAIRS"), p.picture, text.join(u'\n'));
    }

    // A refused write may end the launcher's work before a later window comes up.
    void launcherEnds() override
    {
        if (drive::refused > 0) return;
        for (const auto& [name, step] : script.steps)
            if (!met_.count(name)) fault(QStringLiteral("the step on ") + name + QStringLiteral(" never ran: no such window came up"));
    }

private:
    void act(QWidget& w, const QString& name)
    {
        const auto step = script.steps.find(name);
        if (step == script.steps.end()) return;
        met_.insert(name);
        const QPointer<QWidget> alive(&w);
        try {
            for (const auto& [field, text] : step->second.fills) refused_walk::fill(w, field, text);
            if (step->second.act) step->second.act(w);
            QCoreApplication::processEvents();
            if (step->second.press.isEmpty()) return;
            if (!alive) {
                // Closed by what was done on it, which a refused write may do.
                if (drive::refused == 0) fault(QStringLiteral("the step on ") + name + QStringLiteral(": closed before ") + step->second.press + QStringLiteral(" was pressed"));
                return;
            }
            refused_walk::press(w, step->second.press);
        } catch (const refused_walk::MissingInStep& e) {
            fault(QStringLiteral("the step on ") + name + QStringLiteral(": ") + QString::fromStdString(e.what()));
        }
    }
    void add(const QString& function, const QString& picture, QString text)
    {
        text.replace(u'\n', QStringLiteral(" | ")).replace(u'\t', u' ');
        lines << QString::number(drive::refused > 0) + u'\t' + function + u'\t' + picture + u'\t' + text;
    }

    std::set<QString> met_;
};

struct Box {
    bool afterRefusal = false;
    QString function, picture, text;
    // A box that tells of a failure.
    bool failure() const { return picture == QLatin1String("STOP") || picture == QLatin1String("ALERTA") || picture == QLatin1String("ZtStop"); }
    // What a success says, numbers apart.
    QString gist() const
    {
        static const QRegularExpression digits(QStringLiteral("\\d+"));
        return function + u'\t' + QString(text).replace(digits, QStringLiteral("#"));
    }
};

// A run of a launcher in a process of its own.
struct LauncherRun {
    QString ended;  // how the process ended when it did not end by itself: "signal 6"
    int writes = 0;
    int refused = 0;
    std::vector<Box> boxes;
    QStringList faults;  // the walk's (a run-time error window) and the run's own
};

// Runs `work` in a child process, which writes its lines to `out`; what it wrote, and how it
// ended when it was not by itself.
QStringList forked(const QString& out, const std::function<QStringList()>& work, QString& ended)
{
    QFile::remove(out);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A run that hangs is stopped, and found as a fault of its own.
        ::alarm(kMostSeconds);
        QStringList lines;
        try {
            lines = work();
        } catch (const std::exception& e) {
            lines << QStringLiteral("F\tescaped the run: ") + QString::fromLocal8Bit(e.what());
        }
        QFile f(out);
        if (f.open(QIODevice::WriteOnly)) f.write(lines.join(u'\n').toUtf8());
        f.close();
        std::fflush(nullptr);
        ::_exit(0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) ended = QStringLiteral("no process: ") + QString::fromLocal8Bit(std::strerror(errno));
    else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) ended = QStringLiteral("still running after ") + QString::number(kMostSeconds) + QStringLiteral(" s");
    else if (WIFSIGNALED(status)) ended = QStringLiteral("signal ") + QString::number(WTERMSIG(status));
    else if (WEXITSTATUS(status) != 0) ended = QStringLiteral("exit ") + QString::number(WEXITSTATUS(status));
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The records of a DBF file, as bytes, by record number from 0; empty when it is no table.
QList<QByteArray> recordsOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = f.readAll();
    if (data.size() < 32) return {};
    auto le = [&](int at, int n) {
        quint32 v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | quint8(data[at + i]);
        return v;
    };
    const quint32 count = le(4, 4), header = le(8, 2), length = le(10, 2);
    QList<QByteArray> records;
    if (length == 0) return records;
    for (quint32 i = 0; i < count && qint64(header) + qint64(i + 1) * length <= data.size(); ++i)
        records << data.mid(int(header + i * length), int(length));
    return records;
}

// The tables of a folder, by name in lower case.
std::map<QString, QList<QByteArray>> tablesOf(const QString& folder)
{
    std::map<QString, QList<QByteArray>> tables;
    for (const QFileInfo& fi : QDir(folder).entryInfoList({QStringLiteral("*.dat"), QStringLiteral("*.dbf")}, QDir::Files))
        tables[fi.fileName().toLower()] = recordsOf(fi.filePath());
    return tables;
}

void copyFolder(const QString& from, const QString& to)
{
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(to.toStdString())) fs::remove_all(e.path());
    fs::copy(from.toStdString(), to.toStdString(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// The write points of a launcher of `total` writes.
std::vector<int> points(int total)
{
    std::vector<int> at;
    if (total <= 2 * kEdge + kMiddle) {
        for (int n = 1; n <= total; ++n) at.push_back(n);
        return at;
    }
    for (int n = 1; n <= kEdge; ++n) at.push_back(n);
    const int span = total - 2 * kEdge;
    for (int i = 1; i <= kMiddle; ++i) at.push_back(kEdge + int(qint64(span) * i / (kMiddle + 1)));
    for (int n = total - kEdge + 1; n <= total; ++n) at.push_back(n);
    return at;
}

// Launchers that write tables only with what their user types or picks, which this walk does not
// give them yet: with their defaults pressed they write nothing, so the count does not find them.
// Each is named with its reason, and must still be a launcher of the program.
const std::map<QString, const char*> kNotGiven{
    {"MNUGENOTROS2BOLO", "the second bolus of the ewe the unregistered ewes' screen shows: nothing while that screen is closed"},
};

// Launchers that keep what they read for a retry when a write of theirs fails: run again with
// room after each refused run (and the program started again), they must leave every table as
// their whole run does. Each is named with what it keeps, and must be a launcher of the program.
const std::map<QString, const char*> kKeepsItsInput{
    {"MNUVARIMPMT", "the reader's per-kind files stay to be imported until their import ends"},
    {"MNUVARIMPINSEM", "the inseminator's archive is moved aside only once imported"},
    {"MNUVARIMPPARTOS", "the farm's archive is moved aside only once imported"},
    {"MNUVARCAMBIARCODIGO", "the records still under the old code"},
};

// The live records of each table of a folder as the program reads them (a record appended whose
// count was not written is the table's), in order of their bytes: where a record lies in its table
// means nothing to the program, which reads through the tags (and the records there before are
// checked in their places at the next start); a deleted one is no record.
std::map<QString, QList<QByteArray>> contentsOf(const QString& folder)
{
    std::map<QString, QList<QByteArray>> tables;
    for (const QFileInfo& fi : QDir(folder).entryInfoList({QStringLiteral("*.dat"), QStringLiteral("*.dbf")}, QDir::Files)) {
        QList<QByteArray>& records = tables[fi.fileName().toLower()];
        try {
            const auto table = xbase::DbfTable::open(fi.filePath().toStdString(), {true, true});
            std::string record(table->recordLength(), ' ');
            for (uint32_t r = 1, n = table->recordCount(); r <= n && table->readRecord(r, record.data()); ++r)
                if (record[0] != '*') records << QByteArray::fromStdString(record);
        } catch (const std::exception&) {
            records = recordsOf(fi.filePath());  // no table the engine reads: its bytes
        }
        std::sort(records.begin(), records.end());
    }
    return tables;
}

// Where the tables of a folder differ from those a launcher's whole run left (both as contentsOf
// gives them), table by table, with the first record of each side that the other lacks.
QStringList differences(const std::map<QString, QList<QByteArray>>& now, const std::map<QString, QList<QByteArray>>& whole)
{
    std::set<QString> names;
    for (const auto& [table, records] : now) names.insert(table);
    for (const auto& [table, records] : whole) names.insert(table);
    const QList<QByteArray> none;
    QStringList out;
    for (const QString& table : names) {
        const QList<QByteArray>& a = now.count(table) ? now.at(table) : none;
        const QList<QByteArray>& b = whole.count(table) ? whole.at(table) : none;
        if (a == b) continue;
        QList<QByteArray> extra, missing;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(extra));
        std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(missing));
        auto first = [](const QList<QByteArray>& records) {
            return records.isEmpty() ? QString() : QStringLiteral(" (") + QString::fromLatin1(records.first()).simplified() + u')';
        };
        out << table + QStringLiteral(": ") + QString::number(extra.size()) + QStringLiteral(" records the whole run has not") +
                   first(extra) + QStringLiteral(", ") + QString::number(missing.size()) +
                   QStringLiteral(" of the whole run's missing") + first(missing);
    }
    return out;
}

class RefusedWriteWalk : public FilledFolder {
public:
    // The walk of the launchers `names` (every one the program registers, run by the check
    // below); the names of those that wrote, with their counts of writes.
    QStringList walkLaunchers(const QStringList& names, bool mustWrite);

protected:
    void SetUp() override
    {
        FilledFolder::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(before_.isValid() && clean_.isValid() && results_.isValid());
        deliveries();
        if (HasFatalFailure()) return;
        copyFolder(dir_.path(), before_.path());
        beforeTables_ = tablesOf(before_.path());
        warmUp();
    }

    // The main window opened and closed once in this process before any run: what a process
    // loads once and keeps (the fonts the look asks for, the pictures it draws) is then loaded
    // in every run forked from here, as in a session's later windows, instead of in each run.
    // Each run still opens its own main window, which sets the program's state anew. The folder
    // is put back as it was. The painting's worker threads are ended: a fork keeps only the
    // thread that forks, and a run would wait for ever on workers its pool believes it has.
    void warmUp()
    {
        {
            walk::Walk w(walk::Walk::Answer::Pressed);
            kit::MessageServiceGuard guard(w);
            {
                shell::FrmMain main;
                main.show();
                QCoreApplication::processEvents();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            xbase::Workspace::instance().closeAll();
        }
        QThreadPool::globalInstance()->waitForDone();
        // A worker is done for its pool a moment before its thread is gone.
        const auto threads = [] { return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
        for (int wait = 0; threads() > 1 && wait < 500; ++wait) ::usleep(10000);
        ASSERT_EQ(threads(), 1) << "threads left before the runs are forked";
        copyFolder(before_.path(), dir_.path());
    }

    // The launcher run from a main window as its user runs it (its Aceptar pressed, boxes given
    // their default answer), the drive refusing from the write `refuseFrom` (0: never).
    LauncherRun run(const QString& name, int refuseFrom)
    {
        LauncherRun r;
        const QStringList lines = forked(results_.filePath(QStringLiteral("run")), [&] {
            Shown shown;
            const refused_walk::Scripts scripts = scriptsOf(name);
            if (scripts.count(name)) shown.script = scripts.at(name);
            if (shown.script.prepare) shown.script.prepare();
            walk::Walk w(walk::Walk::Answer::Pressed);
            w.asTheProgram = true;
            w.answerBox = [&shown](const kit::BoxSpec& b) {
                if (shown.script.answer)
                    if (const int answer = shown.script.answer(b)) return answer;
                // A list of errors is shown once: its question comes back until the user leaves.
                return b.function == QLatin1String("MSGDEFNUM") ? b.resultOf(QStringLiteral("Salir")) : 0;
            };
            w.add(shown);
            kit::MessageServiceGuard guard(w);
            QStringList out;
            {
                shell::FrmMain main;
                main.show();
                QApplication::setActiveWindow(&main);
                QCoreApplication::processEvents();
                drive::start(dir_.path(), refuseFrom);
                w.runOne(main, name);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                for (const std::string& key : catalogKeys())
                    if (xbase::Workspace::instance().find(key))
                        out << QStringLiteral("F\tleft open: ") + QString::fromStdString(key);
                // The program goes on and is closed later, the drive still full.
                try {
                    xbase::Workspace::instance().closeAll();
                } catch (const std::exception&) {
                }
                out << QStringLiteral("W\t%1\t%2").arg(drive::counted).arg(drive::refused);
                drive::stop();
            }
            for (const QString& l : shown.lines) out << QStringLiteral("B\t") + l;
            for (const QString& f : w.faults()) out << QStringLiteral("F\t") + f;
            return out;
        }, r.ended);
        for (const QString& l : lines) {
            const QStringList f = l.split(u'\t');
            if (f[0] == QLatin1String("W") && f.size() == 3) {
                r.writes = f[1].toInt();
                r.refused = f[2].toInt();
            } else if (f[0] == QLatin1String("B") && f.size() == 5) {
                r.boxes.push_back({f[1] == QLatin1String("1"), f[2], f[3], f[4]});
            } else if (f[0] == QLatin1String("F")) {
                r.faults << l.mid(2);
            }
        }
        return r;
    }

    // The scripts of the group `name` is in (the imports' own when it is in none).
    refused_walk::Scripts scriptsOf(const QString& name) const
    {
        for (const auto& group : refused_walk::scriptGroups()) {
            refused_walk::Scripts scripts = group();
            if (scripts.count(name)) return scripts;
        }
        return importScripts();
    }

    // The imports are given the files `deliveries` laid out, and a day after the folder's last
    // season.
    refused_walk::Scripts importScripts() const
    {
        return {{QStringLiteral("MNUVARIMPINSEM"),
                 {{{QStringLiteral("TFrmVarImpInsemina"),
                    {{{QStringLiteral("oFichero"), QStringLiteral("insem/") + inseminations()}, {QStringLiteral("oFecha"), QStringLiteral("01/01/20")}},
                     {}, QStringLiteral("oImportar")}}},
                  {}}},
                {QStringLiteral("MNUVARIMPPARTOS"),
                 {{{QStringLiteral("TFrmVarImpPartos"),
                    {{{QStringLiteral("oFichero"), QStringLiteral("SEGDAT.ZIP")}, {QStringLiteral("oFecha"), QStringLiteral("01/01/20")},
                      {QStringLiteral("oReemplazar"), QStringLiteral("No")}},
                     {}, QStringLiteral("oImportar")}}},
                  {}}}};
    }

    // The association's archive of inseminations, named for the server's scheme.
    QString inseminations() const { return GetParam().flock == 1 ? QStringLiteral("C0001.ZIP") : QStringLiteral("I0001.ZIP"); }

    // What the imports read: a reader's lambings on a farm; an inseminator's archive and a farm's
    // lambings on the association's server. Ewes of the folder, on a day after its last season.
    void deliveries()
    {
        const QString ini = path(QStringLiteral("Velmor.ini"));
        std::vector<std::pair<std::string, std::string>> ewes;  // code, transponder
        {
            auto g = xbase::WorkArea::open(FILEDAT("GENEALO").cFileDat, {true, true, ""});
            for (g->goTop(); !g->eof() && ewes.size() < 8; g->skip())
                if (g->getString("SEXO") == "H" && !QString::fromStdString(g->getString("BOLO")).trimmed().isEmpty())
                    ewes.emplace_back(g->getString("IDENTIFIC"), QString::fromStdString(g->getString("BOLO")).trimmed().toStdString());
        }
        ASSERT_FALSE(ewes.empty());
        // The association's code tables, as its package brings them: the treatments the folder's
        // records name, which the screens offer to pick from (OEM text, as the package writes it).
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("DATOS"))));
        writeFile(QStringLiteral("DATOS/TABLAS.TXT"), "[T500|01|ESPONJA]\r\n[T500|02|VACUNA ENTEROTOXEMIA]\r\n[T500|04|DESPARASITADA]\r\n"
                                                     "[T500|05|PRE\xA5" "ADA]\r\n[T500|99|BAJA]\r\n[T500|98|MUERTE]\r\n");
        const xbase::Date day = xbase::Date::fromYmd(2026, 12, 1);
        // A note of nearly a whole chunk on the register's second ewe, there before: the record
        // screen's script adds to it (the note then takes a second chunk), and the walk finds it
        // kept where that was refused.
        {
            std::vector<std::string> females;
            auto g = xbase::WorkArea::open(FILEDAT("GENEALO").cFileDat, {true, true, ""});
            for (g->goTop(); !g->eof() && females.size() < 2; g->skip())
                if (g->getString("SEXO") == "H") females.push_back(g->getString("IDENTIFIC"));
            ASSERT_EQ(females.size(), 2u);
            QString text;
            for (int year = 2000; text.size() < 480; ++year)
                text += QStringLiteral("Parto difícil en %1. Vigilar la ubre.\n").arg(year);
            DbtHandle store = REDDBTABRE(QStringLiteral("Notas.Dat"), QStringLiteral("Notas.ind"));
            ASSERT_TRUE(store.isOpen());
            bool stored = false;
            const std::string key = REDDBTGRABA(store, kDbtNoKey, notas::toStored(text), &stored);
            ASSERT_TRUE(REDDBTCIERRA(store) && stored);
            const TFileDat entry = FILEDAT("IDENTNOT");
            auto index = xbase::WorkArea::open(shell::dataFilePath(entry), {false, false, "IDENTNOT"});
            index->openIndex(shell::indexFilePath(entry));
            ASSERT_TRUE(index->append());
            index->putString("IDENT", females[1]);
            index->putString("NOTAS", key);
            index->commit();
        }
        // A covering and a treatment under a code no register holds (a code misread): what the
        // change of a code mends.
        for (const auto& [key, field] : {std::pair{"CUB", "MADRE"}, {"TRAT", "IDENT"}}) {
            const TFileDat entry = FILEDAT(key);
            auto area = xbase::WorkArea::open(shell::dataFilePath(entry), {false, false, key});
            area->openIndex(shell::indexFilePath(entry));
            ASSERT_TRUE(area->append());
            area->putString(field, "XX0000001");
            area->putDate("FECHA", day);
            area->commit();
        }
        lambingsToMend();
        if (HasFatalFailure()) return;
        if (!GetParam().association) {
            QByteArray lines;
            int lamb = 900;
            // The date as the farm's reader model writes it.
            const QByteArray date = lecturas::formatDate(day, LOADCNFPRG(QStringLiteral("MoviDef"))).toLatin1();
            for (const auto& [code, bolo] : ewes) {
                lines += QByteArray("[P|") + bolo.c_str() + "|" + date + "|08:00|" + QByteArray::number(lamb) + "|1|" +
                         QByteArray::number(lamb + 1) + "|2||||5]\r\n";
                lamb += 2;
            }
            ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("DATOS/TMP"))));
            writeFile(QStringLiteral("DATOS/TMP/lector.TXT"), lines);
            return;
        }
        using exchange_test::text;
        ASSERT_TRUE(kit::IniFile::write(ini, "Insemina", "PathInsemina", QStringLiteral("insem\\")));
        ASSERT_TRUE(kit::IniFile::write(ini, "Insemina", "PathPartos", QStringLiteral("partos\\")));
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("insem"))) && QDir().mkpath(path(QStringLiteral("partos"))));
        std::vector<datafiles::Record> coverings, births;
        int lamb = 900;
        for (const auto& [code, bolo] : ewes) {
            coverings.push_back({{"Madre", xbase::Value::ofString(code)}, {"Padre", text("IA001")}, {"Fecha", xbase::Value::ofDate(day)},
                                 {"Tipo", text("I")}});
            births.push_back({{"Madre", xbase::Value::ofString(code)}, {"FechaParto", xbase::Value::ofDate(day)},
                              {"NumProv", xbase::Value::ofString(std::to_string(lamb++))}, {"NCrias", exchange_test::number(1)}});
        }
        Exchange::table(QStringLiteral("insem/Cubricio.dat"), Exchange::fieldsOf("CUB"), coverings);
        Exchange::zipFiles(QStringLiteral("insem/") + inseminations(), QStringLiteral("insem"), {QStringLiteral("Cubricio.dat")});
        Exchange::table(QStringLiteral("partos/Nacimien.dat"), Exchange::fieldsOf("PARTO"), births);
        Exchange::zipFiles(QStringLiteral("partos/SEGDAT.ZIP"), QStringLiteral("partos"), {QStringLiteral("Nacimien.dat")});
    }

    // A record appended to a catalog table, its index kept.
    static void appendTo(const char* key, const std::function<void(xbase::WorkArea&)>& fill)
    {
        const TFileDat entry = FILEDAT(key);
        auto area = xbase::WorkArea::open(shell::dataFilePath(entry), {false, false, key});
        area->openIndex(shell::indexFilePath(entry));
        ASSERT_TRUE(area->append());
        fill(*area);
        area->commit();
    }

    // What the lambings' batch corrections mend. On a farm: a ewe without a lambing in the last
    // season gives twins on 02/03/2026, one sold 90 days later (a fattened lamb, whose reason of
    // leaving says otherwise) and one kept for replacement without its meat date nor its
    // definitive number, the ewe lamb the register holds, their mother covered by another ram than
    // their father 145 days before; and a sold lamb entered twice. On the
    // association's folder: a lamb with a definitive number entered again, its mother's location
    // and its own mistyped (ZZ), so that its number is another lamb's, its sire is in no register
    // and its mother is in another flock than it.
    void lambingsToMend()
    {
        const auto text = [](xbase::WorkArea& a, const char* field) { return QString::fromStdString(a.getString(field)).trimmed().toStdString(); };
        std::vector<std::string> fields{"NumProv", "Sexo", "FechaParto", "Padre", "Madre", "NCrias", "FechaBaja", "Motivos", "NumDef"};
        std::vector<xbase::Value> lamb;  // the lamb copied
        std::set<std::string> lambing2026, registered;
        std::string sire;
        {
            auto p = xbase::WorkArea::open(FILEDAT("PARTO").cFileDat, {true, true, ""});
            for (p->goTop(); !p->eof(); p->skip()) {
                if (p->getDate("FechaParto") >= xbase::Date::fromYmd(2026, 1, 1)) lambing2026.insert(text(*p, "MADRE"));
                const bool wanted = GetParam().association ? !text(*p, "NUMDEF").empty() && !text(*p, "PADRE").empty()
                                                           : text(*p, "MOTIVOS") == "VENDIDO";
                if (lamb.empty() && wanted) {
                    for (const std::string& f : fields) lamb.push_back(p->get(f));
                    sire = text(*p, "PADRE");
                }
            }
        }
        ASSERT_FALSE(lamb.empty());
        const auto copy = [&](xbase::WorkArea& a) {
            for (size_t i = 0; i < fields.size(); ++i) a.put(fields[i], lamb[i]);
        };
        if (GetParam().association) {
            const auto zz = [](const xbase::Value& v) { return "ZZ" + v.str.substr(2); };
            appendTo("PARTO", [&](xbase::WorkArea& a) {
                copy(a);
                a.putString("Madre", zz(lamb[4]));
                a.putString("NumDef", zz(lamb[8]));
            });
            return;
        }
        appendTo("PARTO", copy);
        std::string ewe;
        {
            auto g = xbase::WorkArea::open(FILEDAT("GENEALO").cFileDat, {true, true, ""});
            for (g->goTop(); !g->eof(); g->skip()) {
                registered.insert(text(*g, "IDENTIFIC"));
                if (ewe.empty() && text(*g, "SEXO") == "H" && !lambing2026.count(text(*g, "IDENTIFIC"))) ewe = text(*g, "IDENTIFIC");
            }
        }
        ASSERT_FALSE(ewe.empty());
        const std::string ewelamb = ewe.substr(0, 4) + "000090";
        ASSERT_FALSE(registered.count(ewelamb));
        const xbase::Date born = xbase::Date::fromYmd(2026, 3, 2), left = born.addDays(90);
        for (const auto& [numProv, sex, reason] : {std::tuple{"260801", "M", "VENDIDO"}, {"260802", "H", "REPOSICION"}})
            appendTo("PARTO", [&](xbase::WorkArea& a) {
                a.putString("NumProv", numProv);
                a.putString("Sexo", sex);
                a.putDate("FechaParto", born);
                a.putString("Padre", sire);
                a.putString("Madre", ewe);
                a.putNumber("NCrias", 2);
                a.putDate("FechaBaja", left);
                a.putString("Motivos", reason);
            });
        // The twins' mother covered by another ram in their window of gestation: the father the
        // assignment from coverings gives them.
        std::string otherRam;
        {
            auto c = xbase::WorkArea::open(FILEDAT("CUB").cFileDat, {true, true, ""});
            for (c->goTop(); !c->eof() && otherRam.empty(); c->skip())
                if (const std::string ram = text(*c, "PADRE"); !ram.empty() && ram != sire) otherRam = ram;
        }
        ASSERT_FALSE(otherRam.empty());
        appendTo("CUB", [&](xbase::WorkArea& a) {
            a.putString("Padre", otherRam);
            a.putString("Madre", ewe);
            a.putDate("Fecha", born.addDays(-145));
            a.putString("Tipo", "M");
        });
        appendTo("GENEALO", [&](xbase::WorkArea& a) {
            a.putString("Identific", ewelamb);
            a.putString("Sexo", "H");
            a.putDate("Nacimiento", born);
            a.putString("Padre", sire);
            a.putString("Madre", ewe);
            a.putDate("FRNac", left);
            a.putString("Tipo_Nac", "D");
        });
    }

    static std::vector<std::string> catalogKeys()
    {
        std::set<std::string> keys;
        for (const std::string& k : ARRAYREINDEXAR()) keys.insert(k);
        for (const std::string& k : ARRAYREINDEXARZOLTA()) keys.insert(k);
        return {keys.begin(), keys.end()};
    }

    // The launcher run again with room on the folder a refused run left (the program started
    // again on it): it goes on as with room, and the tables end as its whole run left them.
    QStringList retry(const QString& name, const std::map<QString, QList<QByteArray>>& whole)
    {
        const LauncherRun again = run(name, 0);
        QStringList faults = again.faults;
        if (!again.ended.isEmpty()) faults << QStringLiteral("the program ended: ") + again.ended;
        return faults + differences(contentsOf(dir_.path()), whole);
    }

    // The program started again on the folder: every index of the catalog read whole against
    // its table, every table's earlier records there, as they were or as the launcher's whole
    // run (`whole`, its tables as tablesOf gives them) left them.
    QStringList nextStart(const std::map<QString, QList<QByteArray>>& whole)
    {
        QString ended;
        QStringList faults = forked(results_.filePath(QStringLiteral("start")), [&] {
            QStringList out;
            Shown shown;
            walk::Walk w(walk::Walk::Answer::Pressed);
            w.add(shown);
            kit::MessageServiceGuard guard(w);
            shell::resetStartupActions();
            shell::startupActions().testEstrDatos = nullptr;
            shell::startupActions().showVersion = nullptr;
            {
                std::unique_ptr<shell::FrmMain> main = shell::startUp({QStringLiteral("velmor6")});
                if (!main) out << QStringLiteral("the program did not start");
            }
            for (const std::string& key : catalogKeys()) {
                const TFileDat entry = FILEDAT(key);
                const std::string dat = shell::dataFilePath(entry), ind = shell::indexFilePath(entry);
                if (dat.empty() || ind.empty() || !xbase::pathExists(dat) || !xbase::pathExists(ind)) continue;
                try {
                    if (xbase::CdxFile::needsRebuild(ind)) out << QString::fromStdString(ind) + ": still marked for rebuilding";
                    auto area = xbase::WorkArea::open(dat, {false, true, key});
                    area->openIndex(ind);
                    for (const std::string& f : area->verifyIndexes()) out << QString::fromStdString(f);
                } catch (const std::exception& e) {
                    out << QString::fromStdString(key) + ": " + QString::fromLocal8Bit(e.what());
                }
            }
            for (const QString& f : w.faults()) out << f;
            return out;
        }, ended);
        if (!ended.isEmpty()) faults << QStringLiteral("the program ended starting again: ") + ended;
        // Each earlier record as it was, or as the launcher's whole run left it.
        const auto now = tablesOf(dir_.path());
        for (const auto& [table, earlier] : beforeTables_) {
            const auto n = now.find(table);
            const QList<QByteArray> done = whole.count(table) ? whole.at(table) : QList<QByteArray>();
            if (n == now.end()) {
                faults << table + QStringLiteral(" is gone");
                continue;
            }
            if (n->second == done) continue;
            int lost = 0;
            for (int i = 0; i < earlier.size(); ++i)
                if (i >= n->second.size() || (n->second[i] != earlier[i] && (i >= done.size() || n->second[i] != done[i])))
                    ++lost;
            if (lost > 0)
                faults << table + QStringLiteral(": ") + QString::number(lost) + QStringLiteral(" of its ") +
                              QString::number(earlier.size()) + QStringLiteral(" earlier records lost or changed");
        }
        return faults;
    }

    // The folder's last season is 2026: its deliveries come at the end of that year.
    friend class RefusedWrites;
    kit::FixedToday today_{xbase::Date::fromYmd(2026, 12, 16)};
    QTemporaryDir before_, clean_, results_;
    std::map<QString, QList<QByteArray>> beforeTables_;
};

// The closing notice of an import, shown whatever it met after the failure was told: it says the
// work is over and what was read, not what was saved.
bool closingNotice(const Box& b) { return b.text.startsWith(QStringLiteral("Proceso de importación terminado")); }

// The faults of a run refused from write `n`, against the launcher's whole run.
QStringList judge(const LauncherRun& r, const LauncherRun& whole, int n)
{
    QStringList faults = r.faults;
    if (!r.ended.isEmpty()) faults << QStringLiteral("the program ended: ") + r.ended;
    if (r.refused == 0) return faults << QStringLiteral("write ") + QString::number(n) + QStringLiteral(" was never made");
    std::set<QString> successes;
    for (const Box& b : whole.boxes)
        if (!b.failure() && !closingNotice(b)) successes.insert(b.gist());
    std::map<QString, int> told;
    for (const Box& b : r.boxes) {
        if (!b.afterRefusal) continue;
        if (b.failure()) ++told[b.text];
        else if (successes.count(b.gist())) faults << QStringLiteral("success shown: ") + b.text;
    }
    if (told.empty()) faults << QStringLiteral("the failure was not told");
    for (const auto& [text, times] : told)
        if (times > 1) faults << QStringLiteral("told ") + QString::number(times) + QStringLiteral(" times: ") + text;
    return faults;
}

// WALK_LAUNCHERS=A,B walks only those launchers, and shows what their runs with room showed (to
// look into one by hand).
QStringList onlyLaunchers() { return qEnvironmentVariable("WALK_LAUNCHERS").split(u',', Qt::SkipEmptyParts); }

// The refused-write walk, as a check of the walk: each launcher of `names` it is told of is run
// in processes of its own, once with room (its writes counted) and, when it writes, once for each
// write point refused, then the program started again on what that left. A launcher of `mustWrite`
// that writes nothing with room is a fault of its script.
class RefusedWrites : public walk::Check {
public:
    RefusedWrites(RefusedWriteWalk& fixture, const QStringList& names, bool mustWrite)
        : Check("refused writes"), fixture_(fixture), names_(names), mustWrite_(mustWrite)
    {
    }

    // The names of the launchers that wrote, each with its count of writes.
    QStringList writing;

    bool runsLaunchers() const override { return true; }
    void launcher(const QString& name) override;
    void ends() override { std::cout << "Writing launchers: " << writing.join(QStringLiteral(", ")).toStdString() << std::endl; }

private:
    RefusedWriteWalk& fixture_;
    QStringList names_;
    bool mustWrite_;
};

void RefusedWrites::launcher(const QString& name)
{
    const QStringList only = onlyLaunchers();
    if (!names_.contains(name) || (!only.isEmpty() && !only.contains(name))) return;
    RefusedWriteWalk& f = fixture_;
    const LauncherRun whole = f.run(name, 0);
    if (!only.isEmpty())
        for (const Box& b : whole.boxes)
            std::cerr << name.toStdString() << " with room: " << b.function.toStdString() << " " << b.text.toStdString() << std::endl;
    if (!whole.ended.isEmpty() || !whole.faults.isEmpty())
        fault(QStringLiteral("with room: ") + (whole.faults + QStringList(whole.ended)).join(QStringLiteral("; ")));
    if (whole.writes == 0) {
        if (mustWrite_) fault(QStringLiteral("its script wrote nothing with room"));
        copyFolder(f.before_.path(), f.dir_.path());
        return;
    }
    writing << name + QStringLiteral(" (") + QString::number(whole.writes) + QStringLiteral(" writes)");
    std::cerr << name.toStdString() << ": " << whole.writes << " writes, " << points(whole.writes).size() << " refused in turn"
              << std::endl;
    copyFolder(f.dir_.path(), f.clean_.path());
    const auto wholeTables = tablesOf(f.clean_.path());
    const bool retried = kKeepsItsInput.count(name) > 0;
    const auto wholeContents = retried ? contentsOf(f.clean_.path()) : std::map<QString, QList<QByteArray>>();
    for (int n : points(whole.writes)) {
        copyFolder(f.before_.path(), f.dir_.path());
        const QString at = QStringLiteral("the drive full at write ") + QString::number(n) + QStringLiteral(" of ") +
                           QString::number(whole.writes) + QStringLiteral(": ");
        QStringList found = judge(f.run(name, n), whole, n);
        for (const QString& x : f.nextStart(wholeTables)) found << QStringLiteral("next start: ") + x;
        if (retried)
            for (const QString& x : f.retry(name, wholeContents)) found << QStringLiteral("run again with room: ") + x;
        for (const QString& x : found) {
            fault(at + x);
            std::cerr << (name + QStringLiteral(", ") + at + x).toStdString() << std::endl;
        }
    }
    copyFolder(f.before_.path(), f.dir_.path());
}

QStringList RefusedWriteWalk::walkLaunchers(const QStringList& names, bool mustWrite)
{
    RefusedWrites check(*this, names, mustWrite);
    walk::Walk w(walk::Walk::Answer::Pressed);
    w.add(check);
    // Each run opens a main window of its own, in its own process.
    QWidget main;
    w.run(main);
    walk::expectNoFaults(w);
    return check.writing;
}

// The launchers that write with their defaults pressed, or with the files the imports are given.
TEST_P(RefusedWriteWalk, EveryWritingLauncher)
{
    QStringList scripted;
    for (const auto& group : refused_walk::scriptGroups())
        for (const auto& [name, script] : group()) scripted << name;
    QStringList names;
    for (const QString& name : shell::registeredLaunchers())
        if (!scripted.contains(name)) names << name;
    const QStringList writing = walkLaunchers(names, false);
    QStringList faults;
    const QStringList registered = shell::registeredLaunchers();
    for (const QString& name : scripted)
        if (!registered.contains(name)) faults << name + QStringLiteral(" has a script, but is no launcher of the program");
    for (const auto& [name, what] : kKeepsItsInput)
        if (!registered.contains(name)) faults << name + QStringLiteral(" is named as keeping its input, but is no launcher of the program");
    for (const auto& [name, reason] : kNotGiven) {
        if (!onlyLaunchers().isEmpty()) break;
        if (!registered.contains(name)) faults << name + QStringLiteral(" is named as not walked, but is no launcher of the program");
        else if (scripted.contains(name)) faults << name + QStringLiteral(" is named as not walked, but has a script");
        else if (writing.filter(QRegularExpression(QLatin1Char('^') + name + QStringLiteral(" \\("))).size() == 1)
            faults << name + QStringLiteral(" is named as not walked (") + QLatin1String(reason) + QStringLiteral("), but it wrote and was walked");
    }
    EXPECT_FALSE(writing.isEmpty());
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

// The launchers that write what their user enters, each group its own test (and its own process
// under ctest): every launcher of the group writes with its script.
void walkGroup(RefusedWriteWalk& walk, const refused_walk::Scripts& scripts)
{
    QStringList names;
    for (const auto& [name, script] : scripts)
        if (shell::registeredLaunchers().contains(name) &&
            (script.folder == refused_walk::Script::Folder::Any ||
             (script.folder == refused_walk::Script::Folder::Association) == walk.GetParam().association))
            names << name;
    if (names.isEmpty()) GTEST_SKIP() << "no launcher of the group is walked on this folder";
    EXPECT_FALSE(walk.walkLaunchers(names, true).isEmpty());
}

class RefusedEntryWalk : public RefusedWriteWalk {};
class RefusedTreatmentWalk : public RefusedWriteWalk {};
class RefusedCoveringWalk : public RefusedWriteWalk {};
class RefusedRegisterWalk : public RefusedWriteWalk {};
class RefusedCorrectionWalk : public RefusedWriteWalk {};
class RefusedBookWalk : public RefusedWriteWalk {};
TEST_P(RefusedEntryWalk, EveryEntry) { walkGroup(*this, refused_walk::entryScripts()); }
TEST_P(RefusedTreatmentWalk, EveryGroupTreatment) { walkGroup(*this, refused_walk::treatmentScripts()); }
TEST_P(RefusedCoveringWalk, EveryCoveringTool) { walkGroup(*this, refused_walk::coveringScripts()); }
TEST_P(RefusedRegisterWalk, ControlsAndNotes) { walkGroup(*this, refused_walk::registerScripts()); }
TEST_P(RefusedCorrectionWalk, EveryBatchCorrection) { walkGroup(*this, refused_walk::correctionScripts()); }
TEST_P(RefusedBookWalk, BooksAndUnregisteredEwes) { walkGroup(*this, refused_walk::bookScripts()); }

// A script's steps on a window: each done as written, or a fault that names the step's window;
// and, in a run where no write was refused, a step whose window never came up is one too.
TEST(ScriptStepsWalk, EachStepDoneOrAFault)
{
    using refused_walk::Step;
    const QString screen = QStringLiteral("TFrmLeeNumProv");
    const auto menu = [](const char* name) { return [name](QWidget& w) { refused_walk::command(w, name); }; };
    const struct {
        const char* what;
        std::map<QString, Step> steps;
        QString fault;  // empty: the step done whole
    } cases[] = {
        {"every part there",
         {{screen, {{{QStringLiteral("oNumProv"), QStringLiteral("260001")}, {QStringLiteral("oSexo"), QStringLiteral("Macho")}},
                    menu("oMnuEditar"), QStringLiteral("oAceptar")}}},
         {}},
        {"a field it lacks", {{screen, {{{QStringLiteral("oNumProb"), QStringLiteral("260001")}}, {}, {}}}}, QStringLiteral("no field oNumProb")},
        {"a choice its list lacks",
         {{screen, {{{QStringLiteral("oSexo"), QStringLiteral("Hembrs")}}, {}, {}}}},
         QStringLiteral("no choice \"Hembrs\" in oSexo")},
        {"a command it lacks", {{screen, {{}, menu("oMnuOtroNumProv"), {}}}}, QStringLiteral("no command oMnuOtroNumProv")},
        {"a button it lacks", {{screen, {{}, {}, QStringLiteral("oAceptr")}}}, QStringLiteral("no button oAceptr")},
        {"a button it hides", {{screen, {{}, {}, QStringLiteral("oBorrar")}}}, QStringLiteral("button oBorrar hidden")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog window;
        auto* numero = new QLineEdit(&window);
        numero->setObjectName(QStringLiteral("oNumProv"));
        auto* sexo = new QComboBox(&window);
        sexo->setObjectName(QStringLiteral("oSexo"));
        sexo->addItems({QStringLiteral("Hembra"), QStringLiteral("Macho")});
        auto* editar = new QAction(&window);
        editar->setObjectName(QStringLiteral("oMnuEditar"));
        int edited = 0, pressed = 0;
        QObject::connect(editar, &QAction::triggered, [&] { ++edited; });
        auto* aceptar = new QPushButton(&window);
        aceptar->setObjectName(QStringLiteral("oAceptar"));
        QObject::connect(aceptar, &QPushButton::clicked, [&] { ++pressed; });
        auto* borrar = new QPushButton(&window);
        borrar->setObjectName(QStringLiteral("oBorrar"));
        borrar->hide();

        Shown shown;
        shown.script.steps = c.steps;
        walk::Walk w(walk::Walk::Answer::Pressed);
        w.add(shown);
        w.launcher = QStringLiteral("MNUNACEDITAR");
        shown.dialog(window, screen);
        shown.launcherEnds();
        if (c.fault.isEmpty()) {
            EXPECT_EQ(w.faults(), QStringList());
            EXPECT_EQ(numero->text(), QStringLiteral("260001"));
            EXPECT_EQ(sexo->currentText(), QStringLiteral("Macho"));
            EXPECT_EQ(edited, 1);
            EXPECT_EQ(pressed, 1);
        } else {
            EXPECT_EQ(w.faults(), QStringList(QStringLiteral("shown: MNUNACEDITAR: the step on TFrmLeeNumProv: ") + c.fault));
        }
    }
    // A step for a window that never came up, in a run where nothing was refused.
    Shown shown;
    shown.script.steps[QStringLiteral("TFrmNacEditarEdit")] = {};
    walk::Walk w(walk::Walk::Answer::Pressed);
    w.add(shown);
    w.launcher = QStringLiteral("MNUNACEDITAR");
    shown.launcherEnds();
    EXPECT_EQ(w.faults(), QStringList(QStringLiteral("shown: MNUNACEDITAR: the step on TFrmNacEditarEdit never ran: no such window came up")));
}

INSTANTIATE_TEST_SUITE_P(Editions, RefusedWriteWalk, ::testing::ValuesIn(kEditions), editionName);
INSTANTIATE_TEST_SUITE_P(Editions, RefusedEntryWalk, ::testing::ValuesIn(kEditions), editionName);
INSTANTIATE_TEST_SUITE_P(Editions, RefusedTreatmentWalk, ::testing::ValuesIn(kEditions), editionName);
INSTANTIATE_TEST_SUITE_P(Editions, RefusedCoveringWalk, ::testing::ValuesIn(kEditions), editionName);
INSTANTIATE_TEST_SUITE_P(Editions, RefusedRegisterWalk, ::testing::ValuesIn(kEditions), editionName);
INSTANTIATE_TEST_SUITE_P(Editions, RefusedCorrectionWalk, ::testing::ValuesIn(kEditions), editionName);
INSTANTIATE_TEST_SUITE_P(Editions, RefusedBookWalk, ::testing::ValuesIn(kEditions), editionName);

} // namespace
