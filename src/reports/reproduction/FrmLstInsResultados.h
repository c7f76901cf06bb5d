#pragma once
// "Resultados de inseminación artificial": every covering of a period with the ewe's situation
// at the time (age, last lambing, last milk control with its urea) and what became of it.

#include "reports/reproduction/ItemInfIns.h"
#include "dialogs/ReportDialog.h"

#include <array>
#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace registro { class RegistrosLeidos; }
namespace xbase { class WorkArea; }
class TablaPorCodigo;

// The milk control that preceded a covering.
class TResultadosUltCtrl {
public:
    xbase::Date dFecha;
    double nUrea = 0, nProd = 0, nCelulas = 0;
};

class TFrmLstInsResultados : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmLstInsResultados(QWidget* parent = nullptr);

    struct Fila {
        QString cOveja, cMacho, cObserva;
        xbase::Date dFecha;
    };

    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;
    kit::TDbfDataSet* oDbfTrat = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfCruce = nullptr;
    kit::TDbfDataSet* oDbfRControl = nullptr;
    kit::TDbfDataSet* oDbfCensyra = nullptr;
    QLineEdit* oMacho = nullptr;
    QLineEdit* oOveja = nullptr;
    std::vector<Fila> aDatos;
    ItemInfIns oItem;

    // The control before the covering: in her latest lactation begun before it, else in the one
    // before that; urea from the association's census of the control.
    TResultadosUltCtrl UltimoControl(const QString& oveja, xbase::Date cubricion);
    // Her age in years on the date (0 when her birth is not known).
    double Edad(const QString& oveja, xbase::Date fecha);

protected:
    void FormInitialize() override;
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
    // Landscape always: without the ewe's or the sire's column the others still run past the
    // upright page.
    bool Apaisado() const override { return true; }

private:
    xbase::Date Nacimiento(const QString& oveja);
    QString cMacho_, cOveja_;
    // The last ewe's birth and lactations, as the rows ask them: each lactation's lambing date
    // and record with its ten controls, read once when her lactations are walked, and the urea
    // of each control date sought for her.
    QString cEdadOveja_, cCtrlOveja_;
    xbase::Date dNacimiento_;
    struct Control {
        xbase::Date dFecha;
        double nLitros = 0, nCelulas = 0;
    };
    struct Lactacion {
        int nParto = 0;
        uint32_t nRegistro = 0;
        std::array<Control, 10> aControles;
    };
    std::vector<Lactacion> aLactaciones_;
    std::vector<std::pair<xbase::Date, double>> aUreas_;
    // The controls' table last read and its fields: the lactation's lambing, and each control's
    // date, litres and cells.
    struct CamposControl {
        xbase::WorkArea* area = nullptr;
        int identific = -1, parto = -1;
        std::array<std::tuple<int, int, int>, 10> control{};
    } aCampos_;
    // The controls' table read whole, once the ewes of the rows are enough to make it pay
    // (else each ewe's lactations are sought), and those ewes.
    std::shared_ptr<const TablaPorCodigo> oControles_;
    uint64_t nOvejas_ = 0;
    // The registers read once while the rows are printed.
    std::shared_ptr<const registro::RegistrosLeidos> oRegistros_;
};

void MNULSTINSRESULTADOS(QWidget* parent = nullptr);
