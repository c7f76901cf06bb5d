/*
 * The paragraph dialog reads the format of the paragraph under the editor's cursor into centimetre
 * edits and two lists, and writes back only what the user changed. CreateForm builds the widgets,
 * fills them from the current block format and the document's tab stop, and keeps the starting
 * texts in initial_ and the starting spacing index in initialSpacing_. Aceptar checks each measure
 * with RANGE, builds a block format holding only the changed properties, merges it into the
 * paragraph and calls the editor's cambiado callback. Measures travel as text with a decimal
 * comma: measureText writes them and measureOf reads them back.
 */
#include "register/FrmNP_DlgParrafo.h"

#include "common/MsgBox.h"
#include "kit/MessageService.h"
#include "shell/Aspecto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr double kTwipsPerCm = 567.0;
constexpr double kInchesPerCm = 0.3937007874015748;
const QString kCm = QStringLiteral(" cm");

// Bounds of the measures, in centimetres: a paragraph stays within a wide page.
constexpr double kMaxIndent = 22.0;
constexpr double kMaxSpacing = 20.0;
constexpr double kMinTab = 0.1;

// RANGE multiplies both the value and its bounds by this factor: code 0 gives twips, 2 gives
// inches, and any other code leaves centimetres. Both sides scale alike, so 22 cm against a bound
// of 22 cm compares as 12474 ≤ 12474 in twips.
double scale(int unitCode)
{
    switch (unitCode) {
    case 0: return kTwipsPerCm;
    case 2: return kInchesPerCm;
    default: return 1.0;
    }
}

// Measures go in with the picture "@E 99.9": up to two digits, a decimal comma and one decimal.
QLineEdit* measureEdit(QWidget* parent, const char* name, bool negative = false)
{
    // The validator takes up to two integer digits and an optional comma or point with at most one
    // decimal. "12,5", ",5" and an empty edit pass, while "123" and "1,25" cannot be typed;
    // negative also allows a leading minus.
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(negative ? QStringLiteral("-?\\d{0,2}([,.]\\d?)?") : QStringLiteral("\\d{0,2}([,.]\\d?)?")), e));
    e->setMaximumWidth(70);
    return e;
}

} // namespace

double measureOf(const QLineEdit* edit) { return QString(edit->text()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); }

QString measureText(double value)
{
    // Rounds to hundredths before printing. A 50 px margin gives 50 / 37.795 = 1.3229, then 132 /
    // 100, shown as "1,32".
    return QString::number(qRound(value * 100) / 100.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

bool RANGE(QLineEdit* edit, double low, double high, int unitCode, const QString& unit)
{
    const double k = scale(unitCode);
    const double value = measureOf(edit) * k;
    // The 1e-9 slack lets a value lying exactly on a bound pass after both sides are scaled by a
    // non-integer factor.
    if (value >= low * k - 1e-9 && value <= high * k + 1e-9) return true;
    auto number = [](double v) { return QString::number(v).replace(QLatin1Char('.'), QLatin1Char(',')); };
    // The bounds are shown unscaled with a decimal comma and the unit text, for example "entre 0,1
    // cm y 22 cm".
    MSGAVISO(QStringLiteral("La medida debe estar entre ") + number(low) + unit + QStringLiteral(" y ") + number(high) + unit);
    edit->setFocus();
    edit->selectAll();
    return false;
}

int interlineadoIndex(const QTextBlockFormat& f)
{
    // Only proportional line heights map to a position; fixed, unset or non-positive heights count
    // as single.
    if (f.lineHeightType() != QTextBlockFormat::ProportionalHeight || f.lineHeight() <= 0) return 0;
    // The position is (percent − 100) / 50, rounded and clamped to 0..4. 150 % gives 1, 300 %
    // gives 4, 125 % rounds to 1 and 80 % clamps to 0.
    return qBound(0, qRound((f.lineHeight() - 100) / 50), 4);
}

TFrmNP_DlgParrafo::TFrmNP_DlgParrafo(const NP_ParrafoDatos& editor) : TForm(editor.editor), oEditor(editor)
{
    CreateForm();
}

void TFrmNP_DlgParrafo::CreateForm()
{
    setObjectName(QStringLiteral("TFrmNP_DlgParrafo"));
    setWindowTitle(QStringLiteral("Párrafo"));
    resize(584, 401);
    auto* layout = new QVBoxLayout(this);

    auto* general = new QGroupBox(QStringLiteral("General"), this);
    auto* g = new QHBoxLayout(general);
    g->addWidget(new QLabel(QStringLiteral("Alineación del texto:"), general));
    oAlineacion = new QComboBox(general);
    oAlineacion->setObjectName(QStringLiteral("oAlineacion"));
    oAlineacion->addItems({QStringLiteral("Izquierda"), QStringLiteral("Derecha"), QStringLiteral("Centrada"),
                           QStringLiteral("Justificada")});
    g->addWidget(oAlineacion);
    g->addStretch();
    layout->addWidget(general);

    auto* sangria = new QGroupBox(QStringLiteral("Sangria"), this);
    auto* s = new QGridLayout(sangria);
    oIzquierda = measureEdit(sangria, "oIzquierda");
    oDerecha = measureEdit(sangria, "oDerecha");
    oPrimera = measureEdit(sangria, "oPrimera");
    oFrancesa = new QCheckBox(QStringLiteral(" Sangría francesa"), sangria);
    oFrancesa->setObjectName(QStringLiteral("oFrancesa"));
    s->addWidget(new QLabel(QStringLiteral("Izquierda:"), sangria), 0, 0);
    s->addWidget(oIzquierda, 0, 1);
    s->addWidget(new QLabel(QStringLiteral("Derecha:"), sangria), 1, 0);
    s->addWidget(oDerecha, 1, 1);
    s->addWidget(new QLabel(QStringLiteral("Primera línea:"), sangria), 2, 0);
    s->addWidget(oPrimera, 2, 1);
    s->addWidget(oFrancesa, 2, 2);
    layout->addWidget(sangria);

    auto* espaciado = new QGroupBox(QStringLiteral("Espaciado"), this);
    auto* e = new QGridLayout(espaciado);
    oAnterior = measureEdit(espaciado, "oAnterior");
    oPosterior = measureEdit(espaciado, "oPosterior");
    oInterlineado = new QComboBox(espaciado);
    oInterlineado->setObjectName(QStringLiteral("oInterlineado"));
    oInterlineado->addItems({QStringLiteral("Sencillo"), QStringLiteral("1,5 líneas"), QStringLiteral("Doble"),
                             QStringLiteral("2,5 líneas"), QStringLiteral("Triple")});
    e->addWidget(new QLabel(QStringLiteral("Anterior:"), espaciado), 0, 0);
    e->addWidget(oAnterior, 0, 1);
    e->addWidget(new QLabel(QStringLiteral("Posterior:"), espaciado), 1, 0);
    e->addWidget(oPosterior, 1, 1);
    e->addWidget(new QLabel(QStringLiteral("Interlineado"), espaciado), 0, 2);
    e->addWidget(oInterlineado, 1, 2);
    layout->addWidget(espaciado);

    auto* tabulador = new QGroupBox(QStringLiteral("Tabulador"), this);
    auto* t = new QHBoxLayout(tabulador);
    oTabulador = measureEdit(tabulador, "oTabulador");
    t->addWidget(new QLabel(QStringLiteral("Tabulaciones predeterminadas:"), tabulador));
    t->addWidget(oTabulador);
    t->addStretch();
    layout->addWidget(tabulador);

    layout->addLayout(shell::aceptarCancelar(this, oAceptar, oCancelar));
    oAceptar->setDefault(true);
    connect(oAceptar, &QPushButton::clicked, this, [this] {
        if (Aceptar()) done(kit::IdOk);
    });
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });

    // The current paragraph; a negative first-line indent is a hanging indent.
    const QTextBlockFormat f = oEditor.nota->textCursor().blockFormat();
    // The vertical flags are masked out; left, leading and no alignment all fall to the first
    // entry.
    switch (f.alignment() & Qt::AlignHorizontal_Mask) {
    case Qt::AlignRight: oAlineacion->setCurrentIndex(1); break;
    case Qt::AlignHCenter: oAlineacion->setCurrentIndex(2); break;
    case Qt::AlignJustify: oAlineacion->setCurrentIndex(3); break;
    default: oAlineacion->setCurrentIndex(0); break;
    }
    // Block margins are in screen pixels and are divided by kNpPxPerCm (about 37.8) to show
    // centimetres.
    oIzquierda->setText(measureText(f.leftMargin() / kNpPxPerCm));
    oDerecha->setText(measureText(f.rightMargin() / kNpPxPerCm));
    // The edit always shows the size of the indent, and the hanging-indent box carries its sign.
    oPrimera->setText(measureText(qAbs(f.textIndent()) / kNpPxPerCm));
    oFrancesa->setChecked(f.textIndent() < 0);
    oAnterior->setText(measureText(f.topMargin() / kNpPxPerCm));
    oPosterior->setText(measureText(f.bottomMargin() / kNpPxPerCm));
    initialSpacing_ = interlineadoIndex(f);
    oInterlineado->setCurrentIndex(initialSpacing_);
    oTabulador->setText(measureText(oEditor.nota->document()->defaultTextOption().tabStopDistance() / kNpPxPerCm));
    const QLineEdit* edits[] = {oIzquierda, oDerecha, oPrimera, oAnterior, oPosterior, oTabulador};
    // Slot 2 gets "F" appended when the indent is hanging, so ticking or clearing the box alone
    // counts as a change to the first-line indent.
    for (int i = 0; i < 6; ++i) initial_[i] = edits[i]->text();
    initial_[2] += oFrancesa->isChecked() ? QStringLiteral("F") : QString();
}

bool TFrmNP_DlgParrafo::Aceptar()
{
    // The checks stop at the first failing edit, which keeps the focus. All of them compare in
    // twips, and the tab stop needs at least 0.1 cm.
    if (!RANGE(oIzquierda, 0, kMaxIndent, 0, kCm) || !RANGE(oDerecha, 0, kMaxIndent, 0, kCm) ||
        !RANGE(oPrimera, 0, kMaxIndent, 0, kCm) || !RANGE(oAnterior, 0, kMaxSpacing, 0, kCm) ||
        !RANGE(oPosterior, 0, kMaxSpacing, 0, kCm) || !RANGE(oTabulador, kMinTab, kMaxIndent, 0, kCm))
        return false;

    QTextEdit* nota = oEditor.nota;
    QTextCursor c = nota->textCursor();
    c.beginEditBlock();
    // A fresh format has nothing set, so the merge below touches only alignment and the measures
    // whose text differs from the start. An unchanged edit therefore never replaces an exact pixel
    // value with its rounded two-decimal text.
    QTextBlockFormat f;
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    // qBound keeps an index of −1, which an empty list would give, inside the table.
    f.setAlignment(aligns[qBound(0, oAlineacion->currentIndex(), 3)]);
    auto changed = [this](int i, const QLineEdit* e) { return e->text() != initial_[i]; };
    if (changed(0, oIzquierda)) f.setLeftMargin(measureOf(oIzquierda) * kNpPxPerCm);
    if (changed(1, oDerecha)) f.setRightMargin(measureOf(oDerecha) * kNpPxPerCm);
    if (oPrimera->text() + (oFrancesa->isChecked() ? QStringLiteral("F") : QString()) != initial_[2])
        f.setTextIndent((oFrancesa->isChecked() ? -1 : 1) * measureOf(oPrimera) * kNpPxPerCm);
    if (changed(3, oAnterior)) f.setTopMargin(measureOf(oAnterior) * kNpPxPerCm);
    if (changed(4, oPosterior)) f.setBottomMargin(measureOf(oPosterior) * kNpPxPerCm);
    if (oInterlineado->currentIndex() != initialSpacing_)
        f.setLineHeight(100 + 50 * oInterlineado->currentIndex(), QTextBlockFormat::ProportionalHeight);
    // The merge covers the cursor's paragraph, or every paragraph the selection touches.
    c.mergeBlockFormat(f);
    if (changed(5, oTabulador)) {
        QTextOption o = nota->document()->defaultTextOption();
        o.setTabStopDistance(measureOf(oTabulador) * kNpPxPerCm);
        nota->document()->setDefaultTextOption(o);
        // The tab stop is the document's: it counts as a change to store.
        nota->document()->setModified(true);
    }
    c.endEditBlock();
    // Lets the editor refresh its bars and status from the new format.
    oEditor.cambiado();
    return true;
}

void NP_DLGPARRAFO(const NP_ParrafoDatos& editor)
{
    // The dialog lives on the stack for the length of the modal run; its parent is the editor
    // window.
    TFrmNP_DlgParrafo dlg(editor);
    kit::execModal(dlg);
}
