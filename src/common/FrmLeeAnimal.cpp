#include "common/FrmLeeAnimal.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "common/Procesando.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "kit/Settings.h"

#include <QFrame>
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

TFrmLeeAnimal::TFrmLeeAnimal(QWidget* parent) : kit::TForm(parent)
{
    setWindowTitle(QStringLiteral("Código oveja"));
    setFixedSize(250, 110);
    oBevel1 = new QFrame(this);
    oBevel1->setObjectName(QStringLiteral("oBevel1"));
    oBevel1->setFrameShape(QFrame::StyledPanel);
    oBevel1->setGeometry(8, 8, 234, 50);
    auto* label = new QLabel(QStringLiteral("Oveja:"), this);
    label->setGeometry(16, 22, 50, 21);
    oAnimal = new QLineEdit(this);
    oAnimal->setObjectName(QStringLiteral("oAnimal"));
    oAnimal->setGeometry(70, 22, 110, 21);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(78, 72, 80, 25);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(162, 72, 80, 25);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmLeeAnimal::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &QDialog::reject);

    oDbfGenealo = named(openTable(this, QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind")), "oDbfGenealo");
    oDbfAuxiliar = named(openTable(this, QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind")), "oDbfAuxiliar");
    oDbfBajas = named(openTable(this, QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind")), "oDbfBajas");
    oDbfOtras = named(openTable(this, QStringLiteral("otras.dat"), QStringLiteral("otras.ind")), "oDbfOtras");
}

void TFrmLeeAnimal::AceptarClick()
{
    Cargo = QVariant();
    const QString typed = oAnimal->text().trimmed();
    if (typed.isEmpty()) {
        reject();
        return;
    }
    if (LOADCNFPRG(QStringLiteral("SeekOvejasAllGan")) != u"1") {
        const QString code = EXPSIGLA(typed).leftJustified(10, u' ');
        struct Registro {
            kit::TDbfDataSet* ds;
            const char* tag;
        };
        std::vector<Registro> registros{{oDbfGenealo, "Identific"}, {oDbfAuxiliar, "Codigo"}, {oDbfBajas, "Identific"}};
        if (kit::AppData().lCruce()) registros.push_back({oDbfOtras, "Identific"});
        for (const Registro& r : registros) {
            if (!openArea(r.ds)) continue;
            TDbfLookup look(*r.ds);
            if (look.find(r.tag, r.tag, code, 10)) {
                Cargo = code.trimmed();
                accept();
                return;
            }
        }
    }
    std::vector<AnimalHit> hits;
    {
        NoticeRef aviso = AVISO(QStringLiteral("Buscando oveja"));
        RegisterSearch s;
        s.genealo = oDbfGenealo;
        s.auxiliar = oDbfAuxiliar;
        s.bajas = oDbfBajas;
        s.otras = oDbfOtras;
        s.sexo = cSexo;
        hits = searchRegisters(s, typed);
        ARESTORE(aviso);
    }
    if (hits.size() == 1) {
        Cargo = hits.front().codigo;
        accept();
        return;
    }
    if (hits.size() > 1) {
        TZtFrmArraySelect dlg(this);
        std::vector<QStringList> rows;
        for (const AnimalHit& h : hits) rows.push_back({h.codigo, h.fichero});
        dlg.SetDatos(QStringLiteral("Seleccionar oveja"), rows, {QStringLiteral("Oveja"), QStringLiteral("Fichero")},
                     {100, 100});
        if (kit::execModal(dlg) == QDialog::Accepted && dlg.nResultado > 0) {
            Cargo = hits[size_t(dlg.nResultado - 1)].codigo;
            accept();
            return;
        }
        oAnimal->setFocus();
        return;
    }
    if (lShowError) {
        ERROR(QStringLiteral("No se ha encontrado la oveja indicada"));
        oAnimal->setFocus();
        return;
    }
    Cargo = typed;
    accept();
}
