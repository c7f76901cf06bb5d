/*
 * Edits the second bolus (Bolo2) of the crossbred ewe shown on the register screen. The
 * constructor snapshots that ewe's record and splits the 16-character field into a 6-character
 * header and a number. Aceptar pads the number, rebuilds the field and writes it back to the
 * record captured at opening. MNUGENOTROS2BOLO opens the dialog modally and refreshes the screen
 * afterwards.
 */
#include "register/FrmGenOtros2Bolo.h"

#include "common/RegistroVisto.h"
#include "common/EditUtil.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "register/DatosAnimal.h"
#include "register/FrmGenOtras.h"
#include "register/FrmGenOtrasEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmGenOtros2Bolo::TFrmGenOtros2Bolo(TFrmGenOtras* screen) : TForm(screen), screen_(screen)
{
    CreateForm();
    // Taken before any edit; its recno is the record Aceptar writes to, and grabaVisto compares
    // against it.
    visto_ = screen_->oDbfOtras->seen();
    const QString bolo = screen_->oDbfOtras->getString(QStringLiteral("Bolo2"));
    oBoloIni->setText(bolo.left(6).trimmed());
    oBoloFin->setText(bolo.mid(6).trimmed());
}

void TFrmGenOtros2Bolo::CreateForm()
{
    setObjectName(QStringLiteral("TFrmGenOtros2Bolo"));
    setWindowTitle(QStringLiteral("Ovejas no inscritas. 2º bolo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(348, 117);
    auto* caption = new QLabel(QStringLiteral("Transponder:"), this);
    caption->move(20, 27);
    oBoloIni = new QLineEdit(this);
    oBoloIni->setObjectName(QStringLiteral("oBoloIni"));
    oBoloIni->setGeometry(120, 25, 65, 20);
    oBoloIni->setMaxLength(6);
    setUpperCase(oBoloIni);
    LEERAIZBOLO(oBoloIni);
    oBoloFin = new QLineEdit(this);
    oBoloFin->setObjectName(QStringLiteral("oBoloFin"));
    oBoloFin->setGeometry(215, 25, 100, 20);
    oBoloFin->setMaxLength(10);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(166, 80, 80, 25);
    oAceptar->setDefault(true);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(254, 80, 80, 25);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmGenOtros2Bolo::BtnAceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &TFrmGenOtros2Bolo::BtnCancelarClick);
    checks().skipTowardAlways(oCancelar);
    // Only the number field has an exit check; the header is taken as typed.
    checks().check(oBoloFin, [this](QWidget*) { return BoloFinExit(); });
}

void TFrmGenOtros2Bolo::FormInitialize() { kit::centerOnScreen(this); }

bool TFrmGenOtros2Bolo::BoloFinExit()
{
    // Always returns true, so leaving the number field never keeps the focus there.
    completaBolo(oBoloIni, oBoloFin);
    return true;
}

void TFrmGenOtros2Bolo::BtnAceptarClick()
{
    BoloFinExit();
    const QString numero = oBoloFin->text().trimmed();
    // A header alone is no bolus: the readers' exports would send it.
    const QString bolo = numero.isEmpty() ? QString() : oBoloIni->text().trimmed().leftJustified(6, u' ') + numero;
    kit::TDbfDataSet& otras = *screen_->oDbfOtras;
    const bool written = registro::escribe(otras, QStringLiteral("No se ha podido grabar la oveja: "), [&] {
        // The write goes to the record captured at opening, whatever the screen's data set points
        // at now; failing to reach or lock it shows the error and writes nothing.
        if (!otras.goTo(visto_.recno) || !otras.edit()) {
            ERROR(QStringLiteral("La oveja está bloqueada por otro usuario"));
            return false;
        }
        otras.putString(QStringLiteral("Bolo2"), bolo);
        return common::grabaVisto(otras, visto_);
    });
    // On a failed write the dialog stays open.
    if (written) done(kit::IdOk);
}

void TFrmGenOtros2Bolo::BtnCancelarClick() { done(kit::IdCancel); }

void MNUGENOTROS2BOLO(TFrmGenOtras* screen)
{
    // With no screen, or no ewe shown on it, no dialog opens.
    if (!screen || screen->codigo().isEmpty()) return;
    TFrmGenOtros2Bolo dlg(screen);
    kit::execModal(dlg);
    // The screen is redrawn after the dialog closes, whether it was accepted or cancelled.
    screen->ShowDatos();
}
