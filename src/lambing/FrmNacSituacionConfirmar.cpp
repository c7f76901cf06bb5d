#include "lambing/FrmNacSituacionConfirmar.h"

#include "common/RegistroVisto.h"
#include "common/MsgBox.h"
#include "kit/ArrayBrowse.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "lambing/FrmNacSituacionSeleccionar.h"
#include "shell/Aspecto.h"
#include "xbase/error.h"

#include <QLabel>
#include <QPushButton>

bool NACSITUACIONCONFIRMAR(TFrmNacSituacionSeleccionar& seleccion, xbase::Date fecha, char cTipo)
{
    std::vector<QStringList> marcados;
    for (const QStringList& r : seleccion.aDat)
        if (r[kColMarca] == u"S") marcados.push_back(r);
    const NacSituacionTipo* t = nacSituacionTipo(cTipo);
    if (cTipo != 'A')
        for (const QStringList& r : marcados)
            if (fecha < kit::textToDate(r[kColParto])) {
                ERROR(QStringLiteral("Hay animales que han nacido antes de la fecha indicada de ") +
                      QString::fromUtf8(t->palabra));
                return false;
            }
    TFrmNacSituacionConfirmar dlg(seleccion, marcados, fecha, cTipo);
    return kit::execModal(dlg) == QDialog::Accepted;
}

TFrmNacSituacionConfirmar::TFrmNacSituacionConfirmar(TFrmNacSituacionSeleccionar& seleccion,
                                                     const std::vector<QStringList>& marcados, xbase::Date fecha,
                                                     char tipo)
    : kit::TForm(&seleccion), dFecha(fecha), cTipo(tipo), seleccion_(seleccion), marcados_(marcados)
{
    const NacSituacionTipo* t = nacSituacionTipo(tipo);
    cMotivo = t->motivo ? QString::fromUtf8(t->motivo) : QString();
    cIgp = t->igp ? QString::fromUtf8(t->igp) : QString();
    setObjectName(QStringLiteral("TFrmNacSituacionConfirmar"));
    setWindowTitle(tipo == 'A' ? QStringLiteral("Comentario Amantadora")
                               : cMotivo + QStringLiteral(" con fecha ") + kit::dateToText(fecha));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    oBrowse = new kit::TArrayBrowse(this);
    oBrowse->setObjectName(QStringLiteral("oBrowse"));
    oBrowse->setColumns({{QStringLiteral("Num.Prov"), 80}, {QStringLiteral("F. Parto"), 80}, {QStringLiteral("Madre"), 100}});
    std::vector<QStringList> rows;
    for (const QStringList& r : marcados) rows.push_back({r[kColNumProv], r[kColParto], r[kColMadre]});
    oBrowse->setRows(rows);
    oBrowse->setGeometry(10, 10, 300, 300);
    auto* lbl = new QLabel(QStringLiteral("Corderos seleccionados:"), this);
    lbl->move(10, 320);
    auto* num = new QLabel(QString::number(marcados.size()), this);
    num->setObjectName(QStringLiteral("oNum"));
    num->setGeometry(160, 320, 60, 17);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(120, 345, 90, 25);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(220, 345, 90, 25);
    oCancelar->setDefault(true);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmNacSituacionConfirmar::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &TFrmNacSituacionConfirmar::reject);
    setFixedSize(325, 380);
}

void TFrmNacSituacionConfirmar::FormInitialize() { shell::ASPECTOFORM(this); }

void TFrmNacSituacionConfirmar::AceptarClick()
{
    const NacSituacionTipo* t = nacSituacionTipo(cTipo);
    kit::TDbfDataSet& p = *seleccion_.oDbfPartos;
    try {
        for (const QStringList& r : marcados_) {
            const uint32_t recno = r[kColRecno].toUInt();
            if (!p.goTo(recno) || !p.edit()) throw xbase::Error("registro en uso");
            // The list was made when the screen opened: a lamb that has left since, or whose
            // record now holds another lamb, is not written over.
            if (p.isDeleted() || p.getString(QStringLiteral("NumProv")).trimmed() != r[kColNumProv] ||
                p.getString(QStringLiteral("Madre")).trimmed() != r[kColMadre] ||
                kit::dateToText(p.getDate(QStringLiteral("FechaParto"))) != r[kColParto] ||
                !p.getDate(QStringLiteral("FechaBaja")).empty())
                throw xbase::Error("el cordero ha cambiado");
            if (t->comentario) p.putString(QStringLiteral("Comentario"), QString::fromUtf8(t->comentario));
            if (cTipo != 'A') {
                p.putDate(QStringLiteral("FechaBaja"), dFecha);
                p.putString(QStringLiteral("Motivos"), cMotivo);
                // A disqualified or excluded lamb keeps its status and disqualification date.
                const QString estado = p.getString(QStringLiteral("EstadoIgp")).trimmed();
                if (estado != u"N" && estado != u"D") p.putString(QStringLiteral("EstadoIgp"), cIgp);
                if (t->carne && p.getDate(QStringLiteral("FechaCarne")).empty())
                    p.putDate(QStringLiteral("FechaCarne"), dFecha);
            }
            const auto visto = seleccion_.aVistos.find(recno);
            common::grabaVisto(p, visto == seleccion_.aVistos.end() ? kit::SeenRecord{} : visto->second);
        }
    } catch (const std::exception&) {
        if (p.state() != kit::TDbfDataSet::State::Browse) p.cancel();
        ERROR(QStringLiteral("Se ha podido un error actualizando los datos de situación"));
    }
    const bool quedan = seleccion_.GetCorderos(false);
    accept();
    if (!quedan) seleccion_.close();
}

