// A register entry edited while another station changes or deletes it: nothing of either is
// lost without the user being told (see otro_puesto.h).

#include "libros_fixture.h"
#include "../support/otro_puesto.h"

#include "kit/ScriptedMessagesGTest.h"

using namespace libros_test;

namespace {

class OtroPuestoTest : public LibrosTest {};

TEST_F(OtroPuestoTest, NothingEitherStationWroteIsLostUntold)
{
    const otro_puesto::Caso caso{
        "Libro de alimentación",
        {fichero(Libro::Alimentos), indice(Libro::Alimentos), 1},
        {{"Naturaleza", "Paja"}},
        {{"Documento", "ALB-2"}},
        "Documento",
        "ALB-3",
        QStringLiteral("Otro usuario ha borrado este registro mientras lo editaba"),
        [](kit::ScriptedMessages& msgs, const otro_puesto::Caso::Paso& mientras, const otro_puesto::Caso::Paso& cajas) {
            auto v = viewer(Libro::Alimentos);
            msgs.expectDialog(dialogoEdicion(Libro::Alimentos))
                .handle(otro_puesto::abierto(mientras))
                .fill(QStringLiteral("oDocumento"), QStringLiteral("ALB-2"))
                .click(QStringLiteral("oAceptar"));
            cajas();
            v->MnuEditar();
        },
        {{"Tipo", "O"}, {"Fecha", dia(7).toStdString()}, {"Naturaleza", "Cebada"}, {"Documento", "ALB-9"}, {"Cantidad", "2"}},
        true,
        // Another feed of that day.
        {{"Tipo", "O"}, {"Fecha", dia(5).toStdString()}, {"Naturaleza", "Paja"}, {"Documento", "ALB-1"}, {"Cantidad", "4"}},
        true,
        // A day's entries may differ in any one field alone.
        true};
    otro_puesto::prueba(caso, [] {
        crea(Libro::Alimentos);
        anota(Libro::Alimentos,
              {{"Tipo", "O"}, {"Fecha", dia(5).toStdString()}, {"Naturaleza", "Heno"}, {"Documento", "ALB-1"}, {"Cantidad", "4"}});
    });
}

} // namespace
