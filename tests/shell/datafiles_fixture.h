#pragma once
// Tests of the data-file processes: catalog tables made in a fresh working folder, file dates
// set to the nanosecond, the windows the processes show, and another program holding a table.

#include "shell/Areas.h"
#include "shell/FileDat.h"
#include "workdir_fixture.h"
#include "xbase/dbf.h"
#include "xbase/filename.h"
#include "xbase/workarea.h"
#include "xbase/workspace.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <map>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace datafiles {

using Record = std::map<std::string, xbase::Value>;

inline xbase::Value text(const char* s) { return xbase::Value::ofString(s); }
inline xbase::Value number(double n) { return xbase::Value::ofNumber(n); }

// Modification time of a file with its nanoseconds; {0, 0} when it does not exist.
inline timespec modified(const std::string& path)
{
    struct stat st {};
    if (::stat(xbase::resolvePath(path).c_str(), &st) != 0) return {0, 0};
    return st.st_mtim;
}

inline bool operator==(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

inline void setModified(const std::string& path, time_t seconds, long nanoseconds = 0)
{
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, xbase::resolvePath(path).c_str(), times, 0), 0) << path;
}

// The windows shown while the filter is installed: class name, title and size.
class ShownWindows : public QObject {
public:
    struct Shown {
        QString className;
        QString title;
        QSize size;
    };
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }

    std::vector<Shown> shown;

    int count(const char* className) const
    {
        int n = 0;
        for (const Shown& s : shown) n += s.className == QLatin1String(className);
        return n;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow())
                shown.push_back({QString::fromLatin1(w->metaObject()->className()), w->windowTitle(), w->size()});
        return false;
    }
};

// Another program holding a table open shared, until it goes out of scope.
class HeldTable {
public:
    explicit HeldTable(const std::string& path)
    {
        if (::pipe(toChild_) != 0 || ::pipe(fromChild_) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            char m = 'n';
            try {
                auto table = xbase::DbfTable::open(xbase::resolvePath(path), {true, false});
                m = 'o';
                (void)!::write(fromChild_[1], &m, 1);
                (void)!::read(toChild_[0], &m, 1);
            } catch (...) {
                (void)!::write(fromChild_[1], &m, 1);
            }
            ::_exit(0);
        }
        char m = 0;
        (void)!::read(fromChild_[0], &m, 1);
        held_ = m == 'o';
    }
    ~HeldTable()
    {
        const char m = 'x';
        (void)!::write(toChild_[1], &m, 1);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        for (int fd : {toChild_[0], toChild_[1], fromChild_[0], fromChild_[1]}) ::close(fd);
    }
    HeldTable(const HeldTable&) = delete;
    HeldTable& operator=(const HeldTable&) = delete;

    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    int toChild_[2] = {-1, -1}, fromChild_[2] = {-1, -1};
    bool held_ = false;
};

class DataFilesTest : public WorkDirTest {
protected:
    void TearDown() override
    {
        xbase::Workspace::instance().closeAll();
        WorkDirTest::TearDown();
    }

    static std::string dataFile(const char* key) { return shell::dataFilePath(FILEDAT(key)); }
    static std::string indexFile(const char* key) { return shell::indexFilePath(FILEDAT(key)); }

    // A catalog table with the given structure and records, without its index.
    static void createTable(const char* key, const std::vector<CampoDef>& fields, const std::vector<Record>& records = {})
    {
        createFile(dataFile(key), shell::fieldDefs(fields), records);
    }

    static void createFile(const std::string& path, const std::vector<xbase::FieldDef>& fields,
                           const std::vector<Record>& records = {})
    {
        xbase::WorkArea::create(path, fields);
        auto area = xbase::WorkArea::open(path, {false, false, ""});
        for (const Record& r : records) {
            ASSERT_TRUE(area->append());
            for (const auto& [name, value] : r) area->put(name, value);
            area->commit();
        }
        area->close();
    }

    // The tag names of the table's index file, or a fault of it (wrong keys, broken pages).
    static std::vector<std::string> indexTags(const char* key, std::vector<std::string>* faults)
    {
        auto area = xbase::WorkArea::open(dataFile(key), {true, true, ""});
        area->openIndex(indexFile(key));
        *faults = area->verifyIndexes();
        return area->tagNames();
    }

    // The catalog's tag names as the index file stores them.
    static std::vector<std::string> catalogTags(const char* key)
    {
        std::vector<std::string> names;
        for (const TagInfo& t : FILEDAT(key).aIndices) names.push_back(shell::upperAscii(t.name.substr(0, 10)));
        return names;
    }

    // "NAME C10.0, ..." of a table file, or of a structure.
    static std::string structure(const std::string& path)
    {
        return structureText(xbase::DbfTable::open(xbase::resolvePath(path), {true, true})->fields());
    }
    static std::string structureText(const std::vector<xbase::FieldDef>& fields)
    {
        std::string out;
        for (const auto& f : fields)
            out += (out.empty() ? "" : ", ") + f.name + ' ' + f.type + std::to_string(f.width) + '.' +
                   std::to_string(f.decimals);
        return out;
    }
};

} // namespace datafiles
