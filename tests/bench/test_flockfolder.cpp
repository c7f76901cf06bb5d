// The synthetic association the benchmarks run on: a small server folder and one farm folder,
// read back through the engine and the program's own catalog and server-folder functions.

#include "../../bench/flockfolder.h"

#include "common/Helpers.h"
#include "kit/AppData.h"
#include "kit/Settings.h"
#include "shell/FileDat.h"
#include "shell/ServerSets.h"
#include "xbase/filename.h"
#include "xbase/workarea.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace {

const bench::FolderSpec kSpec{2, 10, 2, 2026, 4242};

class FlockFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        server_ = dir_->filePath(QStringLiteral("server")).toStdString();
        farm_ = dir_->filePath(QStringLiteral("farm")).toStdString();
        counts_ = bench::layOutServerFolder(server_, kSpec);
        bench::layOutFarmFolder(farm_, 1, kSpec);
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    // A table of the folder, shared and read-only, with its index file when it has one.
    static std::unique_ptr<xbase::WorkArea> open(const std::string& folder, const std::string& file,
                                                 const std::string& index = {})
    {
        auto area = xbase::WorkArea::open(xbase::resolvePath(folder + "/" + file), {true, true, ""});
        if (!index.empty()) area->openIndex(xbase::resolvePath(folder + "/" + index));
        return area;
    }
    static std::unique_ptr<xbase::WorkArea> open(const char* key, const std::string& folder = server_)
    {
        const TFileDat entry = FILEDAT(key);
        return open(folder, entry.cFileDat, entry.cFileInd);
    }

    // Every record's value of a field, trimmed.
    static std::vector<std::string> values(xbase::WorkArea& area, const char* field)
    {
        std::vector<std::string> out;
        for (area.goTop(); !area.eof(); area.skip()) out.push_back(trimmed(area.getString(field)));
        return out;
    }
    static std::string trimmed(std::string s)
    {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }

    // The animals of the three registers with their sex ("H" for the auxiliary register).
    static std::map<std::string, std::string> registers(const std::string& folder = server_)
    {
        std::map<std::string, std::string> sex;
        for (const char* key : {"GENEALO", "BAJAS"}) {
            auto area = open(key, folder);
            for (area->goTop(); !area->eof(); area->skip())
                sex[trimmed(area->getString("IDENTIFIC"))] = trimmed(area->getString("SEXO"));
        }
        auto aux = open("AUXILIAR", folder);
        for (const std::string& code : values(*aux, "CODIGO")) sex[code] = "H";
        return sex;
    }

    static QTemporaryDir* dir_;
    static std::string server_, farm_;
    static bench::FolderCounts counts_;
};

QTemporaryDir* FlockFolderTest::dir_ = nullptr;
std::string FlockFolderTest::server_, FlockFolderTest::farm_;
bench::FolderCounts FlockFolderTest::counts_;

// Every catalog table is there with the catalog's tags, and every index agrees with its table;
// the server's register copies are read with the index of the same name.
TEST_F(FlockFolderTest, EveryTableOpensWithASoundIndex)
{
    for (const char* key : {"AGALAXIA", "ANOTAR", "AUXILIAR", "BAJAS", "CEAS", "CMSUSPENSAS", "CUB", "EQUIVALE",
                            "GENEALO", "GENOMICA", "LIBROALIMENTACION", "LIBROCENSO", "LIBROCENSOLOTES",
                            "LIBROENTREGAS", "LIBROMEDICAMENTOS", "LIBROPIENSOS", "MAEDI", "NOTAS", "OVIS", "OTRAS",
                            "OTRASBOLOS", "PARTO", "PREMIOS", "PRODUC", "RCONTROL", "SANAS", "TBLBOLOS", "TBLMACHO",
                            "TRAT", "UBRES", "VOLTRAS", "VGCARNE", "VGLECHE"}) {
        for (const std::string& folder : {server_, farm_}) {
            SCOPED_TRACE(std::string(key) + " in " + folder);
            auto area = open(key, folder);
            std::vector<std::string> expected;
            for (const TagInfo& t : FILEDAT(key).aIndices) expected.push_back(shell::upperAscii(t.name.substr(0, 10)));
            EXPECT_EQ(area->tagNames(), expected);
            EXPECT_EQ(area->verifyIndexes(), std::vector<std::string>{});
        }
    }
    for (const auto& [file, index] : std::map<std::string, std::string>{
             {"Genealo.dbf", "Genealo.ind"}, {"Fundacio.dbf", "Fundacio.ind"}, {"Bajas.dbf", "Bajas.ind"},
             {"Produc.dbf", "Produc.ind"}, {"RControl.dbf", "RControl.ind"}, {"Ganaderi.dbf", "Ganaderi.ind"}, {"GanBaja.dat", "GanBaja.ind"},
             {"Bolos.dat", "Bolos.ind"}, {"Controla.dat", "Controla.ind"}, {"Genotipo.dat", "Genotipo.ind"}}) {
        SCOPED_TRACE(file);
        auto area = open(server_, file, index);
        EXPECT_GT(area->recCount(), 0u);
        EXPECT_EQ(area->verifyIndexes(), std::vector<std::string>{});
    }
    // The tables the benchmarks lean on are not left empty.
    for (const char* file : {"Genealo.dat", "Fundacio.dat", "Bajas.dat", "Nacimien.dat", "Cubricio.dat",
                             "VgLeche.Dat", "VgCarne.Dat", "Produc.dat", "RControl.dat", "Tratamie.dat", "Ubres.dat"})
        EXPECT_GT(counts_[file], 0u) << file;
}

// Lambs have a mother of their own flock's registers, a ram of the registers as father and a
// covering of that ewe by that ram 137 to 155 days before; the kept ones are in the registers
// under their definitive number.
TEST_F(FlockFolderTest, LambingsFollowCoveringsOfRegisteredAnimals)
{
    const auto sex = registers();
    auto parto = open("PARTO");
    auto cub = open("CUB");
    cub->setOrder("Madre");
    int lambs = 0, kept = 0;
    std::set<std::string> numbers;
    for (parto->goTop(); !parto->eof(); parto->skip(), ++lambs) {
        const std::string madre = parto->getString("MADRE"), padre = parto->getString("PADRE");
        const xbase::Date born = parto->getDate("FECHAPARTO");
        SCOPED_TRACE(madre + " " + born.dtos());
        ASSERT_TRUE(sex.count(trimmed(madre)));
        EXPECT_EQ(sex.at(trimmed(madre)), "H");
        ASSERT_TRUE(sex.count(trimmed(padre)));
        EXPECT_EQ(sex.at(trimmed(padre)), "M");
        // The lamb's flock is its mother's farm code, and the ram is of that flock too. Its
        // provisional number begins with the year and is not given twice in the flock.
        EXPECT_EQ(padre.substr(0, 2), madre.substr(0, 2));
        const std::string numProv = parto->getString("NUMPROV");
        EXPECT_EQ(numProv.substr(0, 2), born.dtos().substr(2, 2));
        EXPECT_TRUE(numbers.insert(madre.substr(0, 2) + numProv).second) << numProv;
        bool covered = false;
        cub->seek(madre + born.addDays(-155).dtos(), true);
        for (; !cub->eof() && cub->getString("MADRE") == madre && cub->getDate("FECHA") <= born.addDays(-137); cub->skip())
            covered |= cub->getString("PADRE") == padre;
        EXPECT_TRUE(covered);
        const std::string numDef = trimmed(parto->getString("NUMDEF"));
        if (!numDef.empty()) {
            ++kept;
            EXPECT_EQ(sex.count(numDef), 1u) << numDef;
            EXPECT_EQ(numDef.substr(0, 2), madre.substr(0, 2));
        }
    }
    EXPECT_GT(lambs, 0);
    EXPECT_GT(kept, 0);
}

// Evaluations, lactations, controls, udders and treatments are of animals that exist; a
// lactation starts on a lambing of its ewe; every culled animal has its date and reason.
TEST_F(FlockFolderTest, RecordsReferToExistingAnimals)
{
    const auto sex = registers();
    for (const auto& [key, field] : std::vector<std::pair<const char*, const char*>>{
             {"VGLECHE", "IDENTIFIC"}, {"VGCARNE", "IDENTIFIC"}, {"UBRES", "IDENTIFIC"}, {"MAEDI", "IDENTIFIC"},
             {"SANAS", "IDENTIFIC"}, {"EQUIVALE", "IDENTIFIC"}, {"GENOMICA", "IDENTIFIC"}, {"CUB", "MADRE"},
             {"CUB", "PADRE"}, {"GENEALO", "MADRE"}, {"GENEALO", "PADRE"}, {"BAJAS", "MADRE"}, {"BAJAS", "PADRE"}}) {
        auto area = open(key);
        for (const std::string& code : values(*area, field)) {
            if (!code.empty()) {
                EXPECT_EQ(sex.count(code), 1u) << key << "." << field << " " << code;
            }
        }
    }

    auto otras = open("OTRAS");
    const auto others = values(*otras, "IDENTIFIC");
    auto trat = open("TRAT");
    for (const std::string& code : values(*trat, "IDENT"))
        EXPECT_TRUE(sex.count(code) || std::count(others.begin(), others.end(), code)) << code;

    auto parto = open("PARTO");
    for (const char* key : {"PRODUC", "RCONTROL"}) {
        auto area = open(key);
        const char* ewe = key == std::string("PRODUC") ? "IDENT" : "IDENTIFIC";
        const char* date = key == std::string("PRODUC") ? "FECH_PARTO" : "FPARTO";
        for (area->goTop(); !area->eof(); area->skip()) {
            const std::string code = area->getString(ewe);
            EXPECT_TRUE(parto->seek(area->getDate(date).dtos() + code)) << key << " " << code;
        }
    }

    auto bajas = open("BAJAS");
    for (bajas->goTop(); !bajas->eof(); bajas->skip()) {
        EXPECT_FALSE(bajas->getDate("FBAJA").empty()) << bajas->getString("IDENTIFIC");
        EXPECT_NE(std::string("VMX").find(bajas->getString("MBAJA")), std::string::npos);
    }
}

// A farm folder holds exactly the animals the server folder has for that flock, and a second
// layout with the same seed writes the same bytes.
TEST_F(FlockFolderTest, FlocksAreTheSameAloneAndInTheServer)
{
    std::set<std::string> inServer, onFarm;
    for (const auto& [code, s] : registers())
        if (code.starts_with(bench::flockSigla(1))) inServer.insert(code);
    for (const auto& [code, s] : registers(farm_)) onFarm.insert(code);
    EXPECT_FALSE(onFarm.empty());
    EXPECT_EQ(onFarm, inServer);

    const std::string again = dir_->filePath(QStringLiteral("again")).toStdString();
    bench::layOutServerFolder(again, kSpec);
    for (const char* file : {"Nacimien.dat", "Genealo.dat", "RControl.dat", "VgLeche.Dat", "Tratamie.dat"}) {
        QFile a(QString::fromStdString(server_ + "/" + file)), b(QString::fromStdString(again + "/" + file));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << file;
        // The header's date of last update may differ; the records may not.
        EXPECT_EQ(a.readAll().mid(32), b.readAll().mid(32)) << file;
    }
}

// The server editions find the flocks and the registers through PathZolta.
TEST_F(FlockFolderTest, ServerEditionReadsTheFolder)
{
    const QString old = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(server_));
    kit::AppData().clear();
    ASSERT_TRUE(SAVECNFPRG(QStringLiteral("PathZolta"), QString::fromStdString(server_), QStringLiteral("Insemina")));
    const QStringList flocks = shell::GETGANADERIAS();
    const QStringList dairy = shell::GETGANADERIAS(QStringLiteral("L"));
    QFile::remove(QStringLiteral("Velmor.ini"));
    QDir::setCurrent(old);
    // Two connected flocks, then the three that left.
    EXPECT_EQ(flocks, (QStringList{"AA", "AB", "AC", "AD", "AE"}));
    EXPECT_EQ(dairy, (QStringList{"AA", "AC", "AD", "AE"}));
}

} // namespace
