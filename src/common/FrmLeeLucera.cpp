#include "common/FrmLeeLucera.h"

#include "common/DbfLookup.h"
#include "common/EditUtil.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "common/Procesando.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"

#include <QApplication>
#include <QClipboard>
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

TFrmLeeLucera::TFrmLeeLucera(QWidget* parent) : kit::TForm(parent)
{
    setWindowTitle(QStringLiteral("Buscar oveja"));
    setFixedSize(250, 90);
    auto* label = new QLabel(QStringLiteral("Dato conocido:"), this);
    label->setGeometry(16, 16, 90, 21);
    oDato = new QLineEdit(this);
    oDato->setObjectName(QStringLiteral("oDato"));
    oDato->setMaxLength(6);
    setUpperCase(oDato);
    oDato->setGeometry(110, 16, 70, 21);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(78, 54, 80, 25);
    oAceptar->setDefault(true);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(162, 54, 80, 25);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmLeeLucera::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &QDialog::reject);
    oDbfGenealo = named(openTable(this, QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind")), "oDbfGenealo");
    oDbfAuxiliar = named(openTable(this, QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind")), "oDbfAuxiliar");
    oDbfBajas = named(openTable(this, QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind")), "oDbfBajas");
    oDbfOtras = named(openTable(this, QStringLiteral("otras.dat"), QStringLiteral("otras.ind")), "oDbfOtras");
}

void TFrmLeeLucera::AceptarClick()
{
    Cargo = QVariant();
    const QString text = oDato->text().trimmed();
    if (text.isEmpty())
        return;
    std::vector<AnimalHit> hits;
    {
        NoticeRef aviso = AVISO(QStringLiteral("Buscando oveja"));
        RegisterSearch s;
        s.genealo = oDbfGenealo;
        s.auxiliar = oDbfAuxiliar;
        s.bajas = oDbfBajas;
        s.otras = oDbfOtras;
        s.otrasLabel = QStringLiteral("Otras");
        hits = searchRegisters(s, text);
        ARESTORE(aviso);
    }
    auto choose = [this](const AnimalHit& h) {
        Cargo = h.codigo;
        cFile = h.fichero;
        QApplication::clipboard()->setText(h.codigo);
        accept();
    };
    if (hits.size() == 1) {
        MSGAVISO(QStringLiteral("Encontrada la oveja: ") + hits.front().codigo + QStringLiteral(" en ") +
                 hits.front().fichero);
        choose(hits.front());
        return;
    }
    if (hits.empty()) {
        ERROR(QStringLiteral("No se han encontrado ovejas con el dato indicado"));
        oDato->setFocus();
        return;
    }
    TZtFrmArraySelect dlg(this);
    std::vector<QStringList> rows;
    for (const AnimalHit& h : hits) rows.push_back({h.codigo, h.fichero});
    dlg.SetDatos(QStringLiteral("Seleccionar oveja"), rows, {QStringLiteral("Oveja"), QStringLiteral("Fichero")},
                 {100, 100});
    if (kit::execModal(dlg) == QDialog::Accepted && dlg.nResultado > 0) {
        choose(hits[size_t(dlg.nResultado - 1)]);
        return;
    }
    oDato->setFocus();
}
