// What the user reads when a table is missing, damaged or held: the table named as the user
// knows it, never by a path of this machine; the association's registers with how they are
// brought in; the program's own tables made.

#include "common/Helpers.h"
#include "common/TableMessages.h"
#include "kit/ScriptedMessagesGTest.h"
#include "xbase/dbf.h"
#include "xbase/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TableMessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
        // What the catalog would say: a register, a table of the program's own, and a file of
        // no table.
        common::setTableLookup([this](const QString& name) {
            common::KnownTable known;
            if (name.compare(QLatin1String("Genealo.dat"), Qt::CaseInsensitive) == 0) {
                known.title = QStringLiteral("Genealogías");
                known.fileName = QStringLiteral("Genealo.dat");
                known.associationRegister = true;
            } else if (name.compare(QLatin1String("Nacimien.dat"), Qt::CaseInsensitive) == 0) {
                known.title = QStringLiteral("Nacimientos");
                known.make = [this] {
                    ++made;
                    if (!canMake) return false;
                    QFile f(QStringLiteral("Nacimien.dat"));
                    return f.open(QIODevice::WriteOnly);
                };
            }
            return known;
        });
    }
    void TearDown() override
    {
        common::setTableLookup({});
        QDir::setCurrent(previous_);
    }
    std::string inFolder(const char* name) const { return QDir(dir_.path()).filePath(QLatin1String(name)).toStdString(); }

    QTemporaryDir dir_;
    QString previous_;
    int made = 0;
    bool canMake = true;
};

TEST_F(TableMessagesTest, EachErrorIsNamedAsTheUserKnowsTheFile)
{
    const std::string genealo = inFolder("Genealo.dat");
    const std::string otra = inFolder("DATOS/Otra.dat");
    const std::string trabajo = GETTMP(QStringLiteral("jta"), QStringLiteral("dbf")).toStdString();
    ASSERT_FALSE(trabajo.empty());
    const struct {
        const char* what;
        std::function<void()> fails;
        QStringList lines;
    } cases[] = {
        {"a missing register", [&] { throw xbase::FileMissing("No existe el fichero " + genealo, genealo); },
         {"Faltan los registros de la asociación: Genealo.dat.\nSe traen con Varios > Importar datos > Datos de Zolta."}},
        {"a register missing from the association's folder",
         [] { throw xbase::FileMissing("No existe el fichero /srv/zolta/GENEALO.DAT", "/srv/zolta/GENEALO.DAT"); },
         {"Faltan los registros de la asociación: Genealo.dat.\nSe traen con Varios > Importar datos > Datos de Zolta."}},
        {"a damaged register", [&] { throw xbase::CorruptFile("El fichero " + genealo + " está dañado: corto", genealo); },
         {"El fichero Genealo.dat está dañado: corto", "Se trae de nuevo con Varios > Importar datos > Datos de Zolta."}},
        {"a damaged file of the same name as a table, elsewhere",
         [&] { throw xbase::CorruptFile("El fichero " + otra + " está dañado: corto", otra); },
         {"El fichero DATOS/Otra.dat está dañado: corto"}},
        {"a missing table of the program's own outside the working folder",
         [] { throw xbase::FileMissing("No existe el fichero /srv/Nacimien.dat", "/srv/Nacimien.dat"); },
         {"Falta el fichero Nacimien.dat."}},
        {"a file of no table, in a folder of the working folder",
         [&] { throw xbase::FileMissing("No existe el fichero " + otra, otra); }, {"Falta el fichero DATOS/Otra.dat."}},
        {"a file held by another user",
         [&] { throw xbase::FileInUse("El fichero " + genealo + " está en uso por otro usuario", genealo); },
         {"El fichero Genealo.dat está en uso por otro usuario"}},
        {"a work table of a report on a full drive",
         [&] { throw xbase::Error("Error escribiendo el fichero " + trabajo + ": no queda espacio libre en el disco", trabajo); },
         {"Error escribiendo un fichero de trabajo: no queda espacio libre en el disco"}},
        {"an error about no file", [] { throw xbase::ExpressionError("Error en la expresión"); }, {"Error en la expresión"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.fails();
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_EQ(common::tableErrorLines(e), c.lines);
            kit::ScriptedMessages msgs;
            msgs.expectError(c.lines.join(u'\n'));
            common::sayTableError(e);
            msgs.verify();
        }
    }
    EXPECT_EQ(made, 0) << "no register or foreign file is made";
    QFile::remove(QString::fromStdString(trabajo));
}

// A missing table of the program's own is made, once, and the work run again on it; one that
// cannot be made stops the work after its maker has told why.
TEST_F(TableMessagesTest, AMissingTableOfTheProgramsOwnIsMadeAndTheWorkRunAgain)
{
    const std::string nacimien = inFolder("Nacimien.dat");
    int runs = 0;
    auto opens = [&] {
        ++runs;
        if (!QFile::exists(QStringLiteral("Nacimien.dat")))
            throw xbase::FileMissing("No existe el fichero " + nacimien, nacimien);
    };
    {
        kit::ScriptedMessages msgs;
        EXPECT_TRUE(common::sayingTableErrors(opens, true));
        msgs.verify();
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(made, 1);
    }
    // Without making: made so that the next try finds it, and said as information, not as an
    // error.
    ASSERT_TRUE(QFile::remove(QStringLiteral("Nacimien.dat")));
    {
        kit::ScriptedMessages msgs;
        msgs.expect("MSGINFO", "Faltaba la tabla Nacimien.dat (Nacimientos): se ha creado vacía.");
        EXPECT_FALSE(common::sayingTableErrors(opens));
        msgs.verify();
        EXPECT_EQ(made, 2);
    }
    ASSERT_TRUE(QFile::remove(QStringLiteral("Nacimien.dat")));
    canMake = false;
    {
        kit::ScriptedMessages msgs;
        EXPECT_FALSE(common::sayingTableErrors(opens, true));
        msgs.verify();
        EXPECT_EQ(made, 3);
    }
    // A fault of the program goes on to the error window.
    EXPECT_THROW(common::sayingTableErrors([] { throw xbase::ExpressionError("Error en la expresión"); }, true),
                 xbase::ExpressionError);
}

// A screen that catches the engine's errors itself still opens at once on a table of the
// program's own that was missing: the table is made as it is opened, and nothing is said. A
// table that cannot be made is told once, by its maker.
TEST_F(TableMessagesTest, ATableOfTheProgramsOwnIsMadeAsAScreenOpensIt)
{
    for (const bool makes : {true, false}) {
        SCOPED_TRACE(makes ? "made" : "not made");
        // A stand-in for the program's table maker, which makes a table, not an empty file.
        made = 0;
        common::setTableLookup([&](const QString& name) {
            common::KnownTable known;
            if (name.compare(QLatin1String("Nacimien.dat"), Qt::CaseInsensitive) != 0) return known;
            known.title = QStringLiteral("Nacimientos");
            known.make = [&] {
                ++made;
                if (!makes) return false;
                xbase::DbfTable::create(inFolder("Nacimien.dat"), {{"IDENT", 'C', 10, 0}});
                return true;
            };
            return known;
        });
        int runs = 0;
        bool opened = false;
        auto screen = [&] {
            ++runs;
            for (int table = 0; table < 2; ++table) {
                try {
                    xbase::DbfTable::open(inFolder("nacimien.dat"), {true, true});
                    opened = true;
                } catch (const xbase::Error& e) {
                    common::sayTableError(e);
                }
            }
        };
        kit::ScriptedMessages msgs;
        EXPECT_TRUE(common::sayingTableErrors(screen, true));
        msgs.verify();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(opened, makes);
        EXPECT_EQ(made, 1) << "one try, however often the screen opens it";
        QFile::remove(QStringLiteral("Nacimien.dat"));
    }
    // Outside a screen's opening nothing is made as it is opened.
    EXPECT_THROW(xbase::DbfTable::open(inFolder("Nacimien.dat"), {true, true}), xbase::FileMissing);
}

// Each named once and as the catalog spells it, however the screen wrote it.
TEST_F(TableMessagesTest, TheRegistersAScreenNeedsAreNamedOnceByTheirNames)
{
    QFile("fundacio.dat").open(QIODevice::WriteOnly);
    kit::ScriptedMessages msgs;
    EXPECT_TRUE(common::associationRegistersPresent({"fundacio.dat"}));
    msgs.expectError("Faltan los registros de la asociación: Genealo.dat, Bolos.dat.\n"
                     "Se traen con Varios > Importar datos > Datos de Zolta.");
    EXPECT_FALSE(common::associationRegistersPresent(
        {"genealo.dat", "fundacio.dat", "GENEALO.DAT", "/srv/zolta/Bolos.dat"}));
    msgs.verify();
}

} // namespace
