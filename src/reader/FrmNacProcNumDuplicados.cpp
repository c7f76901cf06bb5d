/*
 * Checks a lambing file downloaded from the reader for provisional numbers that become duplicated
 * or too long once completed. The form has a file field with its own exit check and two buttons.
 * AceptarClick checks the file name and passes it to TESTFILEPARTOSNUMDUPLICADO. The form is
 * modeless and stays open after a check, so several files can be checked in turn.
 * MNUNACPROCNUMDUPLICADOS opens it.
 */
#include "reader/FrmNacProcNumDuplicados.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "reader/ImportMt.h"
#include "shell/Aspecto.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmNacProcNumDuplicados::TFrmNacProcNumDuplicados(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("TFrmNacProcNumDuplicados"));
    setWindowTitle(QStringLiteral("Comprobar número provisional duplicado en fichero"));
    resize(540, 170);
    oTexto = new QLabel(this);
    oTexto->setObjectName(QStringLiteral("oTexto"));
    oTexto->setWordWrap(true);
    oTexto->setGeometry(15, 10, 510, 60);
    oTexto->setText(QStringLiteral("Se comprueba en un fichero de partos descargado del lector si hay números "
                                   "provisionales que, una vez completados según la configuración, quedan "
                                   "duplicados o tienen más de seis caracteres."));
    // The field's label, dialog title, filter and starting folder are all passed in one call; the
    // file name itself is read later from oCampo.oFichero.
    oCampo = ficheros::newFicheroCampo(this, QStringLiteral("Fichero a comprobar:"), 15, 80, 340,
                                     QStringLiteral("Abrir fichero de partos"),
                                     QStringLiteral("Ficheros de partos (*.txt, *.seg)|*.txt;*.seg|Todos los archivos (*.*)|*.*"),
                                     QStringLiteral("DATOS\\PARTOS"));
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(350, 125, 80, 25);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(440, 125, 80, 25);
    checks().check(oCampo.oFichero, [this](QWidget*) { return FicheroExit(); }).skipToward(oCancelar);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmNacProcNumDuplicados::AceptarClick);
    // Cancel only closes the form; the WA_DeleteOnClose set by the launcher is what frees it.
    connect(oCancelar, &QPushButton::clicked, this, &QWidget::close);
    shell::ASPECTOFORM(this);
    kit::centerOnScreen(this);
}

bool TFrmNacProcNumDuplicados::FicheroExit()
{
    // The message shown when the name is empty refers to importing, even though this form only
    // checks the file.
    return ficheros::ficheroExit(oCampo.oFichero, QStringLiteral("Ha de indicar el nombre del fichero a importar"));
}

void TFrmNacProcNumDuplicados::AceptarClick()
{
    if (!FicheroExit())
        return;
    // The "no duplicates" notice is shown only when the test returns true. Any other report is
    // left to the test itself, and the form stays open in both cases.
    if (TESTFILEPARTOSNUMDUPLICADO(oCampo.oFichero->text().trimmed()))
        MSGAVISO(QStringLiteral("No se han detectado duplicidades"));
}

void MNUNACPROCNUMDUPLICADOS(QWidget* owner)
{
    // No new form is built when MUESTRAFORM returns true for this class name.
    if (MUESTRAFORM(QStringLiteral("TFrmNacProcNumDuplicados")))
        return;
    // Without an owner, the form is parented to the main form.
    auto* form = new TFrmNacProcNumDuplicados(owner ? owner : kit::mainForm());
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
