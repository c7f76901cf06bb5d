#pragma once
// The lambing entry screens: one design in three arrangements (by provisional number, by
// mother, by date). Each accepted entry writes one lamb to nacimien.dat at once; a multiple
// birth is typed lamb after lamb with the mother, father, litter size, date and score carried
// over. The three screen classes only choose their arrangement.

#include "kit/Form.h"
#include "lambing/Nacimientos.h"
#include "xbase/date.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}

namespace lambing {

struct LambValues;

// What a comment code sets: the PGI status letter it gives (0: unchanged), whether it takes a
// leaving date (and must have one), and the leaving reason written.
struct ComentarioRule {
    char igp;
    bool fechaBaja;
    bool fechaBajaRequired;
    const char* motivo;
};
const ComentarioRule& comentarioRule(int code);

class LambingEntryForm : public kit::TForm {
    Q_OBJECT
    // The provisional-number field's menu reads them.
    Q_PROPERTY(bool lAborto MEMBER lAborto)
    Q_PROPERTY(bool lMulti MEMBER lMulti)
public:
    enum class Layout { ByNumber, ByMother, ByDate };

    Layout layout() const { return layout_; }

    // State of the entry in progress
    xbase::Date dFechaAlta;      // the lambing date in force
    QString cSiguiente;          // number proposed for the next lamb
    bool lAborto = false;        // an abortion is being entered
    bool lMulti = false;         // a multiple birth is being entered...
    int nNumCrias = 0;           // ...and how many of its lambs are still to come
    bool lFechaParto = false;    // the date is typed per lamb (by-number screen)

    // Settings read when the screen opens
    bool lSoloIgp = false;
    bool lErrParteCub = false;
    bool lGetBolo = false;
    bool lPuntos = false;
    bool lNumProv6Num = false;
    int nModoAnno = 0;

    // Tables
    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;
    kit::TDbfDataSet* oDbfParto = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;
    kit::TDbfDataSet* oDbfSanas = nullptr;

    // Controls
    QLineEdit* oNumProv = nullptr;
    QLineEdit* oFechaParto = nullptr;   // by date; by number with the date per lamb
    QComboBox* oSexo = nullptr;
    QLineEdit* oMadre = nullptr;
    QLabel* oBoloMadre = nullptr;
    QLineEdit* oPadre = nullptr;
    QLineEdit* oNCrias = nullptr;
    QLineEdit* oComentario = nullptr;
    QFrame* oPanelComentarios = nullptr;
    QLabel* oLblFechaBaja = nullptr;
    QLineEdit* oFechaBaja = nullptr;
    QLabel* oLblNumDef = nullptr;
    QLineEdit* oNumDef = nullptr;       // by date only
    QComboBox* oIgp = nullptr;
    QLabel* oLblFechaDescl = nullptr;
    QLineEdit* oFechaDescl = nullptr;
    QLabel* oLblPuntos = nullptr;
    QLineEdit* oPuntos = nullptr;
    // Read-only copies shown in place of the edits during a multiple birth
    QLabel* oMadreCopia = nullptr;
    QLabel* oPadreCopia = nullptr;
    QLabel* oNCriasCopia = nullptr;
    QLabel* oFechaCopia = nullptr;
    QLabel* oPuntosCopia = nullptr;
    QTableWidget* oBrowse = nullptr;    // the last five lambs written
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    // Record numbers of the lambs of the multiple birth in progress.
    std::vector<uint32_t> aCamada;

    // Field exits: true lets the focus go on.
    bool NumProvExit();
    bool FechaPartoExit();
    bool SexoExit();
    bool MadreExit();
    bool PadreExit();
    bool NCriasExit();
    void ComentarioEnter();
    bool ComentarioExit();
    void ComentarioClick();
    bool FechaBajaExit();
    void IgpExit();
    bool FechaDesclExit();
    bool NumDefExit();
    void MadreEnter();

    // Whether a lamb of that number is already in the month of the lambing (tells the user).
    bool YaEstaNumProv();
    int GetNumComentario(const QString& text) const;
    void AbortoClick();
    void ShowAborto(bool on);
    void SetMuerto();
    void MuertoClick();
    void MultiCrias(bool on);
    void Inicializa(int nCrias = 1, const QString& madre = QString(), const QString& padre = QString(),
                    const QString& puntos = QString());
    void AceptarClick();
    void CancelarClick();

    // Keys of the one-character fields and lists; true when the key was taken.
    bool SexoChar(int key);
    bool NCriasChar(int key);
    bool IgpChar(int key);
    bool PuntosChar(int key);

    // A screen's launcher: brings the open screen of the class to the front, or asks the day
    // (when the screen works on one) and shows the new screen.
    static void launch(const QString& className, QWidget* parent, bool askDay,
                       const std::function<LambingEntryForm*(xbase::Date day)>& make);

protected:
    LambingEntryForm(Layout layout, xbase::Date day, QWidget* parent);

    void FormInitialize() override;
    // Every way out of the screen (Cancelar, Esc, the window's close) passes here.
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateForm();
    void openTables();
    void installChecks();
    void proposeFather(const QString& madre);
    // Tells where the definitive number is already used; false when the births refuse it.
    bool announceDefinitiveNumber(const QString& code);
    // Writes the lamb; false (after telling the user) when it could not be written.
    bool writeLamb(const LambValues& lamb);
    void addGridRow(const LambValues& lamb);
    // Ends a multiple birth left half entered: the written lambs go, or keep the count written.
    bool settleIncompleteLitter();
    void focusAfterAbortion();
    // Shows or hides the number field's abortion and death buttons (when it has buttons).
    void showNumberButtons(bool aborto, bool muerte);
    void focusField(QWidget* field);
    int comentarioCode() const;
    QString yy() const;

    Layout layout_;
    QString madreHecha_; // the mother's field as its exit left it (completed and tested)
};

} // namespace lambing
