// The walk over a ewe's coverings that may have given a lambing: the breeding window's both
// ends, the pick of the first or last covering, and the three ways of comparing a sire.
#include "common/Cubriciones.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/DateText.h"
#include "kit/Form.h"
#include "xbase/workarea.h"

#include "../shell/workdir_fixture.h"

namespace {

// Each test runs on a new covering table with its index, and on a data source bound to the
// fixture's form, all built after the base setup.
class Coverings : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        makeTable();
        source_ = new kit::TCdxDataSource(&form_);
    }
    // The covering table as the catalog makes it.
    static void makeTable()
    {
        xbase::WorkArea::create("Cubricio.dat",
                                {{"PADRE", 'C', 10, 0}, {"MADRE", 'C', 10, 0}, {"FECHA", 'D', 8, 0}, {"TIPO", 'C', 1, 0}});
        auto area = xbase::WorkArea::open("Cubricio.dat", {false, false, ""});
        // The "Madre" order keys each ewe's coverings together and sorted by date text, so one
        // ewe's coverings can be walked in date order; "Padre" keys sire then ewe.
        area->createIndex("Cubricio.Ind", {{"Padre", "Padre+Madre", "", false, false},
                                           {"Madre", "Madre+Dtos( Fecha )", "", false, false}});
    }
    // Each call opens the table by itself and appends one record with the index open, so both
    // orders take it. The type defaults to "M".
    static void add(const char* madre, const char* padre, const char* fecha, const char* tipo = "M")
    {
        auto area = xbase::WorkArea::open("Cubricio.dat", {true, false, ""});
        area->openIndex("Cubricio.Ind");
        ASSERT_TRUE(area->append());
        area->putString("Madre", madre);
        area->putString("Padre", padre);
        area->putDate("Fecha", kit::textToDate(QString::fromLatin1(fecha)));
        area->putString("Tipo", tipo);
        area->commit();
        area->unlockAll();
    }
    // The table is opened through the data source under the alias "oDbfCub", together with its
    // index.
    kit::TDbfDataSet& coverings() { return *source_->openTable("oDbfCub", "Cubricio.dat", "Cubricio.Ind", true); }

    kit::TForm form_;
    kit::TCdxDataSource* source_ = nullptr;
};

// The dates are day/month/two-digit year. 155 days before 10/01/26 is 08/08/25, and 137 days
// before is 26/08/25, so the window runs from the 8th to the 26th of August.
const xbase::Date kParto = kit::textToDate(QStringLiteral("10/01/26"));

TEST_F(Coverings, OnlyCoveringsFrom155To137DaysBeforeTheLambingCount)
{
    struct Case {
        const char* fecha;
        bool inWindow;
    } cases[] = {{"07/08/25", false}, {"08/08/25", true}, {"26/08/25", true}, {"27/08/25", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fecha);
        // The table is rebuilt for every case, so only that case's two coverings are present.
        QDir().remove("Cubricio.dat");
        makeTable();
        add("ABAB000101", "ABAB900001", c.fecha, "I");
        add("ABAB000102", "ABAB900002", "15/08/25"); // another ewe's covering in the window
        kit::TDbfDataSet& ds = coverings();
        const TCubricionVentana w = CUBRICIONVENTANA(ds, "ABAB000101", kParto);
        EXPECT_EQ(w.lHay, c.inWindow);
        // A covering of this ewe that falls outside the window sets lCubiertaOtraFecha instead of
        // lHay.
        EXPECT_EQ(w.lCubiertaOtraFecha, !c.inWindow);
        EXPECT_EQ(w.cPadre, c.inWindow ? QStringLiteral("ABAB900001") : QString());
        if (c.inWindow) {
            EXPECT_EQ(w.cTipo, "I");
        }
        ds.close();
    }
}

TEST_F(Coverings, FirstOrLastOfTheWindowAndTheSireComparedWithIt)
{
    add("ABAB000101", "ABAB900001", "10/08/25");
    add("ABAB000101", "CDAB900002", "20/08/25");
    add("ABAB000101", "ABAB900009", "01/12/25"); // after the window
    kit::TDbfDataSet& ds = coverings();
    // The order is set to "Padre" before the calls so the final check can show that the call puts
    // it back.
    ds.setOrder("Padre");
    struct Case {
        EligeCubricion elige;
        const char* padre;
        ComparaPadre como;
        const char* elegido;
        bool coincide, alguno;
    } cases[] = {
        {EligeCubricion::Primera, "", ComparaPadre::Exacto, "ABAB900001", false, false},
        {EligeCubricion::Ultima, "", ComparaPadre::Exacto, "CDAB900002", false, false},
        {EligeCubricion::Primera, "ABAB900001", ComparaPadre::Exacto, "ABAB900001", true, true},
        {EligeCubricion::Primera, "ABAB900002", ComparaPadre::Exacto, "ABAB900001", false, false},
        {EligeCubricion::Primera, "ABAB900002", ComparaPadre::MismoAnimal, "ABAB900001", false, true},
        {EligeCubricion::Ultima, "ABAB900002", ComparaPadre::MismoAnimal, "CDAB900002", true, true},
        {EligeCubricion::Primera, "ABAB9000011", ComparaPadre::Prefijo, "ABAB900001", true, true},
        // The sire's own covering is taken past another ram's earlier one, or none at all.
        {EligeCubricion::PrimeraDelPadre, "CDAB900002", ComparaPadre::Exacto, "CDAB900002", true, true},
        {EligeCubricion::PrimeraDelPadre, "ABAB900009", ComparaPadre::Exacto, "", false, false},
    };
    // With MismoAnimal, "ABAB900002" agrees with "CDAB900002" but not with "ABAB900001". So when
    // the first covering is picked, lAlgunoCoincide is true while lCoincide is false. With
    // Prefijo, the covering's "ABAB900001" agrees with "ABAB9000011".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.padre) + " " + c.elegido);
        const TCubricionVentana w = CUBRICIONVENTANA(ds, "ABAB000101", kParto, c.elige, c.padre, c.como);
        EXPECT_EQ(w.cPadre, c.elegido);
        EXPECT_EQ(w.lCoincide, c.coincide);
        EXPECT_EQ(w.lAlgunoCoincide, c.alguno);
        // The last pick walks the whole window: the father assignment counts each covering.
        if (c.elige == EligeCubricion::Ultima) {
            // Only the two August coverings count. The December one lies past the window and is
            // not seen.
            EXPECT_EQ(w.nVistas, 2);
        }
    }
    EXPECT_EQ(ds.orderName().toUpper(), "PADRE") << "the caller's order is kept";
}

TEST(PadreCoincide, EmptyCoveringSireAgreesOnlyAsAPrefix)
{
    // An empty covering sire is a prefix of any sire, so it agrees only under Prefijo. An empty
    // sire to compare agrees with nothing.
    EXPECT_TRUE(PADRECOINCIDE("ABAB900001", "", ComparaPadre::Prefijo));
    EXPECT_FALSE(PADRECOINCIDE("ABAB900001", "", ComparaPadre::Exacto));
    EXPECT_FALSE(PADRECOINCIDE("ABAB900001", "", ComparaPadre::MismoAnimal));
    EXPECT_FALSE(PADRECOINCIDE("", "ABAB900001", ComparaPadre::Prefijo));
}

} // namespace
