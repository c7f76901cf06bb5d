/*
 * Lists the ewes of otras.dat that pass a set of filters, for printing. The constructor builds the
 * filter form. Calcula reads the form, sets the table's order and walks the records, and copies
 * each record that passes the filters into aFilas. Listado prints aFilas one line per ewe, adds an
 * extra line for a second bolus, and ends with the total. Cabecera writes one header line for each
 * filter that is filled in. CriteriosOk re-checks the genotype before the list is made.
 */
#include "register/FrmGenOtrasLst.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Genotipos.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/Tablas.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The first letter of a list's choice; empty for the blank item.
QString letra(const QComboBox* combo) { return combo->currentText().trimmed().left(1); }

} // namespace

TFrmGenOtrasLst::TFrmGenOtrasLst(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Listado de ovejas no inscritas"));
    ReportDialog::CreateForm(true);
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    aGenotipos = loadGenotypes();
    lFechasHoy = false;
    // Builds an animal-code field: upper case, the animal lookup tool, and an exit check that runs
    // AnimalExit and then always lets focus move on.
    const auto codigo = [this](const QString& label, const char* name) {
        QLineEdit* edit = AddEdit(label, 110, 10);
        edit->setObjectName(QLatin1String(name));
        Mayusculas(edit);
        LEEANIMALOTROSBOLO(edit, oAceptar);
        checks().check(edit, [this, edit](QWidget* next) {
            AnimalExit(edit, next, {});
            return true;
        });
        return edit;
    };
    oOvejaDesde = codigo(QStringLiteral("Desde la oveja:"), "oOvejaDesde");
    oOvejaHasta = codigo(QStringLiteral("Hasta la oveja"), "oOvejaHasta");
    oSexo = AddCombo(QStringLiteral("Sólo con sexo:"), {QStringLiteral(" "), QStringLiteral("Macho"), QStringLiteral("Hembra")},
                     QStringLiteral(" MH"), 100);
    oSexo->setObjectName(QStringLiteral("oSexo"));
    AddDateRange(QStringLiteral("Nacidas desde:"), QStringLiteral("Nacidas hasta:"));
    oSituacion = AddCombo(QStringLiteral("Sólo situación:"), {QStringLiteral(" "), QStringLiteral("Alta"), QStringLiteral("Baja")},
                          QStringLiteral(" AB"), 100);
    oSituacion->setObjectName(QStringLiteral("oSituacion"));
    oDesc = AddCombo(QStringLiteral("Descalifiación:"), QStringList{QStringLiteral(" ")} + ATXTDESCOTRAS(),
                     QStringLiteral(" CNDO"), 100);
    oDesc->setObjectName(QStringLiteral("oDesc"));
    oMaedi = AddCombo(QStringLiteral("Estado Maedi:"), {QStringLiteral(" "), QStringLiteral("Si"), QStringLiteral("No")},
                      QStringLiteral(" SN"), 100);
    oMaedi->setObjectName(QStringLiteral("oMaedi"));
    oGenotipo = AddEdit(QStringLiteral("Sólo genotipo:"), 75, 7);
    oGenotipo->setObjectName(QStringLiteral("oGenotipo"));
    Mayusculas(oGenotipo);
    // The genotype field can be filled from the picker or typed; on leaving it, the typed text
    // must be in the loaded genotype table.
    LEEGENOTIPO(oGenotipo, [this](XLeeToolBar&) { GenotipoClick(); });
    checks().check(oGenotipo, [this](QWidget*) { return GenotipoExit(); });
    oSeleccionarGenotipos = AddBoton(QStringLiteral("Seleccionar genotipos"));
    oSeleccionarGenotipos->setObjectName(QStringLiteral("oSeleccionarGenotipos"));
    connect(oSeleccionarGenotipos, &QPushButton::clicked, this, &TFrmGenOtrasLst::SeleccionarGenotiposClick);
    oOrden = AddCombo(QStringLiteral("Ordenar por:"),
                      {QStringLiteral("Identificación Zolta"), QStringLiteral("Crotal Junta"), QStringLiteral("Transponder")},
                      QStringLiteral("ICT"), 150);
    oOrden->setObjectName(QStringLiteral("oOrden"));
    EndLayout();
}

bool TFrmGenOtrasLst::GenotipoExit() { return TestGenotipo(oGenotipo->text(), aGenotipos); }

// The picked genotype is copied in only when the dialog returns 1. Focus returns to the field
// either way.
void TFrmGenOtrasLst::GenotipoClick()
{
    TFrmSelectGenotipo dlg(this);
    if (kit::execModal(dlg) == 1) oGenotipo->setText(dlg.Cargo.toString());
    oGenotipo->setFocus();
}

// When the genotype table is not ready, aGeno keeps its earlier marks. Otherwise aGeno is rebuilt
// from the marks however the dialog was closed.
void TFrmGenOtrasLst::SeleccionarGenotiposClick()
{
    if (!genotypeTableReady(aGenotipos)) return;
    TFrmMarcaGenotipo dlg(aGenotipos, this);
    kit::execModal(dlg);
    aGeno = markedGenotypes(aGenotipos);
}

bool TFrmGenOtrasLst::CriteriosOk()
{
    // The genotype typed and left with Enter, without its field's check.
    if (GenotipoExit()) return true;
    // Focus goes back to the genotype field so the user can correct it before the list is made.
    oGenotipo->setFocus();
    return false;
}

// Header order: the code range, sex, the base dialog's lines, then situation, disqualification,
// Maedi and genotype. Each filter after the range is written only when it is not blank, with its
// value given as both ends of a one-value range.
void TFrmGenOtrasLst::Cabecera(QStringList& lines)
{
    CABLST(4, lines, oOvejaDesde->text().trimmed(), oOvejaHasta->text().trimmed(), QStringLiteral("oveja"));
    const auto con = [&](const QString& noun, const QString& value) {
        if (!value.trimmed().isEmpty()) CABLST(7, lines, value.trimmed(), value.trimmed(), noun);
    };
    con(QStringLiteral("sexo"), oSexo->currentText());
    ReportDialog::Cabecera(lines);
    con(QStringLiteral("situación"), oSituacion->currentText());
    con(QStringLiteral("motivo descalificación"), oDesc->currentText());
    con(QStringLiteral("estado Maedi"), oMaedi->currentText());
    con(QStringLiteral("genotipo"), oGenotipo->text());
}

bool TFrmGenOtrasLst::Calcula(ZtPrnSection&)
{
    aFilas.clear();
    xbase::WorkArea& area = oDbfOtras->workArea();
    // The first letter of the order chosen picks the index. "Crotal Junta" gives C, which uses
    // CodSana. "Transponder" gives T, which uses Bolo. Anything else uses Identific.
    const QChar orden = oOrden->currentText().front();
    area.setOrder(orden == u'C' ? "CodSana" : orden == u'T' ? "Bolo" : "Identific");
    const QString desde = oOvejaDesde->text().trimmed();
    const QString hasta = oOvejaHasta->text().trimmed();
    // Each list filter is reduced to the first letter of its choice. For example, "Macho" becomes
    // "M" and the blank item becomes "", which turns that filter off.
    const QString sexo = letra(oSexo), situacion = letra(oSituacion), desc = letra(oDesc), maedi = letra(oMaedi);
    const QString genotipo = oGenotipo->text().trimmed();
    TDbfLookup registro(area);
    reports::Seleccion sel;
    const std::string tope = GETTEXTO(padTo(hasta, 10));
    // Only in code order is the walk cut short at the upper code. The stop compares the current
    // key, cut to tope's length, with "hasta" padded to 10. In the other orders the code range is
    // tested record by record in bFor.
    if (orden == u'I' && !hasta.isEmpty())
        sel.bWhile = [&area, tope] { return area.currentKey().substr(0, tope.size()) <= tope; };
    else sel.bWhile = [] { return true; };
    // A record passes only if every non-blank filter matches. "Alta" keeps records with an empty
    // FechaBaja and "Baja" keeps those that have one. A typed genotype overrides the marked list.
    // With neither, every genotype passes.
    sel.bFor = [&] {
        const QString codigo = registro.text("Identific");
        if (orden != u'I' && ((!desde.isEmpty() && codigo < desde) || (!hasta.isEmpty() && codigo > hasta))) return false;
        if (!sexo.isEmpty() && registro.text("Sexo") != sexo) return false;
        if (!EnFechas(registro.date("Nacimiento"))) return false;
        if (!desc.isEmpty() && registro.text("MotivoDesc") != desc) return false;
        if (!maedi.isEmpty() && registro.text("Maedi") != maedi) return false;
        if (!situacion.isEmpty() && registro.date("FechaBaja").empty() != (situacion == u"A")) return false;
        const QString suyo = registro.text("Genotipo");
        if (!genotipo.isEmpty()) return genotypeMatches(suyo, genotipo);
        return aGeno.isEmpty() || aGeno.contains(suyo);
    };
    // In code order the walk starts at the key of the lower code. In the other orders the start
    // key is empty.
    const std::string inicio = orden == u'I' ? ClaveTexto(desde) : std::string();
    // Each record that passes is stored whole, so Listado needs no further reads of the table.
    return Recorre(area, inicio, sel, [&] {
        aFilas.push_back({registro.text("Identific"), registro.text("CodSana"), registro.text("Bolo"),
                          registro.text("Bolo2"), registro.text("Sexo"), registro.text("Tipo_Nac"),
                          registro.text("MotivoDesc"), registro.text("Maedi"), registro.text("Genotipo"),
                          registro.date("Nacimiento"), registro.date("FechaBaja")});
    });
}

void TFrmGenOtrasLst::Listado(ZtPrnEngine& prn)
{
    // An empty selection cancels the print with the message that no ewes were found.
    if (aFilas.empty()) prn.CancelPrint(reports::kSinOvejas);
    prn.nMargen = 10;
    prn.SetFontSize(7);
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Código"), QStringLiteral("Crotal"), QStringLiteral("Transponder"),
                                        QStringLiteral("Sexo"), QStringLiteral("F.Nacim."), QStringLiteral("Tipo"),
                                        QStringLiteral("Descal."), QStringLiteral("Maedi"), QStringLiteral("Genotipo"),
                                        QStringLiteral("F. Baja")},
                                       {PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnCenter}));
    // Ten widths, one for each heading: code, ear tag, transponder, sex, birth date, birth type,
    // disqualification, Maedi, genotype and date of withdrawal.
    prn.SetCols({19, 20, 23, 9, 10, 12, 9, 7, 12, 10});
    for (const Fila& f : aFilas) {
        prn.ColLinea();
        // These four strings fill the first four columns. The stored sex letter is written out as
        // a word, and an unknown letter prints blank.
        prn.ColPrintStr({f.cCodigo, f.cCodSana, SAYBOLO(f.cBolo),
                         f.cSexo == u"M" ? QStringLiteral("Macho") : f.cSexo == u"H" ? QStringLiteral("Hembra") : QString()});
        prn.ColPrintDate(f.dNacimiento);
        prn.ColPrintStr({TIPOPARTO(f.cTipoNac), ATXTDESCOTRAS(f.cDesc)});
        prn.Center();
        // Maedi is printed centred and alignment goes back to left for the columns after it. An
        // "S" prints as "Si" and an "N" as "No".
        prn.ColPrintStr(f.cMaedi == u"S" ? QStringLiteral("Si") : f.cMaedi == u"N" ? QStringLiteral("No") : QString());
        prn.Left();
        prn.ColPrintStr(f.cGenotipo);
        prn.ColPrintDate(f.dBaja);
        if (!f.cBolo2.isEmpty()) {
            prn.ColLinea();
            // The second bolus starts in the fifth column and runs on over the empty ones after
            // it: no column of the line is as wide as a bolus.
            prn.ColPrintStr({QString(), QString(), QString(), QString()});
            prn.PrintCont(SAYBOLO(f.cBolo2));
        }
    }
    prn.ColRaya();
    // The total counts the rows printed, not counting the extra bolus lines.
    prn.PrintLinea(QStringLiteral("Total %1 ovejas.").arg(aFilas.size()));
    prn.ClosePrint();
}

void MNUGENOTRASLST(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmGenOtrasLst>(QStringLiteral("TFrmGenOtrasLst"), parent, true);
}
