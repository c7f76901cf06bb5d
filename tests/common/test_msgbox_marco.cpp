// The frame of the program's boxes as the running program shows them: a dialog border the
// window system cannot resize, so no resize frame (the strip many themes draw along the bottom
// of a resizable window), no status bar or size grip, and nothing under the buttons but the
// box's margin.
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "kit/MsgForms.h"
#include "kit/QtMessages.h"

#include <QApplication>
#include <QPushButton>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

namespace {

// What a box on screen looks like to the window system and below its buttons.
void expectFixedFrame(QWidget* box, int bottomMargin)
{
    ASSERT_NE(box, nullptr) << "no box on screen";
    EXPECT_EQ(box->minimumSize(), box->size());
    EXPECT_EQ(box->maximumSize(), box->size());
    ASSERT_NE(box->windowHandle(), nullptr);
    EXPECT_EQ(box->windowHandle()->minimumSize(), box->windowHandle()->maximumSize())
        << "the window system may resize the box";
    for (QWidget* w : box->findChildren<QWidget*>())
        EXPECT_FALSE((qobject_cast<QStatusBar*>(w) || qobject_cast<QSizeGrip*>(w)) && w->isVisible())
            << w->metaObject()->className();
    int lowest = 0;
    for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible()) lowest = std::max(lowest, w->geometry().bottom() + 1);
    EXPECT_EQ(box->height() - lowest, bottomMargin);
}

// Runs a box function of the program with the real windows; the box found on screen is
// checked, then left through its first button.
void onScreen(const std::function<void()>& show, int bottomMargin)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        seen = box != nullptr;
        expectFixedFrame(box, bottomMargin);
        if (!box) return;
        if (auto* b = box->findChild<QPushButton*>()) b->click();
    });
    show();
    EXPECT_TRUE(seen);
}

TEST(MarcoDeCaja, EveryBoxHasADialogBorderAndNothingUnderItsButtons)
{
    kit::QtMessageService service;
    kit::MessageServiceGuard guard(service);
    const QString largo = QStringLiteral("Un título de caja mucho más largo que su texto, que la ensancha");
    const struct {
        const char* name;
        std::function<void()> show;
        int margin;
    } cases[] = {
        {"aviso", [] { MSGAVISO(QStringLiteral("Proceso terminado")); }, 10},
        {"sí o no", [] { MSGSINO(QStringLiteral("¿Continuar?")); }, 10},
        {"tres botones", [] { MSGSINOCANCELAR(QStringLiteral("¿Guardar los cambios?")); }, 10},
        {"varias líneas", [] { ERROR(QStringList{QStringLiteral("Primera"), QStringLiteral("Segunda"), QStringLiteral("Tercera")}); }, 10},
        {"texto con marcas", [] { MSGEXAVISO(QStringLiteral("<B>Atención</B>: sin datos")); }, 10},
        {"en líneas", [] { MSGEXTAVISO(QStringList{QStringLiteral("Uno"), QStringLiteral("Dos")}); }, 10},
        // The title widens the box before it is fixed.
        {"título largo", [&] { MSGSINO(QStringLiteral("¿Sí?"), largo); }, 10},
        {"pares", [] { MSGARRAY({{QStringLiteral("Ovejas:"), QStringLiteral("240")}}, QStringLiteral("Resumen")); }, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        onScreen(c.show, c.margin);
    }
}

TEST(MarcoDeCaja, TheNoticeHasADialogBorderToo)
{
    kit::QtMessageService service;
    kit::MessageServiceGuard guard(service);
    NoticeRef aviso = AVISO(QStringLiteral("Procesando datos"), QStringLiteral("Copia"));
    ASSERT_NE(aviso, nullptr);
    QWidget* w = aviso->widget();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    // The notice's bevel stands 14 pixels above its bottom.
    expectFixedFrame(w, 14);
    ARESTORE(aviso);
}

} // namespace
