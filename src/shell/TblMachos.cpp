/*
 * Opens the "Tabla machos" window in one of two forms, chosen by shell::USOZOLTA(): the
 * insemination table kept in TBLMACHO.DAT, or the numbered table whose codes are read first
 * through readTablaMac and handed to the form.
 */
#include "shell/TblMachos.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/Form.h"
#include "kit/ShownPath.h"
#include "shell/FrmTblMachos.h"
#include "shell/FrmTblMachosIns.h"
#include "shell/Modos.h"
#include "shell/TablaMac.h"

#include <QFile>

#include <optional>

void TBLMACHOS(QWidget* owner)
{
    QWidget* parent = owner ? owner : kit::mainForm();
    if (shell::USOZOLTA()) {
        if (!QFile::exists(kit::localPath(QStringLiteral("TBLMACHO.DAT")))) {
            ERROR(QStringLiteral("No existe la tabla de machos de inseminación"));
            return;
        }
        // When MUESTRAFORM reports a window of this class already there, no second one is made.
        if (MUESTRAFORM(QStringLiteral("TFrmTblMachosIns"))) return;
        auto* form = new TFrmTblMachosIns(parent);
        // A form that could not open its table is destroyed here, before it is shown and before it
        // would delete itself on close.
        if (!form->isOpen()) {
            delete form;
            return;
        }
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        return;
    }
    if (MUESTRAFORM(QStringLiteral("TFrmTblMachos"))) return;
    const std::optional<QStringList> codes = shell::readTablaMac();
    if (!codes) {
        // Opening would write the table back when the window closes: a damaged file is left
        // as it is for whoever can repair it.
        ERROR(QStringLiteral("No se puede leer la tabla de machos ") + shell::tablaMacPath());
        return;
    }
    // The form gets the codes already read; with WA_DeleteOnClose the window frees itself when
    // closed, so nothing here keeps it.
    auto* form = new TFrmTblMachos(*codes, parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
