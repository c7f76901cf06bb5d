/*
 * Lists the farm's registered animals whose score is a defect code. Calcula walks the farm's
 * genealogy and auxiliary records and keeps those HayDefecto accepts, each in a hash and in a
 * TListaVivas. It then has that list indexed and walked over the typed code range, checking each
 * kept animal against the maedi register. Listado prints each row with the register it came from,
 * its defect name and a maedi mark, and closes with male and female totals.
 */
#include "reports/herdbook/FrmGenLstDefecto.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/GruposOvejas.h"
#include "common/Helpers.h"
#include "common/Procesando.h"
#include "common/Tablas.h"
#include "kit/DbfDataSet.h"
#include "reports/herdbook/ListaVivas.h"

#include <QHash>
#include <QLineEdit>
#include <QPushButton>

TFrmGenLstDefecto::TFrmGenLstDefecto(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Listado de ovejas con defecto morfológico"));
    ReportDialog::CreateForm(true);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfMaedi = AddTable(QStringLiteral("oDbfMaedi"), QStringLiteral("maedi.dat"), QStringLiteral("maedi.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    RegistrosServidor();
    oOvejaDesde = AddCodigo(QStringLiteral("Desde la oveja:"), QStringLiteral("oOvejaDesde"));
    oOvejaHasta = AddCodigo(QStringLiteral("Hasta la oveja"), QStringLiteral("oOvejaHasta"));
    EndLayout();
}

void TFrmGenLstDefecto::Cabecera(QStringList& lines)
{
    CABLST(4, lines, oOvejaDesde->text().trimmed(), oOvejaHasta->text().trimmed(), QStringLiteral("oveja"));
}

bool TFrmGenLstDefecto::Calcula(ZtPrnSection& seccion)
{
    aFilas.clear();
    reports::TListaVivas lista(seccion);
    QHash<QString, Fila> filas;
    // The key starts with the register letter, so the same code kept from both registers stays two
    // separate rows.
    auto clave = [](QChar fichero, const QString& codigo) { return fichero + codigo; };
    const bool ok = RecorrePropias({.genealo = oDbfGenealo, .auxiliar = oDbfAuxiliar}, false, [&](QChar fichero, TDbfLookup& r) {
        const int puntos = int(r.number("Puntos"));
        if (!HayDefecto(puntos)) return;
        Fila f;
        // Auxiliary records use different field names and carry no sex field, so their sex is
        // always written as "H".
        f.lAuxiliar = fichero == u'A';
        f.cCodigo = r.text(f.lAuxiliar ? "Codigo" : "Identific");
        f.cSexo = f.lAuxiliar ? QStringLiteral("H") : r.text("Sexo");
        f.dNacimiento = r.date(f.lAuxiliar ? "FechaI" : "Nacimiento");
        f.nPuntos = puntos;
        filas.insert(clave(fichero, f.cCodigo), f);
        // Rows are fed to the list with their register letter; the list's walk gives the letter
        // back so the hash row can be found again.
        lista.Anade(f.cCodigo, fichero);
    });
    // If the walk over the registers does not finish, Calcula stops before any rows are listed.
    if (!ok) return false;
    lista.Indexa();
    lista.Recorre(oOvejaDesde->text(), oOvejaHasta->text(), [&](const QString& codigo, QChar fichero) {
        Fila f = filas.value(clave(fichero, codigo));
        // The maedi register is opened for each row. When it cannot be opened, lMaedi stays false
        // and the row is still listed.
        if (openArea(oDbfMaedi)) {
            TDbfLookup maedi(*oDbfMaedi);
            f.lMaedi = maedi.find("Identific", "Identific", codigo, 10);
        }
        aFilas.push_back(f);
    });
    return true;
}

void TFrmGenLstDefecto::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No hay ovejas con defectos"));
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Código"), QStringLiteral("S"), QStringLiteral("Fecha N."),
                                        QStringLiteral("Registro"), QStringLiteral("Ptos"), QStringLiteral("Defecto"),
                                        QStringLiteral("Maedi")},
                                       {PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnRight}));
    prn.SetCols({25, 3, 14, 20, 10, 40, 10});
    int machos = 0;
    for (const Fila& f : aFilas) {
        // Auxiliary rows are always "H", so they always count as females.
        if (f.cSexo == u"M") ++machos;
        prn.ColLinea();
        prn.ColPrintStr(QStringList{f.cCodigo, f.cSexo});
        prn.ColPrintDate(f.dNacimiento);
        prn.ColPrintStr(f.lAuxiliar ? QStringLiteral("Auxiliar") : QStringLiteral("Genealogías"));
        prn.Right();
        prn.ColPrintNum(f.nPuntos);
        prn.Left();
        // The defect name fills one column, and "Maedi" fills the next only when a maedi record
        // was found.
        prn.ColPrintStr(QStringList{SAYDEFECTO(f.nPuntos), f.lMaedi ? QStringLiteral("Maedi") : QString()});
    }
    prn.ColRaya();
    prn.PrintLinea(TOTALLSTOVEJAS(machos, int(aFilas.size()) - machos));
    prn.ClosePrint();
}

void MNUGENLSTDEFECTO(QWidget* parent)
{
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("maedi.dat"),
                                      QStringLiteral("bajas.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmGenLstDefecto>(QStringLiteral("TFrmGenLstDefecto"), parent);
}
