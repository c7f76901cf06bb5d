/*
 * Shows TblMacho.dat read-only in a two-column browse, walked in the order of tblmacho.ind. The
 * constructor builds the window, opens the table and its index, and loads every record. Any
 * failure there drops the work area, so isOpen() reports false and Imprimir does nothing. Enter,
 * Escape, a double-click and "&Salir" all close the window.
 */
#include "shell/FrmTblMachosIns.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/Settings.h"
#include "shell/Aspecto.h"
#include "shell/TablaMac.h"
#include "xbase/error.h"
#include "xbase/workarea.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmTblMachosIns::TFrmTblMachosIns(QWidget* parent) : TForm(parent)
{
    CreateForm();
    // Errors from opening, from the index and from load() all land in the one catch below.
    try {
        xbase::AreaOptions o;
        o.readOnly = true;
        area_ = xbase::WorkArea::open(kit::localPath(QStringLiteral("TblMacho.dat")).toStdString(), o);
        area_->openIndex(kit::localPath(QStringLiteral("tblmacho.ind")).toStdString());
        // A table of another structure fails here, before the window is shown.
        load();
    } catch (const std::exception& e) {
        area_.reset();
        common::sayTableError(e);
    }
}

TFrmTblMachosIns::~TFrmTblMachosIns() = default;

void TFrmTblMachosIns::CreateForm()
{
    setObjectName(QStringLiteral("TFrmTblMachosIns"));
    setWindowTitle(QStringLiteral("Machos de inseminación"));
    resize(300, 400);
    QVBoxLayout* layout = shell::menuLayout(this, oMenu);
    auto* imprimir = oMenu->addAction(QStringLiteral("&Imprimir"));
    imprimir->setObjectName(QStringLiteral("oMnuImprimir"));
    connect(imprimir, &QAction::triggered, this, &TFrmTblMachosIns::Imprimir);
    auto* salir = oMenu->addAction(QStringLiteral("&Salir"));
    salir->setObjectName(QStringLiteral("oMnuSalir"));
    connect(salir, &QAction::triggered, this, [this] { close(); });

    oBrowse = new QTableWidget(0, 2, this);
    oBrowse->setObjectName(QStringLiteral("oBrowse"));
    oBrowse->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Macho")});
    // Rows cannot be edited and are selected whole, one at a time.
    oBrowse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrowse->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrowse->setSelectionMode(QAbstractItemView::SingleSelection);
    oBrowse->verticalHeader()->hide();
    oBrowse->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(oBrowse);
    connect(oBrowse, &QTableWidget::cellDoubleClicked, this, [this] { close(); });
}

// Rebuilds the rows from scratch in index order; codes are centred and both columns trimmed. The
// first row is selected only when there is one.
void TFrmTblMachosIns::load()
{
    oBrowse->setRowCount(0);
    for (area_->goTop(); !area_->eof(); area_->skip()) {
        const int row = oBrowse->rowCount();
        oBrowse->insertRow(row);
        auto* codigo = new QTableWidgetItem(SETTEXTO(area_->getString("Codigo")).trimmed());
        codigo->setTextAlignment(Qt::AlignCenter);
        oBrowse->setItem(row, 0, codigo);
        oBrowse->setItem(row, 1, new QTableWidgetItem(SETTEXTO(area_->getString("Macho")).trimmed()));
    }
    if (oBrowse->rowCount() > 0) oBrowse->selectRow(0);
}

void TFrmTblMachosIns::Imprimir()
{
    // Nothing to print when the constructor could not open the table.
    if (!area_) return;
    // The selected row is remembered and restored once printing is done.
    const int current = oBrowse->currentRow();
    std::vector<std::pair<QString, QString>> rows;
    // Codes below "!" are blank or control characters: not rams.
    try {
        for (area_->seek("!", true); !area_->eof(); area_->skip())
            rows.emplace_back(SETTEXTO(area_->getString("Codigo")), SETTEXTO(area_->getString("Macho")));
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
        return;
    }
    shell::printRamsTable(rows, this);
    oBrowse->setCurrentCell(current, 0);
}

void TFrmTblMachosIns::keyPressEvent(QKeyEvent* e)
{
    // Enter and Escape both just close; every other key goes to the base form.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TForm::keyPressEvent(e);
}
