/*
 * Records one treatment for one animal in the treatments table once a scan of her earlier
 * treatments shows it applies. The scan runs on a TDbfLookup's work area ordered by Identific,
 * from the animal's code up to the key of the treatment's date; the append goes through the data
 * set itself.
 */
#include "lambing/TrataOveja.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"

#include "xbase/error.h"

bool TRATAOVEJA(const QString& oveja, const TTratamiento& tratamiento, kit::TDbfDataSet& oDbfTrat)
{
    // The chosen text is compared uppercased and trimmed, like the stored texts.
    const QString elegido = ESPUPPER(tratamiento.cTexto.trimmed());
    {
        // The animal's treatments up to the date, in date order: the key is the code and DTOS.
        TDbfLookup look(oDbfTrat);
        xbase::WorkArea& area = look.area();
        if (!area.setOrder("Identific")) throw xbase::Error("tratamie.dat sin la etiqueta Identific");
        const std::string code = GETTEXTO(padTo(oveja, kAnchoCodigo));
        const std::string hasta = code + tratamiento.dFecha.dtos();
        for (area.seek(code, true); !area.eof(); area.skip()) {
            const std::string key = area.currentKey();
            // Stops on leaving the animal's keys or on a key past hasta: keys of the same date
            // equal it, later dates compare greater.
            if (key.compare(0, code.size(), code) != 0 || key.compare(0, hasta.size(), hasta) > 0) break;
            const QString texto = ESPUPPER(SETTEXTO(area.getString("Tratamien")).trimmed());
            if (texto.startsWith(u"MUER") || texto.startsWith(u"BAJA")) return false;
            // A duplicate is the same date with a stored text beginning with the chosen one, e.g.
            // "VAC" against "VACUNA".
            if (area.getDate("Fecha") == tratamiento.dFecha && texto.startsWith(elegido)) return false;
        }
    }
    if (!oDbfTrat.append()) throw xbase::Error("el fichero de tratamientos está en uso por otro usuario");
    try {
        oDbfTrat.putString(QStringLiteral("Ident"), oveja);
        oDbfTrat.putDate(QStringLiteral("Fecha"), tratamiento.dFecha);
        oDbfTrat.putRaw(QStringLiteral("Tratamien"), GETTEXTO(tratamiento.cTexto.trimmed()));
        // A reused deleted record must not keep a reader's hour or code.
        for (const char* vacio : {"Hora", "codigo"})
            if (oDbfTrat.hasField(QLatin1String(vacio))) oDbfTrat.putString(QLatin1String(vacio), QString());
        oDbfTrat.update();
    } catch (...) {
        if (oDbfTrat.state() != kit::TDbfDataSet::State::Browse) oDbfTrat.cancel();
        throw;
    }
    return true;
}
