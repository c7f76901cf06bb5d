#pragma once
// A farm "AB" in a fresh working folder: its registers and its coverings table made with the
// catalog's structures and tags, coverings stored as another screen would, and the table read
// back field by field.

#include "common/Helpers.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "xbase/lock.h"
#include "xbase/workarea.h"

#include "../shell/workdir_fixture.h"
#include "../common/append_record.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace mating_test {

// Another station of the same folder editing one record: a second process that holds the
// record's lock until it is released (or goes out of scope).
class OtherStation {
public:
    OtherStation(const char* table, uint32_t recno)
    {
        if (::pipe(toChild_) != 0 || ::pipe(fromChild_) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            char m = 'n';
            try {
                auto area = xbase::WorkArea::open(table, {true, false, ""});
                if (area->goTo(recno) && area->lockRecord()) m = 'o';
                (void)!::write(fromChild_[1], &m, 1);
                if (m == 'o') (void)!::read(toChild_[0], &m, 1);
            } catch (...) {
                (void)!::write(fromChild_[1], &m, 1);
            }
            ::_exit(0);
        }
        char m = 0;
        (void)!::read(fromChild_[0], &m, 1);
        holding_ = m == 'o';
    }
    ~OtherStation()
    {
        release();
        for (int fd : {toChild_[0], toChild_[1], fromChild_[0], fromChild_[1]}) ::close(fd);
    }
    OtherStation(const OtherStation&) = delete;
    OtherStation& operator=(const OtherStation&) = delete;

    bool holding() const { return holding_; }
    // The other station saves and ends: its lock is gone once this returns.
    void release()
    {
        if (pid_ <= 0) return;
        const char m = 'x';
        (void)!::write(toChild_[1], &m, 1);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        holding_ = false;
    }

private:
    pid_t pid_ = -1;
    int toChild_[2] = {-1, -1}, fromChild_[2] = {-1, -1};
    bool holding_ = false;
};

inline xbase::Date day(const char* text) { return kit::textToDate(QString::fromLatin1(text)); }

// A stored covering, as screen text.
struct Cub {
    std::string padre, madre, fecha, tipo, observa;
    bool operator==(const Cub&) const = default;
};

inline void PrintTo(const Cub& c, std::ostream* os)
{
    *os << "{" << c.padre << ", " << c.madre << ", " << c.fecha << ", " << c.tipo << ", '" << c.observa << "'}";
}

// A table with the catalog's structure and its tags, in the working folder.
inline void makeTable(const char* dat, const char* ind, const char* key, const std::vector<CampoDef>& structure)
{
    std::vector<xbase::FieldDef> fields;
    for (const CampoDef& c : structure) fields.push_back({c.name, c.type, c.width, c.decimals});
    xbase::WorkArea::create(dat, fields);
    std::vector<xbase::TagSpec> tags;
    for (const TagInfo& t : FILEDAT(key).aIndices) tags.push_back({t.name, t.key, "", false, false});
    auto area = xbase::WorkArea::open(dat, {false, false, ""});
    area->createIndex(ind, tags);
}

class MatingTest : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));
        make("genealo.dat", "genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        make("fundacio.dat", "fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        make("Bajas.dat", "Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
        make("otras.dat", "otras.ind", "OTRAS", ESTRUCTURA("OTRAS"));
        make("cubricio.dat", "cubricio.ind", "CUB", ESTRUCTURA("CUB"));
        for (const char* ewe : {"ABAB000101", "ABAB000102", "ABAB000103"}) animal(ewe, "H");
        for (const char* ram : {"ABAB900001", "ABAB900002"}) animal(ram, "M");
    }

    static void make(const char* dat, const char* ind, const char* key, const std::vector<CampoDef>& structure)
    {
        makeTable(dat, ind, key, structure);
    }

    static void append(const char* dat, const char* ind, const FieldValues& values) { appendRecord(dat, ind, values); }

    static void animal(const char* code, const char* sexo)
    {
        append("genealo.dat", "genealo.ind", {{"Identific", code}, {"Sexo", sexo}});
    }
    static void covering(const Cub& c)
    {
        append("cubricio.dat", "cubricio.ind",
               {{"Padre", c.padre}, {"Madre", c.madre}, {"Fecha", c.fecha}, {"Tipo", c.tipo}, {"Observa", c.observa}});
    }
    // The coverings table in record order, deleted records left out.
    static std::vector<Cub> coverings()
    {
        auto area = xbase::WorkArea::open("cubricio.dat", {true, true, ""});
        std::vector<Cub> out;
        auto text = [&](const char* name) { return SETTEXTO(area->getString(name)).trimmed().toStdString(); };
        for (area->goTop(); !area->eof(); area->skip()) {
            const xbase::Date d = area->getDate("Fecha");
            out.push_back({text("Padre"), text("Madre"), d.empty() ? std::string() : kit::dateToText(d).toStdString(),
                           text("Tipo"), text("Observa")});
        }
        return out;
    }

    // The coverings table's header and record lengths, as its header gives them.
    struct Layout {
        unsigned header = 0, record = 0;
        // Where record `recno` (from 1) begins in the file.
        uint64_t offsetOf(uint32_t recno) const { return header + uint64_t(recno - 1) * record; }
    };
    Layout layout() const
    {
        const QByteArray header = readFile("cubricio.dat").left(12);
        return {unsigned(uchar(header[8]) | uchar(header[9]) << 8), unsigned(uchar(header[10]) | uchar(header[11]) << 8)};
    }

    // Another user holding the place of the coverings table's record `recno` (one that may not
    // exist yet), so that an append reaching it fails; the lock lasts while the file is open.
    int holdRecordPlace(uint32_t recno) const
    {
        const Layout l = layout();
        const int fd = ::open("cubricio.dat", O_RDWR);
        const off_t place = xbase::TableLockScheme{}.recordOffset(l.header, l.record, recno);
        if (fd >= 0 && !xbase::tryRangeLock(fd, place, 1, xbase::LockKind::Write)) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // The temporary files (tags and tables) left anywhere under the test's temporary folder.
    QStringList tempFiles() const
    {
        QStringList out;
        QDirIterator it(path(QStringLiteral("tmp")), {"~tmp*", "~Tmq*"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) out << QFileInfo(it.next()).fileName();
        return out;
    }

    // The screen as its launcher leaves it: shown and active.
    template <class Form>
    static std::unique_ptr<Form> open()
    {
        auto form = std::make_unique<Form>();
        form->show();
        QApplication::setActiveWindow(form.get());
        QCoreApplication::processEvents();
        return form;
    }

    // Moves the focus to a field as a click or Tab would, running the exit check of the field
    // it leaves, then replaces what the field held.
    static void type(QWidget& form, const char* name, const QString& value)
    {
        auto* w = form.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        if (QApplication::focusWidget() != w) w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w) << "the focus did not reach " << name;
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(value);
        else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(value.isNull() ? -1 : c->findText(value));
    }
    static void go(QWidget& form, const char* name)
    {
        auto* w = form.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    static QString focused()
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
};

} // namespace mating_test
