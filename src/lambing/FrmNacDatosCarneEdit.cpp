/*
 * Edits, for each lamb of a lambing period, the date it reached 10 kg and the mother's score. The
 * inherited two-step screen finds the lamb, and preparaEdicion fills the two fields from its
 * record. FechaCarneExit checks the date when the field is left and again in grabar. grabar hands
 * both values to grabaCordero, which also checks that the locked record still matches what was
 * shown. MNUNACDATOSCARNE asks for the period and opens the screen.
 */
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
    // Both rows must be added before finish(), which puts the buttons under the last row.
    oFechaCarneEdit = addEditLine("oFechaCarneEdit", QStringLiteral("Fecha 10 Kg.:"), 80, 10, true);
    oPuntosEdit = addPuntosRow();
    finish();
    checks().check(oFechaCarneEdit, [this](QWidget*) { return FechaCarneExit(); });
}

void TFrmNacDatosCarneEdit::preparaEdicion()
{
    const xbase::Date carne = oDbfPartos->getDate(QStringLiteral("FechaCarne"));
    oFechaCarneEdit->setText(kit::dateTextOrEmpty(carne));
    const int puntos = int(oDbfPartos->getNumber(QStringLiteral("Puntos")));
    // A zero score is shown empty; grabar turns an empty field back into 0 through toInt.
    oPuntosEdit->setText(puntos == 0 ? QString() : QString::number(puntos));
    focusField(oFechaCarneEdit);
    oFechaCarneEdit->selectAll();
}

bool TFrmNacDatosCarneEdit::FechaCarneExit()
{
    if (!EDITFECHA(oFechaCarneEdit)) {
        ERROR(fechaIncorrecta(oFechaCarneEdit));
        return false;
    }
    const xbase::Date carne = kit::textToDate(oFechaCarneEdit->text());
    // An empty date is accepted; only a typed date is compared with the lambing and leaving dates.
    if (carne.empty()) return true;
    if (carne < fechaPartoLamb()) {
        ERROR(QStringLiteral("La fecha para carne no puede ser anterior al parto"));
        return false;
    }
    // The leaving date comes from the record, not from a field of this screen.
    const xbase::Date baja = oDbfPartos->getDate(QStringLiteral("FechaBaja"));
    if (!baja.empty() && carne > baja) {
        ERROR(QStringLiteral("La fecha de carne no puede ser posterior a la baja"));
        return false;
    }
    return true;
}

bool TFrmNacDatosCarneEdit::PuntosChar(int key) { return teclaPuntos(oPuntosEdit, key); }

bool TFrmNacDatosCarneEdit::grabar()
{
    // The date is checked again here, so a wrong date keeps the edit step with the focus on it.
    if (!FechaCarneExit()) {
        focusField(oFechaCarneEdit);
        return false;
    }
    const xbase::Date carne = kit::textToDate(oFechaCarneEdit->text());
    return grabaCordero(*oDbfPartos, visto(), [&](kit::TDbfDataSet& p) {
        p.putDate(QStringLiteral("FechaCarne"), carne);
        p.putNumber(QStringLiteral("Puntos"), oPuntosEdit->text().trimmed().toInt());
    }, [this](kit::TDbfDataSet& p) { return mismoCordero(p, true); });
}

void MNUNACDATOSCARNE(QWidget* parent)
{
    if (MUESTRAFORM(QStringLiteral("TFrmNacDatosCarneEdit"))) return;
    if (!shell::makeMissingTables({"PARTOS"})) return;
    xbase::Date periodo[2];
    // Only the result 1 of the period dialog opens the screen.
    if (GETDATOSNACCOMENTARIOS(parent, periodo, kCaption) != 1) return;
    try {
        auto* form = new TFrmNacDatosCarneEdit(parent);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->Inicializa(periodo[0], periodo[1]);
        form->show();
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
    }
}
