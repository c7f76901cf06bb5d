/*
 * Builds a sheep inventory from an Excel workbook. It reads the identification column, turns each
 * value into an animal code through the ear tag or transponder tables, and marks each row as read,
 * read from other registers, culled or not found. It then appends the flock's registered animals
 * that were not read. Calcula runs these three steps in that order and keeps the rows while the
 * workbook and flock stay the same, so choosing another report type does not read the file again.
 * Listado prints the full list, the summary alone, or the rows of one state, and offers the
 * collected errors afterwards.
 */
#include "reports/herdbook/FrmGenInventario.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/FicheroCampo.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/TempTags.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/Settings.h"
#include "printing/ZtExcel.h"
#include "shell/Modos.h"
#include "shell/ServerSets.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QShortcut>

#include <algorithm>
#include <cmath>

namespace {

// Sorts the rows not found after every code while the rows are built.
const QString kNoEncontrado = QString(QChar(255));

// Name and key of a temporary index on the transponder tables: the last ten characters of Bolo,
// the same form finBolo gives a value read, so the two compare alike.
const QString kFinBolo = QStringLiteral("FinBolo");
const QString kClaveFinBolo = QStringLiteral("Right( Bolo, 10)");

// The position in this list is the report type Listado switches on: 0 full list, 1 summary only, 2
// to 5 rows of one state through the estados table there.
const QStringList kTipos{QStringLiteral("General"),          QStringLiteral("Resumido "),
                         QStringLiteral("Ovejas leídas"),    QStringLiteral("Ovejas no leídas"),
                         QStringLiteral("Ovejas de baja"),   QStringLiteral("Ovejas no encontradas")};

// A name that exists as typed is used as is; any other name goes through kit::localPath.
QString ruta(const QString& fichero) { return QFileInfo::exists(fichero) ? fichero : kit::localPath(fichero); }

// A cell of the identification column as text: a number is its integer digits (ear tags and
// transponders typed in a numeric cell).
QString valorCelda(const PrnValue& v)
{
    // Rounding to the nearest integer keeps a cell held as 99.9999999 from printing as "99"; it
    // reads as "100".
    if (v.isNumber()) return QString::number(qint64(std::llround(v.number())));
    return v.text().trimmed();
}

// The last ten characters of a value read, as the tag keeps them; a shorter value stays as it
// is, padded, and so matches no transponder.
QString finBolo(const QString& valor) { return padTo(valor.right(10), 10); }

} // namespace

TFrmGenInventario::TFrmGenInventario(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Inventario de ovejas"));
    ReportDialog::CreateForm(true);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    RegistrosServidor();
    // On a server the codes come from the transponder tables in the PathZolta folder (default
    // Insemina); elsewhere from saneadas.dat and otras.dat. Codigo2Animal reads only the tables
    // this branch opened.
    if (shell::ESSERVER()) {
        const QString carpeta = LOADCNFPRG(QStringLiteral("PathZolta"), QStringLiteral("Insemina"));
        oDbfSaneadas = shell::NEWDATASETSERVER(this, carpeta, QStringLiteral("Saneadas.dat"), QStringLiteral("Saneadas.ind"));
        oDbfSaneadas->setObjectName(QStringLiteral("oDbfSaneadas"));
        oDbfBolos = shell::NEWDATASETSERVER(this, carpeta, QStringLiteral("Bolos.dat"), QStringLiteral("Bolos.ind"));
        oDbfBolos->setObjectName(QStringLiteral("oDbfBolos"));
        oDbfOtrosBolos = shell::NEWDATASETSERVER(this, carpeta, QStringLiteral("OtrosBolos.dat"), QStringLiteral("OtrosBolos.ind"));
        oDbfOtrosBolos->setObjectName(QStringLiteral("oDbfOtrosBolos"));
    } else {
        oDbfSaneadas = AddTable(QStringLiteral("oDbfSaneadas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
        oDbfNoInscritas = AddTable(QStringLiteral("oDbfNoInscritas"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    }
    // The flock band is the panel's first row: the farmer's editions take it out.
    AddFlockBand();
    oLabelGan->setText(QStringLiteral("De la ganadería:"));
    oFichero = AddEdit(QStringLiteral("Fichero de inventario:"), 250);
    oFichero->setObjectName(QStringLiteral("oFichero"));
    oAbrir = new QPushButton(QStringLiteral("..."), oBevel1);
    oAbrir->setObjectName(QStringLiteral("oAbrir"));
    oAbrir->setGeometry(oFichero->geometry().right() + 4, oFichero->y(), 26, 21);
    kit::addLookupButton(oFichero, oAbrir);
    connect(oAbrir, &QPushButton::clicked, this, [this] { AbrirClick(); });
    // F9 in the file edit opens the same chooser as the button.
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), oFichero, nullptr, nullptr, Qt::WidgetShortcut);
    connect(f9, &QShortcut::activated, this, [this] { AbrirClick(); });
    oTipo = AddCombo(QStringLiteral("Tipo de informe:"), kTipos, QString(), 190);
    oTipo->setObjectName(QStringLiteral("oTipo"));
    auto* texto = AddTexto(QStringLiteral("     Para la importación de los datos desde un fichero Excel se tiene en cuenta la columnas "
                                          "con el encabezamientos <b><font color=\"#0000FF\">Identificación</font></b> para "
                                          "la obtención del código oficial del animal."),
                           3);
    texto->setTextFormat(Qt::RichText);
    EndLayout();
    // Leaving the file edit runs FicheroExit, which refuses an empty name.
    checks().check(oFichero, [this](QWidget*) { return FicheroExit(); });
}

bool TFrmGenInventario::FicheroExit()
{
    return ficheros::ficheroExit(oFichero, QStringLiteral("Ha de indicar el nombre del fichero a importar"));
}

void TFrmGenInventario::AbrirClick()
{
    const QString fichero = ficheros::askFile(this, QStringLiteral("Abrir archivo de controles"),
                                              QStringLiteral("Fichero de Excel|*.XLS;*.XLSX|Todos los ficheros|*.*"), QString());
    if (!fichero.isEmpty()) oFichero->setText(QDir::toNativeSeparators(fichero));
}

QString TFrmGenInventario::Ganaderia() const
{
    // On a server the flock is the one chosen in the band; otherwise it is the first two
    // characters of the application's sigla.
    return shell::ESSERVER() ? cGanaderia() : kit::AppData().cSigla().left(2);
}

QString TFrmGenInventario::Empresa() const { return shell::ESSERVER() ? ReportDialog::Empresa() : QString(); }

bool TFrmGenInventario::CriteriosOk()
{
    // Checks are paused while focus moves back, so moving focus does not fire the check of the
    // field being left.
    auto rehusa = [this](const QString& texto, QWidget* campo) {
        ERROR(texto);
        kit::PauseChecks pause(checks());
        campo->setFocus();
        return false;
    };
    const QString fichero = oFichero->text().trimmed();
    if (fichero.isEmpty()) return rehusa(QStringLiteral("Ha de indicar el fichero Excel con los datos del inventario"), oFichero);
    if (!QFileInfo::exists(ruta(fichero))) return rehusa(QStringLiteral("No se encuentra el nombre de fichero indicado"), oFichero);
    // The band may be absent, so focus falls back on the file edit.
    if (Ganaderia().isEmpty())
        return rehusa(QStringLiteral("Ha de indicar a qué ganadería corresponde el inventario"), oGanaderia ? oGanaderia : oFichero);
    return true;
}

void TFrmGenInventario::Cabecera(QStringList& lines)
{
    if (shell::ESSERVER()) lines << QStringLiteral("Ganadería: ") + Ganaderia() + QStringLiteral("  ") + oTxtGanaderia->text();
    lines << QStringLiteral("Fichero: ") + oFichero->text().trimmed();
    lines << QStringLiteral("Informe: ") + oTipo->currentText();
}

QString TFrmGenInventario::Estado(const QString& estado)
{
    // Empty is the state AddVivos gives animals not read; "N" and any other code fall to the last
    // text.
    if (estado.isEmpty()) return QStringLiteral("Oveja no leída");
    if (estado == u"L") return QStringLiteral("Leída");
    if (estado == u"B") return QStringLiteral("Oveja de baja");
    if (estado == u"O") return QStringLiteral("Leída (Otras)");
    return QStringLiteral("Oveja no encontrada");
}

bool TFrmGenInventario::Calcula(ZtPrnSection&)
{
    const QFileInfo info(ruta(oFichero->text().trimmed()));
    // A saved change to the workbook alters its size or modification time, so the next run reads
    // it again.
    const Origen origen{info.absoluteFilePath(), Ganaderia(), info.size(), info.lastModified()};
    // Another type of report on the same workbook and flock: the rows of the last run.
    if (origen == origen_ && !aDatos.empty()) return true;
    // The cache and the previous errors are dropped before reading, so a run that fails leaves
    // nothing to reuse.
    origen_ = {};
    aDatos.clear();
    oErr.Close();
    if (!GetDatosExcel(origen.fichero)) return false;
    Codigo2Animal();
    if (!AddVivos()) return false;
    origen_ = origen;
    return true;
}

bool TFrmGenInventario::GetDatosExcel(const QString& fichero)
{
    TZtExcel excel;
    excel.OcultarAvisos();
    if (!excel.AbreFichero(fichero)) {
        ERROR(QStringList{QStringLiteral("No se puede abrir el fichero ") + fichero, excel.cError});
        return false;
    }
    // Looks for either heading within the first 10 columns and 30 rows; a row of 0 means neither
    // was found.
    const auto [columna, fila] = GETCABEXCEL(excel, {QStringLiteral("Identificación"), QStringLiteral("Identificador")}, 10, 30);
    if (fila == 0) {
        excel.Salir();
        ERROR(QStringLiteral("No se ha encontrado el Identificador en el bloque A1 x I30"));
        return false;
    }
    // The counters start here because Codigo2Animal and AddVivos only add to them.
    nLeidas = nNoLeidas = nDeBaja = nDesconocidas = nLeidasOtras = 0;
    oScr = PROCESANDO(this, cTitulo, QStringLiteral("Leyendo inventario"));
    bool cancelado = false;
    // Reads down from the row under the heading and stops at the first empty cell. Each row starts
    // with only the value read.
    for (int row = fila + 1;; ++row) {
        oScr->Avanza();
        if (oScr->lCancelar()) {
            cancelado = true;
            break;
        }
        const QString valor = valorCelda(excel.Devuelve(columna + QString::number(row)));
        if (valor.isEmpty()) break;
        aDatos.push_back({valor, QString(), QString()});
    }
    oScr->Close();
    oScr.reset();
    excel.Salir();
    // Cancelling drops every row read so far, so Calcula has nothing to cache.
    if (cancelado) {
        aDatos.clear();
        return false;
    }
    if (aDatos.empty()) {
        ERROR(QStringLiteral("No se han leido datos del fichero correspondientes a la ganadería"));
        return false;
    }
    return true;
}

// Returns the distinct non-empty codes whose transponder ends like the value read. For
// "900123456789012" the key is "3456789012". The list is empty if the table cannot be opened or
// has no Bolo field.
QStringList TFrmGenInventario::BuscaFinBolo(kit::TDbfDataSet* bolos, const QString& valor,
                                            const std::function<QString(TDbfLookup&)>& codigo)
{
    QStringList codigos;
    xbase::WorkArea* area = openArea(bolos);
    if (!area || area->fieldIndex("Bolo") < 0) return codigos;
    ADDTEMPTAG(*bolos, kFinBolo, kClaveFinBolo);
    TDbfLookup look(*area);
    area->setOrder(kFinBolo.toStdString());
    const QString clave = finBolo(valor);
    const std::string buscada = GETTEXTO(clave);
    if (!area->seek(buscada)) return codigos;
    // The index is positioned on the first equal key, and rows are walked while the key still
    // matches, so every transponder sharing the last ten characters is gathered.
    for (; !area->eof() && area->currentKey() == buscada; area->skip()) {
        const QString c = codigo(look);
        if (!c.isEmpty() && !codigos.contains(c)) codigos << c;
    }
    return codigos;
}

void TFrmGenInventario::Codigo2Animal()
{
    const bool server = shell::ESSERVER();
    const bool cruce = kit::AppData().lCruce();
    auto enRegistro = [](kit::TDbfDataSet* ds, const char* tag, const QString& codigo) {
        if (!openArea(ds)) return false;
        TDbfLookup look(*ds);
        return look.find(tag, tag, codigo, 10);
    };
    for (TFila& f : aDatos) {
        QString codigo;
        if (server) {
            const QStringList codigos = BuscaFinBolo(oDbfBolos, f.cLeido, [](TDbfLookup& l) { return l.text("Identific"); });
            // With more than one match the code stays empty, so the row is also logged below as
            // not found and counted as unknown.
            if (codigos.size() > 1) {
                oErr.AddErr(QStringLiteral("Crotal ") + f.cLeido + QStringLiteral(" con más de una posible oveja"));
            } else if (codigos.size() == 1) {
                codigo = codigos.first();
            } else {
                // A match in the other flocks' transponders is shown with its flock, padded to two
                // characters, before the code. Only the first match is used.
                const QStringList otros = BuscaFinBolo(oDbfOtrosBolos, f.cLeido, [](TDbfLookup& l) {
                    return padTo(l.text("Ganaderia"), 2) + QStringLiteral("  ") + l.text("Identific");
                });
                if (!otros.isEmpty()) {
                    codigo = otros.first();
                    f.cEstado = QStringLiteral("O");
                }
            }
        } else {
            // A health ear tag, whole.
            if (openArea(oDbfSaneadas) && f.cLeido.size() <= 14) {
                TDbfLookup s(*oDbfSaneadas);
                if (s.find("CodSana", "CodSana", f.cLeido, 14)) codigo = s.text("Identific");
            }
            if (codigo.isEmpty() && cruce) {
                const QStringList otras = BuscaFinBolo(oDbfNoInscritas, f.cLeido, [](TDbfLookup& l) { return l.text("Identific"); });
                if (!otras.isEmpty()) {
                    codigo = otras.first();
                    f.cEstado = QStringLiteral("O");
                }
            }
        }
        // Rows from other registers are counted apart and are not looked up in the flock's own
        // registers.
        if (f.cEstado == u"O") {
            f.cCodigo = codigo;
            ++nLeidasOtras;
            continue;
        }
        if (codigo.isEmpty()) {
            oErr.AddErr(QStringLiteral("Crotal ") + f.cLeido + QStringLiteral(" no encontrado"));
            // This marker sorts after every code, so AddVivos places these rows last before
            // blanking it.
            f.cCodigo = kNoEncontrado;
            f.cEstado = QStringLiteral("N");
            ++nDesconocidas;
            continue;
        }
        f.cCodigo = codigo;
        // Found in genealogies or the auxiliary register means alive and read; found only in bajas
        // means culled. A code known from its tag but in none of the three is counted as not
        // found.
        if (enRegistro(oDbfGenealo, "Identific", codigo) || enRegistro(oDbfAuxiliar, "Codigo", codigo)) {
            f.cEstado = QStringLiteral("L");
            ++nLeidas;
        } else if (enRegistro(oDbfBajas, "Identific", codigo)) {
            f.cEstado = QStringLiteral("B");
            ++nDeBaja;
        } else {
            f.cEstado = QStringLiteral("N");
            ++nDesconocidas;
        }
    }
}

bool TFrmGenInventario::AddVivos()
{
    // Codes already read, the marker of unfound rows included, so none of them is added twice.
    QSet<QString> leidos;
    for (const TFila& f : aDatos) leidos.insert(f.cCodigo.trimmed());
    NoticeRef aviso = AVISO(QStringLiteral("Comprobando animales"));
    const bool ok = RECORREPROPIAS({oDbfGenealo, oDbfAuxiliar, nullptr, nullptr}, Ganaderia(), false, [&](QChar fichero, TDbfLookup& r) {
        // The auxiliary register, reported as 'A', keeps the code in Codigo rather than Identific.
        const QString codigo = r.text(fichero == u'A' ? "Codigo" : "Identific");
        if (leidos.contains(codigo)) return true;
        // An animal not read gets its health ear tag as the read value and an empty state, which
        // Estado prints as not read.
        aDatos.push_back({SEEKSAYCROTAL(oDbfSaneadas, codigo), codigo, QString()});
        ++nNoLeidas;
        return true;
    });
    ARESTORE(aviso);
    if (!ok) return false;
    aviso = AVISO(QStringLiteral("Ordenando animales"));
    // Orders by code and then by value read. The stable sort keeps the workbook order of rows that
    // tie.
    std::stable_sort(aDatos.begin(), aDatos.end(), [](const TFila& a, const TFila& b) {
        return std::tie(a.cCodigo, a.cLeido) < std::tie(b.cCodigo, b.cLeido);
    });
    // Unfound rows lose their marker only after the sort, so they print with a blank code at the
    // end.
    for (TFila& f : aDatos)
        if (f.cCodigo == kNoEncontrado) f.cCodigo.clear();
    ARESTORE(aviso);
    return true;
}

void TFrmGenInventario::Listado(ZtPrnEngine& prn)
{
    const int tipo = oTipo->currentIndex();
    prn.nMargen = 10;
    prn.SetFontSize(10);
    // The error lines are offered once the report is out, whatever it printed.
    struct Errores {
        TZtError& err;
        ~Errores()
        {
            err.TestError(QStringLiteral("Existen errores en los datos del inventario"),
                          QStringLiteral("Errores en los datos del inventario"));
        }
    } errores{oErr};
    if (tipo == 0) {
        prn.AbrePrint(cTitulo, aCab,
                      reports::SubCabecera({QStringLiteral("Oveja"), QStringLiteral("Crotal"), QStringLiteral("Situación")}));
        prn.SetCols({28, 33, 33});
        for (const TFila& f : aDatos) {
            prn.ColLinea();
            prn.ColPrintStr(QStringList{f.cCodigo, f.cLeido, Estado(f.cEstado)});
        }
        prn.ColRaya();
        PrnResumen(prn);
    } else if (tipo == 1) {
        prn.AbrePrint(cTitulo, aCab);
        PrnResumen(prn);
    } else {
        // On cross-breed data the read-animals list also shows rows read from other registers,
        // with their state in a third column.
        const bool otras = tipo == 2 && kit::AppData().lCruce();
        // Indexed by report type: 2 read, 3 not read (empty state), 4 culled, 5 not found. Entries
        // 0 and 1 are not used, since those types are printed above.
        static const QString estados[] = {QString(), QString(), QStringLiteral("L"), QString(), QStringLiteral("B"),
                                          QStringLiteral("N")};
        std::vector<const TFila*> filas;
        for (const TFila& f : aDatos)
            if (f.cEstado == estados[tipo] || (otras && f.cEstado == u"O")) filas.push_back(&f);
        // No rows of the chosen state cancels the print instead of producing an empty list.
        if (filas.empty()) prn.CancelPrint(QStringLiteral("No hay datos del tipo indicado"));
        QStringList titulos{QStringLiteral("Oveja"), QStringLiteral("Crotal")};
        if (otras) titulos << QString();
        prn.AbrePrint(cTitulo, aCab, reports::SubCabecera(titulos));
        if (otras) prn.SetCols({35, 33, 25});
        else prn.SetCols({35, 33});
        for (const TFila* f : filas) {
            prn.ColLinea();
            prn.ColPrintStr(QStringList{f->cCodigo, f->cLeido});
            if (otras && f->cEstado == u"O") prn.ColPrintStr(Estado(f->cEstado));
        }
        prn.ColRaya();
        prn.PrintLinea(QStringLiteral("Total ") + QString::number(filas.size()) + QStringLiteral(" ovejas"));
    }
    prn.ClosePrint();
}

void TFrmGenInventario::PrnResumen(ZtPrnEngine& prn)
{
    const std::pair<QString, int> lineas[] = {
        {QStringLiteral("Ovejas de alta leídas:"), nLeidas},
        {QStringLiteral("Otras ovejas de alta leídas:"), nLeidasOtras},
        {QStringLiteral("Ovejas de baja leídas: "), nDeBaja},
        {QStringLiteral("Ovejas de alta no leídas:"), nNoLeidas},
        {QStringLiteral("Ovejas no encontradas:"), nDesconocidas},
    };
    // Only non-zero counts print. With 120 read and 5 not read and every other count zero, n is 2
    // and three rows must fit on the page, counting the blank line before them.
    int n = 0;
    for (const auto& l : lineas)
        if (l.second) ++n;
    // The summary goes without the columns' heading.
    prn.bSubCab = {};
    if (!prn.CabenLineas(n + 1)) prn.SaltaPagina();
    else prn.IncRow();
    prn.SetCols({45, 10});
    for (const auto& [texto, cuenta] : lineas) {
        if (!cuenta) continue;
        prn.ColLinea();
        prn.ColPrintStr(texto);
        prn.Right();
        prn.ColPrintStr(QString::number(cuenta));
        prn.Left();
    }
}

void MNUGENINVENTARIO(QWidget* parent)
{
    // The report opens only when the listed association registers are present.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat"),
                                      QStringLiteral("saneadas.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmGenInventario>(QStringLiteral("TFrmGenInventario"), parent, false, {"OTRAS"});
}
