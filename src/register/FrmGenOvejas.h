#pragma once
// The record viewer of one animal of the flock book: what the association and the farm know of
// it in six tabs, moving through the three registers in code order as one list, the history of
// the animals viewed, and jumps to the screens of the animal's production, lambings and
// treatments. It writes nothing but the animal's note.
//
// Other screens open it through MNUGENOVEJAS, or create it, call SeekOveja and MuestraDatos and
// show it: everything it shows is set up by the constructor.

#include "common/Codigos.h"
#include "register/ValorGenetico.h"
#include "shell/RecordScreen.h"
#include "xbase/date.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QTabWidget;
namespace kit {
class TArrayBrowse;
class TCdxDataSource;
class TDbfDataSet;
}
namespace shell { class TMiHyperLink; }

class TFrmGenOvejas : public shell::TRecordScreen {
    Q_OBJECT
public:
    explicit TFrmGenOvejas(QWidget* parent = nullptr);

    // Tabs, 1-based as the callers name them.
    enum Pagina { kGeneral = 1, kControles, kLeche, kCarne, kMorfologia, kTratamientos };

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfEquivale = nullptr;
    kit::TDbfDataSet* oDbfSanas = nullptr;
    kit::TDbfDataSet* oDbfAnotar = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;
    kit::TDbfDataSet* oDbfPremios = nullptr;
    kit::TDbfDataSet* oDbfRControl = nullptr;
    kit::TDbfDataSet* oDbfUbres = nullptr; // open only with the newer tables (lUpdate)
    kit::TDbfDataSet* oDbfVGCarne = nullptr;
    kit::TDbfDataSet* oDbfVgLeche = nullptr;
    kit::TDbfDataSet* oDbfTrat = nullptr;
    kit::TDbfDataSet* oDbfOvis = nullptr;
    kit::TDbfDataSet* oDbfAgalaxia = nullptr;

    QString cArea = QStringLiteral("G"); // register of the animal shown
    QString cCodigo;                     // the animal shown, 10 characters; empty for none
    QStringList aTxtPater;
    bool lUpdate = false; // genealo.dat has the field Paternidad
    TValorGenetico oValGen;

    // Header
    QLabel* oCodigo = nullptr;
    shell::TMiHyperLink* oBolo = nullptr;
    QLabel* oCrotal = nullptr;
    QLabel* oNotas = nullptr;
    QTabWidget* oPaginas = nullptr;

    // Tab "General"
    QGroupBox* oGrpRegistro = nullptr;
    QLabel* oFechaReg = nullptr;
    QLabel* oNumeroReg = nullptr;
    QGroupBox* oGrpDefinitivo = nullptr;
    QLabel* oFechaDef = nullptr;
    QLabel* oNumeroDef = nullptr;
    QGroupBox* oGrpMeritos = nullptr;
    QLabel* oFechaMer = nullptr;
    QLabel* oNumeroMer = nullptr;
    QGroupBox* oGrpBaja = nullptr;
    QLabel* oFechaBaja = nullptr;
    QLabel* oMotivoBaja = nullptr;
    QLabel* oLblTipoNac = nullptr;
    QLabel* oTipoNac = nullptr;
    QLabel* oCubricion = nullptr;
    QLabel* oSexo = nullptr;
    QLabel* oLblNacimiento = nullptr;
    QLabel* oNacimiento = nullptr;
    QLabel* oLblMadre = nullptr;
    shell::TMiHyperLink* oMadre = nullptr;
    QLabel* oLblPadre = nullptr;
    shell::TMiHyperLink* oPadre = nullptr;
    QLabel* oLblPaternidad = nullptr;
    QLabel* oPaternidad = nullptr;
    QLabel* oFechaPater = nullptr;
    QLabel* oPuntos = nullptr;
    QLabel* oCea = nullptr;
    QLabel* oGenotipo = nullptr;
    QLabel* oSangrado = nullptr;
    QLabel* oFilovi = nullptr;
    QLabel* oVg = nullptr;
    QLabel* oAnnoVg = nullptr;
    QLabel* oMge = nullptr;
    QLabel* oEstrellas = nullptr;
    QLabel* oMaedi = nullptr;
    QLabel* oEnfermedades = nullptr;
    QLabel* oPremios = nullptr;

    // Tab "Controles": the lactations and the controls of the selected one
    kit::TArrayBrowse* oArrayControles = nullptr;
    kit::TArrayBrowse* oArrayCtrl = nullptr;
    // Tab "Leche": the milk evaluations and the indexes of the one under the cursor
    kit::TArrayBrowse* oBrowseVgLeche = nullptr;
    kit::TArrayBrowse* oArrayIndices = nullptr;
    // Tab "Carne"
    kit::TArrayBrowse* oBrowseVgCarne = nullptr;
    // Tab "Morfología": the udder scorings and the ten marks of the selected one
    kit::TArrayBrowse* oArrayUbres = nullptr;
    std::array<QLabel*, 10> aMorfo{};
    QLabel* oPuntosMorfo = nullptr;
    // Tab "Tratamientos"
    QComboBox* oFiltroTrat = nullptr;
    kit::TArrayBrowse* oArrayTrat = nullptr;

    // Record numbers behind the rows of the grids, as last filled.
    std::vector<uint32_t> aRecControles;
    QString cCtrlCodigo; // the animal whose lactations aRecControles holds
    std::vector<uint32_t> aRecVgLeche;
    std::vector<uint32_t> aRecUbres;
    struct Tratamiento {
        xbase::Date fecha;
        QString texto;
    };
    std::vector<Tratamiento> aTrat;

    // Shows an animal. Without a register letter it is a search in every register (genealogy
    // before auxiliary before culled) that joins the history; an unknown code is reported and
    // the animal shown stays.
    void SeekOveja(const QString& codigo, const QString& area = QString());
    void MuestraDatos() override;
    void MuestraDatosPag1();
    void MuestraDatosPag2();
    void MuestraDatosPag3();
    void MuestraDatosPag4();
    void MuestraDatosPag5();
    void MuestraDatosPag6();
    void ShowVg();
    int pagina() const; // 1 to 6
    void setPagina(int pagina);

    void MnuOtra();
    void MnuVerGenerales();
    void TbVerControles();
    void MnuVerLeche();
    void MnuVerCarne();
    void MnuVerMorfo();
    void MnuTratamientos();
    void TbVista();
    void MnuProduc();
    void MnuIrFichaMachos();
    void MnuProducCarne();
    void MnuIrFichaCarne();
    void MnuControles();
    void MnuIrPartos();
    void MnuTrat();
    void ArrayControlesChange();
    void ArrayControlesDblClick();
    void ArrayUbresChange();
    void ArrayTratDblClick();
    void FiltroTratChange();
    void MadreClick();
    void PadreClick();
    void BoloClick();
    void NotasDblClick();
    void PaginasChange();

    // The history of the animals viewed (shared by every viewer of the program).
    void AddHst(const QString& codigo);
    // Backspace: shows the animal viewed before the shown one.
    void GetHst();

protected:
    bool moveRecord(shell::RecordMove move) override;
    void seekAnimal(const QString& code) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateForm();
    void openTables();
    kit::TDbfDataSet* registro() const; // the data set of cArea
    bool standsOnShown() const;         // that data set is on the animal shown
    void clearGeneral();
    void MnuNotasDelRegistro();
    void enableJumps();
    void runJump(const char* launcher, const QString& argument);

    BolosPorAnimal bolosPorAnimal_;
};

// Opens the viewer (or brings the open one forward) on the animal and the tab (1 to 6) when
// given.
void MNUGENOVEJAS(const QString& codigo = QString(), int pagina = 0);

// The treatment screen of one animal lives with the lambings, which the register never links;
// that library installs how to reach it. Given the animal and, for one treatment, its date and
// text (both empty: the animal's treatments): shows the screen on it and returns whether the
// screen stands on the animal (or the treatment).
using TratamientosHook =
    std::function<bool(QWidget* owner, const QString& codigo, xbase::Date fecha, const QString& tratamiento)>;
void setTratamientosHook(TratamientosHook hook);
bool hasTratamientosHook();
