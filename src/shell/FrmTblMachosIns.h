#pragma once
// "Machos de inseminación": the association's rams for inseminators (TblMacho.dat), read-only.

#include "kit/Form.h"

#include <QString>

#include <memory>

class QMenuBar;
class QTableWidget;

namespace xbase { class WorkArea; }

class TFrmTblMachosIns : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmTblMachosIns(QWidget* parent = nullptr);
    ~TFrmTblMachosIns() override;

    QMenuBar* oMenu = nullptr;
    QTableWidget* oBrowse = nullptr;

    // Whether the table could be opened (the error has been shown when not).
    bool isOpen() const { return area_ != nullptr; }
    void Imprimir();

protected:
    void CreateForm();
    void keyPressEvent(QKeyEvent* e) override;

private:
    void load();
    std::unique_ptr<xbase::WorkArea> area_;
};
