/*
 * Builds a label that names the chosen centre and a heading line that quotes it. The label is
 * refilled from the centres table at every change of the combo, so CABECERACEA prints whatever
 * name the last change looked up beside the typed code.
 */
#include "reports/herdbook/CampoCea.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "kit/AppData.h"

#include <QComboBox>
#include <QLabel>
#include <QStringList>

QLabel* NOMBRECEA(QComboBox* cea, kit::TDbfDataSet* ceas)
{
    auto* nombre = new QLabel(cea->parentWidget());
    nombre->setObjectName(QStringLiteral("oTxtCea"));
    nombre->setGeometry(cea->x() + cea->width() + 8, cea->y() + 3, 220, 16);
    QObject::connect(cea, &QComboBox::currentIndexChanged, nombre, [cea, nombre, ceas] {
        const QString codigo = cea->currentText().trimmed();
        QString texto;
        if (!codigo.isEmpty() && openArea(ceas)) {
            TDbfLookup look(*ceas);
            // Centres are keyed by the association's sigla padded to two characters followed by
            // the code. An empty code, a table that cannot be opened or a code not found all leave
            // the label empty.
            if (look.find("Sigla", "Sigla", padTo(kit::AppData().cSigla(), 2) + codigo, 16)) texto = look.text("Nombre");
        }
        nombre->setText(texto);
    });
    return nombre;
}

void CABECERACEA(const QComboBox* cea, const QLabel* nombre, QStringList& lines)
{
    const QString codigo = cea->currentText().trimmed();
    if (!codigo.isEmpty()) lines << QStringLiteral("Con C.E.A:  ") + codigo + QStringLiteral("  ") + nombre->text();
}
