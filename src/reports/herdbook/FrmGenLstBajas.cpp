/*
 * Builds the culled-animals listing from the leavings register. Calcula walks the register in code
 * order, starting at the first code asked or else at the farm's prefix, and stops at the last code
 * asked. It keeps each record whose leaving date falls in the window and whose sire and mother
 * both pass PS_EVALPADRE. Listado prints the rows in aFilas and closes with a count of males and
 * females, while Cabecera writes the code range and the parent filters above them.
 */
#include "reports/herdbook/FrmGenLstBajas.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QLineEdit>
#include <QPushButton>

bool PS_EVALPADRE(const QString& filtroTecleado, const QString& codigo)
{
    // Only trailing blanks are dropped; leading blanks stay part of the filter. A filter of blanks
    // only becomes empty and accepts every code.
    QString filtro = filtroTecleado;
    while (filtro.endsWith(u' ')) filtro.chop(1);
    if (filtro.isEmpty()) return true;
    if (filtro.startsWith(u'#')) return !codigo.startsWith(filtro.mid(1));
    if (filtro.startsWith(QStringLiteral("<>"))) return !codigo.mid(2).startsWith(filtro.mid(2));
    if (filtro.size() == 4 && filtro.startsWith(QStringLiteral("??"))) return codigo.mid(2, 2) == filtro.mid(2);
    return codigo.startsWith(filtro);
}

TFrmGenLstBajas::TFrmGenLstBajas(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Listado fichero de bajas"));
    ReportDialog::CreateForm(true);
    lSoloPropia = true;
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    RegistrosServidor();
    // The leaving window is open until the user narrows it.
    lFechasHoy = false;
    oOvejaDesde = AddCodigo(QStringLiteral("Desde la oveja:"), QStringLiteral("oOvejaDesde"));
    oOvejaHasta = AddCodigo(QStringLiteral("Hasta la oveja"), QStringLiteral("oOvejaHasta"));
    AddDateRange(QStringLiteral("Desde el día:"), QStringLiteral("Hasta el dia:"));
    oPadre = AddCodigo(QStringLiteral("Sólo con padre:"), QStringLiteral("oPadre"), Lector::Macho);
    oMadre = AddCodigo(QStringLiteral("Sólo con madre:"), QStringLiteral("oMadre"), Lector::Hembra);
    EndLayout();
}

// The parent filters are added only when something is typed, after the lines the base class
// writes.
void TFrmGenLstBajas::Cabecera(QStringList& lines)
{
    CABLST(4, lines, oOvejaDesde->text().trimmed(), oOvejaHasta->text().trimmed(), QStringLiteral("oveja"));
    ReportDialog::Cabecera(lines);
    if (!oPadre->text().trimmed().isEmpty()) lines << QStringLiteral("Con padre ") + oPadre->text().trimmed();
    if (!oMadre->text().trimmed().isEmpty()) lines << QStringLiteral("Con madre ") + oMadre->text().trimmed();
}

bool TFrmGenLstBajas::Calcula(ZtPrnSection&)
{
    aFilas.clear();
    xbase::WorkArea& area = oDbfBajas->workArea();
    area.setOrder("Identific");
    const QString sigla = kit::AppData().cSigla();
    const QString desde = oOvejaDesde->text().trimmed();
    // The last code is padded to ten characters, so the walk's test compares whole keys. That
    // makes the last code an exact bound rather than a prefix: with "AB1" unpadded, the key
    // "AB12345678" would still pass, since its first three characters equal "AB1".
    const std::string hasta = GETTEXTO(padTo(oOvejaHasta->text().trimmed(), 10));
    const std::string prefijo = GETTEXTO(sigla);
    reports::Seleccion sel;
    // Up to the last code asked, else to the end of the farm's own codes.
    if (!oOvejaHasta->text().trimmed().isEmpty())
        sel.bWhile = [&area, hasta] { return area.currentKey().substr(0, hasta.size()) <= hasta; };
    else sel.bWhile = [&area, prefijo] { return area.currentKey().compare(0, prefijo.size(), prefijo) == 0; };
    // These are taken untrimmed because PS_EVALPADRE strips trailing blanks itself.
    const QString padre = oPadre->text(), madre = oMadre->text();
    TDbfLookup registro(area);
    // The registro lookup reads whatever record the area is on, so this test sees each record as
    // Recorre moves through the area.
    sel.bFor = [&] {
        return EnFechas(registro.date("FBaja")) && PS_EVALPADRE(padre, registro.text("Padre")) &&
               PS_EVALPADRE(madre, registro.text("Madre"));
    };
    // With no first code, the walk starts at the farm's own prefix, which is the same prefix the
    // default end test uses.
    const std::string inicio = !desde.isEmpty() ? GETTEXTO(desde) : ClaveTexto(sigla);
    // Calcula returns Recorre's result, so a walk that does not finish reports false.
    return Recorre(area, inicio, sel, [&] { aFilas.push_back(FILAGENEALOGIA(registro)); });
}

void TFrmGenLstBajas::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No hay ovejas con las condiciones indicadas"));
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Código"), QStringLiteral("Fecha N."), QStringLiteral("T."),
                                        QStringLiteral("Padre"), QStringLiteral("Madre"), QStringLiteral("Sexo"),
                                        QStringLiteral("Fecha Baja")}));
    // There are seven widths, one for each subheader column.
    prn.SetCols({26, 15, 5, 26, 26, 13, 19});
    int machos = 0;
    for (const TFilaGenealogia& f : aFilas) {
        if (f.lMacho()) ++machos;
        prn.ColLinea();
        prn.ColPrintStr(f.cCodigo);
        prn.ColPrintDate(f.dNacimiento);
        prn.ColPrintStr(QStringList{f.cTipo, f.cPadre, f.cMadre, f.lMacho() ? QStringLiteral("Macho") : QStringLiteral("Hembra")});
        prn.ColPrintDate(f.dBaja);
    }
    prn.ColRaya();
    // Any sex letter other than "M" is counted as a female.
    prn.PrintLinea(TOTALGENEALOGIAS(machos, int(aFilas.size()) - machos));
    prn.ClosePrint();
}

void MNUGENLSTBAJAS(QWidget* parent)
{
    // The dialog opens only when all three register files are present.
    if (!associationRegistersPresent({QStringLiteral("bajas.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("genealo.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmGenLstBajas>(QStringLiteral("TFrmGenLstBajas"), parent);
}
