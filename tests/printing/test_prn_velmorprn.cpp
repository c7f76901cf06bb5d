// Choice of the back end, report file names and the report buttons of dialogs.
#include "printing/VelmorPrn.h"
#include "printing/ZtFileExcel.h"
#include "printing/ZtPrnExcel.h"
#include "support_prn.h"

#include <QDialog>
#include <QPushButton>
#include <QVariant>

// Test dialog with two buttons at fixed places. Imprimir appends each argument to choices, so the
// test can read what every report button passed, in click order.
class DlgPrueba : public QDialog {
    Q_OBJECT
public:
    DlgPrueba()
    {
        // The 400 by 200 size and the button rectangles are the numbers the report-button test
        // measures against: growing by 300 by 200 gives the expected 700 by 400.
        resize(400, 200);
        auto* a = new QPushButton(QStringLiteral("&Aceptar"), this);
        a->setObjectName(QStringLiteral("oAceptar"));
        a->setGeometry(210, 160, 80, 25);
        auto* c = new QPushButton(QStringLiteral("&Cancelar"), this);
        c->setObjectName(QStringLiteral("oCancelar"));
        c->setGeometry(300, 160, 80, 25);
        // Aceptar passes false, the value the test later expects from the button relabelled
        // "&Ver".
        connect(a, &QPushButton::clicked, this, [this] { Imprimir(false); });
    }
    QVariantList choices;
    // Q_INVOKABLE makes the method callable by name through Qt's meta-object system.
    Q_INVOKABLE void Imprimir(const QVariant& choice) { choices << choice; }
};

namespace {

class Factory : public PrnTest {
protected:
    // Resets the shared environment so that flags and paths set by one test do not reach the next.
    void TearDown() override
    {
        prnEntorno() = PrnEntorno();
        PrnTest::TearDown();
    }
};

enum Kind { Printer, Xlsx, Xml };
// TZtFileExcel is tested first, so an object that passes both casts counts as Xml.
Kind kindOf(ZtPrnEngine& p)
{
    if (dynamic_cast<TZtFileExcel*>(&p))
        return Xml;
    if (dynamic_cast<TZtPrnExcel*>(&p))
        return Xlsx;
    return Printer;
}

TEST_F(Factory, BackEndByModeChoiceAndMark)
{
    struct Case {
        bool server, showPrnExcel, excel, mark;
        // A negative choice selects the VELMORPRN overload without a bool argument.
        int choice;   // -1 none, 0 false, 1 true
        Kind kind;
        bool preview;
    };
    // Fields run server, showPrnExcel, excel, mark, choice, kind, preview. For example, the fourth
    // row is a three-button desktop form with the mark and no choice, and it yields a printer with
    // a preview.
    const std::vector<Case> cases{
        {false, false, false, false, -1, Printer, true},
        {false, false, false, false, 1, Printer, true},    // farmer's mode keeps its own preview
        {false, false, true, true, -1, Xlsx, true},        // the mark does not count there
        {false, true, true, true, -1, Printer, true},      // "&Ver" of a three-button dialog
        {false, true, true, true, 1, Xlsx, false},         // "&Imprimir" goes to Excel
        {false, true, true, false, 0, Xlsx, true},
        {true, false, false, true, 1, Printer, false},
        {true, false, true, false, -1, Xlsx, true},
    };
    for (const Case& c : cases) {
        prnEntorno().lServer = c.server;
        prnEntorno().lShowPrnExcel = c.showPrnExcel;
        prnEntorno().lExcel = c.excel;
        QWidget form;
        if (c.mark)
            form.setProperty(kPrnCargo, QString::fromLatin1(kBtnPrnExcel));
        auto prn = c.choice < 0 ? VELMORPRN(&form) : VELMORPRN(c.choice == 1, &form);
        // Subtracting the vector's start from the element's address gives the case index for the
        // failure message.
        EXPECT_EQ(kindOf(*prn), c.kind) << "case " << (&c - cases.data());
        EXPECT_EQ(prn->lPreview, c.preview) << "case " << (&c - cases.data());
    }
    // Given a file path, the factory returns the XML Spreadsheet writer, set to open the file and
    // named with that path.
    auto xml = VELMORPRN(path(QStringLiteral("a.Xml")));
    ASSERT_EQ(kindOf(*xml), Xml);
    EXPECT_TRUE(static_cast<TZtFileExcel&>(*xml).lOpenFile);
    EXPECT_EQ(static_cast<TZtFileExcel&>(*xml).cFileName, path(QStringLiteral("a.Xml")));
}

TEST_F(Factory, SetPrnDefPutsTheFarmAndTheDateOnly)
{
    prnEntorno().cEmpresa = QStringLiteral("Granja Uno");
    TZtPrn a, b;
    // Without a second argument, the company comes from the environment's cEmpresa.
    SETPRNDEF(a);
    SETPRNDEF(b, QStringLiteral("Zolta"));
    EXPECT_EQ(a.cEmpresa, QStringLiteral("Granja Uno"));
    EXPECT_EQ(b.cEmpresa, QStringLiteral("Zolta"));
    EXPECT_TRUE(a.lFecha);
    EXPECT_FALSE(a.lHora);
}

TEST_F(Factory, SpreadsheetFileNameOfAReport)
{
    prnEntorno().cPathPrnXml = path(QStringLiteral("informes"));
    // An 8-byte file is written before the call, to show that working out the name leaves an
    // existing workbook untouched.
    QFile old(path(QStringLiteral("informes/Hijas de Lucero.xlsx")));
    QDir().mkpath(path(QStringLiteral("informes")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("anterior");
    old.close();
    // Quotes are dropped from the title: "Hijas de \"Lucero\"" becomes "Hijas de Lucero.xlsx".
    const QString f = FILENAMEPRNXML(QStringLiteral("Hijas de \"Lucero\""));
    EXPECT_EQ(f, path(QStringLiteral("informes/Hijas de Lucero.xlsx")));
    // The previous workbook stays until a new one is whole and takes its place.
    EXPECT_EQ(QFileInfo(f).size(), 8);

    // With no output folder set, the name falls back to cProgramDir plus "Xml", and that folder is
    // created.
    prnEntorno().cPathPrnXml.clear();
    prnEntorno().cProgramDir = path(QStringLiteral("prog"));
    EXPECT_EQ(FILENAMEPRNXML(QStringLiteral("Partos")), path(QStringLiteral("prog/Xml/Partos.xlsx")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("prog/Xml"))).isDir());
}

TEST_F(Factory, ReportButtonsOnlyInThreeButtonModes)
{
    // lShowPrnExcel is false here after the reset, so the dialog keeps its two buttons, its size
    // and no mark.
    DlgPrueba farmer;
    SHOWBTNPRNEXCEL(&farmer);
    EXPECT_EQ(farmer.findChildren<QPushButton*>().size(), 2);
    EXPECT_EQ(farmer.size(), QSize(400, 200));
    EXPECT_FALSE(farmer.property(kPrnCargo).isValid());

    prnEntorno().lShowPrnExcel = true;
    prnEntorno().cProgramDir = path(QStringLiteral("prog"));
    DlgPrueba dlg;
    dlg.setWindowTitle(QStringLiteral("Listado \"A\""));
    SHOWBTNPRNEXCEL(&dlg);
    EXPECT_EQ(dlg.size(), QSize(700, 400));
    EXPECT_EQ(dlg.property(kPrnCargo).toString(), QString::fromLatin1(kBtnPrnExcel));
    QStringList texts;
    for (auto* b : dlg.findChildren<QPushButton*>())
        texts << b->text();
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("&Cancelar"), QStringLiteral("&Imprimir"), QStringLiteral("&Ver"),
                                  QStringLiteral("E&xcel")}));
    auto* ver = dlg.findChild<QPushButton*>(QStringLiteral("oAceptar"));
    auto* imp = dlg.findChild<QPushButton*>(QStringLiteral("oImprimir"));
    auto* xls = dlg.findChild<QPushButton*>(QStringLiteral("oExcel"));
    ASSERT_TRUE(ver && imp && xls);
    // The three report buttons sit 90 pixels apart: Ver at 330, Imprimir at 420, Excel at 510.
    EXPECT_EQ(xls->x() - imp->x(), 90);
    EXPECT_EQ(xls->x() - ver->x(), 180);
    // Anchored to the bottom right: a resize keeps their distance to the corner.
    EXPECT_EQ(xls->pos(), QPoint(210 + 300, 160 + 200));
    dlg.show();
    dlg.resize(800, 450);
    QCoreApplication::processEvents();
    // Growing from 700 by 400 to 800 by 450 moves each anchored button by 100 and 50: Excel from
    // 510,360 to 610,410.
    EXPECT_EQ(xls->pos(), QPoint(610, 410));
    EXPECT_EQ(ver->pos(), QPoint(430, 410));
    EXPECT_EQ(dlg.findChild<QPushButton*>(QStringLiteral("oCancelar"))->pos(), QPoint(700, 410));
    // Clicks in this order must record false, then true, then the workbook path.
    ver->click();
    imp->click();
    xls->click();
    ASSERT_EQ(dlg.choices.size(), 3);
    EXPECT_EQ(dlg.choices[0], QVariant(false));
    EXPECT_EQ(dlg.choices[1], QVariant(true));
    // The window title, with its quotes stripped, names the file in prog/Xml.
    EXPECT_EQ(dlg.choices[2].toString(), path(QStringLiteral("prog/Xml/Listado A.xlsx")));
}

} // namespace

#include "test_prn_velmorprn.moc"
