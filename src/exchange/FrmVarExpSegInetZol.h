#pragma once
// "Exportar copia de la carpeta datos por internet para  Zolta": every subfolder of the data
// folder packed and sent to the association's FTP server for support, with a notice mail.

#include "kit/Form.h"

#include <QString>

class QFrame;
class QLabel;
class QPushButton;

class TFrmVarExpSegInetZol : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarExpSegInetZol(QWidget* parent = nullptr);

    QFrame* oBevel = nullptr;
    QLabel* oTexto = nullptr;
    QPushButton* oEnviar = nullptr;
    QPushButton* oCancelar = nullptr;

    void EnviarClick();

protected:
    void CreateForm();
    void FormInitialize() override;
};

// Shows the upload modally over the main window.
void MNUVAREXPSEGINETZOL(QWidget* owner = nullptr);

namespace exchange {

// "SEGGAN-" + farm code + ".ENV" in `folder`: one member per subfolder of the data folder (not
// those beginning with "."), named after it with ".zip", itself an archive of every file
// directly in that subfolder. The message of what could not be written; empty when all was.
QString writeDataFolderPackage(const QString& folder, QString& package);

} // namespace exchange
