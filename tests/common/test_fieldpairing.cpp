// Records carried between tables of different structures by field name.

#include "common/FieldPairing.h"
#include "xbase/workarea.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks that FieldPairing copies each package field into the farm field of the same name,
// whatever the case of the name, converting type and width, and leaves fields without a partner
// untouched.
TEST(FieldPairing, SameNamedFieldsAreConvertedAndOthersKeepTheirValue)
{
    QTemporaryDir dir;
    const std::string farmPath = dir.filePath("farm.dat").toStdString();
    const std::string packagePath = dir.filePath("package.dat").toStdString();
    // The tables share IDENT, LACT and FECHA under names of different case, type and width; NOTA
    // exists only in the farm and Otro only in the package.
    xbase::WorkArea::create(farmPath, {{"IDENT", 'C', 10, 0}, {"LACT", 'N', 4, 0}, {"FECHA", 'D', 8, 0},
                                       {"NOTA", 'C', 5, 0}});
    xbase::WorkArea::create(packagePath, {{"Fecha", 'C', 8, 0}, {"Lact", 'C', 6, 0}, {"Ident", 'C', 12, 0},
                                          {"Otro", 'N', 3, 0}});
    auto farm = xbase::WorkArea::open(farmPath, {false, false, "FARM"});
    auto package = xbase::WorkArea::open(packagePath, {false, false, "PKG"});
    ASSERT_TRUE(farm->append());
    farm->putString("IDENT", "X");
    farm->putNumber("LACT", 100);
    farm->putString("NOTA", "mia");
    farm->commit();
    ASSERT_TRUE(package->append());
    package->putString("Fecha", "20230301");
    package->putString("Lact", "   150");
    package->putString("Ident", "Y23456789012");
    package->putNumber("Otro", 7);
    package->commit();

    // The pairing is built once and filled twice: first into a newly appended record 2, then into
    // record 1 after moving to it.
    FieldPairing pairing(*farm, *package);
    package->goTop();
    // An appended record and a found one.
    ASSERT_TRUE(farm->append());
    pairing.fill();
    ASSERT_TRUE(farm->goTo(1));
    pairing.fill();
    for (uint32_t r : {1u, 2u}) {
        SCOPED_TRACE(r);
        ASSERT_TRUE(farm->goTo(r));
        // The 12-character "Y23456789012" keeps its first 10 characters, the text "   150" becomes
        // the number 150, and the character "20230301" becomes a date.
        EXPECT_EQ(farm->getString("IDENT"), "Y234567890") << "cut to the target's width";
        EXPECT_EQ(farm->getNumber("LACT"), 150);
        EXPECT_EQ(farm->getDate("FECHA").dtos(), "20230301");
    }
    ASSERT_TRUE(farm->goTo(1));
    // NOTA has no partner, so record 1 keeps "mia" padded to width 5 and the appended record stays
    // blank.
    EXPECT_EQ(farm->getString("NOTA"), "mia  ");
    ASSERT_TRUE(farm->goTo(2));
    EXPECT_EQ(farm->getString("NOTA"), "     ");
}

} // namespace
