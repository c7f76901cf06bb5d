/*
 * Five herd-book transponder reports share one printer routine. Each Calcula walks the flock's
 * registers (genealogies, auxiliary, and the otras register when lCruce is set) or the health and
 * equivalence tables, and rebuilds its printable rows in aFilas and, where sexes are counted,
 * nMachos. Listado cancels the print when no row was kept, else hands titles, widths, a total line
 * and the rows to Imprime. Two reports sort through a temporary table indexed by the chosen order
 * before reading the rows back. Each launcher first checks that the association's register files
 * are present.
 */
#include "reports/herdbook/FrmGenBol.h"
#include "reports/herdbook/CampoCea.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/GruposOvejas.h"
#include "common/Helpers.h"
#include "common/Procesando.h"
#include "common/TempTags.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/Settings.h"
#include "shell/Modos.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLabel>
#include <QSet>

namespace {

// Any sex other than "M", an empty one included, prints as a female.
QString sexoTexto(const QString& sexo) { return sexo == u"M" ? QStringLiteral("Macho") : QStringLiteral("Hembra"); }

// Every launcher needs these four files; the duplicates launcher also needs equivale.dat.
bool registrosPresentes()
{
    return associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat"),
                                        QStringLiteral("saneadas.dat")});
}

// The letter RecorrePropias gives each record: G genealogies, A auxiliary; any other letter, such
// as the O of otras, prints as "No inscritas".
QString fichero(QChar letra)
{
    if (letra == u'G') return QStringLiteral("Genealogías");
    if (letra == u'A') return QStringLiteral("Auxiliar");
    return QStringLiteral("No inscritas");
}

} // namespace

// Prints one line per row in the given column widths, then a rule and the total line. The titles
// become the sub-heading, and cTitulo and aCab form the page heading.
void TFrmGenBolBase::Imprime(ZtPrnEngine& prn, const QStringList& titulos, const std::vector<double>& anchos, const QString& total,
                             const std::vector<QStringList>& filas)
{
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab, reports::SubCabecera(titulos));
    prn.SetCols(anchos);
    for (const QStringList& fila : filas) {
        prn.ColLinea();
        prn.ColPrintStr(fila);
    }
    prn.ColRaya();
    prn.PrintLinea(total);
    prn.ClosePrint();
}

// --- codes and transponders

TFrmGenBolLst::TFrmGenBolLst(QWidget* parent) : TFrmGenBolBase(parent)
{
    SetCaption(QStringLiteral("Listado de códigos Zolta y transponder"), QStringLiteral("Listado de bolos"));
    ReportDialog::CreateForm(true);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfSanas = AddTable(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    oDbfCeas = AddTable(QStringLiteral("oDbfCeas"), QStringLiteral("ceas.dat"), QStringLiteral("ceas.ind"));
    RegistrosServidor();
    oOrden = AddCombo(QStringLiteral("Ordenar por:"),
                      {QStringLiteral("Código Zolta"), QStringLiteral("Transponder"), QStringLiteral("Crotal Junta")});
    oOrden->setObjectName(QStringLiteral("oOrden"));
    oMostrarCea = AddCombo(QStringLiteral("Mostrar C.E.A.:"), {QStringLiteral("No"), QStringLiteral("Si")}, QString(), 60);
    oMostrarCea->setObjectName(QStringLiteral("oMostrarCea"));
    // The blank first item means no centre filter; the other items are the centres listed in the
    // application data.
    oCea = AddCombo(QStringLiteral("Sólo con C.E.A:"), QStringList{QString()} + kit::AppData().aCeas(), QString(), 150);
    oCea->setObjectName(QStringLiteral("oCea"));
    // The name label goes beside the centre combo and follows its choice; Cabecera quotes both in
    // the heading.
    oTxtCea = NOMBRECEA(oCea, oDbfCeas);
    EndLayout();
}

void TFrmGenBolLst::Cabecera(QStringList& lines)
{
    CABECERACEA(oCea, oTxtCea, lines);
}

bool TFrmGenBolLst::Calcula(ZtPrnSection& seccion)
{
    // Rows and the male count are cleared at each run, so printing twice does not double them.
    aFilas.clear();
    nMachos = 0;
    const QString cea = oCea->currentText().trimmed();
    // Every row has the chosen holding: its column would only repeat it.
    lColCea_ = oMostrarCea->currentIndex() == 1 && cea.isEmpty();
    // The temporary table keeps the fields needed for sorting and printing. Fichero holds the
    // register letter.
    reports::TTmpTabla tmp(seccion, {{"Codigo", 'C', 10, 0}, {"Bolo", 'C', 16, 0}, {"Sexo", 'C', 1, 0}, {"Fecha", 'D', 8, 0},
                                     {"Cea", 'C', 14, 0}, {"CodSana", 'C', 14, 0}, {"Fichero", 'C', 1, 0}});
    xbase::WorkArea& t = tmp.area();
    NoticeRef aviso = AVISO(QStringLiteral("Ordenando ovejas"));
    // Only the genealogies and the auxiliary register are walked; the two null slots skip the
    // others. Records without a bolus are dropped, and so are records of another centre when one
    // is chosen.
    const bool ok = RecorrePropias({oDbfGenealo, oDbfAuxiliar, nullptr, nullptr}, false, [&](QChar letra, TDbfLookup& r) {
        const QString bolo = r.text("Bolo");
        if (bolo.isEmpty()) return;
        if (!cea.isEmpty() && r.text("Cea") != cea) return;
        const bool aux = letra == u'A';
        // The auxiliary register keys its animals by Codigo and dates them by FechaI; the
        // genealogies use Identific and Nacimiento. Auxiliary animals are always written as
        // females.
        const QString codigo = r.text(aux ? "Codigo" : "Identific");
        t.append();
        t.putString("Codigo", GETTEXTO(codigo));
        t.putString("Bolo", GETTEXTO(bolo));
        t.putString("Sexo", aux ? "H" : GETTEXTO(r.text("Sexo")));
        t.putDate("Fecha", r.date(aux ? "FechaI" : "Nacimiento"));
        t.putString("Cea", GETTEXTO(r.text("Cea")));
        // The health ear tag is looked up by code in saneadas, so the third sort order can sort on
        // it, then on the code.
        t.putString("CodSana", GETTEXTO(SEEKSAYCROTAL(oDbfSanas, codigo)));
        t.putString("Fichero", aux ? "A" : "G");
        t.commit();
    });
    if (!ok) return false;
    // Index keys follow the combo's items: 0 code, 1 bolus, 2 ear tag then code. An index outside
    // the list falls back to the code.
    static const QStringList claves{QStringLiteral("Codigo"), QStringLiteral("Bolo"), QStringLiteral("CodSana+Codigo")};
    tmp.Indexa(claves.value(oOrden->currentIndex(), claves.first()));
    // The temporary table is read in the new index order. Each field is turned back into screen
    // text and trimmed.
    for (; !t.eof(); t.skip()) {
        auto text = [&](const char* f) { return SETTEXTO(t.getString(f)).trimmed(); };
        const QString sexo = text("Sexo");
        if (sexo == u"M") ++nMachos;
        QStringList fila{SAYBOLO(text("Bolo")), text("Codigo"), text("CodSana"), sexoTexto(sexo), text("Fichero"),
                         prnDateText(t.getDate("Fecha"))};
        // The centre cell is added under the same lColCea_ flag that makes Listado add its title
        // and width, which keeps rows and columns in step.
        if (lColCea_) fila << text("Cea");
        aFilas.push_back(fila);
    }
    ARESTORE(aviso);
    return true;
}

void TFrmGenBolLst::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No hay ovejas con transponder"));
    QStringList titulos{QStringLiteral("Transponder"), QStringLiteral("Código Zolta"), QStringLiteral("Crotal Junta"),
                        QStringLiteral("Sexo"),        QStringLiteral("F"),            QStringLiteral("Fecha")};
    // Widths pair with the six titles in order; the optional C.E.A. column takes 28.
    std::vector<double> anchos{36, 26, 28, 13, 3, 16};
    if (lColCea_) {
        titulos << QStringLiteral("C.E.A.");
        anchos.push_back(28);
    }
    // Females are counted as every row that is not a male. For example, 120 rows with 8 males give
    // 8 males and 112 females.
    Imprime(prn, titulos, anchos, TOTALLSTOVEJAS(nMachos, int(aFilas.size()) - nMachos), aFilas);
}

// --- animals without transponder

TFrmGenBolSin::TFrmGenBolSin(QWidget* parent) : TFrmGenBolBase(parent)
{
    SetCaption(QStringLiteral("Listado de ovejas sin transponder"));
    ReportDialog::CreateForm(true);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    oDbfTrata = AddTable(QStringLiteral("oDbfTrata"), QStringLiteral("tratamie.dat"), QStringLiteral("tratamie.ind"));
    RegistrosServidor();
    AddTexto(QStringLiteral("Esta opción emite un listado de las ovejas de alta que carecen de transponder"));
    EndLayout();
}

bool TFrmGenBolSin::Calcula(ZtPrnSection&)
{
    aFilas.clear();
    nMachos = 0;
    // Shared by both walks. It keeps an animal only when it has no bolus and TratBaja answers
    // false for its code. The register letter decides the code field, the sex (auxiliary animals
    // are always females) and the date field.
    auto anade = [&](QChar letra, TDbfLookup& r) {
        if (!r.text("Bolo").isEmpty()) return;
        const bool aux = letra == u'A';
        const QString codigo = r.text(aux ? "Codigo" : "Identific");
        if (TratBaja(*oDbfTrata, codigo)) return;
        const QString sexo = aux ? QStringLiteral("H") : r.text("Sexo");
        if (sexo == u"M") ++nMachos;
        aFilas.push_back({codigo, sexoTexto(sexo), fichero(letra), prnDateText(r.date(aux ? "FechaI" : "Nacimiento"))});
    };
    // Every animal of the auxiliary register belongs to the flock.
    if (xbase::WorkArea* aux = openArea(oDbfAuxiliar)) {
        // The auxiliary register is walked whole here, in Codigo order from its first record,
        // instead of through RecorrePropias, whose auxiliary slot is passed null below.
        TDbfLookup r(*aux);
        aux->setOrder("Codigo");
        // A failed walk ends the run with false before the genealogies are read.
        if (!Recorre(*aux, std::string(), {}, [&] { anade(u'A', r); })) return false;
    }
    // The otras register joins only when lCruce is set. Its records with a FechaBaja are skipped
    // before the shared test.
    const bool otras = kit::AppData().lCruce();
    return RecorrePropias({oDbfGenealo, nullptr, nullptr, otras ? oDbfOtras : nullptr}, false,
                          [&](QChar letra, TDbfLookup& r) {
                              if (letra == u'O' && !r.date("FechaBaja").empty()) return;
                              anade(letra, r);
                          });
}

void TFrmGenBolSin::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No hay ovejas sin transponder"));
    Imprime(prn, {QStringLiteral("Oveja"), QStringLiteral("Sexo"), QStringLiteral("Fichero"), QStringLiteral("Fecha")},
            {26, 13, 20, 15}, TOTALLSTOVEJAS(nMachos, int(aFilas.size()) - nMachos), aFilas);
}

// --- animals with more than one transponder

TFrmGenBolDupl::TFrmGenBolDupl(QWidget* parent) : TFrmGenBolBase(parent)
{
    SetCaption(QStringLiteral("Listado de ovejas con más de un transponder"), QStringLiteral("Listado de bolos duplicados"));
    ReportDialog::CreateForm(true);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfEquivale = AddTable(QStringLiteral("oDbfEquivale"), QStringLiteral("equivale.dat"), QStringLiteral("equivale.ind"));
    RegistrosServidor();
    oBajas = AddCombo(QStringLiteral("Incluir bajas:"), {QStringLiteral("Si"), QStringLiteral("No")}, QStringLiteral("SN"), 60);
    oBajas->setObjectName(QStringLiteral("oBajas"));
    // Culled animals are left out unless the user picks Si, index 0.
    oBajas->setCurrentIndex(1);
    EndLayout();
}

bool TFrmGenBolDupl::Calcula(ZtPrnSection&)
{
    aFilas.clear();
    // Without the equivalence table there is nothing to compare: the run succeeds with no rows,
    // and Listado then cancels the print.
    if (!openArea(oDbfEquivale)) return true;
    const bool bajas = oBajas->currentIndex() == 0;
    NoticeRef aviso = AVISO(QStringLiteral("Ordenando datos"));
    // The temporary Identific tag brings each animal's equivalence records together. The walk
    // below depends on this, because it closes one animal when the next code begins.
    ADDTEMPTAG(*oDbfEquivale, QStringLiteral("Identific"), QStringLiteral("Identific"));
    ARESTORE(aviso);
    xbase::WorkArea& eq = oDbfEquivale->workArea();
    // Field positions are looked up once, outside the walk.
    const int campoId = eq.fieldIndexOrThrow("Identific");
    const int campoBolo = eq.fieldIndexOrThrow("Bolo");
    // The animal's own transponder: the first register that has it; none when it is in no
    // register or is culled and culled animals are left out.
    auto propio = [&](const QString& codigo) -> std::optional<QString> {
        // Register order matters: genealogies, then auxiliary, then culled, and the first register
        // holding the code gives the animal's own bolus.
        const struct {
            kit::TDbfDataSet* ds;
            const char* tag;
        } registros[] = {{oDbfGenealo, "Identific"}, {oDbfAuxiliar, "Codigo"}, {oDbfBajas, "Identific"}};
        for (const auto& reg : registros) {
            if (!openArea(reg.ds)) continue;
            TDbfLookup look(*reg.ds);
            if (!look.find(reg.tag, reg.tag, codigo, 10)) continue;
            // An animal found only among the culled is dropped when culled animals are excluded,
            // whatever transponders its equivalences list.
            if (reg.ds == oDbfBajas && !bajas) return std::nullopt;
            return look.text("Bolo");
        }
        return std::nullopt;
    };
    QString actual;
    std::optional<QString> bolo;
    QStringList bolos;
    // Closes the current animal. It is listed only when it was found in a register and has two or
    // more distinct transponders, its own plus its equivalences. For example, own A with
    // equivalences A and B gives [A, B] and is listed; own A with only A gives [A] and is not.
    auto cierra = [&] {
        if (bolo && bolos.size() > 1) aFilas.push_back(QStringList{actual} + bolos);
    };
    const bool ok = Recorre(eq, std::string(), {}, [&] {
        const QString codigo = SETTEXTO(eq.getString(campoId)).trimmed();
        if (codigo != actual) {
            cierra();
            actual = codigo;
            bolos.clear();
            // An empty code, or one in no register, makes bolo nullopt, so all of that code's
            // equivalence records are skipped. An empty own bolus still marks the animal as found
            // but adds nothing to its list.
            bolo = codigo.isEmpty() ? std::nullopt : propio(codigo);
            if (bolo && !bolo->isEmpty()) bolos << *bolo;
        }
        if (!bolo) return;
        const QString otro = SETTEXTO(eq.getString(campoBolo)).trimmed();
        // Blank transponders and ones already listed for this animal are ignored, so a repeated
        // equivalence is counted once.
        if (!otro.isEmpty() && !bolos.contains(otro)) bolos << otro;
    });
    if (!ok) return false;
    // The walk closes an animal only when the next one begins, so the last animal is closed here.
    cierra();
    return true;
}

void TFrmGenBolDupl::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No hay ovejas con más de un transponder"));
    // Three transponders a line; the fourth and later go on lines of their own below.
    std::vector<QStringList> lineas;
    // A row holding a code and five transponders gives i=1 (transponders 1 to 3, with the code)
    // and i=4 (transponders 4 and 5, with the code cell blank).
    for (const QStringList& fila : aFilas)
        for (qsizetype i = 1; i < fila.size(); i += 3) {
            QStringList celdas{i == 1 ? fila.first() : QString()};
            for (qsizetype j = i; j < std::min(i + 3, fila.size()); ++j) celdas << SAYBOLO(fila[j]);
            lineas.push_back(celdas);
        }
    const QString total = QString::number(aFilas.size()) + QStringLiteral(" ovejas con más de un transponder");
    const QString transponder = QStringLiteral("Transponder");
    Imprime(prn, {QStringLiteral("Oveja"), transponder, transponder, transponder}, {26, 36, 36, 36}, total, lineas);
}

// --- animals without health ear tag

TFrmGenBolSinCrotal::TFrmGenBolSinCrotal(QWidget* parent) : TFrmGenBolBase(parent)
{
    SetCaption(QStringLiteral("Listado de ovejas sin crotal"));
    ReportDialog::CreateForm(true);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfSanas = AddTable(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    oDbfTrata = AddTable(QStringLiteral("oDbfTrata"), QStringLiteral("tratamie.dat"), QStringLiteral("tratamie.ind"));
    RegistrosServidor();
    AddTexto(QStringLiteral("Esta opción emite un listado de las ovejas de alta que carecen de crotal"));
    EndLayout();
}

bool TFrmGenBolSinCrotal::Calcula(ZtPrnSection&)
{
    aFilas.clear();
    nMachos = 0;
    kit::TDbfDataSet* sanas = oDbfSanas;
    const bool otras = kit::AppData().lCruce();
    // Walks the genealogies and the auxiliary register, plus otras when lCruce is set. An otras
    // record carries its own ear tag in CodSana, while a registered animal is looked up by code in
    // saneadas.
    return RecorrePropias({oDbfGenealo, oDbfAuxiliar, nullptr, otras ? oDbfOtras : nullptr}, false,
                          [&](QChar letra, TDbfLookup& r) {
                              const bool aux = letra == u'A';
                              const QString codigo = r.text(aux ? "Codigo" : "Identific");
                              // Otras records that have an ear tag or a culling date are skipped.
                              // Registered animals are skipped when saneadas holds their code. If
                              // saneadas cannot be opened, no registered animal is ruled out for
                              // having an ear tag.
                              if (letra == u'O') {
                                  if (!r.text("CodSana").isEmpty() || !r.date("FechaBaja").empty()) return;
                              } else if (openArea(sanas)) {
                                  TDbfLookup s(*sanas);
                                  if (s.find("Identific", "Identific", codigo, 10)) return;
                              }
                              // An animal for which TratBaja answers true is left out, whichever
                              // register it came from.
                              if (TratBaja(*oDbfTrata, codigo)) return;
                              const QString sexo = aux ? QStringLiteral("H") : r.text("Sexo");
                              if (sexo == u"M") ++nMachos;
                              aFilas.push_back({codigo, SAYBOLO(r.text("Bolo")), sexoTexto(sexo), fichero(letra),
                                                prnDateText(r.date(aux ? "FechaI" : "Nacimiento"))});
                          });
}

void TFrmGenBolSinCrotal::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No hay ovejas sin crotal"));
    Imprime(prn,
            {QStringLiteral("Oveja"), QStringLiteral("Transponder"), QStringLiteral("Sexo"), QStringLiteral("Fichero"),
             QStringLiteral("Fecha")},
            {26, 36, 16, 21, 14}, QString::number(aFilas.size()) + QStringLiteral(" ovejas sin crotal"), aFilas);
}

// --- codes, ear tags and transponders

TFrmGenBolSan::TFrmGenBolSan(QWidget* parent) : TFrmGenBolBase(parent)
{
    SetCaption(QStringLiteral("Listado de códigos Zolta, crotal y transponder"), QStringLiteral("Listado de saneamiento"));
    ReportDialog::CreateForm(true);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfSanas = AddTable(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    RegistrosServidor();
    oOrden = AddCombo(QStringLiteral("Ordenar por:"),
                      {QStringLiteral("Identificación Zolta"), QStringLiteral("Crotal Junta"), QStringLiteral("Transponder")},
                      QStringLiteral("ICT"));
    oOrden->setObjectName(QStringLiteral("oOrden"));
    EndLayout();
}

bool TFrmGenBolSan::Calcula(ZtPrnSection& seccion)
{
    aFilas.clear();
    // Without the health table the run succeeds with no rows, and Listado cancels the print.
    xbase::WorkArea* sanas = openArea(oDbfSanas);
    if (!sanas) return true;
    reports::TTmpTabla tmp(seccion, {{"Bolo", 'C', 16, 0}, {"identific", 'C', 10, 0}, {"CodSana", 'C', 14, 0}}, QStringLiteral("zolta"));
    xbase::WorkArea& t = tmp.area();
    auto anade = [&](const QString& bolo, const QString& codigo, const QString& crotal) {
        t.append();
        t.putString("Bolo", GETTEXTO(bolo));
        t.putString("identific", GETTEXTO(codigo));
        t.putString("CodSana", GETTEXTO(crotal));
        t.commit();
    };
    // The own flock's health records whose animal is registered, with the register's bolus.
    const std::string sigla = GETTEXTO(kit::AppData().cSigla());
    TDbfLookup s(*sanas);
    sanas->setOrder("Identific");
    reports::Seleccion sel;
    // The walk starts at the first key that begins with the sigla and stops at the first key that
    // does not, so only the own flock's health records are read. With an empty sigla it starts
    // from the first record.
    sel.bWhile = [&] { return sanas->currentKey().starts_with(sigla); };
    const bool ok = Recorre(*sanas, sigla.empty() ? std::string() : sigla, sel, [&] {
        const QString codigo = s.text("Identific");
        const struct {
            kit::TDbfDataSet* ds;
            const char* tag;
        } registros[] = {{oDbfGenealo, "Identific"}, {oDbfAuxiliar, "Codigo"}};
        // Genealogies are tried before the auxiliary register. A health record whose code is in
        // neither register adds no row.
        for (const auto& reg : registros) {
            if (!openArea(reg.ds)) continue;
            TDbfLookup look(*reg.ds);
            if (!look.find(reg.tag, reg.tag, codigo, 10)) continue;
            anade(look.text("Bolo"), codigo, s.text("CodSana"));
            return;
        }
    });
    if (!ok) return false;
    // With lCruce, the live otras animals (those without a FechaBaja) are added with their own
    // bolus and ear tag, without any look at the health table.
    if (kit::AppData().lCruce())
        if (xbase::WorkArea* otras = openArea(oDbfOtras)) {
            TDbfLookup o(*otras);
            otras->setOrder("Identific");
            const bool hecho = Recorre(*otras, std::string(), {}, [&] {
                if (o.date("FechaBaja").empty()) anade(o.text("Bolo"), o.text("Identific"), o.text("CodSana"));
            });
            if (!hecho) return false;
        }
    // Index keys follow the combo's items: 0 code, 1 ear tag then bolus, 2 bolus then ear tag. An
    // index outside the list falls back to the code.
    static const QStringList claves{QStringLiteral("identific"), QStringLiteral("CodSana+Bolo"), QStringLiteral("Bolo+CodSana")};
    tmp.Indexa(claves.value(oOrden->currentIndex(), claves.first()));
    for (; !t.eof(); t.skip()) {
        auto text = [&](const char* f) { return SETTEXTO(t.getString(f)).trimmed(); };
        // Spaces are removed from the printed ear tag, and the bolus is formatted by SAYBOLO.
        aFilas.push_back({SAYBOLO(text("Bolo")), text("identific"), text("CodSana").remove(u' ')});
    }
    return true;
}

void TFrmGenBolSan::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No hay ovejas con la condición indicada"));
    Imprime(prn, {QStringLiteral("Transponder"), QStringLiteral("Cód. Zolta"), QStringLiteral("Crotal")}, {36, 26, 28},
            QString::number(aFilas.size()) + QStringLiteral(" ovejas"), aFilas);
}

// --- launchers

void MNUGENBOLLST(QWidget* parent)
{
    if (!registrosPresentes()) return;
    reports::MUESTRAREPORT<TFrmGenBolLst>(QStringLiteral("TFrmGenBolLst"), parent);
}

// The lists without transponder and without ear tag are shown only where the print and
// spreadsheet buttons are; elsewhere they go straight to the preview.
void MNUGENBOLSIN(QWidget* parent)
{
    if (!registrosPresentes()) return;
    reports::EJECUTAREPORT<TFrmGenBolSin>(QStringLiteral("TFrmGenBolSin"), parent, shell::BOTONESPRNEXCEL, {"OTRAS", "TRAT"});
}

void MNUGENBOLDUPL(QWidget* parent)
{
    // The duplicates list also needs the equivalence file; without it the dialog is not shown.
    if (!registrosPresentes() || !associationRegistersPresent({QStringLiteral("equivale.dat")})) return;
    reports::MUESTRAREPORT<TFrmGenBolDupl>(QStringLiteral("TFrmGenBolDupl"), parent);
}

void MNUGENBOLSINCROTAL(QWidget* parent)
{
    if (!registrosPresentes()) return;
    reports::EJECUTAREPORT<TFrmGenBolSinCrotal>(QStringLiteral("TFrmGenBolSinCrotal"), parent, shell::BOTONESPRNEXCEL, {"OTRAS", "TRAT"});
}

void MNUGENBOLSAN(QWidget* parent)
{
    if (!registrosPresentes()) return;
    reports::MUESTRAREPORT<TFrmGenBolSan>(QStringLiteral("TFrmGenBolSan"), parent, false, {"OTRAS"});
}
