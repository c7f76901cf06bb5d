// The group covering screens driven offscreen: the return and treatment screens' checks and
// groups, and each batch rule on a small farm whose ewes differ in one record each; a run
// covers exactly the ewes the rule chooses and leaves no temporary index behind.

#include "mating_fixture.h"

#include "kit/ScriptedMessagesGTest.h"
#include "mating/FrmCubLotesConCord.h"
#include "mating/FrmCubLotesEnOrdeno.h"
#include "mating/FrmCubLotesNoParidas.h"
#include "mating/FrmCubLotesOrdeno.h"
#include "mating/FrmCubLotesSecas.h"
#include "mating/FrmCubTrata.h"
#include "mating/FrmCubVuelta.h"

#include <QDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <set>

namespace {
namespace FILE_LOCAL {

using namespace mating_test;

const QString kNinguna = QStringLiteral("No se ha cubierto ninguna oveja");
const char* kHoy = "01/03/24";

class GroupTest : public MatingTest {
protected:
    void SetUp() override
    {
        MatingTest::SetUp();
        today_ = std::make_unique<kit::FixedToday>(day(kHoy));
        tmp_ = std::make_unique<OwnTempFolder>(path(QStringLiteral("tmp")));
        make("tratamie.dat", "tratamie.ind", "TRAT", ESTRUCTURA("TRAT"));
        make("nacimien.dat", "nacimien.ind", "PARTO", ESTRUCTURA("PARTOS"));
        make("produc.dat", "produc.ind", "PRODUC", ESTRUCTURAASOCIACION("PRODUC"));
        make("rcontrol.dat", "rcontrol.ind", "RCONTROL", ESTRUCTURA("RCONTROL"));
        animal("ABAB900009", "M");
    }
    void TearDown() override
    {
        tmp_.reset();
        today_.reset();
        MatingTest::TearDown();
    }

    static std::string ago(int days) { return kit::dateToText(day(kHoy).addDays(-days)).toStdString(); }

    static void put(const char* dat, const char* ind, const FieldValues& values) { appendRecord(dat, ind, values); }
    static void lamb(const char* madre, const std::string& parto, int crias, const char* comentario = "",
                     const std::string& baja = "", const char* motivos = "")
    {
        std::map<std::string, std::string> v{
            {"Madre", madre}, {"FechaParto", parto}, {"NCrias", std::to_string(crias)}, {"Comentario", comentario},
            {"Motivos", motivos}};
        if (!baja.empty()) v["FechaBaja"] = baja;
        put("nacimien.dat", "nacimien.ind", v);
    }
    static void treatment(const char* ident, const std::string& fecha, const char* texto)
    {
        put("tratamie.dat", "tratamie.ind", {{"Ident", ident}, {"Fecha", fecha}, {"Tratamien", texto}});
    }
    static void female(const char* code, const std::string& born = "")
    {
        std::map<std::string, std::string> v{{"Identific", code}, {"Sexo", "H"}};
        if (!born.empty()) v["Nacimiento"] = born;
        put("genealo.dat", "genealo.ind", v);
    }

    // The ewes that got a natural mating of the run's ram.
    static std::set<std::string> covered()
    {
        std::set<std::string> out;
        for (const Cub& c : coverings())
            if (c.padre == "ABAB900009") out.insert(c.madre);
        return out;
    }

    template <class Form>
    void run(const std::vector<std::pair<const char*, QString>>& fields, const char* desde = "01/03/24",
             const char* hasta = "20/03/24")
    {
        auto f = open<Form>();
        type(*f, "oPadre", "ABAB900009");
        type(*f, "oDesde", desde);
        type(*f, "oHasta", hasta);
        for (const auto& [name, value] : fields) type(*f, name, value);
        QTest::mouseClick(f->oAceptar, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<kit::FixedToday> today_;
    std::unique_ptr<OwnTempFolder> tmp_;
};

// ------------------------------------------------------------------ return from insemination

TEST_F(GroupTest, ReturnNeedsElevenDaysAfterTheInsemination)
{
    covering({"ABAB900001", "ABAB000101", "01/02/24", "I", ""});
    covering({"ABAB900001", "ABAB000102", "01/02/24", "C", ""});
    covering({"ABAB900001", "ABAB000102", "01/02/24", "I", ""}); // one ewe twice on the date: once
    covering({"ABAB900001", "ABAB000103", "02/02/24", "I", ""});
    covering({"ABAB900001", "", "01/02/24", "I", ""}); // a covering without a ewe is nobody's
    struct Case {
        const char* desde;
        bool accepted;
    };
    for (const Case& c : {Case{"11/02/24", false}, Case{"12/02/24", true}}) {
        SCOPED_TRACE(c.desde);
        kit::ScriptedMessages msgs;
        if (c.accepted) msgs.expect("MSGAVISO", "2 ovejas cubiertas");
        else msgs.expectError("La fecha inicial de cubrición ha de ser posterior, al menos en 11 días, a la de inseminación");
        run<TFrmCubVuelta>({{"oFechaIns", "01/02/24"}}, c.desde, "20/02/24");
        msgs.verify();
        const std::set<std::string> expected =
            c.accepted ? std::set<std::string>{"ABAB000101", "ABAB000102"} : std::set<std::string>{};
        EXPECT_EQ(covered(), expected);
        EXPECT_EQ(coverings().size(), 5 + expected.size()) << "one step for each ewe covered, nothing else";
    }
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(",").toStdString();
}

TEST_F(GroupTest, ReturnChecksAtAceptarInOrder)
{
    struct Case {
        const char* desde;
        const char* hasta;
        const char* ins;
        const char* error;
    };
    const Case cases[] = {
        {"", "20/02/24", "01/02/24", "Ha de indicar la fecha de inicio de la cubrición"},
        {"12/02/24", "10/02/24", "01/02/24", "La fecha final no puede ser anterior a la inicial"},
        {"12/02/24", "20/02/24", "", "Ha de indicar la fecha de inseminación"},
        {"12/02/24", "20/02/24", "13/02/24", "Fecha de cubrición fuera de plazo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        kit::ScriptedMessages msgs;
        auto f = open<TFrmCubVuelta>();
        type(*f, "oPadre", "ABAB900009");
        f->oDesde->setText(c.desde);
        f->oHasta->setText(c.hasta);
        f->oFechaIns->setText(c.ins);
        msgs.expectError(c.error);
        f->AceptarClick();
        msgs.verify();
        EXPECT_TRUE(f->isVisible());
    }
    EXPECT_TRUE(coverings().empty());
}

TEST_F(GroupTest, PeriodEndingOnItsStartCoversNobody)
{
    covering({"ABAB900001", "ABAB000101", "01/02/24", "I", ""});
    kit::ScriptedMessages msgs;
    msgs.expectError(kNinguna);
    run<TFrmCubVuelta>({{"oFechaIns", "01/02/24"}}, "12/02/24", "12/02/24");
    msgs.verify();
    EXPECT_EQ(coverings().size(), 1u);
}

// Another user holds the place of the run's first or second record: one message of the failure,
// the run stops there and tells how many ewes it covered before it, never as its result.
TEST_F(GroupTest, AFailedWriteStopsTheRun)
{
    struct Case {
        int held;                 // the record place another user holds
        const char* afterwards;   // what follows the failure's message, or nothing
        std::set<std::string> covered;
    } cases[] = {
        {5, "1 ovejas cubiertas antes del fallo", {"ABAB000101"}},
        {4, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        QFile::remove(QStringLiteral("cubricio.dat"));
        QFile::remove(QStringLiteral("cubricio.ind"));
        make("cubricio.dat", "cubricio.ind", "CUB", ESTRUCTURA("CUB"));
        for (const char* ewe : {"ABAB000101", "ABAB000102", "ABAB000103"})
            covering({"ABAB900001", ewe, "01/02/24", "I", ""});
        const int other = holdRecordPlace(c.held);
        ASSERT_GE(other, 0);
        kit::ScriptedMessages msgs;
        msgs.expectError("No se ha podido grabar la cubrición: el fichero está bloqueado por otro usuario");
        if (c.afterwards) msgs.expect("MSGAVISO", c.afterwards);
        run<TFrmCubVuelta>({{"oFechaIns", "01/02/24"}}, "12/02/24", "20/02/24");
        msgs.verify();
        ::close(other);
        EXPECT_EQ(covered(), c.covered);
    }
}

// ------------------------------------------------------------------ by treatment

TEST_F(GroupTest, TreatmentChoosesByTextPrefixOnTheDateAndKeepsTheIndex)
{
    QDir().mkpath("DATOS");
    writeFile("DATOS/TABLAS.TXT", "[T500|01|Vacuna]\r\n[T500|02|Esponja]\r\n");
    treatment("ABAB000102", "10/02/24", "VACUNA ENTERO");
    treatment("ABAB000101", "10/02/24", "vacuna");
    treatment("ABAB000101", "10/02/24", "Vacuna 2");
    treatment("ABAB000103", "10/02/24", "ESPONJA");
    treatment("ABAB000104", "11/02/24", "VACUNA");
    treatment("", "10/02/24", "VACUNA"); // a treatment without an animal is nobody's
    const QByteArray index = readFile("tratamie.ind");
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "2 ovejas cubiertas");
    run<TFrmCubTrata>({{"oTratamiento", "Vacuna"}, {"oFechaTrata", "10/02/24"}});
    msgs.verify();
    EXPECT_EQ(covered(), (std::set<std::string>{"ABAB000101", "ABAB000102"}));
    EXPECT_EQ(coverings().size(), 4u) << "two steps for each ewe covered, nothing else";
    EXPECT_EQ(readFile("tratamie.ind"), index);
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(",").toStdString();
}

// An empty ram leaves the screen, except toward the treatment list and on the non-lambed screen.
TEST_F(GroupTest, EmptyRamLeavesTheScreenOrIsRefused)
{
    {
        kit::ScriptedMessages msgs;
        auto f = open<TFrmCubVuelta>();
        go(*f, "oDesde");
        QCoreApplication::processEvents();
        EXPECT_FALSE(f->isVisible());
    }
    {
        kit::ScriptedMessages msgs;
        auto f = open<TFrmCubTrata>();
        msgs.expectError("Ha indicar el macho para la vuelta de inseminación");
        go(*f, "oTratamiento");
        msgs.verify();
        EXPECT_EQ(focused(), "oPadre");
        EXPECT_TRUE(f->isVisible());
    }
}

// The non-registered ewes are the farm's females only with crossbreeding on, and only those
// still present.
TEST_F(GroupTest, NonRegisteredEwesWithCrossbreeding)
{
    put("otras.dat", "otras.ind", {{"Identific", "ABAB000701"}, {"Sexo", "H"}});
    put("otras.dat", "otras.ind", {{"Identific", "ABAB000702"}, {"Sexo", "M"}});
    put("otras.dat", "otras.ind", {{"Identific", "ABAB000703"}, {"Sexo", "H"}, {"FechaBaja", ago(10)}});
    for (bool cruce : {false, true}) {
        SCOPED_TRACE(cruce);
        QFile::remove("cubricio.dat");
        QFile::remove("cubricio.ind");
        make("cubricio.dat", "cubricio.ind", "CUB", ESTRUCTURA("CUB"));
        kit::AppData().set(QStringLiteral("lCruce"), cruce);
        kit::ScriptedMessages msgs;
        msgs.expect("MSGAVISO", cruce ? "Cubiertas 4 ovejas" : "Cubiertas 3 ovejas");
        run<TFrmCubLotesSecas>({});
        msgs.verify();
        std::set<std::string> expected{"ABAB000101", "ABAB000102", "ABAB000103"};
        if (cruce) expected.insert("ABAB000701");
        EXPECT_EQ(covered(), expected);
    }
}

// ------------------------------------------------------------------ non-lambed ewes

TEST_F(GroupTest, NonLambedEwes)
{
    // Each ewe differs from a plain adult ewe of the flock in one record.
    female("ABAB000201", ago(700));
    female("ABAB000202", ago(364));                         // under a year old
    female("ABAB000203", ago(700));
    lamb("ABAB000203", ago(100), 0);                        // only an abortion since the date
    female("ABAB000204", ago(700));
    treatment("ABAB000204", ago(900), "BAJA POR VENTA");    // a leaving treatment, however old
    female("ABAB000205", ago(700));
    lamb("ABAB000205", ago(100), 2);
    female("ABAB000206", ago(700));
    put("produc.dat", "produc.ind", {{"Ident", "ABAB000206"}, {"Fech_Parto", ago(200)}});
    female("ABAB000207", ago(800));
    lamb("ABAB000207", ago(800), 1);                        // lambed before the date
    female("ABAB000208", ago(500));                         // born after "nacidas antes de"
    put("fundacio.dat", "fundacio.ind", {{"Codigo", "ABAB000201"}}); // counted once
    put("fundacio.dat", "fundacio.ind", {{"Codigo", "XYXY000001"}}); // another flock

    struct Case {
        const char* abortos;
        QString nacidas;
        std::set<std::string> covered;
        const char* msg;
    };
    const std::set<std::string> base{"ABAB000101", "ABAB000102", "ABAB000103", "ABAB000201", "ABAB000207"};
    auto with = [&](std::initializer_list<const char*> more) {
        std::set<std::string> s = base;
        for (const char* m : more) s.insert(m);
        return s;
    };
    const Case cases[] = {
        {"No", QString(), with({"ABAB000203", "ABAB000208"}), "Cubiertas 7 ovejas"},
        {"Si", QString(), with({"ABAB000208"}), "Cubiertas 6 ovejas"},
        {"No", QString::fromStdString(ago(600)), with({"ABAB000203"}), "Cubiertas 6 ovejas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.abortos) + " " + c.nacidas.toStdString());
        // Each case on a covering table of its own.
        QFile::remove("cubricio.dat");
        QFile::remove("cubricio.ind");
        make("cubricio.dat", "cubricio.ind", "CUB", ESTRUCTURA("CUB"));
        kit::ScriptedMessages msgs;
        msgs.expect("MSGAVISO", c.msg);
        run<TFrmCubLotesNoParidas>({{"oNoParen", QString::fromStdString(ago(365))},
                                    {"oNacidas", c.nacidas},
                                    {"oAbortos", QString::fromLatin1(c.abortos)}});
        msgs.verify();
        EXPECT_EQ(covered(), c.covered);
    }
}

TEST_F(GroupTest, NonLambedNeverClosesOnAnEmptyRam)
{
    kit::ScriptedMessages msgs;
    auto f = open<TFrmCubLotesNoParidas>();
    msgs.expectError("Ha indicar el macho para la vuelta de inseminación");
    go(*f, "oDesde");
    msgs.verify();
    EXPECT_EQ(focused(), "oPadre");
    EXPECT_TRUE(f->isVisible());
    // F9 in the birth limit gives a year ago and moves to the abortions list.
    type(*f, "oPadre", "ABAB900009");
    go(*f, "oNacidas");
    QTest::keyClick(f->oNacidas, Qt::Key_F9);
    EXPECT_EQ(f->oNacidas->text(), "01/03/23");
    EXPECT_EQ(focused(), "oAbortos");
}

// ------------------------------------------------------------------ weaned litters

TEST_F(GroupTest, MothersToMilkingCoverWeanedLitters)
{
    // Lambing window 3 months back, leaving window the last 20 days.
    lamb("ABAB000301", ago(60), 2, "", ago(10), "1");              // twins: one sold in the window,
    lamb("ABAB000301", ago(60), 2, "AMAMANTA:ABAB000309");         // one fostered out
    lamb("ABAB000302", ago(60), 2, "", ago(10), "1");              // twins: one sold,
    lamb("ABAB000302", ago(60), 2);                                // one still with her
    lamb("ABAB000303", ago(60), 2, "", ago(30), "1");              // both sold before the window
    lamb("ABAB000303", ago(60), 2, "", ago(30), "1");
    lamb("ABAB000304", ago(30), 1, "AMAMANTA:ABAB000305");         // fostered out before the window,
    lamb("ABAB000305", ago(60), 1, "", ago(40), "1");              // her foster ewe's own lamb long gone
    lamb("ABAB000306", ago(50), 1, "", ago(5), "1");               // weaned, but she nurses a foster lamb
    lamb("ABAB000307", ago(40), 1, "AMAMANTA:ABAB000306");
    lamb("ABAB000308", ago(45), 0, "", ago(5), "2");               // an abortion with its leaving recorded
    lamb("ABAB000310", ago(45), 0);                                // a bare abortion: no event in the window
    lamb("ABAB000311", ago(60), 1, "", ago(40), "1");              // freed: her foster lamb left in the window
    lamb("ABAB000312", ago(50), 1, "AMAMANTA:ABAB000311", ago(5), "1"); // her fostering is too old
    lamb("ABAB000313", ago(60), 1, "", kHoy, "1");                 // sold on the window's last day
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Cubiertas 4 ovejas");
    run<TFrmCubLotesOrdeno>({{"oPartoDesde", QString::fromStdString(ago(90))},
                             {"oPartoHasta", kHoy},
                             {"oBajaDesde", QString::fromStdString(ago(20))},
                             {"oBajaHasta", kHoy}});
    msgs.verify();
    EXPECT_EQ(covered(), (std::set<std::string>{"ABAB000301", "ABAB000308", "ABAB000311", "ABAB000313"}));
}

// Twins born 60 days ago, one sold 10 days ago, the other given a leaving reason and no date
// yet: both have gone, for the mothers to milking and for the ewes in milk alike.
TEST_F(GroupTest, ALambWithAReasonAndNoLeavingDateHasGone)
{
    female("ABAB000320");
    lamb("ABAB000320", ago(60), 2, "", ago(10), "1");
    lamb("ABAB000320", ago(60), 2, "", "", "1");
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Cubiertas 1 ovejas");
    run<TFrmCubLotesOrdeno>({{"oPartoDesde", QString::fromStdString(ago(90))},
                             {"oPartoHasta", kHoy},
                             {"oBajaDesde", QString::fromStdString(ago(20))},
                             {"oBajaHasta", kHoy}});
    msgs.verify();
    EXPECT_EQ(covered(), (std::set<std::string>{"ABAB000320"}));
}

TEST_F(GroupTest, AnEweInMilkWhoseLambLeftWithoutDateIsCovered)
{
    female("ABAB000620"); // no controls: dry by her records, so her litter decides
    lamb("ABAB000620", ago(60), 2, "", ago(10), "1");
    lamb("ABAB000620", ago(60), 2, "", "", "1");
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Cubiertas 1 ovejas");
    run<TFrmCubLotesEnOrdeno>({});
    msgs.verify();
    EXPECT_EQ(covered(), (std::set<std::string>{"ABAB000620"}));
}

// ------------------------------------------------------------------ mothers with a lamb

TEST_F(GroupTest, MothersWithALamb)
{
    lamb("ABAB000401", ago(30), 1, "AMAMANTA:ABAB000402"); // her only lamb fostered out
    lamb("ABAB000402", ago(30), 1, "", ago(10), "1");      // her own gone, nursing 401's
    lamb("ABAB000403", ago(30), 1);                        // with her lamb
    lamb("ABAB000404", ago(30), 1, "", ago(10), "1");      // lamb sold
    lamb("ABAB000405", ago(200), 1);                       // lambed before the window
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Cubiertas 2 ovejas");
    run<TFrmCubLotesConCord>({});
    msgs.verify();
    EXPECT_EQ(covered(), (std::set<std::string>{"ABAB000402", "ABAB000403"}));
}

// ------------------------------------------------------------------ dry ewes and ewes in milk

TEST_F(GroupTest, DryEwes)
{
    struct Case {
        const char* ewe;
        int prenadaDias; // a pregnancy diagnosis that many days ago (0: none)
        const char* texto;
        bool covered;
    };
    const Case cases[] = {
        {"ABAB000501", 119, "PREÑADA", false}, {"ABAB000502", 120, "PREÑADA", true},
        {"ABAB000503", 30, "Preñada", false},  {"ABAB000504", 30, "preñada 2", false},
        {"ABAB000505", 30, "VACÍA", true},
    };
    for (const Case& c : cases) {
        female(c.ewe);
        treatment(c.ewe, ago(c.prenadaDias), c.texto);
    }
    female("ABAB000506");
    lamb("ABAB000506", ago(100), 1);                         // a lamb at foot
    female("ABAB000507");
    lamb("ABAB000507", ago(100), 1, "amamanta:ABAB000508");  // her lamb fostered out: dry
    female("ABAB000508");                                    // nursing it
    female("ABAB000509");
    put("rcontrol.dat", "rcontrol.ind", {{"Identific", "ABAB000509"}, {"FPARTO", ago(200)}, {"SECADO", ago(20)}});
    put("fundacio.dat", "fundacio.ind", {{"Codigo", "ABAB000502"}}); // in two registers: once
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Cubiertas 6 ovejas");
    run<TFrmCubLotesSecas>({});
    msgs.verify();
    std::set<std::string> expected{"ABAB000101", "ABAB000102", "ABAB000103", "ABAB000507"};
    for (const Case& c : cases)
        if (c.covered) expected.insert(c.ewe);
    EXPECT_EQ(covered(), expected);
}

TEST_F(GroupTest, EwesInMilk)
{
    female("ABAB000601");
    put("rcontrol.dat", "rcontrol.ind", {{"Identific", "ABAB000601"}, {"FPARTO", ago(60)}}); // milking
    female("ABAB000602");
    put("rcontrol.dat", "rcontrol.ind", {{"Identific", "ABAB000602"}, {"FPARTO", ago(200)}, {"SECADO", ago(20)}});
    female("ABAB000603");                                    // no controls, but her litter weaned
    lamb("ABAB000603", ago(60), 1, "", ago(10), "1");
    // The history reaches 730 days back: a lactation begun on its first day and dried off makes
    // her dry; one begun the day before is out of it, and she milks by her records.
    female("ABAB000604");
    put("rcontrol.dat", "rcontrol.ind", {{"Identific", "ABAB000604"}, {"FPARTO", ago(729)}, {"SECADO", ago(600)}});
    female("ABAB000605");
    put("rcontrol.dat", "rcontrol.ind", {{"Identific", "ABAB000605"}, {"FPARTO", ago(730)}, {"SECADO", ago(600)}});
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Cubiertas 3 ovejas");
    run<TFrmCubLotesEnOrdeno>({});
    msgs.verify();
    EXPECT_EQ(covered(), (std::set<std::string>{"ABAB000601", "ABAB000603", "ABAB000605"}));
}

} // namespace FILE_LOCAL
} // namespace

namespace {
namespace FILE_LOCAL {

// The fields of each group covering stand in one column, right of the widest label, and the
// window holds them.
TEST_F(GroupTest, TheFieldsStandInOneColumn)
{
    const auto check = [](kit::TForm& f) {
        std::set<int> columnas;
        int derecha = 0;
        for (QWidget* w : f.findChildren<QWidget*>()) {
            if (w->parentWidget() != &f || (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w))) continue;
            columnas.insert(w->x());
            derecha = std::max(derecha, w->geometry().right());
        }
        ASSERT_FALSE(columnas.empty());
        EXPECT_EQ(columnas.size(), 1u) << f.windowTitle().toStdString();
        for (QLabel* l : f.findChildren<QLabel*>()) {
            if (l->parentWidget() == &f && !l->text().isEmpty()) {
                EXPECT_LT(l->x() + l->sizeHint().width(), *columnas.begin()) << l->text().toStdString();
            }
        }
        EXPECT_LE(derecha, f.width()) << f.windowTitle().toStdString();
    };
    check(*open<TFrmCubLotesOrdeno>());
    check(*open<TFrmCubLotesNoParidas>());
    check(*open<TFrmCubTrata>());
    check(*open<TFrmCubVuelta>());
}

} // namespace FILE_LOCAL
} // namespace
