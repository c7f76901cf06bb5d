// The covering edit dialog while another station changes or deletes the covering it shows:
// nothing of either is lost without the user being told (see otro_puesto.h).

#include "mating_fixture.h"
#include "../support/otro_puesto.h"

#include "kit/ScriptedMessagesGTest.h"
#include "mating/FrmCubEdicion.h"
#include "mating/FrmCubEdit.h"

namespace {

using namespace mating_test;
using otro_puesto::Caso;
using Paso = Caso::Paso;

class OtroPuestoTest : public MatingTest {
protected:
    void prepara()
    {
        QFile::remove("cubricio.dat");
        QFile::remove("cubricio.ind");
        make("cubricio.dat", "cubricio.ind", "CUB", ESTRUCTURA("CUB"));
        covering({"ABAB900001", "ABAB000101", "01/03/24", "M", "0"});
    }
};

TEST_F(OtroPuestoTest, NothingEitherStationWroteIsLostUntold)
{
    const Caso caso{"Edición de cubriciones",
                    {"cubricio.dat", "cubricio.ind", 1},
                    {{"Padre", "ABAB900002"}},
                    {{"Tipo", "C"}},
                    "Tipo",
                    "I",
                    QStringLiteral("Otro usuario ha borrado este registro mientras lo editaba"),
                    [](kit::ScriptedMessages& msgs, const Paso& mientras, const Paso& cajas) {
                        auto v = open<TFrmCubEdit>();
                        msgs.expectDialog(QStringLiteral("TFrmCubEdicion"))
                            .handle(otro_puesto::abierto(mientras))
                            .fill("oTipo", "Cervical")
                            .click("oAceptar")
                            .click("oCancelar");
                        cajas();
                        QTest::keyClick(v.get(), Qt::Key_Return);
                        QCoreApplication::processEvents();
                    },
                    {{"Padre", "ABAB900001"}, {"Madre", "ABAB000102"}, {"Fecha", "01/03/24"}, {"Tipo", "M"}, {"Observa", "0"}},
                    true,
                    // The ewe covered that day by another ram.
                    {{"Padre", "ABAB900002"}, {"Madre", "ABAB000101"}, {"Fecha", "01/03/24"}, {"Tipo", "M"}, {"Observa", "0"}},
                    true,
                    // Two live coverings may differ in the ram, the type or the note alone.
                    true};
    otro_puesto::prueba(caso, [this] { prepara(); });
}

} // namespace
