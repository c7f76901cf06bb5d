/*
 * One date field whose valid value fills the insemination protocol box, and nothing else. The date
 * field's check, the Calcular button and the start-up restore all end in TProtocoloBox::showDates.
 * The last date and window position live in a static record of this class, separate from the other
 * calculators' records, which done refreshes on every close.
 */
#include "mating/FrmCalcCubricionGan.h"

#include "common/FechaCtrl.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "shell/Aspecto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace mating;

TFrmCalcCubricionGan::TFrmCalcCubricionGan(QWidget* parent) : kit::TForm(parent)
{
    setObjectName(QStringLiteral("TFrmCalcCubricionGan"));
    setWindowTitle(QStringLiteral("Calculadora de inseminación"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    filaFechaCalcular(this, layout, QStringLiteral("Fecha de inseminación:"), oFecha, oBtnCalcular);
    oProtocolo = new TProtocoloBox(TProtocoloBox::Captions::Calculadora, this);
    layout->addWidget(oProtocolo);

    dateField(oFecha, this);
    dateFieldAccepts(oFecha, oBtnCalcular);
    checks().check(oFecha, [this](QWidget*) { return FechaExit(); });
    connect(oBtnCalcular, &QPushButton::clicked, this, &TFrmCalcCubricionGan::BtnCalcularClick);
}

mating::TCalcRecuerdo& TFrmCalcCubricionGan::recuerdo()
{
    // One record for the program run, shared by every opening of this form only.
    static TCalcRecuerdo r;
    return r;
}

void TFrmCalcCubricionGan::FormInitialize()
{
    shell::ASPECTOFORM(this);
    const TCalcRecuerdo& r = recuerdo();
    restorePosition(this, r);
    if (!r.lGuardado) return;
    oFecha->setText(r.cFecha);
    // The restored text fills the protocol only when it parses as a date; otherwise the box is
    // left as built.
    if (const xbase::Date d = fechaValida(oFecha); !d.empty()) oProtocolo->showDates(d);
}

bool TFrmCalcCubricionGan::FechaExit()
{
    const xbase::Date d = fechaValida(oFecha);
    if (d.empty()) return false;
    oProtocolo->showDates(d);
    return true;
}

void TFrmCalcCubricionGan::BtnCalcularClick()
{
    // The button reuses the field's check, so a click and leaving the field give the same result;
    // on an invalid date the focus is put back with checks paused, so no second check runs.
    if (!FechaExit()) {
        kit::PauseChecks pause(checks());
        oFecha->setFocus();
    }
}

void TFrmCalcCubricionGan::done(int r)
{
    // Kept before closing so the next opening starts from this date.
    remember(this, oFecha->text(), recuerdo());
    kit::TForm::done(r);
}

void CALCULADORACUBRICIONGAN()
{
    // A new form is built on each call, with no check for one already open.
    TFrmCalcCubricionGan form(kit::mainForm());
    kit::execModal(form);
}
