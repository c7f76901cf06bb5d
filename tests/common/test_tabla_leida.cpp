// A table read once for a scan must give the scan what the area's own walk in its tag's order
// gives: the same records in the same order (blank keys, deleted records, equal keys, a
// filter) and the same field values. A stored text in capitals must hold the words its screen
// text in capitals holds.

#include "common/TablaLeida.h"
#include "kit/Cp1252.h"
#include "xbase/workarea.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using xbase::WorkArea;

struct Caso {
    const char* nombre;
    bool shared;
    std::vector<std::string> claves; // one record each, in record order
    std::vector<uint32_t> borrados;  // record numbers deleted
    bool filtro;                     // hide the records whose VAL is odd
};

// The walk the scans made before: from "!" sought softly to the end, in the tag's order.
std::vector<uint32_t> recorrido(WorkArea& a)
{
    std::vector<uint32_t> out;
    for (a.seek("!", true); !a.eof(); a.skip()) out.push_back(a.recNo());
    return out;
}

class TablaLeidaTest : public ::testing::TestWithParam<Caso> {};

TEST_P(TablaLeidaTest, GivesTheRecordsAndFieldsOfTheTagWalk)
{
    const Caso& c = GetParam();
    QTemporaryDir dir;
    const std::string dat = dir.filePath(QStringLiteral("t.dat")).toStdString();
    WorkArea::create(dat, {{"KEY", 'C', 6}, {"VAL", 'N', 4}, {"FECHA", 'D', 8}});
    auto a = WorkArea::open(dat, {c.shared, false, ""});
    for (size_t i = 0; i < c.claves.size(); ++i) {
        ASSERT_TRUE(a->append());
        a->putString(0, c.claves[i]);
        a->putNumber(1, double(i + 1));
        a->putDate(2, xbase::Date::fromYmd(2020, 1, 1).addDays(int(i) * 37));
        a->commit();
        a->unlockAll();
    }
    a->createIndex(dir.filePath(QStringLiteral("t.ind")).toStdString(), {{"KEY", "KEY", "", false, false}});
    for (uint32_t r : c.borrados) {
        ASSERT_TRUE(a->goTo(r));
        ASSERT_TRUE(a->lockRecord());
        a->deleteRecord();
        a->commit();
        a->unlockAll();
    }
    if (c.filtro) a->setFilter([](WorkArea& w) { return int(w.getNumber(1)) % 2 == 0; });
    a->setOrder(1);

    const TablaLeida t(*a, {2, 0});
    const std::vector<uint32_t> esperado = recorrido(*a);
    EXPECT_EQ(t.orden(*a), esperado);
    for (uint32_t r : esperado) {
        ASSERT_TRUE(a->goTo(r));
        EXPECT_EQ(t.str(r, 1), a->getString(0)) << "record " << r;
        EXPECT_EQ(t.date(r, 0), a->getDate(2)) << "record " << r;
    }

    // A record added after the read is not among those read.
    ASSERT_TRUE(a->append());
    a->putString(0, "AAAAAA");
    a->commit();
    a->unlockAll();
    const std::vector<uint32_t> despues = t.orden(*a);
    EXPECT_EQ(despues, esperado);
}

const Caso kCasos[] = {
    {"KeysOutOfRecordOrderWithEqualKeys", true, {"C3", "A1", "B2", "A1", "C1", "B2", "A0"}, {}, false},
    {"BlankKeysAreLeftBeforeTheWalk", true, {"B", "", " A", "A", "", "C"}, {}, false},
    {"DeletedRecordsAreLeftOut", true, {"B", "A", "C", "A", "D"}, {2, 5}, false},
    {"TheFirstRecordOfTheWalkDeleted", true, {"B", "A", "C"}, {2}, false},
    {"EveryRecordDeleted", true, {"B", "A"}, {1, 2}, false},
    {"AFilterJudgesEachRecord", true, {"D", "C", "B", "A", "E", "F"}, {3}, true},
    {"ExclusiveUse", false, {"C3", "", "A1", "B2", "A1"}, {4}, false},
    {"AnEmptyTable", true, {}, {}, false},
};

INSTANTIATE_TEST_SUITE_P(Common, TablaLeidaTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(MayusculasOem, HoldsTheWordsOfTheScreenTextInCapitals)
{
    // OEM texts: plain ASCII in either case, accented letters, a sharp s (0xE1, two capitals),
    // a byte with no letter (0xD5) and blanks.
    const std::string textos[] = {"VENDIDO CEBO", "vendido cebo", "Vendido", "REPOSICI\xE0N", "Reposicion",
                                  "muerto", "VEND\xD5" "DO CEBO", "VENDIDO\xE1 CEBO", "\xE1MUERTO", "  MUERT", "",
                                  std::string(20, ' ')};
    const char* palabras[] = {"VENDIDO CEBO", "VENDIDO", "VENTA", "REPOSICION", "MUERT"};
    for (const std::string& t : textos)
        for (const char* p : palabras)
            EXPECT_EQ(MayusculasOem(t).contiene(p), kit::fromOem(t).toUpper().contains(QLatin1String(p)))
                << "'" << t << "' / " << p;
}

} // namespace
