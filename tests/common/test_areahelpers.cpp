/*
 * Tests the area helpers against a real table in a temporary directory. The test creates a
 * five-field table, opens it under alias CUB and checks that ISALIAS ignores case. It writes and
 * reads back a whole record with AFWRITE and AFREAD, then a range of fields. Finally it expects
 * AFREAD to throw once the area is closed.
 */
#include "common/AreaHelpers.h"

#include "xbase/error.h"
#include "xbase/workspace.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(AreaHelpers, ReadAndWriteTheSelectedRecord)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("Cubricio.dat").toStdString();
    xbase::WorkArea::create(path, {{"PADRE", 'C', 10, 0}, {"FECHA", 'D', 8, 0}, {"NCRIAS", 'N', 2, 0},
                                   {"VIVO", 'L', 1, 0}, {"NOTA", 'C', 6, 0}});
    auto& ws = xbase::Workspace::instance();
    ws.add(xbase::WorkArea::open(path, {false, false, "CUB"}));
    ASSERT_TRUE(ISALIAS("cub"));
    EXPECT_FALSE(ISALIAS("PARTO"));

    ws.selected()->append();
    const xbase::Date date = xbase::Date::fromYmd(2024, 3, 15);
    AFWRITE({Item("ZZAB000001"), Item(date), Item(2), Item(true), Item(QString::fromUtf8("Año"))});
    ws.selected()->goTop();
    EXPECT_EQ(ws.selected()->getString("NOTA"), "A\xA4o   "); // stored in the OEM page
    const ItemArray all = AFREAD();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0], Item("ZZAB000001"));
    EXPECT_EQ(all[1], Item(date));
    EXPECT_EQ(all[2], Item(2));
    EXPECT_EQ(all[3], Item(true));
    EXPECT_EQ(all[4], Item(QString::fromUtf8("Año   "))); // text comes padded, as stored
    // A range of fields.
    EXPECT_EQ(AFREAD(2, 3), (ItemArray{Item(date), Item(2)}));
    // Field numbers count from 1 and include both ends, as AFREAD(2, 3) returning FECHA and NCRIAS
    // shows. So the range 3..3 writes NCRIAS alone.
    AFWRITE({Item(5)}, 3, 3);
    EXPECT_EQ(ws.selected()->getNumber("NCRIAS"), 5);

    ws.close("CUB");
    EXPECT_FALSE(ISALIAS("CUB"));
    // With no selected area left, reading must fail with an xbase::Error rather than return an
    // empty array.
    EXPECT_THROW(AFREAD(), xbase::Error);
}
