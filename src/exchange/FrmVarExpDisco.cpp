/*
 * Base form for disk exports. Two date fields choose a range of lambing dates, and Aceptar hands
 * the backup drive's folder and that range to the subclass's Copiar. The constructor proposes a
 * range from the first day of the month ninety days back up to today. Per-field checks keep both
 * dates valid and the end no earlier than the start. escribeEnSuSitio stages the outputs beside
 * their final names and commits them together, and copiarPartos fills one births table. Engine
 * errors travel up to AceptarClick, which reports them and closes the form.
 */
#include "exchange/FrmVarExpDisco.h"
#include "common/TableMessages.h"

#include "common/FechaCtrl.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "exchange/FicherosIntercambio.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "kit/FileBeside.h"
#include "kit/ShownPath.h"
#include "kit/MsgForms.h"
#include "shell/Aspecto.h"
#include "shell/VarBackup.h"
#include "kit/Settings.h"
#include "xbase/dbf.h"
#include "xbase/error.h"
#include "xbase/workarea.h"

#include <QDir>
#include <QLabel>
#include <QScopeGuard>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <vector>

namespace {

namespace FILE_LOCAL {
// The proposed range begins on the first day of the month three months back.
constexpr int kDiasAtras = 90;
} // namespace FILE_LOCAL

// The label takes the edit's name plus "Texto" and sits 2 pixels lower to line up with the edit's
// text. At most ten characters are accepted.
QLineEdit* fechaEdit(QWidget* form, const QString& label, const QString& name, int y)
{
    auto* l = new QLabel(label, form);
    l->setObjectName(name + QStringLiteral("Texto"));
    l->setGeometry(60, y + 2, 190, 20);
    auto* e = new QLineEdit(form);
    e->setObjectName(name);
    e->setGeometry(260, y, 90, 22);
    e->setMaxLength(10);
    return e;
}

// Empty: the message given; bad: "Fecha incorrecta".
bool fechaExit(QLineEdit* edit)
{
    // Text that is not a date fails EDITFECHA. Text that passes but parses to an empty date is
    // caught next, so a blank field gets its own message.
    if (!EDITFECHA(edit)) {
        ERROR(fechaIncorrecta(edit));
        return false;
    }
    if (kit::textToDate(edit->text()).empty()) {
        ERROR(QStringLiteral("La fecha no puede quedar en blanco"));
        return false;
    }
    return true;
}

} // namespace

TFrmVarExpDisco::TFrmVarExpDisco(QWidget* parent, const QString& objectName, const QString& caption)
    : TForm(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setFixedSize(500, 300);
    oDesde = fechaEdit(this, QStringLiteral("Desde la fecha de parto:"), QStringLiteral("oDesde"), 80);
    oHasta = fechaEdit(this, QStringLiteral("Hasta la fecha de parto:"), QStringLiteral("oHasta"), 120);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(300, 260, 90, 28);
    oAceptar->setDefault(true);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(400, 260, 90, 28);
    GETFECHA(oDesde, oAceptar);
    GETFECHA(oHasta, oAceptar);
    // Example: if today is the 15th of May, ninety days back is the 14th of February, so the
    // proposed start is the 1st of February.
    const xbase::Date atras = kit::today().addDays(-FILE_LOCAL::kDiasAtras);
    oDesde->setText(kit::dateToText(xbase::Date::fromYmd(atras.year(), atras.month(), 1)));
    oHasta->setText(kit::dateToText(kit::today()));
    checks().skipTowardAlways(oCancelar);
    checks().check(oDesde, [this](QWidget*) { return DesdeExit(); });
    checks().check(oHasta, [this](QWidget*) { return HastaExit(); }).skipToward(oDesde);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmVarExpDisco::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, [this] { close(); });
}

void TFrmVarExpDisco::FormInitialize()
{
    kit::centerOnScreen(this);
    shell::ASPECTOFORM(this);
}

bool TFrmVarExpDisco::DesdeExit() { return fechaExit(oDesde); }

bool TFrmVarExpDisco::HastaExit()
{
    if (!fechaExit(oHasta)) return false;
    // Compares the parsed dates, not the texts.
    if (kit::textToDate(oHasta->text()) < kit::textToDate(oDesde->text())) {
        ERROR(QStringLiteral("La fecha final no puede ser anterior a la inicial"));
        return false;
    }
    return true;
}

void TFrmVarExpDisco::AceptarClick()
{
    // Hidden first so that the insert-disk prompt stands alone. That prompt appears only when the
    // backup target is a device, and cancelling it skips the copy.
    hide();
    if (!shell::unidadBackupIsDevice() ||
        MSGACEPTARCANCELAR(QStringLiteral("Inserte el disco donde grabar los datos en la unidad ") +
                           shell::unidadBackupShown() + QStringLiteral(" y pulse Aceptar"))) {
        try {
            // Only xbase::Error is caught. The form closes after the copy, after a reported error
            // and after a cancelled prompt.
            Copiar(shell::unidadBackupFolder(), kit::textToDate(oDesde->text()), kit::textToDate(oHasta->text()));
        } catch (const xbase::Error& e) {
            common::sayTableError(e);
        }
    }
    close();
}

void TFrmVarExpDisco::escribeEnSuSitio(const QString& carpeta, const QStringList& nombres,
                                       const std::function<void(const QStringList& rutas)>& escribe)
{
    // Each name gets a FileBeside for its final path, and `escribe` receives the staged paths in
    // the order of `nombres`. If a FileBeside cannot be made, the method throws before anything is
    // written.
    std::vector<std::unique_ptr<kit::FileBeside>> nuevos;
    QStringList rutas;
    for (const QString& nombre : nombres) {
        const QString destino = kit::localPath(carpeta + nombre);
        nuevos.push_back(std::make_unique<kit::FileBeside>(destino));
        if (!nuevos.back()->ok())
            throw xbase::Error((QStringLiteral("Error al crear el fichero: ") + kit::shownPath(destino)).toStdString());
        rutas << nuevos.back()->path();
    }
    try {
        escribe(rutas);
    } catch (const xbase::Error& e) {
        // The error text is passed through each FileBeside's told before being rethrown, so the
        // message refers to the drive's files. Nothing is committed after a failure.
        QString texto = common::tableErrorText(e);
        for (const auto& nuevo : nuevos) texto = nuevo->told(texto);
        throw xbase::Error(texto.toStdString());
    }
    // Both tables or neither: the reader of the disk takes them as one delivery.
    std::vector<kit::FileBeside*> todos;
    for (const auto& nuevo : nuevos) todos.push_back(nuevo.get());
    QString guardado;
    // On failure the message names the first target, with `guardado` on a second line when
    // commitTogether filled it.
    if (!kit::commitTogether(todos, &guardado)) {
        QString texto = QStringLiteral("Error al crear el fichero: ") + kit::shownPath(nuevos.front()->target());
        if (!guardado.isEmpty()) texto += QLatin1Char('\n') + guardado;
        throw xbase::Error(texto.toStdString());
    }
}

void TFrmVarExpDisco::copiarPartos(const QString& fichero, xbase::Date desde, xbase::Date hasta, const QString& aviso)
{
    NoticeRef notice = AVISO(aviso);
    const auto cerrar = qScopeGuard([&notice] { ARESTORE(notice); });
    // The seek uses the date's DTOS text, so the table is walked in lambing-date order. A soft
    // seek to `desde` lands on the first birth on or after it.
    auto partos = exchange::openCatalogTable("PARTO", true);
    // Same structure: the records go across as stored.
    auto out = xbase::DbfTable::create(fichero.toStdString(), partos->fields(), true);
    const int fFecha = partos->fieldIndexOrThrow("FechaParto");
    // Births without a lambing date have keys of blanks, below "!".
    for (partos->seek(desde.empty() ? std::string("!") : desde.dtos(), true); !partos->eof(); partos->skip()) {
        // Stops at the first lambing after `hasta`. An empty `hasta` copies to the end of the
        // table.
        if (!hasta.empty() && partos->getDate(fFecha) > hasta) break;
        out->appendRecord(partos->recordData());
    }
    // Closes the table at its staged path. Committing it into place is left to the caller.
    out->close();
}
