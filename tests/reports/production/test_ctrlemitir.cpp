// Controls of a date: control by control under the flock heading, the summary, the tenth
// control's fields, the empty and refused dates and, in the server editions, one flock only.
#include "lechero_fixture.h"

#include "reports/production/FrmProdCtrlEmitir.h"

#include "shell/Modos.h"

#include <QComboBox>
#include <QLineEdit>

using namespace report_test;

namespace {

const int kTodos = 10;

class ControlsOfADate : public lechero_test::MilkTest {
protected:
    void SetUp() override
    {
        MilkTest::SetUp();
        ganaderia({{"NUCLEO", "N-07"}, {"NUMEXPLOT", "ES3700012"}, {"POBLACION", "VILLAR"}, {"PROVINCIA", "ZAMORA"}});
        // The heading's hours and shift are the first ewe's: the others of a control differ.
        auto ctrl1 = [](const char* litros, const char* horas = "7", const char* turno = "M") {
            return FieldValues{{"FCTRL1", "10/04/24"}, {"LITROS1", litros}, {"HORAS1", horas}, {"TURNO1", turno}};
        };
        controles("ABAB000001", "15/02/24", "", ctrl1("250"), 2);
        controles("ABAB000002", "20/02/24", "", ctrl1("300"));
        controles("ABAB000003", "01/03/24", "", ctrl1("280", "8", "T"));
        controles("ABAB000004", "01/01/24", "",
                  {{"FCTRL1", "20/02/24"}, {"FCTRL3", "10/04/24"}, {"LITROS3", "190"}, {"HORAS3", "19"}, {"TURNO3", "T"}});
        controles("ABAB000005", "02/01/24", "", {{"FCTRL3", "10/04/24"}, {"LITROS3", "210"}, {"HORAS3", "20"}, {"TURNO3", "M"}});
        // Another date, and a third control alone on its date.
        controles("ABAB000006", "01/03/24", "",
                  {{"FCTRL1", "11/04/24"}, {"LITROS1", "100"}, {"FCTRL3", "12/04/24"}, {"LITROS3", "120"},
                   {"HORAS3", "8"}, {"TURNO3", "T"}});
        // The tenth control, read from the fields ending in A.
        controles("ABAB000007", "01/09/23", "",
                  {{"FCTRL9", "01/04/24"}, {"FCTRLA", "10/04/24"}, {"LITROSA", "99"}, {"HORASA", "6"}, {"TURNOA", "M"}});
    }
    std::unique_ptr<TFrmProdCtrlEmitir> form(const QString& fecha, int control)
    {
        auto f = open<TFrmProdCtrlEmitir>();
        f->oFecha->setText(fecha);
        f->oControl->setCurrentIndex(control);
        return f;
    }
};

TEST_F(ControlsOfADate, EveryControlUnderOneFlockHeading)
{
    auto f = form("10/04/24", kTodos);
    EXPECT_EQ(f->oControl->currentText(), "Todos");
    const QStringList l = lines(*f);
    EXPECT_EQ(l.filter("CONTROL LECHERO OFICIAL").size(), 1);
    EXPECT_EQ(lineWith(l, "CONTROL LECHERO OFICIAL"), "CONTROL LECHERO OFICIAL Núcleo: N-07 Explotación: ES3700012");
    EXPECT_TRUE(l.contains("Ganadería: AB"));
    EXPECT_EQ(lineWith(l, "Población: "), "Población: VILLAR Provincia: ZAMORA");
    // The heading carries the first control printed: control 1's hours and turn.
    EXPECT_EQ(lineWith(l, "Fecha control: "), "Fecha control: 10/04/24 Horas: 7 Mañana");

    // Two ewes a line in control 1: the second half of the last line stays empty.
    const int c1 = int(l.indexOf("Ovejas en primer control"));
    ASSERT_GE(c1, 0);
    EXPECT_EQ(l[c1 + 1], "Oveja F.Parto Crías Producción Oveja F.Parto Crías Producción");
    EXPECT_EQ(l[c1 + 2], "ABAB000001 15/02/24 2 250 ABAB000002 20/02/24 1 300");
    EXPECT_EQ(l[c1 + 3], "ABAB000003 01/03/24 1 280");
    EXPECT_EQ(l[c1 + 4], "Total 3 ovejas");
    // Four a line in the others, with the litres of that control only.
    const int c3 = int(l.indexOf("Ovejas en tercer control"));
    ASSERT_GT(c3, c1);
    EXPECT_EQ(l[c3 + 1], "Oveja Produc. Oveja Produc. Oveja Produc. Oveja Produc.");
    EXPECT_EQ(l[c3 + 2], "ABAB000004 190 ABAB000005 210");
    EXPECT_EQ(l[c3 + 3], "Total 2 ovejas");
    EXPECT_TRUE(l.contains("Ovejas en décimo control"));
    EXPECT_EQ(l.filter("Ovejas en ").size(), 3) << l.join('\n').toStdString();
    EXPECT_FALSE(l.join(' ').contains("ABAB000006"));
    EXPECT_TRUE(l.contains("Resumen 1º 2º 3º 4º 5º 6º 7º 8º 9º 10º Total"));
}

TEST_F(ControlsOfADate, TheSummaryCountsEachControlInItsColumn)
{
    auto f = form("10/04/24", kTodos);
    for (const QStringList& sheet : sheetRows(*f)) {
        const QString resumen = lineWith(sheet, "Resumen");
        const QString ovejas = lineWith(sheet, "Ovejas,");
        EXPECT_TRUE(resumen.startsWith("Resumen,1º,2º,3º,4º,5º,6º,7º,8º,9º,10º,Total")) << resumen.toStdString();
        // 3 in the first, 2 in the third, 1 in the tenth; the others blank.
        EXPECT_TRUE(ovejas.startsWith("Ovejas,3,,2,,,,,,,1,6")) << ovejas.toStdString();
    }
}

TEST_F(ControlsOfADate, AControlAloneOnItsDate)
{
    struct Case {
        const char* nombre;
        QString fecha;
        int control;
        QString cabecera, titulo, fila, total;
    } cases[] = {
        {"third alone on a date, all controls", "12/04/24", kTodos, "Fecha control: 12/04/24 Horas: 8 Tarde",
         "Ovejas en tercer control", "ABAB000006 120", "Total 1 oveja"},
        {"the tenth control chosen", "10/04/24", 9, "Fecha control: 10/04/24 Horas: 6 Mañana", "Ovejas en décimo control",
         "ABAB000007 99", "Total 1 oveja"},
        {"the third chosen on a date of all", "10/04/24", 2, "Fecha control: 10/04/24 Horas: 19 Tarde",
         "Ovejas en tercer control", "ABAB000004 190 ABAB000005 210", "Total 2 ovejas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        auto f = form(c.fecha, c.control);
        const QStringList l = lines(*f);
        EXPECT_EQ(lineWith(l, "Fecha control: "), c.cabecera);
        EXPECT_EQ(l.filter("Ovejas en ").size(), 1);
        const int t = int(l.indexOf(c.titulo));
        ASSERT_GE(t, 0) << l.join('\n').toStdString();
        EXPECT_EQ(l[t + 2], c.fila);
        EXPECT_EQ(l[t + 3], c.total);
    }
}

TEST_F(ControlsOfADate, NothingToPrintAndRefusedDates)
{
    kit::ScriptedMessages msgs;
    auto f = form("09/04/24", kTodos);
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay controles que cumplan la selección"});
    // The first control on a date that only has a third.
    f->oFecha->setText("12/04/24");
    f->oControl->setCurrentIndex(0);
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_EQ(ui.errors.size(), 2);

    for (auto [texto, mensaje] : {std::pair{"", "La fecha no puede quedar en blanco"}, std::pair{"31/02/24", "Fecha incorrecta"}}) {
        msgs.expectError(mensaje);
        f->oFecha->setText(texto);
        EXPECT_TRUE(pdfText(*f).isEmpty());
        msgs.verify();
    }
    // Refused on leaving the field too, the user kept in it.
    msgs.expectError("La fecha no puede quedar en blanco");
    type(f->oFecha, "");
    f->oControl->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    msgs.verify();
    EXPECT_EQ(QApplication::focusWidget(), f->oFecha);
}

TEST_F(ControlsOfADate, TheServerListsTheFlockOfItsHeadingOnly)
{
    controles("CDCD000001", "15/02/24", "", {{"FCTRL1", "10/04/24"}, {"LITROS1", "500"}});
    controles("AAAA000001", "15/02/24", "", {{"FCTRL1", "10/04/24"}, {"LITROS1", "500"}});
    {
        // The farm's own folder lists every ewe of its controls file, bought ones too.
        auto f = form("10/04/24", 0);
        const QString t = pdfText(*f);
        EXPECT_TRUE(t.contains("CDCD000001"));
        EXPECT_TRUE(t.contains("Total 5 ovejas"));
    }
    serverMode();
    ASSERT_TRUE(shell::ESSERVER());
    auto f = form("10/04/24", 0);
    const QString t = pdfText(*f);
    EXPECT_FALSE(t.contains("CDCD000001"));
    EXPECT_FALSE(t.contains("AAAA000001"));
    EXPECT_TRUE(t.contains("Total 3 ovejas"));
}

} // namespace
