// Qt's standard dialogs and buttons speak Spanish once the program has loaded Qt's catalogue,
// and a missing catalogue leaves the program running in Qt's English.

#include "kit/QtSpanish.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Collects the non-empty texts of every push button under the widget and sorts them, so the
// comparison does not depend on the order the dialog creates its buttons.
QStringList buttonTexts(const QWidget& w)
{
    QStringList out;
    for (const QPushButton* b : w.findChildren<QPushButton*>())
        if (!b->text().isEmpty()) out << b->text();
    out.sort();
    return out;
}

// Reads the "lookInLabel" child of a non-native file dialog; if that label is absent, it returns
// "<no label>" so the expectation fails with a readable value instead of dereferencing null.
QString lookInText(const QFileDialog& d)
{
    const QLabel* label = d.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    return label ? label->text() : QStringLiteral("<no label>");
}

TEST(QtSpanish, StandardDialogsAndButtonsInSpanish)
{
    // Without the catalogue first: the folder is missing and nothing is installed.
    QTemporaryDir empty;
    // An empty temporary folder holds no catalogue, so nothing is installed and the next box still
    // shows Qt's English "&Yes".
    EXPECT_FALSE(kit::installQtSpanish(*qApp, empty.path()));
    {
        QMessageBox box(QMessageBox::Question, "Velmor", "¿Eliminar los controles?", QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(buttonTexts(box), (QStringList{"&No", "&Yes"}));
    }

    // ASSERT stops the test here because every later expectation needs the catalogue.
    ASSERT_TRUE(kit::installQtSpanish(*qApp)) << "Qt's Spanish catalogue (qt6-translations-l10n) is missing";
    QMessageBox box(QMessageBox::Question, "Velmor", "¿Eliminar los controles?", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(buttonTexts(box), (QStringList{"&No", "&Sí"}));

    QFileDialog folder;
    // Only Qt's own dialog is built from widgets that findChildren can reach, so the native one is
    // turned off.
    folder.setOption(QFileDialog::DontUseNativeDialog);
    folder.setFileMode(QFileDialog::Directory);
    folder.setOption(QFileDialog::ShowDirsOnly);
    EXPECT_EQ(lookInText(folder).toStdString(), "Ver en:");
    EXPECT_FALSE(buttonTexts(folder).contains("Cancel"));
    EXPECT_TRUE(buttonTexts(folder).contains("Cancelar")) << buttonTexts(folder).join('|').toStdString();

    QFileDialog save;
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_TRUE(buttonTexts(save).contains("&Guardar")) << buttonTexts(save).join('|').toStdString();
}

} // namespace
