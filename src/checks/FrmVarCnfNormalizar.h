#pragma once
// "Normalizar Nacimientos y Tratamientos": the lamb records' death and sale texts, their PGI
// states and meat dates, and the replacement lambs' sex, leaving date and reason, rewritten to
// their canonical forms; the death texts of the treatments too.

#include "checks/FrmNacProc.h"

#include "xbase/date.h"

class TFrmVarCnfNormalizar : public checks::TFrmNacProc {
    Q_OBJECT
public:
    explicit TFrmVarCnfNormalizar(QWidget* parent = nullptr);

    kit::TDbfDataSet* oDbfTrat = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;

    void Procesar() override { AceptarClick(); }
    void AceptarClick();
    // The sex the registers give the animal: genealogies and leavings by their Sexo, the
    // auxiliary register "H"; blank when it is in none.
    QString GetSexoReposicion(const QString& codigo);

    // A lamb record's fields the normalisation looks at, and what it makes of them.
    struct Cordero {
        QString cComentario, cMotivos, cEstadoIgp, cNumDef, cSexo;
        xbase::Date dFechaCarne, dFechaBaja, dFechaParto;
        bool operator==(const Cordero&) const = default;
    };
    // The canonical form of the record; `sexo` gives the registers' sex of a definitive number.
    static Cordero Normaliza(Cordero c, const std::function<QString(const QString&)>& sexo);
    // The canonical form of a treatment's text ("Muerta" for any death), or the text itself.
    static QString NormalizaTratamiento(const QString& texto);

    // What the last run changed.
    int nPartos = 0, nTrat = 0;
};

void MNUVARCNFNORMALIZAR(QWidget* owner = nullptr);
