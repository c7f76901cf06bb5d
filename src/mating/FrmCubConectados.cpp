/*
 * Counts, for each flock, the inseminations in a date range and lists the flocks whose total
 * reaches a minimum. A covering's flock is the first two characters of its ewe's code, and only
 * types 'I' and 'C' are counted. Calcula fills aFilas, and Listado filters and prints them. The
 * start year and the years after it are kept as two separate counts. The minimum is kept in the
 * program settings between runs. Changing the start date moves the end date to the close of the
 * following year.
 */
#include "mating/FrmCubConectados.h"

#include "mating/ListadosCub.h"
#include "common/Helpers.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/Settings.h"
#include "shell/Modos.h"
#include "xbase/dbf.h"
#include "xbase/workarea.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>

#include <map>

namespace {

// Settings key under which the minimum is stored.
const QString kClave = QStringLiteral("InfEstMinisterioMinInsemina");

} // namespace

TFrmCubConectados::TFrmCubConectados(QWidget* parent) : ReportDialog(parent)
{
    lFechasHoy = false;
    CreateForm(true);
}

int TFrmCubConectados::minimoGuardado()
{
    const int stored = LOADCNFPRG(kClave).trimmed().toInt();
    // A missing or non-numeric setting reads as 0 and gives the default of 160.
    return stored == 0 ? 160 : stored;
}

void TFrmCubConectados::CreateForm(bool lFull)
{
    if (lFull) SetCaption(QStringLiteral("Cubriciones rebaños conectados"));
    ReportDialog::CreateForm(lFull);
    oDbfCub = AddTable(QStringLiteral("oDbfCub"), QStringLiteral("cubricio.dat"), QStringLiteral("Cubricio.Ind"));
    AddFlockBand();
    AddDateRange(QStringLiteral("Cubrición desde:"), QStringLiteral("Hasta la fecha:"));
    // The two years before this one.
    const int anio = kit::today().year();
    // With the current year Y, the range runs from 1 January of Y-2 to 31 December of Y-1.
    oDesde->setText(kit::dateToText(xbase::Date::fromYmd(anio - 2, 1, 1)));
    oHasta->setText(kit::dateToText(xbase::Date::fromYmd(anio - 1, 12, 31)));
    // Remembers the start as shown, so cierraPeriodo acts only when the start actually changes.
    desdeVisto_ = oDesde->text();
    oMinimo = AddEdit(QStringLiteral("Mínimo inseminaciones:"), 50, 5);
    oMinimo->setObjectName(QStringLiteral("oMinimo"));
    oMinimo->setAlignment(Qt::AlignRight);
    // Accepts up to four digits with an optional dot after the first, such as "1.600", the way the
    // Spanish locale groups thousands.
    oMinimo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,1}\\.?\\d{0,3}")), oMinimo));
    nMinimo = minimoGuardado();
    // The Spanish locale writes 1600 as "1.600", a form the validator accepts and CriteriosOk
    // undoes.
    oMinimo->setText(QLocale(QLocale::Spanish).toString(nMinimo));
    EndLayout();
    checks().check(oDesde, [this](QWidget* next) { return DesdeCambia(next); });
}

bool TFrmCubConectados::DesdeCambia(QWidget*)
{
    // An invalid start stops here and leaves the end date as it was.
    if (!FechaExit(oDesde)) return false;
    cierraPeriodo();
    return true;
}

void TFrmCubConectados::cierraPeriodo()
{
    // A new start takes the end to the close of the following year.
    if (oDesde->text() == desdeVisto_) return;
    desdeVisto_ = oDesde->text();
    // A blank or unparsed start leaves the end alone. A start in year Y sets the end to 31
    // December of Y+1.
    if (const xbase::Date desde = kit::textToDate(oDesde->text()); !desde.empty())
        oHasta->setText(kit::dateToText(xbase::Date::fromYmd(desde.year() + 1, 12, 31)));
}

bool TFrmCubConectados::CriteriosOk()
{
    // Run from the start field without leaving it: the end follows it all the same.
    cierraPeriodo();
    // Dots are removed, so "1.600" reads as 1600. An empty field gives 0, which lists every flock,
    // and a stored 0 loads again as 160 next time.
    const int minimo = QString(oMinimo->text()).remove(QLatin1Char('.')).trimmed().toInt();
    // Written only when it differs from the value in use.
    if (minimo != nMinimo) SAVECNFPRG(kClave, QString::number(minimo));
    nMinimo = minimo;
    return true;
}

// The company heading is printed only when running as server.
QString TFrmCubConectados::Empresa() const { return shell::ESSERVER() ? ReportDialog::Empresa() : QString(); }

bool TFrmCubConectados::Calcula(ZtPrnSection&)
{
    // Cleared so that a second run of the report does not add to the first run's rows.
    aFilas.clear();
    xbase::WorkArea& area = oDbfCub->workArea();
    const mating::CoveringFields f(area);
    const std::string solo = GETTEXTO(cGanaderia());
    // Per flock, its inseminations by year. On the ewe's tag the flocks come in the order of
    // their codes, the order of this map.
    std::map<std::string, std::map<int, int>> ganaderias;
    // A covering counts only when its type is 'I' or 'C', its date is set and the date falls
    // inside the selected range.
    const auto cuenta = [&](std::string_view madre, char tipo, xbase::Date fecha) {
        if ((tipo == 'I' || tipo == 'C') && !fecha.empty() && EnFechas(fecha))
            ++ganaderias[std::string(madre.substr(0, 2))][fecha.year()];
    };
    mating::WalkProgress progreso(*this, cTitulo, QStringLiteral("Obteniendo rebaños conectados"));
    if (!solo.empty()) {
        // One flock: its ewes sought on the tag.
        oDbfCub->setOrder(QStringLiteral("Madre"));
        for (area.seek(solo, true); !area.eof(); area.skip()) {
            if (!progreso.step()) return false;
            const std::string madre = area.getString(f.madre);
            if (!madre.starts_with(solo)) break;
            const std::string tipo = area.getString(f.tipo);
            // An empty type becomes ' ', which is not counted.
            cuenta(madre, tipo.empty() ? ' ' : tipo[0], area.getDate(f.fecha));
        }
    } else {
        // Every flock: the file read straight through in runs of records, the deleted ones
        // passed over as the data set does.
        xbase::DbfTable& tabla = area.table();
        // Raw records are read in runs of 4096 into one buffer of recordLength × 4096 bytes.
        const uint32_t total = tabla.recordCount();
        const size_t largo = tabla.recordLength();
        const unsigned enMadre = tabla.fieldOffset(f.madre), enTipo = tabla.fieldOffset(f.tipo),
                       enFecha = tabla.fieldOffset(f.fecha);
        const size_t anchoMadre = area.fields()[size_t(f.madre)].width;
        constexpr uint32_t kTramo = 4096;
        std::vector<char> tramo(largo * kTramo);
        for (uint32_t primero = 1; primero <= total; primero += kTramo) {
            // The last run is shorter. For 10000 records, the runs start at 1, 4097 and 8193 and
            // hold 4096, 4096 and 1808 records.
            const uint32_t n = tabla.readRecords(primero, std::min(kTramo, total - primero + 1), tramo.data());
            // A read that returns nothing ends the scan early.
            if (n == 0) break;
            for (uint32_t i = 0; i < n; ++i) {
                if (!progreso.step()) return false;
                const char* r = tramo.data() + size_t(i) * largo;
                // In a dBase record, a first byte of '*' marks the record as deleted.
                if (r[0] == '*') continue;
                cuenta(std::string_view(r + enMadre, anchoMadre), r[enTipo],
                       xbase::Date::fromDtos(std::string_view(r + enFecha, 8)));
            }
        }
    }
    // An open start begins with the first year counted, an open end finishes with the last.
    int primero = 0, ultimo = 0;
    // Every inner map holds at least one year, because entries are only made by counting, so
    // begin() and rbegin() are valid.
    for (const auto& g : ganaderias) {
        const int a = g.second.begin()->first, b = g.second.rbegin()->first;
        primero = primero == 0 ? a : std::min(primero, a);
        ultimo = std::max(ultimo, b);
    }
    nAnioDesde = dDesde.empty() ? primero : dDesde.year();
    nAnioHasta = dHasta.empty() ? ultimo : dHasta.year();
    for (const auto& [gan, anios] : ganaderias) {
        Fila fila{SETTEXTO(gan)};
        // Years up to the start year go to nPrimero and later years to nSegundo. For a range Y-2
        // to Y-1, Y-2 is the first column and Y-1 the second.
        for (const auto& [anio, n] : anios) (anio <= nAnioDesde ? fila.nPrimero : fila.nSegundo) += n;
        aFilas.push_back(fila);
    }
    return true;
}

void TFrmCubConectados::Listado(ZtPrnEngine& prn)
{
    std::vector<const Fila*> filas;
    for (const Fila& r : aFilas)
        if (r.nPrimero + r.nSegundo >= nMinimo) filas.push_back(&r);
    if (filas.empty()) prn.CancelPrint(QStringLiteral("No hay ganaderías que cumplan la selección"));
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Ganadería"), QString::number(nAnioDesde),
                                        nAnioHasta == nAnioDesde + 1 ? QString::number(nAnioHasta) : QStringLiteral("Otros"),
                                        QStringLiteral("Total")},
                                       {PrnLeft, PrnRight, PrnRight, PrnRight}));
    prn.SetCols({26, 26, 26, 26});
    for (const Fila* r : filas) {
        prn.ColLinea();
        prn.ColPrintStr(r->cGan);
        prn.Right();
        // Counts of none show as 0: the column is a count, not an amount.
        prn.ColPrint(PrnValues{r->nPrimero, r->nSegundo, r->nPrimero + r->nSegundo});
        prn.Left();
    }
    prn.ColRaya();
    // The closing line gives how many flocks were listed.
    prn.PrintLinea(QStringLiteral("Total de ganaderías con cubriciones ") + QString::number(filas.size()));
    prn.ClosePrint();
}

void MNUCUBCONECTADOS()
{
    reports::MUESTRAREPORT<TFrmCubConectados>(QStringLiteral("TFrmCubConectados"), nullptr, false, {"CUB"});
}
