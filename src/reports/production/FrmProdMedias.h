#pragma once
// The flock's production means: "Medias de producción" prints every own ewe's figures of a
// year, split into first lambings and the rest, with a summary table; "Evolución media de
// producción" draws the mean litres of the last five years. Both read the finished lactations
// of the year as runs of one ewe.

#include "dialogs/ReportDialog.h"

#include <functional>

// One ewe's consecutive finished lactations whose last control fell in the year.
struct TCarreraLeche {
    QString cOveja;
    bool lPrimerParto = false;  // no record of her before the run
    int n = 0;
    double nDias = 0, nLitros = 0, nLitros120 = 0;
    int nCon120 = 0;            // records with 120-day litres
    double nGrasa = 0, nProt = 0;
    int nConGrasa = 0, nConProt = 0;

    // A first lambing alone in its year.
    bool Primera() const { return lPrimerParto && n == 1; }
    double Grasa() const { return nConGrasa ? nGrasa / nConGrasa : 0; }
    double Prot() const { return nConProt ? nProt / nConProt : 0; }
};

// The runs of year yy (two digits) of the flock's ewes (codes beginning with the prefix), in
// code order: the lactations whose last control fell in yy and that were dried off. The year is
// the lactation's UltimoCtrl; a table without that field (as the catalog makes it) takes it from
// the last control date of the lactation's milk-recording record, the one that says whether it
// was dried off. False when the progress was cancelled.
bool CARRERASLECHE(kit::TDbfDataSet& produc, kit::TDbfDataSet& rcontrol, const QString& prefijo, int yy,
                   const std::function<void(const TCarreraLeche&)>& carrera,
                   const std::function<bool()>& avanza = {});

class TFrmProdMediasBase : public reports::ReportDialog {
    Q_OBJECT
public:
    kit::TDbfDataSet* oDbfProduc = nullptr;
    kit::TDbfDataSet* oDbfRcontrol = nullptr;
    QLineEdit* oAnno = nullptr;

protected:
    TFrmProdMediasBase(QWidget* parent, const QString& caption, const QString& help, const QString& label);
    void FormInitialize() override;
    // An empty year only puts the focus back on it.
    bool CriteriosOk() override;
};

class TFrmProdMedias : public TFrmProdMediasBase {
    Q_OBJECT
public:
    explicit TFrmProdMedias(QWidget* parent = nullptr);

protected:
    QString Titulo() const override;
    void Cabecera(QStringList&) override {}
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    std::vector<TCarreraLeche> aCarreras;
};

class TFrmProdMediasGraf : public TFrmProdMediasBase {
    Q_OBJECT
public:
    explicit TFrmProdMediasGraf(QWidget* parent = nullptr);

    // The mean litres of the runs of year yy; 0 without any.
    double GetLitros(int yy);

protected:
    void Cabecera(QStringList&) override {}
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine&) override {}
    void Emite(const QVariant& salida, ZtPrnSection& seccion) override;

private:
    std::vector<double> aLitros;
    QStringList aAnnos;
};

void MNUPRODMEDIAS(QWidget* parent = nullptr);
void MNUPRODMEDIASGRAF(QWidget* parent = nullptr);
