// The whole program walked over each kind of folder, in each edition, with every check that looks
// at that kind of folder riding on the one walk: each launcher is run once per folder. ctest runs
// each folder and edition as a test of its own.

#include "walk.h"
#include "../shell/catalog_tables.h"

#include "kit/AppData.h"
#include "shell/Estructura.h"
#include "shell/FrmMain.h"
#include "shell/MakeFiles.h"
#include "common/Helpers.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

namespace walk {

namespace {

// The desktop's opener in a walk: it takes the file, answers that it started, and opens nothing.
class Opener : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl&) {}
};

} // namespace

void WalkPrn::openFile(const QString& path, QWidget* owner)
{
    PrnRecorder::openFile(path, owner);
    Opener opener;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    const bool was = ztPrnOpenFiles();
    setZtPrnOpenFiles(true);
    ZtPrnUi::openFile(path, owner);
    setZtPrnOpenFiles(was);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

bool namesTemporaryPath(const QString& text)
{
    static const QRegularExpression separa(QStringLiteral("[\\s\"'()]+"));
    const QStringList words = text.split(separa, Qt::SkipEmptyParts);
    return std::any_of(words.begin(), words.end(), [](const QString& w) { return ESTMP(QDir::fromNativeSeparators(w)); });
}

} // namespace walk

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

// A farm whose genealogy register was cut short (a copy that did not end): start-up and every
// screen that reads it say so in a box, by its name.
class DamagedRegisterWalk : public DayOneWalk {
protected:
    // The registers, the genealogies with `ewes` of the farm's ewes.
    void makeRegisters(int ewes)
    {
        std::vector<std::map<std::string, std::string>> rows;
        for (int i = 1; i <= ewes; ++i)
            rows.push_back({{"Identific", QStringLiteral("ABAB%1").arg(i, 6, 10, QLatin1Char('0')).toStdString()},
                            {"Sexo", "H"},
                            {"Nacimiento", "20200301"}});
        makeCatalogTable("GENEALO", ESTRUCTURAASOCIACION("GENEALO"), rows);
        for (const char* key : {"AUXILIAR", "BAJAS"}) makeCatalogTable(key, ESTRUCTURAASOCIACION(key));
    }
};

// Cut within its header: a few bytes.
TEST_P(DamagedRegisterWalk, EveryCheck)
{
    makeFarm();
    makeRegisters(0);
    writeFile(QStringLiteral("Genealo.dat"), QByteArray("\x03\x7c\x01\x01", 4));
    startAndWalk(true);
}

// Cut after half its records: the header whole, still counting every one of them, the index
// as the full register left it.
class CutRegisterWalk : public DamagedRegisterWalk {};

TEST_P(CutRegisterWalk, EveryCheck)
{
    makeFarm();
    makeRegisters(40);
    QFile genealo(path(QStringLiteral("Genealo.dat")));
    ASSERT_TRUE(genealo.open(QIODevice::ReadOnly));
    const QByteArray whole = genealo.readAll();
    genealo.close();
    ASSERT_GE(whole.size(), 12);
    const auto le16 = [&](int at) { return int(uchar(whole[at])) | int(uchar(whole[at + 1])) << 8; };
    const int header = le16(8), record = le16(10);
    ASSERT_EQ(whole.size(), header + 40 * record + 1) << "the register as the engine writes it";
    writeFile(QStringLiteral("Genealo.dat"), whole.left(header + 20 * record));
    startAndWalk(true);
}

// The program's main window shown and the walk run from it. Unpressed, its launchers' dialogs
// are accepted unpressed (so nothing they would do is done) and boxes given their safe answer;
// pressed, each screen and dialog runs as its user runs it (its Aceptar, or its default button)
// and each box is given its default answer.
void walkFromMain(std::vector<std::unique_ptr<walk::Check>>& checks,
                  walk::Walk::Answer answer = walk::Walk::Answer::Unpressed)
{
    walk::Walk w(answer);
    for (const auto& c : checks) w.add(*c);
    kit::MessageServiceGuard guard(w);
    shell::FrmMain main;
    main.show();
    QApplication::setActiveWindow(&main);
    QCoreApplication::processEvents();
    w.run(main);
    walk::expectNoFaults(w);
}

// An association's register, empty, as its import leaves it before the first package.
void emptyRegister(const char* key)
{
    const TFileDat e = FILEDAT(key);
    if (e.cFileDat.empty() || QFile::exists(QString::fromStdString(e.cFileDat))) return;
    std::vector<xbase::FieldDef> fields;
    const std::vector<CampoDef> asociacion = ESTRUCTURAASOCIACION(key);
    for (const CampoDef& c : asociacion.empty() ? ESTRUCTURA(key) : asociacion)
        fields.push_back({c.name, c.type, c.width, c.decimals});
    if (fields.empty()) return;
    xbase::WorkArea::create(e.cFileDat, fields);
    if (e.cFileInd.empty()) return;
    std::vector<xbase::TagSpec> tags;
    for (const TagInfo& t : e.aIndices) tags.push_back({t.name, t.key, "", false, false});
    auto area = xbase::WorkArea::open(e.cFileDat, {false, false, ""});
    area->createIndex(e.cFileInd, tags);
}

// Every register of the association, empty, and the farm's code.
void emptyRegisters()
{
    for (const char* key : {"GANADERI", "GENEALO", "AUXILIAR", "BAJAS", "PRODUC", "EQUIVALE", "SANAS", "MAEDI",
                            "OVIS", "AGALAXIA", "GENOMICA", "PREMIOS", "TBLMACHO", "VGLECHE", "VGCARNE", "UBRES",
                            "CEAS", "CMSUSPENSAS"})
        emptyRegister(key);
    kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));
}

// A farm folder with every table there, empty: every window at its default size, every field
// that shows it has the focus, and every date field takes a year typed with four digits.
class EmptyTablesWalk : public BrandNewFolder {
protected:
    void SetUp() override
    {
        BrandNewFolder::SetUp();
        MAKEFILES();
        emptyRegisters();
        // An error history, so that its screen opens.
        writeFile("Errores.Hst", "Velmor 6.1.0   Ganadero: AB          \r\n\r\nerror de prueba\r\n\x1a");
        // The association's code tables, as its package brings them: the screens that give a
        // treatment open with one to choose.
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("DATOS"))));
        writeFile(QStringLiteral("DATOS/TABLAS.TXT"), "[T500|01|Desparasitada]\r\n");
    }
};

TEST_F(EmptyTablesWalk, EveryCheck)
{
    std::vector<std::unique_ptr<walk::Check>> checks;
    checks.push_back(walk::emptyTablesLayoutCheck());
    checks.push_back(walk::focusColourCheck());
    checks.push_back(walk::fourDigitYearCheck(false));
    walkFromMain(checks);
}

// A folder with the association's registers but none of the tables the program keeps, in each
// edition: every launcher meets the tables it keeps missing on its first run (the check takes
// away again what a launcher made), and its screen is run as its user runs it: what its Aceptar
// reads, after the screen has opened, is made as well as what it opens on.
class OwnTablesMissingWalk : public BrandNewFolder, public ::testing::WithParamInterface<Edition> {
protected:
    void SetUp() override
    {
        BrandNewFolder::SetUp();
        setEdition(GetParam());
        emptyRegisters();
        // The association's code tables, as its package brings them.
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("DATOS"))));
        writeFile(QStringLiteral("DATOS/TABLAS.TXT"), "[T500|01|Desparasitada]\r\n");
    }
};

TEST_P(OwnTablesMissingWalk, EveryCheck)
{
    std::vector<std::unique_ptr<walk::Check>> checks;
    checks.push_back(walk::ownTableMadeCheck());
    walkFromMain(checks, walk::Walk::Answer::Pressed);
}

// A folder of three flocks under an edition, enough ewes that the longer lists run over several
// pages: every window's layout, the record screens, every report run with each choice of its
// lists, its Ver and Excel, in the association's server edition the lists of the own flock and
// every document and workbook written out and cancelled, and dates typed with four-digit years
// in every date field, a report's period and a covering.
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
    // Writing out goes the same way whatever the launcher's document or workbook holds: every
    // launcher of the edition with the most of them (two to three seconds of its walk).
    if (std::string(e.name) == "ServerDairy") checks.push_back(walk::outputsCancelledCheck());
    walkFromMain(checks);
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
    walkFromMain(checks);
}

INSTANTIATE_TEST_SUITE_P(Editions, NewFolderWalk, ::testing::ValuesIn(kEditions), editionName);
INSTANTIATE_TEST_SUITE_P(Editions, FarmWithoutRegistersWalk, ::testing::ValuesIn(kEditions), editionName);
// The farmer's editions: a register is damaged on a farm, where the farmer has no one at hand.
INSTANTIATE_TEST_SUITE_P(Editions, DamagedRegisterWalk, ::testing::Values(kEditions[0], kEditions[1]), editionName);
INSTANTIATE_TEST_SUITE_P(Editions, OwnTablesMissingWalk, ::testing::ValuesIn(kEditions), editionName);
INSTANTIATE_TEST_SUITE_P(Editions, CutRegisterWalk, ::testing::Values(kEditions[0], kEditions[1]), editionName);
INSTANTIATE_TEST_SUITE_P(Editions, FilledFolderWalk, ::testing::ValuesIn(kEditions), editionName);
INSTANTIATE_TEST_SUITE_P(Editions, ExtremeValuesWalk, ::testing::ValuesIn(kEditions), editionName);

} // namespace

#include "walk.moc"
