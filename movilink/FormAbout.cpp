/*
 * Builds the About dialog in its constructor: an icon, dm.title in bold, the version line and an
 * Ok button that accepts.
 */
#include "FormAbout.h"

#include "dmLocal.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFormAbout::TFormAbout(const TdmLocal& dm, const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    auto* icon = new QLabel(this);
    // Falls back to the style's computer pixmap when the dialog has no window icon.
    icon->setPixmap(windowIcon().isNull() ? style()->standardPixmap(QStyle::SP_ComputerIcon)
                                          : windowIcon().pixmap(48, 48));
    auto* title = new QLabel(dm.title, this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    title->setFont(bold);
    // The version is appended directly to the word, with no separator.
    auto* version = new QLabel(QStringLiteral("Versión") + dm.version, this);
    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(version);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(texts);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}
