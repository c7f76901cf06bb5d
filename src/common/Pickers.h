#pragma once
// The small modal lists from which the user picks one entry or marks several, and the fields
// that offer them (flock, veterinarian, provisional number, lamb comment, leaving reason,
// genotype). Every list is modal, centred unless placed, and answers a double click on a row
// (accept) and Esc (cancel).

#include "common/LeeAnimal.h"
#include "kit/Form.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

// A list of rows of texts. The caller calls SetDatos and shows it modally (kit::execModal);
// nResultado is then the chosen row (1-based), 0 for none.
class TZtFrmArraySelect : public kit::TForm {
    Q_OBJECT
public:
    explicit TZtFrmArraySelect(QWidget* parent = nullptr);

    int nResultado = 0;
    QTableWidget* oBrowse = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;
    QLabel* oMsg = nullptr;

    void BtnAceptarClick();
    void BrowseDblClick();
    void BtnCancelarClick();
    // Adds columns until there are as many as headings, then sets headings and widths and
    // widens the form to show them all.
    void SetCols(const QStringList& headings, const std::vector<int>& widths);
    // Height for the rows, showing between 5 and 10 of them.
    void SetAlto(int rows);
    void SetDatos(const QString& title, const std::vector<QStringList>& rows, const QStringList& headings,
                  const std::vector<int>& widths);
    // A note under the list.
    void Msg(const QString& text);
    // Aligns a column's cells (0-based column).
    void SetAlign(int column, Qt::Alignment alignment);

protected:
    TZtFrmArraySelect(int rowHeight, int minWidth, int columns, QWidget* parent);
    void CreateForm();
    void FormInitialize() override;
    void keyPressEvent(QKeyEvent* e) override;

    const int nAltoFila;
    const int nAnchoMin;
};

// The same for rows that carry an "active" flag: inactive rows (left the flock) show in red.
class TFrmArraySelectSeek4 : public TZtFrmArraySelect {
    Q_OBJECT
public:
    explicit TFrmArraySelectSeek4(QWidget* parent = nullptr);
    // One flag per row, given after SetDatos.
    void SetActivos(const std::vector<bool>& activos);
    bool rowActive(int row) const;

protected:
    TFrmArraySelectSeek4(int rowHeight, int columns, QWidget* parent);
    void BrowseColumn1DrawCell();

private:
    std::vector<bool> aActivos_;
};

class TFrmArraySelectBolo : public TFrmArraySelectSeek4 {
    Q_OBJECT
public:
    explicit TFrmArraySelectBolo(QWidget* parent = nullptr);
};

// A one-column list placed over a form; nResultado is the chosen row.
class TFrmAEligeBtn : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmAEligeBtn(QWidget* parent = nullptr);
    int nResultado = 0;
    QTableWidget* oBrowse = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Places a one-column list at (top, left) of the form's client area; a control stands for its
// own top or left. Returns the chosen row (1-based), 0 when cancelled.
int AELIGEBTN(QWidget* form, int top, int left, const QStringList& items,
              const QString& title = QStringLiteral("Seleccionar"), int start = 1);
int AELIGEBTN(QWidget* form, const QWidget* top, const QWidget* left, const QStringList& items,
              const QString& title = QStringLiteral("Seleccionar"), int start = 1);

// The lamb comments and the leaving reasons, placed on the form; the index in the full table
// of comments (0 for none). From the by-date lambing screen the list is the full table.
int SELECTCOMENTARIO(QWidget* form);
int SELECTMOTIVOBAJA(QWidget* form);

// --- code fields

class QFileDialog;
class QLineEdit;
class QAbstractButton;
class QTableView;
class XLeeToolBar;
namespace kit { class TDbfDataSet; class TDbfModel; }

// The flock field's helper: it also keeps the table of flocks that left.
class TLeeGanadero : public XLeeToolBar {
    Q_OBJECT
public:
    explicit TLeeGanadero(QObject* parent = nullptr) : XLeeToolBar(parent) {}
    QPointer<kit::TDbfDataSet> oDbfGanBaja;
};

// A flock code (the form's oDbfGanaderia; oDbfGanBaja kept) with the list of flocks (F9) and
// the search by name (F8).
XLeeToolBar* LEEGANADERIA(QLineEdit* edit, QAbstractButton* aceptar = nullptr);
// A veterinarian code (the form's oDbfVet), as the flock field.
XLeeToolBar* LEEVETERINARIO(QLineEdit* edit);
// A provisional number with the next abortion (F9) and death (F8) numbers. The menu entries
// follow the form's properties lAborto and lMulti.
XLeeToolBar* LEENUMPROV(QLineEdit* edit, XLeeToolBar::Action aborto, XLeeToolBar::Action muerte);
XLeeToolBar* LEECOMENTARIOPARTO(QLineEdit* edit, XLeeToolBar::Action elegir);
XLeeToolBar* LEEMOTIVOBAJAPARTO(QLineEdit* edit, XLeeToolBar::Action elegir);
XLeeToolBar* LEEGENOTIPO(QLineEdit* edit, XLeeToolBar::Action elegir);

// --- genotypes and treatments

// "Seleccionar genotipo": the codes of CodGenot.dat; on OK (result 1) Cargo is the genotype.
class TFrmSelectGenotipo : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmSelectGenotipo(QWidget* parent = nullptr);
    kit::TDbfDataSet* oDbf = nullptr;
    kit::TDbfModel* oModel = nullptr;
    QTableView* oBrowse = nullptr;
    QPushButton* oAceptar = nullptr;
    void AceptarClick();
};

// Rows of {text, mark} that a list marks and unmarks; the caller reads them back.
using MarkRows = std::vector<std::pair<QString, QString>>;

// A list of rows {text, mark} whose marks the user toggles (double click or Space) in the
// caller's rows; a marked row shows the picture "ok".
class TFrmMarkList : public kit::TForm {
    Q_OBJECT
public:
    MarkRows& aDatos;
    QTableWidget* oBrowse = nullptr;
    void Toggle(int row);

protected:
    TFrmMarkList(MarkRows& rows, const QString& marked, const QString& heading, int textWidth, int markWidth,
                 QWidget* parent);
    // Rows whose text holds several columns separated by tabs, one heading and width each; the
    // mark column comes first, without a heading.
    TFrmMarkList(MarkRows& rows, const QString& marked, const QStringList& headings, const std::vector<int>& widths,
                 int markWidth, QWidget* parent);
    void keyPressEvent(QKeyEvent* e) override;
    // Space reaches the list's toggle also while the grid has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SetAll(bool marked);
    bool lEnterMarca = false; // Enter toggles as Space does
    // Shows the rows again, after the owner changed them.
    void fill();

private:
    void showRow(int row);
    const QString cMarca;
    int nColMarca = 1;
};

// "Seleccionar genotipos": marks are "Si" or " ".
class TFrmMarcaGenotipo : public TFrmMarkList {
    Q_OBJECT
public:
    explicit TFrmMarcaGenotipo(MarkRows& rows, QWidget* parent = nullptr);
    QPushButton* oMarcar = nullptr;
    QPushButton* oDesmarcar = nullptr;
    QPushButton* oAceptar = nullptr;
};

// "Seleccionar tratamientos": marks are "S" or " "; Aceptar closes with 1, Cancelar with 2.
class TFrmLstTratSelect : public TFrmMarkList {
    Q_OBJECT
public:
    explicit TFrmLstTratSelect(MarkRows& rows, QWidget* parent = nullptr);
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
};

// Runs a file-open dialog modally over the active form; true when a file was chosen (the
// dialog then holds its name).
bool SHOWMODALFILEOPENDLG(QFileDialog& dialog);

// The file a save dialog was accepted with, carrying an extension: a name typed without one
// takes that of the kind of file chosen in the dialog's list ("*.txt" of "Fichero de texto, TXT
// (*.txt)"), else of the first kind listed, else `extension` (no dot). Empty when none chosen.
QString savedFileName(const QFileDialog& dialog, const QString& extension = QString());
