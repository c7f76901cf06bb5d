/*
 * Lists the milk-flock mothers that lambed in a period, with their lactation totals and means,
 * fat, protein, genetic value and stars. Like the meat list, it plugs into TFrmRelacionMadres. It
 * gives the work table's fields, fills the table in Cargar with one pass over the lambing table in
 * mother order, and reads rows back through LeeFila and ProduccionMadre. Production bounds here
 * are whole litres. Listado prints the rows and then a closing line of averages.
 */
#include "reports/production/FrmLstMadProduccion.h"

#include "common/Codigos.h"
#include "common/GruposOvejas.h"
#include "common/Helpers.h"
#include "common/TablaPorCodigo.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "register/DatosAnimal.h"
#include "xbase/workarea.h"

#include <cmath>
#include <memory>

TFrmLstMadProduccion::TFrmLstMadProduccion(QWidget* parent)
    : TFrmRelacionMadres(parent, QStringLiteral("Relación de madres con producción"),
                         QStringLiteral("Listado de madres y producción"))
{
    Tablas();
    oDbfProduc = AddTable(QStringLiteral("oDbfProduc"), QStringLiteral("produc.dat"), QStringLiteral("produc.ind"));
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    // The production bounds default to 0 and 999 litres.
    CriteriosProduccion(QStringLiteral("Producción superior a:"), QStringLiteral("Producción inferior a:"),
                        QStringLiteral("litros"), QStringLiteral("0"), QStringLiteral("999"));
    CriterioOrden();
    CriteriosValor();
    EndLayout();
    lEstricto = true;
}

std::vector<xbase::FieldDef> TFrmLstMadProduccion::Campos() const
{
    return {{"IDENT", 'C', 10, 0},     {"EDAD", 'N', 5, 2},      {"PARTOS", 'N', 3, 0},    {"CRIAS", 'N', 4, 0},
            {"DIASPROD", 'N', 4, 0},   {"LITROS", 'N', 4, 0},    {"LACTMEDIA", 'N', 3, 0}, {"LITROSANO", 'N', 3, 0},
            {"GRASA", 'N', 5, 2},      {"PROTEINAS", 'N', 5, 2}, {"CONGRASA", 'N', 1, 0},  {"CONPROT", 'N', 1, 0},
            {"PRODUCCION", 'N', 3, 0}, {"VG", 'N', 6, 2},        {"ESTRELLAS", 'N', 1, 0}};
}

void TFrmLstMadProduccion::CabeceraProduccion(QStringList& lines, long mayor, long inferior) const
{
    // 0 and 999 are the open defaults and are left out of the line. Any other bound is printed in
    // litres as given.
    if (mayor != 0 && inferior != 999)
        lines << QStringLiteral("Producción mayor de ") + QString::number(mayor) + QStringLiteral(" e inferior a ") +
                     QString::number(inferior) + QStringLiteral(" litros");
    else if (mayor != 0) lines << QStringLiteral("Producción superior a ") + QString::number(mayor) + QStringLiteral(" litros");
    else if (inferior != 999) lines << QStringLiteral("Producción inferior a ") + QString::number(inferior) + QStringLiteral(" litros");
}

bool TFrmLstMadProduccion::Cargar(xbase::Date desde, xbase::Date hasta, xbase::WorkArea& tmp)
{
    const xbase::Date hoy = kit::today();
    xbase::WorkArea& area = oDbfPartos->workArea();
    area.setOrder("Madre");
    const int fMadre = area.fieldIndexOrThrow("Madre"), fParto = area.fieldIndexOrThrow("FechaParto");
    // An empty date leaves an empty period.
    const bool periodo = !desde.empty() && !hasta.empty();
    // The registers, lactations and evaluations of every mother read once, not sought one by one.
    const registro::RegistrosLeidos registros(oDbfGenealo, nullptr, oDbfAuxiliar);
    // Lactations are read into a per-code table once when the production table is present;
    // otherwise LACTACIONESOVEJA is given a null table.
    const std::unique_ptr<TablaPorCodigo> lactaciones = oDbfProduc ? LEELACTACIONES(*oDbfProduc) : nullptr;
    oVg.LeeEvaluaciones(QStringLiteral("L"));
    // Milk evaluations load once, and the guard calls New on oVg however Cargar returns, cancelled
    // or not.
    const std::unique_ptr<TValorGenetico, void (*)(TValorGenetico*)> olvida(&oVg, [](TValorGenetico* v) { v->New(); });
    std::string madre;
    // Because of periodo, with either date empty this flag is never raised, so no mother gets a
    // row.
    bool enPeriodo = false;
    // Adds the mother whose records have just ended, but only if one of her lambings fell in the
    // period. The first call, made before any mother is read, does nothing.
    auto carga = [&] {
        if (madre.empty() || !enPeriodo) return;
        const QString oveja = SETTEXTO(madre).trimmed();
        const double edad =
            registro::edadRegistro(registro::leeRegistro(oveja, QStringLiteral("GA"), registros), hoy);
        // A mother whose age is zero or less is dropped.
        if (edad <= 0) return;
        const TLactacionesOveja l = LACTACIONESOVEJA(lactaciones.get(), oveja);
        oVg.GetDatos(oveja, QStringLiteral("L"));
        // Rounded once, so LACTMEDIA and PRODUCCION agree.
        const double media = std::round(l.Media());
        madres::anadeFila(tmp, oveja, [&] {
            tmp.putString("IDENT", madre);
            tmp.putNumber("EDAD", edad);
            tmp.putNumber("PARTOS", l.nLactaciones);
            tmp.putNumber("CRIAS", l.nCrias);
            tmp.putNumber("DIASPROD", l.nDias);
            tmp.putNumber("LITROS", l.nLitros);
            if (l.nLactaciones > 0) {
                tmp.putNumber("GRASA", l.MediaGrasa());
                tmp.putNumber("PROTEINAS", l.MediaProteinas());
            }
            tmp.putNumber("CONGRASA", l.nConGrasa > 0 ? 1 : 0);
            tmp.putNumber("CONPROT", l.nConProteinas > 0 ? 1 : 0);
            if (media > 0) tmp.putNumber("LACTMEDIA", media);
            // Litres per year of age: 600 litres at 2.50 years give 240.
            if (const double ano = l.nLitros / edad; ano > 0) tmp.putNumber("LITROSANO", ano);
            // Stored as 999 minus the mean, so an ascending index lists the highest producer
            // first. A mean of 250 litres is stored as 749.
            tmp.putNumber("PRODUCCION", 999 - media);
            tmp.putNumber("VG", oVg.nVg);
            tmp.putNumber("ESTRELLAS", oVg.nEstrellas);
        });
    };
    reports::Seleccion sel;
    // Each record only raises the period flag. The row's figures come from the lactation table,
    // not from these records.
    const bool completo = Recorre(area, std::string("!"), sel, [&] {
        if (area.getString(fMadre) != madre) {
            carga();
            madre = area.getString(fMadre);
            enPeriodo = false;
        }
        // A record counts when its date is set and lies within both bounds, inclusive.
        if (const xbase::Date f = area.getDate(fParto); periodo && !f.empty() && f >= desde && f <= hasta) enPeriodo = true;
    });
    if (!completo) return false;
    // Closes the last mother, since no following code triggers carga for her. This is skipped
    // after a cancel.
    carga();
    return true;
}

TFrmRelacionMadres::Fila TFrmLstMadProduccion::LeeFila(xbase::WorkArea& tmp)
{
    Fila f;
    f.nDias = tmp.getNumber("DIASPROD");
    f.nLitros = tmp.getNumber("LITROS");
    f.nLactMedia = tmp.getNumber("LACTMEDIA");
    f.nLitrosAno = tmp.getNumber("LITROSANO");
    f.nGrasa = tmp.getNumber("GRASA");
    f.nProteinas = tmp.getNumber("PROTEINAS");
    f.lConGrasa = tmp.getNumber("CONGRASA") > 0;
    f.lConProt = tmp.getNumber("CONPROT") > 0;
    return f;
}

// The mean lactation in whole litres, the same unit as the litre bounds.
long TFrmLstMadProduccion::ProduccionMadre(xbase::WorkArea& tmp) const { return std::lround(tmp.getNumber("LACTMEDIA")); }

void TFrmLstMadProduccion::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No hay datos de producciones"));
    const bool crotal = kit::AppData().lShowCrotal();
    const TDbfRegistros registros = registrosDe(this);
    prn.nMargen = 5;
    prn.AbrePrint(cTitulo, aCab,
                  madres::SubCabecera2({QStringLiteral("Código"), QStringLiteral("Edad"), QString(), QString(),
                                        QStringLiteral("Prod."), QStringLiteral("Acum."), QStringLiteral("%"),
                                        QStringLiteral("%"), QStringLiteral("Lact."), QStringLiteral("Litros"), QString(),
                                        QString()},
                                       {QStringLiteral("Oveja"), QStringLiteral("Años"), QStringLiteral("Partos"),
                                        QStringLiteral("Crías"), QStringLiteral("Días"), QStringLiteral("Litros"),
                                        QStringLiteral("Grasa"), QStringLiteral("Prot."), QStringLiteral("Media"),
                                        QStringLiteral("año"), QStringLiteral("V.G."), QStringLiteral("Est")},
                                       {PrnLeft, PrnRight, PrnCenter, PrnCenter, PrnRight, PrnRight, PrnRight, PrnRight,
                                        PrnRight, PrnRight, PrnRight, PrnLeft}));
    prn.SetCols({28, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 6});
    double dias = 0, litros = 0, grasa = 0, proteinas = 0, medias = 0;
    int conGrasa = 0, conProt = 0;
    for (const Fila& f : aFilas) {
        prn.ColLinea();
        prn.ColPrintStr(crotal ? GETCROTALSANEAMIENTO(f.cIdent, registros) : f.cIdent);
        prn.Right();
        prn.ColPrintNum(f.nEdad, 2);
        prn.Center();
        prn.ColPrintNum(f.nPartos);
        prn.ColPrintNum(f.nCrias);
        prn.Right();
        prn.ColPrintNum(f.nDias);
        prn.ColPrintNum(f.nLitros);
        // Fat and protein print blank for a mother with no lactations.
        if (f.nPartos > 0) {
            prn.ColPrintNum(f.nGrasa, 2);
            prn.ColPrintNum(f.nProteinas, 2);
        } else {
            prn.ColPrintStr(QString());
            prn.ColPrintStr(QString());
        }
        prn.ColPrintNum(f.nLactMedia);
        prn.ColPrintNum(f.nLitrosAno, 2);
        prn.ColPrintNum(f.nVg, 2);
        prn.Left();
        prn.ColPrintStr(QString(f.nEstrellas, u'*'));
        dias += f.nDias;
        litros += f.nLitros;
        if (f.lConGrasa) {
            grasa += f.nGrasa;
            ++conGrasa;
        }
        if (f.lConProt) {
            proteinas += f.nProteinas;
            ++conProt;
        }
        // Litres per lactation are summed only over mothers with lactations, but the total is
        // divided below by every row.
        if (f.nPartos > 0) medias += f.nLitros / f.nPartos;
    }
    // Days, litres and litres per lactation are averaged over all printed mothers. Fat and protein
    // are averaged only over mothers with data, and show 0 when none had any.
    const double n = double(aFilas.size());
    prn.ColRaya();
    prn.ColLineaCierre();
    prn.ColPrintStr(madres::totalOvejas(int(aFilas.size())));
    // Blank cells under age, lambings and lambs keep the averages in line with their columns.
    for (int i = 0; i < 3; ++i) prn.ColPrintStr(QString());
    prn.Right();
    prn.ColPrintNum(dias / n);
    prn.ColPrintNum(litros / n);
    prn.ColPrintNum(conGrasa ? grasa / conGrasa : 0, 2);
    prn.ColPrintNum(conProt ? proteinas / conProt : 0, 2);
    prn.ColPrintNum(medias / n);
    prn.Left();
    prn.ClosePrint();
}

void MNULSTMADPRODUCCION(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstMadProduccion>(QStringLiteral("TFrmLstMadProduccion"), parent, false,
                                                 {"PARTO", "OTRAS"});
}
