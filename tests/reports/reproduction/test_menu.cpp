// The reports are reachable from the main window's menu once their launchers are registered.
#include "../../shell/shellwindow_fixture.h"
#include "../../shell/catalog_table.h"

#include "common/Helpers.h"
#include "reports/reproduction/FrmLstNacVivos.h"
#include "reports/reproduction/Launchers.h"
#include "shell/ShellUtils.h"

#include <QAction>

namespace {

TEST_F(ShellFolder, ReproductionReportsFromTheMenu)
{
    mode("0", "");
    farm({{"SIGLA", "AB"}, {"PROLIFIC", "N"}});
    makeCatalogTable("nacimien.dat", "nacimien.ind", "PARTO", ESTRUCTURA("PARTO"));
    kit::ScriptedMessages msgs;
    shell::FrmMain& w = open();
    // The reproduction launchers are registered after the window is open. refreshEntries then
    // rebuilds the entries, so the menu paths below can be found.
    registerReproductionLaunchers();
    w.refreshEntries();
    struct Case {
        QString path;
        QString form;
    } cases[] = {
        {"Listados\\\\Nacimientos\\\\Listado de lechazos Vivos", "TFrmLstNacVivos"},
        {"Listados\\\\Resultados\\\\Gráfico de paridera", "TFrmLstResGrafico"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QAction* a = shell::findMenuPath(w.oMenu1, c.path);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        a->trigger();
        // GETFORM looks the form up by its class name. The triggered action must have opened it as
        // a visible child of the main window.
        kit::TForm* form = GETFORM(c.form);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->parentWidget(), &w);
        EXPECT_TRUE(form->isVisible());
        // The form is closed so the next menu case starts without it.
        form->close();
    }
}

} // namespace
