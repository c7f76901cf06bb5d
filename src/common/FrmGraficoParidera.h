/*
 * The caller fills aSeries (only the first series is drawn), aRotulosX and cTitulo, calls GetMaxY,
 * then shows the dialog. The layout members below are rewritten on every paint.
 */
#pragma once
// Bar chart window of one series (lambings per day, score distributions).

#include <QColor>
#include <QDialog>
#include <vector>

class QMenu;
class QPainter;

class TFrmGraficoParidera : public QDialog {
    Q_OBJECT
public:
    explicit TFrmGraficoParidera(QWidget* parent = nullptr);

    std::vector<QColor> aColores;
    std::vector<std::vector<double>> aSeries;
    QStringList aTitSeries;
    QStringList aRotulosX;
    QString cTitulo;
    // Value step between gridlines.
    double nEsc = 1;
    int nMaxY = 0, nMaxX = 0, nSepY = 0, nSepX = 0;
    // Value that maps to the top gridline.
    double nMaxValorY = 0;
    int nOrigenX = 50, nOrigenY = 0;
    // Bar width and left offset in its slot, both set by PintaEjeX from the number of points.
    int nAnchoBarra = 1;
    int nMargenBarra = 0;
    // Points at the paint event's painter while it runs, null otherwise.
    QPainter* oCanvas = nullptr;
    // When set, X labels are drawn rotated to read upward.
    bool lVertRotuloX = false;

    void CreateForm();
    void GetMaxY();
    double EscalaY(double base, double maximo) const;
    void PintaEjeX();
    void PintaEjeY();
    void PintaFondo();
    void PintaSerie();
    void PintaTitulo();
    void ShowGrafico();
    QMenu* MenuContextual();

    int Puntos() const;
    int Divisiones() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
