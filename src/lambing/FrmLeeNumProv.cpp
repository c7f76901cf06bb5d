/*
 * A small fixed-size dialog that asks for a provisional lamb number of up to six characters, typed
 * in upper case. Aceptar stores the trimmed number, padded by padTo, in cargo_ and accepts.
 * Cancelar rejects and leaves cargo_ unset, so Cargo() tells a cancel apart from a blank entry.
 */
#include "lambing/FrmLeeNumProv.h"

#include "common/DbfLookup.h"
#include "common/EditUtil.h"
#include "shell/Aspecto.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmLeeNumProv::TFrmLeeNumProv(QWidget* parent) : kit::TForm(parent) { CreateForm(); }

void TFrmLeeNumProv::CreateForm()
{
    setObjectName(QStringLiteral("TFrmLeeNumProv"));
    setWindowTitle(QStringLiteral("Número provisional"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* label = new QLabel(QStringLiteral("Cordero:"), this);
    label->move(15, 18);
    oNumProv = new QLineEdit(this);
    oNumProv->setObjectName(QStringLiteral("oNumProv"));
    // Six matches the length padTo brings the number to in AceptarClick.
    oNumProv->setMaxLength(6);
    oNumProv->setGeometry(85, 15, 75, 21);
    setUpperCase(oNumProv);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(15, 50, 80, 25);
    oAceptar->setDefault(true);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(105, 50, 80, 25);
    setFixedSize(200, 90);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmLeeNumProv::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &TFrmLeeNumProv::reject);
}

void TFrmLeeNumProv::FormInitialize()
{
    shell::ASPECTOFORM(this);
    oNumProv->setFocus(Qt::OtherFocusReason);
}

void TFrmLeeNumProv::AceptarClick()
{
    const QString typed = oNumProv->text().trimmed().toUpper();
    // An empty entry stores an empty string instead of leaving cargo_ unset, so the caller can
    // tell it apart from a cancel.
    cargo_ = typed.isEmpty() ? QString() : padTo(typed, 6);
    accept();
}
