/*
 * Finds an animal by its health ear tag and returns its code in Cargo. The check box chooses
 * between matching the end of the tag and matching any part of it. AceptarClick scans the
 * "saneadas" and "otras" tables record by record under a progress window that can cancel the scan.
 * One match is accepted, none gives an error, and several go to a picker showing each code and
 * tag.
 */
#include "common/FrmLeeCrotal.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/LeeDialog.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "common/Procesando.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmLeeCrotal::TFrmLeeCrotal(QWidget* parent) : kit::TForm(parent)
{
    const TLeeDialogControls c = buildLeeDialog(this, QStringLiteral("Crotal"), 330, 110,
                                                QStringLiteral("Buscar crotal con número:"), 160, "oCrotal", 130, 14, true);
    oCrotal = c.edit;
    oAceptar = c.aceptar;
    oCancelar = c.cancelar;
    oTerminar = new QCheckBox(QStringLiteral(" El crotal ha de contener el número indicado"), this);
    oTerminar->setObjectName(QStringLiteral("oTerminar"));
    oTerminar->setGeometry(16, 44, 300, 21);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmLeeCrotal::AceptarClick);
    oDbfSanas = openNamed(this, "oDbfSanas", QStringLiteral("saneadas.dat"));
    oDbfOtras = openNamed(this, "oDbfOtras", QStringLiteral("otras.dat"));
}

void TFrmLeeCrotal::AceptarClick()
{
    Cargo = QVariant();
    const QString text = oCrotal->text().trimmed();
    // Empty input does nothing; the dialog stays open.
    if (text.isEmpty())
        return;
    const bool contiene = oTerminar->isChecked();
    struct Hit {
        QString codigo, crotal;
    };
    std::vector<Hit> hits;
    bool cancelado = false;
    {
        // Scoped so that the progress window is closed and released before any message or picker
        // appears.
        ProgressRef proc = PROCESANDO(this, QString(), QStringLiteral("Buscando crotal..."));
        // Ear tags are compared without the blanks that pad the field.
        const std::pair<kit::TDbfDataSet*, bool> tablas[] = {{oDbfSanas, false}, {oDbfOtras, true}};
        // The flag marks "otras", whose tags are reformatted with SAYCROTAL for display; matching
        // still uses the raw text.
        for (const auto& [ds, otras] : tablas) {
            if (cancelado || !openArea(ds)) continue;
            TDbfLookup look(*ds);
            xbase::WorkArea& area = look.area();
            area.setOrder(0);
            for (area.goTop(); !area.eof(); area.skip()) {
                // A cancel stops this table, skips the rest through the check above, and later
                // returns with Cargo empty.
                proc->Avanza();
                if (proc->lCancelar()) {
                    cancelado = true;
                    break;
                }
                const QString crotal = look.text("CodSana");
                // Without the check box, "345" matches a tag ending "12345"; with it, it also
                // matches a tag with "345" in the middle.
                if (crotal.isEmpty() || !(contiene ? crotal.contains(text) : crotal.endsWith(text))) continue;
                hits.push_back({look.text("Identific"), otras ? SAYCROTAL(crotal) : crotal});
            }
        }
        proc->Close();
    }
    if (cancelado)
        return;
    if (hits.size() == 1) {
        Cargo = hits.front().codigo;
        accept();
        return;
    }
    if (hits.empty()) {
        ERROR(QStringLiteral("No se ha encontrado el crotal indicado"));
        oCrotal->setFocus();
        return;
    }
    std::vector<QStringList> rows;
    // Rows follow the hit order, so the picked row indexes hits directly.
    for (const Hit& h : hits) rows.push_back({h.codigo, h.crotal});
    const int row = pickOne(this, QStringLiteral("Seleccionar oveja ") + text, rows,
                            {QStringLiteral("Oveja"), QStringLiteral("Crotal")}, {100, 120});
    if (row >= 0) {
        Cargo = hits[size_t(row)].codigo;
        accept();
        return;
    }
    oCrotal->setFocus();
}
