#pragma once
// The animals found positive in the official disease tests the association sends (Maedi-Visna,
// contagious agalactia, Brucella ovis), with identification, genetic value and production, and
// the yearly evolution of Maedi in the flock.

#include "dialogs/ReportDialog.h"

class TValorGenetico;
class TablaPorCodigo;

#include <map>
#include <memory>
#include <vector>

// One list per test table; the three launchers differ only in the table and their texts.
class TFrmGenBolMaedi : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmGenBolMaedi(QWidget* parent = nullptr) : TFrmGenBolMaedi(parent, QStringLiteral("M")) {}
    ~TFrmGenBolMaedi() override;

    QLineEdit* oAnno = nullptr;
    QLabel* oLabelSoloAnno = nullptr;
    QComboBox* oSoloAnno = nullptr;
    QComboBox* oOvejas = nullptr;
    kit::TDbfDataSet* oDbfTest = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfProduc = nullptr;
    kit::TDbfDataSet* oDbfRControl = nullptr;
    kit::TDbfDataSet* oDbfVgCarne = nullptr;
    kit::TDbfDataSet* oDbfVgLeche = nullptr;

    // "M" Maedi, "A" agalactia, "O" Brucella ovis.
    const QString cTipo;

    // The year typed: empty, or from 1995 to the current year.
    bool EvalAnno();

protected:
    TFrmGenBolMaedi(QWidget* parent, const QString& tipo);

    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    struct Fila {
        QString cCodigo, cCrotal, cBolo, cSexo, cAnno, cVg, cProd, cFichero, cMadre;
    };
    // The animal's mother from its register record (genealogies or culled).
    QString GetMadre(const QString& codigo);
    // The genetic value of the animal as the farm's type shows it.
    QString PrnVg(const QString& codigo);
    // Litres per finished lactation (dairy farms).
    double GetProdLeche(const QString& codigo);
    // Records of the meat evaluation (meat farms).
    double GetProdCarne(const QString& codigo);
    QString Produccion(const QString& codigo);

    std::vector<Fila> aFilas;
    bool lAnno_ = false;
    // On the screen's registers and evaluations, taken once.
    std::unique_ptr<TValorGenetico> oVg_;
    // produc.dat and the milk recordings read once for a run; none outside a run.
    std::unique_ptr<TablaPorCodigo> oLactaciones_, oControles_;
};

class TFrmGenBolAgalaxia : public TFrmGenBolMaedi {
    Q_OBJECT
public:
    explicit TFrmGenBolAgalaxia(QWidget* parent = nullptr) : TFrmGenBolMaedi(parent, QStringLiteral("A")) {}
};

class TFrmGenBolOvis : public TFrmGenBolMaedi {
    Q_OBJECT
public:
    explicit TFrmGenBolOvis(QWidget* parent = nullptr) : TFrmGenBolMaedi(parent, QStringLiteral("O")) {}
};

class TFrmGenBolEvol : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmGenBolEvol(QWidget* parent = nullptr);
    kit::TDbfDataSet* oDbfMaedi = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;

protected:
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    struct Anno {
        int nOvejas = 0;
        int nMaedi = 0;
    };
    std::map<int, Anno> aAnnos;
};

void MNUGENBOLMAEDI(QWidget* parent = nullptr);
void MNUGENBOLAGALAXIA(QWidget* parent = nullptr);
void MNUGENBOLOVIS(QWidget* parent = nullptr);
void MNUGENBOLEVOL(QWidget* parent = nullptr);
