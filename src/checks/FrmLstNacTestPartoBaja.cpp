#include "checks/FrmLstNacTestPartoBaja.h"

#include "checks/Partos.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QComboBox>

using checks::texto;
using checks::CamposParto;

TFrmLstNacTestPartoBaja::TFrmLstNacTestPartoBaja(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de partos posteriores a la baja"),
             QStringLiteral("Este proceso comprueba que la fecha de parto no sea posterior a la fecha de parto de la "
                            "madre.\n"));
    AbrePartos();
    AbreRegistros(true, true, true, true);
    AbreTrat();
    oIgnorar = AddCombo(QStringLiteral("Ignorar ovejas inexistentes:"), {QStringLiteral("Si"), QStringLiteral("No")},
                        QStringLiteral("SN"), 60);
    oIgnorar->setObjectName(QStringLiteral("oIgnorar"));
    FinForm();
    aAnchos = {28, 18, 18, 22};
    aTitulos = {QStringLiteral("Madre"), QStringLiteral("F. Parto"), QStringLiteral("F. Baja")};
    lRayaFinal = true;
}

bool TFrmLstNacTestPartoBaja::YaEsta(const QString& madre, xbase::Date fecha)
{
    const QString key = madre + QString::fromStdString(fecha.dtos());
    if (aDat.contains(key)) return true;
    aDat.insert(key);
    return false;
}

bool TFrmLstNacTestPartoBaja::Test()
{
    aDat.clear();
    const bool ignorar = oIgnorar->currentIndex() == 0;
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("Madre"));
    const CamposParto f(a);
    xbase::WorkArea& t = oDbfTrat->workArea();
    oDbfTrat->setOrder(1);
    const int tIdent = t.fieldIndexOrThrow("Ident"), tFecha = t.fieldIndexOrThrow("Fecha"),
              tTexto = t.fieldIndexOrThrow("Tratamien");
    Progreso(cTitulo);
    // A mother's lambings come together: her registers and her treatments are read once.
    const bool ok = RecorreGrupos(a, f.Madre, [&](const std::string& oem) {
        const QString madre = SETTEXTO(oem).trimmed();
        const Registro r = oRegistros->Busca(madre);
        xbase::Date baja;
        if (r == Registro::Bajas) baja = oRegistros->date(r, "FBaja");
        else if (r == Registro::Otras) baja = oRegistros->date(r, "FechaBaja");
        // Her first treatment that means a leaving (the treatments of an animal come in date order).
        xbase::Date tratamiento;
        if (r != Registro::Ninguno)
            for (t.seek(oem, true); !t.eof() && t.getString(tIdent) == oem; t.skip())
                if (TRATAMIENTOBAJA(texto(t, tTexto))) {
                    tratamiento = t.getDate(tFecha);
                    break;
                }
        for (; !a.eof() && a.getString(f.Madre) == oem; a.skip()) {
            const xbase::Date parto = a.getDate(f.FechaParto);
            if (r == Registro::Ninguno) {
                if (!ignorar && !YaEsta(madre, parto))
                    Linea({1, {ColMadre(madre), parto, QString(), QStringLiteral("Inexistente")}, {}});
            } else if (!baja.empty() && baja < parto) {
                if (!YaEsta(madre, parto)) Linea({1, {ColMadre(madre), parto, baja}, {}});
            } else if (!tratamiento.empty() && tratamiento < parto && !YaEsta(madre, parto)) {
                Linea({1, {ColMadre(madre), parto, tratamiento, QStringLiteral("Tratamientos")}, {}});
            }
        }
    });
    FinProgreso();
    return ok;
}

void MNULSTNACTESTPARTOBAJA(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestPartoBaja>("TFrmLstNacTestPartoBaja", parent); }
