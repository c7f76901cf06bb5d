// The record viewer in the running program: the main window's menu entry, and "Buscar oveja"
// (F5) opening the animal found, with the program's launchers.

#include "../register/viewer_fixture.h"

#include "../shell/shellwindow_fixture.h"

#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "Lanzadores.h"
#include "shell/ShellUtils.h"

#include <QAction>

namespace {

using namespace register_test;

class ViewerFromMainWindow : public ShellFolder {
protected:
    void SetUp() override
    {
        ShellFolder::SetUp();
        farm({{"SIGLA", "AB"}, {"PROLIFIC", "N"}});
        makeViewerFlock(true);
    }
    void TearDown() override
    {
        if (kit::TForm* v = GETFORM(QStringLiteral("TFrmGenOvejas"))) delete v;
        setAnimalRecordOpener({});
        ShellFolder::TearDown();
    }
    static TFrmGenOvejas* viewer() { return qobject_cast<TFrmGenOvejas*>(GETFORM(QStringLiteral("TFrmGenOvejas"))); }
};

TEST_F(ViewerFromMainWindow, MenuEntryAndAnimalSearchOpenTheViewer)
{
    kit::ScriptedMessages msgs;
    shell::FrmMain& w = open();
    QAction* entry = shell::findMenuPath(w.oMenu1, QStringLiteral("Genealogías\\\\Editar ovejas"));
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isEnabled());
    registerAllLaunchers();
    w.refreshEntries();
    EXPECT_TRUE(entry->isEnabled());

    entry->trigger();
    ASSERT_NE(viewer(), nullptr);
    EXPECT_TRUE(viewer()->isVisible());
    EXPECT_EQ(viewer()->oCodigo->text(), QLatin1String("ABAB000001"));
    EXPECT_EQ(viewer()->parentWidget(), &w);

    // F5: the search dialog, then the animal it found in the viewer already open
    msgs.expectDialog("TFrmLeeLucera").fill("oDato", "000004").click("oAceptar");
    msgs.expect("MSGAVISO").containing("ABAB000004");
    QApplication::setActiveWindow(&w);
    QTest::keyClick(w.windowHandle(), Qt::Key_F5);
    QCoreApplication::processEvents();
    EXPECT_EQ(viewer()->cArea + QLatin1Char(':') + viewer()->oCodigo->text(), QLatin1String("B:ABAB000004"));
    int viewers = 0;
    for (kit::TForm* f : kit::TForm::openForms()) viewers += f->isFormOf(QStringLiteral("TFrmGenOvejas"));
    EXPECT_EQ(viewers, 1);
}

} // namespace
