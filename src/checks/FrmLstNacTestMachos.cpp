/*
 * Lists mothers in the lambing table whose register entry marks them as male, with the provisional
 * numbers of all their lambs. Test reads the mother and number columns, groups the records by
 * mother, checks the sex once for each mother through RegistrosLeidos, and writes one line per
 * male with the lamb numbers.
 */
#include "checks/FrmLstNacTestMachos.h"

#include "checks/Partos.h"
#include "checks/RegistrosLeidos.h"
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
    enum { Madre, NumProv };
    const TablaLeida t(a, {f.Madre, f.NumProv});
    checks::RegistrosLeidos leidos(*oRegistros, {"Sexo"});
    Progreso(cTitulo);
    const bool ok = RecorreGruposLeidos(t, t.orden(a), Madre, [&](std::span<const uint32_t> grupo) {
        const QString madre = texto(t, grupo[0], Madre);
        // A mother who is not male skips her whole group at once.
        if (!leidos.EsMacho(madre, 0)) return;
        QStringList numeros;
        // Every record of the group adds its number, including an empty one.
        for (uint32_t r : grupo) numeros << texto(t, r, NumProv);
        AddCorderos(1, {ColMadre(madre)}, numeros);
    });
    FinProgreso();
    return ok;
}

void MNULSTNACTESTMACHOS(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestMachos>("TFrmLstNacTestMachos", parent); }
