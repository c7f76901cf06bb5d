#pragma once
// "Consulta de controles": one lactation of a ewe from the milk-recording controls table, with
// its up to ten monthly controls and a chart of the milk they gave; in the association's server
// editions the chart also goes to a workbook laid out as the chart template.

#include "register/CnfBrowse.h"
#include "shell/RecordScreen.h"
#include "xbase/date.h"

#include <QString>

class QLabel;
namespace kit {
class TArrayBrowse;
class TCdxDataSource;
class TDbfDataSet;
}

class TFrmProdControles : public shell::TRecordScreen {
    Q_OBJECT
public:
    explicit TFrmProdControles(QWidget* parent = nullptr);

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfRControl = nullptr; // its record is the lactation shown
    kit::TDbfDataSet* oDbfAnotar = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;

    QString cOveja;
    registro::TCnfBrowse oCnfBrowse;

    QLabel* oCodigo = nullptr;
    QLabel* oParto = nullptr;
    QLabel* oSecado = nullptr;
    QLabel* oCrias = nullptr;
    QLabel* oNotas = nullptr;
    kit::TArrayBrowse* oArrayBrowse = nullptr;

    // Shows the ewe's lactation of that lambing date; when there is none, says so and keeps the
    // lactation shown.
    void Inicializa(const QString& codigo, xbase::Date parto);
    void ShowDatos();
    void MuestraDatos() override { ShowDatos(); }
    void MnuGrafico();
    void MnuGenealo();
    // The chart of the lactation in a workbook laid out as "Formatos\Gráfico_Control.xls".
    Q_INVOKABLE void GraficoToExcel();

    // The controls with a date of the lactation shown: {n, date, litres}.
    struct Control {
        int n = 0;
        xbase::Date fecha;
        double litros = 0;
    };
    std::vector<Control> controles() const;

protected:
    bool moveRecord(shell::RecordMove move) override;
    void seekAnimal(const QString& code) override;

private:
    void CreateForm();
    void openTables();
    bool standsOnLactation() const;
};

// The template whose presence offers the chart in a workbook, in the program folder.
QString plantillaGraficoControl();

// Opens the screen (or brings the open one forward); "code|dd/mm/yyyy" shows that lactation,
// nothing the first lactation of the table.
void MNUPRODCONTROLES(QWidget* caller, const QString& argumento = QString());
