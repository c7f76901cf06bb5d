#pragma once
// Moving through the three animal registers (genealogy "G", auxiliary "A", culled "B") in code
// order as if they were one table, and the history of the animals viewed (slot aHstGen).

#include <QChar>
#include <QString>

#include <optional>

class QObject;
namespace kit { class TDbfDataSet; }
namespace shell { enum class RecordMove; }

namespace registro {

enum class Movimiento { Inicio, Anterior, Siguiente, Final };

// One animal of one register.
struct Ficha {
    QString codigo; // 10 characters
    QChar area;     // 'G', 'A' or 'B'
    bool operator==(const Ficha&) const = default;
};

// The registers' data sets, ordered by the animal code; a null one is a register the screen
// lacks.
struct Registros {
    kit::TDbfDataSet* genealo = nullptr;
    kit::TDbfDataSet* auxiliar = nullptr;
    kit::TDbfDataSet* bajas = nullptr;
};
Registros registrosNav(const QObject* screen);

// The animal a move leads to from the one shown (its register letter, or a null letter when
// only the code is known); nothing at the end of the registers in that direction. Each register
// proposes one code and the candidates compare as text, ties going to genealogy, then
// auxiliary, then culled. Every data set is left at the first code not smaller than the one
// found (or where it was when nothing is found).
std::optional<Ficha> navegar(const Registros& registros, Movimiento movimiento, const QString& codigo,
                             QChar area = QChar());

// The register move of a record screen's step.
Movimiento movimientoDe(shell::RecordMove move);
// A record screen's step over the screen's registers (registrosNav) from `codigo`, which becomes
// the code found; false, `codigo` kept, at the end of the registers that way.
bool moverRegistros(const QObject* screen, shell::RecordMove move, QString& codigo);

// The end messages of a move: "Alcanzado el final del fichero" / "Alcanzado el inicio del fichero".
QString mensajeFinal(Movimiento movimiento);

// The history of the animals viewed, newest first, at most 10 codes of 10 characters.
void hstAdd(const QString& codigo);
// Going back: the code to show, after dropping the newest entry; empty when there is nowhere
// to go back to (fewer than two entries, or the second is the animal shown).
QString hstBack(const QString& mostrado);

} // namespace registro

// The register navigation of the screens that keep the shown code in their property cCodigo
// and have the data sets oDbfGenealo, oDbfAuxiliar and oDbfBajas: action "I" first, "S" next,
// "A" previous, "F" last (first letter counts). Sets cCodigo to the code found and returns it;
// at the ends tells the user (next and previous only) and keeps cCodigo.
QString NAVEGARDATOS(QObject* screen, const QString& accion);
