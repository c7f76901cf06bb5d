#pragma once
// "Edición de ovejas no inscritas": the editor of one non-registered ewe, or of a run of new
// ones. While it is open it takes the register screen's place.

#include "kit/Form.h"
#include "kit/SeenRecord.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFrmGenOtras;
namespace kit { class TDbfDataSet; }

// A bolus typed as header and number: a number is padded with zeros to 10 and then an empty
// header takes the setting CodBolo.
void completaBolo(QLineEdit* header, QLineEdit* number);

class TFrmGenOtrasEdit : public kit::TForm {
    Q_OBJECT
public:
    TFrmGenOtrasEdit(TFrmGenOtras* screen, bool lEdit);

    bool lAlta = false;          // entering new ewes
    uint32_t nRec = 0;           // the record edited
    kit::SeenRecord oVisto;      // and as the window was filled from it
    kit::TDbfDataSet* oDbf = nullptr;

    QLineEdit* oCodigo = nullptr;      // new ewes
    QLabel* oCodigoTxt = nullptr;      // the code once accepted, or of the ewe edited
    QLineEdit* oCodSana = nullptr;
    QLineEdit* oBoloIni = nullptr;
    QLineEdit* oBoloFin = nullptr;
    QComboBox* oSexo = nullptr;
    QLineEdit* oNacimiento = nullptr;
    QComboBox* oTipoNac = nullptr;
    QComboBox* oMotivoDesc = nullptr;
    QComboBox* oMaedi = nullptr;
    QLineEdit* oGenotipo = nullptr;
    QLabel* oFechaBajaTxt = nullptr;
    QLabel* oFechaBaja = nullptr;
    QLabel* oNotas = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    bool CodigoExit();
    bool CrotalExit();
    bool BoloFinExit();
    bool NacimientoExit();
    bool GenotipoExit();
    bool TestGenotipo(const QString& code) const;
    void GenotipoClick();
    void BtnAceptarClick();
    void BtnCancelarClick();
    // A new entry: the code proposed (blank for the first) and the birth date kept.
    void SetAlta(const QString& codigo = QString());

protected:
    void CreateForm();
    void FormInitialize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRecord();
    // Appends or edits the ewe's record with the fields; false, after telling the user, when
    // it could not be written.
    bool Graba();
    TFrmGenOtras* screen_;
    QString codigo_; // the accepted code of a new ewe
};
