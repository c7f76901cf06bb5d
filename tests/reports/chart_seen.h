#pragma once
// The bar chart a report's next run shows, taken from its window instead of waiting for the
// user: title, series, labels and the company name the chart would print.

#include "kit/ScriptedMessages.h"
#include "printing/VelmorPrn.h"
#include "reports/base/FrmGraficoParidera.h"

#include <memory>
#include <vector>

namespace report_test {

struct Chart {
    QString title, empresa;
    std::vector<double> values;
    QStringList labels;
};

inline std::shared_ptr<Chart> expectChart(kit::ScriptedMessages& msgs)
{
    auto chart = std::make_shared<Chart>();
    msgs.expectDialog("TFrmGraficoParidera").handle([chart](QDialog& d) {
        auto& g = static_cast<TFrmGraficoParidera&>(d);
        chart->title = g.cTitulo;
        chart->values = g.aSeries.at(0);
        chart->labels = g.aRotulosX;
        chart->empresa = prnEntornoActual().cEmpresa;
        return 1;
    });
    return chart;
}

} // namespace report_test
