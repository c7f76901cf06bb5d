#pragma once
// The herd-book listings' farm: farm "AB" with its registers made through the catalog, empty
// until a test plants its animals, and today fixed.

#include "../report_fixture.h"
#include "../../common/append_record.h"

#include <string>
#include <tuple>
#include <vector>

namespace herdbook_test {

class HerdBookTest : public report_test::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        makeCatalogTable("genealo.dat", "genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable("bajas.dat", "bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
        makeCatalogTable("fundacio.dat", "fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        makeCatalogTable("VgCarne.dat", "VgCarne.ind", "VGCARNE", ESTRUCTURAASOCIACION("VGCARNE"));
        makeCatalogTable("VgLeche.dat", "VgLeche.ind", "VGLECHE", ESTRUCTURAASOCIACION("VGLECHE"));
        makeCatalogTable("maedi.dat", "maedi.ind", "MAEDI", ESTRUCTURAASOCIACION("MAEDI"));
        makeCatalogTable("ceas.dat", "ceas.ind", "CEAS", ESTRUCTURAASOCIACION("CEAS"));
        makeCatalogTable("tratamie.dat", "tratamie.ind", "TRAT", ESTRUCTURA("TRAT"));
        makeCatalogTable("identnot.dat", "identnot.ind", "IDENTNOT", ESTRUCTURA("ANOTAR"));
    }
    void TearDown() override
    {
        for (const char* slot : {"lCruce", "lCarne", "lShowCrotal", "aCeas"}) kit::AppData().set(QString::fromLatin1(slot), QVariant());
        ReportTest::TearDown();
    }

    // Genealogy and leavings records: code, sex, birth date and the rest as typed.
    static void genealo(const std::string& code, const std::string& sexo, const std::string& nacimiento = "",
                        FieldValues more = {})
    {
        more["Identific"] = code;
        more["Sexo"] = sexo;
        more["Nacimiento"] = nacimiento;
        appendRecord("genealo.dat", "genealo.ind", more);
    }
    static void baja(const std::string& code, const std::string& sexo, const std::string& fbaja, FieldValues more = {})
    {
        more["Identific"] = code;
        more["Sexo"] = sexo;
        more["FBaja"] = fbaja;
        appendRecord("bajas.dat", "bajas.ind", more);
    }
    static void auxiliar(const std::string& code, FieldValues more = {})
    {
        more["Codigo"] = code;
        appendRecord("fundacio.dat", "fundacio.ind", more);
    }
    static void otra(const std::string& code, const std::string& sexo, const std::string& nacimiento = "",
                     FieldValues more = {})
    {
        more["Identific"] = code;
        more["Sexo"] = sexo;
        more["Nacimiento"] = nacimiento;
        appendRecord("otras.dat", "otras.ind", more);
    }
    static void tratamiento(const std::string& code, const std::string& texto)
    {
        appendRecord("tratamie.dat", "tratamie.ind", {{"Ident", code}, {"Fecha", "01/01/24"}, {"Tratamien", texto}});
    }

    // CodGenot.dat with its tag: each genotype with whether a male and a female of it may be sold.
    static void codgenot(const std::vector<std::tuple<std::string, std::string, std::string>>& filas)
    {
        xbase::WorkArea::create("codgenot.dat", {{"GENOTIPO", 'C', 7, 0}, {"MACHOVEND", 'C', 1, 0}, {"HEMBRAVEND", 'C', 1, 0}});
        {
            auto t = xbase::WorkArea::open("codgenot.dat", {false, false, ""});
            t->createIndex("codgenot.ind", {{"Genotipo", "Genotipo", "", false, false}});
        }
        for (const auto& [g, m, h] : filas) appendRecord("codgenot.dat", "codgenot.ind", {{"GENOTIPO", g}, {"MACHOVEND", m}, {"HEMBRAVEND", h}});
    }

    // The report's lines from the preview, and the messages the report engine gave.
    template <class Form>
    QStringList lines(Form& form)
    {
        return pdfText(form).split(QLatin1Char('\n'));
    }
};

// The lines of a text that begin with the piece, in order.
inline QStringList linesStarting(const QStringList& lines, const QString& piece)
{
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith(piece)) out << l;
    return out;
}

} // namespace herdbook_test
