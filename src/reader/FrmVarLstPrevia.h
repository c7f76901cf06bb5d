#pragma once
// The pre-lists: files (.PRV) that tell the reader software which animals to look for in a
// working day, written to the exchange folder (setting Unidad) under a two-letter prefix and
// today's date. Five screens choose the animals: mothers to milking, mothers with lamb, ewes
// that have not lambed, ewes by treatment and ewes by birth.

#include "reader/FrmEquBase.h"

#include <functional>
#include <tuple>
#include <vector>

class QComboBox;
class QLineEdit;
namespace kit { class TDbfDataSet; }

namespace reader {

// The file of a pre-list of that prefix made today.
QString ficheroListaPrevia(const QString& prefijo);

// Writes a pre-list: the header, one line per animal the selection gives {code, transponder}
// (an animal without transponder goes to the error list instead), the total. False when the
// file could not be made or the user kept the old one. Reports the count and the errors.
using EscribeAnimal = std::function<void(const QString& codigo, const QString& bolo)>;
bool EXPORTALISTAPREVIA(const QString& prefijo, const std::function<void(const EscribeAnimal&)>& selecciona);

} // namespace reader

class TFrmVarLstPrevia : public reader::TFrmEquBase {
    Q_OBJECT
public:
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;
    kit::TDbfDataSet* oDbfParto = nullptr;
    kit::TDbfDataSet* oDbfTrata = nullptr;
    kit::TDbfDataSet* oDbfProduc = nullptr;

    void AceptarClick() override;
    // The transponder of a code: genealogy, auxiliary register, culled animals and, with
    // crossbreeding, the non-registered ewes; empty when none has one.
    QString BoloDe(const QString& codigo);

protected:
    TFrmVarLstPrevia(QWidget* parent, const char* className, const QString& caption, const char* prefijo,
                     const QString& aceptar = QStringLiteral("&Exportar"));
    // A pair of required dates (today by default).
    std::pair<QLineEdit*, QLineEdit*> fechas(const char* desde, const char* hasta, const QString& captionDesde,
                                             const QString& captionHasta);
    // Every date field checked again, as on leaving them.
    virtual bool Criterios();
    virtual void Selecciona(const reader::EscribeAnimal& escribe) = 0;
    const QString cPrefijo;
    std::vector<std::tuple<QLineEdit*, QLineEdit*, bool>> aFechas; // field, its start, required
};

class TFrmVarLstOrdeno : public TFrmVarLstPrevia {
    Q_OBJECT
public:
    explicit TFrmVarLstOrdeno(QWidget* parent = nullptr);
    QLineEdit *oPartoDesde, *oPartoHasta, *oBajaDesde, *oBajaHasta;

protected:
    void Selecciona(const reader::EscribeAnimal& escribe) override;
};

class TFrmVarLstConCord : public TFrmVarLstPrevia {
    Q_OBJECT
public:
    explicit TFrmVarLstConCord(QWidget* parent = nullptr);
    QLineEdit *oPartoDesde, *oPartoHasta;

protected:
    void Selecciona(const reader::EscribeAnimal& escribe) override;
};

class TFrmVarLstNoParidas : public TFrmVarLstPrevia {
    Q_OBJECT
public:
    explicit TFrmVarLstNoParidas(QWidget* parent = nullptr);
    QLineEdit *oNoParen, *oNacidas;
    QComboBox* oAbortos;

protected:
    void Selecciona(const reader::EscribeAnimal& escribe) override;
};

class TFrmVarLstTrat : public TFrmVarLstPrevia {
    Q_OBJECT
public:
    explicit TFrmVarLstTrat(QWidget* parent = nullptr);
    QLineEdit *oDesde, *oHasta;
    QComboBox* oTratamiento;

protected:
    bool Criterios() override;
    void Selecciona(const reader::EscribeAnimal& escribe) override;

private:
    bool lOrdenado_ = false;
};

class TFrmVarLstEdad : public TFrmVarLstPrevia {
    Q_OBJECT
public:
    explicit TFrmVarLstEdad(QWidget* parent = nullptr);
    QLineEdit *oDesde, *oHasta;

protected:
    void Selecciona(const reader::EscribeAnimal& escribe) override;
};

void MNUVARLSTORDENO(QWidget* parent = nullptr);
void MNUVARLSTCONCORD(QWidget* parent = nullptr);
void MNUVARLSTNOPARIDAS(QWidget* parent = nullptr);
void MNUVARLSTTRAT(QWidget* parent = nullptr);
void MNUVARLSTEDAD(QWidget* parent = nullptr);
