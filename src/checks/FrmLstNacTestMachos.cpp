#include "checks/FrmLstNacTestMachos.h"

#include "checks/Partos.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

using checks::texto;
using checks::CamposParto;

TFrmLstNacTestMachos::TFrmLstNacTestMachos(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de partos con un macho como madre"),
             QStringLiteral("Este proceso comprueba que la madre indicada en partos no sea un macho"));
    AbrePartos();
    AbreRegistros(true, true, true, true);
    FinForm();
    aAnchos = {28, 20, 20, 20, 20, 20};
    aTitulos = {QStringLiteral("Madre"), QStringLiteral("Cordero"), QStringLiteral("Cordero"), QStringLiteral("Cordero"),
                QStringLiteral("Cordero"), QStringLiteral("Cordero")};
}

bool TFrmLstNacTestMachos::Test()
{
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("Madre"));
    const CamposParto f(a);
    Progreso(cTitulo);
    const bool ok = RecorreGrupos(a, f.Madre, [&](const std::string& oem) {
        const QString madre = SETTEXTO(oem).trimmed();
        if (!oRegistros->EsMacho(madre)) return;
        QStringList numeros;
        for (; !a.eof() && a.getString(f.Madre) == oem; a.skip()) numeros << texto(a, f.NumProv);
        AddCorderos(1, {ColMadre(madre)}, numeros);
    });
    FinProgreso();
    return ok;
}

void MNULSTNACTESTMACHOS(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestMachos>("TFrmLstNacTestMachos", parent); }
