#pragma once
// "Recuperar copia de seguridad": the farm's breeding data brought back from SEGDAT.ZIP on the
// backup drive, or from an older backup holding the tables as plain files, after the user types
// the confirmation word.

#include "kit/Form.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmVarRestore : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarRestore(QWidget* parent = nullptr);

    QLabel* oTexto = nullptr;
    QLabel* oClaveTexto = nullptr;
    QLineEdit* oClave = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
    bool lPedirClave = false;  // the first "&Aceptar" was pressed
    bool lResumen = true; // the end says what came back (not in the developer entry)

    // The backup drive as the setting Unidad writes it, ending in "\".
    QString GetUnidad() const;
    void AceptarClick();
    void ClaveChange();
    // Restores what the drive holds, checks that the births came back, and brings the data
    // files up to date with every index rebuilt, whatever happened before.
    void Restore();

protected:
    void CreateForm();
    void FormInitialize() override;
};

// The members of a backup the restore takes, in the order they are put in place.
QStringList restoreMembers();

// Closes every other screen and shows the restore modally.
void VARIOSRESTORE(QWidget* owner = nullptr);
// For the developer utilities: the restore at once, without the confirmation steps.
void RESTOREFROMDLL();
