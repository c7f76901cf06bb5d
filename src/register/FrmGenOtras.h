#pragma once
// "Ovejas no inscritas": the ewes of a crossbreeding flock that are not in the association's
// registers (otras.dat), one at a time, with entry, editing, leaving, deletion and notes, the
// printed list, the imports from the genotyping laboratory's files, and the second-bolus and
// special-transponder screens.

#include "shell/RecordScreen.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;
namespace kit {
class TCdxDataSource;
class TDbfDataSet;
class Notice;
} // namespace kit

// The beginning of the message of a ewe's record that could not be written.
inline const QString kNoSeGrabaOveja = QStringLiteral("No se ha podido grabar la oveja: ");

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
    void MnuListar();
    void Mnu2Bolo();
    void MnuReidentificar();
    // The imports: the laboratory's ewes and ear tags (text files), genotypes and Maedi
    // results (workbooks), culls (a bolus list).
    void MnuImportar();
    void MnuImpSanea();
    void MnuImpGenotipo();
    void MnuImpMaedi();
    void MnuImpBajas();
    // Puts otras.dat on the ewe of the bolus, or, while the culls are imported, of the second
    // bolus; false when none has it (the order is then the bolus order, the record any).
    bool SeekPorBolo(const QString& bolo);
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
    // Whether the bolus is an animal's of the registers or of the bolus-header table.
    bool isBoloAjeno(const QString& bolo);
    // Changes the current ewe under her record lock; false when it could not be written (the
    // user was told).
    bool editaOveja(const std::function<void()>& change);
    // Back to code order on the record given (0: where it is) and shown.
    void endImport(uint32_t shown);
    // The close of an import of `file`: the notice gone; when the file was read through, back on
    // `shown` and the count of what was written; last the problems collected.
    void closeImport(std::unique_ptr<kit::Notice>& aviso, bool read, const QString& file, uint32_t shown, int imported,
                     int existing, const QString& noun, bool existingAsData = false);
};

// Opens the screen (one at a time) on the code, or on the last ewe; an open screen seeks the
// code when one is given.
void MNUGENOTRAS(QWidget* parent = nullptr, const QString& code = QString());
// The editor of the ewe shown (true) or of new ewes (false).
void OTRASEDIT(TFrmGenOtras* screen, bool lEdit);
// The leaving date of the ewe shown ("Fecha de baja:"; an empty date clears it).
void OTRASBAJA(TFrmGenOtras* screen);
