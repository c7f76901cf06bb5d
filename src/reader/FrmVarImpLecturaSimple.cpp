/*
 * Asks for a stored file of plain readings and hands its name to LECTURASIMPLE for import.
 * MNUVARIMPLECTURASIMPLE shows a file picker first; cancelling it ends without showing the form,
 * otherwise the chosen name fills the field and the form runs modally. Aceptar checks the field
 * again through FicheroExit, hides the form, runs the import and closes with IdOk.
 */
#include "reader/FrmVarImpLecturaSimple.h"

#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "reader/ImportMt.h"
#include "shell/Aspecto.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// Title, filter and folder are shared by the field's own picker and the first picker shown from
// the menu entry, so both open alike.
const QString kTitulo = QStringLiteral("Abrir archivo para lectura simple");
const QString kFiltro = QStringLiteral("Ficheros almacenados (*.txt, *.seg)|*.txt;*.seg|Todos los archivos (*.*) |*.*");
const QString kCarpeta = QStringLiteral("DATOS");
} // namespace

TFrmVarImpLecturaSimple::TFrmVarImpLecturaSimple(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("TFrmVarImpLecturaSimple"));
    setWindowTitle(QStringLiteral("Importar lectura simple desde fichero"));
    resize(520, 110);
    oCampo = ficheros::newFicheroCampo(this, QStringLiteral("Fichero a leer:"), 15, 20, 320, kTitulo, kFiltro, kCarpeta);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(330, 65, 80, 25);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(420, 65, 80, 25);
    checks().check(oCampo.oFichero, [this](QWidget*) { return FicheroExit(); }).skipToward(oCancelar);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmVarImpLecturaSimple::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });
    shell::ASPECTOFORM(this);
    kit::centerOnScreen(this);
}

bool TFrmVarImpLecturaSimple::FicheroExit()
{
    return ficheros::ficheroExit(oCampo.oFichero, QStringLiteral("Ha de indicar el nombre del fichero a importar"));
}

void TFrmVarImpLecturaSimple::AceptarClick()
{
    if (!FicheroExit())
        return;
    // The form is hidden before the import runs so it does not stay on screen during it.
    hide();
    LECTURASIMPLE(oCampo.oFichero->text().trimmed());
    done(kit::IdOk);
}

void MNUVARIMPLECTURASIMPLE(QWidget* owner)
{
    TFrmVarImpLecturaSimple form(owner ? owner : kit::mainForm());
    const QString file = ficheros::askFile(&form, kTitulo, kFiltro, kCarpeta);
    // An empty name means the picker was cancelled, and the form is never shown.
    if (file.isEmpty())
        return;
    form.oCampo.oFichero->setText(file);
    kit::execModal(form);
}
