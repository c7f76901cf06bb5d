/*
 * Lists the breeding females of a code range with the lambs each raised per year of age, her meat
 * genetic value, her slaughter score, her lambings per year and a Maedi mark. Calcula walks the
 * genealogy table and then the foundation table over the range. For each female it gathers her
 * lambing records into one row of a temporary table indexed on the chosen order. Reading that
 * table back in index order fills aFilas, which Listado prints. oValGen is reset at the start of
 * each Calcula and queried per female for the genetic value stored in her row.
 */
#include "reports/production/FrmLstMadIndice.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/GruposOvejas.h"
#include "common/Helpers.h"
#include "common/Procesando.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "register/DatosAnimal.h"
#include "reports/production/Madres.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLineEdit>

#include <array>
#include <cmath>

namespace {

// Females younger than this many days are not yet breeding ewes.
constexpr int kDiasMinimos = 450;

} // namespace

// Opens the nine tables and builds the form: the mother range and the sort combo, whose index
// Calcula reads (0 mother, 1 index, 2 score).
TFrmLstMadIndice::TFrmLstMadIndice(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Indice productivo carne"), QStringLiteral("Listado de madres e índice productivo de carne"));
    ReportDialog::CreateForm(true);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfMaedi = AddTable(QStringLiteral("oDbfMaedi"), QStringLiteral("maedi.dat"), QStringLiteral("maedi.ind"));
    oDbfVGCarne = AddTable(QStringLiteral("oDbfVGCarne"), QStringLiteral("VGCarne.dat"), QStringLiteral("VGCarne.ind"));
    oDbfVgLeche = AddTable(QStringLiteral("oDbfVgLeche"), QStringLiteral("VgLeche.dat"), QStringLiteral("VgLeche.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    oDbfSanas = AddTable(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    oMadreDesde = AddCodigo(QStringLiteral("Desde la madre:"), QStringLiteral("oMadreDesde"), Lector::Hembra);
    oMadreHasta = AddCodigo(QStringLiteral("Hasta la madre:"), QStringLiteral("oMadreHasta"), Lector::Hembra);
    oOrden = AddCombo(QStringLiteral("Ordenar datos por:"),
                      {QStringLiteral("Madre"), QStringLiteral("Indice"), QStringLiteral("Puntuación")}, QStringLiteral("MI"));
    oOrden->setObjectName(QStringLiteral("oOrden"));
    EndLayout();
}

// Proposes as the range the lowest and highest mother codes of the lambing table in its Madre
// order. The seek from "!" passes over keys that sort below it, such as blank codes. When no key
// is found, the fields keep what they had.
void TFrmLstMadIndice::FormInitialize()
{
    ReportDialog::FormInitialize();
    // The whole lambing table's mothers unless narrowed.
    xbase::WorkArea& area = oDbfPartos->workArea();
    area.setOrder("Madre");
    const int fMadre = area.fieldIndexOrThrow("Madre");
    area.seek(std::string("!"), true);
    if (area.eof()) return;
    oMadreDesde->setText(SETTEXTO(area.getString(fMadre)).trimmed());
    area.goBottom();
    oMadreHasta->setText(SETTEXTO(area.getString(fMadre)).trimmed());
}

void TFrmLstMadIndice::Cabecera(QStringList& lines)
{
    CABLST(4, lines, oMadreDesde->text().trimmed(), oMadreHasta->text().trimmed(), QStringLiteral("madre"));
}

bool TFrmLstMadIndice::Calcula(ZtPrnSection& seccion)
{
    aFilas.clear();
    oValGen.New(this);
    const std::string desde = GETTEXTO(padTo(oMadreDesde->text().trimmed(), 10));
    const QString hastaTexto = oMadreHasta->text().trimmed();
    // An empty upper code leaves hasta empty, so no while-condition is set and the walks run to
    // the end of each table.
    const std::string hasta = hastaTexto.isEmpty() ? std::string() : GETTEXTO(padTo(hastaTexto, 10));
    const int orden = oOrden->currentIndex();
    // The tag sets the read-back order. Index 0 sorts by the code from its sixth character on, 2
    // sorts by score, and anything else sorts by index descending, so the highest index comes
    // first.
    xbase::TagSpec tag = orden == 0   ? xbase::TagSpec{"Madre", "Substr( Madre, 6)", "", false, false}
                         : orden == 2 ? xbase::TagSpec{"Madre", "Puntos", "", false, false}
                                      : xbase::TagSpec{"Indice", "Descend( Indice)", "", false, false};
    madres::TablaTemporal tabla(seccion,
                                {{"Madre", 'C', 10, 0}, {"Edad", 'N', 5, 2}, {"Crias", 'N', 2, 0}, {"Indice", 'N', 5, 2},
                                 {"Partos", 'N', 2, 0}, {"Vg", 'N', 6, 2}, {"Puntos", 'N', 1, 0}, {"Maedi", 'C', 1, 0}},
                                QStringLiteral("Vel"), QStringLiteral("tmp"), QStringLiteral("Vel"), QStringLiteral("ind"), {tag});
    xbase::WorkArea& tmp = tabla.area();
    const xbase::Date hoy = kit::today();

    xbase::WorkArea& partos = oDbfPartos->workArea();
    partos.setOrder("Madre");
    const int pMadre = partos.fieldIndexOrThrow("Madre"), pCrias = partos.fieldIndexOrThrow("NCrias"),
              pParto = partos.fieldIndexOrThrow("FechaParto"), pBaja = partos.fieldIndexOrThrow("FechaBaja"),
              pCarne = partos.fieldIndexOrThrow("FechaCarne"), pPuntos = partos.fieldIndexOrThrow("Puntos");
    // True only when the Maedi table is open, has the Identific order and holds exactly this code.
    auto conMaedi = [&](const std::string& code) {
        if (!oDbfMaedi->isOpen()) return false;
        TDbfLookup look(*oDbfMaedi);
        xbase::WorkArea& m = look.area();
        if (!m.setOrder("Identific")) return false;
        m.seek(code, true);
        return !m.eof() && m.getString("Identific") == code;
    };
    // Builds one row from a mother's lambing records, which follow each other under her code in
    // the Madre order.
    auto fila = [&](const std::string& code, double edad) {
        int crias = 0, puntos = 0;
        std::array<int, 4> camadas{};
        xbase::Date carne;
        for (partos.seek(code, true); !partos.eof() && partos.getString(pMadre) == code; partos.skip()) {
            const int n = int(partos.getNumber(pCrias));
            const xbase::Date baja = partos.getDate(pBaja);
            // A lamb gone on its birth date was not raised.
            if (n == 0 || (!baja.empty() && baja <= partos.getDate(pParto))) continue;
            // Each kept record counts as one lamb. camadas tallies the records by litter size, and
            // litters above four join the fourth slot.
            ++crias;
            ++camadas[size_t(std::min(n, 4) - 1)];
            // Her score is taken from the kept record with the earliest FechaCarne date, so her
            // first lamb to reach that date decides it.
            if (const xbase::Date f = partos.getDate(pCarne); !f.empty() && (carne.empty() || f < carne)) {
                carne = f;
                puntos = int(partos.getNumber(pPuntos));
            }
        }
        const QString oveja = SETTEXTO(code).trimmed();
        oValGen.GetDatos(oveja, QStringLiteral("C"));
        // A litter has one record per lamb, so each size's tally is divided by that size. Twins on
        // two records, each with NCrias 2, make 2 / 2.0 = 1 lambing.
        const double lechigadas = camadas[0] + camadas[1] / 2.0 + camadas[2] / 3.0 + camadas[3] / 4.0;
        madres::anadeFila(tmp, oveja, [&] {
            tmp.putString("Madre", code);
            tmp.putNumber("Crias", crias);
            tmp.putNumber("Edad", edad);
            // The age is read back from its two-decimal field, so the index matches the printed
            // age: 6 lambs at 3.00 years give 2.00.
            const double guardada = tmp.getNumber("Edad");
            tmp.putNumber("Indice", guardada > 0 ? crias / guardada : 0);
            tmp.putNumber("Vg", oValGen.nVg);
            tmp.putNumber("Puntos", puntos);
            // Stored as whole lambings. One single record, two twin records and three triplet
            // records give 1 + 1 + 1 = 3.
            tmp.putNumber("Partos", std::round(lechigadas));
            tmp.putString("Maedi", conMaedi(code) ? "M" : " ");
        });
    };

    // Goes false when a walk did not finish, and then Calcula returns before indexing or filling
    // aFilas.
    bool completo = true;
    {
        NoticeRef aviso = AVISO(QStringLiteral("Obteniendo datos"));
        // Walks one table in the given order from desde, while the code stays within hasta when
        // one is set. It calls visita with each record's code and returns CAMINA's result.
        auto walk = [&](kit::TDbfDataSet* ds, const char* tag, const char* campo,
                        const std::function<void(xbase::WorkArea&, const std::string&)>& visita) {
            xbase::WorkArea& area = ds->workArea();
            area.setOrder(tag);
            const int fCodigo = area.fieldIndexOrThrow(campo);
            reports::Seleccion sel;
            if (!hasta.empty()) sel.bWhile = [&] { return area.getString(fCodigo) <= hasta; };
            area.seek(desde, true);
            return reports::CAMINA(area, sel, nullptr, [&] { visita(area, area.getString(fCodigo)); });
        };
        // The genealogy walk goes first. Because of &&, the foundation walk runs only if the
        // genealogy walk returned true.
        completo = walk(oDbfGenealo, "Identific", "Identific", [&](xbase::WorkArea& g, const std::string& code) {
            // Males are skipped. Only females at least 450 days old get a row.
            if (g.getString("Sexo").starts_with('M')) return;
            // An unknown birth date is no age at all.
            const xbase::Date nace = g.getDate("Nacimiento");
            if (nace.empty() || hoy - nace < kDiasMinimos) return;
            fila(code, registro::edadAnnos(nace, hoy));
        }) && walk(oDbfAuxiliar, "Codigo", "Codigo", [&](xbase::WorkArea& a, const std::string& code) {
            // Foundation animals get no sex or minimum-age check here, and their age counts from
            // FechaI.
            fila(code, registro::edadAnnos(a.getDate("FechaI"), hoy));
        });
    }
    if (!completo) return false;
    // The table is indexed on the chosen tag before it is read back, so aFilas follows the
    // selected order.
    tabla.Indexa();
    for (tmp.goTop(); !tmp.eof(); tmp.skip()) {
        Fila f;
        f.cMadre = SETTEXTO(tmp.getString("Madre")).trimmed();
        f.nEdad = tmp.getNumber("Edad");
        f.nCrias = int(tmp.getNumber("Crias"));
        f.nIndice = tmp.getNumber("Indice");
        f.nPartos = int(tmp.getNumber("Partos"));
        f.nVg = tmp.getNumber("Vg");
        f.nPuntos = int(tmp.getNumber("Puntos"));
        f.lMaedi = tmp.getString("Maedi") == "M";
        aFilas.push_back(f);
    }
    return true;
}

// Prints one line per row. The Partos/Año column is lambings over age: 4 lambings at 2.50 years
// print 1.60, and an age of zero prints 0.
void TFrmLstMadIndice::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(reports::kSinOvejas);
    const bool crotal = kit::AppData().lShowCrotal();
    const TDbfRegistros registros = registrosDe(this);
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Oveja"), QStringLiteral("Edad"), QStringLiteral("Crías"),
                                        QStringLiteral("Indice"), QStringLiteral("V.G."), QStringLiteral("Puntos"),
                                        QStringLiteral("Partos/Año"), QStringLiteral("Maedi")},
                                       {PrnLeft, PrnRight, PrnRight, PrnRight, PrnRight, PrnRight, PrnRight, PrnLeft}));
    prn.SetCols({28, 10, 12, 12, 12, 12, 20, 10});
    for (const Fila& f : aFilas) {
        prn.ColLinea();
        // When the setting asks for crotals, each code is replaced by its crotal, looked up
        // through this report's registers.
        prn.ColPrintStr(crotal ? GETCROTALSANEAMIENTO(f.cMadre, registros) : f.cMadre);
        prn.Right();
        prn.ColPrintCifra(f.nEdad, 2);
        prn.ColPrintCifra(f.nCrias);
        prn.ColPrintNum(f.nIndice, 2);
        prn.ColPrintNum(f.nVg, 2);
        prn.ColPrintNum(f.nPuntos);
        prn.ColPrintCifra(f.nEdad > 0 ? f.nPartos / f.nEdad : 0, 2);
        prn.Left();
        prn.ColPrintStr(f.lMaedi ? QStringLiteral("Maedi") : QString());
    }
    prn.ColRaya();
    prn.PrintLinea(QStringLiteral("Total ") + QString::number(aFilas.size()) + QStringLiteral(" ovejas"));
    prn.ClosePrint();
}

void MNULSTMADINDICE(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstMadIndice>(QStringLiteral("TFrmLstMadIndice"), parent, false,
                                             {"PARTO", "OTRAS"});
}
