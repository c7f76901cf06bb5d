/*
 * Lists ewes covered more than once on one date. Test walks the coverings in the "Madre" order and
 * gathers each run of consecutive records that share ewe and date. It prints one line for each
 * adjacent pair of rams in that run, with a note on how the two ram codes compare.
 */
#include "checks/FrmCubTestDuplicadas.h"

#include "checks/Cubricio.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

using checks::texto;
using checks::CamposCub;

TFrmCubTestDuplicadas::TFrmCubTestDuplicadas(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de cubriciones duplicadas"),
             QStringLiteral("Este proceso comprueba que una oveja no haya sido cubierta en la misma fecha por distinto "
                            "macho."));
    AbreCub();
    FinForm();
    // Seven widths, one for each title below.
    aAnchos = {26, 16, 26, 4, 26, 4, 50};
    aTitulos = {QStringLiteral("Oveja"),   QStringLiteral("Fecha"), QStringLiteral("Macho 1"),      QStringLiteral("T"),
                QStringLiteral("Macho 2"), QStringLiteral("T"),     QStringLiteral("Observaciones")};
    cSinDatos = QStringLiteral("No hay ovejas con cubrición duplicada");
}

bool TFrmCubTestDuplicadas::Test()
{
    xbase::WorkArea& a = oDbfCub->workArea();
    oDbfCub->setOrder(QStringLiteral("Madre"));
    const CamposCub f(a);
    Progreso(cTitulo);
    // The callback moves the cursor itself. The inner loop skips every record of a date run, so
    // the while loop resumes on the ewe's next date or stops at the next ewe.
    const bool ok = RecorreGrupos(a, f.Madre, [&](const std::string& oem) {
        while (!a.eof() && a.getString(f.Madre) == oem) {
            const xbase::Date fecha = a.getDate(f.Fecha);
            std::vector<std::pair<QString, QString>> machos;
            for (; !a.eof() && a.getString(f.Madre) == oem && a.getDate(f.Fecha) == fecha; a.skip())
                machos.push_back({texto(a, f.Padre), texto(a, f.Tipo)});
            // A run of one record gives no line. Three rams on one date give two lines: ram 1
            // against ram 2, and ram 2 against ram 3.
            for (size_t i = 1; i < machos.size(); ++i) {
                const auto& [p1, t1] = machos[i - 1];
                const auto& [p2, t2] = machos[i];
                // Codes that match from their third character on give "Mismo padre": "ABX1" and
                // "CDX1" differ in full, but both give "X1".
                const QString nota = p1 == p2                  ? QStringLiteral("Igual padre")
                                     : p1.mid(2) == p2.mid(2) ? QStringLiteral("Mismo padre")
                                                              : QStringLiteral("Distinto padre");
                // Only the first line of each date run shows the ewe and the date; later pairs
                // leave both blank.
                const bool first = i == 1;
                Linea({1,
                                   {first ? SETTEXTO(oem).trimmed() : QString(),
                                    first ? PrnValue(fecha) : PrnValue(QString()), p1, t1, p2, t2, nota},
                                   {}});
            }
        }
    });
    FinProgreso();
    return ok;
}

void MNUCUBTESTDUPLICADAS(QWidget* p) { checks::MUESTRATEST<TFrmCubTestDuplicadas>("TFrmCubTestDuplicadas", p); }
