#pragma once
// "Listado de ovejas con notas": the farm's animals that carry a note, each with its note
// word-wrapped under its line, in number order.

#include "dialogs/ReportDialog.h"

#include <vector>

// Prints a note under the line before it: its paragraphs (split at "|" and at line breaks) in
// the second of two columns of those widths (millimetres), each broken at blanks into lines
// that fit the column as measured at the report's font; a word wider than the column stands
// on a line of its own. A note kept as rich text prints its plain text. The report's columns
// are put back afterwards.
void PrnNotas(ZtPrnEngine& prn, double nAncho1, double nAncho2, const QString& cTexto);

class TFrmGenLstNotas : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmGenLstNotas(QWidget* parent = nullptr);

    QLineEdit* oOvejaDesde = nullptr;
    QLineEdit* oOvejaHasta = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;
    kit::TDbfDataSet* oDbfIdentNot = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    struct Fila {
        QString cCodigo;
        QChar cFichero;
        QString cNota;
    };
    std::vector<Fila> aFilas;

protected:
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNUGENLSTNOTAS(QWidget* parent = nullptr);
