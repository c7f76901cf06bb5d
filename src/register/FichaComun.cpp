/*
 * Shared pieces of the sire and animal cards, on screen and on paper. TFichaAnimal collects the
 * animal's display texts from a DatosRegistro and adds the grandparents through padresDe.
 * nuevoGrupoGanaderia, grupoFicha and lineasFicha build the labelled groups, whose value labels
 * MuestraFicha and TGrupoGanaderia::Muestra fill by object name. cabeceraFicha and
 * imprimeCabeceraFicha produce the same heading for printing through ZtPrnEngine.
 */
#include "register/FichaComun.h"

#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/Tablas.h"
#include "printing/ZtPrn.h"
#include "kit/DbfDataSet.h"
#include "shell/Aspecto.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

#include <tuple>

namespace registro {

void TFichaAnimal::Inscripcion(const DatosRegistro& r)
{
    // Copies only the parents and the formatted date and numbers; the caller sets the sex, code,
    // transponder and genotype.
    Padre = r.cPadre;
    Madre = r.cMadre;
    Nacido = DTOC2(r.dNace).trimmed();
    Puntos = NTRIM0(r.nPuntos);
    RtroNac = NTRIM0(r.nRtroNac);
    RtroDef = NTRIM0(r.nRtroDef);
    TipoNac = TIPOPARTO(r.cTipoNac);
}

void TFichaAnimal::SetSexo(const QString& sexo)
{
    // "Macho " carries a trailing blank so both words are six characters; any other stored value
    // leaves the sex blank.
    Sexo = sexo == u"M" ? QStringLiteral("Macho ") : sexo == u"H" ? QStringLiteral("Hembra") : QString();
}

void TFichaAnimal::SetAbuelos(kit::TDbfDataSet* genealo, kit::TDbfDataSet* bajas)
{
    // padresDe answers {mother, father}, hence grandmother before grandfather. Padre and Madre
    // must already be set, as Inscripcion does.
    std::tie(AbuelaPat, AbueloPat) = padresDe(Padre, genealo, bajas);
    std::tie(AbuelaMat, AbueloMat) = padresDe(Madre, genealo, bajas);
}

void TGrupoGanaderia::Muestra(const TGanaderia& g)
{
    oSigla->setText(g.cSigla);
    oGanadero->setText(g.cGanadero);
    oDireccion->setText(g.cDireccion);
    // Town and province stay blank unless the farm was found; the code shows either way, since
    // leeGanaderia keeps it.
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
    // The long texts (names, address, town, holding) down the left, the short ones on the right.
    auto line = [&](int row, int column, const char* caption, const char* name, QLabel*& out) {
        l->addWidget(new QLabel(QString::fromUtf8(caption), g.oGrupo), row, column);
        out = new QLabel(g.oGrupo);
        out->setObjectName(QLatin1String(name));
        out->setProperty("cargo", QStringLiteral("C"));
        l->addWidget(out, row, column + 1);
    };
    line(0, 0, "Ganadero:", "oGanadero", g.oGanadero);
    line(1, 0, "Dirección:", "oDireccion", g.oDireccion);
    line(2, 0, "Población:", "oPoblacion", g.oPoblacion);
    line(3, 0, "Explotación:", "oExplotacion", g.oExplotacion);
    line(0, 2, "Sigla:", "oSigla", g.oSigla);
    line(1, 2, "Teléfono:", "oTelefono", g.oTelefono);
    line(2, 2, "Provincia:", "oProvincia", g.oProvincia);
    // Whole at the widths of the farm table's fields; a text wider still shows "…" and its tool tip.
    for (QLabel* libre : {g.oGanadero, g.oDireccion, g.oPoblacion, g.oExplotacion, g.oTelefono, g.oProvincia})
        shell::recortaTexto(libre);
    // Column 1, holding the values of the long texts, takes the spare width.
    l->setColumnStretch(1, 1);
    return g;
}

void tamanoFicha(QWidget* card)
{
    // The width is fixed at 683 and the height is at least 521, or the layout's hint when that is
    // taller; the size is then locked.
    card->resize(683, std::max(461 + 60, card->sizeHint().height()));
    card->setFixedSize(card->size());
}

QGroupBox* grupoFicha(QWidget* parent, const char* titulo, const char* nombre)
{
    auto* g = new QGroupBox(QString::fromUtf8(titulo), parent);
    g->setObjectName(QLatin1String(nombre));
    return g;
}

// The i-th pair goes to row i / columnas at column (i % columnas) * 2, caption then value. With 2
// columns, the fourth pair (i 3) sits in row 1, columns 2 and 3. Value labels go into `campos` by
// name, replacing any earlier label of that name, and the captions are returned under the same
// names.
QHash<QString, QLabel*> lineasFicha(QGroupBox* g, const std::vector<std::pair<const char*, std::string>>& pares,
                                    int columnas, QHash<QString, QLabel*>& campos)
{
    QHash<QString, QLabel*> rotulos;
    auto* l = new QGridLayout(g);
    int i = 0;
    for (const auto& [caption, name] : pares) {
        const int row = i / columnas;
        const int column = (i % columnas) * 2;
        auto* c = new QLabel(QString::fromUtf8(caption), g);
        l->addWidget(c, row, column);
        auto* v = new QLabel(g);
        v->setObjectName(QString::fromStdString(name));
        v->setProperty("cargo", QStringLiteral("C"));
        l->addWidget(v, row, column + 1);
        campos.insert(QString::fromStdString(name), v);
        rotulos.insert(QString::fromStdString(name), c);
        ++i;
    }
    return rotulos;
}

QString hayMaedi(kit::TDbfDataSet& maedi, const QString& codigo)
{
    // An empty code shows no mark and seeks nothing; otherwise the code is padded to the key width
    // before the seek.
    if (codigo.trimmed().isEmpty()) return QString();
    return maedi.seek(kit::DbfKey(padded(codigo))) ? QStringLiteral("Maedi") : QString();
}

void MuestraFicha(const QHash<QString, QLabel*>& campos, const TFichaAnimal& d, const QString& codigo,
                  kit::TDbfDataSet* sanas, kit::TDbfDataSet& anotar, kit::TDbfDataSet& maedi)
{
    // Names with no label in campos are passed over, so a card lacking a field still fills the
    // rest.
    auto set = [&](const char* name, const QString& text) {
        if (QLabel* l = campos.value(QLatin1String(name))) l->setText(text);
    };
    set("oCodigo", d.Oveja);
    set("oCrotal", SEEKSAYCROTAL(sanas, codigo));
    set("oSexo", d.Sexo);
    set("oNacido", d.Nacido);
    set("oPuntos", d.Puntos);
    set("oBolo", d.Bolo.isEmpty() ? QString() : SAYBOLO(d.Bolo));
    set("oRtroNac", d.RtroNac);
    set("oRtroDef", d.RtroDef);
    set("oTipoNac", d.TipoNac);
    set("oGenotipo", d.Genotipo);
    set("oPremios", d.Premios);
    set("oNotas", !codigo.isEmpty() && anotar.seek(kit::DbfKey(codigo)) ? QStringLiteral("Notas") : QString());
    set("oMaedi", hayMaedi(maedi, codigo));
    set("oPadre", d.Padre);
    set("oMadre", d.Madre);
    set("oMaediMadre", hayMaedi(maedi, d.Madre));
}

TCabeceraFicha cabeceraFicha(const TFichaAnimal& d, const QString& crotal)
{
    TCabeceraFicha a;
    a.cCodigo = d.Oveja;
    // The transponder is formatted only when present. cVgTitulo and cVg stay empty for the caller
    // to fill.
    a.cBolo = d.Bolo.isEmpty() ? QString() : SAYBOLO(d.Bolo);
    a.cCrotal = crotal;
    a.cRtroNac = d.RtroNac;
    a.cSexo = d.Sexo;
    a.cRtroDef = d.RtroDef;
    a.cNacido = d.Nacido;
    a.cTipoNac = d.TipoNac;
    a.cPuntos = d.Puntos;
    a.cGenotipo = d.Genotipo;
    return a;
}

void filaFicha(ZtPrnEngine& prn, const QStringList& textos)
{
    // Each row starts with ColLinea and prints one text per column set by SetCols.
    prn.ColLinea();
    for (const QString& t : textos) prn.ColPrint(t);
}

void imprimeCabeceraFicha(ZtPrnEngine& prn, const TGanaderia& g, const TCabeceraFicha& a, double anchoTercera)
{
    // The margin is set before opening, then the heading is printed, then the farm block's column
    // widths are set; the third width comes from the caller.
    prn.nMargen = 10;
    prn.AbrePrint(QStringLiteral("Datos genealógicos"));
    prn.PrintCab();
    prn.SetCols({17, 63, anchoTercera, 60});
    filaFicha(prn, {QStringLiteral("Ganadero:"), g.cGanadero, QStringLiteral("Sigla:"), g.cSigla});
    filaFicha(prn, {QStringLiteral("Población:"), g.lEncontrada ? g.cPoblacion : QString(), QStringLiteral("Explotación:"),
          g.cExplotacion});
    filaFicha(prn, {QStringLiteral("Provincia:"), g.lEncontrada ? g.cProvincia : QString(), QStringLiteral("Teléfono:"),
          g.cTelefono});
    // A three-row gap between the farm block and the animal block, which gets its own widths.
    prn.IncRow(3);
    prn.SetCols({40, 40, 32, 60});
    filaFicha(prn, {QStringLiteral("Nº de identificación:"), a.cCodigo, QStringLiteral("Transponder:"), a.cBolo});
    filaFicha(prn, {QString(), a.cCrotal, QStringLiteral("Reg. Nacimento:"), a.cRtroNac});
    filaFicha(prn, {QStringLiteral("Sexo:"), a.cSexo, QStringLiteral("Reg. Definitivo:"), a.cRtroDef});
    filaFicha(prn, {QStringLiteral("Fecha de nacimiento:"), a.cNacido, QStringLiteral("Tipo de nacimiento:"), a.cTipoNac});
    // " puntos" is added only to a non-empty score.
    filaFicha(prn, {QStringLiteral("Calificación morfológica:"), a.cPuntos.isEmpty() ? QString() : a.cPuntos + QStringLiteral(" puntos"),
          a.cVgTitulo, a.cVg});
    filaFicha(prn, {QString(), QString(), QStringLiteral("Genotipado:"), a.cGenotipo});
    prn.IncRow(3);
}

} // namespace registro
