/*
 * Builds three groups of ewes for a range of mother codes and prints them either in detail or as a
 * list of codes. Calcula first walks the lactation table in code order. Each ewe is kept once,
 * with her age and lifetime lactation totals, unless her mean exceeds the limit, and every ewe met
 * there is recorded in a set. Calcula then walks the auxiliary register and the female genealogies
 * in the range, taking only ewes not in that set, with lambings and lambs counted by
 * PartosSinLactacion. Listado picks LstDetalle or LstResumen from the type combo; both read
 * aGrupos, so Calcula must run first.
 */
#include "reports/production/FrmLstMadDesvieje.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "register/DatosAnimal.h"
#include "reports/production/Madres.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <set>

TFrmLstMadDesvieje::TFrmLstMadDesvieje(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Listado de desvieje"), QStringLiteral("Listado de desvieje de madres"));
    ReportDialog::CreateForm(true);
    lSoloPropia = true;
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfProduc = AddTable(QStringLiteral("oDbfProduc"), QStringLiteral("produc.dat"), QStringLiteral("produc.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    oDbfSanas = AddTable(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    oMadreDesde = AddCodigo(QStringLiteral("Desde la madre:"), QStringLiteral("oMadreDesde"), Lector::Hembra);
    oMadreHasta = AddCodigo(QStringLiteral("Hasta la madre:"), QStringLiteral("oMadreHasta"), Lector::Hembra);
    oLimite = AddEdit(QStringLiteral("Producción inferior a:"), 45, 3);
    oLimite->setObjectName(QStringLiteral("oLimite"));
    oLimite->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    // 999 stands for no limit, both as the default and in Limite, Cabecera and Calcula.
    oLimite->setText(QStringLiteral("999"));
    auto* litros = new QLabel(QStringLiteral("litros"), oBevel1);
    litros->move(oLimite->x() + oLimite->width() + 6, oLimite->y() + 3);
    litros->adjustSize();
    oTipo = AddCombo(QStringLiteral("Tipo de listado:"), {QStringLiteral("Detallado"), QStringLiteral("Resumido")},
                     QStringLiteral("DR"));
    oTipo->setObjectName(QStringLiteral("oTipo"));
    EndLayout();
}

int TFrmLstMadDesvieje::Limite() const
{
    // An empty field means no limit, which is 999. Otherwise the typed digits convert as they
    // stand.
    return oLimite->text().trimmed().isEmpty() ? 999 : oLimite->text().toInt();
}

void TFrmLstMadDesvieje::Cabecera(QStringList& lines)
{
    CABLST(4, lines, oMadreDesde->text().trimmed(), oMadreHasta->text().trimmed(), QStringLiteral("oveja"));
    // The limit line appears only when a real limit is set.
    if (Limite() != 999)
        lines << QStringLiteral("Producción inferior a ") + QString::number(Limite()) + QStringLiteral(" litros");
}

std::pair<double, int> TFrmLstMadDesvieje::PartosSinLactacion(const QString& oveja)
{
    std::pair<double, int> r{0, 0};
    xbase::WorkArea& area = oDbfPartos->workArea();
    // This uses the lamb table's own work area, so after the call its order and position are left
    // on this ewe's records.
    area.setOrder("Madre");
    const std::string code = GETTEXTO(padTo(oveja, 10));
    const int fMadre = area.fieldIndexOrThrow("Madre"), fCrias = area.fieldIndexOrThrow("NCrias");
    // Walks this mother's records, with her code padded to 10 characters as stored. For a litter
    // of 2, each of the two records adds 0.5, giving one lambing and two lambs.
    for (area.seek(code, true); !area.eof() && area.getString(fMadre) == code; area.skip()) {
        const double camada = area.getNumber(fCrias);
        // Records with a litter of zero or less count as neither a lambing nor a lamb.
        if (camada <= 0) continue;
        ++r.second;
        // Above three lambs, each one counts a quarter. Quadruplets make 1 lambing, but
        // quintuplets make 1.25.
        r.first += camada > 3 ? 0.25 : 1.0 / camada;
    }
    return r;
}

bool TFrmLstMadDesvieje::Calcula(ZtPrnSection&)
{
    // Clears the groups so a rerun doesn't add to the previous rows.
    for (auto& g : aGrupos) g.clear();
    const madres::RangoCodigos rango = madres::rangoCodigos(oMadreDesde->text(), oMadreHasta->text());
    const xbase::Date hoy = kit::today();
    const int limite = Limite();

    // Ewes with lactations, one by one in code order.
    std::set<std::string> conLactacion;
    xbase::WorkArea& produc = oDbfProduc->workArea();
    // Code order lets the walk start at the lower code and stop at the first code outside the
    // range.
    produc.setOrder("Identific");
    const int fIdent = produc.fieldIndexOrThrow("Ident");
    reports::Seleccion sel;
    sel.bWhile = [&] { return rango.dentro(produc.getString(fIdent)); };
    bool completo = Recorre(produc, rango.desde, sel, [&] {
        const std::string code = produc.getString(fIdent);
        // A ewe has one record per lactation. Only her first record builds her row; the rest are
        // skipped here.
        if (!conLactacion.insert(code).second) return;
        const QString oveja = SETTEXTO(code).trimmed();
        Fila f;
        f.cCodigo = oveja;
        // Age in years comes from the genealogy or auxiliary register record. A ewe with no
        // positive age is left out of this group.
        f.nEdad = registro::edadRegistro(registro::leeRegistro(oveja, QStringLiteral("GA"), oDbfGenealo, nullptr, oDbfAuxiliar), hoy);
        if (f.nEdad <= 0) return;
        f.oLact = LACTACIONESOVEJA(*oDbfProduc, oveja);
        // The limit keeps ewes whose mean is at or under it: with 150, means of 150 and 120 stay
        // and 151 goes. A ewe dropped here stays in the set, so she isn't listed again among those
        // without lactations.
        if (limite != 999 && f.oLact.Media() > limite) return;
        aGrupos[0].push_back(f);
    });
    // An unfinished walk ends the calculation and returns false.
    if (!completo) return false;

    // Then the ewes of each register that never had one.
    auto sinLactacion = [&](kit::TDbfDataSet* ds, const char* tag, const char* campo, const char* fecha, bool soloHembras,
                            std::vector<Fila>& grupo) {
        xbase::WorkArea& area = ds->workArea();
        area.setOrder(tag);
        const int fCodigo = area.fieldIndexOrThrow(campo), fFecha = area.fieldIndexOrThrow(fecha);
        // Only genealogy records are filtered by sex; -1 means no filter.
        const int fSexo = soloHembras ? area.fieldIndexOrThrow("Sexo") : -1;
        reports::Seleccion s;
        s.bWhile = [&] { return rango.dentro(area.getString(fCodigo)); };
        s.bFor = [&] {
            // Takes females, when asked, whose code never appeared in the lactation table. The
            // production limit doesn't apply to these groups.
            return (fSexo < 0 || area.getString(fSexo).starts_with('H')) && !conLactacion.contains(area.getString(fCodigo));
        };
        return Recorre(area, rango.desde, s, [&] {
            Fila f;
            f.cCodigo = SETTEXTO(area.getString(fCodigo)).trimmed();
            // Age is taken from each register's own date field: Nacimiento in the genealogies and
            // FechaI in the auxiliary register.
            f.nEdad = registro::edadAnnos(area.getDate(fFecha), hoy);
            std::tie(f.nPartos, f.nCrias) = PartosSinLactacion(f.cCodigo);
            grupo.push_back(f);
        });
    };
    // The auxiliary register fills the second group and the genealogies fill the third. If the
    // first walk fails, the second isn't run.
    return sinLactacion(oDbfAuxiliar, "Codigo", "Codigo", "FechaI", false, aGrupos[1]) &&
           sinLactacion(oDbfGenealo, "Identific", "Identific", "Nacimiento", true, aGrupos[2]);
}

int TFrmLstMadDesvieje::Total() const
{
    int n = 0;
    for (const auto& g : aGrupos) n += int(g.size());
    return n;
}

void TFrmLstMadDesvieje::Listado(ZtPrnEngine& prn)
{
    // All three groups being empty means there is nothing to print.
    if (Total() == 0) prn.CancelPrint(QStringLiteral("No hay ovejas con estas condiciones"));
    if (oTipo->currentIndex() == 1) LstResumen(prn);
    else LstDetalle(prn);
}

void TFrmLstMadDesvieje::LstDetalle(ZtPrnEngine& prn)
{
    const bool crotal = kit::AppData().lShowCrotal();
    const TDbfRegistros registros = registrosDe(this);
    prn.nMargen = 10;
    const std::vector<int> alineacion{PrnLeft, PrnRight, PrnCenter, PrnCenter, PrnRight, PrnRight,
                                      PrnRight, PrnRight, PrnRight, PrnRight};
    prn.AbrePrint(cTitulo, aCab,
                  madres::SubCabecera2({QStringLiteral("Código"), QStringLiteral("Edad"), QString(), QString(),
                                        QStringLiteral("Prod."), QStringLiteral("Acum."), QStringLiteral("%"),
                                        QStringLiteral("%"), QStringLiteral("Lact."), QStringLiteral("Litros")},
                                       {QStringLiteral("Oveja"), QStringLiteral("Años"), QStringLiteral("Partos"),
                                        QStringLiteral("Crías"), QStringLiteral("Días"), QStringLiteral("Litros"),
                                        QStringLiteral("Grasa"), QStringLiteral("Prot."), QStringLiteral("Media"),
                                        QStringLiteral("año")},
                                       alineacion));
    // There are ten columns; ewes without lactations fill only the first four.
    prn.SetCols({28, 13, 11, 11, 11, 11, 11, 11, 11, 11});
    auto inicio = [&](const Fila& f) {
        prn.ColLinea();
        prn.ColPrintStr(crotal ? GETCROTALSANEAMIENTO(f.cCodigo, registros) : f.cCodigo);
        prn.Right();
        prn.ColPrintNum(f.nEdad, 2);
    };
    for (const Fila& f : aGrupos[0]) {
        const TLactacionesOveja& l = f.oLact;
        inicio(f);
        prn.Center();
        prn.ColPrintNum(l.nLactaciones);
        prn.ColPrintNum(l.nCrias);
        prn.Right();
        prn.ColPrintNum(l.nDias);
        prn.ColPrintNum(l.nLitros);
        prn.ColPrintNum(l.MediaGrasa(), 2);
        prn.ColPrintNum(l.MediaProteinas(), 2);
        // The mean prints only when litres are recorded, and 0 otherwise.
        prn.ColPrintNum(l.nLitros > 0 ? l.Media() : 0);
        // Prints litres per year of age, so 1500 litres at 5 years prints 300.00. The value is 0
        // when age or litres are zero.
        prn.ColPrintNum(f.nEdad > 0 && l.nLitros > 0 ? l.nLitros / f.nEdad : 0, 2);
        prn.Left();
    }
    // The other two groups, auxiliary first, print after the ewes with lactations rather than
    // being merged with them by code.
    for (const auto* grupo : {&aGrupos[1], &aGrupos[2]})
        for (const Fila& f : *grupo) {
            inicio(f);
            prn.Center();
            prn.ColPrintNum(f.nPartos);
            prn.ColPrintNum(f.nCrias);
            prn.Left();
        }
    prn.ColRaya();
    prn.PrintLinea(madres::totalOvejas(Total()));
    prn.ClosePrint();
}

void TFrmLstMadDesvieje::LstResumen(ZtPrnEngine& prn)
{
    const bool crotal = kit::AppData().lShowCrotal();
    const TDbfRegistros registros = registrosDe(this);
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab);
    prn.SetCols({26, 26, 26, 26, 26, 26});
    bool primero = true;
    for (const auto& grupo : aGrupos) {
        if (grupo.empty()) continue;
        // Each group on a new line, half a row apart from the one before.
        if (!primero) prn.nRow += prn.AltoFila() / 2.0;
        primero = false;
        // Each group starts its own run of codes across the six columns.
        reports::TCodigosPorLinea linea(prn);
        for (const Fila& f : grupo) linea.Imprime(crotal ? GETCROTALSANEAMIENTO(f.cCodigo, registros) : f.cCodigo);
    }
    prn.ColRaya();
    // The total counts all three groups.
    prn.PrintLinea(QStringLiteral("Total ") + QString::number(Total()) + QStringLiteral(" ovejas."));
    prn.ClosePrint();
}

void MNULSTMADDESVIEJE(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstMadDesvieje>(QStringLiteral("TFrmLstMadDesvieje"), parent, false,
                                               {"PARTO", "OTRAS"});
}
