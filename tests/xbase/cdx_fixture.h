/*
 * Tests derive from ScratchFolder for a fresh folder under /tmp that is deleted after each test,
 * build tags with tagDef, and use readFile and writeFile to load or replace a file's bytes.
 */
#pragma once
// Helpers shared by the index file tests: tag definitions, a scratch folder per test and
// whole-file byte access.

#include "xbase/cdx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace cdxtest {

using xbase::KeyType;
using xbase::TagDef;

inline TagDef tagDef(const char* name, const char* expr, int keyLength, KeyType type = KeyType::Character)
{
    TagDef d;
    d.name = name;
    d.keyExpr = expr;
    d.keyLength = keyLength;
    d.type = type;
    return d;
}

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/cdx_test_XXXXXX";
        // mkdtemp fills in the XXXXXX of tmpl in place, so dir_ takes the name of the folder it
        // created.
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

using Bytes = std::vector<uint8_t>;

inline Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty vector, since the stream fails before reading.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const Bytes& bytes)
{
    // trunc makes the file exactly these bytes, with nothing left over from a longer old file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace cdxtest
