#pragma once
// "Anexo guía traslado": the animals that left on one day (treatment "Baja"), printed as the
// annex to the official movement document and written as the culled-animals file for the
// veterinary unit.

#include "dialogs/ReportDialog.h"

#include <QTime>

#include <functional>

class TFrmLstTratAnexo : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmLstTratAnexo(QWidget* parent = nullptr);

    QLineEdit* oFecha = nullptr;
    QLineEdit* oDocumento = nullptr;
    QPushButton* oTxt = nullptr;
    kit::TDbfDataSet* oDbfTrata = nullptr;
    // The holding code of the flock of origin, once the document number was checked.
    QString cCea;
    // The clock of the file's name.
    std::function<QTime()> oHora = [] { return QTime::currentTime(); };

    // The document number's checks; false (told) keeps the focus in the field.
    bool DocumentoExit(QWidget* next);
    // Writes the culled-animals file.
    void FileTxtClick();
    // What each animal is written as, sorted.
    QStringList Identificadores();
    // The animal's identifier: the non-registered ewe's ear tag (CROTALOTRAS), her health ear
    // tag without blanks, or her code as stored (10 characters).
    QString Identificador(const QString& ident);

protected:
    void FormInitialize() override;
    QString Titulo() const override;
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    bool FechaBajaOk();
    // The holding code of the flock (server: the band's) from the flocks' tables; empty when
    // unknown.
    QString CeaDe();
    QStringList aAnimales;
};

void MNULSTTRATANEXO(QWidget* parent = nullptr);
