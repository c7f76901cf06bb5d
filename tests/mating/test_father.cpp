// The father of each lamb taken from its mother's coverings, on the screen and silently, and
// the insemination picker over the coverings of a period.

#include "mating_fixture.h"

#include "kit/ScriptedMessagesGTest.h"
#include "mating/FrmCubAsigna.h"
#include "common/FrmSelectInseminaciones.h"

#include <QDir>
#include <QPushButton>
#include <QTableWidget>

namespace {

using namespace mating_test;

const char* kHoy = "01/03/24";

class FatherTest : public MatingTest {
protected:
    void SetUp() override
    {
        MatingTest::SetUp();
        today_ = std::make_unique<kit::FixedToday>(day(kHoy));
        tmp_ = std::make_unique<OwnTempFolder>(path(QStringLiteral("tmp")));
        make("nacimien.dat", "nacimien.ind", "PARTO", ESTRUCTURA("PARTOS"));
    }
    void TearDown() override
    {
        tmp_.reset();
        today_.reset();
        MatingTest::TearDown();
    }

    static std::string ago(int days, const char* from = kHoy)
    {
        return kit::dateToText(day(from).addDays(-days)).toStdString();
    }
    static void lamb(const char* madre, const std::string& parto, const char* padre = "")
    {
        append("nacimien.dat", "nacimien.ind", {{"Madre", madre}, {"FechaParto", parto}, {"Padre", padre}});
    }
    // The father of each lamb, in record order.
    static std::vector<std::string> fathers()
    {
        auto area = xbase::WorkArea::open("nacimien.dat", {true, true, ""});
        std::vector<std::string> out;
        for (area->goTop(); !area->eof(); area->skip())
            out.push_back(SETTEXTO(area->getString("Padre")).trimmed().toStdString());
        return out;
    }
    void assign(const QString& desde, const QString& hasta, const QString& mantener)
    {
        auto f = open<TFrmCubAsigna>();
        type(*f, "oDesde", desde);
        type(*f, "oHasta", hasta);
        type(*f, "oMantener", mantener);
        QTest::mouseClick(f->oAceptar, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<kit::FixedToday> today_;
    std::unique_ptr<OwnTempFolder> tmp_;
};

TEST_F(FatherTest, TheLatestCoveringOfTheGestationWindowGivesTheFather)
{
    const char* d = "01/02/24";
    auto cub = [&](const char* padre, const char* madre, int before) {
        covering({padre, madre, ago(before, d), "M", ""});
    };
    cub("ABAB900002", "ABAB000101", 150);
    cub("ABAB900001", "ABAB000101", 137);
    cub("ABAB900003", "ABAB000101", 100); // a later covering outside the window
    cub("ABAB900001", "ABAB000102", 136);
    cub("ABAB900001", "ABAB000103", 156);
    cub("ABAB900004", "", 140); // a covering without a ewe is no mother's
    lamb("ABAB000101", d);
    lamb("ABAB000102", d);
    lamb("ABAB000103", d);
    lamb("ABAB000104", "");               // no lambing date
    lamb("", d);                          // no mother
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Asignado el padre a 2 ovejas");
    assign("", "", "Si"); // empty dates: every lamb with a lambing date
    msgs.verify();
    EXPECT_EQ(fathers(), (std::vector<std::string>{"ABAB900001", "", "", "", ""}));

    // Nothing left to assign: the error with its leading blank.
    msgs.expectError(" No han realizado asignaciones de padre");
    assign("", "", "Si");
    msgs.verify();
}

TEST_F(FatherTest, KeepingOrReplacingTheFather)
{
    const char* d = "01/02/24";
    covering({"ABAB900001", "ABAB000101", ago(140, d), "M", ""});
    lamb("ABAB000101", d, "ABAB999999");
    lamb("ABAB000102", d, "ABAB888888"); // no covering in the window: kept either way
    lamb("ABAB000101", "01/02/23");      // before the period
    struct Case {
        const char* mantener;
        bool confirmar;
        std::vector<std::string> fathers;
    };
    const Case cases[] = {
        {"Si", false, {"ABAB999999", "ABAB888888", ""}},
        {"No", false, {"ABAB999999", "ABAB888888", ""}}, // the replacement not confirmed
        {"No", true, {"ABAB900001", "ABAB888888", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mantener) + (c.confirmar ? " confirmed" : ""));
        kit::ScriptedMessages msgs;
        if (std::string(c.mantener) == "No")
            msgs.expect("MSGNOSI", "Confirme que desea reemplazar el padre en los partos de estas fechas")
                .answer(c.confirmar);
        if (std::string(c.mantener) == "Si") msgs.expectError(" No han realizado asignaciones de padre");
        if (c.confirmar) msgs.expect("MSGAVISO", "Asignado el padre a 1 ovejas");
        assign("01/01/24", "28/02/24", c.mantener);
        msgs.verify();
        EXPECT_EQ(fathers(), c.fathers);
    }
}

TEST_F(FatherTest, SilentRunCoversTheLastYear)
{
    covering({"ABAB900001", "ABAB000101", ago(140 + 30), "M", ""});
    covering({"ABAB900002", "ABAB000102", ago(140 + 400), "M", ""});
    lamb("ABAB000101", ago(30));
    lamb("ABAB000102", ago(400));
    kit::ScriptedMessages msgs; // any box would fail the test
    CUBASIGNAPADREAUTO(nullptr);
    msgs.verify();
    EXPECT_EQ(fathers(), (std::vector<std::string>{"ABAB900001", ""}));
}

// A lamb that another station holds is waited for; when the user gives up, the run stops there
// with one box of its error and the count of what it wrote, and the lambs after it keep their
// father.
TEST_F(FatherTest, AHeldLambStopsTheRunWithItsCount)
{
    const char* d = "01/02/24";
    for (const char* ewe : {"ABAB000101", "ABAB000102", "ABAB000103"}) {
        covering({"ABAB900001", ewe, ago(140, d), "M", ""});
        lamb(ewe, d);
    }
    OtherStation other("nacimien.dat", 2);
    ASSERT_TRUE(other.holding());
    kit::ScriptedMessages msgs;
    msgs.expect("MSGREINTENTARCANCELAR", "El registro se está editando").answer(false);
    msgs.expectError("Error asignando padres\nAsignado el padre a 1 ovejas");
    assign("", "", "Si");
    msgs.verify();
    other.release();
    EXPECT_EQ(fathers(), (std::vector<std::string>{"ABAB900001", "", ""}));
}

// ------------------------------------------------------------------ the picker

class PickerTest : public FatherTest {
protected:
    // Shows the picker for the period and answers it with `answer`; returns what the grid showed.
    std::vector<QStringList> pick(SelectInsRows& rows, const std::function<int(TFrmSelectInseminaciones&)>& answer)
    {
        QLineEdit desde, hasta;
        desde.setText("01/02/24");
        hasta.setText("29/02/24");
        std::vector<QStringList> shown;
        kit::ScriptedMessages msgs;
        msgs.expectDialog("TFrmSelectInseminaciones").handle([&](QDialog& d) {
            auto& p = static_cast<TFrmSelectInseminaciones&>(d);
            for (int r = 0; r < p.oBrowse->rowCount(); ++r) {
                QStringList row;
                row << (p.oBrowse->item(r, 0)->data(Qt::DecorationRole).isNull() ? " " : "tick");
                for (int c = 1; c < 4; ++c) row << p.oBrowse->item(r, c)->text();
                shown.push_back(row);
            }
            return answer(p);
        });
        SELECTINSEMINACIONES(nullptr, rows, &desde, &hasta);
        msgs.verify();
        return shown;
    }
};

TEST_F(PickerTest, OneRowPerDateFlockAndTypeMarkedAndKeptByTheCaller)
{
    covering({"ABAB900001", "ABAB000101", "10/02/24", "C", ""});
    covering({"ABAB900001", "ABAB000102", "10/02/24", "M", ""});
    covering({"ABAB900001", "ABAB000103", "10/02/24", "M", ""});
    covering({"CDCD900001", "CDCD000101", "10/02/24", "I", ""});
    covering({"ABAB900001", "ABAB000101", "20/02/24", "I", ""});
    covering({"ABAB900001", "ABAB000101", "31/01/24", "M", ""}); // before the period
    const QByteArray index = readFile("cubricio.ind");
    SelectInsRows rows;
    const auto shown = pick(rows, [](TFrmSelectInseminaciones& p) {
        p.oBrowse->setCurrentCell(1, 1);
        QTest::keyClick(p.oBrowse, Qt::Key_Space);
        p.BtnAceptarClick();
        return 1;
    });
    const std::vector<QStringList> expectedShown{{"tick", "10/02/24", "AB", "M. natural"},
                                                 {"tick", "10/02/24", "AB", "Cervical"},
                                                 {"tick", "10/02/24", "CD", "Intrauterina"},
                                                 {"tick", "20/02/24", "AB", "Intrauterina"}};
    EXPECT_EQ(shown, expectedShown);
    const SelectInsRows expected{{"S", "10/02/24", "AB", "M"},
                                 {" ", "10/02/24", "AB", "C"},
                                 {"S", "10/02/24", "CD", "I"},
                                 {"S", "20/02/24", "AB", "I"}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(readFile("cubricio.ind"), index);
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(",").toStdString();

    // A second call shows the caller's rows as they were, without reading the coverings.
    covering({"ABAB900001", "ABAB000101", "25/02/24", "I", ""});
    const auto again = pick(rows, [](TFrmSelectInseminaciones& p) {
        p.BtnAceptarClick();
        return 1;
    });
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[1][0], " ");
    EXPECT_EQ(rows, expected);

    // Cancelar empties the caller's rows.
    pick(rows, [](TFrmSelectInseminaciones& p) {
        p.BtnCancelarClick();
        return 2;
    });
    EXPECT_TRUE(rows.empty());
}

} // namespace
