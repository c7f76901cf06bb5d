#include "lambing/FrmNacDatosCarneEdit.h"

#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "lambing/FrmNacComentarios.h"
#include "shell/MakeFiles.h"
#include "xbase/error.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
const QString kCaption = QStringLiteral("Introducción de datos esquema de carne");
}

TFrmNacDatosCarneEdit::TFrmNacDatosCarneEdit(QWidget* parent)
    : TFrmNacCordero(parent, QStringLiteral("TFrmNacDatosCarneEdit"), kCaption)
{
    setProperty("helpTopic", QStringLiteral("Datos esquema carne"));
    oFechaCarneEdit = new QLineEdit(this);
    oFechaCarneEdit->setObjectName(QStringLiteral("oFechaCarneEdit"));
    oFechaCarneEdit->setMaxLength(10);
    oFechaCarneEdit->resize(80, 21);
    addEditRow(QStringLiteral("Fecha 10 Kg.:"), oFechaCarneEdit);
    oPuntosEdit = new QLineEdit(this);
    oPuntosEdit->setObjectName(QStringLiteral("oPuntosEdit"));
    oPuntosEdit->setMaxLength(1);
    oPuntosEdit->resize(25, 21);
    oPuntosEdit->installEventFilter(this);
    addEditRow(QStringLiteral("Puntuación madre:"), oPuntosEdit);
    finish();
    if (LLEETOOLBAR()) GETFECHA(oFechaCarneEdit, oAceptar);
    else LEEFECHA(oFechaCarneEdit, this);
    checks().check(oFechaCarneEdit, [this](QWidget*) { return FechaCarneExit(); });
}

void TFrmNacDatosCarneEdit::preparaEdicion()
{
    const xbase::Date carne = oDbfPartos->getDate(QStringLiteral("FechaCarne"));
    oFechaCarneEdit->setText(carne.empty() ? QString() : kit::dateToText(carne));
    const int puntos = int(oDbfPartos->getNumber(QStringLiteral("Puntos")));
    oPuntosEdit->setText(puntos == 0 ? QString() : QString::number(puntos));
    focusField(oFechaCarneEdit);
    oFechaCarneEdit->selectAll();
}

bool TFrmNacDatosCarneEdit::FechaCarneExit()
{
    if (!EDITFECHA(oFechaCarneEdit)) {
        ERROR(QStringLiteral("Fecha incorrecta"));
        return false;
    }
    const xbase::Date carne = kit::textToDate(oFechaCarneEdit->text());
    if (carne.empty()) return true;
    if (carne < fechaPartoLamb()) {
        ERROR(QStringLiteral("La fecha para carne no puede ser anterior al parto"));
        return false;
    }
    const xbase::Date baja = oDbfPartos->getDate(QStringLiteral("FechaBaja"));
    if (!baja.empty() && carne > baja) {
        ERROR(QStringLiteral("La fecha de carne no puede ser posterior a la baja"));
        return false;
    }
    return true;
}

bool TFrmNacDatosCarneEdit::PuntosChar(int key) { return teclaPuntos(oPuntosEdit, key); }

bool TFrmNacDatosCarneEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == oPuntosEdit && event->type() == QEvent::KeyPress)
        return PuntosChar(static_cast<QKeyEvent*>(event)->key());
    return TFrmNacCordero::eventFilter(watched, event);
}

bool TFrmNacDatosCarneEdit::grabar()
{
    if (!FechaCarneExit()) {
        focusField(oFechaCarneEdit);
        return false;
    }
    const xbase::Date carne = kit::textToDate(oFechaCarneEdit->text());
    return grabaCordero(*oDbfPartos, oDbfPartos->recNo(), [&](kit::TDbfDataSet& p) {
        p.putDate(QStringLiteral("FechaCarne"), carne);
        p.putNumber(QStringLiteral("Puntos"), oPuntosEdit->text().trimmed().toInt());
    });
}

void MNUNACDATOSCARNE(QWidget* parent)
{
    if (MUESTRAFORM(QStringLiteral("TFrmNacDatosCarneEdit"))) return;
    if (!shell::makeMissingTables({"PARTOS"})) return;
    xbase::Date periodo[2];
    if (GETDATOSNACCOMENTARIOS(parent, periodo, kCaption) != 1) return;
    try {
        auto* form = new TFrmNacDatosCarneEdit(parent);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->Inicializa(periodo[0], periodo[1]);
        form->show();
    } catch (const xbase::Error& e) {
        ERROR(QString::fromStdString(e.what()));
    }
}
