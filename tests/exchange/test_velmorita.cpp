// The companion program's XML file: a farm with one animal in each register, checked byte for
// byte and by an XML parser, and the lambing and milk figures of an animal.

#include "exchange/VelmoritaDat.h"
#include "common/DbfLookup.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/ScriptedMessagesGTest.h"
#include "kit/Settings.h"
#include "shell/Estructura.h"

#include "../common/append_record.h"
#include "../shell/catalog_table.h"
#include "../shell/workdir_fixture.h"

#include <QDir>
#include <QObject>
#include <QProcess>

namespace {

// Fixture for the Velmorita export tests. Each test starts with every register table present and
// empty, today fixed, and the acronym and crossing flag set. Tests fill only the tables they need.
class VelmoritaTest : public WorkDirTest {
protected:
    // Today is held at 2024-03-20. That is why the farm's LastUpdate reads 20240320, and why under
    // the default options a leaving dated 01/02/24 is recent while one dated 01/02/22 is not.
    kit::FixedToday today_{xbase::Date::fromYmd(2024, 3, 20)};

    void SetUp() override
    {
        // The base setup runs first. Every table and the DATOS directory are made after it.
        WorkDirTest::SetUp();
        kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));
        kit::AppData().set(QStringLiteral("lCruce"), true);
        // This saved value is what ends up as <Config><NumProv>2</NumProv></Config> at the end of
        // the file.
        SAVECNFPRG(QStringLiteral("NumProv"), QStringLiteral("2"));
        // Each table is created empty with its catalog structure and index key, so records come
        // only from the test that appends them.
        makeCatalogTable("Genealo.dat", "Genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable("Fundacio.dat", "Fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        makeCatalogTable("Bajas.dat", "Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
        makeCatalogTable("Otras.dat", "Otras.ind", "OTRAS", ESTRUCTURA("Otras"));
        makeCatalogTable("Equivale.dat", "Equivale.ind", "EQUIVALE", ESTRUCTURAASOCIACION("EQUIVALE"));
        makeCatalogTable("Nacimien.dat", "Nacimien.ind", "PARTO", ESTRUCTURA("Parto"));
        makeCatalogTable("Produc.dat", "Produc.ind", "PRODUC", ESTRUCTURAASOCIACION("PRODUC"));
        makeCatalogTable("RControl.dat", "RControl.ind", "RCONTROL", ESTRUCTURA("RControl"));
        makeCatalogTable("Tratamie.dat", "Tratamie.ind", "TRAT", ESTRUCTURA("Trat"));
        makeCatalogTable("Maedi.dat", "Maedi.ind", "MAEDI", ESTRUCTURAASOCIACION("MAEDI"));
        makeCatalogTable("Ovis.dat", "Ovis.ind", "OVIS", ESTRUCTURAASOCIACION("OVIS"));
        makeCatalogTable("Saneadas.dat", "Saneadas.ind", "SANAS", ESTRUCTURAASOCIACION("SANAS"));
        // The index name is spelt with ".Ind" here and in fresh(), and the two spellings must
        // match.
        makeCatalogTable("CmSuspensas.dat", "CmSuspensas.Ind", "CMSUSPENSAS", ESTRUCTURAASOCIACION("CMSUSPENSAS"));
        // flock() writes DATOS/TABLAS.TXT here. The treatment table of the file is built from it.
        QDir().mkpath(path("DATOS"));
    }

    // The table made again, empty.
    static void fresh(const char* dat, const char* ind, const char* key, const std::vector<CampoDef>& structure)
    {
        // Removing both files first means the table is rebuilt empty even when it already held
        // records from an earlier loop case. A file that is not there is simply not removed.
        QFile::remove(dat);
        QFile::remove(ind);
        makeCatalogTable(dat, ind, key, structure);
    }

    // Builds ganaderi.dat directly from the GANADERI structure with a single farm row. No index is
    // made for it.
    void farmRecord()
    {
        std::vector<xbase::FieldDef> defs;
        // Each CampoDef is copied field by field into the xbase::FieldDef that WorkArea::create
        // expects.
        for (const CampoDef& c : ESTRUCTURAASOCIACION("GANADERI")) defs.push_back({c.name, c.type, c.width, c.decimals});
        xbase::WorkArea::create("ganaderi.dat", defs);
        auto area = xbase::WorkArea::open("ganaderi.dat");
        // If the append fails, only this helper returns, as gtest asserts do inside helpers. The
        // calling test goes on.
        ASSERT_TRUE(area->append());
        // The address carries &, < and >, and the golden file expects them as &amp; &lt;2&gt;. The
        // accented names must come out as UTF-8 unchanged.
        putValues(*area, {{"SIGLA", "AB"}, {"GANADERO", "José Peña"}, {"DIRECCION", "C/ Real & 5 <2>"},
                          {"POBLACION", "Ávila"}, {"CPROVINCIA", "05"}, {"PROLIFIC", "S"}});
        area->commit();
    }

    // One animal in each register, two lambs, the treatment texts and the identifications.
    void flock()
    {
        farmRecord();
        // In the golden file this ewe shows Puntos 80 from -80, FRMer 20210406 from FRGen, and
        // Crotal ES1234 from the Saneadas code "ES 12 34".
        appendRecord("Genealo.dat", "Genealo.ind",
                     {{"Identific", "ABAB000001"}, {"Sexo", "H"}, {"Nacimiento", "01/02/20"}, {"Tipo_nac", "D"},
                      {"Madre", "ABAB000000"}, {"Padre", "ABAB900001"}, {"Bolo", "0964000000000001"},
                      {"Puntos", "-80"}, {"Genotipo", "ARR/ARQ"}, {"RNac", "1234"}, {"FRNac", "05/03/20"},
                      {"FRGen", "06/04/21"}});
        // Of these two treatments, the golden file takes the MUERTE one dated 02/01/24 as MBaja M
        // and FBaja 20240102.
        appendRecord("Tratamie.dat", "Tratamie.ind", {{"Ident", "ABAB000001"}, {"Fecha", "01/01/24"}, {"Tratamien", "VACUNA"}});
        appendRecord("Tratamie.dat", "Tratamie.ind", {{"Ident", "ABAB000001"}, {"Fecha", "02/01/24"}, {"Tratamien", "MUERTE"}});
        // Two Maedi years are stored. The golden file expects 2021, the earlier of them, in
        // <Maedi>.
        appendRecord("Maedi.dat", "Maedi.ind", {{"Identific", "ABAB000001"}, {"Anno", "2022"}});
        appendRecord("Maedi.dat", "Maedi.ind", {{"Identific", "ABAB000001"}, {"Anno", "2021"}});
        appendRecord("Saneadas.dat", "Saneadas.ind", {{"Identific", "ABAB000001"}, {"CodSana", "ES 12 34"}});
        // The foundation animal is written with Fichero F, Sexo H, Puntos 75. RNac 77 comes from
        // RtroFund and FRNac 20190303 from FechaI.
        appendRecord("Fundacio.dat", "Fundacio.ind",
                     {{"Codigo", "ABAB000002"}, {"FechaI", "03/03/19"}, {"Puntos", "75"}, {"RtroFund", "77"}});
        // The leaving record is written with Fichero B, MBaja V and FBaja 20240110.
        appendRecord("Bajas.dat", "Bajas.ind",
                     {{"Identific", "ABAB000003"}, {"Sexo", "M"}, {"FBaja", "10/01/24"}, {"MBaja", "V"}});
        // The non-registered ewe is written with Fichero G and MBaja "Baja" but an empty FBaja,
        // since it has no leaving date.
        appendRecord("Otras.dat", "Otras.ind", {{"Identific", "ABX0000004"}, {"Sexo", "H"}, {"Bolo", "0964000000000004"}});
        // Only the first equivalence reaches <Equivale>. The second names CDCD000001, which is not
        // one of the farm's animals.
        appendRecord("Equivale.dat", "Equivale.ind", {{"Bolo", "0964000000000009"}, {"Identific", "ABAB000001"}});
        appendRecord("Equivale.dat", "Equivale.ind", {{"Bolo", "0964000000000008"}, {"Identific", "CDCD000001"}});
        // Two lambs of one lambing on 01/03/24, on or after dCorderos. They give nCorderos 2 and,
        // for ABAB000001, NumPartos 1, NumCrias 2 and UltParto 20240301.
        appendRecord("Nacimien.dat", "Nacimien.ind",
                     {{"NumProv", "41"}, {"Sexo", "M"}, {"FechaParto", "01/03/24"}, {"Madre", "ABAB000001"},
                      {"Padre", "ABAB900001"}, {"Comentario", "Añojo"}, {"NCrias", "2"}});
        appendRecord("Nacimien.dat", "Nacimien.ind",
                     {{"NumProv", "42"}, {"Sexo", "H"}, {"FechaParto", "01/03/24"}, {"Madre", "ABAB000001"},
                      {"Padre", "ABAB900001"}, {"NCrias", "2"}, {"FechaBaja", "05/03/24"}, {"Motivos", "MUERTE"}});
        // Only the T500 lines become treatments, with codes 01 and 05 written as 1 and 5. The T100
        // line is left out. The golden file expects the stored \xa5 byte to come out as BAÑO.
        writeFile("DATOS/TABLAS.TXT", "[T500|01|VACUNA]\r\n[T100|02|OTRA]\r\n[T500|05|BA\xa5O]\r\n");
    }

    // Writes VelmoritaDat.xml in the work directory with the given options and returns the counts
    // of ewes and lambs written.
    TResultadoVelmorita escribe(const TOpcionesVelmorita& op = opciones())
    {
        return escribeVelmoritaDat(QStringLiteral("VelmoritaDat.xml"), op, {});
    }
    // Defaults with only the lamb start date set, to 2024-01-01. Every other option keeps its
    // default.
    static TOpcionesVelmorita opciones()
    {
        TOpcionesVelmorita op;
        op.dCorderos = xbase::Date::fromYmd(2024, 1, 1);
        return op;
    }
    // What Python's XML parser says of the file: "ok" and the number of Oveja of Genealogias.
    QString parse(const QString& file)
    {
        // Runs python3 with ElementTree on the written file. It prints "ok" followed by the count
        // of children under Genealogias.
        QProcess p;
        p.start("python3", {"-c", "import sys,xml.etree.ElementTree as E;r=E.parse(sys.argv[1]).getroot();"
                                  "print('ok',len(r.find('Genealogias')))",
                            path(file)});
        // If the file is malformed, the traceback goes to stderr. If python3 cannot start, both
        // streams are empty.
        p.waitForFinished();
        // Both streams are joined, so a failed expectation shows the parser's error text instead
        // of just a wrong count.
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    }
};

TEST_F(VelmoritaTest, GoldenFileOfAFarmWithEveryRegister)
{
    flock();
    const TResultadoVelmorita r = escribe();
    // Four ewes, one from each register: Genealo, Fundacio, Bajas and Otras. Two lambs come from
    // Nacimien.dat.
    EXPECT_EQ(r.nOvejas, 4);
    EXPECT_EQ(r.nCorderos, 2);
    const QByteArray xml = readFile("VelmoritaDat.xml");
    EXPECT_EQ(xml.toStdString(), std::string(
        "<Velmor><Ganaderia><Sigla>AB</Sigla><Ganadero>José Peña</Ganadero><Direccion>C/ Real &amp; 5 &lt;2&gt;</Direccion><Poblacion>Ávila</Poblacion><Cpostal></Cpostal><Provincia></Provincia><CProvincia>05</CProvincia><Telefono></Telefono><Explotac></Explotac><NumExplot></NumExplot><CodExplot></CodExplot><Nucleo></Nucleo><OtrosCodex></OtrosCodex><Prolific>S</Prolific><LastUpdate>20240320</LastUpdate></Ganaderia>"
        "<Genealogias>"
        "<Oveja><Identific>ABAB000001</Identific><Bolo>0964000000000001</Bolo><Crotal>ES1234</Crotal><Tipo_nac>D</Tipo_nac><Cubricion></Cubricion><Sexo>H</Sexo><Nacimiento>20200201</Nacimiento><Madre>ABAB000000</Madre><Padre>ABAB900001</Padre><Puntos>80</Puntos><Cea></Cea><Genotipo>ARR/ARQ</Genotipo><BOvis></BOvis><Maedi>2021</Maedi><VG>0.00</VG><VGAnno></VGAnno><VgIndPed></VgIndPed><Estrellas>0</Estrellas><VgIsIp>0</VgIsIp><Mge></Mge><Paternidad></Paternidad><FechaPater></FechaPater><Sangrado></Sangrado><Filovi></Filovi><RNac>1234</RNac><FRNac>20200305</FRNac><RDef>0</RDef><FRDef></FRDef><RMer>0</RMer><FRMer>20210406</FRMer><MBaja>M</MBaja><FBaja>20240102</FBaja><Fichero>G</Fichero><NumPartos>1</NumPartos><NumCrias>2</NumCrias><NumAbortos>0</NumAbortos><UltParto>20240301</UltParto><LMedia>0</LMedia><LUltima>0</LUltima><UltProd></UltProd><Garvenza>0</Garvenza></Oveja>"
        "<Oveja><Identific>ABAB000002</Identific><Bolo></Bolo><Crotal></Crotal><Tipo_nac></Tipo_nac><Cubricion></Cubricion><Sexo>H</Sexo><Nacimiento></Nacimiento><Madre></Madre><Padre></Padre><Puntos>75</Puntos><Cea></Cea><Genotipo></Genotipo><BOvis></BOvis><Maedi></Maedi><VG>0.00</VG><VGAnno></VGAnno><VgIndPed></VgIndPed><Estrellas>0</Estrellas><VgIsIp>0</VgIsIp><Mge></Mge><Paternidad></Paternidad><FechaPater></FechaPater><Sangrado></Sangrado><Filovi></Filovi><RNac>77</RNac><FRNac>20190303</FRNac><RDef></RDef><FRDef></FRDef><RMer></RMer><FRMer></FRMer><MBaja></MBaja><FBaja></FBaja><Fichero>F</Fichero><NumPartos>0</NumPartos><NumCrias>0</NumCrias><NumAbortos>0</NumAbortos><UltParto></UltParto><LMedia>0</LMedia><LUltima>0</LUltima><UltProd></UltProd><Garvenza>0</Garvenza></Oveja>"
        "<Oveja><Identific>ABAB000003</Identific><Bolo></Bolo><Crotal></Crotal><Tipo_nac></Tipo_nac><Cubricion></Cubricion><Sexo>M</Sexo><Nacimiento></Nacimiento><Madre></Madre><Padre></Padre><Puntos>0</Puntos><Cea></Cea><Genotipo></Genotipo><BOvis></BOvis><Maedi></Maedi><VG>0.00</VG><VGAnno></VGAnno><VgIndPed></VgIndPed><Estrellas>0</Estrellas><VgIsIp>0</VgIsIp><Mge></Mge><Paternidad></Paternidad><FechaPater></FechaPater><Sangrado></Sangrado><Filovi></Filovi><RNac>0</RNac><FRNac></FRNac><RDef>0</RDef><FRDef></FRDef><RMer>0</RMer><FRMer></FRMer><MBaja>V</MBaja><FBaja>20240110</FBaja><Fichero>B</Fichero><NumPartos>0</NumPartos><NumCrias>0</NumCrias><NumAbortos>0</NumAbortos><UltParto></UltParto><LMedia>0</LMedia><LUltima>0</LUltima><UltProd></UltProd><Garvenza>0</Garvenza></Oveja>"
        "<Oveja><Identific>ABX0000004</Identific><Bolo>0964000000000004</Bolo><Crotal></Crotal><Tipo_nac></Tipo_nac><Cubricion></Cubricion><Sexo>H</Sexo><Nacimiento></Nacimiento><Madre></Madre><Padre></Padre><Puntos>0</Puntos><Cea></Cea><Genotipo></Genotipo><BOvis></BOvis><Maedi></Maedi><VG>0.00</VG><VGAnno></VGAnno><VgIndPed></VgIndPed><Estrellas>0</Estrellas><VgIsIp>0</VgIsIp><Mge></Mge><Paternidad></Paternidad><FechaPater></FechaPater><Sangrado></Sangrado><Filovi></Filovi><RNac>0</RNac><FRNac></FRNac><RDef>0</RDef><FRDef></FRDef><RMer>0</RMer><FRMer></FRMer><MBaja>Baja</MBaja><FBaja></FBaja><Fichero>G</Fichero><NumPartos>0</NumPartos><NumCrias>0</NumCrias><NumAbortos>0</NumAbortos><UltParto></UltParto><LMedia>0</LMedia><LUltima>0</LUltima><UltProd></UltProd><Garvenza>0</Garvenza></Oveja></Genealogias>"
        "<Equivale>"
        "<Oveja><Identific>ABAB000001</Identific><Bolo>0964000000000009</Bolo></Oveja></Equivale><Corderos>"
        "<Cordero><NumProv>41</NumProv><Sexo>M</Sexo><FechaParto>20240301</FechaParto><Madre>ABAB000001</Madre><Padre>ABAB900001</Padre><Comentario>Añojo</Comentario><NCrias>2</NCrias><FechaBaja></FechaBaja><Motivos></Motivos><NumDef></NumDef><EstadoIgp></EstadoIgp><FechaDescl></FechaDescl><FechaCarne></FechaCarne><Puntos>0</Puntos></Cordero>"
        "<Cordero><NumProv>42</NumProv><Sexo>H</Sexo><FechaParto>20240301</FechaParto><Madre>ABAB000001</Madre><Padre>ABAB900001</Padre><Comentario></Comentario><NCrias>2</NCrias><FechaBaja>20240305</FechaBaja><Motivos>MUERTE</Motivos><NumDef></NumDef><EstadoIgp></EstadoIgp><FechaDescl></FechaDescl><FechaCarne></FechaCarne><Puntos>0</Puntos></Cordero></Corderos>"
        "<TablaTratamientos><Tratamiento><Codigo>1</Codigo><Nombre>VACUNA</Nombre></Tratamiento><Tratamiento><Codigo>5</Codigo><Nombre>BAÑO</Nombre></Tratamiento></TablaTratamientos>"
        "<Config><NumProv>2</NumProv></Config></Velmor>"));
    // A second check with an independent parser: the byte comparison above could pass on a file
    // that is not well-formed XML.
    EXPECT_EQ(parse("VelmoritaDat.xml"), QStringLiteral("ok 4"));
}

// Texts as other DBF tools and years of hand entry leave them: markup characters, a control
// byte, NUL padding. The file stays well-formed and says what the user typed.
TEST_F(VelmoritaTest, StoredTextsOfOtherToolsKeepTheFileWellFormed)
{
    farmRecord();
    // A single Genealo animal, so the Genotipo case has a record to overwrite.
    appendRecord("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000001"}, {"Sexo", "H"}});
    using namespace std::string_literals;
    const struct {
        const char* table;
        const char* field;
        std::string stored;
        const char* element;
    } cases[] = {
        {"ganaderi.dat", "GANADERO", "Finca ]]> \"El Pino\" 'B'", "<Ganadero>Finca ]]&gt; &quot;El Pino&quot; &apos;B&apos;</Ganadero>"},
        {"ganaderi.dat", "DIRECCION", "C/ Real\x01 5\x1f", "<Direccion>C/ Real 5</Direccion>"},
        {"ganaderi.dat", "POBLACION", "Mora\0\0\0\0\0\0\0\0"s, "<Poblacion>Mora</Poblacion>"},
        {"ganaderi.dat", "TELEFONO", "\0\0\0\0\0\0\0\0\0"s, "<Telefono></Telefono>"},
        {"Genealo.dat", "Genotipo", "ARR\0ARQ\0\0"s, "<Genotipo>ARRARQ</Genotipo>"},
    };
    for (const auto& c : cases) {
        // Each case reopens its table and edits the first record, which is the only record in both
        // tables.
        auto area = xbase::WorkArea::open(c.table, {true, false, ""});
        area->goTop();
        // The record is locked before it is written.
        ASSERT_TRUE(area->lockRecord());
        const xbase::FieldDef& f = area->fields()[size_t(area->fieldIndexOrThrow(c.field))];
        // Written whole, as the other tool left it: no blank padding put in place of the NULs.
        std::string raw = c.stored;
        // A shorter value is padded with NULs up to the field width, and substr cuts a longer one
        // to it. The bytes then fill the field exactly.
        raw.resize(std::max(raw.size(), size_t(f.width)), '\0');
        area->putString(c.field, raw.substr(0, f.width));
        area->commit();
        // Locks are released before the next case opens the table again.
        area->unlockAll();
    }
    escribe();
    const QByteArray xml = readFile("VelmoritaDat.xml");
    // On failure this prints the expected element and the first 800 bytes of the file.
    for (const auto& c : cases) EXPECT_TRUE(xml.contains(c.element)) << c.element << "\n" << xml.left(800).toStdString();
    EXPECT_EQ(parse("VelmoritaDat.xml"), QStringLiteral("ok 1"));
}

// The figures of ABAB000001 from the tables as filled by the test.
struct Figuras {
    TPartosVelmorita partos;
    TProducVelmorita produc;
};

TEST_F(VelmoritaTest, LambingsOfBothTablesWithinFiveDaysCountOnce)
{
    struct Case {
        const char* nacimiento; // a birth of Nacimien.dat
        const char* crias;
        int partos, crias_, abortos;
        const char* ultimo;
    } cases[] = {
        {"04/03/23", "2", 1, 1, 0, "20230301"}, // the Produc.dat lambing again
        {"06/03/23", "2", 1, 1, 0, "20230301"}, // five days off: the same lambing
        {"08/03/23", "2", 2, 3, 0, "20230308"}, // a lambing of its own
        {"08/03/23", "0", 2, 1, 1, "20230308"}, // an abortion
    };
    for (const Case& c : cases) {
        // The birth date names the failing case in the output.
        SCOPED_TRACE(c.nacimiento);
        // Both tables are remade each case so that births from the earlier cases do not add up.
        fresh("Produc.dat", "Produc.ind", "PRODUC", ESTRUCTURAASOCIACION("PRODUC"));
        fresh("Nacimien.dat", "Nacimien.ind", "PARTO", ESTRUCTURA("Parto"));
        appendRecord("Produc.dat", "Produc.ind", {{"Ident", "ABAB000001"}, {"Fech_Parto", "01/03/23"}, {"N_Crias", "1"}});
        appendRecord("Nacimien.dat", "Nacimien.ind",
                     {{"NumProv", "1"}, {"Madre", "ABAB000001"}, {"FechaParto", c.nacimiento}, {"NCrias", c.crias}});
        // Its twin: the same lambing.
        appendRecord("Nacimien.dat", "Nacimien.ind",
                     {{"NumProv", "2"}, {"Madre", "ABAB000001"}, {"FechaParto", c.nacimiento}, {"NCrias", c.crias}});
        // Another ewe's lambing is not hers.
        appendRecord("Nacimien.dat", "Nacimien.ind", {{"NumProv", "3"}, {"Madre", "ABAB000002"}, {"FechaParto", "20/03/23"}, {"NCrias", "1"}});
        // The owner lives for one iteration. The tables are opened anew after the files were
        // remade.
        QObject owner;
        const TPartosVelmorita p = GetPartos("ABAB000001", openTable(&owner, "produc.dat", "produc.ind"),
                                             openTable(&owner, "nacimien.dat", "nacimien.ind"));
        EXPECT_EQ(p.nPartos, c.partos);
        EXPECT_EQ(p.nCrias, c.crias_);
        EXPECT_EQ(p.nAbortos, c.abortos);
        // dtos() gives the date as YYYYMMDD, the form the cases are written in.
        EXPECT_EQ(p.dUltimo.dtos(), c.ultimo);
    }
}

TEST_F(VelmoritaTest, BirthsCloseToAnEarlierBirthAreTheSameLambing)
{
    struct Case {
        const char* name;
        std::vector<const char*> nacimientos; // births of ABAB000001, two lambs each
        int partos, crias;
        const char* ultimo;
    } cases[] = {
        {"two days apart", {"02/03/23", "04/03/23"}, 1, 2, "20230302"},
        {"five days after the first", {"02/03/23", "07/03/23"}, 1, 2, "20230302"},
        {"six days apart", {"02/03/23", "08/03/23"}, 2, 4, "20230308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh("Produc.dat", "Produc.ind", "PRODUC", ESTRUCTURAASOCIACION("PRODUC"));
        fresh("Nacimien.dat", "Nacimien.ind", "PARTO", ESTRUCTURA("Parto"));
        // The counter gives each birth its own NumProv: 1, 2 and so on.
        int prov = 0;
        for (const char* fecha : c.nacimientos)
            appendRecord("Nacimien.dat", "Nacimien.ind",
                         {{"NumProv", std::to_string(++prov)}, {"Madre", "ABAB000001"}, {"FechaParto", fecha}, {"NCrias", "2"}});
        QObject owner;
        const TPartosVelmorita p = GetPartos("ABAB000001", openTable(&owner, "produc.dat", "produc.ind"),
                                             openTable(&owner, "nacimien.dat", "nacimien.ind"));
        EXPECT_EQ(p.nPartos, c.partos);
        EXPECT_EQ(p.nCrias, c.crias);
        EXPECT_EQ(p.dUltimo.dtos(), c.ultimo);
    }
}

TEST_F(VelmoritaTest, MilkFiguresOnlyOverDriedLactations)
{
    // Adds a lactation of the given litres and its control record. An empty drying date marks a
    // lactation not yet dried.
    auto lactacion = [this](const char* parto, const char* litros, const char* secado) {
        appendRecord("Produc.dat", "Produc.ind", {{"Ident", "ABAB000001"}, {"Fech_Parto", parto}, {"Lact_Real", litros}});
        appendRecord("RControl.dat", "RControl.ind", {{"Identific", "ABAB000001"}, {"FPARTO", parto}, {"SECADO", secado}});
    };
    QObject owner;
    auto figuras = [&owner] {
        return GetProduc("ABAB000001", openTable(&owner, "produc.dat", "produc.ind"),
                         openTable(&owner, "rcontrol.dat", "rcontrol.ind"));
    };
    // With no lactations the average is 0 and there is no last date.
    TProducVelmorita l = figuras();
    EXPECT_EQ(l.nMedia, 0);
    EXPECT_TRUE(l.dUltima.empty());
    lactacion("01/03/21", "200", "01/10/21");
    lactacion("01/03/22", "301", "01/10/22");
    // Not dried, so its 900 litres stay out of both figures.
    lactacion("01/03/23", "900", "");
    l = figuras();
    // Worked: (200 + 301) / 2 = 250.5. The latest dried lactation is 2022's, giving 301 litres on
    // 20220301.
    EXPECT_DOUBLE_EQ(l.nMedia, 250.5);
    EXPECT_EQ(l.nUltima, 301);
    EXPECT_EQ(l.dUltima.dtos(), "20220301");
    // Written whole, the half rounded away from zero.
    flock();
    escribe();
    const QByteArray xml = readFile("VelmoritaDat.xml");
    EXPECT_TRUE(xml.contains("<LMedia>251</LMedia><LUltima>301</LUltima><UltProd>20220301</UltProd>")) << xml.toStdString();
}

TEST_F(VelmoritaTest, OptionsLeaveOutLeavingsLambsAndTreatmentTable)
{
    flock();
    // A non-registered ewe gone within the months, one gone long ago, and a cull of long ago.
    appendRecord("Otras.dat", "Otras.ind", {{"Identific", "ABX0000005"}, {"Sexo", "H"}, {"FechaBaja", "01/02/24"}});
    // Left on 01/02/22, two years back, so it is left out, like the cull below.
    appendRecord("Otras.dat", "Otras.ind", {{"Identific", "ABX0000006"}, {"Sexo", "H"}, {"FechaBaja", "01/02/22"}});
    appendRecord("Bajas.dat", "Bajas.ind", {{"Identific", "ABAB000007"}, {"Sexo", "H"}, {"FBaja", "01/02/22"}});
    // Without TABLAS.TXT the TablaTratamientos element is absent altogether, not written empty.
    QFile::remove(path("DATOS/TABLAS.TXT"));
    TOpcionesVelmorita op = opciones();
    // Five ewes: the four of flock() plus ABX0000005.
    EXPECT_EQ(escribe(op).nOvejas, 5);
    QByteArray xml = readFile("VelmoritaDat.xml");
    EXPECT_TRUE(xml.contains("<Identific>ABX0000005</Identific>"));
    // A gone non-registered ewe is written with MBaja "Baja", its leaving date, and Fichero B.
    EXPECT_TRUE(xml.contains("<MBaja>Baja</MBaja><FBaja>20240201</FBaja><Fichero>B</Fichero>"));
    EXPECT_FALSE(xml.contains("ABX0000006"));
    EXPECT_FALSE(xml.contains("ABAB000007"));
    EXPECT_FALSE(xml.contains("TablaTratamientos"));

    // With leavings off, both ABAB000003 from Bajas and the gone ABX0000005 drop out: 5 − 2 = 3.
    op.lBajas = false;
    // With lambs off, no Corderos element is written and nCorderos is 0.
    op.lCorderos = false;
    const TResultadoVelmorita r = escribe(op);
    EXPECT_EQ(r.nOvejas, 3);
    EXPECT_EQ(r.nCorderos, 0);
    xml = readFile("VelmoritaDat.xml");
    EXPECT_FALSE(xml.contains("ABAB000003"));
    EXPECT_FALSE(xml.contains("ABX0000005"));
    EXPECT_FALSE(xml.contains("Corderos"));
    EXPECT_EQ(parse("VelmoritaDat.xml"), QStringLiteral("ok 3"));
}

TEST_F(VelmoritaTest, GarvenzaFlagOfMeatEwes)
{
    // The meat flag and the VgCarne table are set up in this test only.
    kit::AppData().set(QStringLiteral("lCarne"), true);
    makeCatalogTable("VgCarne.Dat", "VgCarne.ind", "VGCARNE", ESTRUCTURAASOCIACION("VGCARNE"));
    appendRecord("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000001"}, {"Sexo", "H"}});
    appendRecord("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000002"}, {"Sexo", "M"}});
    // Both animals get a value of 110 with 3 stars and two lambings, in 2022 and 2023.
    for (const char* id : {"ABAB000001", "ABAB000002"}) {
        appendRecord("VgCarne.Dat", "VgCarne.ind",
                     {{"Identific", id}, {"Fecha", "01/01/24"}, {"Global", "110"}, {"Estrellas", "3"}});
        appendRecord("Produc.dat", "Produc.ind", {{"Ident", id}, {"Fech_Parto", "01/03/22"}, {"N_Crias", "1"}});
        appendRecord("Produc.dat", "Produc.ind", {{"Ident", id}, {"Fech_Parto", "01/03/23"}, {"N_Crias", "1"}});
    }
    struct Case {
        const char* maedi;     // GarvenzaMaedi
        bool conMaedi;         // the ewe has a Maedi record
        const char* partos;    // GarvenzaPartos
        const char* vg;        // GarvenzaVg
        const char* estrellas; // GarvenzaEstrellas
        bool suspensa;
        const char* hembra;
    } cases[] = {
        {"", false, "2", "110", "0", false, "1"},
        {"C", true, "2", "100", "0", false, "1"},
        {"C", false, "2", "100", "0", false, "0"},
        {"S", false, "2", "100", "0", false, "1"},
        {"S", true, "2", "100", "0", false, "0"},
        {"", false, "3", "100", "0", false, "0"},   // too few lambings
        {"", false, "2", "110.5", "0", false, "0"}, // value too low
        {"", false, "2", "100", "3", false, "1"},
        {"", false, "2", "100", "4", false, "0"},   // too few stars
        {"", false, "2", "100", "0", true, "0"},    // suspended
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.maedi) + "/" + c.partos + "/" + c.vg + "/" + c.estrellas + (c.conMaedi ? " maedi" : "") +
                     (c.suspensa ? " suspensa" : ""));
        // The thresholds are saved before each write, so each case sees only its own settings.
        SAVECNFPRG("GarvenzaMaedi", c.maedi);
        SAVECNFPRG("GarvenzaPartos", c.partos);
        SAVECNFPRG("GarvenzaVg", c.vg);
        SAVECNFPRG("GarvenzaEstrellas", c.estrellas);
        // These tables are remade empty each case, then filled again only when the case asks for
        // it.
        fresh("Maedi.dat", "Maedi.ind", "MAEDI", ESTRUCTURAASOCIACION("MAEDI"));
        fresh("CmSuspensas.dat", "CmSuspensas.Ind", "CMSUSPENSAS", ESTRUCTURAASOCIACION("CMSUSPENSAS"));
        for (const char* id : {"ABAB000001", "ABAB000002"}) {
            if (c.conMaedi) appendRecord("Maedi.dat", "Maedi.ind", {{"Identific", id}, {"Anno", "2020"}});
            if (c.suspensa) appendRecord("CmSuspensas.dat", "CmSuspensas.Ind", {{"Identific", id}});
        }
        escribe();
        const QString xml = QString::fromUtf8(readFile("VelmoritaDat.xml"));
        // Collects the single character after each "<Garvenza>", whose 10 characters are skipped.
        // There is one flag per Oveja, in file order.
        const QStringList flags = [&xml] {
            QStringList out;
            for (qsizetype i = xml.indexOf("<Garvenza>"); i >= 0; i = xml.indexOf("<Garvenza>", i + 1))
                out << xml.mid(i + 10, 1);
            return out;
        }();
        // The ram never goes.
        EXPECT_EQ(flags, (QStringList{c.hembra, "0"}));
    }
}

} // namespace
