#pragma once
// "Bolos reidentificados de otras ovejas": the special transponders, boluses of crossbred ewes
// that the readers must know under another header. Each is kept twice: in OtrasBolos.dat, the
// list of this screen, and in equivale.dat, the bolus-header table the reader exports read.

#include "shell/RecordScreen.h"

#include <QString>

class QLabel;
namespace kit {
class TCdxDataSource;
class TDbfDataSet;
} // namespace kit

// The beginning of the message of a transponder's record that could not be written.
inline const QString kNoSeGrabaTransponder = QStringLiteral("No se ha podido grabar el transponder: ");

class TFrmGenOtrasReidentificar : public shell::TRecordScreen {
    Q_OBJECT
public:
    explicit TFrmGenOtrasReidentificar(QWidget* parent = nullptr);

    // False when a table could not be opened (the error was shown).
    bool isOpen() const { return oDbf != nullptr; }

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbf = nullptr;         // OtrasBolos.dat
    kit::TDbfDataSet* oDbfEquivale = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;    // the ewes, whose boluses these are
    QLabel* oBolo = nullptr;

    void MuestraDatos() override;
    void MnuOtra();
    void MnuEliminar();
    void MnuAlta();
    void MnuEditar();

    // The special header of the record shown; empty when none.
    QString cabecera() const;
    // Whether a withdrawn transponder is marked in the record shown (tables made without the
    // mark have none).
    bool deBaja() const;
    // equivale.dat on the record of the bolus and header; false when there is none.
    bool seekEquivale(const QString& bolo, const QString& cabecera);

protected:
    bool moveRecord(shell::RecordMove move) override;
};

// The list, modal, on its first record.
void MNUGENOTRASREIDENTIFICAR(QWidget* parent = nullptr);
// The editor of the transponder shown (false) or of a new one (true); the list refreshes.
void MNUGENOTRASREIDENTIFICAREDIT(TFrmGenOtrasReidentificar* list, bool lNew);
