// The restore of a backup: the confirmation word, the tables of SEGDAT.ZIP or of plain files put
// in place with the old ones kept as ".seg", the messages of a restore that brought nothing, and
// the data files brought up to date afterwards on every path.

#include "common/ZipUtil.h"
#include "exchange/FrmVarRestore.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/Launchers.h"
#include "shell/ShellUtils.h"
#include "shell/TablaMac.h"

#include "exchange_fixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace exchange_test {
namespace {

class RestoreTest : public ExchangeTest {
protected:
    // One record whose first text field wide enough holds `value`.
    static std::vector<Record> one(const char* key, const char* value)
    {
        for (const CampoDef& f : fieldsOf(key))
            if (f.type == 'C' && f.width >= 5) return {{{f.name, text(value)}}};
        return {};
    }
    static QString firstText(const QString& file)
    {
        auto area = xbase::WorkArea::open(kit::localPath(file).toStdString(), {true, true, "LEIDA"});
        area->goTop();
        for (size_t i = 0; i < area->fields().size(); ++i)
            if (area->fields()[i].type == 'C' && area->fields()[i].width >= 5) return QString::fromStdString(area->getString(int(i))).trimmed();
        return {};
    }
    static void staged(const QString& file, const char* key, const char* value)
    {
        table("copia/" + file, fieldsOf(key), one(key, value));
    }
    static void expectRestore(kit::ScriptedMessages& msgs)
    {
        msgs.expectDialog("TFrmVarRestore").click("oAceptar").fill("oClave", "kotcnpljo").click("oAceptar");
    }
};

TEST_F(RestoreTest, OnlyTheWordTypedInAnyCaseEnablesAccept)
{
    shell::FrmMain& w = open();
    QAction* entry = shell::findMenuPath(w.oMenu1, "Varios\\\\Recuperar copia");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVarRestore").handle([](QDialog& d) {
        auto& f = static_cast<TFrmVarRestore&>(d);
        EXPECT_TRUE(f.oClave->isHidden());
        f.oAceptar->click();
        EXPECT_EQ(f.oTexto->text(), shell::SETTEXTEXT("Inserte el disco con la copia de seguridad en la unidad &unidad/&"));
        EXPECT_FALSE(f.oClave->isHidden());
        for (const auto& [typed, shown, enabled] : std::vector<std::tuple<QString, QString, bool>>{
                 {"RESTAURA", "RESTAURA", false}, {"kotcnpljo", "KOTCNPLJO", true}, {"kotcnplj", "KOTCNPLJ", false}}) {
            f.oClave->setText(typed);
            EXPECT_EQ(f.oClave->text(), shown);
            EXPECT_EQ(f.oAceptar->isEnabled(), enabled) << typed.toStdString();
        }
        return int(kit::IdCancel);
    });
    entry->trigger();
    EXPECT_FALSE(exists("Cubricio.dat")) << "cancelling changes nothing";
}

TEST_F(RestoreTest, AnArchiveWithoutTreatmentsRestoresTheRestKeepingEachOldTable)
{
    // Here: no births table, and an older copy of every other table.
    const std::vector<std::pair<const char*, const char*>> tables{
        {"Cubricio.dat", "CUB"},  {"IdentNot.dat", "ANOTAR"}, {"Otras.dat", "OTRAS"},
        {"OtrasBolos.dat", "OTRASBOLOS"}, {"VolTras.dat", "VOLTRAS"}, {"LibroEntregas.dat", "LIBROENTREGAS"},
        {"Tratamie.dat", "TRAT"}};
    for (const auto& [file, key] : tables) farmTable(key, one(key, "AQUI"));
    ASSERT_TRUE(shell::writeTablaMac({"AQUI"}));
    QDir().mkpath("copia");
    QStringList members;
    for (const auto& [file, key] : tables)
        if (QLatin1String(key) != "TRAT") {
            staged(file, key, "COPIA");
            members << file;
        }
    staged("Nacimien.dat", "PARTO", "COPIA");
    ASSERT_TRUE(shell::writeTablaMac({"COPIA"}, "copia/TablaMac.dat"));
    zipFiles("unidad/SEGDAT.ZIP", "copia", members + QStringList{"Nacimien.dat", "TablaMac.dat"});

    kit::ScriptedMessages msgs;
    expectRestore(msgs);
    msgs.expectError("No se ha descomprimido el fichero de tratamientos");
    msgs.expect("MSGAVISO").containing("Se han recuperado de la copia de seguridad los ficheros:");
    shell::runLauncher("VARIOSRESTORE", nullptr);

    for (const auto& [file, key] : tables) {
        const bool restored = QLatin1String(key) != "TRAT";
        EXPECT_EQ(firstText(file), restored ? "COPIA" : "AQUI") << file;
        const QString seg = QFileInfo(file).completeBaseName() + ".seg";
        if (restored) EXPECT_EQ(firstText(seg), "AQUI") << seg.toStdString();
        else EXPECT_FALSE(exists(seg)) << seg.toStdString();
    }
    EXPECT_EQ(firstText("Nacimien.dat"), "COPIA");
    EXPECT_FALSE(exists("Nacimien.seg"));
    EXPECT_EQ(shell::readTablaMac()->value(0).trimmed(), "COPIA");
    EXPECT_EQ(shell::readTablaMac(kit::localPath("tablamac.seg"))->value(0).trimmed(), "AQUI");
    QStringList notices;
    for (const auto& r : msgs.records())
        if (r.kind == kit::ScriptedMessages::Kind::Notice && r.text.startsWith("Copiando datos de")) notices << r.text;
    EXPECT_EQ(notices, (QStringList{"Copiando datos del fichero de cubriciones",
                                    "Copiando datos del fichero de nacimientos",
                                    "Copiando datos del fichero de anotaciones",
                                    "Copiando datos de ovejas no inscritas",
                                    "Copiando datos de reidentificación de ovejas no inscritas",
                                    "Copiando datos de volantes de traslado",
                                    "Copiando datos del libro entregas de leche"}));
    EXPECT_TRUE(exists("Nacimien.ind")) << "the indexes are rebuilt";
    EXPECT_TRUE(QDir("Tmp").entryList(QDir::Files).isEmpty());
    // The end says what came back.
    const QStringList said = msgs.texts("MSGAVISO");
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.last().startsWith("Se han recuperado de la copia de seguridad los ficheros:")) << said.last().toStdString();
    EXPECT_TRUE(said.last().contains("Nacimien.dat"));
    EXPECT_FALSE(said.last().contains("Tratamie.dat"));
}

TEST_F(RestoreTest, ATableTheArchiveLacksIsNotTakenFromWhatAnEarlierRunLeftBehind)
{
    farmTable("TRAT", one("TRAT", "AQUI"));
    // An earlier run cut short left its extracted treatments behind.
    table(GETTMPZIP() + "Tratamie.dat", fieldsOf("TRAT"), one("TRAT", "VIEJA"));
    QDir().mkpath("copia");
    staged("Nacimien.dat", "PARTO", "COPIA");
    staged("Cubricio.dat", "CUB", "COPIA");
    zipFiles("unidad/SEGDAT.ZIP", "copia", {"Nacimien.dat", "Cubricio.dat"});
    kit::ScriptedMessages msgs;
    expectRestore(msgs);
    msgs.expectError("No se ha descomprimido el fichero de tratamientos");
    msgs.expect("MSGAVISO").containing("Nacimien.dat");
    VARIOSRESTORE();
    EXPECT_EQ(firstText("Nacimien.dat"), "COPIA");
    EXPECT_EQ(firstText("Tratamie.dat"), "AQUI");
    EXPECT_FALSE(exists("Tratamie.seg"));
}

TEST_F(RestoreTest, PlainFilesOnTheDriveAreTakenByTheDeveloperEntryWithoutQuestions)
{
    farmTable("PARTO", one("PARTO", "AQUI"));
    farmTable("CUB", one("CUB", "AQUI"));
    driveTable("nacimien.dat", "PARTO", one("PARTO", "COPIA"));
    driveTable("cubricio.dat", "CUB", one("CUB", "COPIA"));
    touch("unidad/nacimien.dat", QDateTime::currentDateTime().addDays(1));
    kit::ScriptedMessages msgs;
    ASSERT_TRUE(shell::runLauncher("RESTOREFROMDLL", nullptr));
    EXPECT_EQ(firstText("Nacimien.dat"), "COPIA");
    EXPECT_EQ(firstText("Nacimien.seg"), "AQUI");
    EXPECT_EQ(firstText("Cubricio.dat"), "COPIA");
    EXPECT_TRUE(exists("unidad/nacimien.dat")) << "the backup stays on the drive";
}

TEST_F(RestoreTest, ARestoreThatBringsNothingSaysSoTwiceAndStillRebuildsTheIndexes)
{
    struct Case {
        const char* name;
        QByteArray archive;  // empty: no archive
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {"nothing on the drive", {}, "No se encuentran los ficheros con la copia de seguridad"},
             {"a damaged archive", "PK\x03\x04 esto no es un zip", "Se han producido errores en el proceso de descompresión"}}) {
        SCOPED_TRACE(c.name);
        farmTable("PARTO", one("PARTO", "AQUI"));
        QFile::remove(kit::localPath("Nacimien.ind"));
        QFile::remove("unidad/SEGDAT.ZIP");
        if (!c.archive.isEmpty()) ShellFolder::write("unidad/SEGDAT.ZIP", c.archive);
        kit::ScriptedMessages msgs;
        expectRestore(msgs);
        msgs.expectError(c.message);
        msgs.expectError("Los datos no se han actualizado correctamente");
        VARIOSRESTORE();
        EXPECT_TRUE(msgs.texts("MSGAVISO").isEmpty()) << "nothing came back: no summary";
        EXPECT_EQ(firstText("Nacimien.dat"), "AQUI");
        EXPECT_FALSE(exists("Nacimien.seg"));
        EXPECT_TRUE(exists("Nacimien.ind"));
    }
}

// The same backup restored a second time replaces every table again, and says nothing of a
// failure: the births table keeps the backup's own date both times.
TEST_F(RestoreTest, RestoringTheSameBackupAgainWorksAndSaysNoFailure)
{
    farmTable("PARTO", one("PARTO", "AQUI"));
    farmTable("CUB", one("CUB", "AQUI"));
    QDir().mkpath("copia");
    staged("Nacimien.dat", "PARTO", "COPIA");
    staged("Cubricio.dat", "CUB", "COPIA");
    staged("Tratamie.dat", "TRAT", "COPIA");
    zipFiles("unidad/SEGDAT.ZIP", "copia", {"Nacimien.dat", "Cubricio.dat", "Tratamie.dat"});
    for (const char* vez : {"first", "second"}) {
        SCOPED_TRACE(vez);
        kit::ScriptedMessages msgs; // an error box would fail here
        expectRestore(msgs);
        msgs.expect("MSGAVISO").containing("Tratamie.dat");
        VARIOSRESTORE();
        msgs.verify();
        EXPECT_EQ(firstText("Nacimien.dat"), "COPIA");
        EXPECT_EQ(firstText("Cubricio.dat"), "COPIA");
        EXPECT_EQ(firstText("Tratamie.dat"), "COPIA");
        EXPECT_TRUE(exists("Nacimien.ind"));
    }
    EXPECT_EQ(firstText("Nacimien.seg"), "COPIA") << "the second run kept the first one's tables";
}

} // namespace
} // namespace exchange_test
