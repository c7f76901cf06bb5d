/*
 * The period dialog base: two date fields, checked when focus leaves them and again on Aceptar,
 * with rows placed top-down by a running y_. Subclasses add rows with addRow and then call finish
 * to place the buttons and size the dialog. extraChecks lets them add their own test before
 * accept. TFrmNacComentarios adds no row and picks its help topic from the caption, and
 * GETDATOSNACCOMENTARIOS returns its two dates.
 */
#include "lambing/FrmNacComentarios.h"

#include "common/FechaCtrl.h"
#include "common/MsgBox.h"
#include "kit/MessageService.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "shell/Aspecto.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmNacPeriodo::TFrmNacPeriodo(QWidget* parent, const QString& caption) : kit::TForm(parent)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    // The period's date fields are made after the buttons because dateEdit hands oAceptar to
    // GETFECHA.
    oDesdeFecha = dateEdit("oDesdeFecha");
    addRow(QStringLiteral("Paridera de fecha:"), oDesdeFecha);
    oHastaFecha = dateEdit("oHastaFecha");
    addRow(QStringLiteral("Hasta la fecha:"), oHastaFecha);
    checks().skipTowardAlways(oCancelar);
    checks().check(oDesdeFecha, [this](QWidget*) { return DesdeFechaExit(); });
    checks().check(oHastaFecha, [this](QWidget*) { return HastaFechaExit(); });
    connect(oAceptar, &QPushButton::clicked, this, &TFrmNacPeriodo::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &TFrmNacPeriodo::reject);
}

QLineEdit* TFrmNacPeriodo::dateEdit(const char* name)
{
    // Each date field starts with today's date.
    auto* e = new QLineEdit(kit::dateToText(xbase::Date::today()), this);
    e->setObjectName(QLatin1String(name));
    e->resize(80, 21);
    e->setMaxLength(10);
    // Date input goes through the toolbar when LLEETOOLBAR is set, and otherwise through LEEFECHA.
    if (LLEETOOLBAR()) GETFECHA(e, oAceptar);
    else LEEFECHA(e, this);
    return e;
}

QLabel* TFrmNacPeriodo::addRow(const QString& caption, QWidget* field)
{
    auto* l = new QLabel(caption, this);
    l->move(15, y_ + 3);
    field->move(165, y_);
    // Rows are 28 pixels apart from y_ 15: the period takes 15 and 43, so a third row lands at 71.
    y_ += 28;
    return l;
}

void TFrmNacPeriodo::finish()
{
    oAceptar->setGeometry(200, y_ + 10, 80, 25);
    oCancelar->setGeometry(290, y_ + 10, 80, 25);
    oAceptar->setDefault(true);
    // The width is at least 400, or the widest child plus 40; the height leaves 50 under the last
    // row for the buttons.
    setFixedSize(std::max(400, childrenRect().right() + 40), y_ + 50);
}

void TFrmNacPeriodo::FormInitialize() { shell::ASPECTOFORM(this); }

void TFrmNacPeriodo::focusField(QWidget* field)
{
    // Checks are paused while the focus moves, so leaving the current field does not run its check
    // and report a second error.
    kit::PauseChecks pause(checks());
    field->setFocus(Qt::OtherFocusReason);
}

xbase::Date TFrmNacPeriodo::desde() const { return kit::textToDate(oDesdeFecha->text()); }
xbase::Date TFrmNacPeriodo::hasta() const { return kit::textToDate(oHastaFecha->text()); }

bool TFrmNacPeriodo::fechaOk(QLineEdit* e)
{
    // An empty field, or one holding only the date mask, counts as no date.
    if (e->text().trimmed().isEmpty() || e->text().trimmed() == u"/  /") {
        ERROR(QStringLiteral("Ha de indicar la fecha solicitada"));
        return false;
    }
    // Both EDITFECHA and a non-empty parsed date are needed.
    if (!EDITFECHA(e) || kit::textToDate(e->text()).empty()) {
        ERROR(fechaIncorrecta(e));
        return false;
    }
    return true;
}

bool TFrmNacPeriodo::DesdeFechaExit() { return fechaOk(oDesdeFecha); }

bool TFrmNacPeriodo::HastaFechaExit()
{
    if (!fechaOk(oHastaFecha)) return false;
    // An empty start date skips the order test, because the start field reports its own error.
    if (!desde().empty() && hasta() < desde()) {
        ERROR(QStringLiteral("La fecha final no puede ser anterior a la inicial"));
        return false;
    }
    return true;
}

void TFrmNacPeriodo::AceptarClick()
{
    // The dates are checked in order, and the focus goes to the first one that fails; extraChecks
    // reports and places the focus itself.
    if (!DesdeFechaExit()) return focusField(oDesdeFecha);
    if (!HastaFechaExit()) return focusField(oHastaFecha);
    if (!extraChecks()) return;
    accept();
}

TFrmNacComentarios::TFrmNacComentarios(QWidget* parent, const QString& caption) : TFrmNacPeriodo(parent, caption)
{
    setObjectName(QStringLiteral("TFrmNacComentarios"));
    setProperty("helpTopic", caption.contains(QStringLiteral("carne")) ? QStringLiteral("Datos esquema carne")
                                                                       : QStringLiteral("Comentarios en nacimientos"));
    finish();
}

// periodo[0] gets the start and periodo[1] the end; both are left untouched on cancel.
int GETDATOSNACCOMENTARIOS(QWidget* parent, xbase::Date (&periodo)[2], const QString& caption)
{
    TFrmNacComentarios dlg(parent, caption);
    if (kit::execModal(dlg) != QDialog::Accepted) return -1;
    periodo[0] = dlg.desde();
    periodo[1] = dlg.hasta();
    return 1;
}
