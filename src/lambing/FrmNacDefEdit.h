#pragma once
// The definitive number of a replacement lamb: the lamb found by provisional number or by its
// mother, the mother's defects told, the next free number proposed, the number checked against
// every register, and the lamb's leaving for replacement written.

#include "lambing/FrmNacCordero.h"
#include "register/ValorGenetico.h"

class QComboBox;

class TFrmNacDefEdit : public TFrmNacCordero {
    Q_OBJECT
public:
    explicit TFrmNacDefEdit(QWidget* parent = nullptr);

    xbase::Date dBaja = xbase::Date::today();
    QString cModoEdit = QStringLiteral("C");
    bool lRepNextNumDef = false;
    bool lRepRecordarUltNum = false;
    QString cLastNumDef;
    bool lShowSexo = true;
    uint32_t nRecno = 0;
    TValorGenetico oValGen;

    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;
    kit::TDbfDataSet* oDbfVGCarne = nullptr;
    kit::TDbfDataSet* oDbfVGLeche = nullptr;

    QLineEdit* oFechaBajaEdit = nullptr;
    QLineEdit* oNumDefEdit = nullptr;
    QComboBox* oSexoEdit = nullptr;
    QLineEdit* oFechaCarneEdit = nullptr;
    QLineEdit* oPuntosEdit = nullptr;

    bool FechaBajaExit();
    bool NumDefExit(QWidget* next = nullptr);
    bool FechaCarneExit();
    bool TestNumDefPrevio(const QString& code);
    bool PuntosChar(int key);
    bool SexoChar(int key);
    // The mother test: her defects and a low genetic value, as notices.
    void TestMadreOk(const QString& madre);
    // The next free definitive number for the shown lamb, put into the field; empty without
    // the farm's code.
    QString NextNumDef();
    // Mode "M": asks mothers until one of her lambs of the period is chosen (true) or no
    // mother is given (the screen closes).
    bool GetMadre();
    void Cancelar2Click() override;

protected:
    QStringList extraHeaders() const override;
    QStringList extraCells() const override;
    bool admite() override;
    void preparaEdicion() override;
    bool grabar() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormInitialize() override;

private:
    void openRegisters();
    bool enRegistros(const QString& code) const;
};

void MNUNACDEF(QWidget* parent);
