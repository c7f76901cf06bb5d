#include "checks/FrmNacProcCodMadres.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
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

const QString kCaption = QStringLiteral("Madres en distinga ganadería que el cordero en Nacimentos");

QString Dtos(xbase::Date d) { return QString::fromLatin1(d.dtos()); }

} // namespace

TFrmNacProcCodMadres::TFrmNacProcCodMadres(QWidget* parent) : TFrmNacProcListaDlg(parent, kCaption)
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
    aDatos.clear();
    ProgressRef scr = PROCESANDO(this, windowTitle(), QStringLiteral("Comprobando los códigos de las madres"));
    kit::TDbfDataSet& p = *oDbfPartos;
    p.setOrder(1);
    for (p.seek(kit::DbfKey(Dtos(dIni)), true); !p.eof() && p.getDate(QStringLiteral("FechaParto")) <= dFin; p.skip()) {
        scr->Avanza();
        if (scr->lCancelar()) {
            scr->Close();
            aDatos.clear();
            return false;
        }
        const QString numDef = Campo(p, "NumDef");
        if (numDef.isEmpty()) continue;
        const QString origen = numDef.mid(2, 2);
        if (!gan.isEmpty() && origen != gan) continue;
        const QString madre = Campo(p, "Madre");
        if (madre.left(2) == origen) continue;
        TFilaNac f;
        f.cMadre = madre;
        f.dFecha = p.getDate(QStringLiteral("FechaParto"));
        f.cPadre = Campo(p, "Padre");
        f.cNumProv = Campo(p, "NumProv");
        f.cNumDef = numDef;
        f.cMadreNueva = origen + madre.mid(2);
        f.nRecno = p.recNo();
        aDatos.push_back(f);
    }
    scr->Close();
    OrdenaDatos();
    return true;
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
    l.cCaption = kCaption;
    l.nAncho = 748;
    l.aColumnas = {
        {QStringLiteral("F. Parto"), 70, [](const TFilaNac& f) { return DTOC2(f.dFecha); },
         [](const TFilaNac& f) { return Dtos(f.dFecha) + f.cMadre + f.cPadre; }},
        {QStringLiteral("Padre"), 90, [](const TFilaNac& f) { return f.cPadre; },
         [](const TFilaNac& f) { return f.cPadre + f.cMadre + Dtos(f.dFecha); }},
        {QStringLiteral("Nº Prov."), 65, [](const TFilaNac& f) { return f.cNumProv; },
         [](const TFilaNac& f) { return f.cNumProv + Dtos(f.dFecha) + f.cMadre; }},
        {QStringLiteral("Nº Definitivo"), 90, [](const TFilaNac& f) { return f.cNumDef; },
         [](const TFilaNac& f) { return f.cNumDef; }},
        {QStringLiteral("Madre"), 90, [](const TFilaNac& f) { return f.cMadre; },
         [](const TFilaNac& f) { return f.cMadre + Dtos(f.dFecha) + f.cPadre; }},
        {QStringLiteral("Cambio madre"), 90, [](const TFilaNac& f) { return f.cMadreNueva; },
         [](const TFilaNac& f) { return f.cMadreNueva + Dtos(f.dFecha) + f.cPadre; }},
    };
    l.cTotal = QStringLiteral(" Madres incorrectas");
    l.cSinMarcas = QStringLiteral("No hay madres marcadas para cambiar");
    l.cMarca1 = QStringLiteral(" Madre marcada para cambiar");
    l.cMarcaN = QStringLiteral(" Madres marcadas para cambiar");
    l.cMarcada = QStringLiteral("La línea se encuentra marcada para cambiar la madre");
    l.cBoton = QStringLiteral("Cambiar madre");
    l.cPregunta = QStringLiteral("¿Cambiar en partos la sigla de ubicación de las madres de los corderos señalados?");
    l.cProgreso = QStringLiteral("Cambiando código de las madres incorrectas");
    l.cLog = QStringLiteral("Códigos de madres cambiados ");
    l.bGraba = [](kit::TDbfDataSet& p, const TFilaNac& f) { p.putString(QStringLiteral("Madre"), f.cMadreNueva); };
    l.bLinea = [](const TFilaNac& f) {
        return DTOC2(f.dFecha) + QStringLiteral("  ") + padTo(f.cPadre, 12) + padTo(f.cNumProv, 8) + QStringLiteral("  ") +
               padTo(f.cNumDef, 12) + padTo(f.cMadre, 12) + padTo(f.cMadreNueva, 12);
    };
    l.bMensaje = [](int n) {
        return n == 1 ? QStringLiteral("Cambiado 1 código de madre")
                      : QStringLiteral("Cambiados ") + QString::number(n) + QStringLiteral(" códigos de madres");
    };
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
    if (MUESTRAFORM(QStringLiteral("TFrmNacProcCodMadres"))) return;
    if (!shell::makeMissingTables({"PARTO", "GENEALO", "BAJAS"})) return;
    TFrmNacProcCodMadres* form = nullptr;
    try {
        form = new TFrmNacProcCodMadres(owner ? owner : kit::mainForm());
    } catch (const xbase::Error& e) {
        ERROR(QString::fromStdString(e.what()));
        return;
    }
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
