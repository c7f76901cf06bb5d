#pragma once
// The print dialog of an official register: reprints numbered sheets from a start sheet and
// lays the pending entries on the following lines and sheets, numbering them (which freezes
// them) when asked. Each sheet is one page of the register's official model.

#include "farmbooks/Libros.h"
#include "kit/Form.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TZtPrn;

namespace farmbooks {

class TFrmLibroImprimir : public kit::TForm {
    Q_OBJECT
public:
    TFrmLibroImprimir(const TLibroDef& def, QWidget* parent = nullptr);
    ~TFrmLibroImprimir() override;

    const TLibroDef& def;
    kit::TDbfDataSet* oDbf = nullptr;
    std::unique_ptr<TZtPrn> oPrn;
    QString cEspecie;        // species name
    int nHoja = 0;           // sheet being drawn
    double nBalance = 0;     // movement registers: census after the entries printed so far
    bool lSumRecria = false;
    QStringList aMotivos;

    QComboBox* oEspecie = nullptr;
    QLineEdit* oDesde = nullptr;
    QLineEdit* oHasta = nullptr;
    QComboBox* oAsignar = nullptr;
    QLabel* oNota = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    void AceptarClick();
    void VerClick() { AceptarClick(); }
    bool EspecieExit();
    void EspecieChange();
    void AsignarChange();
    // Draws one empty sheet of the model (page nHoja).
    void Preimpreso();
    // Prints the current entry on line n of the sheet.
    void ImprimeLinea(int n);
    void UpdateBalance();

private:
    void CreateForm();
    void FormInitialize() override;
    QString especie() const;
    bool lAsignar() const;
    // The start checks; false when printing must not go on (the user was told).
    bool compruebaInicio(const QString& t, int s);
    void imprime(const QString& t, int s, int hasta);
    void nuevaHoja(int hoja);
};

class TFrmLibroAlimentosImprimir2013 : public TFrmLibroImprimir {
    Q_OBJECT
public:
    explicit TFrmLibroAlimentosImprimir2013(QWidget* parent = nullptr) : TFrmLibroImprimir(LIBRODEF(Libro::Alimentos), parent) {}
};
class TFrmLibroMedicamentosImprimir2013 : public TFrmLibroImprimir {
    Q_OBJECT
public:
    explicit TFrmLibroMedicamentosImprimir2013(QWidget* parent = nullptr) : TFrmLibroImprimir(LIBRODEF(Libro::Medicamentos), parent) {}
};
class TFrmLibroPiensosMedImprimir2013 : public TFrmLibroImprimir {
    Q_OBJECT
public:
    explicit TFrmLibroPiensosMedImprimir2013(QWidget* parent = nullptr) : TFrmLibroImprimir(LIBRODEF(Libro::PiensosMed), parent) {}
};
class TFrmLibroAltasyBajasImprimir2013 : public TFrmLibroImprimir {
    Q_OBJECT
public:
    explicit TFrmLibroAltasyBajasImprimir2013(QWidget* parent = nullptr) : TFrmLibroImprimir(LIBRODEF(Libro::AltasyBajas), parent) {}
};
class TFrmLibroEntregasImprimir : public TFrmLibroImprimir {
    Q_OBJECT
public:
    explicit TFrmLibroEntregasImprimir(QWidget* parent = nullptr) : TFrmLibroImprimir(LIBRODEF(Libro::Entregas), parent) {}
};
class TFrmLibroAltasyBajasLotesImprimir : public TFrmLibroImprimir {
    Q_OBJECT
public:
    explicit TFrmLibroAltasyBajasLotesImprimir(QWidget* parent = nullptr) : TFrmLibroImprimir(LIBRODEF(Libro::AltasyBajasLotes), parent) {}
};

// The print dialog of the register, of its own class.
std::unique_ptr<TFrmLibroImprimir> newLibroImprimir(Libro libro, QWidget* parent);

} // namespace farmbooks
