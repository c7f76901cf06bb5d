#pragma once
// Line chart window: up to ten series with a legend, drawn on every paint.

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <vector>

class QMenu;
class QPainter;

// The ten series colours.
const std::vector<QColor>& graficoColores();

class TFrmGrafico : public QDialog {
    Q_OBJECT
public:
    explicit TFrmGrafico(QWidget* parent = nullptr);

    std::vector<QColor> aColores;
    std::vector<std::vector<double>> aSeries;
    QStringList aTitSeries;
    QStringList aRotulosX;
    QString cTitulo;
    QString cSubTitulo;
    int nMaxY = 0, nMaxX = 0, nSepY = 0, nSepX = 0;
    double nEsc = 1;
    double nMaxValorY = 0;
    int nMaxAltoGraf = 150;
    int nMaxAnchoGraf = 250;
    int nOrigenX = 48, nOrigenY = 218;
    QPainter* oCanvas = nullptr;
    QPointer<QWidget> oPadre;    // the form that can show the chart in a spreadsheet

    void CreateForm();
    void GetMaxY();
    double EscalaY(double base, double maximo) const;
    void PintaEjeX();
    void PintaEjeY();
    void PintaFondo();
    void PintaSerie();
    void PintaLeyenda();
    void PintaTitulo();
    void ShowGrafico();
    // The context menu ("Copiar gráfico", "Imprimir", and "Excel" with a parent form).
    QMenu* MenuContextual();

    int Puntos() const;
    int Divisiones() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
