#pragma once
// "Exportar a fichero resultado IA": the history of the artificial inseminations and whether
// each ewe lambed of hers, written to IA.Dbf for the university.

#include "kit/Form.h"
#include "xbase/date.h"

class QLabel;
class QPushButton;
namespace xbase { class WorkArea; }

class TFrmLstInsResMadreIA : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmLstInsResMadreIA(QWidget* parent = nullptr);

    QLabel* oTexto = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    // Inseminations younger than this many days are not exported yet (setting DiasPartoIA).
    int nDiasPartoIA = 180;

    void AceptarClick();
    // Writes IA.Dbf at the path (a real path) and tells the user; `shown` is the name the
    // messages give.
    void ExportarDbf(const QString& path, const QString& shown);
    // Whether the ewe lambed of the ram's insemination of that date (an abortion counts).
    bool HaParido(const QString& ram, const QString& ewe, xbase::Date insemination);

    // IA.Dbf as the setting PathZolta and the mode place it.
    static QString rutaFichero();

protected:
    void CreateForm();
    void FormInitialize() override;

private:
    xbase::WorkArea* partos_ = nullptr; // the births in the tag Madre while exporting
};

// Brings the open screen to the front or opens it.
void MNULSTINSRESMADREIA(QWidget* owner = nullptr);
// The start-up switch: the screen shown modally.
void CARNE_EXPORTAR_RESULTADOS_IA(QWidget* owner = nullptr);
