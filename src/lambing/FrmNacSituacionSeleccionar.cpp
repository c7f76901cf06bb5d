/*
 * A modeless list shows the lambs of one flock born in a period that have not left. The user marks
 * rows and applies one kind of leaving, or the nursing-machine comment, to all of them at once.
 * abreLotes asks for the criteria and sets cGan, dIni and dFin before calling GetCorderos.
 * GetCorderos fills aDat from the births table and keeps each record's seen state in aVistos.
 * Double-click, the space key and DesmarcarClick change the marks and the count nNum. TipoClick
 * collects the marked rows and their seen records, passes them to NACSITUACIONCONFIRMAR, and then
 * lists again from the table.
 */
#include "lambing/FrmNacSituacionSeleccionar.h"

#include "common/DlgGet.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "kit/ArrayBrowse.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "lambing/FrmNacSituacion.h"
#include "lambing/FrmNacSituacionConfirmar.h"
#include "shell/Aspecto.h"
#include "shell/MakeFiles.h"
#include "xbase/error.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

const QString kMarca = QStringLiteral("S");

// The mark column's text is the mark itself. "S" shows the "ok" picture and any other text shows
// nothing.
QVariant markPicture(const QString& text)
{
    return text == kMarca ? QVariant(lookupPicture(QStringLiteral("ok"))) : QVariant();
}

} // namespace

TFrmNacSituacionSeleccionar::TFrmNacSituacionSeleccionar(QWidget* parent)
    : TFrmNacSituacionSeleccionar(parent, false)
{
}

TFrmNacSituacionSeleccionar::TFrmNacSituacionSeleccionar(QWidget* parent, bool amamantadora)
    : kit::TForm(parent), lAmamantadora(amamantadora)
{
    // The births table opens before the window is built. The list stays empty until GetCorderos
    // runs.
    DbfPartosOpen();
    CreateForm();
}

void TFrmNacSituacionSeleccionar::DbfPartosOpen()
{
    oDataSource = new kit::TCdxDataSource(this);
    oDbfPartos = oDataSource->openTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"),
                                        QStringLiteral("nacimien.ind"), false);
}

void TFrmNacSituacionSeleccionar::CreateForm()
{
    setObjectName(lAmamantadora ? QStringLiteral("TFrmNacAmamantadoraLotes")
                                : QStringLiteral("TFrmNacSituacionSeleccionar"));
    setWindowTitle(lAmamantadora ? QStringLiteral("Comantario Amamantadora")
                                 : QStringLiteral("Bajas de corderos por lotes"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    oBrowse = new kit::TArrayBrowse(this);
    oBrowse->setObjectName(QStringLiteral("oBrowse"));
    oBrowse->setColumns({{QStringLiteral("S"), 30, Qt::AlignCenter},
                         {QStringLiteral("Num.Prov"), 80},
                         {QStringLiteral("F. Parto"), 80},
                         {QStringLiteral("Madre"), 100}});
    oBrowse->arrayModel().setColumnPicture(kColMarca, markPicture);
    oBrowse->setGeometry(10, 10, 320, 330);
    // The filter lets the space key on the list toggle the current row, as a double-click does.
    oBrowse->installEventFilter(this);
    connect(oBrowse, &QAbstractItemView::doubleClicked, this, [this] { ArrayBrowseDblClick(); });
    auto* lbl = new QLabel(QStringLiteral("Corderos seleccionados:"), this);
    lbl->move(10, 350);
    oNum = new QLabel(QStringLiteral("0"), this);
    oNum->setObjectName(QStringLiteral("oNum"));
    oNum->setGeometry(160, 350, 60, 17);
    int y = 10;
    // Each button is placed 32 pixels below the one before it in the right-hand column. y is
    // captured by reference, so every call moves it down.
    auto button = [&](const QString& caption, const char* name, auto slot) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(345, y, 130, 25);
        y += 32;
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    // The kind captions come from the kind table, so every letter used here must be in it.
    const auto boton = [](char cTipo) { return QString::fromUtf8(nacSituacionTipo(cTipo)->boton); };
    if (lAmamantadora) {
        oBotones.push_back(button(boton('A'), "oAmamantadora", [this] { AmamantadoraClick(); }));
    } else {
        oBotones.push_back(button(boton('M'), "oMuerte", [this] { MuerteClick(); }));
        oBotones.push_back(button(boton('I'), "oVentaIgp", [this] { VentaIgpClick(); }));
        oBotones.push_back(button(boton('V'), "oVenta", [this] { VentaClick(); }));
        oBotones.push_back(button(boton('R'), "oReposicion", [this] { ReposicionClick(); }));
        oBotones.push_back(button(boton('C'), "oVentaCebo", [this] { VentaCeboClick(); }));
        oBotones.push_back(button(boton('B'), "oBajaSin10Kg", [this] { BajaSin10KgClick(); }));
    }
    // A 16-pixel gap separates the kind buttons from Desmarcar and Cancelar.
    y += 16;
    oDesmarcar = button(QStringLiteral("&Desmarcar todo"), "oDesmarcar", [this] { DesmarcarClick(); });
    oCancelar = button(QStringLiteral("&Cancelar"), "oCancelar", [this] { close(); });
    setFixedSize(490, 380);
}

void TFrmNacSituacionSeleccionar::FormInitialize() { shell::ASPECTOFORM(this); }

bool TFrmNacSituacionSeleccionar::GetCorderos(bool avisar)
{
    // The list is rebuilt from scratch, so all marks and the count start at zero again.
    aDat.clear();
    aVistos.clear();
    nNum = 0;
    {
        kit::TDbfDataSet::SavedPosition keep(*oDbfPartos);
        oDbfPartos->setOrder(QStringLiteral("Parto_Madre"));
        // The scan starts at dIni on the Parto_Madre order and walks forward. It relies on that
        // order running by lambing date, so the first date after dFin ends the scan.
        oDbfPartos->seek(kit::DbfKey(QString::fromStdString(dIni.dtos())), true);
        for (; !oDbfPartos->eof(); oDbfPartos->skip()) {
            const xbase::Date parto = oDbfPartos->getDate(QStringLiteral("FechaParto"));
            if (parto > dFin) break;
            const QString madre = oDbfPartos->getString(QStringLiteral("Madre")).trimmed();
            // Mothers are matched by prefix; for example, cGan "AB" keeps mother "AB1234". An
            // empty cGan matches every mother, since startsWith with an empty string is true in
            // Qt.
            if (!madre.startsWith(cGan) || !oDbfPartos->getDate(QStringLiteral("FechaBaja")).empty()) continue;
            // The nursing-machine screen leaves out lambs that already carry its comment.
            if (lAmamantadora &&
                oDbfPartos->getString(QStringLiteral("Comentario")).trimmed().startsWith(QStringLiteral("AMAMANTADORA")))
                continue;
            // The row layout follows NacSituacionCol. The record number is stored as text and read
            // back with toUInt in TipoClick.
            aDat.push_back({QStringLiteral(" "), oDbfPartos->getString(QStringLiteral("NumProv")).trimmed(),
                            kit::dateToText(parto), madre, QString::number(oDbfPartos->recNo())});
            aVistos[oDbfPartos->recNo()] = oDbfPartos->seen();
        }
    }
    // The sort compares text, so "10" comes before "9". Lambs with equal numbers keep their
    // lambing-date order, because the sort is stable.
    std::stable_sort(aDat.begin(), aDat.end(),
                     [](const QStringList& a, const QStringList& b) { return a[kColNumProv] < b[kColNumProv]; });
    // The rows are shown before the empty check, so an empty result also clears the screen and the
    // count.
    showRows();
    if (aDat.empty()) {
        if (avisar) ERROR(QStringLiteral("No hay corderos pendientes de baja con los datos indicados"));
        return false;
    }
    return true;
}

void TFrmNacSituacionSeleccionar::showRows()
{
    oBrowse->setRows(aDat);
    oNum->setText(QString::number(nNum));
    if (!aDat.empty()) oBrowse->setCurrentRow(0);
}

void TFrmNacSituacionSeleccionar::Toggle(int row)
{
    // An out-of-range row, including -1 when no row is current, is ignored.
    if (row < 0 || size_t(row) >= aDat.size()) return;
    QString& mark = aDat[size_t(row)][kColMarca];
    const bool marking = mark != kMarca;
    mark = marking ? kMarca : QStringLiteral(" ");
    nNum += marking ? 1 : -1;
    oBrowse->setCell(row, kColMarca, mark);
    oNum->setText(QString::number(nNum));
}

void TFrmNacSituacionSeleccionar::ArrayBrowseDblClick() { Toggle(oBrowse->currentRow()); }

void TFrmNacSituacionSeleccionar::DesmarcarClick()
{
    for (QStringList& r : aDat) r[kColMarca] = QStringLiteral(" ");
    nNum = 0;
    // showRows moves the cursor to row 0, so the cursor row is saved first and restored
    // afterwards.
    const int at = oBrowse->currentRow();
    showRows();
    oBrowse->setCurrentRow(at);
}

bool TFrmNacSituacionSeleccionar::eventFilter(QObject* watched, QEvent* event)
{
    // The space key is consumed here, so the list never receives it itself.
    if (watched == oBrowse && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        ArrayBrowseDblClick();
        return true;
    }
    return kit::TForm::eventFilter(watched, event);
}

void TFrmNacSituacionSeleccionar::TipoClick(char cTipo)
{
    if (nNum <= 0) {
        ERROR(QStringLiteral("No se han seleccionado corderos"));
        return;
    }
    const NacSituacionTipo* t = nacSituacionTipo(cTipo);
    xbase::Date fecha = xbase::Date::today();
    // Kinds with a date prompt ask for a date, starting from today; cancelling stops the whole
    // action. 'A' asks nothing and passes the empty date.
    if (t->etiqueta && !DLGGETFECHA(QString::fromUtf8(t->etiqueta), QString::fromUtf8(t->titulo), fecha)) return;
    std::vector<NacSituacionCordero> marcados;
    for (const QStringList& r : aDat) {
        if (r[kColMarca] != kMarca) continue;
        const uint32_t recno = r[kColRecno].toUInt();
        const auto visto = aVistos.find(recno);
        // A row with no seen record in aVistos gets a default SeenRecord.
        marcados.push_back({recno, r[kColNumProv], r[kColParto], r[kColMadre],
                            visto == aVistos.end() ? kit::SeenRecord{} : visto->second});
    }
    if (!NACSITUACIONCONFIRMAR(this, *oDbfPartos, marcados, t->etiqueta ? fecha : xbase::Date(), cTipo)) return;
    // The list made again from the table: the screen goes once no lamb is left to mark.
    if (!GetCorderos(false)) close();
}

void TFrmNacSituacionSeleccionar::abreLotes(QWidget* parent, bool amamantadora, Nueva nueva)
{
    const QString clase =
        amamantadora ? QStringLiteral("TFrmNacAmamantadoraLotes") : QStringLiteral("TFrmNacSituacionSeleccionar");
    // Nothing new opens when MUESTRAFORM returns true for this screen's class name.
    if (MUESTRAFORM(clase)) return;
    if (!shell::makeMissingTables({"PARTOS"})) return;
    TFrmNacSituacion criterio(parent, amamantadora ? QStringLiteral("Comentario Amamantadora por lotes")
                                                   : QStringLiteral("Introducción de Bajas por lotes"));
    if (kit::execModal(criterio) != QDialog::Accepted) return;
    try {
        // nueva lets the nursing-machine screen go through the same steps as this one.
        TFrmNacSituacionSeleccionar* form = nueva(parent);
        // Closing the shown screen frees it. A screen that found no lambs is never shown, so it is
        // deleted here instead.
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->cGan = criterio.ganaderia();
        form->dIni = criterio.desde();
        form->dFin = criterio.hasta();
        // GetCorderos reports an empty result to the user, because avisar defaults to true.
        if (!form->GetCorderos()) {
            delete form;
            return;
        }
        form->show();
    } catch (const xbase::Error& e) {
        // Table errors raised while creating the screen or reading its lambs are reported, and
        // nothing is shown.
        common::sayTableError(e);
    }
}

void MNUNACSITUACIONSELECCIONAR(QWidget* parent)
{
    TFrmNacSituacionSeleccionar::abreLotes(parent, false, [](QWidget* p) { return new TFrmNacSituacionSeleccionar(p); });
}
