/*
 * Lets the user empty the lactation table produc.dat and the milk-recording table RControl.dat.
 * MNUVARHERDELPRODUC first has the RCONTROL table made when it is missing, then builds the form
 * and shows it only when AbreFicheros has opened both tables exclusively. AbreFicheros also ticks
 * the boxes from the choices saved under the server scope and appends each table's record count to
 * its box. AceptarClick saves the two choices back, zaps the ticked tables and closes the form
 * with IdOk, while Cancelar closes it with IdCancel. The tables must be open before AceptarClick
 * runs, which the launcher's order of calls ensures.
 */
#include "checks/FrmVarHerDelProduc.h"

#include "common/MsgBox.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/Settings.h"
#include "shell/Areas.h"
#include "shell/Aspecto.h"
#include "shell/MakeFiles.h"
#include "shell/ShellUtils.h"
#include "xbase/error.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// Settings scope under which both box choices are loaded and saved.
const QString kServer = QStringLiteral("Server");
// Settings key of the lactations box; it is written as "S" or an empty text.
const QString kDelProdLeche = QStringLiteral("DelProdLeche");
// Settings key of the recordings box, stored the same way as the lactations key.
const QString kDelControl = QStringLiteral("DelControl");

} // namespace

TFrmVarHerDelProduc::TFrmVarHerDelProduc(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("TFrmVarHerDelProduc"));
    setWindowTitle(QStringLiteral("Borrado de datos de ficheros"));
    oCdxDataSource1 = new kit::TCdxDataSource(this);
    // Builds one data set on the shared data source. The index list is set in OnOpen, so each open
    // of the table attaches its own index file. The set is exclusive because the zap in
    // AceptarClick empties the whole file, and AbreFicheros reports FileInUse when another user
    // holds it.
    const auto tabla = [this](const char* member, const char* file, const char* index) {
        auto* ds = new kit::TDbfDataSet(oCdxDataSource1, this);
        ds->setObjectName(QLatin1String(member));
        ds->cName = QLatin1String(file);
        ds->lExclusive = true;
        ds->OnOpen = [index](kit::TDbfDataSet& d) { d.aIdxFiles = {QLatin1String(index)}; };
        return ds;
    };
    oDbfRcontrol = tabla("oDbfRcontrol", "RControl.dat", "RControl.ind");
    oDbfProduc = tabla("oDbfProduc", "produc.dat", "produc.ind");

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("oBevel1"));
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(10, 10, 680, 340);
    oLabel1 = new QLabel(QStringLiteral("Este proceso borra los datos contenidos en los ficheros seleccionados."), bevel);
    oLabel1->setObjectName(QStringLiteral("oLabel1"));
    oLabel1->setGeometry(30, 30, 620, 20);
    oProduc = new QCheckBox(QStringLiteral(" Producciones leche"), bevel);
    oProduc->setObjectName(QStringLiteral("oProduc"));
    oProduc->setGeometry(60, 90, 400, 22);
    oControl = new QCheckBox(QStringLiteral(" Datos de controles de leche"), bevel);
    oControl->setObjectName(QStringLiteral("oControl"));
    oControl->setGeometry(60, 130, 400, 22);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(510, 362, 80, 25);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(600, 362, 80, 25);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmVarHerDelProduc::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });
    shell::ASPECTOFORM(this);
    shell::SETSIZEFORM(this);
}

bool TFrmVarHerDelProduc::AbreFicheros()
{
    // Opens one table and tells the user why the open failed, returning false on any engine error,
    // so a failed open reaches the caller as false and not as an exception.
    const auto abre = [](kit::TDbfDataSet* ds, const QString& nombre) {
        try {
            ds->open();
            return true;
        } catch (const xbase::FileInUse&) {
            ERROR(QStringLiteral("No se puede tener acceso en modo exclusivo al fichero de ") + nombre);
        } catch (const xbase::Error& e) {
            // Missing or damaged: not a matter of another user.
            ERROR(shell::errorAbriendo(nombre, e));
        }
        return false;
    };
    // The check short-circuits, so when produc fails RControl is never tried. Both are closed on
    // any failure, so a table opened before the failure is not left held exclusively while no form
    // is shown.
    if (!abre(oDbfProduc, QStringLiteral("Producciones")) || !abre(oDbfRcontrol, QStringLiteral("Controles"))) {
        oDbfProduc->close();
        oDbfRcontrol->close();
        return false;
    }
    // A box is ticked only when its saved value is exactly "S"; an empty or missing setting leaves
    // it clear. The count is read after the open, so 1250 records give " Producciones leche
    // (1250 Registros)".
    const auto caja = [](QCheckBox* box, const QString& clave, kit::TDbfDataSet* ds) {
        box->setChecked(LOADCNFPRG(clave, kServer) == u"S");
        box->setText(box->text() + QStringLiteral("   (") + QString::number(ds->recCount()) + QStringLiteral(" Registros)"));
    };
    caja(oProduc, kDelProdLeche, oDbfProduc);
    caja(oControl, kDelControl, oDbfRcontrol);
    oAceptar->setFocus();
    return true;
}

void TFrmVarHerDelProduc::AceptarClick()
{
    // When nothing is ticked the form stays open and the saved choices are left untouched.
    if (!oProduc->isChecked() && !oControl->isChecked()) {
        ERROR(QStringLiteral("No se ha indicado ningún fichero a borrar"));
        return;
    }
    // The choices are saved before the zap, so they are kept even when the zap fails. An unticked
    // box is stored as an empty text, which the next AbreFicheros reads as clear.
    SAVECNFPRG(kDelProdLeche, oProduc->isChecked() ? QStringLiteral("S") : QString(), kServer);
    SAVECNFPRG(kDelControl, oControl->isChecked() ? QStringLiteral("S") : QString(), kServer);
    try {
        // Produc is emptied first. If it throws, the recordings are not touched; if the recordings
        // throw, produc is already empty. Either way the error is shown and the form stays open.
        if (oProduc->isChecked()) oDbfProduc->workArea().zap();
        if (oControl->isChecked()) oDbfRcontrol->workArea().zap();
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
        return;
    }
    MSGAVISO(QStringLiteral("Borrado realizado"));
    done(kit::IdOk);
}

// Menu entry point. The owner falls back to the main form when none is given.
void MNUVARHERDELPRODUC(QWidget* owner)
{
    // The lactations come with the server folder; the recordings may still be to make.
    if (!shell::makeMissingTables({"RCONTROL"})) return;
    // The form lives on the stack and is shown modally only when both tables opened. Otherwise the
    // user has already been told why, and nothing is shown.
    TFrmVarHerDelProduc form(owner ? owner : kit::mainForm());
    if (form.AbreFicheros()) kit::execModal(form);
}
