#include "lambing/FrmNacTratMachos.h"

namespace {

TFrmNacTratLote::Estilo estiloNacTratMachos()
{
    TFrmNacTratLote::Estilo e;
    e.aTratamientos = {QStringLiteral("Desparasitada"), QStringLiteral("Vacunada"), QStringLiteral("Desp+Basquilla+O"),
                       QStringLiteral("Lectura")};
    e.cTeclas = QStringLiteral("BVL");
    e.lMachos = true;
    return e;
}

} // namespace

TFrmNacTratMachos::TFrmNacTratMachos(QWidget* parent)
    : TFrmNacTratLote(parent, "TFrmNacTratMachos", QStringLiteral("Tratamientos de machos"),
                      QStringLiteral("Tratamientos por lotes machos"), kRegistros, estiloNacTratMachos())
{
    finish();
}

QStringList TFrmNacTratMachos::Grupo() { return MACHOSPROPIOS(registros()); }

void MNUNACTRATMACHOS(QWidget* parent)
{
    if (lambing::prepareTratLote("TFrmNacTratMachos")) lambing::showTratLote(new TFrmNacTratMachos(parent));
}
