#pragma once
// The small dialogs that choose a lambing period ("paridera") before the lamb screens open. The
// period fields and their checks live in TFrmNacPeriodo; each dialog adds its own fields.

#include "kit/Form.h"
#include "xbase/date.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmNacPeriodo : public kit::TForm {
    Q_OBJECT
public:
    TFrmNacPeriodo(QWidget* parent, const QString& caption);

    QLineEdit* oDesdeFecha = nullptr;
    QLineEdit* oHastaFecha = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    bool DesdeFechaExit();
    bool HastaFechaExit();
    xbase::Date desde() const;
    xbase::Date hasta() const;
    void AceptarClick();

protected:
    void FormInitialize() override;
    // A further field under the period; its label.
    QLabel* addRow(const QString& caption, QWidget* field);
    // The buttons under the last row; called once the rows are in.
    void finish();
    // The dialog's own fields checked on Aceptar; false keeps the dialog open.
    virtual bool extraChecks() { return true; }
    QLineEdit* dateEdit(const char* name);
    void focusField(QWidget* field);
    // A date the dialog needs: present ("Ha de indicar la fecha solicitada") and valid.
    static bool fechaOk(QLineEdit* e);

private:
    int y_ = 15;
};

class TFrmNacComentarios : public TFrmNacPeriodo {
    Q_OBJECT
public:
    TFrmNacComentarios(QWidget* parent, const QString& caption);
};

// The period of the comment (and meat-data) screens: 1 with the dates, -1 when cancelled.
int GETDATOSNACCOMENTARIOS(QWidget* parent, xbase::Date (&periodo)[2],
                           const QString& caption = QStringLiteral("Introducción de comentarios"));
