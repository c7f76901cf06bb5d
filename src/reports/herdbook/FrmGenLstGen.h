#pragma once
// "Listado de genealogías": the farm's animals of the genealogy register, printed at once.

#include "dialogs/ReportDialog.h"

#include <vector>

class TDbfLookup;

// One animal of the genealogy or leavings register as the herd-book listings print it.
struct TFilaGenealogia {
    QString cCodigo;
    xbase::Date dNacimiento;
    QString cTipo;
    double nPuntos = 0;
    QString cPadre, cMadre, cSexo, cGenotipo;
    xbase::Date dBaja; // leavings only
    bool lMacho() const { return cSexo == u"M"; }
};
TFilaGenealogia FILAGENEALOGIA(TDbfLookup& registro);
// "Macho" or "Hembra" by the sex letter.
QString SEXOGENEALOGIA(const QString& sexo);
// The closing line of the register listings.
QString TOTALGENEALOGIAS(int machos, int hembras);

class TFrmGenLstGen : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmGenLstGen(QWidget* parent = nullptr);

    kit::TDbfDataSet* oDbfGenealo = nullptr;
    std::vector<TFilaGenealogia> aFilas;

protected:
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNUGENLSTGEN(QWidget* parent = nullptr);
