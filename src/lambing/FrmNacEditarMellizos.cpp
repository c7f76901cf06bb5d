/*
 * A twin dialog that takes the mother, father, date and score from the browse's current record,
 * with a litter size one higher, and shows them in the fixed labels. Saving appends a new record
 * holding the lamb's own fields plus these values, then recounts the litter with TESTNUMCRIAS.
 */
#include "lambing/FrmNacEditarMellizos.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/DbfDataSet.h"
#include "lambing/FrmNacEditar.h"
#include "lambing/Nacimientos.h"
#include "xbase/error.h"

#include <QLabel>

TFrmNacEditarMellizos::TFrmNacEditarMellizos(TFrmNacEditar* browse) : TFrmNacEditarEdit(browse, true)
{
    kit::TDbfDataSet& p = *browse->oDbfParto;
    cMadre = p.getString(QStringLiteral("Madre")).trimmed();
    cPadre = p.getString(QStringLiteral("Padre")).trimmed();
    dFechaParto = p.getDate(QStringLiteral("FechaParto"));
    nPuntos = int(p.getNumber(QStringLiteral("Puntos")));
    // A recorded litter of 1 makes the twin's litter 2.
    nCrias = int(p.getNumber(QStringLiteral("NCrias"))) + 1;
    findChild<QLabel*>(QStringLiteral("oFechaPartoFija"))->setText(DTOC2(dFechaParto));
    findChild<QLabel*>(QStringLiteral("oMadreFija"))->setText(cMadre);
    findChild<QLabel*>(QStringLiteral("oPadreFija"))->setText(cPadre);
    findChild<QLabel*>(QStringLiteral("oNCriasFija"))->setText(QString::number(nCrias));
    findChild<QLabel*>(QStringLiteral("oPuntosFija"))->setText(nPuntos ? QString::number(nPuntos) : QString());
}

bool TFrmNacEditarMellizos::grabar()
{
    kit::TDbfDataSet& p = *oDbfPartos;
    try {
        // A failed append is reported as the file being locked.
        if (!p.append()) {
            ERROR(QStringLiteral("No se ha podido grabar el nacimiento: el fichero está bloqueado por otro usuario"));
            return false;
        }
        putLambFields(p);
        p.putDate(QStringLiteral("FechaParto"), dFechaParto);
        p.putString(QStringLiteral("Madre"), cMadre);
        p.putString(QStringLiteral("Padre"), cPadre);
        p.putNumber(QStringLiteral("NCrias"), nCrias);
        p.putNumber(QStringLiteral("Puntos"), nPuntos);
        // The record is committed first, so recNo gives the new record's number.
        p.update();
        nNuevo = p.recNo();
        TESTNUMCRIAS(p, cMadre, dFechaParto);
    } catch (const xbase::Error& e) {
        if (p.state() != kit::TDbfDataSet::State::Browse) p.cancel();
        ERROR(QStringLiteral("No se ha podido grabar el nacimiento: ") + common::tableErrorText(e));
        return false;
    }
    return true;
}
