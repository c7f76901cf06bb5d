// The whole program walked over each kind of folder, in each edition, with every check that looks
// at that kind of folder riding on the one walk: each launcher is run once per folder. ctest runs
// each folder and edition as a test of its own.

#include "walk.h"
#include "../shell/catalog_tables.h"

#include "kit/AppData.h"
#include "shell/Estructura.h"
#include "shell/FrmMain.h"
#include "shell/MakeFiles.h"

namespace {

// A farmer's first day with the program: the program started as its user starts it, every
// screen and dialog run as its user would (its Aceptar, or its default button, pressed with the
// criteria it opens with) and every box answered with its default button.
class DayOneWalk : public WorkDirTest, public ::testing::WithParamInterface<Edition> {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        walk::launchersAnew();
        const Edition& e = GetParam();
        const QString ini = path(QStringLiteral("Velmor.ini"));
        ASSERT_TRUE(kit::IniFile::write(ini, "Insemina", "Zolta", QString::fromLatin1(e.zolta)));
        ASSERT_TRUE(kit::IniFile::write(ini, "Insemina", "Insemina", QString::fromLatin1(e.insemina)));
        ASSERT_TRUE(kit::IniFile::write(ini, "Insemina", "PathZolta", dir_.path()));
        // The insemination agenda's folder chosen, the agenda not yet there.
        QDir().mkpath(path(QStringLiteral("agenda")));
        ASSERT_TRUE(kit::IniFile::write(ini, "Insemina", "PathAgenda", path(QStringLiteral("agenda"))));
        walk::noReaderPause(ini);
    }
    void TearDown() override
    {
        for (kit::TForm* f : kit::TForm::openForms()) f->close();
        shell::clearLaunchers();
        shell::resetStartupActions();
        WorkDirTest::TearDown();
    }

    // A farm's own tables and identity, as the program makes them, before it is started.
    void makeFarm()
    {
        kit::MessageServiceGuard guard(walker);
        walker.launcher = QStringLiteral("start-up");
        MAKEFILES();
        walk::farmIdentity(GetParam().flock == 1);
    }

    void startAndWalk(bool damaged = false)
    {
        const auto dayOne = walk::dayOneCheck(QDir(dir_.path()).canonicalPath(), damaged);
        walker.add(*dayOne);
        for (const auto& c : more) walker.add(*c);
        kit::MessageServiceGuard guard(walker);
        walker.launcher = QStringLiteral("start-up");
        std::unique_ptr<shell::FrmMain> main = shell::startUp({QStringLiteral("velmor6")});
        ASSERT_NE(main, nullptr);
        walker.run(*main);
        walk::expectNoFaults(walker);
    }

    walk::Walk walker{walk::Walk::Answer::Pressed};
    std::vector<std::unique_ptr<walk::Check>> more;
};

// A folder the program has never run in, started as a farmer starts it: no switch, the program
// makes its settings and each screen the tables it keeps. Every window met shows its title whole.
class NewFolderWalk : public DayOneWalk {};

TEST_P(NewFolderWalk, EveryCheck)
{
    more.push_back(walk::captionsCheck());
    startAndWalk();
}

// A farm that keeps its own records (its identity, its tables, its data folder) and has not yet
// brought in the association's registers.
class FarmWithoutRegistersWalk : public DayOneWalk {};

TEST_P(FarmWithoutRegistersWalk, EveryCheck)
{
    makeFarm();
    startAndWalk();
}

// A farm whose genealogy register was cut short (a copy that did not end): every screen that
// reads it says so in a box, by its name.
class DamagedRegisterWalk : public DayOneWalk {};

TEST_P(DamagedRegisterWalk, EveryCheck)
{
    makeFarm();
    for (const char* key : {"GENEALO", "AUXILIAR", "BAJAS"}) makeCatalogTable(key, ESTRUCTURAASOCIACION(key));
    writeFile(QStringLiteral("Genealo.dat"), QByteArray("\x03\x7c\x01\x01", 4));
    startAndWalk(true);
}

// The program's main window shown and the walk run from it, its launchers' dialogs accepted
// unpressed (so nothing they would do is done) and boxes given their safe answer.
void walkUnpressed(std::vector<std::unique_ptr<walk::Check>>& checks)
{
    walk::Walk w(walk::Walk::Answer::Unpressed);
    for (const auto& c : checks) w.add(*c);
    kit::MessageServiceGuard guard(w);
    shell::FrmMain main;
    main.show();
    QApplication::setActiveWindow(&main);
    QCoreApplication::processEvents();
    w.run(main);
    walk::expectNoFaults(w);
}

// A farm folder with every table there, empty: every window at its default size, every field
// that shows it has the focus, and every date field takes a year typed with four digits.
class EmptyTablesWalk : public BrandNewFolder {
protected:
    void SetUp() override
    {
        BrandNewFolder::SetUp();
        MAKEFILES();
        // The association's registers, empty, as its import leaves them before the first package.
        for (const char* key : {"GANADERI", "GENEALO", "AUXILIAR", "BAJAS", "PRODUC", "SANAS", "MAEDI", "OVIS",
                                "AGALAXIA", "GENOMICA", "PREMIOS", "TBLMACHO", "VGLECHE", "VGCARNE", "UBRES", "CEAS",
                                "CMSUSPENSAS"})
            make(key);
        kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));
        // An error history, so that its screen opens.
        writeFile("Errores.Hst", "Velmor 6.1.0   Ganadero: AB          \r\n\r\nerror de prueba\r\n\x1a");
    }
    static void make(const char* key)
    {
        const TFileDat e = FILEDAT(key);
        if (e.cFileDat.empty() || QFile::exists(QString::fromStdString(e.cFileDat))) return;
        std::vector<xbase::FieldDef> fields;
        for (const CampoDef& c : ESTRUCTURAASOCIACION(key)) fields.push_back({c.name, c.type, c.width, c.decimals});
        if (fields.empty()) return;
        xbase::WorkArea::create(e.cFileDat, fields);
        if (e.cFileInd.empty()) return;
        std::vector<xbase::TagSpec> tags;
        for (const TagInfo& t : e.aIndices) tags.push_back({t.name, t.key, "", false, false});
        auto area = xbase::WorkArea::open(e.cFileDat, {false, false, ""});
        area->createIndex(e.cFileInd, tags);
    }
};

TEST_F(EmptyTablesWalk, EveryCheck)
{
    std::vector<std::unique_ptr<walk::Check>> checks;
    checks.push_back(walk::emptyTablesLayoutCheck());
    checks.push_back(walk::focusColourCheck());
    checks.push_back(walk::fourDigitYearCheck(false));
    walkUnpressed(checks);
}

// A folder of three flocks under an edition, enough ewes that the longer lists run over several
// pages: every window's layout, the record screens, every report run with each choice of its
// lists, its Ver and Excel, in the association's server edition the lists of the own flock, and
// dates typed with four-digit years in every date field, a report's period and a covering.
class FilledFolderWalk : public FilledFolder {
protected:
    FilledFolderWalk()
    {
        ewesPerFlock = 80;
        seasons = 4;
    }
};

TEST_P(FilledFolderWalk, EveryCheck)
{
    const Edition& e = GetParam();
    std::vector<std::unique_ptr<walk::Check>> checks = walk::filledFolderChecks(e.association);
    // The lists of the own flock run first on their dialogs, as their user leaves them.
    if (std::string(e.name) == "ServerDairy") checks.insert(checks.begin() + 2, walk::companyLineCheck());
    checks.push_back(walk::cutTextsCheck());
    checks.push_back(walk::fourDigitYearCheck(true));
    walkUnpressed(checks);
}

// The folder of small flocks whose tables hold the values years of hand entry and other DBF tools
// leave: every report runs through every record.
class ExtremeValuesWalk : public FilledFolder {
protected:
    void SetUp() override
    {
        FilledFolder::SetUp();
#ifdef VELMOR_FLOCKFOLDER
        if (!IsSkipped()) bench::spreadExtremeValues(dir_.path().toStdString());
#endif
    }
};

TEST_P(ExtremeValuesWalk, EveryCheck)
{
    std::vector<std::unique_ptr<walk::Check>> checks;
    checks.push_back(walk::extremeValuesCheck());
    walkUnpressed(checks);
}

INSTANTIATE_TEST_SUITE_P(Editions, NewFolderWalk, ::testing::ValuesIn(kEditions), editionName);
INSTANTIATE_TEST_SUITE_P(Editions, FarmWithoutRegistersWalk, ::testing::ValuesIn(kEditions), editionName);
// The farmer's editions: a register is damaged on a farm, where the farmer has no one at hand.
INSTANTIATE_TEST_SUITE_P(Editions, DamagedRegisterWalk, ::testing::Values(kEditions[0], kEditions[1]), editionName);
INSTANTIATE_TEST_SUITE_P(Editions, FilledFolderWalk, ::testing::ValuesIn(kEditions), editionName);
INSTANTIATE_TEST_SUITE_P(Editions, ExtremeValuesWalk, ::testing::ValuesIn(kEditions), editionName);

} // namespace
