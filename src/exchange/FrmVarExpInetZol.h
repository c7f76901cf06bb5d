#pragma once
// "Exportar datos por internet para Zolta": the farm's records (or, in the association's modes,
// the inseminator's recent coverings) packed and sent to the association's FTP server, with a
// notice mail to its mailbox.

#include "kit/Form.h"

#include <QString>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;
namespace kit {
class TCdxDataSource;
class TDbfDataSet;
} // namespace kit

class TFrmVarExpInetZol : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarExpInetZol(QWidget* parent = nullptr);

    QFrame* oBevel = nullptr;
    QLabel* oTexto = nullptr;
    QPushButton* oEnviar = nullptr;
    QPushButton* oCancelar = nullptr;
    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;
    kit::TDbfDataSet* oDbfTrat = nullptr;
    kit::TDbfDataSet* oDbfParto = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;

    void EnviarClick();

protected:
    void CreateForm();
    void FormInitialize() override;
};

// Brings the open upload to the front, or opens it (non-modal).
void MNUVAREXPINETZOLTA(QWidget* owner = nullptr);

namespace exchange {

// The package of the farmer's mode: "DGAN-" + farm code + ".ENV" in `folder`, holding the
// backup's tables but the second-bolus one, then its text files. The text files made are added
// to `made` (real paths) for the caller to remove. False when the package could not be written.
bool writeFarmPackage(const QString& folder, QString& package, QStringList& made);
// The package of the association's modes: "DINSE-" + inseminator code + ".ENV" in `folder`,
// holding "Cubricio.Dat" with the coverings of the last 731 days (written into `folder`), then
// the text files. Files made are added to `made`.
bool writeInseminatorPackage(const QString& folder, QString& package, QStringList& made);

} // namespace exchange
