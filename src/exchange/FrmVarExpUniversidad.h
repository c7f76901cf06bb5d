#pragma once
// "Exportar datos de partos y cubriciones parra la universidad": every lambing with the covering
// that gave it, written to .\datos\DatosPartos.dbf for the university's breeding evaluations.

#include "kit/Form.h"
#include "xbase/date.h"

class QLabel;
class QPushButton;
namespace xbase { class WorkArea; }

class TFrmVarExpUniversidad : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarExpUniversidad(QWidget* parent = nullptr);

    QLabel* oTexto = nullptr;
    QLabel* oCampos = nullptr;
    QPushButton* oGenerar = nullptr;
    QPushButton* oCancelar = nullptr;

    // The covering found for the lambing being written: its date and type ("I", "C", "M"),
    // both empty when none.
    xbase::Date dFechaCub;
    QString cTipoCub;

    void GenerarClick();
    // The ewe's first covering by the sire from 155 to 137 days before the lambing.
    void BuscaCubricion(xbase::WorkArea& cubricio, xbase::Date parto, const QString& madre, const QString& padre);

protected:
    void CreateForm();
    void FormInitialize() override;
};

void MNUVAREXPUNIVERSIDAD(QWidget* owner = nullptr);
