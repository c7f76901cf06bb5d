/*
 * Checks the program's look-and-feel helpers and the main window's small behaviours. It covers
 * colour values stored as integers, label colouring by limits, cutting long text with a tool tip,
 * highlighting the focused edit, Enter used as Tab, F9 on combo lists and the hover colour of link
 * labels. The fixture cases build the main window in a temporary folder to check the eye and hat
 * images, report file names and settings that are read again for each report. installEnterAsTab
 * and the program-wide data are shared state, so the tests that change them set what they need
 * first.
 */
#include "shellwindow_fixture.h"

#include "printing/VelmorPrn.h"
#include "printing/ZtPrnExcel.h"
#include "shell/FrmVarCnf.h"
#include "shell/Aspecto.h"
#include "common/DlgGet.h"
#include "common/FechaCtrl.h"
#include "kit/AppData.h"
#include "kit/MessageService.h"
#include "kit/ScriptedMessagesGTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QPushButton>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolTip>

using namespace shell;

TEST(Aspecto, WindowsColourValues)
{
    // The integer holds red in its low byte, green in the next and blue in the third: 255 gives
    // red 255, 16711680 (0xFF0000) gives blue 255, and 13561855 gives the colour of the active
    // edit.
    struct Case {
        quint32 value;
        QColor colour;
    } cases[] = {
        {16311512, QColor(216, 228, 248)}, {12632256, QColor(192, 192, 192)}, {16711680, QColor(0, 0, 255)},
        {13561855, QColor(255, 239, 206)}, {16744499, QColor(51, 128, 255)},  {255, QColor(255, 0, 0)},
        {0, QColor(0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colorRef(c.value), c.colour) << c.value;
    EXPECT_EQ(EDITACTIVO(), QColor(255, 239, 206));
}

TEST(Aspecto, ValuesOutOfTheirLimitsInRed)
{
    // Giving the label an unusual starting colour lets the blank cases show that the text colour
    // is not changed at all.
    const QColor untouched(10, 20, 30);
    struct Case {
        QString text;
        double lower;
        std::optional<double> upper;
        QColor colour;
    } cases[] = {
        {"5", 10, std::nullopt, QColor(255, 0, 0)},
        {"10", 10, std::nullopt, QColor(0, 0, 255)},
        {"1.250,5", 1000, 2000, QColor(0, 0, 255)},
        {"2.500", 1000, 2000, QColor(255, 0, 0)},
        {"12,5", 12.6, std::nullopt, QColor(255, 0, 0)},
        {"12.5", 12, 12.4, QColor(255, 0, 0)},
        {"  ", 10, std::nullopt, untouched},
        {"", 10, std::nullopt, untouched},
    };
    for (const Case& c : cases) {
        QLabel label(c.text);
        QPalette p = label.palette();
        p.setColor(QPalette::WindowText, untouched);
        label.setPalette(p);
        SETCOLORROJO(&label, c.lower, c.upper);
        EXPECT_EQ(label.palette().color(QPalette::WindowText), c.colour) << c.text.toStdString();
    }
}

TEST(Aspecto, DataLabelsAndBrowses)
{
    QWidget form;
    auto* dato = new QLabel("123", &form);
    // Only a label with the "cargo" property set to "C" is treated as a data label and turned
    // blue; the caption label keeps its colour.
    dato->setProperty("cargo", "C");
    auto* rotulo = new QLabel("Madre:", &form);
    auto* grid = new QTableView(&form);
    const QColor before = rotulo->palette().color(QPalette::WindowText);
    ASPECTODATOS(&form);
    EXPECT_EQ(dato->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(rotulo->palette().color(QPalette::WindowText), before);

    // ASPECTOFORM gives tables on the form alternating row colours, a light blue alternate base
    // and a grey highlight.
    ASPECTOFORM(&form);
    EXPECT_TRUE(grid->alternatingRowColors());
    EXPECT_EQ(grid->palette().color(QPalette::AlternateBase), QColor(216, 228, 248));
    EXPECT_EQ(grid->palette().color(QPalette::Highlight), QColor(192, 192, 192));
}

// Free text longer than its label's room ends in "…" and is whole in the tool tip; text that
// fits is shown as it is, with no tool tip.
TEST(Aspecto, LongFreeTextIsCutAndWholeInItsToolTip)
{
    QWidget form;
    auto* layout = new QHBoxLayout(&form);
    auto* nombre = new QLabel(&form);
    // The label is set to cut before it is laid out, so a long text must not widen it past the
    // form's 120 pixels.
    recortaTexto(nombre);
    layout->addWidget(nombre);
    form.resize(120, 30);
    form.show();
    const QString largo = QStringLiteral("JUAN PEÑA GARCÍA DE LA CONCEPCIÓN Y MARTÍNEZ");
    const struct {
        QString text;
        bool cut;
    } cases[] = {{QStringLiteral("ANA"), false}, {largo, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        nombre->setText(c.text);
        QCoreApplication::processEvents();
        EXPECT_LE(nombre->width(), 120) << "the long text widened its label";
        const QString shown = textoVisible(nombre);
        EXPECT_EQ(shown != c.text, c.cut);
        // Whatever is shown, cut or not, must fit the label's content width as measured with its
        // font.
        EXPECT_LE(nombre->fontMetrics().horizontalAdvance(shown), nombre->contentsRect().width());
        if (c.cut) {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        }
        // A tool tip event is sent straight to the label; a tip should appear only when the text
        // was cut, and it holds the whole text.
        QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), nombre->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(nombre, &tip);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.cut ? c.text : QString());
    }
}

TEST(Aspecto, FocusedEditSelectsAndLightsUp)
{
    QWidget form;
    auto* group = new QGroupBox(&form);
    auto* nested = new QLineEdit("texto", group);
    auto* other = new QLineEdit("otro", &form);
    group->setGeometry(0, 0, 200, 50);
    other->move(0, 60);
    // SETMODOEDIT is applied to the form and reaches the edit nested inside the group box as well
    // as the one placed directly on the form.
    SETMODOEDIT(&form);
    form.show();
    const QColor normal = nested->palette().color(QPalette::Base);
    auto focus = [](QWidget* w, QEvent::Type type) {
        QFocusEvent e(type, Qt::MouseFocusReason); // a click: the edit itself selects nothing
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();
    };

    focus(nested, QEvent::FocusIn);
    // On focus in, the edit gets the active colour and selects all of its text even though the
    // focus came from a click.
    EXPECT_EQ(nested->palette().color(QPalette::Base), QColor(255, 239, 206));
    EXPECT_EQ(nested->selectedText(), "texto");
    focus(nested, QEvent::FocusOut);
    focus(other, QEvent::FocusIn);
    // On focus out, the edit's base colour goes back to what it was before it was lit.
    EXPECT_EQ(nested->palette().color(QPalette::Base), normal);
    EXPECT_EQ(other->palette().color(QPalette::Base), QColor(255, 239, 206));
}

// Enter moves on as Tab everywhere but where the control acts on it: a date field given an
// accept button presses it; a file dialog saves or opens.
TEST(Aspecto, EnterMovesOnUnlessTheFieldOrTheDialogActsOnIt)
{
    // The Enter-as-Tab filter is installed for the application, so it also reaches the file
    // dialogs made further down.
    installEnterAsTab();
    QWidget form;
    auto* conAceptar = new QLineEdit(&form);
    auto* sinAceptar = new QLineEdit(&form);
    auto* siguiente = new QLineEdit(&form);
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), &form);
    sinAceptar->move(0, 30);
    siguiente->move(0, 60);
    aceptar->move(0, 90);
    // A date field given an accept button presses that button on Enter and keeps the focus; a date
    // field without one moves on to the next widget in creation order.
    GETFECHA(conAceptar, aceptar);
    GETFECHA(sinAceptar);
    int pulsado = 0;
    QObject::connect(aceptar, &QPushButton::clicked, [&] { ++pulsado; });
    form.show();
    QApplication::setActiveWindow(&form);
    struct Case {
        QLineEdit* field;
        int presses;
        QWidget* focusAfter;
    } cases[] = {{conAceptar, 1, conAceptar}, {sinAceptar, 0, siguiente}};
    for (const Case& c : cases) {
        pulsado = 0;
        c.field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.field);
        QTest::keyClick(c.field, Qt::Key_Return);
        EXPECT_EQ(pulsado, c.presses) << (c.field == conAceptar ? "with" : "without") << " an accept button";
        EXPECT_EQ(QApplication::focusWidget(), c.focusAfter);
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An existing file is needed so the dialog's open mode, which takes only existing files, can
    // accept the name typed.
    QFile existing(dir.filePath(QStringLiteral("datos.pdf")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    for (const bool save : {true, false}) {
        QFileDialog dlg(nullptr, QStringLiteral("Pdf"), dir.path(), QStringLiteral("PDF (*.pdf)"));
        // The non-native dialog is used because it has the fileNameEdit line edit the test types
        // into.
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        QApplication::processEvents();
        auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), name);
        const QString file = save ? QStringLiteral("listado.pdf") : QStringLiteral("datos.pdf");
        QTest::keyClicks(name, file);
        // Enter in the file name field must accept the dialog rather than move on, in both the
        // save and the open mode.
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << (save ? "save" : "open");
        EXPECT_EQ(dlg.selectedFiles().value(0), dir.filePath(file));
    }
}

// The program's own date dialogs, with the program's Enter-as-Tab: Enter in the date accepts a
// good date at once, whichever way the field was made; a wrong one is told and accepts nothing.
TEST(Aspecto, EnterInTheDateDialogsAccepts)
{
    installEnterAsTab();
    // The tool-bar setting is program-wide, so it is saved here and put back after the loop.
    const QVariant toolBar = kit::AppData().get(QStringLiteral("lLeeToolBar"));
    struct Dialog {
        kit::TForm* form;
        QLineEdit* field;
    };
    struct Case {
        const char* what;
        bool toolBar;
        std::function<Dialog()> make;
    } cases[] = {
        {"the date prompt, tool-bar field", true, [] { auto* d = new TZtFrmDlgGetFecha; return Dialog{d, d->oValor}; }},
        {"the date prompt, older field", false, [] { auto* d = new TZtFrmDlgGetFecha; return Dialog{d, d->oValor}; }},
        {"the change of a date", false, [] { auto* d = new TFrmGetFecha; return Dialog{d, d->oFecha}; }},
    };
    for (const Case& c : cases) {
        for (const bool good : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (good ? ", a good date" : ", a wrong date"));
            kit::AppData().set(QStringLiteral("lLeeToolBar"), c.toolBar);
            auto [form, field] = c.make();
            std::unique_ptr<kit::TForm> owner(form);
            // The result starts at 0, so IdOk can only come from the dialog accepting on Enter.
            form->setResult(0);
            form->show();
            QApplication::setActiveWindow(form);
            field->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), field);
            field->selectAll();
            // "31/04/24" is a date that does not exist, April having 30 days, so it is refused
            // with "Fecha incorrecta".
            QTest::keyClicks(field, good ? QStringLiteral("05/02/24") : QStringLiteral("31/04/24"));
            kit::ScriptedMessages msgs;
            if (!good) msgs.expectError("Fecha incorrecta");
            QTest::keyClick(field, Qt::Key_Return);
            msgs.verify();
            EXPECT_EQ(form->result(), good ? int(kit::IdOk) : 0);
            if (!good) {
                // After a wrong date the dialog is not accepted and focus stays in the date field
                // for correction.
                EXPECT_EQ(QApplication::focusWidget(), field);
            }
        }
    }
    kit::AppData().set(QStringLiteral("lLeeToolBar"), toolBar);
}

TEST(Aspecto, F9OpensAndClosesTheList)
{
    QWidget form;
    auto* combo = new TComboBox(&form);
    combo->addItems({"uno", "dos"});
    form.show();
    // F9 on the combo opens its list.
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(combo, &f9);
    EXPECT_TRUE(combo->view()->isVisible());
    // While open, the list has the keyboard.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    // The second F9 goes to the list view, because while the list is open it has the keyboard, and
    // there it closes the list.
    QApplication::sendEvent(combo->view(), &again);
    EXPECT_FALSE(combo->view()->isVisible());
}

TEST(Aspecto, LinkLabelLightsUnderTheMouse)
{
    TMiHyperLink* link = TMiHyperLink::New("Ver", nullptr);
    std::unique_ptr<TMiHyperLink> owner(link);
    // Away from the mouse the link text is black and not underlined; entering turns it to the
    // hover colour and leaving brings back black.
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_FALSE(link->font().underline());
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(link, &enter);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(51, 128, 255));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

TEST_F(ShellFolder, EyeAndHatOfTheMainWindow)
{
    kit::ScriptedMessages msgs;
    FrmMain& w = open();
    struct Case {
        int digit;
        bool laugh;
        QPoint eye;
    } cases[] = {{9, true, {}}, {8, false, {105, 21}}, {5, false, {105, 21}}, {4, false, {42, 73}}, {0, false, {42, 73}}};
    for (const Case& c : cases) {
        w.Ojo(c.digit);
        EXPECT_EQ(w.oImgRisaG->isVisible(), c.laugh) << c.digit;
        EXPECT_EQ(w.oImgOjo->isVisible(), !c.laugh) << c.digit;
        if (!c.laugh) {
            EXPECT_EQ(w.oImgOjo->pos(), c.eye) << c.digit;
        }
        EXPECT_TRUE(w.oTimerOjo->isActive());
        w.TimerOjoTimer();
        EXPECT_FALSE(w.oImgRisaG->isVisible());
        EXPECT_FALSE(w.oImgOjo->isVisible());
    }

    // Screens opened with the eye on make the sheep look.
    kit::AppData().set("lOjo", true);
    QWidget screen;
    ASPECTOFORM(&screen);
    EXPECT_TRUE(w.oImgOjo->isVisible() || w.oImgRisaG->isVisible());

    SHOWGORRO(&w);
    ASSERT_NE(w.oGorro, nullptr);
    EXPECT_TRUE(w.oGorro->isVisible());
    // The hat is placed at a fixed offset of (122, -26) from oImage1.
    EXPECT_EQ(w.oGorro->pos(), w.oImage1->pos() + QPoint(122, -26));
}

// A report title can hold anything; its spreadsheet file stays one file in the folder.
TEST_F(ShellFolder, ReportFileNameStaysInItsFolder)
{
    // The report folder is program-wide state, set for this test and reset at the end.
    prnEntorno().cPathPrnXml = QDir::current().filePath("Xml");
    struct Case {
        QString title;
        QString name;
    } cases[] = {
        {"Listado de \"Garvenza\"", "Listado de Garvenza.xlsx"},
        {"Ventas 01/02/24", "Ventas 01-02-24.xlsx"},
        {"..\\..\\etc\\passwd", "-.-etc-passwd.xlsx"},
        {"../../fuera", "-.-fuera.xlsx"},
        {"..", "Listado.xlsx"},
        {"\"\"", "Listado.xlsx"},
    };
    for (const Case& c : cases) {
        const QString file = FILENAMEPRNXML(c.title);
        EXPECT_EQ(QFileInfo(file).fileName(), c.name) << c.title.toStdString();
        EXPECT_EQ(QFileInfo(file).absolutePath(), QDir::current().filePath("Xml")) << c.title.toStdString();
    }
    prnEntorno() = PrnEntorno();
}

// A setting changed in the settings dialog counts for the next report, without a restart.
TEST_F(ShellFolder, ReportsReadTheirSettingsWhenTheyStart)
{
    // With ShowPrnExcel at 0, report dialogs have two buttons, and lExcel being set sends a report
    // to Excel.
    setting("ShowPrnExcel", "0");
    kit::ScriptedMessages msgs;
    open();
    kit::AppData().set("lExcel", true);
    kit::AppData().set("cEmpresa", QStringLiteral("Granja Vieja"));
    QWidget dialog;
    dialog.setProperty(kPrnCargo, QString::fromLatin1(kBtnPrnExcel));
    // Two-button dialogs: Excel is on, so a report goes to Excel.
    EXPECT_NE(dynamic_cast<TZtPrnExcel*>(VELMORPRN(&dialog).get()), nullptr);

    msgs.expectDialog("TFrmVarCnf").handle([](QDialog& d) {
        auto& f = static_cast<TFrmVarCnf&>(d);
        f.oShowPrnExcel->setChecked(true);
        f.oAceptar->click();
        return 0;
    });
    // The settings dialog turns ShowPrnExcel on and is accepted; the next VELMORPRN call reads it
    // again, with no restart, and the marked dialog's "&Ver" now previews on the printer.
    MNUVARCNF();
    // Three-button dialogs: "&Ver" of a marked dialog previews on the printer.
    auto prn = VELMORPRN(&dialog);
    EXPECT_EQ(dynamic_cast<TZtPrnExcel*>(prn.get()), nullptr);
    EXPECT_TRUE(prn->lPreview);

    kit::AppData().set("cEmpresa", QStringLiteral("Granja Nueva"));
    // SETPRNDEF takes the company name current at the time of the call, not the one current when
    // the printer object was made.
    SETPRNDEF(*prn);
    EXPECT_EQ(prn->cEmpresa, QStringLiteral("Granja Nueva"));

    // The PathPrnXml setting is read again when the file name is built, so the report file moves
    // to the new folder.
    setting("PathPrnXml", dir.filePath("informes"));
    EXPECT_EQ(QFileInfo(FILENAMEPRNXML("Lista")).absolutePath(), dir.filePath("informes"));
}
