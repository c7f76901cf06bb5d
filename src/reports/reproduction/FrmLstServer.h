#pragma once
// The association's reports over every flock or one: the fates of the lambs ("Informe de
// ventas / bajas por ganadería"), the lambing scores ("Informe de calificaciones") and the
// general report that joins the lambing-season result, the scores and the fates.

#include "reports/reproduction/ResultadoParidera.h"

#include <array>
#include <map>
#include <memory>
#include <string_view>

// The fates of a flock's lambs.
struct TVentasGanaderia {
    enum Destino { IGP, Venta, Muerte, Reposicion, SinBaja, Ninguno };
    std::array<double, 5> aNum{};      // lambs of each fate
    std::array<double, 4> aDias{};     // days from lambing to the meat date, summed
    std::array<double, 4> aConDias{};  // lambs with a meat date
    double nTotal = 0;

    // The fate of a lamb record of these reports.
    static Destino DESTINO(const QString& motivos, xbase::Date fechaParto, xbase::Date fechaBaja);
    void Suma(const TVentasGanaderia& otra);
    double Media(int destino) const { return aConDias[size_t(destino)] ? aDias[size_t(destino)] / aConDias[size_t(destino)] : 0; }
};

// The lambing scores of a flock: lambings of each score 1 to 9, and unscored.
struct TCalificacionesGanaderia {
    std::array<double, 9> aPuntos{};
    double nSinCalificar = 0;
    double nPartos = 0;
    double Calificados() const { return nPartos - nSinCalificar; }
    void Suma(const TCalificacionesGanaderia& otra);
};

// What the three reports share: the dialog, the walks per flock and the one-flock tables.
class TFrmLstServerBase : public reports::ReportDialog {
    Q_OBJECT
public:
    kit::TDbfDataSet* oDbfPartos = nullptr;
    std::map<QString, TVentasGanaderia> aVentas;
    std::map<QString, TCalificacionesGanaderia> aCalificaciones;

protected:
    TFrmLstServerBase(QWidget* parent, const QString& caption);
    void Cabecera(QStringList& aCab) override;
    bool Apaisado() const override { return cGanaderia().isEmpty() && lApaisadoTodas; }

    // The fates of the lambs per flock (the chosen one, else every flock found); false when
    // cancelled. With `guarda`, the lambing table read for every flock is kept for the next walk.
    bool GetVentas(bool guarda = false);
    // The scores of the lambings per flock, likewise.
    bool GetCalificaciones(bool guarda = false);
    // A lamb record as the walks read it (texts as stored).
    struct Cordero {
        std::string_view madre, motivos;
        xbase::Date parto, baja, carne;
        double puntos = 0;
    };
    // The walk of the lamb records of the chosen flock (or all) in mother order, those born in
    // the dates asked. Every flock: the table is read once in large blocks.
    bool RecorreMadres(const std::function<void(const Cordero&)>& accept, bool guarda = false);
    struct Leidos;
    std::shared_ptr<Leidos> oLeidos;
    QString NombreGanaderia(const QString& flock);

    static void PrnVentas(ZtPrnEngine& prn, const TVentasGanaderia& v);
    static void PrnCalificaciones(ZtPrnEngine& prn, const TCalificacionesGanaderia& c);

    bool lApaisadoTodas = true;
};

class TFrmLstServerVentas : public TFrmLstServerBase {
    Q_OBJECT
public:
    explicit TFrmLstServerVentas(QWidget* parent = nullptr);

protected:
    bool Calcula(ZtPrnSection&) override { return GetVentas(); }
    void Listado(ZtPrnEngine& prn) override;
};

class TFrmLstServerCalificaciones : public TFrmLstServerBase {
    Q_OBJECT
public:
    explicit TFrmLstServerCalificaciones(QWidget* parent = nullptr);

protected:
    bool Calcula(ZtPrnSection&) override { return GetCalificaciones(); }
    void Listado(ZtPrnEngine& prn) override;
};

class TFrmLstServerInfGeneral : public TFrmLstServerBase {
    Q_OBJECT
public:
    explicit TFrmLstServerInfGeneral(QWidget* parent = nullptr);
    TResultadoParidera oRes;

protected:
    void Cabecera(QStringList& aCab) override { ReportDialog::Cabecera(aCab); }
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNULSTSERVERVENTAS(QWidget* parent = nullptr);
void MNULSTSERVERCALIFICACIONES(QWidget* parent = nullptr);
void MNULSTSERVERINFGENERAL(QWidget* parent = nullptr);
