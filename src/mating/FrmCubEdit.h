#pragma once
// The coverings one at a time, in ewe and date order: moves, another ewe, editing of the shown
// covering in a dialog that takes the viewer's place, and deleting.

#include "shell/RecordScreen.h"

class QLabel;

namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}

class TFrmCubEdit : public shell::TRecordScreen {
    Q_OBJECT
public:
    explicit TFrmCubEdit(QWidget* parent = nullptr);

    QString cCodigo; // the shown ewe
    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;
    // Data labels
    QLabel* oPadre = nullptr;
    QLabel* oFecha = nullptr;
    QLabel* oTipo = nullptr;
    QLabel* oMadre = nullptr;
    QLabel* oNota = nullptr;

    void MuestraDatos() override;

protected:
    void FormInitialize() override;
    bool moveRecord(shell::RecordMove move) override;
    void seekAnimal(const QString& code) override;
    kit::TForm* newEditForm() override;
    QString deleteQuestion() const override;

private:
    void CreateForm();
    void DbfCubOpen();
};

// Opens the covering viewer, or brings the open one to the front.
void MNUCUBEDICION(QWidget* parent);
// Edits the viewer's covering in the dialog and shows it again; the dialog's result (1 saved,
// 2 cancelled, 0 nothing shown to edit).
int CUBEDICION(TFrmCubEdit& viewer);
