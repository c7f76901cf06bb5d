#pragma once
// The animal that carries a transponder: the genealogies by their bolus tag, the leavings, the
// auxiliary register, the bolus-equivalence table and, with crossbreeding on, the non-registered
// ewes (first and second transponder). The readings import and the milk-control treatments look
// in the registers they open as work areas (aliases GENEALO, BAJAS, AUXILIAR, EQUIVALE and
// OTRAS); a report looks in its own read-only data sets.

#include <QString>

#include <optional>
#include <utility>
#include <vector>

struct TDbfRegistros;
namespace xbase { class WorkArea; }

// The animal carrying the 16-character transponder among the open registers, or empty.
QString PS_BOLO2ZOLTA(const QString& bolo);
// Forgets the second transponders of the non-registered ewes, read once per run: each run
// calls it before its first look-up, so that a ewe given one since the last run is found.
void RESETBOLOS2();

// The same look-up over a screen's data sets (genealogies, leavings, auxiliary register,
// equivalences and non-registered ewes of the registers given; a missing one is passed over).
// One object serves one run: the second transponders are read once, at their first need.
class TBolo2Zolta {
public:
    explicit TBolo2Zolta(const TDbfRegistros& registros);
    QString Busca(const QString& bolo);

    struct Areas {
        xbase::WorkArea* genealo = nullptr;
        xbase::WorkArea* bajas = nullptr;
        xbase::WorkArea* auxiliar = nullptr;
        xbase::WorkArea* equivale = nullptr;
        xbase::WorkArea* otras = nullptr;
    };
    using Bolos2 = std::optional<std::vector<std::pair<QString, QString>>>;

private:
    Areas areas_;
    Bolos2 bolos2_;
};
