#pragma once
// The two progress windows. Long work runs on the GUI thread; these windows keep the
// program responsive by processing pending events from within the caller's loop, and
// their Cancel only raises a flag that the caller polls.

#include "kit/Form.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <array>
#include <functional>

namespace kit {

class TZtFrmProcesando : public TForm {
    Q_OBJECT
public:
    TZtFrmProcesando(QWidget* parent, const QString& title, const QString& text);

    void Msg(const QString& text, bool step = false);
    // Moves the ring one mark on, at most once every 0.10 seconds: callers call it per record.
    void Avanza();
    void SetAncho(int width);

    bool lCancelar = false;
    int nInd = 1;
    // Milliseconds on a monotonic clock at the ring's last step: a run that passes
    // midnight or a change of the system time keeps the ring going.
    qint64 nTime = 0;
    std::array<QLabel*, 8> aLabels{};
    QFrame* oBevel1 = nullptr;
    QLabel* oTexto = nullptr;
    QPushButton* oCancelar = nullptr;

    static constexpr QRgb cClr1 = qRgb(41, 196, 91);
    static constexpr QRgb cClr2 = qRgb(95, 213, 131);
    static constexpr QRgb cClr3 = qRgb(172, 236, 171);

    // The clock in milliseconds; tests replace it to step the ring without waiting.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);
    QColor markColor(int index) const; // index 1..8

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void paintMark(int index, QRgb colour);
    Clock clock_;
};

class TZtFrmBarraProgreso : public TForm {
    Q_OBJECT
public:
    TZtFrmBarraProgreso(QWidget* parent, const QString& title, int maximum, bool showMessage);

    void Msg(const QString& text, bool step = false);
    void Avanza();
    void HideMsg();

    bool lCancelar = false;
    QFrame* oBevel1 = nullptr;
    QProgressBar* oBarra = nullptr;
    QLabel* oMsg = nullptr;
    QPushButton* oCancelar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
};

} // namespace kit
