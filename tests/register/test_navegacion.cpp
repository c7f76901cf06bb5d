// Register navigation by code alone (NAVEGARDATOS) and the history of the animals viewed.

#include "register_fixture.h"

#include "kit/AppData.h"
#include "register/Navegacion.h"

namespace {

using namespace register_test;

// ABAB000003 is in the genealogy and the culled register, ABAB000002 only in the auxiliary
// one; each register has a record without a code.
class NavegacionTest : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        makeTable("GENEALO");
        makeTable("AUXILIAR");
        makeTable("BAJAS");
        addRecords("GENEALO", {{{"Identific", "ABAB000003"}}, {{"Identific", ""}}, {{"Identific", "ABAB000001"}}});
        addRecords("AUXILIAR", {{{"Codigo", ""}}, {{"Codigo", "ABAB000002"}}});
        addRecords("BAJAS", {{{"Identific", "ABAB000004"}}, {{"Identific", "ABAB000003"}}});
        open("oDbfGenealo", "GENEALO");
        open("oDbfAuxiliar", "AUXILIAR");
        open("oDbfBajas", "BAJAS");
    }
};

TEST_F(NavegacionTest, NavegarDatosVisitsEachCodeOnce)
{
    struct Step {
        const char* accion;
        const char* code; // cCodigo afterwards
        const char* message;
    };
    // Codes are merged across the three registers in code order. Codeless records are skipped, and
    // ABAB000003, present in two registers, is visited once. At either end the code stays and a
    // message is raised; the long and one-letter actions make the same moves.
    const Step steps[] = {
        {"I", "ABAB000001", nullptr},
        {"A", "ABAB000001", "Alcanzado el inicio del fichero"},
        {"Siguiente", "ABAB000002", nullptr},
        {"S", "ABAB000003", nullptr},
        {"S", "ABAB000004", nullptr},
        {"S", "ABAB000004", "Alcanzado el final del fichero"},
        {"A", "ABAB000003", nullptr},
        {"Anterior", "ABAB000002", nullptr},
        {"F", "ABAB000004", nullptr},
    };
    // The walk starts with no current code, and each later step moves from the code the previous
    // step left.
    form_->setProperty("cCodigo", QString());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.accion);
        // A new script per step, so each message is checked against its own step.
        kit::ScriptedMessages msgs;
        if (s.message) msgs.expectError(QLatin1String(s.message));
        EXPECT_EQ(NAVEGARDATOS(form_.get(), QLatin1String(s.accion)), QLatin1String(s.code));
        EXPECT_EQ(form_->property("cCodigo").toString(), QLatin1String(s.code));
    }
}

class EmptyRegistersTest : public RegisterTest {};

TEST_F(EmptyRegistersTest, NavegarDatosKeepsTheCode)
{
    makeTable("GENEALO");
    makeTable("AUXILIAR");
    makeTable("BAJAS");
    // The registers hold no code at all, so every action hands back the current ABAB000009
    // unchanged.
    addRecord("GENEALO", {{"Identific", ""}});
    open("oDbfGenealo", "GENEALO");
    open("oDbfAuxiliar", "AUXILIAR");
    open("oDbfBajas", "BAJAS");
    form_->setProperty("cCodigo", QStringLiteral("ABAB000009"));
    kit::ScriptedMessages msgs;
    // first and last say nothing at the ends
    EXPECT_EQ(NAVEGARDATOS(form_.get(), QStringLiteral("I")), QLatin1String("ABAB000009"));
    EXPECT_EQ(NAVEGARDATOS(form_.get(), QStringLiteral("F")), QLatin1String("ABAB000009"));
    msgs.expectError(QStringLiteral("Alcanzado el final del fichero"));
    EXPECT_EQ(NAVEGARDATOS(form_.get(), QStringLiteral("S")), QLatin1String("ABAB000009"));
    msgs.expectError(QStringLiteral("Alcanzado el inicio del fichero"));
    EXPECT_EQ(NAVEGARDATOS(form_.get(), QStringLiteral("A")), QLatin1String("ABAB000009"));
}

class HistoriaTest : public RegisterTest {
protected:
    static QStringList hst()
    {
        QStringList l;
        // Entries are stored padded to ten characters, as "A         " shows, so they are trimmed
        // for comparison.
        for (const QString& c : kit::AppData().aHstGen()) l << c.trimmed();
        return l;
    }
};

TEST_F(HistoriaTest, NewestFirstWithoutDuplicates)
{
    // The empty and blank codes are not kept, and adding A again moves it to the front instead of
    // repeating it.
    for (const char* c : {"A", "B", "C", "A", "", "   "}) registro::hstAdd(QLatin1String(c));
    EXPECT_EQ(hst(), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(kit::AppData().aHstGen().first(), QLatin1String("A         "));

    // back from A shows C, which stays first
    EXPECT_EQ(registro::hstBack(QStringLiteral("A")).trimmed(), QLatin1String("C"));
    EXPECT_EQ(hst(), (QStringList{"C", "B"}));
    // the second entry being the animal shown goes nowhere
    EXPECT_EQ(registro::hstBack(QStringLiteral("B")), QString());
    EXPECT_EQ(hst(), (QStringList{"C", "B"}));
    // Going back from C returns B and drops C, leaving B alone. Going back from B then finds no
    // second entry.
    EXPECT_EQ(registro::hstBack(QStringLiteral("C")).trimmed(), QLatin1String("B"));
    EXPECT_EQ(registro::hstBack(QStringLiteral("B")), QString());
    EXPECT_EQ(hst(), (QStringList{"B"}));
}

TEST_F(HistoriaTest, KeepsTheTenNewest)
{
    QStringList expected;
    for (int i = 1; i <= 11; ++i) {
        // Two-digit padding gives ABAB000001 to ABAB000011. The oldest, ABAB000001, is dropped
        // when the eleventh arrives.
        const QString code = QStringLiteral("ABAB0000%1").arg(i, 2, 10, QLatin1Char('0'));
        registro::hstAdd(code);
        expected.prepend(code);
    }
    expected.removeLast();
    EXPECT_EQ(hst(), expected);
}

} // namespace
