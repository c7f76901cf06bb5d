#pragma once
// "Actualizar configurarción eMail": the connection files Velmor.cni and Velmor2.cni brought up
// to date from the association's server, through the connection file in use and, when that did
// not refresh both, through the alternative one. The old files stay beside them as ".Cns".

#include "kit/Form.h"

#include <QString>

class QLabel;
class QPushButton;
class QWidget;
namespace kit {
class FtpSession;
}

class TFrmVarCnfUpdateCni : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarCnfUpdateCni(QWidget* parent = nullptr);

    // One block per server: its heading, the two files' rows and a status line.
    struct Bloque {
        QWidget* oPanel = nullptr;
        QLabel* oTitulo = nullptr;
        QLabel* oPrincipal = nullptr;
        QLabel* oAlternativa = nullptr;
        QLabel* oEstado = nullptr;
    };
    Bloque oServidor;
    Bloque oServidorAlt;
    QPushButton* oAceptar = nullptr;

    void Procesar();
    // Refreshes both files through the connection file; true when both were refreshed.
    bool ProcesaCni(const QString& cnc, const Bloque& bloque);
    // Refreshes one file from the session's folder, telling how on the row; true when it was.
    bool Descargar(kit::FtpSession& ftp, const QString& file, QLabel* row);

protected:
    void CreateForm();
    void FormInitialize() override;

private:
    Bloque bloque(const QString& objectName, const QString& title, int top);
};

namespace exchange {
// Shows the refresh modally; it starts at once.
void refreshConnectionFiles(QWidget* owner = nullptr);
} // namespace exchange
