/*
 * Extends the report farm with coverings, treatments, registers, leavings, auxiliary ewes and milk
 * and meat genetic values, each table made from the catalog in SetUp once the base farm exists.
 * The row helpers open a table with its own index, turn typed dates into dates with
 * kit::textToDate, and commit and unlock every row as the data screens do. serverRegisters turns
 * on server mode and makes empty copies of the registers and value tables in the server folder.
 * dia gives a date moved by some days as typed text.
 */
#pragma once
// The farm of the report tests with its coverings, treatments, registers and genetic values,
// for the reports that judge inseminations.
#include "../report_fixture.h"

#include "kit/ScriptedMessages.h"

namespace report_test {

struct Cub {
    std::string fecha, padre, madre, tipo, observa;
};

struct Trat {
    std::string ident, fecha, texto;
};

// The farm's coverings, treatments and registers besides its lambings.
class Inseminacion : public ReportTest {
protected:
    // The base setup runs first, so these tables join the farm it has already made.
    void SetUp() override
    {
        ReportTest::SetUp();
        makeCatalogTable("cubricio.dat", "cubricio.ind", "CUB", ESTRUCTURA("CUB"));
        makeCatalogTable("tratamie.dat", "tratamie.ind", "TRAT", ESTRUCTURA("TRAT"));
        makeCatalogTable("genealo.dat", "genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable("bajas.dat", "bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
        makeCatalogTable("fundacio.dat", "fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        makeCatalogTable("VgLeche.dat", "VgLeche.ind", "VGLECHE", ESTRUCTURAASOCIACION("VGLECHE"));
        makeCatalogTable("VGCarne.dat", "VGCarne.ind", "VGCARNE", ESTRUCTURAASOCIACION("VGCARNE"));
    }
    static void coverings(const std::vector<Cub>& rows)
    {
        // The table is opened with its index, so each appended covering is indexed as it is
        // written; a failed append stops the helper through ASSERT_TRUE.
        auto area = xbase::WorkArea::open("cubricio.dat", {true, false, ""});
        area->openIndex("cubricio.ind");
        for (const Cub& c : rows) {
            ASSERT_TRUE(area->append());
            area->putDate("Fecha", kit::textToDate(QString::fromStdString(c.fecha)));
            area->putString("Padre", c.padre);
            area->putString("Madre", c.madre);
            area->putString("Tipo", c.tipo);
            area->putString("Observa", c.observa);
            area->commit();
            area->unlockAll();
        }
    }
    static void treatments(const std::vector<Trat>& rows)
    {
        auto area = xbase::WorkArea::open("tratamie.dat", {true, false, ""});
        area->openIndex("tratamie.ind");
        for (const Trat& t : rows) {
            ASSERT_TRUE(area->append());
            area->putString("Ident", t.ident);
            area->putDate("Fecha", kit::textToDate(QString::fromStdString(t.fecha)));
            area->putString("Tratamien", t.texto);
            area->commit();
            area->unlockAll();
        }
    }
    // Writes a single female leaving record with its date.
    static void culled(const std::string& code, const std::string& fecha)
    {
        auto area = xbase::WorkArea::open("bajas.dat", {true, false, ""});
        area->openIndex("bajas.ind");
        ASSERT_TRUE(area->append());
        area->putString("Identific", code);
        area->putString("Sexo", "H");
        area->putDate("FBaja", kit::textToDate(QString::fromStdString(fecha)));
        area->commit();
        area->unlockAll();
    }
    // The server mode with the association's registers and genetic values, empty.
    void serverRegisters()
    {
        serverMode();
        // The registers are made as .dbf files and the value tables below as .dat, each with its
        // .ind.
        for (auto [f, key] : {std::pair{"Genealo", "GENEALO"}, std::pair{"Fundacio", "AUXILIAR"}, std::pair{"Bajas", "BAJAS"}})
            makeCatalogTable((std::string("srv/") + f + ".dbf").c_str(), (std::string("srv/") + f + ".ind").c_str(), key,
                             ESTRUCTURAASOCIACION(key));
        makeCatalogTable("srv/VgLeche.dat", "srv/VgLeche.ind", "VGLECHE", ESTRUCTURAASOCIACION("VGLECHE"));
        makeCatalogTable("srv/VGCarne.dat", "srv/VGCarne.ind", "VGCARNE", ESTRUCTURAASOCIACION("VGCARNE"));
    }
    // mas may be negative, which gives a day before d.
    static std::string dia(xbase::Date d, int mas) { return kit::dateToText(d.addDays(mas)).toStdString(); }
};

} // namespace report_test
