#pragma once
// What the lambing tests share: the lambing table's fields, the litter groups of the
// temporary tag Madre_Parto and the columns of the lamb list.

#include "xbase/date.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace xbase { class WorkArea; }

namespace checks {

// Field numbers of the lambing table, found once per run.
struct CamposParto {
    explicit CamposParto(xbase::WorkArea& area);
    int NumProv, FechaParto, Padre, Madre, NCrias, FechaBaja, Motivos, NumDef, FechaCarne;
};

// The lamb list's columns and heads.
void columnasCorderos(std::vector<double>& anchos, QStringList& titulos, std::vector<int>& alinea);

// A litter group: the records of one mother and one date in the order of Madre_Parto.
struct Camada {
    QString madre;
    xbase::Date fecha;
    int n = 0;                 // the first record's NCrias
    bool nDistinto = false;    // a record with another NCrias
    QStringList numeros;
    std::vector<xbase::Date> carne;
};

// Reads the group the area is on and leaves it on the next record.
Camada leeCamada(xbase::WorkArea& a, const CamposParto& f);

// Every litter group of the lambing table in the order of Madre_Parto; `camada` finds the area
// on the record after the group.
bool recorreCamadas(xbase::WorkArea& a, const CamposParto& f, const std::function<bool()>& sigue,
                    const std::function<void(const Camada&)>& camada);

} // namespace checks
