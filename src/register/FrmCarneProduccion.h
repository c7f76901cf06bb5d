#pragma once
// "Consulta producciones carne": a meat flock's animal judged by her prolificacy: her lambings
// from the lambings table (one row per lambing date), lambs per lambing and per year of life,
// her newest meat evaluation, and the same on a printed sheet. In the association's editions
// her lambings under the same number in the other meat flocks can be gathered too.

#include "register/Consultas.h"
#include "register/DatosAnimal.h"
#include "register/ValorGenetico.h"
#include "shell/RecordScreen.h"
#include "xbase/date.h"

#include <QString>
#include <QStringList>

#include <vector>

class QLabel;
namespace kit {
class TArrayBrowse;
class TCdxDataSource;
class TDbfDataSet;
}

class TFrmCarneProduccion : public shell::TRecordScreen, public registro::TCabeceraOveja {
    Q_OBJECT
    Q_PROPERTY(QString cCodigo MEMBER cCodigo)
public:
    explicit TFrmCarneProduccion(QWidget* parent = nullptr);

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfParto = nullptr; // nacimien.dat by its tag "Madre"
    kit::TDbfDataSet* oDbfAnotar = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;
    kit::TDbfDataSet* oDbfSanas = nullptr;
    kit::TDbfDataSet* oDbfVgLeche = nullptr;
    kit::TDbfDataSet* oDbfVGCarne = nullptr;

    QString cCodigo; // 10 characters; empty for none
    xbase::Date dNace;
    xbase::Date dBaja;
    TValorGenetico oValGen;
    int nPartos = 0;
    int nCrias = 0;
    QString cFile = QStringLiteral(" ");
    double nPuntos = 0;
    int nEstrellas = 0;
    QString cBolo;
    QString cGenotipo;
    bool lMacho = false;
    bool lSeekVta = false;
    QStringList vEzo; // the meat flocks, filled at the first search in them
    std::vector<registro::FilaParto> aPartos;
    QStringList aVg; // the newest meat evaluation's row, empty when none

    QLabel* oCrotal = nullptr;
    QLabel* oMacho = nullptr;
    QLabel* oCrias = nullptr;
    QLabel* oPartos = nullptr;
    QLabel* oMedia = nullptr;
    QLabel* oIndice = nullptr;
    QLabel* oPuntos = nullptr;
    kit::TArrayBrowse* oBrowseVg = nullptr;
    kit::TArrayBrowse* oDBBrowse = nullptr;

    void ShowDatos();
    void MuestraDatos() override { ShowDatos(); }
    void MnuGenea();
    void MnuFichaMachos();
    void MnuPartos();
    void MnuPrint();
    void GetPartos(const QString& codigo);
    void VerVentasClick();
    // Shows the code (the registers decide what is known of it).
    void SeekOtra(const QString& codigo);

protected:
    bool moveRecord(shell::RecordMove move) override;
    void seekAnimal(const QString& code) override { SeekOtra(code); }

private:
    void CreateForm();
    void openTables();
    QStringList filaParto(const registro::FilaParto& f) const;
};

// Opens the screen (or brings the open one forward) on the animal, or on the first animal of
// the registers.
void MNUCARNEPRODUCCION(const QString& codigo = QString());
