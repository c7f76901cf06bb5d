/*
 * A dialog base for the equivalence exports that lays itself out from the rows it is given. A
 * subclass adds rows with the add* methods, each pushing a Fila into aFilas, and then calls
 * EndLayout once to place labels and fields, size the window and put the two buttons at the bottom
 * right. Aceptar runs AceptarClick and Cancelar closes the window. checkFecha registers date
 * checks on checks() that report through refuse. A combo given key letters takes a keystroke as a
 * choice through eventFilter.
 */
#include "reader/FrmEquBase.h"

#include "common/FechaCtrl.h"
#include "common/MsgBox.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "kit/TitleBar.h"
#include "kit/TaggedText.h"
#include "shell/Aspecto.h"
#include "shell/ShellUtils.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace reader {

namespace {

constexpr int kMargen = 12;
// Each labelled row takes 26 pixels for fields 21 high; labels are centred on the 21.
constexpr int kFila = 26;
constexpr int kAlto = 21;
constexpr int kAnchoFecha = 80;

} // namespace

TFrmEquBase::TFrmEquBase(QWidget* parent, const char* className, const QString& caption, const QString& aceptar)
    : kit::TForm(parent)
{
    setObjectName(QLatin1String(className));
    setWindowTitle(caption);
    oAceptar = new QPushButton(aceptar, this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    connect(oAceptar, &QPushButton::clicked, this, [this] { AceptarClick(); });
    connect(oCancelar, &QPushButton::clicked, this, &QWidget::close);
    checks().skipTowardAlways(oCancelar);
}

xbase::Date TFrmEquBase::fechaDe(const QLineEdit* edit)
{
    // A missing field or blank text gives an empty date.
    if (!edit) return {};
    const QString t = edit->text().trimmed();
    return t.isEmpty() ? xbase::Date() : kit::textToDate(t);
}

void TFrmEquBase::avisoExportados(int n)
{
    MSGAVISO(QStringLiteral("Exportados ") + QString::number(n) + QStringLiteral(" registros"));
}

bool TFrmEquBase::vacio(const QLineEdit* edit) { return !edit || edit->text().trimmed().isEmpty(); }

QLineEdit* TFrmEquBase::addFecha(const char* name, const QString& caption, QLineEdit* alLado)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(10);
    e->resize(kAnchoFecha, kAlto);
    if (LLEETOOLBAR()) GETFECHA(e);
    else LEEFECHA(e, this);
    // Enter in a date presses the window's button, as in the program's other date dialogs.
    dateFieldAccepts(e, oAceptar);
    // With `alLado`, the date joins the row whose first field is `alLado`, after its fields, and
    // the caption goes unused.
    if (alLado) {
        for (Fila& f : aFilas)
            if (!f.campos.empty() && f.campos.front() == alLado) f.campos.push_back(e);
    } else {
        aFilas.push_back({new QLabel(caption, this), {e}, nullptr});
    }
    return e;
}

QLineEdit* TFrmEquBase::addNumero(const char* name, const QString& caption, int maxLength, int width)
{
    // A text field, right-aligned.
    QLineEdit* e = addTexto(name, caption, maxLength, width);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QLineEdit* TFrmEquBase::addTexto(const char* name, const QString& caption, int maxLength, int width)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    e->resize(width, kAlto);
    aFilas.push_back({new QLabel(caption, this), {e}, nullptr});
    return e;
}

QComboBox* TFrmEquBase::addCombo(const char* name, const QString& caption, const QStringList& items,
                                 const QString& keys, int width)
{
    auto* c = new shell::TComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    int ancho = width;
    // Grows to the widest item plus 40: items up to 120 pixels wide with `width` 100 give 160.
    for (const QString& i : items) ancho = std::max(ancho, c->fontMetrics().horizontalAdvance(i) + 40);
    c->resize(ancho, kAlto);
    if (!keys.isEmpty()) {
        // The i-th key character picks the i-th item; only combos with keys get the filter.
        teclas_.push_back({c, keys});
        c->installEventFilter(this);
    }
    aFilas.push_back({new QLabel(caption, this), {c}, nullptr});
    return c;
}

kit::TaggedLabel* TFrmEquBase::addExplica(const QString& text)
{
    auto* l = new kit::TaggedLabel(this);
    l->setLines(kit::splitTaggedLines(shell::SETTEXTEXT(text)));
    l->adjustSize();
    aFilas.push_back({nullptr, {}, l});
    return l;
}

QLabel* TFrmEquBase::addNota(const QString& text)
{
    auto* l = new QLabel(text, this);
    l->adjustSize();
    aFilas.push_back({nullptr, {}, l});
    return l;
}

void TFrmEquBase::EndLayout()
{
    // The field column starts past the widest label plus the margin and 10 pixels, so every row's
    // fields line up.
    int columna = 0;
    for (const Fila& f : aFilas)
        if (f.label) columna = std::max(columna, f.label->sizeHint().width());
    columna += kMargen + 10;
    int y = kMargen;
    int derecha = 0;
    for (const Fila& f : aFilas) {
        if (f.label) {
            f.label->adjustSize();
            f.label->move(kMargen, y + (kAlto - f.label->height()) / 2);
            int x = columna;
            for (QWidget* w : f.campos) {
                w->move(x, y);
                x += w->width() + 30; // room for a date field's button
            }
            derecha = std::max(derecha, x);
            y += kFila;
        } else if (f.extra) {
            // Rows without a label sit at the margin and take their own height plus 6.
            f.extra->move(kMargen, y + 2);
            derecha = std::max(derecha, kMargen + f.extra->width() + 10);
            y += f.extra->height() + 6;
        }
    }
    // Wide enough for the widest row, the title, two 90-pixel buttons with margins, and never
    // under 300.
    const int width = std::max({derecha + kMargen, kit::titleWidth(*this), 2 * 90 + 2 * kMargen, 300});
    // Below the rows: a 10-pixel gap, the 25-pixel buttons and the margin.
    const int height = y + 10 + 25 + kMargen;
    setFixedSize(width, height);
    // Cancelar is at the far right and Aceptar 90 pixels to its left; Aceptar is the default
    // button.
    oCancelar->setGeometry(width - kMargen - 80, height - kMargen - 25, 80, 25);
    oAceptar->setGeometry(width - kMargen - 170, height - kMargen - 25, 80, 25);
    oAceptar->setDefault(true);
}

bool TFrmEquBase::refuse(const QString& text, QWidget* field)
{
    // Always false, so a check can return its result directly as the refusal.
    ERROR(text);
    focusField(field);
    return false;
}

void TFrmEquBase::focusField(QWidget* field)
{
    kit::PauseChecks pause(checks());
    if (field) field->setFocus(Qt::OtherFocusReason);
}

void TFrmEquBase::checkFecha(QLineEdit* edit, QLineEdit* inicio, const QString& vacia, const QString& orden)
{
    // A malformed date is refused first. An empty date passes when `vacia` is empty and is
    // otherwise refused with it. A date before a filled `inicio` is refused with `orden`: 01/05
    // against 10/05 fails.
    auto& field = checks().check(edit, [=, this](QWidget*) {
        if (!EDITFECHA(edit)) return refuse(fechaIncorrecta(edit), edit);
        if (vacio(edit)) return vacia.isEmpty() || refuse(vacia, edit);
        if (inicio && !orden.isEmpty() && !vacio(inicio) && fechaDe(edit) < fechaDe(inicio))
            return refuse(orden, edit);
        return true;
    });
    if (inicio) field.skipToward(inicio);
}

bool TFrmEquBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        for (const auto& [combo, keys] : teclas_) {
            if (watched != combo) continue;
            const QString t = static_cast<QKeyEvent*>(event)->text().toUpper();
            // The key is uppercased before the search, so `keys` matches in upper case: with "SN",
            // pressing n picks item 1, moves on and consumes the key. Keys with no text, such as
            // arrows, pass on.
            const int i = t.isEmpty() ? -1 : int(keys.indexOf(t));
            if (i >= 0) {
                combo->setCurrentIndex(i);
                focusNextChild();
                return true;
            }
        }
    }
    return kit::TForm::eventFilter(watched, event);
}

void TFrmEquBase::FormInitialize()
{
    shell::ASPECTOFORM(this);
    shell::ASPECTODATOS(this);
    shell::SETMODOEDIT(this);
}

} // namespace reader
