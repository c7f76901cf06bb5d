// The identification lists: codes with transponders, animals without transponder or ear tag,
// animals with several transponders, and the sanitation list.
#include "herdbook_fixture.h"

#include "common/Codigos.h"
#include "kit/Settings.h"
#include "reports/herdbook/FrmGenBol.h"

#include <QComboBox>

using namespace herdbook_test;
using report_test::lineWith;

namespace {

// Every test starts with an empty equivale table; other registers come from HerdBookTest's
// helpers.
class Identification : public HerdBookTest {
protected:
    void SetUp() override
    {
        HerdBookTest::SetUp();
        makeCatalogTable("equivale.dat", "equivale.ind", "EQUIVALE", ESTRUCTURAASOCIACION("EQUIVALE"));
    }
    void TearDown() override
    {
        // Resets ShowPrnExcel so the dialog mode set by one test does not change how launchers
        // behave in the next.
        SAVECNFPRG(QStringLiteral("ShowPrnExcel"), QString());
        HerdBookTest::TearDown();
    }
    // Links an animal code to its sanitation tag in saneadas.
    static void sana(const std::string& code, const std::string& crotal)
    {
        appendRecord("saneadas.dat", "saneadas.ind", {{"Identific", code}, {"CodSana", crotal}});
    }
    // Adds one extra transponder for a code; a code may have several rows.
    static void equivale(const std::string& code, const std::string& bolo)
    {
        appendRecord("equivale.dat", "equivale.ind", {{"Identific", code}, {"Bolo", bolo}});
    }
    // The animal codes of the report's lines, in order.
    static QStringList codes(const QStringList& pdf, int column = 0)
    {
        QStringList out;
        for (const QString& l : pdf) {
            const QString word = l.section(' ', column, column);
            if (word.size() == 10 && (word.startsWith("AB") || word.startsWith("CD"))) out << word;
        }
        return out;
    }
};

TEST_F(Identification, TransponderListInItsThreeOrders)
{
    // Transponders are numbered against the codes so the three orders give three different
    // sequences.
    genealo("ABAB000003", "H", "01/02/21", {{"Bolo", "7240981000000001"}});
    auxiliar("ABAB000001", {{"Bolo", "7240981000000003"}, {"FechaI", "05/05/19"}});
    genealo("ABAB000002", "M", "01/02/20", {{"Bolo", "7240981000000002"}});
    genealo("ABAB000004", "H", "01/02/20");               // no transponder
    genealo("CDCD000005", "H", "01/02/20", {{"Bolo", "7240981000000009"}});  // another flock
    sana("ABAB000002", "ES01");
    sana("ABAB000003", "ES02");
    sana("ABAB000001", "ES03");
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenBolLst>();
    const struct {
        int orden;
        QStringList codigos;
    } cases[] = {
        {0, {"ABAB000001", "ABAB000002", "ABAB000003"}},
        {1, {"ABAB000003", "ABAB000002", "ABAB000001"}},
        {2, {"ABAB000002", "ABAB000003", "ABAB000001"}},
    };
    for (const auto& c : cases) {
        form->oOrden->setCurrentIndex(c.orden);
        const QStringList pdf = lines(*form);
        EXPECT_EQ(codes(pdf, 2), c.codigos) << c.orden << "\n" << pdf.join('\n').toStdString();
        // Register letter G marks genealogy and A auxiliary; the auxiliary animal shows its entry
        // date where others show birth.
        EXPECT_EQ(lineWith(pdf, "ABAB000002"), "724098 1000000002 ABAB000002 ES01 Macho G 01/02/20");
        EXPECT_EQ(lineWith(pdf, "ABAB000001"), "724098 1000000003 ABAB000001 ES03 Hembra A 05/05/19");
        // The total is matched against TOTALLSTOVEJAS's text with its spaces collapsed.
        EXPECT_FALSE(lineWith(pdf, TOTALLSTOVEJAS(1, 2).simplified()).isEmpty()) << pdf.join('\n').toStdString();
    }
    // One sorting notice per run, three runs.
    EXPECT_EQ(msgs.texts("AVISO"), (QStringList{"Ordenando ovejas", "Ordenando ovejas", "Ordenando ovejas"}));
    // The three runs leave no temporary files behind.
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
}

TEST_F(Identification, HoldingColumnOrHoldingLine)
{
    const std::string norte = "ES000000000001", sur = "ES000000000002";
    genealo("ABAB000001", "H", "01/02/20", {{"Bolo", "7240981000000001"}, {"Cea", norte}});
    genealo("ABAB000002", "H", "01/02/20", {{"Bolo", "7240981000000002"}, {"Cea", sur}});
    appendRecord("ceas.dat", "ceas.ind", {{"Sigla", "AB"}, {"Cea", norte}, {"Nombre", "GRANJA NORTE"}});
    // aCeas fills the holding combo; index 1 below selects its first entry, the north holding.
    kit::AppData().set(QStringLiteral("aCeas"), QStringList{QString::fromStdString(norte), QString::fromStdString(sur)});
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenBolLst>();
    // Showing the holding puts its code at the end of each line under a C.E.A. header.
    form->oMostrarCea->setCurrentIndex(1);
    QStringList pdf = lines(*form);
    EXPECT_TRUE(lineWith(pdf, "ABAB000002").endsWith(" ES000000000002")) << pdf.join('\n').toStdString();
    EXPECT_FALSE(lineWith(pdf, "C.E.A.").isEmpty());

    // Filtering by one holding drops the column and names the holding once in a heading, with its
    // name from ceas.dat.
    form->oCea->setCurrentIndex(1);
    pdf = lines(*form);
    EXPECT_EQ(codes(pdf, 2), QStringList{"ABAB000001"}) << pdf.join('\n').toStdString();
    EXPECT_EQ(lineWith(pdf, "ABAB000001"), "724098 1000000001 ABAB000001 Hembra G 01/02/20");
    EXPECT_TRUE(lineWith(pdf, "C.E.A.").isEmpty()) << pdf.join('\n').toStdString();
    EXPECT_FALSE(lineWith(pdf, "Con C.E.A: ES000000000001 GRANJA NORTE").isEmpty()) << pdf.join('\n').toStdString();
}

TEST_F(Identification, WithoutTransponderAndWithoutEarTagRunAtOnce)
{
    genealo("ABAB000001", "M", "01/02/20");                                      // neither
    genealo("ABAB000002", "H", "02/02/20", {{"Bolo", "7240981000000002"}});     // transponder only
    sana("ABAB000003", "ES03");
    genealo("ABAB000003", "H", "03/02/20");                                      // ear tag only
    genealo("ABAB000004", "H", "04/02/20");
    // The treatment record marks ABAB000004 as dead, which keeps it out of both lists.
    tratamiento("ABAB000004", "MUERTE SUBITA");                                   // dead: in neither list
    auxiliar("CDCD000005", {{"FechaI", "05/05/19"}});                            // the auxiliary register is the flock's
    otra("ABAB000006", "H", "06/02/20");
    otra("ABAB000007", "H", "07/02/20", {{"FechaBaja", "01/01/24"}});
    otra("ABAB000008", "H", "08/02/20", {{"Bolo", "7240981000000008"}, {"CodSana", "ES08"}});
    genealo("CDCD000009", "H", "01/02/20");                                      // another flock
    // lCruce brings the non-registered ewes in; ABAB000007 stays out by its cull date and
    // ABAB000008 by having both identifiers.
    kit::AppData().set(QStringLiteral("lCruce"), true);
    const struct {
        void (*launcher)(QWidget*);
        QStringList lineas;
        QString total;
    } cases[] = {
        {MNUGENBOLSIN,
         {"CDCD000005 Hembra Auxiliar 05/05/19", "ABAB000001 Macho Genealogías 01/02/20",
          "ABAB000003 Hembra Genealogías 03/02/20", "ABAB000006 Hembra No inscritas 06/02/20"},
         TOTALLSTOVEJAS(1, 3).simplified()},
        {MNUGENBOLSINCROTAL,
         {"ABAB000001 Macho Genealogías 01/02/20", "ABAB000002 724098 1000000002 Hembra Genealogías 02/02/20",
          "ABAB000006 Hembra No inscritas 06/02/20"},
         "3 ovejas sin crotal"},
    };
    for (const auto& c : cases) {
        kit::ScriptedMessages msgs;
        // Without ShowPrnExcel each launcher runs straight to exactly one preview.
        const size_t before = ui.previews.size();
        c.launcher(nullptr);
        ASSERT_EQ(ui.previews.size(), before + 1);
        const QString pdf = previewText(ui.previews.size() - 1);
        QStringList rows;
        for (const QString& l : pdf.split('\n'))
            if (codes({l}).size() == 1) rows << l;
        EXPECT_EQ(rows, c.lineas) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(c.total)) << pdf.toStdString();
    }
}

TEST_F(Identification, WithoutTransponderShowsItsDialogWithTheReportButtons)
{
    // With ShowPrnExcel set, the same launchers open their dialogs instead of previewing.
    ASSERT_TRUE(SAVECNFPRG(QStringLiteral("ShowPrnExcel"), QStringLiteral("1")));
    kit::ScriptedMessages msgs;
    using Launcher = void (*)(QWidget*);
    const std::pair<Launcher, QString> launchers[] = {{MNUGENBOLSIN, "TFrmGenBolSin"}, {MNUGENBOLSINCROTAL, "TFrmGenBolSinCrotal"}};
    for (const auto& [launcher, name] : launchers) {
        launcher(nullptr);
        EXPECT_TRUE(ui.previews.empty());
        ASSERT_TRUE(EXISTEFORM(name)) << name.toStdString();
        auto* form = qobject_cast<reports::ReportDialog*>(GETFORM(name));
        ASSERT_TRUE(form);
        // No animals are seeded, so each run errors out with its own message.
        EXPECT_TRUE(pdfText(*form).isEmpty());
        // Closed and deleted before the next launcher, so the next dialog is not already open.
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(ui.errors, (QStringList{"No hay ovejas sin transponder", "No hay ovejas sin crotal"}));
}

TEST_F(Identification, DuplicatedTransponders)
{
    genealo("ABAB000001", "H", "", {{"Bolo", "7240981000000001"}});
    // Repeating the animal's own transponder in equivale still counts as one, so ABAB000001 is
    // never listed.
    equivale("ABAB000001", "7240981000000001");     // the same one again: one transponder
    genealo("ABAB000002", "H", "", {{"Bolo", "7240981000000002"}});
    equivale("ABAB000002", "7240981000000022");
    auxiliar("ABAB000003", {{"Bolo", "7240981000000003"}});
    // Five transponders wrap: three on the code's line, the other two on a continuation line
    // without a code.
    for (const char* b : {"7240981000000031", "7240981000000032", "7240981000000033", "7240981000000034"}) equivale("ABAB000003", b);
    baja("CDCD000004", "H", "01/01/23", {{"Bolo", "7240981000000004"}});
    equivale("CDCD000004", "7240981000000044");
    equivale("ABAB000005", "7240981000000051");   // in no register
    equivale("ABAB000005", "7240981000000052");
    // Listed, since two distinct equivale transponders count even without one of its own.
    genealo("ABAB000006", "H");                    // two in equivale, none of its own
    equivale("ABAB000006", "7240981000000061");
    equivale("ABAB000006", "7240981000000062");
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenBolDupl>();
    const struct {
        int incluirBajas;
        QStringList lineas;
        QString total;
    } cases[] = {
        {1,
         {"ABAB000002 724098 1000000002 724098 1000000022",
          "ABAB000003 724098 1000000003 724098 1000000031 724098 1000000032",
          "724098 1000000033 724098 1000000034",
          "ABAB000006 724098 1000000061 724098 1000000062"},
         "3 ovejas con más de un transponder"},
        {0,
         {"ABAB000002 724098 1000000002 724098 1000000022",
          "ABAB000003 724098 1000000003 724098 1000000031 724098 1000000032",
          "724098 1000000033 724098 1000000034",
          "ABAB000006 724098 1000000061 724098 1000000062",
          "CDCD000004 724098 1000000004 724098 1000000044"},
         "4 ovejas con más de un transponder"},
    };
    for (const auto& c : cases) {
        // Index 1 leaves the culls out; index 0 adds the culled CDCD000004, raising the total from
        // 3 to 4.
        form->oBajas->setCurrentIndex(c.incluirBajas);
        const QStringList pdf = lines(*form);
        QStringList rows;
        for (const QString& l : pdf)
            if (l.startsWith("AB") || l.startsWith("CD") || l.startsWith("724098")) rows << l;
        EXPECT_EQ(rows, c.lineas) << pdf.join('\n').toStdString();
        EXPECT_FALSE(lineWith(pdf, c.total).isEmpty()) << pdf.join('\n').toStdString();
    }
    EXPECT_EQ(msgs.texts("AVISO").value(0), "Ordenando datos");
}

TEST_F(Identification, SanitationListWithAndWithoutNonRegisteredEwes)
{
    genealo("ABAB000001", "H", "", {{"Bolo", "7240981000000003"}});
    sana("ABAB000001", "ES 0000 0002");
    auxiliar("ABAB000002", {{"Bolo", "7240981000000001"}});  // its own transponder
    sana("ABAB000002", "ES 0000 0003");
    sana("ABAB000009", "ES 0000 0009");                        // in no register
    sana("CDCD000001", "ES 0000 0001");                        // another flock
    genealo("CDCD000001", "H", "", {{"Bolo", "7240981000000000"}});
    otra("ABAB000005", "H", "", {{"Bolo", "7240981000000002"}, {"CodSana", "ES 0000 0001"}});
    otra("ABAB000006", "H", "", {{"Bolo", "7240981000000000"}, {"FechaBaja", "01/01/24"}});
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenBolSan>();
    const struct {
        bool cruce;
        int orden;
        QStringList codigos;
    } cases[] = {
        {false, 0, {"ABAB000001", "ABAB000002"}},
        {false, 1, {"ABAB000001", "ABAB000002"}},
        {false, 2, {"ABAB000002", "ABAB000001"}},
        {true, 0, {"ABAB000001", "ABAB000002", "ABAB000005"}},
        {true, 1, {"ABAB000005", "ABAB000001", "ABAB000002"}},
        {true, 2, {"ABAB000002", "ABAB000005", "ABAB000001"}},
    };
    for (const auto& c : cases) {
        kit::AppData().set(QStringLiteral("lCruce"), c.cruce);
        form->oOrden->setCurrentIndex(c.orden);
        const QStringList pdf = lines(*form);
        EXPECT_EQ(codes(pdf, 2), c.codigos) << c.cruce << c.orden << "\n" << pdf.join('\n').toStdString();
        // The tag prints with its spaces removed, after the auxiliary animal's own transponder.
        EXPECT_EQ(lineWith(pdf, "ABAB000002"), "724098 1000000001 ABAB000002 ES00000003");
        EXPECT_FALSE(lineWith(pdf, QString::number(c.codigos.size()) + " ovejas").isEmpty());
    }
}

} // namespace
