#pragma once
// The look every screen shares: browse colours, the colour of data labels, fields that light up
// when focused (text fields selecting their text), the F9 key of combo boxes, link labels, the
// main window's eye and seasonal hat, and the Enter key that moves to the next field.

#include <QColor>
#include <QComboBox>
#include <QLabel>

#include <optional>

class QAction;
class QIcon;
class QKeyEvent;
class QHBoxLayout;
class QMenuBar;
class QPushButton;
class QToolBar;
class QVBoxLayout;
struct PrnEntorno;

namespace shell {

class FrmMain;

// A Windows colour value (0x00BBGGRR) as a colour.
QColor colorRef(quint32 value);

// The program's colours.
QColor colorFilaAlterna();   // alternate rows of browses
QColor colorSeleccion();     // selected row of browses
QColor colorDato();          // text of data labels
QColor EDITACTIVO();         // background of the focused edit field
QColor colorEnlace();        // link label text
QColor colorEnlaceActivo();  // link label under the mouse
QColor colorRojo();          // value out of its limits
// The colour of a label's or an edit's text.
void setTextColour(QWidget* w, const QColor& colour);

// A screen with a menu: a vertical layout on the form without margins or spacing, with the
// form's menu bar "oMenu" on top.
QVBoxLayout* menuLayout(QWidget* form, QMenuBar*& menu);
// The row of a dialog's "&Aceptar" (oAceptar) and "&Cancelar" (oCancelar) buttons, on the right.
QHBoxLayout* aceptarCancelar(QWidget* form, QPushButton*& aceptar, QPushButton*& cancelar);
// A tool bar "oToolBar" with the screens' 24-pixel buttons.
QToolBar* newToolBar(QWidget* parent);
// Puts on the tool bar a command that the menu bar shows too: the menu bar would show an
// action's icon in place of its words, so the action has none and its picture goes on its
// tool-bar button only.
void botonConDibujo(QToolBar* bar, QAction* action, const QIcon& picture);

void ASPECTOFORM(QWidget* form);
void ASPECTODATOS(QWidget* container);
void ASPECTOPAGE(QWidget* page);
void SETMODOEDIT(QWidget* container);

// A label that shows a value of the record: the common look paints it as data unless `dato` is
// false (a label whose colours mean something of their own).
QLabel* etiquetaDato(const char* name, QWidget* parent, bool dato = true);
// Keeps a data label at least as wide as the longest value it can show (measured in its own
// font), and keeps that value in its "muestra" property for the layout checks.
void anchoDato(QLabel* label, const QString& longest);
// A data label for free text that can be longer than its room (a farmer's name, an address, a
// prize): it lets the layout make it narrow, shows what does not fit as "…", and the whole
// text as its tool tip then. Its "recorta" property tells the layout checks.
void recortaTexto(QLabel* label);
// The text such a label shows (the label's text for any other label).
QString textoVisible(const QLabel* label);
// A fixed caption (UTF-8 text).
QLabel* rotulo(const char* text, QWidget* parent);

// Red when the label's number is below the lower limit or above the upper one, else blue;
// an empty label stays as it is.
void SETCOLORROJO(QLabel* label, double lower, std::optional<double> upper = std::nullopt);

// The common look of one form: ASPECTOFORM, ASPECTODATOS on the form and on every panel,
// group and page inside it, ASPECTOPAGE on its folder pages and SETMODOEDIT. Every form of
// the program gets it when it is first shown once installCommonLook has run (the start-up's
// installWiring calls it).
void aplicarAspecto(QWidget* form);
void installCommonLook();

// Puts the seasonal hat on the sheep of the main window.
void SHOWGORRO(FrmMain* main);

// The Enter key moves to the next control in every window (not in multi-line texts, and not
// on buttons, which it presses).
void installEnterAsTab();

// What the report engine's back-end choice depends on: mode, settings and slots. The main
// window makes it the engine's source, read at the start of every report.
void leePrnEntorno(PrnEntorno& env);
void syncPrnEntorno();

// Combo box of the program: F9 opens the list, or closes it when it is open.
class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr);
    void WMKeyDown(QKeyEvent* e);
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Clickable text: black, lit under the mouse, never underlined.
class TMiHyperLink : public QLabel {
    Q_OBJECT
public:
    explicit TMiHyperLink(QWidget* parent = nullptr);
    static TMiHyperLink* New(const QString& text, QWidget* parent);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void paintAs(const QColor& colour);
};

} // namespace shell
