#include "register/FichaComun.h"

#include "common/ZtPrn.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace registro {

void TGrupoGanaderia::Muestra(const TGanaderia& g)
{
    oSigla->setText(g.cSigla);
    oGanadero->setText(g.cGanadero);
    oDireccion->setText(g.cDireccion);
    oPoblacion->setText(g.lEncontrada ? g.cPoblacion : QString());
    oProvincia->setText(g.lEncontrada ? g.cProvincia : QString());
    oTelefono->setText(g.cTelefono);
    oExplotacion->setText(g.cExplotacion);
}

TGrupoGanaderia nuevoGrupoGanaderia(QWidget* parent)
{
    TGrupoGanaderia g;
    g.oGrupo = new QGroupBox(QStringLiteral("Ganadería"), parent);
    g.oGrupo->setObjectName(QStringLiteral("oGrpGanaderia"));
    auto* l = new QGridLayout(g.oGrupo);
    int row = 0;
    auto line = [&](const char* caption, const char* name, QLabel*& out) {
        l->addWidget(new QLabel(QString::fromUtf8(caption), g.oGrupo), row, 0);
        out = new QLabel(g.oGrupo);
        out->setObjectName(QLatin1String(name));
        out->setProperty("cargo", QStringLiteral("C"));
        l->addWidget(out, row++, 1);
    };
    line("Sigla:", "oSigla", g.oSigla);
    line("Ganadero:", "oGanadero", g.oGanadero);
    line("Dirección:", "oDireccion", g.oDireccion);
    line("Población:", "oPoblacion", g.oPoblacion);
    line("Provincia:", "oProvincia", g.oProvincia);
    line("Teléfono:", "oTelefono", g.oTelefono);
    line("Explotación:", "oExplotacion", g.oExplotacion);
    l->setColumnStretch(1, 1);
    return g;
}

void imprimeCabeceraFicha(ZtPrnEngine& prn, const TGanaderia& g, const TCabeceraFicha& a, double anchoTercera)
{
    prn.nMargen = 10;
    prn.AbrePrint(QStringLiteral("Datos genealógicos"));
    prn.PrintCab();
    auto fila = [&](const QStringList& texts) {
        prn.ColLinea();
        for (const QString& t : texts) prn.ColPrint(t);
    };
    prn.SetCols({17, 63, anchoTercera, 60});
    fila({QStringLiteral("Ganadero:"), g.cGanadero, QStringLiteral("Sigla:"), g.cSigla});
    fila({QStringLiteral("Población:"), g.lEncontrada ? g.cPoblacion : QString(), QStringLiteral("Explotación:"),
          g.cExplotacion});
    fila({QStringLiteral("Provincia:"), g.lEncontrada ? g.cProvincia : QString(), QStringLiteral("Teléfono:"),
          g.cTelefono});
    prn.IncRow(3);
    prn.SetCols({40, 40, 32, 60});
    fila({QStringLiteral("Nº de identificación:"), a.cCodigo, QStringLiteral("Transponder:"), a.cBolo});
    fila({QString(), a.cCrotal, QStringLiteral("Reg. Nacimento:"), a.cRtroNac});
    fila({QStringLiteral("Sexo:"), a.cSexo, QStringLiteral("Reg. Definitivo:"), a.cRtroDef});
    fila({QStringLiteral("Fecha de nacimiento:"), a.cNacido, QStringLiteral("Tipo de nacimiento:"), a.cTipoNac});
    fila({QStringLiteral("Calificación morfológica:"), a.cPuntos.isEmpty() ? QString() : a.cPuntos + QStringLiteral(" puntos"),
          a.cVgTitulo, a.cVg});
    fila({QString(), QString(), QStringLiteral("Genotipado:"), a.cGenotipo});
    prn.IncRow(3);
}

} // namespace registro
