// The rules every covering screen shares: the dates a period is stored on, the natural matings
// of a ewe given in a group, the 10-day test that skips them, and the three-month warning.

#include "mating_fixture.h"

#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/ScriptedMessagesGTest.h"
#include "mating/Cubricion.h"

#include <QLineEdit>

namespace {

using namespace mating_test;

std::vector<std::string> texts(const std::vector<xbase::Date>& dates)
{
    std::vector<std::string> out;
    for (xbase::Date d : dates) out.push_back(kit::dateToText(d).toStdString());
    return out;
}

// The entry screen's dates and the group rule over the same periods: the group rule never
// writes the end date, so a period ending on its start writes nothing.
struct Period {
    char tipo;
    const char* desde;
    const char* hasta;
    std::vector<std::string> entry; // coveringDates
    std::vector<std::string> group; // CUBREOVEJA ("M" only)
};

const Period kPeriods[] = {
    {'M', "01/03/24", "31/03/24", {"01/03/24", "16/03/24", "31/03/24"}, {"01/03/24", "16/03/24"}},
    {'M', "01/03/24", "30/03/24", {"01/03/24", "16/03/24"}, {"01/03/24", "16/03/24"}},
    {'M', "01/03/24", "01/03/24", {"01/03/24"}, {}},
    {'M', "01/03/24", "15/03/24", {"01/03/24"}, {"01/03/24"}},
    {'C', "01/03/24", "01/03/24", {"01/03/24"}, {}},
    {'C', "01/03/24", "02/03/24", {"01/03/24", "02/03/24"}, {}},
    {'I', "01/03/24", "01/03/24", {"01/03/24"}, {}},
    {'I', "01/03/24", "20/04/24", {"01/03/24", "20/04/24"}, {}},
};

class Storage : public MatingTest, public ::testing::WithParamInterface<Period> {};

TEST_P(Storage, EntryDatesAndGroupMatings)
{
    const Period& p = GetParam();
    EXPECT_EQ(texts(mating::coveringDates(QChar::fromLatin1(p.tipo), day(p.desde), day(p.hasta))), p.entry);
    if (p.tipo != 'M') return;

    kit::ScriptedMessages msgs;
    QObject form;   // the tables belong to the form, as on a screen
    kit::TCdxDataSource source(&form);
    kit::TDbfDataSet* cub = source.openTable("oDbfCub", "cubricio.dat", "cubricio.ind", false);
    cub->setOrder(QStringLiteral("Padre"));
    const bool wrote = CUBREOVEJA("ABAB000101", {"ABAB900001", day(p.desde), day(p.hasta)}, *cub);
    EXPECT_EQ(wrote, !p.group.empty());
    EXPECT_EQ(cub->orderName().toUpper(), "PADRE") << "the caller's order comes back";
    std::vector<Cub> expected;
    for (const std::string& d : p.group) expected.push_back({"ABAB900001", "ABAB000101", d, "M", ""});
    cub->close();
    EXPECT_EQ(coverings(), expected);
}

INSTANTIATE_TEST_SUITE_P(Periods, Storage, ::testing::ValuesIn(kPeriods));

// Another covering of the ewe some days after or before d, and whether the group rule skips d.
struct Near {
    const char* name;
    const char* madre; // of the covering already there
    int offset;        // its date - d
    bool skipped;
};

const Near kNear[] = {
    {"same day", "ABAB000101", 0, true},
    {"10 days after", "ABAB000101", 10, true},
    {"11 days after", "ABAB000101", 11, false},
    {"10 days before", "ABAB000101", -10, true},
    {"11 days before", "ABAB000101", -11, false},
    {"another ewe on the day", "ABAB000102", 0, false},
    {"the next ewe 5 days before", "ABAB000102", -5, false},
};

class NearCovering : public MatingTest, public ::testing::WithParamInterface<Near> {};

TEST_P(NearCovering, SkipsTheDateWithin10Days)
{
    const Near& n = GetParam();
    const xbase::Date d = day("15/06/24");
    const std::string other = kit::dateToText(d.addDays(n.offset)).toStdString();
    covering({"ABAB900002", n.madre, other, "C", "0"});
    // Coverings of other ewes around hers, so the seek lands between them.
    covering({"ABAB900002", "ABAB000100", "15/06/24", "M", ""});
    covering({"ABAB900002", "ABAB000103", "14/06/24", "M", ""});

    QObject form;   // the tables belong to the form, as on a screen
    kit::TCdxDataSource source(&form);
    kit::TDbfDataSet* cub = source.openTable("oDbfCub", "cubricio.dat", "cubricio.ind", false);
    EXPECT_EQ(PS_YACUB("ABAB000101", d, *cub), n.skipped);
    // A period of one step: d alone.
    EXPECT_EQ(CUBREOVEJA("ABAB000101", {"ABAB900001", d, d.addDays(1)}, *cub), !n.skipped);
    cub->close();
    const std::vector<Cub> all = coverings();
    const Cub mine{"ABAB900001", "ABAB000101", "15/06/24", "M", ""};
    EXPECT_EQ(std::count(all.begin(), all.end(), mine), n.skipped ? 0 : 1) << n.name;
}

INSTANTIATE_TEST_SUITE_P(Coverings, NearCovering, ::testing::ValuesIn(kNear),
                         [](const auto& info) {
                             std::string s = info.param.name;
                             for (char& c : s) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return s;
                         });

TEST_F(MatingTest, GroupRuleSeesTheRecordsOfItsOwnRunAndLaterCoverings)
{
    // A covering 4 days after the second step takes that step; the third lies 11 days after it.
    covering({"ABAB900002", "ABAB000101", "20/03/24", "I", "0"});
    QObject form;   // the tables belong to the form, as on a screen
    kit::TCdxDataSource source(&form);
    kit::TDbfDataSet* cub = source.openTable("oDbfCub", "cubricio.dat", "cubricio.ind", false);
    EXPECT_TRUE(CUBREOVEJA("ABAB000101", {"ABAB900001", day("01/03/24"), day("01/04/24")}, *cub));
    cub->close();
    EXPECT_EQ(coverings(), (std::vector<Cub>{{"ABAB900002", "ABAB000101", "20/03/24", "I", "0"},
                                             {"ABAB900001", "ABAB000101", "01/03/24", "M", ""},
                                             {"ABAB900001", "ABAB000101", "31/03/24", "M", ""}}));
}

// The three-month check over a pair of edits, as the screens call it on each date's exit.
struct Range {
    const char* desde;
    const char* hasta;
    bool warned;
};

const Range kRanges[] = {
    {"31/01/24", "30/04/24", false}, // 31/01 + 3 months is 30/04 (day clipped)
    {"31/01/24", "01/05/24", true},
    {"15/01/24", "15/04/24", false},
    {"15/01/24", "16/04/24", true},
    {"30/11/24", "28/02/25", false}, // across the year, clipped to February
    {"30/11/24", "01/03/25", true},
};

class ThreeMonths : public MatingTest, public ::testing::WithParamInterface<Range> {};

TEST_P(ThreeMonths, WarnsWhenTheEndIsPastThreeMonths)
{
    const Range& r = GetParam();
    QLineEdit ini, fin;
    ini.setText(QStringLiteral("01/01/24"));
    fin.setText(QStringLiteral("01/01/24"));
    TTestDiasCubricion test;
    test.New(&ini, &fin);
    ini.setText(QLatin1String(r.desde));
    fin.setText(QLatin1String(r.hasta));
    kit::ScriptedMessages msgs;
    if (r.warned) msgs.expect("MSGAVISO", "Se exceden los tres meses entre las fechas de cubrición");
    EXPECT_EQ(test.Test(), !r.warned);
    // The same pair again says nothing.
    EXPECT_TRUE(test.Test());
}

INSTANTIATE_TEST_SUITE_P(Pairs, ThreeMonths, ::testing::ValuesIn(kRanges));

TEST_F(MatingTest, ThreeMonthWarningOncePerChangedPairAndNotWithAnEmptyDate)
{
    QLineEdit ini, fin;
    ini.setText(QStringLiteral("01/01/24"));
    fin.setText(QStringLiteral("01/01/24"));
    TTestDiasCubricion test;
    test.New(&ini, &fin);
    kit::ScriptedMessages msgs;
    const QString warning = QStringLiteral("Se exceden los tres meses entre las fechas de cubrición");

    EXPECT_TRUE(test.Test()) << "the pair taken at New is not checked";
    fin.setText(QStringLiteral("02/04/24"));
    msgs.expect("MSGAVISO", warning);
    EXPECT_FALSE(test.Test());
    EXPECT_TRUE(test.Test());
    // An emptied end: no warning, and the pair last checked stays.
    fin.clear();
    EXPECT_TRUE(test.Test());
    fin.setText(QStringLiteral("02/04/24"));
    EXPECT_TRUE(test.Test()) << "the same pair as before the end was emptied";
    ini.setText(QStringLiteral("02/01/24"));
    fin.setText(QStringLiteral("03/04/24"));
    msgs.expect("MSGAVISO", warning);
    EXPECT_FALSE(test.Test());
    ini.setText(QStringLiteral("03/01/24"));
    EXPECT_TRUE(test.Test()) << "within three months again";
    EXPECT_EQ(msgs.texts("MSGAVISO").size(), 2);
}

} // namespace
