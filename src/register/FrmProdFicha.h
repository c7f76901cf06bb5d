#pragma once
// "Ficha de machos": the card on which a young animal of a milk flock is judged as a future sire
// or replacement, moving over the animals with lactations; "Valoración genética" lists the
// milk genetic values of the animal and its six ancestors.

#include "register/FichaMachos.h"
#include "register/FichaPantalla.h"
#include "register/ValorGenetico.h"

#include <array>
#include <vector>
#include <QString>

class QLabel;
namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}

class TFrmProdFicha : public registro::TFichaPantalla {
    Q_OBJECT
public:
    explicit TFrmProdFicha(QWidget* parent = nullptr);

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfProduc = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfSanas = nullptr;
    kit::TDbfDataSet* oDbfPremios = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfAnotar = nullptr;
    kit::TDbfDataSet* oDbfRControl = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr; // only in crossbreeding flocks
    kit::TDbfDataSet* oDbfMaedi = nullptr;
    kit::TDbfDataSet* oDbfVgLeche = nullptr;
    kit::TDbfDataSet* oDbfVGCarne = nullptr;

    TFichaMachos oDat;
    TValorGenetico oValGen;

    QLabel* oLblVg = nullptr;

    void Inicializa(const QString& codigo) { veOveja(codigo); }
    void ShowDatos() override;
    void MnuVG() override;
    void MnuPrint() override;
    QString HayMaedi(const QString& codigo) const;

protected:
    bool moveRecord(shell::RecordMove move) override;
    void seekAnimal(const QString& code) override { Inicializa(code); }

private:
    void CreateForm();
    void openTables();
};

// "Valoración genética": the milk values of the animal and its ancestors, modal over the card.
class TFrmValoracion : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmValoracion(QWidget* parent = nullptr);
    // One row per animal: code, value, "I.P." for a pedigree index, year.
    QLabel* celda(int row, int column) const;
    void ShowDatos(QWidget* caller, const TFichaMachos& ficha);

private:
    void CreateForm();
    std::vector<std::array<QLabel*, 4>> aFilas;
};

// Opens the card (or brings the open one forward) on the animal; a new card without a code
// shows the animal of the last production record.
void MNUPRODFICHA(QWidget* parent, const QString& codigo = QString());
