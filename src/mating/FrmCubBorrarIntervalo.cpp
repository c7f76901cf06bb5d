/*
 * Deletes the coverings of one type between two dates, and of one ram when a ram code prefix is
 * given. The constructor opens the coverings table for writing and four animal tables read-only,
 * which expandeMacho uses for the ram field, and then builds the rows and their exit checks.
 * AceptarClick checks every field again, builds a temporary tag on date, type and ram, scopes it
 * to the period, then deletes the matching coverings under a progress box and reports the count.
 * Scope guards drop the tag and show the dialog again whichever way the walk ends.
 */
#include "mating/FrmCubBorrarIntervalo.h"

#include "common/Codigos.h"
#include "common/EditUtil.h"
#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/RedFile.h"
#include "common/Tablas.h"
#include "common/TempTags.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "mating/Protocolo.h"
#include "shell/Aspecto.h"
#include "shell/MakeFiles.h"
#include "xbase/error.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

using mating::blank;
using mating::dateOf;

namespace {


} // namespace

TFrmCubBorrarIntervalo::TFrmCubBorrarIntervalo(QWidget* parent) : kit::TForm(parent)
{
    setObjectName(QStringLiteral("TFrmCubBorrarIntervalo"));
    setWindowTitle(QStringLiteral("Borrar cubriciones entre fechas"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    oDataSource = new kit::TCdxDataSource(this);
    auto open = [this](const char* member, const char* file, const char* index, bool readOnly) {
        return oDataSource->openTable(QLatin1String(member), QLatin1String(file), QLatin1String(index), readOnly);
    };
    // Opened for writing, because this form deletes coverings.
    oDbfCub = open("oDbfCub", "cubricio.dat", "cubricio.ind", false);
    oDbfGenealo = open("oDbfGenealo", "genealo.dat", "Genealo.ind", true);
    oDbfAuxiliar = open("oDbfAuxiliar", "fundacio.dat", "Fundacio.ind", true);
    oDbfBajas = open("oDbfBajas", "Bajas.dat", "Bajas.ind", true);
    oDbfOtras = open("oDbfOtras", "otras.dat", "otras.ind", true);

    int y = 15;
    auto row = [&](const QString& caption, QWidget* w, const char* name, int width) {
        w->setObjectName(QLatin1String(name));
        mating::filaDialogo(this, y, 130, caption, w, width);
    };
    oDesde = new QLineEdit(this);
    row(QStringLiteral("Cubrición desde:"), oDesde, "oDesde", 75);
    oHasta = new QLineEdit(this);
    row(QStringLiteral("Cubrición hasta:"), oHasta, "oHasta", 75);
    oTipo = new shell::TComboBox(this);
    oTipo->addItems(CUBTIPO());
    oTipo->setCurrentIndex(-1);
    oTipo->installEventFilter(this);
    row(QStringLiteral("Tipo inseminación:"), oTipo, "oTipo", 130);
    oPadre = new QLineEdit(this);
    oPadre->setMaxLength(10);
    setUpperCase(oPadre);
    row(QStringLiteral("Sólo del macho:"), oPadre, "oPadre", 110);
    mating::pieDialogoPeriodo(this, y, 150, oDesde, oHasta, oAceptar, oCancelar);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmCubBorrarIntervalo::AceptarClick);
    // reject ends the modal run started by MNUCUBBORRARINTERVALO.
    connect(oCancelar, &QPushButton::clicked, this, [this] { reject(); });

    kit::FieldChecks& c = checks();
    c.skipTowardAlways(oCancelar);
    c.check(oDesde, [this](QWidget*) { return DesdeExit(); });
    c.check(oHasta, [this](QWidget*) { return HastaExit(); }).skipToward(oDesde);
    c.check(oTipo, [this](QWidget*) { return TipoExit(); });
    c.check(oPadre, [this](QWidget*) { return PadreExit(); });
}

void TFrmCubBorrarIntervalo::FormInitialize()
{
    shell::ASPECTOFORM(this);
    LEEANIMALMACHOBOLO(oPadre);
    shell::ASPECTODATOS(this);
    shell::SETMODOEDIT(this);
    oDiasCubricion.New(oDesde, oHasta);
    // Checks are paused while the first focus is set, so no exit check fires during the move.
    kit::PauseChecks pause(checks());
    oDesde->setFocus(Qt::OtherFocusReason);
}

bool TFrmCubBorrarIntervalo::refuse(const QString& text, QWidget* field)
{
    ERROR(text);
    // Paused so that moving the focus back does not run the exit check of the field being left,
    // which would chain a second refusal onto the first.
    kit::PauseChecks pause(checks());
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFrmCubBorrarIntervalo::DesdeExit()
{
    if (!EDITFECHA(oDesde)) return refuse(fechaIncorrecta(oDesde), oDesde);
    // Unlike the father assignment, both ends of the period are required here.
    if (blank(oDesde)) return refuse(QStringLiteral("Ha de indicar la fecha de inicio de cubrición"), oDesde);
    oDiasCubricion.Test();
    return true;
}

bool TFrmCubBorrarIntervalo::HastaExit()
{
    if (!EDITFECHA(oHasta)) return refuse(fechaIncorrecta(oHasta), oHasta);
    if (blank(oHasta))
        return refuse(QStringLiteral("Ha de indicar la fecha de finalización de la cubrición"), oHasta);
    oDiasCubricion.Test();
    return true;
}

bool TFrmCubBorrarIntervalo::TipoExit()
{
    return oTipo->currentIndex() >= 0 || refuse(QStringLiteral("Ha de indicar el tipo de cubrición"), oTipo);
}

bool TFrmCubBorrarIntervalo::PadreExit()
{
    // A blank ram means coverings by every ram.
    if (blank(oPadre)) return true;
    // Whatever expandeMacho finds, the exit returns true, so the focus is never held on the ram
    // field.
    expandeMacho(oPadre, oDbfGenealo, oDbfAuxiliar, oDbfBajas, oDbfOtras);
    return true;
}

bool TFrmCubBorrarIntervalo::TipoChar(int key)
{
    return chooseAndMoveOn(oTipo, mating::tipoPorTecla(key));
}

bool TFrmCubBorrarIntervalo::eventFilter(QObject* watched, QEvent* event)
{
    return TipoChar(plainKey(oTipo, watched, event)) || kit::TForm::eventFilter(watched, event);
}

void TFrmCubBorrarIntervalo::AceptarClick()
{
    // Every check is run again here, because a field never entered never ran its exit check.
    if (!EDITFECHA(oDesde)) return void(refuse(fechaIncorrecta(oDesde), oDesde));
    if (blank(oDesde)) return void(refuse(QStringLiteral("Ha de indicar la fecha de inicio de cubrición"), oDesde));
    if (!EDITFECHA(oHasta)) return void(refuse(fechaIncorrecta(oHasta), oHasta));
    if (blank(oHasta))
        return void(refuse(QStringLiteral("Ha de indicar la fecha de finalización de la cubrición"), oHasta));
    if (dateOf(oHasta) < dateOf(oDesde))
        return void(refuse(QStringLiteral("La fecha final no puede ser anterior a la inicial"), oDesde));
    if (!TipoExit()) return;
    // The typed code is expanded before it is used as a prefix.
    if (!blank(oPadre)) oPadre->setText(EXPSIGLA(oPadre->text()));
    const QString tipo = oTipo->currentText().left(1);
    // Used as a prefix: "AB" matches the rams "AB1" and "AB203". A blank value matches every ram.
    const QString padre = oPadre->text().trimmed();

    kit::TDbfDataSet& cub = *oDbfCub;
    {
        NoticeRef aviso = AVISO(QStringLiteral("Creando índice temporal"));
        // The key begins with the dtos() text of the date, which is what the scope set next
        // bounds. The type and the ram are still tested record by record.
        ADDTEMPTAG(cub, QStringLiteral("Fecha"), QStringLiteral("dtos( Fecha) + Tipo + Padre"), QStringLiteral("~Tmq"));
        ARESTORE(aviso);
    }
    cub.setScope(kit::DbfKey(QString::fromStdString(dateOf(oDesde).dtos())),
                 kit::DbfKey(QString::fromStdString(dateOf(oHasta).dtos())));
    // Out of sight while it runs, hidden as a plain widget: a dialog's own hide would end the
    // modal run of its launcher, and the dialog would not come back for the next deletion.
    QWidget::setVisible(false);
    // Back on screen however the run ends: hidden, it would still hold the program modal.
    const auto reshow = qScopeGuard([this] { show(); });
    // The temporary tag goes however the walk ends.
    const auto sinTag = qScopeGuard([&cub] {
        // An error while dropping the tag is swallowed, so the guard never throws while it
        // unwinds.
        try {
            cub.clearScope();
            DROPTEMPTAGS(cub);
        } catch (const xbase::Error&) {
        }
    });
    ProgressRef proc = PROCESANDO(this, windowTitle(), QStringLiteral("Borrando cubriciones"));
    nBorradas = 0;
    bool fallo = false;
    try {
        cub.goTop();
        while (!cub.eof()) {
            proc->Avanza();
            // A cancel in the progress box stops the walk but is not a failure: the count reached
            // is reported as a normal result.
            if (proc->lCancelar()) break;
            if (cub.getString(QStringLiteral("Tipo")).trimmed() == tipo &&
                (padre.isEmpty() || cub.getString(QStringLiteral("Padre")).startsWith(padre))) {
                // A covering another user holds is waited for; when the user gives up the run
                // stops there rather than pass it over unsaid.
                if (!redRecord([&cub] { return cub.deleteRecord(); })) {
                    fallo = true;
                    break;
                }
                ++nBorradas;
            }
            cub.skip();
        }
    } catch (const xbase::Error&) {
        fallo = true;
    }
    // Closed before the message box, so the box is not shown behind the progress window.
    proc->Close();
    // An error is told in one box with the count reached.
    const QString borradas = QStringLiteral("Borradas ") + NTRIM(nBorradas) + QStringLiteral(" cubriciones");
    // For example, a failure after 4 deletions shows "Error borrando cubriciones" together with
    // "Borradas 4 cubriciones".
    if (fallo) ERROR(QStringList{QStringLiteral("Error borrando cubriciones"), borradas});
    else if (nBorradas > 0) MSGAVISO(borradas);
    else ERROR(QStringLiteral("No se encontraron cubriciones con las condiciones indicadas"));
}

void MNUCUBBORRARINTERVALO(QWidget* parent)
{
    // Without the animal registers nothing opens, because the ram field is expanded against those
    // tables.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"),
                                      QStringLiteral("Bajas.dat")}))
        return;
    if (!shell::makeMissingTables({"CUB", "OTRAS"})) return;
    // On the stack: execModal blocks until Cancelar rejects the dialog, so several deletions can
    // be run one after another.
    TFrmCubBorrarIntervalo form(parent);
    kit::execModal(form);
}
