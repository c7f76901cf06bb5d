#include "xbase/bigbuffer.h"

#include <gtest/gtest.h>

using xbase::BigArray;

// Grown one value at a time from ordinary pages into huge ones, the array keeps every value;
// a copy is whole and apart; a moved-from array is empty.
TEST(BigArray, GrowsKeepingItsValuesAndCopiesApart)
{
    BigArray<uint32_t> a;
    const uint32_t n = 3'000'000;  // 12 MB: past the size kept in huge pages
    for (uint32_t i = 0; i < n; ++i) a.push_back(i * 2654435761u);
    ASSERT_EQ(a.size(), n);
    uint32_t wrong = 0;
    for (uint32_t i = 0; i < n; ++i) wrong += a[i] != i * 2654435761u;
    EXPECT_EQ(wrong, 0u);

    BigArray<uint32_t> copy = a;
    copy[0] = 1;
    EXPECT_EQ(a[0], 0u);
    EXPECT_EQ(copy[n - 1], a[n - 1]);

    BigArray<uint32_t> moved = std::move(a);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(moved.size(), n);

    // Room added comes zeroed, the pages of a bulk build rely on it.
    BigArray<uint8_t> pages(10 << 20);
    uint32_t set = 0;
    for (size_t i = 0; i < pages.size(); i += 4096) set += pages[i] != 0;
    EXPECT_EQ(set, 0u);
}
