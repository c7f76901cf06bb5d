/*
 * Builds the file field of the screens that read a file the user picks. newFicheroCampo lays out a
 * label, a line edit and a "..." button, then ABREFICHERO connects the button and F9 in the edit
 * to one lambda, which runs askFile and writes the chosen path into the edit. askFile turns the
 * "description|patterns" filter into Qt name filters and shows a non-native open dialog that
 * starts in the folder given by kit::localPath. ficheroExit is the check on leaving the field.
 */
#include "common/FicheroCampo.h"

#include "common/MsgBox.h"
#include "kit/FieldChecks.h"
#include "kit/Form.h"
#include "kit/MessageService.h"
#include "kit/Settings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace ficheros {

QString askFile(QWidget* owner, const QString& title, const QString& filter, const QString& folder)
{
    QFileDialog dlg(owner, title, kit::localPath(folder));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    // "description|patterns" pairs, the patterns separated by ";".
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Pairs are read two at a time, and a last description with no patterns after it is dropped;
    // for example "Texto|*.txt;*.csv" gives "Texto (*.txt *.csv)".
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i].trimmed() + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                       QLatin1Char(')');
    dlg.setNameFilters(filters);
    // A cancel, or an accept with nothing selected, returns an empty string, and the caller takes
    // that as no choice.
    if (kit::execModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().first();
}

void ABREFICHERO(kit::TForm* form, QLineEdit* edit, QPushButton* boton, const QString& title, const QString& filter,
                 const QString& folder)
{
    kit::addLookupButton(edit, boton);
    // The strings are captured by value so the lambda outlives this call. The form is the
    // connection context, so both connections end when the form is destroyed.
    auto pick = [form, edit, title, filter, folder] {
        QString file = askFile(form, title, filter, folder);
        if (file.isEmpty())
            return;
        // The field's length was meant for typed names; a chosen file must come in whole, inside
        // the working folder as the short name the farm knows.
        const QString relative = QDir::current().relativeFilePath(file);
        // With the working folder C:/granja, C:/granja/datos/a.txt becomes datos/a.txt, while a
        // file above that folder or on another drive keeps the path as chosen.
        if (!relative.startsWith(QStringLiteral("..")) && !QDir::isAbsolutePath(relative))
            file = relative;
        // The limit is only ever widened here, because setText would otherwise cut a long path at
        // maxLength.
        if (file.size() > edit->maxLength())
            edit->setMaxLength(int(file.size()));
        edit->setText(file);
    };
    QObject::connect(boton, &QPushButton::clicked, form, pick);
    // Qt::WidgetShortcut makes F9 fire only while this edit has focus, so several file fields on
    // one form do not clash.
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), edit, nullptr, nullptr, Qt::WidgetShortcut);
    QObject::connect(f9, &QShortcut::activated, form, pick);
}

FicheroCampo newFicheroCampo(kit::TForm* form, const QString& label, int x, int y, int width, const QString& title,
                             const QString& filter, const QString& folder)
{
    FicheroCampo c;
    auto* l = new QLabel(label, form);
    l->setGeometry(x, y + 2, 130, 20);
    c.oFichero = new QLineEdit(form);
    c.oFichero->setObjectName(QStringLiteral("oFichero"));
    c.oFichero->setGeometry(x + 135, y, width, 22);
    c.oAbrir = new QPushButton(QStringLiteral("..."), form);
    c.oAbrir->setObjectName(QStringLiteral("oAbrirFichero"));
    // The edit starts 135 pixels after the label and the button 5 pixels after the edit.
    c.oAbrir->setGeometry(x + 140 + width, y, 26, 22);
    ABREFICHERO(form, c.oFichero, c.oAbrir, title, filter, folder);
    return c;
}

bool ficheroExit(QLineEdit* edit, const QString& vacio)
{
    const QString name = edit->text().trimmed();
    if (name.isEmpty()) {
        ERROR(vacio);
        return false;
    }
    // A name counts as found either as typed, relative to the current folder, or as resolved by
    // kit::localPath, the same call askFile uses for its start folder.
    if (!QFileInfo::exists(name) && !QFileInfo::exists(kit::localPath(name))) {
        ERROR(QStringLiteral("No se encuentra el nombre de fichero indicado"));
        return false;
    }
    return true;
}

} // namespace ficheros
