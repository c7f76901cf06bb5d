/*
 * Lists lambs that have a definitive number and whose sire in the lambing table does not match the
 * sire in the registers, or that are only in Auxiliar or cannot be found. On a server the form
 * adds a flock filter, and Test builds temporary indexes so the same animal can also be found
 * under another flock. Each record is looked up first under its own number and, on a server, then
 * as the same animal elsewhere. The rows are gathered with the animal as key and added sorted at
 * the end.
 */
#include "checks/FrmLstNacTestPadres.h"

#include "checks/Partos.h"
#include "common/Helpers.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "shell/Modos.h"
#include "xbase/workarea.h"

#include <QLabel>
#include <QLineEdit>

using checks::TLinea;
using checks::texto;
using checks::CamposParto;

TFrmLstNacTestPadres::TFrmLstNacTestPadres(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de padres en reposición"),
             QStringLiteral("Este proceso comprueba que los corderos dejados para reposición tengan el mismo padre en "
                            "nacimientos y en genealogías"));
    AbrePartos();
    AbreRegistros(true, true, true, false);
    // Only the server form shows the flock band, limited to a two-character code.
    if (shell::ESSERVER()) {
        AddFlockBand();
        oLabelGan->setText(QStringLiteral("Ganadería a comprobar:"));
        oGanaderia->setMaxLength(2);
    }
    FinForm();
    aAnchos = {28, 20, 28, 28, 58};
    aTitulos = {QStringLiteral("Animal"), QStringLiteral("Cordero"), QStringLiteral("Padre Nac."),
                QStringLiteral("Padre Gen."), QString()};
    lErrorSinDatos = true;
}

bool TFrmLstNacTestPadres::Test()
{
    const bool server = shell::ESSERVER();
    // The temporary indexes are built before the walk so that BuscaMismoAnimal below can search by
    // CodNac.
    if (server)
        TagsTemporales(QStringLiteral("Creando índices temporales"), [this] {
            oRegistros->TagsMismoAnimal({Registro::Genealo, Registro::Auxiliar, Registro::Bajas}, QStringLiteral("CodNac"));
        });
    const QString gan = cGanaderia();
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("Madre"));
    const CamposParto f(a);
    const bool crotal = kit::AppData().lShowCrotal();
    const TDbfRegistros registros = registrosDe(this);
    std::vector<std::pair<QString, TLinea>> rows;
    Progreso(cTitulo);
    const bool ok = RecorreTodo(a, [&] {
        const QString numDef = texto(a, f.NumDef);
        // Lambs without a definitive number are skipped.
        if (numDef.isEmpty()) return;
        const QString madre = texto(a, f.Madre);
        // The flock may sit at the start of the mother code or at characters 2 and 3: with "07",
        // both "07..." and "AB07..." pass. An empty flock keeps every record.
        if (!gan.isEmpty() && !madre.startsWith(gan) && madre.mid(2, 2) != gan) return;
        const QString padre = texto(a, f.Padre);
        auto codigoOk = [&](const QString& registro) {
            // An empty sire in the lambing table is never an error. Otherwise the codes must be
            // equal, either in full or after the first two characters, so "AB5555" matches
            // "CD5555".
            return padre.isEmpty() || padre == registro || padre.mid(2) == registro.mid(2);
        };
        // When the application shows ear tags, the tag replaces the definitive number in the line
        // and in the sort key.
        const QString animal = crotal ? GETCROTALSANEAMIENTO(numDef, registros) : numDef;
        auto row = [&](const QString& padreReg, const QString& nota) {
            rows.push_back({animal, {1, {animal, texto(a, f.NumProv), padre, padreReg, nota}, {}}});
        };
        // A Genealo or Bajas entry is listed only when the sire disagrees, and an Auxiliar entry
        // is always listed. Each of these cases ends the record; only a number not found falls
        // through.
        switch (const Registro r = oRegistros->Busca(numDef, {Registro::Genealo, Registro::Bajas, Registro::Auxiliar})) {
        case Registro::Genealo:
        case Registro::Bajas:
            if (const QString p = oRegistros->text(r, "Padre"); !codigoOk(p))
                row(p, r == Registro::Bajas ? QStringLiteral("Esta de baja") : QString());
            return;
        case Registro::Auxiliar: row(QString(), QStringLiteral("Figura en Auxiliar")); return;
        default: break;
        }
        // Only on a server is the animal then sought in other flocks, showing the identification
        // it has there.
        if (server) {
            // Registered in another flock under the same number.
            switch (const Registro r = oRegistros->BuscaMismoAnimal(
                        numDef, {Registro::Genealo, Registro::Auxiliar, Registro::Bajas})) {
            case Registro::Genealo:
            case Registro::Bajas:
                if (const QString p = oRegistros->text(r, "Padre"); !codigoOk(p))
                    row(p, (r == Registro::Genealo ? QStringLiteral("Figura como ") : QStringLiteral("En bajas como ")) +
                               oRegistros->text(r, "Identific"));
                return;
            case Registro::Auxiliar:
                row(QString(), QStringLiteral("En Auxiliar como ") + oRegistros->text(r, "Codigo"));
                return;
            default: break;
            }
        }
        // This is reached when no lookup found the animal.
        row(QString(), QStringLiteral("Animal no encontrado"));
    });
    FinProgreso();
    AddOrdenadas(rows);
    return ok;
}

void MNULSTNACTESTPADRES(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestPadres>("TFrmLstNacTestPadres", parent); }
