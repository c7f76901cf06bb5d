#pragma once
// The rich-text notes editor of the association's server editions: a small word processor
// whose text is stored as RTF in the notes store, with its paragraph and options dialogs.
// The options are kept per user in the settings file, in the section named after the user.

#include "common/BevelGroup.h"
#include "kit/Form.h"
#include "register/Notas.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTextListFormat>

#include <memory>

class QAction;
class QComboBox;
class QFontComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenuBar;
class QShortcut;
class QStatusBar;
class QTextEdit;
class QToolBar;
class QToolButton;
class TDbt;
namespace kit { class TDbfDataSet; }

// The server editions' road to an animal's note (installed as the notes server at start-up).
void PS_NOTASSERVER(const QString& code, kit::TDbfDataSet& index, QLabel* marker);
// Makes the notes of the server editions go to this editor.
void installNotasServer();

class TFrmNP_Notas : public kit::TForm {
    Q_OBJECT
public:
    // `index` is the caller's data set on IdentNot.dat; Cargo holds the animal code.
    TFrmNP_Notas(const QString& caption, kit::TDbfDataSet* index, QWidget* parent = nullptr);
    ~TFrmNP_Notas() override;

    // The notes store the editor keeps open, as the note's save uses it.
    notas::TextosDeNotas almacen();

    QString cTexto;                     // the RTF to store ("" frees the note)
    std::unique_ptr<TDbt> oDbt;
    bool lFound = false;                // the animal had a note
    notas::NotaLeida oLeida;            // and as stored when the editor opened on it
    bool lHayCambio = false;            // something must be stored at close
    QList<QPointer<QShortcut>> oOldKeyF3; // F3 handlers set aside while the editor is open
    QString cInitSave;                  // folder of the exports
    int nFileSave = 1;                  // export format last chosen
    kit::TDbfDataSet* oIndex = nullptr;

    QTextEdit* oNota = nullptr;
    QMenuBar* oMenu = nullptr;
    QToolBar* oToolBar = nullptr;
    QToolBar* oFormato = nullptr;
    QWidget* oRegla = nullptr;
    QStatusBar* oStatus = nullptr;
    QLabel* oStaPos = nullptr;
    QLabel* oStaMay = nullptr;
    QLabel* oStaMod = nullptr;
    QFontComboBox* oFuente = nullptr;
    QComboBox* oTamano = nullptr;

    QAction *oMnuGuardar = nullptr, *oMnuExportar = nullptr, *oMnuImprimir = nullptr, *oMnuOpciones = nullptr,
            *oMnuSalir = nullptr;
    QAction *oMnuDeshacer = nullptr, *oMnuRehacer = nullptr, *oMnuCortar = nullptr, *oMnuCopiar = nullptr,
            *oMnuPegar = nullptr, *oMnuBorrar = nullptr, *oMnuSelTodo = nullptr, *oMnuBuscar = nullptr,
            *oMnuReemplazar = nullptr;
    QAction *oMnuFuente = nullptr, *oMnuParrafo = nullptr, *oMnuNumeracion = nullptr, *oMnuVinetas = nullptr,
            *oMnuColor = nullptr, *oMnuResaltado = nullptr;
    QAction *oBtnGuardar = nullptr, *oBtnCortar = nullptr, *oBtnCopiar = nullptr, *oBtnPegar = nullptr,
            *oBtnDeshacer = nullptr, *oBtnRehacer = nullptr, *oBtnBuscar = nullptr, *oBtnReemplazar = nullptr,
            *oBtnImprimir = nullptr, *oBtnSalir = nullptr;
    QAction *oBtnNegrita = nullptr, *oBtnCursiva = nullptr, *oBtnSubrayado = nullptr, *oBtnTachado = nullptr,
            *oBtnSuperindice = nullptr, *oBtnColor = nullptr, *oBtnResaltado = nullptr, *oBtnIzquierda = nullptr,
            *oBtnCentro = nullptr, *oBtnDerecha = nullptr, *oBtnJustificar = nullptr, *oBtnParrafo = nullptr,
            *oBtnInterlineado = nullptr, *oBtnNumeracion = nullptr, *oBtnVineta = nullptr;
    QList<QAction*> aInterlineado; // "1,0" ... "3.0"
    QList<QAction*> aNumeracion;   // the five numbering styles

    int nAjuste = 2;         // line wrap: 1 to the ruler, 2 to the window, 3 none
    bool lSelectWord = true; // a mouse selection takes whole words
    bool lMayusculas = false;

    // Puts a stored note (RTF, or the plain text of an older note) into the control.
    void SetTexto(const QString& text);
    // The control as it is to be stored: its RTF, or "" when it holds no text.
    QString GetTexto() const;

    bool FormKeyDown(QKeyEvent* e);
    // Opens the notes store; false when it cannot be used.
    bool DbfAnotarOpen();
    // Whether the editor may close now; stores what is to be stored.
    bool FormClose();
    void SetToolBar();
    void ChangeFontName(const QString& name);
    void ChangeFontSize(const QString& size);
    void MnuGrabar();
    void FindNext();
    void DlgParrafo();
    void SetNumeracion(QTextListFormat::Style style);
    void SaveAs();
    // Writes the text to the file in an export format (1 rtf, 2 htm, 3 pdf, 4 txt); the file
    // actually written, empty on failure (the user was told).
    QString Exporta(const QString& file, int format);
    void NotaChange();
    bool NotaKeyDown(QKeyEvent* e);
    void NotaContextMenu(const QPoint& pos);
    void TxtPaste();
    void MnuAyuda();

    void Imprimir();
    void SetAjuste(int ajuste);
    void SetInterlineado(double percent);
    void SetAlineacion(Qt::Alignment a);
    void ToggleNegrita();
    void ToggleCursiva();
    void ToggleSubrayado();
    void ToggleTachado();
    void ToggleSuperindice();
    void MnuColor(bool resaltado);
    void MnuFuente();

    void reject() override;

protected:
    void CreateForm();
    void FormInitialize() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void storeNote();
    void updateStatus();
    void wholeWords();
    TextSearch search_;
    QShortcut* f3_ = nullptr;
    bool leaving_ = false;
};
