#pragma once
// The replacement lists: "Listado para recría" (the live lambs of a lambing period with their
// mother's genetic value, Maedi status, genotype and milk yield, filtered on each) and the
// replacement rams or ewes (the lambs kept with a definitive number, of one sex).

#include "common/Pickers.h"
#include "register/ValorGenetico.h"
#include "dialogs/ReportDialog.h"

#include <map>
#include <vector>

// What the lists print of a mother, found once per mother and run.
struct TMadreRecria {
    QChar cMaedi;          // 'D' weak, 'P' positive (any other letter), none: no test
    double nVg = 0;
    QString cVg;
    QString cEstrellas;
    int nEstrellas = 0;
    bool lValorada = false; // she has an evaluation year
    QString cGenotipo;
    double nMedia = 0;      // litres per lactation
};

// A lamb as the replacement lists print it.
struct TCriaRecria {
    QString cNumProv, cNumDef;
    xbase::Date dFecha, dBaja;
    QChar cSexo;
    QString cMadre, cPadre;
    int nCrias = 0;
    QString cComentario;
    QString cCodSana;
    uint32_t nRecno = 0;
};

class TFrmLstNacRecria : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmLstNacRecria(QWidget* parent = nullptr);

    QComboBox* oSexo = nullptr;
    QComboBox* oMaedi = nullptr;
    QLineEdit* oVg = nullptr;
    QLineEdit* oProduccion = nullptr;
    QLabel* oLitros = nullptr;
    QPushButton* oSelGeno = nullptr;
    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;
    kit::TDbfDataSet* oDbfProduc = nullptr;
    kit::TDbfDataSet* oDbfGenotipo = nullptr;   // the association's, in the server editions
    MarkRows aGenotipos;
    QStringList aGeno;
    TValorGenetico oValGen;

    using Fila = TCriaRecria;
    std::vector<Fila> aFilas;

    // The mother's Maedi status word: "Débil", "Positivo" or empty.
    static QString TxtMaedi(QChar maedi);
    const TMadreRecria& Madre(const QString& codigo);

protected:
    void FormInitialize() override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    bool FiltroMaedi(QChar maedi) const;
    std::map<QString, TMadreRecria> aMadres;
};

// The lists of the lambs kept with a definitive number: their tables, the choice of the
// lambs of mothers with Maedi, and the walk that gathers them in number order.
class TFrmLstRecDefinitivos : public reports::ReportDialog {
    Q_OBJECT
public:
    QComboBox* oAnimales = nullptr;
    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;
    TValorGenetico oValGen;

    using Fila = TCriaRecria;
    std::vector<Fila> aFilas;

protected:
    explicit TFrmLstRecDefinitivos(QWidget* parent);
    // The lambing, health, non-registered, genetic-value and register tables.
    void AbreTablas();
    // "Animales a listar:": every lamb, or those of mothers with Maedi (`conMaedi`).
    void AddAnimales(const QString& conMaedi);
    bool ConMaedi() const;
    // The lambs of the period with a definitive number, of sex `sexo` and flock `ganaderia`
    // (empty: any), into aFilas in number order.
    bool Recoge(const QString& sexo, const QString& ganaderia);
};

// The replacement rams (cSexo "M") or ewes ("H").
class TFrmLstRecMachos : public TFrmLstRecDefinitivos {
    Q_OBJECT
public:
    explicit TFrmLstRecMachos(QWidget* parent = nullptr, const QString& sexo = QStringLiteral("M"));

    QString cSexo;

protected:
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

// "Listado Zolta": the replacement list for the association, or, in the association's editions
// without a flock, each flock's count of the listed lambs' mothers by genetic value.
class TFrmLstRecZolta : public TFrmLstRecDefinitivos {
    Q_OBJECT
public:
    explicit TFrmLstRecZolta(QWidget* parent = nullptr);

    // The mothers' genetic-value classes of the listed lambs: per flock, high, low, unvalued.
    struct DatVg {
        QString cGanaderia;
        int nAlto = 0, nBajo = 0, nSinValorar = 0;
    };
    std::vector<DatVg> aDatVg;

protected:
    void FormInitialize() override;
    void Cabecera(QStringList& aCab) override;
    QString Titulo() const override;
    QString Empresa() const override;
    bool Apaisado() const override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    bool Resumen() const;
    void PS_RESUMENVG(ZtPrnEngine& prn);
    void LstHijasMadresMaedi(ZtPrnEngine& prn);
    void PS_LISTADO(ZtPrnEngine& prn);
    QString PieMadres() const;
};

void MNULSTNACRECRIA(QWidget* parent = nullptr);
void MNULSTRECZOLTA(QWidget* parent = nullptr);
void MNULSTRECMACHOS(QWidget* parent = nullptr);
void MNULSTRECHEMBRAS(QWidget* parent = nullptr);
