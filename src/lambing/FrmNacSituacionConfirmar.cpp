/*
 * A table keyed by one letter describes each batch kind, and this file confirms a batch of marked
 * lambs and writes it into the births table. NACSITUACIONCONFIRMAR first refuses the batch if any
 * lamb was born after the chosen date; nursing-machine batches ('A') skip this check. It then
 * shows the marked lambs in a modal list. Accept writes the lambs' records one after another. The
 * first lamb that cannot be locked, or whose record has changed since it was listed, stops the
 * loop with one error message.
 */
#include "lambing/FrmNacSituacionConfirmar.h"

#include "common/RegistroVisto.h"
#include "common/MsgBox.h"
#include "kit/ArrayBrowse.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "shell/Aspecto.h"
#include "xbase/error.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Fields follow NacSituacionTipo: letter, button caption, date prompt, title, reason, comment, IGP
// status, meat-date flag, error word. 'A' has no date prompt and writes only its comment. 'B'
// writes the reason MUERTO and also a comment.
const NacSituacionTipo kTipos[] = {
    {'M', "&Muerto", "Fecha de baja", "Muerte de corderos", "MUERTO", nullptr, "B", false, "baja"},
    {'I', "&Vendido IGP", "Fecha de venta", "Venta de corderos IGP", "VENDIDO I.G.P.", nullptr, "S", true, "venta"},
    {'V', "V&endido", "Fecha de venta", "Venta de corderos", "VENDIDO", nullptr, "B", true, "venta"},
    {'R', "&Reposición", "Fecha de reposición", "Reposición de corderos", "REPOSICION", nullptr, "B", true,
     "reposición"},
    {'C', "Vendido &Cebo", "Fecha de venta", "Venta de corderos cebo", "VENDIDO CEBO", nullptr, "B", false, "venta"},
    {'B', "&Baja sin 10 Kg.", "Fecha de baja", "Baja sin 10 Kg.", "MUERTO", "BAJA SIN 10 KG", "B", false, "baja"},
    {'A', "&Amamantadora", nullptr, nullptr, nullptr, "AMAMANTADORA", nullptr, false, "amamantadora"},
};

} // namespace

// Linear search over the table; an unknown letter gives null. The callers here dereference the
// result, so only the table's letters may be passed.
const NacSituacionTipo* nacSituacionTipo(char cTipo)
{
    for (const NacSituacionTipo& t : kTipos)
        if (t.cTipo == cTipo) return &t;
    return nullptr;
}

bool NACSITUACIONCONFIRMAR(QWidget* parent, kit::TDbfDataSet& partos, const std::vector<NacSituacionCordero>& marcados,
                           xbase::Date fecha, char cTipo)
{
    const NacSituacionTipo* t = nacSituacionTipo(cTipo);
    // The check uses the lambing date as listed, read back from its text. Example: date 10/03 and
    // a lamb listed as born 12/03 refuses the whole batch before the dialog opens.
    if (cTipo != 'A')
        for (const NacSituacionCordero& c : marcados)
            if (fecha < kit::textToDate(c.parto)) {
                ERROR(QStringLiteral("Hay animales que han nacido antes de la fecha indicada de ") +
                      QString::fromUtf8(t->palabra));
                return false;
            }
    TFrmNacSituacionConfirmar dlg(parent, partos, marcados, fecha, cTipo);
    return kit::execModal(dlg) == QDialog::Accepted;
}

TFrmNacSituacionConfirmar::TFrmNacSituacionConfirmar(QWidget* parent, kit::TDbfDataSet& partos,
                                                     const std::vector<NacSituacionCordero>& marcados,
                                                     xbase::Date fecha, char tipo)
    : kit::TForm(parent), dFecha(fecha), cTipo(tipo), partos_(partos), marcados_(marcados)
{
    const NacSituacionTipo* t = nacSituacionTipo(tipo);
    // A kind with no reason or no status leaves these strings null.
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
    for (const NacSituacionCordero& c : marcados) rows.push_back({c.numProv, c.parto, c.madre});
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
    // Enter presses Cancel, so the batch is written only by an explicit Accept.
    oCancelar->setDefault(true);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmNacSituacionConfirmar::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &TFrmNacSituacionConfirmar::reject);
    setFixedSize(325, 380);
}

void TFrmNacSituacionConfirmar::FormInitialize() { shell::ASPECTOFORM(this); }

void TFrmNacSituacionConfirmar::AceptarClick()
{
    const NacSituacionTipo* t = nacSituacionTipo(cTipo);
    kit::TDbfDataSet& p = partos_;
    try {
        for (const NacSituacionCordero& c : marcados_) {
            // goTo followed by edit takes the record for writing. If either fails, the exception
            // jumps to the handler, and lambs written earlier stay written.
            if (!p.goTo(c.recno) || !p.edit()) throw xbase::Error("registro en uso");
            // The list was made when the screen opened: a lamb that has left since, or whose
            // record now holds another lamb, is not written over.
            if (p.isDeleted() || p.getString(QStringLiteral("NumProv")).trimmed() != c.numProv ||
                p.getString(QStringLiteral("Madre")).trimmed() != c.madre ||
                kit::dateToText(p.getDate(QStringLiteral("FechaParto"))) != c.parto ||
                !p.getDate(QStringLiteral("FechaBaja")).empty())
                throw xbase::Error("el cordero ha cambiado");
            if (t->comentario) p.putString(QStringLiteral("Comentario"), QString::fromUtf8(t->comentario));
            // The nursing-machine kind writes only its comment and the seen record. It sets no
            // leaving date, reason or status.
            if (cTipo != 'A') {
                p.putDate(QStringLiteral("FechaBaja"), dFecha);
                p.putString(QStringLiteral("Motivos"), cMotivo);
                // A disqualified or excluded lamb keeps its status and disqualification date.
                const QString estado = p.getString(QStringLiteral("EstadoIgp")).trimmed();
                // Any other status is replaced with the kind's own, for example "S" for an IGP
                // sale or "B" for a death.
                if (estado != u"N" && estado != u"D") p.putString(QStringLiteral("EstadoIgp"), cIgp);
                // The meat date is set only when empty, so an earlier meat date is kept.
                if (t->carne && p.getDate(QStringLiteral("FechaCarne")).empty())
                    p.putDate(QStringLiteral("FechaCarne"), dFecha);
            }
            // Each record is saved through grabaVisto, together with the record as it was listed.
            common::grabaVisto(p, c.visto);
        }
    } catch (const std::exception&) {
        // A failure in the middle of a record drops its unsaved edit, so the table leaves edit
        // state.
        if (p.state() != kit::TDbfDataSet::State::Browse) p.cancel();
        ERROR(QStringLiteral("Se ha podido un error actualizando los datos de situación"));
    }
    // The dialog is accepted even after an error, so the caller rebuilds its list from the table
    // in both cases.
    accept();
}

