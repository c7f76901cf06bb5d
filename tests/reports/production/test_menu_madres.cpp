// The mothers' lists are reached from the main window's menu: a dairy flock's or a meat
// flock's by the kind of flock.
#include "../../shell/shellwindow_fixture.h"
#include "../../shell/catalog_table.h"

#include "common/Helpers.h"
#include "kit/AppData.h"
#include "reports/production/Launchers.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "shell/ShellUtils.h"

#include <QAction>

namespace {

TEST_F(ShellFolder, MothersListsFromTheMenu)
{
    mode("0", "");
    // Farm code AB; the kind of flock is set per case through lCarne.
    farm({{"SIGLA", "AB"}, {"PROLIFIC", "N"}});
    makeCatalogTable("nacimien.dat", "nacimien.ind", "PARTO", ESTRUCTURA("PARTO"));
    // The association's registers a farm receives.
    for (const char* key : {"GENEALO", "AUXILIAR", "BAJAS", "PRODUC", "MAEDI", "VGLECHE", "VGCARNE", "CMSUSPENSAS", "SANAS"}) {
        // Data and index file names come from each key's FILEDAT entry, and the layout from the
        // association structure.
        const TFileDat entry = FILEDAT(key);
        makeCatalogTable(entry.GetFileDat().c_str(), entry.GetFileInd().c_str(), key, ESTRUCTURAASOCIACION(key));
    }
    kit::ScriptedMessages msgs;
    shell::FrmMain& w = open();
    // Launchers are registered before refreshEntries, so the menu entries exist when searched for.
    registerProductionLaunchers();
    w.refreshEntries();
    struct Case {
        bool carne;
        QString path;
        QString form;
    } cases[] = {
        {false, "Listados\\\\Madres\\\\Madres y producción", "TFrmLstMadProduccion"},
        {false, "Listados\\\\Madres\\\\Listado de desvieje", "TFrmLstMadDesvieje"},
        {true, "Listados\\\\Madres\\\\Madres y producción", "TFrmLstMadProdCarne"},
        {true, "Listados\\\\Madres\\\\Listado de desvieje", "TFrmLstMadDesviejeCarne"},
        {true, "Listados\\\\Madres\\\\Índice productivo carne", "TFrmLstMadIndice"},
        {true, "Prod. carne\\\\Listado de madres \"Garvenza\"", "TFrmCarneLstMadGarvenza"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + (c.carne ? " (meat)" : " (dairy)"));
        // The flag is set before the trigger, so the same menu path opens either the dairy form or
        // the meat form.
        kit::AppData().set("lCarne", c.carne);
        QAction* a = shell::findMenuPath(w.oMenu1, c.path);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        a->trigger();
        kit::TForm* form = GETFORM(c.form);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->parentWidget(), &w);
        EXPECT_TRUE(form->isVisible());
        form->close();
    }
    // Resetting lCarne to an empty value keeps the last case's flag out of later tests.
    kit::AppData().set("lCarne", QVariant());
}

} // namespace
