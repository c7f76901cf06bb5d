#pragma once
// "Inventario de ovejas": an inventory taken in the field (a workbook with a column of ear tags
// or transponders) against the flock's registers: animals read and alive, read and culled,
// read and in no register, and live animals that were not read.

#include "dialogs/ReportDialog.h"
#include "shell/ZtError.h"

#include <QDateTime>

#include <vector>

class TFrmGenInventario : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmGenInventario(QWidget* parent = nullptr);

    QLineEdit* oFichero = nullptr;
    QPushButton* oAbrir = nullptr;
    QComboBox* oTipo = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfSaneadas = nullptr;    // health ear tags (the association's on a server)
    kit::TDbfDataSet* oDbfNoInscritas = nullptr; // non-registered ewes (farmer's edition)
    kit::TDbfDataSet* oDbfBolos = nullptr;       // server: every identification an animal had
    kit::TDbfDataSet* oDbfOtrosBolos = nullptr;  // server: those of non-registered animals

    // A row: the identification read, the animal's code and its status: "L" read and alive,
    // "O" read among the non-registered animals, "B" read and culled, "N" not found, empty for
    // a live animal that was not read.
    struct TFila {
        QString cLeido, cCodigo, cEstado;
    };
    std::vector<TFila> aDatos;
    int nLeidas = 0, nNoLeidas = 0, nDeBaja = 0, nDesconocidas = 0, nLeidasOtras = 0;
    // Lines on identifications not found or ambiguous, offered after the report.
    TZtError oErr;

    bool FicheroExit();
    void AbrirClick();
    // The status as printed.
    static QString Estado(const QString& estado);

protected:
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
    QString Empresa() const override;

private:
    QString Ganaderia() const;
    bool GetDatosExcel(const QString& fichero);
    void Codigo2Animal();
    bool AddVivos();
    void PrnResumen(ZtPrnEngine& prn);
    // The codes of the animals whose identifications end in the value's last ten characters,
    // on the data set's temporary tag "FinBolo"; the code field given.
    QStringList BuscaFinBolo(kit::TDbfDataSet* bolos, const QString& valor, const std::function<QString(TDbfLookup&)>& codigo);

    // What the rows were read from: they are reused while none of it changed.
    struct Origen {
        QString fichero, ganaderia;
        qint64 tamano = -1;
        QDateTime fecha;
        bool operator==(const Origen&) const = default;
    };
    Origen origen_;
};

void MNUGENINVENTARIO(QWidget* parent = nullptr);
