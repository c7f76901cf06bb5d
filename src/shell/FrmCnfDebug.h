#pragma once
// Developer switch of the operating mode: writes the mode to the settings and starts the
// program again in it.

#include "kit/Form.h"

#include <functional>

class QListWidget;
class QPushButton;

namespace shell {

class TFrmCnfDebug : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmCnfDebug(QWidget* parent = nullptr);

    QListWidget* oLista = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    void AceptarClick();

    // Starts the program again (program, arguments, working folder) and ends this one;
    // tests replace it.
    static std::function<void(const QString&, const QStringList&, const QString&)> restart;

    // The row of the mode the settings give (0 to 4) and the settings of a row.
    static int currentRow();
    static std::pair<QString, QString> rowSettings(int row);
};

} // namespace shell
