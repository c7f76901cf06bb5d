#pragma once
// The "Imprimiendo" window shown while a report runs, with its Cancel button.

#include <QDialog>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;

class TFrmImprimiendo : public QDialog {
    Q_OBJECT
public:
    explicit TFrmImprimiendo(QWidget* parent = nullptr);

    bool lCancelar = false;
    QGroupBox* oGroupBox1 = nullptr;
    QPushButton* oCancelar = nullptr;
    QLabel* oLabel1 = nullptr;
    QLabel* oLabel2 = nullptr;
    QLabel* oDocumento = nullptr;
    QLabel* oPagina = nullptr;
    QLabel* oImage1 = nullptr;

    void CreateForm();
    void CancelarClick();

protected:
    // Esc is the Cancel button's key: it stops the report, and the window stays until the
    // report closes it.
    void keyPressEvent(QKeyEvent* e) override;
};
