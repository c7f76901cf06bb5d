/*
 * Lists the milk production of an animal's daughters, taken from aHijas. For each daughter,
 * Listado reads her lactations from the production register by identifier: only the first one in
 * the summary, every one in the detailed listing. It prints a row per lactation with her age in
 * whole months at lambing. Days, real litres and 120-day litres are summed only for the lactations
 * that ESTASECA finds dried off in the control register. The total line shows their means over
 * those lactations, together with the number of daughters.
 */
#include "reports/production/FrmProdDesc.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLineEdit>

#include <cmath>

namespace {

// A bold line of headings without the rule, for the first of two heading lines.
void lineaTitulos(ZtPrnEngine& prn, const QStringList& titulos, const std::vector<int>& alineacion)
{
    // Each column takes its alignment from `alineacion`, defaulting to left when the list is
    // shorter. The alignment is set back to left after every cell, so it never carries over to the
    // next one.
    prn.ColLinea();
    const bool bold = prn.Bold(true);
    for (int i = 0; i < titulos.size(); ++i) {
        const int align = size_t(i) < alineacion.size() ? alineacion[size_t(i)] : PrnLeft;
        if (align == PrnCenter) prn.Center();
        else if (align == PrnRight) prn.Right();
        prn.ColPrintStr(titulos[i]);
        prn.Left();
    }
    prn.Bold(bold);
}

// A lactation as the report reads it.
struct Lactacion {
    xbase::Date dParto;
    double nCrias, nDias, nReal, nOrdeno, nGrasa, nProt, n120, nFijo, nKgGrasa, nKgProt, nKgExtr, nExtracto, nCelulas;
};

} // namespace

TFrmProdDesc::TFrmProdDesc(QWidget* parent) : TFrmDescendencia(parent)
{
    SetCaption(QStringLiteral("Descendencia de una oveja"), QStringLiteral("Descendencia de una oveja, producciones"));
    ReportDialog::CreateForm(true);
    oDbfProduc = AddTable(QStringLiteral("oDbfProduc"), QStringLiteral("produc.dat"), QStringLiteral("produc.ind"));
    oDbfRControl = AddTable(QStringLiteral("oDbfRControl"), QStringLiteral("RControl.dat"), QStringLiteral("RControl.ind"));
    AddOveja();
    oTipo = AddCombo(QStringLiteral("Tipo de listado:"), {QStringLiteral("Resumido"), QStringLiteral("Detallado")},
                     QStringLiteral("RD"), 110);
    oTipo->setObjectName(QStringLiteral("oTipo"));
    EndLayout();
}

// Days between the two dates over 30.5, rounded down: 425 days gives 13.93 and so 13. Either date
// empty gives 0.
int TFrmProdDesc::Meses(xbase::Date nacimiento, xbase::Date parto)
{
    if (nacimiento.empty() || parto.empty()) return 0;
    return int(std::floor((parto - nacimiento) / 30.5));
}

QString TFrmProdDesc::Titulo(const QString& sexo) const
{
    return QStringLiteral("Descendencia ") + (sexo == u"M" ? QStringLiteral("del Macho") : QStringLiteral("de la Hembra"));
}

void TFrmProdDesc::Listado(ZtPrnEngine& prn)
{
    if (aHijas.empty()) prn.CancelPrint(QStringLiteral("No hay descendencia de la oveja indicada"));
    const bool detallado = oTipo->currentIndex() == 1;
    const int R = PrnRight, C = PrnCenter, L = PrnLeft;
    // The detailed listing has 16 columns in a 7.5 font. The summary has 7.
    if (detallado) {
        prn.nMargen = 5;
        prn.SetFontSize(7.5);
        prn.AbrePrint(cTitulo, aCab, [=](ZtPrnEngine& p) {
            lineaTitulos(p,
                         {QString(), QString(), QStringLiteral("Fecha"), QString(), QStringLiteral("Lact."),
                          QStringLiteral("Real"), QStringLiteral("Litros"), QStringLiteral("Grasa"), QStringLiteral("Prot."),
                          QStringLiteral("Lact."), QStringLiteral("Litros"), QStringLiteral("Kilos"), QStringLiteral("Kilos"),
                          QStringLiteral("Kilos"), QStringLiteral("Extr."), QStringLiteral("Número")},
                         {L, L, L, L, R, R, R, R, R, R, R, R, R, R, R, R});
            reports::SubCabecera({QStringLiteral("Hijas"), QStringLiteral("Edad"), QStringLiteral("Parto"),
                                  QStringLiteral("Crías"), QStringLiteral("Días"), QStringLiteral("Litros"),
                                  QStringLiteral("Ordeño"), QStringLiteral("%"), QStringLiteral("%"), QStringLiteral("120 D."),
                                  QStringLiteral("6% Gr."), QStringLiteral("Grasa"), QStringLiteral("Prot"),
                                  QStringLiteral("Extr"), QStringLiteral("%"), QStringLiteral("Células")},
                                 {L, C, L, C, R, R, R, R, R, R, R, R, R, R, R, R})(p);
        });
        prn.SetCols({19, 6, 10, 6, 7, 7, 9, 7, 7, 9, 9, 7, 7, 7, 7, 10});
    } else {
        prn.nMargen = 10;
        prn.AbrePrint(cTitulo, aCab, [=](ZtPrnEngine& p) {
            lineaTitulos(p, {QString(), QStringLiteral("Edad"), QStringLiteral("Fecha")}, {L, R, L});
            reports::SubCabecera({QStringLiteral("Hijas"), QStringLiteral("1 Parto"), QStringLiteral("1 Parto"),
                                  QStringLiteral("Crías"), QStringLiteral("Días"), QStringLiteral("Litros"),
                                  QStringLiteral("120 Días")},
                                 {L, R, L, C, R, R, R})(p);
        });
        prn.SetCols({26, 12, 14, 12, 12, 14, 14});
    }

    double dias = 0, litros = 0, dias120 = 0;
    int contadas = 0;
    // When no area is returned, every daughter prints as a line with her code only.
    xbase::WorkArea* produc = openArea(oDbfProduc);
    for (const Hija& h : aHijas) {
        std::vector<Lactacion> lactaciones;
        if (produc) {
            TDbfLookup p(*produc);
            // Seeks her code padded to 10 characters and reads forward while the record's Ident,
            // padded the same way, still matches.
            if (p.find("Identific", "Ident", h.cCodigo, 10))
                for (; !produc->eof() && padTo(p.text("Ident"), 10) == padTo(h.cCodigo, 10); produc->skip()) {
                    lactaciones.push_back({p.date("Fech_Parto"), p.number("N_Crias"), p.number("Lac_T_Dias"),
                                           p.number("Lact_Real"), p.number("Produccion"), p.number("Grasa"),
                                           p.number("Proteinas"), p.number("Orden_120D"), p.number("Fijo_A6"),
                                           p.number("KgGrasa"), p.number("KgProt"), p.number("KgExtrac"),
                                           p.number("Extracto"), p.number("Celulas")});
                    // The summary keeps only her first record in index order.
                    if (!detallado) break;
                }
        }
        // A daughter with no lactations gets a code-only line. She is still counted in the total's
        // number of ewes but adds nothing to the means.
        if (lactaciones.empty()) {
            prn.ColLinea();
            prn.ColPrintStr(h.cCodigo);
            continue;
        }
        bool primera = true;
        for (const Lactacion& l : lactaciones) {
            prn.ColLinea();
            // Her code is printed only on the first of her rows.
            prn.ColPrintStr(primera ? h.cCodigo : QString());
            primera = false;
            if (detallado) prn.Center();
            else prn.Right();
            prn.ColPrintNum(Meses(h.dNacimiento, l.dParto));
            prn.Left();
            prn.ColPrintDate(l.dParto);
            prn.Center();
            prn.ColPrintNum(l.nCrias);
            prn.Right();
            prn.ColPrintNum({l.nDias, l.nReal});
            if (detallado) {
                prn.ColPrintNum(l.nOrdeno);
                prn.ColPrintNum({l.nGrasa, l.nProt, l.n120}, 2);
                prn.ColPrintNum(l.nFijo);
                prn.ColPrintNum({l.nKgGrasa, l.nKgProt, l.nKgExtr, l.nExtracto}, 2);
                prn.ColPrintNum(l.nCelulas);
            } else {
                prn.ColPrintNum(l.n120);
            }
            prn.Left();
            // Only dried-off lactations feed the means, and only when the control register is
            // open.
            if (oDbfRControl && oDbfRControl->isOpen() && ESTASECA(h.cCodigo, l.dParto, *oDbfRControl)) {
                dias += l.nDias;
                litros += l.nReal;
                dias120 += l.n120;
                ++contadas;
            }
        }
    }
    // Means are taken over the counted lactations, and are 0 when none was counted.
    auto media = [&](double suma) { return contadas ? suma / contadas : 0.0; };
    prn.ColRaya();
    prn.ColLineaCierre();
    // The label and three empty cells fill the first four columns, so the means fall under days
    // and litres.
    prn.ColPrintStr({QStringLiteral("Total ") + QString::number(aHijas.size()) + QStringLiteral(" ovejas"), QString(),
                     QString(), QString()});
    prn.Right();
    prn.ColPrintNum({media(dias), media(litros)});
    if (detallado) {
        // Detailed layout: three empty cells skip the milking, fat and protein columns, so the
        // 120-day mean falls under its own column.
        prn.ColPrintStr({QString(), QString(), QString()});
        prn.ColPrintNum(media(dias120), 2);
    } else {
        prn.ColPrintNum(media(dias120));
    }
    prn.Left();
    prn.ClosePrint();
}

void MNUPRODDESC(QWidget* parent)
{
    // The report does not open unless these four association registers are present.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat"),
                                      QStringLiteral("produc.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmProdDesc>(QStringLiteral("TFrmProdDesc"), parent, false, {"RCONTROL"});
}
