/*
 * Builds the two progress windows: a ring of eight dot labels that turns as work advances, and a
 * progress bar with an optional message line. Both sit at fixed pixel positions inside a sunken
 * frame, with a centred Cancel button, and never close on their own: Cancel, Escape and reject()
 * only set lCancelar for the caller to poll. Their Msg and Avanza calls process pending events, so
 * the window repaints and a Cancel click arrives while the caller's loop runs.
 */
#include "kit/ProgressForms.h"

#include "kit/MsgForms.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace kit {

namespace {

// CustomizeWindowHint drops the default title-bar buttons and only the title hint is turned back
// on, so no close button is offered.
Qt::WindowFlags progressFlags() { return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint; }

qint64 monotonicMs()
{
    // Started on the first call and never reset: values are milliseconds since then, untouched by
    // changes to the system time.
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer.elapsed();
}

QFrame* makeBevel(QWidget* parent, const QRect& r)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QStringLiteral("oBevel1"));
    f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    f->setGeometry(r);
    return f;
}

QPushButton* makeCancel(QWidget* parent, int top)
{
    auto* b = new QPushButton(QStringLiteral("&Cancelar"), parent);
    b->setObjectName(QStringLiteral("oCancelar"));
    // x 180 centres the 80-pixel button in the 440-pixel windows: (440 - 80) / 2 = 180.
    b->setGeometry(180, top, 80, 25);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TZtFrmProcesando::TZtFrmProcesando(QWidget* parent, const QString& title, const QString& text)
    : TForm(parent), clock_(monotonicMs)
{
    setPassing(true);
    setWindowFlags(progressFlags());
    setFont(boxFont());
    setWindowTitle(title.isEmpty() ? QStringLiteral("Procesando") : title);
    resize(440, 136);
    oBevel1 = makeBevel(this, QRect(15, 15, 410, 75));
    oTexto = new QLabel(text.isEmpty() ? QStringLiteral("Procesando datos, espere por favor") : text, oBevel1);
    oTexto->setObjectName(QStringLiteral("oTexto"));
    oTexto->setGeometry(75, 25, 321, 17);
    oCancelar = makeCancel(this, 100);
    connect(oCancelar, &QPushButton::clicked, this, [this] { lCancelar = true; });

    // A ring of eight dots, clockwise from the top.
    static const QPoint points[8] = {{29, 9}, {41, 15}, {47, 29}, {41, 41}, {29, 47}, {15, 41}, {9, 29}, {15, 15}};
    QFont dot(font());
    dot.setPointSize(9);
    dot.setBold(true);
    for (int i = 0; i < 8; ++i) {
        auto* l = new QLabel(QString(QChar(0x25CF)), oBevel1);
        l->setFont(dot);
        l->setGeometry(points[i].x(), points[i].y(), 12, 16);
        aLabels[size_t(i)] = l;
        // The starting colours are what a step onto mark 1 leaves: mark 1 in cClr1, mark 8 (one
        // behind) in cClr2, the rest in cClr3.
        paintMark(i + 1, i == 0 ? cClr1 : i == 7 ? cClr2 : cClr3);
    }
    centerOnScreen(this);
    // Taken last, so an Avanza within the first 100 ms does not move the ring.
    nTime = clock_();
}

void TZtFrmProcesando::setClock(Clock clock)
{
    clock_ = std::move(clock);
    // Read again from the new clock, so the next difference is not taken between two clocks.
    nTime = clock_();
}

void TZtFrmProcesando::paintMark(int index, QRgb colour)
{
    QLabel* l = aLabels[size_t(index - 1)];
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(colour));
    l->setPalette(p);
}

QColor TZtFrmProcesando::markColor(int index) const
{
    return aLabels[size_t(index - 1)]->palette().color(QPalette::WindowText);
}

void TZtFrmProcesando::Avanza()
{
    const qint64 now = clock_();
    // Under 100 ms since the last step: nothing changes and no events are processed.
    if (now - nTime < 100) return;
    nTime = now;
    // Cycles 1..8: from 8, 8 % 8 + 1 = 1.
    nInd = nInd % 8 + 1;
    // The mark n places behind i, wrapping: back(1, 1) = (1 - 1 - 1 + 8) % 8 + 1 = 8. Three
    // repaints suffice, as the mark falling three behind was already cClr3.
    auto back = [](int i, int n) { return (i - 1 - n + 8) % 8 + 1; };
    paintMark(nInd, cClr1);
    paintMark(back(nInd, 1), cClr2);
    paintMark(back(nInd, 2), cClr3);
    QCoreApplication::processEvents();
}

void TZtFrmProcesando::Msg(const QString& text, bool step)
{
    oTexto->setText(text);
    if (step) Avanza();
    else QCoreApplication::processEvents();
}

void TZtFrmProcesando::SetAncho(int w)
{
    resize(w, height());
    // Re-centres Cancel: w = 600 gives (600 - 80) / 2 = 260; the frame keeps its width.
    oCancelar->move((w - oCancelar->width()) / 2, oCancelar->y());
}

void TZtFrmProcesando::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        lCancelar = true;
        // Accepted and not passed on, so TForm's handling never sees Escape.
        e->accept();
        return;
    }
    TForm::keyPressEvent(e);
}

// The window never closes itself; only the caller closes it.
void TZtFrmProcesando::reject() { lCancelar = true; }

TZtFrmBarraProgreso::TZtFrmBarraProgreso(QWidget* parent, const QString& title, int maximum, bool showMessage)
    : TForm(parent)
{
    setPassing(true);
    setWindowFlags(progressFlags());
    setFont(boxFont());
    setWindowTitle(title.isEmpty() ? QStringLiteral("Procesando") : title);
    resize(440, 146);
    oBevel1 = makeBevel(this, QRect(15, 15, 410, 90));
    oMsg = new QLabel(oBevel1);
    oMsg->setObjectName(QStringLiteral("oMsg"));
    oMsg->setGeometry(15, 15, 376, 17);
    oBarra = new QProgressBar(oBevel1);
    oBarra->setObjectName(QStringLiteral("oBarra"));
    oBarra->setGeometry(15, 40, 376, 25);
    oBarra->setRange(0, maximum > 0 ? maximum : 100);
    oBarra->setValue(0);
    oCancelar = makeCancel(this, 115);
    connect(oCancelar, &QPushButton::clicked, this, [this] { lCancelar = true; });
    if (!showMessage) HideMsg();
    centerOnScreen(this);
}

void TZtFrmBarraProgreso::HideMsg()
{
    // A second call finds the label hidden and changes nothing, so the rows move up only once.
    if (oMsg->isHidden()) return;
    oMsg->hide();
    oBarra->move(oBarra->x(), oBarra->y() - 20);
    oBevel1->resize(oBevel1->width(), oBevel1->height() - 20);
    oCancelar->move(oCancelar->x(), oCancelar->y() - 20);
    resize(width(), height() - 20);
}

void TZtFrmBarraProgreso::Msg(const QString& text, bool step)
{
    oMsg->setText(text);
    // Clamped at the maximum: with 100 of 100 the bar stays at 100.
    if (step) oBarra->setValue(std::min(oBarra->maximum(), oBarra->value() + 1));
    QCoreApplication::processEvents();
}

void TZtFrmBarraProgreso::Avanza()
{
    oBarra->setValue(std::min(oBarra->maximum(), oBarra->value() + 1));
    QCoreApplication::processEvents();
}

void TZtFrmBarraProgreso::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        lCancelar = true;
        e->accept();
        return;
    }
    TForm::keyPressEvent(e);
}

void TZtFrmBarraProgreso::reject() { lCancelar = true; }

} // namespace kit
