/*
 * A group frame that paints its own border and caption in two colours it keeps and can grey itself
 * and its labels, plus find and replace dialogs wired to a QTextEdit. Disable saves the frame,
 * text and enabled-label colours into aCompDisable and greyed_ before greying, and Enable puts
 * them back from the same positions. The dialogs only emit signals carrying the text and options;
 * openTextFind turns those into searches and replacements in the edit and records each search in
 * the caller's TextSearch.
 */
#include "common/BevelGroup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

namespace {
// Windows colour values keep red in the low byte.
QColor windowsColor(unsigned v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }
QColor labelColor(const QLabel* l) { return l->palette().color(QPalette::WindowText); }
void setLabelColor(QLabel* l, const QColor& c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}
} // namespace

// The frame pen starts from a Windows colour value and the caption colour from the palette.
TBevelGroup::TBevelGroup(QWidget* parent) : QGroupBox(QStringLiteral("Título"), parent)
{
    setGeometry(15, 15, 323, 115);
    frame_ = windowsColor(32768);
    text_ = palette().color(QPalette::WindowText);
}

void TBevelGroup::setTextColor(const QColor& c)
{
    text_ = c;
    update();
}

// Labels that are already disabled are neither saved nor greyed, so the saved colour at position i
// + 2 belongs to greyed_[i].
void TBevelGroup::Disable()
{
    if (!lEnabled_) return;
    aCompDisable = {frame_, text_};
    greyed_.clear();
    const QColor grey = windowsColor(8421504);
    for (QLabel* l : findChildren<QLabel*>()) {
        if (!l->isEnabled()) continue;
        aCompDisable.push_back(labelColor(l));
        greyed_.push_back(l);
        setLabelColor(l, grey);
    }
    frame_ = windowsColor(11383477);
    text_ = grey;
    setEnabled(false);
    lEnabled_ = false;
    update();
}

void TBevelGroup::Enable()
{
    if (lEnabled_) return;
    // With fewer than two saved colours, frame and caption stay as they are; the loop bound stops
    // at the shorter of the two lists.
    if (aCompDisable.size() >= 2) {
        frame_ = aCompDisable[0];
        text_ = aCompDisable[1];
        for (size_t i = 0; i < greyed_.size() && i + 2 < aCompDisable.size(); ++i)
            setLabelColor(greyed_[i], aCompDisable[i + 2]);
    }
    greyed_.clear();
    setEnabled(true);
    lEnabled_ = true;
    update();
}

// Drawn entirely here, without the style's group box frame. The border starts half a font height
// down so its top edge runs through the caption, and the caption box, 8 pixels in, is filled with
// the window colour to hide the line behind the text.
void TBevelGroup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    const int top = fm.height() / 2;
    p.setPen(frame_);
    p.drawRect(QRect(0, top, width() - 1, height() - top - 1));
    const QString caption = title();
    if (!caption.isEmpty()) {
        const QRect r(8, 0, fm.horizontalAdvance(caption) + 6, fm.height());
        p.fillRect(r, palette().color(QPalette::Window));
        p.setPen(text_);
        p.drawText(r, Qt::AlignCenter, caption);
    }
}

TChooseFontDlg* TChooseFontDlg::Create(QWidget* parent)
{
    auto* d = new TChooseFontDlg(parent);
    // Only removes the title-bar help button.
    d->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    return d;
}

TChooseColorDlg* TChooseColorDlg::Create(QWidget* parent)
{
    auto* d = new TChooseColorDlg(parent);
    d->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    return d;
}

TFindDlg::TFindDlg(QWidget* parent, bool replace) : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(replace ? QStringLiteral("Reemplazar") : QStringLiteral("Buscar"));
    auto* label = new QLabel(QStringLiteral("&Buscar:"), this);
    label->setGeometry(10, 12, 90, 20);
    oBuscar = new QLineEdit(this);
    oBuscar->setObjectName(QStringLiteral("oBuscar"));
    oBuscar->setGeometry(100, 10, 200, 22);
    label->setBuddy(oBuscar);
    // In replace mode the options move down to leave room for the replace row at 38, and Cancel
    // goes below the two replace buttons.
    const int optionsTop = replace ? 70 : 42;
    oMayusculas = new QCheckBox(QStringLiteral("&Mayúsculas/minúsculas"), this);
    oMayusculas->setObjectName(QStringLiteral("oMayusculas"));
    oMayusculas->setGeometry(10, optionsTop, 200, 20);
    oPalabra = new QCheckBox(QStringLiteral("Sólo palabras &completas"), this);
    oPalabra->setObjectName(QStringLiteral("oPalabra"));
    oPalabra->setGeometry(10, optionsTop + 22, 200, 20);
    oSiguiente = new QPushButton(QStringLiteral("Buscar &siguiente"), this);
    oSiguiente->setObjectName(QStringLiteral("oSiguiente"));
    oSiguiente->setGeometry(310, 10, 110, 25);
    oSiguiente->setDefault(true);
    oCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(310, replace ? 100 : 40, 110, 25);
    resize(430, optionsTop + 55);
    connect(oSiguiente, &QPushButton::clicked, this,
            [this] { emit findNext(oBuscar->text(), oMayusculas->isChecked(), oPalabra->isChecked()); });
    connect(oCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TReplaceDlg::TReplaceDlg(QWidget* parent) : TFindDlg(parent, true)
{
    auto* label = new QLabel(QStringLiteral("Ree&mplazar por:"), this);
    label->setGeometry(10, 40, 90, 20);
    oReemplazar = new QLineEdit(this);
    oReemplazar->setObjectName(QStringLiteral("oReemplazar"));
    oReemplazar->setGeometry(100, 38, 200, 22);
    label->setBuddy(oReemplazar);
    oReemplazarBtn = new QPushButton(QStringLiteral("&Reemplazar"), this);
    oReemplazarBtn->setObjectName(QStringLiteral("oReemplazarBtn"));
    oReemplazarBtn->setGeometry(310, 40, 110, 25);
    oTodos = new QPushButton(QStringLiteral("Reemplazar &todo"), this);
    oTodos->setObjectName(QStringLiteral("oTodos"));
    oTodos->setGeometry(310, 70, 110, 25);
    // Read at click time, so each signal carries what the fields hold at that moment.
    auto args = [this] { return std::tuple(oBuscar->text(), oReemplazar->text(), oMayusculas->isChecked(), oPalabra->isChecked()); };
    connect(oReemplazarBtn, &QPushButton::clicked, this, [this, args] { auto [a, b, c, d] = args(); emit replaceOne(a, b, c, d); });
    connect(oTodos, &QPushButton::clicked, this, [this, args] { auto [a, b, c, d] = args(); emit replaceAll(a, b, c, d); });
}

namespace {
QTextDocument::FindFlags findFlags(bool matchCase, bool wholeWord)
{
    QTextDocument::FindFlags flags;
    if (matchCase) flags |= QTextDocument::FindCaseSensitively;
    if (wholeWord) flags |= QTextDocument::FindWholeWords;
    return flags;
}
} // namespace

bool findAgain(QTextEdit* edit, const TextSearch& search)
{
    // An empty text gives false without searching; otherwise QTextEdit::find searches from the
    // caret and selects the match.
    return !search.text.isEmpty() && edit->find(search.text, search.flags);
}

void openTextFind(QTextEdit* edit, bool replace, TextSearch* last)
{
    TFindDlg* dlg = replace ? TReplaceDlg::Create(edit->window()) : TFindDlg::Create(edit->window());
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    // Each search, from any button, is stored in last before it runs, so a later findAgain repeats
    // the latest one.
    auto find = [edit, last](const QString& text, bool matchCase, bool wholeWord) {
        const TextSearch search{text, findFlags(matchCase, wholeWord)};
        if (last) *last = search;
        return findAgain(edit, search);
    };
    // The edit is the connection context, so these connections end when the edit is destroyed.
    QObject::connect(dlg, &TFindDlg::findNext, edit, find);
    if (auto* r = qobject_cast<TReplaceDlg*>(dlg)) {
        QObject::connect(r, &TReplaceDlg::replaceOne, edit,
                         [edit, find](const QString& text, const QString& with, bool matchCase, bool wholeWord) {
                             // A selection is replaced only when it equals the searched text under
                             // the case option, so the first click just finds; whole-word matching
                             // is not checked here.
                             if (edit->textCursor().selectedText().compare(text, matchCase ? Qt::CaseSensitive
                                                                                           : Qt::CaseInsensitive) == 0)
                                 edit->textCursor().insertText(with);
                             find(text, matchCase, wholeWord);
                         });
        QObject::connect(r, &TReplaceDlg::replaceAll, edit,
                         [edit, find](const QString& text, const QString& with, bool matchCase, bool wholeWord) {
                             // Starts from the top; each insertText replaces the found selection
                             // and leaves the caret after it, so the next search continues past
                             // the inserted text.
                             edit->moveCursor(QTextCursor::Start);
                             while (find(text, matchCase, wholeWord)) edit->textCursor().insertText(with);
                         });
    }
    // Shown non-modal; WA_DeleteOnClose frees it once it is closed.
    dlg->show();
}
