// The pedigree tree: the ancestry of one animal drawn sideways on a landscape page.
#include "herdbook_fixture.h"

#include "kit/PageCanvas.h"
#include "reports/herdbook/FrmGenArbol.h"
#include "reports/herdbook/FrmGenLstDesc.h"

#include <QLineEdit>

using namespace herdbook_test;

namespace {

// What the page shows: the codes with their column and weight, and the lines.
struct Dibujo {
    struct Codigo {
        QString texto;
        int columna;
        bool negrita;
        double y, alto;
    };
    std::vector<Codigo> codigos;
    std::vector<QLineF> lineas;
};

// Columns of 20 mm from the left margin (15 mm) plus the report's margin (10 mm), in tenths of mm.
constexpr double kPrimera = 250, kAncho = 200, kEn = 66.67;

Dibujo dibujo(const kit::PageDoc& doc)
{
    Dibujo d;
    std::vector<QLineF> lineas;
    for (const kit::PageOp& op : doc.page(0)) {
        if (op.kind == kit::PageOp::Text && op.text.endsWith("  "))
            d.codigos.push_back({op.text.trimmed(), int(std::lround((op.rect.left() - kPrimera) / kAncho)) + 1,
                                 op.font.bold(), op.rect.top(), op.rect.height()});
        else if (op.kind == kit::PageOp::Line)
            lineas.push_back(op.line);
    }
    // The header's rules stand above the tree.
    const double arriba = d.codigos.empty() ? 0 : d.codigos.front().y;
    for (const QLineF& l : lineas)
        if (std::min(l.y1(), l.y2()) >= arriba - 0.01) d.lineas.push_back(l);
    return d;
}

class Tree : public HerdBookTest {
protected:
    // The run's page, and where the tree begins on it (below the header).
    std::shared_ptr<kit::PageDoc> corre(TFrmGenArbol& form)
    {
        const size_t antes = ui.previews.size();
        run(form, false);
        if (ui.previews.size() == antes) return nullptr;
        return ui.previews.back();
    }
};

TEST_F(Tree, SireLineAboveDamLineBelowWithConnectorsAndWeights)
{
    genealo("ABAB000001", "H", "", {{"Padre", "ABAB000010"}, {"Madre", "ABAB000020"}});
    genealo("ABAB000010", "M", "", {{"Padre", "ABAB000011"}, {"Madre", "ABAB000012"}});
    genealo("ABAB000011", "M");
    baja("ABAB000012", "H", "01/01/20");
    baja("ABAB000020", "H", "01/01/21", {{"Madre", "ABAB000022"}});
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenArbol>();
    form->oOveja->setText("ABAB000001");
    auto doc = corre(*form);
    ASSERT_TRUE(doc);
    EXPECT_GT(doc->paper.width(), doc->paper.height()) << "landscape";
    const Dibujo d = dibujo(*doc);
    struct Esperado {
        const char* codigo;
        int columna;
        bool negrita;
    } esperados[] = {{"ABAB000011", 3, true}, {"ABAB000010", 2, true}, {"ABAB000012", 3, false},
                     {"ABAB000001", 1, true}, {"ABAB000020", 2, false}, {"ABAB000022", 3, false}};
    ASSERT_EQ(d.codigos.size(), std::size(esperados));
    for (size_t i = 0; i < d.codigos.size(); ++i) {
        SCOPED_TRACE(esperados[i].codigo);
        EXPECT_EQ(d.codigos[i].texto, esperados[i].codigo);
        EXPECT_EQ(d.codigos[i].columna, esperados[i].columna);
        EXPECT_EQ(d.codigos[i].negrita, esperados[i].negrita);
    }
    // The segments, line by line: y and h of each line as drawn.
    auto y = [&](int linea) { return d.codigos[size_t(linea)].y; };
    const double h = d.codigos[0].alto;
    auto col = [](int c) { return kPrimera + (c - 1) * kAncho; };
    const std::vector<QLineF> esperadas = {
        // the sire: both parents
        {col(2), y(1) + h / 2, col(3) + kEn, y(1) + h / 2},
        {col(3) + kEn, y(1), col(3) + kEn, y(1) + h},
        // the sire's dam: the root's line of descent turns there
        {col(2) + kEn, y(2), col(2) + kEn, y(2) + h},
        // the root: both parents
        {col(1), y(3) + h / 2, col(2) + kEn, y(3) + h / 2},
        {col(2) + kEn, y(3), col(2) + kEn, y(3) + h},
        // the dam: only her dam, down from half height
        {col(2), y(4) + h / 2, col(3) + kEn, y(4) + h / 2},
        {col(3) + kEn, y(4) + h / 2, col(3) + kEn, y(4) + h},
    };
    ASSERT_EQ(d.lineas.size(), esperadas.size());
    for (size_t i = 0; i < esperadas.size(); ++i) {
        const QLineF a = d.lineas[i], b = esperadas[i];
        EXPECT_NEAR(a.x1(), b.x1(), 0.01) << i;
        EXPECT_NEAR(a.y1(), b.y1(), 0.01) << i;
        EXPECT_NEAR(a.x2(), b.x2(), 0.01) << i;
        EXPECT_NEAR(a.y2(), b.y2(), 0.01) << i;
    }
    // Behind every code an opaque box hides the lines.
    int cajas = 0;
    for (const kit::PageOp& op : doc->page(0))
        if (op.kind == kit::PageOp::Rect && op.brush.color() == Qt::white && op.brush.style() == Qt::SolidPattern) ++cajas;
    EXPECT_EQ(cajas, 6);
    const QString texto = pdfText(*form);
    EXPECT_TRUE(texto.contains("ASCENDENCIA DE LA HEMBRA ABAB000001")) << texto.toStdString();

    // The next job is portrait again.
    auto desc = open<TFrmGenLstDesc>();
    desc->oOveja->setText("ABAB000010");
    run(*desc, false);
    ASSERT_FALSE(ui.previews.empty());
    EXPECT_LT(ui.previews.back()->paper.width(), ui.previews.back()->paper.height());
}

TEST_F(Tree, ElevenGenerationsAtMost)
{
    // A line of 13 sires: the root and ten ancestors, the last without its connector.
    for (int i = 0; i < 13; ++i) {
        const std::string code = "ABAB0001" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        const std::string padre = "ABAB0001" + std::string(i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
        genealo(code, "M", "", {{"Padre", padre}});
    }
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenArbol>();
    form->oOveja->setText("ABAB000100");
    auto doc = corre(*form);
    ASSERT_TRUE(doc);
    const Dibujo d = dibujo(*doc);
    ASSERT_EQ(d.codigos.size(), 11u);
    EXPECT_EQ(d.codigos.front().texto, "ABAB000110");
    EXPECT_EQ(d.codigos.front().columna, 11);
    EXPECT_EQ(d.codigos.back().texto, "ABAB000100");
    // Ten connectors of two segments: the eleventh generation has none.
    EXPECT_EQ(d.lineas.size(), 20u);
    const QString texto = pdfText(*form);
    EXPECT_TRUE(texto.contains("ASCENDENCIA DEL MACHO ABAB000100"));
}

TEST_F(Tree, AuxiliaryAnimalAndUnknownCode)
{
    auxiliar("ABAB000050");
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenArbol>();
    form->oOveja->setText("ABAB000050");
    auto doc = corre(*form);
    ASSERT_TRUE(doc);
    const Dibujo d = dibujo(*doc);
    ASSERT_EQ(d.codigos.size(), 1u);
    EXPECT_TRUE(d.codigos[0].negrita);
    EXPECT_TRUE(d.lineas.empty());
    EXPECT_TRUE(pdfText(*form).contains("ASCENDENCIA DE LA HEMBRA ABAB000050"));

    // A code in no register: said, nothing printed, the focus kept in the field.
    type(form->oOveja, "ABAB000999");
    msgs.expectError("Código de oveja inexistente");
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->oOveja);
    msgs.expectError("Código de oveja inexistente");
    EXPECT_FALSE(corre(*form));
    EXPECT_TRUE(form->isVisible());
}

} // namespace
