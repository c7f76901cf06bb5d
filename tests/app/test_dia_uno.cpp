// A farmer's first day with the program. The day-one check rides on the walks of a folder the
// program has never run in, a farm folder with its own tables but none of the association's
// registers and, on a farm, one register damaged (walk.cpp), where every screen and dialog is run
// as its user would and every box answered with its default button: either it runs, or it says in
// a box what is missing and what to do: never "Error creando", never the path of the folder, never
// "No existe el fichero", never a drive where nothing was written, never the reader hand-over
// after a write that failed. A report dialog opens with the focus in its first field. The
// focus-colour check rides on the walk of a farm's empty tables. Below, the screens a farmer
// meets first, looked at one by one.

#include "../shell/catalog_tables.h"

#include "Lanzadores.h"
#include "walk.h"
#include "kit/AppData.h"
#include "kit/IniFile.h"
#include "kit/MessageService.h"
#include "kit/Settings.h"
#include "kit/SilentMessages.h"
#include "reader/FrmEquBase.h"
#include "dialogs/ReportDialog.h"
#include "shell/Aspecto.h"
#include "shell/VarBackup.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "shell/FrmMain.h"
#include "shell/Launchers.h"
#include "shell/Main.h"
#include "shell/MakeFiles.h"
#include "xbase/workarea.h"
#include "xbase/workspace.h"
#include "xbase/filename.h"
#include "shell/Areas.h"
#include "common/TableMessages.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QMenuBar>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <set>

namespace {

// A field the user types or picks in, as opposed to a button.
bool isField(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w);
}

// The first widget the Tab key reaches in a window that is a field, or null.
QWidget* firstField(QWidget& form)
{
    QWidget* w = &form;
    for (int guard = 0; guard < 500; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == &form) return nullptr;
        if (w->isWindow() || !w->isVisibleTo(&form) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (isField(w)) return w;
    }
    return nullptr;
}

// Everything a first-day farmer meets, launcher by launcher, and what is wrong with it.
class DayOneCheck : public walk::Check {
public:
    // `damaged`: the genealogy register of the folder is damaged, and start-up and its screens name it.
    explicit DayOneCheck(bool damaged = false) : walk::Check("day one"), damaged_(damaged) {}
    QString folder;      // the working folder: no message may show a path inside it
    bool failedWrite = false;
    bool handedOver = false;
    QStringList said;    // every box of the current launcher
    QStringList errors;  // its error boxes
    QStringList damagedSaid; // boxes, of every launcher, that named a damaged file
    QSet<QString> damagedBy; // the launchers that did

    void launcher(const QString&) override
    {
        failedWrite = false;
        said.clear();
        errors.clear();
    }

    void box(const kit::BoxSpec& spec) override
    {
        if (spec.function == u"ERROR") errors << spec.text();
        const QString text = spec.text();
        said << text;
        if (text.contains(QLatin1String("Error creando"))) fault("\"" + text + "\"");
        if (!folder.isEmpty() && text.contains(folder)) fault("a full path in \"" + text + "\"");
        if (text.contains(QLatin1String("No existe el fichero"))) fault("the engine's words in \"" + text + "\"");
        if (text.contains(QStringLiteral("está dañado")) || text.contains(QStringLiteral("está incompleto"))) {
            damagedSaid << walk->launcher + ": " + text;
            damagedBy.insert(walk->launcher);
        }
        // A drive letter names no folder here: whatever was written went elsewhere.
        static const QRegularExpression drive(QStringLiteral("(^|[\\s\"(:])[A-Za-z]:[\\\\/]"));
        if (text.contains(drive)) fault("a drive where nothing is: \"" + text + "\"");
        // A file said to be written is there.
        static const QRegularExpression written(QStringLiteral("realizada en (\\S+)"));
        if (const QRegularExpressionMatch m = written.match(text);
            m.hasMatch() && !QFileInfo::exists(QDir(folder).filePath(m.captured(1))))
            fault("a file that is not where it is said to be: \"" + text + "\"");
        if (text.startsWith(QLatin1String("Error al crear el fichero"))) {
            failedWrite = true;
            fault("a write failed on a writable folder: \"" + text + "\"");
        }
    }

    void notice(const QString& text) override
    {
        // The reader hand-over waits under this notice.
        if (text == u"Esperando al lector") {
            handedOver = true;
            if (failedWrite) fault("the reader hand-over came after a failed write");
        }
    }

    void screen(kit::TForm& f) override
    {
        // A screen that could not start says so and closes.
        if (!errors.isEmpty() && f.isVisible())
            fault(f.formClassName() + " stays open after \"" + errors.join(" / ") + "\"");
        // A dialog run modal has been answered already: only the ones left open are looked at.
        if (qobject_cast<reports::ReportDialog*>(&f) && f.isVisible()) checkFocus(f);
    }

    void ends() override
    {
        // Start-up and the screens that read it name it: the genealogy list and the live ewes
        // among them, rather than list what they could read as the whole register.
        if (!damaged_) return;
        for (const char* by : {"start-up", "MNUGENLSTGEN", "MNUGENLSTVIVAS"})
            if (!damagedBy.contains(QLatin1String(by)))
                walkFault(QStringLiteral("the damaged register was not named by %1; named by: %2")
                              .arg(QLatin1String(by), damagedSaid.join(" / ")));
    }

    // A report dialog shown has the focus in its first field.
    void checkFocus(QWidget& form)
    {
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
        QWidget* first = firstField(form);
        if (!first) return;
        QWidget* focus = form.focusWidget();
        if (focus != first)
            fault(QStringLiteral("the focus is on %1, not on the first field %2")
                      .arg(focus ? focus->objectName() + " " + focus->metaObject()->className() : QStringLiteral("nothing"),
                           first->objectName()));
        // Tab from the first field: every field, then the default button, then the others.
        QStringList order;
        bool buttons = false;
        for (QWidget* w = first; w; w = w->nextInFocusChain()) {
            if (order.size() > 200 || (w == first && !order.isEmpty())) break;
            if (w == &form || w->isWindow() || !w->isVisibleTo(&form) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            auto* button = w->parentWidget() == &form ? qobject_cast<QPushButton*>(w) : nullptr;
            order << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
            if (button && !buttons) {
                buttons = true;
                if (!button->isDefault()) fault("Tab goes from the fields to " + order.last() + ", not to the default button");
            } else if (!button && buttons && isField(w)) {
                fault("the field " + order.last() + " comes after the buttons in the Tab order: " + order.join(", "));
                break;
            }
        }
    }

private:
    bool damaged_;
};

// A farm that has brought in the association's registers (empty), started as its user starts
// it, for the screens looked at one by one.
class DiaUnoFarm : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        walk::launchersAnew();
        service.add(dayOne);
        dayOne.folder = QDir(dir_.path()).canonicalPath();
        MAKEFILES();
        walk::farmIdentity(false);
        for (const char* key : {"GENEALO", "AUXILIAR", "BAJAS"}) makeCatalogTable(key, ESTRUCTURAASOCIACION(key));
    }
    void TearDown() override
    {
        for (kit::TForm* f : kit::TForm::openForms()) f->close();
        main.reset();
        shell::clearLaunchers();
        shell::resetStartupActions();
        WorkDirTest::TearDown();
    }
    void start()
    {
        main = shell::startUp({QStringLiteral("velmor6")});
        ASSERT_NE(main, nullptr);
        QCoreApplication::processEvents();
    }
    // The screen of that class the launcher left open, or null.
    static kit::TForm* shown(const QString& launcher, const char* className)
    {
        shell::runLauncher(launcher, kit::mainForm());
        QCoreApplication::processEvents();
        for (kit::TForm* f : kit::TForm::openForms())
            if (f->formClassName() == QLatin1String(className) && f->isVisible()) return f;
        return nullptr;
    }
    static void press(kit::TForm& form, const char* button)
    {
        auto* b = form.findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
        QCoreApplication::processEvents();
    }
    bool said(const QString& start) const
    {
        return std::any_of(dayOne.said.begin(), dayOne.said.end(), [&](const QString& t) { return t.startsWith(start); });
    }

    walk::Walk service{walk::Walk::Answer::Pressed};
    DayOneCheck dayOne;
    kit::MessageServiceGuard guard{service};
    std::unique_ptr<shell::FrmMain> main;
};

// The equivalences are written into DATOS, made again when it went missing; when it cannot be
// written the export stops at its error: no count, no hand-over to the reader.
TEST_F(DiaUnoFarm, AnEquivalenceExportWritesItsFolderOrStopsAtTheError)
{
    start();
    // A file where the data folder should be: neither it nor its files can be made.
    ASSERT_TRUE(QDir(path(QStringLiteral("DATOS"))).removeRecursively());
    writeFile(QStringLiteral("DATOS"), "un fichero donde iría la carpeta");
    kit::TForm* form = shown(QStringLiteral("MNUVAREQUBASE"), "TFrmVarEquBas");
    ASSERT_NE(form, nullptr) << dayOne.said.join("\n").toStdString();
    press(*form, "oAceptar");
    EXPECT_TRUE(said(QStringLiteral("Error al crear el fichero: DATOS/EQUIVALE.TXT"))) << dayOne.said.join("\n").toStdString();
    EXPECT_FALSE(said(QStringLiteral("Exportados"))) << dayOne.said.join("\n").toStdString();
    EXPECT_FALSE(dayOne.handedOver);
    // The screen stays with what was typed in it, to try again.
    ASSERT_TRUE(form->isVisible());

    QFile::remove(path(QStringLiteral("DATOS")));
    dayOne.said.clear();
    press(*form, "oAceptar");
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("DATOS/EQUIVALE.TXT"))).isFile());
    EXPECT_TRUE(said(QStringLiteral("Exportados 0 registros"))) << dayOne.said.join("\n").toStdString();
    EXPECT_TRUE(dayOne.handedOver);
}

// The folder that the setting "Importar/exportar datos" names: a drive letter names no folder
// here.
TEST_F(DiaUnoFarm, TheDataUnitIsTheDataFolderUnlessAFolderIsChosen)
{
    const QString datos = QDir(dir_.path()).filePath(QStringLiteral("DATOS")) + u'/';
    const QString elegida = QDir(dir_.path()).filePath(QStringLiteral("pendrive")) + u'/';
    QDir().mkpath(elegida);
    const struct {
        const char* unidad;
        QString folder;
    } cases[] = {
        {"", datos}, {"A:", datos}, {"a:\\", datos}, {"X:/", datos}, {"pendrive", elegida}, {"pendrive\\", elegida},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unidad);
        ASSERT_TRUE(kit::IniFile::write(path(QStringLiteral("Velmor.ini")), "General", "Unidad", QString::fromLatin1(c.unidad)));
        EXPECT_EQ(shell::unidadBackupFolder(), c.folder);
    }
}

// A pre-list with the unit of a new settings file ("A:") goes to DATOS, not to a folder named
// "A:".
TEST_F(DiaUnoFarm, APreListOfANewFolderGoesToItsDataFolder)
{
    start();
    ASSERT_EQ(LOADCNFPRG(QStringLiteral("Unidad")), QStringLiteral("A:"));
    kit::TForm* form = shown(QStringLiteral("MNUVARLSTNOPARIDAS"), "TFrmVarLstNoParidas");
    ASSERT_NE(form, nullptr) << dayOne.said.join("\n").toStdString();
    press(*form, "oAceptar");
    EXPECT_FALSE(said(QStringLiteral("Error al crear el fichero"))) << dayOne.said.join("\n").toStdString();
    EXPECT_FALSE(QDir(dir_.path()).exists(QStringLiteral("A:")));
    EXPECT_EQ(QDir(path(QStringLiteral("DATOS"))).entryList({QStringLiteral("NP*.PRV")}, QDir::Files).size(), 1);
}

// What is typed in a report dialog as it opens goes into its first field; Tab and Enter go
// through the fields, then to "Ver", then to the other buttons.
TEST_F(DiaUnoFarm, AReportDialogStartsInItsFirstFieldAndEndsOnVer)
{
    ASSERT_TRUE(kit::IniFile::write(path(QStringLiteral("Velmor.ini")), "General", "ShowPrnExcel", "1"));
    start();
    auto* arbol = qobject_cast<reports::ReportDialog*>(shown(QStringLiteral("MNUGENARBOL"), "TFrmGenArbol"));
    ASSERT_NE(arbol, nullptr) << dayOne.said.join("\n").toStdString();
    QApplication::setActiveWindow(arbol);
    QCoreApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ABAB000001"));
    auto* oveja = arbol->findChild<QLineEdit*>(QStringLiteral("oOveja"));
    ASSERT_NE(oveja, nullptr);
    EXPECT_EQ(oveja->text(), QStringLiteral("ABAB000001"));
    arbol->close();

    auto* vivos = qobject_cast<reports::ReportDialog*>(shown(QStringLiteral("MNULSTNACVIVOS"), "TFrmLstNacVivos"));
    ASSERT_NE(vivos, nullptr) << dayOne.said.join("\n").toStdString();
    ASSERT_NE(vivos->findChild<QPushButton*>(QStringLiteral("oImprimir")), nullptr) << "the three report buttons";
    QApplication::setActiveWindow(vivos);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), vivos->oDesde);
    QStringList tabs;
    for (int i = 0; i < 7; ++i) {
        tabs << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("-"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(tabs.join(", "), QStringLiteral("oDesde, oHasta, oOrden, oAceptar, oImprimir, oExcel, oCancelar"));
    // Enter in the last field: "Ver", not "Imprimir".
    auto* orden = vivos->findChild<QWidget*>(QStringLiteral("oOrden"));
    ASSERT_NE(orden, nullptr);
    orden->setFocus();
    QTest::keyClick(orden, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), vivos->findChild<QPushButton*>(QStringLiteral("oAceptar")));
}

// Without the association's code tables the group treatments say which table is missing and
// where it comes from, instead of offering an empty list.
TEST_F(DiaUnoFarm, GroupTreatmentsNameTheMissingTreatmentTable)
{
    start();
    EXPECT_EQ(shown(QStringLiteral("MNUNACTRATORDENO"), "TFrmNacTratOrdeno"), nullptr);
    EXPECT_TRUE(said(QStringLiteral("Faltan los registros de la asociación: DATOS/TABLAS.TXT"))) << dayOne.said.join("\n").toStdString();
    writeFile(QStringLiteral("DATOS/TABLAS.TXT"), "[T500|01|Desparasitada]\r\n");
    dayOne.said.clear();
    kit::TForm* form = shown(QStringLiteral("MNUNACTRATORDENO"), "TFrmNacTratOrdeno");
    ASSERT_NE(form, nullptr) << dayOne.said.join("\n").toStdString();
    EXPECT_TRUE(dayOne.said.isEmpty()) << dayOne.said.join("\n").toStdString();
}

// Varios > Tabla machos: its menu bar in words, its tool bar whole in the window, and a picture
// for "Listar" that is no floppy disk.
TEST_F(DiaUnoFarm, TheRamTableShowsItsMenuInWordsAndItsWholeToolBar)
{
    start();
    kit::TForm* form = shown(QStringLiteral("TBLMACHOS"), "TFrmTblMachos");
    ASSERT_NE(form, nullptr) << dayOne.said.join("\n").toStdString();
    QApplication::setActiveWindow(form);
    QCoreApplication::processEvents();
    auto* menu = form->findChild<QMenuBar*>(QStringLiteral("oMenu"));
    ASSERT_NE(menu, nullptr);
    QStringList words;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        words << a->text();
        EXPECT_TRUE(a->icon().isNull()) << a->text().toStdString() << " shows a picture in the menu bar";
    }
    EXPECT_EQ(words.join(", "), QStringLiteral("&Otro, &Editar, &Borrar, &Listar, &Salir"));
    auto* bar = form->findChild<QToolBar*>(QStringLiteral("oToolBar"));
    ASSERT_NE(bar, nullptr);
    // Every button in sight, none behind the "»" of a tool bar wider than its window.
    for (auto* more : bar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        EXPECT_FALSE(more->isVisible()) << "the tool bar runs out of its window";
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) continue;
        QWidget* button = bar->widgetForAction(a);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible() && button->geometry().right() <= bar->width()) << a->text().toStdString();
    }
    auto* listar = qobject_cast<QToolButton*>(bar->widgetForAction(form->findChild<QAction*>(QStringLiteral("oListar"))));
    ASSERT_NE(listar, nullptr);
    EXPECT_FALSE(listar->icon().isNull());
    EXPECT_NE(listar->icon().pixmap(24).toImage(), form->style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(24).toImage());
}

// Every field of every screen that opens shows that it has the focus, whatever its kind: the
// part of it the style paints takes the focus colour.
class FocusColourCheck : public walk::Check {
public:
    FocusColourCheck() : walk::Check("focus colour") {}

    void screen(kit::TForm& form) override
    {
        if (!form.isVisible()) return;
        const QPointer<kit::TForm> f(&form);
        QApplication::setActiveWindow(f);
        QCoreApplication::processEvents();
        // A field's check on leaving it may close its window, or build others in its place.
        QList<QPointer<QWidget>> fields;
        for (QWidget* w : f->findChildren<QWidget*>())
            if (isField(w)) fields << w;
        for (const QPointer<QWidget>& w : fields) {
            if (!f || !w || !w->isVisibleTo(f) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
            // A text field inside a drop-down or a number box is that field's.
            if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
            w->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            if (!w || QApplication::focusWidget() != w) continue;
            dropDowns_ += qobject_cast<QComboBox*>(w) != nullptr;
            if (!lit(w)) fault(QStringLiteral("%1 %2 shows no focus").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName()));
        }
    }
    void ends() override
    {
        // The walk met drop-downs, not only text fields.
        if (dropDowns_ == 0) walkFault(QStringLiteral("no drop-down took the focus"));
    }

private:
    static bool lit(const QWidget* w)
    {
        const QPalette p = w->palette();
        const QColor colour = shell::EDITACTIVO();
        if (auto* combo = qobject_cast<const QComboBox*>(w))
            return p.color(combo->isEditable() ? QPalette::Base : QPalette::Button) == colour;
        if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
            return w->autoFillBackground() && p.color(QPalette::Window) == colour;
        return p.color(QPalette::Base) == colour;
    }
    int dropDowns_ = 0;
};

// The catalog keys of the tables the program keeps (those it makes when they are missing) that
// the folder holds.
std::set<std::string> ownTablesPresent()
{
    std::set<std::string> present;
    for (const std::string& key : ARRAYREINDEXAR()) {
        const common::KnownTable known = common::knownTable(QString::fromStdString(FILEDAT(key).cFileDat));
        if (known.make && !known.associationRegister && xbase::pathExists(shell::dataFilePath(FILEDAT(key))))
            present.insert(key);
    }
    return present;
}

// A launcher run on a folder without a table it keeps makes the table and opens its screen at
// once: no error box, and no window that comes up only when the launcher is run again. What it made is taken away again afterwards, so
// that every launcher meets its own tables missing.
class OwnTableMadeCheck : public walk::Check {
public:
    OwnTableMadeCheck() : walk::Check("own table made") {}

    void launcher(const QString&) override
    {
        before_ = ownTablesPresent();
        errors_.clear();
        opened_ = false;
        previews_ = walk->prn.previews.size() + walk->prn.printed.size() + size_t(walk->prn.captions.size());
    }
    // A process that has no window of its own runs when it says what it did.
    void box(const kit::BoxSpec& spec) override
    {
        const QString text = spec.text();
        // All the association's registers are here: a table missing is the program's own, on
        // whichever line of the box it is named (a screen's own first line may come before it).
        if (text.contains(QLatin1String("Falta la tabla")) || text.contains(QLatin1String("Faltaba la tabla")))
            fault("\"" + text.simplified() + "\" with the " + spec.function + " box");
        if (spec.function == u"ERROR") errors_ << text;
        else opened_ = true;
    }
    void notice(const QString&) override { opened_ = true; }
    void dialog(QDialog&, const QString&) override { opened_ = true; }
    void screen(kit::TForm&) override { opened_ = true; }
    void launcherEnds() override
    {
        QStringList made;
        std::vector<TFileDat> entries;
        for (const std::string& key : ownTablesPresent())
            if (!before_.count(key)) {
                entries.push_back(FILEDAT(key));
                made << QString::fromStdString(entries.back().cFileDat);
            }
        if (made.isEmpty()) return;
        ++making_;
        // A report run at once comes up in its preview, or goes to the printer.
        if (walk->prn.previews.size() + walk->prn.printed.size() + size_t(walk->prn.captions.size()) > previews_) opened_ = true;
        const QString tables = made.join(", ");
        // An error about something else (a register without records, no backup on the drive)
        // is the screen's own business.
        QStringList aboutMade;
        for (const QString& error : errors_)
            if (std::any_of(made.begin(), made.end(), [&](const QString& t) { return error.contains(t, Qt::CaseInsensitive); }))
                aboutMade << error;
        if (!aboutMade.isEmpty()) fault("an error box when " + tables + " was made: \"" + aboutMade.join("\" / \"") + "\"");
        // What opens on the second run, with the tables there, opens on the first.
        if (!opened_) {
            QStringList escaped;
            walk::runOne(*walk->main, walk->launcher, QString(), [&](kit::TForm&, const QString&) { opened_ = true; }, escaped);
            if (opened_) fault("nothing opened when " + tables + " was made; the second run opens");
        }
        xbase::Workspace::instance().closeAll();
        for (const TFileDat& e : entries) {
            const std::string data = shell::dataFilePath(e);
            for (const std::string& file : {data, xbase::replaceExtension(data, ".fpt"), shell::indexFilePath(e)})
                if (!file.empty()) QFile::remove(QString::fromStdString(xbase::resolvePath(file)));
        }
    }
    void ends() override
    {
        if (making_ == 0) walkFault("no launcher met a table it keeps missing");
    }

private:
    std::set<std::string> before_;
    QStringList errors_;
    bool opened_ = false;
    size_t previews_ = 0;
    int making_ = 0;
};

} // namespace

namespace walk {

std::unique_ptr<Check> dayOneCheck(const QString& folder, bool damaged)
{
    auto check = std::make_unique<DayOneCheck>(damaged);
    check->folder = folder;
    return check;
}

std::unique_ptr<Check> focusColourCheck() { return std::make_unique<FocusColourCheck>(); }

std::unique_ptr<Check> ownTableMadeCheck() { return std::make_unique<OwnTableMadeCheck>(); }

} // namespace walk
