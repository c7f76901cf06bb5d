/*
 * The period dialog for entering leavings, extended with a leaving-reason list and a leaving date.
 * GETDATOSNACBAJAS runs it modally and copies the period, the reason's place and the date into
 * DatosNacBajas. The date is checked when focus leaves its field, and again by extraChecks on
 * Aceptar.
 */
#include "lambing/FrmNacBajas.h"

#include "common/FechaCtrl.h"
#include "common/MsgBox.h"
#include "common/Tablas.h"
#include "kit/MessageService.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "shell/Aspecto.h"

#include <QComboBox>
#include <QLineEdit>

TFrmNacBajas::TFrmNacBajas(QWidget* parent) : TFrmNacPeriodo(parent, QStringLiteral("Introducción de Bajas"))
{
    setObjectName(QStringLiteral("TFrmNacBajas"));
    setProperty("helpTopic", QStringLiteral("Introducir bajas"));
    oMotivo = new shell::TComboBox(this);
    oMotivo->setObjectName(QStringLiteral("oMotivo"));
    oMotivo->addItems(MOTIVOBAJA());
    // No reason is chosen at first, so currentIndex is -1 and the +1 in GETDATOSNACBAJAS gives 0,
    // meaning none.
    oMotivo->setCurrentIndex(-1);
    oMotivo->resize(std::max(160, oMotivo->sizeHint().width()), 21);
    addRow(QStringLiteral("Motivo de la baja:"), oMotivo);
    oFechaBaja = dateEdit("oFechaBaja");
    addRow(QStringLiteral("Fecha de baja:"), oFechaBaja);
    checks().check(oFechaBaja, [this](QWidget*) { return FechaBajaExit(); });
    finish();
}

bool TFrmNacBajas::FechaBajaExit()
{
    if (!fechaOk(oFechaBaja)) return false;
    // The leaving date may equal the period's start but not come before it.
    if (kit::textToDate(oFechaBaja->text()) < desde()) {
        ERROR(QStringLiteral("La fecha de baja no puede ser anterior al inicio de la paridera"));
        return false;
    }
    return true;
}

bool TFrmNacBajas::extraChecks()
{
    // Run again on Aceptar because the date field may never have lost focus; a failure puts the
    // focus back on it.
    if (FechaBajaExit()) return true;
    focusField(oFechaBaja);
    return false;
}

int GETDATOSNACBAJAS(QWidget* parent, DatosNacBajas& datos)
{
    TFrmNacBajas dlg(parent);
    if (kit::execModal(dlg) != QDialog::Accepted) return -1;
    datos = {dlg.desde(), dlg.hasta(), dlg.oMotivo->currentIndex() + 1, kit::textToDate(dlg.oFechaBaja->text())};
    return 1;
}
