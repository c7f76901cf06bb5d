// The equivalence export screens: fixed display texts, the select-ewes marking window, the
// format-built exports and the launchers' checks.

#include "reader_fixture.h"

#include "common/Helpers.h"
#include "kit/Form.h"
#include "reader/FrmVarEquCnf.h"
#include "reader/FrmVarEquFija.h"
#include "reader/FrmVarEquMarcar2.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using namespace reader_test;

namespace {

class PantallasTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        SAVECNFPRG(QStringLiteral("LectorDemora"), QStringLiteral("0"));
    }
    void TearDown() override
    {
        // Deletes any forms still open, such as the extended export screen that stays open after
        // exporting, before the base teardown runs.
        for (kit::TForm* f : kit::TForm::openForms()) delete f;
        ReaderTest::TearDown();
    }
    // The file's lines without their line ends.
    QStringList lineas(const QString& fichero) const
    {
        // Splits on CRLF; a file ending in CRLF leaves an empty last piece, which is dropped, so
        // "a\r\nb\r\n" gives ["a", "b"] and an empty file gives an empty list.
        QStringList out = QString::fromLatin1(readFile(fichero)).split(QStringLiteral("\r\n"));
        if (!out.isEmpty() && out.back().isEmpty()) out.pop_back();
        return out;
    }
    static QString linea(const char* bolo, const QString& texto)
    {
        // Builds an expected line, for example linea(kBoloOveja, "X") is
        // "[A0000009410000000000101|X]".
        return QStringLiteral("[A000000") + QLatin1String(bolo) + u'|' + texto + u']';
    }
    static bool esperoAlLector(const kit::ScriptedMessages& msgs)
    {
        // True when any notice recorded was "Esperando al lector", which shows that the export
        // reached the point of waiting for the reader.
        for (const auto& r : msgs.records())
            if (r.kind == kit::ScriptedMessages::Kind::Notice && r.text == "Esperando al lector") return true;
        return false;
    }
};

TEST_F(PantallasTest, BasicExportEmptyModeWritesAnEmptyFile)
{
    writeFile("DATOS/EQUIVALE.TXT", "old lines\r\n");
    TFrmVarEquBas form;
    // Mode index 1 writes an empty file, which replaces the old content.
    form.oModo->setCurrentIndex(1);
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Generado fichero vacío");
    form.oAceptar->click();
    EXPECT_TRUE(QFile::exists(path("DATOS/EQUIVALE.TXT")));
    EXPECT_EQ(readFile("DATOS/EQUIVALE.TXT"), QByteArray());
    EXPECT_TRUE(esperoAlLector(msgs));
}

TEST_F(PantallasTest, BasicExportFlagsTheGivenFilters)
{
    // The insemination of ewe 102 on 01/03/24 is what gives her line its "I".
    append("Cubricio.dat", "Cubricio.Ind", {{"Madre", "ABAB000102"}, {"Fecha", "01/03/24"}, {"Tipo", "I"}});
    TFrmVarEquBas form;
    form.oInsem1->setText(QStringLiteral("01/03/24"));
    form.oVg->setText(QString());
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Exportados 3 registros");
    form.oAceptar->click();
    // Every row passes when no filter is given; the culled animal is not exported.
    EXPECT_EQ(lineas("DATOS/EQUIVALE.TXT"),
              (QStringList{linea(kBoloOveja, "ABAB000101    + "), linea(kBoloOveja2, "ABAB000102  I + "),
                           linea(kBoloMacho, "ABAB900001    + ")}));
}

TEST_F(PantallasTest, InseminationDatesFurtherThanAWeekApartAreRefused)
{
    TFrmVarEquBas form;
    form.oInsem1->setText(QStringLiteral("01/03/24"));
    // 01/03 to 09/03 is eight days, one more than the limit.
    form.oInsem2->setText(QStringLiteral("09/03/24"));
    kit::ScriptedMessages msgs;
    msgs.expectError("La fecha final no puede exceder de 7 días");
    form.oAceptar->click();
    EXPECT_FALSE(QFile::exists(path("DATOS/EQUIVALE.TXT")));
}

TEST_F(PantallasTest, TreatmentsWithBothChosenMarkOnlyAnimalsWithBoth)
{
    for (const auto& [oveja, nombre] : {std::pair{"ABAB000101", "VACUNA"}, std::pair{"ABAB000101", "BAJA"},
                                        std::pair{"ABAB000102", "VACUNA"}})
        append("Tratamie.dat", "Tratamie.ind", {{"Ident", oveja}, {"Fecha", "10/03/24"}, {"Tratamien", nombre}});
    TFrmVarEquTrat form;
    form.oTratDesde->setText(QStringLiteral("01/03/24"));
    form.oTratHasta->setText(QStringLiteral("20/03/24"));
    form.oTrat1->setCurrentText(QStringLiteral("VACUNA"));
    form.oTrat2->setCurrentText(QStringLiteral("BAJA"));
    // Condition index 1 needs both treatments: ewe 101 has VACUNA and BAJA and shows "AMBOS",
    // while ewe 102 has only VACUNA and shows blank.
    form.oCondicion->setCurrentIndex(1);
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Exportados 3 registros");
    form.oAceptar->click();
    EXPECT_EQ(lineas("DATOS/EQUIVALE.TXT"),
              (QStringList{linea(kBoloOveja, "AB000101   AMBOS"), linea(kBoloOveja2, "AB000102        "),
                           linea(kBoloMacho, "AB900001        ")}));
}

TEST_F(PantallasTest, TreatmentMarkShowsTheStoredNameForTheReader)
{
    const struct {
        const char* guardado;
        QByteArray linea;
    } cases[] = {
        // OEM 850: "ñ" is A4, shown upper case as A5; "í" (A1) would be an "I".
        {"piña", "|AB000101    PI\xA5" "A]"},
        // The characters that frame the reader's lines and fields go as blanks.
        {"V|A]X", QByteArray(kBoloOveja) + "|AB000101   V A X]\r\n"},
    };
    for (const auto& c : cases) {
        // The file and the table are cleared in every case, so each export sees only that case's
        // one treatment.
        QFile::remove(path("DATOS/EQUIVALE.TXT"));
        emptyTable("Tratamie.dat", "Tratamie.ind");
        append("Tratamie.dat", "Tratamie.ind", {{"Ident", "ABAB000101"}, {"Fecha", "10/03/24"}, {"Tratamien", c.guardado}});
        TFrmVarEquTrat form;
        form.oTratDesde->setText(QStringLiteral("01/03/24"));
        form.oTratHasta->setText(QStringLiteral("20/03/24"));
        kit::ScriptedMessages msgs;
        msgs.expect("MSGAVISO", "Exportados 3 registros");
        form.oAceptar->click();
        const QByteArray bytes = readFile("DATOS/EQUIVALE.TXT");
        EXPECT_TRUE(bytes.contains(c.linea)) << c.guardado << ": " << bytes.toStdString();
    }
}

TEST_F(PantallasTest, TheMarkFieldRefusesFramingCharacters)
{
    TFrmVarEquMarcar form;
    // The typed brackets and bar are dropped as they are typed, leaving "OJO".
    QTest::keyClicks(form.oMarca, QStringLiteral("[O|J]O"));
    EXPECT_EQ(form.oMarca->text(), "OJO");
}

TEST_F(PantallasTest, AMeatFemaleForGarvenzaEndsInGarv)
{
    kit::AppData().set(QStringLiteral("lCarne"), true);
    makeCatalogTable("CmSuspensas.dat", "CmSuspensas.Ind", "CMSUSPENSAS", ESTRUCTURAASOCIACION("CMSUSPENSAS"));
    makeCatalogTable("VgCarne.Dat", "VgCarne.ind", "VGCARNE", ESTRUCTURAASOCIACION("VGCARNE"));
    for (const char* oveja : {"ABAB000101", "ABAB000102"})
        append("VgCarne.Dat", "VgCarne.ind", {{"Identific", oveja}, {"Fecha", "01/01/24"}, {"Global", "120"},
                                              {"Estrellas", "2"}, {"EstrellasR", "2"}, {"Partos", "3"}});
    append("CmSuspensas.dat", "CmSuspensas.Ind", {{"Identific", "ABAB000102"}});
    for (const char* oveja : {"ABAB000101", "ABAB000102"})
        for (const char* fecha : {"01/03/22", "01/03/23"})
            append("Nacimien.dat", "Nacimien.ind", {{"Madre", oveja}, {"FechaParto", fecha}, {"NCrias", "1"}});
    // This screen counts every lambing date, however close to another: three.
    append("Nacimien.dat", "Nacimien.ind", {{"Madre", "ABAB000101"}, {"FechaParto", "04/03/23"}, {"NCrias", "1"}});
    // Thresholds met by ewe 101, with Global 120, three lambings and two stars, so her line ends
    // in GARV.
    SAVECNFPRG(QStringLiteral("GarvenzaVg"), QStringLiteral("100"));
    SAVECNFPRG(QStringLiteral("GarvenzaPartos"), QStringLiteral("2"));
    SAVECNFPRG(QStringLiteral("GarvenzaEstrellas"), QStringLiteral("1"));
    // Both values of oSustituir must give the same lines.
    for (int sustituir : {0, 1}) {
        TFrmVarEquCarne form;
        form.oNoPare->setText(QStringLiteral("01/01/24"));
        form.oSustituir->setCurrentIndex(sustituir);
        kit::ScriptedMessages msgs;
        msgs.expect("MSGAVISO", "Exportados 3 registros");
        form.oAceptar->click();
        const QStringList l = lineas("DATOS/EQUIVALE.TXT");
        ASSERT_EQ(l.size(), 3);
        // The ram's line shows MAC instead.
        EXPECT_EQ(l[0], linea(kBoloOveja, "000101*2P3  GARV")) << sustituir;
        // The suspended ewe keeps the ordinary text.
        EXPECT_FALSE(l[1].contains(QStringLiteral("GARV"))) << l[1].toStdString();
        EXPECT_EQ(l[2], linea(kBoloMacho, "AB900001MAC     ")) << sustituir;
    }
}

// The production and deviation files count a ewe's lambings as the lambing records do: a
// birth within five days of a lambing already counted is that lambing (the meat file above
// counts every date).
TEST_F(PantallasTest, TheProductionAndDeviationFilesCountCloseBirthsAsOneLambing)
{
    const struct {
        const char* oveja;
        std::vector<const char*> partos;
        const char* cuenta;
    } ovejas[] = {
        {"ABAB000101", {"01/03/23", "04/03/23", "06/03/23"}, "P1"},   // three and five days after
        {"ABAB000102", {"01/03/23", "07/03/23"}, "P2"},               // six days after
    };
    for (const auto& o : ovejas)
        for (const char* fecha : o.partos)
            append("Nacimien.dat", "Nacimien.ind", {{"Madre", o.oveja}, {"FechaParto", fecha}, {"NCrias", "1"}});
    const struct {
        const char* what;
        std::function<std::unique_ptr<TFrmVarEquFija>()> make;
    } pantallas[] = {
        {"production", [] { return std::make_unique<TFrmVarEquProd>(); }},
        {"deviation", [] { return std::make_unique<TFrmVarEquDesv>(); }},
    };
    // Picks the first "P" followed by a digit in a line, which holds the lambing count.
    static const QRegularExpression partos(QStringLiteral("P\\d"));
    for (const auto& p : pantallas) {
        SCOPED_TRACE(p.what);
        auto form = p.make();
        form->oNoPare->setText(QStringLiteral("01/01/24"));
        kit::ScriptedMessages msgs;
        msgs.expect("MSGAVISO", "Exportados 3 registros");
        form->oAceptar->click();
        const QStringList l = lineas("DATOS/EQUIVALE.TXT");
        for (const auto& o : ovejas) {
            // The identifier without its first two letters, "AB000101", is what the exported line
            // contains.
            const QString codigo = QString::fromLatin1(o.oveja).mid(2);
            const auto linea = std::find_if(l.begin(), l.end(), [&](const QString& t) { return t.contains(codigo); });
            ASSERT_NE(linea, l.end()) << o.oveja;
            EXPECT_EQ(partos.match(*linea).captured(), QString::fromLatin1(o.cuenta)) << linea->toStdString();
        }
    }
}

TEST_F(PantallasTest, TheMeatScreenNeedsTheSuspendedList)
{
    kit::ScriptedMessages msgs;
    msgs.expectError("El programa no está actualizado con las últimas estructuras de datos.\n"
                     "Utilize la opción \\ Varios \\ Importar datos \\ Datos de internet, para actualizar el Velmor.");
    // No CmSuspensas table has been made, so the menu shows the error and opens no screen.
    MNUVAREQUCARNE();
    EXPECT_FALSE(EXISTEFORM(QStringLiteral("TFrmVarEquCarne")));
}

TEST_F(PantallasTest, CellsShowNoInsForNonRegisteredEwes)
{
    kit::AppData().set(QStringLiteral("lCruce"), true);
    makeCatalogTable("Otras.dat", "Otras.ind", "OTRAS", ESTRUCTURA("Otras"));
    makeCatalogTable("RControl.dat", "RControl.ind", "RCONTROL", ESTRUCTURA("RControl"));
    // An animal of the Otras table, not in the registered genealogy, whose line shows "NO INS";
    // with it the export writes four records.
    append("Otras.dat", "Otras.ind", {{"Identific", "ABAB000500"}, {"Sexo", "H"}, {"Bolo", "9410000000000500"}});
    append("RControl.dat", "RControl.ind",
           {{"Identific", "ABAB000101"}, {"FCtrl1", "01/02/24"}, {"Celulas1", "1500"}, {"FCtrl2", "01/03/24"},
            {"Celulas2", "1000"}, {"FCtrl7", "01/03/24"}, {"Celulas7", "90000"}});
    // Ewe 102's single count of 900 is below the 1000 given, and her line is blank.
    append("RControl.dat", "RControl.ind", {{"Identific", "ABAB000102"}, {"FCtrl1", "01/02/24"}, {"Celulas1", "900"}});
    TFrmVarEquiCelulas form;
    form.oCelulas->setText(QStringLiteral("1000"));
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Exportados 4 registros");
    form.oAceptar->click();
    EXPECT_EQ(lineas("DATOS/EQUIVALE.TXT"),
              (QStringList{linea(kBoloOveja, "AB000101   1.250"), linea(kBoloOveja2, "AB000102        "),
                           linea("9410000000000500", "AB000500  NO INS"), linea(kBoloMacho, "AB900001        ")}));
}

TEST_F(PantallasTest, CancellingTheMarkingWindowWritesNothing)
{
    TFrmVarEquMarcar form;
    kit::ScriptedMessages msgs;
    // The marking window is cancelled: no file is written and the export never waits for the
    // reader.
    msgs.expectDialog("TFrmVarEquMarcar2").click("oCancelar");
    form.oAceptar->click();
    EXPECT_FALSE(QFile::exists(path("DATOS/EQUIVALE.TXT")));
    EXPECT_FALSE(esperoAlLector(msgs));
}

TEST_F(PantallasTest, MarkedAnimalsShowTheMark)
{
    // A second transponder for ewe 102 is exported as its own line; the one for ZZZZ000001, an
    // animal not on the farm, is not, which leaves four records.
    append("Equivale.dat", "Equivale.ind", {{"Bolo", "9410000000000777"}, {"Identific", "ABAB000102"}});
    append("Equivale.dat", "Equivale.ind", {{"Bolo", "9410000000000778"}, {"Identific", "ZZZZ000001"}});
    TFrmVarEquMarcar form;
    form.oMarca->setText(QStringLiteral("OJO"));
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVarEquMarcar2").handle([](QDialog& d) {
        auto& m = static_cast<TFrmVarEquMarcar2&>(d);
        // Marks row 1 and recounts, so the counter must read one ewe; the mark OJO then appears on
        // both of ewe 102's lines.
        m.Toggle(1);
        m.Contador();
        EXPECT_EQ(m.oContador->text(), "1 oveja marcada");
        return 0;
    }).click("oAceptar");
    msgs.expect("MSGAVISO", "Exportados 4 registros");
    form.oAceptar->click();
    EXPECT_EQ(lineas("DATOS/EQUIVALE.TXT"),
              (QStringList{linea(kBoloOveja, "AB000101        "), linea(kBoloOveja2, "AB000102     OJO"),
                           linea("9410000000000777", "AB000102     OJO"), linea(kBoloMacho, "AB900001        ")}));
}

TEST_F(PantallasTest, AnEmptyExportFolderOpensTheSettingsFirst)
{
    // The extended export is turned on without PathExpEquiv being saved.
    SAVECNFPRG(QStringLiteral("CnfEquivExt"), QStringLiteral("1"));
    kit::ScriptedMessages msgs;
    msgs.expectError("No se ha configurado la ubicación para exportar equivalencias extendidas");
    // The settings dialog is cancelled, yet the extended screen still opens.
    msgs.expectDialog("TFrmVarCnf").click("oCancelar");
    MNUVAREQUCNF();
    EXPECT_TRUE(EXISTEFORM(QStringLiteral("TFrmVarEquCnfExt")));
}

TEST_F(PantallasTest, TheExtendedExportWritesBothFiles)
{
    SAVECNFPRG(QStringLiteral("CnfEquivExt"), QStringLiteral("1"));
    SAVECNFPRG(QStringLiteral("CnfEquivalencias"), QStringLiteral("MP"));
    QDir().mkpath(path("csv"));
    // The CSV goes to the csv folder given here.
    SAVECNFPRG(QStringLiteral("PathExpEquiv"), path("csv"));
    append("Equivale.dat", "Equivale.ind", {{"Bolo", "9410000000000777"}, {"Identific", "ABAB000102"}});
    TFrmVarEquCnfExt form;
    ASSERT_TRUE(form.oCarpeta);
    ASSERT_TRUE(form.oNoPare) << "SP of the layout asks for its date";
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Exportados 4 registros");
    form.oAceptar->click();
    const QStringList txt = lineas("DATOS/EQUIVALE.TXT");
    EXPECT_EQ(txt, (QStringList{linea(kBoloOveja, "AB000101        "), linea(kBoloOveja2, "AB000102        "),
                                linea("9410000000000777", "AB000102        "), linea(kBoloMacho, "AB900001        ")}));
    const QStringList csv = lineas("csv/SEARCH.CSV");
    // A header line plus one line for each of the four records.
    ASSERT_EQ(csv.size(), 5);
    EXPECT_EQ(csv[0], "EIC;Iden-NAC-Hija ins-Vieja;Nop-Part-Cord-Prod-Ulpar;VG-Ano-Estr-Pater-Geno;Filo-Gnom-Maedi-Celul;");
    EXPECT_TRUE(csv[1].startsWith(QStringLiteral("A0000009410000000000101;ABAB000101-        - - ;"))) << csv[1].toStdString();
    EXPECT_TRUE(EXISTEFORM(QStringLiteral("TFrmVarEquCnfExt"))) << "the screen stays open";
}

TEST_F(PantallasTest, TheLetterFormatExportUsesTheFormat)
{
    SAVECNFPRG(QStringLiteral("CnfEquivalencias"), QStringLiteral("AM P"));
    // With MoviDef 1 the lines have no "A000000" before the transponder, so they are written out
    // here instead of with linea.
    SAVECNFPRG(QStringLiteral("MoviDef"), QStringLiteral("1"));
    append("Cubricio.dat", "Cubricio.Ind", {{"Madre", "ABAB000101"}, {"Fecha", "01/03/24"}, {"Tipo", "I"}});
    append("Nacimien.dat", "Nacimien.ind", {{"Madre", "ABAB000101"}, {"FechaParto", "01/03/23"}, {"NCrias", "1"}});
    TFrmVarEquCnf form;
    ASSERT_TRUE(form.oInsem1);
    // This layout gives an insemination date field and no field for the date that oNoPare would
    // take.
    EXPECT_FALSE(form.oNoPare);
    form.oInsem1->setText(QStringLiteral("01/03/24"));
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Exportados 3 registros");
    form.oAceptar->click();
    EXPECT_EQ(lineas("DATOS/EQUIVALE.TXT"),
              (QStringList{QStringLiteral("[%1|AB000101A  P1   ]").arg(QLatin1String(kBoloOveja)),
                           QStringLiteral("[%1|AB000102     ").arg(QLatin1String(kBoloOveja2)) + QStringLiteral("   ]"),
                           QStringLiteral("[%1|AB900001        ]").arg(QLatin1String(kBoloMacho))}));
}

TEST_F(PantallasTest, TreatmentPanelDatesAreRequiredOnExport)
{
    // Layout "R" gives the treatment date panel.
    SAVECNFPRG(QStringLiteral("CnfEquivalencias"), QStringLiteral("R"));
    TFrmVarEquCnf form;
    ASSERT_TRUE(form.oTrat1);
    form.oTrat1->setText(QStringLiteral("01/03/24"));
    kit::ScriptedMessages msgs;
    msgs.expectError("La fecha de tratamiento no puede quedar en blanco");
    // The end date is blank on the first try; on the second it lies before the start, and neither
    // try writes a file.
    form.oAceptar->click();
    form.oTrat2->setText(QStringLiteral("01/02/24"));
    msgs.expectError("La fecha final de tratamiento no puede ser anterior a la inicial");
    form.oAceptar->click();
    EXPECT_FALSE(QFile::exists(path("DATOS/EQUIVALE.TXT")));
}

} // namespace
