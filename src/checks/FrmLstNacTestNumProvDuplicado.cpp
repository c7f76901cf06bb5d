#include "checks/FrmLstNacTestNumProvDuplicado.h"

#include "checks/Partos.h"
#include "common/Helpers.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPrn.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <algorithm>

using checks::texto;
using checks::CamposParto;

TFrmLstNacTestNumProvDuplicado::TFrmLstNacTestNumProvDuplicado(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de número provisional duplicados misma madre"),
             QStringLiteral("Este proceso comprueba que no se repita el mismo número provisional para los partos de una "
                            "oveja (aunqure cambie de ganadería), en una fecha concreta,"));
    AbrePartos();
    FinForm();
    aAnchos = {200};
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se encuentran números provisionales duplicados de la misma madre y fecha");
}

bool TFrmLstNacTestNumProvDuplicado::Test()
{
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("NumProv"));
    const CamposParto f(a);
    Progreso(cTitulo, cTitulo);
    const bool ok = RecorreGrupos(a, f.NumProv, [&](const std::string& oem) {
        std::vector<std::pair<xbase::Date, QString>> partos;
        for (; !a.eof() && a.getString(f.NumProv) == oem; a.skip())
            partos.push_back({a.getDate(f.FechaParto), texto(a, f.Madre)});
        std::stable_sort(partos.begin(), partos.end(), [](const auto& x, const auto& y) {
            return x.first != y.first ? x.first < y.first : x.second.mid(2) < y.second.mid(2);
        });
        for (size_t i = 0; i + 1 < partos.size(); ++i)
            if (partos[i].first == partos[i + 1].first && partos[i].second.mid(2) == partos[i + 1].second.mid(2))
                Linea({1,
                                   {SETTEXTO(oem).trimmed() + QStringLiteral(" parido ") + DTOC2(partos[i].first) +
                                    QStringLiteral(", figura con madres: ") + partos[i].second + QStringLiteral(" y ") +
                                    partos[i + 1].second},
                                   {}});
    });
    FinProgreso();
    return ok;
}

void TFrmLstNacTestNumProvDuplicado::Emite(const QVariant&, ZtPrnSection& seccion)
{
    TZtPrn prn;
    SETPRNDEF(prn, QStringLiteral("Zolta"));
    seccion.Run([&] { Listado(prn); });
}

void MNULSTNACTESTNUMPROVDUPLICADO(QWidget* parent)
{
    checks::MUESTRATEST<TFrmLstNacTestNumProvDuplicado>("TFrmLstNacTestNumProvDuplicado", parent);
}
