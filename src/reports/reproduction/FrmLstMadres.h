#pragma once
// The lists of ewes drawn from the lambing records (menu Listados > Madres): the mothers of a
// lambing period, the ewes with a lamb at foot, the lambings of each mother, the ewes whose
// lambs have gone and may go to milking, and the ewes that have not lambed since a date.

#include "dialogs/ReportDialog.h"

#include <utility>
#include <vector>

// What the ewe lists share: the lambing table, the farm's company line and the compact list
// of ewes, six to a line.
class TFrmLstMadBase : public reports::ReportDialog {
    Q_OBJECT
public:
    kit::TDbfDataSet* oDbfPartos = nullptr;
    // The ewes to print, in print order.
    QStringList aOvejas;

protected:
    using ReportDialog::ReportDialog;
    void Comienza(const QString& caption);
    // The ewe lists carry the farm's company line in every mode.
    QString Empresa() const override { return QString(); }
    void Listado(ZtPrnEngine& prn) override;
    // Every mother (each once, in code order) with a lamb record born within the dates.
    bool MadresDe(const std::function<void(const QString&)>& madre);
    // What a ewe is printed as: her ear tag when the settings show them, else her code.
    QString Identifica(const QString& oveja) const;
};

class TFrmLstMadMadres : public TFrmLstMadBase {
    Q_OBJECT
public:
    explicit TFrmLstMadMadres(QWidget* parent = nullptr);

protected:
    bool Calcula(ZtPrnSection& seccion) override;
};

class TFrmLstMadCordero : public TFrmLstMadBase {
    Q_OBJECT
public:
    explicit TFrmLstMadCordero(QWidget* parent = nullptr);
    QComboBox* oReposicion = nullptr;

protected:
    bool Calcula(ZtPrnSection& seccion) override;
};

class TFrmLstMadPartos : public TFrmLstMadBase {
    Q_OBJECT
public:
    explicit TFrmLstMadPartos(QWidget* parent = nullptr);
    QLineEdit* oMadreDesde = nullptr;
    QLineEdit* oMadreHasta = nullptr;
    QComboBox* oResumen = nullptr;

protected:
    void FormInitialize() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection&) override { return true; }
    void Listado(ZtPrnEngine& prn) override;
};

// The closing line of a mother's lambings: "Total 2 Partos. 3 corderos. 1 Macho y 2 Hembras". An
// abortion is a lambing without lamb: it follows apart ("Total 2 Partos. 1 cordero macho. 1 aborto").
QString TOTALPARTOSMADRE(int partos, int machos, int hembras, int abortos = 0);

class TFrmLstMadresOrdeno : public TFrmLstMadBase {
    Q_OBJECT
public:
    explicit TFrmLstMadresOrdeno(QWidget* parent = nullptr);
    QLineEdit* oBajaDesde = nullptr;
    QLineEdit* oBajaHasta = nullptr;
    QComboBox* oReposicion = nullptr;

protected:
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
};

class TFrmLstMadNoParidas : public TFrmLstMadBase {
    Q_OBJECT
public:
    explicit TFrmLstMadNoParidas(QWidget* parent = nullptr);
    QLineEdit* oNoParen = nullptr;
    QLineEdit* oNacidas = nullptr;
    QComboBox* oAbortos = nullptr;
    QComboBox* oUltimo = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfTrata = nullptr;
    kit::TDbfDataSet* oDbfProduc = nullptr;
    // Each ewe's latest lambing date, beside aOvejas, when it is shown.
    std::vector<xbase::Date> aUltimos;

protected:
    void FormInitialize() override;
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNULSTMADMADRES(QWidget* parent = nullptr);
void MNULSTMADCORDERO(QWidget* parent = nullptr);
void MNULSTMADPARTOS(QWidget* parent = nullptr);
void MNULSTMADRESORDENO(QWidget* parent = nullptr);
void MNULSTMADNOPARIDAS(QWidget* parent = nullptr);
