#pragma once
// "Producciones": the lactations of one ewe of a milk flock from the milk-recording results,
// her totals over the dried-off lactations, her genetic value, a chart of her lactations and a
// printed sheet. Read-only; moves from ewe to ewe in code order over the ewes with lactations.

#include "register/CnfBrowse.h"
#include "register/Consultas.h"
#include "register/ValorGenetico.h"
#include "shell/RecordScreen.h"
#include "xbase/date.h"

#include <QString>
#include <QStringList>

class QGroupBox;
class QLabel;
class QTableView;
namespace kit {
class TCdxDataSource;
class TDbfDataSet;
class TDbfModel;
}

class TFrmProducciones : public shell::TRecordScreen, public registro::TCabeceraOveja {
    Q_OBJECT
public:
    explicit TFrmProducciones(QWidget* parent = nullptr);

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfProduc = nullptr;  // moves from ewe to ewe
    kit::TDbfDataSet* oDbfProduc2 = nullptr; // the grid's, scoped to the ewe shown
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfAnotar = nullptr;
    kit::TDbfDataSet* oDbfSanas = nullptr;
    kit::TDbfDataSet* oDbfRControl = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;
    kit::TDbfDataSet* oDbfVgLeche = nullptr;
    kit::TDbfDataSet* oDbfVGCarne = nullptr;

    QString cCodigo;       // the ewe shown, 10 characters; empty for none
    QStringList aNoSecas;  // lambing dates of her lactations not dried off
    int nPartos = 0;
    int nCrias = 0;
    double nLitros = 0;
    double nDias = 0;
    QString cFile = QStringLiteral(" ");
    xbase::Date dNace;
    double nPuntos = 0;
    QString cBolo;
    QString cGenotipo;
    TValorGenetico oValGen;
    registro::TCnfBrowse oCnfBrowse;

    QLabel* oCrias = nullptr;
    QLabel* oDias = nullptr;
    QLabel* oLitros = nullptr;
    QLabel* oMedia = nullptr;
    QLabel* oPuntos = nullptr;
    QLabel* oVg = nullptr;
    QLabel* oAnnoVg = nullptr;
    QTableView* oDBBrowse = nullptr;
    kit::TDbfModel* oModel = nullptr;

    void ShowDatos();
    void MuestraDatos() override { ShowDatos(); }
    void MnuGenea();
    void MnuControles();
    void MnuFichaMachos();
    void MnuPartos();
    void MnuPrint();
    void MnuGrafico();
    void DBBrowseDblClick();
    // Whether the lactation of that lambing date is drawn as not dried off.
    bool esNoSeca(xbase::Date fecha) const;
    // Shows the ewe's first lactation; a ewe without any is reported and the one shown stays.
    void SeekOtra(const QString& code);

protected:
    bool moveRecord(shell::RecordMove move) override;
    void seekAnimal(const QString& code) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateForm();
    void openTables();
    void MnuNotasOveja();
};

// Opens the screen (or brings the open one forward) on the ewe's first lactation.
void MNUPRODPRODUCCIONES(const QString& codigo = QString());
