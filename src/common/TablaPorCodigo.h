#pragma once
// A table keyed by animal code, read once for a report that asks for the records of many
// animals: the fields it needs of every record in large blocks (TablaLeida), and the records
// of each code in the order of a tag whose key begins with the code, taken from the tag's keys
// alone. A lookup is then a search in memory; a seek and a walk per animal would ask the file
// for every record and take the index lock at every seek.

#include "common/TablaLeida.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace kit { class TDbfDataSet; }
namespace xbase { class WorkArea; }

class TablaPorCodigo {
public:
    // `campos` names the fields wanted, the code first (the field the tag's key begins with);
    // a field the table lacks reads blank. The table as the file holds it now, deleted records
    // left out; the area does not move. Without the tag or the code field no code has records.
    TablaPorCodigo(xbase::WorkArea& area, const char* tag, const std::vector<const char*>& campos);

    // The data set's table by its controlling order, read whole where that finds what a seek
    // of a code in the data set finds: the order's key begins with the code field (the first
    // of `campos`) and no filter (the data set's is its area's) hides records from the seek;
    // else null (keep seeking).
    static std::shared_ptr<const TablaPorCodigo> Leida(kit::TDbfDataSet& ds, const std::vector<const char*>& campos);

    // The code's records in the tag's order (the code as screen text, padded or cut to the
    // code field's width); none when it has none.
    std::span<const uint32_t> de(const QString& codigo) const;
    // The same for a code as stored (OEM), padded or cut to the code field's width.
    std::span<const uint32_t> deGuardado(std::string_view codigo) const;

    // The i-th field asked (0-based in `campos`) of a record: as stored (padded, OEM), as a
    // date, as a number; blank, empty or 0 when the table lacks it.
    std::string_view str(uint32_t recno, int i) const;
    xbase::Date date(uint32_t recno, int i) const;
    double number(uint32_t recno, int i) const;
    bool tiene(int i) const { return columna_[size_t(i)] >= 0; }

    // Whether reading a table of `registros` records whole costs less than seeking `buscados`
    // codes in it: a seek and its walk ask the file for about as much as fifteen records read
    // in blocks.
    static bool Compensa(uint64_t buscados, uint64_t registros) { return buscados * 15 >= registros; }

private:
    std::vector<int> columna_;   // each field asked: its column in tabla_, -1 when missing
    int ancho_ = 0;              // the code field's width
    std::unique_ptr<TablaLeida> tabla_;
    std::vector<uint32_t> orden_;
    struct Grupo {
        std::string_view codigo; // as stored, in tabla_
        uint32_t desde, cuantos; // in orden_
    };
    std::vector<Grupo> grupos_;   // by code, for a binary search
};
