// The registers' lists of species and reasons, the census balance rule and the look-up of a
// certification of the individual register.

#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"

#include "libros_fixture.h"

using namespace libros_test;

namespace {

TEST(Listas, LettersGiveTheirTextsAndUnknownOnesNothing)
{
    using namespace farmbooks;
    // RAZAESPECIE maps a species letter to its name, and a letter it does not know, such as "B",
    // gives an empty string.
    EXPECT_EQ(RAZAESPECIE(QStringLiteral("C")), QStringLiteral("Caprino"));
    EXPECT_EQ(RAZAESPECIE(QStringLiteral("O")), QStringLiteral("Ovino"));
    EXPECT_EQ(RAZAESPECIE(QStringLiteral("B")), QString());
    struct Case {
        const char* letra;
        bool lotes;
        const char* texto;
    };
    // CENSOMOVIMIENTO takes the reason letter and whether the batch book asks. "C" has a text only
    // when the flag is true, "X" has none either way, and the lowercase "v" is a letter of its own
    // with its own text.
    for (const Case& c : {Case{"A", false, "Apertura del libro"}, Case{"R", false, "Recría"}, Case{"v", false, "Venta corderos"},
                          Case{"C", true, "Control por lotes, salida"}, Case{"C", false, ""}, Case{"X", true, ""}})
        EXPECT_EQ(CENSOMOVIMIENTO(QString::fromUtf8(c.letra), c.lotes), QString::fromUtf8(c.texto)) << c.letra;
    // The batch book has no births nor replacements.
    EXPECT_EQ(CENSOMOVIMIENTOLOTES(QStringLiteral("N")), QString());
    EXPECT_EQ(CENSOMOVIMIENTOLOTES(QStringLiteral("S")), QStringLiteral("Salida"));
    // Called with no letter, CENSOMOVIMIENTOLOTES returns the batch book's whole list, which holds
    // five reasons.
    EXPECT_EQ(CENSOMOVIMIENTOLOTES().size(), 5);
}

TEST(Balance, EachReasonMovesTheCensusByTheSetting)
{
    struct Case {
        const char* motivo;
        bool sumaRecria;
        double despues;
    };
    // Each case starts at a census of 100 and moves 3 animals. "AN" adds 3 only when births are
    // not counted as replacements, giving 103 or 100. "VR" adds only when they are, giving 100 or
    // 103. "VV" leaves 100 either way. "AE" and "AA" add 3, and "BS" and "BC" take 3 off, giving
    // 97.
    const std::vector<Case> cases{
        {"AN", false, 103}, {"AN", true, 100}, {"AE", true, 103}, {"AA", false, 103}, {"VR", false, 100},
        {"VR", true, 103},  {"VV", false, 100}, {"VV", true, 100}, {"BS", false, 97}, {"BC", true, 97},
    };
    for (const Case& c : cases)
        EXPECT_EQ(farmbooks::UpdateBalance(100, QString::fromLatin1(c.motivo), 3, c.sumaRecria), c.despues)
            << c.motivo << " suma recría " << c.sumaRecria;
}

class Diligenciado : public LibrosTest {};

TEST_F(Diligenciado, OnlyTheSpeciesOwnCertificationFromTheDateOnCounts)
{
    // The ovine certification is dated before the ovine entry, and a caprine certification comes
    // later. A query for ovine from a date after the ovine certification finds nothing, and one
    // from an earlier date returns it. The caprine certification is never returned for ovine.
    anota(Libro::AltasyBajas, {{"Tipo", "O"}, {"Fecha", dia(2).toStdString()}, {"Documento", "Diligenciado"}, {"Hoja", "1"}, {"Linea", "99"}});
    anota(Libro::AltasyBajas, {{"Tipo", "O"}, {"Fecha", dia(6).toStdString()}, {"Motivo", "AE"}, {"Cantidad", "2"}, {"Hoja", "2"}, {"Linea", "1"}});
    anota(Libro::AltasyBajas, {{"Tipo", "C"}, {"Fecha", dia(20).toStdString()}, {"Documento", "Diligenciado"}, {"Hoja", "4"}, {"Linea", "99"}});
    kit::TForm owner;
    auto* source = new kit::TCdxDataSource(&owner);
    const auto& def = farmbooks::LIBRODEF(Libro::AltasyBajas);
    kit::TDbfDataSet* ds = source->openTable(QStringLiteral("oDbf"), farmbooks::libroFichero(def), farmbooks::libroIndice(def), true);
    // The table is put on a known order and record so the test can check that the look-up leaves
    // both as they were.
    ds->setOrder(QStringLiteral("Hoja"));
    ds->goBottom();
    const uint32_t at = ds->recNo();
    EXPECT_EQ(farmbooks::ESTADILIGENCIADO(*ds, QStringLiteral("O"), xbase::Date::fromYmd(2024, 3, 4)), QString());
    EXPECT_EQ(farmbooks::ESTADILIGENCIADO(*ds, QStringLiteral("O"), xbase::Date::fromYmd(2024, 3, 1)), dia(2));
    EXPECT_EQ(farmbooks::ESTADILIGENCIADO(*ds, QStringLiteral("C"), xbase::Date::fromYmd(2024, 3, 4)), dia(20));
    EXPECT_EQ(ds->orderName().toUpper(), QStringLiteral("HOJA"));
    EXPECT_EQ(ds->recNo(), at);
}

} // namespace
