#pragma once
// The values a reader display can show of an animal (inseminated, Maedi, lambings, genetic
// value, ...): each one a function over the animal that reads the farm's tables when it is
// asked for, so an export computes only what its layout shows. The object owns its data
// sets (read-only); the genetic value reads them by their member names.

#include "common/SeleccionVg.h"
#include "reader/Equivalencias.h"
#include "register/ValorGenetico.h"
#include "xbase/date.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kit { class TCdxDataSource; class TDbfDataSet; }

namespace reader {

// One animal as the exports read it from its register record.
struct TAnimalEquiv {
    QString cCodigo;              // 10 characters
    QChar cFichero = u' ';        // 'G' genealogy, 'A' auxiliary register, 'O' non-registered, ' ' none
    QString cBolo;                // as stored, 16 characters
    QString cBolo2;               // non-registered ewes' second transponder
    xbase::Date dNace;            // birth; registration (FECHAI) for the auxiliary register
    xbase::Date dBaja;            // culling date of a non-registered ewe
    QString cSexo;                // "M" / "H"; auxiliary animals are females
    QString cCubricion, cPaternidad, cGenotipo, cMadre, cFiloviPte, cMaedi, cCodSana, cCea;
    bool lFilovi = false;
    bool esMacho() const { return cSexo == u"M"; }
};

// What the user gave on the screen for the values that need it.
struct TParamEquiv {
    xbase::Date dInsem1, dInsem2;  // A
    xbase::Date dEco1, dEco2;      // E
    xbase::Date dTrat1, dTrat2;    // R
    QString cTrat;                 // R: the chosen treatment (screen text)
    int nMinPuntos = 0;            // J
    xbase::Date dParto1, dParto2;  // J
    double nCelulas = 0;           // S
    xbase::Date dCel1, dCel2;      // S
    xbase::Date dNoPare;           // N
    int nEdad = 0;                 // V
    TUmbralGenomica oGenomica;     // W
};

struct TPartos {
    int nPartos = 0;
    int nCrias = 0;
    xbase::Date dUltimo;
};

class TValoresEquiv : public QObject {
    Q_OBJECT
public:
    explicit TValoresEquiv(QObject* parent = nullptr);

    TParamEquiv p;
    bool lCarne = false; // the farm's genetic values are the meat ones

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;   // null without the table
    kit::TDbfDataSet* oDbfEquivale = nullptr;
    kit::TDbfDataSet* oDbfTblBolos = nullptr;
    kit::TDbfDataSet* oDbfParto = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;
    kit::TDbfDataSet* oDbfTrata = nullptr;
    // Tables a farm may lack: null then, and the value they give is "no".
    kit::TDbfDataSet* oDbfProduc = nullptr;
    kit::TDbfDataSet* oDbfRControl = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;
    kit::TDbfDataSet* oDbfOvis = nullptr;
    kit::TDbfDataSet* oDbfAgalaxia = nullptr;
    kit::TDbfDataSet* oDbfGenomica = nullptr;
    kit::TDbfDataSet* oDbfSuspensas = nullptr;
    kit::TDbfDataSet* oDbfSanas = nullptr;
    kit::TDbfDataSet* oDbfVgCarne = nullptr;
    kit::TDbfDataSet* oDbfVgLeche = nullptr;

    // --- the animals
    // The record the register's data set stands on.
    TAnimalEquiv leeGenealo();
    TAnimalEquiv leeAuxiliar();
    TAnimalEquiv leeOtras();
    // The animal of a code from the genealogy, else the auxiliary register; cFichero ' ' when
    // in neither.
    TAnimalEquiv busca(const QString& codigo);
    // Walks the farm's animals of a register in code order ('G', 'A' or 'O'); every one of the
    // register when `soloPropios` is false. The visit may read every data set.
    void recorre(QChar fichero, bool soloPropios, const std::function<void(const TAnimalEquiv&)>& visita);

    // --- the values (see the display codes)
    bool inseminada(const TAnimalEquiv& a);                 // A
    QString ecografia(const TAnimalEquiv& a);               // E
    bool hijaMadreMaedi(const TAnimalEquiv& a);             // H
    bool hijaIa(const TAnimalEquiv& a) const;               // I
    QString minPuntos(const TAnimalEquiv& a);               // J
    bool enTabla(kit::TDbfDataSet* ds, const QString& codigo);
    bool maedi(const TAnimalEquiv& a);                      // M
    double lecheMedia(const QString& codigo);               // L
    QString noPare(const TAnimalEquiv& a, xbase::Date desde); // N
    TPartos partos(const QString& codigo);                  // P, NP, NC, UP
    QString tratamiento(const QString& codigo);             // R
    bool celulasAltas(const QString& codigo);               // S
    int celulasRecientes(const QString& codigo);            // CE
    QString garvenza(const TAnimalEquiv& a);                // T
    bool mayor(const TAnimalEquiv& a) const;                // V
    bool sangrarGenomica(const TAnimalEquiv& a);            // W
    int cea(const TAnimalEquiv& a);                         // X
    QString sangreLetra(const TAnimalEquiv& a) const;       // Z, letter format
    QString sangreExtendida(const TAnimalEquiv& a) const;   // Z / SF, extended format
    // The genetic value of the farm's type, read once per animal.
    const TValorGenetico& vg(const QString& codigo);
    // The health ear tag as the ear-tag display shows it: trimmed, its last 8 characters.
    QString crotal(const TAnimalEquiv& a);

    // Lactation dates and lambing dates of an animal, each date once.
    QList<xbase::Date> fechasLactacion(const QString& codigo);
    QList<xbase::Date> fechasParto(const QString& codigo);

    // The values a layout needs, as one line's item.
    TExpEquivItem item(const TAnimalEquiv& a, const TExpEquivGetItem& need, bool letras);
    // The letter-format display text: code part (or ear tag) and the value of every code.
    QString textoLetras(const TAnimalEquiv& a, const QString& formato, int lenCod, bool crotal);

private:
    // An animal's lambing records and milk-recording records, read once for all the values
    // that look at them.
    struct FilaNac {
        xbase::Date fecha;
        int nCrias = 0;
        double nPuntos = 0;
    };
    struct Control {
        xbase::Date fecha;
        double nCelulas = 0;
    };
    struct RegistroControl {
        xbase::Date dParto;
        bool lSeca = false;
        std::vector<Control> aControles; // ten, empty dates included
    };
    const std::vector<FilaNac>& nacimientos(const QString& codigo);
    const std::vector<RegistroControl>& registrosControl(const QString& codigo);
    QString nacCodigo_, ctrlCodigo_;
    bool nacLeido_ = false, ctrlLeido_ = false;
    std::vector<FilaNac> nac_;
    std::vector<RegistroControl> ctrl_;

    TValorGenetico oVg_;
    QString vgCodigo_;
    bool vgLeido_ = false;
    std::optional<QStringList> ceas_;
    std::optional<TUmbralGarvenza> garvenza_;
    QHash<const kit::TDbfDataSet*, QSet<QString>> listas_;
};

// The needs of a format and of the extended layout's codes.
TExpEquivGetItem necesidades(const QString& formato, const QStringList& opciones = {});

} // namespace reader
