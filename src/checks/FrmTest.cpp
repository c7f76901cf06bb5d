/*
 * Base dialog for data checks: opens the tables a check asks for, places an explanatory text above
 * its fields, and gathers result lines into a report. Calcula and Listado share the scan through
 * lErrorSinDatos. When it is set, Test runs in Calcula, lines are buffered in aLineas and Listado
 * prints them. Otherwise Test runs inside Listado with oPrn set, so Linea prints each line at
 * once. The Recorre helpers walk tables or pre-read tables with progress and cancel, and the Lista
 * helpers lay codes out in columns.
 */
#include "checks/FrmTest.h"

#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/TempTags.h"
#include "common/TextoCampo.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "xbase/workarea.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

namespace checks {

namespace {
constexpr int kTextoAlto = 80; // the explanatory text's share of the panel, above the fields
}

// Raw field text of the current record, through TEXTOCAMPO.
QString texto(xbase::WorkArea& area, int field) { return TEXTOCAMPO(area.table().rawField(area.recordData(), field)); }
// Text of a pre-read record's field, trimmed.
QString texto(const TablaLeida& t, uint32_t recno, int campo) { return SETTEXTO(t.str(recno, campo)).trimmed(); }

const std::vector<std::string>& TFrmTest::propias()
{
    static const std::vector<std::string> keys{"PARTO", "GENEALO", "AUXILIAR", "BAJAS", "CUB",
                                               "TRAT",  "SANAS",   "OTRAS",    "EQUIVALE"};
    return keys;
}

TFrmTest::TFrmTest(QWidget* parent) : ReportDialog(parent) { lFechasHoy = false; }

void TFrmTest::CreaTest(const QString& caption, const QString& texto)
{
    SetCaption(caption);
    ReportDialog::CreateForm(true);
    oTexto = new QLabel(texto, oBevel1);
    oTexto->setObjectName(QStringLiteral("oTexto"));
    oTexto->setWordWrap(true);
    oTexto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label takes the top kTextoAlto band minus a 10-pixel gap; FinForm moves the fields below
    // it.
    oTexto->setGeometry(15, 15, 440, kTextoAlto - 10);
}

kit::TDbfDataSet* TFrmTest::AbrePartos()
{
    return oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
}

void TFrmTest::AbreRegistros(bool genealo, bool auxiliar, bool bajas, bool otras)
{
    if (genealo)
        oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("Genealo.ind"));
    if (auxiliar)
        oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("Fundacio.ind"));
    if (bajas) oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("Bajas.ind"));
    if (otras && kit::AppData().lCruce())
        oDbfOtrasReg = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    // The server modes put the association's registers of every flock in their place.
    RegistrosServidor();
}

kit::TDbfDataSet* TFrmTest::AbreTrat()
{
    return oDbfTrat = AddTable(QStringLiteral("oDbfTrat"), QStringLiteral("tratamie.dat"), QStringLiteral("Tratamie.ind"));
}

kit::TDbfDataSet* TFrmTest::AbreCub()
{
    return oDbfCub = AddTable(QStringLiteral("oDbfCub"), QStringLiteral("cubricio.dat"), QStringLiteral("Cubricio.ind"));
}

QLineEdit* TFrmTest::AddFechaObligatoria(const QString& label)
{
    oFecha = AddEdit(label, 90, 10);
    oFecha->setObjectName(QStringLiteral("oFecha"));
    return oFecha;
}

void TFrmTest::FinForm()
{
    EndLayout();
    // Must run after every field is added: each direct child except the text moves down by
    // kTextoAlto.
    for (QWidget* w : oBevel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != oTexto) w->move(w->x(), w->y() + kTextoAlto);
    setFixedSize(500, 300);
    oBevel1->setGeometry(15, 15, 470, 230);
    oAceptar->setGeometry(315, 260, 80, 25);
    oCancelar->setGeometry(405, 260, 80, 25);
    // The date field is validated by FechaOk.
    if (oFecha) checks().check(oFecha, [this](QWidget*) { return FechaOk(); });
}

void TFrmTest::FormInitialize()
{
    ReportDialog::FormInitialize();
    if (oFecha) GETFECHA(oFecha, oAceptar);
    // Connected after the buttons' own handlers, so the form closes once the run is over.
    if (lCierra)
        for (const char* name : {"oAceptar", "oImprimir", "oExcel"})
            if (auto* button = findChild<QPushButton*>(QLatin1String(name)))
                connect(button, &QPushButton::clicked, this, &QWidget::close);
    // Tables that were not opened are passed as they stand to the register lookup.
    TDbfRegistros r;
    r.oDbfGenealo = oDbfGenealo;
    r.oDbfAuxiliar = oDbfAuxiliar;
    r.oDbfBajas = oDbfBajas;
    r.oDbfOtras = oDbfOtrasReg;
    oRegistros = std::make_unique<TBuscaRegistro>(r, kit::AppData().lCruce());
}

bool TFrmTest::FechaOk()
{
    // A malformed date is rejected first, then an empty one.
    if (!EDITFECHA(oFecha)) {
        ERROR(fechaIncorrecta(oFecha));
        return false;
    }
    if (kit::textToDate(oFecha->text()).empty()) {
        ERROR(QStringLiteral("Ha de indicar hasta que fecha se quiere hacer la comprobación"));
        return false;
    }
    return true;
}

bool TFrmTest::CriteriosOk()
{
    if (oFecha && !FechaOk()) {
        oFecha->setFocus();
        return false;
    }
    // Left empty when the check has no date field.
    dFecha = oFecha ? kit::textToDate(oFecha->text()) : xbase::Date();
    return true;
}

// Clears the previous run's lines. With lErrorSinDatos the scan runs here, so an empty result is
// reported before any report opens and returning false stops it.
bool TFrmTest::Calcula(ZtPrnSection&)
{
    aLineas.clear();
    aPie.clear();
    nLineas = 0;
    if (!lErrorSinDatos) return true; // the scan runs with the report open
    if (!Test()) return false;
    if (nLineas == 0) {
        ERROR(cSinDatos);
        return false;
    }
    return true;
}

// Counts every line; prints it while Listado has oPrn set, otherwise buffers it.
void TFrmTest::Linea(TLinea linea)
{
    ++nLineas;
    if (oPrn) ImprimeLinea(*oPrn, linea);
    else aLineas.push_back(std::move(linea));
}

// Columns are 1-based, so nCol 1 reads aAlinea[0]; columns past aAlinea align left. Alignment is
// reset to left after each cell so it does not carry over. cResto follows the cells.
void TFrmTest::ImprimeLinea(ZtPrnEngine& prn, const TLinea& l)
{
    prn.ColLinea();
    prn.nCol = l.nCol;
    for (const PrnValue& v : l.aCeldas) {
        const size_t at = size_t(prn.nCol - 1);
        const int align = at < aAlinea.size() ? aAlinea[at] : PrnLeft;
        if (align == PrnCenter) prn.Center();
        else if (align == PrnRight) prn.Right();
        // Dates and numbers keep their type on the spreadsheet back ends.
        if (v.isDate()) prn.ColPrintDate(v.date());
        else if (v.isNumber()) prn.ColPrintNum(v.number());
        else prn.ColPrint(v);
        prn.Left();
    }
    if (!l.cResto.isEmpty()) prn.PrintCont(l.cResto);
}

void TFrmTest::Listado(ZtPrnEngine& prn)
{
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab, aTitulos.isEmpty() ? PrnBlock{} : reports::SubCabecera(aTitulos, aAlinea));
    prn.SetCols(aAnchos);
    if (lErrorSinDatos) {
        for (const TLinea& l : aLineas) ImprimeLinea(prn, l);
    } else {
        // The guard clears oPrn on leaving the scope, exceptions included, so later Linea calls
        // buffer again.
        struct Abierto {
            ZtPrnEngine*& oPrn;
            ~Abierto() { oPrn = nullptr; }
        } abierto{oPrn = &prn};
        // Cancelled, or nothing to compare: no report and nothing said.
        if (!Test()) prn.CancelPrint();
    }
    // Either path ends in a cancelled report with cSinDatos when no line was produced.
    if (nLineas == 0) prn.CancelPrint(cSinDatos);
    if (lRayaFinal) prn.ColRaya();
    for (const QString& p : aPie) prn.PrintLinea(p);
    prn.ClosePrint();
}

// The notice shows only on the first build in this form; build runs every time.
void TFrmTest::TagsTemporales(const QString& aviso, const std::function<void()>& build)
{
    // Asked again on every run: a tag whose table nobody changed is taken back as it is.
    NoticeRef notice;
    if (!lIndTmp) notice = AVISO(aviso);
    build();
    if (notice) ARESTORE(notice);
    lIndTmp = true;
}

void TFrmTest::TagMadreParto()
{
    TagsTemporales(QStringLiteral("Creando índices temporales"), [this] {
        ADDTEMPTAG(*oDbfPartos, QStringLiteral("Madre_Parto"),
                   QStringLiteral("Madre+dtos(fechaparto)+Str( nCrias, 1)+numprov"));
    });
}

void TFrmTest::Progreso(const QString& titulo, const QString& texto) { oProgreso = PROCESANDO(this, titulo, texto); }

// With no progress window it always goes on. A cancel closes the window and returns false.
bool TFrmTest::Sigue()
{
    if (!oProgreso) return true;
    oProgreso->Avanza();
    if (!oProgreso->lCancelar()) return true;
    FinProgreso();
    return false;
}

void TFrmTest::FinProgreso()
{
    if (oProgreso) oProgreso->Close();
    oProgreso.reset();
}

// On an early stop the progress window is closed before returning false.
bool TFrmTest::RecorreTodo(xbase::WorkArea& a, const std::function<void()>& registro)
{
    a.seek("!", true);
    if (reports::CAMINA(a, {}, oProgreso.get(), registro)) return true;
    FinProgreso();
    return false;
}

// Calls grupo once per run of equal keys, then skips the rest of the run. Keys A, A, B give
// grupo("A") and grupo("B").
bool TFrmTest::RecorreGrupos(xbase::WorkArea& a, int campo, const std::function<void(const std::string&)>& grupo)
{
    for (a.seek("!", true); !a.eof();) {
        if (!Sigue()) return false;
        const std::string clave = a.getString(campo);
        grupo(clave);
        while (!a.eof() && a.getString(campo) == clave) a.skip();
    }
    return true;
}

bool TFrmTest::RecorreLeidos(const std::vector<uint32_t>& orden, const std::function<void(uint32_t)>& registro)
{
    for (uint32_t r : orden) {
        if (!Sigue()) return false;
        registro(r);
    }
    return true;
}

// The same over a pre-read order, passing each run as a span. Keys X, X, Y give spans of 2 and 1.
bool TFrmTest::RecorreGruposLeidos(const TablaLeida& t, const std::vector<uint32_t>& orden, int campo,
                                   const std::function<void(std::span<const uint32_t>)>& grupo)
{
    for (size_t at = 0; at < orden.size();) {
        if (!Sigue()) return false;
        const std::string_view clave = t.str(orden[at], campo);
        size_t fin = at + 1;
        while (fin < orden.size() && t.str(orden[fin], campo) == clave) ++fin;
        grupo(std::span<const uint32_t>(orden.data() + at, fin - at));
        at = fin;
    }
    return true;
}

// Gathers each distinct code once, in order of first appearance across the tags. Field i of the
// pre-read table belongs to tag i, and the order is set before t.orden so the walk follows that
// tag.
bool TFrmTest::CodigosDistintos(kit::TDbfDataSet& ds, const std::vector<std::pair<QString, QString>>& tagCampo,
                                QStringList& codigos)
{
    QSet<QString> vistos;
    xbase::WorkArea& a = ds.workArea();
    // The table read once for every tag.
    std::vector<int> campos;
    for (const auto& tc : tagCampo) campos.push_back(a.fieldIndexOrThrow(tc.second.toStdString()));
    const TablaLeida t(a, campos);
    for (size_t i = 0; i < tagCampo.size(); ++i) {
        ds.setOrder(tagCampo[i].first);
        const bool ok = RecorreGruposLeidos(t, t.orden(a), int(i), [&](std::span<const uint32_t> grupo) {
            const QString code = texto(t, grupo[0], int(i));
            if (!vistos.contains(code)) {
                vistos.insert(code);
                codigos << code;
            }
        });
        if (!ok) return false;
    }
    return true;
}

// Stable sort by key, so rows with equal keys keep the caller's order.
void TFrmTest::AddOrdenadas(std::vector<std::pair<QString, TLinea>>& filas)
{
    reports::ASORTSTABLE(filas, [](const auto& f) { return f.first; });
    for (auto& f : filas) Linea(std::move(f.second));
}

QString TFrmTest::ColMadre(const QString& madre)
{
    return kit::AppData().lShowCrotal() ? GETCROTALSANEAMIENTO(madre, registrosDe(this)) : madre;
}

// The first line has the fixed cells plus up to five numbers; continuation lines start after the
// fixed cells, five each. With nCol 1, two fixed cells and 12 numbers: 5, then from column 3, 5
// and 2.
void TFrmTest::AddCorderos(int nCol, const PrnValues& fijos, const QStringList& numeros)
{
    TLinea l{nCol, fijos, {}};
    int at = 0;
    for (; at < numeros.size() && at < 5; ++at) l.aCeldas.emplace_back(numeros[at]);
    Linea(std::move(l));
    const int resto = nCol + int(fijos.size());
    while (at < numeros.size()) {
        TLinea more{resto, {}, {}};
        for (int i = 0; i < 5 && at < numeros.size(); ++i, ++at) more.aCeldas.emplace_back(numeros[at]);
        Linea(std::move(more));
    }
}

// Sorted, five codes per line, with no column titles.
void TFrmTest::ListaCodigos(QStringList codigos)
{
    codigos.sort();
    aAnchos = {26, 26, 26, 26, 26};
    aTitulos.clear();
    for (qsizetype at = 0; at < codigos.size(); at += 5) {
        TLinea l;
        for (qsizetype i = at; i < at + 5 && i < codigos.size(); ++i) l.aCeldas.emplace_back(codigos[i]);
        Linea(std::move(l));
    }
}

void TFrmTest::ListaPares(std::vector<std::pair<QString, PrnValue>> pares, const QString& cab1, const QString& cab2)
{
    // A text value is a date with its mark: sorted as text, "15/04/25" would come after
    // "05/01/26". The caller gives those in date order, and the sort keeps it.
    auto antes = [&](size_t x, size_t y) {
        if (pares[x].first != pares[y].first) return pares[x].first < pares[y].first;
        const PrnValue& a = pares[x].second;
        const PrnValue& b = pares[y].second;
        // When either value is not a date the pair compares equal, and the stable sort keeps the
        // caller's order.
        return a.isDate() && b.isDate() && a.date() < b.date();
    };
    std::vector<size_t> at(pares.size());
    for (size_t i = 0; i < at.size(); ++i) at[i] = i;
    std::stable_sort(at.begin(), at.end(), antes);
    aAnchos = {26, 26, 26, 26, 26, 26};
    aTitulos = {cab1, cab2, cab1, cab2, cab1, cab2};
    // Three pairs per line, six columns with alternating titles.
    for (size_t first = 0; first < at.size(); first += 3) {
        TLinea l;
        for (size_t i = first; i < first + 3 && i < at.size(); ++i) {
            l.aCeldas.emplace_back(pares[at[i]].first);
            l.aCeldas.push_back(pares[at[i]].second);
        }
        Linea(std::move(l));
    }
}

// Sorted by the code from its third character, so equal ones are adjacent; three equal codes give
// two lines.
void TFrmTest::MismoAnimal(QStringList codigos, const std::function<QString(const QString&)>& etiqueta)
{
    std::stable_sort(codigos.begin(), codigos.end(), [](const QString& a, const QString& b) { return a.mid(2) < b.mid(2); });
    for (qsizetype i = 0; i + 1 < codigos.size(); ++i)
        if (codigos[i].mid(2) == codigos[i + 1].mid(2))
            Linea({1, {QStringLiteral("Mismo animal ") + etiqueta(codigos[i]) + QStringLiteral(" y ") +
                                   etiqueta(codigos[i + 1])},
                               {}});
}

// Passes the registers to Busca in the order Genealo, Bajas, Auxiliar, Otras.
Registro TFrmTest::RegistroVendido(const QString& codigo)
{
    return oRegistros->Busca(codigo, {Registro::Genealo, Registro::Bajas, Registro::Auxiliar, Registro::Otras});
}

} // namespace checks
