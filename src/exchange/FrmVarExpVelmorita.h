#pragma once
// "Exportar datos para Velmorita": the companion program's XML file written into the Velmorita
// folder of a drive, or uploaded to the association's server in the internet variant.

#include "kit/Form.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The drive-type text of a drive (a mount path): "No definido", "No existe", "Disco extraible"...
QString DRIVETYPE(const QString& drive = QStringLiteral("C"));
// A size as "1,5 Kb", "1 Mb", "500 Bytes".
QString FORMATSIZEDISK(qint64 bytes);
// The mounted volumes whose free space can be read, by mount path.
QStringList KRNGETDRIVES();

// "Seleccionar unidad de almacenamiento": one row per drive; the chosen drive, empty for none.
class TFrmVelmoritaUnidad : public kit::TForm {
    Q_OBJECT
public:
    TFrmVelmoritaUnidad(QWidget* parent, const QStringList& drives);
    QTableWidget* oLista = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
    QStringList aDrives;
    QString cElegida;
};

class TFrmVarExpVelmorita : public kit::TForm {
    Q_OBJECT
public:
    TFrmVarExpVelmorita(QWidget* parent, bool lInet);

    const bool lInet;
    QComboBox* oBajas = nullptr;
    QLineEdit* oMeses = nullptr;
    QComboBox* oCorderos = nullptr;
    QLineEdit* oFecha = nullptr;
    QLabel* oDestinoTexto = nullptr;
    QLabel* oDestino = nullptr;
    QPushButton* oExportar = nullptr;
    QPushButton* oUbicacion = nullptr;
    QPushButton* oCancelar = nullptr;
    QString cDrive; // the chosen drive (mount path); empty when none

    void ExportarClick();
    void UbicacionClick();
    // The destination as the setting or the drives give it (step one of the drive variant).
    void BuscaDestino();

protected:
    void FormInitialize() override;

private:
    void ElegirUnidad(const QStringList& drives);
    void ponDrive(const QString& drive);
    bool ExportarInet(const QString& fichero);
};

void MNUEXPTOVELMORITA(QWidget* owner = nullptr);
void MNUEXPTOVELMORITAINET(QWidget* owner = nullptr);
