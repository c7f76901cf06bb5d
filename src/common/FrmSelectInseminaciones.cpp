/*
 * Builds the list of insemination events of a period from the coverings table, one row per date,
 * flock and covering type, and lets the user mark them. The rows live in the caller's
 * SelectInsRows. markRows turns them into the grid's MarkRows in the same order, so index i means
 * the same event in both. Aceptar copies the grid's marks back into column 0 of each row, while
 * Cancelar or Esc empties the caller's rows. SELECTINSEMINACIONES either loads the period from the
 * date edits or shows rows kept from an earlier call.
 */
#include "common/FrmSelectInseminaciones.h"

#include "common/Helpers.h"
#include "common/Procesando.h"
#include "common/TempTags.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QString kMarca = QStringLiteral("S");
// flush emits a group's rows in this order, so for one date and flock M comes before C, and C
// before I.
const QString kTipos = QStringLiteral("MCI"); // the order of a group's rows

} // namespace

TFrmSelectInseminaciones::TFrmSelectInseminaciones(SelectInsRows& rows, MarkRows& marks, QWidget* parent)
    : TFrmMarkList(marks, kMarca, {QStringLiteral("Fecha"), QStringLiteral("Gan."), QStringLiteral("Tipo")},
                   {80, 50, 100}, 24, parent),
      aSelectIns(rows)
{
    setObjectName(QStringLiteral("TFrmSelectInseminaciones"));
    setWindowTitle(QStringLiteral("Seleccionar inseminaciones"));
    oDataSource = new kit::TCdxDataSource(this);
    oDbfCub = oDataSource->openTable(QStringLiteral("oDbfCub"), QStringLiteral("cubricio.dat"),
                                     QStringLiteral("cubricio.ind"), true);
    oBrowse->verticalHeader()->hide();
    oBrowse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oBtnAceptar->setObjectName(QStringLiteral("oBtnAceptar"));
    oBtnAceptar->setDefault(true);
    oBtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oBtnCancelar->setObjectName(QStringLiteral("oBtnCancelar"));
    oBtnAceptar->setGeometry(width() - 176, 296, 80, 25);
    oBtnCancelar->setGeometry(width() - 88, 296, 80, 25);
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFrmSelectInseminaciones::BtnAceptarClick);
    connect(oBtnCancelar, &QPushButton::clicked, this, &TFrmSelectInseminaciones::BtnCancelarClick);
}

QString TFrmSelectInseminaciones::BrowseColumn4GetData(const QString& tipo)
{
    // Any other letter, blank included, shows as natural mating.
    if (tipo == u"I") return QStringLiteral("Intrauterina");
    if (tipo == u"C") return QStringLiteral("Cervical");
    return QStringLiteral("M. natural");
}

MarkRows TFrmSelectInseminaciones::markRows(const SelectInsRows& rows)
{
    MarkRows out;
    // Each pair holds the grid text (date, flock and type text, tab-separated) first and the mark
    // second. BtnAceptarClick reads the mark back by position.
    for (const QStringList& r : rows)
        out.emplace_back(r.value(1) + u'\t' + r.value(2) + u'\t' + BrowseColumn4GetData(r.value(3)), r.value(0));
    return out;
}

void TFrmSelectInseminaciones::SetFilas()
{
    // The grid is rebuilt from the rows each time, so the marks shown are the ones stored in
    // column 0.
    aDatos = markRows(aSelectIns);
    fill();
}

void TFrmSelectInseminaciones::Cargar(xbase::Date desde, xbase::Date hasta)
{
    kit::TDbfDataSet& cub = *oDbfCub;
    SelectInsRows& rows = aSelectIns;
    NoticeRef aviso = AVISO(QStringLiteral("Ordenando datos"));
    // The temporary key is the date followed by the first two characters of the ewe, so all
    // records of one date and flock are adjacent.
    ADDTEMPTAG(cub, QStringLiteral("Fecha"), QStringLiteral("dtos(fecha)+left( madre, 2)"), QStringLiteral("~Tmq"));
    // Coverings without a date sort first: the walk starts after them.
    cub.seek(kit::DbfKey(QString::fromStdString(desde.empty() ? std::string("0") : desde.dtos())), true);
    xbase::Date fecha;
    QString gan;
    QString tipos; // the types present in the group so far
    // Emits one row per type seen in the current group, each marked "S". With no types collected,
    // as before the first group, it adds nothing.
    auto flush = [&] {
        for (QChar t : kTipos)
            if (tipos.contains(t)) rows.push_back({kMarca, DTOC2(fecha), gan, QString(t)});
        tipos.clear();
    };
    for (; !cub.eof(); cub.skip()) {
        const xbase::Date f = cub.getDate(QStringLiteral("Fecha"));
        // A blank date is skipped should one lie inside the walk.
        if (f.empty()) continue;
        // The walk is in date order, so the first date past hasta ends it; an empty hasta reads to
        // the end.
        if (!hasta.empty() && f > hasta) break;
        const QString g = cub.getString(QStringLiteral("Madre")).left(2);
        if (f != fecha || g != gan) {
            flush();
            fecha = f;
            gan = g;
        }
        const QString t = cub.getString(QStringLiteral("Tipo")).trimmed().left(1).toUpper();
        if (!t.isEmpty() && kTipos.contains(t) && !tipos.contains(t)) tipos += t;
    }
    // The loop ends without closing the last group, so it is flushed here.
    flush();
    DROPTEMPTAGS(cub);
    ARESTORE(aviso);
    // Shows the rows just appended, together with any the caller already held.
    SetFilas();
}

void TFrmSelectInseminaciones::BtnAceptarClick()
{
    // Only the positions present in both lists are copied.
    for (size_t i = 0; i < aSelectIns.size() && i < aDatos.size(); ++i) aSelectIns[i][0] = aDatos[i].second;
    done(1);
}

void TFrmSelectInseminaciones::BtnCancelarClick()
{
    // With the rows emptied, the next SELECTINSEMINACIONES call reads the period again.
    aSelectIns.clear();
    done(2);
}

void TFrmSelectInseminaciones::keyPressEvent(QKeyEvent* e)
{
    // Esc goes through cancel so that the caller's rows are emptied as with Cancelar.
    if (e->key() == Qt::Key_Escape) {
        BtnCancelarClick();
        return;
    }
    TFrmMarkList::keyPressEvent(e);
}

void SELECTINSEMINACIONES(QWidget* caller, SelectInsRows& aSelectIns, QLineEdit* oDesde, QLineEdit* oHasta)
{
    MarkRows marcas;
    TFrmSelectInseminaciones picker(aSelectIns, marcas, caller);
    // Rows already present are shown with their marks, and the date edits are not read. A missing
    // edit is read as empty text.
    if (aSelectIns.empty())
        picker.Cargar(kit::textToDate(oDesde ? oDesde->text() : QString()),
                      kit::textToDate(oHasta ? oHasta->text() : QString()));
    else picker.SetFilas();
    // The result code is not read; the caller sees the outcome in aSelectIns.
    kit::execModal(picker);
}
