#pragma once
// A treatment for the mothers of the lambs of a lambing period that left, by leaving reason.

#include "lambing/FrmNacTratLote.h"

class TFrmNacTratBajaParidera : public TFrmNacTratLote {
    Q_OBJECT
public:
    explicit TFrmNacTratBajaParidera(QWidget* parent = nullptr);

    QLineEdit* oPartoDesde = nullptr;
    QLineEdit* oPartoHasta = nullptr;
    QComboBox* oMotivo = nullptr; // a blank item first: any reason

    // Whether a lamb's leaving reason passes the reason chosen (blank: any reason at all).
    static bool MotivoValido(const QString& elegido, const QString& motivo);

protected:
    QStringList Grupo() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

void MNUNACTRATBAJAPARIDERA(QWidget* parent);
