#pragma once
// "Test de valoración genética": fills a workbook that lists ewes (code in column A, flock in
// column B) with each one's age, lambings, qualified lambings, lambs born, leavings, meat
// dates, inseminations, lambings of insemination and offspring of insemination.

#include "common/FicheroCampo.h"
#include "kit/Form.h"
#include "register/DatosAnimal.h"

#include "xbase/date.h"

#include <vector>

class QPushButton;
namespace kit { class TDbfDataSet; class TaggedLabel; }

class TFrmLstResValoracion : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmLstResValoracion(QWidget* parent = nullptr);

    ficheros::FicheroCampo oCampo;
    kit::TaggedLabel* oNota = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;

    int nSum = 0;       // ewes written
    int nHijosIA = 0;   // offspring of insemination of the current ewe
    bool lIndex = true; // the lambings' order by mother without flock is still to be built

    std::vector<registro::FilaParto> aPartos;

    void Importar();
    // The ewe's lambings by date, in whatever flock she lambed (her code without its flock).
    void GetPartos(const QString& oveja);
    // Inseminations of the ewe and lambings that followed them; sets nHijosIA.
    std::pair<int, int> GetIa(const QString& oveja);
    // Whether the ewe lambed of the ram's covering of that date (lambs in the gestation
    // window, or an abortion after day 50); lambs with a definitive number add to nHijosIA.
    bool HaParido(const QString& macho, const QString& oveja, xbase::Date fecha);
    // The ewe's age in days today: from her birth (genealogy, culled) or her entry (auxiliary
    // register); 0 when she is in none or the date is missing.
    int EdadDias(const QString& oveja);

    bool FileExit();

protected:
    void FormInitialize() override;

private:
    kit::TDbfDataSet* abre(const char* member, const QString& file, const QString& index, const QString& server);
    // The lambings ordered by the mother's code without its flock.
    void OrdenOrigen();
};

void MNULSTRESVALORACION(QWidget* parent = nullptr);
