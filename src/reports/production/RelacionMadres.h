#pragma once
// "Relación de madres con producción": the mothers that lambed in a period with a summary of
// their production, filtered by it, by genetic value, stars and Maedi. One dialog for both kinds
// of flock; each kind gives its figures (a dairy flock's lactations, a meat flock's lambings),
// how it fills the work table and how it prints a row. The production bounds are held in whole
// units of the figure the list orders by: litres of mean lactation, or hundredths of a lamb
// per lambing.

#include "register/ValorGenetico.h"
#include "dialogs/ReportDialog.h"
#include "reports/production/Madres.h"

#include <vector>

class TFrmRelacionMadres : public reports::ReportDialog {
    Q_OBJECT
public:
    QLineEdit* oProdMayor = nullptr;
    QLineEdit* oProdInferior = nullptr;
    QComboBox* oOrden = nullptr; // "Madre", "Producción"
    QLineEdit* oVgMayor = nullptr;
    QLineEdit* oVgInferior = nullptr;
    QLineEdit* oEstrellas = nullptr;
    QComboBox* oMaedi = nullptr; // "Todas", "Si", "No"
    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfVgLeche = nullptr;
    kit::TDbfDataSet* oDbfVGCarne = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;
    TValorGenetico oVg;

    // A listed mother, as the work table holds her.
    struct Fila {
        QString cIdent;
        double nEdad = 0, nPartos = 0, nCrias = 0, nVg = 0;
        int nEstrellas = 0;
        bool lMaedi = false;
        // Milk
        double nDias = 0, nLitros = 0, nLactMedia = 0, nLitrosAno = 0, nGrasa = 0, nProteinas = 0;
        bool lConGrasa = false, lConProt = false;
        // Meat
        double nPrimer = 0, nProduccion = 0, nIntervalo = 0;
    };
    // The rows listed, in the order chosen.
    std::vector<Fila> aFilas;

    // Whether the code has a record in maedi.dat (any year).
    bool ConMaedi(const QString& codigo);

protected:
    TFrmRelacionMadres(QWidget* parent, const QString& caption, const QString& help);
    // The common tables; then the criteria, each part only when the dialog has it.
    void Tablas();
    void CriteriosProduccion(const QString& mayor, const QString& inferior, const QString& unidad,
                             const QString& defMayor, const QString& defInferior);
    void CriterioOrden();
    void CriteriosValor();

    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;

    // --- What each kind of flock gives
    // The work table's fields, the name of its "Producción" tag and the field that tag is on
    // (the "Madre" tag is on the animal number).
    virtual std::vector<xbase::FieldDef> Campos() const = 0;
    virtual QString TagProduccion() const = 0;
    virtual QString ClaveProduccion() const = 0;
    // Fills the work table with the mothers that lambed between the dates; false when broken off.
    virtual bool Cargar(xbase::Date desde, xbase::Date hasta, xbase::WorkArea& tmp) = 0;
    // The row of the table's current record.
    virtual Fila LeeFila(xbase::WorkArea& tmp) = 0;
    // The figure the production bounds apply to in order "Madre", in their units; in order
    // "Producción" they apply to Tope() minus the tag's field.
    virtual long ProduccionMadre(xbase::WorkArea& tmp) const = 0;
    virtual long Tope() const = 0;
    // Header lines of the production bounds.
    virtual void CabeceraProduccion(QStringList& aCab, long mayor, long inferior) const = 0;
    // Further conditions on a row (the Garvenza rule).
    virtual bool Pasa(xbase::WorkArea&) { return true; }

    // The bounds as typed, in whole units, and their defaults.
    long ProdMayor() const;
    long ProdInferior() const;
    int VgInferior() const;
    long nDefInferior = 999;
    // Order "Madre" keeps the figures strictly between the changed bounds (a dairy flock) or
    // with the bounds (a meat flock).
    bool lEstricto = false;
    // Units of a typed bound: 1 for litres, 100 for hundredths.
    int nEscala = 1;
    // The header and filter lines of the genetic value, stars and Maedi (the Garvenza list has
    // none).
    bool lCabeceraFiltros = true;
    // Whether the rows' Maedi mark is printed (read only then).
    bool lMaediFila = false;
};

