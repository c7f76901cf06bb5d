#pragma once
// "Configurar Velmor": the settings of Velmor.ini on nine pages. Nothing is written until
// Aceptar; Cancelar leaves the file as it was.
//
// Switching non-registered ewes on or off patches the main window's Genealogías menu and its
// tool-bar button "No inscritas".

#include "common/EquivaleCnf.h"
#include "kit/Form.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;
namespace kit { class IniFile; }
namespace shell { class TMiHyperLink; }

class TFrmVarCnf : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarCnf(QWidget* parent = nullptr);

    bool lOldCnc = false; // the alternative-connection flag as read
    QString cUnidad;      // the chosen exchange folder, as stored

    QTabWidget* oPages = nullptr;
    QWidget* oPageServer = nullptr; // kept when its page is removed, so its values are written back

    // General
    QCheckBox* oCruce = nullptr;
    QCheckBox* oShowCodigoSaneamiento = nullptr;
    QCheckBox* oSustituirPuntosMadre = nullptr;
    QCheckBox* oSeekOvejasAllGan = nullptr;
    QCheckBox* oLeeBtnXp = nullptr;
    QCheckBox* oShowPrnExcel = nullptr;
    QCheckBox* oNoReindex = nullptr;
    // Nacimientos
    QCheckBox* oErrParteCub = nullptr;
    QCheckBox* oPuntosAltaPartos = nullptr;
    QCheckBox* oEntradaPorMadre = nullptr;
    QCheckBox* oAltaPartosBolo = nullptr;
    QCheckBox* oDiaPartoAltaNum = nullptr;
    QCheckBox* oNumProv6Num = nullptr;
    QCheckBox* oRepNextNumDef = nullptr;
    QCheckBox* oRepRecordarUltNum = nullptr;
    // I.G.P.
    QCheckBox* oSoloIgp = nullptr;
    QLineEdit* oDirIgp[4] = {};
    // Comunicaciones
    QComboBox* oMoviDef = nullptr;
    QCheckBox* oLectorDemora = nullptr;
    QSpinBox* oDemora = nullptr;
    QComboBox* oNumProv = nullptr;
    QLabel* oUnidad = nullptr;
    QPushButton* oBtnUnidad = nullptr;
    QLineEdit* oEmail = nullptr;
    QCheckBox* oCncAlt = nullptr;
    QCheckBox* oVelmoritaInet = nullptr;
    QCheckBox* oMailIgnorarErr = nullptr;
    // Libros
    QLineEdit* oLibroAltasBajasNumAnt = nullptr;
    QComboBox* oLibroEntregasCantidad = nullptr;
    QRadioButton* oSumaNacimientos = nullptr;
    QRadioButton* oSumaRecria = nullptr;
    // Equivalencias
    QComboBox* oCnfEquivMostrar = nullptr;
    QLineEdit* oEquiv = nullptr;
    QPushButton* oBtnSelectEquiv = nullptr;
    QLabel* oEquivMuestra1 = nullptr;
    QLabel* oEquivMuestra2 = nullptr;
    QCheckBox* oCnfEquivExt = nullptr;
    QPushButton* oPathExpEquiv = nullptr;
    QString cPathExpEquiv;
    TEquivaleCnf oEquivaleCnf; // the reader display's preview
    // Varios
    QLineEdit* oGanOrigen = nullptr;
    QSpinBox* oDemoraIndices = nullptr;
    QLineEdit* oCodBolo = nullptr;
    QPushButton* oBtnCambiarCodigo = nullptr;
    QPushButton* oBtnNormalizar = nullptr;
    // Internet
    QLineEdit* oFtpPort = nullptr;
    QLineEdit* oFtpTimeOut = nullptr;
    QComboBox* oFtpPassive = nullptr;
    QLineEdit* oMailTimeOut = nullptr;
    QPushButton* oBtnUpdateCni = nullptr;
    // Server
    QLineEdit* oVgLeche = nullptr;
    QLineEdit* oIgCarne = nullptr;
    QLineEdit* oEstrellas = nullptr;
    QLineEdit* oMinPartos = nullptr;
    QLineEdit* oFiabilidad = nullptr;
    QLineEdit* oMinCordero = nullptr;
    QLineEdit* oGarvenzaVg = nullptr;
    QLineEdit* oGarvenzaPartos = nullptr;
    QLineEdit* oGarvenzaEstrellas = nullptr;
    QComboBox* oGarvenzaMaedi = nullptr;
    QLineEdit* oDiasPartoIA = nullptr;
    QPushButton* oBtnDelProd = nullptr;
    QPushButton* oBtnDebugTxt = nullptr;

    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
    shell::TMiHyperLink* oFicheroIni = nullptr; // opens the settings file

    void AceptarClick();
    // "&Elegir": the exchange folder.
    void Button1Click();
    void FicheroIniClick();
    bool EstrellasExit();
    void DemoraChange();
    void RepNextNumDefChange();
    void EquivExtChange();
    void EquivChange();
    // The preview of the format on the reader model chosen, checked against its display.
    void EquivPreview(bool check);
    void BtnSelectEquiv();
    void PathExpEquivClick();
    // Typing one of the combo's letters moves on to the next control.
    bool LibroEntregasCantidadChar(QChar key);
    bool GarvenzaMaediChar(QChar key);

protected:
    void CreateForm();
    void FormInitialize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One setting as Aceptar writes it.
    struct Ajuste {
        QString key, value, section;
    };
    std::vector<Ajuste> ajustes() const;
    std::vector<Ajuste> aVistos_; // as the dialog was filled
    // The controls' values from the settings as `ini` holds them.
    void llena(const kit::IniFile& ini);
    // The settings of `ini` as this dialog, filled from it, would write them.
    static std::vector<Ajuste> comoLosMuestra(const kit::IniFile& ini);
    void fitToTexts();
    bool writeSettings();
    void updateMainWindow(bool cruceBefore);
};

// Closes every open screen, then shows the dialog modally over the main window.
void MNUVARCNF();
