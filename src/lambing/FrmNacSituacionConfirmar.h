#pragma once
// The confirmation of a batch of marked lambs, and its writing through the selection screen's
// data set.

#include "kit/Form.h"
#include "xbase/date.h"

#include <QString>
#include <QStringList>

#include <vector>

class QPushButton;
class TFrmNacSituacionSeleccionar;
namespace kit { class TArrayBrowse; }

// Confirms and writes a batch of the marked rows; false when nothing was written.
bool NACSITUACIONCONFIRMAR(TFrmNacSituacionSeleccionar& seleccion, xbase::Date fecha, char cTipo);

class TFrmNacSituacionConfirmar : public kit::TForm {
    Q_OBJECT
public:
    TFrmNacSituacionConfirmar(TFrmNacSituacionSeleccionar& seleccion, const std::vector<QStringList>& marcados,
                              xbase::Date fecha, char cTipo);
    xbase::Date dFecha;
    QString cMotivo, cIgp;
    char cTipo;
    kit::TArrayBrowse* oBrowse = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
    void AceptarClick();

protected:
    void FormInitialize() override;

private:
    TFrmNacSituacionSeleccionar& seleccion_;
    std::vector<QStringList> marcados_;
};
