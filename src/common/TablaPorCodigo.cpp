/*
 * Builds an in-memory index of a table by code. The constructor reads the asked fields whole
 * through TablaLeida, takes every record of the tag in its order, and cuts that order into runs of
 * equal code, one Grupo per run, kept sorted by the stored code bytes. Leida only builds one when
 * the data set's controlling order begins with the code field and no filter is set. de turns a
 * screen code into its stored form, deGuardado finds its run by binary search, and str, date and
 * number read a record's fields through the column map built first.
 */
#include "common/TablaPorCodigo.h"

#include "common/DbfLookup.h"
#include "kit/Cp1252.h"
#include "kit/DbfDataSet.h"
#include "xbase/dbf.h"
#include "xbase/fieldcodec.h"
#include "xbase/workarea.h"

#include <algorithm>

TablaPorCodigo::TablaPorCodigo(xbase::WorkArea& area, const char* tag, const std::vector<const char*>& campos)
{
    std::vector<int> leer;
    for (const char* c : campos) {
        const int f = area.fieldIndex(c);
        // Example: campos {"COD", "X", "FEC"} with X missing gives columna_ {0, -1, 1}, and leer
        // holds only the two field numbers found.
        columna_.push_back(f < 0 ? -1 : int(leer.size()));
        if (f >= 0) leer.push_back(f);
    }
    // Without the code field no table is read: tabla_ stays null and de and deGuardado answer
    // empty.
    if (columna_.empty() || columna_[0] < 0) return;
    ancho_ = int(area.table().field(leer[0]).width);
    tabla_ = std::make_unique<TablaLeida>(area, std::move(leer));
    {
        // Every record of the tag, as a lookup sees them (the area's filter taken away).
        TDbfLookup look(area);
        if (!look.area().setOrder(tag)) return;
        orden_ = tabla_->ordenCompleto(look.area());
    }
    // The tag's key begins with the code: each code's records lie together in its order.
    for (uint32_t i = 0; i < orden_.size();) {
        // The view points into tabla_'s memory, so each Grupo's code is valid as long as tabla_
        // lives.
        const std::string_view codigo = tabla_->str(orden_[i], 0);
        uint32_t fin = i + 1;
        while (fin < orden_.size() && tabla_->str(orden_[fin], 0) == codigo) ++fin;
        grupos_.push_back({codigo, i, fin - i});
        i = fin;
    }
    // The tag orders the codes as their bytes do; another collation is sorted here.
    auto menor = [](const Grupo& a, const Grupo& b) { return a.codigo < b.codigo; };
    if (!std::is_sorted(grupos_.begin(), grupos_.end(), menor)) std::stable_sort(grupos_.begin(), grupos_.end(), menor);
}

std::shared_ptr<const TablaPorCodigo> TablaPorCodigo::Leida(kit::TDbfDataSet& ds, const std::vector<const char*>& campos)
{
    xbase::WorkArea& a = ds.workArea();
    if (campos.empty() || a.hasFilter() ||
        !QString::fromStdString(a.orderKey()).startsWith(QLatin1String(campos.front()), Qt::CaseInsensitive))
        return nullptr;
    return std::make_shared<const TablaPorCodigo>(a, a.orderName().c_str(), campos);
}

std::span<const uint32_t> TablaPorCodigo::de(const QString& codigo) const
{
    if (!tabla_) return {};
    return deGuardado(kit::toOem(padTo(codigo, ancho_)));
}

std::span<const uint32_t> TablaPorCodigo::deGuardado(std::string_view clave) const
{
    if (!tabla_) return {};
    std::string ajustada;
    // Example with width 6: "AB" becomes "AB    " and "ABCDEFGH" becomes "ABCDEF", so the search
    // compares byte for byte with the padded stored codes.
    if (clave.size() != size_t(ancho_)) {
        ajustada.assign(clave.substr(0, size_t(ancho_)));
        ajustada.resize(size_t(ancho_), ' ');
        clave = ajustada;
    }
    // lower_bound relies on grupos_ being ordered by the same byte comparison the constructor
    // checked or sorted by.
    const auto it = std::lower_bound(grupos_.begin(), grupos_.end(), clave,
                                     [](const Grupo& g, std::string_view c) { return g.codigo < c; });
    if (it == grupos_.end() || it->codigo != clave) return {};
    return std::span<const uint32_t>(orden_).subspan(it->desde, it->cuantos);
}

std::string_view TablaPorCodigo::str(uint32_t recno, int i) const
{
    // i indexes campos; a field the table lacks gives an empty view.
    const int c = columna_[size_t(i)];
    return c < 0 ? std::string_view() : tabla_->str(recno, c);
}

xbase::Date TablaPorCodigo::date(uint32_t recno, int i) const { return xbase::codec::decodeDate(str(recno, i)); }

double TablaPorCodigo::number(uint32_t recno, int i) const { return xbase::codec::decodeNumber(str(recno, i)); }
