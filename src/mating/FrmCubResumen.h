#pragma once
// "Resumen de cubriciones por fecha": the coverings of a range of dates counted per date and
// flock (normal) or per flock (by flock): rams, natural matings, cervical and intrauterine
// inseminations and ewes. The server editions filter by flock, province and ram.

#include "dialogs/ReportDialog.h"

#include <vector>

class TFrmCubResumen : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmCubResumen(QWidget* parent = nullptr);

    QLineEdit* oMacho = nullptr;  // server editions only
    QComboBox* oTipo = nullptr;   // "Normal", "Por ganadería"; server editions only
    kit::TDbfDataSet* oDbfCub = nullptr;
    // The association's registers, for the ram's lookup (server editions).
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    // The temporary tags on the coverings were built by this dialog.
    bool lIndFecha = false;
    bool lIndGanad = false;

    struct Fila {
        xbase::Date dFecha;   // normal only
        bool lPrimera = true; // the first line of its date
        QString cGan;
        int nMachos = 0, nNatural = 0, nCervical = 0, nIntra = 0, nOvejas = 0;
    };
    std::vector<Fila> aFilas;

    void done(int r) override;

protected:
    void CreateForm(bool lFull);
    void Cabecera(QStringList& lines) override;
    QString Titulo() const override;
    QString Empresa() const override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool porGanaderia() const;
    QString macho() const;
    void ordena(const QString& tag, const QString& clave, bool& hecho);
    bool normal();
    bool ganaderias();
    void quitaTags();
};

void MNUCUBRESUMEN(QWidget* parent = nullptr);
