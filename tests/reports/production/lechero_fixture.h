#pragma once
// The milk-recording reports' farm: the herd-book farm "AB" with its lactations (produc.dat)
// and milk-recording records (rcontrol.dat), each lactation written to both as the production
// screens' tests write them, and the farm's own record of ganaderi.dat.

#include "../herdbook/herdbook_fixture.h"

#include "register/DatosAnimal.h"

namespace lechero_test {

// One lactation: its result in produc.dat and its controls record in rcontrol.dat (dried off
// when `secado`); `controles` are more fields of the controls record ("FCTRL3", "LITROSA"...).
struct Lactacion {
    std::string ewe, parto;
    double dias = 0, litros = 0;
    int crias = 1;
    std::string secado = {};
    FieldValues controles = {};
    FieldValues produc = {};
};

class MilkTest : public herdbook_test::HerdBookTest {
protected:
    void SetUp() override
    {
        HerdBookTest::SetUp();
        makeCatalogTable("produc.dat", "produc.ind", "PRODUC", ESTRUCTURAASOCIACION("PRODUC"));
        makeCatalogTable("rcontrol.dat", "rcontrol.ind", "RCONTROL", ESTRUCTURA("RCONTROL"));
    }

    static void lactaciones(const std::vector<Lactacion>& ls)
    {
        for (const Lactacion& l : ls) {
            FieldValues p = l.produc;
            p.insert({{"Ident", l.ewe}, {"Fech_Parto", l.parto}, {"N_Crias", std::to_string(l.crias)},
                      {"Lac_T_Dias", std::to_string(l.dias)}, {"Lact_Real", std::to_string(l.litros)}});
            appendRecord("produc.dat", "produc.ind", p);
            controles(l.ewe, l.parto, l.secado, l.controles, l.crias);
        }
    }
    // A milk-recording record alone (no lactation result in produc.dat).
    static void controles(const std::string& ewe, const std::string& parto, const std::string& secado,
                          FieldValues campos, int crias = 1)
    {
        campos.insert({{"Identific", ewe}, {"FParto", parto}, {"Secado", secado}, {"NCrias", std::to_string(crias)}});
        appendRecord("rcontrol.dat", "rcontrol.ind", campos);
    }

    // ganaderi.dat with the farm's record only.
    static void ganaderia(FieldValues campos)
    {
        std::vector<xbase::FieldDef> defs;
        for (const CampoDef& c : ESTRUCTURAASOCIACION("GANADERI")) defs.push_back({c.name, c.type, c.width, c.decimals});
        xbase::WorkArea::create("ganaderi.dat", defs);
        auto area = xbase::WorkArea::open("ganaderi.dat", {false, false, ""});
        ASSERT_TRUE(area->append());
        campos["SIGLA"] = "AB";
        putValues(*area, campos);
        area->commit();
        area->close();
    }
};

} // namespace lechero_test
