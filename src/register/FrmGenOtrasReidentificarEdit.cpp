/*
 * Adds or edits one special transponder, which pairs a 7-character header with a ewe's
 * 16-character bolus (a 6-character bolus header followed by the number). When editing, the
 * constructor loads the list's current record and locks both bolus fields, so only the special
 * header can change. The form's exit checks validate each field as focus leaves it. AceptarClick
 * runs the checks itself in a fixed order: header length, then that the bolus appears among the
 * crossbred ewes, then (for new records only) that the bolus is not already stored. Graba then
 * writes the transponder record, and afterwards the matching record of the bolus-header table.
 */
#include "register/FrmGenOtrasReidentificarEdit.h"

#include "common/RegistroVisto.h"
#include "common/DbfLookup.h"
#include "common/EditUtil.h"
#include "common/MsgBox.h"
#include "common/RedFile.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "register/DatosAnimal.h"
#include "register/FrmGenOtrasReidentificar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmGenOtrasReidentificarEdit::TFrmGenOtrasReidentificarEdit(TFrmGenOtrasReidentificar* list, bool lNew)
    : TForm(list), lAlta(lNew), list_(list)
{
    CreateForm();
    // A new record leaves the fields empty; nRec_, visto_ and cabeceraAntes_ keep their defaults
    // and are read only by the editing path.
    if (lAlta) return;
    kit::TDbfDataSet& ds = *list_->oDbf;
    // The record number lets Graba go back to this record, and the seen snapshot lets grabaVisto
    // compare against what the dialog was filled from.
    nRec_ = ds.recNo();
    visto_ = ds.seen();
    // The header before editing; Graba looks up the old bolus-header record with it so that record
    // is rewritten rather than duplicated.
    cabeceraAntes_ = list_->cabecera();
    const QString bolo = ds.getString(QStringLiteral("Bolo"));
    oBolo2->setText(cabeceraAntes_);
    // Bolo is split at 6 characters: "AB    0000001234" gives "AB" and "0000001234".
    oBolo0->setText(bolo.left(6).trimmed());
    oBolo1->setText(bolo.mid(6).trimmed());
    // Once a transponder is stored its bolus cannot change, so the bolus checks never run while
    // editing.
    oBolo0->setEnabled(false);
    oBolo1->setEnabled(false);
}

void TFrmGenOtrasReidentificarEdit::CreateForm()
{
    setObjectName(QStringLiteral("TFrmGenOtrasReidentificarEdit"));
    setWindowTitle(lAlta ? QStringLiteral("Alta transponder especiales") : QStringLiteral("Edición transponder especiales"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(372, 112);
    auto* caption = new QLabel(QStringLiteral("Transponder:"), this);
    caption->move(15, 32);
    oBolo2 = upperCaseEdit(this, "oBolo2", 110, 30, 70, 7);
    oBolo0 = upperCaseEdit(this, "oBolo0", 185, 30, 60, 6);
    oBolo1 = upperCaseEdit(this, "oBolo1", 250, 30, 100, 10);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(190, 75, 80, 25);
    oAceptar->setDefault(true);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(278, 75, 80, 25);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmGenOtrasReidentificarEdit::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });
    kit::FieldChecks& c = checks();
    c.skipTowardAlways(oCancelar);
    c.check(oBolo2, [this](QWidget*) { return Bolo2Exit(); });
    // The bolus parts are checked going forwards only.
    c.check(oBolo0, [this](QWidget*) { return Bolo0Exit(); }).skipToward(oBolo2);
    c.check(oBolo1, [this](QWidget*) { return Bolo1Exit(); }).skipToward({oBolo2, oBolo0});
}

void TFrmGenOtrasReidentificarEdit::FormInitialize() { kit::centerOnScreen(this); }

QString TFrmGenOtrasReidentificarEdit::bolo() const
{
    // Rebuilds the stored layout: the bolus header is padded with spaces to 6, then the number
    // follows, so "AB" and "0000001234" give "AB    0000001234".
    return oBolo0->text().trimmed().leftJustified(6, u' ') + oBolo1->text().trimmed();
}

bool TFrmGenOtrasReidentificarEdit::Bolo2Exit()
{
    // Exactly 7 characters after trimming; anything else shows the error and returns false, which
    // keeps the focus in the field.
    if (oBolo2->text().trimmed().size() == 7) return true;
    ERROR(QStringLiteral("Longitud de cabecera incorrecta"));
    return false;
}

bool TFrmGenOtrasReidentificarEdit::Bolo0Exit()
{
    const QString raiz = oBolo0->text().trimmed();
    // Short bolus headers get leading zeros, so "123" becomes "000123"; this check never rejects.
    if (raiz.size() < 6) oBolo0->setText(raiz.rightJustified(6, u'0'));
    return true;
}

bool TFrmGenOtrasReidentificarEdit::Bolo1Exit()
{
    const QString numero = oBolo1->text().trimmed();
    // The number gets leading zeros up to 10, so "1234" becomes "0000001234"; a longer number is
    // left as typed, because rightJustified does not truncate.
    if (numero.size() != 10) oBolo1->setText(numero.rightJustified(10, u'0'));
    // The transponders of this bolus: the same header again, or another one still in use.
    kit::TDbfDataSet& ds = *list_->oDbf;
    kit::TDbfDataSet::SavedPosition keep(ds);
    // Padded to 16 so it equals the stored Bolo field exactly, both for the seek and for the
    // comparison in the loop.
    const QString key = padTo(bolo(), 16);
    const QString cabecera = oBolo2->text().trimmed();
    // The seek lands on the first record with this bolus; the loop walks forward and ends at the
    // first record whose Bolo differs.
    for (bool found = ds.seek(kit::DbfKey(key)); found && !ds.eof(); ds.skip()) {
        if (ds.getString(QStringLiteral("Bolo")) != key) break;
        const QString otra = ds.getString(QStringLiteral("Cabecera")).trimmed();
        // The same bolus with the same header is a duplicate and is always rejected.
        if (otra == cabecera) {
            ERROR(QStringLiteral("El bolo ya figura dado de alta"));
            return false;
        }
        // A different header on the same bolus is rejected only when deBaja() is false.
        if (!list_->deBaja()) {
            ERROR(QStringLiteral("El bolo ya figura dado de alta con cabecera ") + otra);
            return false;
        }
    }
    return true;
}

void TFrmGenOtrasReidentificarEdit::AceptarClick()
{
    // The checks below are called directly and in order, while the form's own exit checks are
    // paused for the length of this handler.
    kit::PauseChecks pause(checks());
    if (!Bolo2Exit()) {
        oBolo2->setFocus();
        return;
    }
    const QString key = padTo(bolo(), 16);
    bool deOveja = false;
    // With no crossbred-ewe table open, deOveja stays false and the bolus is reported as not
    // found.
    if (list_->oDbfOtras) {
        TDbfLookup otras(*list_->oDbfOtras);
        // The key is looked for first among first boluses, then among second boluses, comparing 16
        // characters.
        deOveja = otras.find("Bolo", "Bolo", key, 16) || otras.find("Bolo2", "Bolo2", key, 16);
    }
    if (!deOveja) {
        ERROR(QStringLiteral("El bolo indicado no figura en ovejas de cruce"));
        oBolo2->setFocus();
        return;
    }
    // Only a new record needs the bolus checks, because an edited record's bolus is locked.
    if (lAlta) {
        Bolo0Exit();
        if (!Bolo1Exit()) {
            oBolo1->setFocus();
            return;
        }
    }
    // The dialog stays open when writing fails.
    if (Graba()) done(kit::IdOk);
}

bool TFrmGenOtrasReidentificarEdit::Graba()
{
    kit::TDbfDataSet& ds = *list_->oDbf;
    kit::TDbfDataSet& equivale = *list_->oDbfEquivale;
    const QString key = padTo(bolo(), 16);
    const QString cabecera = oBolo2->text().trimmed();
    // A new record is appended with its bolus key; an edited one is positioned by nRec_ and locked
    // through redRecord. Both paths then store the header and compare with the seen snapshot.
    const bool lista = registro::escribe(ds, kNoSeGrabaTransponder, [&] {
        if (lAlta) {
            if (!ds.append()) {
                ERROR(QStringLiteral("No se ha podido añadir el transponder: el fichero está bloqueado por otro usuario"));
                return false;
            }
            ds.putString(QStringLiteral("Bolo"), key);
        } else {
            ds.goTo(nRec_);
            if (!redRecord([&] { return ds.edit(); })) return false;
        }
        ds.putString(QStringLiteral("Cabecera"), cabecera);
        return common::grabaVisto(ds, visto_);
    });
    if (!lista) return false;
    // The written record's number, so the list's data set is put back on it at the end.
    const uint32_t shown = ds.recNo();
    // Another user's header kept in its place: their save wrote the header table already.
    if (ds.getString(QStringLiteral("Cabecera")).trimmed() != cabecera) return true;
    // The bolus-header table's record of this transponder, made when it is not there.
    const bool existe = !lAlta && list_->seekEquivale(key, cabeceraAntes_);
    // The result of this write is not checked; Graba returns true once the transponder record
    // itself was written.
    registro::escribe(equivale, kNoSeGrabaTransponder, [&] {
        if (existe) {
            if (!redRecord([&] { return equivale.edit(); })) return false;
        } else {
            if (!equivale.append()) {
                ERROR(QStringLiteral("No se ha podido añadir el transponder: el fichero está bloqueado por otro usuario"));
                return false;
            }
            equivale.putString(QStringLiteral("Bolo"), key);
        }
        equivale.putString(QStringLiteral("Cabecera"), cabecera);
        equivale.update();
        return true;
    });
    ds.goTo(shown);
    return true;
}
