#pragma once
// Asks a provisional number.

#include "kit/Form.h"

#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;

class TFrmLeeNumProv : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmLeeNumProv(QWidget* parent = nullptr);

    QLineEdit* oNumProv = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    void AceptarClick();
    // The number padded to 6 characters, "" when none was typed, nothing when cancelled.
    std::optional<QString> Cargo() const { return cargo_; }

protected:
    void FormInitialize() override;

private:
    void CreateForm();
    std::optional<QString> cargo_;
};
