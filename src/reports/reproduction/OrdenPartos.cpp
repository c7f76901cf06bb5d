#include "reports/reproduction/OrdenPartos.h"

#include "common/TempTags.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QString>

namespace reports {

void ORDENPARTOS(kit::TDbfDataSet& partos)
{
    static const QString kTag = QStringLiteral("Parto_Madre");
    // The temporary tag has a name of its own, so that each run asks ADDTEMPTAG for it, which
    // builds it again once the table has been written.
    static const QString kTemporal = QStringLiteral("FechaMadre");
    static const QString kOrden = QStringLiteral("DTOS(FECHAPARTO)+MADRE");
    // Names and keys compared as the engine reads them: any case, no spaces, names cut to 10.
    auto normal = [](const std::string& text) { return QString::fromStdString(text).remove(u' ').toUpper(); };
    xbase::WorkArea& area = partos.workArea();
    const std::vector<xbase::TagSpec> tags = area.tagSpecs();
    int elegido = 0;
    for (size_t i = 0; i < tags.size(); ++i) {
        const xbase::TagSpec& t = tags[i];
        const QString nombre = normal(t.name);
        if (nombre == kTemporal.toUpper() || !t.forCondition.empty() || t.descending || !normal(t.key).startsWith(kOrden))
            continue;
        const bool suyo = nombre == kTag.left(10).toUpper();
        if (!elegido || suyo) elegido = int(i) + 1;
        if (suyo) break;
    }
    if (elegido) area.setOrder(elegido);
    else ADDTEMPTAG(partos, kTemporal, QStringLiteral("dtos(fechaparto)+madre+numprov"), QStringLiteral("~velmor"),
                    QStringLiteral("Ordenando partos"));
}

} // namespace reports
