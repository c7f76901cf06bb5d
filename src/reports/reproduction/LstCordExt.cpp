/*
 * Prints a list of lamb births in one of four layouts, chosen by the first letter of a type text,
 * and holds the dialogs that feed it. Each dialog sets an order and a start key in Posiciona,
 * Camino turns them into a walk, and Listado passes that walk and the chosen type to LSTCORDEXT.
 * LSTCORDEXT prints one row for each record the walk accepts, then a total line. It cancels the
 * print when the walk stops early or when no row was counted. The order-of-entry list swaps in its
 * own walk over sorted record numbers when dates are given.
 */
#include "reports/reproduction/LstCordExt.h"

#include "common/Codigos.h"
#include "common/CuentaCorderos.h"
#include "common/TextoCampo.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "shell/Modos.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <optional>
#include <tuple>

namespace {

enum class Layout { Normal, Bajas, Paridera, FechaCarne };

// Only the first letter counts, in either case. "Fecha carne" gives FechaCarne and "bajas" gives
// Bajas; an empty or unknown text gives Normal.
Layout layoutOf(const QString& tipo)
{
    const QChar c = tipo.isEmpty() ? QChar() : tipo.at(0).toUpper();
    if (c == u'F') return Layout::FechaCarne;
    if (c == u'P') return Layout::Paridera;
    if (c == u'B') return Layout::Bajas;
    return Layout::Normal;
}

// The points a season list keeps; none when every record is listed.
std::optional<int> puntosDe(const QObject& form)
{
    auto* puntos = form.findChild<QComboBox*>(QStringLiteral("oPuntos"));
    if (!puntos || puntos->currentText().startsWith(QLatin1Char('T'))) return std::nullopt;
    return puntos->currentText().section(QLatin1Char(' '), 0, 0).toInt();
}

} // namespace

bool LSTCORDEXTEMPRESA(const QString& cTipo)
{
    const Layout layout = layoutOf(cTipo);
    // These are the two layouts that can take the company heading; TFrmLstNacBase::Empresa asks
    // this.
    return layout == Layout::Normal || layout == Layout::Bajas;
}

void LSTCORDEXT(ZtPrnEngine& prn, const QString& titulo, const QStringList& aCab, xbase::WorkArea& area,
                const reports::Recorrido& recorre, const QString& cTipo, reports::ReportDialog& oForm)
{
    const Layout layout = layoutOf(cTipo);
    const bool crotal = kit::AppData().lShowCrotal();
    const TDbfRegistros registros = registrosDe(&oForm);
    // The point filter is read only for the Paridera layout, so the other layouts list every
    // record whatever the combo shows.
    const std::optional<int> puntos = layout == Layout::Paridera ? puntosDe(oForm) : std::nullopt;

    const QString T = QStringLiteral("T");
    QStringList titulos;
    std::vector<int> alinea;
    std::vector<double> cols;
    const double m = crotal ? 20 : 19, mp = crotal ? 28 : 26;
    switch (layout) {
    case Layout::Normal:
        titulos = {"Núm.", "F.Parto", "Sexo", "Madre", "Padre", T, "Comentario", "F.Baja", "Causa baja", "Nº Def."};
        alinea = {PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnCenter};
        cols = {10, 11, 10, m, 19, 2, 35, 10, 21, 19};
        break;
    case Layout::Bajas:
        titulos = {"Núm.", "F.Parto", "Sexo", "Madre", "Padre", T, "F.Baja", "Causa baja", "Comentario", "Nº Def."};
        alinea = {PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnCenter};
        cols = {10, 11, 10, m, 19, 2, 10, 21, 35, 19};
        break;
    case Layout::Paridera:
        titulos = {"Núm.", "F.Parto", "Sexo", "Madre", "Padre", "Tipo", "Ptos", "Comentario"};
        alinea = {PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnCenter, PrnRight};
        cols = {14, 15, 14, mp, 26, 8, 10, 48};
        break;
    case Layout::FechaCarne:
        titulos = {"Núm.", "F.Parto", "Sexo", "Madre", "Tipo", "Ptos", "F. Carne", "F. Baja", "Motivo baja"};
        alinea = {PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnCenter, PrnRight};
        cols = {14, 15, 14, mp, 8, 10, 15, 15, 30};
        break;
    }

    // Every field is looked up once, before printing starts. A table lacking any of them throws
    // before the print opens, even when the field is one the chosen layout does not print, such as
    // Puntos or FechaCarne.
    const int fNum = area.fieldIndexOrThrow("NumProv"), fParto = area.fieldIndexOrThrow("FechaParto"),
              fSexo = area.fieldIndexOrThrow("Sexo"), fMadre = area.fieldIndexOrThrow("Madre"),
              fPadre = area.fieldIndexOrThrow("Padre"), fCrias = area.fieldIndexOrThrow("NCrias"),
              fComent = area.fieldIndexOrThrow("Comentario"), fBaja = area.fieldIndexOrThrow("FechaBaja"),
              fMotivo = area.fieldIndexOrThrow("Motivos"), fDef = area.fieldIndexOrThrow("NumDef"),
              fPuntos = area.fieldIndexOrThrow("Puntos"), fCarne = area.fieldIndexOrThrow("FechaCarne");

    prn.nMargen = 0;
    prn.AbrePrint(titulo, aCab, reports::SubCabecera(titulos, alinea));
    // The two ten-column layouts use the smaller font; the others keep the engine's default size.
    if (layout == Layout::Normal || layout == Layout::Bajas) prn.SetFontSize(7.5);
    prn.SetCols(cols);
    TCuentaCorderos cuenta;
    // Every cell of every row comes through here: the field is read where it lies.
    auto text = [&](int field) { return TEXTOCAMPO(area.table().rawField(area.recordData(), field)); };
    auto animal = [&](int field) {
        const QString code = text(field);
        return crotal ? GETCROTALSANEAMIENTO(code, registros) : code;
    };
    auto centred = [&](double n) {
        prn.Center();
        if (n == 0) prn.ColPrintStr(QString());
        else prn.ColPrintNum(n);
        prn.Left();
    };
    const bool completo = recorre([&] {
        // The points are printed by two layouts only.
        const bool conPuntos = puntos || layout == Layout::Paridera || layout == Layout::FechaCarne;
        const double ptos = conPuntos ? area.getNumber(fPuntos) : 0;
        // A record with different points is skipped before it is counted, so the total covers only
        // the printed rows. int() truncates: with the filter at 3, records with 3 or 3.7 print and
        // one with 0 does not.
        if (puntos && int(ptos) != *puntos) return;
        // The sex comes from the first byte of the raw field. Anything that does not start with M
        // prints as Hembra and counts as female.
        const bool macho = area.table().rawField(area.recordData(), fSexo).starts_with('M');
        const double crias = area.getNumber(fCrias);
        cuenta.Suma(crias, macho);
        prn.ColLinea();
        prn.ColPrintStr(text(fNum));
        prn.ColPrintDate(area.getDate(fParto));
        prn.ColPrintStr(macho ? QStringLiteral("Macho") : QStringLiteral("Hembra"));
        prn.ColPrintStr(animal(fMadre));
        // The FechaCarne headers have no Padre column, so the father is skipped to keep each cell
        // under its header.
        if (layout != Layout::FechaCarne) prn.ColPrintStr(animal(fPadre));
        centred(crias);
        switch (layout) {
        case Layout::Normal:
            prn.ColPrintStr(text(fComent));
            prn.ColPrintDate(area.getDate(fBaja));
            prn.ColPrintStr(text(fMotivo));
            prn.ColPrintStr(text(fDef));
            break;
        case Layout::Bajas:
            prn.ColPrintDate(area.getDate(fBaja));
            prn.ColPrintStr(text(fMotivo));
            prn.ColPrintStr(text(fComent));
            prn.ColPrintStr(text(fDef));
            break;
        case Layout::Paridera:
            prn.Right();
            prn.ColPrintNum(ptos);
            prn.Left();
            prn.ColPrintStr(text(fComent));
            break;
        case Layout::FechaCarne:
            prn.Right();
            prn.ColPrintNum(ptos);
            prn.Left();
            prn.ColPrintDate(area.getDate(fCarne));
            prn.ColPrintDate(area.getDate(fBaja));
            prn.ColPrintStr(text(fMotivo));
            break;
        }
    });
    // A walk that did not finish cancels the print. A walk that counted no row cancels it with
    // kSinCorderos, including when the point filter dropped every record.
    if (!completo) prn.CancelPrint();
    if (cuenta.Registros() == 0) prn.CancelPrint(reports::kSinCorderos);
    prn.ColRaya();
    prn.PrintLinea(cuenta.Total());
    prn.ClosePrint();
}

// --- dialogs

void TFrmLstNacBase::Comienza(const QString& caption, bool flockBand)
{
    SetCaption(caption);
    ReportDialog::CreateForm(true);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    // The flock band and the association rule go together, so only dialogs with the band can print
    // the company heading.
    if (flockBand) AddFlockBand();
    lReglaAsociacion = flockBand;
}

void TFrmLstNacBase::AddTipos(bool fechaCarne)
{
    QStringList tipos{QStringLiteral("Normal"), QStringLiteral("Bajas"), QStringLiteral("Paridera")};
    if (fechaCarne) tipos << QStringLiteral("Fecha carne");
    // The letter string has one letter per item, each the item's initial.
    oTipo = AddCombo(QStringLiteral("Mostrar datos para consulta"), tipos, fechaCarne ? QStringLiteral("NBPF") : QStringLiteral("NBP"));
    oTipo->setObjectName(QStringLiteral("oTipo"));
}

void TFrmLstNacBase::Listado(ZtPrnEngine& prn)
{
    xbase::WorkArea& area = oDbfPartos->workArea();
    LSTCORDEXT(prn, cTitulo, aCab, area, Camino(area), oTipo->currentText(), *this);
}

reports::Recorrido TFrmLstNacBase::Camino(xbase::WorkArea& area)
{
    const auto [desde, sel] = Posiciona(area);
    return RecorridoDe(area, desde, sel);
}

QString TFrmLstNacBase::Empresa() const
{
    // The company heading is printed only with the flock band and a Normal or Bajas layout;
    // otherwise it stays empty.
    return lReglaAsociacion && LSTCORDEXTEMPRESA(oTipo->currentText()) ? ReportDialog::Empresa() : QString();
}

TFrmLstNacEntrada::TFrmLstNacEntrada(QWidget* parent) : TFrmLstNacBase(parent)
{
    Comienza(QStringLiteral("Listado de nacimientos por orden de entrada"), false);
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    AddTipos(false);
    EndLayout();
}

std::pair<std::string, reports::Seleccion> TFrmLstNacEntrada::Posiciona(xbase::WorkArea& area)
{
    // The order in which the lambings were entered.
    area.setOrder(0);
    const int fecha = area.fieldIndexOrThrow("FechaParto");
    // An empty start key with no while block reads the whole table; here the dates act only as a
    // for block.
    return {std::string(), {{}, [this, &area, fecha] { return EnFechas(area.getDate(fecha)); }}};
}

reports::Recorrido TFrmLstNacEntrada::Camino(xbase::WorkArea& area)
{
    // With no dates, the base walk reads the whole table in record order.
    if (dDesde.empty() && dHasta.empty()) return TFrmLstNacBase::Camino(area);
    // Only the lambings of the dates are read, not the whole table: their record numbers come
    // from the keys of the date order, and the records are read in the order of entry.
    return [this, &area](const std::function<void()>& accept) {
        std::vector<uint32_t> registros;
        area.setOrder("Parto_Madre");
        std::optional<xbase::Value> hasta;
        if (!dHasta.empty()) hasta = xbase::Value::ofString(dHasta.dtos());
        // The scope runs from the key of the start date to the end date as dtos text. Only the
        // keys of the date order inside it give record numbers.
        area.setScope(xbase::Value::ofString(ClaveDesde(dDesde)), hasta);
        area.forEachKey([&registros](uint32_t r) {
            registros.push_back(r);
            return true;
        });
        // The scope and the date order are undone before any goTo, so the records are read under
        // order 0.
        area.clearScope();
        area.setOrder(0);
        // Sorting by record number yields the same sequence the whole-table walk under order 0
        // gives.
        std::sort(registros.begin(), registros.end());
        const int fecha = area.fieldIndexOrThrow("FechaParto");
        oScr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos"));
        bool completo = true;
        for (const uint32_t r : registros) {
            oScr->Avanza();
            if (oScr->lCancelar()) {
                completo = false;
                break;
            }
            // A record that cannot be reached, is deleted, or lies outside the dates after all is
            // skipped without stopping the walk.
            if (!area.goTo(r) || area.deleted() || !EnFechas(area.getDate(fecha))) continue;
            accept();
        }
        // The progress window is closed and released on both the finished path and the cancelled
        // path.
        oScr->Close();
        oScr.reset();
        return completo;
    };
}

TFrmLstNacMadre::TFrmLstNacMadre(QWidget* parent) : TFrmLstNacBase(parent)
{
    Comienza(QStringLiteral("Listado de nacimientos por madre"), false);
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    AddTipos(false);
    EndLayout();
}

std::pair<std::string, reports::Seleccion> TFrmLstNacMadre::Posiciona(xbase::WorkArea& area)
{
    area.setOrder("Madre");
    const int fecha = area.fieldIndexOrThrow("FechaParto");
    return {std::string(), {{}, [this, &area, fecha] { return EnFechas(area.getDate(fecha)); }}};
}

TFrmLstNacNum::TFrmLstNacNum(QWidget* parent) : TFrmLstNacBase(parent)
{
    Comienza(QStringLiteral("Listado de nacimientos por número provisional"), true);
    std::tie(oNumDesde, oNumHasta) = AddNumProvRange();
    AddTipos(false);
    EndLayout();
}

void TFrmLstNacNum::Cabecera(QStringList& lines)
{
    CabeceraNumProv(lines, oNumDesde, oNumHasta);
}

std::pair<std::string, reports::Seleccion> TFrmLstNacNum::Posiciona(xbase::WorkArea& area)
{
    return PosicionaNumProv(area, oNumDesde, oNumHasta);
}

TFrmLstNacFecha::TFrmLstNacFecha(QWidget* parent) : TFrmLstNacBase(parent)
{
    Comienza(QStringLiteral("Listado de nacimientos por fecha de parto"), true);
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    AddTipos(true);
    QStringList items{QStringLiteral("0 (Sin puntuar)")};
    for (int i = 1; i <= 9; ++i) items << QString::number(i);
    items << QStringLiteral("Todos");
    oPuntos = AddCombo(QStringLiteral("Sólo con puntos (0 todos):"), items, QStringLiteral("0123456789T"));
    oPuntos->setObjectName(QStringLiteral("oPuntos"));
    // Taken right after AddCombo, so this is the points combo's own label; it is hidden and shown
    // together with the combo.
    oLabelPuntos = aLabels.back();
    oPuntos->setCurrentIndex(int(items.size()) - 1);
    connect(oTipo, &QComboBox::currentTextChanged, this, [this] { MuestraPuntos(); });
    EndLayout();
}

void TFrmLstNacFecha::FormInitialize()
{
    TFrmLstNacBase::FormInitialize();
    // Runs after the base initialization, so the points are shown only if the type current at that
    // moment is Paridera.
    MuestraPuntos();
}

void TFrmLstNacFecha::MuestraPuntos()
{
    // Only the Paridera layout filters by points. Under "Fecha carne" the combo is hidden and
    // puntosDe is not consulted.
    const bool shown = oTipo->currentText().startsWith(QLatin1Char('P'));
    oPuntos->setVisible(shown);
    oLabelPuntos->setVisible(shown);
}

std::pair<std::string, reports::Seleccion> TFrmLstNacFecha::Posiciona(xbase::WorkArea& area)
{
    area.setOrder("Parto_Madre");
    // The walk starts at the key of the start date in the season order; SeleccionPartos supplies
    // the rest of the selection.
    return {ClaveDesde(dDesde), SeleccionPartos(area)};
}

void MNULSTNACENTRADA(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstNacEntrada>(QStringLiteral("TFrmLstNacEntrada"), parent, false, {"PARTO"});
}
void MNULSTNACMADRE(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstNacMadre>(QStringLiteral("TFrmLstNacMadre"), parent, false, {"PARTO"});
}
void MNULSTNACNUM(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstNacNum>(QStringLiteral("TFrmLstNacNum"), parent, false, {"PARTO"});
}
void MNULSTNACFECHA(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstNacFecha>(QStringLiteral("TFrmLstNacFecha"), parent, false, {"PARTO"});
}
