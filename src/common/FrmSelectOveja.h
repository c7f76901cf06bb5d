#pragma once
// "Seleccionar oveja": a list of the codes of one table (a register, productions, controls,
// treatments), optionally of one sex, from the farm's own code on. On OK Cargo is the code.

#include "kit/Form.h"

class QTableView;
namespace kit { class TDbfDataSet; class TDbfModel; }

class TFrmSelectOveja : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmSelectOveja(QWidget* parent = nullptr);

    QString cAreaActiva = QStringLiteral("Genealo");
    QString cCampoCodigo = QStringLiteral("Identific");
    bool lHembra = false;
    bool lMacho = false;
    kit::TDbfDataSet* oDbf = nullptr;
    kit::TDbfModel* oModel = nullptr;
    QTableView* DBBrowse1 = nullptr;

    void FiltrarMachos();
    void FiltrarHembras();
    // Opens the table named by the area (compared by prefix, any case); false for an unknown
    // area or a table that is not there.
    bool Inicializa(QWidget* form, const QString& area);
    void DBBrowse1DblClick();

protected:
    void CreateForm();
    void DBBrowse1KeyDown(QKeyEvent* e);
    void keyPressEvent(QKeyEvent* e) override;
    void FormClose(int result);
    void done(int r) override;
};
