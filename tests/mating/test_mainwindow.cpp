// The covering screens and the calculators reached from the real main window: its menu
// entries, tool-bar buttons and keys name the launchers this subsystem registers.

#include "../shell/shellwindow_fixture.h"
#include "mating_fixture.h"

#include "mating/Launchers.h"
#include "mating/FrmCubAlta.h"
#include "mating/FrmCubEdit.h"
#include "shell/Modos.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

namespace {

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
        registerMatingLaunchers();
    }
    void TearDown() override
    {
        for (kit::TForm* f : kit::TForm::openForms())
            if (f != window.get()) f->close();
        QCoreApplication::processEvents();
        ShellFolder::TearDown();
    }

    QAction* toolButton(const QString& tip) const
    {
        for (QAction* a : window->oToolBar1->actions())
            if (a->toolTip() == tip) return a;
        return nullptr;
    }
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
    EXPECT_EQ(opened<TFrmCubEdit>(), 1) << "the open viewer is brought up";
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
    ASSERT_TRUE(shell::USOZOLTA());
    QApplication::setActiveWindow(window.get());
    msgs.expectDialog("TFrmCalcCubricion").handle(closeIt);
    QTest::keyClick(window.get(), Qt::Key_F6);
    msgs.verify();
}

} // namespace
