// The processes that rewrite lamb records from the lambing menu: the replacement lambs' meat
// dates, late sales turned into fattening sales, and the provisional numbers repeated in a
// lambing.

#include "checks_fixture.h"

#include "checks/FrmNacProcCambiarBaja.h"
#include "checks/FrmNacProcRep10k.h"

using namespace checks_test;

namespace {

class ProcesosNac : public ChecksTest {
protected:
    // A lamb of ewe ABAB000102 born on 01/03/26.
    static void cordero(const char* numProv, int nCrias, const char* motivos, const char* baja, const char* carne = "")
    {
        parto({{"NumProv", numProv}, {"Madre", "ABAB000102"}, {"FechaParto", "01/03/26"},
               {"NCrias", std::to_string(nCrias)}, {"Motivos", motivos}, {"FechaBaja", baja}, {"FechaCarne", carne}});
    }
    static std::string campo(const std::string& numProv, const char* field)
    {
        auto area = xbase::WorkArea::open("nacimien.dat", {true, true, ""});
        for (area->goTop(); !area->eof(); area->skip()) {
            if (QString::fromStdString(area->getString("NumProv")).trimmed().toStdString() != numProv) continue;
            const xbase::FieldDef& f = area->fields()[size_t(area->fieldIndexOrThrow(field))];
            if (f.type == 'D') return DTOC2(area->getDate(field)).trimmed().toStdString();
            return SETTEXTO(area->getString(field)).trimmed().toStdString();
        }
        ADD_FAILURE() << "no lamb " << numProv;
        return {};
    }
};

// ---------------------------------------------------------------- meat-date purge

class Rep10k : public ProcesosNac {
protected:
    void SetUp() override
    {
        ProcesosNac::SetUp();
        // Single lambs sold at 30 and 50 days: mean 40. Twins: the flock's 24A001 at 51 days.
        // Triplets: none sold.
        cordero("26V001", 1, "VENDIDO", "31/03/26");
        cordero("26V002", 1, "VENDIDO I.G.P.", "20/04/26");
        cordero("26V003", 3, "VENDIDO CEBO", "20/05/26", "10/04/26"); // not a sale for the means
        cordero("26R001", 1, "REPOSICION", "09/06/26", "04/04/26");   // 34 days: kept
        cordero("26R002", 1, "REPOSICION", "09/06/26", "05/04/26");   // 35 days: replaced
        cordero("26R003", 1, "REPOSICION", "21/03/26");               // left at 20 days
        cordero("26R004", 0, "REPOSICION", "09/06/26");               // no litter size
        cordero("26R005", 3, "REPOSICION", "09/06/26");               // a class without sales
    }
    static void depurar(kit::ScriptedMessages& msgs, bool aceptar)
    {
        msgs.expectDialog("TFrmNacProcRep10k").click("oAceptar");
        msgs.expect("MSGACEPTARCANCELAR",
                    "Las medias de días de baja por venta son:\nNacimientos simples: 40\nNacimientos dobles:  51\n"
                    "Nacimientos triples: 0")
            .withTitle("Depurar fecha carne en reposición")
            .answer(aceptar);
    }
};

TEST_F(Rep10k, ReplacementLambsTakeTheMeanOfTheirLitterSize)
{
    kit::ScriptedMessages msgs;
    depurar(msgs, true);
    msgs.expectError("Cordero: 26R004, madre: ABAB000102, no indica número de crías");
    msgs.expect("MSGAVISO", "Depuradas 2 fechas de carne en reposición");
    shell::runLauncher(QStringLiteral("MNUNACPROCREP10K"));
    msgs.verify();
    const std::pair<const char*, const char*> carne[] = {
        {"26R001", "04/04/26"}, {"26R002", "10/04/26"}, {"26R003", "21/03/26"}, {"26R004", ""},
        {"26R005", ""},         {"26V003", ""},         {"26V001", ""},         {"24A001", "20/02/24"}};
    for (auto [numProv, fecha] : carne) EXPECT_EQ(campo(numProv, "FechaCarne"), fecha) << numProv;

    // Again: nothing left to purge.
    depurar(msgs, true);
    msgs.expectError("Cordero: 26R004, madre: ABAB000102, no indica número de crías");
    msgs.expectError("No se ha depurado ningun dato");
    shell::runLauncher(QStringLiteral("MNUNACPROCREP10K"));
    msgs.verify();
}

TEST_F(Rep10k, CancelAtTheMeansLeavesTheReplacementLambs)
{
    kit::ScriptedMessages msgs;
    depurar(msgs, false);
    shell::runLauncher(QStringLiteral("MNUNACPROCREP10K"));
    msgs.verify();
    EXPECT_EQ(campo("26R002", "FechaCarne"), "05/04/26");
    EXPECT_EQ(campo("26R003", "FechaCarne"), "");
    // The fattening lamb's meat date went in the first pass, before the question.
    EXPECT_EQ(campo("26V003", "FechaCarne"), "");
}

TEST_F(Rep10k, RefusedInTheServerEditions)
{
    serverMode();
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmNacProcRep10k").click("oAceptar").click("oCancelar");
    msgs.expectError("Esta opción no está disponible para las versiones Server");
    shell::runLauncher(QStringLiteral("MNUNACPROCREP10K"));
    msgs.verify();
    EXPECT_EQ(campo("26V003", "FechaCarne"), "10/04/26");
}

// ---------------------------------------------------------------- leaving-reason change

TEST_F(ProcesosNac, LateSalesBecomeFatteningSalesAsTheyArePrinted)
{
    cordero("26C001", 1, "VENDIDO", "01/05/26", "05/04/26"); // 61 days
    cordero("26C002", 1, "VENDIDO", "30/04/26", "05/04/26"); // 60 days
    cordero("26C003", 1, "MUERTO", "30/05/26");
    cordero("26C004", 1, "REPOSICION", "30/05/26", "05/04/26");
    cordero("26C005", 1, "VENDIDO CEBO", "30/05/26", "05/04/26");
    auto form = open<TFrmNacProcCambiarBaja>();
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Borrada la fecha en que alcanza los 10 Kg. de 1 partos");
    const size_t antes = ui.previews.size();
    run(*form, false);
    msgs.verify();
    ASSERT_EQ(ui.previews.size(), antes + 1);
    const QStringList l = lines(*ui.previews.back());
    EXPECT_EQ(datos(l), QStringList({"26C001 | 01/03/26 | 01/05/26 | 61 | ABAB000102 | VENDIDO"}));
    EXPECT_TRUE(l.contains("Modificado el motivo de baja de 1 partos")) << l.join('\n').toStdString();
    const std::tuple<const char*, const char*, const char*> despues[] = {
        {"26C001", "VENDIDO CEBO", ""},     {"26C002", "VENDIDO", "05/04/26"}, {"26C003", "MUERTO", ""},
        {"26C004", "REPOSICION", "05/04/26"}, {"26C005", "VENDIDO CEBO", ""}, {"24A001", "VENDIDO", "20/02/24"}};
    for (auto [numProv, motivos, carne] : despues) {
        EXPECT_EQ(campo(numProv, "Motivos"), motivos) << numProv;
        EXPECT_EQ(campo(numProv, "FechaCarne"), carne) << numProv;
    }

    // Nothing left: the list is cancelled with its message.
    run(*form, false);
    msgs.verify();
    EXPECT_EQ(ui.previews.size(), antes + 1);
    EXPECT_EQ(ui.errors.mid(ui.errors.size() - 1), QStringList{"No se ha modificado ningún motivo de baja"});
}

} // namespace
