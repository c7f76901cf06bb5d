/*
 * Confirmation form for importing data from the readers. On Aceptar it checks the import tables,
 * closes the other forms, calls the reader with "D" and then runs the import that the MoviDef
 * setting selects, closing with IdOk. MNUVARIMPMT returns at once when MUESTRAFORM returns true
 * for this form's name.
 */
#include "reader/FrmVarImpMt.h"

#include "common/Helpers.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "reader/ImportMt.h"
#include "reader/LlamadaMt.h"
#include "shell/Aspecto.h"
#include "shell/FrmVarBackup.h"

#include <QLabel>
#include <QPushButton>

TFrmVarImpMt::TFrmVarImpMt(QWidget* parent) : TForm(parent)
{
    const VarBevelForm f =
        layoutVarBevelForm(this, QStringLiteral("TFrmVarImpMt"), QStringLiteral("Importar datos desde Movitag"));
    oTexto = f.oTexto;
    oAceptar = f.oAceptar;
    oCancelar = f.oCancelar;
    oTexto->setText(QStringLiteral("Se va a proceder a la importación de datos desde el Movitag"));
    connect(oAceptar, &QPushButton::clicked, this, &TFrmVarImpMt::AceptarClick);
}

void TFrmVarImpMt::FormInitialize()
{
    kit::centerOnScreen(this);
    shell::ASPECTOFORM(this);
}

void TFrmVarImpMt::AceptarClick()
{
    // The registers are looked at before the reader is called: a missing one would only be
    // said after the hand-over.
    if (!reader::importTablesReady()) return;
    CERRARALLFORM(this);
    hide();
    LLAMADAMT(QStringLiteral("D"));
    // MoviDef "3" selects IMPORTARORLIX; any other value, empty included, runs IMPORTARMOVITAG.
    if (LOADCNFPRG(QStringLiteral("MoviDef")).trimmed() == u"3")
        IMPORTARORLIX();
    else
        IMPORTARMOVITAG();
    done(kit::IdOk);
}

void MNUVARIMPMT(QWidget* owner)
{
    if (MUESTRAFORM(QStringLiteral("TFrmVarImpMt")))
        return;
    TFrmVarImpMt form(owner ? owner : kit::mainForm());
    kit::execModal(form);
}
