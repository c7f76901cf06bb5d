#pragma once
// "Informe de sincronizaciones": each synchronised ewe (a sponge, an implant or another
// synchronisation treatment) with her treatments and what followed (pregnancy, lambing,
// abortion, leaving), and a summary per synchronisation date. The farm's dialog and the
// server's, which chooses the flock and the treatment.

#include "dialogs/ReportDialog.h"

#include <map>
#include <vector>

// An event of a ewe: a treatment's text, "Parto", "Aborto" or "Baja", on its date.
struct TEventoSincro {
    xbase::Date dFecha;
    QString cTexto;
    bool operator==(const TEventoSincro&) const = default;
};
using TEventosSincro = std::vector<TEventoSincro>;

// The summary row of a synchronisation date.
struct TResumenSincro {
    int nSincro = 0;
    int nPartos = 0;
    int nAbortos = 0;
    int nBajas = 0;
    int nPrenadas = 0;
    bool operator==(const TResumenSincro&) const = default;
};
using TResumenesSincro = std::map<xbase::Date, TResumenSincro>;

// Whether a treatment's text (as shown) is a synchronisation: it begins, in any case, with
// "SINCRO", "IMPLAN" or "ESPONJA".
bool ESESPONJA(const QString& tratamiento);

// Adds to the events, for each of the ewe's lamb records born in [desde, hasta], an "Aborto"
// for an abortion and a "Parto" once per lambing date; sorts the events by date (equal dates
// keep their order). True when something was added.
bool GETPARTOSSINCRO(const QString& oveja, kit::TDbfDataSet& partos, xbase::Date desde, xbase::Date hasta,
                     TEventosSincro& eventos);

// Adds a ewe's events, in date order, to the rows of their synchronisation dates.
void AcumulaResumen(const TEventosSincro& eventos, TResumenesSincro& aResumen);

class TFrmLstSincro : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmLstSincro(QWidget* parent = nullptr);

    QLineEdit* oOvejaDesde = nullptr;
    QLineEdit* oOvejaHasta = nullptr;
    kit::TDbfDataSet* oDbfTrata = nullptr;
    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;

    struct Oveja {
        QString cOveja;
        TEventosSincro aEventos;
    };
    // The synchronised ewes in the order of the scan, and the summary.
    std::vector<Oveja> aOvejasSincro;
    TResumenesSincro aResumen;

protected:
    struct Servidor {};
    TFrmLstSincro(QWidget* parent, Servidor);
    // Tables and criteria; the server dialog puts its flock band first.
    void Comienza(bool servidor);
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
    // Whether the treatment record (its code and text as shown) starts a ewe's entry.
    virtual bool Empieza(const QString& ident, const QString& tratamiento) const;
};

class TFrmLstServerSincro : public TFrmLstSincro {
    Q_OBJECT
public:
    explicit TFrmLstServerSincro(QWidget* parent = nullptr);
    QComboBox* oTratamiento = nullptr;

protected:
    void Cabecera(QStringList& aCab) override;
    bool Empieza(const QString& ident, const QString& tratamiento) const override;
};

void MNULSTSINCRO(QWidget* parent = nullptr);
void MNULSTSERVERSINCRO(QWidget* parent = nullptr);
