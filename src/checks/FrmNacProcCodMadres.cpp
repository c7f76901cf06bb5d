/*
 * Finds the lambings whose mother's flock code differs from the lamb's origin flock, and lets the
 * user correct the ones they mark. GetDatos walks the lambings in the period (and flock, if one is
 * given) and collects the mismatches, each with its proposed mother code. MuestraLista opens the
 * marking list, which Definicion configures: columns, messages, the write of the new mother, and
 * the text and print lines.
 */
#include "checks/FrmNacProcCodMadres.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "shell/MakeFiles.h"
#include "shell/Modos.h"
#include "xbase/error.h"

#include <QLineEdit>

using checks::Campo;
using checks::TFilaNac;
using checks::TMarcasLista;

namespace {

namespace FILE_LOCAL {
const QString kCaption = QStringLiteral("Madres en distinga ganadería que el cordero en Nacimentos");
} // namespace FILE_LOCAL

} // namespace

TFrmNacProcCodMadres::TFrmNacProcCodMadres(QWidget* parent) : TFrmNacProcListaDlg(parent, FILE_LOCAL::kCaption)
{
    setObjectName(QStringLiteral("TFrmNacProcCodMadres"));
    AbreTablas(false);
    AddGanaderia();
    Periodo();
    EndLayout();
}

void TFrmNacProcCodMadres::FormInitialize()
{
    TFrmNacProcListaDlg::FormInitialize();
    // In debug mode, the period (and, on a server, the flock) is filled in ahead.
    if (kit::AppData().lDebug()) {
        oDesde->setText(QStringLiteral("10/01/10"));
        oHasta->setText(QStringLiteral("25/07/20"));
        if (shell::ESSERVER()) oGanaderia->setText(QStringLiteral("GT"));
    }
}

QString TFrmNacProcCodMadres::SinDatos() const
{
    return QStringLiteral("No hay madres en distinta ganadería que los hijos con las condiciones indicadas");
}

bool TFrmNacProcCodMadres::GetDatos()
{
    const QString gan = Ganaderia();
    return RecorrePartos(QStringLiteral("Comprobando los códigos de las madres"), [&](kit::TDbfDataSet& p) {
        TFilaNac f = Fila(p);
        // The origin flock is the third and fourth characters of NumDef. With NumDef "ESAB0012",
        // the origin is "AB".
        const QString origen = f.cNumDef.mid(2, 2);
        // Lambs without NumDef are skipped, as are lambs from a flock other than the one typed,
        // and mothers already starting with the origin code. An empty flock means every flock.
        if (f.cNumDef.isEmpty() || (!gan.isEmpty() && origen != gan) || f.cMadre.left(2) == origen) return;
        // The mother keeps her code from the third character on, and only the two-character prefix
        // is replaced: "CD4567" becomes "AB4567".
        f.cMadreNueva = origen + f.cMadre.mid(2);
        aDatos.push_back(f);
    });
}

void TFrmNacProcCodMadres::MuestraLista()
{
    TFrmNacProcCodMadresMostrar lista(this, aDatos);
    kit::execModal(lista);
}

TFrmNacProcCodMadresMostrar::TFrmNacProcCodMadresMostrar(checks::TFrmNacProcListaDlg* parent, checks::TFilasNac& datos)
    : TFrmNacProcMarcas(parent, datos, Definicion())
{
    setObjectName(QStringLiteral("TFrmNacProcCodMadresMostrar"));
}

TMarcasLista TFrmNacProcCodMadresMostrar::Definicion()
{
    TMarcasLista l;
    l.cCaption = FILE_LOCAL::kCaption;
    l.nAncho = 748;
    l.aColumnas = {checks::ColumnaFecha(), checks::ColumnaPadre(), checks::ColumnaNumProv(), checks::ColumnaNumDef(),
                   checks::ColumnaMadre(),
                   {QStringLiteral("Cambio madre"), 90, [](const TFilaNac& f) { return f.cMadreNueva; },
                    [](const TFilaNac& f) { return f.cMadreNueva + checks::Dtos(f.dFecha) + f.cPadre; }}};
    l.cTotal = QStringLiteral(" Madres incorrectas");
    l.cSinMarcas = QStringLiteral("No hay madres marcadas para cambiar");
    l.cMarca1 = QStringLiteral(" Madre marcada para cambiar");
    l.cMarcaN = QStringLiteral(" Madres marcadas para cambiar");
    l.cMarcada = QStringLiteral("La línea se encuentra marcada para cambiar la madre");
    l.cBoton = QStringLiteral("Cambiar madre");
    l.cPregunta = QStringLiteral("¿Cambiar en partos la sigla de ubicación de las madres de los corderos señalados?");
    l.cProgreso = QStringLiteral("Cambiando código de las madres incorrectas");
    l.cLog = QStringLiteral("Códigos de madres cambiados ");
    // Only the Madre field is written for each marked row.
    l.bGraba = [](kit::TDbfDataSet& p, const TFilaNac& f) { p.putString(QStringLiteral("Madre"), f.cMadreNueva); };
    l.bLinea = [](const TFilaNac& f) {
        return DTOC2(f.dFecha) + QStringLiteral("  ") + padTo(f.cPadre, 12) + padTo(f.cNumProv, 8) + QStringLiteral("  ") +
               padTo(f.cNumDef, 12) + padTo(f.cMadre, 12) + padTo(f.cMadreNueva, 12);
    };
    l.bMensaje = [](int n) {
        return n == 1 ? QStringLiteral("Cambiado 1 código de madre")
                      : QStringLiteral("Cambiados ") + QString::number(n) + QStringLiteral(" códigos de madres");
    };
    // There are seven print widths for seven headings. The first, narrow, column holds "*" for
    // marked rows.
    l.aAnchosPrn = {4, 14, 26, 14, 26, 26, 26};
    l.aCabPrn = {QString(), QStringLiteral("F. Parto"), QStringLiteral("Padre"), QStringLiteral("Nº Prov."),
                 QStringLiteral("Nº Definitivo"), QStringLiteral("Madre"), QStringLiteral("Cambio madre")};
    l.bFilaPrn = [](const TFilaNac& f) {
        return PrnValues{f.lMarca ? QStringLiteral("*") : QString(), DTOC2(f.dFecha), f.cPadre, f.cNumProv, f.cNumDef,
                         f.cMadre, f.cMadreNueva};
    };
    l.nColPie = 3;
    return l;
}

void MNUNACPROCCODMADRES(QWidget* owner)
{
    // If the dialog is already open, that window is shown and no second one is made.
    if (MUESTRAFORM(QStringLiteral("TFrmNacProcCodMadres"))) return;
    // The lambing, genealogy and leaving tables are created if missing; if that fails, nothing
    // opens.
    if (!shell::makeMissingTables({"PARTO", "GENEALO", "BAJAS"})) return;
    // NUEVOFORM returns null after reporting a table that cannot be opened.
    auto* form = checks::NUEVOFORM<TFrmNacProcCodMadres>(owner);
    if (!form) return;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
