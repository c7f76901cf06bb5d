#pragma once
// "Comprobar números provisionales duplicados": lamb records of a flock that repeat the
// provisional number, lambing date and mother of another, listed in an editor where each can
// get another number or be deleted.

#include "checks/FrmNacProc.h"

#include "xbase/date.h"

#include <cstdint>
#include <vector>

class QPushButton;
namespace kit {
class TArrayBrowse;
}

namespace checks {

// A lamb record that repeats another's number, date and mother.
struct TDuplicado {
    QString cNumProv;
    xbase::Date dFechaParto;
    QString cSexo, cMadre;
    bool lOk = false; // corrected
    uint32_t nRecno = 0;
};
using TDuplicados = std::vector<TDuplicado>;

} // namespace checks

class TFrmNacProcDuplicados : public checks::TFrmNacProc {
    Q_OBJECT
public:
    explicit TFrmNacProcDuplicados(QWidget* parent = nullptr);

    bool lIndice = false; // the temporary tag NumFecha is built
    checks::TDuplicados aDatos;

    void Procesar() override { AceptarClick(); }
    void AceptarClick();
    // The repeated records of the flock (every flock when empty); false when the user cancelled.
    bool Busca(const QString& ganaderia);
};

class TFrmNacProcDuplEdit : public kit::TForm {
    Q_OBJECT
public:
    TFrmNacProcDuplEdit(TFrmNacProcDuplicados* parent, checks::TDuplicados& datos);

    kit::TDbfDataSet* oDbfPartos = nullptr;
    checks::TDuplicados& aDatos;
    kit::TArrayBrowse* oBrowse = nullptr;
    QPushButton* oNacimientos = nullptr;
    QPushButton* oGenealogias = nullptr;
    QPushButton* oEditar = nullptr;
    QPushButton* oBorrar = nullptr;
    QPushButton* oExcel = nullptr;
    QPushButton* oSalir = nullptr;

    // The row's record still is what the row shows; else the user is told and false.
    bool RecNoOk(const checks::TDuplicado& fila);
    // The one row left of a repeated number, date and mother is no longer repeated.
    void TestOk(const QString& numProv, xbase::Date fecha, const QString& madre);
    void Nacimientos();
    void Genealogias();
    void Editar();
    void Borrar();
    void Excel();
    void Refresca();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    checks::TDuplicado* actual();
    TFrmNacProcDuplicados* dialogo_;
};

void MNUNACPROCDUPLICADOS(QWidget* owner = nullptr);
