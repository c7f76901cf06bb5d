#pragma once
// The male lambs of a lambing season: those born from the coverings of the season ranked by
// the estimated index of their parents, for choosing the rams to bleed, and the mothers of
// male lambs with their records.

#include "common/TempTags.h"
#include "reports/reproduction/FrmLstInsTablas.h"
#include "reports/reproduction/ItemInfIns.h"

#include <vector>

// What both lists share: the lambing dates (both required), besides the insemination lists' own.
class TFrmLstInsMachosBase : public TFrmLstInsTablas {
    Q_OBJECT
protected:
    explicit TFrmLstInsMachosBase(QWidget* parent, const QString& caption);
    void FormInitialize() override;
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    // The flock of the run: the band's in the server modes, else the farm's.
    QString Ganaderia() const;
    QString Muestra(const QString& codigo);
    // "F" when the animal's register record has a FILOVI value.
    QString Filovi(const QString& codigo);
};

class TFrmLstInsMachosASangrar : public TFrmLstInsMachosBase {
    Q_OBJECT
public:
    explicit TFrmLstInsMachosASangrar(QWidget* parent = nullptr);

    struct Fila {
        QString cMadre, cPadre, cCordero;
        xbase::Date dFechaParto;
        double nVgMadre = 0, nVgPadre = 0, nIpe = 0;
        QString cEstrellas, cFilovi;
    };
    // The criteria of a run and the state of the tables it read.
    struct Criterios {
        xbase::Date dDesde, dHasta;
        QString cTipo, cGanaderia;
        TSelloFichero oCub, oPartos;
        bool operator==(const Criterios&) const = default;
    };

    QComboBox* oTipo = nullptr;
    std::vector<Fila> aDatos;
    std::optional<Criterios> aGetDatPrevio;
    ItemInfIns oItem;

protected:
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    bool lInd_ = false;
};

class TItemMadesConMachos {
public:
    TItemMadesConMachos(const QString& madre, const QString& numProv, xbase::Date fechaParto)
        : cMadre(madre), cNumProv(numProv), dFechaParto(fechaParto)
    {
    }
    QString cMadre, cNumProv;
    xbase::Date dFechaParto;
    QString cPadre, cTipoNac;
    double nVG = 0, nPartos = 0;
    QString cEstrellas;
    double nRetirada = 0;
    QString cTipoCub;
};

class TFrmLstInsMadresConMachos : public TFrmLstInsMachosBase {
    Q_OBJECT
public:
    explicit TFrmLstInsMadresConMachos(QWidget* parent = nullptr);

    QLineEdit* oMinVg = nullptr;
    QLineEdit* oMinPartos = nullptr;
    std::vector<TItemMadesConMachos> aDatos;

protected:
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    // Her lambings with live lambs, the litter of this lambing and her lambs' days to leaving.
    void Madre(TItemMadesConMachos& item);
    bool lInd_ = false;
};

void MNULSTINSMACHOSASANGRAR(QWidget* parent = nullptr);
void MNULSTINSMADRESCONMACHOS(QWidget* parent = nullptr);
