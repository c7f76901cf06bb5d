/*
 * A small modal dialog asks for the day whose lambings are about to be entered, and askLambingDay
 * turns the answer into a date. The field starts with today's date. Both Accept and leaving the
 * field run FechaExit, so the dialog closes with IdOk only when EDITFECHA accepts the text. Cancel
 * closes with IdCancel and checks nothing.
 */
#include "lambing/FrmNacFechaAlta.h"

#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "kit/MsgForms.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmNacFechaAlta::TFrmNacFechaAlta(QWidget* parent) : TForm(parent ? parent : kit::mainForm()) { CreateForm(); }

void TFrmNacFechaAlta::CreateForm()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Anotar partos"));
    resize(292, 116);
    auto* box = new QGroupBox(this);
    box->setGeometry(15, 15, 262, 55);
    auto* label = new QLabel(QStringLiteral("Anotar partos del día:"), box);
    label->move(15, 18);
    oFecha = new QLineEdit(box);
    oFecha->setObjectName(QStringLiteral("oFecha"));
    oFecha->setGeometry(160, 15, 75, 20);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(107, 80, 80, 25);
    oAceptar->setDefault(true);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(197, 80, 80, 25);
    // Accept checks the date first. If the date is rejected, the dialog stays open and focus goes
    // back to the field so the user can correct it.
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });
    connect(oAceptar, &QPushButton::clicked, this, [this] {
        if (FechaExit()) done(kit::IdOk);
        else oFecha->setFocus();
    });
    // LLEETOOLBAR() decides which date-entry helper sets up the field. Only the GETFECHA form is
    // also given the Accept button.
    if (LLEETOOLBAR()) GETFECHA(oFecha, oAceptar);
    else LEEFECHA(oFecha, this);
    oFecha->setText(DTOC2(kit::today()));
    // The same FechaExit check runs when the field is left. It is skipped when focus moves toward
    // Cancel, so the user can still cancel with a bad date in the field.
    checks().check(oFecha, [this](QWidget*) { return FechaExit(); }).skipToward(oCancelar);
}

void TFrmNacFechaAlta::FormInitialize() { kit::centerOnScreen(this); }

bool TFrmNacFechaAlta::FechaExit()
{
    // If the date is rejected, the user is told why and false keeps the dialog open.
    if (EDITFECHA(oFecha)) return true;
    ERROR(fechaIncorrecta(oFecha));
    return false;
}

namespace lambing {

xbase::Date askLambingDay(QWidget* owner)
{
    TFrmNacFechaAlta dlg(owner);
    // Any result other than IdOk, including closing the window, gives the empty date.
    if (kit::execModal(dlg) != kit::IdOk) return {};
    return kit::textToDate(dlg.oFecha->text());
}

} // namespace lambing
