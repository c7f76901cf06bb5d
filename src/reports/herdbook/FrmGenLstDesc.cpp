/*
 * Lists the offspring of one animal. CriteriosOk expands the typed code and rejects it when the
 * genealogy, auxiliary and leavings registers all lack it; it gives a different message when only
 * the register of others holds it. If the code is found, it records whether the animal is a male.
 * Calcula then scans the genealogy register and the leavings register in full, keeping each record
 * whose Padre field (for a male) or Madre field (for a female) equals the code. Listado prints
 * each row with its sex and defect name, followed by the totals.
 */
#include "reports/herdbook/FrmGenLstDesc.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Registros.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QLineEdit>
#include <QPushButton>

TFrmGenLstDesc::TFrmGenLstDesc(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Descendencia de una oveja"));
    ReportDialog::CreateForm(true);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    RegistrosServidor();
    oOveja = AddCodigo(QStringLiteral("Código de la oveja:"), QStringLiteral("oOveja"));
    EndLayout();
}

// Only -1 and the scores 65 to 71 have names here. For example, 68 gives "Rasa", while 50 or 72
// give an empty text.
QString TFrmGenLstDesc::Defecto(int nPuntos)
{
    switch (nPuntos) {
    case -1: return QStringLiteral("Belfa");
    case 65: return QStringLiteral("Paloma");
    case 66: return QStringLiteral("Careta");
    case 67: return QStringLiteral("Cuernos");
    case 68: return QStringLiteral("Rasa");
    case 69: return QStringLiteral("Pisa mal");
    case 70: return QStringLiteral("Pinta");
    case 71: return QStringLiteral("Paloma cara");
    default: return QString();
    }
}

bool TFrmGenLstDesc::CriteriosOk()
{
    // The expanded code is written back to the field, so Calcula and the title use the expanded
    // form.
    const QString codigo = EXPSIGLA(oOveja->text());
    oOveja->setText(codigo);
    if (codigo.isEmpty()) return false;
    TBuscaRegistro busca(registrosDe(this), true);
    if (busca.Busca(codigo, {Registro::Genealo, Registro::Auxiliar, Registro::Bajas}) == Registro::Ninguno) {
        ERROR(busca.Busca(codigo, {Registro::Otras}) != Registro::Ninguno
                  ? QStringLiteral("Oveja no inscrita, sin datos de descendencia")
                  : QStringLiteral("Código de oveja inexistente"));
        oOveja->setFocus();
        return false;
    }
    // lMacho chooses which parent field Calcula compares against, and which wording the title
    // uses.
    lMacho = busca.EsMacho(codigo);
    return true;
}

bool TFrmGenLstDesc::Calcula(ZtPrnSection&)
{
    const QString codigo = oOveja->text().trimmed();
    cTitulo = QStringLiteral("DESCENDENCIA ") + (lMacho ? QStringLiteral("DEL MACHO") : QStringLiteral("DE LA HEMBRA")) +
              u' ' + codigo;
    aFilas.clear();
    // The code is padded to ten characters and converted to the raw form, so it can be compared
    // directly with the stored parent field.
    const std::string buscado = GETTEXTO(padTo(codigo, 10));
    // The genealogy register is read first, so living offspring come before culled ones. A
    // register that cannot be opened is skipped.
    for (kit::TDbfDataSet* ds : {oDbfGenealo, oDbfBajas}) {
        xbase::WorkArea* area = openArea(ds);
        if (!area) continue;
        TDbfLookup registro(*area);
        area->setOrder("Identific");
        const int progenitor = area->fieldIndexOrThrow(lMacho ? "Padre" : "Madre");
        reports::Seleccion sel;
        sel.bFor = [&] { return area->getString(progenitor) == buscado; };
        // The empty start key and the missing end test make this walk visit every record; the
        // parent test in bFor does all the choosing.
        const bool ok = Recorre(*area, std::string(), sel, [&] {
            aFilas.push_back({registro.text("Identific"), registro.text("Sexo"), int(registro.number("Puntos"))});
        });
        if (!ok) return false;
    }
    return true;
}

void TFrmGenLstDesc::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No hay descendencia de la oveja indicada"));
    prn.nMargen = 20;
    prn.AbrePrint(cTitulo, aCab, reports::SubCabecera({QStringLiteral("Hijas-Hijos"), QStringLiteral("Sexo")}));
    prn.SetCols({26, 14, 25});
    int machos = 0;
    for (const Fila& f : aFilas) {
        const bool macho = f.cSexo == u"M";
        if (macho) ++machos;
        prn.ColLinea();
        // The second column shows the sex word for the letter, and the third shows the defect name
        // of the score.
        prn.ColPrintStr(QStringList{f.cCodigo, ASELECT({QStringLiteral("Macho"), QStringLiteral("Hembra")}, f.cSexo),
                                    Defecto(f.nPuntos)});
    }
    // A blank row separates the rows from the totals line.
    prn.IncRow();
    prn.PrintLinea(TOTALLSTOVEJAS(machos, int(aFilas.size()) - machos));
    prn.ClosePrint();
}

void MNUGENLSTDESC(QWidget* parent)
{
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmGenLstDesc>(QStringLiteral("TFrmGenLstDesc"), parent, false, {"OTRAS"});
}
