/*
 * Asks the user for the first and last day of a covering period in a small modal form and hands
 * both dates back through IMPMTGETDIA. The constructor builds two date fields with exit checks
 * (DesdeExit, HastaExit), and AceptarClick runs both checks again before closing with IdOk.
 * IMPMTGETDIA presets the fields from its reference arguments and writes the dates back only when
 * the form is accepted.
 */
#include "reader/FrmImpMtGetDia.h"

#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "shell/Aspecto.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmImpMtGetDia::TFrmImpMtGetDia(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("TFrmImpMtGetDia"));
    setWindowTitle(QStringLiteral("Fechas de cubrición"));
    resize(270, 130);
    auto* l1 = new QLabel(QStringLiteral("Desde el dia:"), this);
    l1->setGeometry(20, 22, 110, 20);
    oDesde = new QLineEdit(this);
    oDesde->setObjectName(QStringLiteral("oDesde"));
    oDesde->setGeometry(140, 20, 90, 22);
    auto* l2 = new QLabel(QStringLiteral("Hasta el día:"), this);
    l2->setGeometry(20, 52, 110, 20);
    oHasta = new QLineEdit(this);
    oHasta->setObjectName(QStringLiteral("oHasta"));
    oHasta->setGeometry(140, 50, 90, 22);
    LEEFECHA(oDesde, this);
    LEEFECHA(oHasta, this);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(50, 90, 80, 25);
    oAceptar->setDefault(true);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(140, 90, 80, 25);
    // The same checks run as exit checks here and again in AceptarClick, so a date is refused both
    // when the user leaves the field and when the user accepts.
    checks().check(oDesde, [this](QWidget*) { return DesdeExit(); }).skipToward(oCancelar);
    checks().check(oHasta, [this](QWidget*) { return HastaExit(); }).skipToward({oCancelar, oDesde});
    connect(oAceptar, &QPushButton::clicked, this, &TFrmImpMtGetDia::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });
    shell::ASPECTOFORM(this);
    kit::centerOnScreen(this);
}

bool TFrmImpMtGetDia::DesdeExit()
{
    // The format is checked before emptiness, so a blank start gets the "required" message only if
    // EDITFECHA accepts a blank field.
    if (!EDITFECHA(oDesde)) {
        ERROR(fechaIncorrecta(oDesde));
        return false;
    }
    if (oDesde->text().trimmed().isEmpty()) {
        ERROR(QStringLiteral("Ha de indicar la fecha inicial de cubrición"));
        return false;
    }
    return true;
}

bool TFrmImpMtGetDia::HastaExit()
{
    // Unlike DesdeExit, emptiness is tested first, so a blank end always gets the "required"
    // message.
    if (oHasta->text().trimmed().isEmpty()) {
        ERROR(QStringLiteral("Ha de indicar la fecha final de cubrición"));
        return false;
    }
    if (!EDITFECHA(oHasta)) {
        ERROR(fechaIncorrecta(oHasta));
        return false;
    }
    // Compares against the start's text as it is now, so the order check holds even if the start
    // was edited after the end.
    if (kit::textToDate(oHasta->text()) < kit::textToDate(oDesde->text())) {
        ERROR(QStringLiteral("La fecha final no puede ser anterior a la inicial"));
        return false;
    }
    return true;
}

// Clicking the button does not guarantee that either field's exit check has run, so both run here
// in order, and the focus goes to the first field that fails.
void TFrmImpMtGetDia::AceptarClick()
{
    if (!DesdeExit()) {
        oDesde->setFocus();
        return;
    }
    if (!HastaExit()) {
        oHasta->setFocus();
        return;
    }
    done(kit::IdOk);
}

bool IMPMTGETDIA(xbase::Date& desde, xbase::Date& hasta)
{
    // One period question at a time, whatever asks it.
    static bool abierto = false;
    // A second call made while the form is open returns false at once and leaves both dates
    // untouched.
    if (abierto)
        return false;
    abierto = true;
    TFrmImpMtGetDia form(kit::ZTGETACTIVEFORM());
    form.oDesde->setText(DTOC2(desde));
    form.oHasta->setText(DTOC2(hasta));
    const bool ok = kit::execModal(form) == kit::IdOk;
    // The guard is cleared before the result is read, so a later call can open the form again.
    abierto = false;
    if (!ok)
        return false;
    // On cancel this point is never reached, and the caller's dates keep their preset values.
    desde = kit::textToDate(form.oDesde->text());
    hasta = kit::textToDate(form.oHasta->text());
    return true;
}
