/*
 * Runs the replacement assignment over the lambing records of a date range and, optionally, of one
 * flock. A record that already has a definitive number is checked against the register found
 * through oIdFijo (Genealo or Bajas). A lambing without one gathers its registered lambs into
 * aCrias and its free lamb records into aPartos, then pairs them by sex. Every write goes through
 * Graba on the current partos record; changes collect in aLog and disagreements in aErr.
 * AceptarClick then shows counts, writes the log and prints the errors, and Indices must have run
 * before any record is handled.
 */
#include "checks/FrmNacProcReposicion.h"

#include "common/Cubriciones.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/LogFile.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/TempTags.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/Settings.h"
#include "printing/VelmorPrn.h"
#include "shell/MakeFiles.h"
#include "shell/Modos.h"
#include "xbase/error.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>

#include <algorithm>

using checks::Campo;
using checks::CubricionOk;
using checks::PaternidadOk;

namespace {

// Motivos value that Reponer2 writes and GetPartos2 reads: a record carrying it but no NumDef
// still counts as free for pairing.
const QString kReposicion = QStringLiteral("REPOSICION");
// The coverings' temporary order by the ewe's fixed identifier and date.
constexpr const char* kIdFijoMadre = "IdFijoMadre";

// Drops the first two characters of the trimmed code and pads the rest to 8, e.g. "AB123" gives
// "123" padded to 8; used as the seek key for mothers and as the hechos key.
QString IdFijo(const QString& codigo) { return padTo(codigo.trimmed().mid(2), 8); }

} // namespace

TFrmNacProcReposicion::TFrmNacProcReposicion(QWidget* parent)
    : checks::TFrmNacProc(parent, QStringLiteral("Reposición desde genealogías"))
{
    setObjectName(QStringLiteral("TFrmNacProcReposicion"));
    AbreTablas(true);
    AddGanaderia();
    AddDateRange(QStringLiteral("Paridera de fecha:"), QStringLiteral("Hasta la fecha:"));
    // Read into lOmitirPadre at the start of each run, not while it runs.
    oOmitirPadre = AddCheck(QStringLiteral("Omitir errores por falta de padre en partos"));
    oOmitirPadre->setObjectName(QStringLiteral("oOmitirPadre"));
    EndLayout();
}

void TFrmNacProcReposicion::FormInitialize()
{
    checks::TFrmNacProc::FormInitialize();
    // In debug mode the form is prefilled for testing, with a flock only on the server.
    if (kit::AppData().lDebug()) {
        oDesde->setText(QStringLiteral("01/01/10"));
        oHasta->setText(QStringLiteral("31/12/23"));
        if (shell::ESSERVER()) oGanaderia->setText(QStringLiteral("GT"));
        oOmitirPadre->setChecked(true);
    }
}

QString TFrmNacProcReposicion::Empresa() const { return shell::ESSERVER() ? cZolta : QString(); }

// Trace: 2 lambs gives index 1 of "SDTCQ", so "D"; zero or negative gives a blank; 6 gives an
// empty string, which TestConPartos takes as matching any type.
QString TFrmNacProcReposicion::TipoNac(int nCrias)
{
    if (nCrias <= 0) return QStringLiteral(" ");
    if (nCrias > 5) return QString();
    return QString(QStringLiteral("SDTCQ").at(nCrias - 1));
}

// Needs the covering table, a sire and a lambing date, else false; the lookup runs on the
// temporary kIdFijoMadre tag, so Indices must have built it first.
bool TFrmNacProcReposicion::EnParteCubricion(const QString& cPadre, const QString& cMadre, xbase::Date dParto)
{
    if (!oDbfCub || cPadre.trimmed().isEmpty() || dParto.empty()) return false;
    // The ewe's coverings under whatever flock code they were recorded: she may have been
    // covered in another flock, or her code changed flock since.
    return CUBRICIONVENTANA(oDbfCub->workArea(), kIdFijoMadre, GETTEXTO(IdFijo(cMadre)), dParto,
                            EligeCubricion::PrimeraDelPadre, cPadre, ComparaPadre::MismoAnimal)
        .lHay;
}

// Runs once per form, guarded by lIndice; oIdFijo and the covering tag are then reused by later
// runs.
void TFrmNacProcReposicion::Indices()
{
    oIdFijo = IndicesReposicion();
    if (oDbfCub) ADDTEMPTAG(*oDbfCub, QString::fromLatin1(kIdFijoMadre), QStringLiteral("SubStr( Madre, 3) + Dtos(Fecha)"));
    lIndice = true;
}

void TFrmNacProcReposicion::AceptarClick()
{
    // Leaves before any state is touched when the period is rejected.
    if (!PeriodoOk()) return;
    dIni_ = kit::textToDate(oDesde->text());
    dFin_ = kit::textToDate(oHasta->text());
    const QString cGan = Ganaderia();
    // Cleared so the summary, log and error list cover only this run.
    aErr.clear();
    aLog.clear();
    cLogFile.clear();
    lOmitirPadre = oOmitirPadre->isChecked();
    oScr = PROCESANDO(this, windowTitle(), QStringLiteral("Ordenando reposición"));
    try {
        if (!lIndice) Indices();
        oScr->Msg(QStringLiteral("Comprobando nacimientos"));
        TestNacimientos(cGan);
    } catch (const xbase::Error& e) {
        oScr->Close();
        oScr.reset();
        common::sayTableError(e);
        TerminaTrasError(e);
        return;
    }
    oScr->Close();
    oScr.reset();

    // Counts log rows of each kind; kinds without rows are left out of the summary.
    static const std::pair<const char*, const char*> kTipos[] = {{" ", "Reposiciones actualizadas:"},
                                                                  {"A", "Códigos de animal actualizados:"},
                                                                  {"P", "Códigos de padres actualizados:"},
                                                                  {"M", "Códigos de madres actualizados:"}};
    std::vector<std::pair<QString, QString>> resumen;
    for (const auto& [tipo, texto] : kTipos) {
        const auto n = std::count_if(aLog.begin(), aLog.end(), [&](const TLog& l) { return l.cTipo == QLatin1String(tipo); });
        if (n > 0) resumen.emplace_back(QString::fromUtf8(texto), QString::number(n));
    }
    // With no log rows at all, an error message is shown instead of the summary.
    if (resumen.empty()) ERROR(QStringLiteral("No se han actualizado datos de reposición"));
    else MSGARRAY(resumen, QStringLiteral("Resultado del proceso"), QStringLiteral("ZtInformacion"));

    SaveLog();
    if (!aErr.empty()) PrnErrores();
    // On the server the form stays open, focused on the start date, for another run.
    if (shell::ESSERVER()) Foco(oDesde);
    else close();
}

// Walks partos in Madre order, from the flock prefix when one is given; the break on the first
// mother outside the prefix relies on that order keeping the flock's records together.
void TFrmNacProcReposicion::TestNacimientos(const QString& cGan)
{
    kit::TDbfDataSet& p = *oDbfPartos;
    p.setOrder(QStringLiteral("Madre"));
    if (cGan.isEmpty()) p.goTop();
    else p.seek(kit::DbfKey(cGan), true);
    std::set<QString> hechos;
    while (!p.eof()) {
        if (!cGan.isEmpty() && !Campo(p, "Madre").startsWith(cGan)) break;
        oScr->Avanza();
        // Cancelling stops the walk, but the summary, log and errors of what was done still
        // follow.
        if (oScr->lCancelar()) break;
        const uint32_t recno = p.recNo();
        const xbase::Date fecha = p.getDate(QStringLiteral("FechaParto"));
        // A lambing handled as a whole is passed over, the lambs it numbered included.
        if (fecha.empty() || fecha < dIni_ || dFin_ < fecha ||
            hechos.count(IdFijo(Campo(p, "Madre")) + QString::fromLatin1(fecha.dtos())) > 0) {
            p.skip();
            continue;
        }
        // Both branches move partos and change its order, hence the reset to the saved record
        // afterwards.
        if (!Campo(p, "NumDef").isEmpty()) ConNumDef();
        else SinNumDef(hechos);
        // The steps read other orders and records: back to this one, then the next mother's.
        p.setOrder(QStringLiteral("Madre"));
        p.goTo(recno);
        p.skip();
    }
}

// Takes NumProv, mother and date from the current partos record, so callers must be positioned on
// the record at fault.
void TFrmNacProcReposicion::Error2(const QString& cCodigo, const QString& cTexto)
{
    const kit::TDbfDataSet& p = *oDbfPartos;
    aErr.push_back({Campo(p, "NumProv"), Campo(p, "Madre"), DTOC2(p.getDate(QStringLiteral("FechaParto"))), cCodigo, cTexto});
}

// Reads the current partos record too; old and new codes are padded to 10 for the log columns.
void TFrmNacProcReposicion::SetLog(const QString& cTipo, const QString& cAnterior, const QString& cNuevo)
{
    const kit::TDbfDataSet& p = *oDbfPartos;
    aLog.push_back({cTipo, Campo(p, "NumProv"), p.getDate(QStringLiteral("FechaParto")), Campo(p, "Madre"),
                    padTo(cAnterior, 10), padTo(cNuevo, 10)});
}

// On a lock failure an error row is added and nothing is written; callers then skip their log row.
bool TFrmNacProcReposicion::Graba(const std::function<void(kit::TDbfDataSet&)>& cambios)
{
    kit::TDbfDataSet& p = *oDbfPartos;
    if (!p.edit()) {
        Error2(Campo(p, "NumDef"), QStringLiteral("Registro bloqueado por otro usuario"));
        return false;
    }
    cambios(p);
    p.update();
    return true;
}

// Seeks the code in oDbf and leaves it positioned there, which ConNumDef then reads. It matches
// when the birth date equals the lambing date, the sex matches and the type letter agrees. With
// NCrias 0 the blank trims to "", so Tipo_Nac is compared with "".
bool TFrmNacProcReposicion::TestConPartos(const QString& cCodigo)
{
    const kit::TDbfDataSet& p = *oDbfPartos;
    oDbf->setOrder(QStringLiteral("Identific"));
    if (!oDbf->seek(kit::DbfKey(padTo(cCodigo, 10)))) return false;
    const QString tipo = TipoNac(int(p.getNumber(QStringLiteral("NCrias"))));
    return oDbf->getDate(QStringLiteral("Nacimiento")) == p.getDate(QStringLiteral("FechaParto")) &&
           Campo(*oDbf, "Sexo") == Campo(p, "Sexo") &&
           (tipo.isEmpty() || Campo(*oDbf, "Tipo_Nac") == tipo.trimmed());
}

// In IdNumDef order, records whose NumDef agrees from the third character are adjacent; the scan
// gathers those that follow the current record in that order.
void TFrmNacProcReposicion::NumDefDuplicado(const QString& cNumDef)
{
    kit::TDbfDataSet& p = *oDbfPartos;
    const uint32_t actual = p.recNo();
    const QString id = cNumDef.trimmed().mid(2);
    std::vector<uint32_t> otros;
    {
        kit::TDbfDataSet::SavedPosition keep(p);
        p.setOrder(QStringLiteral("IdNumDef"));
        p.goTo(actual);
        for (p.skip(); !p.eof() && Campo(p, "NumDef").mid(2) == id; p.skip()) otros.push_back(p.recNo());
    }
    // With no other record there is no error; otherwise the current record and each other one get
    // a row.
    if (otros.empty()) return;
    const QString texto = QStringLiteral("Número definifivo duplicado");
    Error2(cNumDef, texto);
    for (uint32_t r : otros) p.withRecord(r, [&] { Error2(Campo(p, "NumDef"), texto); });
}

void TFrmNacProcReposicion::ConNumDef()
{
    kit::TDbfDataSet& p = *oDbfPartos;
    const QString numDef = Campo(p, "NumDef");
    // oIdFijo->Seek both finds the animal and sets cFile and cCodigo, which the steps below read.
    if (!oIdFijo->Seek(numDef)) {
        Error2(numDef, QStringLiteral("Número definitivo no encontrado"));
        return;
    }
    // Runs before the Auxiliar check, so duplicates are reported even for numbers found there.
    NumDefDuplicado(numDef);
    if (oIdFijo->cFile == u"A") {
        Error2(numDef, QStringLiteral("Número definitivo en Auxiliar"));
        return;
    }
    const QString codigo = oIdFijo->cCodigo;
    // oDbf must point at the right register before TestConPartos seeks in it.
    oDbf = oIdFijo->cFile == u"G" ? oDbfGenealo : oDbfBajas;
    if (!TestConPartos(codigo)) {
        Error2(codigo, QStringLiteral("Distintos datos de reposición"));
        return;
    }
    const QString regPadre = Campo(*oDbf, "Padre");
    const QString padre = Campo(p, "Padre");
    const QString madre = Campo(p, "Madre");
    const xbase::Date fecha = p.getDate(QStringLiteral("FechaParto"));
    bool nuevoPadre = false;
    // Sire cases: nothing registered or the same; partos empty, where the register sire is taken
    // only when paternity, covering or a covering in the window confirms it; the same animal under
    // another code, where the register code replaces it; otherwise an error.
    if (regPadre.isEmpty() || padre == regPadre) {
        // Nothing in the register to give or to compare with.
    } else if (padre.isEmpty()) {
        nuevoPadre = PaternidadOk(Campo(*oDbf, "Paternidad")) || CubricionOk(Campo(*oDbf, "Cubricion")) ||
                     EnParteCubricion(regPadre, madre, fecha);
    } else if (IDFIJOIGUAL(padre, regPadre)) {
        nuevoPadre = true;
    } else {
        Error2(codigo, QStringLiteral("Padre ") + regPadre + QStringLiteral(" y en partos: ") + padre);
    }
    if (nuevoPadre && Graba([&](kit::TDbfDataSet& d) { d.putString(QStringLiteral("Padre"), regPadre); }))
        SetLog(QStringLiteral("P"), padre, regPadre);
    // The register code can differ from NumDef as text while naming the same animal, and the
    // register's form is then written back.
    if (codigo != numDef && Graba([&](kit::TDbfDataSet& d) { d.putString(QStringLiteral("NumDef"), codigo); }))
        SetLog(QStringLiteral("A"), numDef, codigo);
}

// Reads Genealo, then Bajas, in IdMadre order keyed by the mother's IdFijo and the date; each loop
// stops at the first other mother or birth date. Animals already used as some record's NumDef are
// skipped, which leaves partos in IdNumDef order.
void TFrmNacProcReposicion::GetCrias2(const QString& cMadre, xbase::Date dFecha)
{
    aCrias.clear();
    kit::TDbfDataSet& p = *oDbfPartos;
    const QString clave = IdFijo(cMadre) + QString::fromLatin1(dFecha.dtos());
    for (kit::TDbfDataSet* reg : {oDbfGenealo, oDbfBajas}) {
        reg->setOrder(QStringLiteral("IdMadre"));
        for (reg->seek(kit::DbfKey(clave)); !reg->eof(); reg->skip()) {
            if (!IDFIJOIGUAL(Campo(*reg, "Madre"), cMadre) || reg->getDate(QStringLiteral("Nacimiento")) != dFecha) break;
            const QString codigo = Campo(*reg, "Identific");
            // Already the definitive number of a lamb.
            p.setOrder(QStringLiteral("IdNumDef"));
            if (p.seek(kit::DbfKey(IdFijo(codigo)))) continue;
            aCrias.push_back({codigo, Campo(*reg, "Sexo"), reg->getDate(QStringLiteral("FRNac")), Campo(*reg, "Padre"),
                              Campo(*reg, "Madre"), reg->recNo(), Campo(*reg, "Paternidad")});
        }
    }
}

// Keeps the records of the same mother and date with at least one lamb that are free: no leaving
// date, or no NumDef with Motivos REPOSICION. The stable sort by NumProv makes pairing follow the
// provisional numbers.
void TFrmNacProcReposicion::GetPartos2(const QString& cMadre, xbase::Date dFecha)
{
    aPartos.clear();
    kit::TDbfDataSet& p = *oDbfPartos;
    p.setOrder(QStringLiteral("IdFijoMadre"));
    for (p.seek(kit::DbfKey(IdFijo(cMadre))); !p.eof() && IDFIJOIGUAL(Campo(p, "Madre"), cMadre); p.skip()) {
        if (p.getDate(QStringLiteral("FechaParto")) != dFecha || p.getNumber(QStringLiteral("NCrias")) <= 0) continue;
        const bool libre = p.getDate(QStringLiteral("FechaBaja")).empty() ||
                           (Campo(p, "NumDef").isEmpty() && Campo(p, "Motivos") == kReposicion);
        if (libre) aPartos.push_back({Campo(p, "Sexo"), Campo(p, "Padre"), p.recNo(), Campo(p, "NumProv")});
    }
    std::stable_sort(aPartos.begin(), aPartos.end(),
                     [](const TParto& a, const TParto& b) { return a.cNumProv < b.cNumProv; });
}

// Erasing shifts every later index in both lists, so callers find the next pair again by record
// number.
void TFrmNacProcReposicion::DelCriaParto(size_t nCria, size_t nParto)
{
    aCrias.erase(aCrias.begin() + std::ptrdiff_t(nCria));
    aPartos.erase(aPartos.begin() + std::ptrdiff_t(nParto));
}

void TFrmNacProcReposicion::Reponer2(size_t nCria, size_t nParto)
{
    // Copied before DelCriaParto erases them; the pair leaves both lists even when an error stops
    // the write below.
    const TCria cria = aCrias[nCria];
    const TParto parto = aPartos[nParto];
    DelCriaParto(nCria, nParto);
    kit::TDbfDataSet& p = *oDbfPartos;
    p.goTo(parto.nRecno);
    const QString padre = parto.cPadre;
    // An insemination's sire is certain: a lamb recorded with another one is the user's to judge.
    // A lamb without sire is another sire unless the box says to leave that out.
    const bool otroPadre = padre.isEmpty() ? !lOmitirPadre : !IDFIJOIGUAL(padre, cria.cPadre);
    if ((cria.cPadre.startsWith(QStringLiteral("IA")) || cria.cPadre.startsWith(QStringLiteral("IC"))) && otroPadre) {
        Error2(cria.cCodigo, QStringLiteral("Distinto padre: ") + cria.cPadre + QStringLiteral(" en partos: ") + padre);
        return;
    }
    const xbase::Date fecha = p.getDate(QStringLiteral("FechaParto"));
    const QString madre = Campo(p, "Madre");
    QString confirmado;
    // confirmado stays empty unless paternity or a covering backs the registered sire.
    if (PaternidadOk(cria.cPaternidad) || EnParteCubricion(cria.cPadre, madre, fecha)) confirmado = cria.cPadre;
    // A sire in partos is replaced only by a different confirmed one: with confirmado empty,
    // startsWith("") is true, so "X1" is kept.
    const bool cambiaPadre = !padre.isEmpty() && !padre.startsWith(confirmado);
    const bool ok = Graba([&](kit::TDbfDataSet& d) {
        d.putString(QStringLiteral("NumDef"), cria.cCodigo);
        d.putDate(QStringLiteral("FechaBaja"), cria.dFRNac);
        // An empty partos sire always takes confirmado, even when that is empty.
        if (padre.isEmpty() || cambiaPadre) d.putString(QStringLiteral("Padre"), confirmado);
        if (!cria.cSexo.isEmpty() && cria.cSexo != parto.cSexo) d.putString(QStringLiteral("Sexo"), cria.cSexo);
        d.putString(QStringLiteral("Motivos"), kReposicion);
        d.putString(QStringLiteral("EstadoIgp"), QStringLiteral("B"));
    });
    if (!ok) return;
    SetLog(QStringLiteral(" "), QString(), cria.cCodigo);
    if (cambiaPadre) SetLog(QStringLiteral("P"), padre, confirmado);
}

// Marks the lambing in hechos first, so its other records are skipped by TestNacimientos even when
// nothing is paired. Males are paired first, then females, then what remains by position. A record
// that has got no number meanwhile gets a "more than one" error when lambs outnumber records.
void TFrmNacProcReposicion::SinNumDef(std::set<QString>& hechos)
{
    kit::TDbfDataSet& p = *oDbfPartos;
    const uint32_t actual = p.recNo();
    const QString madre = Campo(p, "Madre");
    const xbase::Date fecha = p.getDate(QStringLiteral("FechaParto"));
    hechos.insert(IdFijo(madre) + QString::fromLatin1(fecha.dtos()));
    GetCrias2(madre, fecha);
    if (aCrias.empty()) return;
    GetPartos2(madre, fecha);
    if (aPartos.empty()) return;
    auto masUna = [&] {
        aErr.push_back({QString(), madre, DTOC2(fecha), QString(), QStringLiteral("Más de una cría en reposición")});
    };
    auto indices = [](const auto& filas, const QString& sexo) {
        std::vector<size_t> out;
        for (size_t i = 0; i < filas.size(); ++i)
            if (filas[i].cSexo == sexo) out.push_back(i);
        return out;
    };
    // Pairs the rows of one sex in order; the lists shrink as they are paired.
    auto empareja = [&](const QString& sexo) {
        const std::vector<size_t> crias = indices(aCrias, sexo);
        const std::vector<size_t> partos = indices(aPartos, sexo);
        std::vector<std::pair<uint32_t, uint32_t>> pares;
        for (size_t i = 0; i < crias.size(); ++i) pares.emplace_back(aCrias[crias[i]].nRecno, aPartos[partos[i]].nRecno);
        for (const auto& [cria, parto] : pares) {
            // Lambs come from two tables whose record numbers can coincide, hence the sex as well.
            const auto c = std::find_if(aCrias.begin(), aCrias.end(), [&](const TCria& x) { return x.nRecno == cria && x.cSexo == sexo; });
            const auto q = std::find_if(aPartos.begin(), aPartos.end(), [&](const TParto& x) { return x.nRecno == parto; });
            Reponer2(size_t(c - aCrias.begin()), size_t(q - aPartos.begin()));
        }
    };
    const QString macho = QStringLiteral("M");
    const size_t crias = indices(aCrias, macho).size();
    const size_t partos = indices(aPartos, macho).size();
    // Males are paired only when every male lamb has a male record.
    if (crias > 0 && crias <= partos) {
        empareja(macho);
    } else if (crias > 0) {
        // A single ram for a single lamb recorded as a ewe lamb: the lamb's sex was wrong.
        if (crias == 1 && partos == 0 && aCrias.size() == 1 && aPartos.size() == 1) {
            Reponer2(0, 0);
        } else {
            // Any other male surplus stops the whole lambing with one error.
            p.goTo(actual);
            masUna();
            return;
        }
    }
    const QString hembra = QStringLiteral("H");
    const size_t criasH = indices(aCrias, hembra).size();
    if (criasH > 0 && criasH <= indices(aPartos, hembra).size()) empareja(hembra);
    if (aCrias.empty()) return;
    if (aCrias.size() <= aPartos.size()) {
        // Runs from the end, so erasing index i leaves the lower indices valid.
        for (size_t i = aCrias.size(); i-- > 0;) Reponer2(i, i);
    } else {
        // Repositioned because the NumDef test reads the record the walk started from, which may
        // have just been numbered.
        p.goTo(actual);
        if (Campo(p, "NumDef").isEmpty()) masUna();
    }
}

// Writes one line per log row under a header, in a file named "RDG_" plus a time stamp; cLogFile
// keeps what GRABALOG returns.
void TFrmNacProcReposicion::SaveLog()
{
    if (aLog.empty()) return;
    QStringList lineas{QStringLiteral("NumProv  Fecha     Madre       Descripción")};
    for (const TLog& l : aLog) {
        QString texto;
        if (l.cTipo == u" ") texto = QStringLiteral("Asignado Nº definitivo ") + l.cNuevo;
        else if (l.cTipo == u"A") texto = QStringLiteral("Animal cambiado de ") + l.cAnterior + QStringLiteral(" a ") + l.cNuevo;
        else if (l.cTipo == u"P") texto = QStringLiteral("Padre cambiado de ") + l.cAnterior + QStringLiteral(" a ") + l.cNuevo;
        else texto = QStringLiteral("Madre cambiada a ") + l.cNuevo;
        lineas << padTo(l.cNumProv, 6) + QStringLiteral("   ") + DTOC2(l.dFecha) + QStringLiteral("  ") + padTo(l.cMadre, 10) +
                      QStringLiteral("  ") + texto;
    }
    cLogFile = GRABALOG(QStringLiteral("RDG_") + SELLOLOG(QDateTime::currentDateTime(), QStringLiteral("_")) +
                            QStringLiteral(".Log"),
                        lineas, false);
}

// With the print and Excel buttons enabled the user picks Mostrar (1), Imprimir (2) or Excel (3);
// Salir or any other answer prints nothing. Without them the list is shown directly.
void TFrmNacProcReposicion::PrnErrores()
{
    if (shell::BOTONESPRNEXCEL()) {
        switch (MSGDEFNUM(QStringLiteral("Errores en Reposición desde Genealogías"), QString(),
                          {QStringLiteral("&Mostrar"), QStringLiteral("&Imprimir"), QStringLiteral("&Excel"),
                           QStringLiteral("&Salir")})) {
        case 1: Imprimir(false); break;
        case 2: Imprimir(true); break;
        case 3: Imprimir(FILENAMEPRNXML(windowTitle())); break;
        default: break;
        }
        return;
    }
    Imprimir(false);
}

// One row per error, in five columns of widths 14, 25, 14, 25 and 95.
void TFrmNacProcReposicion::Listado(ZtPrnEngine& prn)
{
    prn.nMargen = 0;
    prn.AbrePrint(cTitulo, {},
                  reports::SubCabecera({QStringLiteral("Cordero"), QStringLiteral("Madre"), QStringLiteral("F.Nacim."),
                                        QStringLiteral("Id. Rep."), QStringLiteral("Error")}));
    prn.SetCols({14, 25, 14, 25, 95});
    for (const TErr& e : aErr) {
        prn.ColLinea();
        prn.ColPrint({e.cNumProv, e.cMadre, e.cFecha, e.cCodigo, e.cTexto});
    }
    prn.ClosePrint();
}

// Creates any missing table first; the form deletes itself on close and runs modally.
void MNUNACPROCREPOSICION(QWidget* owner)
{
    if (!shell::makeMissingTables({"PARTO", "GENEALO", "AUXILIAR", "BAJAS", "CUB"})) return;
    auto* form = checks::NUEVOFORM<TFrmNacProcReposicion>(owner);
    if (!form) return;
    form->setAttribute(Qt::WA_DeleteOnClose);
    kit::execModal(*form);
}
