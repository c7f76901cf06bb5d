/*
 * Shows the coverings one at a time in ewe order, on a record screen base that supplies the bars,
 * navigation, look-up and delete. Its own data source opens the covering table. First and Previous
 * are handled here so that coverings with no ewe are never shown. Next and Last are left to the
 * base. Editing goes through CUBEDICION, which checks the registers the dialog needs and then runs
 * the dialog in the viewer's place. MuestraDatos fills the labels again from the cursor.
 */
#include "mating/FrmCubEdit.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Tablas.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "mating/FrmCubEdicion.h"
#include "shell/Aspecto.h"
#include "shell/MakeFiles.h"
#include "shell/Modos.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

namespace FILE_LOCAL {
// Field name of the ewe's code, also the name of the index the viewer browses by.
const QString kMadre = QStringLiteral("Madre");
} // namespace FILE_LOCAL

} // namespace

TFrmCubEdit::TFrmCubEdit(QWidget* parent) : shell::TRecordScreen(parent)
{
    CreateForm();
    DbfCubOpen();
}

void TFrmCubEdit::CreateForm()
{
    setObjectName(QStringLiteral("TFrmCubEdit"));
    setWindowTitle(QStringLiteral("Edición de cubriciones"));
    setProperty("helpTopic", QStringLiteral("Cubriciones, edición"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    using shell::RecordEntry;
    // Own entries come first. The base's navigation entries are added after them, and buildBars
    // places them in the listed order, with "|" as a separator.
    std::vector<RecordEntry> menu{
        {.name = "oMnuOtra", .caption = QStringLiteral("&Otra"), .hint = QStringLiteral("Seleccionar una nueva oveja"),
         .tip = QStringLiteral("Otra madre"), .action = [this] { MnuOtraOveja(); },
         .picture = QStyle::SP_FileDialogContentsView},
        {.name = "oMnuEditar", .caption = QStringLiteral("&Editar"), .hint = QStringLiteral("Modificar los datos mostrados"),
         .tip = QStringLiteral("Editar"), .action = [this] { CUBEDICION(*this); }, .picture = QStyle::SP_FileDialogDetailedView},
        {.name = "oMnuBorrar", .caption = QStringLiteral("&Borrar"), .hint = QStringLiteral("Borrar la cubrición"),
         .tip = QStringLiteral("Borrar la cubrición"), .action = [this] { MnuBorrar(); }, .picture = QStyle::SP_TrashIcon},
        {.name = "oMnuSalir", .caption = QStringLiteral("&Salir"), .hint = QStringLiteral("Abandonar esta opción"),
         .tip = QStringLiteral("Salir"), .action = [this] { MnuSalir(); }, .picture = QStyle::SP_DialogCloseButton},
    };
    for (RecordEntry& e : navigationEntries(QStringLiteral("Cubrición"))) menu.push_back(e);
    QVBoxLayout* layout = buildBars(menu, {"oMnuOtra", "|", "oMnuEditar", "oMnuBorrar", "|", "oTbInicio", "oTbAnterior",
                                           "oTbSiguiente", "oTbFinal", "|", "oMnuSalir"});

    shell::TPanelDatos panel(this);
    auto field = [&](const QString& caption, const char* name) { return panel.campo(caption, name, 140); };
    oPadre = field(QStringLiteral("Macho:"), "oPadre").second;
    oFecha = field(QStringLiteral("Fecha:"), "oFecha").second;
    oTipo = field(QStringLiteral("Tipo:"), "oTipo").second;
    oMadre = field(QStringLiteral("Oveja:"), "oMadre").second;
    auto [lblNota, nota] = field(QStringLiteral("Nota:"), "oNota");
    oNota = nota;
    lblNota->setVisible(shell::USOZOLTA());
    oNota->setVisible(shell::USOZOLTA());
    panel.coloca(layout);

    // Delete removes the shown covering, and Return opens it in the edit dialog.
    bindKey(Qt::Key_Delete, [this] { MnuBorrar(); });
    bindKey(Qt::Key_Return, [this] { CUBEDICION(*this); });
    // The coverings are looked up by code only.
    for (int key : {Qt::Key_F8, Qt::Key_F7, Qt::Key_F12}) unbindKey(key);
    // The look-up reads female codes.
    setLeeAnimal(LEEANIMALHEMBRABOLO);
    setLeeAnimalErrors(false);
}

void TFrmCubEdit::DbfCubOpen()
{
    oDataSource = new kit::TCdxDataSource(this);
    oDbfCub = oDataSource->openTable(QStringLiteral("oDbfCub"), QStringLiteral("cubricio.dat"),
                                     QStringLiteral("cubricio.ind"), false);
    setRecordDataSet(oDbfCub);
}

void TFrmCubEdit::FormInitialize()
{
    TRecordScreen::FormInitialize();
    // The covering appended last: records without a ewe at the end of the file are passed over.
    oDbfCub->setOrder(0);
    oDbfCub->goBottom();
    while (!oDbfCub->eof() && !oDbfCub->bof() && oDbfCub->getString(FILE_LOCAL::kMadre).trimmed().isEmpty()) oDbfCub->skip(-1);
    const bool found = !oDbfCub->eof() && !oDbfCub->bof() && !oDbfCub->getString(FILE_LOCAL::kMadre).trimmed().isEmpty();
    oDbfCub->setOrder(FILE_LOCAL::kMadre);
    // With no covering that has a ewe, the view starts at the first covering in ewe order instead.
    if (!found) moveRecord(shell::RecordMove::First);
    MuestraDatos();
}

bool TFrmCubEdit::moveRecord(shell::RecordMove move)
{
    switch (move) {
    case shell::RecordMove::First:
        // Coverings without a ewe sort before "!": the first covering of a ewe.
        oDbfCub->seek(kit::DbfKey("!"), true);
        return true;
    case shell::RecordMove::Previous: {
        // Past the end there is no previous covering to step back to.
        if (oDbfCub->eof()) return false;
        const auto at = oDbfCub->savePosition();
        oDbfCub->skip(-1);
        // A step onto the start of the file or onto a covering with no ewe is undone, so Previous
        // never leaves the coverings that have a ewe.
        if (oDbfCub->bof() || oDbfCub->getString(FILE_LOCAL::kMadre).trimmed().isEmpty()) {
            oDbfCub->restorePosition(at);
            return false;
        }
        return true;
    }
    case shell::RecordMove::Next:
    case shell::RecordMove::Last: break;
    }
    return TRecordScreen::moveRecord(move);
}

void TFrmCubEdit::seekAnimal(const QString& code)
{
    // The dialog hands back what was typed when no register holds it: completed as any code.
    const QString madre = EXPSIGLA(code);
    const auto at = oDbfCub->savePosition();
    // The code is padded to the 10-character key. On failure, the earlier position is restored so
    // the covering shown does not change.
    if (!oDbfCub->seek(kit::DbfKey(padTo(madre, 10)), false, true)) {
        oDbfCub->restorePosition(at);
        ERROR(QStringLiteral("La oveja indicada no figura en cubrición"));
        return;
    }
    MuestraDatos();
}

void TFrmCubEdit::MuestraDatos()
{
    // Labels go blank when the table is closed or the cursor is off the records.
    const bool none = !oDbfCub->isOpen() || oDbfCub->eof() || oDbfCub->bof();
    auto text = [&](const char* name) { return none ? QString() : oDbfCub->getString(QLatin1String(name)).trimmed(); };
    cCodigo = text("Madre");
    oPadre->setText(text("Padre"));
    oFecha->setText(none ? QString() : DTOC2(oDbfCub->getDate(QStringLiteral("Fecha"))));
    oTipo->setText(CUBTIPO(text("Tipo")));
    oMadre->setText(cCodigo);
    oNota->setText(CUBNOTA(text("Observa")));
}

kit::TForm* TFrmCubEdit::newEditForm() { return new TFrmCubEdicion(this); }

QString TFrmCubEdit::deleteQuestion() const { return QStringLiteral("¿Borrar la oveja mostrada?"); }

int CUBEDICION(TFrmCubEdit& viewer)
{
    // 0 when there is no covering to edit.
    if (!viewer.oDbfCub->isOpen() || viewer.oDbfCub->eof()) return 0;
    // The dialog checks the codes' sex in these registers; the viewer itself needs none of them.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"),
                                      QStringLiteral("Bajas.dat")}) ||
        !shell::makeMissingTables({"OTRAS"}))
        return 0;
    // runEditForm hands back the dialog's result.
    return viewer.runEditForm(new TFrmCubEdicion(&viewer));
}

void MNUCUBEDICION(QWidget* parent)
{
    if (MUESTRAFORM(QStringLiteral("TFrmCubEdit"))) return;
    if (!shell::makeMissingTables({"CUB"})) return;
    auto* form = new TFrmCubEdit(parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
