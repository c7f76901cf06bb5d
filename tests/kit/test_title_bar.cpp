// Every form is shown at least as wide as its title needs in the title bar, however it is laid
// out, and again when its title grows on screen.

#include "kit/Form.h"
#include "kit/TitleBar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kLargo = QStringLiteral("Imprimir Altas y Bajas de animales por lotes de la explotación");

int boldAdvance(const QWidget& w, const QString& text)
{
    QFont f = w.font();
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(text);
}

TEST(TitleBar, TheWidthHoldsTheBoldTitleAndTheBarsButtons)
{
    QWidget w;
    w.setWindowTitle(QStringLiteral("Alimentos suministrados"));
    const int corto = kit::titleWidth(w);
    EXPECT_GE(corto, boldAdvance(w, w.windowTitle()) + kit::kTitleBarRoom);
    w.setWindowTitle(kLargo);
    EXPECT_GT(kit::titleWidth(w), corto);
    w.setWindowTitle(QStringLiteral("  "));
    EXPECT_EQ(kit::titleWidth(w), 0);
}

// How the forms of the program are built: by a layout, by hand at a fixed size, and by a layout
// that fixes the window at its own size.
struct Hechura {
    const char* name;
    std::function<void(kit::TForm&)> build;
    bool fixed;  // the form keeps one width
};

const Hechura kHechuras[] = {
    {"layout",
     [](kit::TForm& f) {
         auto* l = new QVBoxLayout(&f);
         l->addWidget(new QLabel(QStringLiteral("Fecha:"), &f));
     },
     false},
    {"by hand, fixed size",
     [](kit::TForm& f) {
         auto* b = new QPushButton(QStringLiteral("&Aceptar"), &f);
         b->setObjectName(QStringLiteral("oAceptar"));
         b->setGeometry(10, 10, 80, 25);
         f.setFixedSize(120, 50);
     },
     true},
    {"layout of fixed size",
     [](kit::TForm& f) {
         auto* l = new QVBoxLayout(&f);
         l->addWidget(new QLabel(QStringLiteral("Fecha:"), &f));
         l->setSizeConstraint(QLayout::SetFixedSize);
     },
     true},
};

class TitleFit : public ::testing::TestWithParam<Hechura> {};

TEST_P(TitleFit, ShownWideEnoughAndStaysSo)
{
    kit::TForm form;
    form.setWindowTitle(QStringLiteral("Altas y bajas de animales"));
    GetParam().build(form);
    form.show();
    QCoreApplication::processEvents();
    const int need = kit::titleWidth(form);
    ASSERT_GT(need, 200);
    EXPECT_GE(form.width(), need);
    EXPECT_GE(form.minimumWidth(), need) << "the user could make it narrower than its title";
    EXPECT_EQ(form.minimumWidth() == form.maximumWidth(), GetParam().fixed);

    // A longer title on screen widens it again; the layout laid out again keeps the width.
    form.setWindowTitle(kLargo);
    QCoreApplication::processEvents();
    if (form.layout()) {
        form.layout()->invalidate();
        form.layout()->activate();
    }
    EXPECT_GE(form.width(), kit::titleWidth(form));
}

INSTANTIATE_TEST_SUITE_P(Hechuras, TitleFit, ::testing::ValuesIn(kHechuras),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// A form laid out by hand keeps its content in the middle of the wider window.
TEST(TitleBar, AHandLaidFormsContentMovesToTheMiddle)
{
    kit::TForm form;
    form.setWindowTitle(kLargo);
    auto* b = new QPushButton(QStringLiteral("&Aceptar"), &form);
    b->setGeometry(20, 10, 80, 25);
    form.setFixedSize(120, 50);
    form.show();
    QCoreApplication::processEvents();
    ASSERT_GT(form.width(), 120);
    EXPECT_EQ(b->x() - 20, (form.width() - 120) / 2);
}

// A form wide enough is left as it is; a form shown inside another window has no title bar.
TEST(TitleBar, WideEnoughFormsAndFormsInsideAnotherAreLeftAlone)
{
    kit::TForm ancho;
    ancho.setWindowTitle(QStringLiteral("Avisos"));
    ancho.setFixedSize(600, 100);
    ancho.show();
    EXPECT_EQ(ancho.width(), 600);

    QWidget window;
    window.resize(400, 300);
    auto* dentro = new kit::TForm(&window);
    dentro->setWindowFlags(Qt::Widget);
    dentro->setWindowTitle(kLargo);
    dentro->setGeometry(0, 0, 100, 100);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dentro->width(), 100);
}

} // namespace
