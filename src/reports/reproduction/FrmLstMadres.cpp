/*
 * Builds the ewe lists that start from the lambing table. Each dialog's constructor calls
 * Comienza, which creates the form and opens nacimien.dat, then adds its own fields. Calcula fills
 * aOvejas, and the base Listado prints it six codes to a line with a total. Most lists gather
 * their mothers through MadresDe, one walk of the period's lambing records followed by a
 * cancellable pass over the distinct mothers. The lambings-per-mother list leaves aOvejas unused
 * and walks the table by mother inside Listado. The not-lambed list draws its ewes from the
 * genealogical registers instead.
 */
#include "reports/reproduction/FrmLstMadres.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/FechaCtrl.h"
#include "common/GruposOvejas.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "reports/reproduction/LstCordExt.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLineEdit>

#include <set>
#include <tuple>

namespace {

// The word handed to CRIAPRESENTE when testing whether a mother still has her lamb.
const QString kAmamanta = QStringLiteral("AMAMANTA");

// A yes/no combo on its item.
QComboBox* siNo(QComboBox* combo, int inicial)
{
    // The combos are built from ASINO with "SN", so index 0 is "Sí" and index 1 is "No". The combo
    // is returned so the call can wrap AddCombo.
    combo->setCurrentIndex(inicial);
    return combo;
}

// The date of an edit; empty for blanks.

} // namespace

// --- the base

void TFrmLstMadBase::Comienza(const QString& caption)
{
    // Must come first in each constructor, since the fields added afterwards go onto the form
    // created here.
    SetCaption(caption);
    ReportDialog::CreateForm(true);
    // Every list reads the lambing records, so the base opens their table.
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
}

bool TFrmLstMadBase::MadresDe(const std::function<void(const QString&)>& madre)
{
    // The lambings of the dates in date order, each mother kept once: a walk of the period's
    // records, not of every mother's. Open dates at both ends take every record, those without
    // a date too.
    xbase::WorkArea& area = oDbfPartos->workArea();
    // This order lets the walk seek straight to the first date and stop after the last one,
    // instead of reading every record.
    area.setOrder("Parto_Madre");
    const int fMadre = area.fieldIndexOrThrow("Madre"), fParto = area.fieldIndexOrThrow("FechaParto");
    reports::Seleccion sel;
    // Set only when an upper date is given. The walk stops at the first record past it, which
    // holds because the order runs by date.
    if (!dHasta.empty()) sel.bWhile = [&, hasta = dHasta] { return area.getDate(fParto) <= hasta; };
    // Tests each record read, so a record outside the dates is skipped without ending the walk.
    sel.bFor = [&] { return EnFechas(area.getDate(fParto)); };
    // In code order, from the first printable code (blank codes are no mother).
    std::set<std::string> madres;
    // With no dates at all the walk starts from an empty key, at the top, so records without a
    // date are read as well.
    const std::string desde = dDesde.empty() && dHasta.empty() ? std::string() : ClaveDesde(dDesde);
    const bool completo = Recorre(area, desde, sel, [&] {
        std::string m = area.getString(fMadre);
        // A code whose first byte is a space or a control character is taken as no mother. The set
        // keeps each mother once and in byte order.
        if (!m.empty() && static_cast<unsigned char>(m[0]) > ' ') madres.insert(std::move(m));
    });
    // An incomplete walk yields no list, and madre is never called.
    if (!completo) return false;
    // A second progress window, this one over the mothers collected rather than over the records.
    ProgressRef scr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos"));
    for (const std::string& m : madres) {
        scr->Avanza();
        if (scr->lCancelar()) {
            scr->Close();
            return false;
        }
        // The stored code is converted to a QString and trimmed of its padding before the callback
        // gets it.
        madre(SETTEXTO(m).trimmed());
    }
    scr->Close();
    return true;
}

QString TFrmLstMadBase::Identifica(const QString& oveja) const
{
    // The ear tag is looked up through the ewe's registers on each call.
    return kit::AppData().lShowCrotal() ? GETCROTALSANEAMIENTO(oveja, registrosDe(this)) : oveja;
}

void TFrmLstMadBase::Listado(ZtPrnEngine& prn)
{
    // An empty list cancels the print with the no-ewes message.
    if (aOvejas.isEmpty()) prn.CancelPrint(reports::kSinOvejas);
    const bool crotal = kit::AppData().lShowCrotal();
    // Ear tags take the wider column. Six columns of 28 make 168 with no margin, against six of 26
    // plus a margin of 10, which make 166.
    prn.nMargen = crotal ? 0 : 10;
    prn.AbrePrint(cTitulo, aCab);
    const double ancho = crotal ? 28 : 26;
    prn.SetCols({ancho, ancho, ancho, ancho, ancho, ancho});
    // Fills the six columns one code at a time and counts the codes, and Cuenta gives that count
    // for the total.
    reports::TCodigosPorLinea linea(prn);
    for (const QString& oveja : aOvejas) linea.Imprime(Identifica(oveja));
    prn.ColRaya();
    prn.PrintLinea(QStringLiteral("Total ") + QString::number(linea.Cuenta()) + QStringLiteral(" ovejas."));
    prn.ClosePrint();
}

// --- mothers of a lambing period

TFrmLstMadMadres::TFrmLstMadMadres(QWidget* parent) : TFrmLstMadBase(parent)
{
    Comienza(QStringLiteral("Relación de madres"));
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    EndLayout();
}

bool TFrmLstMadMadres::Calcula(ZtPrnSection&)
{
    // Cleared so that running the report again does not append to the last run.
    aOvejas.clear();
    return MadresDe([this](const QString& madre) { aOvejas << madre; });
}

// --- ewes with a lamb at foot

TFrmLstMadCordero::TFrmLstMadCordero(QWidget* parent) : TFrmLstMadBase(parent)
{
    Comienza(QStringLiteral("Listado de madres con cordero"));
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    oReposicion = siNo(AddCombo(QStringLiteral("Ignorar reposición:"), ASINO(), QStringLiteral("SN")), 0);
    oReposicion->setObjectName(QStringLiteral("oReposicion"));
    EndLayout();
}

bool TFrmLstMadCordero::Calcula(ZtPrnSection&)
{
    aOvejas.clear();
    NoticeRef aviso = AVISO(QStringLiteral("Obteniendo datos"));
    std::set<QString> nodrizas;
    // The foster ewes of the period are trimmed so that they match the trimmed codes MadresDe
    // delivers.
    for (const QString& n : GETNODRIZA(*oDbfPartos, dDesde, dHasta)) nodrizas.insert(n.trimmed());
    ARESTORE(aviso);
    // "No": a lamb kept for replacement is still with her mother.
    const bool reposicion = oReposicion->currentIndex() == 1;
    std::set<QString> lista;
    const bool ok = MadresDe([&](const QString& madre) {
        // A mother is kept if she is a foster ewe or still has a lamb in the period.
        if (nodrizas.contains(madre) || CRIAPRESENTE(*oDbfPartos, madre, dDesde, dHasta, kAmamanta, reposicion))
            lista.insert(madre);
    });
    if (!ok) return false;
    // A foster ewe is listed whether or not she lambed in the period herself.
    lista.insert(nodrizas.begin(), nodrizas.end());
    // The set prints the ewes in code order, each once, even when a foster ewe also lambed.
    for (const QString& oveja : lista) aOvejas << oveja;
    return true;
}

// --- lambings per mother

QString TOTALPARTOSMADRE(int partos, int machos, int hembras, int abortos)
{
    QString texto = partos == 1 ? QStringLiteral("Total 1 Parto. ")
                                : QStringLiteral("Total ") + QString::number(partos) + QStringLiteral(" Partos. ");
    // Trace: 1 lambing, 0 males, 1 female, 1 abortion. "Total 1 Parto. " then gains "1 cordero
    // hembra", then ". ", then "1 aborto". With no lambs and no abortions only "Total 0 Partos. "
    // or its singular form remains.
    if (machos + hembras == 1) {
        texto += QStringLiteral("1 cordero ") + (machos ? QStringLiteral("macho") : QStringLiteral("hembra"));
    } else if (machos + hembras > 1) {
        texto += QString::number(machos + hembras) + QStringLiteral(" corderos. ");
        if (machos > 0) texto += machos == 1 ? QStringLiteral("1 Macho") : QString::number(machos) + QStringLiteral(" Machos");
        if (machos > 0 && hembras > 0) texto += QStringLiteral(" y ");
        if (hembras > 0) texto += hembras == 1 ? QStringLiteral("1 Hembra") : QString::number(hembras) + QStringLiteral(" Hembras");
    }
    if (abortos > 0) {
        // The separator goes in only after a lambs part. Abortions alone follow "Partos. "
        // directly.
        if (machos + hembras > 0) texto += QStringLiteral(". ");
        texto += abortos == 1 ? QStringLiteral("1 aborto") : QString::number(abortos) + QStringLiteral(" abortos");
    }
    return texto;
}

TFrmLstMadPartos::TFrmLstMadPartos(QWidget* parent) : TFrmLstMadBase(parent)
{
    Comienza(QStringLiteral("Partos por madre"));
    oMadreDesde = AddCodigo(QStringLiteral("Desde la madre:"), QStringLiteral("oMadreDesde"), Lector::Hembra);
    oMadreHasta = AddCodigo(QStringLiteral("Hasta la madre:"), QStringLiteral("oMadreHasta"), Lector::Hembra);
    // Defaults to "No", which in Listado gives the plain list without summary lines.
    oResumen = siNo(AddCombo(QStringLiteral("Resumir por madre:"), ASINO(), QStringLiteral("SN")), 1);
    oResumen->setObjectName(QStringLiteral("oResumen"));
    EndLayout();
}

void TFrmLstMadPartos::FormInitialize()
{
    TFrmLstMadBase::FormInitialize();
    // The first and the last mother of the lambing table: blank codes sort first, so the first
    // is the first key above them and the last is the last key (two seeks, not a walk of it).
    if (!oDbfPartos->isOpen()) return;
    TDbfLookup look(*oDbfPartos);
    xbase::WorkArea& area = look.area();
    if (!area.setOrder("Madre")) return;
    // A key that starts at '!' passes over the blank codes. eof means no coded mother, and the
    // edits keep their text.
    area.seek(std::string(1, '!'), true);
    if (area.eof()) return;
    oMadreDesde->setText(look.text("Madre"));
    // The last key in mother order is the last mother.
    area.goBottom();
    oMadreHasta->setText(look.text("Madre"));
}

void TFrmLstMadPartos::Cabecera(QStringList& lines)
{
    CABLST(4, lines, oMadreDesde->text().trimmed(), oMadreHasta->text().trimmed(), QStringLiteral("madre"));
}

void TFrmLstMadPartos::Listado(ZtPrnEngine& prn)
{
    xbase::WorkArea& area = oDbfPartos->workArea();
    // The walk runs by mother, from the Desde code up to the Hasta code.
    area.setOrder("Madre");
    const int fMadre = area.fieldIndexOrThrow("Madre"), fParto = area.fieldIndexOrThrow("FechaParto"),
              fSexo = area.fieldIndexOrThrow("Sexo"), fCrias = area.fieldIndexOrThrow("NCrias");
    reports::Seleccion sel;
    if (const QString hasta = oMadreHasta->text().trimmed(); !hasta.isEmpty()) {
        // The upper code is padded to ten characters before it is compared with the field's stored
        // string.
        const std::string tope = GETTEXTO(padTo(hasta, 10));
        sel.bWhile = [&area, fMadre, tope] { return area.getString(fMadre) <= tope; };
    }
    const reports::Recorrido recorre = RecorridoDe(area, ClaveTexto(oMadreDesde->text()), sel);
    // Index 1 ("No") prints the lamb records only.
    if (oResumen->currentIndex() == 1) {
        LSTCORDEXT(prn, cTitulo, aCab, area, recorre, QStringLiteral("Normal"), *this);
        return;
    }
    // Summarised: after each mother's lambs, her lambings and lambs on one line.
    const reports::Recorrido conResumen = [&](const std::function<void()>& accept) {
        std::string madre;
        std::set<xbase::Date> partos;
        int machos = 0, hembras = 0, abortos = 0, madres = 0;
        auto cierra = [&] {
            // Nothing is printed for the empty mother the walk starts with, or for a mother with
            // no counts.
            if (machos + hembras + abortos == 0) return;
            // The list's columns and margin are saved so that the summary can use one wide column
            // and then hand the list back its own layout.
            const std::vector<PrnCol> columnas = prn.aCols;
            const double margen = prn.nMargen;
            // The row first: a page it starts is headed over the list's own columns.
            prn.ColLinea();
            prn.nMargen = 13;
            prn.SetCols({140});
            prn.ColPrintStr(TOTALPARTOSMADRE(int(partos.size()), machos, hembras, abortos));
            prn.nMargen = margen;
            std::vector<double> anchos;
            for (const PrnCol& c : columnas) anchos.push_back(c.nWidth / 10);
            prn.SetCols(anchos);
            prn.ColLinea();
            partos.clear();
            machos = hembras = abortos = 0;
            ++madres;
        };
        const bool completo = recorre([&] {
            if (area.getString(fMadre) != madre) {
                cierra();
                madre = area.getString(fMadre);
            }
            // Records that share a date make one lambing. Twins born on the same day count as 1
            // lambing and 2 lambs.
            partos.insert(area.getDate(fParto));
            // A record with no lambs (NCrias at or below 0) is an abortion. Otherwise a sex that
            // starts with 'M' is male, and anything else, blank included, is female.
            if (area.getNumber(fCrias) <= 0) ++abortos;
            else (area.getString(fSexo).starts_with('M') ? machos : hembras)++;
            // Lets LSTCORDEXT print the record's own line after it has been counted.
            accept();
        });
        if (!completo) return false;
        // The last mother is closed here, because no change of mother follows her.
        cierra();
        // madres counts only the mothers whose summary line was printed.
        if (madres == 0) prn.CancelPrint(reports::kSinOvejas);
        return true;
    };
    LSTCORDEXT(prn, cTitulo, aCab, area, conResumen, QStringLiteral("Normal"), *this);
}

// --- ewes to milking

TFrmLstMadresOrdeno::TFrmLstMadresOrdeno(QWidget* parent) : TFrmLstMadBase(parent)
{
    Comienza(QStringLiteral("Listado de madres a ordeño"));
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    std::tie(oBajaDesde, oBajaHasta) =
        AddDateRange(QStringLiteral("Desde la fecha de baja:"), QStringLiteral("Hasta la fecha de baja:"));
    oBajaDesde->setObjectName(QStringLiteral("oBajaDesde"));
    oBajaHasta->setObjectName(QStringLiteral("oBajaHasta"));
    oReposicion = siNo(AddCombo(QStringLiteral("Ignorar reposición:"), ASINO(), QStringLiteral("SN")), 0);
    oReposicion->setObjectName(QStringLiteral("oReposicion"));
    EndLayout();
}

bool TFrmLstMadresOrdeno::CriteriosOk()
{
    // All four dates are required, and the first blank one takes the focus.
    for (QLineEdit* edit : {oDesde, oHasta, oBajaDesde, oBajaHasta})
        if (kit::dateOf(edit).empty()) {
            ERROR(QStringLiteral("La fecha no puede quedar en blanco"));
            // The focus moves with the form's checks paused.
            kit::PauseChecks pause(checks());
            edit->setFocus();
            return false;
        }
    return true;
}

void TFrmLstMadresOrdeno::Cabecera(QStringList& lines)
{
    lines << QStringLiteral("Parto desde ") + DTOC2(kit::dateOf(oDesde)) + QStringLiteral("  hasta ") + DTOC2(kit::dateOf(oHasta))
          << QStringLiteral("Baja desde ") + DTOC2(kit::dateOf(oBajaDesde)) + QStringLiteral(" hasta ") + DTOC2(kit::dateOf(oBajaHasta));
}

bool TFrmLstMadresOrdeno::Calcula(ZtPrnSection&)
{
    aOvejas.clear();
    const xbase::Date bajaDesde = kit::dateOf(oBajaDesde), bajaHasta = kit::dateOf(oBajaHasta);
    NoticeRef aviso = AVISO(QStringLiteral("Obteniendo datos"));
    // The foster data of the period and of the loss dates is read once and shared by every
    // mother's test below.
    const TNodrizas nodrizas = GETAMAMANTA(*oDbfPartos, dDesde, dHasta, bajaDesde, bajaHasta);
    ARESTORE(aviso);
    // "No" keeps the replacement lambs out of the count; the count may end below 0.
    const TReglaDestete regla{.lApartaReposicion = oReposicion->currentIndex() == 1, .lCuentaNegativa = true};
    const bool ok = MadresDe([&](const QString& madre) {
        if (CAMADADESTETADA(*oDbfPartos, madre, dDesde, dHasta, bajaDesde, bajaHasta, nodrizas, regla)) aOvejas << madre;
    });
    if (!ok) return false;
    // By ear tag when they are shown, else by the number without its first digit.
    std::vector<std::pair<QString, QString>> orden;
    for (const QString& oveja : aOvejas)
        orden.emplace_back(kit::AppData().lShowCrotal() ? Identifica(oveja) : padTo(oveja, 10).mid(5), oveja);
    // Stable, so ewes with equal keys keep MadresDe's code order.
    std::stable_sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    aOvejas.clear();
    for (const auto& o : orden) aOvejas << o.second;
    return true;
}

// --- ewes not lambed

TFrmLstMadNoParidas::TFrmLstMadNoParidas(QWidget* parent) : TFrmLstMadBase(parent)
{
    Comienza(QStringLiteral("Listado de madres no paridas"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    oDbfTrata = AddTable(QStringLiteral("oDbfTrata"), QStringLiteral("tratamie.dat"), QStringLiteral("tratamie.ind"));
    oDbfProduc = AddTable(QStringLiteral("oDbfProduc"), QStringLiteral("produc.dat"), QStringLiteral("produc.ind"));
    oNoParen = AddEdit(QStringLiteral("Ovejas que no paren desde:"), 90);
    oNoParen->setObjectName(QStringLiteral("oNoParen"));
    oNacidas = AddEdit(QStringLiteral("Ovejas nacidas antes de:"), 90);
    oNacidas->setObjectName(QStringLiteral("oNacidas"));
    oAbortos = siNo(AddCombo(QStringLiteral("Tomar abortos como partos:"), ASINO(), QStringLiteral("SN")), 0);
    oAbortos->setObjectName(QStringLiteral("oAbortos"));
    oUltimo = siNo(AddCombo(QStringLiteral("Mostrar fecha de último parto:"), ASINO(), QStringLiteral("SN")), 1);
    oUltimo->setObjectName(QStringLiteral("oUltimo"));
    // Aceptar computes and shows the list: no print or spreadsheet buttons.
    lSoloVista = true;
    EndLayout();
    // Each date edit is validated by FechaExit when it is left.
    for (QLineEdit* edit : {oNoParen, oNacidas})
        checks().check(edit, [this, edit](QWidget*) { return FechaExit(edit); });
}

void TFrmLstMadNoParidas::FormInitialize()
{
    TFrmLstMadBase::FormInitialize();
    GETFECHA(oNoParen, oAceptar);
    GETFECHA(oNacidas, oAceptar);
    // The "not lambed since" date starts at today.
    oNoParen->setText(kit::dateToText(kit::today()));
}

bool TFrmLstMadNoParidas::CriteriosOk()
{
    // Shows the message when one is given, focuses the edit with the checks paused, and refuses
    // the criteria.
    auto refusa = [this](QLineEdit* edit, const QString& mensaje) {
        if (!mensaje.isEmpty()) ERROR(mensaje);
        kit::PauseChecks pause(checks());
        edit->setFocus();
        return false;
    };
    for (QLineEdit* edit : {oNoParen, oNacidas})
        if (!FechaExit(edit)) return refusa(edit, QString());
    const xbase::Date noParen = kit::dateOf(oNoParen), nacidas = kit::dateOf(oNacidas);
    if (noParen.empty()) return refusa(oNoParen, QStringLiteral("Ha de indicar la fecha desde la que no paren las ovejas"));
    // The birth date may be blank. When given, it must not fall after the not-lambed date.
    if (!nacidas.empty() && nacidas > noParen)
        return refusa(oNacidas, QStringLiteral("La fecha de nacimiento no puede ser posterior a la de parto"));
    return true;
}

void TFrmLstMadNoParidas::Cabecera(QStringList& lines)
{
    lines << QStringLiteral("Ovejas no paridas desde: ") + DTOC2(kit::dateOf(oNoParen));
    if (const xbase::Date nacidas = kit::dateOf(oNacidas); !nacidas.empty())
        lines << QStringLiteral("Ovejas nacidas antes de:  ") + DTOC2(nacidas);
}

bool TFrmLstMadNoParidas::Calcula(ZtPrnSection&)
{
    aOvejas.clear();
    aUltimos.clear();
    const xbase::Date desde = kit::dateOf(oNoParen);
    // Index 0 ("Sí") in both combos.
    const bool abortos = oAbortos->currentIndex() == 0;
    const bool ultimo = oUltimo->currentIndex() == 0;
    // A year old at least, on her birth or, in the auxiliary register, her entry.
    TFiltroHembras filtro;
    filtro.lFundir = true;
    filtro.nDiasEdadMinima = 365;
    filtro.dNacidasAntes = kit::dateOf(oNacidas);
    filtro.lEdadAuxiliar = true;
    ProgressRef scr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos"));
    // The females of the three registers, merged and filtered by age and birth date.
    for (const QString& oveja : HEMBRASPROPIAS({oDbfGenealo, oDbfAuxiliar, oDbfOtras}, filtro)) {
        scr->Avanza();
        if (scr->lCancelar()) {
            scr->Close();
            return false;
        }
        // Ewes for which TratBaja holds are skipped.
        if (TratBaja(*oDbfTrata, oveja)) continue;
        // A ewe that lambed on or after the date is dropped. With abortos set, an abortion counts
        // as a lambing.
        if (PARIDADESDE(*oDbfPartos, oDbfProduc, oveja, desde, abortos)) continue;
        aOvejas << oveja;
        // aUltimos is filled only when the date is shown, and then it runs beside aOvejas one to
        // one.
        if (ultimo) aUltimos.push_back(ULTIMOPARTO(*oDbfPartos, oDbfProduc, oveja));
    }
    scr->Close();
    return true;
}

void TFrmLstMadNoParidas::Listado(ZtPrnEngine& prn)
{
    // Without the date the base's plain six-to-a-line list is printed.
    if (oUltimo->currentIndex() != 0) {
        TFrmLstMadBase::Listado(prn);
        return;
    }
    if (aOvejas.isEmpty()) prn.CancelPrint(reports::kSinOvejas);
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab);
    // Three pairs of code and date columns.
    prn.SetCols({28, 26, 28, 26, 28, 26});
    reports::TCodigosPorLinea linea(prn, 3);
    for (qsizetype i = 0; i < aOvejas.size(); ++i) {
        const xbase::Date fecha = aUltimos[size_t(i)];
        // A ewe with no lambing found gets an empty date cell.
        linea.Imprime({Identifica(aOvejas[i]), kit::dateTextOrEmpty(fecha)});
    }
    prn.ColRaya();
    prn.PrintLinea(QStringLiteral("Total ") + QString::number(linea.Cuenta()) + QStringLiteral(" ovejas."));
    prn.ClosePrint();
}

// --- launchers

void MNULSTMADMADRES(QWidget* parent)
{
    // Each launcher shows its dialog by class name, with the register tags it reads.
    reports::MUESTRAREPORT<TFrmLstMadMadres>(QStringLiteral("TFrmLstMadMadres"), parent, false, {"PARTO"});
}
void MNULSTMADCORDERO(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstMadCordero>(QStringLiteral("TFrmLstMadCordero"), parent, false, {"PARTO"});
}
void MNULSTMADPARTOS(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstMadPartos>(QStringLiteral("TFrmLstMadPartos"), parent, false, {"PARTO"});
}
void MNULSTMADRESORDENO(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstMadresOrdeno>(QStringLiteral("TFrmLstMadresOrdeno"), parent, false, {"PARTO"});
}
void MNULSTMADNOPARIDAS(QWidget* parent)
{
    // Without these registers the not-lambed list is not opened at all.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("produc.dat")})) return;
    reports::MUESTRAREPORT<TFrmLstMadNoParidas>(QStringLiteral("TFrmLstMadNoParidas"), parent, false, {"PARTO", "TRAT", "OTRAS"});
}
