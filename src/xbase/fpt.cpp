/*
 * Keeps memo texts in a file addressed by blocks. Its first four bytes hold the next free block
 * and the next four the block size, both big-endian. Each memo starts on a block boundary with an
 * 8-byte head (type, then length), followed by its bytes. open reads and checks the header once;
 * after that, shared mode rereads the first word from the file for each write, while exclusive
 * mode uses the cached nextFree_. write builds whole blocks in scratch_, then, under the memo
 * lock, writes them at the next free block before it moves the header forward.
 */
#include "xbase/fpt.h"

#include "xbase/error.h"
#include "xbase/fileio.h"
#include "xbase/filename.h"
#include "xbase/lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xbase {

namespace {

uint32_t getBE32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
void putBE32(unsigned char* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

bool preadAll(int fd, void* buf, size_t n, uint64_t off) { return io::readUpTo(fd, buf, n, off) == n; }

} // namespace

void FptFile::corrupt(const std::string& why) const
{
    throw CorruptFile("El fichero de memos " + path_ + " está dañado: " + why, path_);
}

std::unique_ptr<FptFile> FptFile::create(const std::string& path, unsigned blockSize)
{
    // A size out of range falls back to the default rather than failing: 16 gives 64-byte blocks.
    if (blockSize < 32 || blockSize > 65536) blockSize = kDefaultBlockSize;
    std::unique_ptr<FptFile> f(new FptFile);
    f->path_ = path;
    // A created file is always exclusive, so the nextFree_ that zap sets is trusted from then on.
    f->shared_ = false;
    f->fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (f->fd_ < 0) throw FileRefused("No se puede crear el fichero " + path + ": " + io::reason(errno), path);
    if (!tryShareLock(f->fd_, true)) throw FileInUse("El fichero " + path + " está en uso por otro usuario", path);
    f->blockSize_ = blockSize;
    f->zap();
    return f;
}

std::unique_ptr<FptFile> FptFile::open(const std::string& path, bool shared, bool readOnly)
{
    std::unique_ptr<FptFile> f(new FptFile);
    f->path_ = path;
    f->shared_ = shared;
    f->readOnly_ = readOnly;
    f->fd_ = ::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (f->fd_ < 0) throw FileRefused("No se puede abrir el fichero " + path + ": " + io::reason(errno), path);
    // A shared open takes a shared flock and an exclusive open an exclusive one; either fails at
    // once rather than waiting.
    if (!tryShareLock(f->fd_, !shared))
        throw FileInUse(shared ? "El fichero " + path + " está abierto en exclusiva por otro usuario"
                               : "El fichero " + path + " está en uso por otro usuario");
    f->readHeader();
    return f;
}

FptFile::~FptFile()
{
    if (fd_ >= 0) ::close(fd_);
}

void FptFile::readHeader()
{
    unsigned char h[8];
    if (!preadAll(fd_, h, sizeof h, 0)) corrupt("cabecera incompleta");
    uint32_t size = getBE32(h + 4);
    // A zero block size would put every block at offset 0 and divide by zero in write.
    if (size == 0 || size > 65536) corrupt("tamaño de bloque " + std::to_string(size));
    blockSize_ = size;
    nextFree_ = checkedNextFree(getBE32(h));
}

// A next free block inside the header would have the next memo written over it. One past the
// end is left alone: the memos that are there stay readable.
uint32_t FptFile::checkedNextFree(uint32_t next) const
{
    // With 64-byte blocks, block 7 starts at 448, below 512, and is refused; block 8 starts at 512
    // and passes.
    if (uint64_t(next) * blockSize_ < kMinHeaderSize)
        corrupt("el siguiente bloque libre (" + std::to_string(next) + ") está dentro de la cabecera");
    return next;
}

uint32_t FptFile::nextFreeBlock()
{
    if (shared_) {
        unsigned char h[4];
        // Another program may have added memos since the last read, so the header is read again.
        // Inside write this happens under the memo lock.
        if (!preadAll(fd_, h, sizeof h, 0)) corrupt("cabecera incompleta");
        nextFree_ = checkedNextFree(getBE32(h));
    }
    return nextFree_;
}

std::string FptFile::read(uint32_t block) const
{
    if (block == 0) return {};
    uint64_t size = 0;
    // The size is asked for on each call, since in shared mode another program may have grown the
    // file.
    if (!io::fileSize(fd_, size)) corrupt(io::reason(errno));
    uint64_t off = uint64_t(block) * blockSize_;
    unsigned char h[8];
    // Any block inside the header, or whose 8-byte head would pass the end, is refused before
    // anything is read.
    if (off < kMinHeaderSize || off + 8 > size || !preadAll(fd_, h, sizeof h, off_t(off)))
        corrupt("el memo del bloque " + std::to_string(block) + " está fuera del fichero");
    uint32_t len = getBE32(h + 4);
    // Take a 2000-byte file with 64-byte blocks: block 30 starts at 1920, and a length of 100
    // would need 2028 bytes, so it is refused.
    if (off + 8 + len > size)
        corrupt("el memo del bloque " + std::to_string(block) + " pasa del final del fichero");
    std::string data(len, '\0');
    if (len > 0 && !preadAll(fd_, data.data(), len, off_t(off + 8)))
        corrupt("el memo del bloque " + std::to_string(block) + " no se puede leer");
    return data;
}

uint32_t FptFile::write(std::string_view data, uint32_t type)
{
    if (data.empty()) return 0;
    if (readOnly_) throw Error("El fichero " + path_ + " está abierto sólo para lectura", path_);
    // The length must fit the 32-bit field of the head.
    if (data.size() > 0xFFFFFFF0u) throw DataWidth("El memo es demasiado grande para " + path_);
    size_t used = 8 + data.size();
    // Rounded up to whole blocks: 100 bytes of text take 108 bytes with the head, so two 64-byte
    // blocks and 128 bytes in all.
    size_t blocks = (used + blockSize_ - 1) / blockSize_;
    size_t total = blocks * blockSize_;
    // assign zero-fills the buffer, so the bytes after the text are zeros.
    scratch_.assign(total, '\0');
    auto* b = reinterpret_cast<unsigned char*>(scratch_.data());
    putBE32(b, type);
    putBE32(b + 4, uint32_t(data.size()));
    std::memcpy(b + 8, data.data(), data.size());
    // Filler compatible with engines that look for it at the end of a partly filled block.
    if (used != total) b[total - 1] = 0xAF;

    // Held while blocks are allocated and the header moves, in shared mode only.
    WriteLockGuard lock(fd_, kMemoLockOffset, shared_);
    // Read only once the lock is held, so two writers sharing the file cannot take the same block.
    uint32_t block = nextFreeBlock();
    uint64_t newNext = uint64_t(block) + blocks;
    // Checked before any byte is written, so a file that is full stays unchanged.
    if (newNext > 0xFFFFFFFFu) throw DataWidth("El fichero de memos " + path_ + " está lleno");
    // The memo is written before the header moves. A failure between the two writes leaves blocks
    // that no record points to, never a header pointing past unwritten data.
    io::writeAll(fd_, scratch_.data(), total, off_t(uint64_t(block) * blockSize_), path_);
    unsigned char h[4];
    putBE32(h, uint32_t(newNext));
    io::writeAll(fd_, h, sizeof h, 0, path_);
    // Updated only after both writes succeed; a throw leaves the cache at the old block.
    nextFree_ = uint32_t(newNext);
    return block;
}

void FptFile::zap()
{
    if (readOnly_) throw Error("El fichero " + path_ + " está abierto sólo para lectura", path_);
    std::string header(kHeaderSize, '\0');
    auto* h = reinterpret_cast<unsigned char*>(header.data());
    // The first block is the one just past the 1024-byte header: 16 with 64-byte blocks, 2 with
    // 512-byte blocks, 1 with blocks over 1024 bytes.
    uint32_t first = (kHeaderSize + blockSize_ - 1) / blockSize_;
    putBE32(h, first);
    putBE32(h + 4, blockSize_);
    // Truncating first drops every memo of the old file; the header write then makes the file 1024
    // bytes long.
    io::truncate(fd_, 0, path_);
    io::writeAll(fd_, header.data(), header.size(), 0, path_);
    nextFree_ = first;
}

} // namespace xbase
