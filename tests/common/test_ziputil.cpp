// Unpacking members into the working folder's Tmp folder, and replacing a local table by an
// incoming copy with the old one kept as ".seg".

#include "common/ZipUtil.h"

#include "../kit/file_size_limit.h"
#include "../shell/workdir_fixture.h"
#include "kit/ScriptedMessagesGTest.h"
#include "kit/Zip.h"
#include "xbase/workarea.h"
#include "xbase/workspace.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>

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
    EXPECT_FALSE(QFile::exists(path("NACIMIEN.DAT")));
    EXPECT_FALSE(QFile::exists(path("Nacim-1.ind")));
    EXPECT_FALSE(QFile::exists(path("nacim-2.IND")));
    EXPECT_EQ(reopened, QStringList{"PARTO"});
    ASSERT_NE(ws.selected(), nullptr);
    EXPECT_EQ(ws.selected()->alias(), "OTRA");
    EXPECT_TRUE(QDir().entryList({"copia*"}, QDir::Dirs | QDir::Files).isEmpty()) << "no scratch copy is left";
}

TEST_F(ZipUtilTest, NothingLocalIsTouchedUnlessTheIncomingTableIsGoodAndTheLocalOneFree)
{
    table("Nacimien.dat", {"VIEJO"});
    writeFile("Nacim-1.ind", "x");
    QDir().mkpath(path("entra"));
    writeFile("entra/Roto.dat", "esto no es una tabla");
    table("entra/Nacimien.dat", {"NUEVO"});

    const QString busy = "Se necesita un uso en exclusiva del fichero NACIMIEN.DAT\n"
                         "y está siendo utilizado por algún otro usuario.";
    const struct {
        const char* what;
        QString table;
        bool holdLocal;
        QString message;
    } cases[] = {
        {"missing", "Falta", false, "No se encuentra el fichero " + path("entra/Falta.dat")},
        {"not a table", "Roto", false, "El fichero " + path("entra/Roto.dat") + " no es un fichero de datos válido"},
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
        EXPECT_FALSE(COPYFILESEG(path("entra"), c.table, "PARTO", {"Nacim-1"}, "Copiando"));
        EXPECT_EQ(values(c.table + ".dat"), QStringList{"VIEJO"});
        EXPECT_FALSE(QFile::exists(path(c.table + ".seg")));
        EXPECT_TRUE(QFile::exists(path("Nacim-1.ind")));
    }
}

// A copy that cannot be written (a full disk) is the working folder's trouble, not the
// incoming table's; the local table stays as it was.
TEST_F(ZipUtilTest, AFullDiskWhileCopyingIsToldAsSuchAndKeepsTheLocalTable)
{
    table("Nacimien.dat", {"VIEJO"});
    QStringList many;
    for (int i = 0; i < 300; ++i) many << QString("N%1").arg(i);
    table("entra/Nacimien.dat", many);
    const QString source = path("entra/Nacimien.dat");
    kit::ScriptedMessages msgs;
    msgs.expectError("No se ha podido copiar el fichero " + source).containing();
    {
        FileSizeLimit full(1024);
        EXPECT_FALSE(COPYFILESEG(path("entra"), "Nacimien", "PARTO", {}, "Copiando"));
    }
    msgs.verify();
    EXPECT_EQ(values("Nacimien.dat"), QStringList{"VIEJO"});
    EXPECT_FALSE(QFile::exists(path("Nacimien.seg")));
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
