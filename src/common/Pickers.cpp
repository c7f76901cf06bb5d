/*
 * Provides the program's selection dialogs and the helpers that attach pick buttons to code edits.
 * TZtFrmArraySelect shows rows in a grid and leaves the chosen row, 1-based, in nResultado, with 0
 * meaning none. TFrmArraySelectSeek4 and TFrmArraySelectBolo add red inactive rows through a
 * delegate that asks the form about each row. TFrmMarkList and its subclasses toggle a mark string
 * in the caller's own rows in place. The LEE functions give an edit an XLeeToolBar whose F9 and F8
 * actions open a list or a name search over a data set found on the edit's window, and write the
 * chosen code back through putFoundCode.
 */
#include "common/Pickers.h"

#include "common/DbfLookup.h"
#include "common/EditUtil.h"
#include "common/FrmLeeSelect.h"
#include "common/FrmZtBuscar.h"
#include "common/Genotipos.h"
#include "common/Tablas.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/DbfModel.h"
#include "kit/MessageService.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include <numeric>

namespace {

constexpr int kMargen = 8;
constexpr int kAnchoInicial = 200;
constexpr int kPie = 60; // buttons and note under the grid

// Grids select whole rows, one at a time, and cannot be edited. Tab key navigation is off, so Tab
// moves focus out of the grid to the buttons instead of between cells.
QTableWidget* newGrid(QWidget* parent, const char* name)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->setTabKeyNavigation(false);
    return grid;
}

// Every button made here is 80 by 25 px. Callers that need another width call setFixedWidth
// afterwards.
QPushButton* newButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(80, 25);
    return b;
}

// Inactive rows in red; a highlighted one on dark red.
class ActiveRowDelegate : public QStyledItemDelegate {
public:
    // The delegate does not own form_, so the form must outlive the grid. Here the grid is the
    // form's child.
    ActiveRowDelegate(const TFrmArraySelectSeek4* form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Active rows keep the default palette. Only rows the form reports as inactive are
        // recoloured.
        if (form_->rowActive(index.row()))
            return;
        option->palette.setColor(QPalette::Text, QColor(255, 0, 0));
        option->palette.setColor(QPalette::Highlight, QColor(238, 0, 0));
    }

private:
    const TFrmArraySelectSeek4* form_;
};

} // namespace

// ---------------------------------------------------------------------------------------
// TZtFrmArraySelect

TZtFrmArraySelect::TZtFrmArraySelect(QWidget* parent) : TZtFrmArraySelect(22, 200, 1, parent) {}

// nAltoFila and nAnchoMin are set in the initializer list, before CreateForm runs, because
// CreateForm and SetAlto use the row height.
TZtFrmArraySelect::TZtFrmArraySelect(int rowHeight, int minWidth, int columns, QWidget* parent)
    : kit::TForm(parent), nAltoFila(rowHeight), nAnchoMin(minWidth)
{
    CreateForm();
    oBrowse->setColumnCount(columns);
    // Only a one-column list gets a default "Código" heading and width. Wider lists expect SetCols
    // or SetDatos to label them.
    if (columns == 1) {
        oBrowse->setHorizontalHeaderLabels({QStringLiteral("Código")});
        oBrowse->setColumnWidth(0, 70);
    }
}

void TZtFrmArraySelect::CreateForm()
{
    setWindowTitle(QStringLiteral("Seleccionar"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    oBrowse = newGrid(this, "oBrowse");
    oBrowse->verticalHeader()->setDefaultSectionSize(nAltoFila);
    oBtnAceptar = newButton(this, "oBtnAceptar", QStringLiteral("&Aceptar"));
    oBtnCancelar = newButton(this, "oBtnCancelar", QStringLiteral("&Cancelar"));
    oMsg = new QLabel(this);
    oMsg->setObjectName(QStringLiteral("oMsg"));
    oMsg->setWordWrap(true);
    connect(oBtnAceptar, &QPushButton::clicked, this, &TZtFrmArraySelect::BtnAceptarClick);
    connect(oBtnCancelar, &QPushButton::clicked, this, &TZtFrmArraySelect::BtnCancelarClick);
    connect(oBrowse, &QTableWidget::cellDoubleClicked, this, &TZtFrmArraySelect::BrowseDblClick);
    // The starting height fits five rows. With a row height of 22 it is 92 + 110 = 202.
    resize(kAnchoInicial, 92 + 5 * nAltoFila);
    SetAlto(5);
}

void TZtFrmArraySelect::FormInitialize()
{
    oBrowse->setFocus();
    if (oBrowse->rowCount() > 0 && oBrowse->currentRow() < 0)
        oBrowse->setCurrentCell(0, 0);
}

void TZtFrmArraySelect::SetAlto(int rows)
{
    // The window shows 5 to 10 rows whatever the count, and more rows scroll. With a row height of
    // 22 and 3 rows: 5 rows are shown, the height is 202 and the grid is 202 - 8 - 60 = 134 tall.
    const int shown = std::clamp(rows, 5, 10);
    const int alto = 92 + nAltoFila * shown;
    setFixedSize(width(), alto);
    oBrowse->setGeometry(kMargen, kMargen, width() - 2 * kMargen, alto - kMargen - kPie);
    // The note leaves 172 px on the right for the two 80-px buttons, which sit 4 px apart and 8 px
    // from the right edge.
    oMsg->setGeometry(kMargen, alto - kPie + 4, width() - 2 * kMargen - 172, 32);
    oBtnAceptar->move(width() - kMargen - 164, alto - 33);
    oBtnCancelar->move(width() - kMargen - 80, alto - 33);
}

void TZtFrmArraySelect::SetCols(const QStringList& headings, const std::vector<int>& widths)
{
    // Here the column count only grows. A count set in the constructor stays when fewer headings
    // arrive.
    if (oBrowse->columnCount() < headings.size())
        oBrowse->setColumnCount(int(headings.size()));
    oBrowse->setHorizontalHeaderLabels(headings);
    for (size_t i = 0; i < widths.size() && int(i) < oBrowse->columnCount(); ++i)
        oBrowse->setColumnWidth(int(i), widths[i]);
    const int suma = std::accumulate(widths.begin(), widths.end(), 0);
    // Widens the window by the total column width plus 25, less the grid's current width, but
    // never below nAnchoMin. For example, a 200-px window with a 184-px grid and widths {70,150}
    // becomes 200 + 220 + 25 - 184 = 261.
    const int ancho = std::max(nAnchoMin, width() + suma + 25 - oBrowse->width());
    setFixedSize(ancho, height());
    // Gets the row count back from the current height so that SetAlto lays the grid, note and
    // buttons out again at the new width. The height stays the same.
    SetAlto(int((height() - 92) / nAltoFila));
}

void TZtFrmArraySelect::SetDatos(const QString& title, const std::vector<QStringList>& rows,
                                 const QStringList& headings, const std::vector<int>& widths)
{
    setWindowTitle(title);
    // SetAlto must run before SetCols, because SetCols reads the height that SetAlto sets and
    // relays the form out at the new width.
    SetAlto(int(rows.size()));
    SetCols(headings, widths);
    oBrowse->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < oBrowse->columnCount(); ++c)
            oBrowse->setItem(r, c, new QTableWidgetItem(c < rows[size_t(r)].size() ? rows[size_t(r)][c] : QString()));
    if (!rows.empty())
        oBrowse->setCurrentCell(0, 0);
}

void TZtFrmArraySelect::SetAlign(int column, Qt::Alignment alignment)
{
    for (int r = 0; r < oBrowse->rowCount(); ++r)
        if (QTableWidgetItem* item = oBrowse->item(r, column))
            item->setTextAlignment(alignment | Qt::AlignVCenter);
}

void TZtFrmArraySelect::Msg(const QString& text) { oMsg->setText(text); }

void TZtFrmArraySelect::BtnAceptarClick()
{
    // currentRow() is -1 when no row is current, which makes nResultado 0 and leaves the dialog
    // open.
    nResultado = oBrowse->currentRow() + 1;
    if (nResultado > 0)
        accept();
}

void TZtFrmArraySelect::BrowseDblClick() { BtnAceptarClick(); }

void TZtFrmArraySelect::BtnCancelarClick()
{
    nResultado = 0;
    // Shows the parent again before rejecting.
    if (QWidget* padre = parentWidget())
        padre->show();
    reject();
}

void TZtFrmArraySelect::keyPressEvent(QKeyEvent* e)
{
    // Enter and Escape go through the same handlers as the buttons, so nResultado is set and the
    // parent is shown exactly as a click would do.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        BtnAceptarClick();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        BtnCancelarClick();
        return;
    }
    kit::TForm::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------
// Lists with active rows

TFrmArraySelectSeek4::TFrmArraySelectSeek4(QWidget* parent) : TFrmArraySelectSeek4(20, 2, parent) {}

// Seek4 lists use a minimum width of 197 and, by default, a row height of 20 and two columns.
TFrmArraySelectSeek4::TFrmArraySelectSeek4(int rowHeight, int columns, QWidget* parent)
    : TZtFrmArraySelect(rowHeight, 197, columns, parent)
{
    BrowseColumn1DrawCell();
}

void TFrmArraySelectSeek4::BrowseColumn1DrawCell()
{
    // The delegate is parented to the grid and asks rowActive about each row as it paints.
    oBrowse->setItemDelegate(new ActiveRowDelegate(this, oBrowse));
}

void TFrmArraySelectSeek4::SetActivos(const std::vector<bool>& activos)
{
    aActivos_ = activos;
    // Repaints the grid so the new colours show at once.
    oBrowse->viewport()->update();
}

bool TFrmArraySelectSeek4::rowActive(int row) const
{
    // Rows past the end of aActivos_, and every row before SetActivos is called, count as active
    // and paint normally.
    return row < 0 || size_t(row) >= aActivos_.size() || aActivos_[size_t(row)];
}

TFrmArraySelectBolo::TFrmArraySelectBolo(QWidget* parent) : TFrmArraySelectSeek4(22, 3, parent)
{
    // Three fixed columns. The third has no heading.
    oBrowse->setHorizontalHeaderLabels({QStringLiteral("Bolo"), QStringLiteral("Oveja"), QString()});
    oBrowse->setColumnWidth(0, 135);
    oBrowse->setColumnWidth(1, 100);
    oBrowse->setColumnWidth(2, 110);
}

// ---------------------------------------------------------------------------------------
// Placed lists

TFrmAEligeBtn::TFrmAEligeBtn(QWidget* parent) : kit::TForm(parent)
{
    setWindowTitle(QStringLiteral("Seleccionar"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    oBrowse = newGrid(this, "oBrowse");
    oBrowse->horizontalHeader()->hide();
    oBrowse->setColumnCount(1);
    oBrowse->setColumnWidth(0, 155);
    oBrowse->setGeometry(kMargen, kMargen, 175, 180);
    oBtnAceptar = newButton(this, "oBtnAceptar", QStringLiteral("&Aceptar"));
    oBtnCancelar = newButton(this, "oBtnCancelar", QStringLiteral("&Cancelar"));
    oBtnAceptar->move(kMargen + 7, 196);
    oBtnCancelar->move(kMargen + 95, 196);
    setFixedSize(191, 229);
    // Same rule as TZtFrmArraySelect: the result is the 1-based row, and the dialog is not
    // accepted without a current row.
    auto aceptar = [this] {
        nResultado = oBrowse->currentRow() + 1;
        if (nResultado > 0) accept();
    };
    connect(oBtnAceptar, &QPushButton::clicked, this, aceptar);
    connect(oBrowse, &QTableWidget::cellDoubleClicked, this, aceptar);
    // Cancelar clears the result. Unlike TZtFrmArraySelect, it does not show the parent.
    connect(oBtnCancelar, &QPushButton::clicked, this, [this] {
        nResultado = 0;
        reject();
    });
}

void TFrmAEligeBtn::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter clicks Aceptar. Escape is left to the base form.
        oBtnAceptar->click();
        return;
    }
    kit::TForm::keyPressEvent(e);
}

int AELIGEBTN(QWidget* form, int top, int left, const QStringList& items, const QString& title, int start)
{
    TFrmAEligeBtn dlg(form);
    dlg.setWindowTitle(title);
    dlg.oBrowse->setRowCount(int(items.size()));
    for (int r = 0; r < items.size(); ++r)
        dlg.oBrowse->setItem(r, 0, new QTableWidgetItem(items[r]));
    if (!items.isEmpty())
        dlg.oBrowse->setCurrentCell(std::clamp(start, 1, int(items.size())) - 1, 0);
    if (form) {
        // The form's frame: its caption and border lie between its top and its client area.
        const QRect frame = form->frameGeometry();
        // top and left are offsets from the form's client area. For a frame 540 tall around a
        // 500-px client, caption is 36, so top 10 puts the dialog 46 px below the frame's top.
        const int caption = frame.height() - form->height() - 4;
        dlg.move(frame.left() + left, frame.top() + top + caption);
    }
    kit::execModal(dlg);
    // Returns the chosen item, 1-based, or 0 when cancelled.
    return dlg.result() == QDialog::Accepted ? dlg.nResultado : 0;
}

int AELIGEBTN(QWidget* form, const QWidget* top, const QWidget* left, const QStringList& items, const QString& title,
              int start)
{
    // Uses each widget's position inside its parent. A null widget counts as 0.
    return AELIGEBTN(form, top ? top->y() : 0, left ? left->x() : 0, items, title, start);
}

namespace {

// Wraps each item as a one-column row under the heading, 143 px wide, and places the dialog at a
// fixed offset from the form. Returns the 1-based row, or 0.
int placedList(QWidget* form, const QString& heading, const QStringList& items)
{
    TZtFrmArraySelect dlg(form);
    std::vector<QStringList> rows;
    for (const QString& item : items) rows.push_back({item});
    dlg.SetDatos(QStringLiteral("Seleccionar"), rows, {heading}, {143});
    if (form)
        dlg.move(form->x() + 300, form->y() + 140);
    kit::execModal(dlg);
    return dlg.result() == QDialog::Accepted ? dlg.nResultado : 0;
}

} // namespace

int SELECTCOMENTARIO(QWidget* form)
{
    // The by-date lambing screen offers every comment; the others leave "REPOSICION" out, and
    // the index they return is always the one of the full table.
    auto* f = qobject_cast<kit::TForm*>(form);
    const bool completa = f && f->isFormOf(QStringLiteral("TFrmNacAltaZolta"));
    const int elegido = placedList(form, QStringLiteral("Comentario"),
                                   COMENTARIOS(completa ? ListaComentarios::Completa : ListaComentarios::Corta));
    // The short list lacks the seventh entry of the full list. Items 1 to 6 keep their numbers,
    // later ones shift up by one: the seventh short item returns 8. Cancel, which returns 0, stays
    // 0.
    return !completa && elegido >= 7 ? elegido + 1 : elegido;
}

// Returns the 1-based position in MOTIVOBAJA(), or 0.
int SELECTMOTIVOBAJA(QWidget* form) { return placedList(form, QStringLiteral("Motivo de baja"), MOTIVOBAJA()); }

// ---------------------------------------------------------------------------------------
// Code fields

namespace {

kit::TDbfDataSet* formDataSet(QWidget* edit, const char* name)
{
    // Searches all children of the edit's top window by object name. A null edit, or no match,
    // gives nullptr.
    return edit ? edit->window()->findChild<kit::TDbfDataSet*>(QLatin1String(name)) : nullptr;
}

void codeEdit(QLineEdit* edit, int width, int length, bool upper)
{
    edit->resize(width, edit->height());
    edit->setMaxLength(length);
    if (upper) setUpperCase(edit);
}

// Names one code table and its columns for listNames and searchNames.
struct NameList {
    const char* member;       // the form's data set
    const char* title;        // of the list
    const char* codeHeading;  // list column of the code
    const char* codeField;
    const char* nameHeading;  // list column of the name
    const char* nameField;
    const char* searchCodeHeading; // code column of the search's list
    const char* searchHeading; // name column of the search's list
};

void listNames(XLeeToolBar& lee, const NameList& n)
{
    // The list browses a copy made by openCopy rather than the form's data set. owner is local to
    // this call.
    QObject owner;
    kit::TDbfDataSet* source = formDataSet(lee.oPadre, n.member);
    kit::TDbfDataSet* lista = source ? openCopy(&owner, *source) : nullptr;
    if (!lista) {
        // Without the form's data set, or its copy, an empty code is written back.
        putFoundCode(lee, QString());
        return;
    }
    const QString texto = lee.oPadre->text().trimmed();
    // Starts at the code typed in the edit when the seek with true finds it. An empty edit, or a
    // failed seek, starts at the top.
    if (texto.isEmpty() || !lista->seek(kit::DbfKey(texto), true)) lista->goTop();
    TFrmLeeSelect dlg(lista, lee.oFrm);
    dlg.setWindowTitle(QString::fromUtf8(n.title));
    dlg.SetColumns({{QString::fromUtf8(n.codeHeading), QLatin1String(n.codeField), 60, Qt::AlignCenter},
                    {QString::fromUtf8(n.nameHeading), QLatin1String(n.nameField), 350}});
    dlg.SetAncho(450);
    // An accepted dialog whose copy sits at eof still counts as no choice.
    const bool ok = kit::execModal(dlg) == QDialog::Accepted && !lista->eof();
    putFoundCode(lee, ok ? lista->getString(QLatin1String(n.codeField)).trimmed() : QString());
}

void searchNames(XLeeToolBar& lee, const NameList& n)
{
    kit::TDbfDataSet* source = formDataSet(lee.oPadre, n.member);
    // The search runs on the form's own data set, so that set must already be open.
    if (!source || !source->isOpen()) {
        putFoundCode(lee, QString());
        return;
    }
    TFrmZtBuscar dlg(lee.oFrm);
    dlg.oDbf = source;
    const QString code = QLatin1String(n.codeField);
    const QString name = QLatin1String(n.nameField);
    // bEvalField gives the text the search matches, bEvalShow gives the two columns shown, and
    // bCodigo gives the code. The chosen code comes back in Cargo.
    dlg.bEvalField = [name](kit::TDbfDataSet& ds) { return ds.getString(name); };
    dlg.bEvalShow = [code, name](kit::TDbfDataSet& ds) {
        return QStringList{ds.getString(code).trimmed(), ds.getString(name).trimmed()};
    };
    dlg.bCodigo = [code](kit::TDbfDataSet& ds) { return ds.getString(code).trimmed(); };
    dlg.aCab = {QString::fromUtf8(n.searchCodeHeading), QString::fromUtf8(n.searchHeading)};
    dlg.aAnchoCab = {50, 350};
    const bool ok = kit::execModal(dlg) == QDialog::Accepted;
    // Cargo is read only when the dialog is accepted. Otherwise an empty code goes back.
    putFoundCode(lee, ok ? dlg.Cargo.toString() : QString());
}

// Buttons for F9 and F8 with lLeeBtnXp, else the keys and a menu button on F12; the context
// menu in both.
void twoKeyField(XLeeToolBar& lee, const char* picture9, const char* picture8, std::vector<TLeeMenuItem> menu)
{
    // menu must hold at least two items: the first supplies F9's action and the second F8's.
    const XLeeToolBar::Action f9 = menu[0].action;
    const XLeeToolBar::Action f8 = menu[1].action;
    if (kit::AppData().lLeeBtnXp()) {
        lee.SetBtn(QLatin1String(picture9), f9, Qt::Key_F9);
        lee.SetBtn(QLatin1String(picture8), f8, Qt::Key_F8);
    } else {
        lee.XA_SetKey(Qt::Key_F9, f9);
        lee.XA_SetKey(Qt::Key_F8, f8);
        // Without lLeeBtnXp, F12 pops the menu up at (20, 10).
        lee.SetBtn(QStringLiteral("BtnMenu"), [](XLeeToolBar& l) { l.PopupMenu(QPoint(20, 10)); }, Qt::Key_F12);
    }
    // An empty item is appended after the given items before the menu is handed over.
    menu.push_back(TLeeMenuItem{});
    lee.SetMenu(std::move(menu));
}

const NameList kGanaderias{"oDbfGanaderia", "Seleccionar ganadería", "Sigla", "Sigla", "Ganadería", "Ganadero",
                           "Sigla", "Ganadero"};
const NameList kVeterinarios{"oDbfVet", "Seleccionar veterinario", "Cód.", "Codigo", "Veterinario", "Nombre",
                             "Código", "Veterinario"};

// A missing form, or a property it lacks, reads as false.
bool formFlag(XLeeToolBar& lee, const char* name) { return lee.oFrm && lee.oFrm->property(name).toBool(); }

XLeeToolBar* oneButtonField(QLineEdit* edit, const char* picture, XLeeToolBar::Action elegir)
{
    auto* lee = new XLeeToolBar;
    lee->Create(edit);
    lee->SetBtn(QLatin1String(picture), std::move(elegir), Qt::Key_F9);
    return lee;
}

} // namespace

XLeeToolBar* LEEGANADERIA(QLineEdit* edit, QAbstractButton* aceptar)
{
    if (!edit) return nullptr;
    // The code is 2 upper-case characters in a 40-px edit.
    codeEdit(edit, 40, 2, true);
    auto* lee = new TLeeGanadero;
    lee->Create(edit, formDataSet(edit, "oDbfGanaderia"), aceptar);
    lee->lVacioSigue = true;
    // oDbfGanBaja is looked up the same way and may be null.
    lee->oDbfGanBaja = formDataSet(edit, "oDbfGanBaja");
    twoKeyField(*lee, "DownVerde", "BtnBuscar",
                {{QStringLiteral("&Seleccionar"), QStringLiteral("Seleccionar ganadería de alta"), Qt::Key_F9,
                  [](XLeeToolBar& l) { listNames(l, kGanaderias); }, {}},
                 {QStringLiteral("&Buscar"), QStringLiteral("Buscar una ganadería por el nombre"), Qt::Key_F8,
                  [](XLeeToolBar& l) { searchNames(l, kGanaderias); }, {}}});
    return lee;
}

XLeeToolBar* LEEVETERINARIO(QLineEdit* edit)
{
    if (!edit) return nullptr;
    codeEdit(edit, 40, 2, true);
    auto* lee = new XLeeToolBar;
    lee->Create(edit, formDataSet(edit, "oDbfVet"));
    twoKeyField(*lee, "DownVerde", "BtnBuscar",
                {{QStringLiteral("&Seleccionar"), QStringLiteral("Seleccionar veterinario"), Qt::Key_F9,
                  [](XLeeToolBar& l) { listNames(l, kVeterinarios); }, {}},
                 {QStringLiteral("&Buscar"), QStringLiteral("Buscar un veterinario por nombre"), Qt::Key_F8,
                  [](XLeeToolBar& l) { searchNames(l, kVeterinarios); }, {}}});
    return lee;
}

// The caller supplies what Aborto and Muerte do. This function only places them on F9 and F8.
XLeeToolBar* LEENUMPROV(QLineEdit* edit, XLeeToolBar::Action aborto, XLeeToolBar::Action muerte)
{
    if (!edit) return nullptr;
    // Six upper-case characters in a 75-px edit.
    codeEdit(edit, 75, 6, true);
    auto* lee = new XLeeToolBar;
    lee->Create(edit, formDataSet(edit, "oDbfParto"));
    twoKeyField(*lee, "BtnA", "BtnM",
                {{QStringLiteral("&Aborto"), QStringLiteral("Siguiente número de aborto"), Qt::Key_F9, std::move(aborto),
                  [](XLeeToolBar& l) { return !formFlag(l, "lAborto") && !formFlag(l, "lMulti"); }},
                 {QStringLiteral("&Muerte"), QStringLiteral("Siguiente número de muerte"), Qt::Key_F8, std::move(muerte),
                  [](XLeeToolBar& l) { return !formFlag(l, "lAborto"); }}});
    return lee;
}

XLeeToolBar* LEECOMENTARIOPARTO(QLineEdit* edit, XLeeToolBar::Action elegir)
{
    if (!edit) return nullptr;
    codeEdit(edit, 180, 20, true);
    return oneButtonField(edit, "BtnMenu", std::move(elegir));
}

XLeeToolBar* LEEMOTIVOBAJAPARTO(QLineEdit* edit, XLeeToolBar::Action elegir)
{
    if (!edit) return nullptr;
    // Same size as the comment field, but without forcing upper case.
    codeEdit(edit, 180, 20, false);
    return oneButtonField(edit, "BtnMenu", std::move(elegir));
}

XLeeToolBar* LEEGENOTIPO(QLineEdit* edit, XLeeToolBar::Action elegir)
{
    if (!edit) return nullptr;
    // Leaves the edit's size and length as they are.
    return oneButtonField(edit, "DownVerde", std::move(elegir));
}

// ---------------------------------------------------------------------------------------
// Genotypes and treatments

TFrmSelectGenotipo::TFrmSelectGenotipo(QWidget* parent) : kit::TForm(parent)
{
    setWindowTitle(QStringLiteral("Seleccionar genotipo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(185, 300);
    oBrowse = new QTableView(this);
    oBrowse->setObjectName(QStringLiteral("oBrowse"));
    oBrowse->verticalHeader()->hide();
    oBrowse->setGeometry(8, 8, 169, 250);
    oAceptar = newButton(this, "oAceptar", QStringLiteral("&Aceptar"));
    oAceptar->move(97, 266);
    // When openGenotypeCodes returns null, no model is attached, the grid stays empty and Aceptar
    // does nothing.
    oDbf = openGenotypeCodes(this);
    if (oDbf) {
        oModel = new kit::TDbfModel(oDbf, this);
        oModel->setColumns({{QStringLiteral("Código"), QStringLiteral("Genotipo"), 145}});
        oModel->attachView(oBrowse);
    }
    connect(oAceptar, &QPushButton::clicked, this, &TFrmSelectGenotipo::AceptarClick);
    connect(oBrowse, &QTableView::doubleClicked, this, &TFrmSelectGenotipo::AceptarClick);
}

void TFrmSelectGenotipo::AceptarClick()
{
    // With no table, or no current row, the dialog stays open.
    if (!oDbf || oDbf->eof()) return;
    Cargo = oDbf->getString(QStringLiteral("Genotipo")).trimmed();
    // done(1) gives the same result code as accept. Cargo holds the trimmed genotype.
    done(1);
}

TFrmMarkList::TFrmMarkList(MarkRows& rows, const QString& marked, const QString& heading, int textWidth,
                           int markWidth, QWidget* parent)
    : kit::TForm(parent), aDatos(rows), cMarca(marked)
{
    setFixedSize(260, 330);
    oBrowse = newGrid(this, "oBrowse");
    oBrowse->setGeometry(8, 8, 244, 270);
    oBrowse->setColumnCount(2);
    oBrowse->setHorizontalHeaderLabels({heading, QStringLiteral("Marca")});
    oBrowse->setColumnWidth(0, textWidth);
    oBrowse->setColumnWidth(1, markWidth);
    fill();
    connect(oBrowse, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { Toggle(row); });
    oBrowse->installEventFilter(this);
}

TFrmMarkList::TFrmMarkList(MarkRows& rows, const QString& marked, const QStringList& headings,
                           const std::vector<int>& widths, int markWidth, QWidget* parent)
    : kit::TForm(parent), aDatos(rows), cMarca(marked), nColMarca(0)
{
    oBrowse = newGrid(this, "oBrowse");
    oBrowse->setColumnCount(int(headings.size()) + 1);
    oBrowse->setHorizontalHeaderLabels(QStringList{QString()} + headings);
    oBrowse->setColumnWidth(0, markWidth);
    int width = markWidth;
    for (int c = 0; c < int(headings.size()) && c < int(widths.size()); ++c) {
        oBrowse->setColumnWidth(c + 1, widths[size_t(c)]);
        width += widths[size_t(c)];
    }
    // For example, widths {100,80} with a mark width of 30 give a total of 210, a 234-px grid and
    // a window of max(250, 260) = 260.
    const int gridWidth = width + 24;
    oBrowse->setGeometry(8, 8, gridWidth, 270);
    setFixedSize(std::max(gridWidth + 16, 260), 330);
    fill();
    connect(oBrowse, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { Toggle(row); });
    oBrowse->installEventFilter(this);
}

void TFrmMarkList::fill()
{
    const int textColumns = oBrowse->columnCount() - 1;
    oBrowse->setRowCount(int(aDatos.size()));
    for (int r = 0; r < int(aDatos.size()); ++r) {
        // With more than one text column, a row's text is split at tabs: "a\tb" fills two columns,
        // and missing parts stay empty.
        const QStringList texts = textColumns > 1 ? aDatos[size_t(r)].first.split(u'\t')
                                                  : QStringList{aDatos[size_t(r)].first};
        for (int c = 0; c < textColumns; ++c)
            oBrowse->setItem(r, nColMarca == 0 ? c + 1 : c, new QTableWidgetItem(texts.value(c)));
        auto* mark = new QTableWidgetItem;
        mark->setTextAlignment(Qt::AlignCenter);
        oBrowse->setItem(r, nColMarca, mark);
        showRow(r);
    }
    if (!aDatos.empty()) oBrowse->setCurrentCell(0, 0);
}

void TFrmMarkList::showRow(int row)
{
    // A row is marked only when its string equals cMarca exactly.
    const bool marked = aDatos[size_t(row)].second == cMarca;
    if (QTableWidgetItem* item = oBrowse->item(row, nColMarca))
        item->setData(Qt::DecorationRole, marked ? QVariant(lookupPicture(QStringLiteral("ok"))) : QVariant());
}

void TFrmMarkList::Toggle(int row)
{
    if (row < 0 || size_t(row) >= aDatos.size()) return;
    QString& mark = aDatos[size_t(row)].second;
    // Unmarking writes a single blank, not an empty string.
    mark = mark == cMarca ? QStringLiteral(" ") : cMarca;
    showRow(row);
}

void TFrmMarkList::SetAll(bool marked)
{
    for (int r = 0; r < int(aDatos.size()); ++r) {
        // Every row is rewritten and redrawn, then focus goes back to the grid.
        aDatos[size_t(r)].second = marked ? cMarca : QStringLiteral(" ");
        showRow(r);
    }
    oBrowse->setFocus();
}

bool TFrmMarkList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == oBrowse && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // The key is consumed here, so the grid does not act on Space or on a marking Enter
        // itself.
        if (k->key() == Qt::Key_Space || (enter && lEnterMarca)) {
            Toggle(oBrowse->currentRow());
            return true;
        }
    }
    return kit::TForm::eventFilter(watched, event);
}

void TFrmMarkList::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // The same keys work when the form, rather than the grid, receives them.
    if (e->key() == Qt::Key_Space || (enter && lEnterMarca)) {
        Toggle(oBrowse->currentRow());
        return;
    }
    kit::TForm::keyPressEvent(e);
}

TFrmMarcaGenotipo::TFrmMarcaGenotipo(MarkRows& rows, QWidget* parent)
    : TFrmMarkList(rows, QStringLiteral("Si"), QStringLiteral("Genotipo"), 150, 64, parent)
{
    setWindowTitle(QStringLiteral("Seleccionar genotipos"));
    oMarcar = newButton(this, "oMarcar", QStringLiteral("&Marcar todos"));
    oDesmarcar = newButton(this, "oDesmarcar", QStringLiteral("&Desmarcar"));
    oAceptar = newButton(this, "oAceptar", QStringLiteral("&Aceptar"));
    oMarcar->setFixedWidth(90);
    oMarcar->move(8, 296);
    oDesmarcar->move(102, 296);
    oAceptar->setFixedWidth(66);
    oAceptar->move(186, 296);
    connect(oMarcar, &QPushButton::clicked, this, [this] { SetAll(true); });
    connect(oDesmarcar, &QPushButton::clicked, this, [this] { SetAll(false); });
    // Aceptar only accepts. There is no cancel, and the marks have already changed in place.
    connect(oAceptar, &QPushButton::clicked, this, &QDialog::accept);
}

TFrmLstTratSelect::TFrmLstTratSelect(MarkRows& rows, QWidget* parent)
    : TFrmMarkList(rows, QStringLiteral("S"), QStringLiteral("Tratamiento"), 160, 60, parent)
{
    setWindowTitle(QStringLiteral("Seleccionar tratamientos"));
    lEnterMarca = true;
    oAceptar = newButton(this, "oAceptar", QStringLiteral("&Aceptar"));
    oCancelar = newButton(this, "oCancelar", QStringLiteral("&Cancelar"));
    oAceptar->move(88, 296);
    oCancelar->move(172, 296);
    // The result is 1 for Aceptar and 2 for Cancelar, so callers compare against those numbers.
    connect(oAceptar, &QPushButton::clicked, this, [this] { done(1); });
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(2); });
}

namespace {
// The extension of a list entry's first pattern ("PDF (*.pdf)" gives "pdf"); empty for "*.*".
QString extensionOf(const QString& filter)
{
    // Takes only the first "*.ext" of the filter, with letters and digits only, so "*.*" matches
    // nothing.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}
} // namespace

QString savedFileName(const QFileDialog& dialog, const QString& extension)
{
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return {};
    const QString file = files.first();
    // A name that already has a suffix is returned as typed.
    if (!QFileInfo(file).suffix().isEmpty()) return file;
    QString chosen = extensionOf(dialog.selectedNameFilter());
    // The other filters are consulted only when the selected filter has no extension, and the
    // first one that has one is taken.
    for (const QString& filter : dialog.nameFilters())
        if (chosen.isEmpty()) chosen = extensionOf(filter);
    if (chosen.isEmpty()) chosen = extension;
    if (chosen.isEmpty()) return file;
    // For example, "informe." with "pdf" gives "informe.pdf", and so does "informe".
    return file.endsWith(QLatin1Char('.')) ? file + chosen : file + QLatin1Char('.') + chosen;
}

bool SHOWMODALFILEOPENDLG(QFileDialog& dialog)
{
    // Shown over the active form only while it runs: the caller keeps owning the dialog, so a
    // form closed afterwards does not take it along.
    QWidget* const owner = dialog.parentWidget();
    // The flags are saved and passed back on each setParent, because setParent resets a widget's
    // window flags.
    const Qt::WindowFlags flags = dialog.windowFlags();
    QWidget* const form = kit::ZTGETACTIVEFORM();
    if (form && form != &dialog) dialog.setParent(form, flags);
    // Forces existing-file mode whatever the caller set.
    dialog.setFileMode(QFileDialog::ExistingFile);
    const bool chosen = kit::execModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // The original parent is restored whether or not a file was chosen.
    dialog.setParent(owner, flags);
    return chosen;
}
