/*
 * Sets the father of each lambing in a date range from the coverings of its mother. The
 * constructor builds the form and opens the coverings table read-only and the lambings table for
 * writing. The exit checks only validate the two dates. AceptarClick walks the lambings from
 * Desde, asks CUBRICIONVENTANA for the mother's latest covering of the window, writes that
 * covering's Padre and counts the coverings it saw. MNUCUBASIGNAPADRE shows the form on its own,
 * while CUBASIGNAPADREAUTO fills in the dates and runs AceptarClick at once on a form on the
 * stack, with no messages.
 */
#include "mating/FrmCubAsigna.h"

#include "common/Cubriciones.h"
#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/RedFile.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "mating/Cubricion.h"
#include "mating/FrmCubGrupo.h"
#include "mating/Protocolo.h"
#include "shell/Aspecto.h"
#include "shell/MakeFiles.h"
#include "xbase/error.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using mating::dateOf;

namespace {

// The reach of the silent run, counted back from today: its period runs from today minus 365 days
// up to today.
constexpr int kDiasAuto = 365;


} // namespace

TFrmCubAsigna::TFrmCubAsigna(QWidget* parent) : kit::TForm(parent)
{
    CreateForm();
    oDataSource = new kit::TCdxDataSource(this);
    DbfCubOpen();
    DbfPartoOpen();
}

void TFrmCubAsigna::DbfCubOpen()
{
    // Opened with its last argument true, since this form only reads coverings and never writes
    // them.
    oDbfCub = oDataSource->openTable(QStringLiteral("oDbfCub"), QStringLiteral("cubricio.dat"),
                                     QStringLiteral("cubricio.ind"), true);
    oDbfCub->setOrder(QStringLiteral("Madre"));
}

void TFrmCubAsigna::DbfPartoOpen()
{
    // Writable, because Padre is written here. The walk needs this order to run by lambing date:
    // it seeks a dtos() key and stops at the first date past Hasta.
    oDbfParto = oDataSource->openTable(QStringLiteral("oDbfParto"), QStringLiteral("nacimien.dat"),
                                       QStringLiteral("nacimien.ind"), false);
    oDbfParto->setOrder(QStringLiteral("Parto_Madre"));
}

void TFrmCubAsigna::CreateForm()
{
    setObjectName(QStringLiteral("TFrmCubAsigna"));
    setWindowTitle(QStringLiteral("Asignar padre"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    int y = 15;
    auto row = [&](const QString& caption, QWidget* w, const char* name, int width) {
        w->setObjectName(QLatin1String(name));
        mating::filaDialogo(this, y, 140, caption, w, width);
    };
    oDesde = new QLineEdit(this);
    row(QStringLiteral("Paridera de fecha:"), oDesde, "oDesde", 75);
    oHasta = new QLineEdit(this);
    row(QStringLiteral("Hasta la fecha:"), oHasta, "oHasta", 75);
    oMantener = new shell::TComboBox(this);
    oMantener->addItems(mating::siNoItems());
    // Starts on the first item, the one the S key picks, which is the choice that keeps the
    // fathers already present.
    oMantener->setCurrentIndex(0);
    oMantener->installEventFilter(this);
    row(QStringLiteral("Mantener padre"), oMantener, "oMantener", 60);
    mating::pieDialogoPeriodo(this, y, 140, oDesde, oHasta, oAceptar, oCancelar);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmCubAsigna::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &QWidget::close);

    kit::FieldChecks& c = checks();
    // Focus going toward Cancelar passes without the checks, so a bad date never blocks leaving.
    c.skipTowardAlways(oCancelar);
    c.check(oDesde, [this](QWidget*) { return DesdeExit(); });
    // Going back from Hasta to Desde does not run the check on Hasta.
    c.check(oHasta, [this](QWidget*) { return HastaExit(); }).skipToward(oDesde);
}

void TFrmCubAsigna::FormInitialize()
{
    shell::ASPECTOFORM(this);
    shell::ASPECTODATOS(this);
    shell::SETMODOEDIT(this);
    oDesde->setFocus(Qt::OtherFocusReason);
}

bool TFrmCubAsigna::DesdeExit()
{
    if (EDITFECHA(oDesde)) return true;
    ERROR(fechaIncorrecta(oDesde));
    return false;
}

bool TFrmCubAsigna::HastaExit()
{
    if (!EDITFECHA(oHasta)) {
        ERROR(fechaIncorrecta(oHasta));
        return false;
    }
    // A blank Hasta leaves the period open at its end, so it is compared only when it is given.
    if (!dateOf(oHasta).empty() && dateOf(oHasta) < dateOf(oDesde)) {
        ERROR(QStringLiteral("La fecha final no puede ser anterior a la inicial"));
        return false;
    }
    return true;
}

void TFrmCubAsigna::AceptarClick()
{
    // Keeping the fathers needs no confirmation: lambings that already have a Padre are passed
    // over in the walk.
    const bool mantener = oMantener->currentText().startsWith(u'S');
    if (!mantener &&
        !MSGNOSI(QStringLiteral("Confirme que desea reemplazar el padre en los partos de estas fechas")))
        return;
    NoticeRef aviso = AVISO(QStringLiteral("Asignando padres"));
    const xbase::Date desde = dateOf(oDesde);
    const xbase::Date hasta = dateOf(oHasta);
    const QString kPadre = QStringLiteral("Padre");
    // Reset, so the count and the closing message cover this run only.
    nAsignados = 0;
    kit::TDbfDataSet& parto = *oDbfParto;
    bool fallo = false;
    try {
        // Lambings without a date sort first: the walk starts after them.
        parto.seek(kit::DbfKey(QString::fromStdString(desde.empty() ? std::string("0") : desde.dtos())), true);
        for (; !parto.eof(); parto.skip()) {
            const xbase::Date fecha = parto.getDate(QStringLiteral("FechaParto"));
            if (fecha.empty()) continue;
            // Because of the date order, the first lambing past Hasta ends the walk. With a blank
            // Hasta the walk runs to the end of the table.
            if (!hasta.empty() && fecha > hasta) break;
            if (mantener && !parto.getString(kPadre).trimmed().isEmpty()) continue;
            const QString madre = parto.getString(QStringLiteral("Madre"));
            // A lamb without a mother has no coverings: those without a ewe are nobody's.
            if (madre.trimmed().isEmpty()) continue;
            // The latest covering of the window is the one kept; every one of the window
            // counts as a write.
            const TCubricionVentana cub =
                CUBRICIONVENTANA(*oDbfCub, madre, fecha, EligeCubricion::Ultima);
            // A lambing with no covering in its window is left as it is.
            if (!cub.lHay) continue;
            // A lamb another user holds is waited for; when the user gives up the run stops
            // there rather than pass it over unsaid.
            if (!redRecord([&parto] { return parto.edit(); })) {
                fallo = true;
                break;
            }
            parto.putString(kPadre, cub.cPadre);
            parto.update();
            // The count is of coverings, not lambings. A lambing whose window held 2 coverings
            // gets one write but adds 2, so it is reported as "Asignado el padre a 2 ovejas".
            nAsignados += cub.nVistas;
        }
    } catch (const xbase::Error&) {
        // An error in the middle of an edit cancels the pending edit, so the record is not left in
        // edit state. The count reached is still reported.
        if (parto.state() != kit::TDbfDataSet::State::Browse) parto.cancel();
        fallo = true;
    }
    ARESTORE(aviso);
    // Turned off by CUBASIGNAPADREAUTO, so the silent run shows neither the result nor the
    // failure.
    if (lShowMsg) {
        // An error is told in one box with the count reached.
        const QString asignados = QStringLiteral("Asignado el padre a ") + NTRIM(nAsignados) + QStringLiteral(" ovejas");
        if (fallo) ERROR(QStringList{QStringLiteral("Error asignando padres"), asignados});
        else if (nAsignados > 0) MSGAVISO(asignados);
        else ERROR(QStringLiteral(" No han realizado asignaciones de padre"));
    }
    // Also closes the stack form of the silent run once its single run is over.
    close();
}

bool TFrmCubAsigna::MantenerChar(int key)
{
    // S picks item 0 and N picks item 1. Any other key gives -1, which chooseAndMoveOn is left to
    // handle.
    return chooseAndMoveOn(oMantener, key == Qt::Key_S ? 0 : key == Qt::Key_N ? 1 : -1);
}

bool TFrmCubAsigna::eventFilter(QObject* watched, QEvent* event)
{
    // Keys on oMantener go to MantenerChar first. Anything it does not take reaches the base
    // filter.
    return MantenerChar(plainKey(oMantener, watched, event)) || kit::TForm::eventFilter(watched, event);
}

namespace {

// Shared by both entry points: when the tables cannot be made, neither of them opens the form.
bool tablasAsigna()
{
    // The farm's own tables: a folder that never had them gets them empty.
    return shell::makeMissingTables({"CUB", "PARTO"});
}

} // namespace

void MNUCUBASIGNAPADRE(QWidget* parent)
{
    if (MUESTRAFORM(QStringLiteral("TFrmCubAsigna")) || !tablasAsigna()) return;
    auto* form = new TFrmCubAsigna(parent);
    // Freed when AceptarClick or Cancelar closes it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}

void CUBASIGNAPADREAUTO(QWidget* parent)
{
    if (!tablasAsigna()) return;
    // On the stack: AceptarClick runs to its end within this call and closes the form before it
    // goes out of scope.
    TFrmCubAsigna form(parent);
    form.lShowMsg = false;
    const xbase::Date hoy = kit::today();
    // The dates go in as text, so that dateOf reads them just as it reads typed dates.
    form.oDesde->setText(kit::dateToText(hoy.addDays(-kDiasAuto)));
    form.oHasta->setText(kit::dateToText(hoy));
    form.show();
    form.AceptarClick();
}
