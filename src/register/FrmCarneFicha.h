#pragma once
// "Ficha de machos carne": a meat flock's animal judged as a future sire or replacement by its
// own data, its breeder farm and the prolificacy and meat value of its dam and grandmothers,
// moving over the three registers; "Valoración genética carne" lists the meat values of the
// animal and its six ancestors.

#include "register/FichaMachosCarne.h"
#include "register/FichaPantalla.h"

#include <QString>
#include <QStringList>

namespace kit {
class TArrayBrowse;
class TCdxDataSource;
class TDbfDataSet;
}

class TFrmCarneFicha : public registro::TFichaPantalla {
    Q_OBJECT
    Q_PROPERTY(QString cCodigo MEMBER cCodigo)
public:
    explicit TFrmCarneFicha(QWidget* parent = nullptr);

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfPremios = nullptr;
    kit::TDbfDataSet* oDbfAnotar = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;
    kit::TDbfDataSet* oDbfVgLeche = nullptr;
    kit::TDbfDataSet* oDbfVGCarne = nullptr;
    kit::TDbfDataSet* oDbfParto = nullptr; // nacimien.dat by its tag "Madre"
    kit::TDbfDataSet* oDbfSanas = nullptr;

    TFichaMachosCarne oDat;

    void ShowDatos() override;
    void SeekOtra(const QString& codigo) { veOveja(codigo); }
    void MnuVG() override;
    void MnuPrint() override;
    QString HayMaedi(const QString& codigo) const;

protected:
    bool moveRecord(shell::RecordMove move) override;
    void seekAnimal(const QString& code) override { SeekOtra(code); }

private:
    void CreateForm();
    void openTables();
};

// "Valoración genética carne", modal over the card.
class TFrmCarneFichaVg : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmCarneFichaVg(TFrmCarneFicha* parent);
    TFrmCarneFicha* oPadre = nullptr;
    kit::TArrayBrowse* oBrowse = nullptr;
    void GetDatos(const TFichaMachosCarne& ficha);
    // The row of one animal: label, code, year, flock of the newest evaluation, lambings,
    // value, stars, decile, precision.
    QStringList GetvG(const QString& etiqueta, const QString& codigo) const;

private:
    void CreateForm();
};

// Opens the card (or brings the open one forward) on the animal, or on the first animal of the
// registers.
void MNUCARNEFICHA(const QString& codigo = QString());
