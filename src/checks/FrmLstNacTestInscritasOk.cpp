#include "checks/FrmLstNacTestInscritasOk.h"

#include "checks/Partos.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <set>

using checks::TLinea;
using checks::CamposParto;

TFrmLstNacTestInscritasOk::TFrmLstNacTestInscritasOk(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de partos antes de inscripción"),
             QStringLiteral("Este proceso comprueba que cada madre este inscrita antes de la fecha de parto y si es de "
                            "genealogías que al menos tenga 10 meses de edad"));
    AbrePartos();
    AbreRegistros(true, true, true, true);
    FinForm();
    aAnchos = {28, 15, 15, 15, 16};
    aTitulos = {QStringLiteral("Oveja"), QStringLiteral("Tipo"), QStringLiteral("Fecha"), QStringLiteral("F. parto"),
                QStringLiteral("Corderos")};
    aAlinea = {PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnRight};
    lRayaFinal = true;
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se encuentran ovejas paridas antes de la inscripción");
}

bool TFrmLstNacTestInscritasOk::Test()
{
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("Madre"));
    const CamposParto f(a);
    std::vector<std::pair<QString, TLinea>> rows;
    Progreso(cTitulo, cTitulo);
    const bool ok = RecorreGrupos(a, f.Madre, [&](const std::string& oem) {
        const QString m = SETTEXTO(oem).trimmed();
        const Registro r = oRegistros->Busca(m);
        std::set<xbase::Date> aFechas;
        while (!a.eof() && a.getString(f.Madre) == oem) {
            const xbase::Date d = a.getDate(f.FechaParto);
            // The lambs of this lambing that follow one another.
            int crias = 0;
            for (; !a.eof() && a.getString(f.Madre) == oem && a.getDate(f.FechaParto) == d; a.skip()) ++crias;
            if (!aFechas.insert(d).second) continue;
            const int c = crias == 1 ? 0 : crias;
            auto row = [&](const char* tipo, xbase::Date fecha) {
                rows.push_back({m, {1, {m, QString::fromUtf8(tipo), fecha, d, c}, {}}});
            };
            auto comoGenealo = [&] {
                const xbase::Date frnac = oRegistros->date(r, "FRNac");
                const xbase::Date nac = oRegistros->date(r, "Nacimiento");
                if (!frnac.empty() && frnac > d) row("Inscrita", frnac);
                else if (!nac.empty() && nac.addDays(300) > d) row("Nacida", nac);
            };
            auto nac = [&] { return oRegistros->date(r, "Nacimiento"); };
            switch (r) {
            case Registro::Genealo: comoGenealo(); break;
            case Registro::Auxiliar:
                if (xbase::Date fi = oRegistros->date(r, "FechaI"); !fi.empty() && fi > d) row("Inscrita", fi);
                break;
            case Registro::Bajas:
                if (!oRegistros->text(r, "Tipo_Nac").isEmpty()) comoGenealo();
                else if (!nac().empty() && nac() > d) row("Inscrita", nac());
                break;
            case Registro::Otras:
                if (!nac().empty() && nac() > d) row("Nacida", nac());
                break;
            case Registro::Ninguno: break;
            }
        }
    });
    FinProgreso();
    AddOrdenadas(rows);
    return ok;
}

void MNULSTNACTESTINSCRITASOK(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestInscritasOk>("TFrmLstNacTestInscritasOk", parent); }
