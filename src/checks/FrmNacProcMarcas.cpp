/*
 * Lists lamb records for correction by hand. A selection dialog reads the lambing table over a
 * date period, keeps each lamb that has a definitive number as a row, and sorts the rows by
 * mother, date and sire. It then opens a modal list built from a TMarcasLista, which supplies the
 * columns, texts and correction. The list holds the dialog's row vector by reference, so marking,
 * sorting, taking lines out and correcting all change the dialog's own data. A correction goes
 * back to each marked row's record through the dialog's data set, writes only the records that
 * still match, removes the written rows and logs one line for each.
 */
#include "checks/FrmNacProcMarcas.h"

#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/LogFile.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "kit/ArrayBrowse.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/TaggedText.h"
#include "lambing/FrmNacEditar.h"
#include "printing/VelmorPrn.h"
#include "register/FrmGenOvejas.h"
#include "shell/Aspecto.h"
#include "xbase/error.h"
#include "xbase/workarea.h"

#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <tuple>

namespace checks {

namespace {

// The mark cell's text; markPicture shows the "ok" picture only for a cell holding exactly this
// text.
const QString kMarca = QStringLiteral("S");

QVariant markPicture(const QString& text)
{
    return text == kMarca ? QVariant(lookupPicture(QStringLiteral("ok"))) : QVariant();
}

// Wraps a count in tagged-label markup: blue and bold, then back to black. Azul(3) gives a blue 3,
// and the caller appends its own text.
QString Azul(int n) { return QStringLiteral("<#0000FF><b>") + QString::number(n) + QStringLiteral("</b><#000000>"); }

} // namespace

// dtos() gives a sortable date text, so sort keys built from it compare in date order as plain
// strings.
QString Dtos(xbase::Date fecha) { return QString::fromLatin1(fecha.dtos()); }

// Each column shows one field and sorts by a key that starts with that field, with the other
// fields breaking ties. Here rows of one mother stay together, ordered by lambing date, then sire.
TMarcasLista::Columna ColumnaMadre()
{
    return {QStringLiteral("Madre"), 90, [](const TFilaNac& f) { return f.cMadre; },
            [](const TFilaNac& f) { return f.cMadre + Dtos(f.dFecha) + f.cPadre; }};
}

TMarcasLista::Columna ColumnaFecha()
{
    // Shown as DTOC2 text but sorted through Dtos, so dates compare in calendar order rather than
    // by their shown text.
    return {QStringLiteral("F. Parto"), 70, [](const TFilaNac& f) { return DTOC2(f.dFecha); },
            [](const TFilaNac& f) { return Dtos(f.dFecha) + f.cMadre + f.cPadre; }};
}

TMarcasLista::Columna ColumnaPadre()
{
    return {QStringLiteral("Padre"), 90, [](const TFilaNac& f) { return f.cPadre; },
            [](const TFilaNac& f) { return f.cPadre + f.cMadre + Dtos(f.dFecha); }};
}

TMarcasLista::Columna ColumnaNumProv()
{
    return {QStringLiteral("Nº Prov."), 65, [](const TFilaNac& f) { return f.cNumProv; },
            [](const TFilaNac& f) { return f.cNumProv + Dtos(f.dFecha) + f.cMadre; }};
}

TMarcasLista::Columna ColumnaNumDef()
{
    // The definitive number sorts by itself alone, with no tie-breaking fields.
    return {QStringLiteral("Nº Definitivo"), 90, [](const TFilaNac& f) { return f.cNumDef; },
            [](const TFilaNac& f) { return f.cNumDef; }};
}

// ---------------------------------------------------------------- the selection dialog

TFrmNacProcListaDlg::TFrmNacProcListaDlg(QWidget* parent, const QString& caption)
    : TFrmNacProc(parent, caption, QStringLiteral("&Procesar"))
{
}

void TFrmNacProcListaDlg::Periodo()
{
    // Adds the two date fields whose texts AceptarClick later turns into dIni and dFin.
    AddDateRange(QStringLiteral("Paridera de fecha:"), QStringLiteral("Hasta la fecha:"));
}

QString TFrmNacProcListaDlg::EmpresaLista() const
{
    // With no flock code the printed company line uses a fixed text; otherwise it uses the flock
    // field's text.
    return cGanaderia().isEmpty() ? QStringLiteral("Zolta") : oTxtGanaderia->text();
}

void TFrmNacProcListaDlg::OrdenaDatos()
{
    // Tuple comparison orders by mother, then date, then sire. Rows equal in all three keep the
    // order they were read in.
    std::stable_sort(aDatos.begin(), aDatos.end(), [](const TFilaNac& a, const TFilaNac& b) {
        return std::tie(a.cMadre, a.dFecha, a.cPadre) < std::tie(b.cMadre, b.dFecha, b.cPadre);
    });
}

bool TFrmNacProcListaDlg::RecorrePartos(const QString& texto, const std::function<void(kit::TDbfDataSet&)>& registro)
{
    // Cleared first, so a cancelled or repeated run never leaves old rows behind.
    aDatos.clear();
    ProgressRef scr = PROCESANDO(this, windowTitle(), texto);
    kit::TDbfDataSet& p = *oDbfPartos;
    // Order 1 is the date order that the seek on dIni and the stop after dFin rely on.
    p.setOrder(1); // date first
    // Walked on the engine's area, which the data set reads: the lambs without a definitive
    // number, most of them, cost one field's bytes each.
    xbase::WorkArea& a = p.workArea();
    const int fFecha = a.fieldIndexOrThrow("FechaParto");
    const int fNumDef = a.fieldIndexOrThrow("NumDef");
    // The walk starts at the seek on dIni's key and stops at the end or at the first record dated
    // after dFin. A NumDef holding only spaces counts as empty and is skipped.
    for (a.seek(dIni.dtos(), true); !a.eof() && a.getDate(fFecha) <= dFin; a.skip()) {
        scr->Avanza();
        // Cancelling discards the partial rows, so callers get false with an empty vector.
        if (scr->lCancelar()) {
            scr->Close();
            aDatos.clear();
            return false;
        }
        // Both lists are of lambs with a definitive number.
        if (a.getString(fNumDef).find_first_not_of(' ') != std::string::npos) registro(p);
    }
    scr->Close();
    // Rows are read in date order, then re-sorted by mother, date and sire before any list shows
    // them.
    OrdenaDatos();
    return true;
}

TFilaNac TFrmNacProcListaDlg::Fila(const kit::TDbfDataSet& p)
{
    TFilaNac f;
    f.cMadre = Campo(p, "Madre");
    f.dFecha = p.getDate(QStringLiteral("FechaParto"));
    f.cPadre = Campo(p, "Padre");
    f.cNumProv = Campo(p, "NumProv");
    f.cNumDef = Campo(p, "NumDef");
    // The record number lets Accion and Nacimiento return to this lamb's record later.
    f.nRecno = p.recNo();
    return f;
}

void TFrmNacProcListaDlg::AceptarClick()
{
    // The end date is required. Once slashes and spaces are removed, an untyped masked field such
    // as "  /  /    " leaves nothing.
    if (QString(oHasta->text()).remove(QLatin1Char('/')).trimmed().isEmpty()) {
        ERROR(QStringLiteral("Ha de indicar la fecha final de la paridera"));
        Foco(oHasta);
        return;
    }
    // PeriodoOk is checked before the texts are converted into dIni and dFin.
    if (!PeriodoOk()) return;
    dIni = kit::textToDate(oDesde->text());
    dFin = kit::textToDate(oHasta->text());
    // Procesar pressed without leaving the flock field: the list's company line names it.
    if (oGanaderia && oGanaderia->isVisible()) GanaderiaExit(oAceptar);
    // The dialog hides while data are read and the list is shown. The Vuelve guard shows and
    // activates it again on every return below, including error, cancel and empty.
    hide();
    struct Vuelve {
        TFrmNacProcListaDlg* form;
        ~Vuelve()
        {
            form->show();
            form->activateWindow();
        }
    } vuelve{this};
    bool ok = false;
    try {
        ok = GetDatos();
    } catch (const xbase::Error& e) {
        // A table error is reported, and the dialog comes back without a list.
        common::sayTableError(e);
        return;
    }
    if (!ok) return;
    if (aDatos.empty()) {
        ERROR(SinDatos());
        return;
    }
    // MuestraLista is modal, so the dialog reappears only after the list is closed.
    MuestraLista();
}

// ---------------------------------------------------------------- the marking list

TFrmNacProcMarcas::TFrmNacProcMarcas(TFrmNacProcListaDlg* parent, TFilasNac& datos, TMarcasLista lista)
    : kit::TForm(parent), aDatos(datos), lista_(std::move(lista)), dialogo_(parent)
{
    setWindowTitle(lista_.cCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The size comes from the list description and is fixed, so the geometry computed below holds.
    setFixedSize(lista_.nAncho, lista_.nAlto);

    oBrowse = new kit::TArrayBrowse(this);
    oBrowse->setObjectName(QStringLiteral("oBrowse"));
    // Column 0 is the 24-wide centred mark column and the list's columns follow it. Browse column
    // c is therefore aColumnas[c-1], which Ordena relies on.
    std::vector<kit::TArrayColumn> columnas{{QString(), 24, Qt::AlignCenter}};
    for (const auto& c : lista_.aColumnas) columnas.push_back({c.cCabecera, c.nAncho});
    oBrowse->setColumns(std::move(columnas));
    oBrowse->arrayModel().setColumnPicture(0, markPicture);
    oBrowse->installEventFilter(this);
    // A double click toggles the row's mark, just as space does through eventFilter.
    connect(oBrowse, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { Marca(i.row()); });
    oBrowse->horizontalHeader()->setSectionsClickable(true);
    connect(oBrowse->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { Ordena(c); });

    const int anchoBotones = 140;
    // Buttons sit in a 140-wide column 10 pixels from the right edge. At the default width of 800,
    // xBotones is 650 and the browse is 630 wide.
    const int xBotones = width() - anchoBotones - 10;
    oBrowse->setGeometry(10, 10, xBotones - 20, height() - 60);
    oTotal = new kit::TaggedLabel(this);
    oTotal->setObjectName(QStringLiteral("oTotal"));
    oTotal->setGeometry(10, height() - 42, 250, 20);
    oMarcas = new kit::TaggedLabel(this);
    oMarcas->setObjectName(QStringLiteral("oMarcas"));
    oMarcas->setGeometry(270, height() - 42, xBotones - 280, 20);

    int y = 10;
    // Each button is placed at y, and y then grows by salto (30 by default). A step of 45 leaves a
    // gap before the next group.
    auto boton = [&](const char* name, const QString& caption, auto slot, int salto = 30) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(xBotones, y, anchoBotones, 25);
        y += salto;
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    oMarcarTodo = boton("oMarcarTodo", QStringLiteral("Marcar todo"), [this] { SetAll(1); });
    oInvertir = boton("oInvertir", QStringLiteral("Invertir selección"), [this] { SetAll(-1); });
    oDesmarcar = boton("oDesmarcar", QStringLiteral("Desmarcar todo"), [this] { SetAll(0); }, 45);
    oQuitar = boton("oQuitar", QStringLiteral("Quitar línea"), [this] { QuitarLinea(); });
    oNacimiento = boton("oNacimiento", QStringLiteral("Nacimiento"), [this] { Nacimiento(); });
    // Only lists with lGenealogias get this button; otherwise oGenealogias stays null.
    if (lista_.lGenealogias) oGenealogias = boton("oGenealogias", QStringLiteral("Genealogías"), [this] { Genealogias(); });
    y += 15;
    oAccion = boton("oAccion", lista_.cBoton, [this] { Accion(); }, 45);
    oVer = boton("oVer", QStringLiteral("&Ver"), [this] {
        Imprimir(false);
        if (lista_.lVerCierra) close();
    });
    oImprimir = boton("oImprimir", QStringLiteral("&Imprimir"), [this] { Imprimir(true); });
    // A text argument makes Imprimir write the spreadsheet file named from the window title.
    oExcel = boton("oExcel", QStringLiteral("&Excel"), [this] { Imprimir(FILENAMEPRNXML(windowTitle())); });
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(xBotones, height() - 35, anchoBotones, 25);
    connect(oCancelar, &QPushButton::clicked, this, &QWidget::close);
    shell::ASPECTOFORM(this);
    Refresca();
    oBrowse->setCurrentRow(0);
}

const TFilaNac* TFrmNacProcMarcas::actual() const
{
    const int row = oBrowse->currentRow();
    // Returns null when no row is current or when the index lies past the data, for example after
    // the vector shrank.
    return row >= 0 && size_t(row) < aDatos.size() ? &aDatos[size_t(row)] : nullptr;
}

void TFrmNacProcMarcas::Refresca()
{
    // The current row is kept across the refill and clamped to the new last row.
    const int row = oBrowse->currentRow();
    std::vector<QStringList> rows;
    nMarca = 0;
    for (const TFilaNac& f : aDatos) {
        // Cell 0 holds kMarca for a marked row, and the same pass counts the marks into nMarca.
        QStringList celdas{f.lMarca ? kMarca : QString()};
        for (const auto& c : lista_.aColumnas) celdas << c.bTexto(f);
        rows.push_back(celdas);
        nMarca += f.lMarca ? 1 : 0;
    }
    oBrowse->setRows(std::move(rows));
    oBrowse->setCurrentRow(std::min(row, int(aDatos.size()) - 1));
    oTotal->setLines({Azul(int(aDatos.size())) + lista_.cTotal});
    // With 0 marks the label shows cSinMarcas. With 1 it shows a blue 1 plus cMarca1; with 5, a
    // blue 5 plus cMarcaN.
    oMarcas->setLines({nMarca == 0 ? lista_.cSinMarcas : Azul(nMarca) + (nMarca == 1 ? lista_.cMarca1 : lista_.cMarcaN)});
    // The correction button is enabled only while at least one row is marked.
    oAccion->setEnabled(nMarca > 0);
}

void TFrmNacProcMarcas::Marca(int row)
{
    // Rows outside the data are ignored, such as -1 when nothing is current.
    if (row < 0 || size_t(row) >= aDatos.size()) return;
    aDatos[size_t(row)].lMarca = !aDatos[size_t(row)].lMarca;
    Refresca();
    oBrowse->setCurrentRow(row);
}

void TFrmNacProcMarcas::SetAll(int modo)
{
    // A negative modo flips each mark, a positive one sets every mark, and zero clears them all.
    for (TFilaNac& f : aDatos) f.lMarca = modo < 0 ? !f.lMarca : modo > 0;
    Refresca();
}

void TFrmNacProcMarcas::Ordena(int columna)
{
    // The mark column (0) does not sort, and neither does a column whose bOrden is empty.
    if (columna < 1 || size_t(columna) > lista_.aColumnas.size()) return;
    const auto& orden = lista_.aColumnas[size_t(columna - 1)].bOrden;
    if (!orden) return;
    // The selected lamb is remembered by record number, so the selection follows it after sorting.
    const TFilaNac* sel = actual();
    const uint32_t recno = sel ? sel->nRecno : 0;
    // A stable sort keeps rows with equal keys in their current order, so an earlier sort still
    // orders the ties.
    std::stable_sort(aDatos.begin(), aDatos.end(),
                     [&](const TFilaNac& a, const TFilaNac& b) { return orden(a) < orden(b); });
    Refresca();
    for (size_t i = 0; i < aDatos.size(); ++i)
        if (aDatos[i].nRecno == recno) oBrowse->setCurrentRow(int(i));
}

void TFrmNacProcMarcas::QuitarLinea()
{
    const TFilaNac* f = actual();
    if (!f) return;
    // A marked line must be unmarked before it can be taken out; cMarcada tells the user so.
    if (f->lMarca) {
        ERROR(lista_.cMarcada);
        return;
    }
    const int row = oBrowse->currentRow();
    aDatos.erase(aDatos.begin() + row);
    // Taking out the last line closes the list.
    if (aDatos.empty()) {
        close();
        return;
    }
    Refresca();
    oBrowse->setCurrentRow(std::min(row, int(aDatos.size()) - 1));
}

void TFrmNacProcMarcas::Nacimiento()
{
    const TFilaNac* f = actual();
    if (!f) return;
    try {
        // Opens the lambing editor on the row's record in mother order, with lNumProv cleared.
        TFrmNacEditar nac(this);
        nac.setWindowTitle(QStringLiteral("Editar nacimientos por madre"));
        nac.lNumProv = false;
        nac.oDbfParto->setOrder(QStringLiteral("Madre"));
        nac.oDbfParto->goTo(f->nRecno);
        nac.ShowDatos();
        kit::execModal(nac);
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
    }
}

void TFrmNacProcMarcas::Genealogias()
{
    const TFilaNac* f = actual();
    // Only a lamb with a definitive number has a register record to open.
    if (!f || f->cNumDef.isEmpty()) return;
    try {
        TFrmGenOvejas gen(this);
        gen.SeekOveja(f->cNumDef);
        gen.setPagina(TFrmGenOvejas::kGeneral);
        kit::execModal(gen);
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
    }
}

void TFrmNacProcMarcas::Accion()
{
    // Nothing happens when no row is marked or when the user does not confirm cPregunta.
    if (nMarca <= 0 || !MSGNOSI(lista_.cPregunta)) return;
    kit::TDbfDataSet& p = *dialogo_->oDbfPartos;
    ProgressRef scr = PROCESANDO(this, windowTitle(), lista_.cProgreso);
    QStringList lineas;
    // The loop walks from the end, so erasing a written row leaves the indexes still to visit
    // unchanged.
    for (size_t i = aDatos.size(); i-- > 0;) {
        TFilaNac& f = aDatos[i];
        if (!f.lMarca) continue;
        scr->Avanza();
        // The rows may be older than the records: a lamb changed since is left to the user.
        const bool igual = p.goTo(f.nRecno) && Campo(p, "Madre") == f.cMadre &&
                           p.getDate(QStringLiteral("FechaParto")) == f.dFecha && Campo(p, "NumProv") == f.cNumProv &&
                           (!lista_.lMismoPadre || Campo(p, "Padre") == f.cPadre);
        // A record that changed, or one that edit() refuses, is unmarked and kept in the list for
        // the user.
        if (!igual || !p.edit()) {
            f.lMarca = false;
            continue;
        }
        // bGraba writes the correction to the record in edit state and update stores it. The row
        // then leaves the list after its log line is built.
        lista_.bGraba(p, f);
        p.update();
        lineas << lista_.bLinea(f);
        aDatos.erase(aDatos.begin() + std::ptrdiff_t(i));
    }
    scr->Close();
    if (!lineas.isEmpty()) {
        // The flock's code as typed: letters and digits only.
        QString gan = dialogo_->oGanaderia ? dialogo_->oGanaderia->text() : QString();
        gan.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
        // The log name is cLog, the SELLOLOG timestamp, a space and the flock code, trimmed, plus
        // ".Log". Without a flock code, trimming removes the trailing space.
        const QString nombre = (lista_.cLog + SELLOLOG(QDateTime::currentDateTime(), QStringLiteral(" ")) +
                                QStringLiteral(" ") + gan)
                                   .trimmed() +
                               QStringLiteral(".Log");
        // Set only when at least one row was written.
        cLogFile = GRABALOG(nombre, lineas, true);
    }
    Refresca();
    // bMensaje gets the number of written rows, which may be 0.
    MSGAVISO(lista_.bMensaje(int(lineas.size())));
    // The list closes once no rows remain.
    if (aDatos.empty()) close();
}

void TFrmNacProcMarcas::Imprimir(const QVariant& salida)
{
    ZtPrnSection seccion;
    reports::EMITELISTADO(this, salida, dialogo_->EmpresaLista(), false, seccion, [&](ZtPrnEngine& prn) {
        prn.nMargen = 10;
        prn.AbrePrint(windowTitle(), {}, reports::SubCabecera(lista_.aCabPrn));
        prn.SetCols(lista_.aAnchosPrn);
        // Prints one line per row still in the list, marked or not, in its current order.
        for (const TFilaNac& f : aDatos) {
            prn.ColLinea();
            prn.ColPrint(lista_.bFilaPrn(f));
        }
        prn.ColRaya();
        prn.ColLineaCierre();
        prn.nCol = lista_.nColPie;
        // The count is printed under column nColPie.
        prn.ColPrint(QString::number(aDatos.size()) + QStringLiteral(" corderos"));
        prn.ClosePrint();
    });
}

bool TFrmNacProcMarcas::eventFilter(QObject* watched, QEvent* event)
{
    // Space on the browse toggles the current row and is consumed, so the browse does not handle
    // it too.
    if (watched == oBrowse && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        Marca(oBrowse->currentRow());
        return true;
    }
    return kit::TForm::eventFilter(watched, event);
}

} // namespace checks
