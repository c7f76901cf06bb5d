/*
 * Shows one sheep, read-only, drawn from three registers: genealogy ("G"), auxiliary ("A") and
 * culled ("B"). The screen has a header band and six tabs. cArea and cCodigo name the animal;
 * standsOnShown confirms the chosen register is positioned on it; MuestraDatos fills the header
 * band and then only the current tab, so tab changes, moves, searches and filter changes all
 * refresh through it. Each tab collects the record numbers under the code, sorts them by date and
 * reads each record with withRecord. The stored record vectors tie browse rows back to records for
 * the selection handlers. Jumps to other screens go through named launchers or a program-wide
 * treatments hook, and are enabled only when those exist.
 */
#include "register/FrmGenOvejas.h"

#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Tablas.h"
#include "kit/AppData.h"
#include "kit/ArrayBrowse.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "register/Campos.h"
#include "register/Consultas.h"
#include "register/Navegacion.h"
#include "register/Notas.h"
#include "shell/Aspecto.h"
#include "shell/Launchers.h"
#include "shell/TablasTxt.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

TratamientosHook& tratamientosHook()
{
    // A function-local static, so the program has one hook, set by setTratamientosHook and empty
    // until then.
    static TratamientosHook hook;
    return hook;
}

using registro::campoNumero;
using registro::padded;
using registro::campoTexto;

QString fecha(const kit::TDbfDataSet& ds, const char* field)
{
    const QString name = QLatin1String(field);
    // A table without the field gives an empty string instead of reading it.
    return ds.hasField(name) ? DTOC2(ds.getDate(name)).trimmed() : QString();
}
QString fechaTexto(xbase::Date d) { return DTOC2(d).trimmed(); }

// The covering type of the animal's conception, as this screen names it.
QString tipoCubricion(const QString& letter)
{
    if (letter == u"M") return QStringLiteral("Monta natural");
    if (letter == u"I") return QStringLiteral("Inseminación");
    if (letter == u"C") return QStringLiteral("Controlada");
    return QString();
}

// The records of one animal under the data set's controlling tag (which begins with the code).
std::vector<uint32_t> recordsOf(kit::TDbfDataSet& ds, const char* codeField, const QString& codigo)
{
    std::vector<uint32_t> out;
    // A closed table or a blank code gives an empty list without moving the data set.
    if (!ds.isOpen() || codigo.trimmed().isEmpty()) return out;
    const QString field = QLatin1String(codeField);
    // The code field is compared untrimmed, so codigo must carry the field's padding, as cCodigo
    // does from padded(). The scan stops at the first record of another animal.
    for (ds.seek(kit::DbfKey(codigo), true); !ds.eof() && ds.getString(field) == codigo; ds.skip())
        out.push_back(ds.recNo());
    return out;
}

// Records in date order, stable, so records of one date keep their stored order.
void sortByDate(kit::TDbfDataSet& ds, std::vector<uint32_t>& recnos, const char* dateField, bool newestFirst)
{
    std::vector<std::pair<xbase::Date, uint32_t>> keyed;
    // Each date is read once into a (date, record) pair, so the sort does not reposition the data
    // set.
    for (uint32_t r : recnos) ds.withRecord(r, [&] { keyed.emplace_back(ds.getDate(QLatin1String(dateField)), r); });
    // stable_sort keeps equal dates in their collected order, for example two treatments of one
    // day stay as stored.
    std::stable_sort(keyed.begin(), keyed.end(), [newestFirst](const auto& a, const auto& b) {
        return newestFirst ? a.first > b.first : a.first < b.first;
    });
    recnos.clear();
    for (const auto& k : keyed) recnos.push_back(k.second);
}

namespace FILE_LOCAL {
kit::TArrayColumn col(const char* header, int width, bool right = false)
{
    // Numbers are right-aligned; everything else is left-aligned, and all cells are vertically
    // centred.
    return {QString::fromUtf8(header), width, right ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter};
}
} // namespace FILE_LOCAL

// kAzul marks a current genetic value, kGrisAntiguo an old one, kGrisIndice a pedigree index, and
// kGrisSinNacimiento the captions of an animal without birth data.
const QColor kAzul(0, 0, 255);
const QColor kGrisAntiguo(128, 128, 128);
const QColor kGrisIndice(85, 85, 85);
const QColor kGrisSinNacimiento(192, 192, 192);

// One udder or body mark: its caption, its field in the udder table, and the limits passed to
// SETCOLORROJO; marks without an upper limit pass nullopt.
struct MarcaMorfologica {
    const char* label;
    const char* field;
    double below;
    std::optional<double> above;
};
const std::array<MarcaMorfologica, 10>& marcas()
{
    // Ten marks, laid out two per row in rows 1 to 5 of the morphology tab; the array size also
    // sizes aMorfo.
    static const std::array<MarcaMorfologica, 10> list{{
        {"Profundidad ubre:", "ProfUbre", 3, 8},
        {"Inserción de ubre:", "Insercion", 3, std::nullopt},
        {"Verticalidad pezones:", "Vertical", 3, 9},
        {"Tamaño de pezones:", "Tamano", 2, 7},
        {"Forma general ubre:", "Forma", 3, std::nullopt},
        {"Estatura:", "Estatura", 3, 8},
        {"Ancho de grupa:", "AnchoGrupa", 3, std::nullopt},
        {"Aplomos traseros:", "Aplomos", 3, std::nullopt},
        {"Profundidad talón:", "ProfTalon", 2, 7},
        {"Calificación global:", "CalGlobal", 4, std::nullopt},
    }};
    return list;
}

} // namespace

// Replacing the hook affects every open screen; enableJumps picks up the change on the next
// refresh.
void setTratamientosHook(TratamientosHook hook) { tratamientosHook() = std::move(hook); }
bool hasTratamientosHook() { return static_cast<bool>(tratamientosHook()); }

// ---------------------------------------------------------------- building

TFrmGenOvejas::TFrmGenOvejas(QWidget* parent) : shell::TRecordScreen(parent)
{
    // Kept in the order of the letters "MPAIN" that are passed with it to ASELECT.
    aTxtPater = {QStringLiteral("Madre"), QStringLiteral("Padre"), QStringLiteral("Ambos"), QStringLiteral("Incorrecta"),
                 QStringLiteral("Madre no sangrada")};
    // The widgets must exist before the tables are opened and the first animal is shown, because
    // every display step writes into them.
    CreateForm();
    openTables();
    oValGen.New(this);
    // The first tab is already current, so this calls MuestraDatos directly with no animal chosen,
    // leaving every field empty.
    setPagina(kGeneral);
    // The first animal, as "Ficha inicial" shows it.
    MnuInicio();
}

void TFrmGenOvejas::CreateForm()
{
    registro::preparaVentana(this, "TFrmGenOvejas", "Edición ovejas", "Editar ovejas");

    using shell::RecordEntry;
    // Builds a menu or tool-bar entry that calls the given member function on this screen.
    auto entry = [this](const char* name, const char* caption, const char* hint, const char* tip, void (TFrmGenOvejas::*run)(),
                        QStyle::StandardPixmap picture = QStyle::SP_FileIcon) {
        return RecordEntry{.name = name, .caption = QString::fromUtf8(caption), .hint = QString::fromUtf8(hint),
                           .tip = QString::fromUtf8(tip), .action = [this, run] { (this->*run)(); }, .picture = picture};
    };
    std::vector<RecordEntry> menu{
        entry("oMnuOtra", "&Otra", "Seleccionar una nueva oveja", "Otra ficha", &TFrmGenOvejas::MnuOtra,
              QStyle::SP_FileDialogContentsView),
        entry("oMnuNotas", "&Notas", "Editar las notas de la oveja", "Notas", &TFrmGenOvejas::MnuNotas,
              QStyle::SP_FileDialogDetailedView),
        RecordEntry{.caption = QStringLiteral("&Ver"),
                    .items = {entry("oMnuVerGenerales", "&Datos generales",
                                    "Mostrar los datos generales y de registro de la oveja", "", &TFrmGenOvejas::MnuVerGenerales),
                              entry("oMnuVerControles", "&Controles", "Muestra los datos de los controles de la oveja", "",
                                    &TFrmGenOvejas::TbVerControles),
                              entry("oMnuVerLeche", "&Leche", "", "", &TFrmGenOvejas::MnuVerLeche),
                              entry("oMnuVerCarne", "C&arne", "", "", &TFrmGenOvejas::MnuVerCarne),
                              entry("oMnuVerMorfo", "&Morfología", "Muestra los datos morfológicos de la oveja", "",
                                    &TFrmGenOvejas::MnuVerMorfo),
                              entry("oMnuVerTrat", "&Tratamientos", "Muestra los datos de tratamientos de la oveja", "",
                                    &TFrmGenOvejas::MnuTratamientos)}},
        RecordEntry{.caption = QStringLiteral("&Ir a"),
                    .items = {entry("oMnuProduc", "&Producciones", "Consultar las producciones de la oveja",
                                    "Producciones leche", &TFrmGenOvejas::MnuProduc, QStyle::SP_FileDialogListView),
                              entry("oMnuFichaMachos", "&Ficha de machos", "Consultar la ficha de machos de la oveja",
                                    "Ficha machos leche", &TFrmGenOvejas::MnuIrFichaMachos, QStyle::SP_FileDialogInfoView),
                              RecordEntry{},
                              entry("oMnuProducCarne", "P&roducciones carne", "", "Producciones carne",
                                    &TFrmGenOvejas::MnuProducCarne, QStyle::SP_FileDialogListView),
                              entry("oMnuFichaCarne", "Ficha &machos carne", "", "Ficha machos carne",
                                    &TFrmGenOvejas::MnuIrFichaCarne, QStyle::SP_FileDialogInfoView),
                              RecordEntry{},
                              entry("oMnuControles", "&Controles", "Editar los datos del histórico de controles",
                                    "Controles", &TFrmGenOvejas::MnuControles, QStyle::SP_FileDialogDetailedView),
                              entry("oMnuPartos", "P&artos", "", "Partos", &TFrmGenOvejas::MnuIrPartos,
                                    QStyle::SP_DirHomeIcon),
                              entry("oMnuTrat", "&Tratamientos", "Editar los datos de tratamientos de la oveja", "",
                                    &TFrmGenOvejas::MnuTrat)}},
        entry("oMnuSalir", "&Salir", "Abandona esta opción", "Salir", &TFrmGenOvejas::MnuSalir,
              QStyle::SP_DialogCloseButton),
        // Tool-bar buttons without a menu item
        entry("oTbBolo", "", "", "Otro bolo", &TFrmGenOvejas::MnuOtraBolo, QStyle::SP_DriveHDIcon),
        entry("oTbCrotal", "", "", "Otro crotal", &TFrmGenOvejas::MnuOtraCrotal, QStyle::SP_DriveFDIcon),
        entry("oTbVista", "", "", "Cambiar vista", &TFrmGenOvejas::TbVista, QStyle::SP_BrowserReload),
    };
    // The navigation entries supply the oTbInicio, oTbAnterior, oTbSiguiente and oTbFinal names
    // used in the tool-bar list below.
    for (RecordEntry& e : navigationEntries(QStringLiteral("Ficha"))) menu.push_back(std::move(e));
    // Buttons are placed in this order by action name, with "|" as a separator.
    QVBoxLayout* body = buildBars(menu, {"oMnuOtra", "oTbBolo", "oTbCrotal", "|", "oTbInicio", "oTbAnterior",
                                         "oTbSiguiente", "oTbFinal", "|", "oMnuNotas", "oTbVista", "|", "oMnuProduc",
                                         "oMnuFichaMachos", "oMnuControles", "|", "oMnuPartos", "|", "oMnuProducCarne",
                                         "oMnuFichaCarne", "|", "oMnuSalir"});

    // Header band
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("oCabecera"));
    header->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(header);
    h->addWidget(shell::rotulo("Código de oveja:", header));
    oCodigo = shell::etiquetaDato("oCodigo", header);
    oCodigo->setMinimumWidth(90);
    h->addWidget(oCodigo);
    oBolo = new shell::TMiHyperLink(header);
    oBolo->setObjectName(QStringLiteral("oBolo"));
    oBolo->setToolTip(QStringLiteral("Copiar el bolo"));
    h->addWidget(oBolo, 1);
    oCrotal = shell::etiquetaDato("oCrotal", header);
    registro::anchoCrotal(oCrotal);
    h->addWidget(oCrotal, 1);
    oNotas = shell::etiquetaDato("oNotas", header);
    // The event filter turns a double-click on the notes label into the notes command.
    oNotas->installEventFilter(this);
    h->addWidget(oNotas);
    body->addWidget(header);
    connect(oBolo, &shell::TMiHyperLink::clicked, this, [this] { BoloClick(); });

    oPaginas = new QTabWidget(this);
    oPaginas->setObjectName(QStringLiteral("oPaginas"));
    body->addWidget(oPaginas, 1);
    // Tabs are added in creation order, so tab index plus one equals the page constants used by
    // pagina().
    auto page = [this](const char* name, const char* title) {
        auto* p = new QWidget(oPaginas);
        p->setObjectName(QLatin1String(name));
        oPaginas->addTab(p, QString::fromUtf8(title));
        return p;
    };

    // Tab "General"
    QWidget* p1 = page("oPag1", "General");
    auto* g1 = new QGridLayout(p1);
    // Builds a box with a date row and a second row, writing both value labels through the
    // reference arguments.
    auto group = [&](const char* name, const char* title, QLabel*& fechaOut, QLabel*& numeroOut, const char* fechaName,
                     const char* numeroName, const char* secondCaption = "Número:") {
        auto* g = new QGroupBox(QString::fromUtf8(title), p1);
        g->setObjectName(QLatin1String(name));
        auto* gl = new QGridLayout(g);
        gl->addWidget(shell::rotulo("Fecha:", g), 0, 0);
        fechaOut = shell::etiquetaDato(fechaName, g);
        gl->addWidget(fechaOut, 0, 1);
        gl->addWidget(shell::rotulo(secondCaption, g), 1, 0);
        numeroOut = shell::etiquetaDato(numeroName, g);
        gl->addWidget(numeroOut, 1, 1);
        return g;
    };
    oGrpRegistro = group("oGrpRegistro", "Registro Nacimiento", oFechaReg, oNumeroReg, "oFechaReg", "oNumeroReg");
    oGrpDefinitivo = group("oGrpDefinitivo", "Registro Definitivo", oFechaDef, oNumeroDef, "oFechaDef", "oNumeroDef");
    oGrpMeritos = group("oGrpMeritos", "Registro Méritos", oFechaMer, oNumeroMer, "oFechaMer", "oNumeroMer");
    oGrpBaja = group("oGrpBaja", "Baja", oFechaBaja, oMotivoBaja, "oFechaBaja", "oMotivoBaja", "Motivo:");
    g1->addWidget(oGrpRegistro, 0, 0, 1, 2);
    g1->addWidget(oGrpDefinitivo, 0, 2, 1, 2);
    g1->addWidget(oGrpMeritos, 1, 0, 1, 2);
    g1->addWidget(oGrpBaja, 1, 2, 1, 2);
    int row = 2;
    // A caption in the given column and its value to the right of it. Only a column-2 line
    // advances the row, so a column-0 line followed by a column-2 line share one row; Sexo and
    // Fecha nacimiento are one such pair.
    auto line = [&](const char* text, const char* name, QLabel** captionOut = nullptr, int column = 0,
                    bool dato = true) {
        QLabel* c = shell::rotulo(text, p1);
        if (captionOut) *captionOut = c;
        g1->addWidget(c, row, column);
        QLabel* v = shell::etiquetaDato(name, p1, dato);
        g1->addWidget(v, row, column + 1);
        if (column == 2) ++row;
        return v;
    };
    oTipoNac = line("Tipo nacimiento:", "oTipoNac", &oLblTipoNac);
    oCubricion = shell::etiquetaDato("oCubricion", p1);
    // Cubrición takes the right half of the birth-type row and advances the row itself, because
    // the line before it was in column 0.
    g1->addWidget(oCubricion, row++, 2, 1, 2);
    oSexo = line("Sexo:", "oSexo");
    oNacimiento = line("Fecha nacimiento:", "oNacimiento", &oLblNacimiento, 2);
    oLblMadre = shell::rotulo("Identif. Madre:", p1);
    g1->addWidget(oLblMadre, row, 0);
    oMadre = new shell::TMiHyperLink(p1);
    oMadre->setObjectName(QStringLiteral("oMadre"));
    g1->addWidget(oMadre, row, 1);
    oLblPadre = shell::rotulo("Identif. Padre:", p1);
    g1->addWidget(oLblPadre, row, 2);
    oPadre = new shell::TMiHyperLink(p1);
    oPadre->setObjectName(QStringLiteral("oPadre"));
    g1->addWidget(oPadre, row++, 3);
    connect(oMadre, &shell::TMiHyperLink::clicked, this, [this] { MadreClick(); });
    connect(oPadre, &shell::TMiHyperLink::clicked, this, [this] { PadreClick(); });
    oPaternidad = line("Paternidad:", "oPaternidad", &oLblPaternidad);
    oFechaPater = shell::etiquetaDato("oFechaPater", p1);
    g1->addWidget(oFechaPater, row++, 2);
    oPuntos = line("Puntos:", "oPuntos");
    oCea = line("Explotación:", "oCea", nullptr, 2);
    oGenotipo = line("Genotipo:", "oGenotipo");
    oSangrado = line("Sangrado:", "oSangrado", nullptr, 2);
    oFilovi = line("Filovi:", "oFilovi");
    ++row;
    // The genetic value and the udder marks have colours of their own meaning, which the common
    // look of data labels must not paint over.
    oVg = line("Valor genético:", "oVg", nullptr, 0, false);
    oAnnoVg = shell::etiquetaDato("oAnnoVg", p1, false);
    g1->addWidget(oAnnoVg, row, 2);
    oEstrellas = shell::etiquetaDato("oEstrellas", p1, false);
    g1->addWidget(oEstrellas, row++, 3);
    oMge = line("M. G. E.:", "oMge", nullptr, 0, false);
    ++row;
    oMaedi = shell::etiquetaDato("oMaedi", p1);
    g1->addWidget(oMaedi, row, 0, 1, 2);
    oEnfermedades = shell::etiquetaDato("oEnfermedades", p1);
    g1->addWidget(oEnfermedades, row++, 2, 1, 2);
    oPremios = line("Premios:", "oPremios");
    shell::recortaTexto(oPremios);
    // The stretch below the last row keeps the lines packed at the top.
    g1->setRowStretch(row + 1, 1);

    using FILE_LOCAL::col;
    // Tab "Controles"
    QWidget* p2 = page("oPag2", "Controles");
    auto* v2 = new QVBoxLayout(p2);
    oArrayControles = new kit::TArrayBrowse(p2);
    oArrayControles->setObjectName(QStringLiteral("oArrayControles"));
    oArrayControles->setColumns({col("Fecha Parto", 90), col("Nº crías", 60, true), col("Fecha secado", 90)});
    oArrayCtrl = new kit::TArrayBrowse(p2);
    oArrayCtrl->setObjectName(QStringLiteral("oArrayCtrl"));
    oArrayCtrl->setColumns({col("Nº", 30, true), col("Fecha", 70), col("C.C.", 50, true), col("Grasa", 55, true),
                            col("Proteina", 60, true), col("Extracto", 60, true), col("Células", 60, true),
                            col("Horas", 45, true), col("Turno", 60)});
    v2->addWidget(oArrayControles, 1);
    v2->addWidget(oArrayCtrl, 2);
    connect(oArrayControles, &kit::TArrayBrowse::rowChanged, this, [this] { ArrayControlesChange(); });
    connect(oArrayControles, &kit::TArrayBrowse::rowActivated, this, [this] { ArrayControlesDblClick(); });

    // Tab "Leche"
    QWidget* p3 = page("oPag3", "Leche");
    auto* v3 = new QVBoxLayout(p3);
    v3->addWidget(shell::rotulo("Datos valoración genética", p3));
    oBrowseVgLeche = new kit::TArrayBrowse(p3);
    oBrowseVgLeche->setObjectName(QStringLiteral("oBrowseVgLeche"));
    oBrowseVgLeche->setColumns({col("Fecha", 70), col("Reb", 35), col("Global", 60, true), col("*", 25),
                                col("Decil", 40, true), col("Prec.", 50, true), col("Partos", 52, true),
                                col("Hijas", 45, true), col("H.Par.", 52, true), col("P. Hijas", 60, true),
                                col("N.Reb", 52, true)});
    oArrayIndices = new kit::TArrayBrowse(p3);
    oArrayIndices->setObjectName(QStringLiteral("oArrayIndices"));
    oArrayIndices->setColumns({col("Indice Leche", 110, true), col("Indice % Prot.", 110, true),
                               col("Indice Ubre", 110, true), col("Indice Morfología", 130, true),
                               col("Indice Nac. Vivos", 130, true)});
    v3->addWidget(oBrowseVgLeche, 3);
    v3->addWidget(oArrayIndices, 1);
    // Fills the index table from the selected milk evaluation; a row outside aRecVgLeche, such as
    // -1, leaves it empty.
    connect(oBrowseVgLeche, &kit::TArrayBrowse::rowChanged, this, [this](int r) {
        std::vector<QStringList> rows;
        if (r >= 0 && r < int(aRecVgLeche.size()))
            oDbfVgLeche->withRecord(aRecVgLeche[size_t(r)], [&] {
                QStringList cells;
                for (const char* f : {"IndLeche", "IndProt", "IndUbre", "IndCorp", "Inv"}) {
                    const QString name = QLatin1String(f);
                    // A missing field gives an empty cell, a double field is shown with 2
                    // decimals, and any other field is shown as trimmed text.
                    if (!oDbfVgLeche->hasField(name)) cells << QString();
                    else if (oDbfVgLeche->fieldGet(name).typeId() == QMetaType::Double)
                        cells << NTRIM(oDbfVgLeche->getNumber(name), 2);
                    else cells << oDbfVgLeche->getString(name).trimmed();
                }
                rows.push_back(cells);
            });
        oArrayIndices->setRows(rows);
    });

    // Tab "Carne"
    QWidget* p4 = page("oPag4", "Carne");
    auto* v4 = new QVBoxLayout(p4);
    v4->addWidget(shell::rotulo("Datos valoración genética", p4));
    oBrowseVgCarne = new kit::TArrayBrowse(p4);
    oBrowseVgCarne->setObjectName(QStringLiteral("oBrowseVgCarne"));
    oBrowseVgCarne->setColumns({col("Fecha", 70), col("Rebaño", 50), col("Global", 60, true), col("*", 25),
                                col("Decil", 40, true), col("Precisión", 60, true)});
    v4->addWidget(oBrowseVgCarne, 1);

    // Tab "Morfología"
    QWidget* p5 = page("oPag5", "Morfología");
    auto* g5 = new QGridLayout(p5);
    oArrayUbres = new kit::TArrayBrowse(p5);
    oArrayUbres->setObjectName(QStringLiteral("oArrayUbres"));
    oArrayUbres->setColumns({col("Fecha", 70), col("Horas", 45, true), col("Turno", 60), col("Controlador", 150)});
    g5->addWidget(oArrayUbres, 0, 0, 1, 4);
    for (size_t i = 0; i < marcas().size(); ++i) {
        // Mark i goes to row 1 + i/2 and column 0 or 2, so mark 5 lands in row 3, column 2.
        const int r = 1 + int(i) / 2;
        const int c = int(i % 2) * 2;
        g5->addWidget(shell::rotulo(marcas()[i].label, p5), r, c);
        // Named oMorfo1 to oMorfo10, in the order of marcas().
        aMorfo[i] = shell::etiquetaDato(("oMorfo" + std::to_string(i + 1)).c_str(), p5, false);
        g5->addWidget(aMorfo[i], r, c + 1);
    }
    g5->addWidget(shell::rotulo("Puntos:", p5), 7, 0);
    oPuntosMorfo = shell::etiquetaDato("oPuntosMorfo", p5, false);
    g5->addWidget(oPuntosMorfo, 7, 1);
    g5->setRowStretch(0, 1);
    connect(oArrayUbres, &kit::TArrayBrowse::rowChanged, this, [this] { ArrayUbresChange(); });

    // Tab "Tratamientos"
    QWidget* p6 = page("oPag6", "Tratamientos");
    auto* v6 = new QVBoxLayout(p6);
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(shell::rotulo("Filtrar tratamiento:", p6));
    oFiltroTrat = new shell::TComboBox(p6);
    oFiltroTrat->setObjectName(QStringLiteral("oFiltroTrat"));
    // The empty first entry means no filter.
    oFiltroTrat->addItem(QString());
    oFiltroTrat->addItems(CARGATABLAS());
    filtro->addWidget(oFiltroTrat, 1);
    v6->addLayout(filtro);
    oArrayTrat = new kit::TArrayBrowse(p6);
    oArrayTrat->setObjectName(QStringLiteral("oArrayTrat"));
    oArrayTrat->setColumns({col("Fecha", 80), col("Tratamiento", 250)});
    v6->addWidget(oArrayTrat, 1);
    connect(oFiltroTrat, &QComboBox::currentIndexChanged, this, [this] { FiltroTratChange(); });
    connect(oArrayTrat, &kit::TArrayBrowse::rowActivated, this, [this] { ArrayTratDblClick(); });

    connect(oPaginas, &QTabWidget::currentChanged, this, [this] { PaginasChange(); });

    // Backspace goes back to the previous animal in the history.
    bindKey(Qt::Key_Backspace, [this] { GetHst(); });
    // Enter opens the selected lactation's controls or treatment on those tabs; elsewhere nothing.
    bindKey(Qt::Key_Return, [this] {
        if (pagina() == kControles) ArrayControlesDblClick();
        else if (pagina() == kTratamientos) ArrayTratDblClick();
    });
    setNotas([this] { MnuNotasDelRegistro(); });
    resize(652, 566);
    setFixedSize(size());
}

void TFrmGenOvejas::openTables()
{
    oDataSource = new kit::TCdxDataSource(this);
    const registro::TAbreTablas open(oDataSource);
    // Opens the genealogy, auxiliary and culled registers that registro() chooses between.
    open.Registros(oDbfGenealo, oDbfAuxiliar, oDbfBajas);
    oDbfEquivale = open("oDbfEquivale", "Equivale.dat", "Equivale.ind");
    oDbfSanas = open("oDbfSanas", "saneadas.dat", "saneadas.ind");
    // The note marker is the only thing the viewer writes (through NOTAS).
    oDbfAnotar = open.Anotar();
    oDbfMaedi = open("oDbfMaedi", "maedi.dat", "Maedi.ind");
    oDbfPremios = open("oDbfPremios", "premios.dat", "Premios.ind");
    oDbfRControl = open("oDbfRControl", "RControl.dat", "RControl.ind");
    oDbfVGCarne = open("oDbfVGCarne", "VGCarne.dat", "VGCarne.ind");
    oDbfVgLeche = open("oDbfVgLeche", "VgLeche.dat", "VGLeche.ind");
    oDbfTrat = open("oDbfTrat", "tratamie.dat", "Tratamie.ind");
    oDbfOvis = open("oDbfOvis", "Ovis.dat", "Ovis.ind");
    oDbfAgalaxia = open("oDbfAgalaxia", "Agalaxia.dat", "Agalaxia.ind");
    // Only registers that have a Paternidad field show parentage and blood-sampling data and open
    // the udder table; otherwise oDbfUbres is not opened here, and the morphology tab checks for
    // it.
    lUpdate = oDbfGenealo->hasField(QStringLiteral("Paternidad"));
    if (lUpdate) oDbfUbres = open("oDbfUbres", "ubres.dat", "ubres.ind");
}

// ---------------------------------------------------------------- showing an animal

kit::TDbfDataSet* TFrmGenOvejas::registro() const
{
    // Area "A" means auxiliary and "B" culled; any other value, including empty, means genealogy.
    if (cArea == u"A") return oDbfAuxiliar;
    if (cArea == u"B") return oDbfBajas;
    return oDbfGenealo;
}

bool TFrmGenOvejas::standsOnShown() const
{
    kit::TDbfDataSet* ds = registro();
    // Auxiliary records are keyed by Codigo, the others by Identific; the check fails with no
    // code, no data set, or the data set past its end.
    if (cCodigo.isEmpty() || !ds || ds->eof()) return false;
    const QString field = cArea == u"A" ? QStringLiteral("Codigo") : QStringLiteral("Identific");
    return ds->getString(field) == cCodigo;
}

void TFrmGenOvejas::SeekOveja(const QString& codigo, const QString& area)
{
    // Padded so the key and the field compare exactly.
    const QString code = padded(codigo);
    // With an explicit area only that register is searched, no history entry is added and no
    // not-found message appears; standsOnShown decides what gets drawn.
    if (!area.isEmpty()) {
        cArea = area.left(1).toUpper();
        cCodigo = code;
        registro()->seek(kit::DbfKey(code), true);
        MuestraDatos();
        return;
    }
    const QString antes = cCodigo;
    const QString antesArea = cArea;
    QString found;
    // The last register that has the code wins: genealogy over auxiliary over culled.
    for (const auto& [ds, letter] : {std::pair{oDbfBajas, "B"}, std::pair{oDbfAuxiliar, "A"}, std::pair{oDbfGenealo, "G"}})
        if (ds->seek(kit::DbfKey(code), true)) found = QLatin1String(letter);
    // A blank code, or one found nowhere, restores the previous animal after the message.
    if (code.trimmed().isEmpty() || found.isEmpty()) {
        ERROR(QStringLiteral("Oveja ") + codigo.trimmed() + QStringLiteral(" no encontrada"));
        if (!antes.isEmpty()) {
            cArea = antesArea;
            cCodigo = antes;
            // If the previous animal can no longer be found, nothing is redrawn.
            if (registro()->seek(kit::DbfKey(antes))) {
                // The other registers go back to the shown code, as the moves expect them.
                for (kit::TDbfDataSet* ds : {oDbfGenealo, oDbfAuxiliar, oDbfBajas})
                    if (ds != registro()) ds->seek(kit::DbfKey(antes), true);
                MuestraDatos();
            }
        }
        return;
    }
    cArea = found;
    cCodigo = code;
    MuestraDatos();
    // Only a successful search over all registers enters the history.
    AddHst(code);
}

void TFrmGenOvejas::seekAnimal(const QString& code) { SeekOveja(code); }

bool TFrmGenOvejas::moveRecord(shell::RecordMove move)
{
    // Moves across all three registers from the shown code and area; with no area a null character
    // is passed.
    const std::optional<registro::Ficha> f = registro::navegar(
        {oDbfGenealo, oDbfAuxiliar, oDbfBajas}, registro::movimientoDe(move), cCodigo, cArea.isEmpty() ? QChar() : cArea.at(0));
    if (!f) return false;
    cArea = QString(f->area);
    cCodigo = f->codigo;
    return true;
}

// Tab indexes start at 0 and page constants at 1.
int TFrmGenOvejas::pagina() const { return oPaginas->currentIndex() + 1; }

void TFrmGenOvejas::setPagina(int n)
{
    if (n < kGeneral || n > kTratamientos) return;
    // Selecting the tab that is already current emits no currentChanged, so the refresh is called
    // directly.
    if (pagina() == n) MuestraDatos();
    else oPaginas->setCurrentIndex(n - 1); // refreshes through PaginasChange
}

void TFrmGenOvejas::PaginasChange() { MuestraDatos(); }

void TFrmGenOvejas::MuestraDatos()
{
    // When the register is not on the shown animal, the whole header band is cleared.
    const bool shown = standsOnShown();
    oCodigo->setText(shown ? cCodigo.trimmed() : QString());
    QString bolo;
    if (shown) {
        // The identifications of the animal are counted from its own in the bolus table.
        bolo = bolosPorAnimal_.sayBolo(*oDbfEquivale, cCodigo, registro()->getString(QStringLiteral("Bolo")));
    }
    oBolo->setText(bolo);
    oCrotal->setText(shown ? SEEKSAYCROTAL(oDbfSanas, cCodigo) : QString());
    // Notas appears only when the note table has a record for the code.
    oNotas->setText(shown && oDbfAnotar->seek(kit::DbfKey(cCodigo)) ? QStringLiteral("Notas") : QString());
    // Jumps are re-enabled on every refresh, so launchers or a hook that appear later are picked
    // up.
    enableJumps();
    // Only the visible tab is filled; the others are refilled when selected.
    switch (pagina()) {
    case kGeneral: MuestraDatosPag1(); break;
    case kControles: MuestraDatosPag2(); break;
    case kLeche: MuestraDatosPag3(); break;
    case kCarne: MuestraDatosPag4(); break;
    case kMorfologia: MuestraDatosPag5(); break;
    case kTratamientos: MuestraDatosPag6(); break;
    default: break;
    }
}

void TFrmGenOvejas::clearGeneral()
{
    // Every value of the tab is a named label; the captions have no name (or an "oLbl" one).
    for (QLabel* l : oPaginas->widget(0)->findChildren<QLabel*>())
        if (!l->objectName().isEmpty() && !l->objectName().startsWith(QLatin1String("oLbl"))) l->clear();
}

void TFrmGenOvejas::MuestraDatosPag1()
{
    clearGeneral();
    const bool shown = standsOnShown();
    // Birth data exists for genealogy animals, and for culled ones only when Tipo_Nac is set.
    const bool conNacimiento =
        shown && (cArea == u"G" || (cArea == u"B" && !campoTexto(*oDbfBajas, "Tipo_Nac").isEmpty()));
    for (QLabel* c : {oLblTipoNac, oLblNacimiento, oLblPadre, oLblMadre, oLblPaternidad})
        shell::setTextColour(c, conNacimiento ? palette().color(QPalette::WindowText) : kGrisSinNacimiento);
    oGrpDefinitivo->setVisible(conNacimiento);
    oGrpMeritos->setVisible(conNacimiento);
    oGrpBaja->setVisible(shown && cArea == u"B");
    if (!shown) {
        oGrpRegistro->setTitle(QStringLiteral("Registro Nacimiento"));
        return;
    }
    kit::TDbfDataSet& r = *registro();

    if (cArea == u"A") {
        // A non-zero RtroAux shows the auxiliary register number; zero shows the founding register
        // number from RtroFund instead.
        const bool auxiliar = campoNumero(r, "RtroAux") != 0;
        oGrpRegistro->setTitle(auxiliar ? QStringLiteral("Registro Auxiliar") : QStringLiteral("Registro Fundacional"));
        oFechaReg->setText(fecha(r, "FechaI"));
        oNumeroReg->setText(NTRIM0(campoNumero(r, auxiliar ? "RtroAux" : "RtroFund")));
        oSexo->setText(QStringLiteral("Hembra"));
    } else if (conNacimiento) {
        oGrpRegistro->setTitle(QStringLiteral("Registro Nacimiento"));
        oFechaReg->setText(fecha(r, "FRNac"));
        oNumeroReg->setText(NTRIM0(campoNumero(r, "RNac")));
        oFechaDef->setText(fecha(r, "FRDef"));
        oNumeroDef->setText(NTRIM0(campoNumero(r, "RDef")));
        oFechaMer->setText(fecha(r, "FRGen"));
        oNumeroMer->setText(NTRIM0(campoNumero(r, "RMer")));
        oTipoNac->setText(TIPOPARTO(campoTexto(r, "Tipo_Nac")));
        oCubricion->setText(tipoCubricion(campoTexto(r, "Cubricion")));
        oSexo->setText(campoTexto(r, "Sexo") == u"M" ? QStringLiteral("Macho ") : QStringLiteral("Hembra"));
        oNacimiento->setText(fecha(r, "Nacimiento"));
        oMadre->setText(campoTexto(r, "Madre"));
        oPadre->setText(campoTexto(r, "Padre"));
        // Parentage fields exist only in registers that have Paternidad.
        if (lUpdate) {
            oPaternidad->setText(ASELECT(aTxtPater, campoTexto(r, "Paternidad"), QStringLiteral("MPAIN")));
            oFechaPater->setText(fecha(r, "FechaPater"));
        }
    } else {
        // A culled animal that never was in the genealogy register.
        oGrpRegistro->setTitle(QStringLiteral("Registro Auxiliar"));
        oFechaReg->setText(fecha(r, "Nacimiento"));
        oNumeroReg->setText(NTRIM0(campoNumero(r, "RNac")));
        oSexo->setText(QStringLiteral("Hembra"));
    }
    if (cArea == u"B") {
        oFechaBaja->setText(fecha(r, "FBaja"));
        oMotivoBaja->setText(GETMOTIVOBAJA(campoTexto(r, "MBaja")));
    }
    oPuntos->setText(cArea == u"G" ? NTRIM(campoNumero(r, "Puntos")) : NTRIM0(campoNumero(r, "Puntos")));
    oCea->setText(campoTexto(r, "Cea"));
    oGenotipo->setText(campoTexto(r, "Genotipo"));
    if (lUpdate) oSangrado->setText(fecha(r, "Sangrado"));
    oFilovi->setText(fecha(r, "Filovi"));

    ShowVg();

    // The Maedi year follows the word Maedi when the table has the animal.
    oMaedi->setText(oDbfMaedi->seek(kit::DbfKey(cCodigo)) ? QStringLiteral("Maedi  ") + campoTexto(*oDbfMaedi, "Anno")
                                                         : QString());
    QStringList enfermedades;
    if (oDbfOvis->seek(kit::DbfKey(cCodigo))) enfermedades << QStringLiteral("B. Ovis");
    if (oDbfAgalaxia->seek(kit::DbfKey(cCodigo))) enfermedades << QStringLiteral("Agalaxia");
    oEnfermedades->setText(enfermedades.join(QStringLiteral(" / ")));
    // Only the prize record the seek lands on is shown.
    oPremios->setText(oDbfPremios->seek(kit::DbfKey(cCodigo)) ? campoTexto(*oDbfPremios, "Premio") : QString());
}

void TFrmGenOvejas::ShowVg()
{
    // Meat or milk evaluation, depending on the application mode.
    oValGen.GetDatos(cCodigo, kit::AppData().lCarne() ? QStringLiteral("C") : QStringLiteral("L"));
    oVg->setText(oValGen.cVg);
    oAnnoVg->setText(oValGen.cAnnoVg + (oValGen.cIndPed == u"I" ? QStringLiteral("   I.P.") : QString()));
    oMge->setText(oValGen.cMge);
    oEstrellas->setText(oValGen.cEstrellas);
    // A pedigree index wins over an old value: lIP and lAntiguo both set give kGrisIndice; neither
    // set gives blue.
    const QColor colour = oValGen.lIP ? kGrisIndice : oValGen.lAntiguo ? kGrisAntiguo : kAzul;
    for (QLabel* l : {oVg, oAnnoVg, oMge, oEstrellas}) shell::setTextColour(l, colour);
}

void TFrmGenOvejas::MuestraDatosPag2()
{
    // Not standing on the animal gives a blank code, which yields an empty list.
    aRecControles = recordsOf(*oDbfRControl, "Identific", standsOnShown() ? cCodigo : QString());
    // Oldest lambing first, so the last row, which is selected below, is the latest lactation.
    sortByDate(*oDbfRControl, aRecControles, "FParto", false);
    std::vector<QStringList> rows;
    for (uint32_t r : aRecControles)
        oDbfRControl->withRecord(r, [&] {
            rows.push_back({fecha(*oDbfRControl, "FParto"), NTRIM(campoNumero(*oDbfRControl, "NCrias")),
                            fecha(*oDbfRControl, "Secado")});
        });
    // Records which animal the lactation list belongs to; MnuControles compares it before using
    // the selection.
    cCtrlCodigo = cCodigo;
    oArrayControles->setRows(rows);
    // With no rows this selects -1, and the control table below comes out empty.
    oArrayControles->setCurrentRow(int(rows.size()) - 1);
    ArrayControlesChange();
}

void TFrmGenOvejas::ArrayControlesChange()
{
    std::vector<QStringList> rows;
    const int at = oArrayControles->currentRow();
    if (at >= 0 && at < int(aRecControles.size()))
        oDbfRControl->withRecord(aRecControles[size_t(at)], [&] {
            kit::TDbfDataSet& c = *oDbfRControl;
            // Up to 10 controls per lactation, each field name being a base name plus
            // GETCODCTRLINT(n). Controls without a date are skipped but keep their number, so the
            // rows can show 1, 2, 4.
            for (int n = 1; n <= 10; ++n) {
                const QByteArray s = GETCODCTRLINT(n).toLatin1();
                auto name = [&](const char* base) { return QByteArray(base) + s; };
                if (c.getDate(QString::fromLatin1(name("FCtrl"))).empty()) continue;
                rows.push_back({QString::number(n), fecha(c, name("FCtrl")), NTRIM(campoNumero(c, name("Litros"))),
                                NTRIM(campoNumero(c, name("Grasa")), 2), NTRIM(campoNumero(c, name("Proteinas")), 2),
                                NTRIM(campoNumero(c, name("Extracto")), 2), NTRIM(campoNumero(c, name("Celulas"))),
                                NTRIM(campoNumero(c, name("Horas"))), TXTTURNO(campoTexto(c, name("Turno")))});
            }
        });
    oArrayCtrl->setRows(rows);
}

void TFrmGenOvejas::ArrayControlesDblClick() { MnuControles(); }

namespace {

// The evaluations of the animal, newest first (records of one date as stored): the columns both
// evaluation tabs share, then the counts of the milk evaluations when asked.
std::vector<QStringList> filasValoracion(kit::TDbfDataSet& ds, const QString& codigo, std::vector<uint32_t>& recnos,
                                         bool recuentos)
{
    // Newest first, so row 0, which the callers select, is the latest evaluation.
    recnos = recordsOf(ds, "Identific", codigo);
    sortByDate(ds, recnos, "Fecha", true);
    std::vector<QStringList> rows;
    for (uint32_t r : recnos)
        ds.withRecord(r, [&] {
            // Zero stars gives an empty cell.
            const int stars = GETESTRELLASVG(campoNumero(ds, "Estrellas"), campoNumero(ds, "EstrellasR"));
            QStringList row{fecha(ds, "Fecha"), campoTexto(ds, "Rebano"), NTRIM0(campoNumero(ds, "Global"), 2),
                            stars ? QString::number(stars) : QString(), NTRIM0(campoNumero(ds, "DecilR")),
                            NTRIM0(campoNumero(ds, "Precision"), 3)};
            // The five counts exist only in the milk evaluations and fill that browse's last five
            // columns.
            if (recuentos)
                for (const char* f : {"Partos", "HParidas", "HParLact", "LactHijas", "NRebanos"})
                    row << NTRIM0(campoNumero(ds, f));
            rows.push_back(row);
        });
    return rows;
}

} // namespace

void TFrmGenOvejas::MuestraDatosPag3()
{
    const std::vector<QStringList> rows =
        filasValoracion(*oDbfVgLeche, standsOnShown() ? cCodigo : QString(), aRecVgLeche, true);
    oBrowseVgLeche->setRows(rows);
    oBrowseVgLeche->setCurrentRow(rows.empty() ? -1 : 0);
    // With no rows nothing is selected, so the previous animal's indices are cleared here.
    if (rows.empty()) oArrayIndices->setRows({});
}

void TFrmGenOvejas::MuestraDatosPag4()
{
    std::vector<uint32_t> recnos;
    // The meat tab has no row handler, so its record numbers are not kept.
    const std::vector<QStringList> rows = filasValoracion(*oDbfVGCarne, standsOnShown() ? cCodigo : QString(), recnos, false);
    oBrowseVgCarne->setRows(rows);
    oBrowseVgCarne->setCurrentRow(rows.empty() ? -1 : 0);
}

void TFrmGenOvejas::MuestraDatosPag5()
{
    const bool shown = standsOnShown();
    // Without parentage data or the udder table the list is empty.
    aRecUbres = lUpdate && oDbfUbres ? recordsOf(*oDbfUbres, "Identific", shown ? cCodigo : QString())
                                     : std::vector<uint32_t>{};
    std::vector<QStringList> rows;
    // Oldest first, and the last row is selected, so the latest scoring is shown.
    if (oDbfUbres) {
        sortByDate(*oDbfUbres, aRecUbres, "Fecha", false);
        for (uint32_t r : aRecUbres)
            oDbfUbres->withRecord(r, [&] {
                const kit::TDbfDataSet& u = *oDbfUbres;
                rows.push_back({fecha(u, "Fecha"), NTRIM0(campoNumero(u, "Horas")), TXTTURNO(campoTexto(u, "Turno")),
                                campoTexto(u, "Veedor")});
            });
    }
    oArrayUbres->setRows(rows);
    oArrayUbres->setCurrentRow(int(rows.size()) - 1);
    ArrayUbresChange();
    oPuntosMorfo->setText(shown ? NTRIM0(campoNumero(*registro(), "Puntos")) : QString());
    shell::SETCOLORROJO(oPuntosMorfo, 65);
}

void TFrmGenOvejas::ArrayUbresChange()
{
    const int at = oArrayUbres->currentRow();
    // No valid selection clears all ten labels and colours none.
    const bool any = oDbfUbres && at >= 0 && at < int(aRecUbres.size());
    for (size_t i = 0; i < marcas().size(); ++i) {
        QLabel* l = aMorfo[i];
        l->clear();
        if (!any) continue;
        // Each mark is read from the selected scoring and coloured against its own limits.
        oDbfUbres->withRecord(aRecUbres[size_t(at)], [&] { l->setText(NTRIM(campoNumero(*oDbfUbres, marcas()[i].field))); });
        shell::SETCOLORROJO(l, marcas()[i].below, marcas()[i].above);
    }
}

void TFrmGenOvejas::MuestraDatosPag6()
{
    // aTrat is rebuilt alongside the rows, so a row index is also an index into aTrat.
    aTrat.clear();
    const QString filtro = oFiltroTrat->currentText().trimmed();
    std::vector<QStringList> rows;
    for (uint32_t r : recordsOf(*oDbfTrat, "Ident", standsOnShown() ? cCodigo : QString()))
        oDbfTrat->withRecord(r, [&] {
            const QString texto = oDbfTrat->getString(QStringLiteral("Tratamien")).trimmed();
            // The filter is a case-sensitive prefix: "VAC" keeps "VACUNA ..." and drops "Vacuna
            // ...".
            if (!filtro.isEmpty() && !texto.startsWith(filtro)) return;
            const xbase::Date d = oDbfTrat->getDate(QStringLiteral("Fecha"));
            aTrat.push_back({d, texto});
            rows.push_back({fechaTexto(d), texto});
        });
    oArrayTrat->setRows(rows);
    // Rows stay in stored order under the tag, and the last one is selected.
    oArrayTrat->setCurrentRow(int(rows.size()) - 1);
}

void TFrmGenOvejas::FiltroTratChange() { MuestraDatos(); }

// ---------------------------------------------------------------- commands

void TFrmGenOvejas::MnuOtra() { MnuOtraOveja(); }
void TFrmGenOvejas::MnuVerGenerales() { setPagina(kGeneral); }
void TFrmGenOvejas::TbVerControles() { setPagina(kControles); }
void TFrmGenOvejas::MnuVerLeche() { setPagina(kLeche); }
void TFrmGenOvejas::MnuVerCarne() { setPagina(kCarne); }
void TFrmGenOvejas::MnuVerMorfo() { setPagina(kMorfologia); }
void TFrmGenOvejas::MnuTratamientos() { setPagina(kTratamientos); }
// Cycles through the tabs: tab 6 gives 6 % 6 + 1 = 1, and tab 3 gives 4.
void TFrmGenOvejas::TbVista() { setPagina(pagina() % kTratamientos + 1); }

void TFrmGenOvejas::MnuNotasDelRegistro()
{
    if (!standsOnShown()) return;
    // The same key field standsOnShown uses; NOTAS updates the notes label as well.
    const QString field = cArea == u"A" ? QStringLiteral("Codigo") : QStringLiteral("Identific");
    NOTAS(registro()->getString(field), *oDbfAnotar, oNotas);
}

void TFrmGenOvejas::NotasDblClick() { MnuNotas(); }

void TFrmGenOvejas::BoloClick()
{
    // The "+" that marks further identifications of the animal is no part of its bolus.
    const QString bolo = oBolo->text().remove(QLatin1Char(' ')).remove(QLatin1Char('+'));
    if (!bolo.isEmpty()) QGuiApplication::clipboard()->setText(bolo);
}

void TFrmGenOvejas::MadreClick()
{
    // A search with no area, so every register is searched and the parent enters the history.
    if (!oMadre->text().trimmed().isEmpty()) SeekOveja(oMadre->text());
}

void TFrmGenOvejas::PadreClick()
{
    if (!oPadre->text().trimmed().isEmpty()) SeekOveja(oPadre->text());
}

void TFrmGenOvejas::AddHst(const QString& codigo) { registro::hstAdd(codigo); }

void TFrmGenOvejas::GetHst()
{
    const QString codigo = registro::hstBack(cCodigo);
    // An empty result means there is nowhere to go back to.
    if (!codigo.isEmpty()) SeekOveja(codigo);
}

bool TFrmGenOvejas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == oNotas && event->type() == QEvent::MouseButtonDblClick) {
        NotasDblClick();
        // The double-click is consumed here and does not reach the label.
        return true;
    }
    return shell::TRecordScreen::eventFilter(watched, event);
}

// ---------------------------------------------------------------- jumps

namespace {

struct Salto {
    const char* action;
    const char* launcher;
};
// The screens reached by launcher name; those not in the program yet leave their entry disabled.
constexpr Salto kSaltos[] = {
    {"oMnuProduc", "MNUPRODPRODUCCIONES"}, {"oMnuFichaMachos", "MNUPRODFICHA"},
    {"oMnuProducCarne", "MNUCARNEPRODUCCION"}, {"oMnuFichaCarne", "MNUCARNEFICHA"},
    {"oMnuControles", "MNUPRODCONTROLES"}, {"oMnuPartos", "MNUNACEDITAR"},
};

} // namespace

void TFrmGenOvejas::enableJumps()
{
    for (const Salto& s : kSaltos)
        if (QAction* a = action(s.action)) a->setEnabled(shell::hasLauncher(QLatin1String(s.launcher)));
    if (QAction* a = action("oMnuTrat")) a->setEnabled(hasTratamientosHook());
}

void TFrmGenOvejas::runJump(const char* launcher, const QString& argument)
{
    // Nothing runs unless a register stands on the shown animal.
    if (!standsOnShown()) return;
    shell::runLauncher(QLatin1String(launcher), this, argument);
}

void TFrmGenOvejas::MnuProduc() { runJump("MNUPRODPRODUCCIONES", cCodigo.trimmed()); }
void TFrmGenOvejas::MnuIrFichaMachos() { runJump("MNUPRODFICHA", cCodigo.trimmed()); }
void TFrmGenOvejas::MnuProducCarne() { runJump("MNUCARNEPRODUCCION", cCodigo.trimmed()); }
void TFrmGenOvejas::MnuIrFichaCarne() { runJump("MNUCARNEFICHA", cCodigo.trimmed()); }
void TFrmGenOvejas::MnuIrPartos() { runJump("MNUNACEDITAR", cCodigo.trimmed()); }

void TFrmGenOvejas::MnuControles()
{
    // Without the launcher the command does nothing, matching its disabled entry.
    if (!shell::hasLauncher(QStringLiteral("MNUPRODCONTROLES"))) return;
    // The lactation list must be the shown animal's, whichever tab filled it last.
    if (cCtrlCodigo != cCodigo) MuestraDatosPag2();
    const int at = oArrayControles->currentRow();
    // The lactation selected on the Controles tab picks the lambing date; without a selection
    // there is nothing to open.
    if (!standsOnShown() || at < 0 || at >= int(aRecControles.size())) {
        ERROR(QStringLiteral("La oveja mostrada no tiene datos del histórico de controles"));
        return;
    }
    xbase::Date parto;
    oDbfRControl->withRecord(aRecControles[size_t(at)], [&] { parto = oDbfRControl->getDate(QStringLiteral("FParto")); });
    // The controls screen takes the animal and the lambing date as one argument, "code|date";
    // the date goes with its century, as a lactation may be older than the two-digit years reach.
    runJump("MNUPRODCONTROLES", cCodigo.trimmed() + QLatin1Char('|') + QString::fromStdString(parto.toText4()));
}

void TFrmGenOvejas::ArrayTratDblClick()
{
    if (!hasTratamientosHook()) return;
    const int at = oArrayTrat->currentRow();
    if (!standsOnShown() || at < 0 || at >= int(aTrat.size())) {
        ERROR(QStringLiteral("La oveja mostrada no tiene datos de tratamientos"));
        return;
    }
    // Passes the selected treatment's date and text along with the animal.
    tratamientosHook()(this, cCodigo, aTrat[size_t(at)].fecha, aTrat[size_t(at)].texto);
}

void TFrmGenOvejas::MnuTrat()
{
    if (!hasTratamientosHook() || !standsOnShown()) return;
    // An empty date and text ask for the animal's treatments in general; a false return from the
    // hook is reported as no data.
    if (!tratamientosHook()(this, cCodigo, xbase::Date(), QString()))
        ERROR(QStringLiteral("La oveja mostrada no tiene datos de tratamientos"));
}

// ---------------------------------------------------------------- launcher

void MNUGENOVEJAS(const QString& codigo, int pagina)
{
    bool nuevo = false;
    auto* form = registro::abreConsulta<TFrmGenOvejas>("TFrmGenOvejas", nullptr, &nuevo);
    if (!form) return;
    // Blank codes are not searched, so the form keeps the animal it already shows.
    if (!codigo.trimmed().isEmpty()) form->SeekOveja(codigo);
    // A valid page refreshes through setPagina; otherwise MuestraDatos runs only when nuevo is
    // false.
    if (pagina >= TFrmGenOvejas::kGeneral && pagina <= TFrmGenOvejas::kTratamientos) form->setPagina(pagina);
    else if (!nuevo) form->MuestraDatos();
    registro::alFrente(form);
}
