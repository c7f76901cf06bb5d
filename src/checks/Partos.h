#pragma once
// What the lambing tests share: the lambing table's fields, the litter groups of the
// temporary tag Madre_Parto and the columns of the lamb list.

#include "common/TablaLeida.h"
#include "xbase/date.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <vector>

namespace xbase { class WorkArea; }

namespace checks {

QString texto(const TablaLeida& t, uint32_t recno, int campo);

// Field numbers of the lambing table, found once per run.
struct CamposParto {
    explicit CamposParto(xbase::WorkArea& area);
    int NumProv, FechaParto, Padre, Madre, NCrias, FechaBaja, Motivos, NumDef, FechaCarne;
};

// The lamb list's columns and heads.
void columnasCorderos(std::vector<double>& anchos, QStringList& titulos, std::vector<int>& alinea);

// The lambing table read once with the fields of the litter groups, in this order.
enum CampoCamada { cMadre, cFecha, cNCrias, cNumProv, cCarne };
TablaLeida leeParaCamadas(xbase::WorkArea& a, const CamposParto& f);

// A litter group: the records of one mother and one date in the order of Madre_Parto. The
// texts are made only for the groups a test prints.
struct Camada {
    const TablaLeida* t = nullptr;
    std::span<const uint32_t> registros;
    xbase::Date fecha;
    int n = 0;                 // the first record's NCrias
    bool nDistinto = false;    // a record with another NCrias
    QString madre() const { return texto(*t, registros[0], cMadre); }
    QStringList numeros() const;
    xbase::Date carne(size_t i) const { return t->date(registros[i], cCarne); }
    QString numero(size_t i) const { return texto(*t, registros[i], cNumProv); }
};

// Reads the group that starts `resto` (records in the order of Madre_Parto).
Camada leeCamada(const TablaLeida& t, std::span<const uint32_t> resto);
// The same mother in two records (her code as the tests show it).
bool mismaMadre(const TablaLeida& t, uint32_t r1, uint32_t r2);

// Every litter group in the order of Madre_Parto (the area's order); `camada` gets the records
// after the group too.
bool recorreCamadas(xbase::WorkArea& a, const TablaLeida& t, const std::function<bool()>& sigue,
                    const std::function<void(const Camada&, std::span<const uint32_t> resto)>& camada);

} // namespace checks
