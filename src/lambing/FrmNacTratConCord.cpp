/*
 * Builds the batch-treatment screen for mothers with a lamb at foot. It adds a lambing period to
 * the base screen's date and treatment list. The period starts at SALTAMES of today with -3 and
 * ends today. Its Grupo keeps the mothers in the lambings table that are nurses in that period or
 * have a suckling lamb present in it. The base form checks the fields and writes the treatment.
 */
#include "lambing/FrmNacTratConCord.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "kit/DateText.h"

#include <QLineEdit>

namespace {

// Only the caption of the treatment date differs from the base style; here it reads as a start
// date.
TFrmNacTratLote::Estilo estilo()
{
    TFrmNacTratLote::Estilo e;
    e.cFechaCaption = QStringLiteral("Tratamiento desde:");
    return e;
}

} // namespace

TFrmNacTratConCord::TFrmNacTratConCord(QWidget* parent)
    : TFrmNacTratLote(parent, "TFrmNacTratConCord", QStringLiteral("Tratamientos de madres con cordero"),
                      QStringLiteral("Tratamientos por lotes madres con cordero"), kPartos, estilo())
{
    const xbase::Date hoy = kit::today();
    oPartoDesde = addDate("oPartoDesde", QStringLiteral("Fecha de parto desde:"), kit::dateToText(SALTAMES(hoy, -3)));
    oPartoHasta = addDate("oPartoHasta", QStringLiteral("Hasta:"), kit::dateToText(hoy));
    addPeriodo(oPartoDesde, oPartoHasta);
    finish();
}

QStringList TFrmNacTratConCord::Grupo()
{
    const xbase::Date p1 = kit::dateOf(oPartoDesde), p2 = kit::dateOf(oPartoHasta);
    const QStringList nodrizas = GETNODRIZA(*oDbfPartos, p1, p2);
    QStringList grupo;
    for (const QString& madre : MADRESPARTOS(*oDbfPartos))
        if (nodrizas.contains(padTo(madre, 10)) || CRIAPRESENTE(*oDbfPartos, madre, p1, p2, QStringLiteral("AMAMANTA")))
            grupo << madre;
    return grupo;
}

void MNUNACTRATCONCORD(QWidget* parent)
{
    if (lambing::prepareTratLote("TFrmNacTratConCord")) lambing::showTratLote(new TFrmNacTratConCord(parent));
}
