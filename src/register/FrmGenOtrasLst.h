#pragma once
// "Listado de ovejas no inscritas": the ewes of otras.dat chosen by code range, sex, birth
// dates, situation, disqualification reason, Maedi status and genotype, in code, ear-tag or
// bolus order.

#include "common/Pickers.h"
#include "dialogs/ReportDialog.h"

class QComboBox;

class TFrmGenOtrasLst : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmGenOtrasLst(QWidget* parent = nullptr);

    QLineEdit* oOvejaDesde = nullptr;
    QLineEdit* oOvejaHasta = nullptr;
    QComboBox* oSexo = nullptr;
    QComboBox* oSituacion = nullptr;
    QComboBox* oDesc = nullptr;
    QComboBox* oMaedi = nullptr;
    QLineEdit* oGenotipo = nullptr;
    QPushButton* oSeleccionarGenotipos = nullptr;
    QComboBox* oOrden = nullptr;

    MarkRows aGenotipos;  // every code of CodGenot.dat with its mark
    QStringList aGeno;    // the codes marked

    bool GenotipoExit();
    void GenotipoClick();
    void SeleccionarGenotiposClick();

    struct Fila {
        QString cCodigo, cCodSana, cBolo, cBolo2, cSexo, cTipoNac, cDesc, cMaedi, cGenotipo;
        xbase::Date dNacimiento, dBaja;
    };
    std::vector<Fila> aFilas;

protected:
    void Cabecera(QStringList& aCab) override;
    bool CriteriosOk() override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

// The list, modal over the register screen.
void MNUGENOTRASLST(QWidget* parent = nullptr);
