/*
 * Adds a flock-code field to the period criteria, but only in server editions. In other editions
 * ganaderia() returns the farm's own code from AppData, and extraChecks has nothing to check. In
 * server editions, leaving the field requires a non-empty code and shows the flock's name, looked
 * up in the flock and retired-flock tables. extraChecks repeats the non-empty check when the
 * dialog is accepted, which covers a field that was never visited.
 */
#include "lambing/FrmNacSituacion.h"

#include "common/EditUtil.h"
#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "shell/Modos.h"
#include "shell/ServerSets.h"

#include <QLabel>
#include <QLineEdit>

TFrmNacSituacion::TFrmNacSituacion(QWidget* parent, const QString& caption) : TFrmNacPeriodo(parent, caption)
{
    setObjectName(QStringLiteral("TFrmNacSituacion"));
    if (shell::ESSERVER()) {
        oGanaderia = new QLineEdit(this);
        oGanaderia->setObjectName(QStringLiteral("oGanaderia"));
        oGanaderia->setMaxLength(2);
        oGanaderia->resize(30, 21);
        setUpperCase(oGanaderia);
        addRow(QStringLiteral("De la ganadería:"), oGanaderia)->setObjectName(QStringLiteral("oLabelGan"));
        oTxtGanaderia = new QLabel(this);
        oTxtGanaderia->setObjectName(QStringLiteral("oTxtGanaderia"));
        oTxtGanaderia->setGeometry(oGanaderia->x() + 40, oGanaderia->y() + 3, 220, 17);
        // The two tables are found by object name only after ACTIVARFILTROGANADERIA. If either is
        // missing, its pointer stays null.
        shell::ACTIVARFILTROGANADERIA(this);
        oDbfGanaderia = findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanaderia"));
        oDbfGanBaja = findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanBaja"));
        checks().check(oGanaderia, [this](QWidget*) { return GanaderiaExit(); });
    }
    finish();
}

bool TFrmNacSituacion::GanaderiaExit()
{
    const QString code = oGanaderia->text().trimmed();
    if (code.isEmpty()) {
        ERROR(QStringLiteral("Ha de indicar la sigla de la ganadería"));
        return false;
    }
    // The name label is filled only when both tables were found. The code is accepted either way.
    if (oDbfGanaderia && oDbfGanBaja)
        oTxtGanaderia->setText(
            shell::GANSERVER(&oDbfGanaderia->workArea(), &oDbfGanBaja->workArea(), code));
    return true;
}

QString TFrmNacSituacion::ganaderia() const
{
    return oGanaderia ? oGanaderia->text().trimmed() : kit::AppData().cSigla();
}

bool TFrmNacSituacion::extraChecks()
{
    // With no flock field (outside server editions) the check always passes.
    if (!oGanaderia || !oGanaderia->text().trimmed().isEmpty()) return true;
    ERROR(QStringLiteral("Ha de indicar la sigla de la ganadería"));
    focusField(oGanaderia);
    return false;
}
