// The covering screens and the calculators reached from the real main window: its menu
// entries, tool-bar buttons and keys name the launchers this subsystem registers.

#include "../shell/shellwindow_fixture.h"
#include "mating_fixture.h"

#include "mating/Launchers.h"
#include "mating/FrmCubAlta.h"
#include "mating/FrmCubEdit.h"
#include "mating/FrmCubAsigna.h"
#include "mating/FrmCubBorrarFecha.h"
#include "mating/FrmCubCambiaFecha.h"
#include "mating/FrmCubLotesConCord.h"
#include "mating/FrmCubLotesEnOrdeno.h"
#include "mating/FrmCubLotesNoParidas.h"
#include "mating/FrmCubLotesOrdeno.h"
#include "mating/FrmCubLotesSecas.h"
#include "mating/FrmCubTrata.h"
#include "mating/FrmCubVuelta.h"
#include "shell/Modos.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

namespace {

// Builds the five tables the covering screens open and registers the mating launchers, so the real
// main window's entries, buttons and keys have screens to open.
class MainWindowTest : public ShellFolder {
protected:
    void SetUp() override
    {
        ShellFolder::SetUp();
        mating_test::makeTable("genealo.dat", "genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        mating_test::makeTable("fundacio.dat", "fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        mating_test::makeTable("Bajas.dat", "Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
        mating_test::makeTable("otras.dat", "otras.ind", "OTRAS", ESTRUCTURA("OTRAS"));
        mating_test::makeTable("cubricio.dat", "cubricio.ind", "CUB", ESTRUCTURA("CUB"));
        // Registration comes after the tables exist, ahead of every test's open() of the window.
        registerMatingLaunchers();
    }
    void TearDown() override
    {
        // Every form other than the main window is closed, and events are drained so those closes
        // finish before the base fixture tears down.
        for (kit::TForm* f : kit::TForm::openForms())
            if (f != window.get()) f->close();
        QCoreApplication::processEvents();
        ShellFolder::TearDown();
    }

    // Returns the first tool-bar action whose tooltip matches exactly, or null if none does.
    QAction* toolButton(const QString& tip) const
    {
        for (QAction* a : window->oToolBar1->actions())
            if (a->toolTip() == tip) return a;
        return nullptr;
    }
    // Looks only one level below a top menu whose caption matches, and returns null when either
    // caption is not found.
    QAction* menuEntry(const QString& menu, const QString& entry) const
    {
        for (QAction* top : window->oMenu1->actions())
            if (top->text() == menu && top->menu())
                for (QAction* a : top->menu()->actions())
                    if (a->text() == entry) return a;
        return nullptr;
    }
    template <class Form>
    static int opened()
    {
        int n = 0;
        for (kit::TForm* f : kit::TForm::openForms()) n += qobject_cast<Form*>(f) != nullptr;
        return n;
    }
    // An entry by its captions from the menu bar down.
    QAction* entry(const QStringList& captions) const
    {
        QList<QAction*> actions = window->oMenu1->actions();
        QAction* found = nullptr;
        for (const QString& caption : captions) {
            found = nullptr;
            for (QAction* a : actions)
                if (a->text() == caption) found = a;
            if (!found) return nullptr;
            actions = found->menu() ? found->menu()->actions() : QList<QAction*>{};
        }
        return found;
    }
    // A handler for a scripted modal dialog: it closes the dialog so the trigger that opened it
    // can return.
    static int closeIt(QDialog& d)
    {
        d.close();
        return 0;
    }
};

TEST_F(MainWindowTest, MenuEntriesAndTheCoveringsButtonOpenTheScreens)
{
    kit::ScriptedMessages msgs;
    open();
    QAction* alta = menuEntry("&Cubriciones", "&Cubrición");
    QAction* edicion = menuEntry("&Cubriciones", "&Edición");
    QAction* boton = toolButton("Cubriciones");
    ASSERT_TRUE(alta && edicion && boton);
    for (QAction* a : {alta, edicion, boton}) EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    alta->trigger();
    EXPECT_EQ(opened<TFrmCubAlta>(), 1);
    boton->trigger();
    EXPECT_EQ(opened<TFrmCubEdit>(), 1);
    edicion->trigger();
    // The Edición entry opens no second viewer beside the one the tool-bar button opened.
    EXPECT_EQ(opened<TFrmCubEdit>(), 1) << "the open viewer is brought up";
}

TEST_F(MainWindowTest, GroupCoveringFatherAndMaintenanceEntriesOpenTheirScreens)
{
    mode("1", "L"); // an insemination edition of the association: its tools are there
    kit::ScriptedMessages msgs;
    open();
    struct Case {
        QStringList path;
        const char* form;
    };
    const QString cub = "&Cubriciones";
    const QString lotes = "Cubrición &por lotes";
    const Case cases[] = {
        {{cub, "&Vuelta inseminación"}, "TFrmCubVuelta"},
        {{cub, "Por tr&atamiento"}, "TFrmCubTrata"},
        {{cub, lotes, "&Madres a ordeño"}, "TFrmCubLotesOrdeno"},
        {{cub, lotes, "M&adres con cordero"}, "TFrmCubLotesConCord"},
        {{cub, lotes, "&Ovejas no paridas"}, "TFrmCubLotesNoParidas"},
        {{cub, lotes, "Ovejas &secas (vacío)"}, "TFrmCubLotesSecas"},
        {{cub, lotes, "O&vejas en ordeño"}, "TFrmCubLotesEnOrdeno"},
        {{cub, "Asignar padre"}, "TFrmCubAsigna"},
        {{cub, "&Herramientas", "Ca&mbio fecha inseminación"}, "TFrmCubCambiaFecha"},
        {{cub, "&Herramientas", "&Borrar fecha inseminación"}, "TFrmCubBorrarFecha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        QAction* a = entry(c.path);
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->isEnabled());
        a->trigger();
        QCoreApplication::processEvents();
        int n = 0;
        // The cases give the screens by object name, so forms are counted by objectName, not by
        // class.
        for (kit::TForm* f : kit::TForm::openForms()) n += f->objectName() == QLatin1String(c.form);
        EXPECT_EQ(n, 1);
    }
    // The deletion between dates is modal over the main window.
    QAction* borrar = entry({cub, "&Borrar cubriciones"});
    ASSERT_TRUE(borrar);
    // The deletion between dates runs modally, so the scripted handler closes it. Otherwise the
    // trigger would not return.
    msgs.expectDialog("TFrmCubBorrarIntervalo").handle(closeIt);
    borrar->trigger();
    msgs.verify();
}

TEST_F(MainWindowTest, CalculatorKeysAndButton)
{
    mode("1", "L"); // an insemination edition of the association
    kit::ScriptedMessages msgs;
    open();
    QAction* boton = toolButton("Calculadora de días");
    ASSERT_TRUE(boton);
    EXPECT_TRUE(boton->isEnabled());
    msgs.expectDialog("TFrmCalcFechas").handle(closeIt);
    boton->trigger();
    // The keys are the application's while the main window is active.
    QApplication::setActiveWindow(window.get());
    msgs.expectDialog("TFrmCalcFechas").handle(closeIt);
    QTest::keyClick(window.get(), Qt::Key_F3);
    // The F6 check is made only once shell::USOZOLTA() holds in this mode.
    ASSERT_TRUE(shell::USOZOLTA());
    QApplication::setActiveWindow(window.get());
    msgs.expectDialog("TFrmCalcCubricion").handle(closeIt);
    QTest::keyClick(window.get(), Qt::Key_F6);
    msgs.verify();
}

} // namespace
