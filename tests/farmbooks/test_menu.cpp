// The four registers of the main window's "Lib&ros" menu open their viewers.

#include "farmbooks/FrmLibro.h"
#include "farmbooks/Launchers.h"
#include "common/Helpers.h"
#include "shell/FileDat.h"
#include "shell/ShellUtils.h"

#include "../shell/shellwindow_fixture.h"

#include <QAction>
#include <QMenu>

namespace {

TEST_F(ShellFolder, TheRegistersMenuOpensEachViewer)
{
    registerFarmbooksLaunchers();
    kit::ScriptedMessages msgs;
    shell::FrmMain& w = open();
    const QStringList entries{"Altas y bajas de animales", "Alimentos suministrados", "Medicamentos", "Piensos medicamentosos"};
    const QStringList captions{"Altas y bajas de animales", "Alimentos suministrados", "Libro de Medicamentos",
                               "Libro de Piensos Medicamentosos"};
    for (int i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].toStdString());
        QAction* a = shell::findMenuPath(w.oMenu1, QStringLiteral("Libros\\\\") + entries[i]);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        // Without the register's table the viewer says so and opens nothing.
        msgs.expectError(QString()).containing();
        a->trigger();
        msgs.verify();
    }
    // With the tables made by the program's own start-up maintenance.
    for (const std::string& key : ARRAYLIBROS()) {
        std::vector<xbase::FieldDef> defs;
        for (const CampoDef& c : ESTRUCTURA(key)) defs.push_back({c.name, c.type, c.width, c.decimals});
        const TFileDat entry = FILEDAT(key == "LibroCenso" ? "LIBROCENSO" : key == "LibroCensoLotes" ? "LIBROCENSOLOTES" : key);
        xbase::WorkArea::create(entry.cFileDat, defs);
        std::vector<xbase::TagSpec> tags;
        for (const TagInfo& t : entry.aIndices) tags.push_back({t.name, t.key, "", false, false});
        xbase::WorkArea::open(entry.cFileDat, {false, false, ""})->createIndex(entry.cFileInd, tags);
    }
    for (int i = 0; i < entries.size(); ++i) {
        shell::findMenuPath(w.oMenu1, QStringLiteral("Libros\\\\") + entries[i])->trigger();
        bool open = false;
        for (kit::TForm* form : kit::TForm::openForms())
            if (qobject_cast<farmbooks::TFrmLibro*>(form) && form->windowTitle() == captions[i] && form->isVisible()) open = true;
        EXPECT_TRUE(open) << captions[i].toStdString();
    }
    for (kit::TForm* form : kit::TForm::openForms())
        if (qobject_cast<farmbooks::TFrmLibro*>(form)) form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
