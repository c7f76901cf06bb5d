#pragma once
// "Gráfico de edades": the live registered animals of a flock (or of the association's flocks)
// by their age in years, as a bar chart; the association's dialog also writes the figures to a
// workbook beside the association's.

#include "dialogs/ReportDialog.h"

#include <array>

class QComboBox;

class TFrmGenLstGraficoEdad : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmGenLstGraficoEdad(QWidget* parent = nullptr);

    // The twelve age classes, also the chart's labels.
    static const QStringList aEdad;
    using Serie = std::array<double, 12>;

    // The class (1 to 12) of a birth date: a year is 365 days, from "<1" up to ">10"; 0 for a
    // date more than a year ahead or no date (not counted).
    static int GetIntervalo(xbase::Date nacimiento);

    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    QComboBox* oProduccion = nullptr;
    QPushButton* oExcel = nullptr;
    bool lHay = false;

    // The animals of one flock by class (genealogy by birth date, auxiliary register by the
    // estimated birth date); false when cancelled.
    bool GetDatos(const QString& flock, Serie& serie);
    // The sum over the association's flocks, only those of the production chosen when one is.
    bool GetDatosTotal(Serie& serie);

protected:
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine&) override {}
    void Emite(const QVariant& salida, ZtPrnSection& seccion) override;

private:
    QString Flock() const;
    void GraficoToExcel(const Serie& flock, const Serie& asociacion);
    ProgressRef progreso_;
    Serie serie_{}, asociacion_{};
};

void MNUGENLSTGRAFICOEDAD(QWidget* parent = nullptr);
