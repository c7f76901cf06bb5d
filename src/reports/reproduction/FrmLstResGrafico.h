#pragma once
// "Gráfico de paridera": lambings per day over at most a year, as a bar chart. The farm's
// dialog takes the lambing dates; the association's server dialog takes them or a window of
// covering dates, a flock, and writes the days to a workbook as well.

#include "dialogs/ReportDialog.h"

#include <vector>

// What both lambing-chart dialogs share: the count of lambings per day of the window.
class TFrmLstResGraficoBase : public reports::ReportDialog {
    Q_OBJECT
public:
    kit::TDbfDataSet* oDbfPartos = nullptr;
    // The window and one counter per day of it.
    xbase::Date dIni, dFin;
    std::vector<double> aDias;

protected:
    explicit TFrmLstResGraficoBase(QWidget* parent);
    void CreateTables();
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine&) override {}
    void Emite(const QVariant& salida, ZtPrnSection& seccion) override;
    QString TituloGrafico() const;
    QStringList Rotulos() const;
    // The window's check common to both: the limit of a year.
    bool VentanaOk();
};

class TFrmLstResGrafico : public TFrmLstResGraficoBase {
    Q_OBJECT
public:
    explicit TFrmLstResGrafico(QWidget* parent = nullptr);

protected:
    void CreateForm(bool lFull);
    void FormInitialize() override;
    bool CriteriosOk() override;
};

class TFrmLstResServerGrafico : public TFrmLstResGraficoBase {
    Q_OBJECT
public:
    explicit TFrmLstResServerGrafico(QWidget* parent = nullptr);

    QLineEdit* oCubDesde = nullptr;
    QLineEdit* oCubHasta = nullptr;
    QPushButton* oExcel = nullptr;

    // The window from the covering dates or the lambing dates.
    bool TestFechas();

protected:
    void CreateForm(bool lFull);
    bool CriteriosOk() override { return TestFechas(); }
    bool Calcula(ZtPrnSection& seccion) override;
    void Emite(const QVariant& salida, ZtPrnSection& seccion) override;
};

void MNULSTRESGRAFICO(QWidget* parent = nullptr);
void MNULSTRESSERVERGRAFICO(QWidget* parent = nullptr);
