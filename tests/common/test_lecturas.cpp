// The readings lines of the handheld readers, field by field.

#include "common/Lecturas.h"
#include "common/ModelosLector.h"

#include <gtest/gtest.h>

using namespace lecturas;

namespace {

// Builds the expected dates of the cases from year, month and day, so each one reads as the
// calendar date it stands for.
xbase::Date ymd(int y, int m, int d) { return xbase::Date::fromYmd(y, m, d); }

// splitReadingsLine must give a kind letter and the record after it, with or without the enclosing
// brackets. In "[T|B|x]]" both closing brackets are dropped, leaving "B|x". A kind outside P, C, T
// and L, a space instead of the bar, a lone "[P" and an empty line all give no value.
TEST(ReadingsLine, KindAndRecordWithOrWithoutBrackets)
{
    struct Case {
        const char* line;
        char kind; // 0: not a readings line
        const char* record;
    } cases[] = {
        {"[P|B|15032024]", 'P', "B|15032024"},
        {"C|B|15032024|08:00", 'C', "B|15032024|08:00"},
        {"[T|B|x]]", 'T', "B|x"},
        {"[L|B]", 'L', "B"},
        {"[X|B|1]", 0, ""},
        {"P B|1", 0, ""},
        {"[P", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        const auto l = splitReadingsLine(QString::fromLatin1(c.line));
        // An ASSERT rather than an EXPECT, so that a wrong presence stops the case before l is
        // dereferenced. The streamed line names the failing case.
        ASSERT_EQ(l.has_value(), c.kind != 0) << c.line;
        if (!l) continue;
        EXPECT_EQ(l->kind, QChar(c.kind)) << c.line;
        EXPECT_EQ(l->record, QString::fromLatin1(c.record)) << c.line;
    }
}

// bolo keeps the last 16 characters: a 23-character identification "A000001" followed by 16 digits
// gives just the 16 digits. Text shorter than 16 comes back whole.
TEST(ReadingsLine, TranspondersKeepTheirLast16Characters)
{
    EXPECT_EQ(bolo("A000001" "9410000000000101"), "9410000000000101"); // 23-character identification
    EXPECT_EQ(bolo("123"), "123");
}

// parseDate reads year-month-day under settings "", "0" and "1", and day-month-year under "2", "3"
// and "4". "20240315" under "2" would be day 20 of month 24, so it gives an empty Date. A length
// of 7, a letter inside or an empty text also give an empty Date.
TEST(ReadingsLine, DatesFollowTheReaderModel)
{
    struct Case {
        const char* movi;
        const char* text;
        xbase::Date date;
    } cases[] = {
        {"", "20240315", ymd(2024, 3, 15)},  {"0", "20240315", ymd(2024, 3, 15)},
        {"1", "20240315", ymd(2024, 3, 15)}, {"2", "15032024", ymd(2024, 3, 15)},
        {"3", "15032024", ymd(2024, 3, 15)}, {"4", "15032024", ymd(2024, 3, 15)},
        {"2", "20240315", xbase::Date()},    {"2", "1503202", xbase::Date()},
        {"2", "15o32024", xbase::Date()},    {"1", "", xbase::Date()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseDate(QString::fromLatin1(c.text), QString::fromLatin1(c.movi)), c.date) << c.movi << " " << c.text;
        // Only valid dates round-trip: formatDate under the same setting must give back the exact
        // text that was parsed.
        if (!c.date.empty()) {
            EXPECT_EQ(formatDate(c.date, QString::fromLatin1(c.movi)), QString::fromLatin1(c.text));
        }
    }
}

// parseParto takes up to three lamb pairs from fields 3 to 8, each a field and a sex code (1 male,
// 2 female). Then comes a letter for the dead lambs: N 0, U 1, D 2, T 3. The points follow only in
// an 11-field record. In a shorter record the last field is read as the letter, and an empty or
// blank last field gives no dead lambs.
TEST(ReadingsLine, LambingsCountLiveAndDeadLambsAndPoints)
{
    struct Case {
        const char* record;
        QStringList lambs; // field and sex "M"/"H"
        int dead;
        bool points;
        int puntos;
    } cases[] = {
        {"B|15032024|08:00|123|1|124|2||||5", {"123M", "124H"}, 0, true, 5},
        {"B|15032024|08:00|123|1|124|2|125|1|D|3", {"123M", "124H", "125M"}, 2, true, 3},
        {"B|15032024|08:00|||||||N", {}, 0, false, 0},         // abortion
        {"B|15032024|08:00|||||||U", {}, 1, false, 0},         // one dead lamb, no live one
        {"B|15032024|08:00|123|1|T", {"123M"}, 3, false, 0},   // short record, last field the letter
        {"B|15032024|08:00|123|1|", {"123M"}, 0, false, 0},    // an empty last field is no letter
        {"B|15032024|08:00|123|1| ", {"123M"}, 0, false, 0},
        {"B|15032024|08:00|N", {}, 0, false, 0},
    };
    for (const Case& c : cases) {
        const PartoLector p = parseParto(fields(QString::fromLatin1(c.record)));
        QStringList lambs;
        // Each lamb is folded into its field plus M or H, so the whole list compares in one
        // assertion.
        for (const CriaLector& l : p.crias) lambs << l.campo + (l.macho ? "M" : "H");
        EXPECT_EQ(lambs, c.lambs) << c.record;
        EXPECT_EQ(p.muertos, c.dead) << c.record;
        EXPECT_EQ(p.conPuntos, c.points) << c.record;
        EXPECT_EQ(p.puntos, c.puntos) << c.record;
        // aborto() must hold exactly when there are neither live nor dead lambs; the "U" record
        // has no live lamb but is no abortion.
        EXPECT_EQ(p.aborto(), c.lambs.isEmpty() && c.dead == 0) << c.record;
    }
}

// numProv prefixes the field with the lambing year's last digit under setting "1" (123 → 4123) and
// with its last two digits under "2" (123 → 24123). Settings "" and "0" leave the field alone. A
// 23-character transponder field gives its last six digits with no prefix, and cie its last 16; a
// short field has an empty cie.
TEST(ReadingsLine, LambNumbersTakeTheYearDigitsOfTheSetting)
{
    // The lambing date supplies the year digits, 2024 here.
    const xbase::Date parto = ymd(2024, 3, 15);
    struct Case {
        const char* campo;
        const char* setting;
        const char* num;
        const char* cie;
    } cases[] = {
        {"123", "", "123", ""},     {"123", "0", "123", ""},   {"123", "1", "4123", ""},
        {"123", "2", "24123", ""},  {"0123", "2", "240123", ""},
        {"123456", "2", "24123456", ""}, // too long: the import refuses it
        {"A000001" "9410000000123456", "2", "123456", "9410000000123456"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numProv(QString::fromLatin1(c.campo), parto, QString::fromLatin1(c.setting)), QString::fromLatin1(c.num))
            << c.campo << " " << c.setting;
        EXPECT_EQ(cie(QString::fromLatin1(c.campo)), QString::fromLatin1(c.cie));
    }
}

// In a seven-field covering the ram is field 3, the type field 4, the treatment field 5 and the
// remark field 6. In a 13-field record everything moves one field later and the treatment and
// remark stay empty. coveringTypeLetter maps 01, 02 and 03 to M, C and I, and anything else to
// empty.
TEST(ReadingsLine, CoveringsOfThirteenFieldsCarryTheRamOneFieldLater)
{
    const CubricionLector normal = parseCubricion(fields("B|15032024|08:00|77|02|05|3"));
    EXPECT_EQ(normal.macho, "77");
    EXPECT_EQ(normal.tipo, "02");
    EXPECT_EQ(normal.tratamiento, "05");
    EXPECT_EQ(normal.observa, "3");
    const CubricionLector largo = parseCubricion(fields("B|15032024|08:00|x|12|01|a|b|c|d|e|f|g"));
    EXPECT_EQ(largo.macho, "12");
    EXPECT_EQ(largo.tipo, "01");
    EXPECT_TRUE(largo.tratamiento.isEmpty());
    EXPECT_TRUE(largo.observa.isEmpty());
    EXPECT_EQ(coveringTypeLetter("01"), "M");
    EXPECT_EQ(coveringTypeLetter("02"), "C");
    EXPECT_EQ(coveringTypeLetter("03"), "I");
    EXPECT_EQ(coveringTypeLetter("04"), "");
    EXPECT_EQ(coveringTypeLetter(""), "");
}

// The cases show these rules for lambLeaving. Treatment "03" is a leaving with no reason, and
// one-digit codes 1, 2 and 4 are leavings with that code as reason. "05" is none. A 16-digit field
// starting with 3 or 9 is none. The number is the field's last six digits, or the whole field when
// it is short.
TEST(ReadingsLine, LambLeavingsAmongTreatments)
{
    struct Case {
        const char* record;
        bool leaving;
        const char* numero;
        const char* motivo;
        int puntos;
    } cases[] = {
        {"0000000000123456|15032024|08:00|03|4", true, "123456", "", 4},
        {"0000000000123456|15032024|08:00|03", true, "123456", "", 0},
        {"0000000000123456|15032024|08:00|03|4|x", true, "123456", "", 0}, // points only with exactly 5 fields
        {"2000000000123456|15032024|08:00|2", true, "123456", "2", 0},
        {"1000000000123456|15032024|08:00|4|7", true, "123456", "4", 7},
        {"3000000000123456|15032024|08:00|2", false, "", "", 0},
        {"0000000000123456|15032024|08:00|05", false, "", "", 0},          // a treatment of an animal
        {"9410000000000101|15032024|08:00|03", false, "", "", 0},
        {"1234|15032024|08:00|1", true, "1234", "1", 0},                    // short field
        {"1234|15032024|08:00|03", true, "1234", "", 0},
        {"1234|15032024|08:00|05", false, "", "", 0},
    };
    for (const Case& c : cases) {
        // "2" is the reader setting, so "15032024" is read day first and every case expects 15
        // March 2024.
        const auto b = lambLeaving(fields(QString::fromLatin1(c.record)), "2");
        ASSERT_EQ(b.has_value(), c.leaving) << c.record;
        if (!b) continue;
        EXPECT_EQ(b->numero, QString::fromLatin1(c.numero)) << c.record;
        EXPECT_EQ(b->motivo, QString::fromLatin1(c.motivo)) << c.record;
        EXPECT_EQ(b->puntos, c.puntos) << c.record;
        EXPECT_EQ(b->fecha, ymd(2024, 3, 15));
    }
}

} // namespace

// The reader models as the settings dialog lists them and as the readings files and the
// loading tools depend on them.
TEST(ModelosLector, EveryMoviDefValueHasItsModel)
{
    // " 4" with a leading space still selects model 4. Unknown values such as "7" and "x" fall
    // back to model 0. Only model 3 has a display of 26 and its equivalence file under DATOS/TMP.
    // Dates are year first only for models 0 and 1 and the fallbacks.
    struct Case { const char* moviDef; int modelo; int display; const char* equivale; bool amd; } cases[] = {
        {"", 0, 16, "DATOS/EQUIVALE.TXT", true},      {"0", 0, 16, "DATOS/EQUIVALE.TXT", true},
        {"1", 1, 16, "DATOS/EQUIVALE.TXT", true},     {"2", 2, 16, "DATOS/EQUIVALE.TXT", false},
        {"3", 3, 26, "DATOS/TMP/EQUIVALE.TXT", false}, {" 4", 4, 16, "DATOS/EQUIVALE.TXT", false},
        {"7", 0, 16, "DATOS/EQUIVALE.TXT", true},     {"x", 0, 16, "DATOS/EQUIVALE.TXT", true},
    };
    for (const Case& c : cases) {
        // MODELOLECTOR gives a reference to a model entry, and every value here, known or not,
        // yields one.
        const ModeloLector& m = MODELOLECTOR(QLatin1String(c.moviDef));
        EXPECT_EQ(m.nModelo, c.modelo) << c.moviDef;
        EXPECT_EQ(m.nDisplay, c.display) << c.moviDef;
        EXPECT_STREQ(m.cEquivale, c.equivale) << c.moviDef;
        EXPECT_EQ(lecturas::dateIsYmd(QLatin1String(c.moviDef)), c.amd) << c.moviDef;
    }
    // The settings dialog's list must have exactly these four captions in this order.
    EXPECT_EQ(MODELOSLECTOR(), (QStringList{"Movitag 1", "Movitag 2", "ORLIX", "Movitag 3"}));
}
