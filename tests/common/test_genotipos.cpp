// The genotype codes of CodGenot.dat, their marks, and the genotype filter's check and match.

#include "registros_fixture.h"

#include "common/Genotipos.h"
#include "kit/DbfDataSet.h"

#include <QFile>

using namespace registros_test;

namespace {

// Built once on first call and shared by every test: a 7-character GENOTIPO field, a 1-character
// MACHOVEND field, and one index tag named Genotipo.
const Tabla& codGenot()
{
    static const Tabla t{"CodGenot.dat", "CodGenot.ind", {{"GENOTIPO", 'C', 7, 0}, {"MACHOVEND", 'C', 1, 0}},
                         {tag("Genotipo", "Genotipo")}};
    return t;
}

class GenotiposTest : public RegistrosTest {};

TEST_F(GenotiposTest, LoadsEveryCodeOnceInCodeOrderUnmarked)
{
    // A blank code and a duplicate ARR/ARR: the expected result drops the blank, keeps one ARR/ARR
    // and sorts by code, with each mark a single blank.
    makeTable(codGenot(), {{{"GENOTIPO", "ARR/ARR"}},
                           {{"GENOTIPO", "ARQ/VRQ"}},
                           {{"GENOTIPO", ""}},
                           {{"GENOTIPO", "ARQ/ARR"}},
                           {{"GENOTIPO", "ARR/ARR"}}});
    kit::ScriptedMessages msgs;
    const MarkRows rows = loadGenotypes();
    const MarkRows expected{{"ARQ/ARR", " "}, {"ARQ/VRQ", " "}, {"ARR/ARR", " "}};
    EXPECT_EQ(rows, expected);

    // Rows 0 and 2 are marked, so only their codes come back, in row order; with no marks the
    // result is empty.
    MarkRows marked = rows;
    marked[0].second = QStringLiteral("Si");
    marked[2].second = QStringLiteral("Si");
    EXPECT_EQ(markedGenotypes(marked), (QStringList{"ARQ/ARR", "ARR/ARR"}));
    EXPECT_TRUE(markedGenotypes(rows).isEmpty());
}

TEST_F(GenotiposTest, AFarmWithoutTheTableIsToldWhatIsMissingWhenACodeIsTyped)
{
    // No table is made here, so the farm folder has no CodGenot.dat.
    kit::ScriptedMessages msgs;
    // Loading says nothing: a report without a genotype filter needs no table.
    EXPECT_TRUE(loadGenotypes().empty());
    EXPECT_TRUE(msgs.records().empty());
    // An empty filter passes without any codes loaded.
    EXPECT_TRUE(TestGenotipo(QString(), {}));
    // A typed code names the missing table and where it comes from, not a wrong code.
    msgs.expectError(QStringLiteral("Faltan los registros de la asociación: CodGenot.dat.\n"
                                    "Se traen con Varios > Importar datos > Datos de Zolta."));
    EXPECT_FALSE(TestGenotipo(QStringLiteral("ARR"), {}));
    msgs.verify();
}

// The association's table without its index (delivered so, or lost): the index is built again
// and the codes are sought as with it.
TEST_F(GenotiposTest, ATableWithoutItsIndexGetsItBack)
{
    makeTable(codGenot(), {{{"GENOTIPO", "ARR/ARR"}}, {{"GENOTIPO", "ARQ/VRQ"}}});
    // Deleting the index right after makeTable leaves the table without it.
    ASSERT_TRUE(QFile::remove(QStringLiteral("CodGenot.ind")));
    kit::ScriptedMessages msgs;
    QObject owner;
    kit::TDbfDataSet* codigos = openGenotypeCodes(&owner);
    ASSERT_NE(codigos, nullptr);
    EXPECT_TRUE(msgs.records().empty());
    EXPECT_TRUE(QFile::exists(QStringLiteral("CodGenot.ind")));
    EXPECT_TRUE(codigos->seek(kit::DbfKey(QStringLiteral("ARQ/VRQ"))));
    // Trimmed so that field padding plays no part in the comparison.
    EXPECT_EQ(codigos->getString(QStringLiteral("Genotipo")).trimmed(), "ARQ/VRQ");
    EXPECT_FALSE(codigos->seek(kit::DbfKey(QStringLiteral("VRQ/VRQ"))));
}

TEST_F(GenotiposTest, FilterIsACodeOrAThreeLetterPartOfOne)
{
    // ARR/ARR is marked, yet every case below is judged against all three codes.
    const MarkRows codes{{"ARQ/ARR", " "}, {"ARQ/VRQ", " "}, {"ARR/ARR", "Si"}};
    const struct {
        const char* typed;
        bool valid;
    } cases[] = {
        {"", true},         {"   ", true},      {"ARR/ARR", true},  {"ARQ/VRQ  ", true}, {"VRQ", true},
        {"Q/A", true},      {"ARR/VRQ", false}, {"XYZ", false},     {"AR", false},       {"ARR/", false},
        {"ARR/AR", false},  {"ARQ/ARRX", false},
    };
    // A full code passes even with trailing blanks, and exactly three characters pass when found
    // anywhere in a code, as "Q/A" is in ARQ/ARR. "AR", "ARR/" and "ARQ/ARRX" fail, and so does
    // ARR/VRQ, which is not in the list. Each case gets its own message script so that
    // expectations do not carry over.
    for (const auto& c : cases) {
        kit::ScriptedMessages msgs;
        if (!c.valid) msgs.expectError(QStringLiteral("Código de genotipo no válido"));
        EXPECT_EQ(TestGenotipo(QString::fromUtf8(c.typed), codes), c.valid) << c.typed;
        msgs.verify();
        if (c.valid) {
            EXPECT_TRUE(msgs.records().empty()) << c.typed;
        }
    }
}

TEST_F(GenotiposTest, GenotypeMatchesThreeLettersAnywhereAndACodeAtTheStart)
{
    const struct {
        const char* genotipo;
        const char* filtro;
        bool passes;
    } cases[] = {
        {"ARQ/VRQ", "", true},         {"", "", true},
        {"ARQ/VRQ", "VRQ", true},      {"ARQ/VRQ", "ARR", false},   {"", "ARR", false},
        {"ARQ/VRQ", "ARQ/VRQ", true},  {"ARQ/VRQ", "ARQ/ARR", false},
    };
    // An empty filter passes any genotype, an empty one included; a three-letter filter must occur
    // in the genotype, and a full code must match it.
    for (const auto& c : cases)
        EXPECT_EQ(genotypeMatches(QString::fromUtf8(c.genotipo), QString::fromUtf8(c.filtro)), c.passes)
            << c.genotipo << " / " << c.filtro;
}

} // namespace
