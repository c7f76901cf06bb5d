#pragma once
// A table read once for a scan over all of it: the fields the scan needs of every record, read
// in large blocks in record order, and the record numbers of a tag's order taken from the tag's
// keys alone. A walk in a tag's order that reads each record where it lies jumps about the file
// and asks the system once per record; this asks it once per block of records.

#include "xbase/date.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xbase { class WorkArea; }

// A stored text (OEM) in capitals, asked for the words it holds, as the screen text's toUpper()
// would answer: a text of plain ASCII is compared as stored, another goes through the screen
// text (capitals of some other letters are ASCII ones).
class MayusculasOem {
public:
    explicit MayusculasOem(std::string_view oem);
    bool contiene(const char* palabra) const;

private:
    char upper_[64];
    bool ascii_;
    std::string_view texto_;
    QString text_;
};

class TablaLeida {
public:
    // The fields `campos` (field numbers of the area's table) of every record as the file holds
    // them now; the area does not move.
    TablaLeida(xbase::WorkArea& a, std::vector<int> campos);
    ~TablaLeida();
    TablaLeida(TablaLeida&&) noexcept;

    // The records read (1 to size()).
    uint32_t size() const { return nRegistros_; }
    bool borrado(uint32_t recno) const { return borrados_[recno - 1] != 0; }
    // The i-th field asked (0-based in `campos`) of a record, as stored (padded, OEM).
    std::string_view str(uint32_t recno, int i) const
    {
        return {datos_->datos + size_t(recno - 1) * ancho_ + desde_[size_t(i)], size_t(largo_[size_t(i)])};
    }
    xbase::Date date(uint32_t recno, int i) const;
    double number(uint32_t recno, int i) const;

    // The records of the area's controlling order as a scan from the first key that is not
    // blank ("!" sought softly) sees them: deleted records and those appended after the read
    // are left out. The area is left where that seek put it.
    std::vector<uint32_t> orden(xbase::WorkArea& a) const;
    // The same from the order's top (goTop), blank keys too; the area does not move.
    std::vector<uint32_t> ordenCompleto(xbase::WorkArea& a) const;

private:
    // Memory asked of the system in large pages where it gives them: a scan's tables are
    // written once from one end to the other, and small pages cost a fault every 4 KB.
    struct Memoria {
        char* base = nullptr;
        size_t largo = 0;
        char* datos = nullptr;
        explicit Memoria(size_t bytes);
        ~Memoria();
        Memoria(const Memoria&) = delete;
        Memoria& operator=(const Memoria&) = delete;
    };
    std::vector<int> campos_;
    std::vector<unsigned> origen_, desde_, largo_;
    size_t ancho_ = 0;
    uint32_t nRegistros_ = 0;
    std::unique_ptr<Memoria> datos_;
    char* borrados_ = nullptr; // in datos_, after the fields
};

