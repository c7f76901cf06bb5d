/*
 * Status line under the progress window's grid; setting a status text refreshes the window at
 * once.
 */
#include "shell/FrmMakeFiles.h"

#include <QGridLayout>
#include <QLabel>

TFrmMakeFiles::TFrmMakeFiles(QWidget* parent) : shell::FrmFicheros(parent, QStringLiteral("Actualizando ficheros"))
{
    oEstado = new QLabel(this);
    oEstado->setObjectName(QStringLiteral("oEstado"));
    // New last row, spanning both columns.
    grid()->addWidget(oEstado, grid()->rowCount(), 0, 1, 2);
}

void TFrmMakeFiles::SetEstado(const QString& text)
{
    oEstado->setText(text);
    Refresca();
}
