/*
 * Checks how the two mode settings become the server and insemination slots of the app data, the
 * mode's title and forced flock type, and the seven mode predicates, and when a mode conflicts
 * with a loaded flock of the other type. The Modes fixture runs each test with a fresh temporary
 * folder as the current directory. It clears the app data before and after each test, so no test
 * sees the slots left by another.
 */
#include "kit/AppData.h"
#include "shell/Config.h"
#include "shell/Modos.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace shell;

namespace {

class Modes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        oldCwd = QDir::currentPath();
        // Moves into the temporary folder, so files the tests write stay there; TearDown moves
        // back.
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        kit::AppData().clear();
    }
    void TearDown() override
    {
        QDir::setCurrent(oldCwd);
        kit::AppData().clear();
    }
    QTemporaryDir dir;
    QString oldCwd;
};

// Which predicates hold, as a string of the letters of USOZOLTA, ESSERVER, SERVERLECHE,
// SERVERCARNE, ESINSEMINA, ESINSEMINALECHE, ESINSEMINACARNE in that order ('-' when false).
std::string predicates()
{
    const bool values[] = {USOZOLTA(), ESSERVER(), SERVERLECHE(), SERVERCARNE(),
                           ESINSEMINA(), ESINSEMINALECHE(), ESINSEMINACARNE()};
    std::string out;
    // Each predicate that holds writes the letter at its own position in the fixed string. So
    // 'USL----' means only the first three hold, and 'U---I-C' means the first, fifth and seventh
    // hold.
    for (int i = 0; i < 7; ++i)
        out += values[i] ? "USLCILC"[i] : '-';
    return out;
}

} // namespace

TEST_F(Modes, SettingsGiveSlotsAndPredicates)
{
    // Per row: the two settings, the expected slots, title, forced flock ('L', 'C', or 0 for none)
    // and predicate string. Going by the rows, any mode needs the first setting to start with '1'.
    // I0 then gives a dairy server and IC a meat server. A second setting starting with C gives a
    // meat insemination centre, and anything else, empty and lower-case included, a dairy one.
    const struct {
        const char* zolta; const char* insemina;
        const char* tipoServer; const char* tipoInsemina; const char* label; char forced; const char* holds;
    } modes[] = {
        {"0", "I0", "", " ", "", 0, "-------"},                                   // farmer
        {"", "", "", " ", "", 0, "-------"},                                      // empty entries
        {"01", "IC", "", " ", "", 0, "-------"},                                  // must begin with "1"
        {"1", "I0", "L", " ", "Velmor server", 'L', "USL----"},
        {"1", "I0XX", "L", " ", "Velmor server", 'L', "USL----"},
        {"10", "IC", "C", " ", "Velmor carne", 'C', "US-C---"},
        {"1", "C1", "I", "C", "Velmor insemina carne", 'C', "U---I-C"},
        {"1", "CX", "I", "C", "Velmor insemina carne", 'C', "U---I-C"},
        {"1", "I1", "I", "L", "Velmor insemina leche", 'L', "U---IL-"},
        {"1", "", "I", "L", "Velmor insemina leche", 'L', "U---IL-"},
        {"1", "i0", "I", "L", "Velmor insemina leche", 'L', "U---IL-"},
        {"1", "X0", "I", "L", "Velmor insemina leche", 'L', "U---IL-"},
    };
    for (const auto& m : modes) {
        const std::string row = std::string(m.zolta) + "/" + m.insemina;
        ASSERT_TRUE(SAVECNFPRG("Zolta", QString(m.zolta), "Insemina"));
        ASSERT_TRUE(SAVECNFPRG("Insemina", QString(m.insemina), "Insemina"));
        // Both settings are saved first; applyOperatingMode reads them back, fills the slots and
        // returns the label and forced flock.
        const OperatingMode mode = applyOperatingMode();
        EXPECT_EQ(kit::AppData().cTipoServer(), m.tipoServer) << row;
        EXPECT_EQ(kit::AppData().cTipoInsemina(), m.tipoInsemina) << row;
        EXPECT_EQ(mode.label, m.label) << row;
        EXPECT_EQ(mode.forcedFlock, m.forced) << row;
        EXPECT_EQ(predicates(), m.holds) << row;
    }
}

TEST_F(Modes, StartValuesAreNoMode)
{
    initAppData(); // one blank in both slots
    // Blank slots match no mode, so all seven predicates are false.
    EXPECT_EQ(predicates(), "-------");
}

TEST(ModeConflicts, FlockOfTheOtherType)
{
    // A dairy mode on a meat flock, or a meat mode on a dairy flock, gives the error; a matching
    // pair gives an empty string.
    const struct { const char* insemina; bool lCarne; const char* message; } cases[] = {
        {"I0", true, "La ganadería cargada es de producción de carne"},
        {"I0", false, ""},
        {"IC", false, "La ganadería cargada es de producción de leche"},
        {"IC", true, ""},
        {"C1", false, "La ganadería cargada es de producción de leche"},
        {"I1", true, "La ganadería cargada es de producción de carne"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(flockTypeConflict(operatingMode("1", c.insemina), c.lCarne), QString::fromUtf8(c.message))
            << c.insemina << " " << c.lCarne;
    // Farmer mode conflicts with neither flock type.
    for (bool lCarne : {false, true})
        EXPECT_EQ(flockTypeConflict(operatingMode("0", ""), lCarne), "") << "farmer";
}
