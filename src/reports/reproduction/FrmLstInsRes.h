#pragma once
// "Resumen de inseminaciones": the success of the coverings of a period. Each covering is
// judged (ItemInfIns) into a working table of rows by date, flock, type and sire (the farm's
// dialog) or by date, flock, type, sire and ewe (the association's server dialog); the
// coverings of one date, flock and type form a batch, which counts for the rate only when one
// of its ewes lambed. The farm's dialog prints the summaries by date, by row, by sire, by type
// and by the days since the ewe's last lambing; the server dialog adds the summaries by flock,
// province, inseminator, ewe type, season, fertility, ewe age and batch size.

#include "common/FrmSelectInseminaciones.h"
#include "register/ValorGenetico.h"
#include "dialogs/ReportDialog.h"
#include "reports/reproduction/ItemInfIns.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// Classes the server summaries put their rows in.
// Ewe age at the covering in full years: 0 "Menores de 1 año", 1 "De 1 a 2 años" ... 8 "De 8 a 9
// años", 9 "Más de 9 años"; -1 without a birth date.
int CLASEEDAD(xbase::Date nacimiento, xbase::Date cubricion);
QString TXTCLASEEDAD(int clase);
// A batch of so many ewes: 0 "Menores de 50", 1 "De 50 a 74", 2 "De 75 a 99", 3 "De 100 a 124",
// 4 "De 125 a 150", 5 "Más de 150".
int CLASELOTE(int ovejas);
QString TXTCLASELOTE(int clase);
// A success rate in ten classes of ten points (9: 90 and more); -1 for a rate below 0.01,
// which is not counted.
int CLASEFERTILIDAD(double porcentaje);

class TFrmLstInsResBase : public reports::ReportDialog {
    Q_OBJECT
public:
    kit::TDbfDataSet* oDbfCub = nullptr;
    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfTrat = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    QLineEdit* oMacho = nullptr;
    QComboBox* oResMacho = nullptr;
    QComboBox* oTipo = nullptr;
    QComboBox* oResTipo = nullptr;

    // A row of the working table: the coverings of one date, flock, type and sire (and ewe, on
    // the server), in the order of date, flock, type, sire and ewe.
    struct Fila {
        xbase::Date dFecha;
        QString cGanadero, cMacho, cMadre, cTipo, cProvincia, cInsemina;
        int nOvejas = 0, nValidas = 0, nNoValidas = 0, nParidas = 0;
        int nVgMas = 0, nVgMenos = 0, nNoVg = 0;
        bool lLote = false;
        int nRepMachos = 0, nRepHembras = 0, nCordMacho = 0, nCordHembra = 0;
        int nClase = 5;   // days since the ewe's last lambing (server rows)
        bool lBorrada = false;   // outside the province or inseminator chosen
    };
    std::vector<Fila> aFilas;

    // The figures of a line of a summary.
    struct Cifras {
        double nIns = 0, nPeriodo = 0, nNoValidas = 0, nValidas = 0, nPartos = 0, nLotes = 0;
        void Suma(const Fila& f, bool servidor);
        void Suma(const Cifras& c);
        double Porcentaje() const { return nValidas == 0 ? 0 : nPartos * 100 / nValidas; }
        double PorcentajeLote() const { return nValidas == 0 ? 0 : nLotes * 100 / nValidas; }
    };

protected:
    TFrmLstInsResBase(QWidget* parent, bool servidor);
    void CreateTables();
    void AddFiltros(const QString& desde, const QString& hasta);
    // A Si/No choice on a row of its own; shown or hidden with its label.
    QComboBox* AddSiNo(const QString& label, bool si = true);
    static void Visible(QComboBox* combo, bool visible);
    void FormInitialize() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;

    // What the server dialog adds to the walk: the chosen events, the figures of a new row and
    // of each covering, and the rows' province and inseminator once the walk is over.
    virtual bool Acepta(xbase::Date, const QString& /*madre*/, const QString& /*tipo*/) { return true; }
    virtual void NuevaFila(Fila&) {}
    virtual void CuentaOveja(Fila&, const QString& /*madre*/) {}
    virtual bool Completa() { return true; }

    QString Tipo() const;       // "M", "C", "I" or empty
    QString Macho() const;      // the sire typed, or empty
    static bool Si(const QComboBox* combo);
    // Whether a row passes the type and sire filters (and, local, the farm's own flock).
    virtual bool FiltraFila(const Fila& f) const;

    // A section of the report: new page when its lines do not fit, else two blank lines; its
    // heading opens every page it runs over.
    void Seccion(ZtPrnEngine& prn, int lineas, const std::function<void(ZtPrnEngine&)>& cabecera);

    const bool lServidor;
    ItemInfIns oItem;
    // Each covering counted, for the days-since-lambing table: its batch, class, validity
    // and success, and whether its row passes the report's filters.
    struct Cubricion {
        std::string cLote;
        int nClase = 5;
        bool lValido = false, lParto = false;
        size_t nFila = 0;
        bool lFiltra = false;   // its row is in the report
    };
    std::vector<Cubricion> aCubriciones;
    std::set<std::string> aLotesConParto;
    uint64_t nCubricionesPrevistas = 0;   // of the run, from the dates of the first and last
    std::function<void(ZtPrnEngine&)> oCabSeccion;
    xbase::Date dHastaEfectivo;

private:
    void Lotes();
};

class TFrmLstInsRes : public TFrmLstInsResBase {
    Q_OBJECT
public:
    explicit TFrmLstInsRes(QWidget* parent = nullptr);

protected:
    void Listado(ZtPrnEngine& prn) override;
};

class TFrmLstInsResINS : public TFrmLstInsResBase {
    Q_OBJECT
public:
    explicit TFrmLstInsResINS(QWidget* parent = nullptr);

    QComboBox* oModoResumen = nullptr;
    QPushButton* oElegir = nullptr;
    QComboBox* oResProv = nullptr;
    QComboBox* oResGan = nullptr;
    QLineEdit* oInseminador = nullptr;
    QLabel* oTxtInseminador = nullptr;
    QComboBox* oResIns = nullptr;
    QComboBox* oOrdenar = nullptr;
    QComboBox* oResTipoOveja = nullptr;
    QComboBox* oFertMacho = nullptr;
    QComboBox* oFertGan = nullptr;
    QComboBox* oEstacion = nullptr;
    QComboBox* oDiasParto = nullptr;
    kit::TDbfDataSet* oDbfVet = nullptr;       // inseminators (Controla.dbf)
    kit::TDbfDataSet* oDbfAgenda = nullptr;    // Agenda.dat of PathAgenda, tag Evento
    kit::TDbfDataSet* oDbfVgLeche = nullptr;
    kit::TDbfDataSet* oDbfVgCarne = nullptr;
    TValorGenetico oValGen;
    SelectInsRows aSelectIns;

    void ElegirClick();
    bool InseminadorExit(QWidget* next);

protected:
    void FormInitialize() override;
    bool CriteriosOk() override;
    bool Acepta(xbase::Date fecha, const QString& madre, const QString& tipo) override;
    void NuevaFila(Fila& f) override;
    void CuentaOveja(Fila& f, const QString& madre) override;
    bool Completa() override;
    bool FiltraFila(const Fila& f) const override;
    void Listado(ZtPrnEngine& prn) override;

private:
    // The ewe as the age and ewe-type summaries see her.
    struct Ficha {
        xbase::Date dNacimiento;
        bool lHijaIA = false;
        bool lRegistrada = false;
    };
    const Ficha& FichaOveja(const QString& madre);
    // The registers a card is looked up in, in the order asked; those read whole for the run
    // (null: sought per ewe), once the first card is asked.
    std::array<kit::TDbfDataSet*, 3> RegistrosFicha() const;
    void LeeRegistrosSiCompensa();
    std::array<std::shared_ptr<const TablaPorCodigo>, 3> aRegistrosLeidos;
    bool lRegistrosVistos = false;
    // The fields of the ewe's record in a register (as stored), none when she is not in it.
    std::optional<std::vector<std::string>> RegistroFicha(size_t registro, const QString& madre);
    // The ewe of a row of aFilas, looked up once for the run's summaries.
    const Ficha& FichaDe(const Fila& f);
    QString NombreGanaderia(const QString& flock);
    QString Inseminador(const QString& flock, xbase::Date fecha, const QString& tipo);
    // Once the batches are many, the agenda is read whole for their inseminators.
    struct AgendaLeida;
    std::shared_ptr<const AgendaLeida> aAgenda;
    void LeeAgendaSiCompensa();
    bool InseminadorExiste(const QString& codigo, QString* nombre = nullptr);

    // The report's sections.
    void Detalle(ZtPrnEngine& prn);
    using Linea = std::pair<QStringList, Cifras>;
    void Resumen(ZtPrnEngine& prn, const QString& titulo, const QStringList& claves, const std::vector<double>& anchos,
                 std::vector<Linea> lineas, bool lotes, const QString& total, bool ordenar = true);
    void PorMacho(ZtPrnEngine& prn);
    void PorGanaderia(ZtPrnEngine& prn);
    void PorDiasParto(ZtPrnEngine& prn);
    void Fertilidad(ZtPrnEngine& prn, const QString& titulo, const std::vector<double>& tasas);
    void PorEdad(ZtPrnEngine& prn, bool soloRegistradas);

    std::set<std::string> aEventos;            // the chosen events: date + flock + type
    QString cDesdeEventos, cHastaEventos;      // the dates the events were chosen for
    // Ewe codes hashed with Qt's own hash of the text.
    struct HashCodigo {
        size_t operator()(const QString& s) const { return size_t(qHash(s)); }
    };
    std::unordered_map<QString, Ficha, HashCodigo> aFichas;
    std::vector<const Ficha*> aFichaFila;       // by row of aFilas, null until asked
    std::vector<const Fila*> aFiltradas;        // the rows of aFilas the report shows
    // Each ewe's genetic value as CuentaOveja counts it: 1 with stars, 0 without, -1 none.
    std::unordered_map<QString, int, HashCodigo> aVgOvejas;
    bool lRegistrosVg = false;                  // the registers read (or not) for the run's values
    std::map<QString, QString> aNombres;
    QString cPathAgenda;
    QString cSoloGanaderia;                     // the flock chosen for the run, "" for all
    QString cTipoVg;
    bool lPrimeraVez = true;
};

void MNULSTINSRES(QWidget* parent = nullptr);
void MNULSTINSRESINS(QWidget* parent = nullptr);
