// The breeding-date calculators: the insemination protocol, the time between two dates, the
// lambing and covering windows, each calculator driven as a dialog, and the values it keeps
// from one opening to the next.

#include "mating_fixture.h"

#include "common/Helpers.h"
#include "kit/ScriptedMessagesGTest.h"
#include "kit/TaggedText.h"
#include "mating/FrmCalcCubricion.h"
#include "mating/FrmCalcCubricionGan.h"
#include "mating/FrmCalcFechas.h"
#include "mating/Protocolo.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

using namespace mating_test;

std::string text(xbase::Date d) { return kit::dateToText(d).toStdString(); }

// The sponge date is 14 days before the insemination up to 30 June and 16 days before from 1 July,
// while the withdrawal is always 2 days before. For example, 30/06/24 gives 16/06/24 and 28/06/24,
// but 01/07/24 gives 15/06/24 and 29/06/24.
TEST(Protocolo, SpongesFourteenDaysBeforeInTheFirstHalfSixteenInTheSecond)
{
    struct Case {
        const char* ins;
        const char* esponjas;
        const char* retirada;
    };
    // In the last case, 2024's February has 29 days, so 01/03/24 minus 14 days lands on 16/02/24
    // rather than 15/02/24.
    const Case cases[] = {
        {"30/06/24", "16/06/24", "28/06/24"},
        {"01/07/24", "15/06/24", "29/06/24"},
        {"01/01/25", "18/12/24", "30/12/24"},
        {"31/12/24", "15/12/24", "29/12/24"},
        {"01/03/24", "16/02/24", "28/02/24"}, // across a leap February
    };
    for (const Case& c : cases) {
        const mating::Protocolo p = mating::protocoloInseminacion(day(c.ins));
        EXPECT_EQ(text(p.esponjas), c.esponjas) << c.ins;
        EXPECT_EQ(text(p.retirada), c.retirada) << c.ins;
        EXPECT_EQ(text(p.inseminacion), c.ins);
    }
}

TEST(TiempoTranscurrido, YearsMonthsAndDaysInTheDataColour)
{
    // Each number is wrapped in the tag pair the function puts around data, with the plain colour
    // restored after it, so the expected strings are built the same way.
    auto blue = [](int n) { return QStringLiteral("<#0000FF>%1<#000000>").arg(n); };
    struct Case {
        const char* desde;
        const char* hasta;
        QString tiempo;
    };
    // The third case borrows the same way as the first: days 5 - 10 + 31 = 26, months 5 - 5 - 1 +
    // 12 = 11, years 24 - 22 - 1 = 1. A part that is zero is left out, a count of one takes the
    // singular, and equal dates give an empty string.
    const Case cases[] = {
        // days 1 - 31 + 31 = 1, months 3 - 2 = 1
        {"31/01/24", "01/03/24", blue(1) + " mes, " + blue(1) + " día"},
        {"15/03/20", "20/06/24", blue(4) + " años, " + blue(3) + " meses, " + blue(5) + " días"},
        {"10/05/22", "05/05/24", blue(1) + " año, " + blue(11) + " meses, " + blue(26) + " días"},
        {"31/12/23", "01/01/24", blue(1) + " día"},
        {"01/01/24", "01/01/25", blue(1) + " año"},
        {"01/01/24", "01/01/24", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(tiempoTranscurrido(day(c.desde), day(c.hasta)), c.tiempo) << c.desde;
}

// The calculators keep their values in static recuerdo() state, which outlives a dialog. That is
// why each test clears it first, and why a reopening within one test can see the earlier values.
class CalculatorTest : public MatingTest {
protected:
    void SetUp() override
    {
        MatingTest::SetUp();
        TFrmCalcFechas::recuerdo() = {};
        TFrmCalcCubricion::recuerdo() = {};
        TFrmCalcCubricionGan::recuerdo() = {};
    }
    static QString label(QDialog& d, const char* name) { return d.findChild<QLabel*>(QLatin1String(name))->text(); }
    // The time label holds tagged lines, so they are joined with "|" to compare them as one
    // string.
    static QString tiempo(QDialog& d) { return d.findChild<kit::TaggedLabel*>("oTiempo")->lines().join("|"); }
    static QString focusName(QDialog& d) { return d.focusWidget() ? d.focusWidget()->objectName() : QString(); }
    // Closing as the user does, so the calculator keeps its values.
    static int closeIt(QDialog& d)
    {
        d.close();
        return 0;
    }
};

TEST_F(CalculatorTest, DaysBetweenDatesInEitherOrder)
{
    // 31/01/24 to 01/03/24 spans 29 February days plus 1, so 30 days. The swapped pair must show
    // the same count and text, so the order of the two dates does not change the result.
    for (const auto& [ini, fin] : {std::pair{"31/01/24", "01/03/24"}, std::pair{"01/03/24", "31/01/24"}}) {
        kit::ScriptedMessages msgs;
        QString dias, texto, diaIni, foco;
        msgs.expectDialog("TFrmCalcFechas")
            .fill("oFechaIni", ini)
            .fill("oFechaFin", fin)
            .click("oCalc1")
            .handle([&](QDialog& d) {
                dias = label(d, "oDias");
                texto = tiempo(d);
                diaIni = label(d, "oDiaIni");
                foco = focusName(d);
                return closeIt(d);
            });
        CALCULADORAFECHAS();
        msgs.verify();
        EXPECT_EQ(dias, "30") << ini;
        EXPECT_EQ(texto, "<#0000FF>1<#000000> mes, <#0000FF>1<#000000> día") << ini;
        // The weekday label follows whatever date was typed in oFechaIni, even when it is the
        // later of the two.
        EXPECT_EQ(diaIni, DIA(day(ini)));
        EXPECT_EQ(foco, "oFechaIni") << "Calcular puts the focus back on the start date";
    }
}

// Each page's refusals, with the focus kept in the field at fault.
TEST_F(CalculatorTest, PageRefusals)
{
    struct Case {
        int page;
        std::vector<std::pair<const char*, QString>> fills;
        const char* button;
        QString message;
        const char* focus;
    };
    // Each case first switches to its page, then fills and presses that page's button. An empty
    // date and a day count of 0 count as missing, and 30/02/24 is not a date.
    const Case cases[] = {
        {0, {{"oFechaIni", ""}}, "oCalc1", "Ha de indicar la fecha inicial", "oFechaIni"},
        {0, {{"oFechaIni", "30/02/24"}}, "oCalc1", "Fecha incorrecta", "oFechaIni"},
        {0, {{"oFechaIni", "01/02/24"}, {"oFechaFin", ""}}, "oCalc1", "Ha de indicar la fecha final", "oFechaFin"},
        {1, {{"oDiaInicial", ""}}, "oCalc2", "Ha de indicar la fecha de que se parte", "oDiaInicial"},
        {1, {{"oDiaInicial", "01/02/24"}, {"oNumDias", "0"}}, "oCalc2", "Ha de indicar el número de días a sumar", "oNumDias"},
        // The insemination date says nothing: it only keeps the focus.
        {2, {{"oFechaIns", "99/99/99"}}, "oBtnCalcular", QString(), "oFechaIns"},
    };
    // The expected error is registered before the calculator opens, so the scripted service can
    // answer it when Calcular is pressed. The page-2 case registers none, since that refusal shows
    // no message.
    for (const Case& c : cases) {
        kit::ScriptedMessages msgs;
        QString foco, protocolo;
        auto& dlg = msgs.expectDialog("TFrmCalcFechas").handle([&c](QDialog& d) {
            d.findChild<QTabWidget*>("oFolder1")->setCurrentIndex(c.page);
            return 0;
        });
        for (const auto& [field, value] : c.fills) dlg.fill(field, value);
        dlg.click(c.button).handle([&](QDialog& d) {
            foco = focusName(d);
            protocolo = label(d, "oEsponjas");
            return closeIt(d);
        });
        if (!c.message.isEmpty()) msgs.expectError(c.message);
        CALCULADORAFECHAS();
        msgs.verify();
        EXPECT_EQ(foco, QLatin1String(c.focus)) << c.message.toStdString();
        // No protocol is ever computed by a refused press, so the sponge label stays empty on
        // every page.
        EXPECT_EQ(protocolo, "");
    }
}

TEST_F(CalculatorTest, DatePlusDaysAndTheProtocolPage)
{
    kit::ScriptedMessages msgs;
    QString final_, dia, esponjas, retirada, inseminacion;
    msgs.expectDialog("TFrmCalcFechas")
        .handle([](QDialog& d) {
            d.findChild<QTabWidget*>("oFolder1")->setCurrentIndex(1);
            return 0;
        })
        .fill("oDiaInicial", "30/06/24")
        .fill("oNumDias", "1.000")
        .click("oCalc2")
        .handle([&](QDialog& d) {
            final_ = label(d, "oFechaFinal");
            dia = label(d, "oDiaDiaInicial");
            d.findChild<QTabWidget*>("oFolder1")->setCurrentIndex(2);
            return 0;
        })
        .fill("oFechaIns", "30/06/24")
        .click("oBtnCalcular")
        .handle([&](QDialog& d) {
            esponjas = label(d, "oEsponjas");
            retirada = label(d, "oRetirada");
            inseminacion = label(d, "oInseminacion");
            return closeIt(d);
        });
    CALCULADORAFECHAS();
    msgs.verify();
    // The result is checked both against the library's own addDays and against the literal date,
    // so the label format and the arithmetic are each pinned.
    EXPECT_EQ(final_, mating::fechaConDia(day("30/06/24").addDays(1000)));
    EXPECT_EQ(final_, "27/03/27 Sábado");
    EXPECT_EQ(dia, "Domingo");
    // These match the first Protocolo case: 30/06/24 falls in the first half, so the sponges go 14
    // days before.
    EXPECT_EQ(esponjas, "16/06/24 Domingo");
    EXPECT_EQ(retirada, "28/06/24 Viernes");
    EXPECT_EQ(inseminacion, "30/06/24 Domingo");
}

TEST_F(CalculatorTest, ValuesAndPageRestoredOnReopening)
{
    kit::ScriptedMessages msgs;
    // The start date is typed but never calculated, so on reopening it comes back without any day
    // count.
    msgs.expectDialog("TFrmCalcFechas")
        .fill("oFechaIni", "31/01/24")
        .handle([](QDialog& d) {
            // The dialog is moved so that the reopening can show its position is restored too.
            d.move(40, 50);
            d.findChild<QTabWidget*>("oFolder1")->setCurrentIndex(1);
            return 0;
        })
        .fill("oDiaInicial", "01/01/24")
        .fill("oNumDias", "10")
        .click("oCalc2")
        .handle(closeIt);
    CALCULADORAFECHAS();
    QString page2, foco, fechaIni, dias, diaIni;
    int pagina = -1;
    QPoint pos;
    msgs.expectDialog("TFrmCalcFechas").handle([&](QDialog& d) {
        pagina = d.findChild<QTabWidget*>("oFolder1")->currentIndex();
        page2 = label(d, "oFechaFinal");
        foco = focusName(d);
        fechaIni = d.findChild<QLineEdit*>("oFechaIni")->text();
        diaIni = label(d, "oDiaIni");
        dias = label(d, "oDias");
        pos = d.pos();
        return closeIt(d);
    });
    CALCULADORAFECHAS();
    msgs.verify();
    // On reopening, the page last shown comes back with the focus on its first field. Its result
    // is 01/01/24 plus 10 days, and the start date's weekday is recomputed from the kept text.
    EXPECT_EQ(pagina, 1);
    EXPECT_EQ(foco, "oDiaInicial");
    EXPECT_EQ(page2, "11/01/24 Jueves");
    EXPECT_EQ(fechaIni, "31/01/24");
    EXPECT_EQ(diaIni, "Miércoles");
    EXPECT_EQ(dias, "") << "no end date, no result";
    EXPECT_EQ(pos, QPoint(40, 50));
}

TEST_F(CalculatorTest, LambingAndCoveringWindowsRememberedForTheNextOpening)
{
    // Both openings read the labels into a map keyed by the same pointers as expected, so the
    // comparison matches keys by pointer and by text alike.
    const std::map<const char*, QString> expected{
        {"oPartoDesde", "18/05/25 Domingo"}, {"oPartoHasta", "05/06/25 Jueves"},
        {"oCubDesde", "30/07/24 Martes"},    {"oCubHasta", "17/08/24 Sábado"},
        {"oEsponjas", "18/12/24 Miércoles"}, {"oRetirada", "30/12/24 Lunes"},
        {"oInseminacion", "01/01/25 Miércoles"}};
    for (int opening = 0; opening < 2; ++opening) {
        kit::ScriptedMessages msgs;
        std::map<const char*, QString> shown;
        auto& dlg = msgs.expectDialog("TFrmCalcCubricion");
        // Only the first opening types a date and calculates. The second must still show the same
        // seven labels, taken from the kept values.
        if (opening == 0) dlg.fill("oFecha", "01/01/25").click("oBtnCalcular");
        dlg.handle([&](QDialog& d) {
            for (const auto& [name, value] : expected) shown[name] = label(d, name);
            return closeIt(d);
        });
        CALCULADORACUBRICION();
        msgs.verify();
        EXPECT_EQ(shown, expected) << "opening " << opening;
    }
}

TEST_F(CalculatorTest, InseminationCalculatorAlone)
{
    for (int opening = 0; opening < 2; ++opening) {
        kit::ScriptedMessages msgs;
        QString esponjas;
        auto& dlg = msgs.expectDialog("TFrmCalcCubricionGan");
        // 01/07/24 is in the second half of the year, so the sponges come 16 days before, as in
        // the Protocolo cases.
        if (opening == 0) dlg.fill("oFecha", "01/07/24").click("oBtnCalcular");
        dlg.handle([&](QDialog& d) {
            esponjas = label(d, "oEsponjas");
            return closeIt(d);
        });
        CALCULADORACUBRICIONGAN();
        msgs.verify();
        EXPECT_EQ(esponjas, "15/06/24 Sábado") << "opening " << opening;
    }
}

} // namespace
