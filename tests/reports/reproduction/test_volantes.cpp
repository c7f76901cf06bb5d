// The transfer vouchers: the voucher's number and its record in voltras.dat, the voucher page,
// and the list of the vouchers of a period.
#include "../report_fixture.h"

#include "reports/reproduction/FrmLstIgpVol.h"
#include "kit/Settings.h"

#include <QLabel>

using namespace report_test;

namespace {

// Each test runs with an empty voucher table and four lambs born and gone on known days; the tests
// read the voucher form and its list against these records.
class Vouchers : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The voucher table starts empty with the catalog's structure and tags, so the next free
        // number is 000001 until a test records others.
        makeCatalogTable("voltras.dat", "voltras.ind", "VOLTRAS", ESTRUCTURA("VOLTRAS"));
        // Two lambs left under the indication on 15/03/23, one of them born on 15/02/23; one
        // left the same day outside it; one the next day.
        births({
            {.fechaParto = "15/02/23", .numProv = "XX0045", .sexo = "M", .madre = "ABAB000101", .fechaBaja = "15/03/23",
             .motivos = "VENDIDO IGP", .estadoIgp = "S"},
            {.fechaParto = "16/02/23", .numProv = "XX0046", .sexo = "H", .madre = "ABAB000102", .fechaBaja = "15/03/23",
             .motivos = "VENDIDO IGP", .estadoIgp = "S"},
            {.fechaParto = "16/02/23", .numProv = "XX0047", .sexo = "H", .madre = "ABAB000102", .fechaBaja = "15/03/23",
             .motivos = "VENDIDO"},
            {.fechaParto = "17/02/23", .numProv = "XX0048", .sexo = "M", .madre = "ABAB000103", .fechaBaja = "16/03/23",
             .motivos = "VENDIDO IGP", .estadoIgp = "S"},
        });
    }
    // Vouchers recorded by another data set (another station).
    static void recorded(const std::vector<std::pair<std::string, std::string>>& vouchers)
    {
        // The table is opened with its index attached so that the appended rows also enter the
        // index the form searches by.
        auto area = xbase::WorkArea::open("voltras.dat", {true, false, ""});
        area->openIndex("voltras.ind");
        for (const auto& [numero, fecha] : vouchers) {
            // ASSERT_TRUE inside this helper only returns from the helper; the calling test goes
            // on with whatever rows were written before the failure.
            ASSERT_TRUE(area->append());
            area->putString("Numero", numero);
            area->putDate("Fecha", kit::textToDate(QString::fromStdString(fecha)));
            area->commit();
            // The locks taken by append and commit are released at once, as another station would
            // after recording, so the form under test can write the same table afterwards.
            area->unlockAll();
        }
    }
    // voltras.dat as another DBF reader sees it: "number date" lines.
    std::string readBack() const
    {
        // The file is read back by a separate Python DBF reader, so the records the form writes
        // are checked in the file format itself and not through the program's own reader.
        QProcess p;
        p.start("/usr/bin/python3",
                {"-c", "import sys, dbfread\nfor r in dbfread.DBF(sys.argv[1], lowernames=True): print(r['numero'], r['fecha'])",
                 path("voltras.dat")});
        // The child process gets up to 60 seconds; a timeout fails the test without stopping it,
        // and the output read is whatever the reader printed.
        EXPECT_TRUE(p.waitForFinished(60000));
        // A non-zero exit prints the reader's error output together with the hint on how to
        // install the Python module.
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString() << " (scripts/setup installs python3-dbfread)";
        // The reader prints each record as its number and an ISO date, one per line, e.g. "000001
        // 2023-03-15".
        return p.readAllStandardOutput().toStdString();
    }
    // Opens a voucher form and types the departure date, the first field the form checks; every
    // check of the number depends on it.
    std::unique_ptr<TFrmLstIgpVol> voucher(const char* fecha)
    {
        auto form = open<TFrmLstIgpVol>();
        type(form->oFecha, fecha);
        return form;
    }
    // Leaves the number field toward Aceptar, as a user tabbing on.
    static void leaveNumber(TFrmLstIgpVol& form)
    {
        // Focus is put on the number field first, so the move that follows is a real leave of it
        // and fires the number's checks.
        form.oNumero->setFocus();
        QCoreApplication::processEvents();
        // The Tab reason matters: it is the leave a user makes by tabbing on. When the check
        // refuses the number, focus goes back to the field, which the tests read as "leaves".
        form.oAceptar->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
};

// The lamb's identifier is the last digit of the birth year, the two-digit birth month and the
// last four characters of the provisional number, e.g. YY0045 born 15/03/23 gives 3, 03, 0045.
TEST_F(Vouchers, TheIdentifierOfALamb)
{
    // This birth is appended after the four from SetUp, so without an index it is the last record
    // and goBottom reaches it.
    births({{.fechaParto = "15/03/23", .numProv = "YY0045", .sexo = "M", .madre = "ABAB000104"}});
    auto area = xbase::WorkArea::open("nacimien.dat", {true, true, ""});
    // The first record in file order is XX0045 from SetUp.
    area->goTop();
    EXPECT_EQ(CROTALIGP(*area), "3020045");   // born 15/02/23: year's last digit 3, month 02
    area->goBottom();
    EXPECT_EQ(CROTALIGP(*area), "3030045");
}

// F9 in the number field gives the highest recorded number plus one, padded to six digits, and
// moves focus on.
TEST_F(Vouchers, TheNextFreeNumber)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> recorded;
        QString next;
    } cases[] = {
        {{}, "000001"},
        {{{"000098", "01/03/23"}, {"000099", "02/03/23"}}, "000100"},
    };
    // Each case starts from a newly made table, so the numbers recorded in one case cannot affect
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next.toStdString());
        ASSERT_TRUE(QFile::remove(path("voltras.dat")) && QFile::remove(path("voltras.ind")));
        makeCatalogTable("voltras.dat", "voltras.ind", "VOLTRAS", ESTRUCTURA("VOLTRAS"));
        recorded(c.recorded);
        kit::ScriptedMessages msgs;
        auto form = voucher("20/03/23");
        // The copies field stays hidden until the voucher has a number.
        EXPECT_FALSE(form->oCopias->isVisible());
        form->oNumero->setFocus();
        QCoreApplication::processEvents();
        key(Qt::Key_F9);
        // With no voucher recorded F9 gives 000001; after 000098 and 000099 it gives 000100.
        EXPECT_EQ(form->oNumero->text(), c.next);
        EXPECT_NE(QApplication::focusWidget(), form->oNumero) << "F9 moves on";
        EXPECT_TRUE(form->oCopias->isVisible());
        // Three copies is the value the field shows once a number is given.
        EXPECT_EQ(form->oCopias->text(), "3");
    }
}

// The table holds 000001 on 10/03? No: 000001 on 01/03, 000002 on 10/03 and 000004 on 12/03, so
// the next free number is 000005 and 000003 is a gap.
TEST_F(Vouchers, TheChecksOfTheNumber)
{
    recorded({{"000001", "01/03/23"}, {"000002", "10/03/23"}, {"000004", "12/03/23"}});
    struct Case {
        const char *what, *fecha, *typed;
        QString error, number, date;
        bool leaves;
    } cases[] = {
        {"short", "20/03/23", "5", "", "000005", "20/03/23", true},
        {"of another day", "20/03/23", "2", "", "000002", "10/03/23", true},
        {"the day has one", "10/03/23", "5", "El día indicado tiene el volante de traslado 000002", "000002", "10/03/23",
         true},
        {"a gap", "20/03/23", "3", "ATENCIÓN: el siguiente número de volante sería el 000005", "000003", "20/03/23", true},
        {"a skip", "20/03/23", "7", "No se pueden saltar números de volante de traslado", "000007", "20/03/23", false},
    };
    // Each case opens a new form on the same three records; only the typed number and the date
    // change.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::ScriptedMessages msgs;
        // Only the cases that carry a message expect one; an unexpected message fails the case.
        if (!c.error.isEmpty()) msgs.expectError(c.error);
        auto form = voucher(c.fecha);
        type(form->oNumero, c.typed);
        leaveNumber(*form);
        // A short entry is padded, "5" becoming 000005. A number already recorded for another day
        // moves the date to that day, 000002 giving 10/03/23. A day that already has a voucher
        // puts its own number back. A gap is kept after a warning. A number past the next free one
        // is refused and focus stays in the field.
        EXPECT_EQ(form->oNumero->text(), c.number);
        EXPECT_EQ(form->oFecha->text(), c.date);
        EXPECT_EQ(QApplication::focusWidget() != form->oNumero, c.leaves);
    }
    // A day with a voucher puts its number in the field.
    kit::ScriptedMessages msgs;
    // 12/03/23 already has 000004, and just entering the number field fills it in.
    auto form = voucher("12/03/23");
    form->oNumero->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->oNumero->text(), "000004");
    // With the date emptied, entering the number field is refused and focus is sent back to the
    // date.
    msgs.expectError("Ha de indicar la fecha de salida");
    type(form->oFecha, "");
    form->oNumero->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form->oFecha);
}

// The voucher is recorded under its number and date when it is printed, not when the number is
// given; a reprint or a print with no number records nothing.
TEST_F(Vouchers, AVoucherIsNumberedBeforeItIsDrawn)
{
    // The four address lines the voucher prints are read from the General section of the ini file
    // in the working folder.
    kit::IniFile::write(path("Velmor.ini"), "General", "DirIgp1", "Consejo Regulador del Lechazo");
    kit::IniFile::write(path("Velmor.ini"), "General", "DirIgp2", "Calle Mayor 1, Villa");
    kit::IniFile::write(path("Velmor.ini"), "General", "DirIgp3", "Tel. 900 000 000");
    kit::IniFile::write(path("Velmor.ini"), "General", "DirIgp4", "www.lechazo.example");
    kit::ScriptedMessages msgs;
    auto form = voucher("15/03/23");
    form->oNumero->setFocus();
    QCoreApplication::processEvents();
    // F9 gives 000001, since the table starts empty, and makes the copies field visible so it can
    // be set to 2.
    key(Qt::Key_F9);
    form->oCopias->setText("2");
    const QString text = pdfText(*form);
    ASSERT_FALSE(text.isEmpty());
    // Printing wrote exactly one record: the number with the day of departure.
    EXPECT_EQ(readBack(), "000001 2023-03-15\n");
    EXPECT_EQ(ui.previews.back()->copies, 2);
    // The two lambs that left under the indication on 15/03/23 fit on one page, and the preview
    // carries the two copies asked for.
    EXPECT_EQ(ui.previews.back()->pageCount(), 1);
    const QStringList lines = text.split('\n');
    // Each expected piece must be found on some line; the second and third address lines appear
    // together on one line.
    for (const char* piece : {"Nº 000001 AB", "VOLANTE DE TRASLADO", "Día de salida: 15/03/23", "Nº de animales: 2",
                              "Raza: VELMOR", "LIBRO DE MATADERO", "ANIMALES PROTEGIDOS", "ANIMALES DESCALIFICADOS",
                              "Hematomas", "Consejo Regulador del Lechazo", "Calle Mayor 1, Villa Tel. 900 000 000",
                              "www.lechazo.example"})
        EXPECT_FALSE(lineWith(lines, piece).isEmpty()) << piece << "\n" << text.toStdString();

    // Printed again, the day's voucher keeps its number and records nothing.
    EXPECT_FALSE(pdfText(*form).isEmpty());
    // The second print finds the number already recorded for the same day and adds no second
    // record.
    EXPECT_EQ(readBack(), "000001 2023-03-15\n");

    // Without a number: drawn, nothing recorded, one copy.
    form->oNumero->setText("");
    type(form->oFecha, "16/03/23");
    // Focusing the number field runs its lookup for 16/03/23; the field is emptied again after
    // that so the print has no number.
    form->oNumero->setFocus();
    QCoreApplication::processEvents();
    form->oNumero->setText("");
    EXPECT_FALSE(pdfText(*form).isEmpty());
    // With no number only one copy is drawn, whatever the copies field held before.
    EXPECT_EQ(ui.previews.back()->copies, 1);
    EXPECT_EQ(readBack(), "000001 2023-03-15\n");

    // A day without lambs under the indication.
    msgs.expectError("No existen salidas de IGP el día indicado");
    // On 17/03/23 no lamb left under the indication, so the print is refused with a message and
    // draws nothing.
    type(form->oFecha, "17/03/23");
    EXPECT_TRUE(pdfText(*form).isEmpty());
}

// The number is checked again when printing, since another station may have recorded it after it
// was entered in this form.
TEST_F(Vouchers, ANumberTakenMeanwhileByAnotherStationDrawsNothing)
{
    recorded({{"000001", "01/03/23"}});
    kit::ScriptedMessages msgs;
    auto form = voucher("15/03/23");
    // "2" is accepted on leaving the field because 000002 is the next free number at that point.
    type(form->oNumero, "2");
    leaveNumber(*form);
    ASSERT_EQ(form->oNumero->text(), "000002");
    // Another station records 000002 for its own day before this one prints.
    recorded({{"000002", "14/03/23"}});
    const size_t before = ui.previews.size();
    // Imprimir(false) is called directly, skipping the field checks, so only the checks made at
    // print time stand between the number and a second record.
    form->Imprimir(false);
    EXPECT_EQ(ui.previews.size(), before) << "nothing drawn";
    // Finding 000002 already recorded for 14/03/23, the form shows that voucher's day instead of
    // printing a second voucher with the same number.
    EXPECT_EQ(form->oFecha->text(), "14/03/23");
    EXPECT_EQ(readBack(), "000001 2023-03-01\n000002 2023-03-14\n");

    // The same with a skip: refused, nothing drawn, nothing recorded.
    type(form->oFecha, "15/03/23");
    // setText does not fire the checks made on leaving the field, so the skip from 000003 to
    // 000005 reaches the print-time check.
    form->oNumero->setText("000003");
    recorded({{"000003", "16/03/23"}});
    form->oNumero->setText("000005");
    msgs.expectError("No se pueden saltar números de volante de traslado");
    // The next free number is now 000004, so 000005 is a skip and is refused at print time with no
    // drawing and no record.
    form->Imprimir(false);
    EXPECT_EQ(ui.previews.size(), before);
    EXPECT_EQ(readBack(), "000001 2023-03-01\n000002 2023-03-14\n000003 2023-03-16\n");
}

// The list shows one line per voucher in the period with the lambs that left under the indication
// that day, and a total line with the count of vouchers and of lambs.
TEST_F(Vouchers, TheListOfVouchers)
{
    recorded({{"000001", "15/03/23"}, {"000002", "16/03/23"}});
    kit::ScriptedMessages msgs;
    auto form = open<TFrmLstIgpVolLst>();
    form->oDesde->setText("01/03/23");
    form->oHasta->setText("31/03/23");
    const QStringList lines = pdfText(*form).split('\n');
    EXPECT_TRUE(lines.contains("Fecha Nº Volante Lechazos")) << lines.join('\n').toStdString();
    // 15/03/23 counts two lambs because XX0047 left the same day without the indication and is not
    // counted.
    EXPECT_TRUE(lines.contains("15/03/23 000001 2"));
    EXPECT_TRUE(lines.contains("16/03/23 000002 1"));
    // The total line: two vouchers, 2 + 1 = 3 lambs.
    EXPECT_TRUE(lines.contains("2 volantes 3"));

    form->oDesde->setText("01/04/23");
    form->oHasta->setText("30/04/23");
    // An April period finds no voucher, so nothing is drawn and the only message shown is the
    // error.
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No existen salidas de IGP entre los días indicados"});

    struct Case {
        const char *desde, *hasta;
        QString error;
    } cases[] = {
        {"", "30/04/23", "Ha de indicar la fecha inicial del listado"},
        {"01/04/23", "", "Ha de indicar la fecha final del listado"},
    };
    // An empty start or end date is refused before anything is looked up, each with its own
    // message.
    for (const Case& c : cases) {
        msgs.expectError(c.error);
        form->oDesde->setText(c.desde);
        form->oHasta->setText(c.hasta);
        EXPECT_TRUE(pdfText(*form).isEmpty());
    }
}

} // namespace
