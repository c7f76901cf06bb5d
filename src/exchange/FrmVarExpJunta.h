#pragma once
// "Exportar crotales para la Junta de C. y L.": every transponder of the farm paired with the
// health ear tag of its animal and a maedi mark, written in the equivalence-file layout of the
// configured reader model and handed to the reader-loading tool.

#include "kit/Form.h"

class QLabel;
class QPushButton;
namespace kit { class TDbfDataSet; }
namespace xbase { class WorkArea; }

class TFrmVarExpJunta : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarExpJunta(QWidget* parent = nullptr);

    QLabel* oTexto = nullptr;
    QPushButton* oExportar = nullptr;
    QPushButton* oCancelar = nullptr;

    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfEquivale = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;
    kit::TDbfDataSet* oDbfSanas = nullptr;
    kit::TDbfDataSet* oDbfTblBolos = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;

    // "M" when maedi.dat holds any record of the animal, else " ".
    QString EvalMaedi(const QString& codigo);
    void ExportarClick();
    // Fills the work table and writes the file; the number of lines written (heading not counted).
    int Exportar();

protected:
    void CreateForm();
    void FormInitialize() override;

private:
    void addFila(xbase::WorkArea& tabla, const std::string& bolo, const QString& codSana, const QString& maedi);
    void addAnimal(xbase::WorkArea& tabla, const std::string& bolo, const QString& codigo);
};

void MNUVAREXPJUNTA(QWidget* owner = nullptr);
