/*
 * Builds the criteria panel of the genetic-value listings and turns its choices into header lines
 * and rows. Calcula reads the choices, lets the variant prepare, then walks the auxiliary register
 * and the genealogy through RecorrePropias. Each animal must pass Acepta and the Maedi and defect
 * choice before it goes into a temporary table. That table is indexed by value or by code and read
 * back into aFilas. Evaluacion must run before Valor and PartosValor are read, because it
 * positions the evaluation they report.
 */
#include "reports/production/ListaValoracion.h"
#include "reports/production/Madres.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/Procesando.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// These are compared with the current text of "Ovejas a mostrar:", so a variant's entries must be
// spelled exactly this way for the Maedi and defect filters to act; an entry matching none of them
// filters nothing.
const QString kTodas = QStringLiteral("Todas");
const QString kSinMaedi = QStringLiteral("Sin Maedi");
const QString kSinDefecto = QStringLiteral("Sin Defecto");
const QString kSinNinguno = QStringLiteral("Sin Maedi ni Defecto");
const QString kSoloMaedi = QStringLiteral("Sólo con Maedi");

} // namespace

TFrmListaValoracion::TFrmListaValoracion(QWidget* parent) : ReportDialog(parent) {}

// Reads only a leading integer after optional spaces: "-12" gives -12 and "1-2" gives 1, while an
// empty text or a lone minus gives 0.
double TFrmListaValoracion::Limite(const QString& texto)
{
    static const QRegularExpression numero(QStringLiteral("^\\s*(-?\\d+)"));
    const QRegularExpressionMatch m = numero.match(texto);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

void TFrmListaValoracion::AddCriterios(const QStringList& mostrar)
{
    oOrden = AddCombo(QStringLiteral("Listado ordenado por:"), {QStringLiteral("Código"), QStringLiteral("Valoración")},
                      QStringLiteral("CV"), 110);
    oOrden->setObjectName(QStringLiteral("oOrden"));
    oOvejaDesde = AddCodigo(QStringLiteral("Desde la oveja:"), QStringLiteral("oOvejaDesde"));
    oOvejaHasta = AddCodigo(QStringLiteral("Hasta la oveja:"), QStringLiteral("oOvejaHasta"));
    // Digits and the minus sign only (Tab and Backspace are not characters of the text).
    auto* signo = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9]*")), this);
    oVgDesde = AddEdit(QStringLiteral("Valor genético mayor a:"), 45, 4);
    oVgHasta = AddEdit(QStringLiteral("e inferior a:"), 45, 4);
    oVgDesde->setObjectName(QStringLiteral("oVgDesde"));
    oVgHasta->setObjectName(QStringLiteral("oVgHasta"));
    for (QLineEdit* e : {oVgDesde, oVgHasta}) {
        e->setValidator(signo);
        e->setAlignment(Qt::AlignRight);
    }
    oVgDesde->setText(QStringLiteral("0"));
    oVgHasta->setText(QStringLiteral("999"));
    oPartos = AddEdit(QStringLiteral("Núm. de partos mínimo:"), 30, 2);
    oPartos->setObjectName(QStringLiteral("oPartos"));
    // At most two digits, so 0 to 99 lambings; an empty field reads as 0, which Acepta and
    // Cabecera take as no minimum.
    oPartos->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), this));
    oPartos->setAlignment(Qt::AlignRight);
    oPartos->setText(QStringLiteral("0"));
    oMostrar = AddCombo(QStringLiteral("Ovejas a mostrar:"), mostrar, QStringLiteral("T"), 170);
    oMostrar->setObjectName(QStringLiteral("oMostrar"));
    oSexo = AddCombo(QStringLiteral("Sólo con sexo:"), {QString(), QStringLiteral("Macho"), QStringLiteral("Hembra")},
                     QStringLiteral(" MH"), 90);
    oSexo->setObjectName(QStringLiteral("oSexo"));
}

QString TFrmListaValoracion::Mostrar() const { return oMostrar->currentText(); }

void TFrmListaValoracion::Cabecera(QStringList& lines)
{
    CABLST(4, lines, oOvejaDesde->text().trimmed(), oOvejaHasta->text().trimmed(), QStringLiteral("oveja"));
    const double minimo = Limite(oVgDesde->text()), maximo = Limite(oVgHasta->text());
    if (minimo != 0 || maximo != 999)
        lines << QStringLiteral("Valor genético entre ") + NTRIM(minimo) + QStringLiteral(" y ") + NTRIM(maximo);
    if (const int partos = oPartos->text().toInt(); partos > 0)
        lines << QStringLiteral("Número de partos mínimo: ") + QString::number(partos);
    if (Mostrar() != kTodas) lines << QStringLiteral("Ovejas: ") + Mostrar();
    if (oSexo->currentIndex() > 0) lines << QStringLiteral("Sólo con sexo: ") + oSexo->currentText();
}

// Looks the code up in the Maedi table by its Identific key, 10 characters wide; with no area for
// that table, every animal counts as free of Maedi.
bool TFrmListaValoracion::TieneMaedi(const QString& codigo)
{
    xbase::WorkArea* area = openArea(oDbfMaedi);
    if (!area) return false;
    TDbfLookup maedi(*area);
    return maedi.find("Identific", "Identific", codigo, 10);
}

// The order of the checks matters: Evaluacion positions the evaluation that Valor and PartosValor
// then read, and a code without one is rejected first. Both value bounds are inclusive. The code
// is padded to 10 to compare with the padded range ends, and an empty end leaves that side open.
bool TFrmListaValoracion::Acepta(const QString& codigo, const QString& desde, const QString& hasta, double minimo,
                                 double maximo, int partos)
{
    if (!Evaluacion(codigo)) return false;
    const double valor = Valor();
    if (valor < minimo || valor > maximo) return false;
    const QString clave = padTo(codigo, 10);
    if (!desde.isEmpty() && clave < desde) return false;
    if (!hasta.isEmpty() && clave > hasta) return false;
    return partos <= 0 || PartosValor() >= partos;
}

bool TFrmListaValoracion::Calcula(ZtPrnSection& seccion)
{
    aFilas.clear();
    const QString mostrar = Mostrar();
    // The flags are set before Prepara so that it sees them; any text other than the named choices
    // leaves all three false.
    lHideMaedi = mostrar == kSinMaedi || mostrar == kSinNinguno;
    lHideDefecto = mostrar == kSinDefecto || mostrar == kSinNinguno;
    lSoloMaedi = mostrar == kSoloMaedi;
    Prepara();
    const QString sexo = QStringList{QString(), QStringLiteral("M"), QStringLiteral("H")}.value(oSexo->currentIndex());
    // An empty end stays empty so that Acepta leaves that side open; a typed end is padded to 10,
    // as the stored codes are.
    auto limite = [](QLineEdit* e) { return e->text().trimmed().isEmpty() ? QString() : padTo(e->text().trimmed(), 10); };
    const QString desde = limite(oOvejaDesde), hasta = limite(oOvejaHasta);
    const double minimo = Limite(oVgDesde->text()), maximo = Limite(oVgHasta->text());
    const int partos = oPartos->text().toInt();

    NoticeRef aviso = AVISO(QStringLiteral("Ordenando..."));
    // A figure too wide for its field (Global has 6 places with 2 decimals, Defecto has 2) makes
    // madres::anadeFila drop that row and tell the user, and the walk goes on.
    reports::TTmpTabla tabla(seccion, {{"Identific", 'C', 10, 0},
                                       {"Global", 'N', 6, 2},
                                       {"Maedi", 'L', 1, 0},
                                       {"Defecto", 'N', 2, 0},
                                       {"CodSana", 'C', 14, 0}});
    xbase::WorkArea& t = tabla.area();
    // Records with fichero 'A' carry the code in "Codigo", the others in "Identific". The sex
    // choice is checked only on 'G' records; the auxiliary walk is instead skipped altogether when
    // males are asked for.
    auto visita = [&](QChar fichero, TDbfLookup& r) {
        if (fichero == u'G' && !sexo.isEmpty() && r.text("Sexo") != sexo) return;
        const QString codigo = r.text(fichero == u'A' ? "Codigo" : "Identific");
        if (!Acepta(codigo, desde, hasta, minimo, maximo, partos)) return;
        const bool defecto = TieneDefecto(r, codigo);
        const bool maedi = TieneMaedi(codigo);
        // With "Sólo con Maedi" only animals with Maedi stay, whatever their defect. Otherwise an
        // animal is dropped for Maedi when lHideMaedi is set and for a defect when lHideDefecto is
        // set.
        if (lSoloMaedi ? !maedi : (maedi && lHideMaedi) || (defecto && lHideDefecto)) return;
        // Valor() is read after TieneDefecto and TieneMaedi, so it relies on the evaluation Acepta
        // found still being current. Defecto takes "Puntos" from the lookup TieneDefecto was
        // given, or 0 when there is no defect.
        madres::anadeFila(t, codigo, [&] {
            t.putString("Identific", GETTEXTO(codigo));
            t.putNumber("Global", Valor());
            t.putLogical("Maedi", maedi);
            t.putNumber("Defecto", defecto ? r.number("Puntos") : 0);
            t.putString("CodSana", GETTEXTO(CodSana(codigo)));
        });
    };
    // The auxiliary register holds females only.
    if (sexo != u"M" && LeeAuxiliar() && !RecorrePropias({.auxiliar = oDbfAuxiliar}, false, visita)) return false;
    // The genealogy is walked for every sex choice; a false return from either walk ends the run
    // with false.
    if (!RecorrePropias({.genealo = oDbfGenealo}, false, visita)) return false;
    // The key 1000-Global puts the highest value first: 85.5 gives 914.5 and 40 gives 960, so 85.5
    // comes before 40.
    tabla.Indexa(oOrden->currentIndex() == 1 ? QStringLiteral("1000-Global") : ClaveCodigo());
    for (; !t.eof(); t.skip())
        aFilas.push_back({SETTEXTO(t.getString("Identific")).trimmed(), t.getNumber("Global"), t.getLogical("Maedi"),
                          int(t.getNumber("Defecto")), SETTEXTO(t.getString("CodSana")).trimmed()});
    ARESTORE(aviso);
    return true;
}
