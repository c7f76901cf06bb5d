/*
 * Lists each ewe's milk production over her dried-off lactations. FormInitialize opens the five
 * tables or, on the server, replaces them with association-wide datasets. Recorre walks the
 * production register in code order, groups each ewe's records, keeps only the lactations that
 * LACTACIONESSECAS marks dried off, and hands a Carrera summary to a callback. In "Sólo oveja"
 * mode the callback collects the codes whose mean lactation lies in the litre range. Otherwise
 * LstProduc writes one work-table record per ewe and indexes it by the chosen order, and
 * ImprimeProduc filters by mean lactation and prints with totals. Emite frees the work table and
 * reports the data errors gathered in oErrores.
 */
#include "reports/production/FrmProdLst.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/Settings.h"
#include "shell/Modos.h"
#include "shell/ServerSets.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

const QString kSinProducciones = QStringLiteral("No hay datos de producciones");

// The work table: one record per ewe.
std::vector<xbase::FieldDef> camposTabla()
{
    // LACTMEDIA and LITROSANO hold four digits, hence the < 1000 tests in LstProduc. Each CON*
    // flag is 1 when the ewe had a positive value of that figure, so the printed means use only
    // those ewes.
    return {{"IDENT", 'C', 10, 0},    {"EDAD", 'N', 5, 2},      {"PARTOS", 'N', 3, 0},   {"CRIAS", 'N', 4, 0},
            // A long career passes 9999 days or litres: the sums get room for it.
            {"DIASPROD", 'N', 6, 0},  {"LITROS", 'N', 6, 0},    {"LACTMEDIA", 'N', 4, 0}, {"LITROSANO", 'N', 4, 0},
            {"GRASA", 'N', 5, 2},     {"PROTEINAS", 'N', 5, 2}, {"EXTRACTO", 'N', 5, 2}, {"CELULAS", 'N', 6, 0},
            {"CONGRASA", 'N', 1, 0},  {"CONPROT", 'N', 1, 0},   {"CONEXTR", 'N', 1, 0},  {"CONCEL", 'N', 1, 0},
            {"INDCRIAS", 'C', 4, 0}};
}

namespace FILE_LOCAL {
// Index keys by the Orden combo: code; mean lactation descending; more lambings first, then mean
// descending; fewer INDCRIAS first, meaning more lambs, then mean descending.
const QStringList kClaves{QStringLiteral("Ident"), QStringLiteral("999-LactMedia"),
                          QStringLiteral("Str(1000 - Partos, 3) + Str( 999-LactMedia, 3)"),
                          QStringLiteral("IndCrias + Str( 999-LactMedia, 3)")};
} // namespace FILE_LOCAL

// Returns 0 when nothing was counted.
double media(double suma, int n) { return n > 0 ? suma / n : 0; }

// A number field that takes only digits.
QLineEdit* litros(QLineEdit* edit, const QString& inicial)
{
    // Digits only, from 0 to 999. The "litros" label is placed from the edit's geometry at the
    // moment of the call.
    edit->setValidator(new QIntValidator(0, 999, edit));
    edit->setText(inicial);
    auto* label = new QLabel(QStringLiteral("litros"), edit->parentWidget());
    label->move(edit->x() + edit->width() + 8, edit->y() + 3);
    return edit;
}

} // namespace

TFrmProdLst::TFrmProdLst(QWidget* parent) : TFrmLstProdBase(parent)
{
    SetCaption(QStringLiteral("Listado de producciones"));
    ReportDialog::CreateForm(true);
    oDbfProduc = AddTable(QStringLiteral("oDbfProduc"), QStringLiteral("produc.dat"), QStringLiteral("produc.ind"), true, false);
    oDbfRcontrol =
        AddTable(QStringLiteral("oDbfRcontrol"), QStringLiteral("rcontrol.dat"), QStringLiteral("rcontrol.ind"), true, false);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"), true, false);
    oDbfAuxiliar =
        AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"), true, false);
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"), true, false);
    AddFlockBand();
    AddOrdenYRango({QStringLiteral("Madre"), QStringLiteral("Producción"), QStringLiteral("Número de partos"),
                    QStringLiteral("Número de crías")},
                   0);
    // Defaults 0 and 999 add no range line to the heading, because Cabecera prints it only when
    // either value differs.
    oProdDesde = litros(AddEdit(QStringLiteral("Producción superior a:"), 40, 3), QStringLiteral("0"));
    oProdDesde->setObjectName(QStringLiteral("oProdDesde"));
    oProdHasta = litros(AddEdit(QStringLiteral("Producción inferior a:"), 40, 3), QStringLiteral("999"));
    oProdHasta->setObjectName(QStringLiteral("oProdHasta"));
    oTipo = AddCombo(QStringLiteral("Tipo de listado:"),
                     {QStringLiteral("Detallado"), QStringLiteral("Resumido"), QStringLiteral("Sólo oveja")},
                     QStringLiteral("DRS"));
    oTipo->setObjectName(QStringLiteral("oTipo"));
    AddMostrar();
    EndLayout();
}

void TFrmProdLst::FormInitialize()
{
    TFrmLstProdBase::FormInitialize();
    // This order must match `ficheros` below, so that servidor[i] takes the place and the object
    // name of tablas[i].
    const std::vector<kit::TDbfDataSet*> tablas{oDbfGenealo, oDbfAuxiliar, oDbfBajas, oDbfProduc, oDbfRcontrol};
    if (!shell::ESSERVER()) {
        for (kit::TDbfDataSet* ds : tablas) ds->open();
        return;
    }
    // Every flock's tables of the association.
    const QString folder = LOADCNFPRG(QStringLiteral("PathZolta"), QStringLiteral("Insemina"));
    const QStringList ficheros{QStringLiteral("Genealo"), QStringLiteral("Fundacio"), QStringLiteral("Bajas"),
                               QStringLiteral("Produc"), QStringLiteral("RControl")};
    std::vector<kit::TDbfDataSet*> servidor;
    for (const QString& f : ficheros)
        servidor.push_back(shell::NEWDATASETSERVER(this, folder, f + QStringLiteral(".dbf"), f + QStringLiteral(".ind")));
    for (size_t i = 0; i < tablas.size(); ++i) {
        servidor[i]->setObjectName(tablas[i]->objectName());
        // The local dataset is deleted, and its member is pointed at the server one below.
        delete tablas[i];
    }
    oDbfGenealo = servidor[0];
    oDbfAuxiliar = servidor[1];
    oDbfBajas = servidor[2];
    oDbfProduc = servidor[3];
    oDbfRcontrol = servidor[4];
}

int TFrmProdLst::GetEdad(const QString& codigo) { return EDADOVEJA(codigo, oDbfGenealo, oDbfAuxiliar, oDbfBajas).nDias; }

bool TFrmProdLst::CriteriosOk()
{
    nDesde = oProdDesde->text().trimmed().toInt();
    // An empty upper field is set to 0 explicitly.
    nHasta = oProdHasta->text().trimmed().isEmpty() ? 0 : oProdHasta->text().trimmed().toInt();
    Rango();
    // On the server the flock comes from the selected flock rather than the logged one.
    cSigla = shell::ESSERVER() ? cGanaderia() : kit::AppData().cSigla();
    return true;
}

void TFrmProdLst::Cabecera(QStringList& lines)
{
    CABLST(4, lines, oOvejaDesde->text().trimmed(), oOvejaHasta->text().trimmed(), QStringLiteral("oveja"));
    if (nDesde != 0 || nHasta != 999)
        lines << QStringLiteral("Producción entre ") + QString::number(nDesde) + QStringLiteral(" y ") +
                     QString::number(nHasta) + QStringLiteral(" litros");
    CabeceraMostrar(lines);
}

bool TFrmProdLst::Recorre(bool resumen, const std::function<void(const Carrera&)>& ewe)
{
    xbase::WorkArea& area = oDbfProduc->workArea();
    // An index that keeps each ewe's records together and sorted by code.
    area.setOrder(1);
    const int fIdent = area.fieldIndexOrThrow("Ident"), fParto = area.fieldIndexOrThrow("Fech_Parto"),
              fCrias = area.fieldIndexOrThrow("N_Crias"), fDias = area.fieldIndexOrThrow("Lac_T_Dias"),
              fLitros = area.fieldIndexOrThrow("Lact_Real"), fGrasa = area.fieldIndexOrThrow("Grasa"),
              fProt = area.fieldIndexOrThrow("Proteinas"), fExtracto = area.fieldIndexOrThrow("Extracto"),
              fCelulas = area.fieldIndexOrThrow("Celulas");
    const std::string sigla = GETTEXTO(cSigla);
    std::string inicio = GETTEXTO(cDesde);
    std::function<bool(const std::string&)> enRango = [](const std::string&) { return true; };
    // With an upper code, the walk stops past it, and the summary mode starts at the flock when no
    // start is given. Without one, a flock limits the walk to codes starting with its sigla. With
    // neither, it reads from the top to the end.
    if (!cHasta.isEmpty()) {
        const std::string tope = GETTEXTO(padTo(cHasta, 10));
        enRango = [tope](const std::string& codigo) { return codigo <= tope; };
        if (resumen && inicio.empty()) inicio = sigla;
    } else if (!sigla.empty()) {
        enRango = [sigla](const std::string& codigo) { return codigo.starts_with(sigla); };
        if (inicio.empty()) inicio = sigla;
    }
    if (inicio.empty()) area.goTop();
    else area.seek(inicio, true);

    // The progress window can be cancelled; the walk then stops and returns false.
    oScr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos"));
    auto avanza = [this] {
        oScr->Avanza();
        return !oScr->lCancelar();
    };
    bool completo = true;
    std::string ultima;
    TEdadOveja edad;
    std::optional<std::map<xbase::Date, bool>> secas;
    while (!area.eof()) {
        const std::string ident = area.getString(fIdent);
        // Records are in code order, so the first one out of range ends the walk.
        if (!enRango(ident)) break;
        if (!avanza()) {
            completo = false;
            break;
        }
        const QString codigo = SETTEXTO(ident).trimmed();
        // Her register, state and age with one look-up, her dried-off lactations with another;
        // once for all her records.
        if (ident != ultima) {
            ultima = ident;
            edad = EDADOVEJA(codigo, oDbfGenealo, oDbfAuxiliar, oDbfBajas);
            secas.reset();
        }
        if (!MuestraEstado(ESTADOREGISTRO(edad.cRegistro))) {
            while (!area.eof() && area.getString(fIdent) == ident) area.skip();
            continue;
        }
        // Her dried-off lactations are loaded lazily, at most once per ewe, and only when her
        // state is shown.
        if (!secas) secas = LACTACIONESSECAS(codigo, *oDbfRcontrol);
        auto seca = [&secas](xbase::Date parto) {
            const auto it = secas->find(parto);
            return it != secas->end() && it->second;
        };
        // Leading records that are not dried off are skipped one by one. Returning to the top
        // reuses the cached look-ups, because ident still equals ultima.
        if (!seca(area.getDate(fParto))) {
            area.skip();
            continue;
        }
        Carrera c;
        c.cOveja = codigo;
        // Age in years from days: 1095 days gives 3.0.
        c.nEdad = edad.nDias / 365.0;
        // Only positive values are added and counted. Fat of 6.5, 0 and 7.1 gives 13.6 over 2, so
        // the missing figure does not lower the mean.
        auto suma = [&area](int campo, double& total, int& con) {
            if (const double v = area.getNumber(campo); v > 0) {
                total += v;
                ++con;
            }
        };
        // Consumes all her records, leaving the area on the next ewe.
        for (; !area.eof() && area.getString(fIdent) == ident; area.skip()) {
            if (!seca(area.getDate(fParto))) continue;
            ++c.nPartos;
            c.nCrias += area.getNumber(fCrias);
            c.nDias += area.getNumber(fDias);
            c.nLitros += area.getNumber(fLitros);
            suma(fGrasa, c.nGrasa, c.nConGrasa);
            suma(fProt, c.nProt, c.nConProt);
            suma(fExtracto, c.nExtracto, c.nConExtracto);
            suma(fCelulas, c.nCelulas, c.nConCelulas);
        }
        // Found in no register.
        if (c.nEdad == 0) continue;
        ewe(c);
    }
    oScr->Close();
    oScr.reset();
    return completo;
}

bool TFrmProdLst::Calcula(ZtPrnSection& seccion)
{
    oTabla.reset();
    aOvejas.clear();
    oErrores.Close();
    if (oTipo->currentIndex() == 2) {
        return Recorre(true, [this](const Carrera& c) {
            // nPartos is at least 1, because a Carrera is built only after a dried-off record. 900
            // litres over 3 lambings gives 300.
            const double media = c.nLitros / c.nPartos;
            if (media >= nDesde && media <= nHasta) aOvejas << c.cOveja;
        });
    }
    return LstProduc(seccion);
}

bool TFrmProdLst::LstProduc(ZtPrnSection& seccion)
{
    oTabla = std::make_unique<reports::TTmpTabla>(seccion, camposTabla());
    xbase::WorkArea& t = oTabla->area();
    const bool completo = Recorre(false, [&](const Carrera& c) {
        if (!t.append()) return;
        t.putString("IDENT", GETTEXTO(c.cOveja));
        // EDAD has room for values below 100 only; other ages stay blank.
        if (c.nEdad > 0 && c.nEdad < 100) t.putNumber("EDAD", c.nEdad);
        t.putNumber("PARTOS", c.nPartos);
        t.putNumber("CRIAS", c.nCrias);
        t.putNumber("DIASPROD", c.nDias);
        t.putNumber("LITROS", c.nLitros);
        t.putNumber("GRASA", media(c.nGrasa, c.nConGrasa));
        t.putNumber("PROTEINAS", media(c.nProt, c.nConProt));
        t.putNumber("EXTRACTO", media(c.nExtracto, c.nConExtracto));
        t.putNumber("CELULAS", media(c.nCelulas, c.nConCelulas));
        t.putNumber("CONGRASA", c.nConGrasa > 0 ? 1 : 0);
        t.putNumber("CONPROT", c.nConProt > 0 ? 1 : 0);
        t.putNumber("CONEXTR", c.nConExtracto > 0 ? 1 : 0);
        t.putNumber("CONCEL", c.nConCelulas > 0 ? 1 : 0);
        const QString litros = QString::number(c.nLitros, 'f', 0);
        if (c.nLitros > 0 && c.nPartos > 0) {
            // 2400 litres over 2 lambings gives 1200. That does not fit, so it is logged and
            // LACTMEDIA is left unwritten.
            if (const double lact = c.nLitros / c.nPartos; lact < 1000) t.putNumber("LACTMEDIA", lact);
            else
                oErrores.AddErr(c.cOveja + QStringLiteral("  Litros: ") + litros + QStringLiteral("  Partos: ") +
                                QString::number(c.nPartos));
        }
        if (c.nLitros > 0 && c.nEdad > 0) {
            if (const double ano = c.nLitros / c.nEdad; ano < 1000) t.putNumber("LITROSANO", ano);
            else
                oErrores.AddErr(c.cOveja + QStringLiteral("  Litros: ") + litros + QStringLiteral("  Edad: ") +
                                NTRIM(c.nEdad, 2));
        }
        // 10000 minus the lambs makes more lambs sort first: 12 lambs give "9988", ahead of "9993"
        // for 7. "ZZZZ" puts ewes with no lambs after every number.
        t.putString("INDCRIAS", c.nCrias > 0 ? QString::number(10000 - int(c.nCrias)).rightJustified(4).toStdString()
                                             : std::string("ZZZZ"));
        t.commit();
    });
    // A cancelled walk discards the table and the error log.
    if (!completo) {
        oTabla.reset();
        oErrores.Close();
        return false;
    }
    // An order index outside the list falls back to the code key.
    oTabla->Indexa(FILE_LOCAL::kClaves.value(oOrden->currentIndex(), FILE_LOCAL::kClaves.front()));
    return true;
}

void TFrmProdLst::Listado(ZtPrnEngine& prn)
{
    if (oTipo->currentIndex() == 2) ImprimeResumen(prn);
    else ImprimeProduc(prn);
}

void TFrmProdLst::ImprimeProduc(ZtPrnEngine& prn)
{
    const bool detallado = oTipo->currentIndex() == 0;
    const std::vector<double> anchos = detallado ? std::vector<double>{21, 9, 9, 9, 11, 11, 11, 11, 11, 11, 11, 11}
                                                 : std::vector<double>{26, 12, 12, 12, 13, 14, 14, 14, 14, 14};
    QStringList primera{QStringLiteral("Código"), QStringLiteral("Edad"), QString(), QString(), QStringLiteral("Prod."),
                        QStringLiteral("Acum."), QStringLiteral("%"), QStringLiteral("%")};
    QStringList segunda{QStringLiteral("Oveja"), QStringLiteral("Años"), QStringLiteral("Partos"), QStringLiteral("Crías"),
                        QStringLiteral("Días"), QStringLiteral("Litros"), QStringLiteral("Grasa"), QStringLiteral("Prot.")};
    if (detallado) {
        primera << QStringLiteral("%") << QString();
        segunda << QStringLiteral("Extracto") << QStringLiteral("Células");
    }
    primera << QStringLiteral("Lact") << QStringLiteral("Litros");
    segunda << QStringLiteral("Media") << QStringLiteral("Año");
    // The first heading column is left-aligned and the rest are right-aligned, on two bold lines
    // under one rule.
    const PrnBlock cabecera = [primera, segunda](ZtPrnEngine& p) {
        const bool bold = p.Bold(true);
        for (const QStringList& linea : {primera, segunda}) {
            p.ColLinea();
            for (int i = 0; i < linea.size(); ++i) {
                if (i > 0) p.Right();
                p.ColPrintStr(linea[i]);
                p.Left();
            }
        }
        p.Bold(bold);
        p.ColRaya();
    };

    xbase::WorkArea& t = oTabla->area();
    prn.nMargen = 10;
    if (detallado) prn.SetFontSize(8);
    int n = 0;
    double dias = 0, litros = 0, lactaciones = 0;
    double grasa = 0, prot = 0, extracto = 0, celulas = 0;
    int conGrasa = 0, conProt = 0, conExtracto = 0, conCelulas = 0;
    for (t.goTop(); !t.eof(); t.skip()) {
        const double lactMedia = t.getNumber("LACTMEDIA");
        // The litre range is applied here, on the stored mean lactation.
        if (lactMedia < nDesde || lactMedia > nHasta) continue;
        // Printing opens only at the first ewe that passes, so an empty result reaches CancelPrint
        // without opening the report.
        if (n == 0) {
            prn.AbrePrint(cTitulo, aCab, cabecera);
            prn.SetCols(anchos);
        }
        ++n;
        prn.ColLinea();
        prn.ColPrintStr(SETTEXTO(t.getString("IDENT")).trimmed());
        prn.Right();
        prn.ColPrintNum(t.getNumber("EDAD"), 2);
        prn.ColPrintNum({t.getNumber("PARTOS"), t.getNumber("CRIAS"), t.getNumber("DIASPROD"), t.getNumber("LITROS")});
        prn.ColPrintNum({t.getNumber("GRASA"), t.getNumber("PROTEINAS")}, 2);
        if (detallado) {
            prn.ColPrintNum(t.getNumber("EXTRACTO"), 2);
            prn.ColPrintNum(t.getNumber("CELULAS"));
        }
        prn.ColPrintNum({lactMedia, t.getNumber("LITROSANO")});
        prn.Left();
        dias += t.getNumber("DIASPROD");
        litros += t.getNumber("LITROS");
        // std::max keeps the divisor at least 1 when a record has no lambings stored.
        lactaciones += t.getNumber("LITROS") / std::max(1.0, t.getNumber("PARTOS"));
        auto suma = [&t](const char* campo, const char* con, double& total, int& cuenta) {
            // Fat, protein, extract and cells are averaged only over the ewes whose CON* flag is
            // 1.
            if (t.getNumber(con) != 1) return;
            total += t.getNumber(campo);
            ++cuenta;
        };
        suma("GRASA", "CONGRASA", grasa, conGrasa);
        suma("PROTEINAS", "CONPROT", prot, conProt);
        suma("EXTRACTO", "CONEXTR", extracto, conExtracto);
        suma("CELULAS", "CONCEL", celulas, conCelulas);
    }
    if (n == 0) prn.CancelPrint(kSinProducciones);
    prn.ColRaya();
    // The count spans the first four columns.
    std::vector<double> total{anchos[0] + anchos[1] + anchos[2] + anchos[3] + 3 * prn.nSepCol};
    total.insert(total.end(), anchos.begin() + 4, anchos.end());
    prn.SetCols(total);
    prn.ColLinea();
    prn.ColPrintStr(QStringLiteral("Total ") + QString::number(n) + QStringLiteral(" ovejas"));
    prn.Right();
    // Means per ewe of productive days and litres, rounded.
    prn.ColPrintNum({std::round(dias / n), std::round(litros / n)});
    prn.ColPrintNum({media(grasa, conGrasa), media(prot, conProt)}, 2);
    if (detallado) {
        prn.ColPrintNum(media(extracto, conExtracto), 2);
        prn.ColPrintNum(std::round(media(celulas, conCelulas)));
    }
    // The mean of the ewes' mean lactations, under "Lact Media". The litres-per-year column is
    // left empty in the total line.
    prn.ColPrintNum(std::round(lactaciones / n));
    prn.Left();
    // Restores the report's columns after the merged total line.
    prn.SetCols(anchos);
    prn.ClosePrint();
}

void TFrmProdLst::ImprimeResumen(ZtPrnEngine& prn)
{
    if (aOvejas.isEmpty()) prn.CancelPrint(kSinProducciones);
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab);
    prn.SetCols({26, 26, 26, 26, 26, 26});
    reports::TCodigosPorLinea linea(prn);
    for (const QString& oveja : aOvejas) linea.Imprime(oveja);
    prn.ColRaya();
    // The count comes from the printer helper, which tallies the codes it printed.
    prn.PrintLinea(QStringLiteral("Total ") + QString::number(linea.Cuenta()) + QStringLiteral(" ovejas"));
    prn.ClosePrint();
}

void TFrmProdLst::Emite(const QVariant& salida, ZtPrnSection& seccion)
{
    ReportDialog::Emite(salida, seccion);
    // The work table is freed after every output, and the data errors gathered during the walk are
    // then reported.
    oTabla.reset();
    oErrores.TestError(QStringLiteral("Existen errores en los datos de producción"),
                       QStringLiteral("Errores en los datos de producción"));
}

void MNUPRODLST(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmProdLst>(QStringLiteral("TFrmProdLst"), parent, false,
                                        {"PRODUC", "RCONTROL", "GENEALO", "AUXILIAR", "BAJAS"});
}
