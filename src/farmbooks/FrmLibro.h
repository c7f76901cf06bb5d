#pragma once
// The viewer of an official register: one entry at a time in the register's order, with
// another date, add, edit, delete, print and certify. The six registers are this one screen
// over their TLibroDef; each has its own class so that its launcher keeps one viewer open.

#include "farmbooks/Libros.h"
#include "shell/RecordScreen.h"

#include <QStringList>

#include <map>

class QLabel;

namespace farmbooks {

class TFrmLibro : public shell::TRecordScreen {
    Q_OBJECT
public:
    TFrmLibro(Libro libro, QWidget* parent = nullptr);

    const TLibroDef& def;
    kit::TDbfDataSet* oDbf = nullptr;
    QStringList aMotivos;                 // reason texts, movement registers
    std::map<QString, QLabel*> aDatos;    // data labels by field ("Tipo", "Fecha", content fields)

    void MuestraDatos() override;
    void MnuOtra();
    void MnuEditar();
    void MnuAlta();
    void MnuBaja();
    void MnuImprimir();
    void MnuDiligenciar();

    // The texts the viewer and its lists show for a field of the current entry.
    QString texto(const QString& campo) const;

protected:
    void CreateForm();
    void FormInitialize() override;
    QString deleteQuestion() const override { return def.cBorrar; }
    bool deleteShown() override;

private:
    bool refusedChange(bool borrar);
    bool esApertura() const;
};

// The launcher of each register: the open viewer of its class, or a new one over the owner.
void MNULIBROALIMENTOS2013(QWidget* owner = nullptr);
void MNULIBROMEDICAMENTOS2013(QWidget* owner = nullptr);
void MNULIBROPIENSOSMED2013(QWidget* owner = nullptr);
void MNULIBROALTASYBAJAS2013(QWidget* owner = nullptr);
void MNULIBROENTREGAS(QWidget* owner = nullptr);
void MNULIBROALTASYBAJASLOTES(QWidget* owner = nullptr);

class TFrmLibroAlimentos2013 : public TFrmLibro {
    Q_OBJECT
public:
    explicit TFrmLibroAlimentos2013(QWidget* parent = nullptr) : TFrmLibro(Libro::Alimentos, parent) {}
};

class TFrmLibroMedicamentos2013 : public TFrmLibro {
    Q_OBJECT
public:
    explicit TFrmLibroMedicamentos2013(QWidget* parent = nullptr) : TFrmLibro(Libro::Medicamentos, parent) {}
};

class TFrmLibroPiensosMed2013 : public TFrmLibro {
    Q_OBJECT
public:
    explicit TFrmLibroPiensosMed2013(QWidget* parent = nullptr) : TFrmLibro(Libro::PiensosMed, parent) {}
};

class TFrmLibroAltasyBajas2013 : public TFrmLibro {
    Q_OBJECT
public:
    explicit TFrmLibroAltasyBajas2013(QWidget* parent = nullptr) : TFrmLibro(Libro::AltasyBajas, parent) {}
};

class TFrmLibroEntregas : public TFrmLibro {
    Q_OBJECT
public:
    explicit TFrmLibroEntregas(QWidget* parent = nullptr) : TFrmLibro(Libro::Entregas, parent) {}
};

class TFrmLibroAltasyBajasLotes : public TFrmLibro {
    Q_OBJECT
public:
    explicit TFrmLibroAltasyBajasLotes(QWidget* parent = nullptr) : TFrmLibro(Libro::AltasyBajasLotes, parent) {}
};

} // namespace farmbooks
