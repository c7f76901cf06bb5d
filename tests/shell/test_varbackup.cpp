// The backup archive SEGDAT.ZIP (members, order, log extracts, a failed write) and the special
// restore, which only brings back tables that are empty or missing here.

#include "shell/VarBackup.h"

#include "common/Dbt.h"
#include "kit/DateText.h"
#include "kit/IniFile.h"
#include "kit/QtMessages.h"
#include "kit/ScriptedMessagesGTest.h"
#include "kit/Zip.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "shell/FrmVarRestoreEspecial.h"
#include "shell/TablaMac.h"
#include "workdir_fixture.h"
#include "../kit/file_size_limit.h"
#include "../kit/refused_renames.h"
#include "xbase/workarea.h"

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <optional>
#include <set>

namespace {

class BackupTest : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        ASSERT_TRUE(kit::IniFile::write(path("Velmor.ini"), "General", "Unidad", "copias"));
        QDir().mkpath(path("copias"));
    }
    // A table of the catalog with `n` records (the first text field numbered).
    void table(const char* key, int n)
    {
        const TFileDat e = FILEDAT(key);
        std::vector<xbase::FieldDef> defs;
        for (const CampoDef& c : e.aEstruct) defs.push_back({c.name, c.type, c.width, c.decimals});
        const std::string file = path(QString::fromStdString(e.cFileDat)).toStdString();
        QFile::remove(QString::fromStdString(file));
        xbase::WorkArea::create(file, defs);
        auto a = xbase::WorkArea::open(file, {false, false, "T"});
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(a->append());
            a->putString(0, QStringLiteral("R%1").arg(i + 1).toStdString());
            a->commit();
        }
        a->close();
    }
    int count(const QString& file)
    {
        auto a = xbase::WorkArea::open(path(file).toStdString(), {true, true, "C"});
        int n = 0;
        for (a->goTop(); !a->eof(); a->skip()) ++n;
        return n;
    }
    // The members of an archive as Info-ZIP's unzip lists them, in order.
    static QStringList unzipList(const QString& archive)
    {
        QProcess p;
        p.start("unzip", {"-Z1", archive});
        p.waitForFinished();
        if (p.exitCode() != 0) return {"<unzip failed: " + QString::fromLocal8Bit(p.readAllStandardError()) + ">"};
        return QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    void backup(kit::ScriptedMessages& msgs, bool accept = true)
    {
        msgs.expectDialog("TFrmVarBackup").click("oAceptar");
        msgs.expect("MSGEXTACEPTARCANCELAR", "Inserte el disco donde grabar los datos en la unidad <B>copias/</B> y "
                                             "pulse Aceptar")
            .answer(accept);
        if (accept) msgs.expect("MSGAVISO", "Copia de seguridad realizada en copias/SEGDAT.ZIP");
        VARIOSBACKUP();
    }
    void log(const QString& name, const QByteArray& text, int daysOld)
    {
        QDir().mkpath(path("Datos/Partos"));
        writeFile("Datos/Partos/" + name, text);
        QFile f(path("Datos/Partos/" + name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-daysOld), QFileDevice::FileModificationTime));
    }
};

TEST_F(BackupTest, TheArchiveHoldsTheTablesInOrderThenTheExtractsAndTheSystemReport)
{
    for (const char* key : {"LibroEntregas", "LibroAlimentacion", "Voltras", "OtrasBolos", "Otras", "Anotar",
                            "Trat", "Parto", "Cub"})
        table(key, 1);
    ASSERT_TRUE(shell::writeTablaMac(QStringList{"ES01"}));
    ASSERT_TRUE(DBTCREA(path("Notas.dat")));
    log("lector1.LOG",
        "Oveja ES1 esta de baja\r\n  parto del 01/02/24\r\nCordero 5. Cordero esta de baja\r\nsin relacion\r\n"
        "Oveja ES9 no encontrado\r\n  lector 3\r\n",
        10);
    log("viejo.log", "Oveja ES2 esta de baja\r\nlinea\r\n", 400);

    kit::ScriptedMessages msgs;
    backup(msgs);
    QStringList registers;
    for (const std::string& key : ARRAYLIBROS()) registers << QString::fromStdString(FILEDAT(key).cFileDat);
    EXPECT_EQ(unzipList(path("copias/SEGDAT.ZIP")),
              (QStringList{"Cubricio.dat", "Nacimien.dat", "Tratamie.dat", "IdentNot.dat", "Notas.dat", "TablaMac.dat",
                           "Otras.dat", "OtrasBolos.dat", "Voltras.dat"} +
               registers + QStringList{"Bajas con partos.TXT", "Ovejas no encontradas.TXT", "InfoPC.TXT"}));
    // The registers the farm never kept went in as empty tables.
    EXPECT_EQ(count("LibroAltasBajas.dat"), 0);
    EXPECT_EQ(readFile("Bajas con partos.TXT"),
              "Oveja ES1 esta de baja\r\n  parto del 01/02/24\r\nCordero 5. Cordero esta de baja\r\n");
    EXPECT_EQ(readFile("Ovejas no encontradas.TXT"), "Oveja ES9 no encontrado\r\n  lector 3\r\n");
    EXPECT_FALSE(QFile::exists(path("InfoPC.TXT")));
    QProcess test;
    test.start("unzip", {"-tq", path("copias/SEGDAT.ZIP")});
    test.waitForFinished();
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();
}

TEST_F(BackupTest, WithoutRecentLogsTheExtractsStayOut)
{
    table("Cub", 1);
    log("viejo.LOG", "Oveja ES2 esta de baja\r\nOveja ES3 no encontrado\r\n", 400);
    kit::ScriptedMessages msgs;
    backup(msgs);
    const QStringList members = unzipList(path("copias/SEGDAT.ZIP"));
    EXPECT_FALSE(members.contains("Bajas con partos.TXT"));
    EXPECT_FALSE(members.contains("Ovejas no encontradas.TXT"));
    EXPECT_EQ(members.value(0), "Cubricio.dat");
    EXPECT_EQ(members.value(members.size() - 1), "InfoPC.TXT");
}

TEST_F(BackupTest, CancellingOrFailingLeavesThePreviousArchive)
{
    table("Cub", 1);
    writeFile("copias/SEGDAT.ZIP", "copia anterior");
    {
        kit::ScriptedMessages msgs;
        backup(msgs, false);
    }
    EXPECT_EQ(readFile("copias/SEGDAT.ZIP"), "copia anterior");
    // The new archive cannot be made whole: a table that cannot be read (a drive that fills is
    // tried by the walk over every file the program hands over).
    const QString cub = path(QString::fromStdString(FILEDAT("Cub").cFileDat));
    ASSERT_TRUE(QFile::remove(cub));
    ASSERT_TRUE(QDir().mkpath(cub));
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVarBackup").click("oAceptar");
    msgs.expect("MSGEXTACEPTARCANCELAR").containing("Inserte el disco").answer(true);
    msgs.expectError("Se han producido errores en el proceso de copia de seguridad");
    VARIOSBACKUP();
    EXPECT_EQ(readFile("copias/SEGDAT.ZIP"), "copia anterior");
    EXPECT_EQ(QDir(path("copias")).entryList(QDir::Files), QStringList{"SEGDAT.ZIP"}) << "nothing temporary is left";
}

TEST_F(BackupTest, AMissingFolderIsNamed)
{
    table("Cub", 1);
    ASSERT_TRUE(kit::IniFile::write(path("Velmor.ini"), "General", "Unidad", "otra"));
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVarBackup").click("oAceptar");
    msgs.expect("MSGEXTACEPTARCANCELAR").containing("<B>otra/</B>").answer(true);
    msgs.expectError("No existe la carpeta de la copia de seguridad: otra/");
    VARIOSBACKUP();
    EXPECT_EQ(msgs.count("AVISO"), 0) << "nothing is compressed for a folder that is not there";
}

// A drive letter stands for the data folder: no disk is asked for, and the message names the
// file where it was written.
TEST_F(BackupTest, ADriveLetterWritesIntoTheDataFolderWithoutAskingForADisk)
{
    table("Cub", 1);
    ASSERT_TRUE(QDir().mkpath(path("DATOS")));
    ASSERT_TRUE(kit::IniFile::write(path("Velmor.ini"), "General", "Unidad", "A:"));
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVarBackup").click("oAceptar");
    msgs.expect("MSGAVISO", "Copia de seguridad realizada en DATOS/SEGDAT.ZIP");
    VARIOSBACKUP();
    msgs.verify();
    EXPECT_TRUE(QFile::exists(path("DATOS/SEGDAT.ZIP")));
}

// --- special restore

class RestoreTest : public BackupTest {
protected:
    // SEGDAT.ZIP made by the backup from the tables present now (and an empty notes store), then
    // those tables removed.
    void archiveOf(const std::vector<std::pair<const char*, int>>& tables)
    {
        for (const auto& [key, n] : tables) table(key, n);
        ASSERT_TRUE(DBTCREA(path("Notas.dat")));
        {
            kit::ScriptedMessages msgs;
            backup(msgs);
        }
        for (const auto& [key, n] : tables) QFile::remove(path(QString::fromStdString(FILEDAT(key).cFileDat)));
        for (const QString& f : QDir().entryList({"*.TXT", "Notas.*", "TablaMac.dat"})) QFile::remove(f);
    }
    static void expectRestore(kit::ScriptedMessages& msgs)
    {
        msgs.expectDialog("TFrmVarRestoreEspecial").click("oAceptar").fill("oClave", "kotcnpljo").click("oAceptar");
    }
    bool indexed(const char* key) { return QFile::exists(path(QString::fromStdString(FILEDAT(key).cFileInd))); }
};

// Boxes and dialogs scripted, but run in an event loop of their own as a modal dialog is; notices
// real windows, closed with a deferred delete as the running program's are.
class RealNotices : public kit::ScriptedMessages {
public:
    std::unique_ptr<kit::Notice> openNotice(const QString& function, const QString& text, const QString& title) override
    {
        kit::ScriptedMessages::openNotice(function, text, title);
        return qt_.openNotice(function, text, title);
    }
    int execDialog(QDialog& dialog, const QString& name) override
    {
        return modal([&] { return kit::ScriptedMessages::execDialog(dialog, name); });
    }
    int showBox(const kit::BoxSpec& spec) override
    {
        return modal([&] { return kit::ScriptedMessages::showBox(spec); });
    }
    // Runs as a menu entry does, from the application's event loop.
    static void fromMenu(const std::function<void()>& entry)
    {
        modal([&] {
            entry();
            return 0;
        });
    }

private:
    static int modal(const std::function<int()>& fn)
    {
        int result = 0;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            result = fn();
            loop.quit();
        });
        loop.exec();
        return result;
    }
    kit::QtMessageService qt_;
};

TEST_F(RestoreTest, TheWordEnablesAcceptInAnyCase)
{
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVarRestoreEspecial").handle([](QDialog& d) {
        auto& f = static_cast<TFrmVarRestoreEspecial&>(d);
        EXPECT_TRUE(f.oAceptar->isEnabled());
        f.oAceptar->click();
        EXPECT_FALSE(f.oClave->isHidden());
        EXPECT_FALSE(f.oAceptar->isEnabled());
        for (const auto& [typed, shown, enabled] :
             std::vector<std::tuple<QString, QString, bool>>{{"restaura", "RESTAURA", false},
                                                             {"kotcnpljo", "KOTCNPLJO", true},
                                                             {"KOTCNPLJ", "KOTCNPLJ", false}}) {
            f.oClave->setText(typed);
            EXPECT_EQ(f.oClave->text(), shown);
            EXPECT_EQ(f.oAceptar->isEnabled(), enabled) << typed.toStdString();
        }
        return int(kit::IdCancel);
    });
    VARIOSRESTOREESPECIAL();
}

TEST_F(RestoreTest, OnlyEmptyOrMissingTablesComeBack)
{
    ASSERT_TRUE(shell::writeTablaMac(QStringList{"ES01"}));
    archiveOf({{"Anotar", 2}, {"Voltras", 3}, {"LibroEntregas", 4}, {"LibroPiensos", 5}});
    ASSERT_TRUE(shell::writeTablaMac(QStringList{}));
    // Here the notes store is missing but the notes owners hold a record; one register holds
    // records and another is empty.
    table("Anotar", 1);
    table("LibroPiensos", 1);
    table("LibroEntregas", 0);

    kit::ScriptedMessages msgs;
    expectRestore(msgs);
    msgs.expect("MSGAVISO", "Relación de ficheros recuperados:\n\nVolantes de traslado\nTabla de machos\n"
                            "Libro entregas de leche");
    VARIOSRESTOREESPECIAL();
    EXPECT_EQ(count("IdentNot.dat"), 1) << "a table with records is never overwritten";
    // Not brought back (its owners hold records): the upgrade after the restore makes it empty.
    EXPECT_EQ(count("Notas.dat"), 0);
    EXPECT_EQ(count("LibroPiensos.dat"), 1);
    EXPECT_EQ(count("Voltras.dat"), 3);
    EXPECT_EQ(count("LibroEntregas.dat"), 4);
    EXPECT_EQ(count("LibroEntregas.seg"), 0);
    EXPECT_EQ(shell::readTablaMac()->value(0), "ES01      ");
    EXPECT_TRUE(QFile::exists(path("tablamac.seg")));
    EXPECT_TRUE(QDir(path("Tmp")).entryList(QDir::Files).isEmpty());
}

// The notes' owners without their notes would hold records, and the notes could then never be
// brought back: when the notes store cannot be replaced, the owners stay as they were.
TEST_F(RestoreTest, TheNotesComeBackWithTheirOwnersOrNotAtAll)
{
    enum class Fallo { Ninguno, NotasDanado, NotasEnUso, NotasRehusado };
    for (const Fallo fallo : {Fallo::Ninguno, Fallo::NotasDanado, Fallo::NotasEnUso, Fallo::NotasRehusado}) {
        SCOPED_TRACE(fallo == Fallo::Ninguno         ? "both come back"
                     : fallo == Fallo::NotasDanado   ? "damaged notes in the archive"
                     : fallo == Fallo::NotasEnUso    ? "notes held by another user"
                                                     : "the notes refused their place after the owners took theirs");
        for (const QString& f : QDir().entryList({"*.dat", "*.ind", "*.seg", "*.ZIP"}, QDir::Files)) QFile::remove(f);
        table("Anotar", 2);
        if (fallo == Fallo::NotasDanado) {
            writeFile("Notas.dat", "no es una tabla");
        } else {
            auto notas = TDbt::Abre(path("Notas.dat"));
            ASSERT_TRUE(notas && !notas->lError);
            notas->Graba(kDbtNoKey, "una nota");
        }
        {
            kit::ZipWriter zip(path("copias/SEGDAT.ZIP"), 8);
            ASSERT_TRUE(zip.addFile(path("IdentNot.dat"), "IdentNot.dat"));
            ASSERT_TRUE(zip.addFile(path("Notas.dat"), "Notas.dat"));
            ASSERT_TRUE(zip.close());
        }
        table("Anotar", 0);
        QFile::remove(path("Notas.dat"));
        ASSERT_TRUE(DBTCREA(path("Notas.dat")));
        auto otroUsuario = xbase::WorkArea::open(path("Notas.dat").toStdString(), {true, false, "OTRO"});
        if (fallo != Fallo::NotasEnUso) otroUsuario.reset();

        kit::ScriptedMessages msgs;
        if (fallo == Fallo::Ninguno) {
            msgs.expect("MSGAVISO", "Relación de ficheros recuperados:\n\nFichero de anotaciones");
        } else {
            if (fallo == Fallo::NotasDanado) msgs.expect("ERROR").containing("no es un fichero de datos válido");
            else if (fallo == Fallo::NotasEnUso) msgs.expect("MSGREINTENTARCANCELAR").containing("NOTAS.DAT").answer(false);
            else msgs.expectError("No se han podido sustituir los ficheros IdentNot.dat, Notas.dat: se han dejado como estaban.");
            msgs.expectError("No se han recuperado ficheros");
        }
        {
            // The second rename into a table: the owners are in place by then.
            RefusedRenames refused(fallo == Fallo::NotasRehusado ? std::set<int>{2} : std::set<int>{},
                                   {"IdentNot.dat", "Notas.dat"});
            shell::restoreEspecial(path("copias"));
        }
        otroUsuario.reset();
        EXPECT_EQ(count("IdentNot.dat"), fallo == Fallo::Ninguno ? 2 : 0);
        EXPECT_EQ(count("Notas.dat") > 0, fallo == Fallo::Ninguno);
    }
}

// The rams table comes back only sound and whole: a damaged one in the archive, or one the disk
// has no room for, leaves the one here as it was, and the box says why.
TEST_F(RestoreTest, ARamsTableThatCannotComeBackWholeLeavesTheOneHere)
{
    const QString full = QString::fromStdString(xbase::io::reason(ENOSPC));
    const struct {
        const char* what;
        bool damaged;
        QString said;
    } cases[] = {
        {"damaged in the archive", true, "El fichero Tmp/TablaMac.dat no es una tabla de machos válida"},
        {"no room on the disk", false,
         "No se ha podido preparar el fichero TablaMac.dat: TablaMac.dat se ha dejado como estaba.\n"
         "Error escribiendo el fichero TablaMac.dat: " + full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.damaged) writeFile("TablaMac.dat", "no es una tabla de machos");
        else ASSERT_TRUE(shell::writeTablaMac({"ES01"}));
        {
            kit::ZipWriter zip(path("copias/SEGDAT.ZIP"), 8);
            ASSERT_TRUE(zip.addFile(path("TablaMac.dat"), "TablaMac.dat"));
            ASSERT_TRUE(zip.close());
        }
        // Here an empty table, which a sound one in the archive would replace.
        ASSERT_TRUE(shell::writeTablaMac({}));
        const QByteArray before = readFile("TablaMac.dat");
        kit::ScriptedMessages msgs;
        msgs.expectError(c.said);
        msgs.expectError("No se han recuperado ficheros");
        {
            std::optional<TargetSizeLimit> full;
            if (!c.damaged) full.emplace(std::vector<std::string>{path("TablaMac.dat").toStdString()}, 0);
            shell::restoreEspecial(path("copias"));
        }
        msgs.verify();
        EXPECT_EQ(readFile("TablaMac.dat"), before);
        EXPECT_FALSE(QFile::exists(path("tablamac.seg")));
        EXPECT_TRUE(QDir(path("Tmp")).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(RestoreTest, NoArchiveOrNothingToRestoreIsReported)
{
    {
        kit::ScriptedMessages msgs;
        expectRestore(msgs);
        msgs.expectError("No se encuentra el fichero comprimido con la copia de seguridad");
        VARIOSRESTOREESPECIAL();
    }
    // The upgrade that follows every restore made the empty tables; start again without them.
    for (const QString& f : QDir().entryList({"*.dat", "*.ind", "*.Ind"}, QDir::Files)) QFile::remove(f);
    archiveOf({{"Voltras", 2}});
    table("Voltras", 1);
    kit::ScriptedMessages msgs;
    expectRestore(msgs);
    msgs.expectError("No se han recuperado ficheros");
    VARIOSRESTOREESPECIAL();
    EXPECT_EQ(count("Voltras.dat"), 1);
}

// The structure check and the index rebuild run after the restore whatever it brought back, while
// the notices of the restore are still waiting to be deleted.
TEST_F(RestoreTest, TheRebuildFollowsTheRestoreToItsEnd)
{
    for (const bool someBack : {false, true}) {
        SCOPED_TRACE(someBack ? "some tables back" : "none back");
        for (const QString& f : QDir().entryList({"*.dat", "*.ind", "*.Ind", "*.seg"}, QDir::Files)) QFile::remove(f);
        archiveOf({{"Voltras", 2}});
        if (!someBack) table("Voltras", 1);
        ASSERT_FALSE(indexed("Voltras"));
        RealNotices msgs;
        expectRestore(msgs);
        if (someBack) msgs.expect("MSGAVISO", "Relación de ficheros recuperados:\n\nVolantes de traslado");
        else msgs.expectError("No se han recuperado ficheros");
        RealNotices::fromMenu([] { VARIOSRESTOREESPECIAL(); });
        EXPECT_EQ(count("Voltras.dat"), someBack ? 2 : 1);
        EXPECT_TRUE(indexed("Voltras"));
        EXPECT_TRUE(indexed("Cub")) << "a table missing before the restore is made by the structure check";
        EXPECT_TRUE(msgs.texts("AVISO").contains("Restaurando datos"));
    }
}

} // namespace
