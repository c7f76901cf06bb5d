#pragma once
// "Ovejas no inscritas": the ewes of a crossbreeding flock that are not in the association's
// registers (otras.dat), one at a time, with entry, editing, leaving, deletion and notes, the
// printed list, the imports from the genotyping laboratory's files, and the second-bolus and
// special-transponder screens.

#include "shell/RecordScreen.h"

#include <QString>

class QLabel;
namespace kit {
class TCdxDataSource;
class TDbfDataSet;
} // namespace kit

class TFrmGenOtras : public shell::TRecordScreen {
    Q_OBJECT
public:
    explicit TFrmGenOtras(QWidget* parent = nullptr);

    // False when a table could not be opened (the error was shown).
    bool isOpen() const { return oDbfOtras != nullptr; }

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;
    kit::TDbfDataSet* oDbfAnotar = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfEquivale = nullptr;

    QLabel* oCodigo = nullptr;
    QLabel* oCodSana = nullptr;
    QLabel* oBolo = nullptr;
    QLabel* oBolo2 = nullptr;
    QLabel* oSexo = nullptr;
    QLabel* oNacimiento = nullptr;
    QLabel* oTipoNac = nullptr;
    QLabel* oMotivoDesc = nullptr;
    QLabel* oMaedi = nullptr;
    QLabel* oGenotipo = nullptr;
    QLabel* oFechaBaja = nullptr;
    QLabel* oNotas = nullptr; // "Notas" when the ewe has a note

    void ShowDatos();
    void MuestraDatos() override { ShowDatos(); }
    void MnuNotas();
    void MnuEditar();
    void MnuAlta();
    void MnuBaja();
    // Shows the ewe of the code; "La oveja indicada no figura como no inscrita" and the ewe
    // stays when she is not in the table. An empty code does nothing.
    bool SeekOtra(const QString& code);
    // The code of the ewe shown, empty when none.
    QString codigo() const;

protected:
    void CreateForm();
    void FormInitialize() override;
    bool moveRecord(shell::RecordMove move) override;
    void seekAnimal(const QString& code) override { SeekOtra(code); }

private:
    void openTables();
};

// Opens the screen (one at a time) on the code, or on the last ewe; an open screen seeks the
// code when one is given.
void MNUGENOTRAS(QWidget* parent = nullptr, const QString& code = QString());
// The editor of the ewe shown (true) or of new ewes (false).
void OTRASEDIT(TFrmGenOtras* screen, bool lEdit);
// The leaving date of the ewe shown ("Fecha de baja:"; an empty date clears it).
void OTRASBAJA(TFrmGenOtras* screen);
