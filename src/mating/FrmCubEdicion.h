#pragma once
// The covering the viewer shows, edited in a dialog that takes the viewer's place. Editing
// applies none of the entry's rules on other coverings: an edited covering may share its ewe
// and date with another.

#include "kit/Form.h"
#include "kit/SeenRecord.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TFrmCubEdit;

namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}

class TFrmCubEdicion : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmCubEdicion(TFrmCubEdit* viewer);

    QLineEdit* oPadre = nullptr;
    QLineEdit* oFecha = nullptr;
    QComboBox* oTipo = nullptr;
    QLineEdit* oMadre = nullptr;
    QComboBox* oNota = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;

    void AceptarClick();
    bool MachoExit();
    bool FechaExit();
    bool TipoExit();
    bool MadreExit();
    bool TipoChar(int key);
    bool NotaChar(int key);

protected:
    void FormInitialize() override;
    // Cancelar and Esc end with result 2.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateForm();
    void focusField(QWidget* field);

    kit::TDbfDataSet* oDbfCub = nullptr; // the viewer's, on the covering shown
    kit::SeenRecord oVisto;              // the covering as the window was filled from it
};
