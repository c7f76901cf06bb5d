/*
 * Base of the lambing correction processes: Aceptar is rewired to the subclass's Procesar instead
 * of the report run. The base also holds helpers shared by the subclasses: opening the lambing and
 * register tables, checking the period, the flock band, check boxes on the panel, and the
 * temporary tags used by the replacement lookup. When a process fails, CierraTablasTrasError
 * closes every table and sets Terminado. The free helpers read trimmed fields and check the
 * parentage and insemination codes.
 */
#include "checks/FrmNacProc.h"

#include "common/MsgBox.h"
#include "common/TempTags.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "shell/Modos.h"
#include "xbase/firstfailure.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <typeinfo>

namespace checks {

TFrmNacProc::TFrmNacProc(QWidget* parent, const QString& caption, const QString& boton) : ReportDialog(parent)
{
    SetCaption(caption);
    CreateForm(true);
    // The 700 x 400 size of the report dialogs of the server editions, and no print buttons.
    lGrafico = true;
    oAceptar->setText(boton);
    // This drops every connection from oAceptar to the dialog, including the report run the base
    // wired, so that a click only runs Procesar.
    disconnect(oAceptar, nullptr, this, nullptr);
    connect(oAceptar, &QPushButton::clicked, this, [this] { Procesar(); });
}

void TFrmNacProc::AbreTablas(bool cubriciones)
{
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"), false);
    // The server editions read the association's registers, opened in their place.
    const bool local = !shell::ESSERVER();
    // Genealogies and leavings get the local flag, so on a server they are not opened as local
    // tables.
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"),
                           true, local);
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("Bajas.dat"), QStringLiteral("Bajas.ind"), true, local);
    // Opens the register tables kept on the server, in the server editions.
    RegistrosServidor();
    if (cubriciones)
        oDbfCub = AddTable(QStringLiteral("oDbfCub"), QStringLiteral("Cubricio.dat"), QStringLiteral("Cubricio.Ind"));
}

void TFrmNacProc::CierraTablasTrasError(const xbase::Error& contado) noexcept
{
    lTerminado_ = true;
    // Each close runs under FirstFailure, so one table that fails to close does not keep the
    // others open, and only the first failure is kept.
    xbase::FirstFailure cierre;
    for (kit::TDbfDataSet* ds : findChildren<kit::TDbfDataSet*>())
        cierre.run([&] {
            try {
                ds->close();
            } catch (const xbase::Error& e) {
                // The drive, or the lock, that stopped the process stops its closing too: that
                // is the failure told. Another (a table that cannot be written for a reason of
                // its own) is a failure of its own.
                if (typeid(e) != typeid(contado)) throw;
            }
        });
    // This reports the first failure kept, if there was one.
    kit::tellFailure(cierre.first());
}

void TFrmNacProc::TerminaTrasError(const xbase::Error& contado) noexcept
{
    CierraTablasTrasError(contado);
    // The tables are already closed when the window closes.
    close();
}

void TFrmNacProc::AddGanaderia()
{
    AddFlockBand();
    oLabelGan->setText(QStringLiteral("De la ganadería:"));
    // The flock code is limited to two characters, matching the two-character slices that the
    // processes compare.
    oGanaderia->setMaxLength(2);
}

QCheckBox* TFrmNacProc::AddCheck(const QString& texto)
{
    // The row of a one-line text, taken by the box.
    QLabel* fila = AddTexto(QString(), 1);
    auto* box = new QCheckBox(texto, oBevel1);
    // The box is raised by 3 pixels and is 21 high. It is as wide as the row, or as its own size
    // hint if that is wider.
    box->setGeometry(fila->x(), fila->y() - 3, std::max(fila->width(), box->sizeHint().width()), 21);
    delete fila;
    return box;
}

void TFrmNacProc::FormInitialize()
{
    ReportDialog::FormInitialize();
    // The flock band opens these tables by object name, so they are found here only after the base
    // initialisation has run.
    oDbfGanaderia = findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanaderia"));
    oDbfGanBaja = findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanBaja"));
}

std::unique_ptr<TIdFijo> TFrmNacProc::IndicesReposicion()
{
    // SubStr from position 3 skips the first two characters of NumDef and Madre, so the lookup
    // compares identifiers without their two-character prefix.
    ADDTEMPTAG(*oDbfPartos, QStringLiteral("IdNumDef"), QStringLiteral("SubStr( NumDef, 3)"));
    ADDTEMPTAG(*oDbfPartos, QStringLiteral("IdFijoMadre"), QStringLiteral("SubStr( Madre, 3)"));
    // The mother without her prefix, followed by the birth date as YYYYMMDD text, so one mother's
    // records sort by date.
    const QString idMadre = QStringLiteral("SubStr( Madre, 3) + Dtos(Nacimiento)");
    oScr->Msg(QStringLiteral("Ordenando madres en genealogías"));
    ADDTEMPTAG(*oDbfGenealo, QStringLiteral("IdMadre"), idMadre);
    oScr->Msg(QStringLiteral("Ordenando madres en bajas"));
    ADDTEMPTAG(*oDbfBajas, QStringLiteral("IdMadre"), idMadre);
    oScr->Msg(QStringLiteral("Ordenando por código fijo"));
    return TIdFijo::New(this, shell::ESSERVER());
}

QString TFrmNacProc::Ganaderia() const { return shell::ESSERVER() ? cGanaderia() : kit::AppData().cSigla(); }

void TFrmNacProc::Foco(QWidget* w)
{
    // Field checks are paused while focus moves, so leaving the current field does not run its own
    // validation over the error just shown.
    kit::PauseChecks pause(checks());
    w->setFocus(Qt::OtherFocusReason);
}

bool TFrmNacProc::PeriodoOk()
{
    for (QLineEdit* e : {oDesde, oHasta}) {
        // A date field shows its slashes even when blank, so "  /  /  " counts as empty once the
        // slashes and spaces are removed.
        if (QString(e->text()).remove(QLatin1Char('/')).trimmed().isEmpty()) {
            ERROR(QStringLiteral("Ha de indicar la fecha solicitada"));
            Foco(e);
            return false;
        }
        // If FechaExit refuses, it has already shown its own message; only the focus is moved
        // here.
        if (!FechaExit(e)) {
            Foco(e);
            return false;
        }
        if (kit::textToDate(e->text()).empty()) {
            ERROR(QStringLiteral("Fecha incorrecta"));
            Foco(e);
            return false;
        }
    }
    // Equal dates are accepted: a one-day period passes.
    if (kit::textToDate(oHasta->text()) < kit::textToDate(oDesde->text())) {
        ERROR(QStringLiteral("La fecha final no puede ser anterior a la inicial"));
        Foco(oHasta);
        return false;
    }
    return true;
}

QString Campo(const kit::TDbfDataSet& ds, const char* campo) { return ds.getString(QLatin1String(campo)).trimmed(); }

// QString::contains looks for a substring, so any non-empty piece of "PAN" passes ("P", "A", "N",
// "PA", "AN" or "PAN"). CubricionOk works the same way with "IC".
bool PaternidadOk(const QString& paternidad) { return !paternidad.isEmpty() && QStringLiteral("PAN").contains(paternidad); }
bool CubricionOk(const QString& cubricion) { return !cubricion.isEmpty() && QStringLiteral("IC").contains(cubricion); }

} // namespace checks
