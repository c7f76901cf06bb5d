#pragma once
// The equivalence exports built from the farm's own display format (CnfEquivalencias): the
// letter-format export (with Shift held at the menu) and the extended export, which also
// writes the four-line layout's SEARCH.CSV. Both ask for the figures the format's codes need.

#include "reader/Equivalencias.h"
#include "reader/FrmEquBase.h"
#include "reader/ValoresEquiv.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

class TFrmVarEquCnfPaneles : public reader::TFrmEquBase {
    Q_OBJECT
public:
    reader::TValoresEquiv* oValores = nullptr;
    QString cFormato;
    int nModelo = 0;
    TExpEquivGetItem oNecesita;

    QLineEdit* oNoPare = nullptr;     // N
    QLineEdit* oEdad = nullptr;       // V
    QLineEdit* oInsem1 = nullptr;     // A
    QLineEdit* oInsem2 = nullptr;
    QLineEdit* oEco1 = nullptr;       // E
    QLineEdit* oEco2 = nullptr;
    QLineEdit* oTrat1 = nullptr;      // R
    QLineEdit* oTrat2 = nullptr;
    QComboBox* oTratamiento = nullptr;
    QLineEdit* oPuntos = nullptr;     // J
    QLineEdit* oParto1 = nullptr;
    QLineEdit* oParto2 = nullptr;
    QLineEdit* oCelulas = nullptr;    // S
    QLineEdit* oCel1 = nullptr;
    QLineEdit* oCel2 = nullptr;
    QLineEdit* oGnmFia = nullptr;     // W
    QLineEdit* oGnmFiaJoven = nullptr;

protected:
    TFrmVarEquCnfPaneles(QWidget* parent, const char* className, const TExpEquivGetItem& necesita);
    // The panels of the needed values, in the screen's order.
    void AddPaneles();
    // Checks the figures and puts them in the values' parameters.
    bool Criterios();

private:
    std::pair<QLineEdit*, QLineEdit*> par(const char* a, const char* b, const QString& caption);
};

class TFrmVarEquCnf : public TFrmVarEquCnfPaneles {
    Q_OBJECT
public:
    explicit TFrmVarEquCnf(QWidget* parent = nullptr);
    bool lCrotal = false;
    void AceptarClick() override;
};

class TFrmVarEquCnfExt : public TFrmVarEquCnfPaneles {
    Q_OBJECT
public:
    explicit TFrmVarEquCnfExt(QWidget* parent = nullptr);
    std::unique_ptr<TFrmExtS3> oFrmExt;
    QPushButton* oCarpeta = nullptr;
    void AceptarClick() override;
    void CarpetaClick();
    // Writes both files; the number of equivalence lines, -1 when a file could not be made.
    int Exporta();
};

// Shift held: the letter format; otherwise the extended export.
void MNUVAREQUCNF(QWidget* parent = nullptr);
