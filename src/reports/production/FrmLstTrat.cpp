/*
 * Lists treatments, filtered by flock (in server mode), animal range, date range, one or several
 * treatment texts, Maedi presence and holding (CEA), in one of four orders. CriteriosOk must run
 * before Calcula, because it fixes abTrat, which TratamientoOk, Compacto and ConSexo read. Calcula
 * builds temporary orders, then walks the treatments from a start key with a stop test (bWhile)
 * and a per-record filter (bFor). It reads each animal's data once, through the aAnimales cache in
 * LeeAnimal, and adds rows to aFilas. The Crotal Junta order collects the rows first and then
 * sorts them by ear tag. Listado prints either six codes per line or columns chosen by ConSexo and
 * the Detallado option.
 */
#include "reports/production/FrmLstTrat.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/TablaPorCodigo.h"
#include "common/MsgBox.h"
#include "common/TempTags.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/Form.h"
#include "kit/MessageService.h"
#include "kit/Settings.h"
#include "shell/Modos.h"
#include "shell/ServerSets.h"
#include "shell/ShellUtils.h"
#include "shell/TablasTxt.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

#include <algorithm>

namespace {

// Always the last entry of the treatment combo; Varios recognises it by position.
const QString kVarios = QStringLiteral("Varios tratamientos");
// Any chosen treatment starting with this text matches any stored treatment starting with it;
// other treatments must match exactly.
const QString kMuert = QStringLiteral("MUERT");

// The treatment field holds 20 characters: a longer table text is stored cut.
constexpr int kTratamien = 20;

// For example, " Vacuna oral " gives "VACUNA ORAL". Longer texts are cut to 20 characters to match
// what the field stores.
QString capitales(const QString& texto) { return texto.trimmed().left(kTratamien).trimmed().toUpper(); }

// The code from its sixth character: the association's ear-tag number.
QString crotalZolta(const QString& codigo) { return codigo.mid(5); }

} // namespace

// Treatments whose listing gets a sex column (see ConSexo).
const QStringList TFrmLstTrat::aTxtSexo{QStringLiteral("BAJA"),    QStringLiteral("DESPARASITADA"),    QStringLiteral("VACUNADA"),
                                        QStringLiteral("DESP+BASQUILLA+O"), QStringLiteral("LECTURA"), QStringLiteral("MUERTE")};

TFrmLstTrat::TFrmLstTrat(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Listado de tratamientos"));
    lFechasHoy = false;
    ReportDialog::CreateForm(true);
    oDbfTrat = AddTable(QStringLiteral("oDbfTrat"), QStringLiteral("tratamie.dat"), QStringLiteral("tratamie.ind"));
    // Only for their columns (ear tag, maedi): left blank without them.
    oDbfSanas = AddTableOpcional(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    oDbfMaedi = AddTableOpcional(QStringLiteral("oDbfMaedi"), QStringLiteral("maedi.dat"), QStringLiteral("maedi.ind"));
    RegistrosServidor({QStringLiteral("MAEDI")});
    AddFlockBand();
    oDesdeOveja = AddCodigo(QStringLiteral("Desde la oveja:"), QStringLiteral("oDesdeOveja"));
    oHastaOveja = AddCodigo(QStringLiteral("Hasta la oveja:"), QStringLiteral("oHastaOveja"));
    AddDateRange(QStringLiteral("Tratamiento desde:"), QStringLiteral("Hasta:"));
    const QStringList textos = CARGATABLAS();
    // Each table text is paired with a mark; VariosTrat sets marks to "S", and Elegidos reads
    // them.
    for (const QString& t : textos) aTrat.emplace_back(t, QStringLiteral(" "));
    // A blank first entry (no filter), the table texts, then kVarios last.
    oTratamiento = AddCombo(QStringLiteral("Tratamiento:"), QStringList{QString()} + textos + QStringList{kVarios}, QString(), 180);
    oTratamiento->setObjectName(QStringLiteral("oTratamiento"));
    // Index 0 means no filter, 1 only animals with Maedi, 2 only those without.
    oMaedi = AddCombo(QStringLiteral("Filtrar Maedi:"), {QString(), QStringLiteral("Si"), QStringLiteral("No")}, QStringLiteral(" SN"), 60);
    oMaedi->setObjectName(QStringLiteral("oMaedi"));
    oTipo = AddCombo(QStringLiteral("Mostrar listado:"), {QStringLiteral("Resumido"), QStringLiteral("Detallado")}, QStringLiteral("RD"));
    oTipo->setObjectName(QStringLiteral("oTipo"));
    oCea = AddCombo(QStringLiteral("Sólo con CEA:"), {}, QString(), 150);
    oCea->setObjectName(QStringLiteral("oCea"));
    oNombreCea = new QLabel(oCea->parentWidget());
    oNombreCea->setObjectName(QStringLiteral("oNombreCea"));
    oNombreCea->setGeometry(oCea->x() + oCea->width() + 8, oCea->y() + 3, 220, 16);
    oOrden = AddCombo(QStringLiteral("Ordenar por:"),
                      {QStringLiteral("Oveja"), QStringLiteral("Tratamiento"), QStringLiteral("Crotal Zolta"), QStringLiteral("Crotal Junta")},
                      QStringLiteral("OTC"));
    oOrden->setObjectName(QStringLiteral("oOrden"));
    oOrden->setCurrentIndex(PorTratamiento);
    oSep = AddCombo(QStringLiteral("Separar ovejas:"), {QStringLiteral("Si"), QStringLiteral("No")}, QStringLiteral("SN"), 60);
    oSep->setObjectName(QStringLiteral("oSep"));
    oSep->setCurrentIndex(1);
    // The label of the combo just added, so it can be shown and hidden together with the combo.
    oLabelSep = aLabels.back();
    EndLayout();
    // Leaving the flock with a new one fills the holdings with the flock's.
    checks().check(oGanaderia, [this](QWidget* next) {
        const bool ok = GanaderiaExit(next);
        ShowCea();
        return ok;
    });
    // The separation choice applies only when the order is not by treatment; Listado ignores it in
    // that case.
    auto ordenChange = [this] {
        const bool separa = oOrden->currentIndex() != PorTratamiento;
        oLabelSep->setVisible(separa);
        oSep->setVisible(separa);
    };
    ordenChange();
    connect(oOrden, &QComboBox::currentIndexChanged, this, ordenChange);
    connect(oTratamiento, &QComboBox::activated, this, [this] {
        // Choosing "Varios" opens the selection dialog; if it is cancelled or nothing is marked,
        // the combo goes back to the blank entry.
        if (Varios() && !VariosTrat()) oTratamiento->setCurrentIndex(0);
    });
    connect(oCea, &QComboBox::currentIndexChanged, this, [this] {
        const QString cea = oCea->currentText().trimmed();
        const QString sigla = shell::ESSERVER() ? cGanaderia() : kit::AppData().cSigla();
        QString nombre;
        if (!cea.isEmpty() && openArea(oDbfCeas)) {
            TDbfLookup look(*oDbfCeas);
            // The holding's name is found by the flock padded to two characters followed by the
            // holding code; in local mode the application's own flock is used.
            if (look.find("Sigla", "Sigla", padTo(sigla, 2) + cea, 16)) nombre = look.text("Nombre");
        }
        oNombreCea->setText(nombre);
    });
}

void TFrmLstTrat::FormInitialize()
{
    ReportDialog::FormInitialize();
    if (shell::ESSERVER()) {
        // The holdings' names of every flock are the association's.
        if (QFile::exists(shell::serverFile(QStringLiteral("Ceas.dat")))) {
            try {
                oDbfCeas = shell::NEWDATASETSERVER(this, LOADCNFPRG(QStringLiteral("PathZolta"), QStringLiteral("Insemina")),
                                                   QStringLiteral("Ceas.dat"), QStringLiteral("Ceas.ind"));
            } catch (const std::exception&) {
                // Without the names the list still filters.
                oDbfCeas = nullptr;
            }
        }
    } else {
        oDbfCeas = openTable(this, QStringLiteral("Ceas.dat"), QStringLiteral("Ceas.ind"));
    }
    if (oDbfCeas) oDbfCeas->setObjectName(QStringLiteral("oDbfCeas"));
    ShowCea();
}

bool TFrmLstTrat::VariosTrat()
{
    // Returns true only when the dialog ends with 1 and at least one treatment is marked "S".
    TFrmLstTratSelect seleccion(aTrat, this);
    if (kit::execModal(seleccion) != 1) return false;
    return std::any_of(aTrat.begin(), aTrat.end(), [](const auto& r) { return r.second == u"S"; });
}

// Tries the active flocks, then the flocks that left, both found by object name. The whole table
// is scanned, and the last record whose first two SIGLA characters match wins. With no match, the
// result is a single blank entry.
QStringList TFrmLstTrat::CeasGanaderia(const QString& flock)
{
    auto* gan = findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanaderia"));
    auto* baja = findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanBaja"));
    const std::string sigla = GETTEXTO(padTo(flock, 2));
    for (kit::TDbfDataSet* ds : {gan, baja}) {
        xbase::WorkArea* a = openArea(ds);
        if (!a) continue;
        TDbfLookup look(*a);
        const int fSigla = a->fieldIndexOrThrow("SIGLA");
        // The flock tables are short; of a flock that left, its last record holds.
        std::optional<QStringList> ceas;
        a->setOrder(0);
        for (a->goTop(); !a->eof(); a->skip())
            if (a->getString(fSigla).substr(0, 2) == sigla) ceas = shell::GETCODEXPLOT(*a);
        if (ceas) return *ceas;
    }
    return {QString()};
}

void TFrmLstTrat::ShowCea()
{
    const QString flock = shell::ESSERVER() ? cGanaderia() : QString();
    // Refills only when the flock differs from the one last filled, so the user's choice survives
    // repeated calls.
    if (flock == cGanCea) return;
    cGanCea = flock;
    QStringList ceas;
    bool activa = false;
    if (!shell::ESSERVER()) {
        ceas = QStringList{QString()} + kit::AppData().aCeas();
        // Locally, the list is a blank plus the application's holdings, and it is enabled only
        // when more than one holding is non-blank. On a server with no flock, the list stays empty
        // and disabled.
        activa = std::count_if(ceas.begin(), ceas.end(), [](const QString& c) { return !c.trimmed().isEmpty(); }) > 1;
    } else if (!flock.isEmpty()) {
        ceas = CeasGanaderia(flock);
        activa = true;
    }
    oCea->clear();
    for (const QString& c : ceas) oCea->addItem(c.trimmed());
    oCea->setEnabled(activa);
}

bool TFrmLstTrat::Varios() const { return oTratamiento->currentIndex() == oTratamiento->count() - 1; }

// An empty result means no treatment filter.
QStringList TFrmLstTrat::Elegidos() const
{
    QStringList elegidos;
    if (Varios()) {
        for (const auto& [texto, marca] : aTrat)
            if (marca == u"S") elegidos << capitales(texto);
    } else if (const QString t = capitales(oTratamiento->currentText()); !t.isEmpty()) {
        elegidos << t;
    }
    return elegidos;
}

bool TFrmLstTrat::TratamientoOk(const QString& texto) const
{
    if (abTrat.isEmpty()) return true;
    const QString t = capitales(texto);
    for (const QString& e : abTrat)
        if (e.startsWith(kMuert) ? t.startsWith(kMuert) : t == e) return true;
    return false;
}

bool TFrmLstTrat::Compacto() const
{
    // A single day, a single treatment not picked through Varios, and the summary type give the
    // compact codes-only listing.
    return !dDesde.empty() && dDesde == dHasta && !Varios() && abTrat.size() == 1 && oTipo->currentIndex() == 0;
}

bool TFrmLstTrat::ConSexo() const
{
    if (Compacto()) return false;
    return std::any_of(abTrat.begin(), abTrat.end(),
                       [](const QString& e) { return aTxtSexo.contains(e) || e.startsWith(kMuert); });
}

bool TFrmLstTrat::CriteriosOk()
{
    ShowCea();
    abTrat = Elegidos();
    return true;
}

void TFrmLstTrat::Cabecera(QStringList& lines)
{
    if (const int maedi = oMaedi->currentIndex(); maedi > 0)
        lines << QStringLiteral("Sólo ") + (maedi == 1 ? QStringLiteral("con") : QStringLiteral("sin")) + QStringLiteral(" Maedi");
    CABLST(1, lines, dDesde, dHasta);
    if (Varios()) lines << QStringLiteral("Con varios tratamientos");
    else if (const QString t = oTratamiento->currentText().trimmed(); !t.isEmpty())
        CABLST(7, lines, t, t, QStringLiteral("tratamiento"));
    if (const QString cea = oCea->currentText().trimmed(); !cea.isEmpty()) lines << QStringLiteral("Sólo con CEA: ") + cea;
    CABLST(4, lines, oDesdeOveja->text().trimmed(), oHastaOveja->text().trimmed(), QStringLiteral("oveja"));
}

void TFrmLstTrat::MakeIndTmp()
{
    if (!oBusca) oBusca.emplace(registrosDe(this), kit::AppData().lCruce());
    // Built once per dialog; a table written since is indexed again.
    oBusca->TagsMismoAnimal({Registro::Genealo, Registro::Auxiliar, Registro::Bajas}, QStringLiteral("IdUnico"));
    // The sanitary register is also ordered by code without its flock, for CrotalDe's last lookup.
    if (openArea(oDbfSanas)) ADDTEMPTAG(*oDbfSanas, QStringLiteral("IdUnico"), QStringLiteral("SubStr( Identific, 3)"));
}

TFrmLstTrat::Animal& TFrmLstTrat::LeeAnimal(const QString& codigo)
{
    // Each code is read once per run; Calcula clears the cache first.
    auto it = aAnimales.find(codigo);
    if (it != aAnimales.end()) return it->second;
    Animal a;
    TBuscaRegistro& b = *oBusca;
    auto conMaedi = [&] {
        // During Calcula the preloaded Maedi table answers; otherwise the Maedi register is sought
        // by the padded code as a key prefix.
        if (oMaediLeido_) return !oMaediLeido_->de(codigo).empty();
        xbase::WorkArea* m = openArea(oDbfMaedi);
        if (!m) return false;
        TDbfLookup look(*m);
        const std::string clave = GETTEXTO(padTo(codigo, 10));
        m->setOrder("Identific");
        m->seek(clave, true);
        return !m->eof() && m->currentKey().compare(0, clave.size(), clave) == 0;
    };
    auto sexoDe = [&](Registro r) -> QChar {
        // Auxiliary animals are always females, as are culled ones with neither sex nor birth
        // type. Otherwise the first letter of Sexo is used, or a null character when it is empty.
        if (r == Registro::Auxiliar) return u'H';
        const QString s = b.text(r, "Sexo");
        if (r == Registro::Bajas && s.isEmpty() && b.text(r, "Tipo_nac").isEmpty()) return u'H';
        return s.isEmpty() ? QChar() : s.at(0);
    };
    // The first register holding the code, in the order genealogy, auxiliary, culled, other.
    const Registro r = b.Busca(codigo, {Registro::Genealo, Registro::Auxiliar, Registro::Bajas, Registro::Otras});
    if (r == Registro::Otras) {
        a.lMaedi = !b.text(r, "Maedi").isEmpty();
        a.cSexo = sexoDe(r);
        a.cBolo = b.text(r, "Bolo");
        a.cSanaOtras = b.text(r, "CodSana");
    } else if (r != Registro::Ninguno) {
        a.lMaedi = conMaedi();
        a.cSexo = sexoDe(r);
        a.cCea = b.text(r, "Cea");
        a.lConCea = true;
        a.cBolo = b.text(r, "Bolo");
    }
    // Not found, or found only among the others: the same animal under another flock's prefix
    // fills the holding, and the sex and bolus if they are still missing.
    if (r == Registro::Ninguno || r == Registro::Otras) {
        // The same animal under another flock's prefix.
        if (const Registro m = b.BuscaMismoAnimal(codigo, {Registro::Genealo, Registro::Auxiliar, Registro::Bajas});
            m != Registro::Ninguno) {
            if (a.cSexo.isNull()) a.cSexo = sexoDe(m);
            a.cCea = b.text(m, "Cea");
            a.lConCea = true;
            if (a.cBolo.isEmpty()) a.cBolo = b.text(m, "Bolo");
        }
    }
    return aAnimales.emplace(codigo, a).first->second;
}

const QString& TFrmLstTrat::CrotalDe(const QString& codigo, Animal& a)
{
    // Cached once it has been tried, even when no tag was found.
    if (a.lCrotal) return a.cCrotal;
    a.lCrotal = true;
    a.cCrotal = SEEKSAYCROTAL(oDbfSanas, codigo);
    if (a.cCrotal.isEmpty() && !a.cSanaOtras.isEmpty()) a.cCrotal = CROTALOTRAS(a.cSanaOtras);
    // Last try: the sanitary register by the code without its flock, with spaces removed from the
    // tag.
    if (a.cCrotal.isEmpty() && openArea(oDbfSanas) && codigo.size() > 2) {
        TDbfLookup look(*oDbfSanas);
        if (look.find("IdUnico", "Identific", codigo.mid(2), 8)) a.cCrotal = look.text("CodSana").remove(u' ');
    }
    return a.cCrotal;
}

bool TFrmLstTrat::Calcula(ZtPrnSection&)
{
    aFilas.clear();
    aAnimales.clear();
    MakeIndTmp();
    // Each animal's Maedi tests from the table read once, not sought animal by animal.
    if (xbase::WorkArea* m = openArea(oDbfMaedi))
        oMaediLeido_ = std::make_shared<const TablaPorCodigo>(*m, "Identific", std::vector<const char*>{"Identific"});
    // Releases the preloaded table on every return, so LeeAnimal outside Calcula seeks the
    // register instead.
    const auto suelta = qScopeGuard([this] { oMaediLeido_.reset(); });
    const int orden = oOrden->currentIndex();
    const QString aviso = QStringLiteral("Ordenando tratamientos");
    // Crotal Zolta orders by the ear-tag number and then date. Tratamiento and Crotal Junta order
    // by date and then ear-tag number. Oveja uses the existing Identific order.
    if (orden == PorCrotalZolta)
        ADDTEMPTAG(*oDbfTrat, QStringLiteral("IdentCrotal"), QStringLiteral("substr(Ident, 6)+Dtos(Fecha)"), QStringLiteral("~velmor"), aviso);
    else if (orden != PorOveja)
        ADDTEMPTAG(*oDbfTrat, QStringLiteral("Fecha"), QStringLiteral("Dtos(Fecha)+substr(Ident, 6)"), QStringLiteral("~velmor"), aviso);
    else
        oDbfTrat->setOrder(QStringLiteral("Identific"));
    xbase::WorkArea& area = oDbfTrat->workArea();
    const int fIdent = area.fieldIndexOrThrow("Ident"), fFecha = area.fieldIndexOrThrow("Fecha"),
              fTrat = area.fieldIndexOrThrow("Tratamien");
    const QString desde = oDesdeOveja->text().trimmed(), hasta = oHastaOveja->text().trimmed();
    const QString flock = shell::ESSERVER() ? cGanaderia() : QString();
    const std::string prefijo = GETTEXTO(flock);
    const int maedi = oMaedi->currentIndex();
    const QString cea = oCea->currentText().trimmed();
    // The range compares what the order sorts on: the code, or its ear-tag number.
    auto clave = [orden](const QString& c) { return orden == PorCrotalZolta ? crotalZolta(c) : c; };
    auto ident = [&] { return SETTEXTO(area.getString(fIdent)).trimmed(); };

    reports::Seleccion sel;
    std::string inicio;
    if (orden == PorOveja) {
        // By animal, the walk starts at the padded start code plus the start date, or at the flock
        // prefix when no start code is given.
        inicio = desde.isEmpty() ? prefijo : GETTEXTO(padTo(desde, 10)) + (dDesde.empty() ? std::string() : dDesde.dtos());
        // Stops once the code leaves the flock prefix or passes the end animal.
        sel.bWhile = [&, hastaClave = hasta] {
            const std::string id = area.getString(fIdent);
            if (!prefijo.empty() && id.compare(0, prefijo.size(), prefijo) != 0) return false;
            return hastaClave.isEmpty() || ident() <= hastaClave;
        };
    } else if (orden == PorCrotalZolta) {
        inicio = desde.isEmpty() ? std::string() : GETTEXTO(padTo(crotalZolta(desde), 5)) + (dDesde.empty() ? std::string() : dDesde.dtos());
        sel.bWhile = [&, hastaClave = crotalZolta(hasta)] { return hasta.isEmpty() || crotalZolta(ident()) <= hastaClave; };
    } else {
        inicio = ClaveDesde(dDesde);
        // By date, the walk stops after the end date; without one it runs to the end of the table.
        if (!dHasta.empty()) sel.bWhile = [&area, fFecha, h = dHasta] { return area.getDate(fFecha) <= h; };
    }
    // The start key and stop test only bound the walk, so every record is checked again here. The
    // animal is read only when a Maedi or CEA filter needs it.
    sel.bFor = [&] {
        if (!prefijo.empty() && area.getString(fIdent).compare(0, prefijo.size(), prefijo) != 0) return false;
        if (!EnFechas(area.getDate(fFecha))) return false;
        const QString codigo = ident();
        if ((!desde.isEmpty() && clave(codigo) < clave(desde)) || (!hasta.isEmpty() && clave(codigo) > clave(hasta))) return false;
        if (!TratamientoOk(SETTEXTO(area.getString(fTrat)))) return false;
        if (maedi == 0 && cea.isEmpty()) return true;
        const Animal& a = LeeAnimal(codigo);
        if (maedi > 0 && a.lMaedi != (maedi == 1)) return false;
        // Animals found in no register have no holding, so a CEA filter drops them; the holding
        // matches by prefix.
        return cea.isEmpty() || (a.lConCea && a.cCea.startsWith(cea));
    };
    // The ear tag is looked up only when the Junta order or the detailed listing shows it.
    const bool crotal = orden == PorCrotalJunta || oTipo->currentIndex() == 1;
    auto acepta = [&] {
        const QString codigo = ident();
        Animal& a = LeeAnimal(codigo);
        aFilas.push_back({codigo, area.getDate(fFecha), SETTEXTO(area.getString(fTrat)).trimmed(), &a,
                          crotal ? CrotalDe(codigo, a) : QString()});
    };
    if (orden != PorCrotalJunta) return Recorre(area, inicio, sel, acepta);

    // The Junta order walks the table itself; on cancel the rows are cleared and the run fails.
    oScr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos de tratamientos"));
    area.seek(xbase::Value::ofString(inicio), true);
    const bool completo = reports::CAMINA(area, sel, oScr.get(), acepta);
    oScr->Close();
    oScr.reset();
    if (!completo) {
        aFilas.clear();
        return false;
    }
    NoticeRef ordenando = AVISO(QStringLiteral("Ordenando por crotal de la Junta"));
    // A stable sort keeps the date order among rows with the same ear tag.
    reports::ASORTSTABLE(aFilas, [](const Fila& f) { return f.cCrotal; });
    ARESTORE(ordenando);
    return true;
}

void TFrmLstTrat::PrnLineaPie(ZtPrnEngine& prn, int machos, int hembras)
{
    // For example, 1 male and 3 females give "… 1 Macho y 3 Hembras"; with both at 0, only the
    // total is printed.
    QString pie = QStringLiteral("Número total de tratamientos %1. ").arg(aFilas.size());
    if (machos) pie += machos == 1 ? QStringLiteral("1 Macho") : QStringLiteral("%1 Machos").arg(machos);
    if (machos && hembras) pie += QStringLiteral(" y ");
    if (hembras) pie += hembras == 1 ? QStringLiteral("1 Hembra") : QStringLiteral("%1 Hembras").arg(hembras);
    prn.ColRaya();
    prn.PrintLinea(pie);
}

void TFrmLstTrat::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(reports::kSinOvejas);
    prn.nMargen = 10;
    if (Compacto()) {
        const QString o = QStringLiteral("Oveja");
        prn.AbrePrint(cTitulo, aCab, reports::SubCabecera({o, o, o, o, o, o}));
        prn.SetCols({26, 26, 26, 26, 26, 26});
        reports::TCodigosPorLinea linea(prn);
        // Six animal codes per line, with no other column.
        for (const Fila& f : aFilas) linea.Imprime(f.cOveja);
        PrnLineaPie(prn, 0, 0);
        prn.ClosePrint();
        return;
    }
    const bool sexo = ConSexo(), detalle = oTipo->currentIndex() == 1;
    QStringList titulos{QStringLiteral("Oveja"), QStringLiteral("Fecha")};
    std::vector<double> anchos{26, 15};
    if (sexo) {
        titulos << QStringLiteral("Sexo");
        anchos.push_back(21);
    }
    titulos << QStringLiteral("Tratamiento");
    anchos.push_back(30);
    if (detalle) {
        titulos << QStringLiteral("Crotal") << QStringLiteral("Transponder");
        anchos.insert(anchos.end(), {32, 34});
    }
    prn.AbrePrint(cTitulo, aCab, reports::SubCabecera(titulos));
    prn.SetCols(anchos);
    const bool separa = oOrden->currentIndex() != PorTratamiento && oSep->currentIndex() == 0;
    int machos = 0, hembras = 0;
    QString anterior;
    for (const Fila& f : aFilas) {
        // A half-line gap whenever the animal changes, when separation is chosen and the order is
        // not by treatment.
        if (separa && !anterior.isEmpty() && f.cOveja != anterior) prn.nRow += prn.GetAltoLinea() / 2;
        anterior = f.cOveja;
        prn.ColLinea();
        prn.ColPrintStr(f.cOveja);
        prn.ColPrintDate(f.dFecha);
        if (sexo) {
            const QChar s = f.animal->cSexo;
            // Counts treatment rows, so an animal treated twice counts twice.
            machos += s == u'M';
            hembras += s == u'H';
            prn.ColPrintStr(s == u'M' ? QStringLiteral("Macho") : s == u'H' ? QStringLiteral("Hembra") : QStringLiteral("Desconocido"));
        }
        prn.ColPrintStr(f.cTratamiento);
        if (detalle) {
            prn.ColPrintStr(f.cCrotal);
            prn.ColPrintStr(f.animal->cBolo.isEmpty() ? QString() : SAYBOLO(f.animal->cBolo));
        }
    }
    PrnLineaPie(prn, machos, hembras);
    prn.ClosePrint();
}

void MNULSTTRAT(QWidget* parent)
{
    // Without the three association registers the report doesn't open.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmLstTrat>(QStringLiteral("TFrmLstTrat"), parent, false, {"TRAT", "OTRAS"});
}
