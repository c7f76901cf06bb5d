#pragma once
// The mothers' lists' farm: the ewe farm with its lactations, Maedi and suspended-ewe tables,
// today fixed on 14/06/24, and dates as so many days before it.

#include "../reproduction/ewes_fixture.h"

#include <string>
#include <vector>

namespace madres_test {

using herdbook_test::linesStarting;
using report_test::lineWith;

// The ewe codes of flocks AB and CD in a report's text, in order.
inline QStringList codes(const QString& text)
{
    QStringList out;
    static const QRegularExpression code(QStringLiteral("\\b(AB|CD)AB\\d{6}\\b"));
    for (auto it = code.globalMatch(text); it.hasNext();) out << it.next().captured();
    return out;
}

class MadresTest : public ewes_test::EweTest {
protected:
    void SetUp() override
    {
        EweTest::SetUp();
        makeCatalogTable("CmSuspensas.dat", "CmSuspensas.Ind", "CMSUSPENSAS", ESTRUCTURAASOCIACION("CMSUSPENSAS"));
    }

    // The date so many days before today, as typed.
    static std::string hace(int dias) { return kit::dateToText(kit::today().addDays(-dias)).toStdString(); }

    struct Lactacion {
        int crias = 1, dias = 0, litros = 0;
        std::string grasa = {}, proteinas = {};
    };
    static void lactacion(const std::string& code, const std::string& parto, const Lactacion& l)
    {
        appendRecord("produc.dat", "produc.ind",
                     {{"Ident", code},
                      {"Fech_Parto", parto},
                      {"N_Crias", std::to_string(l.crias)},
                      {"Lac_T_Dias", std::to_string(l.dias)},
                      {"Lact_Real", std::to_string(l.litros)},
                      {"Grasa", l.grasa},
                      {"Proteinas", l.proteinas}});
    }
    // Her litters of `camada` lambs, one born on each date, each lamb a record of its own
    // numbered from 100 on.
    static void camadas(const std::string& madre, int camada, const std::vector<std::string>& fechas)
    {
        static int numero = 100;
        std::vector<report_test::Cria> crias;
        for (const std::string& fecha : fechas)
            for (int i = 0; i < camada; ++i)
                crias.push_back({.fechaParto = fecha, .numProv = std::to_string(++numero), .sexo = "H", .madre = madre,
                                 .nCrias = camada});
        births(crias);
    }
    static void maedi(const std::string& code) { appendRecord("maedi.dat", "maedi.ind", {{"Identific", code}, {"Anno", "2023"}}); }
    static void vgCarne(const std::string& code, const std::string& vg, const std::string& estrellas = "0")
    {
        appendRecord("VgCarne.dat", "VgCarne.ind",
                     {{"Identific", code}, {"Fecha", "01/01/24"}, {"Global", vg}, {"EstrellasR", estrellas}});
    }
    static void vgLeche(const std::string& code, const std::string& vg, const std::string& estrellas = "0")
    {
        appendRecord("VgLeche.dat", "VgLeche.ind",
                     {{"Identific", code}, {"Fecha", "01/01/24"}, {"Global", vg}, {"EstrellasR", estrellas}});
    }

    kit::FixedToday today{kit::textToDate("14/06/24")};
};

} // namespace madres_test
