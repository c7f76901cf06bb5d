// The restore of a backup: the confirmation word, the tables of SEGDAT.ZIP or of plain files put
// in place with the old ones kept as ".seg", the messages of a restore that brought nothing, and
// the data files brought up to date afterwards on every path.

#include "common/Dbt.h"
#include "common/ZipUtil.h"
#include "exchange/FrmVarRestore.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/Launchers.h"
#include "shell/ShellUtils.h"
#include "shell/TablaMac.h"
#include "shell/Estructura.h"
#include "shell/MakeFiles.h"
#include "shell/VarBackup.h"

#include <QDirIterator>
#include <QMap>

#include "exchange_fixture.h"
#include "../kit/refused_renames.h"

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
    // The tables of a backup with their catalog keys; the rams table and the notes store (which
    // comes empty) go apart.
    static std::vector<std::pair<QString, std::string>> backupTables()
    {
        std::vector<std::pair<QString, std::string>> tables{
            {"Cubricio.dat", "CUB"},   {"Nacimien.dat", "PARTO"},         {"IdentNot.dat", "ANOTAR"},
            {"Tratamie.dat", "TRAT"},  {"Otras.dat", "OTRAS"},
            {"OtrasBolos.dat", "OTRASBOLOS"}, {"VolTras.dat", "VOLTRAS"}};
        for (const std::string& key : ARRAYLIBROS()) tables.emplace_back(QString::fromStdString(FILEDAT(key).cFileDat), key);
        return tables;
    }
    // SEGDAT.ZIP on the drive with every table holding one record "COPIA", but for the member
    // left out; the member `noTable` holds text instead of a table.
    static void stageBackup(const char* leftOut = nullptr, const char* noTable = nullptr)
    {
        QDir().mkpath("copia");
        QStringList members;
        for (const auto& [file, key] : backupTables()) {
            staged(file, key.c_str(), "COPIA");
            members << file;
        }
        ASSERT_TRUE(shell::writeTablaMac({"COPIA"}, "copia/TablaMac.dat"));
        QFile::remove("copia/Notas.dat");
        ASSERT_TRUE(DBTCREA("copia/Notas.dat"));
        QFile::remove("copia/Notas.ind");
        members << "TablaMac.dat" << "Notas.dat";
        if (noTable) ShellFolder::write("copia/" + QString::fromLatin1(noTable), "esto no es una tabla");
        if (leftOut) {
            QFile::remove("copia/" + QString::fromLatin1(leftOut));
            members.removeAll(QString::fromLatin1(leftOut));
        }
        zipFiles("unidad/SEGDAT.ZIP", "copia", members);
    }
    // A byte of the member's packed data changed: it no longer reads back as it was packed.
    static void damageFirstMember(const QString& archive, const char* member)
    {
        QFile f(archive);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        const QByteArray name(member);
        qsizetype header = bytes.indexOf("PK\x03\x04");
        ASSERT_GE(header, 0);
        for (;;) {
            const auto u16 = [&](qsizetype i) { return int(uchar(bytes[i])) | int(uchar(bytes[i + 1])) << 8; };
            const qsizetype nameLength = u16(header + 26), extra = u16(header + 28);
            const qsizetype packed = u16(header + 18) | qsizetype(u16(header + 20)) << 16;
            if (bytes.mid(header + 30, nameLength) == name) {
                const qsizetype data = header + 30 + nameLength + extra;
                ASSERT_GT(packed, 8);
                bytes[data + packed / 2] = char(bytes[data + packed / 2] ^ 0x5a);
                break;
            }
            header = bytes.indexOf("PK\x03\x04", header + 30 + nameLength + extra + packed);
            ASSERT_GE(header, 0) << "no member " << member;
        }
        f.seek(0);
        f.write(bytes);
    }
    // Every file of the working folder but the drive's and the scratch folder's, with its bytes.
    static QMap<QString, QByteArray> folderFiles()
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(".", QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QDir().relativeFilePath(it.next());
            if (path.startsWith("unidad/") || path.startsWith("copia/") || path.startsWith("Tmp/")) continue;
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) files.insert(path, f.readAll());
        }
        return files;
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

TEST_F(RestoreTest, AWholeArchiveRestoresEveryTableKeepingEachOldOne)
{
    // Here: no births table, but a ".seg" of one that was here once; and an older copy of every
    // other table.
    for (const auto& [file, key] : backupTables())
        if (key != "PARTO") farmTable(key.c_str(), one(key.c_str(), "AQUI"));
    table("Nacimien.seg", fieldsOf("PARTO"), one("PARTO", "ANTIGUA"));
    ASSERT_TRUE(shell::writeTablaMac({"AQUI"}));
    stageBackup();

    kit::ScriptedMessages msgs;
    expectRestore(msgs);
    msgs.expect("MSGAVISO").containing("Se han recuperado de la copia de seguridad los ficheros:");
    shell::runLauncher("VARIOSRESTORE", nullptr);

    for (const auto& [file, key] : backupTables()) {
        EXPECT_EQ(firstText(file), "COPIA") << file.toStdString();
        const QString seg = QFileInfo(file).completeBaseName() + ".seg";
        if (key == "PARTO") EXPECT_FALSE(exists(seg));
        else EXPECT_EQ(firstText(seg), "AQUI") << seg.toStdString();
    }
    EXPECT_EQ(shell::readTablaMac()->value(0).trimmed(), "COPIA");
    EXPECT_EQ(shell::readTablaMac(kit::localPath("tablamac.seg"))->value(0).trimmed(), "AQUI");
    QStringList notices;
    for (const auto& r : msgs.records())
        if (r.kind == kit::ScriptedMessages::Kind::Notice && r.text.startsWith("Copiando datos de")) notices << r.text;
    EXPECT_EQ(notices.mid(0, 7), (QStringList{"Copiando datos del fichero de cubriciones",
                                              "Copiando datos del fichero de nacimientos",
                                              "Copiando datos del fichero de anotaciones",
                                              "Copiando datos del fichero de notas",
                                              "Copiando datos del fichero de tratamientos",
                                              "Copiando datos de ovejas no inscritas",
                                              "Copiando datos de reidentificación de ovejas no inscritas"}));
    EXPECT_TRUE(notices.contains("Copiando datos del libro entregas de leche")) << notices.join('\n').toStdString();
    EXPECT_TRUE(exists("Nacimien.ind")) << "the indexes are rebuilt";
    EXPECT_TRUE(QDir("Tmp").entryList(QDir::Files).isEmpty());
    // The end says what came back.
    const QStringList said = msgs.texts("MSGAVISO");
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.last().startsWith("Se han recuperado de la copia de seguridad los ficheros:")) << said.last().toStdString();
    EXPECT_TRUE(said.last().contains("Nacimien.dat"));
    EXPECT_TRUE(said.last().contains("Tratamie.dat"));
}

// An archive that is not whole (a table missing, a member that is no table, one that does not
// read back as it was packed) leaves every file of the folder as it was, and says what is wrong
// once: not even the first tables are replaced, and no ".seg" is left.
TEST_F(RestoreTest, AnArchiveThatIsNotWholeReplacesNothingAndSaysWhy)
{
    struct Case {
        const char* name;
        const char* member;  // the member taken out, spoilt or damaged
        enum { Missing, NoTable, Damaged } fault;
        const char* said;
    } cases[] = {
        {"no treatments", "Tratamie.dat", Case::Missing, "Tratamie.dat (Tratamientos)"},
        {"no births", "Nacimien.dat", Case::Missing, "Nacimien.dat (Nacimientos)"},
        {"no register", "LibroEntregas.dat", Case::Missing, "LibroEntregas.dat ("},
        {"no rams table", "TablaMac.dat", Case::Missing, "TablaMac.dat"},
        {"a register that is no table", "LibroEntregas.dat", Case::NoTable, "no es un fichero de datos válido"},
        {"a damaged member", "Cubricio.dat", Case::Damaged, "Se han producido errores en el proceso de descompresión"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            kit::ScriptedMessages quiet;
            MAKEFILES();
        }
        for (const auto& [file, key] : backupTables()) farmTable(key.c_str(), one(key.c_str(), "AQUI"));
        ASSERT_TRUE(shell::writeTablaMac({"AQUI"}));
        {
            kit::ScriptedMessages quiet;
            shell::runMakeFilesAndReindex(nullptr);
        }
        stageBackup(c.fault == Case::Missing ? c.member : nullptr, c.fault == Case::NoTable ? c.member : nullptr);
        if (c.fault == Case::Damaged) damageFirstMember("unidad/SEGDAT.ZIP", c.member);
        // An earlier run cut short left its extracted treatments behind.
        table(GETTMPZIP() + "Tratamie.dat", fieldsOf("TRAT"), one("TRAT", "VIEJA"));
        const QMap<QString, QByteArray> before = folderFiles();

        kit::ScriptedMessages msgs;
        expectRestore(msgs);
        msgs.expect("ERROR").containing(QString::fromUtf8(c.said));
        VARIOSRESTORE();
        msgs.verify();
        const QMap<QString, QByteArray> after = folderFiles();
        EXPECT_EQ(after.keys(), before.keys());
        for (const QString& f : before.keys())
            EXPECT_TRUE(after.value(f) == before.value(f)) << f.toStdString() << " changed";
        EXPECT_TRUE(QDir().entryList({"*.seg"}, QDir::Files).isEmpty());
        // Nothing of the archive, nor what the earlier run left, is in the scratch folder.
        EXPECT_EQ(QDir("Tmp").entryList(QDir::Files), QStringList());
    }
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

// Nothing on the drive is told, and then that the data were not brought up to date; an archive
// that cannot be read is told once, by the extraction. The indexes are rebuilt all the same.
TEST_F(RestoreTest, ARestoreThatBringsNothingSaysWhyAndStillRebuildsTheIndexes)
{
    struct Case {
        const char* name;
        QByteArray archive;  // empty: no archive
        QStringList said;
    };
    for (const Case& c : std::vector<Case>{
             {"nothing on the drive", {},
              {"No se encuentran los ficheros con la copia de seguridad", "Los datos no se han actualizado correctamente"}},
             {"a damaged archive", "PK\x03\x04 esto no es un zip", {"Se han producido errores en el proceso de descompresión"}}}) {
        SCOPED_TRACE(c.name);
        farmTable("PARTO", one("PARTO", "AQUI"));
        QFile::remove(kit::localPath("Nacimien.ind"));
        QFile::remove("unidad/SEGDAT.ZIP");
        if (!c.archive.isEmpty()) ShellFolder::write("unidad/SEGDAT.ZIP", c.archive);
        kit::ScriptedMessages msgs;
        expectRestore(msgs);
        for (const QString& said : c.said) msgs.expectError(said);
        VARIOSRESTORE();
        msgs.verify();
        EXPECT_TRUE(msgs.texts("MSGAVISO").isEmpty()) << "nothing came back: no summary";
        EXPECT_EQ(firstText("Nacimien.dat"), "AQUI");
        EXPECT_FALSE(exists("Nacimien.seg"));
        EXPECT_TRUE(exists("Nacimien.ind"));
    }
}

// A restore whose second table is refused its place, when the first one cannot be put back
// either: the box says which table holds the backup's data and where the farm's own was kept,
// once; the tables not reached are as they were.
TEST_F(RestoreTest, ARestoreRefusedHalfWaySaysWhichTableHoldsWhat)
{
    for (const auto& [file, key] : backupTables()) farmTable(key.c_str(), one(key.c_str(), "AQUI"));
    ASSERT_TRUE(shell::writeTablaMac({"AQUI"}));
    stageBackup();
    kit::ScriptedMessages msgs;
    expectRestore(msgs);
    msgs.expect("ERROR");
    {
        // The births' rename is refused, and then putting the farm's coverings back.
        RefusedRenames refused({2, 3}, {"Cubricio.dat", "Nacimien.dat"});
        VARIOSRESTORE();
    }
    msgs.verify();
    const QStringList kept = QDir().entryList({"Cubricio.dat.??????"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(msgs.texts("ERROR"),
              QStringList{"No se han podido sustituir los ficheros " + restoreMembers().join(", ") + ".\n"
                          "El fichero Cubricio.dat tiene ya los datos nuevos y el anterior no se ha podido volver a poner en "
                          "su sitio: queda guardado como " + kept.first() + ".\n"
                          "Los demás ficheros se han dejado como estaban."});
    EXPECT_EQ(firstText("Cubricio.dat"), "COPIA");
    EXPECT_EQ(firstText(kept.first()), "AQUI");
    for (const auto& [file, key] : backupTables()) {
        if (file == "Cubricio.dat") continue;
        EXPECT_EQ(firstText(file), "AQUI") << file.toStdString();
    }
    EXPECT_EQ(shell::readTablaMac()->value(0).trimmed(), "AQUI");
    EXPECT_TRUE(QDir().entryList({"*.seg"}, QDir::Files).isEmpty());
}

// The same backup restored a second time replaces every table again, and says nothing of a
// failure: the births table keeps the backup's own date both times.
TEST_F(RestoreTest, RestoringTheSameBackupAgainWorksAndSaysNoFailure)
{
    farmTable("PARTO", one("PARTO", "AQUI"));
    farmTable("CUB", one("CUB", "AQUI"));
    stageBackup();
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
