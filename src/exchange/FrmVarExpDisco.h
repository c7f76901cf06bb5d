#pragma once
// The farm's lambings of a date range copied as a births table onto the backup drive (the
// setting Unidad): the base of the exports for the milk controllers and for the association.

#include "kit/Form.h"
#include "xbase/date.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmVarExpDisco : public kit::TForm {
    Q_OBJECT
public:
    QLineEdit* oDesde = nullptr;
    QLineEdit* oHasta = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    bool DesdeExit();
    bool HastaExit();
    void AceptarClick();

protected:
    TFrmVarExpDisco(QWidget* parent, const QString& objectName, const QString& caption);
    void FormInitialize() override;

    // Writes the files into the drive's folder (ending in "/"); the engine's errors escape.
    virtual void Copiar(const QString& carpeta, xbase::Date desde, xbase::Date hasta) = 0;
    // The births from the first lambing on or after `desde` up to `hasta` (to the end when
    // empty) into NACIMIEN.DAT; the notice shows `aviso` meanwhile.
    static void copiarPartos(const QString& carpeta, xbase::Date desde, xbase::Date hasta, const QString& aviso);
};
