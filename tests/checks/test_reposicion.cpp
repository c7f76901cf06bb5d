// The replacement from the register: lambs kept for replacement get the number, sex and sire
// the association registered; numbers already given are checked and corrected; the changes go
// to a log file and the disagreements to a printed list.

#include "checks_fixture.h"

#include "checks/FrmNacProcReposicion.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>

using namespace checks_test;

namespace {

class Reposicion : public ChecksTest {
protected:
    // A registered offspring: code, sex, mother, birth, sire, parentage test.
    static void cria(const char* codigo, const char* sexo, const char* madre, const char* nacimiento,
                     const char* padre = "", const char* paternidad = "", const char* frnac = "01/06/23")
    {
        genealo({{"Identific", codigo}, {"Sexo", sexo}, {"Madre", madre}, {"Nacimiento", nacimiento},
                 {"Padre", padre}, {"Paternidad", paternidad}, {"FRNac", frnac}, {"Tipo_nac", "S"}});
    }
    static void cordero(const char* numProv, const char* sexo, const char* madre, const char* fecha,
                        const char* padre = "", int nCrias = 1, const char* numDef = "")
    {
        parto({{"NumProv", numProv}, {"Sexo", sexo}, {"Madre", madre}, {"FechaParto", fecha}, {"Padre", padre},
               {"NCrias", std::to_string(nCrias)}, {"NumDef", numDef}});
    }
    // The lamb record's fields, trimmed.
    static Campos lamb(const std::string& numProv)
    {
        auto area = xbase::WorkArea::open("nacimien.dat", {true, true, ""});
        for (uint32_t r = 1; r <= area->recCount(); ++r) {
            area->goTo(r);
            if (QString::fromStdString(area->getString("NumProv")).trimmed().toStdString() != numProv) continue;
            Campos c;
            for (const char* f : {"NumDef", "Sexo", "Padre", "Motivos", "EstadoIgp"})
                c[f] = QString::fromStdString(area->getString(f)).trimmed().toStdString();
            c["FechaBaja"] = DTOC2(area->getDate("FechaBaja")).toStdString();
            return c;
        }
        ADD_FAILURE() << "no lamb " << numProv;
        return {};
    }
    // A run over 2023 (the flock's own lambings are of 2024 and 2025); the error list's lines.
    QStringList run(bool omitirPadre = false)
    {
        auto form = std::make_unique<TFrmNacProcReposicion>();
        form->show();
        QCoreApplication::processEvents();
        form->oDesde->setText(QStringLiteral("01/01/23"));
        form->oHasta->setText(QStringLiteral("31/12/23"));
        form->oOmitirPadre->setChecked(omitirPadre);
        const size_t before = ui.previews.size();
        form->oAceptar->click();
        QCoreApplication::processEvents();
        EXPECT_FALSE(form->isVisible()) << "outside the server editions the form closes";
        logFile = form->cLogFile;
        return ui.previews.size() == before ? QStringList() : datos(lines(*ui.previews.back()));
    }
    static QStringList logFiles() { return QDir(QStringLiteral("Log")).entryList({QStringLiteral("*.Log")}, QDir::Files); }
    QString logFile;
};

TEST_F(Reposicion, RegisteredOffspringGiveTheirNumbersToTheLambsOfTheirLambing)
{
    // Twins: the ram and the ewe lamb take their numbers by sex, not by provisional number.
    cordero("23A001", "H", "ABAB000101", "01/03/23", "ABAB900002", 2);
    cordero("23A002", "M", "ABAB000101", "01/03/23", "ABAB900002", 2);
    cria("ABAB000501", "M", "ABAB000101", "01/03/23", "ABAB900002", "P");
    cria("ABAB000502", "H", "ABAB000101", "01/03/23", "ABAB900002", "P", "02/06/23");
    // One registered ram for one lamb recorded as a ewe lamb: the sex was wrong.
    cordero("23A003", "H", "ABAB000102", "05/03/23");
    cria("ABAB000503", "M", "ABAB000102", "05/03/23");
    // Two registered rams for one lamb.
    cordero("23A004", "M", "ABAB000111", "06/03/23");
    cria("ABAB000504", "M", "ABAB000111", "06/03/23");
    cria("ABAB000505", "M", "ABAB000111", "06/03/23");
    // The sire recorded as the same ram under another flock's code.
    cordero("23A005", "H", "ABAB000112", "07/03/23", "CDAB900001");
    cria("ABAB000506", "H", "ABAB000112", "07/03/23", "ABAB900001", "P");
    // An insemination's sire against another sire in the lambing: nothing is written.
    cordero("23A006", "M", "ABAB000113", "08/03/23", "ABAB900002");
    cria("ABAB000507", "M", "ABAB000113", "08/03/23", "IAAB900009");
    // A lamb already gone for another reason is not free; one gone as replacement without a
    // number still is.
    parto({{"NumProv", "23A007"}, {"Sexo", "H"}, {"Madre", "ABAB000114"}, {"FechaParto", "09/03/23"},
           {"NCrias", "1"}, {"FechaBaja", "01/05/23"}, {"Motivos", "VENDIDO"}});
    cria("ABAB000508", "H", "ABAB000114", "09/03/23");
    parto({{"NumProv", "23A008"}, {"Sexo", "H"}, {"Madre", "ABAB000115"}, {"FechaParto", "10/03/23"},
           {"NCrias", "1"}, {"FechaBaja", "01/05/23"}, {"Motivos", "REPOSICION"}});
    cria("ABAB000509", "H", "ABAB000115", "10/03/23");

    kit::ScriptedMessages msgs;
    msgs.expect("MSGARRAY", "Reposiciones actualizadas:\t5\nCódigos de padres actualizados:\t1")
        .withTitle("Resultado del proceso");
    const QStringList errores = run();

    const Campos macho = lamb("23A002"), hembra = lamb("23A001");
    EXPECT_EQ(macho.at("NumDef"), "ABAB000501");
    EXPECT_EQ(hembra.at("NumDef"), "ABAB000502");
    EXPECT_EQ(hembra.at("FechaBaja"), "02/06/23");
    for (const Campos& c : {macho, hembra}) {
        EXPECT_EQ(c.at("Motivos"), "REPOSICION");
        EXPECT_EQ(c.at("EstadoIgp"), "B");
        EXPECT_EQ(c.at("Padre"), "ABAB900002");
    }
    EXPECT_EQ(lamb("23A003").at("NumDef"), "ABAB000503");
    EXPECT_EQ(lamb("23A003").at("Sexo"), "M");
    EXPECT_EQ(lamb("23A004").at("NumDef"), "");
    EXPECT_EQ(lamb("23A005").at("NumDef"), "ABAB000506");
    EXPECT_EQ(lamb("23A005").at("Padre"), "ABAB900001");
    EXPECT_EQ(lamb("23A006").at("NumDef"), "");
    EXPECT_EQ(lamb("23A006").at("Motivos"), "");
    EXPECT_EQ(lamb("23A007").at("NumDef"), "");
    EXPECT_EQ(lamb("23A008").at("NumDef"), "ABAB000509");

    EXPECT_EQ(errores, QStringList({"ABAB000111 | 06/03/23 | Más de una cría en reposición",
                                    "23A006 | ABAB000113 | 08/03/23 | ABAB000507 | Distinto padre: IAAB900009 en partos: ABAB900002"}));
    QFile f(logFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << logFile.toStdString();
    EXPECT_TRUE(f.readAll().contains("23A005   07/03/23  ABAB000112  Padre cambiado de CDAB900001 a ABAB900001\r\n"));
}

TEST_F(Reposicion, TheSireIsConfirmedByAParentageTestOrACoveringOf137To155Days)
{
    struct Case {
        const char* madre;
        const char* paternidad;
        int dias; // covering this many days before the lambing; 0 none
        bool confirmado;
        const char* cubierta = nullptr; // the ewe's code in the covering, when not hers
    } cases[] = {{"ABAB000121", "P", 0, true},    {"ABAB000122", "", 137, true}, {"ABAB000123", "", 155, true},
                 {"ABAB000124", "", 136, false},  {"ABAB000125", "", 156, false}, {"ABAB000126", "", 0, false},
                 // the same ewe covered under another flock's code; another ewe's covering
                 {"ABAB000127", "", 140, true, "CDAB000127"}, {"ABAB000128", "", 140, false, "ABAB000129"}};
    const xbase::Date parto = kit::textToDate(QStringLiteral("01/04/23"));
    int n = 0;
    for (const Case& c : cases) {
        const std::string numProv = "23B00" + std::to_string(++n);
        const std::string codigo = "ABAB00060" + std::to_string(n);
        cordero(numProv.c_str(), "H", c.madre, "01/04/23");
        cria(codigo.c_str(), "H", c.madre, "01/04/23", "ABAB900001", c.paternidad);
        if (c.dias > 0)
            cub({{"Madre", c.cubierta ? c.cubierta : c.madre}, {"Padre", "CDAB900001"}, {"Tipo", "M"},
                 {"Fecha", kit::dateToText(parto.addDays(-c.dias)).toStdString()}});
    }
    kit::ScriptedMessages msgs;
    msgs.expect("MSGARRAY", "Reposiciones actualizadas:\t8");
    EXPECT_EQ(run(), QStringList());
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.madre);
        const Campos l = lamb("23B00" + std::to_string(++n));
        EXPECT_EQ(l.at("NumDef"), "ABAB00060" + std::to_string(n));
        EXPECT_EQ(l.at("Padre"), c.confirmado ? "ABAB900001" : "");
    }
}

TEST_F(Reposicion, TheBoxLetsALambWithoutSireTakeAnInseminationNumber)
{
    cordero("23C001", "M", "ABAB000131", "02/04/23");
    cria("ABAB000701", "M", "ABAB000131", "02/04/23", "IAAB900009", "P");
    {
        kit::ScriptedMessages msgs;
        msgs.expectError("No se han actualizado datos de reposición");
        EXPECT_EQ(run(false),
                  QStringList({"23C001 | ABAB000131 | 02/04/23 | ABAB000701 | Distinto padre: IAAB900009 en partos:"}));
        EXPECT_EQ(lamb("23C001").at("NumDef"), "");
    }
    kit::ScriptedMessages msgs;
    msgs.expect("MSGARRAY", "Reposiciones actualizadas:\t1");
    EXPECT_EQ(run(true), QStringList());
    EXPECT_EQ(lamb("23C001").at("NumDef"), "ABAB000701");
    EXPECT_EQ(lamb("23C001").at("Padre"), "IAAB900009");
}

TEST_F(Reposicion, LambsWithANumberAreCheckedAgainstTheRegister)
{
    cordero("23D001", "H", "ABAB000141", "01/02/23", "", 1, "ABAB009999");
    cordero("23D002", "H", "ABAB000142", "01/02/23", "", 1, "ABAB000201");
    genealo({{"Identific", "ABAB000801"}, {"Sexo", "H"}, {"Madre", "ABAB000143"}, {"Nacimiento", "02/02/23"},
             {"Tipo_nac", "S"}});
    cordero("23D003", "H", "ABAB000143", "03/02/23", "", 1, "ABAB000801");
    genealo({{"Identific", "ABAB000802"}, {"Sexo", "M"}, {"Madre", "ABAB000144"}, {"Nacimiento", "04/02/23"},
             {"Tipo_nac", "D"}});
    cordero("23D004", "M", "ABAB000144", "04/02/23", "", 2, "ABAB000802");
    cordero("23D005", "M", "ABAB000145", "05/02/23", "", 2, "CDAB000802");
    // Agreeing, under another flock's code, the sire confirmed by a test.
    genealo({{"Identific", "ABAB000803"}, {"Sexo", "M"}, {"Madre", "ABAB000146"}, {"Nacimiento", "06/02/23"},
             {"Tipo_nac", "S"}, {"Padre", "ABAB900001"}, {"Paternidad", "P"}});
    cordero("23D006", "M", "ABAB000146", "06/02/23", "", 1, "CDAB000803");
    // Agreeing, with another sire: the lamb keeps it, and still takes the register's code.
    genealo({{"Identific", "ABAB000804"}, {"Sexo", "H"}, {"Madre", "ABAB000147"}, {"Nacimiento", "07/02/23"},
             {"Tipo_nac", "S"}, {"Padre", "ABAB900001"}});
    cordero("23D007", "H", "ABAB000147", "07/02/23", "ABAB900002", 1, "EFAB000804");

    kit::ScriptedMessages msgs;
    msgs.expect("MSGARRAY", "Códigos de animal actualizados:\t2\nCódigos de padres actualizados:\t1");
    const QStringList errores = run();
    EXPECT_EQ(errores,
              QStringList({"23D001 | ABAB000141 | 01/02/23 | ABAB009999 | Número definitivo no encontrado",
                           "23D002 | ABAB000142 | 01/02/23 | ABAB000201 | Número definitivo en Auxiliar",
                           "23D003 | ABAB000143 | 03/02/23 | ABAB000801 | Distintos datos de reposición",
                           "23D004 | ABAB000144 | 04/02/23 | ABAB000802 | Número definifivo duplicado",
                           "23D005 | ABAB000145 | 05/02/23 | CDAB000802 | Número definifivo duplicado",
                           "23D005 | ABAB000145 | 05/02/23 | ABAB000802 | Distintos datos de reposición",
                           "23D007 | ABAB000147 | 07/02/23 | ABAB000804 | Padre ABAB900001 y en partos: ABAB900002"}));
    EXPECT_EQ(lamb("23D006").at("NumDef"), "ABAB000803");
    EXPECT_EQ(lamb("23D006").at("Padre"), "ABAB900001");
    EXPECT_EQ(lamb("23D007").at("NumDef"), "ABAB000804");
    EXPECT_EQ(lamb("23D007").at("Padre"), "ABAB900002");
    EXPECT_EQ(lamb("23D001").at("NumDef"), "ABAB009999");
}

// A lamb already numbered and without sire takes the register's sire when the register shows
// a parentage test or a conception by insemination ("I") or embryo ("C"), or when a covering of
// the ewe, under any flock's code, confirms it.
TEST_F(Reposicion, ANumberedLambTakesTheSireTheRegisterOrACoveringConfirms)
{
    struct Case {
        const char* cubricion;     // the register's Cubricion
        const char* cubierta;      // the ewe's code in a covering 140 days before; nullptr none
        bool confirmado;
    } cases[] = {{"I", nullptr, true}, {"C", nullptr, true}, {"M", nullptr, false}, {"", nullptr, false},
                 {"", "CDAB000155", true}, {"", "ABAB000157", false}};
    const xbase::Date parto = kit::textToDate(QStringLiteral("01/05/23"));
    int n = 0;
    for (const Case& c : cases) {
        const std::string madre = "ABAB00015" + std::to_string(++n);
        const std::string codigo = "ABAB00085" + std::to_string(n);
        genealo({{"Identific", codigo}, {"Sexo", "H"}, {"Madre", madre}, {"Nacimiento", "01/05/23"}, {"Tipo_nac", "S"},
                 {"Padre", "ABAB900001"}, {"Cubricion", c.cubricion}});
        cordero(("23F00" + std::to_string(n)).c_str(), "H", madre.c_str(), "01/05/23", "", 1, codigo.c_str());
        if (c.cubierta)
            cub({{"Madre", c.cubierta}, {"Padre", "ABAB900001"}, {"Tipo", "M"},
                 {"Fecha", kit::dateToText(parto.addDays(-140)).toStdString()}});
    }
    kit::ScriptedMessages msgs;
    msgs.expect("MSGARRAY", "Códigos de padres actualizados:\t3");
    EXPECT_EQ(run(), QStringList());
    n = 0;
    for (const Case& c : cases) {
        const std::string numProv = "23F00" + std::to_string(++n);
        SCOPED_TRACE(numProv);
        EXPECT_EQ(lamb(numProv).at("Padre"), c.confirmado ? "ABAB900001" : "");
    }
}

TEST_F(Reposicion, TheLogNamesEveryChangeAndARunWithoutChangesWritesNone)
{
    {
        kit::ScriptedMessages msgs;
        msgs.expectError("No se han actualizado datos de reposición");
        run();
        EXPECT_TRUE(logFiles().isEmpty());
        EXPECT_TRUE(logFile.isEmpty());
    }
    cordero("000123", "M", "ABCD000100", "01/03/23");
    genealo({{"Identific", "ABXY000456"}, {"Sexo", "M"}, {"Madre", "ABCD000100"}, {"Nacimiento", "01/03/23"}});
    kit::ScriptedMessages msgs;
    msgs.expect("MSGARRAY", "Reposiciones actualizadas:\t1");
    run();
    const QStringList files = logFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^RDG_\\d{8}_\\d{6}\\.Log$")).match(files[0]).hasMatch()) << files[0].toStdString();
    QFile f(QDir(QStringLiteral("Log")).filePath(files[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("NumProv  Fecha     Madre       Descripci\xf3n\r\n"
                                      "000123   01/03/23  ABCD000100  Asignado N\xba definitivo ABXY000456\r\n"));
}

// The drive fills at the first write to the lambings. The failure is told once, the closing of
// the tables and working orders, refused too, adding nothing; the lamb stays as it was.
TEST_F(Reposicion, ADriveFullAtTheFirstWriteIsToldOnce)
{
    cordero("23E001", "H", "ABAB000161", "01/03/23");
    cria("ABAB000901", "H", "ABAB000161", "01/03/23");
    {
        kit::ScriptedMessages msgs;
        msgs.expectError("Error escribiendo el fichero nacimien.ind: no queda espacio libre en el disco");
        FullDriveFrom full(QStringLiteral("nacimien"));
        auto form = std::make_unique<TFrmNacProcReposicion>();
        form->show();
        QCoreApplication::processEvents();
        form->oDesde->setText(QStringLiteral("01/01/23"));
        form->oHasta->setText(QStringLiteral("31/12/23"));
        EXPECT_NO_THROW(form->oAceptar->click());
        QCoreApplication::processEvents();
        EXPECT_FALSE(form->isVisible()) << "its tables closed, the dialog ends with them";
        form.reset();
        msgs.verify();
    }
    EXPECT_EQ(lamb("23E001").at("NumDef"), "");
}

} // namespace
