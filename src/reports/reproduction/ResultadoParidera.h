#pragma once
// The lambing-season result: lambings, abortions, litters, prolificacy, the fate of the lambs
// by sex and mating, and the mean days to the meat date, counted from lamb records and printed
// on one page. The two dialogs select the records by provisional number or by lambing date;
// the association's general report counts and prints through the same routines.

#include "reports/base/ReportDialog.h"

#include <array>
#include <functional>

class TResultadoParidera {
public:
    double nNacidos = 0, nMachos = 0, nHembras = 0;
    double nMacNm = 0, nHemNm = 0;       // born dead
    double nMacMue = 0, nHemMue = 0;     // died
    double nMacVen = 0, nHemVen = 0;     // sold
    double nMacCebo = 0, nHemCebo = 0;   // sold for fattening
    double nMacRep = 0, nHemRep = 0;     // kept for replacement
    // Rows: insemination, natural mating, total. Columns: abortions, lamb records of single,
    // twin, triplet and larger litters, then (filled when printing) % abortions, lambs born,
    // prolificacy, lambings.
    std::array<std::array<double, 9>, 3> aDat{};
    double nPartos = 0;
    // Rows: sold, replacement, sold for fattening. Columns: lambs of single, twin and
    // triplet-or-larger litters, then the sums of their days to the meat date.
    std::array<std::array<double, 6>, 3> aMedias{};
};

// Counts the records of the area from the current one while the selection's while block
// holds, those its for block keeps and whose mother `bMother` accepts (all when not given).
TResultadoParidera GETRESULTADOPARIDERA(xbase::WorkArea& area, const reports::Seleccion& sel,
                                        const std::function<bool(const QString&)>& bMother = {});

// Prints a result into an open job.
void PRNRESULTADOPARIDERA(ZtPrnEngine& prn, TResultadoParidera& res);

// Counts under the notice "Obteniendo datos" and prints the result, even an empty one, to the
// output chosen (as Imprimir takes it). Gives the result counted.
TResultadoParidera RESULTADOPARIDERA(const QVariant& salida, const QString& titulo, const QStringList& aCab,
                                     xbase::WorkArea& area, const reports::Seleccion& sel,
                                     const QString& empresa = QString(),
                                     const std::function<bool(const QString&)>& bMother = {});

// What both dialogs share: the output through RESULTADOPARIDERA from where the report puts
// the lambing table.
class TFrmLstResBase : public reports::ReportDialog {
    Q_OBJECT
public:
    kit::TDbfDataSet* oDbfPartos = nullptr;
    // The last run's counts.
    TResultadoParidera oRes;

protected:
    using ReportDialog::ReportDialog;
    bool Calcula(ZtPrnSection&) override { return true; }
    void Listado(ZtPrnEngine&) override {}
    void Emite(const QVariant& salida, ZtPrnSection& seccion) override;
    // Positions the table and gives the selection.
    virtual reports::Seleccion Posiciona(xbase::WorkArea& area) = 0;
    // The mothers the run keeps (all when empty).
    virtual std::function<bool(const QString&)> Madres() { return {}; }
};

class TFrmLstResNum : public TFrmLstResBase {
    Q_OBJECT
public:
    explicit TFrmLstResNum(QWidget* parent = nullptr);
    QLineEdit* oNumDesde = nullptr;
    QLineEdit* oNumHasta = nullptr;

protected:
    void CreateForm(bool lFull);
    QString Titulo() const override { return QStringLiteral("Resumen de nacimientos por número provisional"); }
    void Cabecera(QStringList& aCab) override;
    reports::Seleccion Posiciona(xbase::WorkArea& area) override;
};

class TFrmLstResFecha : public TFrmLstResBase {
    Q_OBJECT
public:
    explicit TFrmLstResFecha(QWidget* parent = nullptr);

protected:
    void CreateForm(bool lFull);
    QString Titulo() const override { return QStringLiteral("Resumen de nacimientos por fecha de parto"); }
    reports::Seleccion Posiciona(xbase::WorkArea& area) override;
    std::function<bool(const QString&)> Madres() override;
};

void MNULSTRESNUM(QWidget* parent = nullptr);
void MNULSTRESFECHA(QWidget* parent = nullptr);
