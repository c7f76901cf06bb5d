// The 25 consistency tests driven through their launchers on one small flock: each finds the
// fault planted for it and nothing else, and on the clean flock says its own nothing-found
// text without a report.
#include "checks_fixture.h"

#include "common/Cubriciones.h"
#include "kit/Settings.h"

#include <QComboBox>
#include <QLabel>

using namespace checks_test;

namespace {

// One row per consistency test: the launcher that opens it, the objectName its window gets, and
// the text it gives when it finds nothing. The error flag picks how that text is checked. When
// set, corre scripts it as an expected ERROR; otherwise the test compares it with the recorded
// ui.errors.
struct Prueba {
    const char* launcher;
    const char* className;
    QString sinDatos;
    bool error; // told with ERROR (rows collected first), else by the report's cancel
};

// Shared because several tests give the same nothing-found text.
const QString kSinErrores = QStringLiteral("No se han encontrado errores en el test");
const QString kVendidos = QStringLiteral("No hay animales vendidos");

// Built on the first call and kept, 25 rows. prueba() looks launchers up in it and CleanFlock runs
// every row.
const std::vector<Prueba>& pruebas()
{
    static const std::vector<Prueba> list{
        {"MNULSTNACTEST", "TFrmLstNacTest", kSinErrores, false},
        {"MNULSTNACTEST5MESES", "TFrmLstNacTest5Meses", kSinErrores, false},
        {"MNULSTNACTESTDESTETE", "TFrmLstNacTestDestete", kSinErrores, false},
        {"MNULSTNACTESTPARTOBAJA", "TFrmLstNacTestPartoBaja", kSinErrores, false},
        {"MNULSTNACTESTINSCRITASOK", "TFrmLstNacTestInscritasOk", "No se encuentran ovejas paridas antes de la inscripción", true},
        {"MNULSTNACTESTFECHACARNE", "TFrmLstNacTestFechaCarne", kSinErrores, false},
        {"MNULSTNACTESTMACHOS", "TFrmLstNacTestMachos", kSinErrores, false},
        {"MNULSTTESTANIMALESVENDIDOS", "TFrmLstTestAnimalesVendidos", kVendidos, false},
        {"MNULSTNACTESTBAJAMOTIVO", "TFrmLstNacTestBajaMotivo", kSinErrores, false},
        {"MNULSTNACTESTPADRES", "TFrmLstNacTestPadres", kSinErrores, true},
        {"MNULSTNACTESTNUMPROVDUPLICADO", "TFrmLstNacTestNumProvDuplicado",
         "No se encuentran números provisionales duplicados de la misma madre y fecha", true},
        {"MNULSTNACTESTBAJACEBO", "TFrmLstNacTestBajaCebo", kSinErrores, false},
        {"MNULSTNACTESTDIASFECHAS", "TFrmLstNacTestDiasFechas", kSinErrores, false},
        {"MNUCUBTESTNOINSCRITAS", "TFrmCubTestNoInscritas", "No se encuentran ovejas no inscritas", true},
        {"MNUCUBTESTMACHOSNOINSCRITOS", "TFrmCubTestMachosNoInscritos", "No se encuentran machos no inscritos", true},
        {"MNUCUBTESTMACHOSCUBIERTOS", "TFrmCubTestMachosCubiertos", "No se encuentran machos cubiertos", true},
        {"MNUCUBTESTDUPLICADAS", "TFrmCubTestDuplicadas", "No hay ovejas con cubrición duplicada", false},
        {"MNUCUBTESTANIMALESVENDIDOS", "TFrmCubTestAnimalesVendidos", kVendidos, false},
        {"MNUCUBTESTMACHOSDEBAJA", "TFrmCubTestMachosDeBaja", "No se encuentran machos de baja en la fecha indicada", true},
        {"MNUCUBTESTOVEJASDEBAJA", "TFrmCubTestOvejasDeBaja", "No se encuentran ovejas cubiertas después de la baja", true},
        {"MNUCUBTESTPADRES", "TFrmCubTestPadres", kSinErrores, true},
        {"MNULSTTRATTESTDUPLICADOS", "TFrmLstTratTestDuplicados", "No se han encontrado tratamientos repetidos", false},
        {"MNULSTTRATTESTDEBAJA", "TFrmLstTratTestDeBaja", "No se han encontrado tratamientos después de baja", true},
        {"MNULSTTRATTESTMACHOS", "TFrmLstTratTestMachos", "No se han encontrado tratamientos de hembras a machos", true},
        {"MNULSTTRATTESTANIMALESVENDIDOS", "TFrmLstTratTestAnimalesVendidos", kVendidos, false},
    };
    return list;
}

// A linear search by launcher name. A Caso naming a launcher missing from the table throws
// logic_error with that name, so the mistake stops the test instead of passing silently.
const Prueba& prueba(const char* launcher)
{
    for (const Prueba& p : pruebas())
        if (qstrcmp(p.launcher, launcher) == 0) return p;
    throw std::logic_error(launcher);
}

// The fields a test needs to run at all.
void campos(checks::TFrmTest& form)
{
    // 31/12/26 lies after every date that flock() and the cases plant. Forms without oFecha are
    // left as they are. A case needing another date sets it in rellena, which runs after this.
    if (auto* fecha = form.findChild<QLineEdit*>(QStringLiteral("oFecha"))) fecha->setText(QStringLiteral("31/12/26"));
}

// One planted fault: planta writes it on top of flock(), and esperado lists the rows datos must
// return, in order. An empty esperado means the planted records sit just past a limit, so only the
// nothing-found text is expected.
struct Caso {
    const char* name;
    const char* launcher;
    std::function<void(ChecksTest&)> planta;
    QStringList esperado; // the data lines; none: the nothing-found text
    std::function<void(checks::TFrmTest&)> rellena = {};
};

// gtest prints a parameter with these, so a failure names the case or launcher instead of dumping
// bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.name; }
void PrintTo(const Prueba& p, std::ostream* os) { *os << p.launcher; }

using T = ChecksTest;

// Built once. Most faults come in pairs of cases a day or one step apart, one listed and one not,
// which pins the limit each check uses.
const std::vector<Caso>& casos()
{
    static const std::vector<Caso> list{
        // --- lambing tests
        {"LitterSizesDisagree", "MNULSTNACTEST",
         [](T&) {
             // Two records of one lambing of ewe 0102 disagree on the litter size, 1 against 2.
             // The error row and the row with both provisional numbers carry the first record's 1.
             T::parto({{"NumProv", "26A001"}, {"Madre", "ABAB000102"}, {"FechaParto", "01/03/26"}, {"NCrias", "1"}});
             T::parto({{"NumProv", "26A002"}, {"Madre", "ABAB000102"}, {"FechaParto", "01/03/26"}, {"NCrias", "2"}});
         },
         {"ABAB000102 | 01/03/26 | 1 | Error en número de crías", "ABAB000102 | 01/03/26 | 1 | 26A001 | 26A002"}},
        {"SixLambsOfAFiveLitterRunOnASecondLine", "MNULSTNACTEST",
         [](T&) {
             // Six lamb records claim a litter of five. The row holds five provisional numbers and
             // the sixth runs onto a line of its own, which datos keeps through its
             // provisional-number pattern.
             for (const char* n : {"26A001", "26A002", "26A003", "26A004", "26A005", "26A006"})
                 T::parto({{"NumProv", n}, {"Madre", "ABAB000102"}, {"FechaParto", "01/03/26"}, {"NCrias", "5"}});
         },
         {"ABAB000102 | 01/03/26 | 5 | 26A001 | 26A002 | 26A003 | 26A004 | 26A005", "26A006"}},
        {"ALoneAbortionIsNoLitter", "MNULSTNACTEST",
         [](T&) { T::parto({{"NumProv", "26A001"}, {"Madre", "ABAB000102"}, {"FechaParto", "01/03/26"}, {"NCrias", "0"}}); },
         {}},
        {"SecondLambing136DaysLater", "MNULSTNACTEST5MESES",
         [](T&) { T::parto({{"NumProv", "24A010"}, {"Madre", "ABAB000102"}, {"FechaParto", "30/06/24"}, {"NCrias", "1"}}); },
         {"ABAB000102 | 15/02/24 | 1 | 24A003", "30/06/24 | 1 | 24A010"}},
        {"SecondLambing137DaysLater", "MNULSTNACTEST5MESES",
         [](T&) { T::parto({{"NumProv", "24A010"}, {"Madre", "ABAB000102"}, {"FechaParto", "01/07/24"}, {"NCrias", "1"}}); },
         {}},
        {"AbortionHundredDaysLater", "MNULSTNACTEST5MESES",
         [](T&) { T::parto({{"NumProv", "24A010"}, {"Madre", "ABAB000102"}, {"FechaParto", "25/05/24"}, {"NCrias", "0"}}); },
         {}},
        {"MeatDateFourDaysAfterBirth", "MNULSTNACTESTDESTETE",
         [](T&) {
             // A meat date of 24/03/25 is 4 days after the 20/03/25 lambing and is listed. The
             // next case's 25/03/25, 5 days after, is not.
             T::parto({{"NumProv", "26A001"}, {"Madre", "ABAB000201"}, {"FechaParto", "20/03/25"}, {"NCrias", "1"},
                       {"FechaCarne", "24/03/25"}});
         },
         {"ABAB000201 | 20/03/25 | 1 | 26A001"}},
        {"MeatDateFiveDaysAfterBirth", "MNULSTNACTESTDESTETE",
         [](T&) {
             T::parto({{"NumProv", "26A001"}, {"Madre", "ABAB000201"}, {"FechaParto", "20/03/25"}, {"NCrias", "1"},
                       {"FechaCarne", "25/03/25"}});
         },
         {}},
        {"TwinsOfACulledMotherOnce", "MNULSTNACTESTPARTOBAJA",
         [](T&) {
             // Ewe 0301 left on 01/06/25 and lambs a month later. Her twins are two records but
             // give one line.
             for (const char* n : {"26A001", "26A002"})
                 T::parto({{"NumProv", n}, {"Madre", "ABAB000301"}, {"FechaParto", "01/07/25"}, {"NCrias", "2"}});
             // With oIgnorar at its default, the unknown mother is not printed. The next case
             // picks its second entry and gets her as Inexistente.
             T::parto({{"NumProv", "26A003"}, {"Madre", "ABAB000999"}, {"FechaParto", "01/07/25"}, {"NCrias", "1"}});
         },
         {"ABAB000301 | 01/07/25 | 01/06/25"}},
        {"UnknownMotherListedWithNo", "MNULSTNACTESTPARTOBAJA",
         [](T&) { T::parto({{"NumProv", "26A003"}, {"Madre", "ABAB000999"}, {"FechaParto", "01/07/25"}, {"NCrias", "1"}}); },
         {"ABAB000999 | 01/07/25 | Inexistente"},
         [](checks::TFrmTest& f) { f.findChild<QComboBox*>(QStringLiteral("oIgnorar"))->setCurrentIndex(1); }},
        {"LeavingTreatmentBeforeTheLambing", "MNULSTNACTESTPARTOBAJA",
         [](T&) {
             // Ewe 0102 has no leaving in Bajas. Her MUERTE treatment of 01/01/25 stands in for
             // one, so the 01/02/25 lambing is listed with that date and the word Tratamientos.
             T::trat({{"Ident", "ABAB000102"}, {"Fecha", "01/01/25"}, {"Tratamien", "MUERTE"}});
             T::parto({{"NumProv", "26A001"}, {"Madre", "ABAB000102"}, {"FechaParto", "01/02/25"}, {"NCrias", "1"}});
         },
         {"ABAB000102 | 01/02/25 | 01/01/25 | Tratamientos"}},
        {"Born299DaysBeforeHerLambing", "MNULSTNACTESTINSCRITASOK",
         [](T&) {
             T::genealo({{"Identific", "ABAB000501"}, {"Sexo", "H"}, {"Nacimiento", "01/01/24"}});
             // Born 01/01/24 and lambing 26/10/24: 274 days to 1 October in the leap year plus 25
             // gives 299, which is listed. The next case's 27/10/24 gives 300 and is not.
             T::parto({{"NumProv", "26A001"}, {"Madre", "ABAB000501"}, {"FechaParto", "26/10/24"}, {"NCrias", "1"}});
         },
         {"ABAB000501 | Nacida | 01/01/24 | 26/10/24"}},  // a lone lamb counts 0, printed empty
        {"Born300DaysBeforeHerLambing", "MNULSTNACTESTINSCRITASOK",
         [](T&) {
             T::genealo({{"Identific", "ABAB000501"}, {"Sexo", "H"}, {"Nacimiento", "01/01/24"}});
             T::parto({{"NumProv", "26A001"}, {"Madre", "ABAB000501"}, {"FechaParto", "27/10/24"}, {"NCrias", "1"}});
         },
         {}},
        {"ReplacementWithoutMeatDate", "MNULSTNACTESTFECHACARNE",
         [](T&) {
             // A REPOSICION leaving without a meat date is listed. The same record with VENDIDO
             // CEBO as its reason is not.
             T::parto({{"NumProv", "26A001"}, {"Madre", "ABAB000201"}, {"FechaParto", "20/03/25"}, {"NCrias", "1"},
                       {"FechaBaja", "01/05/25"}, {"Motivos", "REPOSICION"}});
             T::parto({{"NumProv", "26A002"}, {"Madre", "ABAB000201"}, {"FechaParto", "20/03/25"}, {"NCrias", "1"},
                       {"FechaBaja", "01/05/25"}, {"Motivos", "VENDIDO CEBO"}});
         },
         {"ABAB000201 | 26A001 | 20/03/25 | 01/05/25 | REPOSICION"}},
        {"MaleAsMother", "MNULSTNACTESTMACHOS",
         [](T&) {
             // Ram 9001 entered as the mother of twins gives one line holding both lambs.
             for (const char* n : {"26A001", "26A002"})
                 T::parto({{"NumProv", n}, {"Madre", "ABAB900001"}, {"FechaParto", "01/03/25"}, {"NCrias", "2"}});
         },
         {"ABAB900001 | 26A001 | 26A002"}},
        {"SireOfAnotherFlock", "MNULSTTESTANIMALESVENDIDOS",
         [](T&) {
             // CDAB900001 equals ABAB900001 from the third character on, so the sire is reported
             // as one animal in two flocks.
             T::parto({{"NumProv", "26A001"}, {"Madre", "ABAB000201"}, {"Padre", "CDAB900001"}, {"FechaParto", "01/03/25"},
                       {"NCrias", "1"}});
         },
         {"Mismo animal ABAB900001(Genealogías) y CDAB900001"}},
        {"LeavingWithoutReason", "MNULSTNACTESTBAJAMOTIVO",
         [](T&) {
             // A leaving date with no reason is listed. So is a meat date with no reason, whose
             // date fills the same column.
             T::parto({{"NumProv", "26A001"}, {"Madre", "ABAB000201"}, {"FechaParto", "20/03/25"}, {"NCrias", "1"},
                       {"FechaBaja", "01/05/25"}});
             T::parto({{"NumProv", "26A002"}, {"Madre", "ABAB000201"}, {"FechaParto", "20/03/25"}, {"NCrias", "1"},
                       {"FechaCarne", "01/05/25"}});
         },
         {"ABAB000201 | 26A001 | 20/03/25 | 01/05/25", "ABAB000201 | 26A002 | 20/03/25 | 01/05/25"}},
        {"LambingAfterTheDateNotLooked", "MNULSTNACTESTBAJAMOTIVO",
         [](T&) {
             // The only fault lies on 20/03/25, one day after the 19/03/25 this case puts in
             // oFecha, so nothing is listed.
             T::parto({{"NumProv", "26A001"}, {"Madre", "ABAB000201"}, {"FechaParto", "20/03/25"}, {"NCrias", "1"},
                       {"FechaBaja", "01/05/25"}});
         },
         {},
         [](checks::TFrmTest& f) { f.findChild<QLineEdit*>(QStringLiteral("oFecha"))->setText(QStringLiteral("19/03/25")); }},
        {"ReplacementSireDiffers", "MNULSTNACTESTPADRES",
         [](T&) {
             // Three lambs of one lambing kept as replacements. 0402's genealogy names sire 9001
             // against the lambing's 9002 and is listed. 0403's CDAB900002 matches 9002 from the
             // third character and is not. 0499 is in no register and shows as Animal no
             // encontrado.
             T::genealo({{"Identific", "ABAB000402"}, {"Sexo", "H"}, {"Padre", "ABAB900001"}});
             T::genealo({{"Identific", "ABAB000403"}, {"Sexo", "H"}, {"Padre", "CDAB900002"}});
             T::parto({{"NumProv", "26A001"}, {"Madre", "ABAB000101"}, {"Padre", "ABAB900002"}, {"FechaParto", "01/03/25"},
                       {"NCrias", "3"}, {"NumDef", "ABAB000402"}});
             T::parto({{"NumProv", "26A002"}, {"Madre", "ABAB000101"}, {"Padre", "ABAB900002"}, {"FechaParto", "01/03/25"},
                       {"NCrias", "3"}, {"NumDef", "ABAB000403"}});
             T::parto({{"NumProv", "26A003"}, {"Madre", "ABAB000101"}, {"Padre", "ABAB900002"}, {"FechaParto", "01/03/25"},
                       {"NCrias", "3"}, {"NumDef", "ABAB000499"}});
         },
         {"ABAB000402 | 26A001 | ABAB900002 | ABAB900001", "ABAB000499 | 26A003 | ABAB900002 | Animal no encontrado"}},
        {"ProvisionalNumberTwiceForOneEwe", "MNULSTNACTESTNUMPROVDUPLICADO",
         [](T&) {
             // Two mothers equal from the third character give the same provisional number on the
             // same day.
             for (const char* m : {"CDAB000101", "ABAB000101"})
                 T::parto({{"NumProv", "26A001"}, {"Madre", m}, {"FechaParto", "01/02/26"}, {"NCrias", "1"}});
         },
         // Equal from the third character on, the mothers stay in the order they were entered.
         {"26A001 parido 01/02/26, figura con madres: CDAB000101 y ABAB000101"}},
        {"MeatDate61Days", "MNULSTNACTESTBAJACEBO",
         [](T&) {
             // 20/03/25 to 20/05/25 is 11 + 30 + 20 = 61 days, listed with its count. The 19/05/25
             // meat date gives 60 and is not listed.
             T::parto({{"NumProv", "26A001"}, {"Madre", "ABAB000201"}, {"FechaParto", "20/03/25"}, {"NCrias", "2"},
                       {"FechaCarne", "20/05/25"}});
             T::parto({{"NumProv", "26A002"}, {"Madre", "ABAB000201"}, {"FechaParto", "20/03/25"}, {"NCrias", "2"},
                       {"FechaCarne", "19/05/25"}});
         },
         {"26A001 | 20/03/25 | 20/05/25 | 61 | ABAB000201"}},
        {"LeavingMoreThanHundredDaysAfter", "MNULSTNACTESTDIASFECHAS",
         [](T&) {
             // 01/01/25 to 12/04/25 is 31 + 28 + 31 + 11 = 101 days, so it is listed. The 11/04/25
             // leaving gives 100 and is not.
             T::parto({{"NumProv", "26A001"}, {"Madre", "ABAB000201"}, {"FechaParto", "01/01/25"}, {"NCrias", "2"},
                       {"FechaBaja", "12/04/25"}, {"Motivos", "VENDIDO"}});
             T::parto({{"NumProv", "26A002"}, {"Madre", "ABAB000201"}, {"FechaParto", "01/01/25"}, {"NCrias", "2"},
                       {"FechaBaja", "11/04/25"}, {"Motivos", "VENDIDO"}});
         },
         {"26A001 | 01/01/25 | ABAB000201 | 12/04/25 | VENDIDO"}},

        // --- covering tests
        {"EweCoveredButNotRegistered", "MNUCUBTESTNOINSCRITAS",
         [](T&) {
             // Only 0999 is listed. 0998's 2022 covering falls before the 01/01/23 set in oDesde,
             // and CDAB000101 matches the registered ABAB000101 from the third character.
             T::cub({{"Madre", "ABAB000999"}, {"Padre", "ABAB900001"}, {"Fecha", "01/02/24"}, {"Tipo", "M"}});
             T::cub({{"Madre", "ABAB000998"}, {"Padre", "ABAB900001"}, {"Fecha", "01/02/22"}, {"Tipo", "M"}});
             T::cub({{"Madre", "CDAB000101"}, {"Padre", "ABAB900001"}, {"Fecha", "01/02/24"}, {"Tipo", "M"}});
         },
         {"ABAB000999"},
         [](checks::TFrmTest& f) { f.oDesde->setText(QStringLiteral("01/01/23")); }},
        {"RamCoveringButNotRegistered", "MNUCUBTESTMACHOSNOINSCRITOS",
         [](T&) { T::cub({{"Madre", "ABAB000101"}, {"Padre", "ABAB900999"}, {"Fecha", "01/02/24"}, {"Tipo", "M"}}); },
         {"ABAB900999"}},
        {"RamCovered", "MNUCUBTESTMACHOSCUBIERTOS",
         [](T&) { T::cub({{"Madre", "ABAB900001"}, {"Padre", "ABAB900002"}, {"Fecha", "01/02/24"}, {"Tipo", "M"}}); },
         {"ABAB900001"}},
        {"ThreeCoveringsOnOneDate", "MNUCUBTESTDUPLICADAS",
         [](T&) {
             // Consecutive coverings of one date are compared in pairs. 9001 against CDAB900001 is
             // the same sire, and CDAB900001 against 9002 a different one. The second pair's row
             // drops the ewe and the date.
             T::cub({{"Madre", "ABAB000102"}, {"Padre", "ABAB900001"}, {"Fecha", "01/10/24"}, {"Tipo", "M"}});
             T::cub({{"Madre", "ABAB000102"}, {"Padre", "CDAB900001"}, {"Fecha", "01/10/24"}, {"Tipo", "C"}});
             T::cub({{"Madre", "ABAB000102"}, {"Padre", "ABAB900002"}, {"Fecha", "01/10/24"}, {"Tipo", "M"}});
         },
         {"ABAB000102 | 01/10/24 | ABAB900001 | M | CDAB900001 | C | Mismo padre",
          "CDAB900001 | C | ABAB900002 | M | Distinto padre"}},
        {"EweOfAnotherFlockCovered", "MNUCUBTESTANIMALESVENDIDOS",
         [](T&) { T::cub({{"Madre", "CDAB000101"}, {"Padre", "ABAB900001"}, {"Fecha", "01/02/24"}, {"Tipo", "M"}}); },
         {"Mismo animal ABAB000101 (Genealogías) y CDAB000101"}},
        {"RamCoveringAfterHisLeaving", "MNUCUBTESTMACHOSDEBAJA",
         [](T&) {
             // Ram 9003 left on 01/12/24, and all three coverings come after. He is listed once,
             // with the earliest of them, 01/02/25, beside ram 9002 on the same row.
             T::cub({{"Madre", "ABAB000101"}, {"Padre", "ABAB900003"}, {"Fecha", "01/02/25"}, {"Tipo", "M"}});
             T::cub({{"Madre", "ABAB000102"}, {"Padre", "ABAB900003"}, {"Fecha", "01/03/25"}, {"Tipo", "I"}});
             T::cub({{"Madre", "ABAB000201"}, {"Padre", "ABAB900003"}, {"Fecha", "01/01/26"}, {"Tipo", "M"}});
             // Ram 9002's leaving is known only from a treatment.
             T::trat({{"Ident", "ABAB900002"}, {"Fecha", "01/05/25"}, {"Tratamien", "MUERTE"}});
             // Ram 9002 has no leaving in Bajas, so his 01/05/25 MUERTE treatment is what makes
             // the 01/06/25 covering late.
             T::cub({{"Madre", "ABAB000201"}, {"Padre", "ABAB900002"}, {"Fecha", "01/06/25"}, {"Tipo", "M"}});
         },
         {"ABAB900002 | 01/06/25 | ABAB900003 | 01/02/25"},
         [](checks::TFrmTest& f) { f.findChild<QLineEdit*>(QStringLiteral("oFecha"))->setText(QStringLiteral("31/12/25")); }},
        {"EweCoveredAfterHerLeaving", "MNUCUBTESTOVEJASDEBAJA",
         [](T&) {
             // 0301's leaving comes from Bajas and 0102's from a treatment. Only the
             // treatment-based one carries (Tr), and both share one row, 0102 first.
             T::cub({{"Madre", "ABAB000301"}, {"Padre", "ABAB900001"}, {"Fecha", "01/07/25"}, {"Tipo", "M"}});
             T::trat({{"Ident", "ABAB000102"}, {"Fecha", "01/03/25"}, {"Tratamien", "MUERTE"}});
             T::cub({{"Madre", "ABAB000102"}, {"Padre", "ABAB900001"}, {"Fecha", "01/04/25"}, {"Tipo", "M"}});
         },
         {"ABAB000102 | 01/04/25 (Tr) | ABAB000301 | 01/07/25"}},
        {"NonRegisteredEweCoveredAfterHerLeaving", "MNUCUBTESTOVEJASDEBAJA",
         [](T&) {
             // With lCruce set, the ewe of otras.dat, who left on 01/01/25, is looked at too. Her
             // 01/02/25 covering carries (O).
             kit::AppData().set(QStringLiteral("lCruce"), true);
             T::add("otras.dat", "otras.ind", {{"Identific", "ABAB000601"}, {"Sexo", "H"}, {"FechaBaja", "01/01/25"}});
             T::cub({{"Madre", "ABAB000601"}, {"Padre", "ABAB900001"}, {"Fecha", "01/02/25"}, {"Tipo", "M"}});
         },
         {"ABAB000601 | 01/02/25 (O)"}},
        {"EweCoveredSeveralTimesAfterHerLeavingInDateOrder", "MNUCUBTESTOVEJASDEBAJA",
         [](T&) {
             // Coverings entered out of order are printed by date: 15/04/25, 02/06/25, then
             // 05/01/26.
             T::trat({{"Ident", "ABAB000102"}, {"Fecha", "01/03/25"}, {"Tratamien", "MUERTE"}});
             for (const char* fecha : {"02/06/25", "05/01/26", "15/04/25"})
                 T::cub({{"Madre", "ABAB000102"}, {"Padre", "ABAB900001"}, {"Fecha", fecha}, {"Tipo", "M"}});
         },
         {"ABAB000102 | 15/04/25 (Tr) | ABAB000102 | 02/06/25 (Tr) | ABAB000102 | 05/01/26 (Tr)"}},
        {"InseminationSireDiffersAt137Days", "MNUCUBTESTPADRES",
         [](T&) {
             T::parto({{"NumProv", "26A001"}, {"Madre", "ABAB000101"}, {"Padre", "ABAB900002"}, {"FechaParto", "10/01/26"},
                       {"NCrias", "1"}, {"NumDef", "ABAB000402"}});
             // 26/08/25 to 10/01/26 is 6 + 122 + 9 = 137 days, the first day the check looks at.
             // The inseminating ram 9001 differs from the lambing's 9002.
             T::cub({{"Madre", "ABAB000101"}, {"Padre", "ABAB900001"}, {"Fecha", "26/08/25"}, {"Tipo", "I"}});
         },
         {"ABAB000402 | 26A001 | ABAB900002 | ABAB900001 | 26/08/25 | " + CUBTIPO(QStringLiteral("I"))}},
        {"InseminationSireDiffersAt155Days", "MNUCUBTESTPADRES",
         [](T&) {
             T::parto({{"NumProv", "26A001"}, {"Madre", "ABAB000101"}, {"Padre", "ABAB900002"}, {"FechaParto", "10/01/26"},
                       {"NCrias", "1"}, {"NumDef", "ABAB000402"}});
             // 08/08/25 to 10/01/26 is 24 + 122 + 9 = 155 days, the last day the check looks at.
             T::cub({{"Madre", "ABAB000101"}, {"Padre", "ABAB900001"}, {"Fecha", "08/08/25"}, {"Tipo", "I"}});
         },
         {"ABAB000402 | 26A001 | ABAB900002 | ABAB900001 | 08/08/25 | " + CUBTIPO(QStringLiteral("I"))}},
        {"CoveringsAt136And156DaysIgnored", "MNUCUBTESTPADRES",
         [](T&) {
             // 27/08/25 and 07/08/25 fall 136 and 156 days before the lambing, one day outside
             // each end, so neither is listed.
             T::parto({{"NumProv", "26A001"}, {"Madre", "ABAB000101"}, {"Padre", "ABAB900002"}, {"FechaParto", "10/01/26"},
                       {"NCrias", "1"}, {"NumDef", "ABAB000402"}});
             T::cub({{"Madre", "ABAB000101"}, {"Padre", "ABAB900001"}, {"Fecha", "27/08/25"}, {"Tipo", "I"}});
             T::cub({{"Madre", "ABAB000101"}, {"Padre", "ABAB900001"}, {"Fecha", "07/08/25"}, {"Tipo", "I"}});
         },
         {}},

        // --- treatment tests
        {"ThreeIdenticalTreatments", "MNULSTTRATTESTDUPLICADOS",
         [](T&) {
             // Three identical treatments give two lines, one for each repeat of the first.
             for (int i = 0; i < 3; ++i) T::trat({{"Ident", "ABAB000102"}, {"Fecha", "01/02/25"}, {"Tratamien", "VACUNA"}});
         },
         {"ABAB000102 | 01/02/25 | VACUNA", "ABAB000102 | 01/02/25 | VACUNA"}},
        {"RepeatedTreatmentWithAnotherBetween", "MNULSTTRATTESTDUPLICADOS",
         [](T&) {
             // The repeat is found even with a different treatment entered between the two.
             for (const char* t : {"VACUNA", "ESPONJA", "VACUNA"})
                 T::trat({{"Ident", "ABAB000102"}, {"Fecha", "01/02/25"}, {"Tratamien", t}});
         },
         {"ABAB000102 | 01/02/25 | VACUNA"}},
        {"TreatmentsAfterTheLeaving", "MNULSTTRATTESTDEBAJA",
         [](T&) {
             // Ewe 0301 left on 01/06/25. A treatment that same day is not listed, and one the
             // next day is.
             T::trat({{"Ident", "ABAB000301"}, {"Fecha", "01/06/25"}, {"Tratamien", "VACUNA"}});
             T::trat({{"Ident", "ABAB000301"}, {"Fecha", "02/06/25"}, {"Tratamien", "DESPARASITAR"}});
             // 0102's leaving comes from her MUERTE treatment. Her later vaccine is listed with
             // that date, on the row before 0301's.
             T::trat({{"Ident", "ABAB000102"}, {"Fecha", "01/02/25"}, {"Tratamien", "MUERTE"}});
             T::trat({{"Ident", "ABAB000102"}, {"Fecha", "01/03/25"}, {"Tratamien", "VACUNA"}});
         },
         {"ABAB000102 | 01/03/25 | VACUNA | 01/02/25", "ABAB000301 | 02/06/25 | DESPARASITAR | 01/06/25"}},
        {"TheBolusMarkCountsFromTheAnimalsOwnBolus", "MNULSTTRATTESTDEBAJA",
         [](T&) {
             // Two identifications of the culled ewe in the equivalences: one before hers in
             // bolus order, which the "+" must not count, and hers.
             T::add("Equivale.dat", "Equivale.ind", {{"Identific", "ABAB000302"}, {"Bolo", "0724080000000001"}});
             // The expected line shows her bolus with no "+" mark.
             T::add("Equivale.dat", "Equivale.ind", {{"Identific", "ABAB000302"}, {"Bolo", "0724089999999999"}});
             T::add("Bajas.dat", "Bajas.ind", {{"Identific", "ABAB000302"}, {"Sexo", "H"}, {"FBaja", "01/06/25"}, {"Bolo", "0724089999999999"}});
             T::trat({{"Ident", "ABAB000302"}, {"Fecha", "01/07/25"}, {"Tratamien", "VACUNA"}});
         },
         {"ABAB000302 | 072408  9999999999 | 01/07/25 | VACUNA | 01/06/25"}},
        {"SpongeGivenToARam", "MNULSTTRATTESTMACHOS",
         [](T&) {
             // A sponge and a Preñada entry given to rams are both listed.
             T::trat({{"Ident", "ABAB900001"}, {"Fecha", "01/02/25"}, {"Tratamien", "ESPONJA"}});
             T::trat({{"Ident", "ABAB900002"}, {"Fecha", "01/02/25"}, {"Tratamien", "Preñada"}});
         },
         {"ABAB900001 | 01/02/25 | ESPONJA", "ABAB900002 | 01/02/25 | Preñada"}},
        {"TreatedInTwoFlocks", "MNULSTTRATTESTANIMALESVENDIDOS",
         [](T&) { T::trat({{"Ident", "CDAB000101"}, {"Fecha", "01/02/25"}, {"Tratamien", "VACUNA"}}); },
         {"Mismo animal ABAB000101 (Genealogías) y CDAB000101"}},
    };
    return list;
}

// Runs the test of the launcher with the fields filled; the data lines, or the nothing-found
// text checked.
QStringList corre(ChecksTest& t, const Prueba& p, const std::function<void(checks::TFrmTest&)>& rellena,
                  bool esperaDatos, kit::ScriptedMessages& msgs)
{
    // launch has already reported a missing window, so an empty list is all that is left to
    // return.
    checks::TFrmTest* form = ChecksTest::launch(QString::fromLatin1(p.launcher), QString::fromLatin1(p.className));
    if (!form) return {};
    campos(*form);
    // Runs after campos, so a case's own oFecha replaces the default date.
    if (rellena) rellena(*form);
    // Only a test that speaks through ERROR, run where no rows are expected, gets its
    // nothing-found text scripted on the caller's messages. Other tests' text is checked from
    // ui.errors afterwards.
    if (!esperaDatos && p.error) msgs.expectError(p.sinDatos);
    return t.aceptar(*form);
}

} // namespace

class Faults : public ChecksTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(Faults, EachTestFindsItsPlantedFaultAndNothingElse)
{
    const Caso& c = GetParam();
    const Prueba& p = prueba(c.launcher);
    // The fault is written before the launcher opens the test, so the test reads it along with the
    // flock.
    c.planta(*this);
    kit::ScriptedMessages msgs;
    const QStringList printed = corre(*this, p, c.rellena, !c.esperado.isEmpty(), msgs);
    // No rows expected: nothing may be printed, and tests that cancel their report must leave
    // exactly their own text in ui.errors.
    if (c.esperado.isEmpty()) {
        EXPECT_TRUE(printed.isEmpty()) << printed.join('\n').toStdString();
        if (!p.error) {
            EXPECT_EQ(ui.errors, QStringList{p.sinDatos});
        }
        return;
    }
    // Rows are compared after datos, in order and in full, so an extra row from the clean flock
    // fails the case.
    EXPECT_EQ(datos(printed), c.esperado) << printed.join('\n').toStdString();
    EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join('\n').toStdString();
}

// Test names come from Caso::name, so each name must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Checks, Faults, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.name); });

// Runs every row of pruebas() on flock() with nothing planted.
class CleanFlock : public ChecksTest, public ::testing::WithParamInterface<Prueba> {};

TEST_P(CleanFlock, SaysItsOwnNothingFoundTextWithoutAReport)
{
    const Prueba& p = GetParam();
    kit::ScriptedMessages msgs;
    // No rellena and no rows expected, so only the default oFecha is filled.
    const QStringList printed = corre(*this, p, {}, false, msgs);
    EXPECT_TRUE(printed.isEmpty()) << printed.join('\n').toStdString();
    if (!p.error) {
        EXPECT_EQ(ui.errors, QStringList{p.sinDatos});
    }
}

// Each launcher string becomes the test name, and every one is a valid, unique identifier.
INSTANTIATE_TEST_SUITE_P(Checks, CleanFlock, ::testing::ValuesIn(pruebas()),
                         [](const ::testing::TestParamInfo<Prueba>& info) { return std::string(info.param.launcher); });
