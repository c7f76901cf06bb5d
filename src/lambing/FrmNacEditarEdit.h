#pragma once
// Editing one lamb of the lambing browse, in a window that takes the browse's place. What the
// edit changes of the lambing (date, mother, father, mother's score) goes to the lamb's
// siblings too, and the litter is recounted from its records. The twin window
// (TFrmNacEditarMellizos) is this window with the lambing's values fixed.

#include "kit/Form.h"
#include "kit/SeenRecord.h"
#include "xbase/date.h"

#include <QString>

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFrmNacEditar;

namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}

class TFrmNacEditarEdit : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmNacEditarEdit(TFrmNacEditar* browse);

    bool lNumProv6Num = false;
    uint32_t nRecno = 0;          // the record edited (0 for a new twin)
    kit::SeenRecord oVisto;       // and as the window was filled from it
    xbase::Date dFechaAnterior;   // the lambing the record belonged to when the window opened
    QString cMadreAnterior;

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;
    kit::TDbfDataSet* oDbfPartos = nullptr;

    QLineEdit* oNumProv = nullptr;
    QComboBox* oSexo = nullptr;
    QLineEdit* oFechaParto = nullptr; // null in the twin window
    QLineEdit* oMadre = nullptr;      // null in the twin window
    QLineEdit* oPadre = nullptr;      // null in the twin window
    QLineEdit* oNCrias = nullptr;     // null in the twin window
    QLineEdit* oComentario = nullptr;
    QLineEdit* oFechaBaja = nullptr;
    QLineEdit* oMotivos = nullptr;
    QLineEdit* oNumDef = nullptr;
    QLineEdit* oCodSana1 = nullptr;
    QLineEdit* oCodSana2 = nullptr;
    QLineEdit* oCodSana3 = nullptr;
    QComboBox* oIgp = nullptr;
    QLabel* oLblFechaDescl = nullptr;
    QLineEdit* oFechaDescl = nullptr;
    QLineEdit* oFechaCarne = nullptr;
    QLineEdit* oPuntos = nullptr;     // null in the twin window
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    bool YaEstaNumProv();
    bool NumProvExit();
    bool FechaPartoExit();
    bool SexoExit();
    bool MadreExit();
    bool PadreExit();
    bool ComentarioExit();
    void ComentarioClick();
    bool FechaBajaExit();
    bool MotivosExit();
    void MotivosClick();
    bool NumDefExit();
    void IgpExit();
    bool FechaDesclExit();
    bool FechaCarneExit();
    bool SexoChar(int key);
    bool IgpChar(int key);
    bool NCriasChar(int key);
    bool PuntosChar(int key);
    bool TestNumDefPrevio(const QString& code);
    void GetDatos();
    void AceptarClick();

protected:
    // The twin window: the lambing's fixed values come from the browse's record.
    TFrmNacEditarEdit(TFrmNacEditar* browse, bool mellizo);

    void FormInitialize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The lambing date the checks compare with: the field's, or the twin's fixed one.
    virtual xbase::Date fechaParto() const;
    virtual QString madre() const;
    // Writes the record; false (after telling the user) when it could not.
    virtual bool grabar();
    bool checksPass();
    void focusField(QWidget* field);
    void putLambFields(kit::TDbfDataSet& p);

    TFrmNacEditar* browse_;
    bool mellizo_;

private:
    void CreateForm();
    void openTables();
    void installChecks();
    QString codSana() const;
};
