#pragma once
// The certification of a register's last printed sheet: species, the sheet (read-only) and the
// certification date. The viewer writes the certification entry on result 1.

#include "farmbooks/Libros.h"
#include "kit/Form.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace farmbooks {

class TFrmLibroDiligenciar : public kit::TForm {
    Q_OBJECT
public:
    TFrmLibroDiligenciar(const TLibroDef& def, kit::TDbfDataSet& ds, QWidget* parent = nullptr);

    const TLibroDef& def;
    std::vector<TUltimo> aDat; // per species, in the order of RAZAESPECIE (one for deliveries)

    QComboBox* oEspecie = nullptr;
    QLineEdit* oHoja = nullptr;
    QLineEdit* oFecha = nullptr;
    QLabel* oNota = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    void AceptarClick();
    bool EspecieExit();
    void EspecieChange();
    bool FechaExit();

    QString especie() const;
    int hoja() const;
    xbase::Date fecha() const;

private:
    void CreateForm();
    void FormInitialize() override;
    const TUltimo& ultimo() const;
};

} // namespace farmbooks
