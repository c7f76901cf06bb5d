/*
 * Asks for a lambing period and whether the definitive-number screen looks its lambs up by tag or
 * by mother. The combo starts at the saved setting, and GETDATOSNACDEF turns the choice into "C"
 * or "M".
 */
#include "lambing/FrmNacDef.h"

#include "kit/MessageService.h"
#include "kit/Settings.h"
#include "shell/Aspecto.h"

#include <QComboBox>
#include <QKeyEvent>

TFrmNacDef::TFrmNacDef(QWidget* parent) : TFrmNacPeriodo(parent, QStringLiteral("Introducción número definitivo"))
{
    setObjectName(QStringLiteral("TFrmNacDef"));
    setProperty("helpTopic", QStringLiteral("Número definitivo"));
    oCombobox1 = new shell::TComboBox(this);
    oCombobox1->setObjectName(QStringLiteral("oCombobox1"));
    oCombobox1->addItems({QStringLiteral("Crotal"), QStringLiteral("Madre")});
    // The setting "EntradaPorMadre" equal to "1" preselects "Madre"; any other value preselects
    // "Crotal".
    oCombobox1->setCurrentIndex(LOADCNFPRG(QStringLiteral("EntradaPorMadre")) == u"1" ? 1 : 0);
    oCombobox1->resize(100, 21);
    oCombobox1->installEventFilter(this);
    addRow(QStringLiteral("Búsqueda cordero por:"), oCombobox1);
    finish();
}

bool TFrmNacDef::Combobox1Char(int key)
{
    // Other keys return false, so the combo box handles them itself.
    if (key != Qt::Key_C && key != Qt::Key_M) return false;
    oCombobox1->setCurrentIndex(key == Qt::Key_C ? 0 : 1);
    focusNextChild();
    return true;
}

bool TFrmNacDef::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == oCombobox1 && event->type() == QEvent::KeyPress)
        return Combobox1Char(static_cast<QKeyEvent*>(event)->key());
    return TFrmNacPeriodo::eventFilter(watched, event);
}

int GETDATOSNACDEF(QWidget* parent, DatosNacDef& datos)
{
    TFrmNacDef dlg(parent);
    if (kit::execModal(dlg) != QDialog::Accepted) return -1;
    datos = {dlg.desde(), dlg.hasta(), dlg.oCombobox1->currentIndex() == 1 ? QStringLiteral("M") : QStringLiteral("C")};
    return 1;
}
