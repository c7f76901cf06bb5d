/*
 * Sets up the batch treatment screen for the farm's males: a fixed list of four treatments with
 * the keys B, V and L, a count that names males, and a group taken from MACHOSPROPIOS over the
 * registers only.
 */
#include "lambing/FrmNacTratMachos.h"

namespace {

namespace FILE_LOCAL {
TFrmNacTratLote::Estilo estilo()
{
    TFrmNacTratLote::Estilo e;
    e.aTratamientos = {QStringLiteral("Desparasitada"), QStringLiteral("Vacunada"), QStringLiteral("Desp+Basquilla+O"),
                       QStringLiteral("Lectura")};
    e.cTeclas = QStringLiteral("BVL");
    e.lMachos = true;
    return e;
}
} // namespace FILE_LOCAL

} // namespace

TFrmNacTratMachos::TFrmNacTratMachos(QWidget* parent)
    : TFrmNacTratLote(parent, "TFrmNacTratMachos", QStringLiteral("Tratamientos de machos"),
                      QStringLiteral("Tratamientos por lotes machos"), kRegistros, FILE_LOCAL::estilo())
{
    // The base class needs finish as the last constructor step; this screen adds no fields of its
    // own before it.
    finish();
}

QStringList TFrmNacTratMachos::Grupo() { return MACHOSPROPIOS(registros()); }

void MNUNACTRATMACHOS(QWidget* parent)
{
    if (lambing::prepareTratLote("TFrmNacTratMachos")) lambing::showTratLote(new TFrmNacTratMachos(parent));
}
