/*
 * Builds the fixed-size printing window by hand: a group box holding an icon, captions, and the
 * document and page labels, plus a Cancel button. Both Cancel and Esc only set lCancelar and the
 * result. The report has to poll the flag and close the window itself.
 */
#include "printing/FrmImprimiendo.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

TFrmImprimiendo::TFrmImprimiendo(QWidget* parent) : QDialog(parent) { CreateForm(); }

void TFrmImprimiendo::CreateForm()
{
    setWindowTitle(QStringLiteral("Imprimiendo"));
    // The title bar has no close button, so the window cannot be dismissed from there.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(492, 146);
    oGroupBox1 = new QGroupBox(this);
    oGroupBox1->setGeometry(10, 10, 472, 91);
    oImage1 = new QLabel(oGroupBox1);
    oImage1->setGeometry(15, 20, 32, 32);
    oImage1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    oLabel1 = new QLabel(QStringLiteral("Documento:"), oGroupBox1);
    oLabel1->move(65, 20);
    oLabel2 = new QLabel(QStringLiteral("Página actual:"), oGroupBox1);
    oLabel2->move(65, 45);
    oDocumento = new QLabel(oGroupBox1);
    oDocumento->setGeometry(160, 20, 301, 16);
    oPagina = new QLabel(oGroupBox1);
    oPagina->setGeometry(160, 45, 301, 16);
    oCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    oCancelar->move(206, 110);
    connect(oCancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
}

void TFrmImprimiendo::CancelarClick()
{
    lCancelar = true;
    // Only records the result; the dialog stays open.
    setResult(2);
}

void TFrmImprimiendo::keyPressEvent(QKeyEvent* e)
{
    // Esc is caught before QDialog, whose default would reject and close the window.
    if (e->key() == Qt::Key_Escape) {
        CancelarClick();
        return;
    }
    QDialog::keyPressEvent(e);
}
