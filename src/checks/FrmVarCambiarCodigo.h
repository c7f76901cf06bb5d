#pragma once
// "Cambiar código de una oveja": a ewe recorded under a wrong code in the coverings, lambings,
// treatments and notes gets the right one. The old code must be in none of the registers but
// the non-registered ewes, whose record may then be deleted.

#include "checks/FrmNacProc.h"

#include <optional>
#include <string>

namespace checks {
class TAreasBloqueadas;
}

class TFrmVarCambiarCodigo : public checks::TFrmNacProc {
    Q_OBJECT
public:
    explicit TFrmVarCambiarCodigo(QWidget* parent = nullptr);

    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;

    void Procesar() override { AceptarClick(); }
    void AceptarClick();
    bool DesdeExit();
    bool HastaExit();

    // What the change will do, table by table, asked before anything is written (No by
    // default). True when the user agrees, or when the old code has nothing to change.
    // `previos`: the records under the new code that are another ewe's, when the change moves
    // anything to a new code.
    bool Confirma(const checks::TAreasBloqueadas& areas, const std::string& viejo, const std::string& nuevo,
                  std::optional<int>& previos);

    // What the last run changed: coverings, lambings, treatments, notes.
    int nCub = 0, nPartos = 0, nTrat = 0, nNotas = 0;
};

void MNUVARCAMBIARCODIGO(QWidget* owner = nullptr);
