/*
 * Checks replacement lambs against their dam's covering. For each lambing record with a "NumDef",
 * it asks CUBRICIONVENTANA for the dam's covering at that lambing date, choosing the first
 * covering and passing the recorded father with ComparaPadre::Prefijo. The lamb is listed when a
 * covering exists that does not match. On the server, a flock field of at most two characters
 * narrows the dams checked.
 */
#include "checks/FrmCubTestPadres.h"

#include "common/Cubriciones.h"
#include "common/Helpers.h"
#include "common/Tablas.h"
#include "kit/DbfDataSet.h"
#include "shell/Modos.h"
#include "xbase/workarea.h"

#include <QLabel>
#include <QLineEdit>

using checks::TLinea;
using checks::texto;

TFrmCubTestPadres::TFrmCubTestPadres(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de padres de inseminación en reposición"),
             QStringLiteral("Este proceso comprueba para los corderos dejados de reposición que si la madre ha sido "
                            "cubierta por inseminación tenga el padre correcto."));
    AbrePartos();
    AbreRegistros(true, true, true, false);
    AbreCub();
    if (shell::ESSERVER()) {
        AddFlockBand();
        oLabelGan->setText(QStringLiteral("Ganadería a comprobar:"));
        oGanaderia->setMaxLength(2);
    }
    FinForm();
    aAnchos = {28, 20, 28, 28, 20, 20};
    aTitulos = {QStringLiteral("Animal"),     QStringLiteral("Cordero"),    QStringLiteral("Padre Nac."),
                QStringLiteral("Padre Cub."), QStringLiteral("Fecha Cub."), QStringLiteral("Tipo Cub.")};
    lErrorSinDatos = true;
}

bool TFrmCubTestPadres::Test()
{
    const QString gan = cGanaderia();
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("Madre"));
    // A missing field throws here, before any record is read.
    const int numDef = a.fieldIndexOrThrow("NumDef"), numProv = a.fieldIndexOrThrow("NumProv"),
              madreF = a.fieldIndexOrThrow("Madre"), padreF = a.fieldIndexOrThrow("Padre"),
              parto = a.fieldIndexOrThrow("FechaParto");
    std::vector<std::pair<QString, TLinea>> rows;
    Progreso(cTitulo);
    const bool ok = RecorreTodo(a, [&] {
        const QString animal = texto(a, numDef);
        // Records with an empty "NumDef" are not checked.
        if (animal.isEmpty()) return;
        const QString madre = texto(a, madreF);
        // With flock "AB", a dam "AB..." or "PTAB..." is checked and "CDEF..." is not. An empty
        // flock checks every dam.
        if (!gan.isEmpty() && !madre.startsWith(gan) && madre.mid(2, 2) != gan) return;
        const QString padre = texto(a, padreF);
        // The row keeps the ram, date and type of the covering found, next to the father recorded
        // at birth.
        const TCubricionVentana cub =
            CUBRICIONVENTANA(*oDbfCub, madre, a.getDate(parto), EligeCubricion::Primera, padre, ComparaPadre::Prefijo);
        if (cub.lHay && !cub.lCoincide)
            rows.push_back(
                {animal, {1, {animal, texto(a, numProv), padre, cub.cPadre, cub.dFecha, CUBTIPO(cub.cTipo)}, {}}});
    });
    FinProgreso();
    AddOrdenadas(rows);
    return ok;
}

void MNUCUBTESTPADRES(QWidget* p) { checks::MUESTRATEST<TFrmCubTestPadres>("TFrmCubTestPadres", p); }
