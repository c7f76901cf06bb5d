#pragma once
// "Importar datos de inseminación": the coverings of an insemination centre's archive added to
// the server's coverings table; the archive then goes to the folder IMPORTADAS.

#include "exchange/CamposImportacion.h"
#include "kit/Form.h"

class QLineEdit;
class QPushButton;

class TFrmVarImpInsemina : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarImpInsemina(QWidget* parent = nullptr);

    QLineEdit* oFichero = nullptr;
    QPushButton* oAbrir = nullptr;
    QLineEdit* oFecha = nullptr;
    QPushButton* oImportar = nullptr;
    QPushButton* oCancelar = nullptr;

    bool FicheroExit();
    void ImportarClick();

protected:
    void FormInitialize() override;

private:
    // The archive's coverings from the date on; false when nothing could be looked at (the
    // user was told and the archive stays).
    bool Importar(const QString& archivo, xbase::Date desde);
};

void MNUVARIMPINSEM(QWidget* owner = nullptr);
