/*
 * Implements the record screen that browses and edits the treatment table one record at a time in
 * the Identific order. The constructor builds the bars, the data panel and the keys, then opens
 * the tables and makes current the last appended treatment that has an animal. moveRecord keeps
 * the browse off records without an animal, and SeekTratamiento finds an animal's treatment by
 * date and text. The edit form works on the same tables through datosEdicion. tratamientosForm
 * reuses an open screen or makes one once the registers and tables are there.
 */
#include "lambing/FrmNacTratamientos.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "lambing/FrmTratamientoEdit.h"
#include "register/FrmGenOvejas.h"
#include "shell/Aspecto.h"
#include "shell/FileCampos.h"
#include "shell/MakeFiles.h"
#include "xbase/error.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kIdent = QStringLiteral("Ident");
const QString kFecha = QStringLiteral("Fecha");

// A four-character hour such as "0930" shows as "09:30"; any other length is shown trimmed, as
// stored.
QString horaTexto(const QString& hora)
{
    const QString h = hora.trimmed();
    return h.size() == 4 ? h.left(2) + u':' + h.mid(2) : h;
}

} // namespace

TFrmNacTratamientos::TFrmNacTratamientos(QWidget* parent) : shell::TRecordScreen(parent)
{
    CreateForm();
    DbfTratOpen();
}

void TFrmNacTratamientos::CreateForm()
{
    setObjectName(QStringLiteral("TFrmNacTratamientos"));
    setWindowTitle(QStringLiteral("Edición de tratamientos"));
    setProperty("helpTopic", QStringLiteral("Tratamientos en nacimientos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    using shell::RecordEntry;
    std::vector<RecordEntry> menu{
        {.name = "oMnuOtra", .caption = QStringLiteral("&Otro"), .hint = QStringLiteral("Seleccionar una nueva oveja"),
         .tip = QStringLiteral("Otra oveja"), .action = [this] { MnuOtraOveja(); },
         .picture = QStyle::SP_FileDialogContentsView},
        {.name = "oMnuEditar", .caption = QStringLiteral("&Editar"),
         .hint = QStringLiteral("Modifica los datos del tratamiento"), .tip = QStringLiteral("Editar"),
         .action = [this] { MnuEditar(); }, .picture = QStyle::SP_FileDialogDetailedView},
        {.name = "oMnuAlta", .caption = QStringLiteral("&Alta"), .hint = QStringLiteral("Añade un tratamiento a una oveja"),
         .tip = QStringLiteral("Alta"), .action = [this] { MnuAlta(); }, .picture = QStyle::SP_FileDialogNewFolder},
        {.name = "oMnuBaja", .caption = QStringLiteral("&Baja"),
         .hint = QStringLiteral("Elimina los datos del tratamiento mostrado"), .tip = QStringLiteral("Baja"),
         .action = [this] { MnuBorrar(); }, .picture = QStyle::SP_TrashIcon},
        {.name = "oMnuGenealo", .caption = QStringLiteral("&Genealogías"),
         .hint = QStringLiteral("Muestra los datos de inscripción de la oveja"), .tip = QStringLiteral("Genealogías"),
         .action = [this] { MnuGenealo(); }, .picture = QStyle::SP_DirHomeIcon},
        {.name = "oMnuSalir", .caption = QStringLiteral("&Salir"), .hint = QStringLiteral("Abandonar esta opción"),
         .tip = QStringLiteral("Salir"), .action = [this] { MnuSalir(); }, .picture = QStyle::SP_DialogCloseButton},
    };
    // The navigation entries are appended so buildBars can place the oTb names of the order list
    // among the screen's own entries.
    for (RecordEntry& e : navigationEntries(QStringLiteral("Oveja"))) menu.push_back(e);
    QVBoxLayout* layout =
        buildBars(menu, {"oMnuOtra", "|", "oMnuEditar", "oMnuAlta", "oMnuBaja", "|", "oTbInicio", "oTbAnterior",
                         "oTbSiguiente", "oTbFinal", "|", "oMnuGenealo", "|", "oMnuSalir"});

    shell::TPanelDatos panel(this);
    QWidget* body = panel.oPanel;
    QGridLayout* grid = panel.oGrid;
    // Each data label is marked with the dataField property and given a minimum width at its grid
    // cell; the captions beside them are plain labels.
    auto data = [&](const char* name, int row, int column, int width) {
        auto* l = new QLabel(body);
        l->setObjectName(QLatin1String(name));
        l->setProperty("dataField", true);
        l->setMinimumWidth(width);
        grid->addWidget(l, row, column);
        return l;
    };
    grid->addWidget(new QLabel(QStringLiteral("Código de oveja:"), body), 0, 0);
    oOveja = data("oOveja", 0, 1, 110);
    grid->addWidget(new QLabel(QStringLiteral("Fecha tratamiento:"), body), 1, 0);
    oFecha = data("oFecha", 1, 1, 110);
    oHora = data("oHora", 1, 2, 50);
    grid->addWidget(new QLabel(QStringLiteral("Tratamiento:"), body), 2, 0);
    oTratamiento = data("oTratamiento", 2, 1, 180);
    // Column 3 takes the spare width, so the data columns keep their sizes.
    grid->setColumnStretch(3, 1);
    panel.coloca(layout);

    bindKey(Qt::Key_Insert, [this] { MnuAlta(); });
    bindKey(Qt::Key_Delete, [this] { MnuBorrar(); });
    bindKey(Qt::Key_Return, [this] { MnuEditar(); });
    for (int key : {Qt::Key_F8, Qt::Key_F7, Qt::Key_F12}) unbindKey(key);
    setLeeAnimalErrors(false);
}

void TFrmNacTratamientos::DbfTratOpen()
{
    oDataSource = new kit::TCdxDataSource(this);
    auto open = [this](const char* member, const char* file, const char* index, bool readOnly) {
        return oDataSource->openTable(QLatin1String(member), QLatin1String(file), QLatin1String(index), readOnly);
    };
    // Only tratamie.dat and otras.dat are opened for writing; the other registers are read only.
    oDbfTrat = open("oDbfTrat", "tratamie.dat", "Tratamie.ind", false);
    oDbfTrat->lReuseDel = true;
    oDbfGenealo = open("oDbfGenealo", "genealo.dat", "Genealo.ind", true);
    oDbfAuxiliar = open("oDbfAuxiliar", "fundacio.dat", "Fundacio.ind", true);
    oDbfBajas = open("oDbfBajas", "Bajas.dat", "Bajas.ind", true);
    // Written when a leaving treatment gives a non-registered ewe her leaving date.
    oDbfOtras = open("oDbfOtras", "otras.dat", "Otras.ind", false);
    setRecordDataSet(oDbfTrat);
    FILECAMPOS("TRAT", *oDbfTrat);
    // The treatment appended last: records without an animal at the end of the file are passed over.
    oDbfTrat->setOrder(0);
    oDbfTrat->goBottom();
    while (!oDbfTrat->eof() && !oDbfTrat->bof() && oDbfTrat->getString(kIdent).trimmed().isEmpty()) oDbfTrat->skip(-1);
    // When a record with an animal remains, it stays current after the switch to the Identific
    // order; only when none is left does the browse go to its first treatment.
    const bool found = !oDbfTrat->eof() && !oDbfTrat->bof();
    oDbfTrat->setOrder(QStringLiteral("Identific"));
    if (!found) moveRecord(shell::RecordMove::First);
}

void TFrmNacTratamientos::FormInitialize()
{
    TRecordScreen::FormInitialize();
    ShowDatos();
}

void TFrmNacTratamientos::ShowDatos()
{
    // With no table open or no current record every label is emptied; Hora is read only when the
    // table has that field.
    const bool none = !oDbfTrat->isOpen() || oDbfTrat->eof() || oDbfTrat->bof();
    oOveja->setText(none ? QString() : oDbfTrat->getString(kIdent).trimmed());
    oFecha->setText(none ? QString() : DTOC2(oDbfTrat->getDate(kFecha)));
    oHora->setText(none || !oDbfTrat->hasField(QStringLiteral("Hora"))
                       ? QString()
                       : horaTexto(oDbfTrat->getString(QStringLiteral("Hora"))));
    oTratamiento->setText(none ? QString() : oDbfTrat->getString(QStringLiteral("Tratamien")).trimmed());
}

bool TFrmNacTratamientos::moveRecord(shell::RecordMove move)
{
    switch (move) {
    case shell::RecordMove::First:
        // Treatments without an animal sort before "!".
        oDbfTrat->seek(kit::DbfKey("!"), true);
        return true;
    case shell::RecordMove::Previous: {
        // At end of file there is no current record to step back from.
        if (oDbfTrat->eof()) return false;
        const auto at = oDbfTrat->savePosition();
        oDbfTrat->skip(-1);
        // A step back onto the start of the file or onto a record without an animal is undone, so
        // the browse stops at the first treatment with an animal.
        if (oDbfTrat->bof() || oDbfTrat->getString(kIdent).trimmed().isEmpty()) {
            oDbfTrat->restorePosition(at);
            return false;
        }
        return true;
    }
    case shell::RecordMove::Next:
    // Next and Last go to the base screen unchanged.
    case shell::RecordMove::Last: break;
    }
    return TRecordScreen::moveRecord(move);
}

bool TFrmNacTratamientos::SeekTratamiento(const QString& codigo, xbase::Date fecha, const QString& texto)
{
    // The expanded code is padded to 10 so it equals the stored Ident the loop below compares;
    // every failed search restores the position saved here.
    const QString key = padTo(EXPSIGLA(codigo), 10);
    const auto at = oDbfTrat->savePosition();
    oDbfTrat->setOrder(QStringLiteral("Identific"));
    if (fecha.empty()) {
        // The latest date, then its first record.
        if (!oDbfTrat->seek(kit::DbfKey(key), false, true)) {
            oDbfTrat->restorePosition(at);
            return false;
        }
        fecha = oDbfTrat->getDate(kFecha);
    }
    // The key is the padded code followed by the date's dtos text, such as 20240315.
    const QString prefix = key + QString::fromStdString(fecha.dtos());
    // The prefix seek lands on the first record of that animal and day.
    if (!oDbfTrat->seek(kit::DbfKey(prefix))) {
        oDbfTrat->restorePosition(at);
        return false;
    }
    // With no text, the day's first record is the answer.
    if (texto.trimmed().isEmpty()) return true;
    const std::string wanted = GETTEXTO(texto.trimmed());
    // Walks the day's records comparing the stored treatment with the text in GETTEXTO's form; the
    // first match stays current.
    for (; !oDbfTrat->eof() && oDbfTrat->getString(kIdent) == key && oDbfTrat->getDate(kFecha) == fecha; oDbfTrat->skip())
        if (storedTreatment(*oDbfTrat) == wanted)
            return true;
    oDbfTrat->restorePosition(at);
    return false;
}

void TFrmNacTratamientos::seekAnimal(const QString& code)
{
    // When a treatment is found it is shown; otherwise the registers decide which of the two
    // messages is given.
    if (SeekTratamiento(code)) {
        ShowDatos();
        return;
    }
    const QString codigo = EXPSIGLA(code);
    bool known = false;
    const std::pair<kit::TDbfDataSet*, const char*> registers[] = {
        {oDbfGenealo, "Identific"}, {oDbfAuxiliar, "Codigo"}, {oDbfBajas, "Identific"}};
    // known short-circuits, so each later register is opened and searched only when the earlier
    // ones lack the code.
    for (const auto& [ds, tag] : registers)
        known = known || (openArea(ds) && TDbfLookup(*ds).find(tag, tag, codigo, 10));
    // otras.dat is searched only when lCruce is set.
    if (!known && kit::AppData().lCruce() && openArea(oDbfOtras))
        known = TDbfLookup(*oDbfOtras).find("Identific", "Identific", codigo, 10);
    ERROR(known ? QStringLiteral("La oveja indicada no figura con tratamientos")
                : QStringLiteral("La oveja indicada no figura en los datos de esta ganadería"));
}

TratamientoEditDatos TFrmNacTratamientos::datosEdicion()
{
    // The edit form gets this screen, its tables and a callback to ShowDatos that refreshes the
    // labels.
    return {this, oDbfTrat, oDbfGenealo, oDbfAuxiliar, oDbfBajas, oDbfOtras, [this] { ShowDatos(); }};
}

// The base screen's edit passes false as the form's second argument, as TRATEDIT does with editing
// true.
kit::TForm* TFrmNacTratamientos::newEditForm() { return new TFrmTratamientoEdit(datosEdicion(), false); }

QString TFrmNacTratamientos::deleteQuestion() const { return QStringLiteral("¿Borrar el tratamiento?"); }

// Alta is TRATEDIT with editing false, so the form gets true as its second argument.
void TFrmNacTratamientos::MnuAlta() { TRATEDIT(*this, false); }

void TFrmNacTratamientos::MnuGenealo()
{
    // Nothing happens while no animal is shown; otherwise her register screen opens with
    // kTratamientos.
    if (!oOveja->text().isEmpty()) MNUGENOVEJAS(oOveja->text(), TFrmGenOvejas::kTratamientos);
}

int TRATEDIT(TFrmNacTratamientos& browse, bool editing)
{
    // Editing needs an open table that is not at end of file; otherwise 0 comes back and no form
    // is made.
    if (editing && (!browse.oDbfTrat->isOpen() || browse.oDbfTrat->eof())) return 0;
    // The second argument is true for a new treatment; runEditForm's result is returned as it
    // comes.
    return browse.runEditForm(new TFrmTratamientoEdit(browse.datosEdicion(), !editing));
}

TFrmNacTratamientos* tratamientosForm(QWidget* parent)
{
    // An open screen of this class is returned as it stands, with no checks and no new tables.
    if (auto* open = qobject_cast<TFrmNacTratamientos*>(GETFORM(QStringLiteral("TFrmNacTratamientos")))) return open;
    // Without the three association registers, or when TRAT or OTRAS cannot be made, no screen is
    // made and nullptr comes back.
    if (!associationRegistersPresent(
            {QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("Bajas.dat")}))
        return nullptr;
    if (!shell::makeMissingTables({"TRAT", "OTRAS"})) return nullptr;
    try {
        auto* form = new TFrmNacTratamientos(parent);
        // Deleted on close, so the next call after closing makes a new screen.
        form->setAttribute(Qt::WA_DeleteOnClose);
        return form;
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
        return nullptr;
    }
}

void MNUNACTRATAMIENTOS(QWidget* parent)
{
    // When MUESTRAFORM returns true, no new screen is made.
    if (MUESTRAFORM(QStringLiteral("TFrmNacTratamientos"))) return;
    if (TFrmNacTratamientos* form = tratamientosForm(parent)) form->show();
}

bool showTreatments(QWidget* owner, const QString& codigo, xbase::Date fecha, const QString& tratamiento)
{
    TFrmNacTratamientos* form = tratamientosForm(owner);
    if (!form) return false;
    // The screen is shown whether the search succeeds or not; a failed search keeps the record
    // current before it, and the return value tells which happened.
    const bool found = form->SeekTratamiento(codigo, fecha, tratamiento);
    form->ShowDatos();
    form->show();
    form->raise();
    form->activateWindow();
    return found;
}
