/*
 * Builds the mothers' relation dialogs: their tables, optional criteria (production bounds, order,
 * genetic-value bounds, stars, Maedi), header lines for changed criteria, and the rows. Any
 * criterion control may be absent, and each reader checks its pointer, so a variant adds only the
 * rows it needs. Calcula creates a temporary table with a production tag and a "Madre" tag, lets
 * Cargar fill it and indexes it. It then walks the table by mother or by production, applying Pasa
 * and the value, star and Maedi filters, and collects aFilas.
 */
#include "reports/production/RelacionMadres.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/Procesando.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <cmath>

TFrmRelacionMadres::TFrmRelacionMadres(QWidget* parent, const QString& caption, const QString& help) : ReportDialog(parent)
{
    SetCaption(caption, help);
    ReportDialog::CreateForm(true);
}

void TFrmRelacionMadres::Tablas()
{
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    oDbfSanas = AddTable(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    oDbfVgLeche = AddTable(QStringLiteral("oDbfVgLeche"), QStringLiteral("VgLeche.dat"), QStringLiteral("VgLeche.ind"));
    oDbfVGCarne = AddTable(QStringLiteral("oDbfVGCarne"), QStringLiteral("VGCarne.dat"), QStringLiteral("VGCarne.ind"));
    oDbfMaedi = AddTable(QStringLiteral("oDbfMaedi"), QStringLiteral("maedi.dat"), QStringLiteral("maedi.ind"));
}

namespace {

// Beside an edit, the unit of what is typed in it.
void unidad(QLineEdit* edit, const QString& texto)
{
    // The label goes 6 pixels right of the edit and 3 down, so the edit must already have its
    // place.
    auto* label = new QLabel(texto, edit->parentWidget());
    label->move(edit->x() + edit->width() + 6, edit->y() + 3);
    label->adjustSize();
}

} // namespace

void TFrmRelacionMadres::CriteriosProduccion(const QString& mayor, const QString& inferior, const QString& texto,
                                             const QString& defMayor, const QString& defInferior)
{
    // Digits with at most one comma or point, as in "12,5"; madres::numero reads the comma as a
    // point.
    auto* cifras = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*[.,]?[0-9]*")), this);
    oProdMayor = AddEdit(mayor, 45, 4);
    oProdInferior = AddEdit(inferior, 45, 4);
    oProdMayor->setObjectName(QStringLiteral("oProdMayor"));
    oProdInferior->setObjectName(QStringLiteral("oProdInferior"));
    for (QLineEdit* e : {oProdMayor, oProdInferior}) {
        e->setValidator(cifras);
        if (!texto.isEmpty()) unidad(e, texto);
    }
    oProdMayor->setText(defMayor);
    oProdInferior->setText(defInferior);
}

void TFrmRelacionMadres::CriterioOrden()
{
    oOrden = AddCombo(QStringLiteral("Listado ordenado por:"), {QStringLiteral("Madre"), QStringLiteral("Producción")},
                      QStringLiteral("MP"));
    oOrden->setObjectName(QStringLiteral("oOrden"));
    oOrden->setCurrentIndex(1);
}

void TFrmRelacionMadres::CriteriosValor()
{
    // Whole numbers, negative ones too.
    auto* entero = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), this);
    oVgMayor = AddEdit(QStringLiteral("Valor genético mayor a:"), 45, 4);
    oVgInferior = AddEdit(QStringLiteral("e inferior a:"), 45, 4);
    oEstrellas = AddEdit(QStringLiteral("Mínimo de estrellas:"), 25, 1);
    oVgMayor->setObjectName(QStringLiteral("oVgMayor"));
    oVgInferior->setObjectName(QStringLiteral("oVgInferior"));
    oEstrellas->setObjectName(QStringLiteral("oEstrellas"));
    for (QLineEdit* e : {oVgMayor, oVgInferior}) e->setValidator(entero);
    oEstrellas->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?")), this));
    oVgMayor->setText(QStringLiteral("0"));
    oVgInferior->setText(QStringLiteral("999"));
    oEstrellas->setText(QStringLiteral("0"));
    oMaedi = AddCombo(QStringLiteral("Indicar Maedi:"), {QStringLiteral("Todas"), QStringLiteral("Si"), QStringLiteral("No")},
                      QStringLiteral("TSN"));
    oMaedi->setObjectName(QStringLiteral("oMaedi"));
}

// The typed figure times nEscala, rounded: with a scale of 10, "12,5" gives 125. An empty field,
// or no control, gives 0, which means no lower bound.
long TFrmRelacionMadres::ProdMayor() const
{
    return oProdMayor ? std::lround(madres::numero(oProdMayor->text()) * nEscala) : 0;
}

long TFrmRelacionMadres::ProdInferior() const
{
    // An empty field defaults to nDefInferior / nEscala, so that scaling back gives nDefInferior,
    // the value taken as no upper bound.
    return oProdInferior ? std::lround(madres::numero(oProdInferior->text(), double(nDefInferior) / nEscala) * nEscala)
                         : nDefInferior;
}

bool TFrmRelacionMadres::ConMaedi(const QString& codigo)
{
    if (!oDbfMaedi || !oDbfMaedi->isOpen()) return false;
    TDbfLookup look(*oDbfMaedi);
    xbase::WorkArea& area = look.area();
    if (!area.setOrder("Identific")) return false;
    const std::string code = GETTEXTO(padTo(codigo, 10));
    // The seek is followed by a check for the end and for the exact padded key, so only that very
    // code counts.
    area.seek(code, true);
    return !area.eof() && area.getString("Identific") == code;
}

void TFrmRelacionMadres::Cabecera(QStringList& lines)
{
    CABLST(1, lines, dDesde, dHasta);
    // The production line goes in whenever its controls exist; the other lines only with
    // lCabeceraFiltros.
    if (oProdMayor) CabeceraProduccion(lines, ProdMayor(), ProdInferior());
    if (!lCabeceraFiltros) return;
    if (oVgMayor) {
        const int mayor = oVgMayor->text().toInt(), inferior = VgInferior();
        // 0 and 999 are the unset bounds: 5 and 999 print "V. G. mayor de 5", while 0 and 50 print
        // "V. G. inferior a 50".
        if (mayor != 0 && inferior != 999)
            lines << QStringLiteral("V. G. mayor de ") + QString::number(mayor) + QStringLiteral(" e inferior a ") +
                         QString::number(inferior);
        else if (mayor != 0) lines << QStringLiteral("V. G. mayor de ") + QString::number(mayor);
        else if (inferior != 999) lines << QStringLiteral("V. G. inferior a ") + QString::number(inferior);
    }
    if (oEstrellas)
        if (const int n = oEstrellas->text().toInt(); n > 0)
            lines << QStringLiteral("Con al menos ") + QString::number(n) + QStringLiteral(" estrellas");
    if (oMaedi && oMaedi->currentIndex() > 0)
        lines << QStringLiteral("Ovejas ") + (oMaedi->currentIndex() == 1 ? QStringLiteral("con Maedi") : QStringLiteral("sin Maedi"));
}

int TFrmRelacionMadres::VgInferior() const
{
    // An empty field reads as 999, not 0, so clearing it removes the upper bound.
    return !oVgInferior || oVgInferior->text().trimmed().isEmpty() ? 999 : oVgInferior->text().toInt();
}

bool TFrmRelacionMadres::Calcula(ZtPrnSection& seccion)
{
    aFilas.clear();
    oVg.New(this);
    const std::string tagProduccion = TagProduccion().toStdString();
    // The production tag comes first and so controls after Indexa; "Madre" keys on the last five
    // characters of Ident.
    madres::TablaTemporal tabla(seccion, Campos(), QStringLiteral("Tmp"), QStringLiteral("TMP"), QStringLiteral("~Cor1"),
                                QStringLiteral("IND"),
                                {{tagProduccion, ClaveProduccion().toStdString(), "", false, false},
                                 {"Madre", "Right( Ident, 5)", "", false, false}});
    xbase::WorkArea& tmp = tabla.area();
    {
        // The notice lasts only while Cargar runs; a false return ends the run.
        NoticeRef aviso = AVISO(QStringLiteral("Obteniendo datos"));
        if (!Cargar(dDesde, dHasta, tmp)) return false;
    }
    tabla.Indexa();

    const long mayor = ProdMayor(), inferior = ProdInferior();
    const bool filtrosValor = oVgMayor != nullptr;
    const double vgMayor = filtrosValor ? oVgMayor->text().toInt() : 0, vgInferior = VgInferior();
    const int estrellas = oEstrellas ? oEstrellas->text().toInt() : 0;
    const int maedi = oMaedi ? oMaedi->currentIndex() : 0;
    auto pasa = [&] {
        if (!Pasa(tmp)) return false;
        if (filtrosValor) {
            const double vg = tmp.getNumber("VG");
            // Both value bounds are inclusive.
            if (vg < vgMayor || vg > vgInferior) return false;
        }
        if (tmp.getNumber("ESTRELLAS") < estrellas) return false;
        if (maedi > 0 && ConMaedi(SETTEXTO(tmp.getString("IDENT"))) != (maedi == 1)) return false;
        return true;
    };
    // The filters and this reader need IDENT, EDAD, PARTOS, CRIAS, VG and ESTRELLAS in Campos().
    // ESTRELLAS is checked even without a stars control, against 0.
    auto anade = [&] {
        Fila f = LeeFila(tmp);
        f.cIdent = SETTEXTO(tmp.getString("IDENT")).trimmed();
        f.nEdad = tmp.getNumber("EDAD");
        f.nPartos = tmp.getNumber("PARTOS");
        f.nCrias = tmp.getNumber("CRIAS");
        f.nVg = tmp.getNumber("VG");
        f.nEstrellas = int(tmp.getNumber("ESTRELLAS"));
        // Maedi is looked up for the row only when lMaediFila is set.
        f.lMaedi = lMaediFila && ConMaedi(f.cIdent);
        aFilas.push_back(f);
    };

    if (!oOrden || oOrden->currentIndex() == 0) {
        // By animal number, each changed bound applied.
        tmp.setOrder("Madre");
        for (tmp.goTop(); !tmp.eof(); tmp.skip()) {
            const long v = ProduccionMadre(tmp);
            // lEstricto makes both bounds exclusive: with bounds 100 and 200, a mother at 200 is
            // kept, but she is dropped when strict. A bound of 0 or nDefInferior leaves its side
            // open.
            const bool dentro = lEstricto ? (mayor == 0 || v > mayor) && (inferior == nDefInferior || v < inferior)
                                          : (mayor == 0 || v >= mayor) && (inferior == nDefInferior || v <= inferior);
            if (dentro && pasa()) anade();
        }
        return true;
    }
    // By production, the highest first: from the upper bound down to the lower one.
    tmp.setOrder(tagProduccion);
    // The production tag stores Tope() less the production, so ascending keys put the highest
    // first. The walk starts at the key Tope() - inferior: with Tope() at 100000 and 5000 typed,
    // it starts at 95000, skipping what lies above the upper bound.
    if (lEstricto && inferior <= 0) tmp.goTop();
    else tmp.seek(xbase::Value::ofNumber(double(Tope() - inferior)), true);
    for (; !tmp.eof(); tmp.skip()) {
        const long v = Tope() - long(std::lround(tmp.getNumber(ClaveProduccion().toStdString())));
        // Keys ascend as production falls, so the first row under the lower bound ends the walk.
        // With 100 typed, a row at 99 stops it, or already one at 100 when strict; a strict walk
        // with 0 runs to the end.
        if (lEstricto ? (mayor > 0 && v <= mayor) : v < mayor) break;
        if (pasa()) anade();
    }
    return true;
}
