#include "reports/reproduction/FrmLstServerParideras.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Gestacion.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/Tablas.h"
#include "common/TempTags.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/Settings.h"
#include "register/ValorGenetico.h"
#include "shell/Modos.h"
#include "shell/ServerSets.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <set>

TFrmLstServerParideras::TFrmLstServerParideras(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Próximas parideras"));
    cZolta = QStringLiteral("ZOLTA");
    ReportDialog::CreateForm(true);
    oDbfCub = AddTable(QStringLiteral("oDbfCub"), QStringLiteral("cubricio.dat"), QStringLiteral("cubricio.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    // The four evaluation and health tables go through AddTableOpcional. Where openArea yields no
    // area for Maedi or udders, Ovejas counts a ewe as not in Maedi and with no linear defect.
    oDbfVgLeche = AddTableOpcional(QStringLiteral("oDbfVgLeche"), QStringLiteral("VgLeche.dat"), QStringLiteral("VgLeche.ind"));
    oDbfVgCarne = AddTableOpcional(QStringLiteral("oDbfVgCarne"), QStringLiteral("VgCarne.dat"), QStringLiteral("VgCarne.ind"));
    oDbfMaedi = AddTableOpcional(QStringLiteral("oDbfMaedi"), QStringLiteral("maedi.dat"), QStringLiteral("maedi.ind"));
    oDbfUbres = AddTableOpcional(QStringLiteral("oDbfUbres"), QStringLiteral("ubres.dat"), QStringLiteral("ubres.ind"));
    RegistrosServidor();
    AddFlockBand();
    oLabelGan->setText(QStringLiteral("Sólo de la ganadería:"));
    // Two characters, the same flock prefix that Calcula compares against the first two characters
    // of Madre.
    oGanaderia->setMaxLength(2);
    AddDateRange(QStringLiteral("Paridera desde la fecha:"), QStringLiteral("Paridera hasta la fecha:"));
    // One code letter per item, R and D; Detallado tests the index, where 1 means Detallado.
    oTipo = AddCombo(QStringLiteral("Tipo de listado a mostrar:"), {QStringLiteral("Resumido"), QStringLiteral("Detallado")},
                     QStringLiteral("RD"), 100);
    oTipo->setObjectName(QStringLiteral("oTipo"));
    // Each numeric filter is a 7-character edit accepting -9999 to 9999, with 2 decimals or none;
    // valor later reads a comma in it as the decimal point.
    auto numero = [this](const QString& label, const char* name, bool decimales) {
        QLineEdit* e = AddEdit(label, 60, 7);
        e->setObjectName(QLatin1String(name));
        auto* v = new QDoubleValidator(-9999, 9999, decimales ? 2 : 0, e);
        v->setNotation(QDoubleValidator::StandardNotation);
        e->setValidator(v);
        return e;
    };
    oVgLeche = numero(QStringLiteral("V.G. leche madre:"), "oVgLeche", true);
    oIgCarne = numero(QStringLiteral("I.G. carne madre"), "oIgCarne", true);
    oEstrellas = numero(QStringLiteral("Nº mínimo de estrellas:"), "oEstrellas", false);
    oMinPartos = numero(QStringLiteral("Nº mínimo de partos:"), "oMinPartos", false);
    oFiabilidad = numero(QStringLiteral("Mínimo de fiabilidad:"), "oFiabilidad", true);
    oMinCordero = numero(QStringLiteral("Mínimo IPE cordero:"), "oMinCordero", true);
    // Index 0 (blank) applies no Maedi filter, 1 keeps only ewes found in the Maedi table, 2 only
    // those not found; Ovejas tests the index.
    oMaedi = AddCombo(QStringLiteral("Situación Maedi:"), {QString(), QStringLiteral("Si"), QStringLiteral("No")}, QStringLiteral(" SN"),
                      60);
    oMaedi->setObjectName(QStringLiteral("oMaedi"));
    EndLayout();
}

void TFrmLstServerParideras::FormInitialize()
{
    ReportDialog::FormInitialize();
    // The upper lambing date starts 15 days from today; CriteriosOk requires both dates before the
    // report runs.
    oHasta->setText(kit::dateToText(kit::today().addDays(15)));
    // Saved filter values come from the program settings under "Server"; a comma in them is read
    // as the decimal point before formatting to the edit's decimals.
    auto ini = [](QLineEdit* e, const char* key, int decimales) {
        e->setText(NTRIM(LOADCNFPRG(QLatin1String(key), QStringLiteral("Server")).replace(u',', u'.').toDouble(), decimales)
                       .remove(u'.'));
    };
    ini(oVgLeche, "VgLeche", 2);
    ini(oIgCarne, "IgCarne", 2);
    ini(oEstrellas, "Estrellas", 0);
    ini(oMinPartos, "MinPartos", 0);
    ini(oFiabilidad, "Fiabilidad", 2);
    ini(oMinCordero, "MinCordero", 2);
    if (!shell::ESSERVER()) {
        // Outside the server the list is fixed to this installation's own flock.
        oGanaderia->setText(kit::AppData().cSigla());
    } else {
        // The association's evaluations, Maedi tests and udder scores, where it keeps them.
        auto servidor = [this](kit::TDbfDataSet*& ds, const char* fichero) {
            const QFileInfo file(shell::serverFile(QLatin1String(fichero)));
            if (!file.exists()) return;
            const QString name = ds->objectName();
            ds->setObjectName(QString());
            ds = shell::NEWDATASETSERVER(this, file.path(), file.fileName(), file.completeBaseName() + QStringLiteral(".ind"));
            ds->setObjectName(name);
        };
        servidor(oDbfVgLeche, "VgLeche.dat");
        servidor(oDbfVgCarne, "VgCarne.dat");
        servidor(oDbfMaedi, "Maedi.dat");
        servidor(oDbfUbres, "Ubres.dat");
    }
}

namespace {
double valor(QLineEdit* e) { return e->text().trimmed().replace(u',', u'.').toDouble(); }
} // namespace

bool TFrmLstServerParideras::CriteriosOk()
{
    if (kit::textToDate(oDesde->text()).empty()) {
        ERROR(QStringLiteral("Ha de indicar de la fecha de inicio de la paridera"));
        oDesde->setFocus();
        return false;
    }
    if (kit::textToDate(oHasta->text()).empty()) {
        ERROR(QStringLiteral("Ha de indicar de la fecha de finalización de la paridera"));
        oHasta->setFocus();
        return false;
    }
    // Only the upper bound is checked; an empty field sets a minimum of 0.
    if (valor(oEstrellas) > 3) {
        ERROR(QStringLiteral("Número de estrellas incorrecto, máximo 3"));
        oEstrellas->setFocus();
        return false;
    }
    return true;
}

bool TFrmLstServerParideras::Detallado() const { return oTipo->currentIndex() == 1; }

void TFrmLstServerParideras::Cabecera(QStringList& cab) { ReportDialog::Cabecera(cab); }

QString TFrmLstServerParideras::TextoDefecto(int puntos, bool defectoLineal)
{
    // Scores below zero or from 1 to 71 get SAYDEFECTO's text; 0 and 72 up carry no score defect.
    // For example, 0 with a linear defect gives "Defecto lineal", and 80 without one gives an
    // empty text.
    if (puntos < 0 || (puntos >= 1 && puntos <= 71))
        return SAYDEFECTO(puntos, 2) + (defectoLineal ? QStringLiteral(" y Defecto lineal") : QString());
    return defectoLineal ? QStringLiteral("Defecto lineal") : QString();
}

double TFrmLstServerParideras::ValorMacho(const QString& padre, const QString& tipo)
{
    // With no sire the value is 0, though Ovejas handles that case itself before calling.
    if (padre.trimmed().isEmpty()) return 0;
    QString codigo = padre;
    if (xbase::WorkArea* gen = openArea(oDbfGenealo)) {
        TDbfLookup l(*gen);
        // When the full 10-character code is not found, the sire is looked up by his code from its
        // third character (8 characters) through a temporary tag. The matching record's full code
        // then replaces the given one.
        if (!l.find("Identific", "Identific", padre, 10)) {
            // A sire known by another flock's code: his code without its first two characters.
            if (!lCodIdNac_) {
                ADDTEMPTAG(*oDbfGenealo, QStringLiteral("CodIdNac"), QStringLiteral("Substr( Identific, 3)"));
                lCodIdNac_ = true;
            }
            if (TDbfLookup otro(*gen); otro.find("CodIdNac", "Identific", padre.mid(2), 8)) codigo = otro.text("Identific");
            // The order goes back to Identific so later calls find genealo in its usual order.
            gen->setOrder("Identific");
        }
    }
    TValorGenetico vg;
    // If genealo cannot be opened or no match is found, the given code is used as it stands.
    vg.New(this).GetDatos(codigo, tipo);
    return vg.nVg;
}

void TFrmLstServerParideras::Ovejas(Sesion& s, const QString& tipo, const std::vector<std::pair<QString, QString>>& cubriciones)
{
    // Flocks of type C are filtered by the I.G. carne field, any other by the V.G. leche field.
    const double minVg = tipo == u"C" ? valor(oIgCarne) : valor(oVgLeche);
    const double minEstrellas = valor(oEstrellas), minPartos = valor(oMinPartos), minFiab = valor(oFiabilidad);
    const double minIpe = valor(oMinCordero);
    const int maedi = oMaedi->currentIndex();
    kit::TDbfDataSet* ubres = oDbfUbres;
    std::set<QString> vistas;
    for (const auto& [madre, padre] : cubriciones) {
        // A ewe inseminated more than once on the same date is listed once, with the sire of her
        // first record.
        if (!vistas.insert(madre).second) continue;
        TValorGenetico vg;
        vg.New(this).GetDatos(madre, tipo);
        // Every minimum applies, so even with all fields empty a ewe with a negative value, count
        // or reliability drops out.
        if (vg.nVg < minVg || vg.nEstrellas < minEstrellas || vg.nPartos < minPartos || vg.nPrecision < minFiab) continue;
        // The lamb's estimate averages both parents, taking an unknown sire as 0. A ewe at 1.20
        // with a sire at 0.80 gives 1.00; with no sire she gives 0.60.
        const double ipe = padre.trimmed().isEmpty() ? vg.nVg / 2 : (ValorMacho(padre, tipo) + vg.nVg) / 2;
        if (ipe < minIpe) continue;
        bool enMaedi = false;
        if (xbase::WorkArea* m = openArea(oDbfMaedi)) {
            TDbfLookup l(*m);
            enMaedi = l.find("Identific", "Identific", madre, 10);
        }
        if ((maedi == 1 && !enMaedi) || (maedi == 2 && enMaedi)) continue;
        Oveja o;
        o.cCodigo = madre;
        o.nVg = vg.nVg;
        o.nIpe = ipe;
        // One asterisk per star, e.g. 2 stars gives "**".
        o.cEstrellas = QString(vg.nEstrellas, u'*');
        o.cMaedi = enMaedi ? QStringLiteral("Maedi") : QString();
        int puntos = 0;
        // The callback fills the register flags from whichever of genealo, auxiliar or bajas holds
        // the ewe; the letter B sets BAJA. If none holds her, the score stays 0 and the flags
        // empty.
        BUSCAREGISTROS(oDbfGenealo, oDbfAuxiliar, oDbfBajas, madre, [&](TDbfLookup& l, char letra) {
            o.cFilovi = l.date("Filovi").empty() ? QString() : QStringLiteral("F");
            o.cBaja = letra == 'B' ? QStringLiteral("BAJA") : QString();
            puntos = int(l.number("Puntos"));
        });
        bool lineal = false;
        if (xbase::WorkArea* u = openArea(ubres)) {
            TDbfLookup l(*u);
            // A ewe with an udder record has a linear defect when VALORMORFO is false for it;
            // without a record she has none.
            if (l.find("Identific", "Identific", madre, 10)) lineal = !VALORMORFO(*ubres);
        }
        o.cDefecto = TextoDefecto(puntos, lineal);
        s.aOvejas.push_back(o);
    }
    // Ewes come out in code order whatever order the inseminations were read in.
    std::sort(s.aOvejas.begin(), s.aOvejas.end(), [](const Oveja& a, const Oveja& b) { return a.cCodigo < b.cCodigo; });
}

bool TFrmLstServerParideras::Calcula(ZtPrnSection&)
{
    aSesiones.clear();
    {
        NoticeRef aviso = AVISO(QStringLiteral("Creando índices temporales"));
        // The temporary tag keys the coverings by the two-character flock prefix of Madre, then
        // the date, so one seek per flock lands on its window.
        ADDTEMPTAG(*oDbfCub, QStringLiteral("Fecha"), QStringLiteral("left( Madre, 2)+Dtos(Fecha)"));
        ARESTORE(aviso);
    }
    auto area = [this](const char* name) { return openArea(findChild<kit::TDbfDataSet*>(QLatin1String(name))); };
    // Flocks to list: the own one off the server; on it, the chosen one, or else every non-empty
    // SIGLA of the flock table.
    QStringList flocks;
    if (!shell::ESSERVER()) flocks << kit::AppData().cSigla();
    else if (!cGanaderia().isEmpty()) flocks << cGanaderia();
    else if (xbase::WorkArea* gan = area("oDbfGanaderia")) {
        TDbfLookup keep(*gan);
        for (gan->goTop(); !gan->eof(); gan->skip())
            if (const QString s = SETTEXTO(gan->getString("SIGLA")).trimmed(); !s.isEmpty()) flocks << s;
    }
    // The lambing window is moved back by kGestacionMin to insemination dates, the same offset
    // Listado adds back for "Inicio P.". An insemination is taken when its start of lambing falls
    // inside the window.
    const xbase::Date desde = dDesde.addDays(-kGestacionMin), hasta = dHasta.addDays(-kGestacionMin);
    xbase::WorkArea& cub = oDbfCub->workArea();
    const int fMadre = cub.fieldIndexOrThrow("Madre");
    const int fPadre = cub.fieldIndexOrThrow("Padre");
    const int fFecha = cub.fieldIndexOrThrow("Fecha");
    const int fTipo = cub.fieldIndexOrThrow("Tipo");
    oScr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos"));
    const CierraProceso cierra(oScr);
    const bool detalle = Detallado();
    for (const QString& flock : flocks) {
        const std::string f = GETTEXTO(flock);
        const QString tipo = shell::ESSERVER() ? shell::GETTIPOGAN(flock, area("oDbfGanaderia"), area("oDbfGanBaja"))
                                               : (kit::AppData().lCarne() ? QStringLiteral("C") : QStringLiteral("L"));
        // The flock's inseminations of the window, date by date.
        std::map<int, std::vector<std::pair<QString, QString>>> sesiones;
        reports::Seleccion sel;
        // The walk stops at the first record of another flock or past the moved upper date; the
        // seek below places it by flock plus moved lower date.
        sel.bWhile = [&] { return cub.getString(fMadre).substr(0, 2) == f && cub.getDate(fFecha) <= hasta; };
        sel.bFor = [&] {
            const std::string t = cub.getString(fTipo);
            return t == "I" || t == "C";
        };
        cub.seek(f + desde.dtos(), true);
        // Each accepted record joins the list of its date. The map keeps dates ascending, so
        // sessions come out in date order within each flock. A false result from CAMINA ends
        // Calcula with false.
        const bool completo = reports::CAMINA(cub, sel, oScr.get(), [&] {
            sesiones[cub.getDate(fFecha).julian()].emplace_back(SETTEXTO(cub.getString(fMadre)).trimmed(),
                                                                SETTEXTO(cub.getString(fPadre)).trimmed());
        });
        if (!completo) return false;
        for (auto& [fecha, cubriciones] : sesiones) {
            Sesion s{flock, xbase::Date::fromJulian(fecha), {}};
            // Ewes are looked up only for the detailed type; the summary prints dates alone.
            if (detalle) Ovejas(s, tipo, cubriciones);
            aSesiones.push_back(std::move(s));
        }
    }
    return true;
}

void TFrmLstServerParideras::Listado(ZtPrnEngine& prn)
{
    // An empty result cancels the print.
    if (aSesiones.empty()) prn.CancelPrint(reports::kNoExistenDatos);
    // Each session line shows the flock, the insemination date and the lambing period from
    // kGestacionMin to kGestacionMax days after it.
    auto fechas = [&](const Sesion& s) {
        prn.ColPrintStr({s.cGanaderia, DTOC2(s.dFecha), DTOC2(s.dFecha.addDays(kGestacionMin)),
                         DTOC2(s.dFecha.addDays(kGestacionMax))});
    };
    if (!Detallado()) {
        prn.SetCols({18, 23, 14, 14});
        prn.AbrePrint(cTitulo, aCab,
                      reports::SubCabecera({QStringLiteral("Ganadería"), QStringLiteral("Inseminación"), QStringLiteral("Inicio P."),
                                            QStringLiteral("Final P.")}));
        for (const Sesion& s : aSesiones) {
            prn.ColLinea();
            fechas(s);
        }
        prn.ClosePrint();
        return;
    }
    // With the official ear tags shown the ewe's column takes the room of a longer tag.
    const bool crotal = kit::AppData().lShowCrotal();
    const TDbfRegistros registros = registrosDe(this);
    prn.nMargen = 0;
    if (crotal) prn.SetCols({5, 13.4, 13.4, 13.4, 28, 3, 4, 9.7, 11, 10, 30, 11});
    else prn.SetCols({8, 13.5, 13.5, 13.5, 24.5, 3, 4, 10, 11, 10, 30, 11});
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({crotal ? QStringLiteral("G.") : QStringLiteral("Gan."), QStringLiteral("Insemin."), QStringLiteral("Inicio P."),
                                        QStringLiteral("Final P."), QStringLiteral("Oveja"), QString(), QStringLiteral("*"), QString(),
                                        QStringLiteral("V.G."), QString(), QStringLiteral("Defecto"), QStringLiteral("I.P.E.")},
                                       {PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnRight, PrnLeft,
                                        PrnLeft, PrnRight}));
    bool primera = true;
    for (const Sesion& s : aSesiones) {
        // Each session on pages of its own, numbered from 1.
        if (!primera) {
            prn.SaltaPagina();
            prn.nPagina = 1;
        }
        primera = false;
        prn.ColLinea();
        fechas(s);
        // The first ewe goes on the session's own line; each further ewe opens a new line with the
        // four date columns left blank.
        bool enLinea = true;
        for (const Oveja& o : s.aOvejas) {
            if (!enLinea) {
                prn.ColLinea();
                prn.ColPrintStr({QString(), QString(), QString(), QString()});
            }
            enLinea = false;
            prn.ColPrintStr({crotal ? GETCROTALSANEAMIENTO(o.cCodigo, registros) : o.cCodigo, o.cFilovi, o.cEstrellas, o.cBaja});
            prn.Right();
            prn.ColPrintCifra(o.nVg, 2);
            prn.Left();
            prn.ColPrintStr({o.cMaedi, o.cDefecto});
            prn.Right();
            prn.ColPrintCifra(o.nIpe, 2);
            prn.Left();
        }
        // A session with no ewes still prints its rule and a total of 0.
        prn.ColRaya();
        prn.ColLineaCierre();
        prn.ColPrintStr(QStringLiteral("Total: ") + QString::number(s.aOvejas.size()) + QStringLiteral(" Ovejas"));
    }
    prn.ClosePrint();
}

void MNULSTSERVERPARIDERAS(QWidget* parent)
{
    (void)parent;
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat")})) return;
    reports::MUESTRAREPORT<TFrmLstServerParideras>(QStringLiteral("TFrmLstServerParideras"), kit::mainForm(), false, {"CUB"});
}
