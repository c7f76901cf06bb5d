#pragma once
// The farm AB in the association's server edition, its animals in the association's registers
// beside another flock's: for the lists that only ever show the farm's own flock.

#include "lechero_fixture.h"

#include <functional>

namespace empresa_test {

class EmpresaPropia : public lechero_test::MilkTest {
protected:
    void SetUp() override
    {
        MilkTest::SetUp();
        genealo("ABAB000001", "H", "01/01/20");
        auxiliar("ABAB000009", {{"FechaI", "01/01/21"}});
        baja("ABAB000010", "H", "01/03/24", {{"Nacimiento", "01/01/20"}});
        // In milk since January, controlled in April; the auxiliary ewe's lambing never was.
        lactaciones({{.ewe = "ABAB000001", .parto = "01/01/24", .dias = 100, .litros = 250,
                      .controles = {{"FCTRL1", "10/04/24"}, {"LITROS1", "250"}}}});
        births({{.fechaParto = "01/02/24", .numProv = "000001", .sexo = "H", .madre = "ABAB000009"}});

        // The association's registers hold the farm's animals and another flock's.
        serverMode();
        makeCatalogTable("srv/Genealo.dbf", "srv/Genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable("srv/Fundacio.dbf", "srv/Fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        makeCatalogTable("srv/Bajas.dbf", "srv/Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
        makeCatalogTable("srv/Produc.dat", "srv/Produc.ind", "PRODUC", ESTRUCTURAASOCIACION("PRODUC"));
        for (const char* code : {"ABAB000001", "CDCD000001"})
            appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", code}, {"Sexo", "H"}, {"Nacimiento", "01/01/20"}});
        for (const char* code : {"ABAB000009", "CDCD000009"})
            appendRecord("srv/Fundacio.dbf", "srv/Fundacio.ind", {{"Codigo", code}, {"FechaI", "01/01/21"}});
        for (const char* code : {"ABAB000010", "CDCD000010"})
            appendRecord("srv/Bajas.dbf", "srv/Bajas.ind",
                         {{"Identific", code}, {"Sexo", "H"}, {"FBaja", "01/03/24"}, {"Nacimiento", "01/01/20"}});
        appendRecord("srv/Produc.dat", "srv/Produc.ind",
                     {{"Ident", "ABAB000001"}, {"Fech_Parto", "01/01/24"}, {"Lac_T_Dias", "100"}, {"Lact_Real", "250"}});
    }

    struct Listado {
        const char* name;
        std::function<QString(EmpresaPropia&)> run;
    };
    template <class Form>
    static QString page(EmpresaPropia& t, const std::function<void(Form&)>& criterios = {})
    {
        auto f = t.open<Form>();
        if (criterios) criterios(*f);
        return t.pdfText(*f);
    }
    // Each list shows a page whose company line is the farm's flock's name, never the
    // association's, and no animal of another flock.
    void expectOwnFlockName(const std::vector<Listado>& listados)
    {
        kit::ScriptedMessages msgs;
        for (const Listado& l : listados) {
            SCOPED_TRACE(l.name);
            const QString text = l.run(*this);
            ASSERT_FALSE(text.isEmpty()) << "no page: " << ui.errors.join('\n').toStdString();
            const QStringList lines = text.split('\n');
            EXPECT_FALSE(report_test::lineWith(lines, "ANA GRANJA").isEmpty()) << text.toStdString();
            EXPECT_TRUE(report_test::lineWith(lines, "Zolta").isEmpty()) << text.toStdString();
            EXPECT_FALSE(text.contains("CDCD")) << text.toStdString();
        }
    }

    kit::FixedToday today{kit::textToDate("14/06/24")};
};

} // namespace empresa_test
