#include "checks/FrmLstTratTestDuplicados.h"

#include "checks/Tratamie.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QSet>

using checks::CamposTrat;

TFrmLstTratTestDuplicados::TFrmLstTratTestDuplicados(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de tratamientos duplicados"),
             QStringLiteral("Este proceso realiza un listado de los tratamientos que se encuentran duplicados"));
    AbreTrat();
    FinForm();
    aAnchos = {26, 15, 30};
    aTitulos = {QStringLiteral("Oveja"), QStringLiteral("Fecha"), QStringLiteral("Tratamiento")};
    lRayaFinal = true;
    cSinDatos = QStringLiteral("No se han encontrado tratamientos repetidos");
}

bool TFrmLstTratTestDuplicados::Test()
{
    xbase::WorkArea& a = oDbfTrat->workArea();
    oDbfTrat->setOrder(1);
    const CamposTrat f(a);
    Progreso(cTitulo);
    const bool ok = RecorreGrupos(a, f.Ident, [&](const std::string& ident) {
        while (!a.eof() && a.getString(f.Ident) == ident) {
            const xbase::Date fecha = a.getDate(f.Fecha);
            // One animal on one day: any text already given that day is a repetition, next to
            // it or not.
            QSet<std::string> vistos;
            for (; !a.eof() && a.getString(f.Ident) == ident && a.getDate(f.Fecha) == fecha; a.skip()) {
                const std::string t = a.getString(f.Tratamien);
                if (vistos.contains(t))
                    Linea({1, {SETTEXTO(ident).trimmed(), fecha, SETTEXTO(t).trimmed()}, {}});
                vistos.insert(t);
            }
        }
    });
    FinProgreso();
    aPie << QStringLiteral("Número total de tratamientos repetidos: ") + QString::number(nLineas);
    return ok;
}

void MNULSTTRATTESTDUPLICADOS(QWidget* p)
{
    checks::MUESTRATEST<TFrmLstTratTestDuplicados>("TFrmLstTratTestDuplicados", p);
}
