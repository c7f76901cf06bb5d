#include "checks/FrmLstTratTestDeBaja.h"

#include "checks/Tratamie.h"
#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/Tablas.h"
#include "kit/DbfDataSet.h"
#include "kit/Settings.h"
#include "shell/Modos.h"
#include "shell/ServerSets.h"
#include "xbase/workarea.h"

using checks::texto;
using checks::CamposTrat;

TFrmLstTratTestDeBaja::TFrmLstTratTestDeBaja(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de tratamientos posteriores a la baja"),
             QStringLiteral("Este proceso realiza listado de los tratamientos que se han producido posteriormente a la "
                            "baja del animal"));
    AbreTrat();
    AbreRegistros(true, true, true, true);
    AddTable(QStringLiteral("oDbfEquivale"), QStringLiteral("Equivale.dat"), QStringLiteral("equivale.ind"));
    if (!findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfSanas")))
        AddTable(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    if (shell::ESSERVER()) {
        auto* bolos = shell::NEWDATASETSERVER(this, LOADCNFPRG(QStringLiteral("PathZolta"), QStringLiteral("Insemina")),
                                       QStringLiteral("Bolos.dat"), QStringLiteral("Bolos.ind"));
        bolos->setObjectName(QStringLiteral("oDbfBolos"));
    }
    FinForm();
    aAnchos = {26, 33.5, 28, 17, 30, 19};
    aTitulos = {QStringLiteral("Oveja"),     QStringLiteral("Transponder"), QStringLiteral("Crotal"),
                QStringLiteral("Fecha Tr."), QStringLiteral("Tratamiento"), QStringLiteral("Fecha baja")};
    lRayaFinal = true;
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se han encontrado tratamientos después de baja");
    lCierra = true;
}

bool TFrmLstTratTestDeBaja::Test()
{
    const bool server = shell::ESSERVER();
    const TDbfRegistros registros = registrosDe(this);
    xbase::WorkArea& a = oDbfTrat->workArea();
    oDbfTrat->setOrder(1);
    const CamposTrat f(a);
    // The "+" counts the animal's identifications from its own on, as the table stands after a
    // seek on it; read once for the whole run rather than walking the table per animal.
    BolosPorAnimal bolos;
    Progreso(QStringLiteral("Procesando"), cTitulo);
    const bool ok = RecorreGrupos(a, f.Ident, [&](const std::string& ident) {
        const QString animal = SETTEXTO(ident).trimmed();
        xbase::Date baja;
        QString bolo, crotal;
        switch (const Registro r = oRegistros->Busca(animal)) {
        case Registro::Bajas:
            baja = oRegistros->date(r, "FBaja");
            if (server) {
                bolo = SEEKBOLOSERVER(registros, animal);
                crotal = SEEKBOLOCROTALSERVER(registros, animal);
            } else {
                if (registros.oDbfEquivale)
                    bolo = bolos.sayBolo(*registros.oDbfEquivale, animal, oRegistros->text(r, "Bolo"));
                crotal = SEEKSAYCROTAL(registros.oDbfSanas, animal);
            }
            break;
        case Registro::Otras: {
            baja = oRegistros->date(r, "FechaBaja");
            const QString b = oRegistros->text(r, "Bolo");
            if (!b.isEmpty()) bolo = b.left(6) + QStringLiteral("  ") + b.mid(6);
            crotal = oRegistros->text(r, "CodSana");
            break;
        }
        default: break;
        }
        for (; !a.eof() && a.getString(f.Ident) == ident; a.skip()) {
            const xbase::Date d = a.getDate(f.Fecha);
            const QString t = texto(a, f.Tratamien);
            if (!baja.empty()) {
                if (d > baja) Linea({1, {animal, bolo, crotal, d, t, baja}, {}});
            } else if (TRATAMIENTOBAJA(t)) {
                baja = d;
            }
        }
    });
    FinProgreso();
    aPie << QStringLiteral("Número total de tratamientos después de baja: ") + QString::number(nLineas);
    return ok;
}

void MNULSTTRATTESTDEBAJA(QWidget* p) { checks::MUESTRATEST<TFrmLstTratTestDeBaja>("TFrmLstTratTestDeBaja", p); }
