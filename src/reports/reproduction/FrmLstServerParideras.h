#pragma once
// "Próximas parideras": the lambing seasons to come from the inseminations of every flock or
// one, and in the detailed list the inseminated ewes that pass the genetic filters, with the
// estimated index of their lamb.

#include "dialogs/ReportDialog.h"

#include <vector>

class TFrmLstServerParideras : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmLstServerParideras(QWidget* parent = nullptr);

    struct Oveja {
        QString cCodigo, cFilovi, cEstrellas, cBaja, cMaedi, cDefecto;
        double nVg = 0, nIpe = 0;
    };
    struct Sesion {
        QString cGanaderia;
        xbase::Date dFecha;
        std::vector<Oveja> aOvejas;
    };

    kit::TDbfDataSet* oDbfCub = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfVgLeche = nullptr;
    kit::TDbfDataSet* oDbfVgCarne = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;
    kit::TDbfDataSet* oDbfUbres = nullptr;

    QComboBox* oTipo = nullptr;
    QLineEdit* oVgLeche = nullptr;
    QLineEdit* oIgCarne = nullptr;
    QLineEdit* oEstrellas = nullptr;
    QLineEdit* oMinPartos = nullptr;
    QLineEdit* oFiabilidad = nullptr;
    QLineEdit* oMinCordero = nullptr;
    QComboBox* oMaedi = nullptr;

    std::vector<Sesion> aSesiones;

    // The defect text of a ewe from her register score and her udder record.
    static QString TextoDefecto(int puntos, bool defectoLineal);

protected:
    void FormInitialize() override;
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    bool Detallado() const;
    // The ewes of a session that pass the filters, sorted by code.
    void Ovejas(Sesion& s, const QString& tipo, const std::vector<std::pair<QString, QString>>& cubriciones);
    double ValorMacho(const QString& padre, const QString& tipo);
    bool lCodIdNac_ = false;
};

void MNULSTSERVERPARIDERAS(QWidget* parent = nullptr);
