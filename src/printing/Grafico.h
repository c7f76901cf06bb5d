#pragma once

class QMenu;
class QPoint;
// Chart engine: the vertical scale shared by both chart windows, the one-call line chart,
// copying a chart to the clipboard and printing it through the report engine.

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

// The scale of the vertical axis: its top, its step and the number of steps.
struct EscalaY {
    double nMaxValorY = 0;
    double nEsc = 1;
    int nDivisiones = 1;
};
// Scale for the largest value of a chart; the line chart allows half steps below 2.
EscalaY chartScale(double maxValue, bool lineChart);
double chartMaxValue(const std::vector<std::vector<double>>& series);

// Where the bar chart puts its slots, bars, ticks and labels for a number of points.
struct BarLayout {
    int nSepX = 0;
    int nMaxX = 0;
    int nAnchoBarra = 1;
    int nMargenBarra = 0;
    int nPaso = 1;                 // a label every nPaso points
    std::vector<int> aTicks;       // x of the long ticks
    std::vector<int> aTicksCortos; // x of the short ticks
    std::vector<int> aRotulos;     // points (from 1) that get a label
};
BarLayout barLayout(int points, int originX);

void GRAFICO(const QString& titulo, const QStringList& titSeries, const std::vector<std::vector<double>>& series,
             const QStringList& rotulosX, QWidget* padre = nullptr);
void GRAFICOTOCLIPBOAR(QWidget* form);
// The chart windows' context menu: "Copiar gráfico" and "Imprimir"; callers add their own.
QMenu* chartMenu(QWidget* chart);
// Shows a context menu that deletes itself when closed.
void popupChartMenu(QMenu* menu, const QPoint& where);
void PRNGRAFICO(QWidget* form, const QString& titulo = QStringLiteral("Impresión de gráfico"));
