/*
 * A three-page tabbed date calculator: the days and the years, months and days between two dates,
 * a date plus a number of days, and the insemination protocol of a date. Each page's fields are
 * checked on exit only while nModo names that page, and its Calcular button runs the same exit
 * checks in field order. Results go straight into labels. Every field's text, the page in use and
 * the position are kept in a static record: SetDefault, called from FormInitialize, refills and
 * recalculates from it, and done saves it. tiempoTranscurrido is the free function behind the
 * second result line.
 */
#include "mating/FrmCalcFechas.h"

#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "kit/TaggedText.h"
#include "shell/Aspecto.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace mating;

namespace {

constexpr int kBotonFecha = 24; // room for a date field's calendar button

// Builds one part of the time text: the number in blue markup, then back to black, then the
// singular unit for 1 and the plural for anything larger.
QString parte(int n, const char* one, const char* many)
{
    return QStringLiteral("<#0000FF>") + QString::number(n) + QStringLiteral("<#000000>") +
           QString::fromUtf8(n > 1 ? many : one);
}

} // namespace

QString tiempoTranscurrido(xbase::Date desde, xbase::Date hasta)
{
    xbase::Date work = desde;
    // Days are taken first. A negative difference borrows the start month's days from DIASMES and
    // moves work a month on with SALTAMES, so months are counted from there. For example, 15 March
    // to 10 May: days are 10−15 = −5, plus March's 31 gives 26; with work in April, months are 5−4
    // = 1; the result is "1 mes, 26 días".
    int dias = hasta.day() - desde.day();
    if (dias < 0) {
        dias += DIASMES(desde);
        work = SALTAMES(work, 1);
    }
    int meses = hasta.month() - work.month();
    // A negative month difference borrows a year: 12 months are added and work moves twelve months
    // on, which takes one off the years counted below.
    if (meses < 0) {
        meses += 12;
        work = SALTAMES(work, 12);
    }
    const int annos = hasta.year() - work.year();
    QStringList partes;
    // Zero parts are left out, so equal dates give an empty string and a parte call never gets a
    // zero.
    if (annos) partes << parte(annos, " año", " años");
    if (meses) partes << parte(meses, " mes", " meses");
    if (dias) partes << parte(dias, " día", " días");
    return partes.join(QStringLiteral(", "));
}

TFrmCalcFechas::TFrmCalcFechas(QWidget* parent) : kit::TForm(parent) { CreateForm(); }

TCalcFechasRecuerdo& TFrmCalcFechas::recuerdo()
{
    static TCalcFechasRecuerdo r;
    return r;
}

void TFrmCalcFechas::CreateForm()
{
    setObjectName(QStringLiteral("TFrmCalcFechas"));
    setWindowTitle(QStringLiteral("Calculadora de fechas"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    oFolder1 = new QTabWidget(this);
    oFolder1->setObjectName(QStringLiteral("oFolder1"));
    layout->addWidget(oFolder1);

    // Date and day-count edits share one fixed width, so the calendar button and the weekday
    // labels line up across pages.
    auto edit = [](QWidget* page, const char* name) {
        auto* e = new QLineEdit(page);
        e->setObjectName(QLatin1String(name));
        e->setFixedWidth(80);
        return e;
    };
    auto button = [](QWidget* page, const char* name) {
        auto* b = new QPushButton(QStringLiteral("Calcular"), page);
        b->setObjectName(QLatin1String(name));
        return b;
    };

    auto* page1 = new QWidget;
    auto* g1 = new QGridLayout(page1);
    oFechaIni = edit(page1, "oFechaIni");
    oDiaIni = datoLabel(page1, "oDiaIni");
    oFechaFin = edit(page1, "oFechaFin");
    oDiaFin = datoLabel(page1, "oDiaFin");
    oDias = datoLabel(page1, "oDias");
    oTiempo = new kit::TaggedLabel(page1);
    oTiempo->setObjectName(QStringLiteral("oTiempo"));
    oTiempo->setMinimumSize(220, 18);
    oCalc1 = button(page1, "oCalc1");
    g1->addWidget(new QLabel(QStringLiteral("Fecha inicial:"), page1), 0, 0);
    g1->addWidget(oFechaIni, 0, 1);
    g1->addWidget(oDiaIni, 0, 2);
    g1->addWidget(new QLabel(QStringLiteral("Fecha final:"), page1), 1, 0);
    g1->addWidget(oFechaFin, 1, 1);
    g1->addWidget(oDiaFin, 1, 2);
    g1->addWidget(new QLabel(QStringLiteral("Días trascurridos:"), page1), 2, 0);
    g1->addWidget(oDias, 2, 1, 1, 2);
    g1->addWidget(new QLabel(QStringLiteral("Tiempo trascurridos:"), page1), 3, 0);
    g1->addWidget(oTiempo, 3, 1, 1, 2);
    g1->addWidget(oCalc1, 4, 2, Qt::AlignRight);
    oFolder1->addTab(page1, QStringLiteral("&Días entre fechas"));

    auto* page2 = new QWidget;
    auto* g2 = new QGridLayout(page2);
    oDiaInicial = edit(page2, "oDiaInicial");
    oDiaDiaInicial = datoLabel(page2, "oDiaDiaInicial");
    oNumDias = edit(page2, "oNumDias");
    // "@E 999,999": up to six digits, the thousands marked with a point.
    oNumDias->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}(\\.?[0-9]{0,3})")), oNumDias));
    oFechaFinal = datoLabel(page2, "oFechaFinal");
    oCalc2 = button(page2, "oCalc2");
    g2->addWidget(new QLabel(QStringLiteral("Fecha inicial:"), page2), 0, 0);
    g2->addWidget(oDiaInicial, 0, 1);
    g2->addWidget(oDiaDiaInicial, 0, 2);
    g2->addWidget(new QLabel(QStringLiteral("Días a sumar:"), page2), 1, 0);
    g2->addWidget(oNumDias, 1, 1);
    g2->addWidget(new QLabel(QStringLiteral("Fecha final:"), page2), 2, 0);
    g2->addWidget(oFechaFinal, 2, 1, 1, 2);
    g2->addWidget(oCalc2, 3, 2, Qt::AlignRight);
    oFolder1->addTab(page2, QStringLiteral("&Fecha más días"));

    auto* page3 = new QWidget;
    auto* g3 = new QGridLayout(page3);
    oFechaIns = edit(page3, "oFechaIns");
    oBtnCalcular = button(page3, "oBtnCalcular");
    oProtocolo = new TProtocoloBox(TProtocoloBox::Captions::Pagina, page3);
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Fecha de inseminación:"), page3));
    fila->addWidget(oFechaIns);
    fila->addSpacing(kBotonFecha);
    fila->addWidget(oBtnCalcular);
    fila->addStretch();
    g3->addLayout(fila, 0, 0);
    g3->addWidget(oProtocolo, 1, 0);
    oFolder1->addTab(page3, QStringLiteral("Inseminación"));

    // All four date entries get the shared date behaviour; the day count stays a plain edit under
    // its validator.
    for (QLineEdit* e : {oFechaIni, oFechaFin, oDiaInicial, oFechaIns}) dateField(e, this);
    // Enter in a page's dates calculates, as its button does.
    for (QLineEdit* e : {oFechaIni, oFechaFin}) dateFieldAccepts(e, oCalc1);
    dateFieldAccepts(oFechaIns, oBtnCalcular);
    // The calendar button sits just right of its date: the weekday goes past it.
    for (QLabel* l : {oDiaIni, oDiaFin, oDiaDiaInicial}) l->setIndent(kBotonFecha);
    // Each page's checks only while it is the page in use, and not when the focus leaves the
    // page (another page shown: its controls take the focus before the folder tells).
    kit::FieldChecks& c = checks();
    // Wraps an exit method in a check bound to page modo, the tab index being modo−1. The check
    // passes without running the method when another page is in use, when focus goes nowhere, or
    // when it goes outside this page; only a move within the page runs the method and can refuse.
    auto inMode = [this](int modo, bool (TFrmCalcFechas::*exit)()) {
        return [this, modo, exit](QWidget* next) {
            QWidget* page = oFolder1->widget(modo - 1);
            return nModo != modo || !next || !page->isAncestorOf(next) || (this->*exit)();
        };
    };
    c.check(oFechaIni, inMode(1, &TFrmCalcFechas::FechaIniExit));
    c.check(oFechaFin, inMode(1, &TFrmCalcFechas::FechaFinExit)).skipToward(oFechaIni);
    c.check(oDiaInicial, inMode(2, &TFrmCalcFechas::DiaInicialExit));
    c.check(oNumDias, inMode(2, &TFrmCalcFechas::NumDiasExit)).skipToward(oDiaInicial);
    c.check(oFechaIns, inMode(3, &TFrmCalcFechas::FechaInsExit));

    // Tracks the page in use so the checks above know which page is active.
    connect(oFolder1, &QTabWidget::currentChanged, this, &TFrmCalcFechas::Folder1Changing);
    connect(oCalc1, &QPushButton::clicked, this, &TFrmCalcFechas::Calc1Click);
    connect(oCalc2, &QPushButton::clicked, this, &TFrmCalcFechas::Calc2Click);
    connect(oBtnCalcular, &QPushButton::clicked, this, &TFrmCalcFechas::BtnCalcularClick);
}

void TFrmCalcFechas::FormInitialize()
{
    shell::ASPECTOFORM(this);
    SetDefault();
}

void TFrmCalcFechas::SetDefault()
{
    // Checks are paused for the whole restore, so the page switches and focus moves below run no
    // field check and raise no messages.
    kit::PauseChecks pause(checks());
    // Page 1 is made current first so the focus calls below land on its fields before the saved
    // page is brought forward.
    oFolder1->setCurrentIndex(0);
    nModo = 1;
    const TCalcFechasRecuerdo& r = recuerdo();
    // Nothing saved yet: a blank first page with the focus on its first date.
    if (!r.lGuardado) {
        oFechaIni->setFocus();
        return;
    }
    move(r.oPos);
    oFechaIni->setText(r.cFechaIni);
    oFechaFin->setText(r.cFechaFin);
    oDiaInicial->setText(r.cDiaInicial);
    oNumDias->setText(r.cNumDias);
    oFechaIns->setText(r.cFechaIns);
    const xbase::Date ini = fechaValida(oFechaIni);
    const xbase::Date fin = fechaValida(oFechaFin);
    oDiaIni->setText(DIA(ini));
    oDiaFin->setText(DIA(fin));
    // Each page is recalculated only from the saved values that still hold, so a half-filled page
    // shows what it can and no errors.
    if (!ini.empty() && !fin.empty()) CalcularDias();
    if (const xbase::Date d = fechaValida(oDiaInicial); !d.empty()) {
        oDiaDiaInicial->setText(DIA(d));
        // A start date with no positive count shows only its weekday, as its exit check would.
        if (numDias() > 0) CalcularNum();
    }
    if (!fechaValida(oFechaIns).empty()) CalcularDiasIns();
    // The first page's first missing date.
    (!ini.empty() && fin.empty() ? oFechaFin : oFechaIni)->setFocus();
    // The saved page is clamped to 1–3, so an out-of-range value can never index a missing tab; a
    // saved 0 opens page 1.
    const int page = std::clamp(r.nModo, 1, 3);
    oFolder1->setCurrentIndex(page - 1);
    nModo = page;
    if (page == 2) oDiaInicial->setFocus();
    else if (page == 3) oFechaIns->setFocus();
}

void TFrmCalcFechas::focusField(QWidget* field)
{
    // Focus moves made by code pause the checks, so the field being left is not checked and no
    // message shows.
    kit::PauseChecks pause(checks());
    field->setFocus(Qt::OtherFocusReason);
}

void TFrmCalcFechas::Folder1Changing(int page)
{
    // currentChanged sends −1 when there is no current tab; nModo is left as it was then.
    if (page >= 0) nModo = page + 1;
}

// ---------------------------------------------------------------- days between dates

namespace {

// A date field that must hold a valid date; tells the user when it does not.
bool required(QLineEdit* edit, const char* emptyMessage)
{
    // A malformed date is reported before an empty one, each with its own message, and either
    // refuses the exit.
    if (!EDITFECHA(edit)) {
        ERROR(fechaIncorrecta(edit));
        return false;
    }
    if (edit->text().trimmed().isEmpty()) {
        ERROR(QString::fromUtf8(emptyMessage));
        return false;
    }
    return true;
}

} // namespace

bool TFrmCalcFechas::FechaIniExit()
{
    if (!required(oFechaIni, "Ha de indicar la fecha inicial")) return false;
    oDiaIni->setText(DIA(fechaValida(oFechaIni)));
    // The difference is recalculated only when the other date is already valid, so filling the
    // first date alone gives just its weekday.
    if (!fechaValida(oFechaFin).empty()) CalcularDias();
    return true;
}

bool TFrmCalcFechas::FechaFinExit()
{
    if (!required(oFechaFin, "Ha de indicar la fecha final")) return false;
    oDiaFin->setText(DIA(fechaValida(oFechaFin)));
    if (!fechaValida(oFechaIni).empty()) CalcularDias();
    return true;
}

void TFrmCalcFechas::Calc1Click()
{
    // Both exits run in field order and the focus goes to the first one that fails. On success
    // both results are shown by the exits themselves, and the focus returns to the first date.
    if (!FechaIniExit()) return focusField(oFechaIni);
    if (!FechaFinExit()) return focusField(oFechaFin);
    focusField(oFechaIni);
}

void TFrmCalcFechas::CalcularDias()
{
    xbase::Date desde = fechaValida(oFechaIni);
    xbase::Date hasta = fechaValida(oFechaFin);
    if (desde.empty() || hasta.empty()) return;
    // The dates are put in order so either may be entered first: the day count is never negative,
    // and tiempoTranscurrido always gets its dates in order.
    if (desde > hasta) std::swap(desde, hasta);
    oDias->setText(NTRIM(hasta - desde));
    oTiempo->setLines({tiempoTranscurrido(desde, hasta)});
}

// ---------------------------------------------------------------- a date plus days

int TFrmCalcFechas::numDias() const { return oNumDias->text().remove(QLatin1Char('.')).trimmed().toInt(); }

bool TFrmCalcFechas::DiaInicialExit()
{
    if (!required(oDiaInicial, "Ha de indicar la fecha de que se parte")) return false;
    oDiaDiaInicial->setText(DIA(fechaValida(oDiaInicial)));
    // A missing or zero count leaves the result as it was, with no message, until the count's own
    // check runs.
    if (numDias() > 0) CalcularNum();
    return true;
}

bool TFrmCalcFechas::NumDiasExit()
{
    // An empty or zero count reads as 0 through numDias and is refused; for example "1.500" reads
    // as 1500 and passes.
    if (numDias() <= 0) {
        ERROR(QStringLiteral("Ha de indicar el número de días a sumar"));
        return false;
    }
    CalcularNum();
    return true;
}

void TFrmCalcFechas::Calc2Click()
{
    if (!DiaInicialExit()) return focusField(oDiaInicial);
    if (!NumDiasExit()) return focusField(oNumDias);
    focusField(oDiaInicial);
}

void TFrmCalcFechas::CalcularNum()
{
    const xbase::Date d = fechaValida(oDiaInicial);
    // An invalid start date blanks the result instead of adding days to an empty date.
    oFechaFinal->setText(d.empty() ? QString() : fechaConDia(d.addDays(numDias())));
}

// ---------------------------------------------------------------- insemination

bool TFrmCalcFechas::FechaInsExit()
{
    // An invalid date refuses quietly: no message, only the focus kept by the caller.
    if (fechaValida(oFechaIns).empty()) return false;
    CalcularDiasIns();
    return true;
}

void TFrmCalcFechas::BtnCalcularClick()
{
    // On failure the focus goes back to the date with checks paused, so the refusal is not
    // repeated.
    if (!FechaInsExit()) focusField(oFechaIns);
}

void TFrmCalcFechas::CalcularDiasIns() { oProtocolo->showDates(fechaValida(oFechaIns)); }

// ---------------------------------------------------------------- closing

void TFrmCalcFechas::done(int r)
{
    TCalcFechasRecuerdo& m = recuerdo();
    // Marks the record as filled so SetDefault restores from it on the next opening.
    m.lGuardado = true;
    m.cFechaIni = oFechaIni->text();
    m.cFechaFin = oFechaFin->text();
    m.cDiaInicial = oDiaInicial->text();
    m.cNumDias = oNumDias->text();
    m.cFechaIns = oFechaIns->text();
    // The page in use is saved as 1–3, the range SetDefault clamps it to on restore.
    m.nModo = nModo;
    m.oPos = pos();
    kit::TForm::done(r);
}

void CALCULADORAFECHAS()
{
    // A fresh form on each call, run modally over the main window; the static record carries its
    // state across.
    TFrmCalcFechas form(kit::mainForm());
    kit::execModal(form);
}
