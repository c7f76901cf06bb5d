#include "checks/FrmLstTratTestMachos.h"

#include "checks/Tratamie.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

using checks::texto;
using checks::CamposTrat;

TFrmLstTratTestMachos::TFrmLstTratTestMachos(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de tratamientos de hembras a machos"),
             QStringLiteral("Este proceso realiza listado de los tratamientos de Esponja, Ecografía, Preñada, Seca, A "
                            "ordeño o Sincronización de celo realizados a un macho\n"));
    AbreTrat();
    AbreRegistros(true, true, true, true);
    FinForm();
    aAnchos = {26, 18, 30};
    aTitulos = {QStringLiteral("Macho"), QStringLiteral("Fecha Tr."), QStringLiteral("Tratamiento")};
    lRayaFinal = true;
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se han encontrado tratamientos de hembras a machos");
    lCierra = true;
}

bool TFrmLstTratTestMachos::Test()
{
    static const QStringList hembras = QStringLiteral("ESPO|VACI|PREÑ|SECA|A OR|SINC").split(QLatin1Char('|'));
    xbase::WorkArea& a = oDbfTrat->workArea();
    oDbfTrat->setOrder(1);
    const CamposTrat f(a);
    Progreso(QStringLiteral("Procesando"), cTitulo);
    const bool ok = RecorreGrupos(a, f.Ident, [&](const std::string& ident) {
        const QString animal = SETTEXTO(ident).trimmed();
        if (!oRegistros->EsMacho(animal)) return;
        for (; !a.eof() && a.getString(f.Ident) == ident; a.skip()) {
            const QString t = texto(a, f.Tratamien);
            if (hembras.contains(ESPUPPER(t).left(4))) Linea({1, {animal, a.getDate(f.Fecha), t}, {}});
        }
    });
    FinProgreso();
    aPie << QStringLiteral("Total de tratamientos de hembras a machos: ") + QString::number(nLineas);
    return ok;
}

void MNULSTTRATTESTMACHOS(QWidget* p) { checks::MUESTRATEST<TFrmLstTratTestMachos>("TFrmLstTratTestMachos", p); }
