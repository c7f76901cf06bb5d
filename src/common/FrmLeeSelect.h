#pragma once
// "Seleccionar": a modal list over a data set. Columns default to "Código" and "Nombre"; the
// caller replaces them. On OK the data set stands on the chosen record.

#include "kit/DbfDataSet.h"
#include "kit/DbfModel.h"
#include "kit/Form.h"

class QPushButton;
class QTableView;
namespace kit { class TDbfDataSet; }

class TFrmLeeSelect : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmLeeSelect(kit::TDbfDataSet* dataSet, QWidget* parent = nullptr);

    kit::TDbfDataSet* oDbf = nullptr;
    kit::TDbfModel* oModel = nullptr;
    QTableView* oBrowse = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    void SetColumns(const QList<kit::TDbfModel::Column>& columns);
    // The form's width; the list takes all of it but the margins.
    void SetAncho(int width);
    void AceptarClick();

protected:
    void FormInitialize() override;
    void keyPressEvent(QKeyEvent* e) override;
};
