/*
 * Helpers of the mothers' lists: a code range from the typed ends, a block that prints two-line
 * bold column titles, the total line, lenient number reading and the run's temporary table. A
 * TablaTemporal is created, filled row by row through area() with anadeFila, and only then indexed
 * with Indexa.
 */
#include "reports/production/Madres.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/DbfLookup.h"
#include "kit/AppData.h"
#include "xbase/error.h"

#include <QFile>

namespace madres {

RangoCodigos rangoCodigos(const QString& desde, const QString& hasta)
{
    RangoCodigos r;
    r.prefijo = GETTEXTO(kit::AppData().cSigla().trimmed());
    r.desde = desde.trimmed().isEmpty() ? r.prefijo : GETTEXTO(desde.trimmed());
    // An empty end stays empty, so RangoCodigos::dentro tests the farm prefix instead.
    if (!hasta.trimmed().isEmpty()) r.hasta = GETTEXTO(padTo(hasta.trimmed(), 10));
    return r;
}

PrnBlock SubCabecera2(const QStringList& linea1, const QStringList& linea2, const std::vector<int>& alineacion)
{
    // The lambda holds copies of the lists, so it outlives the caller's arguments. Columns past
    // the alignment list print on the left, alignment is reset after each column, and the previous
    // bold state is restored.
    return [linea1, linea2, alineacion](ZtPrnEngine& prn) {
        const bool bold = prn.Bold(true);
        for (const QStringList* linea : {&linea1, &linea2}) {
            prn.ColLinea();
            for (int i = 0; i < linea->size(); ++i) {
                const int align = size_t(i) < alineacion.size() ? alineacion[size_t(i)] : PrnLeft;
                if (align == PrnCenter) prn.Center();
                else if (align == PrnRight) prn.Right();
                prn.ColPrintStr(linea->at(i));
                prn.Left();
            }
        }
        prn.Bold(bold);
        prn.ColRaya();
    };
}

// For example, 12 gives "Total  12 Ovejas".
QString totalOvejas(int n) { return QStringLiteral("Total") + QStringLiteral("%1").arg(n, 4) + QStringLiteral(" Ovejas"); }

double numero(const QString& texto, double defecto)
{
    QString t = texto.trimmed();
    if (t.isEmpty()) return defecto;
    // So "12,5" reads as 12.5.
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : defecto;
}

TablaTemporal::TablaTemporal(ZtPrnSection& seccion, const std::vector<xbase::FieldDef>& campos, const QString& prefijo,
                             const QString& extension, const QString& prefijoIndice, const QString& extensionIndice,
                             const std::vector<xbase::TagSpec>& tags)
    : tags_(tags)
{
    const QString file = seccion.NewTemp(prefijo, extension);
    index_ = seccion.NewTemp(prefijoIndice, extensionIndice);
    // The names were reserved by creating the files; the table and its index take their place.
    QFile::remove(file);
    QFile::remove(index_);
    xbase::WorkArea::create(file.toStdString(), campos);
    area_ = xbase::WorkArea::open(file.toStdString(), {false, false, {}});
}

void TablaTemporal::Indexa()
{
    area_->createIndex(index_.toStdString(), tags_);
    area_->setOrder(1);
    area_->goTop();
}

bool anadeFila(xbase::WorkArea& tabla, const QString& codigo, const std::function<void()>& rellena)
{
    tabla.append();
    // Only xbase::DataWidth is caught here; other exceptions propagate to the caller.
    try {
        rellena();
        tabla.commit();
        return true;
    } catch (const xbase::DataWidth&) {
        tabla.deleteRecord();
        tabla.commit();
        ERROR(QStringLiteral("Error en datos de la oveja: ") + codigo.trimmed());
        return false;
    }
}

} // namespace madres
