/*
 * Edits the user code, serial port and download and upload folders held in dm_.settings, writing
 * them back only when Accept is pressed. The constructor builds the form, fills it from the
 * settings through FormCreate, then connects the change handlers. showEvent disables Accept on
 * every show, so only edits made while the dialog is visible enable it. closeEvent refuses to
 * close until Accept or Cancel has set closing_.
 */
#include "DialegConfiguracioComunicacions.h"

#include "Comunicacions.h"
#include "dmLocal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDialegConfiguracioComunicacions::TDialegConfiguracioComunicacions(TdmLocal& dm, QWidget* parent,
                                                                   const QStringList* ports)
    : QDialog(parent)
    , dm_(dm)
{
    setModal(true);
    const Textos& t = dm.texts();
    frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    EdicioCodiUsuari = new QLineEdit(frame);
    EdicioPort = new QComboBox(frame);
    // Editable, so the saved port shows as text even when no listed device matches it.
    EdicioPort->setEditable(true);  // a device that is not listed (a USB adapter's path) can be typed
    EdicioDirectoriDownload = new QLineEdit(frame);
    EdicioDirectoriUpload = new QLineEdit(frame);
    QWidget* fields[4] = {EdicioCodiUsuari, EdicioPort, EdicioDirectoriDownload, EdicioDirectoriUpload};
    const QString captions[4] = {t.userCodeLabel, t.portLabel, t.downloadFolderLabel, t.uploadFolderLabel};
    for (int i = 0; i < 4; ++i) {
        labels[i] = new QLabel(captions[i], frame);
        // The buddy lets a mnemonic in the caption move focus to its field.
        labels[i]->setBuddy(fields[i]);
        grid->addWidget(labels[i], i, 0);
        grid->addWidget(fields[i], i, 1);
    }
    // Only the two folder fields, indexes 2 and 3, get a browse button.
    for (int i = 2; i < 4; ++i) {
        auto* more = new QPushButton(QStringLiteral("..."), frame);
        more->setFixedWidth(30);
        auto* field = static_cast<QLineEdit*>(fields[i]);
        // Copied into the lambda so each button opens a picker titled with its own caption.
        const QString label = captions[i];
        connect(more, &QPushButton::clicked, this, [this, field, label] { browse(field, label); });
        grid->addWidget(more, i, 2);
    }
    BotoAcceptar = new QPushButton(t.okButton, this);
    BotoAcceptar->setDefault(true);
    BotoCancelar = new QPushButton(t.cancelButton, this);
    connect(BotoAcceptar, &QPushButton::clicked, this, &TDialegConfiguracioComunicacions::BotoAcceptarClick);
    // closing_ must be set before reject(), or closeEvent would still refuse a close.
    connect(BotoCancelar, &QPushButton::clicked, this, [this] {
        closing_ = true;
        reject();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BotoAcceptar);
    buttons->addWidget(BotoCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    FormCreate(ports ? *ports : QStringList());
    // With no list given, the devices present now are scanned under a wait cursor and added after
    // FormCreate. Adding items to the empty combo selects the first one and replaces the edit
    // text, so the saved port is set again afterwards.
    if (!ports) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const QStringList found = AvailablePortNames();
        QApplication::restoreOverrideCursor();
        EdicioPort->addItems(found);
        EdicioPort->setCurrentText(dm.settings.port);
    }

    // textEdited fires only on typing, not on setText, so upper-casing here does not loop. setText
    // moves the cursor to the end, so its position is saved and restored.
    connect(EdicioCodiUsuari, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int at = EdicioCodiUsuari->cursorPosition();
        EdicioCodiUsuari->setText(text.toUpper());
        EdicioCodiUsuari->setCursorPosition(at);
    });
    connect(EdicioCodiUsuari, &QLineEdit::textChanged, this, [this] { BotoAcceptar->setEnabled(true); });
    // Clearing the port never enables Accept.
    connect(EdicioPort, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            BotoAcceptar->setEnabled(true);
    });
    connect(EdicioDirectoriDownload, &QLineEdit::textChanged, this, &TDialegConfiguracioComunicacions::foldersChanged);
    connect(EdicioDirectoriUpload, &QLineEdit::textChanged, this, &TDialegConfiguracioComunicacions::foldersChanged);
}

void TDialegConfiguracioComunicacions::FormCreate(const QStringList& ports)
{
    const Textos& t = dm_.texts();
    setWindowTitle(t.configuration);
    frame->setTitle(t.configuration);
    EdicioCodiUsuari->setText(dm_.settings.userCode);
    EdicioDirectoriDownload->setText(dm_.settings.download);
    EdicioDirectoriUpload->setText(dm_.settings.upload);
    // addItems can change the current text, so setCurrentText has to follow it.
    EdicioPort->addItems(ports);
    EdicioPort->setCurrentText(dm_.settings.port);
}

// Enables Accept only when both folders are non-empty. It never disables it, so Accept stays
// enabled once any field has enabled it.
void TDialegConfiguracioComunicacions::foldersChanged()
{
    if (!EdicioDirectoriDownload->text().isEmpty() && !EdicioDirectoriUpload->text().isEmpty())
        BotoAcceptar->setEnabled(true);
}

void TDialegConfiguracioComunicacions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    BotoAcceptar->setEnabled(false);
}

void TDialegConfiguracioComunicacions::closeEvent(QCloseEvent* event)
{
    // Without closing_, a close from the title bar is ignored and the dialog stays open.
    if (!closing_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TDialegConfiguracioComunicacions::BotoAcceptarClick()
{
    dm_.settings.userCode = EdicioCodiUsuari->text().trimmed();
    dm_.settings.port = EdicioPort->currentText().trimmed();
    // Both folders are stored through FolderSetting, not taken raw from the fields.
    dm_.settings.download = FolderSetting(EdicioDirectoriDownload->text());
    dm_.settings.upload = FolderSetting(EdicioDirectoriUpload->text());
    closing_ = true;
    accept();
}

// Opens a folders-only picker that starts at the field's current text and puts the chosen folder
// into the field. Cancel leaves the field unchanged.
void TDialegConfiguracioComunicacions::browse(QLineEdit* field, const QString& label)
{
    const Textos& t = dm_.texts();
    // '&' is stripped so the mnemonic marker in the caption does not show in the picker's title or
    // buttons.
    QFileDialog picker(this, QString(label).remove(QLatin1Char('&')), field->text());
    picker.setFileMode(QFileDialog::Directory);
    picker.setOption(QFileDialog::ShowDirsOnly, true);
    picker.setLabelText(QFileDialog::Accept, QString(t.okButton).remove(QLatin1Char('&')));
    picker.setLabelText(QFileDialog::Reject, QString(t.cancelButton).remove(QLatin1Char('&')));
    if (picker.exec() == QDialog::Accepted && !picker.selectedFiles().isEmpty())
        field->setText(picker.selectedFiles().first());
}
