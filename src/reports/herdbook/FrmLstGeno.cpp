/*
 * Builds and prints a report of the flock's genotyped animals from the genealogy, auxiliary and
 * cull registers. With "Sólo análisis" set to "Si", it lists instead the animals that have an
 * analysis date but no genotype yet. The constructor opens the tables and builds the filter panel.
 * CriteriosOk validates the dates and the typed genotype and refreshes aGeno, the set of marked
 * genotypes. Cabecera turns the active filters into header lines, Calcula walks the registers
 * through RecorrePropias to fill aFilas, and Listado prints aFilas in one of four layouts. While
 * aGeno has entries, the saleability filters are hidden, left out of the header and ignored.
 */
#include "reports/herdbook/FrmLstGeno.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/FechaCtrl.h"
#include "common/Genotipos.h"
#include "common/GruposOvejas.h"
#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

namespace FILE_LOCAL {
// Any letter other than 'M', a null one included, prints as "Hembra".
QString sexoTexto(QChar s) { return s == u'M' ? QStringLiteral("Macho") : QStringLiteral("Hembra"); }
} // namespace FILE_LOCAL

// The label the panel put before a field.
QLabel* etiquetaDe(const std::vector<QLabel*>& labels, const QWidget* campo)
{
    // Pairs a label with the field whose top is 3 pixels below or above its own, e.g. a field at
    // y=40 takes a label at y=37 or y=43; the first such label wins, and nullptr comes back when
    // none matches.
    for (QLabel* l : labels)
        if (l->y() + 3 == campo->y() || l->y() == campo->y() + 3) return l;
    return nullptr;
}

} // namespace

TFrmLstGeno::TFrmLstGeno(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Listado de genotipados"));
    lFechasHoy = false;
    ReportDialog::CreateForm(true);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfSanas = AddTable(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    // The genotype codes table and the marked list loaded here feed the genotype check, the picker
    // and the saleability lookup in Calcula.
    oDbfGenot = openGenotypeCodes(this);
    aGenotipos = loadGenotypes();
    oAnalisis = AddCombo(QStringLiteral("Sólo análisis:"), {QStringLiteral("Si"), QStringLiteral("No")}, QStringLiteral("SN"), 60);
    oAnalisis->setObjectName(QStringLiteral("oAnalisis"));
    // Starts on "No", the full filter panel; this runs before the signal is connected, so it does
    // not call AnalisisChange.
    oAnalisis->setCurrentIndex(1);
    oGenotipo = AddEdit(QStringLiteral("Sólo genotipo:"), 80, 7);
    oGenotipo->setObjectName(QStringLiteral("oGenotipo"));
    Mayusculas(oGenotipo);
    // The lookup button opens the genotype picker; only a result of 1 copies its trimmed code into
    // the field, and focus returns to the field either way.
    LEEGENOTIPO(oGenotipo, [this](XLeeToolBar&) {
        TFrmSelectGenotipo dlg(this);
        if (kit::execModal(dlg) == 1) oGenotipo->setText(dlg.Cargo.toString().trimmed());
        oGenotipo->setFocus();
    });
    oSelGeno = AddBoton(QStringLiteral("Seleccionar genotipos"));
    oSelGeno->setObjectName(QStringLiteral("oSelGeno"));
    oSexo = AddCombo(QStringLiteral("Sólo sexo:"), {QStringLiteral(" "), QStringLiteral("Macho"), QStringLiteral("Hembra")},
                     QStringLiteral(" MH"), 90);
    oSexo->setObjectName(QStringLiteral("oSexo"));
    oSituacion = AddCombo(QStringLiteral("Sólo situación:"), {QStringLiteral(" "), QStringLiteral("Alta"), QStringLiteral("Baja")},
                          QStringLiteral(" AB"), 90);
    oSituacion->setObjectName(QStringLiteral("oSituacion"));
    oFecAnalisis = AddEdit(QStringLiteral("Fecha análisis:"), 90);
    oFecResultado = AddEdit(QStringLiteral("Fecha resultado:"), 90);
    oFecAnalisis->setObjectName(QStringLiteral("oFecAnalisis"));
    oFecResultado->setObjectName(QStringLiteral("oFecResultado"));
    oMachosVend = AddCombo(QStringLiteral("Machos vendibles:"), {QStringLiteral(" "), QStringLiteral("Si"), QStringLiteral("No")},
                           QStringLiteral(" SN"), 60);
    oHembrasVend = AddCombo(QStringLiteral("Hembras vendibles:"), {QStringLiteral(" "), QStringLiteral("Si"), QStringLiteral("No")},
                            QStringLiteral(" SN"), 60);
    oMachosVend->setObjectName(QStringLiteral("oMachosVend"));
    oHembrasVend->setObjectName(QStringLiteral("oHembrasVend"));
    EndLayout();
    // Both date fields get the date picker and an exit check that validates the typed date.
    for (QLineEdit* fecha : {oFecAnalisis, oFecResultado}) {
        GETFECHA(fecha, oAceptar);
        checks().check(fecha, [this, fecha](QWidget*) { return FechaExit(fecha); });
    }
    checks().check(oGenotipo, [this](QWidget*) { return TestGenotipo(oGenotipo->text(), aGenotipos); });
    connect(oAnalisis, &QComboBox::currentIndexChanged, this, [this] { AnalisisChange(); });
    connect(oSelGeno, &QPushButton::clicked, this, [this] { SeleccionarGenotipos(); });
}

bool TFrmLstGeno::SoloAnalisis() const { return oAnalisis->currentIndex() == 0; }

QString TFrmLstGeno::Nombre() const
{
    // Gives "machos" only when the sex filter is "Macho" outside analysis mode; PrnInforme uses it
    // for the empty message, the first column title and the total line.
    return oSexo->currentIndex() == 1 && !SoloAnalisis() ? QStringLiteral("machos") : QStringLiteral("ovejas");
}

void TFrmLstGeno::AnalisisChange()
{
    // In analysis mode every filter field hides with its label and lookup buttons, because Calcula
    // and Cabecera ignore them there.
    const bool filtros = !SoloAnalisis();
    for (QWidget* w : std::initializer_list<QWidget*>{oGenotipo, oSexo, oSituacion, oFecAnalisis, oFecResultado}) {
        w->setVisible(filtros);
        if (QLabel* l = etiquetaDe(aLabels, w)) l->setVisible(filtros);
        for (QWidget* b : kit::lookupButtons(w)) b->setVisible(filtros);
    }
    oSelGeno->setVisible(filtros);
    // Saleability fields show only with the filters and no genotype marked; e.g. after marking two
    // genotypes in SeleccionarGenotipos they hide even outside analysis mode.
    const bool vendibles = filtros && aGeno.isEmpty();
    for (QWidget* w : {static_cast<QWidget*>(oMachosVend), static_cast<QWidget*>(oHembrasVend)}) {
        w->setVisible(vendibles);
        if (QLabel* l = etiquetaDe(aLabels, w)) l->setVisible(vendibles);
    }
}

void TFrmLstGeno::SeleccionarGenotipos()
{
    // No dialog opens when the genotype table is not ready.
    if (!genotypeTableReady(aGenotipos)) return;
    TFrmMarcaGenotipo dlg(aGenotipos, this);
    kit::execModal(dlg);
    // The marks are read back however the dialog closed, and the panel is refreshed so the
    // saleability fields follow them.
    aGeno = markedGenotypes(aGenotipos);
    AnalisisChange();
}

bool TFrmLstGeno::CriteriosOk()
{
    // Analysis mode reads no filter, so nothing is checked.
    if (SoloAnalisis()) return true;
    for (QLineEdit* fecha : {oFecAnalisis, oFecResultado})
        if (!fecha->text().remove(u'/').trimmed().isEmpty() && !EDITFECHA(fecha)) {
            ERROR(fechaIncorrecta(fecha));
            // Checks are paused while focus moves back, so moving focus does not trigger the
            // field-exit checks.
            kit::PauseChecks pause(checks());
            fecha->setFocus();
            return false;
        }
    if (!TestGenotipo(oGenotipo->text(), aGenotipos)) {
        kit::PauseChecks pause(checks());
        oGenotipo->setFocus();
        return false;
    }
    // aGeno is refreshed so that Cabecera and Calcula, which run after this, see the current
    // marks.
    aGeno = markedGenotypes(aGenotipos);
    return true;
}

void TFrmLstGeno::Cabecera(QStringList& lines)
{
    // Analysis mode prints no filter lines.
    if (SoloAnalisis()) return;
    const QString genotipo = oGenotipo->text().trimmed();
    CABLST(7, lines, genotipo, genotipo, QStringLiteral("genotipo"));
    const QString sexo = oSexo->currentText().trimmed(), situacion = oSituacion->currentText().trimmed();
    CABLST(7, lines, sexo, sexo, QStringLiteral("sexo"));
    CABLST(7, lines, situacion, situacion, QStringLiteral("situación"));
    if (const xbase::Date d = kit::textToDate(oFecAnalisis->text()); !d.empty())
        lines << QStringLiteral("Con fecha de análisis ") + DTOC2(d);
    if (const xbase::Date d = kit::textToDate(oFecResultado->text()); !d.empty())
        lines << QStringLiteral("Con fecha de resultado ") + DTOC2(d);
    // With genotypes marked, Calcula ignores the saleability filters, so they are left out of the
    // header too.
    if (!aGeno.isEmpty()) return;
    if (oMachosVend->currentIndex() > 0)
        lines << QStringLiteral("Con macho ") + (oMachosVend->currentIndex() == 2 ? QStringLiteral("no ") : QString()) +
                     QStringLiteral("vendible");
    if (oHembrasVend->currentIndex() > 0)
        lines << QStringLiteral("Con hembra ") + (oHembrasVend->currentIndex() == 2 ? QStringLiteral("no ") : QString()) +
                     QStringLiteral("vendible");
}

bool TFrmLstGeno::Calcula(ZtPrnSection&)
{
    aFilas.clear();
    const bool analisis = SoloAnalisis();
    const QString genotipo = oGenotipo->text().trimmed();
    const int sexo = oSexo->currentIndex(), situacion = oSituacion->currentIndex();
    const xbase::Date fAnalisis = kit::textToDate(oFecAnalisis->text()), fResultado = kit::textToDate(oFecResultado->text());
    // Index 1 asks for "S", 2 asks for "N" and 0 asks nothing; the letters compare with the first
    // letter of the genotype table's saleability fields.
    const QString machos = oMachosVend->currentIndex() == 1 ? QStringLiteral("S") : oMachosVend->currentIndex() == 2 ? QStringLiteral("N") : QString();
    const QString hembras = oHembrasVend->currentIndex() == 1 ? QStringLiteral("S") : oHembrasVend->currentIndex() == 2 ? QStringLiteral("N") : QString();
    // The saleability check runs only without marked genotypes and with at least one of the two
    // fields set.
    const bool vendibles = aGeno.isEmpty() && (!machos.isEmpty() || !hembras.isEmpty());
    // Whether the genotype lets an animal of that sex be sold as the fields ask.
    auto vendible = [&](const QString& g, QChar s) {
        // The genotype table is opened on each call; an unopenable table or an unknown genotype
        // rejects the animal.
        xbase::WorkArea* t = openArea(oDbfGenot);
        if (!t) return false;
        TDbfLookup look(*t);
        if (!look.find("Genotipo", "Genotipo", g, 7)) return false;
        const QString pedido = s == u'M' ? machos : hembras;
        // A sex whose field is not asked passes; e.g. with machos "S" and hembras empty, a female
        // passes on any known genotype, while a male needs a MachoVend starting with "S" in either
        // case.
        return pedido.isEmpty() || look.text(s == u'M' ? "MachoVend" : "HembraVend").left(1).toUpper() == pedido;
    };
    bool alguno = false;
    // The genealogy, auxiliary and cull registers reach the callback as 'G', 'A' and 'B'.
    const TRegistrosPropios registros{oDbfGenealo, oDbfAuxiliar, oDbfBajas, nullptr};
    const bool completo = RecorrePropias(registros, true, [&](QChar fichero, TDbfLookup& r) {
        const QString g = r.text("Genotipo");
        const xbase::Date an = r.date("Analisis");
        // Analysis mode needs an analysis date; the full list needs a genotype.
        if (analisis ? an.empty() : g.isEmpty()) return;
        // Set before the filters below, so "No existen datos" means there was no candidate at all;
        // candidates that the filters all drop reach the empty-list message in Listado instead.
        alguno = true;
        // Analysis mode keeps only analysed animals whose genotype has not come.
        if (analisis && !g.isEmpty()) return;
        // Sex defaults to 'H': auxiliary-register animals always stay so, and a cull's Sexo is
        // read only when its Tipo_Nac is filled.
        QChar s = u'H';
        if (fichero == u'G') s = r.text("Sexo") == u"M" ? u'M' : u'H';
        else if (fichero == u'B' && !r.text("Tipo_Nac").isEmpty()) s = r.text("Sexo") == u"M" ? u'M' : u'H';
        // The auxiliary register keeps the number in Codigo, the other two in Identific.
        const QString codigo = r.text(fichero == u'A' ? "Codigo" : "Identific");
        if (!analisis) {
            // Situation 1 ("Alta") drops culls, and 2 ("Baja") keeps only them.
            if (situacion == 1 && fichero == u'B') return;
            if (situacion == 2 && fichero != u'B') return;
            if (sexo > 0 && s != (sexo == 1 ? u'M' : u'H')) return;
            if (!fAnalisis.empty() && an != fAnalisis) return;
            // A register without the result date keeps nothing when one is asked.
            if (!fResultado.empty() && (r.area().fieldIndex("FechaGenot") < 0 || r.date("FechaGenot") != fResultado)) return;
            // A marked set keeps only the animals whose genotype is in it.
            if (!aGeno.isEmpty() && !aGeno.contains(g)) return;
            if (vendibles && !vendible(g, s)) return;
            if (!genotypeMatches(g, genotipo)) return;
        }
        aFilas.push_back({codigo, g, s, an});
    });
    // An unfinished walk prints nothing and shows no empty-data message.
    if (!completo) return false;
    if (!alguno) {
        ERROR(QStringLiteral("No existen datos"));
        return false;
    }
    return true;
}

void TFrmLstGeno::Listado(ZtPrnEngine& prn)
{
    if (SoloAnalisis()) PrnAnalisis(prn);
    else PrnInforme(prn);
}

void TFrmLstGeno::PrnInforme(ZtPrnEngine& prn)
{
    const QString n = Nombre();
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No hay ") + n + QStringLiteral(" que cumplan las condiciones indicadas"));
    const QString animal = n == u"machos" ? QStringLiteral("Macho") : QStringLiteral("Oveja");
    // corto is true for a typed genotype of up to three characters, empty included. Together with
    // the sex filter it picks the layout. Short without sex gives one animal per line with its
    // genotype and sex. Long with sex gives codes only, six per line. Either other mix gives three
    // pairs per line, pairing each code with its genotype when short or its sex when long.
    const bool corto = oGenotipo->text().trimmed().size() <= 3, conSexo = oSexo->currentIndex() > 0;
    prn.nMargen = 10;
    if (corto && !conSexo) {
        // With ear tags shown, the first column prints the animal's tag instead of its number, in
        // a wider column.
        const bool crotal = kit::AppData().lShowCrotal();
        const TDbfRegistros registros = registrosDe(this);
        prn.AbrePrint(cTitulo, aCab, reports::SubCabecera({animal, QStringLiteral("Genotipo"), QStringLiteral("Sexo")}));
        prn.SetCols({crotal ? 28.0 : 26.0, 20, 15});
        for (const Fila& f : aFilas) {
            prn.ColLinea();
            prn.ColPrintStr(crotal ? GETCROTALSANEAMIENTO(f.cCodigo, registros) : f.cCodigo);
            prn.ColPrintStr(f.cGenotipo);
            prn.ColPrintStr(FILE_LOCAL::sexoTexto(f.cSexo));
        }
    } else if (!corto && conSexo) {
        prn.AbrePrint(cTitulo, aCab);
        prn.SetCols({26, 26, 26, 26, 26, 26});
        reports::TCodigosPorLinea linea(prn);
        for (const Fila& f : aFilas) linea.Imprime(f.cCodigo);
    } else {
        const QString segunda = corto ? QStringLiteral("Genotipo") : QStringLiteral("Sexo");
        prn.AbrePrint(cTitulo, aCab, reports::SubCabecera({animal, segunda, animal, segunda, animal, segunda}));
        prn.SetCols(corto ? std::vector<double>{26, 22, 26, 22, 26, 20} : std::vector<double>{26, 22, 26, 22, 26, 22});
        reports::TCodigosPorLinea linea(prn, 3);
        for (const Fila& f : aFilas) linea.Imprime({f.cCodigo, corto ? f.cGenotipo : FILE_LOCAL::sexoTexto(f.cSexo)});
    }
    prn.ColRaya();
    // The total names the rows with Nombre's word, e.g. "12 machos".
    prn.PrintLinea(QString::number(aFilas.size()) + QLatin1Char(' ') + n);
    prn.ClosePrint();
}

void TFrmLstGeno::PrnAnalisis(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No hay ovejas con las condiciones indicadas"));
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab, reports::SubCabecera({QStringLiteral("Oveja"), QStringLiteral("Análisis"), QStringLiteral("Sexo")}));
    prn.SetCols({26, 20, 15});
    for (const Fila& f : aFilas) {
        prn.ColLinea();
        prn.ColPrintStr(f.cCodigo);
        prn.ColPrintDate(f.dAnalisis);
        prn.ColPrintStr(FILE_LOCAL::sexoTexto(f.cSexo));
    }
    prn.ColRaya();
    prn.PrintLinea(QString::number(aFilas.size()) + QStringLiteral(" ovejas"));
    prn.ClosePrint();
}

void MNULSTGENO(QWidget* parent)
{
    // The report opens only when the genealogy, auxiliary, cull and health registers are present.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat"),
                                      QStringLiteral("saneadas.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmLstGeno>(QStringLiteral("TFrmLstGeno"), parent, false, {"OTRAS"});
}
