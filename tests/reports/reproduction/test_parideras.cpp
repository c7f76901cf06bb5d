// "Próximas parideras": the lambing seasons to come from each flock's insemination sessions,
// and in the detailed list the inseminated ewes that pass the genetic filters.
#include "../report_fixture.h"
#include "../../common/append_record.h"

#include "reports/reproduction/FrmLstServerParideras.h"

#include <QComboBox>

using namespace report_test;

namespace {

// Server mode with the association's tables under srv/ and a covering file. Four ewes of AB and
// two of CD are served in March 2023, giving known sessions, valuations, defects and Maedi
// results.
class ComingLambings : public ReportTest {
protected:
    // The dialog's default dates come from this day: 10/07/23 to 25/07/23.
    kit::FixedToday today{xbase::Date::fromYmd(2023, 7, 10)};
    void SetUp() override
    {
        ReportTest::SetUp();
        serverMode();
        makeCatalogTable("cubricio.dat", "cubricio.ind", "CUB", ESTRUCTURA("CUB"));
        makeCatalogTable("srv/Genealo.dbf", "srv/Genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable("srv/Fundacio.dbf", "srv/Fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        makeCatalogTable("srv/Bajas.dbf", "srv/Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
        makeCatalogTable("srv/VgLeche.dat", "srv/VgLeche.ind", "VGLECHE", ESTRUCTURAASOCIACION("VGLECHE"));
        makeCatalogTable("srv/VgCarne.dat", "srv/VgCarne.ind", "VGCARNE", ESTRUCTURAASOCIACION("VGCARNE"));
        makeCatalogTable("srv/Maedi.dat", "srv/Maedi.ind", "MAEDI", ESTRUCTURAASOCIACION("MAEDI"));
        makeCatalogTable("srv/Ubres.dat", "srv/Ubres.ind", "UBRES", ESTRUCTURAASOCIACION("UBRES"));
        // The farm's own tables of the same names, empty, as the launcher makes them.
        for (const char* key : {"GENEALO", "AUXILIAR", "BAJAS", "VGLECHE", "VGCARNE", "MAEDI", "UBRES"}) {
            const TFileDat f = FILEDAT(key);
            // The farm's own tables are created under their lowercased file names.
            makeCatalogTable(QString::fromStdString(f.GetFileDat()).toLower().toStdString().c_str(),
                             QString::fromStdString(f.GetFileInd()).toLower().toStdString().c_str(), key,
                             ESTRUCTURAASOCIACION(key));
        }
        // The points value of 69 is what TextoDefecto turns into "Aplomos def." in ABAB000001's
        // row.
        appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", "ABAB000001"}, {"Sexo", "H"}, {"Puntos", "69"}, {"Filovi", "01/01/22"}});
        appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", "ABAB000002"}, {"Sexo", "H"}});
        // Because ABAB000003 is found among the leavers, its row shows "BAJA".
        appendRecord("srv/Bajas.dbf", "srv/Bajas.ind", {{"Identific", "ABAB000003"}, {"Sexo", "H"}, {"Puntos", "80"}});
        // The sire is registered under his code of another flock.
        appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", "ABCD009001"}, {"Sexo", "M"}});
        // Milk values. The last column expected in the detailed list is the mean of the ewe's
        // value and the sire's, with no sire counting as 0. For example, (120 + 100) / 2 = 110,
        // (90 + 100) / 2 = 95 and 50 / 2 = 25.
        vg("ABAB000001", "120", "2");
        vg("ABAB000002", "50", "0");
        vg("ABAB000003", "90", "1");
        vg("ABCD009001", "100", "0");
        // Only ABAB000002 has a Maedi record, so Maedi choice 1 keeps it alone and choice 2 keeps
        // the other two.
        appendRecord("srv/Maedi.dat", "srv/Maedi.ind", {{"Identific", "ABAB000002"}, {"Anno", "2022"}});
        // Udder scores out of range: a linear defect.
        for (const char* code : {"ABAB000001", "ABAB000003"})
            appendRecord("srv/Ubres.dat", "srv/Ubres.ind", {{"Identific", code}, {"ProfUbre", "1"}, {"Insercion", "5"}});
        // These coverings give three sessions in the window: AB on 01/03/23 (two ewes), AB on
        // 08/03/23, and CD on 02/03/23.
        covering("ABAB000001", "CDCD009001", "01/03/23", "I");
        covering("ABAB000002", "", "01/03/23", "I");
        covering("ABAB000003", "CDCD009001", "08/03/23", "C");
        covering("ABAB000004", "ABAB009002", "05/03/23", "M");   // natural mating: no session
        covering("CDCD000001", "", "02/03/23", "I");
        covering("CDCD000002", "", "20/03/23", "I");             // out of the window
    }
    static void vg(const char* code, const char* global, const char* estrellas)
    {
        appendRecord("srv/VgLeche.dat", "srv/VgLeche.ind",
                     {{"Identific", code}, {"Fecha", "01/01/23"}, {"Global", global}, {"EstrellasR", estrellas},
                      {"Partos", "3"}, {"Precision", "80"}});
    }
    static void covering(const char* madre, const char* padre, const char* fecha, const char* tipo)
    {
        appendRecord("cubricio.dat", "cubricio.ind", {{"Madre", madre}, {"Padre", padre}, {"Fecha", fecha}, {"Tipo", tipo}});
    }
};

TEST_F(ComingLambings, SessionsOfEveryFlock)
{
    auto form = open<TFrmLstServerParideras>();
    EXPECT_EQ(form->oDesde->text(), "10/07/23");
    EXPECT_EQ(form->oHasta->text(), "25/07/23");
    const QString text = pdfText(*form);
    const QStringList lines = text.split('\n');
    EXPECT_TRUE(text.contains("ZOLTA")) << text.toStdString();
    EXPECT_TRUE(lines.contains("Ganadería Inseminación Inicio P. Final P."));
    // The expected season starts 137 days and ends 155 days after the insemination. For example,
    // 01/03/23 gives 16/07/23 to 03/08/23. For the 20/03/23 session that start would be 04/08/23,
    // past the window.
    EXPECT_TRUE(lines.contains("AB 01/03/23 16/07/23 03/08/23"));
    EXPECT_TRUE(lines.contains("AB 08/03/23 23/07/23 10/08/23"));
    EXPECT_TRUE(lines.contains("CD 02/03/23 17/07/23 04/08/23"));
    // Exactly three session rows, one per session.
    EXPECT_EQ(lines.filter(QRegularExpression("^(AB|CD) \\d")).size(), 3);
}

TEST_F(ComingLambings, DetailedListOfAFlockWithItsFilters)
{
    auto form = open<TFrmLstServerParideras>();
    // Typing the flock and pressing Tab selects flock AB. oTipo index 1 is the detailed list.
    type(form->oGanaderia, "AB");
    key(Qt::Key_Tab);
    form->oTipo->setCurrentIndex(1);
    QString text = pdfText(*form);
    QStringList lines = text.split('\n');
    // Two sessions: two pages, each numbered from 1.
    EXPECT_EQ(text.count("Página:"), 2) << text.toStdString();
    EXPECT_EQ(text.count("Página: 1"), 2);
    // The defect text a little too wide for its column whole in it, in a smaller size.
    EXPECT_EQ(lineWith(lines, "ABAB000001"), "AB 01/03/23 16/07/23 03/08/23 ABAB000001 F ** 120,00 Aplomos def. y Defecto lineal 110,00")
        << text.toStdString();
    // A session's second ewe is printed without the session's columns.
    EXPECT_EQ(lineWith(lines, "ABAB000002"), "ABAB000002 50,00 Maedi 25,00");
    EXPECT_EQ(lineWith(lines, "ABAB000003"), "AB 08/03/23 23/07/23 10/08/23 ABAB000003 * BAJA 90,00 Defecto lineal 95,00");
    // One total per session: two ewes on 01/03/23 and one on 08/03/23.
    EXPECT_EQ(lines.filter("Total: ").join('|'), "Total: 2 Ovejas|Total: 1 Ovejas");

    struct Case {
        QLineEdit* QLineEdit_;
        const char* value;
        int maedi;
        QStringList ewes;
    } cases[] = {
        {form->oEstrellas, "2", 0, {"ABAB000001"}},
        {form->oVgLeche, "60", 0, {"ABAB000001", "ABAB000003"}},
        {form->oMinCordero, "100", 0, {"ABAB000001"}},
        {nullptr, "", 1, {"ABAB000002"}},
        {nullptr, "", 2, {"ABAB000001", "ABAB000003"}},
    };
    // Each case first resets the three numeric filters to 0, so only its own filter acts. A lamb
    // minimum of 100 keeps only ABAB000001 (110). ABAB000003 gives 95 and ABAB000002 gives 25.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        for (QLineEdit* e : {form->oEstrellas, form->oVgLeche, form->oMinCordero}) e->setText("0");
        if (c.QLineEdit_) c.QLineEdit_->setText(c.value);
        form->oMaedi->setCurrentIndex(c.maedi);
        text = pdfText(*form);
        QStringList ewes;
        for (const QString& l : text.split('\n'))
            if (const auto m = QRegularExpression("ABAB00000\\d").match(l); m.hasMatch()) ewes << m.captured();
        EXPECT_EQ(ewes, c.ewes) << text.toStdString();
    }
}

// With the official ear tags shown the ewes are listed by their health ear tag (their code when
// they have none) under the short flock title.
TEST_F(ComingLambings, TheDetailedListWithTheOfficialEarTags)
{
    kit::AppData().set(QStringLiteral("lShowCrotal"), true);
    appendRecord("saneadas.dat", "saneadas.ind", {{"Identific", "ABAB000001"}, {"CodSana", "ES 0100 0001"}});
    auto form = open<TFrmLstServerParideras>();
    type(form->oGanaderia, "AB");
    key(Qt::Key_Tab);
    form->oTipo->setCurrentIndex(1);
    const QString text = pdfText(*form);
    const QStringList lines = text.split('\n');
    // The setting is cleared once the text has been produced.
    kit::AppData().set(QStringLiteral("lShowCrotal"), QVariant());
    EXPECT_EQ(lineWith(lines, "Insemin.").section(u' ', 0, 1), "G. Insemin.") << text.toStdString();
    // The tag is printed without its spaces, and the ewe's own code no longer appears.
    EXPECT_TRUE(lineWith(lines, "ES01000001").startsWith("AB 01/03/23 16/07/23 03/08/23 ES01000001 F **")) << text.toStdString();
    EXPECT_TRUE(lineWith(lines, "ABAB000001").isEmpty());
    // ABAB000002 has no tag, so its code is printed.
    EXPECT_EQ(lineWith(lines, "ABAB000002"), "ABAB000002 50,00 Maedi 25,00");
}

TEST_F(ComingLambings, CriteriaAndDefectTexts)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmLstServerParideras>();
    form->oEstrellas->setText("4");
    msgs.expectError("Número de estrellas incorrecto, máximo 3");
    // run(*form, false) runs the report, and each scripted error must be raised by the value set
    // just before.
    run(*form, false);
    form->oEstrellas->setText("0");
    form->oDesde->setText("");
    msgs.expectError("Ha de indicar de la fecha de inicio de la paridera");
    run(*form, false);
    form->oDesde->setText("01/01/24");
    form->oHasta->setText("05/01/24");
    // A window with no season in it prints nothing and ends on kNoExistenDatos.
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors.value(ui.errors.size() - 1), reports::kNoExistenDatos);

    struct Case {
        int puntos;
        bool lineal;
        QString texto;
    } textos[] = {
        {69, true, "Aplomos def. y Defecto lineal"}, {69, false, "Aplomos def."}, {-1, true, "Belfa y Defecto lineal"},
        {0, true, "Defecto lineal"},                 {80, false, ""},             {72, true, "Defecto lineal"},
    };
    // TextoDefecto maps 69 points to "Aplomos def." and −1 to "Belfa". 0, 72 and 80 give no text
    // of their own. A linear defect adds "Defecto lineal", joined by " y " when both apply.
    for (const Case& c : textos) EXPECT_EQ(TFrmLstServerParideras::TextoDefecto(c.puntos, c.lineal), c.texto) << c.puntos;
}

} // namespace
