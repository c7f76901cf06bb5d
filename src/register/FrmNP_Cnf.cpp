/*
 * Reads, edits and applies the per-user settings of a text editor window: which of its four bars
 * show, its size, its position, line wrapping and word selection. Everything travels through
 * NP_CnfDatos, which carries the editor widget, its bars and the ajuste and seleccionPalabras
 * calls. NP_GETCNF applies the stored settings to an editor. The TFrmNP_Cnf dialog, opened by
 * MNUNP_CNF, loads them into four tabs and on OK saves and applies them at once. NP_SETCNF stores
 * the editor's current size and position when the remembered modes ask for them. Size modes 1 to 5
 * are minimum, full screen, current, custom and remembered; position modes 1 to 3 are centred,
 * left to the window system, and remembered.
 */
#include "register/FrmNP_Cnf.h"

#include "common/Helpers.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "shell/Aspecto.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The size of mode 1, also written out in the caption of its radio button, so the two must change
// together.
const QSize kMinimo(700, 400);

// The options live in the section of the user, so each user of a shared folder keeps his own.
QString cnf(const QString& key, const QString& fallback)
{
    // A value of only blanks counts as missing, so the fallback applies; callers get text and
    // convert it with toInt or compare it to "1".
    const QString v = LOADCNFPRG(key, WNETGETUSER()).trimmed();
    return v.isEmpty() ? fallback : v;
}

void setCnf(const QString& key, const QVariant& value) { SAVECNFPRG(key, value, WNETGETUSER()); }

QRect screenOf(const QWidget* w)
{
    // Falls back to the primary screen while the widget has none, and to 1024 x 768 when there is
    // no screen at all.
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

// A custom size stays between the editor's minimum and the screen.
QSize bounded(const QWidget* editor, QSize size)
{
    const QRect screen = screenOf(editor);
    // qMax keeps each upper bound at least the minimum, as qBound needs min <= max; with a 700 x
    // 400 minimum and a 1920 x 1080 screen, a typed 3000 x 200 becomes 1920 x 400.
    return QSize(qBound(editor->minimumWidth(), size.width(), qMax(editor->minimumWidth(), screen.width())),
                 qBound(editor->minimumHeight(), size.height(), qMax(editor->minimumHeight(), screen.height())));
}

void applySize(QWidget* editor, int mode, QSize custom)
{
    // Mode 1 is the fixed minimum, 2 takes the screen's size placed at point 0,0, and every other
    // mode (3, 4, 5) takes the given size through bounded.
    switch (mode) {
    case 1: editor->resize(kMinimo); break;
    case 2: editor->setGeometry(QRect(QPoint(0, 0), screenOf(editor).size())); break;
    default: editor->resize(bounded(editor, custom)); break;
    }
}

// Used both when the editor opens and on OK, so the bars always follow the last saved choice.
void applyBars(const NP_CnfDatos& editor, bool tools, bool format, bool ruler, bool status)
{
    editor.herramientas->setVisible(tools);
    editor.formato->setVisible(format);
    editor.regla->setVisible(ruler);
    editor.estado->setVisible(status);
}

QRadioButton* radio(QWidget* page, QVBoxLayout* layout, const QString& caption, const QString& name)
{
    auto* r = new QRadioButton(caption, page);
    r->setObjectName(name);
    layout->addWidget(r);
    return r;
}

QCheckBox* check(QWidget* page, QVBoxLayout* layout, const QString& caption, const char* name)
{
    auto* c = new QCheckBox(caption, page);
    c->setObjectName(QLatin1String(name));
    layout->addWidget(c);
    return c;
}

} // namespace

// The editor widget is the dialog's parent; CreateForm also reads the stored settings, so the
// controls open on the saved choice.
TFrmNP_Cnf::TFrmNP_Cnf(const NP_CnfDatos& editor) : TForm(editor.editor), oEditor(editor) { CreateForm(); }

void TFrmNP_Cnf::CreateForm()
{
    setObjectName(QStringLiteral("TFrmNP_Cnf"));
    setWindowTitle(QStringLiteral("Configurar "));
    resize(584, 311);
    auto* layout = new QVBoxLayout(this);
    oPaginas = new QTabWidget(this);
    oPaginas->setObjectName(QStringLiteral("oPaginas"));
    layout->addWidget(oPaginas, 1);

    auto page = [this](const QString& caption) {
        auto* p = new QWidget(oPaginas);
        auto* l = new QVBoxLayout(p);
        oPaginas->addTab(p, caption);
        return std::pair{p, l};
    };
    auto [mostrar, lm] = page(QStringLiteral("&Mostrar"));
    oVerHerramientas = check(mostrar, lm, QStringLiteral(" Barra de herramientas"), "oVerHerramientas");
    oVerFormato = check(mostrar, lm, QStringLiteral(" Barra de formato"), "oVerFormato");
    oVerRegla = check(mostrar, lm, QStringLiteral(" Regla"), "oVerRegla");
    oVerEstado = check(mostrar, lm, QStringLiteral(" Barra de estado"), "oVerEstado");
    lm->addStretch();

    const QRect screen = screenOf(oEditor.editor);
    auto [tamano, lt] = page(QStringLiteral("Tamaño"));
    aSize[0] = radio(tamano, lt, QStringLiteral(" Tamaño mínimo (700 x 400)"), QStringLiteral("oSize1"));
    aSize[1] = radio(tamano, lt, QStringLiteral(" Tamaño máximo (%1 x %2)").arg(screen.width()).arg(screen.height()),
                     QStringLiteral("oSize2"));
    const QWidget* editor = oEditor.editor;
    aSize[2] = radio(tamano, lt, QStringLiteral(" Tamaño actual (%1 x %2)").arg(editor->width()).arg(editor->height()),
                     QStringLiteral("oSize3"));
    aSize[3] = radio(tamano, lt, QStringLiteral(" Tamaño personalizado"), QStringLiteral("oSize4"));
    auto* medidas = new QHBoxLayout;
    oAncho = new QLineEdit(tamano);
    oAncho->setObjectName(QStringLiteral("oAncho"));
    oAlto = new QLineEdit(tamano);
    oAlto->setObjectName(QStringLiteral("oAlto"));
    for (QLineEdit* e : {oAncho, oAlto}) {
        // The validator only limits the digits; a width or height outside the editor's minimum and
        // the screen is clamped later by bounded in Aceptar.
        e->setValidator(new QIntValidator(0, 9999, e));
        e->setMaximumWidth(60);
    }
    medidas->addSpacing(20);
    medidas->addWidget(oAncho);
    medidas->addWidget(new QLabel(QStringLiteral("x"), tamano));
    medidas->addWidget(oAlto);
    medidas->addStretch();
    lt->addLayout(medidas);
    aSize[4] = radio(tamano, lt, QStringLiteral(" Recordar el último tamaño usado"), QStringLiteral("oSize5"));
    lt->addStretch();
    // Every size button reacts to its toggle, so the width and height fields are editable only
    // while "custom" (aSize[3]) is checked.
    for (QRadioButton* r : aSize)
        connect(r, &QRadioButton::toggled, this, [this] {
            oAncho->setEnabled(aSize[3]->isChecked());
            oAlto->setEnabled(aSize[3]->isChecked());
        });

    auto [posicion, lp] = page(QStringLiteral("&Posición"));
    aPos[0] = radio(posicion, lp, QStringLiteral(" Centrada en la pantalla"), QStringLiteral("oPos1"));
    aPos[1] = radio(posicion, lp, QStringLiteral(" Posición actual"), QStringLiteral("oPos2"));
    aPos[2] = radio(posicion, lp, QStringLiteral(" Recordar la última posición usada"), QStringLiteral("oPos3"));
    lp->addStretch();

    auto [texto, lx] = page(QStringLiteral("Texto"));
    lx->addWidget(new QLabel(QStringLiteral("Ajuste de línea "), texto));
    aAjuste[0] = radio(texto, lx, QStringLiteral(" Ajustar a la regla"), QStringLiteral("oAjuste1"));
    aAjuste[1] = radio(texto, lx, QStringLiteral(" Ajustar a la ventana"), QStringLiteral("oAjuste2"));
    aAjuste[2] = radio(texto, lx, QStringLiteral(" Sin ajuste de línea"), QStringLiteral("oAjuste3"));
    oSelectWord = check(texto, lx, QStringLiteral(" Selección automática de palabras"), "oSelectWord");
    lx->addStretch();

    layout->addLayout(shell::aceptarCancelar(this, oAceptar, oCancelar));
    connect(oAceptar, &QPushButton::clicked, this, [this] {
        // Aceptar saves and applies before done closes the dialog; Cancel leaves both the stored
        // settings and the editor as they were.
        Aceptar();
        done(kit::IdOk);
    });
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });

    auto flag = [](const char* key, const char* fallback) {
        return cnf(QLatin1String(key), QLatin1String(fallback)) == u"1";
    };
    oVerHerramientas->setChecked(flag("NP_VerHerramientas", "1"));
    oVerFormato->setChecked(flag("NP_VerFormato", "1"));
    // Unlike the editor, the dialog shows the ruler off until the user has chosen.
    oVerRegla->setChecked(flag("NP_VerRegla", "0"));
    oVerEstado->setChecked(flag("NP_VerEstado", "1"));
    // Stored modes are 1-based; clamping to 1..5 before subtracting one keeps a damaged value
    // inside the array, e.g. text that toInt reads as 0 picks the minimum size, and a missing one
    // picks the current size.
    aSize[qBound(1, cnf(QStringLiteral("NP_SizeModo"), QStringLiteral("3")).toInt(), 5) - 1]->setChecked(true);
    oAncho->setText(cnf(QStringLiteral("NP_SizeAncho"), QStringLiteral("800")));
    oAlto->setText(cnf(QStringLiteral("NP_SizeAlto"), QStringLiteral("500")));
    oAncho->setEnabled(aSize[3]->isChecked());
    oAlto->setEnabled(aSize[3]->isChecked());
    aPos[qBound(1, cnf(QStringLiteral("NP_PosModo"), QStringLiteral("1")).toInt(), 3) - 1]->setChecked(true);
    aAjuste[qBound(1, cnf(QStringLiteral("NP_TxtAjuste"), QStringLiteral("2")).toInt(), 3) - 1]->setChecked(true);
    oSelectWord->setChecked(flag("NP_TxtSelectWord", "1"));
}

void TFrmNP_Cnf::Aceptar()
{
    // Returns the 1-based position of the checked button, or 1 when none is checked, matching the
    // numbering of the stored modes.
    auto chosen = [](QRadioButton* const* buttons, int n) {
        for (int i = 0; i < n; ++i)
            if (buttons[i]->isChecked()) return i + 1;
        return 1;
    };
    const int sizeMode = chosen(aSize, 5);
    const int posMode = chosen(aPos, 3);
    const int ajuste = chosen(aAjuste, 3);
    setCnf(QStringLiteral("NP_VerHerramientas"), oVerHerramientas->isChecked());
    setCnf(QStringLiteral("NP_VerFormato"), oVerFormato->isChecked());
    setCnf(QStringLiteral("NP_VerRegla"), oVerRegla->isChecked());
    setCnf(QStringLiteral("NP_VerEstado"), oVerEstado->isChecked());
    setCnf(QStringLiteral("NP_PosModo"), posMode);
    setCnf(QStringLiteral("NP_SizeModo"), sizeMode);
    // Mode 3 stores the editor's present size as it is; mode 4 replaces it with the typed size
    // clamped by bounded.
    QSize custom = oEditor.editor->size();
    if (sizeMode == 4) custom = bounded(oEditor.editor, QSize(oAncho->text().toInt(), oAlto->text().toInt()));
    // Only these two modes store a size here: mode 5 stores it on closing through NP_SETCNF, and
    // modes 1 and 2 need none.
    if (sizeMode == 3 || sizeMode == 4) {
        setCnf(QStringLiteral("NP_SizeAncho"), custom.width());
        setCnf(QStringLiteral("NP_SizeAlto"), custom.height());
    }
    setCnf(QStringLiteral("NP_TxtAjuste"), ajuste);
    setCnf(QStringLiteral("NP_TxtSelectWord"), oSelectWord->isChecked());

    applyBars(oEditor, oVerHerramientas->isChecked(), oVerFormato->isChecked(), oVerRegla->isChecked(),
              oVerEstado->isChecked());
    // Mode 5 leaves the window as it is now; the size it remembers takes effect on the next
    // NP_GETCNF.
    if (sizeMode != 5) applySize(oEditor.editor, sizeMode, custom);
    oEditor.ajuste(ajuste);
    oEditor.seleccionPalabras(oSelectWord->isChecked());
}

void MNUNP_CNF(const NP_CnfDatos& editor)
{
    // The dialog lives on the stack for the modal run; nothing is returned, as Aceptar has already
    // applied the choice to the editor.
    TFrmNP_Cnf dlg(editor);
    kit::execModal(dlg);
}

void NP_GETCNF(const NP_CnfDatos& datos)
{
    QWidget* editor = datos.editor;
    const auto number = [](const char* key, const char* fallback) {
        return cnf(QLatin1String(key), QLatin1String(fallback)).toInt();
    };
    // Mode 5 also goes through the default branch of applySize, with the width and height
    // NP_SETCNF last stored (800 x 500 before any).
    applySize(editor, qBound(1, number("NP_SizeModo", "3"), 5), QSize(number("NP_SizeAncho", "800"), number("NP_SizeAlto", "500")));
    // Unlike the size, the position mode is not clamped: any value other than 2 or 3, including a
    // missing one, centres the editor.
    switch (number("NP_PosModo", "1")) {
    case 2: break; // where the window system puts it
    case 3: {
        // A position remembered on a larger or another screen must not leave the editor out of sight.
        const QRect screen = screenOf(editor);
        const QPoint last(number("NP_PosLeft", "100"), number("NP_PosTop", "100"));
        // E.g. a screen 1920 wide from 0, an editor 800 wide and a remembered x of 1500: the upper
        // bound is 1919 - 800 = 1119, so x becomes 1119.
        editor->move(qBound(screen.left(), last.x(), qMax(screen.left(), screen.right() - editor->width())),
                     qBound(screen.top(), last.y(), qMax(screen.top(), screen.bottom() - editor->height())));
        break;
    }
    default: kit::centerOnScreen(editor); break;
    }
    // Wrapping is clamped to 1..3 like in the dialog; a missing value gives 2, wrapping to the
    // window.
    datos.ajuste(qBound(1, number("NP_TxtAjuste", "2"), 3));
    datos.seleccionPalabras(number("NP_TxtSelectWord", "1") == 1);
    applyBars(datos, number("NP_VerHerramientas", "1") == 1, number("NP_VerFormato", "1") == 1,
              number("NP_VerRegla", "1") == 1, number("NP_VerEstado", "1") == 1);
}

void NP_SETCNF(const NP_CnfDatos& datos)
{
    const QWidget* editor = datos.editor;
    // Here a missing size mode counts as 3, so the size is stored only after the user has chosen
    // "remember" (5).
    if (cnf(QStringLiteral("NP_SizeModo"), QStringLiteral("3")) == u"5") {
        setCnf(QStringLiteral("NP_SizeAncho"), editor->width());
        setCnf(QStringLiteral("NP_SizeAlto"), editor->height());
    }
    // Here a missing mode counts as "remember", so the position is kept from the first close on.
    if (cnf(QStringLiteral("NP_PosModo"), QStringLiteral("3")) == u"3") {
        setCnf(QStringLiteral("NP_PosLeft"), editor->x());
        setCnf(QStringLiteral("NP_PosTop"), editor->y());
    }
}
