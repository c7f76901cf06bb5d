/*
 * Lists, for each ram, the ewes he covered between two dates, each ewe once under each ram.
 * CreateForm builds the dialog and opens the coverings plus the registers used to expand a partial
 * ram code. Calcula walks the coverings in ram order and fills aBloques with one block per ram.
 * Listado prints each block as a header line followed by its ewes. Calcula must run before
 * Listado, which reads only aBloques.
 */
#include "mating/FrmCubLstCordero.h"

#include "mating/ListadosCub.h"
#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "printing/ZtFileExcel.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "xbase/workarea.h"

#include <QLineEdit>

TFrmCubLstCordero::TFrmCubLstCordero(QWidget* parent) : ReportDialog(parent) { CreateForm(true); }

void TFrmCubLstCordero::CreateForm(bool lFull)
{
    if (lFull) SetCaption(QStringLiteral("Listado de cubriciones por cordero"));
    ReportDialog::CreateForm(lFull);
    oDbfCub = AddTable(QStringLiteral("oDbfCub"), QStringLiteral("cubricio.dat"), QStringLiteral("Cubricio.Ind"));
    // The registers the ram's lookup and its check read.
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("Genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("Fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("Bajas.ind"));
    // The extra register is opened only when lCruce() is set; otherwise oDbfOtrasReg stays null
    // and is passed that way to expandeMacho.
    if (kit::AppData().lCruce())
        oDbfOtrasReg = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    AddDateRange(QStringLiteral("Cubrición desde:"), QStringLiteral("Hasta la fecha:"));
    oMacho = AddCodigo(QStringLiteral("Macho:"), QStringLiteral("oMacho"), Lector::Macho);
    EndLayout();
    // Leaving the ram field runs MachoExit, which may rewrite what was typed.
    checks().check(oMacho, [this](QWidget* next) { return MachoExit(next); });
}

bool TFrmCubLstCordero::MachoExit(QWidget* next)
{
    // When focus moves to the read or lookup button, the field is left as typed so that the button
    // can fill it.
    if (ESBTNLEE(oMacho, next) || kit::isLookupButton(oMacho, next)) return true;
    // A part of a code is allowed: the rams whose code begins with it are listed.
    expandeMacho(oMacho, oDbfGenealo, oDbfAuxiliar, oDbfBajas, oDbfOtrasReg);
    return true;
}

bool TFrmCubLstCordero::Calcula(ZtPrnSection&)
{
    // Blocks from an earlier run are dropped, so a second print starts from nothing.
    aBloques.clear();
    xbase::WorkArea& area = oDbfCub->workArea();
    // The walk relies on the Padre order: both the seek by ram code and the block breaks assume
    // that one ram's coverings sit together.
    oDbfCub->setOrder(QStringLiteral("Padre"));
    const mating::CoveringFields f(area);
    const mating::AnimalText animal(this);
    const std::string macho = GETTEXTO(oMacho->text().trimmed());
    reports::Seleccion sel;
    // With a ram code, the walk seeks it and stops at the first covering whose ram does not begin
    // with it. With no code, it starts from an empty key and covers the whole table.
    if (!macho.empty())
        sel.bWhile = [&area, &macho, padre = f.padre] { return area.getString(padre).starts_with(macho); };
    // The walk is in ram and ewe order: a ewe's coverings by one ram follow each other, and the
    // first of them inside the dates lists her.
    std::string padre, madre;
    const bool ok = Recorre(area, macho.empty() ? ClaveTexto(QString()) : macho, sel, [&] {
        // A covering outside the dates returns before padre and madre are updated, so it neither
        // opens a block nor resets the last ewe.
        if (!EnFechas(area.getDate(f.fecha))) return;
        const std::string p = area.getString(f.padre), m = area.getString(f.madre);
        // Example: coverings (R1,E1), (R1,E1), (R1,E2), (R2,E1) give R1 with E1 and E2, then R2
        // with E1. Clearing madre is what lets E1 be listed again under R2.
        if (aBloques.empty() || p != padre) {
            aBloques.push_back({SETTEXTO(p).trimmed(), {}});
            padre = p;
            madre.clear();
        }
        if (m == madre) return;
        madre = m;
        aBloques.back().aOvejas << animal(SETTEXTO(m).trimmed());
    });
    return ok;
}

void TFrmCubLstCordero::Listado(ZtPrnEngine& prn)
{
    if (aBloques.empty()) prn.CancelPrint(mating::kSinCubriciones);
    // A spreadsheet target gets six equal columns and a full row before the ewes. A printer gets
    // columns of 15, 26 and 50 and half a row's gap.
    const bool fichero = dynamic_cast<XZtFileExcel*>(&prn) != nullptr;
    // The width is 28 when lShowCrotal() is set and 26 otherwise; the same width is passed to
    // sixToALine for the ewes.
    const double ancho = kit::AppData().lShowCrotal() ? 28 : 26;
    const std::vector<double> cabecera = fichero ? std::vector<double>(6, ancho) : std::vector<double>{15, 26, 50};
    prn.nMargen = 0;
    prn.AbrePrint(cTitulo, aCab);
    for (const Bloque& b : aBloques) {
        prn.IncRow();
        prn.SetCols(cabecera);
        prn.ColLinea();
        prn.ColPrintStr(QStringLiteral("Cordero: "));
        const bool bold = prn.Bold(true);
        prn.ColPrintStr(b.cPadre);
        prn.Bold(bold);
        const qsizetype n = b.aOvejas.size();
        // The singular form is used only for exactly one ewe; three ewes print as "3 ovejas
        // cubiertas".
        prn.ColPrintStr(n == 1 ? QStringLiteral("1 oveja cubierta") : QString::number(n) + QStringLiteral(" ovejas cubiertas"));
        if (fichero) prn.IncRow();
        else prn.nRow += prn.AltoFila() / 2.0;
        mating::sixToALine(prn, b.aOvejas, ancho);
    }
    prn.ClosePrint();
}

void MNUCUBLSTCORDERO(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmCubLstCordero>(QStringLiteral("TFrmCubLstCordero"), parent, false,
                                              {"CUB", "SANAS", "OTRAS", "GENEALO", "AUXILIAR", "BAJAS"});
}
