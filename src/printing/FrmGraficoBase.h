#pragma once
// What the chart windows share: a white fixed-size window drawn on every paint, the series and
// their labels, the Y axis with its grid on a grey background, the title, and the context menu
// (right button or F12). Each chart draws its X axis, series and extras.

#include <QColor>
#include <QDialog>
#include <QStringList>
#include <vector>

class QMenu;
class QPainter;

// The ten series colours.
const std::vector<QColor>& graficoColores();

class TFrmGraficoBase : public QDialog {
    Q_OBJECT
public:
    std::vector<QColor> aColores;
    std::vector<std::vector<double>> aSeries;
    QStringList aTitSeries;
    QStringList aRotulosX;
    QString cTitulo;
    double nEsc = 1;
    int nMaxY = 0, nMaxX = 0, nSepY = 0, nSepX = 0;
    double nMaxValorY = 0;
    int nOrigenX = 0, nOrigenY = 0;
    QPainter* oCanvas = nullptr;

    int Puntos() const;
    int Divisiones() const;
    // The Y axis: one division per scale step over the chart's height, numbers at the left.
    void PintaEjeY();
    // The grey plot area with a grid line at each division.
    void PintaFondo();
    virtual void ShowGrafico() = 0;
    virtual QMenu* MenuContextual();

protected:
    // `bottomMargin` pixels below the X axis.
    TFrmGraficoBase(QWidget* parent, QSize size, int origenX, int bottomMargin);
    // Pixels the Y axis may take.
    virtual int alturaEjeY() const = 0;
    // A text in its box as the painter lays it out, shown to the text observer when there is one.
    void pintaTexto(const QRect& caja, int flags, const QString& text);
    // A centred line of the title at `top`.
    void pintaLineaTitulo(const QString& text, int top, int height, int pointSize, bool bold);
    // Sets the pen and font, draws, and lets the chart use oCanvas only while painting.
    void paintEvent(QPaintEvent*) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
