#pragma once
#include <QDialog>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TdmLocal;

// The settings dialog: user code, port and the download and upload folders.
class TDialegConfiguracioComunicacions : public QDialog {
    Q_OBJECT
public:
    // `ports` are the serial devices to offer (the ones present now when not given).
    TDialegConfiguracioComunicacions(TdmLocal& dm, QWidget* parent = nullptr,
                                     const QStringList* ports = nullptr);

    void BotoAcceptarClick();

    QLineEdit* EdicioCodiUsuari;
    QComboBox* EdicioPort;
    QLineEdit* EdicioDirectoriDownload;
    QLineEdit* EdicioDirectoriUpload;
    QPushButton* BotoAcceptar;
    QPushButton* BotoCancelar;
    QGroupBox* frame;
    QLabel* labels[4];

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate(const QStringList& ports);
    void browse(QLineEdit* field, const QString& label);
    void foldersChanged();

    TdmLocal& dm_;
    bool closing_ = false;
};
