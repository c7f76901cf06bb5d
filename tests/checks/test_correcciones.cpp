// The one-shot corrections started from the settings dialog: the change of a ewe's code in
// every table that records her, the normalisation of the lamb and treatment texts, and the
// emptying of the production tables.

#include "checks_fixture.h"

#include "checks/FrmVarCambiarCodigo.h"

#include <QLineEdit>

using namespace checks_test;

namespace {

class Correcciones : public ChecksTest {
protected:
    void SetUp() override
    {
        ChecksTest::SetUp();
        makeCatalogTable("IdentNot.dat", "IdentNot.ind", "IDENTNOT", ESTRUCTURA("ANOTAR"));
    }
    // A field of every live record of a table, trimmed, in record order.
    static QStringList columna(const char* dat, const char* field)
    {
        auto area = xbase::WorkArea::open(dat, {true, true, ""});
        QStringList out;
        for (area->goTop(); !area->eof(); area->skip()) out << SETTEXTO(area->getString(field)).trimmed();
        return out;
    }
    // The code change as the user runs it: both codes typed, Aceptar.
    static void cambiar(kit::ScriptedMessages& msgs, const QString& viejo, const QString& nuevo)
    {
        msgs.expectDialog("TFrmVarCambiarCodigo").handle([=](QDialog& d) {
            auto& f = static_cast<TFrmVarCambiarCodigo&>(d);
            f.oDesde->setText(viejo);
            f.oHasta->setText(nuevo);
            f.oAceptar->click();
            return kit::IdCancel;
        });
    }
    // The ewe under a mistyped code in every table that records animals by code.
    static void oveja777()
    {
        cub({{"Madre", "ABAB000777"}, {"Padre", "ABAB900001"}, {"Fecha", "01/09/24"}, {"Tipo", "M"}});
        cub({{"Madre", "ABAB000102"}, {"Padre", "ABAB000777"}, {"Fecha", "02/09/24"}, {"Tipo", "M"}});
        parto({{"NumProv", "25B001"}, {"Madre", "ABAB000777"}, {"FechaParto", "01/02/25"}, {"NCrias", "1"}});
        parto({{"NumProv", "25B002"}, {"Madre", "ABAB000777"}, {"FechaParto", "01/02/26"}, {"NCrias", "1"}});
        parto({{"NumProv", "25B003"}, {"Madre", "ABAB000101"}, {"Padre", "ABAB000777"}, {"FechaParto", "03/02/25"},
               {"NCrias", "1"}});
        parto({{"NumProv", "23B004"}, {"Madre", "ABAB000102"}, {"FechaParto", "03/02/23"}, {"NCrias", "1"},
               {"NumDef", "ABAB000777"}});
        trat({{"Ident", "ABAB000777"}, {"Fecha", "01/10/24"}, {"Tratamien", "VACUNA"}});
        trat({{"Ident", "ABAB000777"}, {"Fecha", "01/11/24"}, {"Tratamien", "ESPONJA"}});
        add("IdentNot.dat", "IdentNot.ind", {{"Ident", "ABAB000777"}});
    }
    // Where the code is, table by table.
    static std::map<std::string, int> cuenta(const QString& codigo)
    {
        std::map<std::string, int> n;
        for (auto [dat, field] : {std::pair{"Cubricio.dat", "Madre"}, std::pair{"Cubricio.dat", "Padre"},
                                  std::pair{"nacimien.dat", "Madre"}, std::pair{"nacimien.dat", "Padre"},
                                  std::pair{"nacimien.dat", "NumDef"}, std::pair{"Tratamie.dat", "Ident"},
                                  std::pair{"IdentNot.dat", "Ident"}})
            n[std::string(dat) + "." + field] = int(columna(dat, field).count(codigo));
        return n;
    }
    static std::map<std::string, int> todas(int cub, int nac, int trat, int notas)
    {
        return {{"Cubricio.dat.Madre", cub}, {"Cubricio.dat.Padre", cub},  {"nacimien.dat.Madre", 2 * nac},
                {"nacimien.dat.Padre", nac}, {"nacimien.dat.NumDef", nac}, {"Tratamie.dat.Ident", 2 * trat},
                {"IdentNot.dat.Ident", notas}};
    }
};

TEST_F(Correcciones, CodeChangeRefusesRegisteredOldCodesAndEqualCodes)
{
    oveja777();
    const struct {
        const char *viejo, *nuevo, *error;
    } casos[] = {
        {"ABAB000101", "ABAB000999", "El código de la oveja que se quiere cambiar ya figura en Genealogías"},
        {"000201", "ABAB000999", "El código de la oveja que se quiere cambiar ya figura en Auxiliar"},
        {"ABAB000301", "ABAB000999", "El código de la oveja que se quiere cambiar ya figura en Bajas"},
        {"", "ABAB000999", "Ha de indicar el código de la oveja a cambiar"},
        {"ABAB000777", "000777", "El código nuevo es igual al código viejo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.error);
        kit::ScriptedMessages msgs;
        cambiar(msgs, QString::fromUtf8(c.viejo), QString::fromUtf8(c.nuevo));
        msgs.expectError(QString::fromUtf8(c.error));
        shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"));
        msgs.verify();
        EXPECT_EQ(msgs.count("MSGARRAY"), 0);
    }
    EXPECT_EQ(cuenta(QStringLiteral("ABAB000777")), todas(1, 1, 1, 1));
}

TEST_F(Correcciones, CodeChangeRewritesEveryTableAndCountsIt)
{
    oveja777();
    kit::ScriptedMessages msgs;
    cambiar(msgs, QStringLiteral("ABAB000777"), QStringLiteral("000101")); // a registered ewe: allowed
    msgs.expect("MSGARRAY", "Datos de cubriciones:\t2\nDatos de nacimientos:\t4\nDatos de tratamientos:\t2\n"
                            "Anotaciones:\t1")
        .withTitle("Cambios realizados");
    shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"));
    msgs.verify();
    EXPECT_EQ(cuenta(QStringLiteral("ABAB000777")), todas(0, 0, 0, 0));
    // The flock's own records of ABAB000101 are there too: 2 coverings, 4 lambings, 2 treatments.
    const std::map<std::string, int> despues{{"Cubricio.dat.Madre", 3}, {"Cubricio.dat.Padre", 1},
                                             {"nacimien.dat.Madre", 6}, {"nacimien.dat.Padre", 1},
                                             {"nacimien.dat.NumDef", 1}, {"Tratamie.dat.Ident", 4},
                                             {"IdentNot.dat.Ident", 1}};
    EXPECT_EQ(cuenta(QStringLiteral("ABAB000101")), despues);

    // Nothing left under the old code: the second run says so.
    msgs.clearRecords();
    cambiar(msgs, QStringLiteral("ABAB000777"), QStringLiteral("ABAB000101"));
    msgs.expect("MSGAVISO", "No se ha realizado ningún cambio");
    shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"));
    msgs.verify();
}

TEST_F(Correcciones, CodeChangeToNothingBlanksTheOldCode)
{
    oveja777();
    kit::ScriptedMessages msgs;
    cambiar(msgs, QStringLiteral("ABAB000777"), QString());
    msgs.expect("MSGARRAY").containing("Datos de nacimientos:\t4");
    shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"));
    msgs.verify();
    EXPECT_EQ(cuenta(QStringLiteral("ABAB000777")), todas(0, 0, 0, 0));
    EXPECT_EQ(columna("Tratamie.dat", "Ident").count(QString()), 2);
}

TEST_F(Correcciones, CodeChangeWithALambingTableInUseChangesNothing)
{
    oveja777();
    {
        // Another user of the folder has the lambings open.
        auto otro = xbase::WorkArea::open("nacimien.dat", {true, true, ""});
        kit::ScriptedMessages msgs;
        cambiar(msgs, QStringLiteral("ABAB000777"), QStringLiteral("ABAB000888"));
        msgs.expectError("Error abriendo Nacimientos").containing();
        shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"));
        msgs.verify();
        EXPECT_EQ(msgs.count("MSGARRAY") + msgs.count("MSGAVISO"), 0);
    }
    EXPECT_EQ(cuenta(QStringLiteral("ABAB000777")), todas(1, 1, 1, 1));
    // Nothing stays open or locked: the tables can be had alone again.
    for (const char* dat : {"Cubricio.dat", "IdentNot.dat", "nacimien.dat", "Tratamie.dat"})
        EXPECT_NO_THROW(xbase::WorkArea::open(dat, {false, false, ""})) << dat;
}

TEST_F(Correcciones, CodeChangeCancelledKeepsWhatWasDoneAndReleasesTheTables)
{
    oveja777();
    kit::ScriptedMessages msgs;
    msgs.expectProgress("PROCESANDO").cancelAt(3); // at the first lambing, the two coverings done
    cambiar(msgs, QStringLiteral("ABAB000777"), QStringLiteral("ABAB000888"));
    msgs.expect("MSGARRAY", "Datos de cubriciones:\t2");
    shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"));
    msgs.verify();
    EXPECT_EQ(cuenta(QStringLiteral("ABAB000888")), todas(1, 0, 0, 0));
    EXPECT_EQ(cuenta(QStringLiteral("ABAB000777")), todas(0, 1, 1, 1));
    for (const char* dat : {"Cubricio.dat", "IdentNot.dat", "nacimien.dat", "Tratamie.dat"})
        EXPECT_NO_THROW(xbase::WorkArea::open(dat, {false, false, ""})) << dat;
}

TEST_F(Correcciones, CodeChangeOffersToDeleteTheOldCodeFromOtras)
{
    oveja777();
    add("otras.dat", "otras.ind", {{"Identific", "ABAB000777"}});
    add("otras.dat", "otras.ind", {{"Identific", "ABAB000778"}});
    for (bool si : {false, true}) {
        SCOPED_TRACE(si);
        kit::ScriptedMessages msgs;
        cambiar(msgs, QStringLiteral("ABAB000777"), QStringLiteral("ABAB000888"));
        // The second run finds nothing left to change, but the record in Otras still.
        if (si) msgs.expect("MSGAVISO", "No se ha realizado ningún cambio");
        else msgs.expect("MSGARRAY").containing();
        msgs.expect("MSGBORRAR", "La oveja ABAB000777 figura en Otras, ¿Eliminarla?").answer(si);
        shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"));
        msgs.verify();
        EXPECT_EQ(columna("otras.dat", "Identific"),
                  si ? QStringList{"ABAB000778"} : QStringList({"ABAB000777", "ABAB000778"}));
    }
}

} // namespace
