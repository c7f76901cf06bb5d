/*
 * Lists lambs of the chosen flock and period in one of two cases. Either the recorded sire differs
 * from the sire on the animal's register record, or it matches but is confirmed neither by the
 * register's parentage or covering fields nor by a matching covering of the mother.
 * TFrmNacProcPadresMN walks the lambing table through RecorrePartos and keeps the rows together
 * with the period and flock they were made for. TFrmNacProcPadresMNMostrar gives TFrmNacProcMarcas
 * a TMarcasLista that says how rows are shown, printed and written. Marked rows lose their sire in
 * the lambing table.
 */
#include "checks/FrmNacProcPadresMN.h"

#include "common/Cubriciones.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/DbfDataSet.h"
#include "shell/MakeFiles.h"
#include "xbase/error.h"

using checks::Campo;
using checks::TFilaNac;
using checks::TMarcasLista;

namespace {

namespace FILE_LOCAL {
const QString kCaption = QStringLiteral("Padres de monta natural no confirmados");
} // namespace FILE_LOCAL

} // namespace

TFrmNacProcPadresMN::TFrmNacProcPadresMN(QWidget* parent) : TFrmNacProcListaDlg(parent, FILE_LOCAL::kCaption)
{
    setObjectName(QStringLiteral("TFrmNacProcPadresMN"));
    AbreTablas(true);
    AddGanaderia();
    Periodo();
    EndLayout();
}

QString TFrmNacProcPadresMN::SinDatos() const
{
    return QStringLiteral("No hay padres de monta natural no confirmados con las condiciones indicadas");
}

QString TFrmNacProcPadresMN::GetPadre(const QString& cNumDef, bool* existe)
{
    // Genealogies are searched before leavings; the first table that holds the number, padded to
    // 10, gives the sire.
    for (kit::TDbfDataSet* reg : {oDbfGenealo, oDbfBajas}) {
        reg->setOrder(QStringLiteral("Identific"));
        if (reg->seek(kit::DbfKey(padTo(cNumDef, 10)))) {
            if (existe) *existe = true;
            return Campo(*reg, "Padre");
        }
    }
    if (existe) *existe = false;
    return {};
}

bool TFrmNacProcPadresMN::PadreOk(const QString& cNumDef)
{
    for (kit::TDbfDataSet* reg : {oDbfGenealo, oDbfBajas}) {
        reg->setOrder(QStringLiteral("Identific"));
        // Only the first register holding the number is asked; if its fields confirm nothing, the
        // leavings are not tried.
        if (!reg->seek(kit::DbfKey(padTo(cNumDef, 10)))) continue;
        if (checks::PaternidadOk(Campo(*reg, "Paternidad")) || checks::CubricionOk(Campo(*reg, "Cubricion"))) return true;
        break;
    }
    // The covering check takes the mother, lambing date and sire from the record oDbfPartos stands
    // on, not from cNumDef.
    const kit::TDbfDataSet& p = *oDbfPartos;
    return CUBRICIONVENTANA(*oDbfCub, Campo(p, "Madre"), p.getDate(QStringLiteral("FechaParto")),
                            EligeCubricion::Primera, Campo(p, "Padre"), ComparaPadre::Exacto)
        .lAlgunoCoincide;
}

bool TFrmNacProcPadresMN::GetDatos()
{
    const QString gan = Ganaderia();
    // Rows from the last complete walk are reused while the period and flock are unchanged.
    if (lHayDatos_ && dIni == dIniDatos_ && dFin == dFinDatos_ && gan == cGanDatos_) return true;
    // The flag is cleared first, so a failed or cancelled walk leaves no rows marked as current.
    lHayDatos_ = false;
    const bool ok = RecorrePartos(QStringLiteral("Comprobando padres de monta natural"), [&](kit::TDbfDataSet& p) {
        TFilaNac f = Fila(p);
        if ((!gan.isEmpty() && !f.cMadre.startsWith(gan)) || f.cNumDef.isEmpty() || f.cPadre.isEmpty()) return;
        // The same ram under another flock's code is the user's to judge: the codes must agree.
        const QString registro = GetPadre(f.cNumDef, &f.lExiste);
        // A lamb missing from both registers gives an empty sire that differs from its own, so it
        // is always listed, with lExiste false.
        if (registro != f.cPadre) {
            f.cPadreReg = registro;
            aDatos.push_back(f);
        } else if (!PadreOk(f.cNumDef)) {
            aDatos.push_back(f);
        }
    });
    if (!ok) return false;
    lHayDatos_ = true;
    dIniDatos_ = dIni;
    dFinDatos_ = dFin;
    cGanDatos_ = gan;
    return true;
}

void TFrmNacProcPadresMN::MuestraLista()
{
    TFrmNacProcPadresMNMostrar lista(this, aDatos);
    kit::execModal(lista);
}

TFrmNacProcPadresMNMostrar::TFrmNacProcPadresMNMostrar(checks::TFrmNacProcListaDlg* parent, checks::TFilasNac& datos)
    : TFrmNacProcMarcas(parent, datos, Definicion())
{
    setObjectName(QStringLiteral("TFrmNacProcPadresMNMostrar"));
}

TMarcasLista TFrmNacProcPadresMNMostrar::Definicion()
{
    TMarcasLista l;
    l.cCaption = FILE_LOCAL::kCaption;
    l.nAncho = 820;
    // The unnamed column shows "(No existe)" for animals found in neither register.
    const auto noExiste = [](const TFilaNac& f) { return f.lExiste ? QString() : QStringLiteral("(No existe)"); };
    l.aColumnas = {checks::ColumnaMadre(), checks::ColumnaFecha(), checks::ColumnaPadre(), checks::ColumnaNumProv(),
                   checks::ColumnaNumDef(),
                   {QString(), 75, noExiste, {}},
                   {QStringLiteral("P.Genealogias"), 90, [](const TFilaNac& f) { return f.cPadreReg; }, {}}};
    l.lGenealogias = true;
    l.lVerCierra = true;
    l.lMismoPadre = true;
    l.cTotal = QStringLiteral(" Padres no confirmados");
    l.cSinMarcas = QStringLiteral("No hay padres marcados para borrar");
    l.cMarca1 = QStringLiteral(" Padre marcado para borrar");
    l.cMarcaN = QStringLiteral(" Padres marcados para borrar");
    l.cMarcada = QStringLiteral("La línea se encuentra marcada para borrar el padre");
    l.cBoton = QStringLiteral("Borrar padre");
    l.cPregunta = QStringLiteral("¿Borrar en partos los padres no confirmados de los corderos señalados?");
    l.cProgreso = QStringLiteral("Borrando padres no confirmados");
    l.cLog = QStringLiteral("Padres MN borrados ");
    // Writing a marked row clears the sire of its lambing record.
    l.bGraba = [](kit::TDbfDataSet& p, const TFilaNac&) { p.putString(QStringLiteral("Padre"), QString()); };
    l.bLinea = [](const TFilaNac& f) {
        // Fixed-width line for the text log; the 11 spaces match the length of "(No existe)", so
        // the register sire stays aligned.
        return padTo(f.cMadre, 12) + DTOC2(f.dFecha) + QStringLiteral("  ") + padTo(f.cPadre, 12) + padTo(f.cNumProv, 8) +
               QStringLiteral("  ") + padTo(f.cNumDef, 12) + (f.lExiste ? QString(11, QLatin1Char(' ')) : QStringLiteral("(No existe)")) +
               padTo(f.cPadreReg, 12);
    };
    l.bMensaje = [](int n) { return QStringLiteral("Borrados ") + QString::number(n) + QStringLiteral(" padres no confirmados"); };
    // There are eight print widths, headers and values; the first column is the mark, with * on
    // marked rows.
    l.aAnchosPrn = {4, 26, 14, 26, 14, 26, 17, 26};
    l.aCabPrn = {QString(), QStringLiteral("Madre"), QStringLiteral("F. Parto"), QStringLiteral("Padre"),
                 QStringLiteral("Nº Prov."), QStringLiteral("Nº Definitivo"), QString(), QStringLiteral("P.Genealogías")};
    l.bFilaPrn = [noExiste](const TFilaNac& f) {
        return PrnValues{f.lMarca ? QStringLiteral("*") : QString(), f.cMadre, DTOC2(f.dFecha), f.cPadre, f.cNumProv,
                         f.cNumDef, noExiste(f), f.cPadreReg};
    };
    l.nColPie = 2;
    return l;
}

void MNUNACPROCPADRESMN(QWidget* owner)
{
    // Reuses a form already open; otherwise it makes the tables needed and opens a modeless form
    // that deletes itself on close.
    if (MUESTRAFORM(QStringLiteral("TFrmNacProcPadresMN"))) return;
    if (!shell::makeMissingTables({"PARTO", "GENEALO", "BAJAS", "CUB"})) return;
    auto* form = checks::NUEVOFORM<TFrmNacProcPadresMN>(owner);
    if (!form) return;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
