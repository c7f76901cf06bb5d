#pragma once
// The treatments table one record at a time, in animal and date order: looking up an animal,
// adding treatments to one animal after another, correcting or deleting one. Treatment texts
// are stored in the OEM code page and compared as stored.

#include "lambing/FrmTratamientoEdit.h"
#include "shell/RecordScreen.h"
#include "xbase/date.h"

#include <QString>

#include <string>

class QLabel;

namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}

class TFrmNacTratamientos : public shell::TRecordScreen {
    Q_OBJECT
public:
    explicit TFrmNacTratamientos(QWidget* parent = nullptr);

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfTrat = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;

    QLabel* oOveja = nullptr;
    QLabel* oFecha = nullptr;
    QLabel* oHora = nullptr;
    QLabel* oTratamiento = nullptr;

    void ShowDatos();
    void MuestraDatos() override { ShowDatos(); }
    void MnuAlta();
    void MnuGenealo();
    // Stands on the animal's treatment of that date and text (the first one of the date when
    // the text is empty; the animal's most recent one when the date is empty too); false, the
    // record staying, when there is none.
    bool SeekTratamiento(const QString& codigo, xbase::Date fecha = {}, const QString& texto = {});
    // What the edit window takes from this browse.
    TratamientoEditDatos datosEdicion();

protected:
    bool moveRecord(shell::RecordMove move) override;
    void seekAnimal(const QString& code) override;
    kit::TForm* newEditForm() override;
    QString deleteQuestion() const override;
    void FormInitialize() override;

private:
    void CreateForm();
    void DbfTratOpen();
};


// Opens the treatments browse, or brings the open one forward.
void MNUNACTRATAMIENTOS(QWidget* parent);
// Edits the browse's treatment (editing) or adds treatments animal after animal; the window's
// result.
int TRATEDIT(TFrmNacTratamientos& browse, bool editing);
// The browse, open or new (nullptr when its tables cannot be had).
TFrmNacTratamientos* tratamientosForm(QWidget* parent);
// The record viewer's jump: the browse (open or new) shown on the animal's treatment of that
// date and text (see SeekTratamiento); whether it stands on it.
bool showTreatments(QWidget* owner, const QString& codigo, xbase::Date fecha, const QString& tratamiento);
