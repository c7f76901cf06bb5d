/*
 * The lambing browse: it opens the births table through its own CDX data source and shows one
 * record at a time in read-only labels. It moves either in provisional-number order or mother by
 * mother, and it can be fixed on one mother. Two fields are the shared state that every move,
 * search and delete reads: cCodigo is the fixed mother and lNumProv is the current order.
 * setNumberOrder and setMotherOrder reset that state whenever a new search starts. Mother-wise
 * moves all rest on GetPartosMadre, and a failed move restores the saved position. The launchers
 * at the end open the edit and twin windows, read the record again afterwards, and reuse an open
 * browse.
 */
#include "lambing/FrmNacEditar.h"

#include "common/Codigos.h"
#include "kit/DateText.h"
#include "common/DbfLookup.h"
#include "common/FrmLeeAnimal.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "common/Tablas.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "lambing/FrmLeeNumProv.h"
#include "lambing/FrmNacEditarEdit.h"
#include "lambing/FrmNacEditarMellizos.h"
#include "lambing/Nacimientos.h"
#include "register/FrmGenOvejas.h"
#include "shell/Aspecto.h"
#include "shell/FileCampos.h"
#include "shell/MakeFiles.h"
#include "xbase/error.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// Used both as the index tag name (setOrder) and as the field name (getString).
const QString kMadre = QStringLiteral("Madre");
namespace FILE_LOCAL {
// Like kMadre, this is both the provisional-number index tag and its field.
const QString kNumProv = QStringLiteral("NumProv");
} // namespace FILE_LOCAL
// These titles are set together with the order, so the caption always shows which order is in
// force.
const QString kTituloCordero = QStringLiteral("Editar nacimientos por cordero");
const QString kTituloMadre = QStringLiteral("Editar nacimientos por madre");

} // namespace

// The widgets come first, then the table opens; an xbase::Error thrown here is caught by
// MNUNACEDITAR around the construction.
TFrmNacEditar::TFrmNacEditar(QWidget* parent) : shell::TRecordScreen(parent)
{
    CreateForm();
    DbfPartoOpen();
}

void TFrmNacEditar::CreateForm()
{
    setObjectName(QStringLiteral("TFrmNacEditar"));
    setWindowTitle(QStringLiteral("Editar nacimientos"));
    setProperty("helpTopic", QStringLiteral("Edición de nacimientos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    using shell::RecordEntry;
    // Turns a member-function pointer into an action that captures this, so each entry runs on
    // this browse.
    auto entry = [this](const char* name, const char* caption, const char* tip, void (TFrmNacEditar::*run)(),
                        QStyle::StandardPixmap picture) {
        return RecordEntry{.name = name, .caption = QString::fromUtf8(caption), .tip = QString::fromUtf8(tip),
                           .action = [this, run] { (this->*run)(); }, .picture = picture};
    };
    // Toolbar buttons are entries with an empty caption: only a tip and an icon.
    auto button = [&](const char* name, const char* tip, void (TFrmNacEditar::*run)(), QStyle::StandardPixmap picture) {
        return entry(name, "", tip, run, picture);
    };
    const std::vector<RecordEntry> menu{
        {.name = "oMnuOtro",
         .caption = QStringLiteral("&Otro"),
         .items = {entry("oMnuOtroNumProv", "Por &cordero", "Otro cordero", &TFrmNacEditar::MnuOtroNumProv,
                         QStyle::SP_FileDialogContentsView),
                   entry("oMnuOtraOveja", "Por &madre", "Otra madre", &TFrmNacEditar::MnuOtraOveja,
                         QStyle::SP_FileDialogInfoView)}},
        entry("oMnuEditar", "&Editar", "Modificar los datos", &TFrmNacEditar::TbEditar, QStyle::SP_FileDialogDetailedView),
        entry("oMnuBorrar", "&Borrar", "Borrar el parto", &TFrmNacEditar::MnuBorrar, QStyle::SP_TrashIcon),
        entry("oMnuMellizos", "&Mellizos", "", &TFrmNacEditar::MnuMellizos, QStyle::SP_FileIcon),
        entry("oMnuPartos", "&Partos", "Parrtos", &TFrmNacEditar::MnuPartos, QStyle::SP_FileDialogListView),
        entry("oMnuGenealo", "&Genealogías", "Genealogías", &TFrmNacEditar::MnuGenealo, QStyle::SP_DirHomeIcon),
        entry("oMnuSalir", "&Salir", "Salir", &TFrmNacEditar::MnuSalir, QStyle::SP_DialogCloseButton),
        button("oTbInicio", "Parto inicial", &TFrmNacEditar::MnuInicio, QStyle::SP_MediaSkipBackward),
        button("oTbAnterior", "Parto anterior", &TFrmNacEditar::MnuAnterior, QStyle::SP_MediaSeekBackward),
        button("oTbSiguiente", "Parto siguiente", &TFrmNacEditar::MnuSiguiente, QStyle::SP_MediaSeekForward),
        button("oTbFinal", "Parto final", &TFrmNacEditar::MnuFinal, QStyle::SP_MediaSkipForward),
    };
    QVBoxLayout* layout =
        buildBars(menu, {"oMnuOtroNumProv", "oMnuOtraOveja", "|", "oMnuEditar", "oMnuBorrar", "|", "oTbInicio",
                         "oTbAnterior", "oTbSiguiente", "oTbFinal", "|", "oMnuPartos", "oMnuGenealo", "|", "oMnuSalir"});
    // Keeps the bars made by buildBars so that other code can disable entries through oMenu1 and
    // oToolBar1.
    oMenu1 = oMenu;
    oToolBar1 = oToolBar;

    shell::TPanelDatos panel(this);
    QWidget* body = panel.oPanel;
    // campo returns a pair; only the data label (second) is kept, at width 150.
    auto field = [&](const QString& caption, const char* name) { return panel.campo(caption, name, 150).second; };
    oNumProv = field(QStringLiteral("Número provisional:"), "oNumProv");
    oSexo = field(QStringLiteral("Sexo Macho/Hembra:"), "oSexo");
    oFechaParto = field(QStringLiteral("Fecha de parto:"), "oFechaParto");
    oMadre = field(QStringLiteral("Número de la madre:"), "oMadre");
    oPadre = field(QStringLiteral("Número del padre:"), "oPadre");
    oNCrias = field(QStringLiteral("Tipo de parto:"), "oNCrias");
    oComentario = field(QStringLiteral("Comentario:"), "oComentario");
    oFechaBaja = field(QStringLiteral("Fecha de baja:"), "oFechaBaja");
    oMotivos = field(QStringLiteral("Motivo de baja:"), "oMotivos");
    oNumDef = field(QStringLiteral("Número definitivo:"), "oNumDef");
    oCodSana = field(QStringLiteral("Número saneamiento:"), "oCodSana");
    oIgp = field(QStringLiteral("Situación I.G.P.:"), "oIgp");
    // The loss-date label and its value go in columns 2 and 3 of the row that campo added last
    // (nRow - 1), beside that field rather than on a row of their own.
    oLblFechaDescl = new QLabel(QStringLiteral("Fecha"), body);
    oLblFechaDescl->setObjectName(QStringLiteral("oLblFechaDescl"));
    oFechaDescl = new QLabel(body);
    oFechaDescl->setObjectName(QStringLiteral("oFechaDescl"));
    oFechaDescl->setProperty("dataField", true);
    oFechaDescl->setMinimumWidth(70);
    panel.oGrid->addWidget(oLblFechaDescl, panel.nRow - 1, 2);
    panel.oGrid->addWidget(oFechaDescl, panel.nRow - 1, 3);
    oFechaCarne = field(QStringLiteral("Fecha alcanza 10 Kg:"), "oFechaCarne");
    oPuntos = field(QStringLiteral("Puntuación madre:"), "oPuntos");
    panel.coloca(layout);
    // Only these three labels get a double-click, which eventFilter routes to the register viewer.
    for (QLabel* l : {oMadre, oPadre, oNumDef}) l->installEventFilter(this);

    bindKey(Qt::Key_PageUp, [this] { MnuAnterior(); });
    bindKey(Qt::Key_PageDown, [this] { MnuSiguiente(); });
    bindKey(Qt::Key_Home, [this] { MnuInicio(); });
    bindKey(Qt::Key_End, [this] { MnuFinal(); });
    bindKey(Qt::Key_Delete, [this] { MnuBorrar(); });
    bindKey(Qt::Key_Return, [this] { TbEditar(); });
    // F9 repeats the current kind of search, but only when no mother is fixed; with cCodigo set it
    // does nothing.
    bindKey(Qt::Key_F9, [this] {
        if (!cCodigo.isEmpty()) return;
        if (lNumProv) MnuOtroNumProv();
        else MnuOtraOveja();
    });
    bindKey(Qt::Key_F8, [this] { MnuOtraOveja(); });
    bindKey(Qt::Key_F7, [this] { MnuPartos(); });
    bindKey(Qt::Key_F12, [this] { Sincroniza(); });
}

void TFrmNacEditar::DbfPartoOpen()
{
    oDataSource = new kit::TCdxDataSource(this);
    oDbfParto = oDataSource->openTable(QStringLiteral("oDbfParto"), QStringLiteral("nacimien.dat"),
                                       QStringLiteral("nacimien.ind"), false);
    oDbfParto->lReuseDel = true;
    setRecordDataSet(oDbfParto);
    DbfPartoPostOpen();
}

void TFrmNacEditar::DbfPartoPostOpen()
{
    FILECAMPOS("Partos", *oDbfParto);
    // Records without a provisional number sort first: the first numbered lamb.
    oDbfParto->setOrder(FILE_LOCAL::kNumProv);
    oDbfParto->seek(kit::DbfKey("     !"), true);
}

void TFrmNacEditar::FormInitialize()
{
    TRecordScreen::FormInitialize();
    ShowDatos();
}

// False when the table is closed or positioned at eof or bof; every command checks this before it
// reads fields.
bool TFrmNacEditar::onRecord() const { return oDbfParto->isOpen() && !oDbfParto->eof() && !oDbfParto->bof(); }

QString TFrmNacEditar::shown(const char* field) const
{
    // Gives the trimmed field, or an empty string without a record, so callers test emptiness
    // alone.
    return onRecord() ? oDbfParto->getString(QLatin1String(field)).trimmed() : QString();
}

void TFrmNacEditar::ShowDatos()
{
    lambing::showLamb({oNumProv, oSexo, oFechaParto, oMadre, oPadre, oNCrias, oComentario, oFechaBaja, oMotivos, oNumDef,
                       oCodSana, oIgp, oLblFechaDescl, oFechaDescl, oFechaCarne, oPuntos},
                      *oDbfParto, onRecord());
}

// ---------------------------------------------------------------- orders and searches

void TFrmNacEditar::setNumberOrder()
{
    // The fixed mother is cleared even when the order is already by number and the early return
    // skips setOrder.
    cCodigo.clear();
    if (lNumProv && oDbfParto->orderName().compare(FILE_LOCAL::kNumProv, Qt::CaseInsensitive) == 0) return;
    lNumProv = true;
    setWindowTitle(kTituloCordero);
    oDbfParto->setOrder(FILE_LOCAL::kNumProv);
}

void TFrmNacEditar::setMotherOrder()
{
    cCodigo.clear();
    lNumProv = false;
    setWindowTitle(kTituloMadre);
    oDbfParto->setOrder(kMadre);
}

std::vector<TFrmNacEditar::PartoMadre> TFrmNacEditar::GetPartosMadre(const QString& madre)
{
    std::vector<PartoMadre> out;
    // The key is padded to ten characters to match the Madre index key used as scope.
    const QString key = padTo(madre.trimmed(), 10);
    // An empty mother gives an empty list, so records without a mother are never gathered as one
    // mother's lambings.
    if (madre.trimmed().isEmpty()) return out;
    // The saved order and record come back when keep leaves scope, so callers see no move.
    kit::TDbfDataSet::SavedPosition keep(*oDbfParto);
    oDbfParto->setOrder(kMadre);
    oDbfParto->setScope(kit::DbfKey(key));
    for (oDbfParto->goTop(); !oDbfParto->eof(); oDbfParto->skip())
        out.push_back({oDbfParto->getDate(QStringLiteral("FechaParto")), oDbfParto->getString(FILE_LOCAL::kNumProv),
                       oDbfParto->recNo()});
    // Sorts by date first. For example, records dated 3 March and 1 March come out as 1 March
    // first; records on the same date fall back to the provisional-number text.
    std::stable_sort(out.begin(), out.end(), [](const PartoMadre& a, const PartoMadre& b) {
        if (a.fecha != b.fecha) return a.fecha < b.fecha;
        return a.numProv < b.numProv;
    });
    return out;
}

bool TFrmNacEditar::toMother(const QString& madre, bool last)
{
    const std::vector<PartoMadre> partos = GetPartosMadre(madre);
    if (partos.empty()) return false;
    // last picks her most recent lambing, front her earliest.
    oDbfParto->goTo(last ? partos.back().recno : partos.front().recno);
    return true;
}

bool TFrmNacEditar::Inicializa(QWidget*, const QString& madre)
{
    const QString code = EXPSIGLA(madre);
    // On failure cCodigo and the position stay as they were.
    if (GetPartosMadre(code).empty()) {
        ERROR(QStringLiteral("No existen partos de la oveja"));
        return false;
    }
    toMother(code, true);
    // Stored padded to ten so that step can compare it directly with the raw Madre field.
    cCodigo = padTo(code, 10);
    ShowDatos();
    return true;
}

void TFrmNacEditar::MnuOtroNumProv()
{
    setNumberOrder();
    TFrmLeeNumProv dlg(this);
    // setNumberOrder has already switched order and cleared the mother, even when the dialog is
    // cancelled here.
    if (kit::execModal(dlg) != QDialog::Accepted || !dlg.Cargo() || dlg.Cargo()->isEmpty()) return;
    const auto at = oDbfParto->savePosition();
    // A failed seek leaves the table somewhere else, so the position saved before it is restored.
    if (!oDbfParto->seek(kit::DbfKey(*dlg.Cargo()))) {
        oDbfParto->restorePosition(at);
        ERROR(QStringLiteral("El cordero indicado no figura en partos"));
        return;
    }
    ShowDatos();
}

void TFrmNacEditar::MnuOtraOveja()
{
    setMotherOrder();
    TFrmLeeAnimal dlg(this);
    dlg.cSexo = QStringLiteral("H");
    // The browse reports a mother who is not found itself, in seekAnimal.
    dlg.lShowError = false;
    LEEANIMALHEMBRABOLO(dlg.oAnimal, dlg.oAceptar);
    if (kit::execModal(dlg) != QDialog::Accepted) return;
    const QString code = dlg.Cargo.toString().trimmed();
    if (!code.isEmpty()) seekAnimal(code);
}

void TFrmNacEditar::seekAnimal(const QString& code)
{
    // A found mother is shown on her most recent lambing, but she is not fixed (cCodigo stays
    // cleared).
    if (!toMother(EXPSIGLA(code), true)) {
        ERROR(QStringLiteral("La oveja indicada no figura en partos"));
        return;
    }
    ShowDatos();
}

void TFrmNacEditar::MnuPartos()
{
    if (!onRecord()) return;
    const QString madre = shown("Madre");
    if (madre.isEmpty()) {
        ERROR(QStringLiteral("El cordero indicado no tiene madre"));
        return;
    }
    const std::vector<PartoMadre> partos = GetPartosMadre(madre);
    std::vector<QStringList> rows;
    for (const PartoMadre& p : partos) {
        // withRecord visits each record to read the fields that PartoMadre does not hold.
        oDbfParto->withRecord(p.recno, [&] {
            rows.push_back({p.numProv.trimmed(), TXTSEXO(oDbfParto->getString(QStringLiteral("Sexo")).trimmed()),
                            kit::dateTextOrEmpty(p.fecha), QString::number(int(oDbfParto->getNumber(QStringLiteral("NCrias")))),
                            oDbfParto->getString(QStringLiteral("Comentario")).trimmed(),
                            kit::dateTextOrEmpty(oDbfParto->getDate(QStringLiteral("FechaBaja")))});
        });
    }
    TZtFrmArraySelect dlg(this);
    dlg.SetDatos(QStringLiteral("Seleccionar cordero de la madre ") + madre, rows,
                 {QStringLiteral("Nº Prov."), QStringLiteral("Sexo"), QStringLiteral("Fecha"), QStringLiteral("N.Crías"),
                  QStringLiteral("Comentario"), QStringLiteral("Baja")},
                 {80, 70, 70, 70, 170, 70});
    // nResultado is 1-based: picking the third row gives 3, which selects partos[2]; 0 or an
    // out-of-range value leaves the record.
    if (kit::execModal(dlg) != QDialog::Accepted || dlg.nResultado < 1 || dlg.nResultado > int(partos.size())) return;
    oDbfParto->goTo(partos[size_t(dlg.nResultado - 1)].recno);
    ShowDatos();
}

// ---------------------------------------------------------------- moves

void TFrmNacEditar::MnuInicio()
{
    // With a fixed mother this goes to her earliest lambing. In number order it goes to the first
    // numbered lamb. Otherwise it goes to the first mother's earliest lambing by date, not by
    // index.
    if (!cCodigo.isEmpty()) toMother(cCodigo, false);
    else if (lNumProv) oDbfParto->seek(kit::DbfKey("     !"), true);
    else {
        // Records without a mother sort first: the first mother's first lambing.
        oDbfParto->seek(kit::DbfKey("!"), true);
        if (!oDbfParto->eof()) toMother(oDbfParto->getString(kMadre), false);
    }
    ShowDatos();
}

void TFrmNacEditar::MnuFinal()
{
    if (!cCodigo.isEmpty()) toMother(cCodigo, true);
    else {
        // In mother order the last index entry need not be that mother's latest lambing, so
        // toMother goes there by date.
        oDbfParto->goBottom();
        if (!lNumProv && !oDbfParto->eof()) toMother(oDbfParto->getString(kMadre), true);
    }
    ShowDatos();
}

void TFrmNacEditar::MnuSiguiente()
{
    // The screen is redrawn only after a successful move; a failed one has already told the user.
    if (step(true)) ShowDatos();
}

void TFrmNacEditar::MnuAnterior()
{
    if (step(false)) ShowDatos();
}

// Always walks mother by mother, whatever lNumProv says.
void TFrmNacEditar::SiguienteMadre()
{
    if (stepInMother(true)) ShowDatos();
}

void TFrmNacEditar::AnteriorMadre()
{
    if (stepInMother(false)) ShowDatos();
}

bool TFrmNacEditar::step(bool forward)
{
    const shell::RecordMove move = forward ? shell::RecordMove::Next : shell::RecordMove::Previous;
    if (!onRecord()) {
        shell::reportEndOfFile(move);
        return false;
    }
    // Mother order has its own walk, by date inside each mother.
    if (!lNumProv) return stepInMother(forward);
    const auto at = oDbfParto->savePosition();
    // Skips first and checks afterwards; every failure path below restores the saved position.
    oDbfParto->skip(forward ? 1 : -1);
    const bool out = oDbfParto->eof() || oDbfParto->bof();
    if (!cCodigo.isEmpty()) {
        // A mother fixed in number order: her records only, in the numbers' order.
        if (out || oDbfParto->getString(kMadre) != cCodigo) {
            oDbfParto->restorePosition(at);
            ERROR(forward ? QStringLiteral("Alcanzado el último parto") : QStringLiteral("Alcanzado el primer parto"));
            return false;
        }
        return true;
    }
    // Going back onto an empty provisional number means passing the first numbered lamb, so it
    // counts as the start of the file.
    if (out || (!forward && oDbfParto->getString(FILE_LOCAL::kNumProv).trimmed().isEmpty())) {
        oDbfParto->restorePosition(at);
        shell::reportEndOfFile(move);
        return false;
    }
    return true;
}

bool TFrmNacEditar::stepInMother(bool forward)
{
    const shell::RecordMove move = forward ? shell::RecordMove::Next : shell::RecordMove::Previous;
    if (!onRecord()) {
        shell::reportEndOfFile(move);
        return false;
    }
    // Without a fixed mother, the mother of the record shown decides the list.
    const QString madre = cCodigo.isEmpty() ? oDbfParto->getString(kMadre) : cCodigo;
    const std::vector<PartoMadre> partos = GetPartosMadre(madre);
    const uint32_t recno = oDbfParto->recNo();
    const auto it = std::find_if(partos.begin(), partos.end(), [&](const PartoMadre& p) { return p.recno == recno; });
    if (it != partos.end()) {
        // Inside the mother's list it moves to the neighbour by date; goTo's result is the move's
        // result.
        if (forward && it + 1 != partos.end()) return oDbfParto->goTo((it + 1)->recno);
        if (!forward && it != partos.begin()) return oDbfParto->goTo((it - 1)->recno);
    }
    if (cCodigo.isEmpty() && !madre.trimmed().isEmpty()) {
        // Past the mother's ends: the neighbouring mother in code order.
        const auto at = oDbfParto->savePosition();
        oDbfParto->setOrder(kMadre);
        // When the list is exhausted it crosses to the adjacent mother in the Madre index. Going
        // forward lands on her earliest lambing, going back on her latest (toMother with
        // !forward).
        oDbfParto->seek(kit::DbfKey(padTo(madre, 10)), false, forward);
        oDbfParto->skip(forward ? 1 : -1);
        // An adjacent key with an empty mother is treated as the end, not as a mother.
        if (!oDbfParto->eof() && !oDbfParto->bof() && !oDbfParto->getString(kMadre).trimmed().isEmpty() &&
            toMother(oDbfParto->getString(kMadre), !forward))
            return true;
        oDbfParto->restorePosition(at);
    }
    shell::reportEndOfFile(move);
    return false;
}

// ---------------------------------------------------------------- changes

QString TFrmNacEditar::deleteQuestion() const { return QStringLiteral("¿Borrar el parto mostrado?"); }

void TFrmNacEditar::MnuBorrar() { TRecordScreen::MnuBorrar(); }

bool TFrmNacEditar::deleteShown()
{
    if (!onRecord()) return false;
    // Mother and date are read before the record goes, because the litter recount below needs
    // them.
    const QString madre = oDbfParto->getString(kMadre);
    const xbase::Date parto = oDbfParto->getDate(QStringLiteral("FechaParto"));
    // With a mother fixed the browse stays among her lambings: her next one, else her previous.
    std::optional<uint32_t> suya;
    // The neighbour is found before deleting, while the record can still be located in her list.
    if (!cCodigo.isEmpty()) {
        const std::vector<PartoMadre> partos = GetPartosMadre(cCodigo);
        const uint32_t recno = oDbfParto->recNo();
        const auto it = std::find_if(partos.begin(), partos.end(), [&](const PartoMadre& p) { return p.recno == recno; });
        if (it != partos.end() && it + 1 != partos.end()) suya = (it + 1)->recno;
        else if (it != partos.end() && it != partos.begin()) suya = (it - 1)->recno;
    }
    try {
        // When the base class declines, nothing else happens and no recount is made.
        if (!TRecordScreen::deleteShown()) return false;
        // A table error during delete or recount is reported, but the code then goes on to
        // reposition and returns true.
        TESTNUMEROCRIAS(oDbfParto->workArea(), madre, parto);
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
    }
    if (suya) oDbfParto->goTo(*suya);
    else cCodigo.clear(); // none of hers is left to keep to
    return true;
}

void TFrmNacEditar::TbEditar()
{
    if (onRecord()) NACEDITAREDIT(*this);
}

void TFrmNacEditar::MnuMellizos()
{
    if (onRecord()) MNUNACEDITARMELLIZOS(*this);
}

void TFrmNacEditar::Sincroniza()
{
    if (!onRecord()) return;
    try {
        // Passes the shown lambing's date and mother so that the siblings of that lambing are
        // updated.
        SETHERMANOS(*oDbfParto, oDbfParto->getDate(QStringLiteral("FechaParto")), oDbfParto->getString(kMadre));
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
    }
    ShowDatos();
}

void TFrmNacEditar::MnuGenealo() { MadreDblClick(); }

void TFrmNacEditar::MadreDblClick()
{
    if (!shown("Madre").isEmpty()) MNUGENOVEJAS(shown("Madre"), 1);
}

void TFrmNacEditar::PadreDblClick()
{
    if (!shown("Padre").isEmpty()) MNUGENOVEJAS(shown("Padre"), 1);
}

void TFrmNacEditar::NumDefDblClick()
{
    if (!shown("NumDef").isEmpty()) MNUGENOVEJAS(shown("NumDef"), 1);
}

bool TFrmNacEditar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The comma expression runs the handler and then returns true, so the double-click is
        // consumed.
        if (watched == oMadre) return MadreDblClick(), true;
        if (watched == oPadre) return PadreDblClick(), true;
        if (watched == oNumDef) return NumDefDblClick(), true;
    }
    return TRecordScreen::eventFilter(watched, event);
}

// ---------------------------------------------------------------- launchers

namespace {

// The edit and twin windows read the registers, the coverings and the non-registered ewes too.
// Births can come in before any entry screen has made the farm's own tables: they are made
// empty; a table that cannot be opened is told, and no window opens.
template <class Window>
Window* editWindow(TFrmNacEditar& browse)
{
    // The edit and twin windows need these tables, so missing ones are made empty first.
    if (!shell::makeMissingTables({"CUB", "OTRAS"})) return nullptr;
    try {
        return new Window(&browse);
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
        return nullptr;
    }
}

} // namespace

int NACEDITAREDIT(TFrmNacEditar& browse)
{
    if (!browse.oDbfParto->isOpen() || browse.oDbfParto->eof()) return 0;
    auto* form = editWindow<TFrmNacEditarEdit>(browse);
    if (!form) return 0;
    // The record number is kept because the edit window writes through its own data set.
    const uint32_t recno = browse.oDbfParto->recNo();
    const int result = browse.runEditForm(form);
    // The edit wrote through its own data set: the record is read again, at its new place in
    // the order when its key changed.
    browse.oDbfParto->goTo(recno);
    browse.ShowDatos();
    return result;
}

int MNUNACEDITARMELLIZOS(TFrmNacEditar& browse)
{
    kit::TDbfDataSet& parto = *browse.oDbfParto;
    if (!parto.isOpen() || parto.eof()) return 0;
    const int nCrias = int(parto.getNumber(QStringLiteral("NCrias")));
    // A lambing recorded with zero young refuses a twin outright.
    if (nCrias == 0) {
        ERROR(QStringLiteral("No se permiten mellizos en aportos"));
        return 0;
    }
    // With more than one young, the user must confirm; with exactly one the window opens at once.
    if (nCrias > 1 &&
        !MSGNOSI(QStringLiteral("El parto ya figura con ") + QString::number(nCrias) +
                 QStringLiteral(" crías. ¿Añadir una nueva cría?")))
        return 0;
    auto* form = editWindow<TFrmNacEditarMellizos>(browse);
    if (!form) return 0;
    uint32_t nuevo = 0;
    // nNuevo is copied only on accept. Otherwise it stays 0, and the browse goes back to the
    // record current after the window ran.
    QObject::connect(form, &QDialog::accepted, &browse, [&nuevo, form] { nuevo = form->nNuevo; });
    const int result = browse.runEditForm(form);
    browse.oDbfParto->goTo(nuevo ? nuevo : parto.recNo());
    browse.ShowDatos();
    return result;
}

void MNUNACEDITAR(QWidget* parent, const QString& madre)
{
    // An open browse is reused, so its order and position carry over unless a mother is given.
    auto* form = qobject_cast<TFrmNacEditar*>(GETFORM(QStringLiteral("TFrmNacEditar")));
    const bool nuevo = !form;
    if (nuevo) {
        if (!shell::makeMissingTables({"PARTOS"})) return;
        try {
            form = new TFrmNacEditar(parent);
        } catch (const xbase::Error& e) {
            common::sayTableError(e);
            return;
        }
        // Only a browse created here is deleted on close.
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (madre.trimmed().isEmpty()) {
        form->cCodigo.clear();
    } else {
        const auto at = form->oDbfParto->savePosition();
        // The order switches to Madre before Inicializa. On failure a reused browse gets back its
        // saved position, and a new one is deleted because it was never shown.
        form->oDbfParto->setOrder(QStringLiteral("Madre"));
        if (!form->Inicializa(parent, madre)) {
            if (nuevo) delete form;
            else form->oDbfParto->restorePosition(at);
            return;
        }
        // The mother order and its title are set only after Inicializa succeeds.
        form->lNumProv = false;
        form->setWindowTitle(kTituloMadre);
    }
    form->ShowDatos();
    form->show();
    form->raise();
    form->activateWindow();
}
