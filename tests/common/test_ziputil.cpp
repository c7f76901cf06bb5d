// Unpacking members into the working folder's Tmp folder, and replacing a local table by an
// incoming copy with the old one kept as ".seg", whole or not at all.

#include "common/ZipUtil.h"

#include "../kit/file_size_limit.h"
#include "../kit/refused_renames.h"
#include "../shell/workdir_fixture.h"
#include "kit/ScriptedMessagesGTest.h"
#include "kit/Zip.h"
#include "xbase/workarea.h"
#include "xbase/workspace.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>

#include <optional>
#include <set>

namespace {

class ZipUtilTest : public WorkDirTest {
protected:
    void TearDown() override
    {
        setReopenArea({});
        xbase::Workspace::instance().closeAll();
        WorkDirTest::TearDown();
    }
    // An archive whose members hold their own names as text.
    void archive(const QString& name, const QStringList& members)
    {
        kit::ZipWriter zip(path(name));
        for (const QString& m : members) {
            writeFile("member.tmp", m.toLatin1());
            ASSERT_TRUE(zip.addFile(path("member.tmp"), m));
        }
        ASSERT_TRUE(zip.close());
        QFile::remove(path("member.tmp"));
    }
    // A table of one text field with the given values; with a memo field when asked.
    void table(const QString& file, const QStringList& values, bool memo = false)
    {
        std::vector<xbase::FieldDef> defs{{"IDENT", 'C', 10, 0}};
        if (memo) defs.push_back({"TEXTO", 'M', 10, 0});
        QDir().mkpath(QFileInfo(path(file)).absolutePath());
        xbase::WorkArea::create(path(file).toStdString(), defs);
        auto a = xbase::WorkArea::open(path(file).toStdString(), {false, false, "T"});
        for (const QString& v : values) {
            ASSERT_TRUE(a->append());
            a->putString("IDENT", v.toStdString());
            if (memo) a->putMemo(1, ("memo de " + v).toStdString());
            a->commit();
        }
        a->close();
    }
    QStringList values(const QString& file, bool memo = false)
    {
        QStringList out;
        auto a = xbase::WorkArea::open(path(file).toStdString(), {true, true, "LEER"});
        for (a->goTop(); !a->eof(); a->skip())
            out << QString::fromStdString(a->getString("IDENT")).trimmed() +
                       (memo ? "/" + QString::fromStdString(a->getMemo(1)) : QString());
        return out;
    }
};

TEST_F(ZipUtilTest, MembersComeOutWithTheirFoldersAndReplaceEarlierCopies)
{
    archive("datos.zip", {"Notas.dat", "sub/IdentNot.dat", "Otro.dat"});
    QDir().mkpath(path("Tmp"));
    writeFile("Tmp/Notas.dat", "viejo");
    kit::ScriptedMessages msgs;
    EXPECT_TRUE(DESCOMPRIME(path("datos.zip"), {"NOTAS.DAT", "sub/identnot.dat"}));
    EXPECT_EQ(GETTMPZIP(), path("Tmp") + "/");
    EXPECT_EQ(readFile("Tmp/Notas.dat"), "Notas.dat");
    EXPECT_EQ(readFile("Tmp/sub/IdentNot.dat"), "sub/IdentNot.dat");
    EXPECT_FALSE(QFile::exists(path("Tmp/Otro.dat")));
    ASSERT_NE(msgs.records().size(), 0u);
    EXPECT_EQ(msgs.records().front().text, "Descomprimiendo datos");
}

TEST_F(ZipUtilTest, AReadOnlyArchiveIsReadThroughACopyThatIsGoneAfterwards)
{
    archive("copia.zip", {"Notas.dat"});
    ASSERT_TRUE(QFile::setPermissions(path("copia.zip"), QFile::ReadOwner));
    kit::ScriptedMessages msgs;
    EXPECT_TRUE(DESCOMPRIME(path("copia.zip"), {"Notas.dat"}));
    EXPECT_EQ(msgs.records().front().text, "Copiando fichero de sólo lectura");
    EXPECT_EQ(QDir(path("Tmp")).entryList(QDir::Files), QStringList{"Notas.dat"});
}

TEST_F(ZipUtilTest, AMemberCutShortByAFullDiskFailsTheExtraction)
{
    writeFile("Notas.dat", QByteArray(4000, 'n'));
    {
        kit::ZipWriter zip(path("datos.zip"));
        ASSERT_TRUE(zip.addFile(path("Notas.dat"), "Notas.dat"));
        ASSERT_TRUE(zip.close());
    }
    kit::ScriptedMessages msgs;
    msgs.expectError("Se han producido errores en el proceso de descompresión");
    {
        FileSizeLimit full(1024);
        EXPECT_FALSE(DESCOMPRIME(path("datos.zip"), {"Notas.dat"}));
    }
    msgs.verify();
    EXPECT_FALSE(QFile::exists(path("Tmp/Notas.dat")));
}

TEST_F(ZipUtilTest, MembersThatLeaveTheFolderAreRefused)
{
    for (const QString& bad : {QString("../x"), QString("a/../../x"), QString("/tmp/velmor-x"), QString("..\\x"),
                               QString("C:\\x")}) {
        SCOPED_TRACE(bad.toStdString());
        archive("malo.zip", {"Notas.dat", bad});
        kit::ScriptedMessages msgs;
        msgs.expectError("Se han producido errores en el proceso de descompresión");
        EXPECT_FALSE(DESCOMPRIME(path("malo.zip"), {"Notas.dat", bad}));
        EXPECT_FALSE(QFile::exists(path("x")));
        EXPECT_FALSE(QFile::exists("/tmp/velmor-x"));
        EXPECT_FALSE(QFile::exists(path("Tmp/Notas.dat"))) << "nothing is extracted from such an archive";
    }
    // A member that is not in the archive fails as well.
    archive("corto.zip", {"Notas.dat"});
    kit::ScriptedMessages msgs;
    msgs.expectError("Se han producido errores en el proceso de descompresión");
    EXPECT_FALSE(DESCOMPRIME(path("corto.zip"), {"Falta.dat"}));
}

TEST_F(ZipUtilTest, ATableIsReplacedKeepingTheOldOneAndItsMemo)
{
    table("entra/Nacimien.dat", {"NUEVO1", "NUEVO2"}, true);
    table("NACIMIEN.DAT", {"VIEJO"}, true);
    writeFile("Nacim-1.ind", "x");
    writeFile("nacim-2.IND", "x");
    writeFile("Nacimien.seg", "generación anterior");
    // The table is open in a work area of the program: closed, then opened again, and the
    // area that was selected is selected again.
    auto& ws = xbase::Workspace::instance();
    ws.add(xbase::WorkArea::open(path("NACIMIEN.DAT").toStdString(), {true, false, "PARTO"}));
    table("otra.dat", {});
    ws.add(xbase::WorkArea::open(path("otra.dat").toStdString(), {true, false, "OTRA"}));
    QStringList reopened;
    setReopenArea([&](const QString& alias) {
        reopened << alias;
        ws.add(xbase::WorkArea::open(path("Nacimien.dat").toStdString(), {true, false, alias.toStdString()}));
        return true;
    });

    kit::ScriptedMessages msgs;
    ASSERT_TRUE(COPYFILESEG(path("entra"), "Nacimien", "PARTO", {"Nacim-1", "Nacim-2"},
                            "Copiando datos del fichero de nacimientos"));
    EXPECT_EQ(msgs.records().front().text, "Copiando datos del fichero de nacimientos");
    EXPECT_EQ(values("Nacimien.dat", true), (QStringList{"NUEVO1/memo de NUEVO1", "NUEVO2/memo de NUEVO2"}));
    EXPECT_EQ(values("Nacimien.seg"), QStringList{"VIEJO"});
    EXPECT_TRUE(QFile::exists(path("Nacimien.fpt.seg")));
    EXPECT_EQ(QDir().entryList({"nacimien.dat"}, QDir::Files).size(), 1) << "the table keeps its one name";
    EXPECT_FALSE(QFile::exists(path("Nacim-1.ind")));
    EXPECT_FALSE(QFile::exists(path("nacim-2.IND")));
    EXPECT_EQ(reopened, QStringList{"PARTO"});
    ASSERT_NE(ws.selected(), nullptr);
    EXPECT_EQ(ws.selected()->alias(), "OTRA");
    EXPECT_TRUE(QDir().entryList({"copia*"}, QDir::Dirs | QDir::Files).isEmpty()) << "no scratch copy is left";
}

// The incoming tables come from the folder's Tmp, which the box names as the user knows it.
TEST_F(ZipUtilTest, NothingLocalIsTouchedUnlessTheIncomingTableIsGoodAndTheLocalOneFree)
{
    table("Nacimien.dat", {"VIEJO"});
    writeFile("Nacim-1.ind", "x");
    const QString tmp = GETTMPZIP();
    writeFile("Tmp/Roto.dat", "esto no es una tabla");
    table("Tmp/Nacimien.dat", {"NUEVO"});

    const QString busy = "Se necesita un uso en exclusiva del fichero NACIMIEN.DAT\n"
                         "y está siendo utilizado por algún otro usuario.";
    const struct {
        const char* what;
        QString table;
        bool holdLocal;
        QString message;
    } cases[] = {
        {"missing", "Falta", false, "No se encuentra el fichero Tmp/Falta.dat"},
        {"not a table", "Roto", false, "El fichero Tmp/Roto.dat no es un fichero de datos válido"},
        {"local table in use", "Nacimien", true, busy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.table != "Nacimien") QFile::copy(path("Nacimien.dat"), path(c.table + ".dat"));
        std::unique_ptr<xbase::WorkArea> other;
        if (c.holdLocal) other = xbase::WorkArea::open(path("Nacimien.dat").toStdString(), {true, true, "OTRO"});
        kit::ScriptedMessages msgs;
        if (c.holdLocal) msgs.expect("MSGREINTENTARCANCELAR", c.message).answer(false);
        else msgs.expectError(c.message).containing();
        EXPECT_FALSE(COPYFILESEG(tmp, c.table, "PARTO", {"Nacim-1"}, "Copiando"));
        EXPECT_EQ(values(c.table + ".dat"), QStringList{"VIEJO"});
        EXPECT_FALSE(QFile::exists(path(c.table + ".seg")));
        EXPECT_TRUE(QFile::exists(path("Nacim-1.ind")));
    }
}

// A copy that cannot be written (a full disk) is the working folder's trouble, not the
// incoming table's; the local table stays as it was. The box names the user's table, not the
// scratch folders that are gone once it is read.
TEST_F(ZipUtilTest, AFullDiskWhileCopyingIsToldAsSuchAndKeepsTheLocalTable)
{
    table("Nacimien.dat", {"VIEJO"});
    QStringList many;
    for (int i = 0; i < 300; ++i) many << QString("N%1").arg(i);
    table("entra/Nacimien.dat", many);
    kit::ScriptedMessages msgs;
    msgs.expectError("No se ha podido preparar el fichero Nacimien.dat: Nacimien.dat se ha dejado como estaba.\n"
                     "Error escribiendo el fichero Nacimien.dat: " + QString::fromStdString(xbase::io::reason(EFBIG)));
    {
        FileSizeLimit full(1024);
        EXPECT_FALSE(COPYFILESEG(path("entra"), "Nacimien", "PARTO", {}, "Copiando"));
    }
    msgs.verify();
    EXPECT_EQ(values("Nacimien.dat"), QStringList{"VIEJO"});
    EXPECT_FALSE(QFile::exists(path("Nacimien.seg")));
}

// Tables put in place on a drive that refuses: the write of a new file or of the copy kept as
// ".seg", the rename that puts a file in place, and putting a previous one back. Every file stays
// as it was, or the box says which holds what and where the previous one is; it says so once.
TEST_F(ZipUtilTest, ARefusedReplacementLeavesTheTablesOrSaysWhereEachIs)
{
    // Every file of the working folder but the incoming ones, with its bytes.
    const auto folder = [] {
        QMap<QString, QByteArray> files;
        QDirIterator it(".", QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            QFile f(name);
            if (f.open(QIODevice::ReadOnly)) files.insert(name, f.readAll());
        }
        return files;
    };
    const QString full = QString::fromStdString(xbase::io::reason(ENOSPC));
    struct Case {
        const char* what;
        bool together;           // the births and the coverings as one delivery, else COPYFILESEG of the births
        const char* fullFile;    // the file whose writes a full drive refuses
        std::set<int> refused;   // renames refused, in the order tried
        QString said;            // "%1": the name the previous file was kept under
        const char* keptOf;      // the file whose previous one the box names
    };
    const Case cases[] = {
        {"one table, its new file", false, "Nacimien.dat", {},
         "No se ha podido preparar el fichero Nacimien.dat: Nacimien.dat se ha dejado como estaba.\n"
         "Error escribiendo el fichero Nacimien.dat: " + full, nullptr},
        {"one table, the copy kept", false, "Nacimien.seg", {},
         "No se ha podido preparar el fichero Nacimien.seg: Nacimien.dat se ha dejado como estaba.\n"
         "Error escribiendo el fichero Nacimien.seg: " + full, nullptr},
        {"one table, put in place", false, nullptr, {1},
         "No se ha podido sustituir el fichero Nacimien.dat: se ha dejado como estaba.", nullptr},
        {"one table, its memo put in place and the table put back", false, nullptr, {2, 3},
         "No se ha podido sustituir el fichero Nacimien.dat.\n"
         "El fichero Nacimien.dat tiene ya los datos nuevos y el anterior no se ha podido volver a poner en su sitio: "
         "queda guardado como %1.\nLos demás ficheros se han dejado como estaban.", "Nacimien.dat"},
        {"two tables, a new file", true, "Nacimien.dat", {},
         "No se ha podido preparar el fichero Nacimien.dat: no se ha sustituido ninguno.\n"
         "Error escribiendo el fichero Nacimien.dat: " + full, nullptr},
        {"two tables, put in place", true, nullptr, {2},
         "No se han podido sustituir los ficheros Cubricio.dat, Nacimien.dat: se han dejado como estaban.", nullptr},
        {"two tables, the second put in place and the first put back", true, nullptr, {2, 3},
         "No se han podido sustituir los ficheros Cubricio.dat, Nacimien.dat.\n"
         "El fichero Cubricio.dat tiene ya los datos nuevos y el anterior no se ha podido volver a poner en su sitio: "
         "queda guardado como %1.\nLos demás ficheros se han dejado como estaban.", "Cubricio.dat"},
    };
    table("entra/Nacimien.dat", {"NUEVO"}, true);
    table("entra/Cubricio.dat", {"NUEVO"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& f : QDir().entryList(QDir::Files)) QFile::remove(f);
        table("Nacimien.dat", {"VIEJO"}, true);
        table("Cubricio.dat", {"VIEJO"});
        writeFile("Nacimien.seg", "generación anterior");
        writeFile("Nacim-1.ind", "x");
        writeFile("Cubric-1.ind", "x");
        const QMap<QString, QByteArray> before = folder();

        kit::ScriptedMessages msgs;
        msgs.expect("ERROR");
        bool replaced = true;
        {
            std::optional<TargetSizeLimit> drive;
            if (c.fullFile) drive.emplace(std::vector<std::string>{path(c.fullFile).toStdString()}, 0);
            RefusedRenames renames(c.refused);
            replaced = c.together ? replaceTablesTogether(path("entra"),
                                                          {{"Cubricio.dat", "Cubricio", "CUB", {"Cubric-1"}, "Copiando"},
                                                           {"Nacimien.dat", "Nacimien", "PARTO", {"Nacim-1"}, "Copiando"}})
                                  : COPYFILESEG(path("entra"), "Nacimien", "PARTO", {"Nacim-1"}, "Copiando");
        }
        EXPECT_FALSE(replaced);
        QMap<QString, QByteArray> after = folder();
        QString said = c.said;
        if (c.keptOf) {
            // The previous file, under the second name the box gives, beside the new one.
            const QStringList kept = QStringList(after.keys()).filter(QRegularExpression(
                "^" + QRegularExpression::escape(c.keptOf) + "\\.[0-9a-f]{6}$"));
            if (kept.size() != 1) {
                ADD_FAILURE() << "no previous file kept beside: " << QStringList(after.keys()).join(", ").toStdString();
                continue;
            }
            said = said.arg(kept.first());
            EXPECT_EQ(after.take(kept.first()), before.value(c.keptOf));
            EXPECT_EQ(values(c.keptOf), QStringList{"NUEVO"});
            after.insert(c.keptOf, before.value(c.keptOf));
            // Its indexes, made for the previous data, go; those of the other tables of the run
            // too, made again alike when opened.
            for (const QString& index : c.together ? QStringList{"Nacim-1.ind", "Cubric-1.ind"} : QStringList{"Nacim-1.ind"}) {
                EXPECT_FALSE(after.contains(index)) << index.toStdString();
                after.insert(index, "x");
            }
        }
        EXPECT_EQ(msgs.texts("ERROR"), QStringList{said});
        EXPECT_EQ(after.keys(), before.keys());
        for (const QString& f : before.keys()) EXPECT_TRUE(after.value(f) == before.value(f)) << f.toStdString() << " changed";
        EXPECT_TRUE(QDir().entryList({"copia*"}, QDir::Dirs).isEmpty()) << "no scratch copy is left";
    }
}

} // namespace

namespace {

TEST(VersionHelpers, VersionTextPadsMinorAndRelease)
{
    const struct {
        const char* version;
        const char* text;
    } cases[] = {{"6.3.5.12", "6.03.05"}, {"6.12.1", "6.12.01"}, {"7.0.15.2", "7.00.15"}, {"6", "6.00.00"}};
    const QString before = QCoreApplication::applicationVersion();
    for (const auto& c : cases) {
        QCoreApplication::setApplicationVersion(c.version);
        EXPECT_EQ(UPDATEVERPRG(), c.text) << c.version;
    }
    QCoreApplication::setApplicationVersion(before);
}

TEST_F(ZipUtilTest, VersionNotesAreShownScrolledToTheirEnd)
{
    QByteArray notes;
    for (int i = 1; i <= 200; ++i) notes += "Cambio " + QByteArray::number(i) + (i % 2 ? "\r\n" : "\n");
    notes += "Versi\xf3n final";
    writeFile("Novedades.txt", notes);
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TZtUpdateShowVersion").withTitle("Novedades de la versión").handle([](QDialog& d) {
        auto& f = static_cast<TZtUpdateShowVersion&>(d);
        EXPECT_TRUE(f.oTexto->toPlainText().startsWith("Cambio 1\nCambio 2\nCambio 3\n"));
        EXPECT_TRUE(f.oTexto->toPlainText().endsWith("Cambio 200\nVersión final"));
        EXPECT_EQ(f.oTexto->verticalScrollBar()->value(), f.oTexto->verticalScrollBar()->maximum());
        EXPECT_GT(f.oTexto->verticalScrollBar()->maximum(), 0);
        return int(QDialog::Accepted);
    });
    // A switch-style name: the file is found without its slash.
    ZTUPDATESHOWVERSION("/Novedades.txt");
}

} // namespace
