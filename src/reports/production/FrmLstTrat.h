#pragma once
// "Listado de tratamientos": the treatments of a range of animals and dates, one treatment or
// several, with or without a Maedi test, of one holding or (server editions) one flock, by
// date, by animal, by the association's ear-tag number or by the official ear tag, summarised
// or in detail.

#include "common/Pickers.h"
#include "common/Registros.h"
#include "dialogs/ReportDialog.h"

#include <map>
#include <memory>
#include <vector>

class TablaPorCodigo;

class TFrmLstTrat : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmLstTrat(QWidget* parent = nullptr);

    QLineEdit* oDesdeOveja = nullptr;
    QLineEdit* oHastaOveja = nullptr;
    QComboBox* oTratamiento = nullptr;
    QComboBox* oMaedi = nullptr;
    QComboBox* oTipo = nullptr;
    QComboBox* oCea = nullptr;
    QLabel* oNombreCea = nullptr;
    QComboBox* oOrden = nullptr;
    QLabel* oLabelSep = nullptr;
    QComboBox* oSep = nullptr;
    kit::TDbfDataSet* oDbfTrat = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;
    kit::TDbfDataSet* oDbfCeas = nullptr;

    // The treatments whose listing shows the animals' sex.
    static const QStringList aTxtSexo;
    // One row per text of the treatment table, marked "S" when "Varios tratamientos" lists it.
    MarkRows aTrat;

    enum Orden { PorOveja, PorTratamiento, PorCrotalZolta, PorCrotalJunta };

    // The list of "Varios tratamientos", where the user marks the texts; false when cancelled.
    bool VariosTrat();
    // The holdings the list offers: the farm's, or in the server editions those of the flock
    // typed; the list is disabled when it offers at most one.
    void ShowCea();

    // What a line needs of its animal, looked up once per run.
    struct Animal {
        bool lMaedi = false;
        bool lConCea = false;   // found in a register that gives its holding
        QString cCea;
        QChar cSexo;            // 'M', 'H', or none
        QString cCrotal;        // looked up by CrotalDe, when a run prints or orders by it
        bool lCrotal = false;
        QString cSanaOtras;     // a non-registered ewe's health code
        QString cBolo;
    };
    struct Fila {
        QString cOveja;
        xbase::Date dFecha;
        QString cTratamiento;
        const Animal* animal = nullptr;
        QString cCrotal;        // the official ear tag, for its order
    };
    std::vector<Fila> aFilas;

protected:
    void FormInitialize() override;
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    // Whether "Varios tratamientos" is chosen.
    bool Varios() const;
    // The chosen texts in capitals (none: every treatment).
    QStringList Elegidos() const;
    bool TratamientoOk(const QString& texto) const;
    bool ConSexo() const;
    bool Compacto() const;
    void MakeIndTmp();
    Animal& LeeAnimal(const QString& codigo);
    // The animal's official ear tag: its health tag, a non-registered ewe's health code, else
    // the health tag of the same animal under another flock's prefix.
    const QString& CrotalDe(const QString& codigo, Animal& animal);
    // The holdings of the flock from the association's flock tables, the blank first.
    QStringList CeasGanaderia(const QString& flock);
    void PrnLineaPie(ZtPrnEngine& prn, int machos, int hembras);

    std::map<QString, Animal> aAnimales;
    std::optional<TBuscaRegistro> oBusca;
    // The Maedi tests read once for a run (their codes); none outside a run.
    std::shared_ptr<const TablaPorCodigo> oMaediLeido_;
    QStringList abTrat;
    QString cGanCea = QStringLiteral("?");
};

// The launcher "Listado de tratamientos", one dialog at a time.
void MNULSTTRAT(QWidget* parent = nullptr);
