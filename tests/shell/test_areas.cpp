// Work areas opened from the catalog, lists of them, and the read-only data sets of screens.

#include "shell/Areas.h"

#include "../xbase/failing_write.h"
#include "datafiles_fixture.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/Form.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/Estructura.h"
#include "xbase/error.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace {

using namespace datafiles;

// area() looks up an open work area by its alias and returns null when none is open under that
// alias, which the tests use to tell whether an area is open or closed.
class AreasTest : public DataFilesTest {
protected:
    static xbase::WorkArea* area(const char* alias) { return xbase::Workspace::instance().find(alias); }
};

// The table is made without its index file, so opening it has to build every catalog tag, showing
// a notice for each one, and then select the first.
TEST_F(AreasTest, AMissingIndexIsBuiltTagByTagUnderANoticeAndItsFirstTagControls)
{
    // The two records are stored out of key order, so the index has real ordering to check.
    createTable("PARTO", ESTRUCTURA("PARTO"),
                {{{"NUMPROV", text("000002")}, {"MADRE", text("ZZAB000009")}},
                 {{"NUMPROV", text("000001")}, {"MADRE", text("ZZAB000001")}}});
    kit::ScriptedMessages msgs;
    // The catalog entry is reached under the alias "Partos", and the area is then found under the
    // upper-case alias PARTOS.
    ASSERT_TRUE(ABREAREA("Partos"));
    EXPECT_EQ(msgs.texts("AVISO"), (QStringList{"Creando índice fichero Nacimientos por Fecha de parto",
                                                "Creando índice fichero Nacimientos por Número provisional",
                                                "Creando índice fichero Nacimientos por Número definitivo",
                                                "Creando índice fichero Nacimientos por Código de la madre"}));
    // Every notice shown while an index tag is built must be closed by the time the area is open.
    for (const auto& r : msgs.records()) EXPECT_TRUE(r.closed) << r.text.toStdString();

    xbase::WorkArea* partos = area("PARTOS");
    ASSERT_NE(partos, nullptr);
    EXPECT_EQ(xbase::Workspace::instance().selected(), partos);
    EXPECT_FALSE(partos->shared());
    // Order 1 means the first catalog tag controls the record order right after opening.
    EXPECT_EQ(partos->order(), 1);
    EXPECT_EQ(partos->tagNames().size(), 4u);
    EXPECT_TRUE(partos->verifyIndexes().empty());
    xbase::Workspace::instance().closeAll();
    std::vector<std::string> faults;
    // After closing, the index file on disk holds the catalog's tags under the names it stores:
    // upper case and at most ten characters.
    EXPECT_EQ(indexTags("PARTO", &faults), catalogTags("PARTO"));

    // Once there, the index is attached as it is, without a notice.
    msgs.clearRecords();
    // The third argument opens the area read-only; since the index now exists, it is attached with
    // no notice.
    ASSERT_TRUE(ABREAREA("PARTO", "", true));
    EXPECT_TRUE(msgs.records().empty());
    EXPECT_TRUE(area("PARTO")->readOnly());
    EXPECT_EQ(area("PARTO")->order(), 1);
}

// Aliases are matched regardless of case; opening an alias that is already open only selects the
// existing area, whose pointer stays the same.
TEST_F(AreasTest, AnAreaAlreadyOpenIsOnlySelected)
{
    createTable("CUB", ESTRUCTURA("CUB"));
    createTable("TRAT", ESTRUCTURA("TRAT"));
    kit::ScriptedMessages msgs;
    ASSERT_TRUE(ABREAREA("Cub"));
    xbase::WorkArea* cub = area("CUB");
    ASSERT_TRUE(ABREAREA("Trat"));
    ASSERT_TRUE(ABREAREA("cub"));
    EXPECT_EQ(xbase::Workspace::instance().selected(), cub);
}

// When any key fails, OPENAREAS returns an empty list and closes the areas it had opened so far,
// so CUB is not left open.
TEST_F(AreasTest, OpenAreasClosesWhatItOpenedWhenAKeyFails)
{
    createTable("CUB", ESTRUCTURA("CUB"));
    createTable("TRAT", ESTRUCTURA("TRAT"));
    kit::ScriptedMessages msgs;
    msgs.expectError("Area XYZ no existente");
    EXPECT_TRUE(OPENAREAS({"Cub", "XYZ"}).empty());
    EXPECT_EQ(area("CUB"), nullptr);

    // Success: each alias with whether it was open before; closing leaves those open.
    ASSERT_TRUE(ABREAREA("TRAT"));
    // Each entry pairs the upper-case alias with whether it was already open before the call;
    // CLOSEAREAS then closes only the areas the call opened.
    const AreasAbiertas opened = OPENAREAS({"Trat", "Cub"});
    ASSERT_EQ(opened.aAreas.size(), 2u);
    EXPECT_EQ(opened.aAreas[0], std::make_pair(QStringLiteral("TRAT"), true));
    EXPECT_EQ(opened.aAreas[1], std::make_pair(QStringLiteral("CUB"), false));
    ASSERT_NE(area("CUB"), nullptr);
    CLOSEAREAS(opened);
    EXPECT_EQ(area("CUB"), nullptr);
    EXPECT_NE(area("TRAT"), nullptr);
}

// CLOSEAREAS goes on closing the remaining areas after one of them fails to write, reports the
// failure once and returns false.
TEST_F(AreasTest, ClosingTheAreasClosesEveryOneWhenAWriteIsRefusedAndTellsItOnce)
{
    for (const char* key : {"CUB", "TRAT", "PARTO"}) createTable(key, ESTRUCTURA(key));
    kit::ScriptedMessages msgs;
    const AreasAbiertas opened = OPENAREAS({"Cub", "Trat", "Parto"});
    ASSERT_EQ(opened.aAreas.size(), 3u);
    // A change of the middle one left for its close to write, on a full drive.
    ASSERT_TRUE(area("TRAT")->append());
    area("TRAT")->putString("IDENT", "ZZAB000001");
    FailingWrite full("Tratamie.dat");
    msgs.expectError("Error escribiendo el fichero Tratamie.dat: no queda espacio libre en el disco");
    EXPECT_FALSE(CLOSEAREAS(opened));
    // verify() confirms the error was shown exactly as expected, with no second message.
    msgs.verify();
    for (const char* alias : {"CUB", "TRAT", "PARTO"}) EXPECT_EQ(area(alias), nullptr) << alias;
}

// A table that cannot be opened is named with why: missing, held by another program, refused
// by the system or damaged call for different remedies.
TEST_F(AreasTest, ATableThatCannotBeOpenedIsNamedWithWhy)
{
    // The four cases cover a table that is absent, held open by another process, a folder standing
    // in place of the file, and a file that is not a valid table; each gives its own reason line.
    enum class Kind { Missing, Held, Refused, Damaged };
    struct Case {
        Kind kind;
        const char* why;
    };
    const Case cases[] = {
        {Kind::Missing, "Falta la tabla Cubricio.dat (Cubriciones)."},
        {Kind::Held, "El fichero Cubricio.dat está en uso por otro usuario"},
        {Kind::Refused, "No se puede abrir el fichero Cubricio.dat: es una carpeta"},
        {Kind::Damaged, "El fichero Cubricio.dat está dañado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Both removals run in every case so that whatever the previous case left at the path, a
        // folder or a file, is cleared before the next case is set up.
        QDir(QString::fromStdString(dataFile("CUB"))).removeRecursively();
        QFile::remove(QString::fromStdString(dataFile("CUB")));
        std::unique_ptr<HeldTable> other;
        switch (c.kind) {
        case Kind::Missing: break;
        case Kind::Held:
            createTable("CUB", ESTRUCTURA("CUB"));
            // The child process keeps the table open until the HeldTable is destroyed at the end
            // of the loop iteration, so the open below meets the table while it is held.
            other = std::make_unique<HeldTable>(dataFile("CUB"));
            ASSERT_TRUE(other->held());
            break;
        case Kind::Refused: ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dataFile("CUB")))); break;
        case Kind::Damaged: writeFile("Cubricio.dat", QByteArray("\x03\x7c\x01\x01", 4)); break;
        }
        kit::ScriptedMessages msgs;
        msgs.expect("ERROR").containing("Error abriendo Cubriciones");
        EXPECT_FALSE(ABREAREA("CUB"));
        msgs.verify();
        // The error text is split into lines: a fixed first line naming the table's title, then a
        // second line that starts with the reason.
        const QStringList lines = msgs.texts("ERROR").value(0).split(u'\n');
        ASSERT_GE(lines.size(), 2) << lines.join(" / ").toStdString();
        EXPECT_EQ(lines[0], "Error abriendo Cubriciones");
        EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8(c.why))) << lines[1].toStdString();
        EXPECT_EQ(area("CUB"), nullptr);
        // No index was built behind another program's back, nor for a table not there.
        EXPECT_FALSE(xbase::pathExists(indexFile("CUB")));
    }
}

// NEWDBF makes a data set bound to the form's first data source unless another one is passed, set
// to the GENERAL process; opened on a table, it reads records but its append throws.
TEST_F(AreasTest, NewDbfIsAReadOnlyDataSetOnTheFormsFirstSource)
{
    createTable("CUB", ESTRUCTURA("CUB"), {{{"MADRE", text("ZZAB000001")}}});
    kit::TForm form;
    auto* first = new kit::TCdxDataSource(&form);
    auto* second = new kit::TCdxDataSource(&form);

    kit::TDbfDataSet* ds = NEWDBF(&form);
    // The first data source created on the form is the one picked by default.
    EXPECT_EQ(ds->oDataSource, first);
    EXPECT_EQ(ds->cProcess, QStringLiteral("GENERAL"));
    EXPECT_EQ(NEWDBF(&form, second)->oDataSource, second);

    ds->cName = QStringLiteral("cubricio.dat");
    ds->open();
    EXPECT_EQ(ds->getString("MADRE"), QStringLiteral("ZZAB000001"));
    EXPECT_THROW(ds->append(), xbase::Error);
}

} // namespace
