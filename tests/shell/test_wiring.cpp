// What a program that links the shell finds wired once it has started (shell::installWiring):
// the libraries below reach the catalog where they need it.

#include "shell/Wiring.h"

#include "common/ZipUtil.h"
#include "datafiles_fixture.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/Areas.h"
#include "shell/Estructura.h"
#include "xbase/workspace.h"

#include <QDir>
#include <QFile>

namespace {

using namespace datafiles;

class ShellWiringTest : public DataFilesTest {};

// A table brought in while a screen has it open: its work area is closed for the copy and opened
// again through the catalog, on the new table, under the same key.
TEST_F(ShellWiringTest, ATableReplacedUnderAnOpenScreenIsOpenAgainByItsCatalogKey)
{
    shell::installWiring();
    createTable("PARTO", ESTRUCTURA("PARTO"), {{{"NUMPROV", text("000001")}}});
    ASSERT_TRUE(QDir().mkpath(path("entra")));
    createFile(path("entra/Nacimien.dat").toStdString(), shell::fieldDefs(ESTRUCTURA("PARTO")),
               {{{"NUMPROV", text("000002")}}, {{"NUMPROV", text("000003")}}});

    kit::ScriptedMessages msgs;
    ASSERT_TRUE(ABREAREA("PARTO"));
    ASSERT_TRUE(COPYFILESEG(path("entra"), "Nacimien", "PARTO", {"Nacimien"}, "Copiando datos de nacimientos"));

    xbase::WorkArea* partos = xbase::Workspace::instance().find("PARTO");
    ASSERT_NE(partos, nullptr) << "the screen's area is open again";
    EXPECT_EQ(partos->recCount(), 2u) << "on the table brought in";
    EXPECT_TRUE(partos->verifyIndexes().empty()) << "with its index built again";
}

} // namespace
