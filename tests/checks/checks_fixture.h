/*
 * Builds the fixture for the consistency tests. SetUp creates the catalog tables in the working
 * folder, registers the checks' launchers and appends one consistent flock. Each test then adds
 * its fault through the append helpers. It opens the check with launch, presses Aceptar through
 * aceptar, and reads back the preview's text rebuilt into rows of cells; datos narrows those rows
 * to the ones about animals. FullDriveFrom is separate: while one lives, a write hook refuses
 * writes with ENOSPC from the first write to a matching file onwards.
 */
#pragma once
// A small flock for the consistency tests: farm AB with a few animals in each register, their
// lambings, coverings and treatments, all consistent with each other; a test plants the one
// fault it is after. Tests are driven through their launchers, and what they printed is read
// back from the preview as lines of cells.

#include "../reports/report_fixture.h"
#include "../common/append_record.h"

#include "checks/FrmTest.h"
#include "checks/Launchers.h"
#include "shell/Launchers.h"
#include "xbase/fileio.h"

#include <QRegularExpression>
#include <QWidget>

#include <cerrno>
#include <map>
#include <string>

#include <unistd.h>

namespace checks_test {

using Campos = std::map<std::string, std::string>; // field -> value (dates as "dd/mm/yy")

// A drive that fills while it lives, at the first write to a file whose name holds `name`
// (case apart): that write and every later one, to any file, are refused.
class FullDriveFrom {
public:
    // Resets the shared name and flag before installing the hook, so each instance starts with a
    // drive that still takes writes. The hook stays in place until the destructor removes it, so
    // the drive is full only while this object lives.
    explicit FullDriveFrom(const QString& name)
    {
        name_() = name;
        full_() = false;
        xbase::io::setWriteHook(&hook);
    }
    ~FullDriveFrom() { xbase::io::setWriteHook(nullptr); }
    // A copy's destructor would remove the hook while the original still lives, so copying is
    // ruled out.
    FullDriveFrom(const FullDriveFrom&) = delete;
    FullDriveFrom& operator=(const FullDriveFrom&) = delete;

private:
    // The hook is a plain function pointer with no object, so the name and the flag live in
    // function-local statics that every instance shares; a second live instance would replace the
    // first one's name.
    static QString& name_()
    {
        static QString n;
        return n;
    }
    static bool& full_()
    {
        static bool f = false;
        return f;
    }
    // Finds the file behind the descriptor through its /proc/self/fd link and matches it on the
    // byte count readlink returned. A failed readlink returns -1 and matches nothing. Once a match
    // sets the flag it is never cleared, so every later write to any file is refused. For example,
    // with name "bajas", a write to BAJAS.DAT fills the drive and the next write to Genealo.dat
    // fails too.
    static bool hook(int fd, uint64_t, size_t)
    {
        char target[4096] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 && QString::fromLocal8Bit(target, int(n)).contains(name_(), Qt::CaseInsensitive)) full_() = true;
        if (!full_()) return true;
        errno = ENOSPC;
        return false;
    }
};

class ChecksTest : public report_test::ReportTest {
protected:
    // The tables are made before flock() appends to them through their indexes, and the launchers
    // are registered before any test runs them.
    void SetUp() override
    {
        ReportTest::SetUp();
        makeCatalogTable("Genealo.dat", "Genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable("Fundacio.dat", "Fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        makeCatalogTable("Bajas.dat", "Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
        makeCatalogTable("Cubricio.dat", "Cubricio.Ind", "CUB", ESTRUCTURA("CUB"));
        makeCatalogTable("Tratamie.dat", "Tratamie.ind", "TRAT", ESTRUCTURA("TRAT"));
        makeCatalogTable("Equivale.dat", "Equivale.ind", "EQUIVALE", ESTRUCTURAASOCIACION("EQUIVALE"));
        registerChecksLaunchers();
        flock();
    }
    // Closes the test windows and runs their deferred deletions before the base fixture tears
    // down.
    void TearDown() override
    {
        closeAll();
        ReportTest::TearDown();
    }

public:
    // Appends a record through the table's own index.
    static void add(const char* dat, const char* ind, const Campos& campos) { appendRecord(dat, ind, campos); }
    // File names are passed exactly as written, mixed case included (nacimien.dat, Cubricio.Ind).
    static void genealo(const Campos& c) { add("Genealo.dat", "Genealo.ind", c); }
    static void fundacio(const Campos& c) { add("Fundacio.dat", "Fundacio.ind", c); }
    static void bajas(const Campos& c) { add("Bajas.dat", "Bajas.ind", c); }
    static void parto(const Campos& c) { add("nacimien.dat", "nacimien.ind", c); }
    static void cub(const Campos& c) { add("Cubricio.dat", "Cubricio.Ind", c); }
    static void trat(const Campos& c) { add("Tratamie.dat", "Tratamie.ind", c); }

    // Ewes 0101, 0102 (genealogies), 0201 (auxiliary), 0301 (left in June 2025); rams 9001,
    // 9002 (genealogies) and 9003 (left in December 2024); lamb 0401 kept for replacement.
    static void flock()
    {
        for (const char* e : {"ABAB000101", "ABAB000102"})
            genealo({{"Identific", e}, {"Sexo", "H"}, {"Nacimiento", "01/01/20"}, {"FRNac", "01/06/20"}});
        for (const char* m : {"ABAB900001", "ABAB900002"})
            genealo({{"Identific", m}, {"Sexo", "M"}, {"Nacimiento", "01/01/20"}, {"FRNac", "01/06/20"}});
        genealo({{"Identific", "ABAB000401"}, {"Sexo", "H"}, {"Nacimiento", "15/02/24"}, {"Padre", "ABAB900001"},
                 {"Madre", "ABAB000102"}});
        fundacio({{"Codigo", "ABAB000201"}, {"FechaI", "01/01/20"}});
        bajas({{"Identific", "ABAB000301"}, {"Sexo", "H"}, {"Nacimiento", "01/01/20"}, {"FBaja", "01/06/25"}});
        bajas({{"Identific", "ABAB900003"}, {"Sexo", "M"}, {"Nacimiento", "01/01/20"}, {"FBaja", "01/12/24"}});

        // Twins 24A001 and 24A002 both say NCrias 2, so the litter sizes agree. 24A001's meat date
        // comes 41 days after birth and its leaving 51 days after, both under the 61 and 100 days
        // that the meat-date and leaving cases probe.
        parto({{"NumProv", "24A001"}, {"Madre", "ABAB000101"}, {"Padre", "ABAB900002"}, {"FechaParto", "10/01/24"},
               {"NCrias", "2"}, {"FechaBaja", "01/03/24"}, {"Motivos", "VENDIDO"}, {"FechaCarne", "20/02/24"}});
        parto({{"NumProv", "24A002"}, {"Madre", "ABAB000101"}, {"Padre", "ABAB900002"}, {"FechaParto", "10/01/24"},
               {"NCrias", "2"}});
        parto({{"NumProv", "25A001"}, {"Madre", "ABAB000101"}, {"Padre", "ABAB900002"}, {"FechaParto", "10/01/25"},
               {"NCrias", "1"}});
        // Lamb 24A003 is kept as ABAB000401, whose genealogy names the same sire and dam, so the
        // replacement-sire checks find agreement.
        parto({{"NumProv", "24A003"}, {"Madre", "ABAB000102"}, {"Padre", "ABAB900001"}, {"FechaParto", "15/02/24"},
               {"NCrias", "1"}, {"NumDef", "ABAB000401"}});
        parto({{"NumProv", "24A004"}, {"Madre", "ABAB000201"}, {"FechaParto", "20/03/24"}, {"NCrias", "1"}});
        // Ewe 0301 lambs on 01/04/24, over a year before she leaves on 01/06/25.
        parto({{"NumProv", "24A005"}, {"Madre", "ABAB000301"}, {"FechaParto", "01/04/24"}, {"NCrias", "1"}});

        // Each lambing has a covering by its own sire 146 to 148 days before it. For example,
        // 15/08/23 to 10/01/24 is 16 + 30 + 31 + 30 + 31 + 10 = 148 days, inside the 137 to 155
        // days the covering-sire cases bound.
        cub({{"Madre", "ABAB000101"}, {"Padre", "ABAB900002"}, {"Fecha", "15/08/23"}, {"Tipo", "M"}});
        cub({{"Madre", "ABAB000101"}, {"Padre", "ABAB900002"}, {"Fecha", "15/08/24"}, {"Tipo", "M"}});
        cub({{"Madre", "ABAB000102"}, {"Padre", "ABAB900001"}, {"Fecha", "22/09/23"}, {"Tipo", "I"}});
        cub({{"Madre", "ABAB000201"}, {"Padre", "ABAB900003"}, {"Fecha", "25/10/23"}, {"Tipo", "M"}});
        cub({{"Madre", "ABAB000301"}, {"Padre", "ABAB900001"}, {"Fecha", "05/11/23"}, {"Tipo", "M"}});

        // A sponge and a scan on a ewe and vaccines given before any leaving: none of them is a
        // fault for the treatment checks.
        trat({{"Ident", "ABAB000101"}, {"Fecha", "01/08/23"}, {"Tratamien", "ESPONJA"}});
        trat({{"Ident", "ABAB000101"}, {"Fecha", "01/09/23"}, {"Tratamien", "ECOGRAFIA"}});
        trat({{"Ident", "ABAB000301"}, {"Fecha", "01/01/25"}, {"Tratamien", "VACUNA"}});
        trat({{"Ident", "ABAB900001"}, {"Fecha", "01/01/24"}, {"Tratamien", "VACUNA"}});
    }

    // The open test of that class, as its launcher left it.
    static checks::TFrmTest* launch(const QString& launcher, const QString& className)
    {
        // Uses EXPECT, so a launcher that fails still lets the search report the missing window.
        // The event pass lets the window show before the search looks for it.
        EXPECT_TRUE(shell::runLauncher(launcher)) << launcher.toStdString();
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == className && w->isVisible()) {
                // The first visible top-level window with that objectName is made active and
                // returned. The result is null if it is not a TFrmTest.
                QApplication::setActiveWindow(w);
                return qobject_cast<checks::TFrmTest*>(w);
            }
        ADD_FAILURE() << className.toStdString() << " is not open";
        return nullptr;
    }
    static void closeAll()
    {
        // Closes only the test windows and leaves other top-level windows open. The deferred
        // deletions those closes queued are then run at once.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<checks::TFrmTest*>(w)) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Aceptar, as the user presses it; the preview's lines, each its cells joined by " | ".
    QStringList aceptar(checks::TFrmTest& form)
    {
        // Compares counts, so only a preview opened by this press is read. A check that says ERROR
        // or cancels its report leaves the count unchanged and gives an empty list.
        const size_t before = ui.previews.size();
        form.findChild<QPushButton*>(QStringLiteral("oAceptar"))->click();
        QCoreApplication::processEvents();
        if (ui.previews.size() == before) return {};
        return lines(*ui.previews.back());
    }
    // Rows are the text ops of a page grouped by their rounded top edge, taken top to bottom, with
    // the cells of each row sorted left to right. Tops at 99.6 and 100.4 both round to 100 and
    // share one line. A top at 100.5 rounds to 101 and starts a new line. Blank texts are dropped,
    // and stable_sort keeps drawing order for cells with equal lefts.
    static QStringList lines(const kit::PageDoc& doc)
    {
        QStringList out;
        for (int page = 0; page < doc.pageCount(); ++page) {
            std::map<int, std::vector<const kit::PageOp*>> rows;
            const std::vector<kit::PageOp> texts = textOps(doc, page);
            for (const kit::PageOp& op : texts)
                if (!op.text.trimmed().isEmpty()) rows[int(std::lround(op.rect.top()))].push_back(&op);
            for (auto& [y, ops] : rows) {
                std::stable_sort(ops.begin(), ops.end(),
                                 [](const kit::PageOp* a, const kit::PageOp* b) { return a->rect.left() < b->rect.left(); });
                QStringList cells;
                for (const kit::PageOp* op : ops) cells << op->text.trimmed();
                out << cells.join(QStringLiteral(" | "));
            }
        }
        return out;
    }
    // The lines that show the flock's animals or lambs.
    static QStringList datos(const QStringList& all)
    {
        // Keeps lines that name an animal of any of the three farm prefixes, or a provisional
        // number such as 26A006. Titles and column headings are dropped.
        static const QRegularExpression animal(QStringLiteral("ABAB|CDAB|EFAB|\\b\\d\\dA\\d{3}\\b"));
        QStringList out;
        for (const QString& l : all)
            if (animal.match(l).hasMatch()) out << l;
        return out;
    }
};

} // namespace checks_test
