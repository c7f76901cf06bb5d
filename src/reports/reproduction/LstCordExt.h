#pragma once
// The lamb list printer every lamb list shares, in its four layouts, and the lamb-list dialogs
// by order of entry, mother, provisional number and lambing date.

#include "dialogs/ReportDialog.h"

class QComboBox;

// Prints, on the report's job, the lamb records of the area that the report's walk gives.
// The first letter of the type picks the layout: "F" meat date, "P" lambing season (with the
// points filter of the form's "oPuntos" combo, when it has one), "B" leavings, anything else
// normal. The form's tables give the ear tags.
void LSTCORDEXT(ZtPrnEngine& prn, const QString& titulo, const QStringList& aCab, xbase::WorkArea& area,
                const reports::Recorrido& recorre, const QString& cTipo, reports::ReportDialog& oForm);
// Whether the layout of the type carries the company line of the association rule; the other
// two carry the farm's.
bool LSTCORDEXTEMPRESA(const QString& cTipo);

// What the four lamb lists share: the list type combo and the rows through LSTCORDEXT.
class TFrmLstNacBase : public reports::ReportDialog {
    Q_OBJECT
public:
    kit::TDbfDataSet* oDbfPartos = nullptr;
    QComboBox* oTipo = nullptr;

protected:
    using ReportDialog::ReportDialog;
    // Caption, table and (with the flock band) the band; the report then adds its criteria.
    void Comienza(const QString& caption, bool flockBand);
    // The list type combo; the meat-date layout only where the report offers it.
    void AddTipos(bool fechaCarne);
    bool Calcula(ZtPrnSection&) override { return true; }
    void Listado(ZtPrnEngine& prn) override;
    QString Empresa() const override;
    // Sets the lambing table's order and gives the lower key of the scan ("" for the top of
    // the order) and its selection.
    virtual std::pair<std::string, reports::Seleccion> Posiciona(xbase::WorkArea& area) = 0;
    // The walk over the lambings listed: by default from Posiciona's key with its selection.
    virtual reports::Recorrido Camino(xbase::WorkArea& area);
    // The company of the association rule, or the farm's.
    bool lReglaAsociacion = false;
};

class TFrmLstNacEntrada : public TFrmLstNacBase {
    Q_OBJECT
public:
    explicit TFrmLstNacEntrada(QWidget* parent = nullptr);

protected:
    std::pair<std::string, reports::Seleccion> Posiciona(xbase::WorkArea& area) override;
    reports::Recorrido Camino(xbase::WorkArea& area) override;
};

class TFrmLstNacMadre : public TFrmLstNacBase {
    Q_OBJECT
public:
    explicit TFrmLstNacMadre(QWidget* parent = nullptr);

protected:
    std::pair<std::string, reports::Seleccion> Posiciona(xbase::WorkArea& area) override;
};

class TFrmLstNacNum : public TFrmLstNacBase {
    Q_OBJECT
public:
    explicit TFrmLstNacNum(QWidget* parent = nullptr);
    QLineEdit* oNumDesde = nullptr;
    QLineEdit* oNumHasta = nullptr;

protected:
    void Cabecera(QStringList& aCab) override;
    std::pair<std::string, reports::Seleccion> Posiciona(xbase::WorkArea& area) override;
};

class TFrmLstNacFecha : public TFrmLstNacBase {
    Q_OBJECT
public:
    explicit TFrmLstNacFecha(QWidget* parent = nullptr);
    QComboBox* oPuntos = nullptr;

protected:
    void FormInitialize() override;
    std::pair<std::string, reports::Seleccion> Posiciona(xbase::WorkArea& area) override;

private:
    void MuestraPuntos();
    QLabel* oLabelPuntos = nullptr;
};

void MNULSTNACENTRADA(QWidget* parent = nullptr);
void MNULSTNACMADRE(QWidget* parent = nullptr);
void MNULSTNACNUM(QWidget* parent = nullptr);
void MNULSTNACFECHA(QWidget* parent = nullptr);
