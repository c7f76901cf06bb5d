#include "printing/Grafico.h"

#include <QMenu>

#include "printing/FrmGrafico.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPrnUi.h"
#include "kit/MessageService.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cmath>

namespace {

int intPart(double v) { return int(std::floor(v + 1e-9)); }

double escala(double base, double maximo, bool line)
{
    double step = base;
    if (int n = intPart(maximo / (5 * base)); n > 2 && n <= 10)
        step = 5 * base;
    if (int n = intPart(maximo / (2 * base)); n > 4 && n <= 10)
        step = 2 * base;
    if (line && maximo < 2)
        step = 0.5;
    return step;
}

} // namespace

double chartMaxValue(const std::vector<std::vector<double>>& series)
{
    double m = 0;
    for (const auto& s : series)
        for (double v : s)
            m = std::max(m, v);
    return m;
}

EscalaY chartScale(double maxValue, bool lineChart)
{
    double m = std::max(0.0, maxValue);
    m += std::floor(m * 0.05);
    // Only the whole part counts as digits: a fractional top must not push the step up.
    const QString t = QString::number(qlonglong(std::floor(m)));
    int e = int(t.size()) - 2 + (t.at(0) > QLatin1Char('4') ? 1 : 0);
    const double base = e >= 1 ? std::pow(10.0, e) : 1.0;
    double step = escala(base, m, lineChart);
    m = (intPart(m / step) + 1) * step;
    step = escala(base, m, lineChart);
    if (lineChart && step > m)
        step = m / 5;
    EscalaY r;
    r.nMaxValorY = m;
    r.nEsc = step;
    r.nDivisiones = std::max(1, intPart(m / step));
    return r;
}

BarLayout barLayout(int points, int originX)
{
    BarLayout l;
    if (points <= 0)
        return l;
    l.nSepX = 740 / points;
    l.nMaxX = points * l.nSepX + 2;
    l.nAnchoBarra = std::max(1, int(l.nSepX / 1.5));
    const int libre = l.nSepX - l.nAnchoBarra;
    l.nMargenBarra = libre - libre / 2;
    l.nPaso = points > 95 ? 7 : points > 60 ? 2 : 1;
    const int c = originX + l.nSepX / 2;
    for (int i = 0; i < points; i += l.nPaso)
        l.aTicks.push_back(c + i * l.nSepX);
    if (l.nPaso == 7)
        for (int i = 3; i < points; i += 7)
            l.aTicksCortos.push_back(c + i * l.nSepX);
    else if (l.nPaso == 2)
        for (int i = 1; i < points; i += 2)
            l.aTicksCortos.push_back(c + i * l.nSepX);
    for (int p = 1; p <= points; p += l.nPaso)
        l.aRotulos.push_back(p);
    return l;
}

void GRAFICO(const QString& titulo, const QStringList& titSeries, const std::vector<std::vector<double>>& series,
             const QStringList& rotulosX, QWidget* padre)
{
    TFrmGrafico f(padre);
    f.cTitulo = titulo;
    f.aTitSeries = titSeries;
    f.aSeries = series;
    f.aRotulosX = rotulosX;
    f.GetMaxY();
    f.oPadre = padre;
    if (QScreen* s = f.screen())
        f.move(s->availableGeometry().center() - f.rect().center());
    // Through the message service, so that a screen's chart can be looked at offscreen.
    kit::execModal(f);
}

void GRAFICOTOCLIPBOAR(QWidget* form)
{
    if (!form)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QPixmap pix = form->grab();
    QApplication::clipboard()->setImage(pix.toImage());
    QApplication::restoreOverrideCursor();
}

void PRNGRAFICO(QWidget* form, const QString& titulo)
{
    if (!form)
        return;
    const QImage img = form->grab().toImage();
    ZtPrnSection seccion;
    const QString png = seccion.NewTemp(QStringLiteral("~velmor"), QStringLiteral("png"));
    img.save(png, "PNG");
    std::unique_ptr<ZtPrnEngine> elegido = VELMORPRN();
    // A picture goes on paper only: a spreadsheet back end would hold the title alone.
    std::unique_ptr<XZtPrn> prn(dynamic_cast<XZtPrn*>(elegido.get()));
    if (prn) {
        elegido.release();
    } else {
        prn = std::make_unique<TZtPrn>();
        prn->lPreview = elegido->lPreview;
    }
    SETPRNDEF(*prn);
    // The chart is modal: a preview that belonged to the form under it would come up behind
    // it and take no click until the chart closed. It belongs to the chart, on top of it.
    PreviewOwner owner(form);
    // The page has no rows to hear a Cancel at: it is heard after each step of the page, before
    // the page is shown or printed.
    const auto cancelado = [&prn] {
        ztPrnLetEventsThrough();
        if (ztPrnUi().printingCancelled()) prn->CancelPrint();
    };
    seccion.Run([&] {
        prn->AbrePrint(titulo, {});
        cancelado();
        prn->PrintCab();
        prn->IncRow();
        // From the left margin to the right one, as tall as the picture's proportions ask.
        const double ancho = (prn->nPaperWidth - (prn->nMargenIzq + prn->nMargenDch) * 10) / 10;
        const double alto = img.width() > 0 ? ancho * img.height() / img.width() : 0;
        prn->BitMap(0, prn->nRow / 10 - prn->nMargenSup, ancho, alto, png);
        cancelado();
        prn->ClosePrint();
    });
}

QMenu* chartMenu(QWidget* chart)
{
    auto* m = new QMenu(chart);
    m->setToolTipsVisible(true);
    QAction* a = m->addAction(QStringLiteral("Copiar gráfico"), chart, [chart] { GRAFICOTOCLIPBOAR(chart); });
    a->setToolTip(QStringLiteral("Copia el gráfico al portapapeles"));
    m->addSeparator();
    a = m->addAction(QStringLiteral("Imprimir"), chart, [chart] { PRNGRAFICO(chart); });
    a->setToolTip(QStringLiteral("Imprime el gráfico en hoja completa"));
    return m;
}

void popupChartMenu(QMenu* menu, const QPoint& where)
{
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(where);
}
