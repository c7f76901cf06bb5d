/*
 * The screen for entering one lamb's leaving after another, built on the lamb search of
 * TFrmNacCordero. MNUNACBAJA first asks for the period, reason and date through GETDATOSNACBAJAS,
 * and those values seed each lamb's edit. Once a lamb is found, preparaEdicion fills the leaving
 * date, the reason, the meat date and the mother's score. MotivoExit keeps the shown meat date in
 * step with the reason and the leaving date. grabar writes the values through grabaCordero, which
 * also passes them to the siblings.
 */
#include "lambing/FrmNacBajasEdit.h"

#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Tablas.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "lambing/FrmNacBajas.h"
#include "shell/Aspecto.h"
#include "shell/MakeFiles.h"
#include "xbase/error.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
// Dead lambs and those sold for fattening never reach the meat scheme's weight.
bool sinCarne(const QString& motivo) { return motivo.startsWith(u'M') || motivo.contains(QStringLiteral("CEBO")); }
} // namespace

TFrmNacBajasEdit::TFrmNacBajasEdit(QWidget* parent)
    : TFrmNacCordero(parent, QStringLiteral("TFrmNacBajasEdit"), QStringLiteral("Introducción de bajas"))
{
    setProperty("helpTopic", QStringLiteral("Introducir bajas"));
    oFechaBajaEdit = addEditLine("oFechaBajaEdit", QStringLiteral("Fecha de baja:"), 80, 10, true);
    oMotivo = new shell::TComboBox(this);
    oMotivo->setObjectName(QStringLiteral("oMotivo"));
    oMotivo->addItems(MOTIVOBAJA());
    oMotivo->resize(std::max(160, oMotivo->sizeHint().width()), 21);
    // The filter sends key presses on the reason list to MotivoChar, so keys 1 to 3 pick a reason
    // and Escape leaves the edit.
    oMotivo->installEventFilter(this);
    addEditRow(QStringLiteral("Motivo de baja:"), oMotivo);
    oFechaCarneEdit = new QLabel(this);
    oFechaCarneEdit->setObjectName(QStringLiteral("oFechaCarneEdit"));
    oFechaCarneEdit->resize(80, 21);
    oFechaCarneEdit->setFrameShape(QFrame::Panel);
    oFechaCarneEdit->setFrameShadow(QFrame::Sunken);
    addEditRow(QStringLiteral("Fecha 10 Kg.:"), oFechaCarneEdit);
    oPuntosEdit = addPuntosRow();
    finish();
    checks().check(oFechaBajaEdit, [this](QWidget*) { return FechaBajaExit(); });
    checks().check(oMotivo, [this](QWidget*) {
        MotivoExit();
        return true;
    });
}

bool TFrmNacBajasEdit::admite()
{
    // A lamb that already has a leaving date is refused, and CodigoExit then blanks the screen and
    // stays on the number.
    if (oDbfPartos->getDate(QStringLiteral("FechaBaja")).empty()) return true;
    ERROR(QStringLiteral("El cordero indicado ya figura de baja"));
    return false;
}

void TFrmNacBajasEdit::preparaEdicion()
{
    oFechaBajaEdit->setText(kit::dateTextOrEmpty(dBaja));
    // nMotivo 0 (none chosen) gives index -1, an empty choice; places 1 to 6 select that reason.
    oMotivo->setCurrentIndex(nMotivo - 1);
    oFechaCarneEdit->setText(kit::dateTextOrEmpty(oDbfPartos->getDate(QStringLiteral("FechaCarne"))));
    const int puntos = int(oDbfPartos->getNumber(QStringLiteral("Puntos")));
    // A stored score of 0 is proposed as 5.
    oPuntosEdit->setText(puntos == 0 ? QStringLiteral("5") : QString::number(puntos));
    // Run once here so that an empty meat date is filled from the proposed leaving date when the
    // reason counts toward meat.
    MotivoExit();
    focusField(oFechaBajaEdit);
    oFechaBajaEdit->selectAll();
}

bool TFrmNacBajasEdit::FechaBajaExit()
{
    if (const QString falla = fallaFechaBaja(oFechaBajaEdit); !falla.isEmpty()) {
        ERROR(falla);
        return false;
    }
    MotivoExit();
    return true;
}

void TFrmNacBajasEdit::MotivoExit()
{
    const QString motivo = oMotivo->currentText();
    if (oFechaCarneEdit->text().isEmpty()) {
        // An empty meat date takes the leaving date only when a reason is chosen that neither
        // starts with M nor contains CEBO.
        if (!motivo.isEmpty() && !sinCarne(motivo)) oFechaCarneEdit->setText(oFechaBajaEdit->text().trimmed());
    } else if (sinCarne(motivo) && oDbfPartos->getDate(QStringLiteral("FechaCarne")).empty()) {
        oFechaCarneEdit->clear();
    }
}

bool TFrmNacBajasEdit::MotivoChar(int key)
{
    if (key == Qt::Key_Escape) {
        Cancelar2Click();
        return true;
    }
    // Only keys 1 to 3 pick a reason; for example, key 2 gives index 1. Other keys return false
    // and reach the combo box as usual.
    if (key < Qt::Key_1 || key > Qt::Key_3) return false;
    oMotivo->setCurrentIndex(key - Qt::Key_1);
    MotivoExit();
    focusNextChild();
    return true;
}

bool TFrmNacBajasEdit::PuntosChar(int key) { return teclaPuntos(oPuntosEdit, key); }

bool TFrmNacBajasEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == oMotivo) return MotivoChar(key);
    }
    // Everything else, including the score field's keys, goes to the base filter.
    return TFrmNacCordero::eventFilter(watched, event);
}

bool TFrmNacBajasEdit::grabar()
{
    auto refuse = [this](const QString& text, QWidget* field) {
        ERROR(text);
        focusField(field);
        return false;
    };
    // Both the date and the reason are checked again at save, and each refusal puts the focus back
    // on its field.
    if (const QString falla = fallaFechaBaja(oFechaBajaEdit); !falla.isEmpty()) return refuse(falla, oFechaBajaEdit);
    const xbase::Date baja = kit::textToDate(oFechaBajaEdit->text());
    const QString estado = oDbfPartos->getString(QStringLiteral("EstadoIgp")).trimmed();
    const QString motivo = oMotivo->currentText();
    // The reason must be one that TXTBAJAOK accepts.
    if (motivo.isEmpty() || !TXTBAJAOK(motivo)) return refuse(QStringLiteral("Motivo de baja incorrecto"), oMotivo);
    // The last lambda lets the write go ahead only if the lamb and its leaving are as they were at
    // the search, with baja true.
    const bool ok = grabaCordero(*oDbfPartos, visto(), [&](kit::TDbfDataSet& p) {
        p.putDate(QStringLiteral("FechaBaja"), baja);
        p.putString(QStringLiteral("Motivos"), motivo);
        p.putNumber(QStringLiteral("Puntos"), oPuntosEdit->text().trimmed().toInt());
        // A disqualified or excluded lamb keeps its status (and its disqualification date).
        if (estado != u"N" && estado != u"D")
            p.putString(QStringLiteral("EstadoIgp"), oMotivo->currentIndex() == 1 ? QStringLiteral("S") : QStringLiteral("B"));
        // The meat date is set to the leaving date only when none is stored and the reason neither
        // starts with M nor contains VENDIDO CEBO.
        if (p.getDate(QStringLiteral("FechaCarne")).empty() && !motivo.startsWith(u'M') &&
            !motivo.contains(QStringLiteral("VENDIDO CEBO")))
            p.putDate(QStringLiteral("FechaCarne"), baja);
    }, [this](kit::TDbfDataSet& p) { return mismoCordero(p, true); });
    // A saved date becomes the proposed leaving date for the next lamb.
    if (ok) dBaja = baja;
    return ok;
}

void MNUNACBAJA(QWidget* parent)
{
    // When MUESTRAFORM reports the screen, nothing more is done and the period is not asked again.
    if (MUESTRAFORM(QStringLiteral("TFrmNacBajasEdit"))) return;
    // The births table must exist before the form opens it.
    if (!shell::makeMissingTables({"PARTOS"})) return;
    DatosNacBajas datos;
    if (GETDATOSNACBAJAS(parent, datos) != 1) return;
    try {
        auto* form = new TFrmNacBajasEdit(parent);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->Inicializa(datos.dIni, datos.dFin);
        form->nMotivo = datos.nMotivo;
        form->dBaja = datos.dBaja;
        form->show();
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
    }
}
