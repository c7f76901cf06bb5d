/*
 * Builds and prints the replacement-lamb reports read from the lambing register. TFrmLstNacRecria
 * lists unculled lambs of a lambing range with their mothers' Maedi, genetic value, genotype and
 * mean yield, and filters on those mother data. Madre reads those data once per mother and caches
 * them for both Calcula and Listado. TFrmLstRecDefinitivos opens the tables and, in Recoge,
 * collects the lambs that have a definitive number, sorted by it. TFrmLstRecMachos lists these for
 * one sex, and TFrmLstRecZolta for one flock or all, adding per-flock counts of the mothers'
 * genetic-value classes. The anonymous helpers hold the shared field access, Maedi lookup, counts
 * and columns, and the menu functions at the end open each dialog.
 */
#include "reports/herdbook/FrmLstRecria.h"

#include "common/Codigos.h"
#include "common/CuentaCorderos.h"
#include "common/DbfLookup.h"
#include "common/Genotipos.h"
#include "common/GruposOvejas.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "kit/Settings.h"
#include "shell/Modos.h"
#include "shell/ServerSets.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// A number typed in the European form ("1.234,50").
double numeroDe(const QLineEdit* edit) { return QString(edit->text()).remove(u'.').replace(u',', u'.').trimmed().toDouble(); }

// The last Maedi test of an animal (the tag's key is code + year): its letter, or none.
QChar ultimoMaedi(kit::TDbfDataSet* maedi, const QString& codigo)
{
    // No area gives a null letter, the same result as an animal never tested.
    xbase::WorkArea* a = openArea(maedi);
    if (!a) return {};
    TDbfLookup look(*a);
    // The walk below needs the Identific order; when it cannot be set, the animal counts as
    // untested.
    if (!a->setOrder("Identific")) return {};
    // The code is padded to 10 characters so that it matches the start of the stored key.
    const std::string clave = GETTEXTO(padTo(codigo, 10));
    QChar letra;
    // Every test of the animal is visited in index order and the letter is overwritten each time,
    // so the last test wins; a blank result is kept as a space so it still counts as a test.
    for (a->seek(clave, true); !a->eof() && a->currentKey().compare(0, clave.size(), clave) == 0; a->skip()) {
        const QString m = look.text("Maedi");
        letra = m.isEmpty() ? QChar(u' ') : m.at(0);
    }
    // No test gives a null letter, 'D' stays 'D', and anything else, a blank included, becomes
    // 'P'; e.g. tests "P" then "D" give 'D', and "D" then a blank give 'P'.
    return letra.isNull() ? QChar() : (letra == u'D' ? QChar(u'D') : QChar(u'P'));
}

// Any test counts, whether weak, positive or blank.
bool enMaedi(kit::TDbfDataSet* maedi, const QString& codigo) { return !ultimoMaedi(maedi, codigo).isNull(); }

// Genetic values are read as meat ("C") or milk ("L") according to the farm's type.
QString tipoVg() { return kit::AppData().lCarne() ? QStringLiteral("C") : QStringLiteral("L"); }

// The lamb's number of the mother's code, or her ear tag when the farm shows them.
QString identifica(const QString& codigo, const TDbfRegistros& registros, bool crotal)
{
    // An empty code stays empty instead of being looked up.
    return crotal && !codigo.isEmpty() ? GETCROTALSANEAMIENTO(codigo, registros) : codigo;
}

// The lamb-record fields the replacement lists read.
struct CamposCria {
    // Every field but CodSana must exist or construction throws; a missing CodSana keeps -1 and
    // reads as empty.
    explicit CamposCria(xbase::WorkArea& a)
        : fNum(a.fieldIndexOrThrow("NumProv")), fDef(a.fieldIndexOrThrow("NumDef")), fFecha(a.fieldIndexOrThrow("FechaParto")),
          fBaja(a.fieldIndexOrThrow("FechaBaja")), fSexo(a.fieldIndexOrThrow("Sexo")), fMadre(a.fieldIndexOrThrow("Madre")),
          fPadre(a.fieldIndexOrThrow("Padre")), fCrias(a.fieldIndexOrThrow("NCrias")), fComent(a.fieldIndexOrThrow("Comentario")),
          fSana(a.fieldIndex("CodSana"))
    {
    }
    int fNum, fDef, fFecha, fBaja, fSexo, fMadre, fPadre, fCrias, fComent, fSana;

    // A negative field index reads as an empty string.
    QString texto(xbase::WorkArea& a, int campo) const { return campo < 0 ? QString() : SETTEXTO(a.getString(campo)).trimmed(); }
    TCriaRecria fila(xbase::WorkArea& a) const
    {
        // An empty Sexo gives a null sex, which cuentaCria counts as neither sex.
        const QString sexo = texto(a, fSexo);
        return {texto(a, fNum),        texto(a, fDef),   a.getDate(fFecha),     a.getDate(fBaja),
                sexo.isEmpty() ? QChar() : sexo.at(0), texto(a, fMadre), texto(a, fPadre), int(a.getNumber(fCrias)),
                texto(a, fComent),     texto(a, fSana),  a.recNo()};
    }
};

// The lambs kept for replacement (with a definitive number) of the lambing window, in the
// order of the lambing dates: of one sex (empty: both), of one flock (empty: every one), and
// whose mother `madreOk` accepts.
reports::Seleccion seleccionDefinitivos(xbase::WorkArea& area, const CamposCria& c, xbase::Date hasta, const QString& sexo,
                                        const QString& flock, const std::function<bool(const QString&)>& madreOk)
{
    // The returned selection captures area and c by reference, so both must outlive every use of
    // it.
    reports::Seleccion sel;
    // With an end date, the walk stops at the first lamb born after it, so lambs must come in
    // lambing-date order; without an end date it runs to the end.
    if (!hasta.empty()) sel.bWhile = [&area, f = c.fFecha, hasta] { return area.getDate(f) <= hasta; };
    sel.bFor = [&area, &c, sexo = GETTEXTO(sexo), flock = GETTEXTO(flock), madreOk] {
        // A definitive number made only of blanks rejects the lamb.
        if (area.getString(c.fDef).find_first_not_of(' ') == std::string::npos) return false;
        if (!sexo.empty() && area.getString(c.fSexo).substr(0, 1) != sexo) return false;
        // The flock is matched as a prefix of the mother's code.
        if (!flock.empty() && !area.getString(c.fMadre).starts_with(flock)) return false;
        // An empty madreOk accepts every mother.
        return !madreOk || madreOk(c.texto(area, c.fMadre));
    };
    return sel;
}

// A row in the closing count of a list: an abortion record is no lamb and is counted apart.
void cuentaCria(const TCriaRecria& f, int& machos, int& hembras, int& abortos)
{
    // A record with no lambs counts as an abortion; a lamb whose sex is neither 'M' nor 'H' is
    // counted nowhere.
    if (f.nCrias <= 0) ++abortos;
    else {
        machos += f.cSexo == u'M';
        hembras += f.cSexo == u'H';
    }
}

// A lamb's number, lambing date and sex columns.
void columnasCria(ZtPrnEngine& prn, const TCriaRecria& f)
{
    prn.ColPrintStr(f.cNumProv);
    prn.ColPrintDate(f.dFecha);
    prn.ColPrintStr(TXTSEXO(QString(f.cSexo)));
}

// The litter size column, centred (the alignment stays so); empty for an abortion record.
void columnaCrias(ZtPrnEngine& prn, const TCriaRecria& f)
{
    prn.Center();
    prn.ColPrintStr(f.nCrias ? QString::number(f.nCrias) : QString());
}

// The mothers' line of the replacement lists.
QString pieMadres(int alto, int bajo, int sinValorar)
{
    return QStringLiteral("V.G. de la madre: %1 alto, %2 bajo y %3 sin valorar").arg(alto).arg(bajo).arg(sinValorar);
}

} // namespace

// ---------------------------------------------------------------- selection list

TFrmLstNacRecria::TFrmLstNacRecria(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Listado para recría"));
    ReportDialog::CreateForm(true);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfMaedi = AddTableOpcional(QStringLiteral("oDbfMaedi"), QStringLiteral("maedi.dat"), QStringLiteral("maedi.ind"));
    // A meat farm may have no lactations at all.
    oDbfProduc = openTable(this, QStringLiteral("produc.dat"), QStringLiteral("produc.ind"));
    // The production table may be missing, so it is named only when opened; Madre checks it before
    // reading yields.
    if (oDbfProduc) oDbfProduc->setObjectName(QStringLiteral("oDbfProduc"));
    oDbfSanas = AddTableOpcional(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    AddTableOpcional(QStringLiteral("oDbfVgCarne"), QStringLiteral("VGCarne.dat"), QStringLiteral("VGCarne.ind"));
    AddTableOpcional(QStringLiteral("oDbfVgLeche"), QStringLiteral("VgLeche.dat"), QStringLiteral("VgLeche.ind"));
    RegistrosServidor({QStringLiteral("MAEDI"), QStringLiteral("PRODUC"), QStringLiteral("VGCARNE"), QStringLiteral("VGLECHE")});
    aGenotipos = loadGenotypes();
    AddFlockBand();
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    oSexo = AddCombo(QStringLiteral("Sexo del cordero:"), {QStringLiteral("Macho"), QStringLiteral("Hembra"), QStringLiteral("Ambos")},
                     QStringLiteral("MHA"), 90);
    oSexo->setObjectName(QStringLiteral("oSexo"));
    // The defaults are both sexes (index 2) and every Maedi state (index 4).
    oSexo->setCurrentIndex(2);
    oMaedi = AddCombo(QStringLiteral("Maedi de la Madre:"),
                      {QStringLiteral("Débil"), QStringLiteral("Positivo"), QStringLiteral("Ambos"), QStringLiteral("Sin Maedi"),
                       QStringLiteral("Todos")},
                      QStringLiteral("DPAST"), 100);
    oMaedi->setObjectName(QStringLiteral("oMaedi"));
    oMaedi->setCurrentIndex(4);
    oVg = AddEdit(QStringLiteral("Valor genético superior a:"), 75, 8);
    oVg->setObjectName(QStringLiteral("oVg"));
    // Accepts up to five digits or dots, then up to two decimals after a comma, e.g. "1.234,50",
    // which numeroDe reads as 1234.5.
    oVg->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,5}(,[0-9]{0,2})?")), oVg));
    oVg->setAlignment(Qt::AlignRight);
    oVg->setText(QStringLiteral("0,00"));
    oProduccion = AddEdit(QStringLiteral("Producción superior a:"), 60, 4);
    oProduccion->setObjectName(QStringLiteral("oProduccion"));
    oProduccion->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), oProduccion));
    oProduccion->setAlignment(Qt::AlignRight);
    oProduccion->setText(QStringLiteral("0"));
    oLitros = new QLabel(QStringLiteral("litros"), oProduccion->parentWidget());
    oLitros->setObjectName(QStringLiteral("oLitros"));
    // The unit label sits 6 pixels right of the field and 3 lower, in the field's own parent.
    oLitros->move(oProduccion->x() + oProduccion->width() + 6, oProduccion->y() + 3);
    oSelGeno = AddBoton(QStringLiteral("Seleccionar genotipos"));
    oSelGeno->setObjectName(QStringLiteral("oSelGeno"));
    EndLayout();
    // Calcula reads the marks again, so the list always uses the marks current when it runs.
    connect(oSelGeno, &QPushButton::clicked, this, [this] {
        if (!genotypeTableReady(aGenotipos)) return;
        TFrmMarcaGenotipo dlg(aGenotipos, this);
        kit::execModal(dlg);
        aGeno = markedGenotypes(aGenotipos);
    });
}

void TFrmLstNacRecria::FormInitialize()
{
    ReportDialog::FormInitialize();
    if (kit::AppData().lCarne()) {
        // A meat flock has no milk yield to filter on.
        for (QWidget* w : std::initializer_list<QWidget*>{oProduccion, oLitros}) w->hide();
        // The label is found by its text, so that text must match the one given to AddEdit.
        for (QLabel* l : aLabels)
            if (l->text() == u"Producción superior a:") l->hide();
    }
    // The association's genotypes by animal, where its table names the animal.
    if (shell::ESSERVER() && QFile::exists(shell::serverFile(QStringLiteral("Genotipo.Dat")))) {
        try {
            oDbfGenotipo = shell::NEWDATASETSERVER(this, LOADCNFPRG(QStringLiteral("PathZolta"), QStringLiteral("Insemina")),
                                                   QStringLiteral("Genotipo.Dat"), QStringLiteral("Genotipo.Ind"));
            // A table without Identific cannot be searched by animal and is dropped, as is one
            // that fails to open; Madre then takes the genotype from the farm's registers.
            if (oDbfGenotipo->workArea().fieldIndex("Identific") < 0) oDbfGenotipo = nullptr;
        } catch (const std::exception&) {
            oDbfGenotipo = nullptr;
        }
    }
}

// Only 'D' reads "Débil"; a null letter prints nothing, and any other letter prints "Positivo".
QString TFrmLstNacRecria::TxtMaedi(QChar maedi)
{
    if (maedi == u'D') return QStringLiteral("Débil");
    return maedi.isNull() ? QString() : QStringLiteral("Positivo");
}

bool TFrmLstNacRecria::FiltroMaedi(QChar maedi) const
{
    // The indexes follow the combo: weak, positive, either, untested, all.
    switch (oMaedi->currentIndex()) {
    case 0: return maedi == u'D';
    case 1: return maedi == u'P';
    case 2: return !maedi.isNull();
    case 3: return maedi.isNull();
    default: return true;
    }
}

// Mother data is read once per code and cached in aMadres, which Calcula clears; Listado reads the
// same entries again without new lookups.
const TMadreRecria& TFrmLstNacRecria::Madre(const QString& codigo)
{
    auto it = aMadres.find(codigo);
    if (it != aMadres.end()) return it->second;
    TMadreRecria m;
    m.cMaedi = ultimoMaedi(oDbfMaedi, codigo);
    // GetDatos fills oValGen's fields, which are copied at once because the next call overwrites
    // them.
    oValGen.GetDatos(codigo, tipoVg());
    m.nVg = oValGen.nVg;
    m.cVg = oValGen.cVg;
    m.cEstrellas = oValGen.cEstrellas;
    m.nEstrellas = oValGen.nEstrellas;
    m.lValorada = !oValGen.cAnnoVg.isEmpty();
    // The server genotype table, when open, is tried first. Otherwise the genealogy, auxiliary and
    // cull registers are tried in that order. The first one that knows the animal gives the
    // genotype, even an empty one.
    if (xbase::WorkArea* g = openArea(oDbfGenotipo)) {
        TDbfLookup look(*g);
        if (look.find("Identific", "Identific", codigo, 10)) m.cGenotipo = look.text("Genotipo");
    }
    if (m.cGenotipo.isEmpty()) {
        const std::pair<kit::TDbfDataSet*, const char*> registros[] = {
            {oDbfGenealo, "Identific"}, {oDbfAuxiliar, "Codigo"}, {oDbfBajas, "Identific"}};
        for (const auto& [ds, campo] : registros) {
            xbase::WorkArea* a = openArea(ds);
            if (!a) continue;
            TDbfLookup look(*a);
            if (look.find(campo, campo, codigo, 10)) {
                m.cGenotipo = look.text("Genotipo");
                break;
            }
        }
    }
    if (oDbfProduc && oDbfProduc->isOpen()) m.nMedia = LACTACIONESOVEJA(*oDbfProduc, codigo).Media();
    return aMadres.emplace(codigo, m).first->second;
}

bool TFrmLstNacRecria::Calcula(ZtPrnSection&)
{
    aFilas.clear();
    aMadres.clear();
    oValGen.New(this);
    aGeno = markedGenotypes(aGenotipos);
    xbase::WorkArea& area = oDbfPartos->workArea();
    area.setOrder("Parto_Madre");
    const CamposCria c(area);
    // A null sex ("Ambos") skips the sex filter.
    const QChar sexo = oSexo->currentIndex() == 0 ? u'M' : oSexo->currentIndex() == 1 ? u'H' : QChar();
    // Hidden production, as on a meat farm, reads as 0 and turns its filter off.
    const double vg = numeroDe(oVg), produccion = oProduccion->isVisibleTo(this) ? numeroDe(oProduccion) : 0;
    reports::Seleccion sel = SeleccionPartos(area);
    // The flock test of SeleccionPartos is kept and run inside the new filter.
    const auto ganaderia = sel.bFor;
    // Cheap tests on the lamb run first, so Madre, which opens several tables, is reached only for
    // lambs that have a provisional number, are in the flock, are not culled and are of the asked
    // sex.
    sel.bFor = [&, ganaderia] {
        if (c.texto(area, c.fNum).isEmpty()) return false;
        if (ganaderia && !ganaderia()) return false;
        if (!area.getDate(c.fBaja).empty()) return false;
        if (!sexo.isNull() && c.texto(area, c.fSexo) != sexo) return false;
        const TMadreRecria& m = Madre(c.texto(area, c.fMadre));
        if (!FiltroMaedi(m.cMaedi)) return false;
        // A threshold of 0 turns the test off; a mother whose value equals the threshold passes.
        if (vg > 0 && m.nVg < vg) return false;
        // With genotypes marked, a mother with no genotype or with one outside the set is dropped.
        if (!aGeno.isEmpty() && (m.cGenotipo.isEmpty() || !aGeno.contains(m.cGenotipo))) return false;
        // The mean yield must be strictly above the threshold.
        return produccion <= 0 || m.nMedia > produccion;
    };
    const bool completo = Recorre(area, ClaveDesde(dDesde), sel, [&] { aFilas.push_back(c.fila(area)); });
    // Rows print by provisional number, and the record number orders equal numbers; e.g. two lambs
    // both numbered "0012" keep their file order.
    std::stable_sort(aFilas.begin(), aFilas.end(), [](const Fila& a, const Fila& b) {
        return std::pair(a.cNumProv, a.nRecno) < std::pair(b.cNumProv, b.nRecno);
    });
    return completo;
}

void TFrmLstNacRecria::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(reports::kSinCorderos);
    const bool crotal = kit::AppData().lShowCrotal();
    const TDbfRegistros registros = registrosDe(this);
    prn.SetFontSize(7.5);
    // Ear tags need wider mother and father columns, so the margin shrinks from 10 to 6.
    prn.nMargen = crotal ? 6 : 10;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Núm."), QStringLiteral("F.Parto"), QStringLiteral("Sexo"), QStringLiteral("Madre"),
                                        QStringLiteral("Padre"), QStringLiteral("T"), QStringLiteral("V.G."), QStringLiteral("Maedi"),
                                        QStringLiteral("Genotipo"), QStringLiteral("Comentario"), QStringLiteral("Media")},
                                       {PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnCenter, PrnRight, PrnLeft, PrnLeft, PrnLeft,
                                        PrnRight}));
    const double codigo = crotal ? 21 : 19;
    prn.SetCols({10, 11, 10, codigo, codigo, 2, 7, 9, 12, 35, 11});
    int machos = 0, hembras = 0, abortos = 0;
    for (const Fila& f : aFilas) {
        // Served from the cache that Calcula filled.
        const TMadreRecria& m = Madre(f.cMadre);
        cuentaCria(f, machos, hembras, abortos);
        prn.ColLinea();
        columnasCria(prn, f);
        prn.ColPrintStr(identifica(f.cMadre, registros, crotal));
        prn.ColPrintStr(identifica(f.cPadre, registros, crotal));
        columnaCrias(prn, f);
        // The alignment set by Right, Left or Center stays for the next columns, so each switch is
        // undone after use.
        prn.Right();
        prn.ColPrintStr(m.cVg);
        prn.Left();
        prn.ColPrintStr(TxtMaedi(m.cMaedi));
        prn.ColPrintStr(m.cGenotipo);
        prn.ColPrintStr(f.cComentario);
        prn.Right();
        prn.ColPrintNum(m.nMedia);
        prn.Left();
    }
    prn.ColRaya();
    prn.PrintLinea(TOTALLSTCORD(machos, hembras, abortos));
    prn.ClosePrint();
}

// ---------------------------------------------------------------- replacement rams and ewes

TFrmLstRecDefinitivos::TFrmLstRecDefinitivos(QWidget* parent) : ReportDialog(parent) {}

// Each derived dialog calls this between CreateForm and its filter fields.
void TFrmLstRecDefinitivos::AbreTablas()
{
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    oDbfSanas = AddTableOpcional(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    AddTableOpcional(QStringLiteral("oDbfVgLeche"), QStringLiteral("VgLeche.dat"), QStringLiteral("VgLeche.ind"));
    AddTableOpcional(QStringLiteral("oDbfVgCarne"), QStringLiteral("VGCarne.dat"), QStringLiteral("VGCarne.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfMaedi = AddTableOpcional(QStringLiteral("oDbfMaedi"), QStringLiteral("maedi.dat"), QStringLiteral("maedi.ind"));
}

void TFrmLstRecDefinitivos::AddAnimales(const QString& conMaedi)
{
    // Index 1 is the Maedi option that ConMaedi reads; its text is also copied into the header.
    oAnimales = AddCombo(QStringLiteral("Animales a listar:"), {QStringLiteral("Todos"), conMaedi}, QString(), 200);
    oAnimales->setObjectName(QStringLiteral("oAnimales"));
}

bool TFrmLstRecDefinitivos::ConMaedi() const { return oAnimales->currentIndex() == 1; }

bool TFrmLstRecDefinitivos::Recoge(const QString& sexo, const QString& ganaderia)
{
    aFilas.clear();
    oValGen.New(this);
    xbase::WorkArea& area = oDbfPartos->workArea();
    area.setOrder("Parto_Madre");
    const CamposCria campos(area);
    std::function<bool(const QString&)> madreOk;
    // With the Maedi option, only lambs whose mother has any Maedi test are kept, whatever the
    // result.
    if (ConMaedi()) madreOk = [this](const QString& madre) { return enMaedi(oDbfMaedi, madre); };
    // Takes lambs from dDesde up to dHasta that have a definitive number; an empty sex takes both
    // sexes, and an empty flock takes every flock.
    const reports::Seleccion sel = seleccionDefinitivos(area, campos, dHasta, sexo, ganaderia, madreOk);
    // The notice shows while the walk runs and is removed after it.
    NoticeRef aviso = AVISO(QStringLiteral("Obteniendo datos"));
    const bool completo = Recorre(area, ClaveDesde(dDesde), sel, [&] { aFilas.push_back(campos.fila(area)); });
    ARESTORE(aviso);
    // A stable sort by definitive number keeps lambs with equal numbers in walk order.
    reports::ASORTSTABLE(aFilas, [](const Fila& f) { return f.cNumDef; });
    return completo;
}

TFrmLstRecMachos::TFrmLstRecMachos(QWidget* parent, const QString& sexo) : TFrmLstRecDefinitivos(parent), cSexo(sexo)
{
    // Any sex other than "M" gives the ewe titles.
    const bool machos = cSexo == u"M";
    SetCaption(machos ? QStringLiteral("Listado de machos de recría") : QStringLiteral("Listado de hembras de recría"));
    ReportDialog::CreateForm(true);
    AbreTablas();
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    AddAnimales(machos ? QStringLiteral("Hijos de madre con Maedi") : QStringLiteral("Hijas de madre con Maedi"));
    EndLayout();
}

void TFrmLstRecMachos::Cabecera(QStringList& lines)
{
    ReportDialog::Cabecera(lines);
    if (ConMaedi()) lines << oAnimales->currentText();
}

// No flock filter is applied, so the list covers every flock.
bool TFrmLstRecMachos::Calcula(ZtPrnSection&) { return Recoge(cSexo, QString()); }

void TFrmLstRecMachos::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(reports::kSinCorderos);
    const bool crotal = kit::AppData().lShowCrotal();
    const TDbfRegistros registros = registrosDe(this);
    prn.nMargen = 6.5;
    prn.SetFontSize(7.5);
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Núm."), QStringLiteral("F.Parto"), QStringLiteral("Sexo"), QStringLiteral("Madre"),
                                        QStringLiteral("V.G."), QStringLiteral("*"), QStringLiteral("Padre"), QStringLiteral("T"),
                                        QStringLiteral("Comentario"), QStringLiteral("F.Baja"), QStringLiteral("Nº Def.")},
                                       {PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnRight, PrnLeft, PrnLeft, PrnCenter, PrnLeft, PrnLeft,
                                        PrnLeft}));
    prn.SetCols({10, 11, 10, 20, 8, 3, 19, 2, 35, 11, 19});
    int alto = 0, bajo = 0, sinValorar = 0, machos = 0, hembras = 0, abortos = 0;
    // Each row counts its mother once, so a mother of two listed lambs counts twice. No valuation
    // year counts as "sin valorar", stars above 0 as "alto", and otherwise "bajo".
    for (const Fila& f : aFilas) {
        oValGen.GetDatos(f.cMadre, tipoVg());
        if (oValGen.cAnnoVg.isEmpty()) ++sinValorar;
        else if (oValGen.nEstrellas > 0) ++alto;
        else ++bajo;
        cuentaCria(f, machos, hembras, abortos);
        prn.ColLinea();
        columnasCria(prn, f);
        prn.ColPrintStr(identifica(f.cMadre, registros, crotal));
        prn.Right();
        prn.ColPrintStr(oValGen.cVg);
        prn.Left();
        prn.ColPrintStr(oValGen.cEstrellas);
        prn.ColPrintStr(identifica(f.cPadre, registros, crotal));
        columnaCrias(prn, f);
        prn.Left();
        prn.ColPrintStr(f.cComentario);
        prn.ColPrintDate(f.dBaja);
        prn.ColPrintStr(f.cNumDef);
    }
    prn.ColRaya();
    prn.PrintLinea(TOTALLSTCORD(machos, hembras, abortos) + QStringLiteral("  ") + pieMadres(alto, bajo, sinValorar));
    prn.ClosePrint();
}

// ---------------------------------------------------------------- the association's list

TFrmLstRecZolta::TFrmLstRecZolta(QWidget* parent) : TFrmLstRecDefinitivos(parent)
{
    SetCaption(QStringLiteral("Listado Zolta"));
    ReportDialog::CreateForm(true);
    AbreTablas();
    RegistrosServidor({QStringLiteral("MAEDI"), QStringLiteral("VGCARNE"), QStringLiteral("VGLECHE")});
    AddFlockBand();
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    AddAnimales(QStringLiteral("Hijos de madre con Maedi"));
    EndLayout();
}

void TFrmLstRecZolta::FormInitialize()
{
    ReportDialog::FormInitialize();
    // Only a server session swaps in the association's tables.
    if (!shell::ESSERVER()) return;
    // The association's health codes and identifications, where its folder has them.
    const QString carpeta = LOADCNFPRG(QStringLiteral("PathZolta"), QStringLiteral("Insemina"));
    // Each entry points at the member to replace and gives the base name of the server table.
    const std::pair<kit::TDbfDataSet**, QString> tablas[] = {{&oDbfSanas, QStringLiteral("Saneadas")}};
    for (const auto& [ds, nombre] : tablas)
        if (QFile::exists(shell::serverFile(nombre + QStringLiteral(".dat")))) {
            try {
                auto* nuevo = shell::NEWDATASETSERVER(this, carpeta, nombre + QStringLiteral(".dat"), nombre + QStringLiteral(".ind"));
                // The old table loses its object name so that only the new table carries the name
                // oDbfSanas.
                if ((*ds)) (*ds)->setObjectName(QString());
                nuevo->setObjectName(QStringLiteral("oDbfSanas"));
                *ds = nuevo;
            } catch (const std::exception&) {
                // The farm's own table stays.
            }
        }
    // The server tag table is opened and named, but no member keeps it; a failure leaves the list
    // without it.
    if (QFile::exists(shell::serverFile(QStringLiteral("Bolos.dat")))) {
        try {
            shell::NEWDATASETSERVER(this, carpeta, QStringLiteral("Bolos.dat"), QStringLiteral("Bolos.ind"))
                ->setObjectName(QStringLiteral("oDbfBolos"));
        } catch (const std::exception&) {
        }
    }
}

// The summary is printed under the association's use when no flock is chosen.
bool TFrmLstRecZolta::Resumen() const { return shell::USOZOLTA() && cGanaderia().isEmpty(); }

QString TFrmLstRecZolta::Titulo() const
{
    return Resumen() ? QStringLiteral("Listado resumen V.G.") : ReportDialog::Titulo();
}

QString TFrmLstRecZolta::Empresa() const { return shell::USOZOLTA() ? cZolta : QString(); }

// Landscape is used only for the Maedi detail list.
bool TFrmLstRecZolta::Apaisado() const { return !Resumen() && ConMaedi(); }

void TFrmLstRecZolta::Cabecera(QStringList& lines)
{
    ReportDialog::Cabecera(lines);
    if (ConMaedi()) lines << oAnimales->currentText();
}

bool TFrmLstRecZolta::Calcula(ZtPrnSection&)
{
    // aDatVg is emptied here and filled in Listado.
    aDatVg.clear();
    // The flock filter applies only under the association's use; otherwise every flock is read.
    return Recoge(QString(), shell::USOZOLTA() ? cGanaderia() : QString());
}

QString TFrmLstRecZolta::PieMadres() const
{
    int alto = 0, bajo = 0, sinValorar = 0;
    for (const DatVg& d : aDatVg) {
        alto += d.nAlto;
        bajo += d.nBajo;
        sinValorar += d.nSinValorar;
    }
    return pieMadres(alto, bajo, sinValorar);
}

void TFrmLstRecZolta::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(reports::kSinCorderos);
    // Each listed lamb's mother, counted in her flock's classes.
    std::map<QString, DatVg> porGanaderia;
    const QString tipo = tipoVg();
    for (const auto& f : aFilas) {
        // Rows group by the first two characters of the mother's code; e.g. mothers "AB0012" and
        // "AB0450" fall in flock "AB".
        DatVg& d = porGanaderia[f.cMadre.left(2)];
        d.cGanaderia = f.cMadre.left(2);
        oValGen.GetDatos(f.cMadre, tipo);
        if (oValGen.cAnnoVg.isEmpty()) ++d.nSinValorar;
        else if (oValGen.nEstrellas > 0) ++d.nAlto;
        else ++d.nBajo;
    }
    // The map's key order leaves aDatVg sorted by flock code for the summary and the footer.
    for (auto& [g, d] : porGanaderia) aDatVg.push_back(d);
    prn.nMargen = 10;
    // The summary takes precedence, then the Maedi detail list, then the plain list.
    if (Resumen()) PS_RESUMENVG(prn);
    else if (ConMaedi()) LstHijasMadresMaedi(prn);
    else PS_LISTADO(prn);
}

void TFrmLstRecZolta::PS_RESUMENVG(ZtPrnEngine& prn)
{
    prn.SetFontSize(10);
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Gan"), QStringLiteral("VG. Alto"), QStringLiteral("VG. Bajo"),
                                        QStringLiteral("Sin valorar")},
                                       {PrnLeft, PrnRight, PrnRight, PrnRight}));
    prn.SetCols({10, 20, 20, 20});
    DatVg total;
    for (const DatVg& d : aDatVg) {
        prn.ColLinea();
        prn.ColPrintStr(d.cGanaderia);
        prn.Right();
        // A count of none prints its 0.
        prn.ColPrintStr({QString::number(d.nAlto), QString::number(d.nBajo), QString::number(d.nSinValorar)});
        prn.Left();
        total.nAlto += d.nAlto;
        total.nBajo += d.nBajo;
        total.nSinValorar += d.nSinValorar;
    }
    prn.ColRaya();
    prn.ColLineaCierre();
    // The closing line gives the number of flocks, e.g. "3 Gan.", followed by the summed counts.
    prn.ColPrintStr(QStringLiteral("%1 Gan.").arg(aDatVg.size()));
    prn.Right();
    prn.ColPrintStr({QString::number(total.nAlto), QString::number(total.nBajo), QString::number(total.nSinValorar)});
    prn.Left();
    prn.ClosePrint();
}

void TFrmLstRecZolta::LstHijasMadresMaedi(ZtPrnEngine& prn)
{
    const TDbfRegistros registros = registrosDe(this);
    const QString tipo = tipoVg();
    prn.SetFontSize(10);
    const QString crotal = QStringLiteral("Crotal"), vg = QStringLiteral("Vg");
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Nº Def."), crotal, QStringLiteral("T"), QStringLiteral("Nº Prov."),
                                        QStringLiteral("F.Parto"), QStringLiteral("Sexo"), QStringLiteral("Madre"), crotal, vg,
                                        QStringLiteral("*"), QStringLiteral("Padre"), crotal, vg},
                                       {PrnLeft, PrnLeft, PrnCenter, PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnRight, PrnLeft,
                                        PrnLeft, PrnLeft, PrnRight}));
    prn.SetCols({26, 28, 4, 16, 16, 16, 26, 28, 12, 3, 26, 28, 12}, 1);
    int machos = 0, hembras = 0, abortos = 0;
    for (const auto& f : aFilas) {
        cuentaCria(f, machos, hembras, abortos);
        prn.ColLinea();
        prn.ColPrintStr(f.cNumDef);
        prn.ColPrintStr(GETBOLOCROTAL(f.cNumDef, registros));
        columnaCrias(prn, f);
        prn.Left();
        columnasCria(prn, f);
        prn.ColPrintStr(f.cMadre);
        prn.ColPrintStr(GETBOLOCROTAL(f.cMadre, registros));
        // The mother's values must be printed before the father's GetDatos call overwrites
        // oValGen.
        oValGen.GetDatos(f.cMadre, tipo);
        prn.Right();
        prn.ColPrintStr(oValGen.cVg);
        prn.Left();
        // The star count prints as a number, 0 included.
        prn.ColPrintStr(QString::number(oValGen.nEstrellas));
        prn.ColPrintStr(f.cPadre);
        prn.ColPrintStr(GETBOLOCROTAL(f.cPadre, registros));
        oValGen.GetDatos(f.cPadre, tipo);
        prn.Right();
        prn.ColPrintStr(oValGen.cVg);
        prn.Left();
    }
    prn.ColRaya();
    prn.PrintLinea(TOTALLSTCORD(machos, hembras, abortos) + QStringLiteral("   ") + PieMadres());
    prn.ClosePrint();
}

void TFrmLstRecZolta::PS_LISTADO(ZtPrnEngine& prn)
{
    const bool crotal = kit::AppData().lShowCrotal();
    const TDbfRegistros registros = registrosDe(this);
    const QString tipo = tipoVg();
    prn.SetFontSize(9);
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Nº Def."), QStringLiteral("T"), QStringLiteral("Nº Prov."), QStringLiteral("F.Parto"),
                                        QStringLiteral("Sexo"), QStringLiteral("Madre"), QStringLiteral("Vg"), QStringLiteral("*"),
                                        QStringLiteral("Padre"), QStringLiteral("Vg"), QString()},
                                       {PrnLeft, PrnCenter, PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnRight, PrnLeft, PrnLeft, PrnRight,
                                        PrnLeft}));
    prn.SetCols({24, 3, 14, 14, 14, 25.5, 9.5, 5, 23.5, 9.5, 25});
    int machos = 0, hembras = 0, abortos = 0;
    for (const auto& f : aFilas) {
        cuentaCria(f, machos, hembras, abortos);
        prn.ColLinea();
        prn.ColPrintStr(f.cNumDef);
        columnaCrias(prn, f);
        prn.Left();
        columnasCria(prn, f);
        prn.ColPrintStr(identifica(f.cMadre, registros, crotal));
        oValGen.GetDatos(f.cMadre, tipo);
        prn.Right();
        prn.ColPrintStr(oValGen.cVg);
        prn.Left();
        prn.ColPrintStr(QString::number(oValGen.nEstrellas));
        prn.ColPrintStr(identifica(f.cPadre, registros, crotal));
        oValGen.GetDatos(f.cPadre, tipo);
        prn.Right();
        prn.ColPrintStr(oValGen.cVg);
        prn.Left();
        // The health code prints as a tag only when the lamb has one.
        prn.ColPrintStr(f.cCodSana.isEmpty() ? QString() : SAYCROTAL(f.cCodSana));
    }
    prn.ColRaya();
    prn.PrintLinea(TOTALLSTCORD(machos, hembras, abortos) + QStringLiteral("   ") + PieMadres());
    prn.ClosePrint();
}

void MNULSTRECZOLTA(QWidget* parent)
{
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmLstRecZolta>(QStringLiteral("TFrmLstRecZolta"), parent, false, {"PARTO", "OTRAS"});
}

void MNULSTNACRECRIA(QWidget* parent)
{
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat")}))
        return;
    // Without a parent, the main form owns the dialog.
    reports::MUESTRAREPORT<TFrmLstNacRecria>(QStringLiteral("TFrmLstNacRecria"), parent ? parent : kit::mainForm(), false,
                                             {"PARTO", "OTRAS"});
}

namespace {

void muestraRecria(QWidget* parent, const QString& sexo)
{
    // One dialog of each sex, brought to the front when open.
    for (kit::TForm* f : kit::TForm::openForms())
        if (auto* abierto = qobject_cast<TFrmLstRecMachos*>(f); abierto && abierto->cSexo == sexo) {
            if (abierto->isMinimized()) abierto->showNormal();
            abierto->show();
            abierto->raise();
            abierto->activateWindow();
            return;
        }
    // The register check runs first; the missing lambing and other tables are created only when it
    // passes.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat")}) ||
        !shell::makeMissingTables({"PARTO", "OTRAS"}))
        return;
    auto* form = new TFrmLstRecMachos(parent ? parent : kit::mainForm(), sexo);
    // The dialog deletes itself when closed, so the next call after closing opens a new one.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}

} // namespace

void MNULSTRECMACHOS(QWidget* parent) { muestraRecria(parent, QStringLiteral("M")); }
void MNULSTRECHEMBRAS(QWidget* parent) { muestraRecria(parent, QStringLiteral("H")); }
