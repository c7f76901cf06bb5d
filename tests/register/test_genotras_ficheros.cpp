// Files that are not what the imports of the non-registered ewes' screen expect: empty, one
// byte, binary, another separator, lines too short. Each says what happened, in words and in
// the error list with the line, and nothing is written; the screen shows what is stored.

#include "genotras_import_fixture.h"

#include "kit/ScriptedMessagesGTest.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <functional>

namespace {

const char* const kErroresImport = "Existen errores en la importación";

// The screen's fields at each box, as the user sees them behind it.
class MensajesConPantalla : public kit::ScriptedMessages {
public:
    std::function<void()> alMostrar;
    int showBox(const kit::BoxSpec& spec) override
    {
        if (alMostrar) alMostrar();
        return ScriptedMessages::showBox(spec);
    }
};

class GenOtrasFicherosTest : public GenOtrasImportTest {
protected:
    QString fichero(const char* name, const QByteArray& bytes)
    {
        const QString file = path(QString::fromLatin1(name));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    }
    // Bytes of every value but the field separator, with carriage returns among them: "lines"
    // of one field.
    static QByteArray binario()
    {
        QByteArray b;
        for (int vuelta = 0; vuelta < 4; ++vuelta)
            for (int c = 0; c < 256; ++c)
                if (c != '|') b.append(char(c));
        return b;
    }
    // The error list's question, left with Salir; the log beside the file holds the lines.
    static void listaErrores(kit::ScriptedMessages& msgs)
    {
        msgs.expect("MSGDEFNUM", QString::fromUtf8(kErroresImport)).press(QStringLiteral("&Salir"));
    }
    QString log(const char* name) const
    {
        QFile f(path(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

TEST_F(GenOtrasFicherosTest, LaboratoryFilesOfNoUseSaySoAndWriteNothing)
{
    ewes({{{"IDENTIFIC", "ABAB000001"}, {"SEXO", "H"}, {"BOLO", "0724080000000001"}}});
    const QString sinLineas = QStringLiteral(" no tiene ninguna línea con 10 campos separados por \"|\" y un bolo:\n"
                                             "no se ha importado nada");
    const struct {
        const char* nombre;
        QByteArray bytes;
        QString error;        // the box
        QString primera;      // the first line of the error list, empty for none
    } casos[] = {
        {"vacio.txt", QByteArray(), "El fichero vacio.txt está vacío: no se ha importado nada", QString()},
        {"blancos.txt", "\r\n  \r\n\r\n", "El fichero blancos.txt está vacío: no se ha importado nada", QString()},
        {"puntoycoma.txt", "0724080012345678;1234;010720;;AB;;999;;00;01\r\n", "El fichero puntoycoma.txt" + sinLineas,
         "Línea 1 con 1 campos, se esperan al menos 10"},
        {"binario.txt", binario(), "El fichero binario.txt" + sinLineas, "Línea 1 con 1 campos, se esperan al menos 10"},
        {"corto.txt", "[|0724080012345678|1234|010720||AB]\r\n", "El fichero corto.txt" + sinLineas,
         "Línea 1 con 5 campos, se esperan al menos 10"},
    };
    kit::ScriptedMessages msgs;
    TFrmGenOtras* s = open();
    ASSERT_NE(s, nullptr);
    const QStringList antes = stored({"BOLO", "SEXO"});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString file = fichero(c.nombre, c.bytes);
        chooses(msgs, file);
        msgs.expectError(c.error);
        if (!c.primera.isEmpty()) listaErrores(msgs);
        s->MnuImportar();
        msgs.verify();
        EXPECT_EQ(stored({"BOLO", "SEXO"}), antes);
        const QString base = QFileInfo(file).completeBaseName();
        const QStringList lineas = log((base + ".LOG").toLatin1().constData()).split(QStringLiteral("\r\n"));
        if (c.primera.isEmpty()) EXPECT_EQ(lineas, QStringList{QString()});
        else EXPECT_EQ(lineas.value(1), c.primera);
    }
}

TEST_F(GenOtrasFicherosTest, EverySkippedLineIsListedAndTheScreenShowsTheStoredEwe)
{
    const QString file = textFile("lab.txt", {"[|0724080012345678|1234|010720||AB||999||00|01]",
                                              "[|0724080012345679|1235|010720||AB||999||00]", "",
                                              "[||1236|010720||AB||999||00|01]",
                                              "[|0724080012345680|12345678|010720||AB||999||00|01]"});
    MensajesConPantalla msgs;
    TFrmGenOtras* s = open();
    ASSERT_NE(s, nullptr);
    QStringList pantalla;
    msgs.alMostrar = [&] {
        if (pantalla.isEmpty()) pantalla << s->oCodigo->text() << s->oSexo->text() << s->oNacimiento->text();
    };
    chooses(msgs, file);
    msgs.expect("MSGAVISO", QStringLiteral("Importados datos de 1 ovejas"));
    listaErrores(msgs);
    s->MnuImportar();
    msgs.verify();
    // What the result box had behind it: the ewe as stored.
    EXPECT_EQ(pantalla, (QStringList{"ABAB-1234", "Macho", "03/01/20"}));
    EXPECT_EQ(stored({"SEXO"}), QStringList{"ABAB-1234|M"});
    EXPECT_EQ(log("lab.LOG"), QStringLiteral("Fichero: ") + file +
                                  QStringLiteral("\r\nLínea 2 con 9 campos, se esperan al menos 10\r\n"
                                                 "Línea 4 sin bolo\r\n"
                                                 "La oveja 12345678 debe ajustarse a cinco caracteres (línea 5)\r\n"));
}

// The five imports of the screen on an empty, a one-byte and a binary file: each ends with its
// message (and the error list where lines were refused) and leaves the ewes as they were. Worth
// running under the sanitizers too.
TEST_F(GenOtrasFicherosTest, TheFiveImportsOnFilesOfNoUse)
{
    ewes({{{"IDENTIFIC", "ABAB000001"}, {"SEXO", "H"}, {"BOLO", "0724080000000001"}}});
    const std::vector<std::string> campos{"BOLO", "SEXO", "CODSANA", "GENOTIPO", "MAEDI", "FECHABAJA"};
    const QStringList antes = stored(campos);
    using Caja = std::pair<const char*, const char*>; // box and a piece of its text
    const std::vector<Caja> vacio{{"ERROR", "está vacío: no se ha importado nada"}};
    const std::vector<Caja> sinLineas{{"ERROR", "no tiene ninguna línea con"}, {"MSGDEFNUM", kErroresImport}};
    const std::vector<Caja> desconocidas{{"MSGARRAY", "Número de ovejas desconocidas:"}, {"MSGDEFNUM", kErroresImport}};
    const std::vector<Caja> noEsLibro{{"ERROR", ""}};
    const struct {
        const char* nombre;
        QByteArray bytes;
    } ficheros[] = {{"vacio", QByteArray()}, {"unbyte", "A"}, {"binario", binario()}};
    const struct {
        const char* menu;
        void (TFrmGenOtras::*accion)();
        const char* extension;
        bool fecha;                          // asks the leaving date first
        std::vector<Caja> cajas[3];          // for each file above
    } importaciones[] = {
        {"Ovejas", &TFrmGenOtras::MnuImportar, ".txt", false, {vacio, sinLineas, sinLineas}},
        {"Saneamiento", &TFrmGenOtras::MnuImpSanea, ".txt", false, {vacio, sinLineas, sinLineas}},
        {"Genotipo", &TFrmGenOtras::MnuImpGenotipo, ".xls", false, {noEsLibro, noEsLibro, noEsLibro}},
        {"Maedi", &TFrmGenOtras::MnuImpMaedi, ".xls", false, {noEsLibro, noEsLibro, noEsLibro}},
        // A line of one field is a bolus: an unknown one.
        {"Bajas", &TFrmGenOtras::MnuImpBajas, ".txt", true, {vacio, desconocidas, desconocidas}},
    };
    kit::ScriptedMessages msgs;
    TFrmGenOtras* s = open();
    ASSERT_NE(s, nullptr);
    for (const auto& imp : importaciones) {
        for (size_t i = 0; i < std::size(ficheros); ++i) {
            SCOPED_TRACE(std::string(imp.menu) + " / " + ficheros[i].nombre);
            const QString file = fichero((std::string(ficheros[i].nombre) + imp.extension).c_str(), ficheros[i].bytes);
            if (imp.fecha) msgs.expectDialog("TZtFrmDlgGetFecha").click("oAceptar");
            chooses(msgs, file);
            for (const auto& [funcion, texto] : imp.cajas[i]) {
                auto& e = msgs.expect(QString::fromLatin1(funcion)).containing(QString::fromUtf8(texto));
                if (QByteArray(funcion) == "MSGDEFNUM") e.press(QStringLiteral("&Salir"));
            }
            (s->*imp.accion)();
            msgs.verify();
            EXPECT_EQ(stored(campos), antes);
            EXPECT_TRUE(s->isVisible());
        }
    }
}

} // namespace
