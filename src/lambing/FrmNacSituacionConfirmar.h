#pragma once
// The confirmation of a batch of marked lambs, and its writing into the births table.

#include "kit/Form.h"
#include "kit/SeenRecord.h"
#include "xbase/date.h"

#include <QString>

#include <cstdint>
#include <vector>

class QPushButton;
namespace kit {
class TArrayBrowse;
class TDbfDataSet;
}

// What a batch writes, by its one-letter kind (M I V R C B A).
struct NacSituacionTipo {
    char cTipo;
    const char* boton;
    const char* etiqueta; // date prompt
    const char* titulo;
    const char* motivo;     // reason written; null leaves it
    const char* comentario; // comment written; null leaves it
    const char* igp;        // status written; null leaves it
    bool carne;             // an empty meat date takes the date
    const char* palabra;    // word of the date error
};
const NacSituacionTipo* nacSituacionTipo(char cTipo);

// A marked lamb as the list showed it: its record is written only while it still holds this
// lamb, without a leaving.
struct NacSituacionCordero {
    uint32_t recno = 0;
    QString numProv;
    QString parto; // the lambing date as the list shows it
    QString madre;
    kit::SeenRecord visto; // the record as it was listed
};

// Confirms the batch and writes it into the births table `partos`; false when it was refused
// (a lamb born after the date) or not confirmed. Confirmed, it is written as far as it can be:
// a lamb that can no longer be written stops it there, said to the user.
bool NACSITUACIONCONFIRMAR(QWidget* parent, kit::TDbfDataSet& partos, const std::vector<NacSituacionCordero>& marcados,
                           xbase::Date fecha, char cTipo);

class TFrmNacSituacionConfirmar : public kit::TForm {
    Q_OBJECT
public:
    TFrmNacSituacionConfirmar(QWidget* parent, kit::TDbfDataSet& partos, const std::vector<NacSituacionCordero>& marcados,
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
    kit::TDbfDataSet& partos_;
    std::vector<NacSituacionCordero> marcados_;
};
