/*
 * Builds the Qt windows behind the message service: the modal boxes, the label/value list and the
 * notice shown while work runs, all placed in fixed pixels. buildBox drives a TZtMsg through a set
 * order: SetIcono, then SetTexto, which sizes the text and the box and moves the buttons down by
 * growth_, then SetBotones, AjustaBotones and CentraBoton when one button is left, then the cancel
 * and default buttons and centring. SetBotones copies oBtn1's current y, so it must follow
 * SetTexto. Typed letters reach FormChar, which presses the buttons whose hot letter they match.
 */
#include "kit/MsgForms.h"

#include "kit/TaggedText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace kit {

namespace {

// The box's size for one line of text; SetTexto adds growth_ to the height, and kButtonTop is the
// button row's y for one line.
constexpr int kBaseWidth = 442;
constexpr int kBaseHeight = 95;
constexpr int kButtonTop = 60;

Qt::WindowFlags boxFlags()
{
    // No system menu: a box is left only through its buttons.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

// A box has a dialog border: it cannot be resized. A window the system may resize gets the
// window manager's resize frame, which many themes draw as a strip along its bottom.
void fixBoxSize(QWidget& box) { box.setFixedSize(box.size()); }

// Takes the character after the first '&'. With no '&', or a '&' as the last character, it takes
// the caption's first character, and a null QChar for an empty caption. For example, "&Aceptar"
// gives 'A'.
QChar hotLetter(const QString& caption)
{
    int i = caption.indexOf(QLatin1Char('&'));
    if (i >= 0 && i + 1 < caption.size()) return caption[i + 1];
    return caption.isEmpty() ? QChar() : caption[0];
}

} // namespace

QFont boxFont() { return QFont(QStringLiteral("MS Sans Serif"), 10, QFont::Normal); }

QString applicationTitle()
{
    QString t = QApplication::applicationDisplayName();
    return t.isEmpty() ? QApplication::applicationName() : t;
}

// Any other name, "ZtInterrogacion" included, gives the question icon.
QPixmap boxPicture(const QString& name)
{
    QStyle::StandardPixmap sp = QStyle::SP_MessageBoxQuestion;
    if (name == QLatin1String("ZtInformacion")) sp = QStyle::SP_MessageBoxInformation;
    else if (name == QLatin1String("ZtStop")) sp = QStyle::SP_MessageBoxCritical;
    else if (name == QLatin1String("ZtAlerta")) sp = QStyle::SP_MessageBoxWarning;
    return QApplication::style()->standardIcon(sp).pixmap(36, 36);
}

// Falls back to the primary screen; with no screen at all the window stays where it is.
void centerOnScreen(QWidget* w)
{
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    QRect area = s->availableGeometry();
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

TZtMsg::TZtMsg(BoxStyle style, QWidget* parent) : TForm(parent), style_(style)
{
    // CreateForm reads style_ to pick the label type, so style_ is set in the initialiser list
    // first.
    CreateForm();
}

void TZtMsg::CreateForm()
{
    setWindowFlags(boxFlags());
    setFont(boxFont());
    setWindowTitle(QStringLiteral("Avisos"));
    resize(kBaseWidth, kBaseHeight);
    // The hot letter of the lone Aceptar button; AjustaBotones rebuilds it from the final
    // captions.
    cKeys = QStringLiteral("A");

    // oBtn1 is always buttons_[0]; SetBotones reuses it for the first button of a list.
    oBtn1 = new QPushButton(QStringLiteral("&Aceptar"), this);
    oBtn1->setObjectName(QStringLiteral("oBtn1"));
    oBtn1->setGeometry(10, kButtonTop, 80, 25);
    oBtn1->setDefault(true);
    buttons_.push_back(oBtn1);
    // SetBotones drops this IdOk answer when it gives oBtn1 its own result.
    connect(oBtn1, &QPushButton::clicked, this, [this] { done(IdOk); });

    // Plain text shows tags as written. SetTexto and AjustaBotones cast oTexto by style_, so the
    // label type must match the style.
    if (style_ == BoxStyle::Plain) {
        auto* l = new QLabel(this);
        l->setTextFormat(Qt::PlainText);
        oTexto = l;
    } else {
        oTexto = new TaggedLabel(this);
    }
    oTexto->setObjectName(QStringLiteral("oTexto"));
    oTexto->move(85, 20);

    oImagen = new QLabel(this);
    oImagen->setObjectName(QStringLiteral("oImagen"));
    oImagen->setGeometry(10, 10, 36, 36);
    oImagen->setFocusPolicy(Qt::NoFocus);
    picture_ = QStringLiteral("ZtInterrogacion");
    oImagen->setPixmap(boxPicture(picture_));

    // The final caption, unless SetTexto is given a title.
    setWindowTitle(applicationTitle());
}

void TZtMsg::SetIcono(const QString& name)
{
    // Matches by prefix in any case: "stop" and "STOP" both give "ZtStop". A name matching none of
    // the three leaves the picture as it was.
    QString n = name.toUpper();
    if (n.startsWith(QLatin1String("STOP"))) picture_ = QStringLiteral("ZtStop");
    else if (n.startsWith(QLatin1String("INFO"))) picture_ = QStringLiteral("ZtInformacion");
    else if (n.startsWith(QLatin1String("ALERTA"))) picture_ = QStringLiteral("ZtAlerta");
    else return;
    oImagen->setPixmap(boxPicture(picture_));
}

void TZtMsg::SetTexto(const QStringList& given, const QString& title)
{
    if (!title.isEmpty()) setWindowTitle(title);
    QStringList lines;
    for (const auto& l : given) lines += style_ == BoxStyle::Plain ? l.split(QLatin1Char('\n')) : splitTaggedLines(l);
    // An empty list still counts as one line, so the box keeps its one-line height and growth_
    // stays 0.
    if (lines.isEmpty()) lines << QString();
    const bool picture = !oImagen->isHidden();

    int width = 0;
    int lineHeight = 0;
    int labelHeight = 0;
    if (style_ == BoxStyle::Plain) {
        auto* l = static_cast<QLabel*>(oTexto);
        QFontMetrics fm(l->font());
        for (const auto& line : lines) width = std::max(width, fm.horizontalAdvance(line));
        lineHeight = fm.height();
        l->setText(lines.join(QLatin1Char('\n')));
        // The label's own line spacing may pass the font's height: the last line stays whole.
        labelHeight = std::max(lineHeight * int(lines.size()), l->sizeHint().height());
    } else {
        auto* l = static_cast<TaggedLabel*>(oTexto);
        if (style_ == BoxStyle::Lined) l->setLineHeight(20);
        l->setLines(lines);
        width = l->textWidth();
        lineHeight = l->lineHeight();
        // Lined: 20 pixels a line, the last as tall as the font draws it.
        labelHeight = style_ == BoxStyle::Lined
                          ? (int(lines.size()) - 1) * 20 + std::max(15, QFontMetrics(l->font()).height())
                          : lineHeight * int(lines.size());
    }
    // How much taller than a single line the text is. For example, Plain text with 3 lines and a
    // font height of 16 gives labelHeight 48 and growth 32, so the box is 127 high with its
    // buttons at y 92. Lined text with 3 lines and a font height of 13 gives 2*20+15 = 55 and
    // growth 35.
    growth_ = style_ == BoxStyle::Lined ? labelHeight - 20 : labelHeight - lineHeight;

    // margin is x plus the right margin: 56+15, 15+15, 61+20 or 20+20.
    int x = 0, margin = 0;
    if (style_ == BoxStyle::Lined) {
        x = picture ? 61 : 20;
        margin = picture ? 81 : 40;
        oTexto->setGeometry(x, 20, width + 10, labelHeight);
    } else {
        x = picture ? 56 : 15;
        margin = picture ? 71 : 30;
        // A few pixels past the widest advance: a line can draw a little beyond it.
        oTexto->setGeometry(x, 20, width + 4, labelHeight);
    }
    // For example, plain text 300 pixels wide beside the picture makes the box 371 wide.
    resize(width + margin, kBaseHeight + growth_);
    for (auto* b : buttons_) b->move(b->x(), kButtonTop + growth_);
}

void TZtMsg::SetBotones(const std::vector<BoxButton>& list, int width)
{
    // New buttons start at x 0 on oBtn1's row; AjustaBotones spreads them out. Every button gets
    // `width`, while AjustaBotones spaces them by oBtn1's width.
    for (size_t i = 0; i < list.size(); ++i) {
        QPushButton* b = nullptr;
        if (i == 0) {
            b = oBtn1;
            disconnect(b, &QPushButton::clicked, nullptr, nullptr);
        } else {
            b = new QPushButton(this);
            b->setObjectName(QStringLiteral("oBtn%1").arg(i + 1));
            b->setGeometry(0, oBtn1->y(), 80, 25);
            buttons_.push_back(b);
        }
        b->setText(list[i].caption);
        b->resize(width, 25);
        const int result = list[i].result;
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
    }
}

void TZtMsg::setDefaultButton(QPushButton* b)
{
    // The default button also holds the focus, so Enter answers with it even when it is
    // the negative answer.
    for (auto* other : buttons_) other->setDefault(other == b);
    b->setFocus();
}

void TZtMsg::AjustaBotones()
{
    const int w = oBtn1->width();
    const int n = int(buttons_.size());
    // The row is every button plus 15 pixels before each and after the last. For example, three
    // 80-pixel buttons make a row of 300, and a 371-wide box starts them at (371-300)/2+15 = 50.
    const int row = n * (w + 15) + 15;
    int left = 15;
    if (row < width()) {
        left = (width() - row) / 2 + 15;
    } else {
        // A row as wide as the box or wider widens the box to the row. Tagged text moves right by
        // half the difference; other text is stretched and centred.
        const int diff = row - width();
        if (style_ == BoxStyle::Tagged) {
            oTexto->move(oTexto->x() + diff / 2, oTexto->y());
        } else {
            // The text spans the widened row, up to the box's right margin.
            oTexto->resize(width() + diff - 15 - oTexto->x(), oTexto->height());
            if (auto* l = qobject_cast<QLabel*>(oTexto)) l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            if (auto* t = qobject_cast<TaggedLabel*>(oTexto)) t->setCentered(true);
        }
        resize(row, height());
    }
    cKeys.clear();
    for (int i = 0; i < n; ++i) {
        buttons_[size_t(i)]->move(left + (w + 15) * i, oBtn1->y());
        // Rebuilt in button order, so FormChar accepts exactly the buttons' letters.
        cKeys += hotLetter(buttons_[size_t(i)]->text());
    }
}

// Meant for a single button, after AjustaBotones has fixed the box's width.
void TZtMsg::CentraBoton() { oBtn1->move((width() - oBtn1->width()) / 2, oBtn1->y()); }

bool TZtMsg::FormChar(QChar key)
{
    const QChar up = key.toUpper();
    // A key that is no button's hot letter goes back to keyPressEvent's caller, which hands it on
    // to TForm.
    if (up.isNull() || !cKeys.contains(up)) return false;
    const QString mark = QStringLiteral("&") + up;
    bool pressed = false;
    // Iterates a copy, since a click can run any connected code. It stops once a click has closed
    // the box with a result; otherwise every matching button is pressed.
    for (auto* b : std::vector<QPushButton*>(buttons_))
        if (b->text().contains(mark)) {
            pressed = true;
            b->click();
            if (!isVisible() && result() != 0) break;
        }
    return pressed;
}

void TZtMsg::keyPressEvent(QKeyEvent* e)
{
    // Keys with Ctrl or Alt are left to TForm, as are keys that produce no text.
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !e->text().isEmpty() && FormChar(e->text()[0]))
        return;
    TForm::keyPressEvent(e);
}

void TZtMsg::showEvent(QShowEvent* e)
{
    // After the title has widened the box, if it had to.
    TForm::showEvent(e);
    // Fixing the size only after showing keeps whatever width the title needed.
    fixBoxSize(*this);
}

void TZtMsg::reject()
{
    // Esc answers as the cancel button; a box without one cannot be left with Esc.
    if (cancel_) cancel_->click();
}

std::unique_ptr<TZtMsg> buildBox(const BoxSpec& spec)
{
    // The box type follows spec.style; each type only fixes the style passed to TZtMsg.
    std::unique_ptr<TZtMsg> box;
    switch (spec.style) {
    case BoxStyle::Plain: box = std::make_unique<TZtMsg>(spec.owner); break;
    case BoxStyle::Tagged: box = std::make_unique<TZtMsgEx>(spec.owner); break;
    case BoxStyle::Lined: box = std::make_unique<TZtMsgExt>(spec.owner); break;
    }
    if (!spec.picture.isEmpty()) box->SetIcono(spec.picture);
    box->SetTexto(spec.lines, spec.title);
    // With no buttons given, the lone Aceptar answering IdOk stays.
    if (!spec.buttons.empty()) box->SetBotones(spec.buttons, spec.buttonWidth);
    box->AjustaBotones();
    if (box->buttons().size() == 1) box->CentraBoton();
    const auto& bs = box->buttons();
    // An index out of range is ignored. With no cancel button, Esc does nothing; with no default
    // given, oBtn1 stays the default from CreateForm.
    if (spec.cancelButton >= 0 && spec.cancelButton < int(bs.size())) box->setCancelButton(bs[size_t(spec.cancelButton)]);
    if (spec.defaultButton >= 0 && spec.defaultButton < int(bs.size()))
        box->setDefaultButton(bs[size_t(spec.defaultButton)]);
    centerOnScreen(box.get());
    return box;
}

// With no parent given, the box belongs to mainForm().
TZtFrmMsgArray::TZtFrmMsgArray(const PairListSpec& spec, QWidget* parent) : TForm(parent ? parent : mainForm())
{
    setWindowFlags(boxFlags());
    setFont(boxFont());
    setWindowTitle(spec.title.isEmpty() ? QStringLiteral("Aviso") : spec.title);
    const int shift = spec.picture.isEmpty() ? 0 : 36;
    if (shift) {
        auto* img = new QLabel(this);
        img->setGeometry(15, 10, 36, 36);
        // A name without "Zt" gets it prefixed, so "Stop" shows "ZtStop".
        img->setPixmap(boxPicture(spec.picture.startsWith(QLatin1String("Zt")) ? spec.picture : QStringLiteral("Zt") + spec.picture));
    }
    QFontMetrics fm(font());
    int wl = 0, wv = 0;
    for (const auto& [label, value] : spec.pairs) {
        wl = std::max(wl, fm.horizontalAdvance(label));
        wv = std::max(wv, fm.horizontalAdvance(value));
    }
    int row = 1;
    for (const auto& [label, value] : spec.pairs) {
        // The rows start at y 15 and are 25 apart: 15, 40, 65 and so on. Labels sit at 15+shift,
        // and values are right-aligned 15 pixels past the widest label.
        const int y = 25 * row - 10;
        auto* l = new QLabel(label, this);
        l->setGeometry(15 + shift, y, wl, 17);
        auto* v = new QLabel(value, this);
        v->setGeometry(15 + shift + wl + 15, y, wv, 17);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels.push_back(l);
        values.push_back(v);
        ++row;
    }
    const int rows = int(spec.pairs.size());
    // 45 covers the left margin, the gap and the right margin. For example, two rows make the box
    // 120 high, with Aceptar at y 85.
    resize(shift + 45 + wl + wv, 70 + 25 * rows);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry((width() - 80) / 2, height() - 35, 80, 25);
    oAceptar->setDefault(true);
    // The only button closes the list with IdCancel.
    connect(oAceptar, &QPushButton::clicked, this, [this] { done(IdCancel); });
    centerOnScreen(this);
}

void TZtFrmMsgArray::showEvent(QShowEvent* e)
{
    TForm::showEvent(e);
    fixBoxSize(*this);
}

TZtFrmAviso::TZtFrmAviso(const QString& title, QWidget* parent) : TForm(parent)
{
    setPassing(true);
    // Without a title the notice has no frame or caption bar at all.
    if (title.isEmpty()) {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    } else {
        setWindowFlags(boxFlags());
        setWindowTitle(title);
    }
    setFont(boxFont());
    resize(440, 70);
    oBevel1 = new QFrame(this);
    oBevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    oBevel1->setGeometry(15, 16, 410, 40);
    oTexto = new QLabel(QStringLiteral("Procesando..."), oBevel1);
    oTexto->setObjectName(QStringLiteral("oTexto"));
    oTexto->setGeometry(5, 10, 394, 20);
    oTexto->setAlignment(Qt::AlignCenter);
    oTexto->setWordWrap(true);
    centerOnScreen(this);
}

void TZtFrmAviso::showEvent(QShowEvent* e)
{
    TForm::showEvent(e);
    fixBoxSize(*this);
}

void TZtFrmAviso::Msg(const QString& text)
{
    oTexto->setText(text);
    // The caller's work holds the event loop, so without this the new text would not be painted.
    // Other queued events run here too.
    QCoreApplication::processEvents();
}

} // namespace kit
