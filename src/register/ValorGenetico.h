#pragma once
// The genetic value of an animal as every screen and report shows it: the newest evaluation
// record of the type asked for ("L" milk, anything else meat), else (milk) the value carried in
// the animal's register record, and for males without an evaluation a pedigree index from the
// parents. The object opens no table: it reads the data sets of the screen that owns it, and
// leaves the register data sets where the screen had them.

#include "xbase/date.h"

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QObject;
class TablaPorCodigo;
namespace kit { class TDbfDataSet; }

class TValorGenetico {
public:
    QString cVg;        // the value with two decimals ("1.234,50"); "" when none
    QString cAnnoVg;    // two-digit year of the value; "" for none and for a pedigree index
    QString cIndPed;    // "I" for a pedigree index, else the register's mark
    QString cMge;       // the register's MGE with two decimals, "" for zero
    QString cEstrellas; // nEstrellas times "*"
    QString cTipo;      // the type last asked for
    xbase::Date dFecha; // date of the evaluation record used
    bool lAntiguo = false; // no evaluation record: the registers were consulted
    bool lIndPed = true;   // a pedigree index may be computed (false on the parents' objects)
    bool lIP = false;      // nVg/cVg hold a computed pedigree index
    double nVg = 0;
    int nEstrellas = 0;
    double nPartos = 0;
    double nDecil = 0;
    double nPrecision = 0;

    QPointer<kit::TDbfDataSet> oDbfGenealo;  // ordered by Identific
    QPointer<kit::TDbfDataSet> oDbfAuxiliar; // ordered by Codigo
    QPointer<kit::TDbfDataSet> oDbfBajas;    // ordered by Identific
    QPointer<kit::TDbfDataSet> oDbfVgCarne;  // tag Identific (code + date)
    QPointer<kit::TDbfDataSet> oDbfVgLeche;  // tag Identific (code + date)

    // Takes the five data sets from the screen's children of those names (in any case, so a
    // screen's oDbfVGCarne serves as well); with no screen they stay unset.
    TValorGenetico& New(const QObject* screen = nullptr);
    // For a report that asks for many animals: the evaluation table of the type ("L" milk,
    // anything else meat) read once, so that GetVg finds an animal's newest record in memory
    // (the data set is then not moved). New() forgets it.
    TValorGenetico& LeeEvaluaciones(const QString& tipo);

    // For a report that asks for the milk values of `animales` animals: the genealogies, the
    // auxiliary register and the culled animals that so many seeks would cost more than a
    // read are read once (each whose order begins with the animal's code), so that an animal
    // without an evaluation finds its register record in memory; the others are sought again.
    // New() forgets them.
    TValorGenetico& LeeRegistros(uint64_t animales);

    // Fills every value for the animal; see the .cpp for where each comes from.
    TValorGenetico& GetDatos(const QString& codigo, const QString& tipo);
    // Reads the newest record of the code from the evaluation data set, which is left on it.
    // True when the code has a record there (even one whose value is 0).
    bool GetVg(const QString& codigo, kit::TDbfDataSet* evaluaciones);
    // The register values of the record the data set stands on.
    bool GetLeche(kit::TDbfDataSet& registro);
    // Moves the evaluation data set of the type to the code's newest record; false when the
    // code (compared in full, 10 characters) has none.
    bool GoLastVg(const QString& codigo, const QString& tipo);
    // The pedigree index: the mean of the parents' evaluated values.
    TValorGenetico& GetIndPed(const QString& padre, const QString& madre, const QString& tipo);

private:
    // The evaluation table read once, and the data set it was read from.
    std::shared_ptr<const TablaPorCodigo> leidas_;
    const kit::TDbfDataSet* leidasDe_ = nullptr;
    bool vgLeida(const QString& codigo);
    // Takes the figures of the evaluation found (its global value not 0), sought or read once.
    void tomaVg(double global, xbase::Date fecha, double estrellas, double estrellasR, double decil, double partos,
                double precision);

    // The registers read once, in the order GetDatos asks them (genealogies, auxiliary,
    // culled); null where the data set is sought.
    std::array<std::shared_ptr<const TablaPorCodigo>, 3> registrosLeidos_;

    // The fields of a register record, from the data set standing on it or from a register
    // read once; a field the register lacks reads empty.
    class Campos {
    public:
        explicit Campos(const kit::TDbfDataSet& ds) : ds_(&ds) {}
        Campos(const TablaPorCodigo& tabla, uint32_t recno) : tabla_(&tabla), recno_(recno) {}
        bool tiene(const char* campo) const;
        std::string crudo(const char* campo) const;   // as stored
        QString texto(const char* campo) const;       // screen text, blanks trimmed
        double numero(const char* campo) const;

    private:
        int columna(const char* campo) const;
        const kit::TDbfDataSet* ds_ = nullptr;
        const TablaPorCodigo* tabla_ = nullptr;
        uint32_t recno_ = 0;
    };

    void reset();
    bool tomaLeche(const Campos& registro);
    // The milk values of a genealogy or culled record, with the pedigree index of a male.
    void registroGenealogico(const Campos& registro, const QString& tipo);
    void indicePedigri(const Campos& registro, const QString& tipo);
};

// The stars of an evaluation record from its two star figures.
int GETESTRELLASVG(double estrellas, double estrellasR);
