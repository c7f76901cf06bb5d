// The movement-guide annex and the culled-animals file: what each animal is written as, the
// file's bytes and name, the document number's checks and the printed annex.
#include "../herdbook/herdbook_fixture.h"

#include "reports/reproduction/FrmLstTratAnexo.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

using namespace report_test;

namespace {

class Annex : public herdbook_test::HerdBookTest {
protected:
    void SetUp() override
    {
        HerdBookTest::SetUp();
        // The setting is switched on before any record is written, so every test in this fixture
        // runs with it set.
        kit::AppData().set("lCruce", true);
        // Her sanitary code is a bare number of 12 digits, so the file writes it with the ESP
        // prefix as "ESP123456789012".
        appendRecord("otras.dat", "otras.ind", {{"Identific", "ABAB000201"}, {"Sexo", "H"}, {"CodSana", "123456789012"}});
        // This code has spaces in it; the file writes it as "ES12345", without them.
        appendRecord("saneadas.dat", "saneadas.ind", {{"Identific", "ABAB000202"}, {"CodSana", "ES 12 345"}});
        // The leaving treatment as each program writes it.
        for (const auto& [code, texto] : {std::pair{"ABAB000201", "BAJA"}, std::pair{"ABAB000202", "Baja"},
                                          std::pair{"ABAB2031", "baja"}})
            baja(code, "10/05/24", texto);
        // This leaving falls on 11/05/24, so a run for 10/05/24 leaves it out.
        baja("ABAB000204", "11/05/24");
        // This is a treatment that is not a leaving, so it is not counted even though its date
        // matches. That leaves three animals for 10/05/24.
        appendRecord("tratamie.dat", "tratamie.ind", {{"Ident", "ABAB000205"}, {"Fecha", "10/05/24"}, {"Tratamien", "VACUNA"}});
        // The farm's holding, of province 37.
        std::vector<xbase::FieldDef> defs;
        for (const CampoDef& c : ESTRUCTURAASOCIACION("GANADERI")) defs.push_back({c.name, c.type, c.width, c.decimals});
        // The holding code "ES370000000001" carries the province, 37, as its third and fourth
        // characters. The document-number checks compare against it, and the annex prints it as
        // the CEA.
        xbase::WorkArea::create("ganaderi.dat", defs);
        auto area = xbase::WorkArea::open("ganaderi.dat", {false, false, ""});
        ASSERT_TRUE(area->append());
        area->putString("SIGLA", "AB");
        area->putString("CODEXPLOT", "ES370000000001");
        area->commit();
        area->close();
    }
    static void baja(const std::string& code, const std::string& fecha, const std::string& texto = "Baja")
    {
        appendRecord("tratamie.dat", "tratamie.ind", {{"Ident", code}, {"Fecha", fecha}, {"Tratamien", texto}});
    }
    std::unique_ptr<TFrmLstTratAnexo> form(const char* fecha = "10/05/24")
    {
        auto f = open<TFrmLstTratAnexo>();
        f->oFecha->setText(fecha);
        // The clock is fixed at 10:20:30 and today's date at 15/05/24, so the file name is always
        // "Bajas_AB_20240515-102030.txt". The name takes today's date, not the leaving date.
        f->oHora = [] { return QTime(10, 20, 30); };
        return f;
    }
    kit::FixedToday today{kit::textToDate("15/05/24")};
};

TEST_F(Annex, TheCulledAnimalsFileByteForByte)
{
    kit::ScriptedMessages msgs;
    auto f = form();
    msgs.expect("MSGAVISO", "Generado el fichero Bajas_AB_20240515-102030.txt\nGuardado en la carpeta Datos\\Bajas\n\n"
                            "Número de animales exportados: 3");
    f->FileTxtClick();
    EXPECT_TRUE(msgs.allMet());
    const QString file = path("Datos/Bajas/Bajas_AB_20240515-102030.txt");
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << QDir(path("Datos/Bajas")).entryList().join(' ').toStdString();
    // Each line ends in CR LF, and the file ends with a single 0x1A byte. "ABAB2031" is found in
    // neither register, so it is written padded to 10 characters.
    EXPECT_EQ(in.readAll(), QByteArray("ABAB2031  \r\nES12345\r\nESP123456789012\r\n\x1A"));
    in.close();
    // A day without leavings writes nothing.
    QFile::remove(file);
    // Nothing leaves on 12/05/24, so the run only reports kSinOvejas. The file was removed above
    // so that the empty folder proves nothing new was written.
    f->oFecha->setText("12/05/24");
    msgs.expectError(reports::kSinOvejas);
    f->FileTxtClick();
    EXPECT_TRUE(msgs.allMet());
    EXPECT_TRUE(QDir(path("Datos/Bajas")).entryList(QDir::Files).isEmpty());
}

// A non-registered ewe's whole tag, as her screen takes it or as older files keep it, is
// written as it is; only a bare number takes the prefix.
TEST_F(Annex, AWholeEarTagIsWrittenAsItIs)
{
    appendRecord("otras.dat", "otras.ind", {{"Identific", "ABAB000211"}, {"Sexo", "H"}, {"CodSana", "ES123456789012"}});
    appendRecord("otras.dat", "otras.ind", {{"Identific", "ABAB000212"}, {"Sexo", "H"}, {"CodSana", "ESP12345678902"}});
    // Both ewes leave on 13/05/24, a day with no other leavings, so the file holds just these two
    // whole tags.
    for (const char* code : {"ABAB000211", "ABAB000212"}) baja(code, "13/05/24");
    kit::ScriptedMessages msgs;
    auto f = form("13/05/24");
    msgs.expect("MSGAVISO").containing("Número de animales exportados: 2");
    f->FileTxtClick();
    EXPECT_TRUE(msgs.allMet());
    QFile in(path("Datos/Bajas/Bajas_AB_20240515-102030.txt"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("ES123456789012\r\nESP12345678902\r\n\x1A"));
}

TEST_F(Annex, TheDocumentNumberChecks)
{
    kit::ScriptedMessages msgs;
    struct Case {
        const char* numero;
        bool aceptado;
        const char* mensaje;
        // Only the warning case uses "MSGALERTA"; every refused number raises an "ERROR" box.
        const char* caja = "ERROR";
    } cases[] = {
        {"", true, nullptr},
        {"0837099", false, "Lógitud del número de Documento Sanitario de Traslado incorrecta"},
        {"093709912345678901", false, "Número de Documento Sanitario de Traslado incorrecto, debe empezar por 08"},
        {"082409912345678901", false,
         "Número de Documento Sanitario de Traslado incorrecto, no coincide la provincia con el CEA"},
        {"083709912345678901", true, nullptr},
        {"083700012345678901", true,
         "Comprobar los 8 primeros caracteres del Número de Documento Sanitario de Traslado,\n"
         "debería ser 08370991 o 08370992", "MSGALERTA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numero);
        // Records are cleared for each case, so the message count below covers that case's call
        // alone.
        msgs.clearRecords();
        auto f = form();
        f->oDocumento->setText(c.numero);
        if (c.mensaje) msgs.expect(c.caja, c.mensaje);
        // DocumentoExit returns whether the number was accepted. An empty number is accepted
        // silently. Otherwise the number needs 18 characters, must start "08" and must carry
        // province 37 in characters 3–4. "083700012345678901" passes these checks but still gets a
        // warning, because its first 8 characters are neither 08370991 nor 08370992.
        EXPECT_EQ(f->DocumentoExit(nullptr), c.aceptado);
        EXPECT_TRUE(msgs.allMet());
        EXPECT_EQ(msgs.texts().size(), c.mensaje ? 1 : 0);
    }
}

TEST_F(Annex, ThePrintedAnnex)
{
    kit::ScriptedMessages msgs;
    auto f = form();
    // This is the accepted 18-character number from the checks above, so the annex prints without
    // any message.
    f->oDocumento->setText("083709912345678901");
    const QStringList lines = pdfText(*f).split('\n');
    EXPECT_EQ(lineWith(lines, "ANEXO"), "ANEXO") << lines.join('\n').toStdString();
    EXPECT_FALSE(lineWith(lines, "Documento Sanitario de Traslado número: 083709912345678901").isEmpty());
    EXPECT_FALSE(lineWith(lines, "Código de Explotación Agraria (CEA) de origen: ES370000000001").isEmpty());
    EXPECT_EQ(lineWith(lines, "ES12345"), "ABAB2031 ES12345 ESP123456789012");
    EXPECT_EQ(lineWith(lines, "Número total"), "Número total animales 3.");
    EXPECT_EQ(lineWith(lines, "Oveja"), "Oveja Oveja Oveja Oveja Oveja");
    // Without a number the caption is the title.
    f->oDocumento->clear();
    const QString plain = pdfText(*f);
    EXPECT_TRUE(plain.contains("Anexo guía traslado"));
    EXPECT_FALSE(plain.contains("ANEXO"));
    // A number refused when the annex is asked for prints nothing.
    f->oDocumento->setText("082409912345678901");
    msgs.expectError("Número de Documento Sanitario de Traslado incorrecto, no coincide la provincia con el CEA");
    EXPECT_TRUE(pdfText(*f).isEmpty());
    f->oDocumento->clear();
    f->oFecha->clear();
    // A blank leaving date is refused the same way, with its own error and an empty PDF.
    msgs.expectError("La fecha de baja no puede quedar en blanco");
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_TRUE(msgs.allMet());
}

} // namespace
