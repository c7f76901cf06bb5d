#pragma once
// The lists of lambs that the server editions correct by hand: a selection dialog (period and
// flock) finds the lambs, and a modal marking list shows them; the user marks rows (double
// click, space, or all at once), sorts by a column keeping the selected row, takes lines out,
// prints, opens a lamb's lambing or register record, and runs the list's correction on the
// marked rows, each written only while its record still is what the row shows. Every
// correction goes to a log file in the folder Log.

#include "checks/FrmNacProc.h"
#include "printing/ZtPrn.h"
#include "xbase/date.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QPushButton;
namespace kit {
class TArrayBrowse;
class TaggedLabel;
}

namespace checks {

// A lamb of a list: the sires' list uses the register's sire and whether the definitive number
// is registered, the mothers' list the proposed mother code.
struct TFilaNac {
    bool lMarca = false;
    QString cMadre;
    xbase::Date dFecha;
    QString cPadre, cNumProv, cNumDef;
    bool lExiste = true;
    QString cPadreReg;
    QString cMadreNueva;
    uint32_t nRecno = 0;
};
using TFilasNac = std::vector<TFilaNac>;

// What makes one list of the other.
struct TMarcasLista {
    QString cCaption;
    int nAncho = 800, nAlto = 470;
    struct Columna {
        QString cCabecera;
        int nAncho = 90;
        std::function<QString(const TFilaNac&)> bTexto;
        std::function<QString(const TFilaNac&)> bOrden; // empty: the column does not sort
    };
    std::vector<Columna> aColumnas;
    bool lGenealogias = false;   // the button that opens the register record
    bool lVerCierra = false;     // "&Ver" closes the list after the preview
    bool lMismoPadre = false;    // a row is written only while the lamb's sire is the row's
    // Texts.
    QString cTotal;      // after the count: " Padres no confirmados"
    QString cSinMarcas;  // no row marked
    QString cMarca1, cMarcaN;
    QString cMarcada;    // a marked line cannot be taken out
    // The correction.
    QString cBoton, cPregunta, cProgreso, cLog;
    std::function<void(kit::TDbfDataSet&, const TFilaNac&)> bGraba;
    std::function<QString(const TFilaNac&)> bLinea;
    std::function<QString(int)> bMensaje;
    // The printed list.
    std::vector<double> aAnchosPrn;
    QStringList aCabPrn;
    std::function<PrnValues(const TFilaNac&)> bFilaPrn;
    int nColPie = 2;
};

// The columns both lists show, each sorting by its own key.
TMarcasLista::Columna ColumnaMadre();
TMarcasLista::Columna ColumnaFecha();
TMarcasLista::Columna ColumnaPadre();
TMarcasLista::Columna ColumnaNumProv();
TMarcasLista::Columna ColumnaNumDef();
QString Dtos(xbase::Date fecha);

class TFrmNacProcListaDlg;

class TFrmNacProcMarcas : public kit::TForm {
    Q_OBJECT
public:
    TFrmNacProcMarcas(TFrmNacProcListaDlg* parent, TFilasNac& datos, TMarcasLista lista);

    TFilasNac& aDatos;
    int nMarca = 0;
    kit::TArrayBrowse* oBrowse = nullptr;
    kit::TaggedLabel* oTotal = nullptr;
    kit::TaggedLabel* oMarcas = nullptr;
    QPushButton* oMarcarTodo = nullptr;
    QPushButton* oInvertir = nullptr;
    QPushButton* oDesmarcar = nullptr;
    QPushButton* oQuitar = nullptr;
    QPushButton* oNacimiento = nullptr;
    QPushButton* oGenealogias = nullptr;
    QPushButton* oAccion = nullptr;
    QPushButton* oVer = nullptr;
    QPushButton* oImprimir = nullptr;
    QPushButton* oExcel = nullptr;
    QPushButton* oCancelar = nullptr;
    // The log file the last correction wrote; empty when none.
    QString cLogFile;

    void Marca(int row);
    void SetAll(int modo); // 1 all, 0 none, -1 inverted
    void Ordena(int columna);
    void QuitarLinea();
    void Nacimiento();
    void Genealogias();
    void Accion();
    // false: preview; true: printer; a text: the spreadsheet file.
    void Imprimir(const QVariant& salida);
    // The rows, the labels and the action button again.
    void Refresca();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const TFilaNac* actual() const;
    TMarcasLista lista_;
    TFrmNacProcListaDlg* dialogo_;
};

// The selection dialog of a list.
class TFrmNacProcListaDlg : public TFrmNacProc {
    Q_OBJECT
public:
    xbase::Date dIni, dFin;
    QString cGan;
    TFilasNac aDatos;

    void Procesar() override { AceptarClick(); }
    void AceptarClick();
    // The rows of the period and flock; false when the user cancelled.
    virtual bool GetDatos() = 0;
    // The company line of the printed list: the flock's name, "Zolta" without a flock.
    QString EmpresaLista() const;

protected:
    TFrmNacProcListaDlg(QWidget* parent, const QString& caption);
    void Periodo();
    virtual QString SinDatos() const = 0;
    // The marking list of the rows, modal.
    virtual void MuestraLista() = 0;
    // Rows by mother, date and sire.
    void OrdenaDatos();
    // The lambings of the period in date order under a progress window with that text,
    // `registro` called on each that has a definitive number; false, with no rows, when the
    // user cancelled.
    bool RecorrePartos(const QString& texto, const std::function<void(kit::TDbfDataSet&)>& registro);
    // The row of the lamb the data set stands on.
    static TFilaNac Fila(const kit::TDbfDataSet& p);
};

} // namespace checks
