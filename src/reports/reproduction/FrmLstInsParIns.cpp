/*
 * Builds the day's insemination sheet. Calcula seeks the coverings of the chosen date, keeps those
 * of the chosen type and, where a flock applies, only ewes whose code starts with it, and groups
 * consecutive coverings of one sire. For each ewe it stores the outcome ItemInfIns gives for that
 * covering. Listado prints each group under a heading that the page header also repeats through
 * oGrupoActual, then a table per sire and the lamb and replacement totals. Calcula pushes to
 * aGrupos and aResumen together, so index i of one is the same sire as index i of the other, and
 * TablaMachos depends on that.
 */
#include "reports/reproduction/FrmLstInsParIns.h"

#include "common/Codigos.h"
#include "common/FechaCtrl.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/Tablas.h"
#include "common/TempTags.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "shell/Modos.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Columns of a ewe's line: ewe, stars, note, mark, lambing date, then four lambs (number, sex).
constexpr int kColParto = 5;
// Lambs printed on one line. The fifth lamb, and every fourth after it, opens a continuation line
// in LineaOveja.
constexpr int kHijos = 4;

// Only the paper engine XZtPrn counts as paper. Other engines get no hand-drawn rules and no text
// running across columns.
bool enPapel(ZtPrnEngine& prn) { return dynamic_cast<XZtPrn*>(&prn) != nullptr; }

// A text that runs from the current column over the following ones: on paper it is drawn past
// the column's edge, in a sheet it goes into the column's cell.
void textoLargo(ZtPrnEngine& prn, const QString& texto)
{
    // Column nCol's left edge is read from aCols[nCol - 1], so nCol is taken as 1-based. The range
    // guard falls back to an ordinary cell print. After printing on paper, nCol is advanced by
    // hand so the next print lands in the following column.
    if (enPapel(prn) && prn.nCol >= 1 && prn.nCol <= int(prn.aCols.size())) {
        prn.PrintCont(texto, prn.aCols[size_t(prn.nCol - 1)].nLeft);
        ++prn.nCol;
    } else {
        prn.ColPrintStr(texto);
    }
}

// Only n == 1 drops the "s": plural(1, "oveja") gives "1 oveja", while 0 and 3 give "0 ovejas" and
// "3 ovejas".
QString plural(int n, const QString& palabra) { return QString::number(n) + QLatin1Char(' ') + palabra + (n == 1 ? QString() : QStringLiteral("s")); }

} // namespace

TFrmLstInsParIns::TFrmLstInsParIns(QWidget* parent) : TFrmLstInsTablas(parent)
{
    SetCaption(QStringLiteral("Parte de inseminación artificial"));
    ReportDialog::CreateForm(true);
    cZolta = QStringLiteral("ZOLTA");
    AbreTablasInseminacion();
    oFecha = AddEdit(QStringLiteral("Cubrición de fecha:"), 90);
    oFecha->setObjectName(QStringLiteral("oFecha"));
    // The letters " MCI" line up with the items, so index 0 is blank (any type), 1 is M, 2 is C
    // and 3 is I. Calcula maps the index back to a letter in the same way.
    oTipo = AddCombo(QStringLiteral("Tipo de inseminación:"),
                     {QString(), QStringLiteral("Monta natural"), QStringLiteral("Cervical"), QStringLiteral("Intrauterina")},
                     QStringLiteral(" MCI"));
    oTipo->setObjectName(QStringLiteral("oTipo"));
    EndLayout();
    checks().check(oFecha, [this](QWidget*) { return FechaExit(oFecha); });
}

void TFrmLstInsParIns::FormInitialize()
{
    ReportDialog::FormInitialize();
    GETFECHA(oFecha, oAceptar);
    // The date starts as today; the user moves it back to the covering day wanted.
    oFecha->setText(kit::dateToText(kit::today()));
    IniciaValoresInseminacion();
}

// The date is required. A text that fails EDITFECHA gets the format message, and an empty one gets
// the "required" message. vuelve pauses the field checks while focus goes back, so the exit check
// of oFecha does not fire a second message.
bool TFrmLstInsParIns::CriteriosOk()
{
    auto vuelve = [this] {
        kit::PauseChecks pause(checks());
        oFecha->setFocus();
        return false;
    };
    if (!oFecha->text().trimmed().isEmpty() && !EDITFECHA(oFecha)) {
        ERROR(fechaIncorrecta(oFecha));
        return vuelve();
    }
    dFecha = kit::textToDate(oFecha->text());
    if (dFecha.empty()) {
        ERROR(QStringLiteral("Ha de indicar la fecha de cubrición"));
        return vuelve();
    }
    return true;
}

// A one-day report: the header shows dFecha as both ends of the range.
void TFrmLstInsParIns::Cabecera(QStringList& lines) { CABLST(1, lines, dFecha, dFecha); }

bool TFrmLstInsParIns::Calcula(ZtPrnSection&)
{
    // Every result and counter is reset, so a second run on the same dialog does not add to the
    // first.
    aGrupos.clear();
    aResumen.clear();
    nCordMachos = nCordHembras = nMachosMuertos = nHembrasMuertas = nRepMachos = nRepHembras = 0;
    // The tables are put in order before the seek, which looks up the covering date as the key.
    OrdenaCubricionesPartos();
    oItem.SetDbf(this);
    xbase::WorkArea& cub = oDbfCub->workArea();
    const int fFecha = cub.fieldIndexOrThrow("Fecha"), fPadre = cub.fieldIndexOrThrow("Padre"),
              fMadre = cub.fieldIndexOrThrow("Madre"), fTipo = cub.fieldIndexOrThrow("Tipo"),
              fObserva = cub.fieldIndexOrThrow("Observa");
    // dtos gives the date as YYYYMMDD text, so 15 March of a year is year + "0315". That is also
    // the key the seek and Recorre start from.
    const std::string clave = dFecha.dtos();
    cub.seek(clave, true);
    // When the first key at or after the date belongs to another day, nothing was covered that
    // day. Calcula then stops with a message and the lists stay empty.
    if (cub.eof() || cub.getDate(fFecha) != dFecha) {
        ERROR(QStringLiteral("No existen inseminaciones en el día indicado"));
        return false;
    }
    // Index 2 gives mid(2, 1) = "C". Index 0 gives " ", which trims to empty and means any type.
    // An index of -1 is clamped to 0.
    const QString tipo = QStringLiteral(" MCI").mid(std::max(0, oTipo->currentIndex()), 1).trimmed();
    // On the server the flock comes from the band; otherwise it is the first two letters of the
    // farm's sigla in upper case. An empty flock filters nothing. A ewe belongs to the flock when
    // her stored code starts with these letters.
    const std::string ganaderia = GETTEXTO(shell::ESSERVER() ? cGanaderia() : kit::AppData().cSigla().left(2).toUpper());
    reports::Seleccion sel;
    // bWhile ends the walk at the first covering of another day. bFor only skips coverings of
    // another type or flock.
    sel.bWhile = [&] { return cub.getDate(fFecha) == dFecha; };
    sel.bFor = [&] {
        return (tipo.isEmpty() || SETTEXTO(cub.getString(fTipo)).trimmed() == tipo) &&
               (ganaderia.empty() || cub.getString(fMadre).starts_with(ganaderia));
    };
    const TDbfRegistros registros = registrosDe(this);
    // With lShowCrotal set, codes are printed as the ear tag read from the registers. The raw code
    // is still used for every lookup.
    auto muestra = [&](const QString& codigo) { return lShowCrotal ? GETCROTALSANEAMIENTO(codigo, registros) : codigo; };
    QString machoAnterior;
    return Recorre(cub, clave, sel, [&] {
        const QString macho = SETTEXTO(cub.getString(fPadre)).trimmed();
        const QString oveja = SETTEXTO(cub.getString(fMadre)).trimmed();
        const QString nota = SETTEXTO(cub.getString(fObserva)).trimmed();
        const QString tipoCub = SETTEXTO(cub.getString(fTipo)).trimmed();
        // A group opens whenever the sire differs from the one of the previous accepted covering.
        // A sire that comes back after another therefore opens a second group and gets a second
        // summary row.
        if (aGrupos.empty() || macho != machoAnterior) {
            machoAnterior = macho;
            // aGrupos and aResumen grow together. The summary keeps the raw sire code, the group
            // keeps the printed form.
            aGrupos.push_back({muestra(macho), QString(), 0, 0, {}});
            aResumen.push_back({macho});
        }
        Grupo& g = aGrupos.back();
        Resumen& r = aResumen.back();
        if (!g.cTipos.contains(tipoCub.isEmpty() ? QStringLiteral(" ") : tipoCub))
            g.cTipos += tipoCub.isEmpty() ? QStringLiteral(" ") : tipoCub;
        // Get loads this covering's outcome into oItem. Every oItem field read below belongs to
        // this covering.
        oItem.Get(cub.getDate(fFecha), macho, oveja, nota);
        Linea l;
        l.cOveja = muestra(oveja);
        l.cEstrellas = oValGen.GetDatos(oveja, cTipo).cEstrellas;
        // A note of "0" prints as blank.
        l.cNota = nota == u"0" ? QString() : nota;
        l.cTexto = oItem.cTexto;
        l.lValido = oItem.lValido;
        l.dFParto = oItem.dFParto;
        l.aCorderos = oItem.aCorderos;
        // Lambs and replacements count only when the outcome has no text of its own and there are
        // lambs. Dead lambs also stay in the lamb totals; they are only counted apart as well.
        if (l.cTexto.isEmpty() && !l.aCorderos.empty()) {
            for (const ItemInfIns::Cordero& c : l.aCorderos) {
                const bool esMacho = c.cSexo == u"M";
                (esMacho ? nCordMachos : nCordHembras) += 1;
                if (c.lMuerto) (esMacho ? nMachosMuertos : nHembrasMuertas) += 1;
            }
            nRepMachos += oItem.nRepMachos;
            nRepHembras += oItem.nRepHembras;
        }
        ++g.nOvejas;
        ++r.nCubriciones;
        // A lambing counts for the group and the summary only when the item reports lPartoMacho.
        if (oItem.lPartoMacho) {
            ++g.nPartos;
            ++r.nPartos;
        }
        // The summary counts coverings that fail EsValido(). The ewe's '#' mark comes from
        // lValido, which was copied from the same item.
        if (!oItem.EsValido()) ++r.nNoValidas;
        if (oItem.lLote) ++r.nLote;
        g.aLineas.push_back(std::move(l));
    });
}

// Prints the sire strip in six columns of its own and then switches back to aColumnas for the ewe
// subheading. Listado calls it directly, and the page header calls it again on each new page.
void TFrmLstInsParIns::CabeceraGrupo(ZtPrnEngine& prn, const Grupo& g)
{
    prn.SetCols({15, 32, 21, 30, 20, 20});
    prn.ColLinea();
    prn.ColPrintStr(QStringLiteral("Cordero:"));
    // Bold returns the previous state, which is restored after each emphasised cell.
    bool negrita = prn.Bold(true);
    prn.ColPrintStr(g.cMacho);
    prn.Bold(negrita);
    prn.ColPrintStr(QStringLiteral("Inseminación:"));
    negrita = prn.Bold(true);
    // More than one letter means mixed types. A lone blank type trims to empty before CUBTIPO.
    prn.ColPrintStr(g.cTipos.size() > 1 ? QStringLiteral("Varios tipos") : CUBTIPO(g.cTipos.trimmed()));
    prn.Bold(negrita);
    prn.ColPrintStr(plural(g.nOvejas, QStringLiteral("oveja")));
    if (g.nPartos > 0) prn.ColPrintStr(plural(g.nPartos, QStringLiteral("parto")));
    prn.SetCols(aColumnas);
    reports::SubCabecera({QStringLiteral("Oveja"), QStringLiteral("Est"), QStringLiteral("N"), QString(),
                          QStringLiteral("F. Parto"), QStringLiteral("Hijo 1"), QString(), QStringLiteral("Hijo 2"), QString(),
                          QStringLiteral("Hijo 3"), QString(), QStringLiteral("Hijo 4"), QString()})(prn);
}

// A ewe's line takes one of three shapes. With an outcome text it shows the date and the text.
// With no lambs it shows blank rules to fill in by hand. Otherwise it shows the lambing date and
// the lambs, four per line.
void TFrmLstInsParIns::LineaOveja(ZtPrnEngine& prn, const Linea& l)
{
    prn.ColLinea();
    // '#' marks a covering whose item was not valid.
    prn.ColPrintStr({l.cOveja, l.cEstrellas, l.cNota, l.lValido ? QStringLiteral(" ") : QStringLiteral("#")});
    if (!l.cTexto.isEmpty()) {
        // The lambing date is printed only when known. The text then runs over the following
        // columns.
        if (!l.dFParto.empty()) prn.ColPrintDate(l.dFParto);
        textoLargo(prn, l.cTexto);
        return;
    }
    if (l.aCorderos.empty()) {
        // Blank lines to be filled in by hand on the printed sheet.
        if (enPapel(prn) && prn.aCols.size() >= size_t(kColParto)) {
            // Each rule sits one line height below the current row. Row and column positions are
            // divided by 10 and the margins taken off before they are handed to Linea.
            const double y = (prn.nRow + prn.nAltoLinea) / 10.0 - prn.nMargenSup;
            // Rules run from the lambing-date column (index kColParto - 1, that is 4) to the last
            // column.
            for (size_t c = kColParto - 1; c < prn.aCols.size(); ++c)
                prn.Linea(prn.aCols[c].nLeft / 10.0 - prn.nMargenIzq, y, prn.aCols[c].nWidth / 10.0, 0);
        }
        return;
    }
    prn.ColPrintDate(l.dFParto);
    // For i = 4, 8, … a new line starts, and five empty cells skip the ewe, stars, note, mark and
    // date columns. The next lamb then lands under "Hijo 1" again.
    for (size_t i = 0; i < l.aCorderos.size(); ++i) {
        // Past the fourth lamb, a line of their own under the lambs' columns.
        if (i > 0 && i % kHijos == 0) {
            prn.ColLinea();
            prn.ColPrintStr({QString(), QString(), QString(), QString(), QString()});
        }
        // A dead lamb prints with "+" after its number, for example "1234+".
        const ItemInfIns::Cordero& c = l.aCorderos[i];
        // A dead lamb is marked after its number.
        prn.ColPrintStr({c.cNumero + (c.lMuerto ? QStringLiteral("+") : QString()), c.cSexo});
    }
}

// Prints one row per summary entry and then a total. The margin is set to 19 and restored at the
// end. Both percentages divide by the valid coverings: with 20 coverings, 4 not valid and 8
// lambings, lambings are taken over 16.
void TFrmLstInsParIns::TablaMachos(ZtPrnEngine& prn)
{
    const double margen = prn.nMargen;
    prn.nMargen = 19;
    prn.SetCols({26, 21, 20, 20, 20, 20, 20});
    const QStringList titulos{QStringLiteral("Macho"), QStringLiteral("Cubriciones"), QStringLiteral("No válidas"),
                              QStringLiteral("Partos"), QStringLiteral("% partos"), QStringLiteral("Lote"), QStringLiteral("% Lote")};
    reports::SubCabecera(titulos, {PrnLeft, PrnRight, PrnRight, PrnRight, PrnRight, PrnRight, PrnRight})(prn);
    Resumen total;
    auto fila = [&](const QString& macho, const Resumen& r) {
        const double validas = r.nCubriciones - r.nNoValidas;
        prn.ColLinea();
        prn.ColPrintStr(macho);
        prn.Right();
        prn.ColPrintNum({double(r.nCubriciones), double(r.nNoValidas), double(r.nPartos)});
        prn.ColPrintStr(NTRIMPORCENTAJE(r.nPartos, validas));
        prn.ColPrintNum(r.nLote);
        prn.ColPrintStr(NTRIMPORCENTAJE(r.nLote, validas));
        prn.Left();
    };
    for (size_t i = 0; i < aResumen.size(); ++i) {
        const Resumen& r = aResumen[i];
        fila(aGrupos[i].cMacho, r);
        total.nCubriciones += r.nCubriciones;
        total.nNoValidas += r.nNoValidas;
        total.nPartos += r.nPartos;
        total.nLote += r.nLote;
    }
    prn.ColRaya();
    // The footer counts summary rows, so a sire split into two groups is counted twice.
    fila(QString::number(aResumen.size()) + QStringLiteral(" Machos"), total);
    prn.nMargen = margen;
}

void TFrmLstInsParIns::Totales(ZtPrnEngine& prn)
{
    // The total lines are kept together: if three lines do not fit, they go to the next page.
    if (!prn.CabenLineas(3)) prn.SaltaPagina();
    const int corderos = nCordMachos + nCordHembras;
    if (corderos > 0)
        prn.PrintLinea(QStringLiteral("Total ") + QString::number(corderos) + QStringLiteral(" Corderos.  ") +
                       QString::number(nCordMachos) + QStringLiteral(" Machos (") + NTRIMPORCENTAJE(nCordMachos, corderos) +
                       QStringLiteral("%),  ") + QString::number(nCordHembras) + QStringLiteral(" Hembras (") +
                       NTRIMPORCENTAJE(nCordHembras, corderos) + QStringLiteral("%)"));
    const int reposicion = nRepMachos + nRepHembras;
    if (reposicion == 0) {
        // The absence of replacement data is only reported once more than 240 days have passed
        // since the covering date.
        if (kit::today() - dFecha > 240) prn.PrintLinea(QStringLiteral("No figuran datos de reposición"));
    } else {
        // Replacement rates are taken over the live lambs of each sex. For example, 10 male lambs
        // with 2 dead and 4 kept as replacements gives 4 over 8.
        prn.PrintLinea(QStringLiteral("Reposición ") + QString::number(reposicion) + QStringLiteral(" Corderos.  ") +
                       QString::number(nRepMachos) + QStringLiteral(" Machos (") +
                       NTRIMPORCENTAJE(nRepMachos, nCordMachos - nMachosMuertos) + QStringLiteral("%),  ") +
                       QString::number(nRepHembras) + QStringLiteral(" Hembras (") +
                       NTRIMPORCENTAJE(nRepHembras, nCordHembras - nHembrasMuertas) + QStringLiteral("%)"));
    }
    prn.IncRow(2);
    prn.PrintLinea(QStringLiteral("Columna N:   1.- Sucia,   2.- Perdida,   3.- Enferma,   4.- Preñada,   5.- Pasada,   6.- Diluye"));
}

void TFrmLstInsParIns::Listado(ZtPrnEngine& prn)
{
    // With no groups, the print is cancelled with the shared "no inseminations" message.
    if (aGrupos.empty()) prn.CancelPrint(reports::kSinInseminaciones);
    // The ewe column is widened and the margin narrowed when ear tags are shown, so the row width
    // stays the same.
    const double ancho = lShowCrotal ? 29 : 26;
    prn.nMargen = lShowCrotal ? 6 : 9;
    aColumnas = {ancho, 6, 4, 2, 17, 17, 4, 17, 4, 17, 4, 17, 4};
    // While null, the page header prints no sire heading. This holds for the first page and again
    // after the last group.
    oGrupoActual = nullptr;
    // The heading of the sire being printed opens every page.
    prn.AbrePrint(cTitulo, aCab, [this](ZtPrnEngine& p) {
        if (oGrupoActual) CabeceraGrupo(p, *oGrupoActual);
    });
    prn.SetCols(aColumnas);
    for (size_t i = 0; i < aGrupos.size(); ++i) {
        oGrupoActual = &aGrupos[i];
        if (i > 0) {
            // A group starts on a new page rather than with its heading alone at the foot.
            if (!prn.CabenLineas(4)) prn.SaltaPagina();
            else prn.IncRow(2);
        }
        // On a new page the page header prints the heading.
        if (prn.nRow > 0) CabeceraGrupo(prn, aGrupos[i]);
        for (const Linea& l : aGrupos[i].aLineas) LineaOveja(prn, l);
    }
    oGrupoActual = nullptr;
    // Half a line, then the rule.
    if (enPapel(prn)) prn.nRow += prn.AltoFila() / 2.0;
    else prn.IncRow();
    prn.ColRaya();
    // TablaMachos sets its own columns and margin. The ewe layout is restored afterwards for
    // Totales.
    TablaMachos(prn);
    prn.nMargen = lShowCrotal ? 6 : 9;
    prn.SetCols(aColumnas);
    prn.IncRow();
    Totales(prn);
    prn.ClosePrint();
}

void MNULSTINSPARINS(QWidget* parent)
{
    // The report opens only when the association's registers are present.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat")})) return;
    reports::MUESTRAREPORT<TFrmLstInsParIns>(QStringLiteral("TFrmLstInsParIns"), parent, false, {"PARTO", "CUB", "TRAT"});
}
