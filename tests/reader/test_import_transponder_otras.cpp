// Readings of a non-registered ewe whose transponder also stands in the bolus-header table with
// a header and no animal (the special transponders given by the re-identification screen).

#include "reader_fixture.h"

#include "common/Bolo2Zolta.h"
#include "common/Codigos.h"
#include "kit/CdxDataSource.h"
#include "reader/ImportMt.h"

using namespace reader_test;

namespace {

// SetUp places this transponder both in Otras, for ewe ABAB000555, and in Equivale with a header
// and no animal.
const char* const kBoloEspecial = "9410000000000555";

class SpecialTransponderTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        // Every test here runs with lCruce set to true.
        kit::AppData().set(QStringLiteral("lCruce"), true);
        // The Otras table is made for these tests and holds the one special ewe.
        makeCatalogTable("Otras.dat", "Otras.ind", "OTRAS", ESTRUCTURA("Otras"));
        append("Otras.dat", "Otras.ind", {{"Identific", "ABAB000555"}, {"Sexo", "H"}, {"Bolo", kBoloEspecial}});
        append("Equivale.dat", "Equivale.ind", {{"Bolo", kBoloEspecial}, {"Cabecera", "9410000"}});
    }
};

TEST_F(SpecialTransponderTest, AHeaderOnlyRecordDoesNotHideTheEwe)
{
    kit::ScriptedMessages msgs;
    deliver("lector.TXT", QByteArray("[T|") + kBoloEspecial + "|15032024|08:00|01]\r\n[T|" + kBoloOveja +
                              "|15032024|08:00|01]\r\n");
    // Both treatment lines import. The Equivale row holding only a header does not keep the
    // special transponder from reaching its ewe in Otras.
    msgs.expect("MSGAVISO", "Importados datos de 2 tratamientos");
    msgs.expect("MSGAVISO", "Proceso de importación terminado").containing();
    IMPORTARMOVITAG();
    EXPECT_TRUE(msgs.allMet());
    EXPECT_EQ(rows("Tratamie.dat", {"Ident", "Tratamien"}),
              (std::vector<std::string>{"ABAB000555 VACUNA", "ABAB000101 VACUNA"}));
}

// The typed treatment file of the third reader model seeks the ewe through the same lookup.
TEST_F(SpecialTransponderTest, TheTypedReaderFilesFindTheEweToo)
{
    // MoviDef 3 selects the typed reader files that IMPORTARORLIX reads.
    SAVECNFPRG(QStringLiteral("MoviDef"), QStringLiteral("3"));
    // The file starts with XFT and a header line, before the reading in brackets.
    deliver("t.TXT", QByteArray("XFT\r\ncabecera\r\n[") + kBoloEspecial + "|15032024|08:00|01]\r\n");
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Importados datos de 1 tratamientos").containing();
    IMPORTARORLIX();
    EXPECT_EQ(rows("Tratamie.dat", {"Ident", "Tratamien"}), (std::vector<std::string>{"ABAB000555 VACUNA"}));
}

TEST_F(SpecialTransponderTest, TheScreensLookupGoesOnToTheNonRegisteredEwes)
{
    TDbfRegistros registros;
    QObject owner;
    kit::TCdxDataSource source(&owner);
    // The genealogy, Equivale and Otras tables are opened into TDbfRegistros, which the lookup is
    // built from.
    registros.oDbfGenealo = source.openTable(QStringLiteral("G"), QStringLiteral("Genealo.dat"), QStringLiteral("Genealo.ind"), true);
    registros.oDbfEquivale =
        source.openTable(QStringLiteral("E"), QStringLiteral("Equivale.dat"), QStringLiteral("Equivale.ind"), true);
    registros.oDbfOtras = source.openTable(QStringLiteral("O"), QStringLiteral("Otras.dat"), QStringLiteral("Otras.ind"), true);
    TBolo2Zolta lookup(registros);
    // Busca's result is trimmed, so only the identifier is compared.
    EXPECT_EQ(lookup.Busca(QLatin1String(kBoloEspecial)).trimmed(), "ABAB000555");
    // An ordinary transponder is still found among the registered ewes.
    EXPECT_EQ(lookup.Busca(QLatin1String(kBoloOveja)).trimmed(), "ABAB000101");
}

} // namespace
