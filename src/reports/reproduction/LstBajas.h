#pragma once
// The lists of lambs that left: the sales of a lambing season with their age, the leavings
// between two leaving dates, and the leavings of a season with the days to the meat date.

#include "dialogs/ReportDialog.h"

#include <cstdint>
#include <vector>

class QComboBox;

// Whether a lamb's reason (as the screen shows it) passes the reason chosen in the combo:
// the blank item keeps every lamb with a reason.
bool FiltroMotivo(const QString& cMotivo, const QString& motivos);

// What the three lists share: the lambing table, the dates and the reason combo.
class TFrmLstBajBase : public reports::ReportDialog {
    Q_OBJECT
public:
    kit::TDbfDataSet* oDbfPartos = nullptr;
    QComboBox* oMotivo = nullptr;
    // Record numbers of the lambs to print, in print order.
    std::vector<uint32_t> aCrias;

protected:
    using ReportDialog::ReportDialog;
    void Comienza(const QString& caption, const QString& desde, const QString& hasta, bool motivo);
    // The season scan with the reason (where the dialog has one) and `mas` as its for block.
    bool Paridera(const std::function<bool(xbase::WorkArea&)>& mas = {});
    bool Motivo(xbase::WorkArea& area) const;
    // The lists of lambs that left always carry the farm's name, in the association modes too.
    QString Empresa() const override { return QString(); }
};

class TFrmLstBajVenta : public TFrmLstBajBase {
    Q_OBJECT
public:
    explicit TFrmLstBajVenta(QWidget* parent = nullptr);

protected:
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

class TFrmLstBajFecha : public TFrmLstBajBase {
    Q_OBJECT
public:
    explicit TFrmLstBajFecha(QWidget* parent = nullptr);

protected:
    bool Calcula(ZtPrnSection&) override { return true; }
    void Listado(ZtPrnEngine& prn) override;
};

class TFrmLstBajBajas : public TFrmLstBajBase {
    Q_OBJECT
public:
    explicit TFrmLstBajBajas(QWidget* parent = nullptr);

protected:
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNULSTBAJVENTA(QWidget* parent = nullptr);
void MNULSTBAJFECHA(QWidget* parent = nullptr);
void MNULSTBAJBAJAS(QWidget* parent = nullptr);
