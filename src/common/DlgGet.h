#pragma once
// Small modal prompts: a date, a line of text, and the one-date dialog of the imports.

#include "kit/Form.h"
#include "xbase/date.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;
namespace kit { class TaggedLabel; }

class TZtFrmDlgGetFecha : public kit::TForm {
    Q_OBJECT
public:
    explicit TZtFrmDlgGetFecha(QWidget* parent = nullptr);
    void SetDatos(const QString& prompt, const QString& title, xbase::Date date);
    void AceptarClick();

    QFrame* oBevel1 = nullptr;
    kit::TaggedLabel* oMsg = nullptr;
    QLineEdit* oValor = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
};

class TZtFrmDlgGetTexto : public kit::TForm {
    Q_OBJECT
public:
    explicit TZtFrmDlgGetTexto(QWidget* parent = nullptr);
    void SetDatos(const QString& prompt, const QString& title, const QString& value, int width = 0, int maxLength = 0);

    QFrame* oBevel1 = nullptr;
    kit::TaggedLabel* oMsg = nullptr;
    QLineEdit* oValor = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
};

class TFrmGetFecha : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmGetFecha(QWidget* parent = nullptr);
    bool FechaExit();

    bool lEmpty = false; // an empty date is accepted
    QGroupBox* oGroupBox1 = nullptr;
    QLabel* oLabel1 = nullptr;
    QLineEdit* oFecha = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
};

// Asks for a date; true and the date when accepted.
bool DLGGETFECHA(const QString& prompt, const QString& title, xbase::Date& date);
// Asks for a line of text; true and the text when accepted.
bool DLGGETTEXTO(const QString& prompt, const QString& title, QString& text, int width = 0, int maxLength = 0);
