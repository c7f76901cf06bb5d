// The main window's tool-bar button "Producciones" in the running program: the milk production
// screen in a milk flock, the meat consultation in a meat flock, with the program's launchers.

#include "../register/register_fixture.h"

#include "../shell/shellwindow_fixture.h"

#include "common/Helpers.h"
#include "Lanzadores.h"
#include "register/FrmCarneProduccion.h"
#include "register/FrmProducciones.h"
#include "shell/FrmMain.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QToolBar>

namespace {

using namespace register_test;

// Fixture with a folder holding one ewe, ABAB000001, and one production record for her, so
// whichever screen the button opens shows her identity in oCodigo.
class ProduccionesFromMainWindow : public ShellFolder {
protected:
    void SetUp() override
    {
        ShellFolder::SetUp();
        for (const char* key : {"GENEALO", "BAJAS", "AUXILIAR", "ANOTAR", "SANAS", "RCONTROL", "MAEDI", "VGLECHE",
                                "VGCARNE", "PRODUC", "PARTO"})
            makeTable(key);
        addRecord("GENEALO", {{"Identific", "ABAB000001"}, {"Sexo", "H"}});
        addRecord("PRODUC", {{"Ident", "ABAB000001"}, {"Fech_Parto", "01/03/22"}});
    }
    void TearDown() override
    {
        // Deletes any screen a test left open, so GETFORM in a later test cannot find a stale one.
        for (const char* name : {"TFrmProducciones", "TFrmCarneProduccion"})
            if (kit::TForm* f = GETFORM(QLatin1String(name))) delete f;
        ShellFolder::TearDown();
    }
    // Looks the tool-bar action up by its text or its tooltip; returns nullptr when neither
    // matches.
    static QAction* button(shell::FrmMain& w)
    {
        for (QAction* a : w.oToolBar1->actions())
            if (a->text() == u"Producciones" || a->toolTip() == u"Producciones") return a;
        return nullptr;
    }
};

TEST_F(ProduccionesFromMainWindow, TheButtonOpensTheScreenOfTheFlocksKind)
{
    struct Case {
        const char* prolific;
        const char* screen;
    };
    // The flock's PROLIFIC value picks the screen: "N" expects TFrmProducciones, "S" expects
    // TFrmCarneProduccion.
    for (const Case& c : {Case{"N", "TFrmProducciones"}, Case{"S", "TFrmCarneProduccion"}}) {
        SCOPED_TRACE(c.screen);
        // Each case starts without the ganaderi.dat the previous case left.
        QFile::remove(QStringLiteral("ganaderi.dat"));
        farm({{"SIGLA", "AB"}, {"PROLIFIC", c.prolific}});
        kit::ScriptedMessages msgs;
        shell::FrmMain& w = open();
        // The button is checked as enabled only after the launchers are registered and the entries
        // refreshed.
        registerAllLaunchers();
        w.refreshEntries();
        QAction* b = button(w);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled());
        b->trigger();
        kit::TForm* f = GETFORM(QLatin1String(c.screen));
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->parentWidget(), &w);
        EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("oCodigo"))->text(), QStringLiteral("ABAB000001"));
        // The screen and the main window are both torn down so the next case opens them fresh.
        delete f;
        window.reset();
    }
}

} // namespace
