/*
 * A modal picker that shows a data set in a table through a TDbfModel and closes as accepted with
 * the data set left on the chosen record. OK, Return, Enter and a double click all go through
 * AceptarClick, which accepts only when the data set has a current record. SetColumns installs the
 * model's columns and then their widths. SetAncho lays out the list and both buttons, so it needs
 * all three created.
 */
#include "common/FrmLeeSelect.h"

#include "kit/DbfDataSet.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

TFrmLeeSelect::TFrmLeeSelect(kit::TDbfDataSet* dataSet, QWidget* parent) : kit::TForm(parent), oDbf(dataSet)
{
    setWindowTitle(QStringLiteral("Seleccionar"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    oBrowse = new QTableView(this);
    oBrowse->setObjectName(QStringLiteral("oBrowse"));
    oBrowse->verticalHeader()->hide();
    oBrowse->setTabKeyNavigation(false);
    oModel = new kit::TDbfModel(dataSet, this);
    SetColumns({{QStringLiteral("Código"), QStringLiteral("Codigo"), 60, Qt::AlignCenter},
                {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 218}});
    oModel->attachView(oBrowse);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    connect(oAceptar, &QPushButton::clicked, this, &TFrmLeeSelect::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(oBrowse, &QTableView::doubleClicked, this, &TFrmLeeSelect::AceptarClick);
    // Width 310 gives a list 294 wide and puts Aceptar at x 138 and Cancelar at x 222.
    SetAncho(310);
}

void TFrmLeeSelect::SetColumns(const QList<kit::TDbfModel::Column>& columns)
{
    oModel->setColumns(columns);
    // Widths go by column index after the model has its columns; a width of 0 or less keeps the
    // view's own width for that column.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].width > 0) oBrowse->setColumnWidth(i, columns[i].width);
}

void TFrmLeeSelect::SetAncho(int width)
{
    // The height is fixed at 330. The list gets 280 of it and the buttons sit in the bottom strip
    // at y 296.
    setFixedSize(width, 330);
    oBrowse->setGeometry(8, 8, width - 16, 330 - 50);
    oAceptar->setGeometry(width - 172, 330 - 34, 80, 25);
    oCancelar->setGeometry(width - 88, 330 - 34, 80, 25);
}

void TFrmLeeSelect::AceptarClick()
{
    // On a closed or exhausted data set nothing happens and the dialog stays open.
    if (oDbf && oDbf->isOpen() && !oDbf->eof())
        accept();
}

void TFrmLeeSelect::FormInitialize()
{
    oModel->showCurrent();
    oBrowse->setFocus();
}

void TFrmLeeSelect::keyPressEvent(QKeyEvent* e)
{
    // Return and Enter are consumed here and never reach the base form.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        AceptarClick();
        return;
    }
    kit::TForm::keyPressEvent(e);
}
