/*
 * Builds the index key of the DbtIndice key function: the first four bytes of the argument are
 * read as a big-endian number, written right-aligned in six characters, and followed by the fifth
 * byte as the order. registerDbtIndice makes the function known to compiled expressions once per
 * process.
 */
#include "xbase/dbtkey.h"

#include "xbase/expr.h"
#include "xbase/value.h"

#include <mutex>
#include <span>

namespace xbase {

namespace {
// The key of a free chunk; it sorts apart from every number.
constexpr std::string_view kNoKey = "    ";
constexpr std::string_view kFreeIndex = "******";

std::string number6(uint32_t n)
{
    // A number of seven digits would make the key longer than six characters, so every such number
    // shares one fixed marker instead.
    if (n > 999999) return std::string(kFreeIndex);
    std::string s = std::to_string(n);
    return std::string(6 - s.size(), ' ') + s;
}
} // namespace

uint32_t dbtKeyNumber(std::string_view key)
{
    uint32_t n = 0;
    // A key shorter than four bytes is padded with spaces before it is read, so its missing bytes
    // count as 0x20.
    for (size_t i = 0; i < 4; ++i) n = (n << 8) | uint8_t(i < key.size() ? key[i] : ' ');
    return n;
}

std::string dbtIndice(std::string_view keyAndOrder)
{
    const std::string_view key = keyAndOrder.substr(0, 4);
    const char order = keyAndOrder.size() > 4 ? keyAndOrder[4] : ' ';
    if (key.size() == 4 && key == kNoKey) return std::string(kFreeIndex) + order;
    return number6(dbtKeyNumber(key)) + order;
}

void registerDbtIndice()
{
    static std::once_flag once;
    std::call_once(once, [] {
        registerFunction("DbtIndice", [](std::span<const Value> args) {
            return Value::ofString(dbtIndice(args.empty() ? std::string_view() : std::string_view(args[0].str)));
        });
    });
}

} // namespace xbase
