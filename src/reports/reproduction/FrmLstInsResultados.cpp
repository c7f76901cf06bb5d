/*
 * Lists each covering record in a date range, optionally narrowed to one ewe, one sire or one
 * flock, with the ewe's state on that day and what followed. Calcula chooses an index order and a
 * seek range on the coverings from those filters, collects the rows and sorts them so each ewe's
 * rows come together. Listado then prints one line per row, asking Edad, UltimoControl and the
 * item reader about each one. Edad and UltimoControl keep the last ewe's birth, lactations and
 * ureas, so those caches only pay off because the rows are grouped by ewe. Calcula clears the
 * caches, and Listado loads the registers and sets the ewe count before the first row is asked.
 */
#include "reports/reproduction/FrmLstInsResultados.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/TablaPorCodigo.h"
#include "common/Tablas.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "register/DatosAnimal.h"
#include "shell/Modos.h"
#include "shell/ServerSets.h"
#include "xbase/workarea.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

#include <algorithm>
#include <map>

TFrmLstInsResultados::TFrmLstInsResultados(QWidget* parent) : ReportDialog(parent)
{
    lFechasHoy = false;
    SetCaption(QStringLiteral("Resultados de inseminación artificial"));
    cZolta = QStringLiteral("ZOLTA");
    ReportDialog::CreateForm(true);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    oDbfCub = AddTable(QStringLiteral("oDbfCub"), QStringLiteral("cubricio.dat"), QStringLiteral("cubricio.ind"));
    oDbfTrat = AddTable(QStringLiteral("oDbfTrat"), QStringLiteral("tratamie.dat"), QStringLiteral("tratamie.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    // The crossbred table is opened only when the application has crossbreeding on; otherwise
    // oDbfCruce stays null and is what Nacimiento's last lookup receives.
    if (kit::AppData().lCruce())
        oDbfCruce = AddTable(QStringLiteral("oDbfCruce"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    RegistrosServidor();
    AddFlockBand();
    oLabelGan->setText(QStringLiteral("Sólo en ganadería:"));
    // The flock filter is a two-character code prefix; Calcula matches it against the start of the
    // ewe's code.
    oGanaderia->setMaxLength(2);
    AddDateRange(QStringLiteral("Cubrición desde:"), QStringLiteral("Cubrición hasta:"));
    oMacho = AddCodigo(QStringLiteral("Sólo del macho:"), QStringLiteral("oMacho"), Lector::Macho);
    oOveja = AddCodigo(QStringLiteral("Sólo de la oveja:"), QStringLiteral("oOveja"), Lector::Hembra);
    EndLayout();
}

void TFrmLstInsResultados::FormInitialize()
{
    ReportDialog::FormInitialize();
    // The association's milk controls and their census, where it keeps them.
    auto servidor = [this](const char* fichero, const char* name) -> kit::TDbfDataSet* {
        // Outside server mode, or when the file does not exist, the member stays null.
        if (!shell::ESSERVER()) return nullptr;
        const QFileInfo file(shell::serverFile(QLatin1String(fichero)));
        if (!file.exists()) return nullptr;
        kit::TDbfDataSet* ds =
            shell::NEWDATASETSERVER(this, file.path(), file.fileName(), file.completeBaseName() + QStringLiteral(".ind"));
        ds->setObjectName(QLatin1String(name));
        return ds;
    };
    oDbfRControl = servidor("RControl.dbf", "oDbfRControl");
    oDbfCensyra = servidor("Censyra.dat", "oDbfCensyra");
}

bool TFrmLstInsResultados::CriteriosOk()
{
    if (!FECHASCUBRICIONOK(*this, oDesde, oHasta)) return false;
    // The codes are kept trimmed; an empty one means no filter on that animal.
    cMacho_ = oMacho->text().trimmed();
    cOveja_ = oOveja->text().trimmed();
    return true;
}

void TFrmLstInsResultados::Cabecera(QStringList& cab)
{
    CABLST(4, cab, DTOC2(dDesde), DTOC2(dHasta), QStringLiteral("Cubrición"));
    // The flock line is left out when a ewe is chosen, because Calcula then does not apply the
    // flock filter.
    if (cOveja_.isEmpty() && !cGanaderia().isEmpty()) cab << QStringLiteral("Sólo en la ganadería: ") + cGanaderia();
    if (!cMacho_.isEmpty()) cab << QStringLiteral("Sólo del macho: ") + cMacho_;
    if (!cOveja_.isEmpty()) cab << QStringLiteral("Sólo de la oveja: ") + cOveja_;
}

bool TFrmLstInsResultados::Calcula(ZtPrnSection&)
{
    aDatos.clear();
    xbase::WorkArea& cub = oDbfCub->workArea();
    const int fFecha = cub.fieldIndexOrThrow("Fecha"), fPadre = cub.fieldIndexOrThrow("Padre"),
              fMadre = cub.fieldIndexOrThrow("Madre"), fObserva = cub.fieldIndexOrThrow("Observa");
    // Codes are padded to the stored width of 10 so they compare equal to the space-filled field
    // values; an empty code stays empty and means no filter.
    const std::string oveja = GETTEXTO(cOveja_.isEmpty() ? QString() : padTo(cOveja_, 10));
    const std::string macho = GETTEXTO(cMacho_.isEmpty() ? QString() : padTo(cMacho_, 10));
    const std::string flock = GETTEXTO(cGanaderia());
    reports::Seleccion sel;
    std::string desde;
    auto enFechas = [&] {
        const xbase::Date d = cub.getDate(fFecha);
        return d >= dDesde && d <= dHasta;
    };
    // The narrowest filter picks the index: a ewe, else a sire, else a flock prefix. bWhile ends
    // the walk once the key leaves that range, and bFor keeps the records inside it that pass the
    // remaining tests. With a ewe chosen the flock is ignored and the sire is tested record by
    // record.
    if (!oveja.empty()) {
        cub.setOrder("Madre");
        desde = oveja;
        sel.bWhile = [&] { return cub.getString(fMadre) == oveja; };
        sel.bFor = [&] { return enFechas() && (macho.empty() || cub.getString(fPadre) == macho); };
    } else if (!macho.empty()) {
        cub.setOrder("Padre");
        desde = macho;
        sel.bWhile = [&] { return cub.getString(fPadre) == macho; };
        sel.bFor = [&] { return enFechas() && (flock.empty() || cub.getString(fMadre).starts_with(flock)); };
    } else if (!flock.empty()) {
        cub.setOrder("Madre");
        desde = flock;
        sel.bWhile = [&] { return cub.getString(fMadre).starts_with(flock); };
        sel.bFor = enFechas;
    } else {
        // With no filter, the walk starts with an empty seek value on the Madre order and keeps
        // only the records whose date is in range.
        cub.setOrder("Madre");
        sel.bFor = enFechas;
    }
    std::vector<Fila> filas;
    const bool completo = Recorre(cub, desde, sel, [&] {
        filas.push_back({SETTEXTO(cub.getString(fMadre)).trimmed(), SETTEXTO(cub.getString(fPadre)).trimmed(),
                         SETTEXTO(cub.getString(fObserva)).trimmed(), cub.getDate(fFecha)});
    });
    // A false from Recorre ends the run with aDatos empty.
    if (!completo) return false;
    if (filas.empty()) {
        ERROR(QStringLiteral("No existen inseminaciones con las condicioes indicadas"));
        return false;
    }
    {
        NoticeRef aviso = AVISO(QStringLiteral("Ordenando datos..."));
        // A column fixed by a filter takes no part in the order. With a ewe chosen, rows go by
        // sire and then date; with a sire chosen, by ewe and then date. stable_sort keeps equal
        // rows in the order the walk found them.
        const bool porOveja = oveja.empty(), porMacho = macho.empty();
        std::stable_sort(filas.begin(), filas.end(), [&](const Fila& a, const Fila& b) {
            if (porOveja && a.cOveja != b.cOveja) return a.cOveja < b.cOveja;
            if (porMacho && a.cMacho != b.cMacho) return a.cMacho < b.cMacho;
            return a.dFecha < b.dFecha;
        });
        ARESTORE(aviso);
    }
    aDatos = std::move(filas);
    // The caches are keyed by ewe code and by table. Clearing them stops a run from reusing the
    // previous run's birth, lactations or ureas when its first ewe has the same code, and it makes
    // UltimoControl look up the control fields again.
    cEdadOveja_ = cCtrlOveja_ = QString();
    aCampos_ = {};
    return true;
}

double TFrmLstInsResultados::Edad(const QString& oveja, xbase::Date fecha)
{
    // The rows come ewe by ewe: her birth is sought once.
    if (oveja != cEdadOveja_) {
        cEdadOveja_ = oveja;
        dNacimiento_ = Nacimiento(oveja);
    }
    // Age counts years of 365 days: a covering 730 days after birth gives 2.0, and one 500 days
    // after gives about 1.37.
    return dNacimiento_.empty() ? 0 : double(fecha - dNacimiento_) / 365;
}

xbase::Date TFrmLstInsResultados::Nacimiento(const QString& oveja)
{
    xbase::Date nacimiento;
    // The letter passed with the record found picks the date field: FechaI for 'A', Nacimiento for
    // any other letter.
    const auto fecha = [&](TDbfLookup& l, char letra) { nacimiento = l.date(letra == 'A' ? "FechaI" : "Nacimiento"); };
    // While Listado runs, the registers are preloaded in oRegistros_; otherwise the three register
    // tables are searched directly.
    if (oRegistros_) {
        // A ewe missing from the preloaded registers falls through to the crossbred table, the
        // same as one the direct search does not find.
        if (const registro::DatosRegistro r = registro::leeRegistro(oveja, QStringLiteral("GAB"), *oRegistros_); r.enRegistro())
            return r.dNace;
    } else if (BUSCAREGISTROS(oDbfGenealo, oDbfAuxiliar, oDbfBajas, oveja, fecha)) {
        return nacimiento;
    }
    // The crossbred ewes last, as a register of their own.
    BUSCAREGISTROS(oDbfCruce, nullptr, nullptr, oveja, fecha);
    // Stays empty when no table holds her, which Edad turns into an age of 0.
    return nacimiento;
}

TResultadosUltCtrl TFrmLstInsResultados::UltimoControl(const QString& oveja, xbase::Date cubricion)
{
    TResultadosUltCtrl res;
    xbase::WorkArea* rc = openArea(oDbfRControl);
    // Without the controls table the result has an empty date and zero urea, production and cells.
    if (!rc) return res;
    // The fields of the ten controls, looked up once for the table.
    if (rc != aCampos_.area) {
        aCampos_.area = rc;
        aCampos_.identific = rc->fieldIndexOrThrow("Identific");
        aCampos_.parto = rc->fieldIndexOrThrow("FPARTO");
        for (int i = 1; i <= 10; ++i) {
            // GETCODCTRLINT gives each control's suffix, so FCTRL, LITROS and CELULAS are looked
            // up for controls 1 to 10.
            const std::string s = GETCODCTRLINT(i).toStdString();
            aCampos_.control[size_t(i - 1)] = {rc->fieldIndexOrThrow("FCTRL" + s), rc->fieldIndexOrThrow("LITROS" + s),
                                               rc->fieldIndexOrThrow("CELULAS" + s)};
        }
        // A new table drops the cached ewe lactations and any whole-table copy built from the
        // previous one.
        cCtrlOveja_ = QString();
        oControles_.reset();
        // Compensa weighs the ewes to be listed (nOvejas_, set by Listado) against the table's
        // record count. When it returns false, or the order check below fails, each ewe's
        // lactations are sought through the index instead.
        if (TablaPorCodigo::Compensa(nOvejas_, rc->recCount())) {
            TDbfLookup l(*rc);
            // Read whole where the tag's order holds each ewe's lactations together, as the seek does.
            if (rc->setOrder("Identific") &&
                QString::fromStdString(rc->orderKey()).startsWith(QLatin1String("Identific"), Qt::CaseInsensitive)) {
                std::vector<std::string> nombres;
                // The copy's columns follow this order: 0 is the code, 1 is the lambing, then
                // date, litres and cells for each control. Control i (counting from 0) therefore
                // has its date at 2 + 3i; for i = 2 that gives date 8, litres 9 and cells 10.
                for (int f : {aCampos_.identific, aCampos_.parto}) nombres.push_back(rc->table().field(f).name);
                for (const auto& [fecha, litros, celulas] : aCampos_.control)
                    for (int f : {fecha, litros, celulas}) nombres.push_back(rc->table().field(f).name);
                std::vector<const char*> campos;
                for (const std::string& n : nombres) campos.push_back(n.c_str());
                oControles_ = std::make_shared<const TablaPorCodigo>(*rc, "Identific", campos);
            }
        }
    }
    // Her lactations by lambing date, newest first, with their controls: read once for the
    // rows of one ewe.
    if (oveja != cCtrlOveja_) {
        cCtrlOveja_ = oveja;
        aLactaciones_.clear();
        aUreas_.clear();
        const std::string clave = GETTEXTO(padTo(oveja, 10));
        // A lactation with her lambing date: its record and its controls, the i-th field of a
        // control by the control and its place (date, litres, cells).
        auto anade = [&](xbase::Date parto, uint32_t recno, auto fecha, auto numero) {
            // A lactation without a lambing date is dropped, so it never enters the search.
            if (parto.empty()) return;
            Lactacion& lac = aLactaciones_.emplace_back();
            lac.nParto = parto.julian();
            lac.nRegistro = recno;
            for (size_t i = 0; i < lac.aControles.size(); ++i) {
                Control& c = lac.aControles[i];
                c.dFecha = fecha(i);
                // An empty control date leaves litres and cells at 0, and the search below skips
                // that control.
                if (c.dFecha.empty()) continue;
                c.nLitros = numero(i, 1);
                c.nCelulas = numero(i, 2);
            }
        };
        if (oControles_) {
            const TablaPorCodigo& t = *oControles_;
            // deGuardado gives her records in the copy; j is 1 for litres and 2 for cells, the
            // places after each control's date column.
            for (const uint32_t r : t.deGuardado(clave))
                anade(t.date(r, 1), r, [&](size_t i) { return t.date(r, int(2 + 3 * i)); },
                      [&](size_t i, int j) { return t.number(r, int(2 + 3 * i) + j); });
        } else {
            TDbfLookup l(*rc);
            // Without the copy, her first record is found on the Identific tag, and the walk goes
            // on while the stored code equals her padded code.
            if (l.find("Identific", "Identific", oveja, 10))
                for (; !rc->eof() && rc->getString(aCampos_.identific) == clave; rc->skip())
                    anade(rc->getDate(aCampos_.parto), rc->recNo(),
                          [&](size_t i) { return rc->getDate(std::get<0>(aCampos_.control[i])); },
                          [&](size_t i, int j) {
                              const auto& [fecha, litros, celulas] = aCampos_.control[i];
                              return rc->getNumber(j == 1 ? litros : celulas);
                          });
        }
        // Newest lambing comes first; two lactations with the same lambing date are ordered by
        // record number, the later record first.
        std::sort(aLactaciones_.begin(), aLactaciones_.end(), [](const Lactacion& a, const Lactacion& b) {
            return std::pair(a.nParto, a.nRegistro) > std::pair(b.nParto, b.nRegistro);
        });
    }
    for (const Lactacion& lac : aLactaciones_) {
        // Those begun before the covering.
        if (lac.nParto >= cubricion.julian()) continue;
        for (const Control& c : lac.aControles) {
            if (c.dFecha.empty()) continue;
            // Controls are taken in their stored order, keeping the last one not after the
            // covering. For example, a lambing on day 100, a covering on day 250 and controls on
            // days 130, 190 and 260 give the day-190 control. A control on the covering day itself
            // counts.
            if (c.dFecha > cubricion) break;
            res.dFecha = c.dFecha;
            res.nProd = c.nLitros;
            res.nCelulas = c.nCelulas;
        }
        if (!res.dFecha.empty()) break;
    }
    // With no control before the covering, no urea is sought.
    if (res.dFecha.empty()) return res;
    // The urea of the control, sought once for her rows that share it.
    const auto urea = std::find_if(aUreas_.begin(), aUreas_.end(), [&](const auto& u) { return u.first == res.dFecha; });
    if (urea != aUreas_.end()) {
        res.nUrea = urea->second;
    } else {
        if (xbase::WorkArea* cs = openArea(oDbfCensyra)) {
            TDbfLookup c(*cs);
            cs->setOrder(1);
            // The census key is the first two characters of her code (the flock prefix), then the
            // control date as Dtos text, then her code padded to 10.
            if (cs->seek(GETTEXTO(oveja.left(2)) + res.dFecha.dtos() + GETTEXTO(padTo(oveja, 10))) && cs->found()) res.nUrea = cs->getNumber("Urea");
        }
        // The result is cached even when nothing was found, so a missing urea is sought only once
        // per ewe and control date.
        aUreas_.emplace_back(res.dFecha, res.nUrea);
    }
    return res;
}

void TFrmLstInsResultados::Listado(ZtPrnEngine& prn)
{
    if (aDatos.empty()) prn.CancelPrint(reports::kSinInseminaciones);
    // A column is printed only when its animal is not fixed by a filter, since the header lines
    // already name a chosen ewe or sire.
    const bool conOveja = cOveja_.isEmpty(), conMacho = cMacho_.isEmpty();
    std::vector<double> cols;
    QStringList arriba, abajo;
    if (conOveja) {
        cols.push_back(26);
        arriba << QString();
        abajo << QStringLiteral("Oveja");
    }
    if (conMacho) {
        cols.push_back(26);
        arriba << QString();
        abajo << QStringLiteral("Macho");
    }
    // Twelve fixed columns follow, one for each heading in the two header rows below.
    cols.insert(cols.end(), {15, 11, 14, 11, 17, 10, 17, 17, 17, 15, 5, 30});
    arriba << QString() << QString() << QStringLiteral("Ultimo") << QStringLiteral("Días") << QStringLiteral("Ultimo")
           << QStringLiteral("Días") << QString() << QString() << QString() << QStringLiteral("Parto") << QString() << QString();
    abajo << QStringLiteral("Fecha IA") << QStringLiteral("Edad") << QStringLiteral("parto") << QStringLiteral("Ult. P")
          << QStringLiteral("Control") << QStringLiteral("Ult. C") << QStringLiteral("Urea") << QStringLiteral("Prod.")
          << QStringLiteral("Células") << QStringLiteral("Post IA") << QStringLiteral("IV") << QStringLiteral("Observaciones");
    prn.nMargen = 0;
    prn.nFilasPrevistas = int(aDatos.size());
    prn.SetCols(cols);
    // The header lambda holds its own copies of both heading lists, so it does not depend on this
    // method's locals whenever it is called for a page.
    prn.AbrePrint(cTitulo, aCab, [arriba, abajo](ZtPrnEngine& p) {
        p.ColLinea();
        // Only the upper row is bold; the previous setting is restored before the lower row.
        const bool b = p.Bold(true);
        p.ColPrintStr(arriba);
        p.Bold(b);
        reports::SubCabecera(abajo)(p);
    });
    oItem.SetDbf(this);
    // The ewes to judge: the rows come ewe by ewe.
    uint64_t ovejas = 0;
    // Ewes are counted at each change of code, which relies on Calcula having grouped the rows:
    // rows A, A, B give a count of 2.
    for (size_t i = 0; i < aDatos.size(); ++i)
        if (i == 0 || aDatos[i].cOveja != aDatos[i - 1].cOveja) ++ovejas;
    oItem.Previstas(ovejas);
    // UltimoControl reads this count when it first meets the controls table (Calcula reset its
    // field cache), to decide whether to read the table whole.
    nOvejas_ = ovejas;
    xbase::WorkArea& partos = oDbfPartos->workArea();
    // The lambing search below seeks on this order.
    partos.setOrder("Madre");
    // The ewes' births from the registers read once; they and the controls' table are let go
    // with the rows.
    oRegistros_ = std::make_shared<const registro::RegistrosLeidos>(oDbfGenealo, oDbfBajas, oDbfAuxiliar);
    // The guard also runs on an early exit, so the preloaded registers and controls never outlive
    // the printing.
    const auto suelta = qScopeGuard([this] {
        oRegistros_.reset();
        oControles_.reset();
        aCampos_ = {};
    });
    for (const Fila& f : aDatos) {
        oItem.Get(f.dFecha, f.cMacho, f.cOveja, f.cObserva);
        // Her first lambing after the covering: among the lambings Get read (it reads them
        // by her code in capitals).
        xbase::Date post;
        // For a code not in capitals, her lambings are sought here by her own code, keeping the
        // earliest one strictly after the covering.
        if (f.cOveja == f.cOveja.toUpper()) {
            post = oItem.PrimerPartoTras(f.dFecha);
        } else {
            const std::string clave = GETTEXTO(padTo(f.cOveja, 10));
            for (partos.seek(clave, true); !partos.eof() && partos.getString("Madre") == clave; partos.skip()) {
                const xbase::Date d = partos.getDate("FechaParto");
                if (d > f.dFecha && (post.empty() || d < post)) post = d;
            }
        }
        const TResultadosUltCtrl ctrl = UltimoControl(f.cOveja, f.dFecha);
        const xbase::Date previo = oItem.dPartoPrevio;
        prn.ColLinea();
        if (conOveja) prn.ColPrintStr(f.cOveja);
        if (conMacho) prn.ColPrintStr(f.cMacho);
        prn.ColPrintStr(DTOC2(f.dFecha));
        prn.Right();
        prn.ColPrintCifra(Edad(f.cOveja, f.dFecha), 2);
        prn.Left();
        prn.ColPrintStr(DTOC2(previo));
        prn.Right();
        // Days from the previous lambing to the covering, or 0 when there is none; the days since
        // the control are worked out the same way.
        prn.ColPrintCifra(previo.empty() ? 0 : f.dFecha - previo, 0);
        prn.Left();
        prn.ColPrintStr(DTOC2(ctrl.dFecha));
        prn.Right();
        prn.ColPrint({PrnValue::cifra(ctrl.dFecha.empty() ? 0 : f.dFecha - ctrl.dFecha, 0), PrnValue::cifra(ctrl.nUrea, 0),
                      PrnValue::cifra(ctrl.nProd, 0), PrnValue::cifra(ctrl.nCelulas, 0)});
        prn.Left();
        // IV is blank when the item has no lambing date, and otherwise Si or No according to
        // lValido.
        prn.ColPrintStr({DTOC2(post), oItem.dFParto.empty() ? QString() : oItem.lValido ? QStringLiteral("Si") : QStringLiteral("No"),
                         oItem.cTexto});
    }
    prn.ColRaya();
    prn.ClosePrint();
}

void MNULSTINSRESULTADOS(QWidget* parent)
{
    // Nothing is shown unless the association's three register files are present.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat")})) return;
    reports::MUESTRAREPORT<TFrmLstInsResultados>(QStringLiteral("TFrmLstInsResultados"), parent, false, {"PARTO", "CUB", "TRAT"});
}
