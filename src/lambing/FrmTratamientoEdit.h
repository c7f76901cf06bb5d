#pragma once
// One treatment corrected, or treatments added to one animal after another (the date and the
// treatment chosen stay for the next animal; an empty animal code ends the adding).

#include "kit/Form.h"
#include "kit/SeenRecord.h"
#include "xbase/date.h"

#include <QString>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kit { class TDbfDataSet; }

// What the window takes from the browse that opens it: the browse's treatments and registers,
// and how the browse shows a treatment added.
struct TratamientoEditDatos {
    QWidget* parent = nullptr;
    kit::TDbfDataSet* tratamientos = nullptr;
    kit::TDbfDataSet* genealo = nullptr;
    kit::TDbfDataSet* auxiliar = nullptr;
    kit::TDbfDataSet* bajas = nullptr;
    kit::TDbfDataSet* otras = nullptr;
    std::function<void()> muestraDatos;
};

// The current record's treatment text as stored (OEM bytes), without its outer blanks: texts
// are compared so, never through a conversion that could make two of them alike.
std::string storedTreatment(const kit::TDbfDataSet& trat);

class TFrmTratamientoEdit : public kit::TForm {
    Q_OBJECT
public:
    TFrmTratamientoEdit(const TratamientoEditDatos& datos, bool alta);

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

    std::function<void()> muestraDatos_;
    xbase::Date dFechaInicial; // the date the edited record had
    kit::SeenRecord oVisto;    // the edited record as the window was filled from it
};
