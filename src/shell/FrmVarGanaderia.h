#pragma once
// "Datos de la ganadería": the farm identity record of ganaderi.dat, read-only, with the names
// of the farm's holdings from Ceas.dat as the holding code's tool tip.

#include "kit/Form.h"

#include <QString>

class QLabel;
class QPushButton;

class TFrmVarGanaderia : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarGanaderia(QWidget* parent = nullptr);

    QLabel* oSigla = nullptr;
    QLabel* oGanadero = nullptr;
    QLabel* oCif = nullptr;
    QLabel* oDireccion = nullptr;
    QLabel* oPoblacion = nullptr;
    QLabel* oProvincia = nullptr;
    QLabel* oCProvincia = nullptr;
    QLabel* oCPostal = nullptr;
    QLabel* oTelefono = nullptr;
    QLabel* oExplotac = nullptr;
    QLabel* oNumExplot = nullptr;
    QLabel* oNucleo = nullptr;
    QLabel* oCodExplot = nullptr;
    QPushButton* oAceptar = nullptr;

    // The holdings' lines of the tool tip: each non-blank code, with its name when Ceas.dat has it.
    QString DbfCeasOpen(const QString& sigla, const QStringList& codes) const;

protected:
    void CreateForm();
    void FormInitialize() override;
};

// Shows the farm identity modally.
void MNUVARGANADERIA(QWidget* owner = nullptr);
