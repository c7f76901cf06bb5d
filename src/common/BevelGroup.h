#pragma once
// A titled group frame that can grey itself out, and the font, colour, find and replace
// dialogs the program uses.

#include <QColorDialog>
#include <QDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QTextDocument>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class TBevelGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TBevelGroup(QWidget* parent = nullptr);
    static TBevelGroup* New(QWidget* parent) { return new TBevelGroup(parent); }

    // Greys the frame, its caption and its enabled labels, then disables it; a second
    // call while disabled changes nothing, so the saved colours stay the original ones.
    void Disable();
    void Enable();
    bool lEnabled() const { return lEnabled_; }

    QColor framePen() const { return frame_; }
    QColor textColor() const { return text_; }
    void setFramePen(const QColor& c) { frame_ = c; update(); }
    void setTextColor(const QColor& c);

    // Saved by Disable: frame pen, text colour, then one colour per greyed label.
    std::vector<QColor> aCompDisable;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool lEnabled_ = true;
    QColor frame_;
    QColor text_;
    std::vector<QLabel*> greyed_;
};

class TChooseFontDlg : public QFontDialog {
    Q_OBJECT
public:
    static TChooseFontDlg* Create(QWidget* parent);
    using QFontDialog::QFontDialog;
};

class TChooseColorDlg : public QColorDialog {
    Q_OBJECT
public:
    static TChooseColorDlg* Create(QWidget* parent);
    using QColorDialog::QColorDialog;
};

// Find dialog: emits findNext with the text and options until closed.
class TFindDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFindDlg(QWidget* parent = nullptr, bool replace = false);
    static TFindDlg* Create(QWidget* parent) { return new TFindDlg(parent); }

    QLineEdit* oBuscar = nullptr;
    QCheckBox* oMayusculas = nullptr;
    QCheckBox* oPalabra = nullptr;
    QPushButton* oSiguiente = nullptr;
    QPushButton* oCancelar = nullptr;

signals:
    void findNext(const QString& text, bool matchCase, bool wholeWord);
};

class TReplaceDlg : public TFindDlg {
    Q_OBJECT
public:
    explicit TReplaceDlg(QWidget* parent = nullptr);
    static TReplaceDlg* Create(QWidget* parent) { return new TReplaceDlg(parent); }

    QLineEdit* oReemplazar = nullptr;
    QPushButton* oReemplazarBtn = nullptr;
    QPushButton* oTodos = nullptr;

signals:
    void replaceOne(const QString& text, const QString& with, bool matchCase, bool wholeWord);
    void replaceAll(const QString& text, const QString& with, bool matchCase, bool wholeWord);
};

// The last search made in a text control, for "find next".
struct TextSearch {
    QString text;
    QTextDocument::FindFlags flags;
};

// Opens the find dialog (or the replace dialog) over a text control, non-modal. Every search
// it makes is remembered in `last` when given (the control must outlive the dialog).
void openTextFind(QTextEdit* edit, bool replace, TextSearch* last = nullptr);
// Searches the control for the text again from the caret; false when it is not found.
bool findAgain(QTextEdit* edit, const TextSearch& search);
