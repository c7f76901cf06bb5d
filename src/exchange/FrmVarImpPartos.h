#pragma once
// "Importar datos de partos": the births of a farm's archive (or of a bare births table) added
// to the server's births table, or put in place of those it already has; in the meat server
// also the archive's treatments. The file then goes to the subfolder "procesados".

#include "kit/Form.h"
#include "xbase/date.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace kit {
class TCdxDataSource;
class TDbfDataSet;
} // namespace kit

class TFrmVarImpPartos : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarImpPartos(QWidget* parent = nullptr);

    QLineEdit* oFichero = nullptr;
    QPushButton* oAbrir = nullptr;
    QLineEdit* oFecha = nullptr;
    QComboBox* oReemplazar = nullptr;
    QPushButton* oImportar = nullptr;
    QPushButton* oCancelar = nullptr;

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfParto = nullptr;
    kit::TDbfDataSet* oDbfTrat = nullptr;

    bool FicheroExit();
    void ImportarClick();

    // The treatments of the file (an archive or a bare treatments table) from the date on,
    // those already present (same animal, date and text) left out.
    void ImportarTratamientos(const QString& archivo, xbase::Date desde);

    // A name typed without a folder lies in the folder of the setting PathPartos.
    static QString conCarpeta(const QString& nombre);

protected:
    void FormInitialize() override;

private:
    // The births; false when the source could not be had.
    bool ImportarPartos(const QString& archivo, xbase::Date desde, bool reemplazar);
};

void MNUVARIMPPARTOS(QWidget* owner = nullptr);
