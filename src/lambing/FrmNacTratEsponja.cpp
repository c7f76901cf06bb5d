#include "lambing/FrmNacTratEsponja.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "kit/Form.h"
#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "lambing/FrmNacTratLote.h"
#include "shell/Aspecto.h"
#include "shell/MakeFiles.h"

#include "xbase/error.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A sponge is put in 14 to 18 days before the insemination; a new one goes 16 days before.
constexpr int kEsponjaDesde = 14;
constexpr int kEsponjaHasta = 18;
constexpr int kEsponjaNueva = 16;

} // namespace

// Both tables share one data source, created by whichever open runs first.
TFrmNacTratEsponja::TFrmNacTratEsponja(QWidget* parent) : kit::TForm(parent)
{
    CreateForm();
    DbfCubOpen();
    DbfTratOpen();
}

void TFrmNacTratEsponja::CreateForm()
{
    setObjectName(QStringLiteral("TFrmNacTratEsponja"));
    setWindowTitle(QStringLiteral("Asignación de tratamiento de esponja"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Each date field gets its label and a date entry from GETFECHA or LEEFECHA, chosen by
    // LLEETOOLBAR.
    auto fecha = [this](const char* name, const QString& caption, int y) {
        (new QLabel(caption, this))->move(15, y + 3);
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(10);
        e->setGeometry(140, y, 75, 21);
        if (LLEETOOLBAR()) GETFECHA(e);
        else LEEFECHA(e, this);
        return e;
    };
    oDesde = fecha("oDesde", QStringLiteral("Cubrición de fecha:"), 15);
    oHasta = fecha("oHasta", QStringLiteral("Hasta la fecha:"), 41);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(120, 80, 80, 25);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(210, 80, 80, 25);
    setFixedSize(380, 118);
    for (QLineEdit* e : {oDesde, oHasta}) dateFieldAccepts(e, oAceptar);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmNacTratEsponja::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });

    kit::FieldChecks& c = checks();
    // Moving to Cancelar never runs a field check; going back from the end date to the start date
    // skips the end date's check.
    c.skipTowardAlways(oCancelar);
    c.check(oDesde, [this](QWidget*) { return DesdeExit(); });
    c.check(oHasta, [this](QWidget*) { return HastaExit(); }).skipToward(oDesde);
}

void TFrmNacTratEsponja::DbfCubOpen()
{
    if (!oDataSource) oDataSource = new kit::TCdxDataSource(this);
    oDbfCub = oDataSource->openTable(QStringLiteral("oDbfCub"), QStringLiteral("cubricio.dat"),
                                     QStringLiteral("cubricio.ind"), true);
    oDbfCub->setOrder(QStringLiteral("Madre"));
}

void TFrmNacTratEsponja::DbfTratOpen()
{
    if (!oDataSource) oDataSource = new kit::TCdxDataSource(this);
    oDbfTrat = oDataSource->openTable(QStringLiteral("oDbfTrat"), QStringLiteral("tratamie.dat"),
                                      QStringLiteral("Tratamie.ind"), false);
    oDbfTrat->lReuseDel = true;
    oDbfTrat->setOrder(QStringLiteral("Identific"));
}

void TFrmNacTratEsponja::FormInitialize()
{
    shell::ASPECTOFORM(this);
    shell::ASPECTODATOS(this);
    shell::SETMODOEDIT(this);
    kit::centerOnScreen(this);
    // Checks are paused while focus is set, so the focus change runs no field check.
    kit::PauseChecks pause(checks());
    oDesde->setFocus(Qt::OtherFocusReason);
}

bool TFrmNacTratEsponja::refuse(const QString& text, QWidget* field)
{
    ERROR(text);
    kit::PauseChecks pause(checks());
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFrmNacTratEsponja::DesdeExit()
{
    if (!EDITFECHA(oDesde)) return refuse(fechaIncorrecta(oDesde), oDesde);
    if (kit::blank(oDesde)) return refuse(QStringLiteral("Ha de indicar la fecha de inicio de cubrición"), oDesde);
    return true;
}

bool TFrmNacTratEsponja::HastaExit()
{
    if (!EDITFECHA(oHasta)) return refuse(fechaIncorrecta(oHasta), oHasta);
    if (kit::blank(oHasta)) return refuse(QStringLiteral("Ha de indicar la fecha final de cubrición"), oHasta);
    if (!kit::blank(oDesde) && kit::dateOf(oHasta) < kit::dateOf(oDesde))
        return refuse(QStringLiteral("La fecha final no puede ser anterior a la inicial"), oHasta);
    return true;
}

void TFrmNacTratEsponja::AceptarClick()
{
    // A blank end date is refused first with its own message; otherwise, with both dates blank,
    // DesdeExit would speak first about the start date.
    if (kit::blank(oHasta)) return void(refuse(QStringLiteral("Ha de indicar la fecha final de cubrición"), oHasta));
    // Fields typed into and never left are checked here, so no run starts on a wrong period.
    if (!DesdeExit() || !HastaExit()) return;
    const xbase::Date desde = kit::dateOf(oDesde), hasta = kit::dateOf(oHasta);

    ProgressRef proc = PROCESANDO(this, QStringLiteral("Asignando tratamiento"), QStringLiteral("Tratamiento de esponja"));
    nAsignados = 0;
    xbase::FirstFailure fin;
    fin.run([&] {
        TDbfLookup cub(*oDbfCub);
        xbase::WorkArea& area = cub.area();
        area.setOrder("Madre");
        // The walk starts at the Madre key "1" and runs to the end of the table or until the user
        // cancels.
        for (area.seek(std::string(1, '1'), true); !area.eof() && !proc->lCancelar(); area.skip()) {
            proc->Avanza();
            const xbase::Date fecha = cub.date("Fecha");
            // Services with no date or outside the period are skipped; both bounds are included.
            if (fecha.empty() || fecha < desde || fecha > hasta) continue;
            const QString tipo = cub.text("Tipo");
            if (tipo != u"C" && tipo != u"I") continue;
            const QString madre = cub.text("Madre");
            bool conEsponja = false;
            {
                TDbfLookup t(*oDbfTrat);
                xbase::WorkArea& ta = t.area();
                ta.setOrder("Identific");
                // Treatment keys are the ewe's code, padded to kAnchoCodigo and passed through
                // GETTEXTO, followed by the date as dtos text.
                const std::string code = GETTEXTO(padTo(madre, kAnchoCodigo));
                // Example: for a service on day D the search covers treatments from D−18 through
                // D−14, and a new sponge goes on D−16.
                const std::string hastaKey = code + fecha.addDays(-kEsponjaDesde).dtos();
                for (ta.seek(code + fecha.addDays(-kEsponjaHasta).dtos(), true); !ta.eof() && !conEsponja; ta.skip()) {
                    // The scan stops at the first key past code plus the date 14 days before.
                    // Comparing only the key's leading length keeps every record of that last day.
                    if (ta.currentKey().compare(0, hastaKey.size(), hastaKey) > 0) break;
                    // Any treatment whose trimmed, upper-cased text starts with ESPONJA counts, so
                    // a sponge written by an earlier run stops a second one for the same service.
                    conEsponja = ESPUPPER(SETTEXTO(ta.getString("Tratamien")).trimmed()).startsWith(u"ESPONJA");
                }
            }
            if (conEsponja) continue;
            kit::TDbfDataSet& t = *oDbfTrat;
            // A refused append throws, which ends the whole walk through FirstFailure; the error
            // is then reported with the count so far.
            if (!t.append()) throw xbase::Error("el fichero de tratamientos está en uso por otro usuario");
            try {
                t.putString(QStringLiteral("Ident"), madre);
                t.putDate(QStringLiteral("Fecha"), fecha.addDays(-kEsponjaNueva));
                t.putString(QStringLiteral("Tratamien"), QStringLiteral("Esponja"));
                // Hora and codigo are blanked only where the table has those fields.
                for (const char* vacio : {"Hora", "codigo"})
                    if (t.hasField(QLatin1String(vacio))) t.putString(QLatin1String(vacio), QString());
                t.update();
            } catch (...) {
                // On a failed write the pending record is cancelled before rethrowing, so the
                // table is not left outside Browse state.
                if (t.state() != kit::TDbfDataSet::State::Browse) t.cancel();
                throw;
            }
            // Counted only after update succeeds.
            ++nAsignados;
        }
    });
    // The sponges end with the table's close: a refused write is told here, before the count,
    // and not after it by the window's closing. After a failure, what the closing meets is that
    // failure's end.
    fin.run([&] { oDbfTrat->close(); });
    // The first failure of either run, as text; empty when both runs succeeded.
    const QString fallo = common::tableErrorText(fin);
    proc->Close();
    const QString cuenta = QStringLiteral("Asignado tratamiento de esponja a ") + NTRIM(nAsignados) + QStringLiteral(" ovejas");
    if (!fallo.isEmpty()) {
        QStringList lineas{QStringLiteral("No se ha podido grabar el tratamiento"), fallo};
        if (nAsignados > 0) lineas << cuenta + QStringLiteral(" antes del fallo");
        ERROR(lineas);
    } else {
        MSGAVISO(nAsignados > 0 ? cuenta : QStringLiteral(" No han realizado asignaciones de tratamiento"));
    }
    // The dialog closes with IdOk whatever the outcome, even after a failure.
    done(kit::IdOk);
}

void MNUNACTRATESPONJA(QWidget* parent)
{
    // The treatments and services tables are created empty if missing; if that fails, no dialog is
    // shown.
    if (!shell::makeMissingTables({"TRAT", "CUB"})) return;
    TFrmNacTratEsponja form(parent ? parent : kit::mainForm());
    kit::execModal(form);
}
