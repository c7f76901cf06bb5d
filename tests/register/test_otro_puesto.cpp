// The non-registered ewes' edits while another station changes or deletes the same record:
// nothing of either is lost without the user being told (see otro_puesto.h).

#include "genotras_fixture.h"
#include "../support/otro_puesto.h"

#include "kit/ScriptedMessagesGTest.h"
#include "kit/Settings.h"
#include "register/FrmGenOtras.h"
#include "register/FrmGenOtrasEdit.h"
#include "register/FrmGenOtrasReidentificar.h"
#include "register/FrmGenOtrasReidentificarEdit.h"
#include "register/FrmGenOtros2Bolo.h"

#include <QAction>
#include <QComboBox>
#include <QDir>

namespace {

using otro_puesto::Caso;
using Paso = Caso::Paso;

const otro_puesto::Registro kOveja{"otras.dat", "otras.ind", 1};
// Another ewe, another transponder.
const FieldValues kOtraOveja{{"IDENTIFIC", "ABAB000002"}, {"SEXO", "H"}, {"NACIMIENTO", "04/04/21"}, {"BOLO", "0724080000000002"}};
const FieldValues kOtroBolo{{"BOLO", "0724080000000002"}, {"CABECERA", "OLD0002"}};
// The same ewe entered again, with her ear tag; the same bolus under another header.
const FieldValues kOtraVez{
    {"IDENTIFIC", "ABAB000001"}, {"SEXO", "H"}, {"NACIMIENTO", "03/03/21"}, {"BOLO", "0724080000000001"}, {"CODSANA", "ES012345678902"}};
const FieldValues kOtraCabecera{{"BOLO", "0724080000000001"}, {"CABECERA", "OLD0009"}};
const QString kBorrado = QStringLiteral("Otro usuario ha borrado este registro mientras lo editaba");

class OtroPuestoTest : public GenOtrasTest {
protected:
    void prepara()
    {
        // The catalog spells the files its own way.
        for (const QString& f : QDir().entryList(QDir::Files))
            if (f.startsWith(u"otras", Qt::CaseInsensitive) || f.startsWith(u"equivale", Qt::CaseInsensitive)) QFile::remove(f);
        makeCatalogTable("OTRAS", ESTRUCTURA("OTRAS"));
        makeCatalogTable("EQUIVALE", ESTRUCTURAASOCIACION("EQUIVALE"));
        // The transponders' table with the withdrawal mark.
        std::vector<CampoDef> bolos = ESTRUCTURA("OTRASBOLOS");
        bolos.push_back({"BAJA", 'D', 8, 0});
        makeCatalogTable("OTRASBOLOS", bolos);
        ewes({{{"IDENTIFIC", "ABAB000001"}, {"SEXO", "H"}, {"NACIMIENTO", "20210303"}, {"BOLO", "0724080000000001"}}});
        appendRecord("OtrasBolos.dat", "OtrasBolos.ind", {{"BOLO", "0724080000000001"}, {"CABECERA", "OLD0001"}});
        appendRecord("equivale.dat", "equivale.ind", {{"BOLO", "0724080000000001"}, {"CABECERA", "OLD0001"}});
    }
    // The screen of the ewe, what the user does on it, and the screens closed afterwards.
    static void enPantalla(const std::function<void(TFrmGenOtras&)>& hace)
    {
        MNUGENOTRAS(nullptr, QStringLiteral("ABAB000001"));
        TFrmGenOtras* s = screen();
        ASSERT_NE(s, nullptr);
        hace(*s);
        for (kit::TForm* f : kit::TForm::openForms()) delete f;
    }
    // A dialog the screen opens (`abre`) on the ewe: the other station's part, the user's
    // fields (`campos` by name, then `teclea`), Aceptar, and Cancelar when the save left it open.
    static void enDialogo(kit::ScriptedMessages& msgs, const Caso::Paso& mientras, const Caso::Paso& cajas, const char* dialogo,
                          const std::vector<std::pair<const char*, const char*>>& campos,
                          const std::function<void(TFrmGenOtras&)>& abre, std::function<void(QDialog&)> teclea = {})
    {
        enPantalla([&](TFrmGenOtras& s) {
            auto& e = msgs.expectDialog(QLatin1String(dialogo)).handle(otro_puesto::abierto(mientras, std::move(teclea)));
            for (const auto& [name, value] : campos) e.fill(QLatin1String(name), QLatin1String(value));
            e.click("oAceptar").click("oCancelar");
            cajas();
            abre(s);
        });
    }
};

TEST_F(OtroPuestoTest, NothingEitherStationWroteIsLostUntold)
{
    SAVECNFPRG(QStringLiteral("CodBolo"), QStringLiteral("981000"));
    const std::vector<Caso> casos{
        {"Edición de la oveja", kOveja, {{"CODSANA", "ES012345678901"}}, {{"MAEDI", "N"}}, "MAEDI", "S", kBorrado,
         [](kit::ScriptedMessages& msgs, const Paso& mientras, const Paso& cajas) {
             enDialogo(msgs, mientras, cajas, "TFrmGenOtrasEdit", {}, [](TFrmGenOtras& s) { s.MnuEditar(); },
                       [](QDialog& d) { static_cast<TFrmGenOtrasEdit&>(d).oMaedi->setCurrentIndex(2); });
         },
         kOtraOveja, true, kOtraVez, false},
        {"Fecha de baja", kOveja, {{"CODSANA", "ES012345678901"}}, {{"FECHABAJA", "05/03/24"}}, "FECHABAJA", "01/03/24",
         kBorrado,
         [](kit::ScriptedMessages& msgs, const Paso& mientras, const Paso& cajas) {
             enDialogo(msgs, mientras, cajas, "TZtFrmDlgGetFecha", {{"oValor", "05/03/24"}}, [](TFrmGenOtras& s) { OTRASBAJA(&s); });
         },
         kOtraOveja, false, kOtraVez, false},
        {"2º bolo", kOveja, {{"CODSANA", "ES012345678901"}}, {{"BOLO2", "0724080000000077"}}, "BOLO2", "9810000000000999",
         kBorrado,
         [](kit::ScriptedMessages& msgs, const Paso& mientras, const Paso& cajas) {
             enDialogo(msgs, mientras, cajas, "TFrmGenOtros2Bolo", {{"oBoloIni", "072408"}, {"oBoloFin", "77"}},
                       [](TFrmGenOtras& s) { s.action("oMnu2Bolo")->trigger(); });
         },
         kOtraOveja, true, kOtraVez, false},
        {"Transponder especial", {"OtrasBolos.dat", "OtrasBolos.ind", 1}, {{"BAJA", "01/02/24"}}, {{"CABECERA", "NEW0002"}},
         "CABECERA", "OTR0003", kBorrado,
         [](kit::ScriptedMessages& msgs, const Paso& mientras, const Paso& cajas) {
             enPantalla([&](TFrmGenOtras& s) {
                 msgs.expectDialog("TFrmGenOtrasReidentificar").handle([&](QDialog& d) {
                     auto& list = static_cast<TFrmGenOtrasReidentificar&>(d);
                     msgs.expectDialog("TFrmGenOtrasReidentificarEdit")
                         .handle(otro_puesto::abierto(mientras))
                         .fill("oBolo2", "NEW0002")
                         .click("oAceptar")
                         .click("oCancelar");
                     cajas();
                     list.MnuEditar();
                     return 2;
                 });
                 s.MnuReidentificar();
             });
         },
         // A bolus may hold a withdrawn transponder and a live one of the same header: every field
         // is the transponder.
         kOtroBolo, true, kOtraCabecera, true, true},
    };
    for (const Caso& c : casos) otro_puesto::prueba(c, [this] { prepara(); });
}

// The bolus-header table follows the transponder's header only when this user's header is the
// one written: the other station's, which makes it another transponder, was written there by its
// own save.
TEST_F(OtroPuestoTest, TheHeaderTableFollowsTheHeaderKept)
{
    SAVECNFPRG(QStringLiteral("CodBolo"), QStringLiteral("981000"));
    prepara();
    kit::ScriptedMessages msgs;
    enPantalla([&](TFrmGenOtras& s) {
        msgs.expectDialog("TFrmGenOtrasReidentificar").handle([&](QDialog& d) {
            auto& list = static_cast<TFrmGenOtrasReidentificar&>(d);
            msgs.expectDialog("TFrmGenOtrasReidentificarEdit")
                .handle([&](QDialog&) {
                    otro_puesto::cambia({"OtrasBolos.dat", "OtrasBolos.ind", 1}, {{"CABECERA", "OTR0003"}});
                    otro_puesto::cambia({"equivale.dat", "equivale.ind", 1}, {{"CABECERA", "OTR0003"}});
                    return 0;
                })
                .fill("oBolo2", "NEW0002")
                .click("oAceptar")
                .click("oCancelar");
            msgs.expect("ERROR").containing(otro_puesto::kSustituidoAlGrabar);
            list.MnuEditar();
            return 2;
        });
        s.MnuReidentificar();
    });
    msgs.verify();
    EXPECT_EQ(otro_puesto::campo({"OtrasBolos.dat", "OtrasBolos.ind", 1}, "CABECERA"), "OTR0003");
    EXPECT_EQ(otro_puesto::campo({"equivale.dat", "equivale.ind", 1}, "CABECERA"), "OTR0003");
    EXPECT_EQ(xbase::WorkArea::open("equivale.dat", {true, true, ""})->recCount(), 1u) << "no header of this user's added";
}

} // namespace
