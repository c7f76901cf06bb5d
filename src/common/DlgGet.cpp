/*
 * Three small modal prompts: a date prompt and a text prompt that share one layout built by
 * buildPrompt, and a separate form for a new date. SetDatos on the first two puts in the caller's
 * prompt. fitPrompt and growPrompt then widen the window, its bevel and its buttons by however
 * much the label grew, and the caller moves the field right by the same amount. DLGGETFECHA and
 * DLGGETTEXTO open a prompt over the active form, run it modally, and copy the field back only
 * when it closed with IdOk. A date is checked with EDITFECHA both when Aceptar is pressed and when
 * the field is left.
 */
#include "common/DlgGet.h"

#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "kit/MsgForms.h"
#include "kit/TaggedText.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// The title bar shows no system buttons, so a prompt closes only through Aceptar or Cancelar.
Qt::WindowFlags promptFlags() { return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint; }

// Every prompt button is 80 by 25 at (x, y) on the parent.
QPushButton* button(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, y, 80, 25);
    return b;
}

// The prompt form shared by the date and text prompts.
template <class Form>
void buildPrompt(Form* f, const QString& caption, const QString& prompt)
{
    f->setWindowFlags(promptFlags());
    f->setFont(kit::boxFont());
    f->setWindowTitle(caption);
    f->resize(252, 116);
    // The message and the field are children of the bevel, so their positions count from the
    // bevel's corner.
    f->oBevel1 = new QFrame(f);
    f->oBevel1->setObjectName(QStringLiteral("oBevel1"));
    f->oBevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    f->oBevel1->setGeometry(15, 15, 221, 55);
    f->oMsg = new kit::TaggedLabel(f->oBevel1);
    f->oMsg->setObjectName(QStringLiteral("oMsg"));
    f->oMsg->setLines({prompt});
    f->oMsg->move(15, 15);
    f->oMsg->adjustSize();
    // The field starts at a fixed x of 125 for the default prompt, and fitPrompt's result moves it
    // clear of a longer one.
    f->oValor = new QLineEdit(f->oBevel1);
    f->oValor->setObjectName(QStringLiteral("oValor"));
    f->oValor->setGeometry(125, 13, 70, 20);
    f->oAceptar = button(f, "oAceptar", QStringLiteral("&Aceptar"), 65, 80);
    f->oAceptar->setDefault(true);
    f->oCancelar = button(f, "oCancelar", QStringLiteral("&Cancelar"), 155, 80);
    // Only Cancelar is wired here; each form wires Aceptar itself, since the date form must check
    // the date first.
    QObject::connect(f->oCancelar, &QPushButton::clicked, f, [f] { f->done(kit::IdCancel); });
}

// Grows the form and the bevel, the buttons moving with their corner.
template <class Form>
void growPrompt(Form* f, int grow, int dy)
{
    f->resize(f->width() + grow, f->height() + dy);
    f->oBevel1->resize(f->oBevel1->width() + grow, f->oBevel1->height() + dy);
    for (QPushButton* b : {f->oAceptar, f->oCancelar}) b->move(b->x() + grow, b->y() + dy);
}

// Grows the form, bevel and buttons for a longer prompt; returns the label's growth.
template <class Form>
int fitPrompt(Form* f, const QString& prompt, int extraWidth)
{
    // Growth is measured against the label as it stood before the new text, which is the default
    // prompt's size.
    const int oldWidth = f->oMsg->width();
    const int oldHeight = f->oMsg->height();
    f->oMsg->setLines(kit::splitTaggedLines(prompt));
    f->oMsg->adjustSize();
    // Clamped at zero so a shorter prompt never shrinks the form. For example, a label going from
    // 90 to 140 wide gives dx 50: the form and bevel widen by 50 plus extraWidth, and the buttons
    // shift by the same.
    const int dx = std::max(0, f->oMsg->width() - oldWidth);
    const int dy = std::max(0, f->oMsg->height() - oldHeight);
    growPrompt(f, dx + extraWidth, dy);
    return dx;
}

} // namespace

TZtFrmDlgGetFecha::TZtFrmDlgGetFecha(QWidget* parent) : TForm(parent)
{
    buildPrompt(this, QStringLiteral("Fecha"), QStringLiteral("Indique la fecha:"));
    // The toolbar setting chooses a date field with a calendar button and an edit menu on F12
    // (GETFECHA), or the plain one (LEEFECHA).
    if (LLEETOOLBAR()) GETFECHA(oValor);
    else LEEFECHA(oValor, this);
    // Enter presses Aceptar whichever way the field was made.
    dateFieldAccepts(oValor, oAceptar);
    // The field takes the room a whole date needs in this font, its button beside it: the bevel
    // grows by what the button would stand out of it.
    if (const QAbstractButton* b = dateFieldButton(oValor))
        growPrompt(this, std::max(0, b->geometry().right() + 4 - oBevel1->rect().right()), 0);
    // The exit check is skipped when focus moves toward Cancelar, so a bad date never blocks
    // cancelling.
    addDateCheck(this, oValor, {oCancelar});
    connect(oAceptar, &QPushButton::clicked, this, &TZtFrmDlgGetFecha::AceptarClick);
    kit::centerOnScreen(this);
}

void TZtFrmDlgGetFecha::SetDatos(const QString& prompt, const QString& title, xbase::Date date)
{
    if (!title.isEmpty()) setWindowTitle(title);
    oValor->setText(kit::dateTextOrEmpty(date));
    if (!prompt.isEmpty()) {
        const int dx = fitPrompt(this, prompt, 0);
        // The field moves right by the label's growth so that it keeps its gap from the longer
        // prompt.
        oValor->move(oValor->x() + dx, oValor->y());
    }
    kit::centerOnScreen(this);
}

void TZtFrmDlgGetFecha::AceptarClick()
{
    // Enter presses Aceptar without leaving the field, so the date is checked here too.
    if (!EDITFECHA(oValor)) {
        ERROR(fechaIncorrecta(oValor));
        oValor->setFocus();
        return;
    }
    done(kit::IdOk);
}

TZtFrmDlgGetTexto::TZtFrmDlgGetTexto(QWidget* parent) : TForm(parent)
{
    buildPrompt(this, QStringLiteral("Texto"), QStringLiteral("Indique el texto:"));
    connect(oAceptar, &QPushButton::clicked, this, [this] { done(kit::IdOk); });
    kit::centerOnScreen(this);
}

void TZtFrmDlgGetTexto::SetDatos(const QString& prompt, const QString& title, const QString& value, int width,
                                 int maxLength)
{
    if (!title.isEmpty()) setWindowTitle(title);
    QString p = prompt;
    // A colon is added when missing, so "Nombre" is shown as "Nombre:".
    if (!p.isEmpty() && !p.endsWith(QLatin1Char(':'))) p += QLatin1Char(':');
    const int w = width > 0 ? width : 70;
    // The extra width is the requested width less the field's built width of 70. For example,
    // width 150 widens the window by the label's growth plus 80.
    const int dx = p.isEmpty() ? 0 : fitPrompt(this, p, w - oValor->width());
    oValor->setGeometry(oValor->x() + dx, oValor->y(), w, oValor->height());
    // A maxLength of zero or less leaves the edit's own limit in place, and setText below then
    // cuts a longer value to the limit.
    if (maxLength > 0) oValor->setMaxLength(maxLength);
    oValor->setText(value);
    kit::centerOnScreen(this);
}

TFrmGetFecha::TFrmGetFecha(QWidget* parent) : TForm(parent ? parent : kit::mainForm())
{
    setWindowFlags(promptFlags());
    setFont(kit::boxFont());
    setWindowTitle(QStringLiteral("Modificar fecha"));
    resize(292, 116);
    oGroupBox1 = new QGroupBox(this);
    oGroupBox1->setObjectName(QStringLiteral("oGroupBox1"));
    oGroupBox1->setGeometry(15, 15, 262, 55);
    oLabel1 = new QLabel(QStringLiteral("Nueva fecha:"), oGroupBox1);
    oLabel1->setObjectName(QStringLiteral("oLabel1"));
    oLabel1->move(15, 18);
    oFecha = new QLineEdit(oGroupBox1);
    oFecha->setObjectName(QStringLiteral("oFecha"));
    oFecha->setGeometry(135, 15, 90, 20);
    // Opens on today's date, so the user can accept it as it is.
    oFecha->setText(DTOC2(kit::today()));
    LEEFECHA(oFecha, this);
    oAceptar = button(this, "oAceptar", QStringLiteral("&Aceptar"), 107, 80);
    oAceptar->setDefault(true);
    oCancelar = button(this, "oCancelar", QStringLiteral("&Cancelar"), 197, 80);
    // Enter in the field presses Aceptar, after the field's exit check.
    dateFieldAccepts(oFecha, oAceptar);
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });
    // A click on Aceptar runs the same check itself; a refused date keeps the form open and
    // returns focus to the field.
    connect(oAceptar, &QPushButton::clicked, this, [this] {
        if (FechaExit()) done(kit::IdOk);
        else oFecha->setFocus();
    });
    // Leaving the field runs the check too, except toward Cancelar.
    checks().check(oFecha, [this](QWidget*) { return FechaExit(); }).skipToward(oCancelar);
    kit::centerOnScreen(this);
}

bool TFrmGetFecha::FechaExit()
{
    if (!EDITFECHA(oFecha)) {
        ERROR(fechaIncorrecta(oFecha));
        return false;
    }
    // EDITFECHA accepts a blank field, so whether a date is required is decided separately by
    // lEmpty.
    if (!lEmpty && oFecha->text().trimmed().isEmpty()) {
        ERROR(QStringLiteral("Ha de indicar la nueva fecha"));
        return false;
    }
    return true;
}

bool DLGGETFECHA(const QString& prompt, const QString& title, xbase::Date& date)
{
    // The prompt's parent is whichever form is active at the time.
    TZtFrmDlgGetFecha dlg(kit::ZTGETACTIVEFORM());
    dlg.SetDatos(prompt, title, date);
    if (kit::execModal(dlg) != kit::IdOk) return false;
    // AceptarClick has already run EDITFECHA, which rewrites the text in the program's format, so
    // the text read here converts back to a date.
    date = kit::textToDate(dlg.oValor->text());
    return true;
}

bool DLGGETTEXTO(const QString& prompt, const QString& title, QString& text, int width, int maxLength)
{
    TZtFrmDlgGetTexto dlg(kit::ZTGETACTIVEFORM());
    dlg.SetDatos(prompt, title, text, width, maxLength);
    if (kit::execModal(dlg) != kit::IdOk) return false;
    text = dlg.oValor->text();
    return true;
}
