/*
 * Lets the user pick one of three languages from radio buttons in a single group box, then accept
 * with Ok. itemIndex counts from 0, one below the language numbers of Textos.h, which count from
 * 1.
 */
#include "FrmLanguage.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmLanguage::TFrmLanguage(const QString& title, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto* group = new QGroupBox(QStringLiteral(" Idioma / Language / Lingua "), this);
    auto* groupLayout = new QVBoxLayout(group);
    const char* names[3] = {"Castellano", "English", "Italiano"};
    for (int i = 0; i < 3; ++i) {
        radio[i] = new QRadioButton(QString::fromLatin1(names[i]), group);
        groupLayout->addWidget(radio[i]);
    }
    radio[0]->setChecked(true);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

int TFrmLanguage::itemIndex() const
{
    for (int i = 0; i < 3; ++i)
        if (radio[i]->isChecked())
            return i;
    // Spanish is checked at start and exclusive radio buttons keep one checked, so this fallback,
    // also Spanish, is a last resort.
    return 0;
}
