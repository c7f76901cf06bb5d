/*
 * Declares the date-and-type deletion as a TFrmCubGanFecha that adds a type list and fills in the
 * base's hooks for checks, texts and the step on each record.
 */
#pragma once
// Deletes the coverings of one flock, date and type.

#include "mating/FrmCubGanFecha.h"

class QComboBox;

class TFrmCubBorrarFecha : public TFrmCubGanFecha {
    Q_OBJECT
public:
    explicit TFrmCubBorrarFecha(QWidget* parent = nullptr);
    QComboBox* oTipo = nullptr;
    bool TipoChar(int key);

protected:
    bool TestCampos() override;
    QString textoProgreso() const override;
    QString textoError() const override;
    QString textoResultado(int n) const override;
    Resultado Paso(bool& movido) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

void MNUCUBBORRARFECHA(QWidget* parent);
