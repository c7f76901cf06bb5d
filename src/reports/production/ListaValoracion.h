#pragma once
// The genetic-value listings of the flock's animals, milk and meat: one dialog of criteria
// (order, code range, value bounds, least lambings, Maedi and defect choice, sex), one work
// table in the order asked for, the same header lines and total. Each variant says where the
// newest evaluation is, what counts as a defect and how a row prints.

#include "dialogs/ReportDialog.h"

#include <vector>

class QComboBox;
class TDbfLookup;

class TFrmListaValoracion : public reports::ReportDialog {
    Q_OBJECT
public:
    QComboBox* oOrden = nullptr;
    QLineEdit* oOvejaDesde = nullptr;
    QLineEdit* oOvejaHasta = nullptr;
    QLineEdit* oVgDesde = nullptr;
    QLineEdit* oVgHasta = nullptr;
    QLineEdit* oPartos = nullptr;
    QComboBox* oMostrar = nullptr;
    QComboBox* oSexo = nullptr;

    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;

    bool lHideMaedi = false;
    bool lHideDefecto = false;
    bool lSoloMaedi = false;

    // A row of the work table, read back in its order.
    struct Fila {
        QString cCodigo;
        double nGlobal = 0;
        bool lMaedi = false;
        int nDefecto = 0;
        QString cCodSana;
    };
    std::vector<Fila> aFilas;

    // A bound as typed: digits with an optional leading minus; what follows is ignored.
    static double Limite(const QString& texto);

protected:
    explicit TFrmListaValoracion(QWidget* parent);
    // The criteria rows, after the report's tables; `mostrar` are the "Ovejas a mostrar:" entries.
    void AddCriterios(const QStringList& mostrar);

    void Cabecera(QStringList& lines) override;
    bool Calcula(ZtPrnSection& seccion) override;

    // --- What each listing says
    // Leaves the evaluations on the code's newest one; false when it has none.
    virtual bool Evaluacion(const QString& codigo) = 0;
    // The value and lambings of the evaluation found.
    virtual double Valor() = 0;
    virtual double PartosValor() = 0;
    // The register's defect of the animal the lookup stands on: whether it has one.
    virtual bool TieneDefecto(TDbfLookup& registro, const QString& codigo) = 0;
    // Whether the auxiliary register is read in this run (besides the sex choice).
    virtual bool LeeAuxiliar() const { return true; }
    // The work table's health ear tag and key for the order "Código".
    virtual QString CodSana(const QString&) { return {}; }
    virtual QString ClaveCodigo() const { return QStringLiteral("Identific"); }
    // Called before the walk, with the choices read.
    virtual void Prepara() {}

    bool TieneMaedi(const QString& codigo);
    // The choice "Ovejas a mostrar:" as text.
    QString Mostrar() const;

private:
    bool Acepta(const QString& codigo, const QString& desde, const QString& hasta, double minimo, double maximo,
                int partos);
};
