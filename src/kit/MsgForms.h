#pragma once
// The message-box forms the Qt message service shows. They are laid out in absolute
// pixels, as every box of the program has always been, so that a text of a given
// width always gives the same box.

#include "kit/Form.h"
#include "kit/MessageService.h"

#include <QLabel>
#include <QPushButton>

#include <memory>
#include <vector>

namespace kit {

class TaggedLabel;

// The font of every box and progress window.
QFont boxFont();
// The application's title, the caption of boxes without a title of their own.
QString applicationTitle();
// The pictures of the boxes: "ZtInterrogacion", "ZtInformacion", "ZtStop", "ZtAlerta".
QPixmap boxPicture(const QString& name);
// Centres a window on the screen it is on.
void centerOnScreen(QWidget* w);

class TZtMsg : public TForm {
    Q_OBJECT
public:
    explicit TZtMsg(QWidget* parent = nullptr) : TZtMsg(BoxStyle::Plain, parent) {}

    void SetTexto(const QStringList& lines, const QString& title = QString());
    void SetIcono(const QString& name);
    void SetBotones(const std::vector<BoxButton>& buttons, int width = 80);
    void AjustaBotones();
    void CentraBoton();
    // Presses the buttons whose hot letter is the key's upper-case character.
    bool FormChar(QChar key);

    QString cKeys;
    QPushButton* oBtn1 = nullptr;
    QWidget* oTexto = nullptr;
    QLabel* oImagen = nullptr;

    const std::vector<QPushButton*>& buttons() const { return buttons_; }
    QString picture() const { return picture_; }
    BoxStyle style() const { return style_; }
    void setCancelButton(QPushButton* b) { cancel_ = b; }
    void setDefaultButton(QPushButton* b);

protected:
    TZtMsg(BoxStyle style, QWidget* parent);
    void CreateForm();
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void setTextWidth(int w, int lines);
    BoxStyle style_;
    std::vector<QPushButton*> buttons_;
    QPushButton* cancel_ = nullptr;
    QString picture_;
    int growth_ = 0;
};

// Tagged rich text; the label takes the widest line.
class TZtMsgEx : public TZtMsg {
    Q_OBJECT
public:
    explicit TZtMsgEx(QWidget* parent = nullptr) : TZtMsg(BoxStyle::Tagged, parent) {}
};

// Tagged rich text in fixed 20-pixel lines.
class TZtMsgExt : public TZtMsg {
    Q_OBJECT
public:
    explicit TZtMsgExt(QWidget* parent = nullptr) : TZtMsg(BoxStyle::Lined, parent) {}
};

// Builds the box a spec describes, ready to exec().
std::unique_ptr<TZtMsg> buildBox(const BoxSpec& spec);

class TZtFrmMsgArray : public TForm {
    Q_OBJECT
public:
    explicit TZtFrmMsgArray(const PairListSpec& spec, QWidget* parent = nullptr);
    QPushButton* oAceptar = nullptr;
    std::vector<QLabel*> labels;
    std::vector<QLabel*> values;

protected:
    void showEvent(QShowEvent* e) override;
};

class TZtFrmAviso : public TForm {
    Q_OBJECT
public:
    explicit TZtFrmAviso(const QString& title, QWidget* parent = nullptr);
    void Msg(const QString& text);
    QFrame* oBevel1 = nullptr;
    QLabel* oTexto = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace kit
