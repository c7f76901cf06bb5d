#pragma once
// The lambing-season result: lambings, abortions, litters, prolificacy, the fate of the lambs
// by sex and mating, and the mean days to the meat date, counted from lamb records and printed
// on one page. The two dialogs select the records by provisional number or by lambing date;
// the association's general report counts and prints through the same routines.

#include "dialogs/ReportDialog.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

    TResultadoParidera() = default;
    // A count over the lambing table open in `area`.
    explicit TResultadoParidera(xbase::WorkArea& area);
    // Adds the lamb record the area is on.
    void Suma(xbase::WorkArea& area);
    // Adds a lamb record from its fields as stored (the padded, OEM texts of the table).
    void Suma(std::string_view padre, double crias, std::string_view sexo, std::string_view motivos,
              xbase::Date fechaParto, xbase::Date fechaBaja, xbase::Date fechaCarne);
    // The totals, once every record is added.
    void Cierra();
    // The fields of the lambing table it reads.
    int fPadre = -1, fCrias = -1, fSexo = -1, fParto = -1, fBaja = -1, fMotivos = -1, fCarne = -1, fMadre = -1;
};

// Counts the lambings a report's walk gives, those whose mother `bMother` accepts (all when
// not given); nothing when the walk was cancelled.
std::optional<TResultadoParidera> GETRESULTADOPARIDERA(xbase::WorkArea& area, const reports::Recorrido& recorre,
                                                       const std::function<bool(const QString&)>& bMother = {});

// Prints a result into an open job.
void PRNRESULTADOPARIDERA(ZtPrnEngine& prn, TResultadoParidera& res);

// What both dialogs share: the counts of the lambings from where the report puts the lambing
// table, and their table.
class TFrmLstResBase : public reports::ReportDialog {
    Q_OBJECT
public:
    kit::TDbfDataSet* oDbfPartos = nullptr;
    // The last run's counts.
    TResultadoParidera oRes;

protected:
    using ReportDialog::ReportDialog;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
    // Sets the table's order and gives the lower key of the scan and its selection.
    virtual std::pair<std::string, reports::Seleccion> Posiciona(xbase::WorkArea& area) = 0;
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
    std::pair<std::string, reports::Seleccion> Posiciona(xbase::WorkArea& area) override;
    bool Calcula(ZtPrnSection& seccion) override;
};

class TFrmLstResFecha : public TFrmLstResBase {
    Q_OBJECT
public:
    explicit TFrmLstResFecha(QWidget* parent = nullptr);

protected:
    void CreateForm(bool lFull);
    QString Titulo() const override { return QStringLiteral("Resumen de nacimientos por fecha de parto"); }
    std::pair<std::string, reports::Seleccion> Posiciona(xbase::WorkArea& area) override;
    std::function<bool(const QString&)> Madres() override;
};

void MNULSTRESNUM(QWidget* parent = nullptr);
void MNULSTRESFECHA(QWidget* parent = nullptr);
