/*
 * Implements DbfTable: it creates or opens a table file, parses its header into field definitions,
 * offsets and a blank record, and reads and writes fixed-length records, with typed getters and
 * putters working on a record buffer. Under exclusive use the count lives in count_, appends can
 * be held in pending_ until flushPending writes them with one end mark, and the header count goes
 * through a mapped page when possible. Under shared use the count is recomputed from the file
 * size, appends are serialised by a lock at scheme_.appendOffset(), and records or the whole table
 * are locked by byte ranges of the lock scheme. RecordConverter copies fields by name between two
 * tables, converting types.
 */
#include "xbase/dbf.h"

#include "xbase/error.h"
#include "xbase/fieldcodec.h"
#include "xbase/fileio.h"
#include "xbase/filename.h"
#include "xbase/fpt.h"
#include "xbase/readbatch.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <ctime>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xbase {

namespace {

// The sum of field widths plus the deletion flag byte must fit the 16-bit record length of the
// header.
constexpr unsigned kMaxRecordLength = 65535;


uint16_t getLE16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t getLE32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void putLE16(unsigned char* p, unsigned v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void putLE32(unsigned char* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// The first header byte must be one of these values; parseHeader reports any other as damage.
bool knownVersion(uint8_t v)
{
    switch (v) {
    case 0x03: case 0x83: case 0xF5: case 0x30: case 0x31: case 0x32: case 0xE5:
        return true;
    default:
        return false;
    }
}

bool isNumericType(char t) { return t == 'N' || t == 'F'; }

// True for the empty view as well.
bool allBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// What breaks the width rules of the field's type, or "" when nothing does. The record buffer
// is laid out from these widths and the typed writers write a fixed number of bytes (a date
// always 8), so a table whose header breaks them must not be opened.
std::string widthFault(const FieldDef& f)
{
    // The C limit of 65534 plus the flag byte is exactly kMaxRecordLength.
    const std::string width = std::to_string(f.width);
    switch (f.type) {
    case 'C':
        if (f.width < 1 || f.width > 65534) return "anchura " + width + " no válida en el campo " + f.name;
        break;
    case 'N': case 'F':
        if (f.width < 1 || f.width > 20) return "anchura " + width + " no válida en el campo numérico " + f.name;
        // Decimals must stay below the width: N5 with 4 decimals passes here, though
        // checkStructure rejects it for new tables.
        if (f.decimals < 0 || f.decimals >= f.width)
            return std::to_string(f.decimals) + " decimales no válidos en el campo " + f.name + " de anchura " + width;
        break;
    case 'D':
        if (f.width != 8) return "el campo fecha " + f.name + " tiene anchura " + width + " en vez de 8";
        break;
    case 'L':
        if (f.width != 1) return "el campo lógico " + f.name + " tiene anchura " + width + " en vez de 1";
        break;
    case 'M':
        // A memo field holds its block number either as 10 text digits or as 4 binary bytes;
        // memoBlock reads both.
        if (f.width != 10 && f.width != 4) return "el campo memo " + f.name + " tiene anchura " + width;
        break;
    default:
        // Other type letters are accepted with any positive width; getValue and putValue handle
        // them as text.
        if (f.width < 1) return "el campo " + f.name + " tiene anchura " + width;
    }
    return {};
}

// Normalised copy of a field list for a new table; throws with the reason.
std::vector<FieldDef> checkStructure(const std::string& path, const std::vector<FieldDef>& given)
{
    // Returns the Error rather than throwing, so each check reads `throw bad(...)`.
    auto bad = [&](const std::string& why) {
        return Error("Estructura no válida para el fichero " + path + ": " + why);
    };
    if (given.empty()) throw bad("no tiene campos");
    std::vector<FieldDef> out;
    // Starts at 1 for the deletion flag byte.
    unsigned length = 1;
    for (const FieldDef& g : given) {
        FieldDef f = g;
        f.name = upper(g.name);
        f.type = char(std::toupper(static_cast<unsigned char>(g.type)));
        if (f.name.empty() || f.name.size() > 10) throw bad("nombre de campo \"" + g.name + "\" vacío o de más de 10 letras");
        if (!std::isalpha(static_cast<unsigned char>(f.name[0]))) throw bad("nombre de campo \"" + g.name + "\" no válido");
        for (char c : f.name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') throw bad("nombre de campo \"" + g.name + "\" no válido");
        // Compared after upper-casing, so "nombre" and "NOMBRE" count as repeated.
        for (const FieldDef& o : out)
            if (o.name == f.name) throw bad("campo " + f.name + " repetido");
        switch (f.type) {
        case 'C': f.decimals = 0; break;
        case 'N':
            // New tables leave room for the point as well.
            if (f.decimals > 0 && f.decimals > f.width - 2 && f.width >= 1 && f.width <= 20)
                throw bad(std::to_string(f.decimals) + " decimales no válidos en el campo " + f.name);
            break;
        case 'D': f.width = 8; f.decimals = 0; break;
        case 'L': f.width = 1; f.decimals = 0; break;
        case 'M':
            // Any width other than 4 becomes the 10-digit text form.
            f.width = f.width == 4 ? 4 : 10;
            f.decimals = 0;
            break;
        default:
            throw bad("tipo de campo '" + std::string(1, g.type) + "' en " + f.name);
        }
        if (std::string fault = widthFault(f); !fault.empty()) throw bad(fault);
        length += unsigned(f.width);
        // Checked after each field, so the sum stops at the first field that passes the limit.
        if (length > kMaxRecordLength) throw bad("el registro pasa de 65535 bytes");
        out.push_back(f);
    }
    return out;
}

// The header page of a table used exclusively, so that the count after each append is a store
// into the page cache instead of a second system call; it reaches the file just the same when
// the program dies. Null when mapping is not possible (the header is then written).
unsigned char* mapHeader(int fd)
{
    // Only the first 32 bytes, where the date and count live; MAP_SHARED makes stores reach the
    // file.
    void* p = ::mmap(nullptr, 32, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
}

} // namespace

// ---------------------------------------------------------------- opening and creating

void DbfTable::corrupt(const std::string& why) const
{
    throw CorruptFile("El fichero " + path_ + " está dañado: " + why, path_);
}

std::unique_ptr<DbfTable> DbfTable::create(const std::string& path, const std::vector<FieldDef>& given,
                                           bool overwrite)
{
    // existed tells whether the guard below may remove the file: only one this call created is
    // removed.
    std::string resolved = resolvePath(path);
    struct stat st;
    bool existed = ::stat(resolved.c_str(), &st) == 0;
    if (existed && !overwrite) throw Error("El fichero " + resolved + " ya existe", resolved);
    std::vector<FieldDef> fields = checkStructure(resolved, given);
    bool memo = std::any_of(fields.begin(), fields.end(), [](const FieldDef& f) { return f.type == 'M'; });

    std::unique_ptr<DbfTable> t(new DbfTable);
    t->path_ = resolved;
    t->shared_ = false;
    // No O_EXCL: with overwrite the existing file is reused and cut to zero below.
    t->fd_ = ::open(resolved.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (t->fd_ < 0) throw FileRefused("No se puede crear el fichero " + resolved + ": " + io::reason(errno), resolved);
    // The lock is tried before the truncate, so a table another user holds is not emptied.
    if (!tryShareLock(t->fd_, true)) throw FileInUse("El fichero " + resolved + " está en uso por otro usuario", resolved);
    // A new file whose header cannot be written goes again: left, it would be no table, and every
    // later try to make or open the table would find it damaged.
    struct Unfinished {
        const std::string& path;
        bool remove;
        ~Unfinished()
        {
            if (remove) ::unlink(path.c_str());
        }
    } unfinished{resolved, !existed};
    io::truncate(t->fd_, 0, resolved);

    // 32 header bytes, 32 per field descriptor, then the terminator and a zero: three fields give
    // 32 + 96 + 2 = 130.
    unsigned headerLength = 32 + 32 * unsigned(fields.size()) + 2;
    unsigned recordLength = 1;
    for (const FieldDef& f : fields) recordLength += unsigned(f.width);
    // One byte more for the end mark of a table with no records; the string starts all zeros, so
    // unset descriptor bytes stay zero.
    std::string bytes(headerLength + 1, '\0');
    auto* h = reinterpret_cast<unsigned char*>(bytes.data());
    // The version byte differs between tables with memo fields and without; both values are in
    // knownVersion's list.
    h[0] = memo ? 0xF5 : 0x03;
    Date today = Date::today();
    // Last-update date: year minus 1900, month and day in bytes 1..3, the layout touchDate keeps.
    h[1] = uint8_t(today.year() - 1900);
    h[2] = uint8_t(today.month());
    h[3] = uint8_t(today.day());
    putLE16(h + 8, headerLength);
    putLE16(h + 10, recordLength);
    unsigned char* d = h + 32;
    for (const FieldDef& f : fields) {
        // Names are at most 10 bytes, so the name area keeps at least one zero byte after them.
        std::memcpy(d, f.name.data(), f.name.size());
        d[11] = uint8_t(f.type);
        if (f.type == 'C') {
            // Widths past 255 keep their high byte where the decimals would be.
            d[16] = uint8_t(f.width & 0xFF);
            d[17] = uint8_t(f.width >> 8);
        } else {
            d[16] = uint8_t(f.width);
            d[17] = uint8_t(f.decimals);
        }
        d += 32;
    }
    // Terminator at headerLength - 2, then the zero, then the end mark at headerLength.
    d[0] = 0x0D;
    d[1] = 0x00;
    d[2] = 0x1A;
    io::writeAll(t->fd_, bytes.data(), bytes.size(), 0, resolved);
    // The header just written is read back, so fields_, offsets_ and blank_ are built the same way
    // as for an opened table.
    t->parseHeader();
    // If the memo file cannot be made, the throw leaves remove set and the table file goes as
    // well.
    if (memo) t->fpt_ = FptFile::create(resolvePath(replaceExtension(resolved, ".fpt")));
    t->count_ = 0;
    t->headerMap_ = mapHeader(t->fd_);
    // shared_ is false here, so setReadAhead keeps no buffer; the call only resets the read-ahead
    // state.
    t->setReadAhead(std::max(16u, 65536u / t->recordLength_));
    // Reached only after every step succeeded: from here the file stays.
    unfinished.remove = false;
    return t;
}

namespace {
MissingTableHook& missingTableHook()
{
    // Made on first use; empty until setMissingTableHook installs one.
    static MissingTableHook hook;
    return hook;
}
} // namespace

MissingTableHook setMissingTableHook(MissingTableHook hook)
{
    // The previous hook is returned, so a caller can put it back.
    std::swap(missingTableHook(), hook);
    return hook;
}

std::unique_ptr<DbfTable> DbfTable::open(const std::string& path, OpenMode mode)
{
    std::unique_ptr<DbfTable> t(new DbfTable);
    t->path_ = resolvePath(path);
    try {
        // openFiles throws FileMissing only when open reports ENOENT.
        t->openFiles(mode);
    } catch (const FileMissing&) {
        // A copy: the hook may open tables, and install another hook, while it makes this one.
        const MissingTableHook make = missingTableHook();
        // No hook, or a hook that did not make the table: the original FileMissing goes on.
        if (!make || !make(t->path_)) throw;
        // Made under the spelling its maker uses.
        t->path_ = resolvePath(path);
        t->openFiles(mode);
    }
    return t;
}

void DbfTable::openFiles(OpenMode mode)
{
    shared_ = mode.shared;
    readOnly_ = mode.readOnly;
    fd_ = ::open(path_.c_str(), (readOnly_ ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (fd_ < 0) {
        if (errno == ENOENT) throw FileMissing("No existe el fichero " + path_, path_);
        throw FileRefused("No se puede abrir el fichero " + path_ + ": " + io::reason(errno), path_);
    }
    if (shared_) io::trackFile(fd_);
    // The second argument asks for the lock that excludes others when the table is opened for
    // exclusive use.
    if (!tryShareLock(fd_, !shared_))
        throw FileInUse(shared_ ? "El fichero " + path_ + " está abierto en exclusiva por otro usuario"
                                : "El fichero " + path_ + " está en uso por otro usuario",
                        path_);
    parseHeader();
    uint64_t size = 0;
    if (!io::fileSize(fd_, size)) corrupt(io::reason(errno));
    // Bytes 4..7 of the header; compared with the whole records the file size allows.
    uint32_t stored = storedCount();
    if (stored > wholeRecords(size) && shared_) {
        // Another program's append may be under way, its count written before its record:
        // asked again once the appends under way are done.
        waitRangeLock(fd_, scheme_.appendOffset(), 1, LockKind::Read);
        const bool sized = io::fileSize(fd_, size);
        stored = storedCount();
        rangeUnlock(fd_, scheme_.appendOffset(), 1);
        if (!sized) corrupt(io::reason(errno));
    }
    // A header that promises records the file does not hold: the file was cut short (a copy
    // or a transfer stopped half way). Read as far as it goes it would pass for the whole.
    if (stored > wholeRecords(size))
        throw CorruptFile("El fichero " + std::string(baseName(path_)) + " está incompleto", path_);
    // Stored 100, with 103 whole records where the first two start with ' ' or '*' and the third
    // with a zero: count_ is 102.
    count_ = stored + recordsAfter(stored, wholeRecords(size));

    if (std::any_of(fields_.begin(), fields_.end(), [](const FieldDef& f) { return f.type == 'M'; })) {
        std::string memoPath = resolvePath(replaceExtension(path_, ".fpt"));
        // A missing memo file is reported as damage to this table.
        if (!pathExists(memoPath))
            throw CorruptFile("Falta el fichero de memos " + memoPath + " de la tabla " + path_, path_);
        fpt_ = FptFile::open(memoPath, shared_, readOnly_);
    }

    if (!shared_) {
        // A program that stopped between an append and its count left a stale count: put it right.
        if (!readOnly_) headerMap_ = mapHeader(fd_);
        // stored and count_ differ only when records follow the stored count; the count is written
        // through the mapped page when mapping worked.
        if (!readOnly_ && stored != count_) writeHeaderCount(count_);
    }
}

void DbfTable::parseHeader()
{
    uint64_t size = 0;
    if (!io::fileSize(fd_, size)) corrupt(io::reason(errno));
    // The fixed part of the header alone is 32 bytes.
    if (size < 32) corrupt("la cabecera está incompleta (" + std::to_string(size) + " bytes)");
    unsigned char h32[32];
    if (io::readUpTo(fd_, h32, 32, 0) != 32) corrupt("no se puede leer la cabecera");
    version_ = h32[0];
    if (!knownVersion(version_)) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", version_);
        corrupt(std::string("tipo de fichero desconocido (") + hex + ")");
    }
    headerLength_ = getLE16(h32 + 8);
    recordLength_ = getLE16(h32 + 10);
    // Bit 0 of byte 28 switches scheme_ to the structural-index lock layout, which changes where
    // record and append locks fall.
    scheme_.structuralIndex = (h32[28] & 0x01) != 0;
    // At least one 32-byte descriptor and the terminator: 32 + 32 + 1 = 65.
    if (headerLength_ < 32 + 32 + 1) corrupt("longitud de cabecera " + std::to_string(headerLength_) + " no válida");
    if (headerLength_ > size)
        corrupt("la cabecera (" + std::to_string(headerLength_) + " bytes) es mayor que el fichero (" +
                std::to_string(size) + " bytes)");
    if (recordLength_ < 2) corrupt("longitud de registro " + std::to_string(recordLength_) + " no válida");

    std::vector<unsigned char> h(headerLength_);
    if (io::readUpTo(fd_, h.data(), h.size(), 0) != h.size()) corrupt("no se puede leer la cabecera");
    fields_.clear();
    offsets_.clear();
    unsigned offset = 1;
    unsigned pos = 32;
    bool terminated = false;
    // Descriptors follow every 32 bytes from offset 32 until the 0x0D terminator.
    while (pos < headerLength_) {
        if (h[pos] == 0x0D) {
            terminated = true;
            break;
        }
        // A descriptor cut off by headerLength_ ends the loop with terminated false, which is
        // reported below.
        if (pos + 32 > headerLength_) break;
        const unsigned char* d = h.data() + pos;
        FieldDef f;
        size_t n = 0;
        while (n < 11 && d[n] != 0) ++n;
        f.name.assign(reinterpret_cast<const char*>(d), n);
        f.name = upper(codec::trimRight(f.name));
        f.type = char(d[11]);
        if (!(f.type >= 'A' && f.type <= 'Z'))
            corrupt("el campo " + std::to_string(fields_.size() + 1) + " tiene un tipo no válido");
        if (f.name.empty()) corrupt("el campo " + std::to_string(fields_.size() + 1) + " no tiene nombre");
        f.width = d[16];
        f.decimals = d[17];
        // The high byte of C widths past 255 sits in the decimals byte: width byte 44 and decimals
        // 1 give 300.
        if (f.type == 'C') {
            f.width += 256 * f.decimals;
            f.decimals = 0;
        }
        if (std::string fault = widthFault(f); !fault.empty()) corrupt(fault);
        fields_.push_back(f);
        offsets_.push_back(offset);
        // Offsets start at 1, after the deletion flag.
        offset += unsigned(f.width);
        pos += 32;
    }
    if (!terminated) corrupt("falta el final de la lista de campos");
    if (fields_.empty()) corrupt("no tiene campos");
    // Fields of width 10 and 8 need a record length of 19.
    if (offset != recordLength_)
        corrupt("la longitud de registro (" + std::to_string(recordLength_) + ") no es la suma de los campos (" +
                std::to_string(offset) + ")");
    // Template for new records: blanks everywhere, except binary memo fields, which are zero,
    // block 0 meaning no memo.
    blank_.assign(recordLength_, ' ');
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].type == 'M' && fields_[i].width == 4) std::memset(blank_.data() + offsets_[i], 0, 4);
}

namespace {
#ifdef NDEBUG
// Release builds have no hook: an unfinished close is not reported.
UnfinishedCloseHook unfinishedCloseHook = nullptr;
#else
void abortOnUnfinishedClose(const std::string& path)
{
    std::fprintf(stderr, "%s destroyed with changes not written by close()\n", path.c_str());
    std::abort();
}
UnfinishedCloseHook unfinishedCloseHook = abortOnUnfinishedClose;
#endif
} // namespace

void setUnfinishedCloseHook(UnfinishedCloseHook hook) { unfinishedCloseHook = hook; }

void reportUnfinishedClose(const std::string& path)
{
    // While an error unwinds the caller, that error is what the user hears of; the writes
    // left undone are part of the failure being reported.
    if (unfinishedCloseHook && std::uncaught_exceptions() == 0) unfinishedCloseHook(path);
}

DbfTable::~DbfTable()
{
    // After release fd_ is -1, so destroying a closed table does nothing.
    if (fd_ < 0) return;
    if (hasUnwrittenChanges()) reportUnfinishedClose(path_);
    {
        try {
            flushPending();
            // Without a close, an exclusive writer still gets its count and end mark written here.
            if (!shared_ && !readOnly_ && changed_) {
                writeHeaderCount(count_);
                writeEndMark(count_);
            }
        } catch (const std::exception&) {
            // Held appends were reported above as the caller's mistake; the header and end mark
            // are written again here only as they already stand.
        }
    }
    release();
}

void DbfTable::release() noexcept
{
    if (fd_ < 0) return;
    // The mapped view and header page go before the descriptor is closed.
    view_.reset();
    if (headerMap_) ::munmap(headerMap_, 32);
    headerMap_ = nullptr;
    if (fpt_) fpt_.reset();
    // Record and file locks are released before the share lock and the close.
    unlockAll();
    releaseShareLock(fd_);
    io::untrackFile(fd_);
    ::close(fd_);
    fd_ = -1;
}

void DbfTable::close()
{
    if (fd_ < 0) return;
    try {
        // Shared use writes the header with every append: only held appends are left to write.
        if (shared_) flushPending();
        else flush();
    } catch (...) {
        // Told once, here: what the failed write left is not written again on the way out.
        pendingCount_ = 0;
        // Cleared along with pendingCount_, so the destructor, which runs after release, finds
        // nothing to write.
        changed_ = false;
        release();
        throw;
    }
    release();
}

std::string DbfTable::dataWidthMessage(int f, std::string_view value) const
{
    const FieldDef& d = field(f);
    std::string msg = "El valor ";
    msg.append(value);
    msg.append(" no cabe en el campo ").append(d.name).append(" (").append(1, d.type);
    msg.append(std::to_string(d.width));
    if (d.decimals > 0) msg.append(".").append(std::to_string(d.decimals));
    msg.append(") del fichero ").append(path_);
    return msg;
}

void DbfTable::requireWritable() const
{
    if (readOnly_) throw Error("El fichero " + path_ + " está abierto sólo para lectura", path_);
}

void DbfTable::requireExclusiveWrite(const char* what) const
{
    requireWritable();
    if (shared_) throw Error(std::string(what) + " necesita el fichero " + path_ + " abierto en exclusiva", path_);
}

int DbfTable::fieldIndex(std::string_view name) const
{
    // Looked up on every field access by name: the length and first letter rule out most
    // fields before the full comparison.
    const char first = name.empty() ? 0 : char(std::toupper(static_cast<unsigned char>(name[0])));
    for (size_t i = 0; i < fields_.size(); ++i) {
        const std::string& f = fields_[i].name;
        // Stored names are upper case and never empty, so f[0] can be compared with the
        // upper-cased first letter of the query.
        if (f.size() == name.size() && f[0] == first && equalsNoCase(f, name)) return int(i);
    }
    return -1;
}

// ---------------------------------------------------------------- records

uint32_t DbfTable::recordCount()
{
    // Shared use: other programs may append, so the count follows the file size on every call.
    if (shared_) {
        uint64_t size = 0;
        if (!io::fileSize(fd_, size)) throw FileRefused("No se puede leer el fichero " + path_ + ": " + io::reason(errno), path_);
        // A file that did not grow sets count_ to its whole records; one that grew adds only the
        // records that start with a deletion flag.
        const uint32_t whole = wholeRecords(size);
        // Records others appended since: what follows the last record seen is read as records
        // only as far as it starts like one.
        if (whole > count_) count_ += recordsAfter(count_, whole);
        else count_ = whole;
    }
    return count_;
}

uint32_t DbfTable::storedCount() const
{
    unsigned char h[4];
    // The count is little-endian at bytes 4..7.
    if (io::readUpTo(fd_, h, 4, 4) != 4) corrupt("no se puede leer la cabecera");
    return getLE32(h);
}

uint32_t DbfTable::wholeRecords(uint64_t size) const
{
    // Header 130, record 20 and size 1131 give 50 records; the trailing end-mark byte is dropped
    // by the division, and a file shorter than the header gives 0.
    return size < headerLength_ ? 0 : uint32_t(std::min<uint64_t>((size - headerLength_) / recordLength_, 0xFFFFFFFFu));
}

uint32_t DbfTable::recordsAfter(uint32_t last, uint32_t whole) const
{
    // Every record starts with its deletion flag, a blank or '*'; bytes after the last record
    // that do not (zeros, an end mark, the rest of a copy) are padding, however long.
    const uint32_t run = std::max(1u, 65536u / recordLength_);
    std::vector<char> buf;
    uint32_t found = 0;
    while (last + found < whole) {
        const uint32_t n = std::min(run, whole - last - found);
        buf.resize(size_t(n) * recordLength_);
        const size_t got = io::readUpTo(fd_, buf.data(), buf.size(), uint64_t(headerLength_) + uint64_t(last + found) * recordLength_);
        for (uint32_t i = 0; i < n; ++i) {
            // A short read ends the count at the last complete record.
            if (size_t(i + 1) * recordLength_ > got) return found;
            const char flag = buf[size_t(i) * recordLength_];
            if (flag != ' ' && flag != '*') return found;
            ++found;
        }
    }
    return found;
}

void DbfTable::setReadAhead(uint32_t records)
{
    // Exclusive reads go through the mapped view, so only shared tables keep a read-ahead buffer.
    if (!shared_) records = 0;
    raWanted_ = records;
    raCount_ = 0;
    ra_.resize(size_t(records) * recordLength_);
}

uint32_t DbfTable::readRecords(uint32_t first, uint32_t count, char* buf)
{
    // Record numbers start at 1; 0 or an empty request reads nothing.
    if (first == 0 || count == 0) return 0;
    if (!shared_) {
        // Held appends in the requested range are written first, so the read finds them in the
        // file.
        if (pendingCount_ > 0 && uint64_t(first) + count > uint64_t(count_ - pendingCount_)) flushPending();
        if (first > count_) return 0;
        // count_ 10, first 8 and count 5 read 3 records.
        count = std::min(count, count_ - first + 1);
    }
    size_t got = io::readUpTo(fd_, buf, size_t(count) * recordLength_,
                           off_t(headerLength_) + off_t(first - 1) * recordLength_);
    // A partial record at the end of the file is not counted.
    return uint32_t(got / recordLength_);
}

void DbfTable::readDeletedFlags()
{
    // Others may change flags of a shared table, so none are kept.
    if (shared_) return;
    flushPending();
    deletedKnown_ = 0;
    const uint32_t count = count_;
    const uint64_t size = uint64_t(headerLength_) + uint64_t(count) * recordLength_;
    if (count == 0) return;
    // The whole table through view_; when it cannot be mapped deletedKnown_ stays 0.
    const char* base = view_.at(fd_, 0, size_t(size), size);
    if (!base) return;
    // Bit i & 63 of word i >> 6 stands for record i + 1.
    deletedBits_.assign((size_t(count) + 63) / 64, 0);
    const char* rec = base + headerLength_;
    for (uint32_t i = 0; i < count; ++i, rec += recordLength_)
        if (*rec == '*') deletedBits_[i >> 6] |= uint64_t(1) << (i & 63);
    deletedKnown_ = count;
}

void DbfTable::prefetch(uint32_t recno) const
{
    // Only records already in the file and only through a view already mapped: nothing is read,
    // only hints given.
    if (shared_ || recno == 0 || recno > count_ - pendingCount_) return;
    const uint64_t offset = uint64_t(headerLength_) + uint64_t(recno - 1) * recordLength_;
    if (const char* rec = view_.peek(offset, recordLength_)) {
        // One hint per 64 bytes, plus the last byte so a record ending in another line is covered.
        for (unsigned at = 0; at < recordLength_; at += 64) __builtin_prefetch(rec + at);
        __builtin_prefetch(rec + recordLength_ - 1);
    }
}

const char* DbfTable::mappedRecord(uint32_t recno)
{
    if (shared_ || recno == 0 || recno > count_) return nullptr;
    // Held appends go to the file before they are read, as before any other read.
    if (recno > count_ - pendingCount_) flushPending();
    const uint64_t onDisk = uint64_t(headerLength_) + uint64_t(count_ - pendingCount_) * recordLength_;
    const uint64_t offset = uint64_t(headerLength_) + uint64_t(recno - 1) * recordLength_;
    // onDisk keeps the mapping to what the file holds.
    return view_.at(fd_, offset, recordLength_, onDisk);
}

bool DbfTable::readRecord(uint32_t recno, char* buf)
{
    if (recno == 0) return false;
    if (!shared_) {
        if (recno > count_) return false;
        // Null when the view cannot be mapped: the record is then read with a system call.
        if (const char* rec = mappedRecord(recno)) {
            std::memcpy(buf, rec, recordLength_);
            return true;
        }
        return readRecords(recno, 1, buf) == 1;
    }
    // The buffer only pays on walks in record order; a jump (an index walk, a seek) reads
    // just its record, else every random read would cost a whole buffer.
    const bool sequential = recno == lastRead_ + 1 || (lastRead_ > 1 && recno + 1 == lastRead_);
    lastRead_ = recno;
    const bool buffered = raCount_ > 0 && recno >= raFirst_ && recno < raFirst_ + raCount_;
    if (raWanted_ > 1 && (buffered || sequential)) {
        if (!buffered) {
            // Walking backwards fills the buffer with the records before this one.
            uint32_t first = raCount_ > 0 && recno + 1 == raFirst_ && recno > raWanted_ ? recno - raWanted_ + 1
                           : raCount_ > 0 && recno + 1 == raFirst_                   ? 1
                                                                                      : recno;
            raCount_ = readRecords(first, raWanted_, ra_.data());
            raFirst_ = first;
            // A record past the end of the file: the buffer is dropped and the read fails.
            if (raCount_ == 0 || recno >= raFirst_ + raCount_) {
                raCount_ = 0;
                return false;
            }
        }
        std::memcpy(buf, ra_.data() + size_t(recno - raFirst_) * recordLength_, recordLength_);
        return true;
    }
    return readRecords(recno, 1, buf) == 1;
}

void DbfTable::requireWritableRecord(uint32_t recno)
{
    requireWritable();
    // Held appends are written first, so a record among them exists in the file before it is
    // overwritten.
    if (pendingCount_ > 0 && recno > count_ - pendingCount_) flushPending();
    // In shared use a write needs the record's lock or the file lock.
    if (shared_ && !fileLocked_ && !isRecordLocked(recno))
        throw Error("El registro " + std::to_string(recno) + " del fichero " + path_ + " no está bloqueado", path_);
    // recordCount is asked only for numbers past count_, since a shared table may have grown.
    if (recno == 0 || (recno > count_ && recno > recordCount()))
        throw Error("El registro " + std::to_string(recno) + " no existe en el fichero " + path_, path_);
}

void DbfTable::writeRecord(uint32_t recno, const char* buf)
{
    requireWritableRecord(recno);
    io::writeAll(fd_, buf, recordLength_, off_t(headerLength_) + off_t(recno - 1) * recordLength_, path_);
    // The buffered copy is kept in step, so later buffered reads see the write.
    if (raCount_ > 0 && recno >= raFirst_ && recno < raFirst_ + raCount_)
        std::memcpy(ra_.data() + size_t(recno - raFirst_) * recordLength_, buf, recordLength_);
    keepDeletedFlag(recno, buf[0]);
    changed_ = true;
}

void DbfTable::setDeletedFlag(uint32_t recno, bool deleted)
{
    requireWritableRecord(recno);
    char flag = deleted ? '*' : ' ';
    // Only the first byte of the record is written.
    io::writeAll(fd_, &flag, 1, off_t(headerLength_) + off_t(recno - 1) * recordLength_, path_);
    if (raCount_ > 0 && recno >= raFirst_ && recno < raFirst_ + raCount_)
        ra_[size_t(recno - raFirst_) * recordLength_] = flag;
    keepDeletedFlag(recno, flag);
    changed_ = true;
}

void DbfTable::touchDate()
{
    int64_t now = int64_t(std::time(nullptr));
    // The date is worked out again at most every 30 seconds.
    if (now < headerDateUntil_) return;
    Date today = Date::today();
    headerDate_[0] = uint8_t(today.year() - 1900);
    headerDate_[1] = uint8_t(today.month());
    headerDate_[2] = uint8_t(today.day());
    headerDateUntil_ = now + 30;
}

void DbfTable::writeHeaderCount(uint32_t count)
{
    touchDate();
    unsigned char h[7];
    std::memcpy(h, headerDate_, 3);
    // Bytes 1..7 of the header: date, then count, in one write from offset 1.
    putLE32(h + 3, count);
    if (headerMap_) io::writeMapped(fd_, headerMap_, h, sizeof h, 1);
    else io::writeAll(fd_, h, sizeof h, 1, path_);
}

void DbfTable::writeEndMark(uint32_t count)
{
    // Header 130, record 20 and count 3 put the mark at 190 and cut the file at 191, dropping
    // anything after it.
    off_t end = off_t(headerLength_) + off_t(count) * recordLength_;
    char eof = 0x1A;
    io::writeAll(fd_, &eof, 1, end, path_);
    io::truncate(fd_, uint64_t(end) + 1, path_);
}

void DbfTable::blankRecord(char* buf) const { std::memcpy(buf, blank_.data(), recordLength_); }

void DbfTable::writeAppended(const char* bufs, uint32_t n, uint32_t firstRecno)
{
    // The records and a new end mark in one write; the next append writes over the mark.
    static const char eof = 0x1A;
    size_t size = size_t(n) * recordLength_;
    off_t off = off_t(headerLength_) + off_t(firstRecno - 1) * recordLength_;
    // writeTwo writes the records and then the end mark from the same offset.
    io::writeTwo(fd_, bufs, size, &eof, 1, uint64_t(off), path_);
}

void DbfTable::flushPending()
{
    if (pendingCount_ == 0) return;
    uint32_t n = pendingCount_;
    // Cleared before the write: on failure the held records are dropped, never written by a later
    // flush.
    pendingCount_ = 0;
    try {
        writeAppended(pending_.data(), n, count_ - n + 1);
    } catch (...) {
        // The count goes back to what the file holds, so that nothing written later (the
        // header, the end mark) promises the records that did not get there.
        uint64_t size = 0;
        const uint64_t had = uint64_t(count_ - n);
        // count_ 110 with 10 held, and a failed write that left 104 whole records: count_ becomes
        // 104.
        if (io::fileSize(fd_, size) && size >= headerLength_)
            count_ = uint32_t(std::min<uint64_t>(count_, std::max(had, (size - headerLength_) / recordLength_)));
        else
            count_ = uint32_t(had);
        throw;
    }
    // The count is written only after the records it promises.
    writeHeaderCount(count_);
}

void DbfTable::flush()
{
    flushPending();
    // A table with no writes gets no header or end mark.
    if (readOnly_ || !changed_) return;
    flushHeader();
    if (!shared_) {
        // The table is finished here, where a failed write escapes: the close, which could only
        // swallow it, has nothing left to write.
        writeEndMark(count_);
        changed_ = false;
    }
}

void DbfTable::setWriteBehind(uint32_t records)
{
    flushPending();
    if (shared_ || readOnly_) records = 0;
    pendingWanted_ = records;
    // Held appends were written above, so replacing the buffer loses none.
    pending_.assign(size_t(records) * recordLength_, 0);
}

bool DbfTable::tryLockNewRecords(uint32_t first, uint32_t last)
{
    // Under the structural-index scheme the lock runs from the last new record's offset for one
    // byte per record; otherwise it spans the new records' offsets from the first.
    if (scheme_.structuralIndex)
        return tryRangeLock(fd_, scheme_.recordOffset(headerLength_, recordLength_, last), off_t(last - first) + 1, LockKind::Write);
    return tryRangeLock(fd_, scheme_.recordOffset(headerLength_, recordLength_, first),
                        off_t(last - first) * recordLength_ + 1, LockKind::Write);
}

void DbfTable::unlockNewRecords(uint32_t first, uint32_t last)
{
    if (scheme_.structuralIndex)
        rangeUnlock(fd_, scheme_.recordOffset(headerLength_, recordLength_, last), off_t(last - first) + 1);
    else
        rangeUnlock(fd_, scheme_.recordOffset(headerLength_, recordLength_, first), off_t(last - first) * recordLength_ + 1);
}

// A lock on the places of new records, tried a few times over some milliseconds: another
// program asking whether it may append (nextAppend) holds such a place for a moment.
template <class Lock> bool DbfTable::briefly(const Lock& lock)
{
    // Up to 21 tries, 500 microseconds apart: about 10 milliseconds.
    for (int tries = 0;; ++tries) {
        if (lock()) return true;
        if (tries == 20) return false;
        ::usleep(500);
    }
}

uint32_t DbfTable::appendRecords(const char* bufs, uint32_t n)
{
    requireWritable();
    if (n == 0) return 0;
    if (!shared_) {
        flushPending();
        // Added in 64 bits so the check itself cannot wrap.
        if (uint64_t(count_) + n > 0xFFFFFFFFu) throw Error("El fichero " + path_ + " está lleno", path_);
        writeAppended(bufs, n, count_ + 1);
        count_ += n;
        writeHeaderCount(count_);
        changed_ = true;
        // The number of the first new record.
        return count_ - n + 1;
    }
    // Held through the count, the write and the header, so others never see one without the rest;
    // openFiles and nextAppend wait on this lock.
    WriteLockGuard appendLock(fd_, scheme_.appendOffset());
    uint32_t count = recordCount();
    uint32_t first = count + 1, last = count + n;
    // Under our file lock the new places are ours already; 0 tells the caller the places are held
    // by someone else.
    if (!fileLocked_ && !briefly([&] { return tryLockNewRecords(first, last); })) return 0;
    try {
        io::writeAll(fd_, bufs, size_t(n) * recordLength_, off_t(headerLength_) + off_t(count) * recordLength_, path_);
        writeHeaderCount(last);
    } catch (...) {
        if (!fileLocked_) unlockNewRecords(first, last);
        throw;
    }
    // The places are released only after the header count is written.
    if (!fileLocked_) unlockNewRecords(first, last);
    count_ = last;
    changed_ = true;
    return first;
}

uint32_t DbfTable::appendRecord(const char* buf)
{
    requireWritable();
    if (!shared_) {
        if (count_ == 0xFFFFFFFFu) throw Error("El fichero " + path_ + " está lleno", path_);
        // Write-behind: records are held until the buffer is full, then written together.
        if (pendingWanted_ > 0) {
            if (pendingCount_ == pendingWanted_) flushPending();
            std::memcpy(pending_.data() + size_t(pendingCount_) * recordLength_, buf, recordLength_);
            ++pendingCount_;
        } else {
            writeAppended(buf, 1, count_ + 1);
        }
        ++count_;
        // While records are held the header count waits for flushPending.
        if (pendingCount_ == 0) writeHeaderCount(count_);
        changed_ = true;
        return count_;
    }

    WriteLockGuard appendLock(fd_, scheme_.appendOffset());
    uint32_t count = recordCount();
    uint32_t recno = count + 1;
    // lockRecord keeps the record in lockedRecords_, so after a successful append the new record
    // stays locked by the caller.
    if (!briefly([&] { return lockRecord(recno); })) return 0;
    try {
        io::writeAll(fd_, buf, recordLength_, off_t(headerLength_) + off_t(count) * recordLength_, path_);
        writeHeaderCount(recno);
    } catch (...) {
        // A failed write releases the lock it took.
        unlockRecord(recno);
        throw;
    }
    count_ = recno;
    changed_ = true;
    return recno;
}

// ---------------------------------------------------------------- typed access

std::string DbfTable::getString(const char* buf, int f) const { return std::string(rawField(buf, f)); }

double DbfTable::getNumber(const char* buf, int f) const { return codec::decodeNumber(rawField(buf, f)); }

Date DbfTable::getDate(const char* buf, int f) const { return codec::decodeDate(rawField(buf, f)); }

bool DbfTable::getLogical(const char* buf, int f) const { return codec::decodeLogical(rawField(buf, f)); }

// A 4-byte field is binary; a text field that is not positive, too large or unreadable gives 0, no
// memo.
uint32_t DbfTable::memoBlock(const char* buf, int f) const
{
    std::string_view raw = rawField(buf, f);
    if (raw.size() == 4) return getLE32(reinterpret_cast<const unsigned char*>(raw.data()));
    double n = codec::decodeNumber(raw);
    return n > 0 && n < 4294967296.0 ? uint32_t(n) : 0;
}

std::string DbfTable::getMemo(const char* buf, int f)
{
    uint32_t block = memoBlock(buf, f);
    // Block 0, or a table without a memo file, reads as empty text.
    if (block == 0 || !fpt_) return {};
    return fpt_->read(block);
}

Value DbfTable::getValue(const char* buf, int f)
{
    switch (field(f).type) {
    case 'N': case 'F': return Value::ofNumber(getNumber(buf, f));
    case 'D': return Value::ofDate(getDate(buf, f));
    case 'L': return Value::ofBool(getLogical(buf, f));
    case 'M': return Value::ofString(getMemo(buf, f));
    default: return Value::ofString(getString(buf, f));
    }
}

void DbfTable::putString(char* buf, int f, std::string_view text) const
{
    size_t w = size_t(fields_[size_t(f)].width);
    char* p = buf + offsets_[size_t(f)];
    // Cut to the width and padded with blanks: width 5 and "ABCDEFG" give "ABCDE".
    size_t n = std::min(w, text.size());
    std::memcpy(p, text.data(), n);
    std::memset(p + n, ' ', w - n);
}

void DbfTable::putNumber(char* buf, int f, double value) const
{
    const FieldDef& d = fields_[size_t(f)];
    // One buffer per thread, reused on every call.
    thread_local std::string text;
    if (!codec::formatNumber(value, d.width, d.decimals, text)) {
        char shown[40];
        // The message shows the value with the field's decimals.
        std::snprintf(shown, sizeof shown, "%.*f", d.decimals, value);
        throw DataWidth(dataWidthMessage(f, shown));
    }
    std::memcpy(buf + offsets_[size_t(f)], text.data(), size_t(d.width));
}

void DbfTable::putDate(char* buf, int f, Date date) const
{
    char* p = buf + offsets_[size_t(f)];
    if (date.empty()) {
        std::memset(p, ' ', 8);
        return;
    }
    // 7 March 2024 is written "20240307".
    unsigned y = unsigned(date.year()), m = unsigned(date.month()), d = unsigned(date.day());
    char text[8] = {char('0' + y / 1000 % 10), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10),
                    char('0' + m / 10), char('0' + m % 10), char('0' + d / 10), char('0' + d % 10)};
    std::memcpy(p, text, 8);
}

void DbfTable::putLogical(char* buf, int f, bool v) const { buf[offsets_[size_t(f)]] = v ? 'T' : 'F'; }

void DbfTable::putBlank(char* buf, int f) const
{
    // The field's slice of blank_: blanks, or zeros for a binary memo field.
    std::memcpy(buf + offsets_[size_t(f)], blank_.data() + offsets_[size_t(f)], size_t(fields_[size_t(f)].width));
}

void DbfTable::putMemo(char* buf, int f, std::string_view text)
{
    const FieldDef& d = fields_[size_t(f)];
    char* p = buf + offsets_[size_t(f)];
    // Empty text stores no memo; the field goes blank.
    if (text.empty()) {
        putBlank(buf, f);
        return;
    }
    requireWritable();
    if (!fpt_) throw Error("El fichero " + path_ + " no tiene fichero de memos", path_);
    // Each non-empty write stores the text through fpt_ and puts the block number it returns in
    // the field.
    uint32_t block = fpt_->write(text);
    if (d.width == 4) {
        putLE32(reinterpret_cast<unsigned char*>(p), block);
    } else {
        char num[16];
        // Right-aligned with blanks: width 10 and block 42 give eight blanks then "42".
        std::snprintf(num, sizeof num, "%*u", d.width, block);
        std::memcpy(p, num, size_t(d.width));
    }
}

void DbfTable::putValue(char* buf, int f, const Value& v)
{
    const FieldDef& d = field(f);
    auto mismatch = [&] {
        return DataWidth("Tipo de dato incorrecto para el campo " + d.name + " del fichero " + path_);
    };
    // Nil blanks a field of any type.
    if (v.isNil()) {
        putBlank(buf, f);
        return;
    }
    switch (d.type) {
    case 'M':
        if (v.type != ValueType::Char) throw mismatch();
        putMemo(buf, f, v.str);
        break;
    case 'N': case 'F':
        if (v.type != ValueType::Numeric) throw mismatch();
        putNumber(buf, f, v.num);
        break;
    case 'D':
        if (v.type != ValueType::Date) throw mismatch();
        putDate(buf, f, v.date);
        break;
    case 'L':
        if (v.type != ValueType::Logical) throw mismatch();
        putLogical(buf, f, v.log);
        break;
    // C and unknown types both take strings.
    case 'C':
    default:
        if (v.type != ValueType::Char) throw mismatch();
        putString(buf, f, v.str);
    }
}

// ---------------------------------------------------------------- locks

bool DbfTable::isRecordLocked(uint32_t recno) const
{
    // Exclusive use or our file lock: every record counts as locked.
    if (!shared_ || fileLocked_) return true;
    return std::find(lockedRecords_.begin(), lockedRecords_.end(), recno) != lockedRecords_.end();
}

bool DbfTable::lockRecord(uint32_t recno)
{
    if (!shared_) return true;
    // A record already held is not locked again, so one unlockRecord releases it.
    if (std::find(lockedRecords_.begin(), lockedRecords_.end(), recno) != lockedRecords_.end()) return true;
    // Under our own file lock the byte is already ours; it is kept when the file lock goes.
    if (!fileLocked_ && !tryRangeLock(fd_, scheme_.recordOffset(headerLength_, recordLength_, recno), 1, LockKind::Write))
        return false;
    lockedRecords_.push_back(recno);
    // Buffered copies are dropped so reads after taking the lock come from the file.
    dropReadAhead();
    readbatch::noteWriterLock();
    return true;
}

void DbfTable::unlockRecord(uint32_t recno)
{
    auto it = std::find(lockedRecords_.begin(), lockedRecords_.end(), recno);
    if (it == lockedRecords_.end()) return;
    lockedRecords_.erase(it);
    // Unlocking the byte now would punch a hole in our file lock.
    if (!fileLocked_) rangeUnlock(fd_, scheme_.recordOffset(headerLength_, recordLength_, recno), 1);
}

bool DbfTable::lockFile()
{
    if (!shared_ || fileLocked_) return true;
    // The range comes from scheme_, which depends on the header's structural-index bit.
    if (!tryRangeLock(fd_, scheme_.fileLockStart(), scheme_.fileLockLength(), LockKind::Write)) return false;
    fileLocked_ = true;
    dropReadAhead();
    readbatch::noteWriterLock();
    return true;
}

uint32_t DbfTable::nextAppend()
{
    uint32_t next = recordCount() + 1;
    if (!shared_ || fileLocked_) return next;
    // The place of the next record is held only by a user holding the whole table or that
    // place. Asked with a read lock, so that programs asking the same at once do not stand in
    // each other's way.
    const auto placeFree = [this](uint32_t recno) {
        const off_t at = scheme_.recordOffset(headerLength_, recordLength_, recno);
        if (!tryRangeLock(fd_, at, 1, LockKind::Read)) return false;
        rangeUnlock(fd_, at, 1);
        return true;
    };
    // placeFree only tests the place: the read lock is released at once.
    if (placeFree(next)) return next;
    // An append under way holds its record's place for a moment: asked again once it is done.
    waitRangeLock(fd_, scheme_.appendOffset(), 1, LockKind::Read);
    bool free = false;
    try {
        next = recordCount() + 1;
        free = placeFree(next);
    } catch (...) {
        rangeUnlock(fd_, scheme_.appendOffset(), 1);
        throw;
    }
    rangeUnlock(fd_, scheme_.appendOffset(), 1);
    // 0 when the place is still held after the running append finished.
    return free ? next : 0;
}

void DbfTable::unlockFile()
{
    if (!fileLocked_) return;
    // File range [S, E) with held records at S+10 and S+20 releases [S, S+10), [S+11, S+20) and
    // [S+21, E).
    fileLocked_ = false;
    // Locks of one open file merge, so release the range around the records still held.
    std::vector<off_t> keep;
    keep.reserve(lockedRecords_.size());
    for (uint32_t r : lockedRecords_) keep.push_back(scheme_.recordOffset(headerLength_, recordLength_, r));
    std::sort(keep.begin(), keep.end());
    off_t start = scheme_.fileLockStart();
    off_t end = start + scheme_.fileLockLength();
    for (off_t k : keep) {
        // Held record bytes outside the file range were never part of it and stay locked.
        if (k < start || k >= end) continue;
        if (k > start) rangeUnlock(fd_, start, k - start);
        start = k + 1;
    }
    if (end > start) rangeUnlock(fd_, start, end - start);
}

void DbfTable::unlockAll()
{
    if (!shared_) return;
    if (fileLocked_) {
        fileLocked_ = false;
        // The whole range goes, then each record byte.
        rangeUnlock(fd_, scheme_.fileLockStart(), scheme_.fileLockLength());
    }
    for (uint32_t r : lockedRecords_) rangeUnlock(fd_, scheme_.recordOffset(headerLength_, recordLength_, r), 1);
    lockedRecords_.clear();
}

// ---------------------------------------------------------------- whole-table changes

void DbfTable::flushHeader()
{
    requireWritable();
    flushPending();
    if (shared_) {
        WriteLockGuard appendLock(fd_, scheme_.appendOffset());
        // Under the append lock, so no append is half written when the count is taken.
        writeHeaderCount(recordCount());
    } else {
        writeHeaderCount(count_);
    }
}

void DbfTable::zap()
{
    requireExclusiveWrite("Vaciar");
    // Held appends are dropped, not written.
    pendingCount_ = 0;
    view_.reset();
    deletedKnown_ = 0;
    // Records are cut away before the end mark is written at the header's end.
    io::truncate(fd_, headerLength_, path_);
    count_ = 0;
    dropReadAhead();
    writeEndMark(0);
    writeHeaderCount(0);
    // The memo file is emptied too.
    if (fpt_) fpt_->zap();
    changed_ = true;
}

uint32_t DbfTable::pack(std::vector<uint32_t>* oldToNew)
{
    requireExclusiveWrite("Empaquetar");
    flushPending();
    dropReadAhead();
    view_.reset();
    deletedKnown_ = 0;
    uint32_t total = count_;
    if (oldToNew) oldToNew->assign(total, 0);
    // Chunks of about 1 MiB, at least one record.
    const uint32_t chunk = std::max(1u, (1u << 20) / recordLength_);
    std::vector<char> buf(size_t(chunk) * recordLength_);
    uint32_t kept = 0;
    for (uint32_t first = 1; first <= total; first += chunk) {
        uint32_t n = readRecords(first, std::min(chunk, total - first + 1), buf.data());
        if (n == 0) break;
        // Compact inside the buffer; the output never passes the records already read.
        uint32_t out = 0;
        for (uint32_t i = 0; i < n; ++i) {
            char* rec = buf.data() + size_t(i) * recordLength_;
            if (isDeleted(rec)) continue;
            // memmove: source and destination can overlap inside the buffer.
            if (out != i) std::memmove(buf.data() + size_t(out) * recordLength_, rec, recordLength_);
            ++out;
            // Old number minus 1 gives the new number; deleted records stay 0. Records 1..4 with 2
            // deleted give [1, 0, 2, 3].
            if (oldToNew) (*oldToNew)[first + i - 1] = kept + out;
        }
        // A chunk with no deletion yet, at its own place, is left as it is.
        if (out > 0 && (kept + 1 != first || out != n))
            io::writeAll(fd_, buf.data(), size_t(out) * recordLength_, off_t(headerLength_) + off_t(kept) * recordLength_, path_);
        kept += out;
    }
    count_ = kept;
    // The end mark cuts the file after the kept records.
    writeEndMark(kept);
    writeHeaderCount(kept);
    changed_ = true;
    return kept;
}

uint32_t DbfTable::appendFrom(DbfTable& from, bool withDeleted)
{
    requireWritable();
    RecordConverter conv(from, *this);
    // Batches of about 64 KiB, at least one record.
    const uint32_t batch = std::max(1u, 65536u / recordLength_);
    std::vector<char> src(from.recordLength());
    std::vector<char> dst(size_t(batch) * recordLength_);
    uint32_t added = 0, held = 0;
    auto write = [&] {
        // appendRecords returns 0 when the new places could not be locked.
        if (held > 0 && appendRecords(dst.data(), held) == 0)
            throw FileInUse("El fichero " + path_ + " está bloqueado por otro usuario", path_);
        added += held;
        held = 0;
    };
    uint32_t n = from.recordCount();
    for (uint32_t r = 1; r <= n; ++r) {
        // Copying stops at the first record that cannot be read.
        if (!from.readRecord(r, src.data())) break;
        if (isDeleted(src.data()) && !withDeleted) continue;
        char* rec = dst.data() + size_t(held) * recordLength_;
        // Blanked first, so fields missing from the source stay blank.
        blankRecord(rec);
        conv.convert(src.data(), rec);
        // The deletion flag is carried over.
        setDeleted(rec, isDeleted(src.data()));
        if (++held == batch) write();
    }
    write();
    return added;
}

// ---------------------------------------------------------------- converter

RecordConverter::RecordConverter(DbfTable& from, DbfTable& to) : from_(from), to_(to)
{
    for (int t = 0; t < to.fieldCount(); ++t) {
        int f = from.fieldIndex(to.field(t).name);
        if (f < 0) continue;
        const FieldDef& a = from.field(f);
        const FieldDef& b = to.field(t);
        // Byte copy when the definitions match; memo fields are never copied raw, since their
        // block numbers refer to the other table's memo file.
        bool raw = a.type == b.type && a.width == b.width && a.decimals == b.decimals && a.type != 'M';
        pairs_.push_back({f, t, raw});
    }
}

void RecordConverter::convert(const char* src, char* dst)
{
    for (const Pair& p : pairs_) {
        std::string_view raw = from_.rawField(src, p.from);
        if (p.raw) {
            std::memcpy(dst + to_.fieldOffset(p.to), raw.data(), raw.size());
            continue;
        }
        char ft = from_.field(p.from).type;
        char tt = to_.field(p.to).type;
        // F is converted as N.
        if (isNumericType(ft)) ft = 'N';
        if (isNumericType(tt)) tt = 'N';
        switch (tt) {
        case 'C':
            // C and D sources are copied as text, a date as YYYYMMDD.
            if (ft == 'C' || ft == 'D') to_.putString(dst, p.to, raw);
            else if (ft == 'N') to_.putString(dst, p.to, codec::trimLeft(codec::trimRight(raw)));
            else if (ft == 'L') to_.putString(dst, p.to, allBlank(raw) ? "" : codec::decodeLogical(raw) ? "T" : "F");
            else if (ft == 'M') to_.putString(dst, p.to, from_.getMemo(src, p.from));
            break;
        case 'N':
            if (ft == 'N' || ft == 'C') {
                // Numbers from N or C: blank stays blank, otherwise parsed after leading blanks;
                // from other types the field keeps its blank value.
                if (allBlank(raw)) to_.putBlank(dst, p.to);
                else to_.putNumber(dst, p.to, codec::decodeNumber(codec::trimLeft(raw)));
            }
            break;
        case 'D':
            // Text that is not eight digits gives the empty date, written as blanks.
            if (ft == 'D' || ft == 'C') to_.putDate(dst, p.to, Date::fromDtos(codec::trimRight(codec::trimLeft(raw))));
            break;
        case 'L':
            if (ft == 'L' || ft == 'C') {
                std::string_view t = codec::trimLeft(raw);
                // Blank stays blank; other text is read as a logical value.
                if (t.empty()) to_.putBlank(dst, p.to);
                else to_.putLogical(dst, p.to, codec::decodeLogical(t));
            }
            break;
        case 'M':
            // Memo text is written again into the target's memo file; C text loses its trailing
            // blanks.
            if (ft == 'M') to_.putMemo(dst, p.to, from_.getMemo(src, p.from));
            else if (ft == 'C') to_.putMemo(dst, p.to, codec::trimRight(raw));
            break;
        default:
            // Other types are copied only between fields of the same type.
            if (ft == tt) to_.putString(dst, p.to, raw);
        }
    }
}

} // namespace xbase
