/*
 * A batch-treatment screen whose group is the mothers of lambs born in a lambing period that left
 * with the chosen reason. The constructor adds the lambing-date range, ending today, and a reason
 * list with a blank first item. Grupo walks the births table on Parto_Madre from the first date
 * and collects the mothers. The key filter lets space reset the reason, and M, R or A choose the
 * first reason that starts with that letter.
 */
#include "lambing/FrmNacTratBajaParidera.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/Tablas.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

TFrmNacTratBajaParidera::TFrmNacTratBajaParidera(QWidget* parent)
    : TFrmNacTratLote(parent, "TFrmNacTratBajaParidera", QStringLiteral("Tratamientos de bajas de una paridera"),
                      QString(), kPartos,
                      [] {
                          Estilo e;
                          e.cFechaCaption = QStringLiteral("Tratamiento desde:");
                          e.aviso = Aviso::Progreso;
                          return e;
                      }())
{
    const xbase::Date hoy = kit::today();
    oPartoDesde = addDate("oPartoDesde", QStringLiteral("Fecha de parto desde:"), kit::dateToText(SALTAMES(hoy, -3)));
    oPartoHasta = addDate("oPartoHasta", QStringLiteral("Hasta:"), kit::dateToText(hoy));
    addPeriodo(oPartoDesde, oPartoHasta);
    // The blank first item stands for any reason.
    oMotivo = addList("oMotivo", QStringLiteral("Sólo con motivo de baja:"), QStringList{QString()} + MOTIVOBAJA(), 0);
    oMotivo->setCurrentIndex(0);
    finish();
}

bool TFrmNacTratBajaParidera::MotivoValido(const QString& elegido, const QString& motivo)
{
    // Both sides are trimmed and passed through ESPUPPER. An empty reason fails even when the
    // choice is blank, so only lambs that left with a reason count.
    const QString m = ESPUPPER(motivo.trimmed());
    if (m.isEmpty()) return false;
    const QString e = ESPUPPER(elegido.trimmed());
    if (e.isEmpty()) return true;
    // An IGP sale accepts either spelling; for example, "VENDIDO IGP" passes.
    if (e == u"VENDIDO I.G.P.") return m.startsWith(u"VENDIDO IGP") || m.startsWith(u"VENDIDO I.G.P.");
    // A plain sale leaves out IGP sales: "VENDIDO CEBO" passes, but "VENDIDO I.G.P." does not.
    if (e == u"VENDIDO") return m.startsWith(u"VENDIDO") && !m.startsWith(u"VENDIDO I");
    // Any other choice matches by prefix; for example, "MUERTO" matches "MUERTO".
    return m.startsWith(e);
}

QStringList TFrmNacTratBajaParidera::Grupo()
{
    const xbase::Date desde = kit::dateOf(oPartoDesde), hasta = kit::dateOf(oPartoHasta);
    const QString elegido = oMotivo->currentText();
    QStringList grupo;
    TDbfLookup partos(*oDbfPartos);
    xbase::WorkArea& area = partos.area();
    // If the order cannot be set, the group is empty.
    if (!area.setOrder("Parto_Madre")) return grupo;
    // The lambs in lambing order; a mother of several gone lambs comes once per lamb, the
    // later visits writing nothing.
    for (area.seek(desde.dtos(), true); !area.eof(); area.skip()) {
        const xbase::Date parto = partos.date("FechaParto");
        // Records with an empty lambing date or a date before the start are passed over rather
        // than ending the scan.
        if (parto.empty() || parto < desde) continue;
        if (parto > hasta) break;
        const QString madre = partos.text("Madre");
        if (!madre.isEmpty() && MotivoValido(elegido, partos.text("Motivos"))) grupo << madre;
    }
    return grupo;
}

bool TFrmNacTratBajaParidera::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == oMotivo && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Only keys pressed without Ctrl or Alt are handled here; the rest go to the base filter.
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (k->key() == Qt::Key_Space) {
                oMotivo->setCurrentIndex(0);
                focusNextChild();
                return true;
            }
            if (k->key() == Qt::Key_M || k->key() == Qt::Key_R || k->key() == Qt::Key_A) {
                // For letter keys the key code is the capital letter, and MatchStartsWith without
                // MatchCaseSensitive ignores case. If no item starts with the letter, the choice
                // stays as it was, and focus moves on in both cases.
                const int at = oMotivo->findText(QString(QChar(k->key())), Qt::MatchStartsWith);
                if (at >= 0) oMotivo->setCurrentIndex(at);
                focusNextChild();
                return true;
            }
        }
    }
    return TFrmNacTratLote::eventFilter(watched, event);
}

void MNUNACTRATBAJAPARIDERA(QWidget* parent)
{
    // If prepareTratLote returns false, no screen is created.
    if (lambing::prepareTratLote("TFrmNacTratBajaParidera")) lambing::showTratLote(new TFrmNacTratBajaParidera(parent));
}
