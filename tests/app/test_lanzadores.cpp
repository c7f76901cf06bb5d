// The program's launcher registry against the main window: every menu entry, tool-bar button
// and hot key whose screen exists must reach it.

#include "../shell/shellwindow_fixture.h"

#include "Lanzadores.h"
#include "shell/Menus.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QTest>
#include <QToolBar>

using namespace shell;

namespace {

// The launchers whose screens or processes are built. A new screen adds its launcher here
// when it registers it in Lanzadores.cpp.
const QStringList kBuilt{
    "LEELUCERA",        "MNUNACALTAMADRE", "MNUNACALTANUMPROV", "MNUNACALTAZOLTA",       "MNUVARCNF",
    "MNUVARGANADERIA",  "TBLMACHOS",       "VARIOSBACKUP",      "VARIOSRESTOREESPECIAL", "VERERRORESHST",
    "ZTINFOSYSTEM",
};

struct Reach {
    QString where; // "menu Genealogías > ...", "tool bar Buscar oveja", "key F5"
    QString launcher;
    bool enabled;
};

void walkMenu(const QList<QAction*>& actions, const QString& path, std::vector<Reach>& out)
{
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        const QString here = path + QStringLiteral(" > ") + a->text();
        if (QMenu* m = a->menu()) {
            walkMenu(m->actions(), here, out);
            continue;
        }
        const auto* entry = reinterpret_cast<const MenuEntry*>(a->property("entry").value<quintptr>());
        out.push_back({here, entry ? entryLauncher(*entry) : a->property("launcher").toString(), a->isEnabled()});
    }
}

// Every entry, button and key of the window with the launcher it runs.
std::vector<Reach> walk(FrmMain& w)
{
    std::vector<Reach> out;
    walkMenu(w.oMenu1->actions(), QStringLiteral("menu"), out);
    walkMenu(w.oPopupEquivalencias->actions(), QStringLiteral("Exportar Movitag"), out);
    for (QAction* a : w.oToolBar1->actions())
        if (!a->isSeparator())
            out.push_back({QStringLiteral("tool bar ") + a->toolTip(), a->property("launcher").toString(), a->isEnabled()});
    for (QShortcut* s : w.findChildren<QShortcut*>())
        if (s->property("launcher").isValid())
            out.push_back({QStringLiteral("key ") + s->key().toString(), s->property("launcher").toString(), s->isEnabled()});
    return out;
}

// Free functions declared at the top level of a header of the program, by name.
QSet<QString> declaredFunctions()
{
    const QString root = qEnvironmentVariable("VELMOR_SOURCE_DIR") + QStringLiteral("/src");
    static const QRegularExpression decl(QStringLiteral("^[A-Za-z][\\w:<>*& ]*[\\s*&]([A-Za-z_]\\w*)\\("),
                                         QRegularExpression::MultilineOption);
    QSet<QString> names;
    QDirIterator it(root, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = decl.globalMatch(text); m.hasNext();)
            names.insert(m.next().captured(1));
    }
    return names;
}

class Lanzadores : public ShellFolder {
protected:
    void SetUp() override
    {
        ShellFolder::SetUp();
        registerAllLaunchers();
    }
};

} // namespace

TEST_F(Lanzadores, EveryEntryOfABuiltScreenIsRegisteredAndEnabled)
{
    struct Case {
        const char* name;
        QString zolta, insemina;
    } cases[] = {
        {"farmer", "0", "I0"},
        {"dairy server", "1", "I0"},
        {"dairy insemination", "1", "I1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mode(c.zolta, c.insemina);
        kit::ScriptedMessages msgs;
        FrmMain& w = open();
        int built = 0;
        for (const Reach& r : walk(w)) {
            if (!kBuilt.contains(r.launcher))
                continue;
            ++built;
            EXPECT_TRUE(hasLauncher(r.launcher)) << r.where.toStdString() << ": " << r.launcher.toStdString()
                                                 << " is built but not registered";
            EXPECT_TRUE(r.enabled) << r.where.toStdString();
        }
        // The walk reached the entries at all (menu, button and key of the known-data search).
        EXPECT_GE(built, 3);
        window.reset();
    }
    for (const QString& name : kBuilt)
        EXPECT_TRUE(hasLauncher(name)) << name.toStdString();
}

TEST_F(Lanzadores, TheTableOfBuiltLaunchersKnowsEveryDeclaredOne)
{
    // A launcher function declared in a header but missing from the table (and so possibly
    // from the registry) would leave its entry dead without the walk noticing.
    const QSet<QString> declared = declaredFunctions();
    ASSERT_TRUE(declared.contains(QStringLiteral("LEELUCERA")))
        << "the header scan found nothing under VELMOR_SOURCE_DIR (set by the test's CMakeLists.txt)";
    kit::ScriptedMessages msgs;
    mode("1", "I0");
    FrmMain& w = open();
    QSet<QString> reported;
    for (const Reach& r : walk(w))
        if (declared.contains(r.launcher) && !kBuilt.contains(r.launcher) && !reported.contains(r.launcher)) {
            reported.insert(r.launcher);
            ADD_FAILURE() << r.where.toStdString() << ": " << r.launcher.toStdString()
                          << " is declared; register it and add it to the table";
        }
}

TEST_F(Lanzadores, SearchForAnAnimalFromKeyAndButton)
{
    kit::ScriptedMessages msgs;
    FrmMain& w = open();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    msgs.expectDialog("TFrmLeeLucera").handle([](QDialog&) { return 2; });
    QTest::keyClick(&w, Qt::Key_F5);
    msgs.verify();

    QAction* buscar = nullptr;
    for (QAction* a : w.oToolBar1->actions())
        if (a->toolTip() == u"Buscar oveja")
            buscar = a;
    ASSERT_NE(buscar, nullptr);
    msgs.expectDialog("TFrmLeeLucera").handle([](QDialog&) { return 2; });
    buscar->trigger();
    msgs.verify();
}
