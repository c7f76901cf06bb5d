// The genetic value of an animal: evaluation records, register values and the pedigree index,
// one table of animals on one small flock read in turn by one object, as a screen reads them.

#include "register_fixture.h"

#include "register/ValorGenetico.h"


namespace {

using namespace register_test;

class ValorGeneticoTest : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        // The register's MGE comes with the association's newer packages only.
        makeTable("GENEALO", {{"Mge", 'N', 6, 2}});
        makeTable("AUXILIAR");
        makeTable("BAJAS");
        makeTable("VGLECHE");
        makeTable("VGCARNE");
        addRecords("GENEALO", {
            {{"Identific", "ABAB000001"}, {"Sexo", "H"}, {"ValorGenet", "25"}},
            {{"Identific", "ABAB000002"}, {"Sexo", "H"}, {"ValorGenet", "7.5"}, {"AnnoVG", "19"}, {"Estrellas", "1"}, {"Mge", "1.5"}},
            {{"Identific", "ABAB000003"}, {"Sexo", "H"}, {"ValorGenet", "4"}, {"AnnoVG", "5"}},
            {{"Identific", "ABAB000010"}, {"Sexo", "M"}, {"Cubricion", "M"}, {"Padre", "ABAB900001"}, {"Madre", "ABAB800001"}, {"Estrellas", "2"}},
            {{"Identific", "ABAB000011"}, {"Sexo", "M"}, {"Cubricion", "I"}, {"Padre", "ABAB900001"}, {"Madre", "ABAB800001"}},
            {{"Identific", "ABAB000012"}, {"Sexo", "M"}, {"Cubricion", "I"}, {"Padre", "ABAB000002"}, {"Madre", "ABAB000003"}},
            {{"Identific", "ABAB000013"}, {"Sexo", "M"}, {"ValorGenet", "9"}, {"AnnoVG", "18"}, {"Cubricion", "I"}, {"Padre", "ABAB900001"}},
            {{"Identific", "ABAB000014"}, {"Sexo", "M"}, {"ValorGenet", "9"}, {"AnnoVG", "18"}, {"IndicePed", "I"}, {"Cubricion", "I"}, {"Padre", "ABAB900001"}},
            {{"Identific", "ABAB000020"}, {"Sexo", "H"}, {"ValorGenet", "40"}, {"AnnoVG", "17"}},
            {{"Identific", "ABAB000021"}, {"Sexo", "H"}},
            {{"Identific", "ABAB000022"}, {"Sexo", "H"}},
            {{"Identific", "ABAB800001"}, {"Sexo", "H"}},
            {{"Identific", "ABAB900001"}, {"Sexo", "M"}},
        });
        // Each register's first animal is another: the screen does not stand on the one asked.
        addRecord("AUXILIAR", {{"Codigo", "ABAB400001"}});
        addRecord("AUXILIAR", {{"Codigo", "ABAB500001"}, {"ValorGenet", "3"}, {"Estrellas", "2"}});
        addRecord("BAJAS", {{"Identific", "ABAB600001"}, {"Sexo", "H"}});
        addRecord("BAJAS", {{"Identific", "ABAB700001"}, {"Sexo", "M"}, {"Cubricion", "I"}, {"Padre", "ABAB900001"}, {"Madre", "ABAB800001"}});
        addRecords("VGLECHE", {
            {{"Identific", "ABAB000020"}, {"Fecha", "01/06/18"}, {"Global", "30"}},
            {{"Identific", "ABAB000020"}, {"Fecha", "01/06/20"}, {"Global", "0"}, {"Estrellas", "3"}},
            {{"Identific", "ABAB000021"}, {"Fecha", "01/06/21"}, {"Global", "11"}},
            {{"Identific", "ABAB000021"}, {"Fecha", "01/06/21"}, {"Global", "12"}},
            {{"Identific", "ABAB000022"}, {"Fecha", "15/03/19"}, {"Global", "1234.5"}, {"Estrellas", "2"}, {"EstrellasR", "3"}, {"DecilR", "4"}, {"Partos", "3"}, {"Precision", "0.55"}},
            {{"Identific", "ABAB000022"}, {"Fecha", "15/03/17"}, {"Global", "99"}},
            {{"Identific", "ABAB800001"}, {"Fecha", "01/01/22"}, {"Global", "10"}},
            {{"Identific", "ABAB900001"}, {"Fecha", "01/01/22"}, {"Global", "20"}},
        });
        addRecords("VGCARNE", {
            {{"Identific", "ABAB800001"}, {"Fecha", "01/01/22"}, {"Global", "6"}},
            {{"Identific", "ABAB900001"}, {"Fecha", "01/01/22"}, {"Global", "8"}},
        });
        // A deleted evaluation, the newest of its animal, counts neither way.
        addRecord("VGLECHE", {{"Identific", "ABAB000022"}, {"Fecha", "01/01/23"}, {"Global", "77"}});
        {
            auto vg = xbase::WorkArea::open(FILEDAT("VGLECHE").cFileDat, {true, false, {}});
            ASSERT_TRUE(vg->goTo(vg->table().recordCount()));
            ASSERT_TRUE(vg->lockRecord());
            vg->deleteRecord();
            vg->commit();
            vg->unlockAll();
        }
        genealo_ = open("oDbfGenealo", "GENEALO");
        open("oDbfAuxiliar", "AUXILIAR");
        open("oDbfBajas", "BAJAS");
        open("oDbfVgLeche", "VGLECHE");
        open("oDbfVGCarne", "VGCARNE"); // the record viewer's spelling
        vg_.New(form_.get());
    }

    kit::TDbfDataSet* genealo_ = nullptr;
    TValorGenetico vg_;
};

TEST_F(ValorGeneticoTest, ValueOfEachKindOfAnimal)
{
    struct Case {
        const char* code;
        const char* tipo;
        const char* at; // the genealogy record the screen stands on
        const char* cVg;
        const char* cAnnoVg;
        const char* cIndPed;
        const char* cEstrellas;
        double nVg;
        bool lAntiguo;
        bool lIP;
        const char* dFecha;
        const char* cMge = "";
    };
    const char* elsewhere = "ABAB000001";
    const Case cases[] = {
        // evaluation records
        {"ABAB000022", "L", elsewhere, "1.234,50", "19", "", "**", 1234.5, false, false, "15/03/19"},
        {"ABAB000021", "L", elsewhere, "11,00", "21", "", "", 11, false, false, "01/06/21"},
        // a newest evaluation of 0 hides the older one and the register's value
        {"ABAB000020", "L", elsewhere, "", "", "", "", 0, false, false, ""},
        {"ABAB000020", "L", "ABAB000020", "", "", "", "", 0, false, false, ""},
        // register values, right after an evaluated animal: no evaluation date is left over
        {"ABAB000022", "L", elsewhere, "1.234,50", "19", "", "**", 1234.5, false, false, "15/03/19"},
        {"ABAB000002", "L", elsewhere, "7,50", "19", "", "*", 7.5, true, false, "", "1,50"},
        {"ABAB000003", "L", "ABAB000003", "4,00", "05", "", "", 4, true, false, ""},
        {"ABAB000001", "L", "ABAB000001", "", "", "", "", 25, true, false, ""},
        {"ABAB500001", "L", elsewhere, "", "", "", "**", 3, true, false, ""},
        // pedigree index: the natural-mating sire does not count, the inseminating one does
        {"ABAB000010", "L", elsewhere, "5,00", "", "I", "**", 5, true, true, ""},
        {"ABAB000011", "L", "ABAB000011", "15,00", "", "I", "", 15, true, true, ""},
        {"ABAB700001", "L", elsewhere, "15,00", "", "I", "", 15, true, true, ""},
        // parents with register values only give no index, and wipe the register's text
        {"ABAB000012", "L", elsewhere, "", "", "", "", 0, true, false, ""},
        // a male's register value stands unless it is marked as a pedigree index
        {"ABAB000013", "L", elsewhere, "9,00", "18", "", "", 9, true, false, ""},
        {"ABAB000014", "L", elsewhere, "10,00", "", "I", "", 10, true, true, ""},
        // meat: evaluation records, else a pedigree index for the male the screen stands on
        {"ABAB900001", "C", elsewhere, "8,00", "22", "", "", 8, false, false, "01/01/22"},
        {"ABAB000001", "C", "ABAB000001", "", "", "", "", 0, true, false, ""},
        {"ABAB000011", "C", "ABAB000011", "7,00", "", "I", "", 7, true, true, ""},
        {"ABAB000011", "C", elsewhere, "", "", "", "", 0, true, false, ""},
        // no code
        {"", "L", elsewhere, "", "", "", "", 0, false, false, ""},
        {"   ", "C", elsewhere, "", "", "", "", 0, false, false, ""},
    };
    // Sought animal by animal, then with the evaluation table read once as a report reads it,
    // then with the registers read once too.
    for (const int leidas : {0, 1, 2})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.tipo + (leidas == 1 ? " evaluations read once" : leidas == 2 ? " all read once" : ""));
        ASSERT_TRUE(genealo_->seek(kit::DbfKey(QLatin1String(c.at))));
        const uint32_t before = genealo_->recNo();
        if (leidas > 0) vg_.LeeEvaluaciones(QLatin1String(c.tipo));
        vg_.LeeRegistros(leidas == 2 ? 1000 : 0);
        vg_.GetDatos(QLatin1String(c.code), QLatin1String(c.tipo));
        EXPECT_EQ(vg_.cVg, QLatin1String(c.cVg));
        EXPECT_EQ(vg_.cAnnoVg, QLatin1String(c.cAnnoVg));
        EXPECT_EQ(vg_.cIndPed, QLatin1String(c.cIndPed));
        EXPECT_EQ(vg_.cEstrellas, QLatin1String(c.cEstrellas));
        EXPECT_EQ(vg_.nEstrellas, int(qstrlen(c.cEstrellas)));
        EXPECT_DOUBLE_EQ(vg_.nVg, c.nVg);
        EXPECT_EQ(vg_.lAntiguo, c.lAntiguo);
        EXPECT_EQ(vg_.lIP, c.lIP);
        EXPECT_EQ(vg_.cMge, QLatin1String(c.cMge));
        EXPECT_EQ(vg_.dFecha, kit::textToDate(QLatin1String(c.dFecha)));
        EXPECT_EQ(vg_.cTipo, QLatin1String(c.tipo));
        // the lookups never move the screen's genealogy record
        EXPECT_EQ(genealo_->recNo(), before);
    }
}

TEST_F(ValorGeneticoTest, EvaluationFiguresReadOnceAndForgottenByNew)
{
    vg_.LeeEvaluaciones(QStringLiteral("L"));
    vg_.GetDatos(QStringLiteral("ABAB000022"), QStringLiteral("L"));
    EXPECT_DOUBLE_EQ(vg_.nDecil, 4);
    EXPECT_DOUBLE_EQ(vg_.nPartos, 3);
    EXPECT_DOUBLE_EQ(vg_.nPrecision, 0.55);
    // A record added after the read is seen once New() has forgotten the read.
    addRecord("VGLECHE", {{"Identific", "ABAB000022"}, {"Fecha", "01/01/24"}, {"Global", "55"}});
    vg_.GetDatos(QStringLiteral("ABAB000022"), QStringLiteral("L"));
    EXPECT_DOUBLE_EQ(vg_.nVg, 1234.5);
    vg_.New();
    vg_.GetDatos(QStringLiteral("ABAB000022"), QStringLiteral("L"));
    EXPECT_DOUBLE_EQ(vg_.nVg, 55);
}

TEST_F(ValorGeneticoTest, EvaluationFiguresAndTheRecordLeftCurrent)
{
    vg_.GetDatos(QStringLiteral("ABAB000022"), QStringLiteral("L"));
    EXPECT_DOUBLE_EQ(vg_.nDecil, 4);
    EXPECT_DOUBLE_EQ(vg_.nPartos, 3);
    EXPECT_DOUBLE_EQ(vg_.nPrecision, 0.55);
    // callers read the record's other fields after the call
    EXPECT_DOUBLE_EQ(vg_.oDbfVgLeche->getNumber(QStringLiteral("Global")), 1234.5);
    vg_.GetDatos(QStringLiteral("ABAB000002"), QStringLiteral("L"));
    EXPECT_EQ(vg_.nDecil + vg_.nPartos + vg_.nPrecision, 0);
}

TEST_F(ValorGeneticoTest, GoLastVgTakesTheFullCodeOnly)
{
    struct Case {
        const char* code;
        const char* tipo;
        bool found;
        double global; // of the record it stands on
    };
    const Case cases[] = {
        {"ABAB000022", "L", true, 1234.5},
        {"ABAB000021", "L", true, 11},
        {"ABAB900001", "C", true, 8},
        {"ABAB00002", "L", false, 0},
        {"ABAB000022", "C", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.tipo);
        EXPECT_EQ(vg_.GoLastVg(QLatin1String(c.code), QLatin1String(c.tipo)), c.found);
        kit::TDbfDataSet* ds = *c.tipo == 'L' ? vg_.oDbfVgLeche.data() : vg_.oDbfVgCarne.data();
        if (c.found) {
            EXPECT_DOUBLE_EQ(ds->getNumber(QStringLiteral("Global")), c.global);
        }
    }
}

TEST_F(ValorGeneticoTest, WithoutDataSetsNothingIsFound)
{
    TValorGenetico bare;
    bare.New();
    bare.GetDatos(QStringLiteral("ABAB000022"), QStringLiteral("L"));
    EXPECT_TRUE(bare.lAntiguo);
    EXPECT_EQ(bare.cVg, QString());
    EXPECT_FALSE(bare.GoLastVg(QStringLiteral("ABAB000022"), QStringLiteral("L")));
}

TEST(GetEstrellasVg, StarsFromTheTwoFigures)
{
    const int cases[][3] = {{3, 0, 3}, {2, 3, 2}, {1, 2, 2}, {0, 1, 1}, {0, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(GETESTRELLASVG(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

} // namespace
