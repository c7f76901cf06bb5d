#pragma once
// The "Imprimiendo" window shown while a report runs, with its Cancel button, and a
// ZtPrnUi that uses it (plus plain Qt boxes for errors) for a program that has no
// message service of its own yet.

#include "common/ZtPrnUi.h"

#include <QDialog>
#include <QPointer>

class QGroupBox;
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
};

class ZtPrnDialogUi : public ZtPrnUi {
public:
    void error(const QString& text) override;
    void printingOpen(const QString& caption, const QString& title) override;
    void printingPage(int page) override;
    bool printingCancelled() override;
    void printingClose() override;

private:
    QPointer<TFrmImprimiendo> form_;
};
