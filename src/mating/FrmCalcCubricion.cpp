/*
 * Two fixed windows around one date, each bound shown with its weekday: the lambing range after it
 * and the covering range before it, plus the insemination protocol for that date. CreateForm
 * builds the date row, two interval boxes and the protocol box, and hooks the date field's check
 * and the button to the same recalculation. FormInitialize brings back the last date and position
 * from recuerdo and recalculates, and done stores them again. The stored state is one static per
 * program run, so it persists across openings.
 */
#include "mating/FrmCalcCubricion.h"

#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "kit/TaggedText.h"
#include "shell/Aspecto.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace mating;

TFrmCalcCubricion::TFrmCalcCubricion(QWidget* parent) : kit::TForm(parent) { CreateForm(); }

mating::TCalcRecuerdo& TFrmCalcCubricion::recuerdo()
{
    // A function-local static, so every opening of this calculator reads and writes the same
    // record while the program runs.
    static TCalcRecuerdo r;
    return r;
}

void TFrmCalcCubricion::CreateForm()
{
    setObjectName(QStringLiteral("TFrmCalcCubricion"));
    setWindowTitle(QStringLiteral("Calculadora de fechas parto y/o cubrición"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new kit::TaggedLabel(this);
    heading->setObjectName(QStringLiteral("oTitulo"));
    heading->setLines({QStringLiteral("De <#008040>Cubrición<#000000>, <#3399FF>Parto<#000000> o "
                                      "<#FF8000>Inseminación<#000000>")});
    heading->adjustSize();
    layout->addWidget(heading);

    // The shared date row sets oFecha and oBtnCalcular through its reference parameters; the
    // checks and connection below use them, so this call comes first.
    filaFechaCalcular(this, layout, QStringLiteral("Indique la fecha:"), oFecha, oBtnCalcular);

    // Builds one titled box of two data labels and returns them as a pair, which std::tie assigns
    // to the form's Desde and Hasta members.
    auto interval = [&](const QString& title, const char* desde, const char* hasta) {
        auto* box = new QGroupBox(title, this);
        auto* g = new QHBoxLayout(box);
        g->addWidget(new QLabel(QStringLiteral("Entre las fechas:"), box));
        QLabel* a = datoLabel(box, desde);
        g->addWidget(a);
        g->addWidget(new QLabel(QStringLiteral("y "), box));
        QLabel* b = datoLabel(box, hasta);
        g->addWidget(b);
        layout->addWidget(box);
        return std::pair{a, b};
    };
    std::tie(oPartoDesde, oPartoHasta) = interval(QStringLiteral("Intervalo de parto"), "oPartoDesde", "oPartoHasta");
    std::tie(oCubDesde, oCubHasta) = interval(QStringLiteral("Intervalo de cubrición"), "oCubDesde", "oCubHasta");
    oProtocolo = new TProtocoloBox(TProtocoloBox::Captions::Calculadora, this);
    layout->addWidget(oProtocolo);

    dateField(oFecha, this);
    dateFieldAccepts(oFecha, oBtnCalcular);
    // Leaving the date runs FechaExit, so a valid date fills every result as soon as the field is
    // left.
    checks().check(oFecha, [this](QWidget*) { return FechaExit(); });
    connect(oBtnCalcular, &QPushButton::clicked, this, &TFrmCalcCubricion::BtnCalcularClick);
}

void TFrmCalcCubricion::FormInitialize()
{
    shell::ASPECTOFORM(this);
    const TCalcRecuerdo& r = recuerdo();
    restorePosition(this, r);
    // With nothing saved the date stays blank and no results are shown.
    if (!r.lGuardado) return;
    oFecha->setText(r.cFecha);
    // The saved text is recalculated only if it still reads as a valid date.
    if (!fechaValida(oFecha).empty()) CalcularDias();
}

bool TFrmCalcCubricion::FechaExit()
{
    if (fechaValida(oFecha).empty()) return false;
    CalcularDias();
    return true;
}

void TFrmCalcCubricion::BtnCalcularClick()
{
    if (fechaValida(oFecha).empty()) {
        // Checks are paused so that moving the focus back into the date does not run its own check
        // and report a second time.
        kit::PauseChecks pause(checks());
        oFecha->setFocus();
        return;
    }
    CalcularDias();
}

void TFrmCalcCubricion::CalcularDias()
{
    const xbase::Date d = fechaValida(oFecha);
    // For a date d the lambing range is d+min to d+max, and the covering range is d−max to d−min,
    // so each pair reads earliest first.
    oPartoDesde->setText(fechaConDia(d.addDays(kGestacionMin)));
    oPartoHasta->setText(fechaConDia(d.addDays(kGestacionMax)));
    oCubDesde->setText(fechaConDia(d.addDays(-kGestacionMax)));
    oCubHasta->setText(fechaConDia(d.addDays(-kGestacionMin)));
    oProtocolo->showDates(d);
}

void TFrmCalcCubricion::done(int r)
{
    // Date and position are stored before the base close runs.
    remember(this, oFecha->text(), recuerdo());
    kit::TForm::done(r);
}

void CALCULADORACUBRICION()
{
    // When MUESTRAFORM returns true no second form is built.
    if (MUESTRAFORM(QStringLiteral("TFrmCalcCubricion"))) return;
    TFrmCalcCubricion form(kit::mainForm());
    kit::execModal(form);
}
