/*
 * Rewrites one code to another in every record of a tag that holds it, and counts those records
 * beforehand. Both codes are padded or cut to the field's width by ANCHOCAMPO before any
 * comparison, so "12" and "12" padded with blanks are the same code. RECODIFICA seeks the old code
 * again after each write, passes over the records set aside by the date limit, and stops on a
 * failed lock, on cancellation or when the same record comes back.
 */
#include "checks/Recodifica.h"

#include "xbase/workarea.h"

#include <set>

namespace checks {

std::string ANCHOCAMPO(xbase::WorkArea& area, std::string_view campo, const std::string& texto)
{
    const int f = area.fieldIndexOrThrow(campo);
    // Example: with a width of 6, "AB1234567" gives "AB1234" and "AB" gives "AB" followed by four
    // blanks.
    std::string out = texto.substr(0, size_t(area.fields()[size_t(f)].width));
    out.resize(size_t(area.fields()[size_t(f)].width), ' ');
    return out;
}

int CUENTACODIGO(xbase::WorkArea& area, std::string_view tag, std::string_view campo, const std::string& codigo)
{
    const int fCampo = area.fieldIndexOrThrow(campo);
    const std::string c = ANCHOCAMPO(area, campo, codigo);
    area.setOrder(tag);
    int n = 0;
    // Counts the run of records, from where the seek lands, whose field equals c exactly; the
    // first record that differs ends the count.
    for (area.seek(c); !area.eof() && area.getString(fCampo) == c; area.skip()) ++n;
    return n;
}

TRecodificacion RECODIFICA(xbase::WorkArea& area, std::string_view tag, std::string_view campo, const std::string& viejo,
                           const std::string& nuevo, const std::function<bool()>& cancelado,
                           std::string_view campoFecha, xbase::Date limite)
{
    TRecodificacion r;
    const int fCampo = area.fieldIndexOrThrow(campo);
    const int fFecha = campoFecha.empty() ? -1 : area.fieldIndexOrThrow(campoFecha);
    const std::string o = ANCHOCAMPO(area, campo, viejo);
    const std::string n = ANCHOCAMPO(area, campo, nuevo);
    area.setOrder(tag);
    // When the codes are the same after padding there is nothing to do, though the order has
    // already been set.
    if (o == n) return r;
    // The records kept under the old code: each seek lands on them first again.
    std::set<uint32_t> saltados;
    auto posiciona = [&] {
        area.seek(o);
        while (!area.eof() && saltados.count(area.recNo()) && area.getString(fCampo) == o) area.skip();
    };
    uint32_t escrito = 0;
    for (posiciona(); !area.eof() && area.getString(fCampo) == o;) {
        // A write that left the record in the old code's range would bring the walk back to
        // it for ever.
        if (area.recNo() == escrito) {
            r.lDetenido = true;
            break;
        }
        if (cancelado && cancelado()) {
            r.lCancelado = true;
            break;
        }
        if (fFecha >= 0 && !limite.empty()) {
            const xbase::Date d = area.getDate(fFecha);
            if (!d.empty() && d >= limite) {
                saltados.insert(area.recNo());
                area.skip();
                continue;
            }
        }
        // A record that is already locked is written without taking another lock and is not
        // unlocked afterwards.
        const bool bloqueado = area.recordLocked();
        if (!bloqueado && !area.lockRecord()) {
            r.lDetenido = true;
            break;
        }
        // The record number is kept before the write, so the next pass can recognise the same
        // record if it still falls under the old code.
        escrito = area.recNo();
        area.putString(fCampo, n);
        area.commit();
        if (!bloqueado) area.unlockRecord();
        ++r.nCambios;
        posiciona();
    }
    return r;
}

} // namespace checks
