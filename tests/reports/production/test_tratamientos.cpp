// The treatments listing: the treatment, date, animal, Maedi and holding filters, the compact,
// summarised and detailed forms with the sex column, the four orders, the server editions'
// flock and holdings, and the temporary orders it keeps.
#include "../herdbook/herdbook_fixture.h"

#include "reports/production/FrmLstTrat.h"
#include "shell/ShellUtils.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

using namespace report_test;
using herdbook_test::HerdBookTest;

namespace {

// The animal codes of a report's lines (those that begin with one: not the header's), in order.
QStringList codes(const QString& text)
{
    QStringList out;
    // Four capitals and six digits as a whole word, the shape of every code in these tests.
    static const QRegularExpression code(QStringLiteral("\\b[A-Z]{4}\\d{6}\\b"));
    for (const QString& line : text.split(u'\n'))
        if (const auto first = code.match(line); first.hasMatch() && first.capturedStart() == 0)
            for (auto it = code.globalMatch(line); it.hasNext();) out << it.next().captured();
    return out;
}

class Treatments : public HerdBookTest {
protected:
    void SetUp() override
    {
        HerdBookTest::SetUp();
        QDir().mkpath(path("DATOS"));
        QFile tablas(path("DATOS/TABLAS.TXT"));
        ASSERT_TRUE(tablas.open(QIODevice::WriteOnly));
        // These are the treatment choices in the list. Each is written in table T500's line format
        // with a CRLF ending.
        for (const char* t : {"VACUNADA", "MUERTE", "DESPARASITACION INTERNA", "PREÑADA", "ESPONJA"})
            tablas.write(("[T500|01|" + GETTEXTO(QString::fromUtf8(t)) + "]\r\n").c_str());
        tablas.close();
        // The registered ewe has a holding, a transponder and, further down, an official ear tag
        // and a Maedi record.
        genealo("ABAB000001", "H", "", {{"Cea", "ES370000000001"}, {"Bolo", "0724080000000001"}});
        // The male has a holding but no ear tag.
        genealo("ABAB000002", "M", "", {{"Cea", "ES370000000002"}});
        // The auxiliary animal shares the first holding, which the holding filter relies on.
        auxiliar("ABAB000003", {{"Cea", "ES370000000001"}});
        // The leaving record has no sex, which tests the female default.
        baja("ABAB000004", "", "01/05/24");
        // The non-registered ewe is marked Maedi S, and her health code becomes her ear tag.
        otra("ABAB000005", "H", "", {{"Maedi", "S"}, {"CodSana", "12345"}, {"Bolo", "0724080000000005"}});
        // Known only under the prefix of another flock.
        genealo("CDCD000007", "M", "", {{"Cea", "ES240000000007"}, {"Bolo", "0724080000000007"}});
        // Official ear tags are stored with spaces, and they print compacted, as ES0240000007.
        appendRecord("saneadas.dat", "saneadas.ind", {{"Identific", "CDCD000007"}, {"CodSana", "ES 024 0000007"}});
        appendRecord("saneadas.dat", "saneadas.ind", {{"Identific", "ABAB000001"}, {"CodSana", "ES 037 0000001"}});
        appendRecord("maedi.dat", "maedi.ind", {{"Identific", "ABAB000001"}, {"Anno", "2023"}, {"Maedi", "N"}});
        kit::AppData().set("lCruce", true);
        // These holdings fill the holding list in the single-flock edition.
        kit::AppData().set("aCeas", QStringList{"ES370000000001", "ES370000000002"});
    }
    static void trat(const std::string& code, const std::string& fecha, const std::string& texto)
    {
        appendRecord("tratamie.dat", "tratamie.ind", {{"Ident", code}, {"Fecha", fecha}, {"Tratamien", texto}});
    }
    // A treatment chosen from the list, as the user picks it.
    static void elige(TFrmLstTrat& f, const QString& texto) { f.oTratamiento->setCurrentText(texto); }
    kit::FixedToday today{kit::textToDate("14/06/24")};
};

// Choosing MUERTE also matches other death wordings in any case, but not other treatments. Only
// then is the sex column shown and counted in the total.
TEST_F(Treatments, DeathsShowTheSexAndCountIt)
{
    kit::ScriptedMessages msgs;
    trat("ABAB000001", "01/03/24", "MUERTE");
    // A different wording and a male, so the total splits the count by sex.
    trat("ABAB000002", "02/03/24", "MUERTO");
    trat("ABAB000004", "03/03/24", "Muerta");
    trat("ABAB000003", "04/03/24", "VACUNADA");
    auto f = open<TFrmLstTrat>();
    elige(*f, "MUERTE");
    const QStringList lines = this->lines(*f);
    EXPECT_EQ(codes(lines.join('\n')), (QStringList{"ABAB000001", "ABAB000002", "ABAB000004"}));
    EXPECT_EQ(lineWith(lines, "Oveja"), "Oveja Fecha Sexo Tratamiento");
    EXPECT_EQ(lineWith(lines, "ABAB000002"), "ABAB000002 02/03/24 Macho MUERTO");
    // A leaving with neither sex nor birth type counts as a female.
    EXPECT_EQ(lineWith(lines, "ABAB000004"), "ABAB000004 03/03/24 Hembra Muerta");
    EXPECT_EQ(lineWith(lines, "Número total"), "Número total de tratamientos 3. 1 Macho y 2 Hembras");
    EXPECT_FALSE(lineWith(lines, "Con tratamiento MUERTE").isEmpty());
}

TEST_F(Treatments, OneDateOneTreatmentSummarisedIsCodesOnly)
{
    kit::ScriptedMessages msgs;
    // Seven animals treated on the one date, plus one treated the next day, which the date range
    // excludes.
    for (int i = 11; i <= 17; ++i) trat("ABAB0000" + std::to_string(i), "10/03/24", "VACUNADA");
    trat("ABAB000001", "11/03/24", "VACUNADA");
    auto f = open<TFrmLstTrat>();
    elige(*f, "VACUNADA");
    f->oDesde->setText("10/03/24");
    f->oHasta->setText("10/03/24");
    QStringList lines = this->lines(*f);
    // With one treatment on one date, the summarised form prints just the codes, six to a line, so
    // seven codes fill one line and start a second.
    EXPECT_EQ(lineWith(lines, "ABAB000011"), "ABAB000011 ABAB000012 ABAB000013 ABAB000014 ABAB000015 ABAB000016");
    EXPECT_EQ(lineWith(lines, "ABAB000017"), "ABAB000017");
    EXPECT_EQ(lineWith(lines, "Número total"), "Número total de tratamientos 7.");
    // The heading repeats once for each of the six columns.
    EXPECT_EQ(lineWith(lines, "Oveja"), "Oveja Oveja Oveja Oveja Oveja Oveja");
    // In detail the sex of a vaccination is shown, and nothing of the compact form is left.
    f->oTipo->setCurrentIndex(1);
    lines = this->lines(*f);
    EXPECT_EQ(lineWith(lines, "Oveja"), "Oveja Fecha Sexo Tratamiento Crotal Transponder");
    // ABAB000011 is in no register, so her sex is unknown rather than defaulted.
    EXPECT_EQ(lineWith(lines, "ABAB000011"), "ABAB000011 10/03/24 Desconocido VACUNADA");
    EXPECT_EQ(lineWith(lines, "Número total"), "Número total de tratamientos 7.");
}

TEST_F(Treatments, TheFilters)
{
    kit::ScriptedMessages msgs;
    // The stored text is shorter than the choice, yet choosing the full text still finds it.
    trat("ABAB000001", "01/04/24", "DESPARASITACION INTERNA");   // stored cut to 20 characters
    trat("ABAB000002", "02/04/24", "preñada");
    trat("ABAB000003", "03/04/24", "ESPONJA");
    trat("ABAB000005", "04/04/24", "ESPONJA");
    // No animal has this code. It is still listed when no filter applies, and the Maedi No filter
    // keeps it.
    trat("ABCD000007", "05/04/24", "ESPONJA");
    // A longer text that starts with ESPONJA, which the ESPONJA choice must not match.
    trat("ABAB000004", "06/04/24", "ESPONJA 14 DIAS");
    struct Case {
        const char* nombre;
        std::function<void(TFrmLstTrat&)> criterios;
        QStringList ovejas;
        QString cabecera;
    } cases[] = {
        {"every one", [](TFrmLstTrat&) {}, {"ABAB000001", "ABAB000002", "ABAB000003", "ABAB000005", "ABCD000007", "ABAB000004"}, {}},
        {"a text longer than the field", [](TFrmLstTrat& f) { elige(f, "DESPARASITACION INTERNA"); }, {"ABAB000001"},
         "Con tratamiento DESPARASITACION INTERNA"},
        {"capitals of an accented text", [](TFrmLstTrat& f) { elige(f, "PREÑADA"); }, {"ABAB000002"}, {}},
        {"a text is compared whole", [](TFrmLstTrat& f) { elige(f, "ESPONJA"); }, {"ABAB000003", "ABAB000005", "ABCD000007"}, {}},
        {"several treatments",
         [](TFrmLstTrat& f) {
             // Ticks the two treatments in the form's list. The last entry of the choice box,
             // picked next, is the one that lists all ticked treatments.
             for (auto& [texto, marca] : f.aTrat)
                 if (texto == "PREÑADA" || texto == "DESPARASITACION INTERNA") marca = "S";
             f.oTratamiento->setCurrentIndex(f.oTratamiento->count() - 1);
         },
         {"ABAB000001", "ABAB000002"},
         "Con varios tratamientos"},
        // The tested genealogy animal and the non-registered ewe marked "S".
        {"Maedi Si", [](TFrmLstTrat& f) { f.oMaedi->setCurrentIndex(1); }, {"ABAB000001", "ABAB000005"}, "Sólo con Maedi"},
        {"Maedi No", [](TFrmLstTrat& f) { f.oMaedi->setCurrentIndex(2); }, {"ABAB000002", "ABAB000003", "ABCD000007", "ABAB000004"},
         "Sólo sin Maedi"},
        // The auxiliary register's holding; the leaving has none, the non-registered ewe neither.
        {"holding", [](TFrmLstTrat& f) { f.oCea->setCurrentText("ES370000000001"); }, {"ABAB000001", "ABAB000003"},
         "Sólo con CEA: ES370000000001"},
        {"animals", [](TFrmLstTrat& f) {
             f.oDesdeOveja->setText("ABAB000002");
             f.oHastaOveja->setText("ABAB000004");
         }, {"ABAB000002", "ABAB000003", "ABAB000004"}, "Desde la oveja ABAB000002 hasta la ABAB000004"},
        {"dates", [](TFrmLstTrat& f) {
             f.oDesde->setText("02/04/24");
             f.oHasta->setText("04/04/24");
         }, {"ABAB000002", "ABAB000003", "ABAB000005"}, "Desde la fecha 02/04/24 hasta 04/04/24"},
    };
    // Each case gets a fresh form, so no criterion carries over from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        auto f = open<TFrmLstTrat>();
        // The default order is by date, which is the order the expected codes are given in.
        c.criterios(*f);
        const QStringList lines = this->lines(*f);
        EXPECT_EQ(codes(lines.join('\n')), c.ovejas) << lines.join('\n').toStdString();
        if (!c.cabecera.isEmpty()) {
            EXPECT_FALSE(lineWith(lines, c.cabecera).isEmpty()) << lines.join('\n').toStdString();
        }
    }
}

TEST_F(Treatments, AnAnimalKnownUnderAnotherFlocksPrefix)
{
    kit::ScriptedMessages msgs;
    trat("ABCD000007", "05/04/24", "VACUNADA");
    trat("ABAB000001", "06/04/24", "VACUNADA");
    trat("ABAB000005", "07/04/24", "VACUNADA");
    auto f = open<TFrmLstTrat>();
    elige(*f, "VACUNADA");
    f->oTipo->setCurrentIndex(1);
    QStringList lines = this->lines(*f);
    // The official ear tag is printed without its spaces. The transponder is split into its first
    // six digits and its last ten.
    EXPECT_EQ(lineWith(lines, "ABCD000007"), "ABCD000007 05/04/24 Macho VACUNADA ES0240000007 072408 0000000007");
    EXPECT_EQ(lineWith(lines, "ABAB000001"), "ABAB000001 06/04/24 Hembra VACUNADA ES0370000001 072408 0000000001");
    // A non-registered ewe's ear tag is her health code.
    EXPECT_EQ(lineWith(lines, "ABAB000005"), "ABAB000005 07/04/24 Hembra VACUNADA ESP12345 072408 0000000005");
    EXPECT_EQ(lineWith(lines, "Número total"), "Número total de tratamientos 3. 1 Macho y 2 Hembras");
}

TEST_F(Treatments, ANonRegisteredEwesWholeEarTagIsPrintedAsItIs)
{
    kit::ScriptedMessages msgs;
    otra("ABAB000011", "H", "", {{"CodSana", "ES123456789012"}});
    otra("ABAB000012", "H", "", {{"CodSana", "ESP12345678902"}});
    trat("ABAB000011", "07/04/24", "VACUNADA");
    trat("ABAB000012", "07/04/24", "VACUNADA");
    auto f = open<TFrmLstTrat>();
    elige(*f, "VACUNADA");
    f->oTipo->setCurrentIndex(1);
    const QStringList lines = this->lines(*f);
    // A health code already 14 characters long is printed as it stands, without the ESP prefix.
    EXPECT_EQ(lineWith(lines, "ABAB000011"), "ABAB000011 07/04/24 Hembra VACUNADA ES123456789012");
    EXPECT_EQ(lineWith(lines, "ABAB000012"), "ABAB000012 07/04/24 Hembra VACUNADA ESP12345678902");
}

TEST_F(Treatments, TheOrders)
{
    kit::ScriptedMessages msgs;
    trat("ABAB000003", "01/02/24", "ESPONJA");
    trat("ABAB000001", "05/02/24", "ESPONJA");
    trat("ABAB000001", "01/02/24", "VACUNADA");
    trat("CDAB000002", "03/02/24", "ESPONJA");
    trat("ABAB000004", "01/01/24", "ESPONJA");
    trat("ABCD000007", "02/02/24", "ESPONJA");
    struct Case {
        const char* nombre;
        int orden;
        const char *desde, *hasta, *fechaDesde;
        QStringList ovejas;
    } cases[] = {
        {"by date from the lower date", TFrmLstTrat::PorTratamiento, "", "", "01/02/24",
         {"ABAB000001", "ABAB000003", "ABCD000007", "CDAB000002", "ABAB000001"}},
        {"by animal and date", TFrmLstTrat::PorOveja, "ABAB000001", "ABAB000003", "",
         {"ABAB000001", "ABAB000001", "ABAB000003"}},
        // The association's number (from the sixth character) orders and bounds.
        {"by the association's number", TFrmLstTrat::PorCrotalZolta, "XXAB000002", "XXAB000004", "",
         {"CDAB000002", "ABAB000003", "ABAB000004"}},
        // Blank ear tags first, in date order.
        {"by the official ear tag", TFrmLstTrat::PorCrotalJunta, "", "", "",
         {"ABAB000004", "ABAB000003", "CDAB000002", "ABCD000007", "ABAB000001", "ABAB000001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        auto f = open<TFrmLstTrat>();
        f->oOrden->setCurrentIndex(c.orden);
        f->oDesdeOveja->setText(c.desde);
        f->oHastaOveja->setText(c.hasta);
        f->oDesde->setText(c.fechaDesde);
        // The separator option is only shown for the orders other than by date.
        EXPECT_EQ(f->oSep->isVisible(), c.orden != TFrmLstTrat::PorTratamiento);
        EXPECT_EQ(codes(pdfText(*f)), c.ovejas);
    }
}

TEST_F(Treatments, CancellingTheEarTagOrderPrintsNothing)
{
    kit::ScriptedMessages msgs;
    trat("ABAB000001", "01/02/24", "ESPONJA");
    trat("ABAB000003", "02/02/24", "ESPONJA");
    auto f = open<TFrmLstTrat>();
    f->oOrden->setCurrentIndex(TFrmLstTrat::PorCrotalJunta);
    // Cancelled at the first step while the ear-tag order is being gathered: nothing is printed
    // and the dialog stays open.
    msgs.expectProgress("PROCESANDO", "Obteniendo datos de tratamientos").cancelAt(1);
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_TRUE(msgs.allMet());
    EXPECT_TRUE(f->isVisible());
}

TEST_F(Treatments, HeaderLinesInTheirOrderAndAnEmptyList)
{
    kit::ScriptedMessages msgs;
    trat("ABAB000001", "01/02/24", "ESPONJA");
    auto f = open<TFrmLstTrat>();
    f->oMaedi->setCurrentIndex(1);
    f->oDesde->setText("01/01/24");
    f->oHasta->setText("31/12/24");
    elige(*f, "ESPONJA");
    f->oCea->setCurrentText("ES370000000001");
    f->oDesdeOveja->setText("ABAB000001");
    const QStringList lines = this->lines(*f);
    const QStringList orden{"Sólo con Maedi", "Desde la fecha 01/01/24 hasta 31/12/24", "Con tratamiento ESPONJA",
                            "Sólo con CEA: ES370000000001", "Desde la oveja ABAB000001"};
    // Each heading line must be found after the one before, so their printed order is checked and
    // not just whether they appear.
    qsizetype antes = -1;
    for (const QString& l : orden) {
        // Anchored at the start of the line, and escaped because the texts contain slashes and
        // colons.
        const qsizetype at = lines.indexOf(QRegularExpression("^" + QRegularExpression::escape(l)));
        EXPECT_GT(at, antes) << l.toStdString() << "\n" << lines.join('\n').toStdString();
        antes = at;
    }
    // ABAB000001 has no Maedi mark, so Maedi No leaves nothing to print.
    f->oMaedi->setCurrentIndex(2);
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_EQ(ui.errors.last(), reports::kSinOvejas);
}

TEST_F(Treatments, TheServerEditionsListAFlock)
{
    kit::ScriptedMessages msgs;
    trat("ABAB000001", "01/02/24", "ESPONJA");
    trat("CDCD000007", "02/02/24", "ESPONJA");
    serverMode();
    // The server edition reads the same local tables under srv. Maedi keeps its .dat extension
    // while the others become .dbf.
    for (const char* f : {"Genealo", "Fundacio", "Bajas", "Maedi"}) {
        const QString ext = QString(f) == "Maedi" ? ".dat" : ".dbf";
        QFile::copy(path(QString(f).toLower() + ".dat"), path("srv/") + f + ext);
        QFile::copy(path(QString(f).toLower() + ".ind"), path("srv/") + f + ".ind");
    }
    {
        auto gan = xbase::WorkArea::open(path("srv/Ganaderi.dbf").toStdString(), {false, false, ""});
        for (gan->goTop(); !gan->eof(); gan->skip())
            if (gan->getString("SIGLA") == "CD") {
                ASSERT_TRUE(gan->lockRecord());
                gan->putString("CODEXPLOT", "ES240000000007");
                // The other holdings field is read past its leading blanks, giving the second
                // entry in the holding list.
                gan->putString("OTROSCODEX", "              ES240000000008");
                gan->commit();
                gan->unlockAll();
            }
    }
    // The GH flock exists only in the table of flocks that left.
    appendRecord(path("srv/GanBaja.dat").toStdString(), path("srv/GanBaja.ind").toStdString(),
                 {{"SIGLA", "GH"}, {"GANADERO", "GIL"}, {"CODEXPLOT", "ES050000000001"}});
    {
        auto f = open<TFrmLstTrat>();
        // With no flock chosen the holding list is disabled, and every flock's treatments are
        // listed.
        EXPECT_FALSE(f->oCea->isEnabled());
        const QStringList lines = this->lines(*f);
        EXPECT_EQ(codes(lines.join('\n')), (QStringList{"ABAB000001", "CDCD000007"}));
        EXPECT_FALSE(lineWith(lines, "Zolta").isEmpty());
    }
    auto f = open<TFrmLstTrat>();
    // Choosing a flock enables the holding list with a blank entry first, followed by that flock's
    // main holding and its other holding.
    type(f->oGanaderia, "CD");
    type(f->oDesdeOveja, "");
    EXPECT_TRUE(f->oCea->isEnabled());
    QStringList ceas;
    for (int i = 0; i < f->oCea->count(); ++i) ceas << f->oCea->itemText(i);
    EXPECT_EQ(ceas, (QStringList{"", "ES240000000007", "ES240000000008"}));
    const QStringList lines = this->lines(*f);
    EXPECT_EQ(codes(lines.join('\n')), QStringList{"CDCD000007"});
    EXPECT_FALSE(lineWith(lines, "CARLOS DIAZ").isEmpty());
    // A flock that left keeps its holdings in the table of flocks that left.
    type(f->oGanaderia, "GH");
    type(f->oDesdeOveja, "");
    ceas.clear();
    for (int i = 0; i < f->oCea->count(); ++i) ceas << f->oCea->itemText(i);
    EXPECT_EQ(ceas, (QStringList{"", "ES050000000001"}));
}

TEST_F(Treatments, TheTemporaryOrdersLiveWithTheDialog)
{
    kit::ScriptedMessages msgs;
    trat("ABAB000001", "01/02/24", "ESPONJA");
    auto f = open<TFrmLstTrat>();
    // Counts the notices about building the order, to tell whether a run rebuilt it or reused it.
    auto ordenados = [&] { return msgs.texts("AVISO").count("Ordenando tratamientos"); };
    EXPECT_EQ(codes(pdfText(*f)).size(), 1);
    EXPECT_EQ(ordenados(), 1);
    const QStringList despues = tempFiles();
    EXPECT_FALSE(despues.isEmpty());
    // A second run finds its order built.
    EXPECT_EQ(codes(pdfText(*f)).size(), 1);
    EXPECT_EQ(ordenados(), 1);
    EXPECT_EQ(tempFiles(), despues);
    // A treatment another screen wrote since is listed: the order is built again, in place of the old.
    trat("ABAB000002", "02/02/24", "ESPONJA");
    EXPECT_EQ(codes(pdfText(*f)), (QStringList{"ABAB000001", "ABAB000002"}));
    EXPECT_EQ(ordenados(), 2);
    // The rebuilt order replaces the old files instead of adding new ones.
    EXPECT_EQ(tempFiles().size(), despues.size());
    f->close();
    f.reset();
    // Closing and destroying the dialog deletes the temporary orders it built, so none outlive it.
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
}

} // namespace
