/*
 * Prints per-animal lists for one of three disease tests (Maedi, Agalaxia, B. Ovis), plus a yearly
 * Maedi evolution table. A one-letter type picks the test's table, caption and empty-list message.
 * In TFrmGenBolMaedi, Calcula groups the test table by code, then filters by year and by whether
 * the animal is found in the live or culled registers. Each kept animal becomes a row in aFilas,
 * and Listado prints those rows. Evaluations, lactations and recordings are preloaded for the pass
 * and released when Calcula leaves. TFrmGenBolEvol counts test entries per year and the animals
 * present each year, then prints the percentage.
 */
#include "reports/herdbook/FrmGenBolMaedi.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/GruposOvejas.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/Registros.h"
#include "common/TablaPorCodigo.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/Settings.h"
#include "register/ValorGenetico.h"
#include "shell/Modos.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>

namespace {

// One test type: its one-letter code, dialog caption and help, table and index files, and the
// message printed when nothing matches.
struct Prueba {
    QString tipo, caption, help, fichero, indice, sinDatos;
};

const Prueba& prueba(const QString& tipo)
{
    static const Prueba pruebas[] = {
        {QStringLiteral("M"), QStringLiteral("Listado datos Maedi"), QStringLiteral("Listado de Maedi"), QStringLiteral("maedi.dat"),
         QStringLiteral("maedi.ind"), QStringLiteral("No hay datos Maedi con las condiciones indicadas")},
        {QStringLiteral("A"), QStringLiteral("Listado datos Agalaxia"), QString(), QStringLiteral("Agalaxia.dat"),
         QStringLiteral("Agalaxia.ind"), QStringLiteral("No hay datos Agalaxia con las condiciones indicadas")},
        {QStringLiteral("O"), QStringLiteral("Listado datos B. Ovis"), QString(), QStringLiteral("Ovis.dat"), QStringLiteral("Ovis.ind"),
         QStringLiteral("No hay datos B. Ovis con las condiciones indicadas")},
    };
    for (const Prueba& p : pruebas)
        if (p.tipo == tipo) return p;
    // An unknown type falls back to the Maedi entry.
    return pruebas[0];
}

} // namespace

// --- the test lists

TFrmGenBolMaedi::TFrmGenBolMaedi(QWidget* parent, const QString& tipo) : ReportDialog(parent), cTipo(tipo)
{
    const Prueba& p = prueba(cTipo);
    SetCaption(p.caption, p.help);
    ReportDialog::CreateForm(true);
    oDbfTest = AddTable(QStringLiteral("oDbfTest"), p.fichero, p.indice);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfSanas = AddTable(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    oDbfProduc = AddTable(QStringLiteral("oDbfProduc"), QStringLiteral("produc.dat"), QStringLiteral("produc.ind"));
    oDbfRControl = AddTable(QStringLiteral("oDbfRControl"), QStringLiteral("rcontrol.dat"), QStringLiteral("rcontrol.ind"));
    oDbfVgCarne = AddTable(QStringLiteral("oDbfVgCarne"), QStringLiteral("VgCarne.dat"), QStringLiteral("VgCarne.ind"));
    oDbfVgLeche = AddTable(QStringLiteral("oDbfVgLeche"), QStringLiteral("VgLeche.dat"), QStringLiteral("VgLeche.ind"));
    // Only the Maedi list registers the "otras" table. For the other tests oDbfOtras stays null,
    // and the second pass in Calcula runs only for "M" anyway.
    if (cTipo == u"M") oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    RegistrosServidor();
    oAnno = AddEdit(QStringLiteral("Sólo del año:"), 45, 4);
    oAnno->setObjectName(QStringLiteral("oAnno"));
    oSoloAnno = AddCombo(QStringLiteral("Sólo en del año:"), {QStringLiteral("Si"), QStringLiteral("No")}, QStringLiteral("SN"), 60);
    oSoloAnno->setObjectName(QStringLiteral("oSoloAnno"));
    // The label AddCombo has just created for oSoloAnno is kept, so it can be hidden together with
    // the combo.
    oLabelSoloAnno = aLabels.back();
    oOvejas = AddCombo(QStringLiteral("Ovejas:"), {QStringLiteral("Vivas"), QStringLiteral("Muertas"), QStringLiteral("Todas")},
                       QStringLiteral("VMT"), 100);
    oOvejas->setObjectName(QStringLiteral("oOvejas"));
    EndLayout();
    // The second criterion only means something with a year.
    auto muestra = [this] {
        const bool anno = !oAnno->text().trimmed().isEmpty();
        oSoloAnno->setVisible(anno);
        oLabelSoloAnno->setVisible(anno);
    };
    connect(oAnno, &QLineEdit::textChanged, this, muestra);
    // Run once so the initial visibility matches the initial year text.
    muestra();
    checks().check(oAnno, [this](QWidget*) { return EvalAnno(); });
}

bool TFrmGenBolMaedi::EvalAnno()
{
    const QString anno = oAnno->text().trimmed();
    if (anno.isEmpty()) return true;
    bool numero = false;
    const int n = anno.toInt(&numero);
    // The year must be exactly four digits, from 1995 to the current year. "2003" passes; "03" and
    // "1990" raise the error.
    if (numero && anno.size() == 4 && n >= 1995 && n <= kit::today().year()) return true;
    ERROR(QStringLiteral("Año incorrecto"));
    return false;
}

bool TFrmGenBolMaedi::CriteriosOk()
{
    if (EvalAnno()) return true;
    // Checks are paused while the focus goes back to the year edit.
    kit::PauseChecks pause(checks());
    oAnno->setFocus();
    return false;
}

void TFrmGenBolMaedi::Cabecera(QStringList& lines)
{
    const QString anno = oAnno->text().trimmed();
    if (!anno.isEmpty()) lines << QStringLiteral("Del año:  ") + anno;
}

QString TFrmGenBolMaedi::GetMadre(const QString& codigo)
{
    // Genealogy is searched first, then culled animals, and the first match wins. The result is
    // empty when neither table opens or holds the code.
    for (kit::TDbfDataSet* ds : {oDbfGenealo, oDbfBajas}) {
        if (!openArea(ds)) continue;
        TDbfLookup look(*ds);
        if (look.find("Identific", "Identific", codigo, 10)) return look.text("Madre");
    }
    return {};
}

TFrmGenBolMaedi::~TFrmGenBolMaedi() = default;

QString TFrmGenBolMaedi::PrnVg(const QString& codigo)
{
    // Created on first use; Calcula also creates it up front.
    if (!oVg_) {
        oVg_ = std::make_unique<TValorGenetico>();
        oVg_->New(this);
    }
    return oVg_->GetDatos(codigo, kit::AppData().lCarne() ? QStringLiteral("C") : QStringLiteral("L")).cVg;
}

double TFrmGenBolMaedi::GetProdLeche(const QString& codigo)
{
    if (!openArea(oDbfProduc)) return 0;
    // When Calcula has preloaded the lactations, they are used instead of reading produc animal by
    // animal. The preloaded controls may be null.
    if (oLactaciones_) return LACTACIONESOVEJA(oLactaciones_.get(), codigo, oControles_.get()).Media();
    return LACTACIONESOVEJA(*oDbfProduc, codigo, openArea(oDbfRControl) ? oDbfRControl : nullptr).Media();
}

double TFrmGenBolMaedi::GetProdCarne(const QString& codigo)
{
    xbase::WorkArea* area = openArea(oDbfVgCarne);
    if (!area) return 0;
    TDbfLookup look(*area);
    // The production figure for meat flocks is the number of consecutive VgCarne index entries
    // that carry this code, counted from the first match.
    int n = 0;
    if (look.find("Identific", "Identific", codigo, 10))
        for (; !area->eof() && look.text("Identific") == codigo; area->skip()) ++n;
    return n;
}

QString TFrmGenBolMaedi::Produccion(const QString& codigo)
{
    // Meat flocks print that count, and dairy flocks the mean over the lactations. Both are
    // printed without decimals.
    return prnNumText0(kit::AppData().lCarne() ? GetProdCarne(codigo) : GetProdLeche(codigo), 0);
}

bool TFrmGenBolMaedi::Calcula(ZtPrnSection&)
{
    aFilas.clear();
    const QString anno = oAnno->text().trimmed();
    lAnno_ = !anno.isEmpty();
    const bool soloPrimero = oSoloAnno->currentIndex() == 0;
    const int ovejas = oOvejas->currentIndex();  // 0 live, 1 culled, 2 all

    // Each animal's years, in the table's order (code, then year: the earliest first).
    std::vector<std::pair<QString, QStringList>> animales;
    QSet<QString> positivas;
    if (xbase::WorkArea* test = openArea(oDbfTest)) {
        TDbfLookup t(*test);
        // Order 1 must keep each code's rows together. A new group starts only when the code
        // differs from the previous row's.
        test->setOrder(1);
        const bool ok = Recorre(*test, std::string(), {}, [&] {
            const QString codigo = t.text("Identific");
            if (codigo.isEmpty()) return;
            if (animales.empty() || animales.back().first != codigo) animales.push_back({codigo, {}});
            animales.back().second << t.text("Anno");
            // Every code in the test table is collected here, to mark mothers later.
            positivas.insert(codigo);
        });
        if (!ok) return false;
    }

    // The evaluations, lactations and milk recordings of every animal read once, not sought
    // animal by animal.
    if (!oVg_) {
        oVg_ = std::make_unique<TValorGenetico>();
        oVg_->New(this);
    }
    oVg_->LeeEvaluaciones(kit::AppData().lCarne() ? QStringLiteral("C") : QStringLiteral("L"));
    if (!kit::AppData().lCarne() && openArea(oDbfProduc)) {
        oLactaciones_ = LEELACTACIONES(*oDbfProduc);
        if (openArea(oDbfRControl)) oControles_ = LEECONTROLES(*oDbfRControl);
    }
    // Whenever Calcula leaves, including the early return in the "otras" pass, the guard empties
    // the evaluations and drops the preloaded lactations and controls. Later calls to GetProdLeche
    // then read from the tables again.
    const auto suelta = qScopeGuard([this] {
        oVg_->New();
        oLactaciones_.reset();
        oControles_.reset();
    });
    TBuscaRegistro registros(registrosDe(this), false);
    for (const auto& [codigo, annos] : animales) {
        QString annoFila;
        // With no year, the row shows the animal's earliest year. With a year, "Si" keeps animals
        // whose first test year is that year, and "No" keeps any animal tested that year. Example:
        // years {"2001","2004"} with year 2004 is kept only under "No".
        if (!lAnno_) annoFila = annos.first();
        else if (soloPrimero ? annos.first() != anno : !annos.contains(anno)) continue;
        const Registro r = registros.Busca(codigo, {Registro::Genealo, Registro::Auxiliar, Registro::Bajas});
        const bool viva = r == Registro::Genealo || r == Registro::Auxiliar;
        // "Vivas" keeps animals found in genealogy or auxiliary, and "Muertas" only culled ones.
        // "Todas" keeps every animal, even one found in no register.
        if ((ovejas == 0 && !viva) || (ovejas == 1 && r != Registro::Bajas)) continue;
        Fila f;
        f.cCodigo = codigo;
        // Her mother from the record just found (the genealogy's, else the culled one's).
        QString madre;
        // An auxiliary record gives no mother. Trailing spaces are cut before conversion so the
        // set lookup below matches.
        if (r == Registro::Genealo || r == Registro::Bajas) {
            std::string m = registros.dataSet(r)->workArea().getString("Madre");
            while (!m.empty() && m.back() == ' ') m.pop_back();
            madre = SETTEXTO(m);
        }
        f.cCrotal = SEEKSAYCROTAL(oDbfSanas, codigo);
        QString sexo;
        switch (r) {
        case Registro::Genealo:
            sexo = registros.text(r, "Sexo");
            f.cFichero = QStringLiteral("Gen.");
            break;
        case Registro::Auxiliar:
            // Auxiliary register animals are always taken as females.
            sexo = QStringLiteral("H");
            f.cFichero = QStringLiteral("Aux.");
            break;
        case Registro::Bajas:
            sexo = registros.text(r, "Sexo");
            f.cFichero = QStringLiteral("Baj.");
            break;
        default:
            break;
        }
        // An animal found in no register keeps empty bolo, sex and file columns.
        if (r != Registro::Ninguno) f.cBolo = SAYBOLO(registros.text(r, "Bolo"));
        f.cSexo = sexo == u"M" ? QStringLiteral("Macho") : sexo == u"H" ? QStringLiteral("Hembra") : QString();
        f.cAnno = annoFila;
        f.cVg = PrnVg(codigo);
        f.cProd = Produccion(codigo);
        // The mother is marked positive when she herself has any entry in this test's table.
        if (!madre.isEmpty() && positivas.contains(madre)) f.cMadre = QStringLiteral("Positiva");
        aFilas.push_back(f);
    }

    // Non-registered ewes marked positive, by their leaving date; no year applies to them.
    if (cTipo == u"M" && kit::AppData().lCruce())
        if (xbase::WorkArea* otras = openArea(oDbfOtras)) {
            // This pass runs only for Maedi in crossbreed flocks. It takes rows flagged "S" and
            // filters them by whether a leaving date is set. They are added after the registered
            // animals, with no year and no mother.
            TDbfLookup o(*otras);
            otras->setOrder("Identific");
            const bool ok = Recorre(*otras, std::string(), {}, [&] {
                if (o.text("Maedi") != u"S") return;
                const bool baja = !o.date("FechaBaja").empty();
                if ((ovejas == 0 && baja) || (ovejas == 1 && !baja)) return;
                Fila f;
                f.cCodigo = o.text("Identific");
                f.cCrotal = o.text("CodSana").remove(u' ');
                f.cBolo = SAYBOLO(o.text("Bolo"));
                const QString sexo = o.text("Sexo");
                f.cSexo = sexo == u"M" ? QStringLiteral("Macho") : sexo == u"H" ? QStringLiteral("Hembra") : QString();
                f.cVg = PrnVg(f.cCodigo);
                f.cProd = Produccion(f.cCodigo);
                f.cFichero = QStringLiteral("No inscr.");
                aFilas.push_back(f);
            });
            if (!ok) return false;
        }
    return true;
}

void TFrmGenBolMaedi::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(prueba(cTipo).sinDatos);
    QStringList titulos{QStringLiteral("Oveja"), QStringLiteral("Crotal"), QStringLiteral("Bolo"), QStringLiteral("Sexo")};
    std::vector<double> anchos{26, 28, 36, 14};
    if (!lAnno_) {
        titulos << QStringLiteral("Año");
        anchos.push_back(9);
    }
    titulos << QStringLiteral("V.G.") << QStringLiteral("Prod.") << QStringLiteral("Fich.") << QStringLiteral("Madre");
    anchos.insert(anchos.end(), {11, 10, 10, 14});
    std::vector<int> alineacion(size_t(titulos.size()), PrnLeft);
    // The V.G. column is 4 when the year column is absent, else 5. It and the production column
    // are right-aligned.
    const size_t vg = lAnno_ ? 4 : 5;
    alineacion[vg] = alineacion[vg + 1] = PrnRight;
    // Without the year column the widths add to 149 instead of 158, so a margin of 9 keeps the
    // table at the same total width.
    prn.nMargen = lAnno_ ? 9 : 0;
    prn.AbrePrint(cTitulo, aCab, reports::SubCabecera(titulos, alineacion));
    prn.SetCols(anchos);
    int machos = 0;
    for (const Fila& f : aFilas) {
        if (f.cSexo == u"Macho") ++machos;
        prn.ColLinea();
        prn.ColPrintStr(QStringList{f.cCodigo, f.cCrotal, f.cBolo, f.cSexo});
        if (!lAnno_) prn.ColPrintStr(f.cAnno);
        prn.Right();
        prn.ColPrintStr(QStringList{f.cVg, f.cProd});
        prn.Left();
        prn.ColPrintStr(QStringList{f.cFichero, f.cMadre});
    }
    prn.ColRaya();
    // Rows with sex "Macho" are males. All others, unknown sex included, form the second figure.
    prn.PrintLinea(TOTALLSTOVEJAS(machos, int(aFilas.size()) - machos));
    prn.ClosePrint();
}

// --- Maedi evolution

TFrmGenBolEvol::TFrmGenBolEvol(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Evolución Maedi"));
    ReportDialog::CreateForm(true);
    oDbfMaedi = AddTable(QStringLiteral("oDbfMaedi"), QStringLiteral("maedi.dat"), QStringLiteral("maedi.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    RegistrosServidor();
    AddTexto(QStringLiteral("Esta opción emite un listado con la evolución del Maedi por años"));
    EndLayout();
}

bool TFrmGenBolEvol::Calcula(ZtPrnSection&)
{
    aAnnos.clear();
    // The dialog, when it was shown, goes once the report is out.
    if (isVisible()) QTimer::singleShot(0, this, [this] { close(); });
    NoticeRef aviso = AVISO(QStringLiteral("Obteniendo datos"));
    const QString sigla = kit::AppData().cSigla();
    if (xbase::WorkArea* maedi = openArea(oDbfMaedi)) {
        TDbfLookup m(*maedi);
        maedi->setOrder(1);
        const std::string prefijo = GETTEXTO(sigla);
        reports::Seleccion sel;
        // The walk starts at the flock's prefix and stops at the first key without it, so only the
        // flock's own test rows are counted.
        sel.bWhile = [&] { return maedi->currentKey().starts_with(prefijo); };
        const bool ok = Recorre(*maedi, prefijo, sel, [&] {
            bool numero = false;
            const int anno = m.text("Anno").toInt(&numero);
            // Rows whose year is not a number are skipped; each readable year gets an entry.
            if (numero) ++aAnnos[anno].nMaedi;
        });
        if (!ok) return false;
    }
    // With no test years, the register walk is skipped and Listado cancels with its notice.
    if (aAnnos.empty()) return true;
    // One pass over each register: every animal counts in the years it was in the flock.
    const bool ok = RecorrePropias({oDbfGenealo, oDbfAuxiliar, oDbfBajas, nullptr}, false, [&](QChar fichero, TDbfLookup& r) {
        const xbase::Date alta = r.date(fichero == u'A' ? "FechaI" : "Nacimiento");
        const xbase::Date baja = fichero == u'B' ? r.date("FBaja") : xbase::Date();
        for (auto& [anno, datos] : aAnnos) {
            // An animal counts in every year from its entry year on, and an unknown entry date
            // counts in all years. A culled animal counts only up to its leaving year, and not at
            // all without a leaving date. Example: born 2010 and culled 2014, it counts in 2010 to
            // 2014.
            if (!alta.empty() && alta.year() > anno) continue;
            if (fichero == u'B' && (baja.empty() || baja.year() < anno)) continue;
            ++datos.nOvejas;
        }
    });
    ARESTORE(aviso);
    return ok;
}

void TFrmGenBolEvol::Listado(ZtPrnEngine& prn)
{
    if (aAnnos.empty()) prn.CancelPrint(QStringLiteral("No existen datos de maedi"));
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Año"), QStringLiteral("Ovejas"), QStringLiteral("Maedi"), QStringLiteral("%")},
                                       {PrnLeft, PrnRight, PrnRight, PrnRight}));
    prn.SetCols({9, 14, 14, 14});
    for (const auto& [anno, datos] : aAnnos) {
        prn.ColLinea();
        prn.ColPrintStr(QString::number(anno));
        prn.Right();
        prn.ColPrintStr(QStringList{QString::number(datos.nOvejas), QString::number(datos.nMaedi),
                                    datos.nOvejas ? prnNumText(100.0 * datos.nMaedi / datos.nOvejas, 2) : QString()});
        prn.Left();
    }
    prn.ColRaya();
    prn.ClosePrint();
}

// --- launchers

namespace {

bool tablasPresentes(const QString& prueba)
{
    // The test table and the genealogy, auxiliary, culled and health registers must all be
    // present.
    return associationRegistersPresent({prueba, QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat"),
                                        QStringLiteral("saneadas.dat")});
}

} // namespace

void MNUGENBOLMAEDI(QWidget* parent)
{
    if (!tablasPresentes(QStringLiteral("maedi.dat"))) return;
    reports::MUESTRAREPORT<TFrmGenBolMaedi>(QStringLiteral("TFrmGenBolMaedi"), parent, false,
                                            {"OTRAS", "PRODUC", "RCONTROL", "VGCARNE", "VGLECHE"});
}

void MNUGENBOLAGALAXIA(QWidget* parent)
{
    if (!tablasPresentes(QStringLiteral("Agalaxia.dat"))) return;
    reports::MUESTRAREPORT<TFrmGenBolAgalaxia>(QStringLiteral("TFrmGenBolAgalaxia"), parent ? parent : kit::mainForm(), false,
                                               {"PRODUC", "RCONTROL", "VGCARNE", "VGLECHE"});
}

void MNUGENBOLOVIS(QWidget* parent)
{
    if (!tablasPresentes(QStringLiteral("Ovis.dat"))) return;
    reports::MUESTRAREPORT<TFrmGenBolOvis>(QStringLiteral("TFrmGenBolOvis"), parent, false,
                                           {"PRODUC", "RCONTROL", "VGCARNE", "VGLECHE"});
}

void MNUGENBOLEVOL(QWidget* parent)
{
    if (!tablasPresentes(QStringLiteral("maedi.dat"))) return;
    reports::EJECUTAREPORT<TFrmGenBolEvol>(QStringLiteral("TFrmGenBolEvol"), parent, shell::BOTONESPRNEXCEL);
}
