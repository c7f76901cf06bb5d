// A table written on a disk that fills: whichever write is refused, the writer hears of it
// before it lets the table go, never only the close that cannot tell anyone.

#include "xbase/dbf.h"
#include "xbase/error.h"

#include "cdx_fixture.h"
#include "failing_write.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class DbfFullDisk : public cdxtest::ScratchFolder {};

TEST_F(DbfFullDisk, EveryRefusedWriteEscapesBeforeTheTableIsLetGo)
{
    // Exclusive tables as the exports write them: appended one by one or held and written
    // together, then flushed.
    for (const uint32_t held : {0u, 16u}) {
        SCOPED_TRACE("held appends: " + std::to_string(held));
        const std::string path = file("nacimien.dat");
        bool told = false;
        atEveryWriteOf("nacimien.dat", [&](bool) {
            told = false;
            fs::remove(path);
            try {
                auto t = xbase::DbfTable::create(path, {{"MADRE", 'C', 10}, {"NCRIAS", 'N', 1}}, true);
                t->setWriteBehind(held);
                std::string rec = t->blankRecord();
                for (int i = 1; i <= 3; ++i) {
                    t->putString(rec.data(), 0, "M" + std::to_string(i));
                    t->putNumber(rec.data(), 1, i);
                    t->appendRecord(rec.data());
                }
                t->flush();
            } catch (const xbase::Error& e) {
                told = true;
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            }
        }, [&](bool full) {
            EXPECT_EQ(told, full);
            if (full && fs::exists(path)) {
                // Whatever got there, the header never promises a record that did not.
                std::ifstream in(path, std::ios::binary);
                const std::string bytes{std::istreambuf_iterator<char>(in), {}};
                if (bytes.size() >= 12) {
                    auto le = [&](size_t at, int n) {
                        uint32_t v = 0;
                        for (int i = n - 1; i >= 0; --i) v = v << 8 | uint8_t(bytes[at + size_t(i)]);
                        return v;
                    };
                    const uint32_t header = le(8, 2), length = le(10, 2);
                    if (bytes.size() >= header && length > 0) {
                        EXPECT_LE(le(4, 4), (bytes.size() - header) / length);
                    }
                }
            }
            if (!full) {
                auto t = xbase::DbfTable::open(path, {false, true});
                EXPECT_EQ(t->recordCount(), 3u);
                std::ifstream in(path, std::ios::binary);
                const std::string bytes{std::istreambuf_iterator<char>(in), {}};
                EXPECT_EQ(bytes.back(), '\x1A') << "the end mark";
            }
        });
    }
}

} // namespace
