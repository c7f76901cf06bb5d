/*
 * Copies chosen fields of every record of a dbf table into one anonymous memory map as packed
 * fixed-width rows, followed by one deletion byte per record and a scratch block for reading.
 * Later calls decode fields from those rows and list record numbers in the work area's filter or
 * index order, keeping only records that were read and are not deleted. MayusculasOem keeps an
 * upper-case copy of OEM text, using a plain byte buffer when the text is short ASCII and a
 * QString otherwise.
 */
#include "common/TablaLeida.h"

#include "kit/Cp1252.h"
#include "xbase/dbf.h"
#include "xbase/fieldcodec.h"
#include "xbase/workarea.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace {
constexpr size_t kBloque = size_t(1) << 20; // bytes asked of the file at a time
constexpr size_t kPagina = size_t(2) << 20;  // a large page
} // namespace

MayusculasOem::MayusculasOem(std::string_view oem)
{
    // Text longer than the buffer goes straight to the QString path.
    ascii_ = oem.size() <= sizeof(upper_);
    for (size_t i = 0; ascii_ && i < oem.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(oem[i]);
        // The first byte at or above 0x80 ends the loop, and kit::fromOem with toUpper are used
        // instead.
        if (c >= 0x80) ascii_ = false;
        else upper_[i] = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    if (ascii_) texto_ = std::string_view(upper_, oem.size());
    else text_ = kit::fromOem(oem).toUpper();
}

bool MayusculasOem::contiene(const char* palabra) const
{
    // The search is case-sensitive, so palabra matches letters only when written in capitals.
    return ascii_ ? texto_.find(palabra) != std::string_view::npos : text_.contains(QLatin1String(palabra));
}

TablaLeida::Memoria::Memoria(size_t bytes)
{
    // One extra large page is mapped so that datos can move up to a 2 MiB boundary and still have
    // bytes behind it.
    largo = bytes + kPagina;
    void* p = mmap(nullptr, largo, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    base = static_cast<char*>(p);
    // With base 0x1000 past a boundary, datos is base + 0x1FF000; an already aligned base gives 0
    // from the final modulo.
    datos = base + (kPagina - reinterpret_cast<uintptr_t>(base) % kPagina) % kPagina;
    madvise(datos, bytes, MADV_HUGEPAGE); // only a wish: small pages work as well
}

TablaLeida::Memoria::~Memoria() { munmap(base, largo); }

TablaLeida::~TablaLeida() = default;
TablaLeida::TablaLeida(TablaLeida&&) noexcept = default;

TablaLeida::TablaLeida(xbase::WorkArea& a, std::vector<int> campos) : campos_(std::move(campos))
{
    xbase::DbfTable& t = a.table();
    for (int f : campos_) {
        origen_.push_back(t.fieldOffset(f));
        // desde_ is the field's offset inside a packed row; ancho_ grows to the width of a whole
        // row.
        desde_.push_back(unsigned(ancho_));
        largo_.push_back(unsigned(t.field(f).width));
        ancho_ += t.field(f).width;
    }
    const uint32_t total = t.recordCount();
    const size_t largo = t.recordLength();
    // The number of records per read: a 512-byte record gives 2048, and a record longer than 1 MiB
    // still gives 1.
    const uint32_t porBloque = uint32_t(std::max<size_t>(1, kBloque / largo));
    datos_ = std::make_unique<Memoria>(size_t(total) * ancho_ + size_t(total) + size_t(porBloque) * largo);
    borrados_ = datos_->datos + size_t(total) * ancho_;
    char* const bloque = borrados_ + total;
    uint32_t siguiente = 1;
    while (siguiente <= total) {
        // The min keeps the read within the file: with 5000 records and 2048 per read, the third
        // read asks for 904.
        const uint32_t leidos = t.readRecords(siguiente, std::min(porBloque, total - siguiente + 1), bloque);
        if (leidos == 0) break; // the file was cut meanwhile: what was read stands
        for (uint32_t i = 0; i < leidos; ++i) {
            const char* rec = bloque + size_t(i) * largo;
            const size_t at = size_t(siguiente - 1 + i);
            // The first byte of a dbf record is '*' when the record is deleted.
            borrados_[at] = rec[0] == '*';
            char* out = datos_->datos + at * ancho_;
            for (size_t c = 0; c < campos_.size(); ++c) std::memcpy(out + desde_[c], rec + origen_[c], largo_[c]);
        }
        siguiente += leidos;
    }
    // This count can be less than recordCount when a read returned nothing.
    nRegistros_ = siguiente - 1;
}

xbase::Date TablaLeida::date(uint32_t recno, int i) const { return xbase::codec::decodeDate(str(recno, i)); }

double TablaLeida::number(uint32_t recno, int i) const { return xbase::codec::decodeNumber(str(recno, i)); }

std::vector<uint32_t> TablaLeida::ordenCompleto(xbase::WorkArea& a) const
{
    std::vector<uint32_t> out;
    // Records past those read, and deleted ones, are left out.
    auto leido = [this](uint32_t r) { return r >= 1 && r <= nRegistros_ && !borrado(r); };
    if (a.hasFilter()) {
        // The filtered walk moves the area's cursor, so the position is saved and put back
        // afterwards.
        const xbase::WorkArea::Position antes = a.savePosition();
        for (a.goTop(); !a.eof(); a.skip())
            if (leido(a.recNo())) out.push_back(a.recNo());
        a.restorePosition(antes);
        return out;
    }
    out.reserve(nRegistros_);
    a.forEachKey([&](uint32_t r) {
        if (leido(r)) out.push_back(r);
        return true;
    });
    return out;
}

std::vector<uint32_t> TablaLeida::orden(xbase::WorkArea& a) const
{
    std::vector<uint32_t> out;
    auto leido = [this](uint32_t r) { return r >= 1 && r <= nRegistros_ && !borrado(r); };
    if (a.hasFilter()) {
        // A filter judges the records one by one: the area's own walk.
        for (a.seek("!", true); !a.eof(); a.skip())
            if (leido(a.recNo())) out.push_back(a.recNo());
        return out;
    }
    std::vector<uint32_t> claves;
    claves.reserve(nRegistros_);
    a.forEachKey([&](uint32_t r) {
        claves.push_back(r);
        return true;
    });
    // The keys before the first one a soft seek of "!" finds are blank (or deleted records).
    a.seek("!", true);
    if (a.eof()) return out;
    // If the found record is not among the keys, find returns end and every key is erased, so the
    // result is empty.
    const auto at = std::find(claves.begin(), claves.end(), a.recNo());
    claves.erase(claves.begin(), at);
    claves.erase(std::remove_if(claves.begin(), claves.end(), [&](uint32_t r) { return !leido(r); }), claves.end());
    return claves;
}

