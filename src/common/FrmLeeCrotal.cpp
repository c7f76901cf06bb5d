#include "common/FrmLeeCrotal.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/EditUtil.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "common/Procesando.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

kit::TDbfDataSet* named(kit::TDbfDataSet* ds, const char* name)
{
    if (ds) ds->setObjectName(QLatin1String(name));
    return ds;
}

} // namespace

TFrmLeeCrotal::TFrmLeeCrotal(QWidget* parent) : kit::TForm(parent)
{
    setWindowTitle(QStringLiteral("Crotal"));
    setFixedSize(330, 110);
    auto* label = new QLabel(QStringLiteral("Buscar crotal con número:"), this);
    label->setGeometry(16, 16, 160, 21);
    oCrotal = new QLineEdit(this);
    oCrotal->setObjectName(QStringLiteral("oCrotal"));
    oCrotal->setMaxLength(14);
    setUpperCase(oCrotal);
    oCrotal->setGeometry(180, 16, 130, 21);
    oTerminar = new QCheckBox(QStringLiteral(" El crotal ha de contener el número indicado"), this);
    oTerminar->setObjectName(QStringLiteral("oTerminar"));
    oTerminar->setGeometry(16, 44, 300, 21);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(158, 76, 80, 25);
    oAceptar->setDefault(true);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(242, 76, 80, 25);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmLeeCrotal::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &QDialog::reject);
    oDbfSanas = named(openTable(this, QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind")), "oDbfSanas");
    oDbfOtras = named(openTable(this, QStringLiteral("otras.dat"), QStringLiteral("otras.ind")), "oDbfOtras");
}

void TFrmLeeCrotal::AceptarClick()
{
    Cargo = QVariant();
    const QString text = oCrotal->text().trimmed();
    if (text.isEmpty())
        return;
    const bool contiene = oTerminar->isChecked();
    struct Hit {
        QString codigo, crotal;
    };
    std::vector<Hit> hits;
    bool cancelado = false;
    {
        ProgressRef proc = PROCESANDO(this, QString(), QStringLiteral("Buscando crotal..."));
        // Ear tags are compared without the blanks that pad the field.
        const std::pair<kit::TDbfDataSet*, bool> tablas[] = {{oDbfSanas, false}, {oDbfOtras, true}};
        for (const auto& [ds, otras] : tablas) {
            if (cancelado || !openArea(ds)) continue;
            TDbfLookup look(*ds);
            xbase::WorkArea& area = look.area();
            area.setOrder(0);
            for (area.goTop(); !area.eof(); area.skip()) {
                proc->Avanza();
                if (proc->lCancelar()) {
                    cancelado = true;
                    break;
                }
                const QString crotal = look.text("CodSana");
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
    TZtFrmArraySelect dlg(this);
    std::vector<QStringList> rows;
    for (const Hit& h : hits) rows.push_back({h.codigo, h.crotal});
    dlg.SetDatos(QStringLiteral("Seleccionar oveja ") + text, rows, {QStringLiteral("Oveja"), QStringLiteral("Crotal")},
                 {100, 120});
    if (kit::execModal(dlg) == QDialog::Accepted && dlg.nResultado > 0) {
        Cargo = hits[size_t(dlg.nResultado - 1)].codigo;
        accept();
        return;
    }
    oCrotal->setFocus();
}
