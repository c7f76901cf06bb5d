/*
 * Base dialog for processes that run over one flock's coverings on one date. It builds the flock
 * and date fields. A subclass adds its own rows through addRow and then calls finish to place the
 * buttons and checks. AceptarClick checks the fields, hides the dialog and walks the flock's
 * coverings in ewe order, calling the subclass's Paso on each and counting the ones that return
 * Hecho. It then reports the count, or the error with the count reached. The subclass supplies
 * TestCampos, the texts and Paso.
 */
#include "mating/FrmCubGanFecha.h"

#include "common/EditUtil.h"
#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "mating/Protocolo.h"
#include "shell/Aspecto.h"
#include "shell/Modos.h"
#include "shell/ServerSets.h"
#include "xbase/error.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using mating::blank;

namespace {

// Left edge of every field column.
constexpr int kCampo = 135;

} // namespace

TFrmCubGanFecha::TFrmCubGanFecha(QWidget* parent, const char* className, const QString& caption,
                                 const QString& fechaCaption)
    : kit::TForm(parent)
{
    setObjectName(QLatin1String(className));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    oDataSource = new kit::TCdxDataSource(this);
    oDbfCub = oDataSource->openTable(QStringLiteral("oDbfCub"), QStringLiteral("cubricio.dat"),
                                     QStringLiteral("cubricio.ind"), false);
    // Ewe codes begin with the flock code, so in this order a flock's coverings form one run of
    // keys.
    oDbfCub->setOrder(QStringLiteral("Madre"));

    oLabelGan = new QLabel(QStringLiteral("Ganadería:"), this);
    oLabelGan->setObjectName(QStringLiteral("oLabelGan"));
    oGanaderia = new QLineEdit(this);
    oGanaderia->setObjectName(QStringLiteral("oGanaderia"));
    oGanaderia->setMaxLength(2);
    setUpperCase(oGanaderia);
    // y_ is the row cursor that addRow and finish continue from.
    oLabelGan->move(15, y_ + 3);
    oGanaderia->setGeometry(kCampo, y_, 40, 21);
    oTxtGanaderia = new QLabel(this);
    oTxtGanaderia->setObjectName(QStringLiteral("oTxtGanaderia"));
    // Holds the flock's name, filled in GanaderiaExit when running as server.
    oTxtGanaderia->setGeometry(kCampo + 50, y_ + 3, 185, 17);
    y_ += 26;
    oFecha = new QLineEdit(this);
    oFecha->setObjectName(QStringLiteral("oFecha"));
    oFecha->setMaxLength(10);
    addRow(fechaCaption, oFecha, 75);
}


void TFrmCubGanFecha::addRow(const QString& caption, QWidget* field, int width)
{
    mating::filaDialogo(this, y_, kCampo, caption, field, width);
    // After its place is set: the older date set-up puts its button beside the field.
    if (auto* e = qobject_cast<QLineEdit*>(field); e && e->maxLength() == 10) mating::dateField(e, this);
}

void TFrmCubGanFecha::finish()
{
    y_ += 8;
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setDefault(true);
    oAceptar->setGeometry(190, y_, 80, 25);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(280, y_, 80, 25);
    // The height follows the rows placed, so subclasses with more rows get a taller dialog.
    setFixedSize(375, y_ + 37);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmCubGanFecha::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &QWidget::close);
    // Where nothing but dates follows the flock, Enter in the last one accepts.
    lastDateAccepts(this, oAceptar);
    kit::FieldChecks& c = checks();
    c.skipTowardAlways(oCancelar);
    c.check(oGanaderia, [this](QWidget*) { return GanaderiaExit(); });
    c.check(oFecha, [this](QWidget*) { return FechaExit(); }).skipToward(oGanaderia);
}

void TFrmCubGanFecha::FormInitialize()
{
    shell::ASPECTOFORM(this);
    shell::ASPECTODATOS(this);
    shell::SETMODOEDIT(this);
    if (shell::ESSERVER()) shell::ACTIVARFILTROGANADERIA(this);
    // Checks are paused so that focusing the flock field runs no exit check.
    kit::PauseChecks pause(checks());
    oGanaderia->setFocus(Qt::OtherFocusReason);
}

// Always returns false, so field exits can return its result directly.
bool TFrmCubGanFecha::refuse(const QString& text, QWidget* field)
{
    ERROR(text);
    kit::PauseChecks pause(checks());
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFrmCubGanFecha::GanaderiaExit()
{
    if (!ganaderiaCompleta()) return refuse(QStringLiteral("Ha de indicar la ganadería a cambiar"), oGanaderia);
    if (shell::ESSERVER()) {
        auto* gan = findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanaderia"));
        auto* baja = findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanBaja"));
        // A register that is missing or closed is passed on as a null work area.
        auto area = [](kit::TDbfDataSet* ds) { return ds && ds->isOpen() ? &ds->workArea() : nullptr; };
        oTxtGanaderia->setText(shell::GANSERVER(area(gan), area(baja), oGanaderia->text().trimmed()));
    }
    return true;
}

bool TFrmCubGanFecha::ganaderiaCompleta() const
{
    // A flock is its two letters: one alone would take in every flock that begins with it.
    return oGanaderia->text().trimmed().size() == 2;
}

bool TFrmCubGanFecha::FechaExit()
{
    if (!EDITFECHA(oFecha)) return refuse(fechaIncorrecta(oFecha), oFecha);
    if (blank(oFecha)) return refuse(QStringLiteral("Ha de indicar la fecha a cambiar"), oFecha);
    return true;
}

void TFrmCubGanFecha::AceptarClick()
{
    // An empty flock would take in every flock's coverings.
    if (!ganaderiaCompleta()) return void(refuse(QStringLiteral("Ha de indicar la ganadería a cambiar"), oGanaderia));
    // The date checks run before the subclass's own checks in TestCampos.
    if (!FechaExit() || !TestCampos()) return;
    const QString gan = oGanaderia->text().trimmed();
    // The dialog stays hidden during the walk and is shown again at the end in every case.
    hide();
    ProgressRef proc = PROCESANDO(this, windowTitle(), textoProgreso());
    // The count starts again at 0 on each run.
    nCuenta = 0;
    kit::TDbfDataSet& cub = *oDbfCub;
    bool fallo = false;
    try {
        // A soft seek lands on the flock's first covering. The loop stops at the first ewe outside
        // the flock.
        cub.seek(kit::DbfKey(gan), true);
        while (!cub.eof() && cub.getString(QStringLiteral("Madre")).startsWith(gan)) {
            proc->Avanza();
            // A cancel ends the walk without error, and the count reached is reported.
            if (proc->lCancelar()) break;
            bool movido = false;
            const Resultado r = Paso(movido);
            if (r == Resultado::Parado) {
                fallo = true;
                break;
            }
            if (r == Resultado::Hecho) ++nCuenta;
            // A Paso that moved the cursor has already placed it on the next covering to look at,
            // so no skip is made.
            if (!movido) cub.skip();
        }
    } catch (const xbase::Error&) {
        // An edit left open by the error is cancelled, so the data set returns to browsing.
        if (cub.state() != kit::TDbfDataSet::State::Browse) cub.cancel();
        fallo = true;
    }
    proc->Close();
    // An error is told in one box with the count reached, none included: the coverings were
    // found, and the user must know how many of them were done before it.
    if (fallo) ERROR(QStringList{textoError(), textoResultado(nCuenta)});
    else if (nCuenta > 0) MSGAVISO(textoResultado(nCuenta));
    else ERROR(QStringLiteral("No se encontraron ovejas con las condiciones indicadas"));
    show();
}
