#pragma once
// "Corregir número definitivo duplicado": the registered animals whose fixed identifier is the
// definitive number of more than one lamb record, stepped through in a detail window where the
// user looks at each lamb, opens its lambing or register record, and takes the replacement away
// from the wrong lamb.

#include "checks/FrmNacProc.h"
#include "checks/IdFijo.h"
#include "kit/SeenRecord.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class QLabel;
class TFrmNacEditar;
namespace kit { class TArrayBrowse; }

class TFrmNacProcNumDefDuplicado : public checks::TFrmNacProc {
    Q_OBJECT
public:
    explicit TFrmNacProcNumDefDuplicado(QWidget* parent = nullptr);

    QLabel* oTexto = nullptr;
    std::unique_ptr<TIdFijo> oIdFijo;
    bool lIndice = false;

    void Procesar() override { AceptarClick(); }
    void AceptarClick();
    // The duplicated fixed identifiers of the flock's numbers (every flock when empty).
    QStringList TestNacimientos(const QString& cGan);

protected:
    void FormInitialize() override;

private:
    void Indices();
};

class TFrmNacProcNumDefDuplShow : public kit::TForm {
    Q_OBJECT
public:
    TFrmNacProcNumDefDuplShow(TFrmNacProcNumDefDuplicado* parent, QStringList datos);
    ~TFrmNacProcNumDefDuplShow() override;

    QStringList aDatos;
    int nIndice = 1;
    kit::TArrayBrowse* oBrowse = nullptr;
    QPushButton* oNacimientos = nullptr;
    QPushButton* oGenealogias = nullptr;
    QPushButton* oPartosMadre = nullptr;
    QPushButton* oBorrar = nullptr;
    QPushButton* oAnterior = nullptr;
    QPushButton* oSiguiente = nullptr;
    QPushButton* oCancelar = nullptr;
    // The detail panel's values.
    QLabel* oNumProv = nullptr;
    QLabel* oSexo = nullptr;
    QLabel* oFechaParto = nullptr;
    QLabel* oMadre = nullptr;
    QLabel* oPadre = nullptr;
    QLabel* oNCrias = nullptr;
    QLabel* oComentario = nullptr;
    QLabel* oFechaBaja = nullptr;
    QLabel* oMotivos = nullptr;
    QLabel* oNumDef = nullptr;
    QLabel* oCodSana = nullptr;
    QLabel* oIgp = nullptr;
    QLabel* oLblFechaDescl = nullptr;
    QLabel* oFechaDescl = nullptr;
    QLabel* oFechaCarne = nullptr;
    QLabel* oPuntos = nullptr;
    // The lamb editor opened here (closed with this window).
    QPointer<TFrmNacEditar> oFrmNac;

    // The lamb records of the current identifier into the browse.
    void GetDuplicado();
    void BrowseChange();
    void AnteriorClick();
    void SiguienteClick();
    void NacimientosClick();
    void GenealogiasClick();
    void PartosMadreClick();
    void BorrarClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Muestra();
    uint32_t recno() const;
    kit::TDbfDataSet& partos() const;
    TFrmNacProcNumDefDuplicado* dialogo_;
    kit::SeenRecord visto_; // the lamb shown, as shown
};

void MNUNACPROCNUMDEFDUPLICADO(QWidget* owner = nullptr);
