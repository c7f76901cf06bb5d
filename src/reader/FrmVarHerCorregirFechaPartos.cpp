/*
 * A small modal form where the user names a readings file whose dates need correcting, then opens
 * the correction window on it. The file field is checked by FicheroExit through the form's field
 * checks, registered with skipToward(oCancelar). AbrirClick tries the name as typed and, when no
 * file exists there, the name given by kit::localPath, then runs TFrmVarHerCorregirFechaPartosShow
 * modally on the path it found. MNUVARHERCORREGIRFECHAPARTOS builds the form over the given owner
 * or the main form and runs it.
 */
#include "reader/FrmVarHerCorregirFechaPartos.h"

#include "common/MsgBox.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "reader/FrmVarHerCorregirFechaPartosShow.h"
#include "shell/Aspecto.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

TFrmVarHerCorregirFechaPartos::TFrmVarHerCorregirFechaPartos(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("TFrmVarHerCorregirFechaPartos"));
    setWindowTitle(QStringLiteral("Corregir fecha incorrecta en ficheros del lector"));
    resize(540, 110);
    oCampo = ficheros::newFicheroCampo(this, QStringLiteral("Fichero:"), 15, 20, 340, QStringLiteral("Abrir"),
                                     QStringLiteral("Archivos de texto (.TXT)|*.Txt|Todos los ficheros (*.*)|*.*"),
                                     QStringLiteral("DATOS"));
    oCampo.oFichero->setMaxLength(51);
    oAbrir = new QPushButton(QStringLiteral("&Abrir"), this);
    oAbrir->setObjectName(QStringLiteral("oAbrir"));
    oAbrir->setGeometry(350, 65, 80, 25);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(440, 65, 80, 25);
    checks().check(oCampo.oFichero, [this](QWidget*) { return FicheroExit(); }).skipToward(oCancelar);
    connect(oAbrir, &QPushButton::clicked, this, &TFrmVarHerCorregirFechaPartos::AbrirClick);
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });
    shell::ASPECTOFORM(this);
    kit::centerOnScreen(this);
}

bool TFrmVarHerCorregirFechaPartos::FicheroExit()
{
    return ficheros::ficheroExit(oCampo.oFichero, QStringLiteral("Ha de indicar el nombre del fichero a leer"));
}

void TFrmVarHerCorregirFechaPartos::AbrirClick()
{
    QString name = oCampo.oFichero->text().trimmed();
    // A name not found as typed is resolved with kit::localPath and tested again; the blank test
    // below is on the typed text, so an empty field is refused whatever localPath makes of it.
    if (!QFileInfo::exists(name))
        name = kit::localPath(name);
    if (oCampo.oFichero->text().trimmed().isEmpty() || !QFileInfo::exists(name)) {
        ERROR(QStringLiteral("No se encuentra el fichero indicado ") + oCampo.oFichero->text().trimmed());
        return;
    }
    // The correction window lives on this stack frame and this form is not closed afterwards, so
    // the user can pick another file and open it again.
    TFrmVarHerCorregirFechaPartosShow show(name, this);
    kit::execModal(show);
}

void MNUVARHERCORREGIRFECHAPARTOS(QWidget* owner)
{
    // Without an owner the form is parented to the main form.
    TFrmVarHerCorregirFechaPartos form(owner ? owner : kit::mainForm());
    kit::execModal(form);
}
