#pragma once
// "Listado de desvieje" of a meat flock: the breeding females of a code range with their age,
// lambings, lambs and lambs per lambing, optionally only those with few lambings.

#include "dialogs/ReportDialog.h"

#include <vector>

class TFrmLstMadDesviejeCarne : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmLstMadDesviejeCarne(QWidget* parent = nullptr);

    QLineEdit* oMadreDesde = nullptr;
    QLineEdit* oMadreHasta = nullptr;
    QLineEdit* oPartos = nullptr; // "Con menos de:"
    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;

    struct Fila {
        QString cCodigo;
        double nEdad = 0;
        int nPartos = 0;
        int nCrias = 0;
        double Indice() const { return nPartos > 0 ? double(nCrias) / nPartos : 0; }
    };
    std::vector<Fila> aFilas;

    // Her lambings (one per lambing date, an abortion too) and, in `crias`, her lambs.
    int GetPartos(const QString& oveja, int& crias);

protected:
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    int Limite() const;
};

void MNULSTMADDESVIEJECARNE(QWidget* parent = nullptr);
