#pragma once
// One treatment corrected, or treatments added to one animal after another (the date and the
// treatment chosen stay for the next animal; an empty animal code ends the adding).

#include "kit/Form.h"
#include "kit/SeenRecord.h"
#include "xbase/date.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFrmNacTratamientos;

namespace kit { class TDbfDataSet; }

class TFrmTratamientoEdit : public kit::TForm {
    Q_OBJECT
public:
    TFrmTratamientoEdit(TFrmNacTratamientos* browse, bool alta);

    bool lAlta;
    kit::TDbfDataSet* oDbf = nullptr; // the browse's treatments
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;
    kit::TDbfDataSet* oDbfTrat = nullptr; // its own, for the duplicate test
    xbase::Date dFechaDef;
    int nTratDef = -1;

    QLineEdit* oOveja = nullptr;     // adding
    QLabel* oOvejaTexto = nullptr;   // editing
    QLineEdit* oFecha = nullptr;
    QComboBox* oTratamiento = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    void SetAlta();
    bool OvejaExit();
    bool FechaExit();
    bool TratamientoExit();
    void BtnAceptarClick();
    void BtnCancelarClick();

protected:
    void FormInitialize() override;

private:
    void CreateForm();
    void DbfTratOpen();
    void focusField(QWidget* field);
    QString codigo() const;

    TFrmNacTratamientos* browse_;
    xbase::Date dFechaInicial; // the date the edited record had
    kit::SeenRecord oVisto;    // the edited record as the window was filled from it
};
