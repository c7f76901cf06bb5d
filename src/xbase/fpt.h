#pragma once
// Memo file (.fpt): variable-length texts kept in blocks, pointed to from the table's M fields.
//
// Blocks are never reused: a new or changed memo is always written at the next free block and
// the header moves forward, so blocks that no record points to are never touched (another
// engine may keep its own free list in them).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace xbase {

class FptFile {
public:
    static constexpr unsigned kDefaultBlockSize = 64;
    static constexpr unsigned kHeaderSize = 1024;
    // Every memo file has at least this much header, whatever its block size.
    static constexpr unsigned kMinHeaderSize = 512;

    // A new, empty memo file (replacing any file of that name); opened exclusively.
    static std::unique_ptr<FptFile> create(const std::string& path, unsigned blockSize = kDefaultBlockSize);
    // Throws FileInUse when the share mode is refused, CorruptFile for a bad header.
    static std::unique_ptr<FptFile> open(const std::string& path, bool shared, bool readOnly);

    ~FptFile();
    FptFile(const FptFile&) = delete;
    FptFile& operator=(const FptFile&) = delete;

    const std::string& path() const { return path_; }
    int fd() const { return fd_; }
    unsigned blockSize() const { return blockSize_; }

    // The text of the memo starting at `block`; "" for block 0. CorruptFile when the block
    // lies outside the file or its length runs past the end.
    std::string read(uint32_t block) const;
    // Writes a new memo at the next free block and returns its number (0 for empty data,
    // which takes no block). `type` 1 is text.
    uint32_t write(std::string_view data, uint32_t type = 1);
    // Next free block as the header says now (read from the file in shared mode).
    uint32_t nextFreeBlock();
    // Empties the memo file (exclusive use only).
    void zap();

private:
    FptFile() = default;
    void readHeader();
    uint32_t checkedNextFree(uint32_t next) const;
    [[noreturn]] void corrupt(const std::string& why) const;

    std::string path_;
    int fd_ = -1;
    bool shared_ = true;
    bool readOnly_ = false;
    unsigned blockSize_ = kDefaultBlockSize;
    uint32_t nextFree_ = 0; // cached in exclusive mode
    std::string scratch_;
};

} // namespace xbase
