/*
 * Builds the meat-production query and fills it from the registers, the lambings table and the
 * meat evaluations. The constructor lays out the bars, header, groups and two browses, then opens
 * the tables. ShowDatos is the one refresh path: it reads the newest evaluation into aVg, the
 * register data into dNace, cFile, nPuntos and the rest, then GetPartos gathers the lambings into
 * aPartos and the totals. MnuPrint reads only what the last ShowDatos left in those members, so
 * the sheet matches the screen. Seeks and moves set cCodigo and show it, and VerVentasClick flips
 * the search in other flocks and shows the animal again.
 */
#include "register/FrmCarneProduccion.h"

#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPrn.h"
#include "kit/ArrayBrowse.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "register/Campos.h"
#include "register/FrmGenOvejas.h"
#include "register/Navegacion.h"
#include "register/Notas.h"
#include "shell/Aspecto.h"
#include "shell/Launchers.h"
#include "shell/Modos.h"
#include "shell/ServerSets.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

using registro::padded;

// Headers go through fromUtf8 so accented captions such as "Crías" come out right; columns default
// to left alignment.
kit::TArrayColumn col(const char* header, int width, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    return {QString::fromUtf8(header), width, align};
}

} // namespace

TFrmCarneProduccion::TFrmCarneProduccion(QWidget* parent) : shell::TRecordScreen(parent)
{
    CreateForm();
    openTables();
    oValGen.New(this);
    setLeeAnimal(LEEANIMALHEMBRABOLO);
    // The lambing browse is reached by its launcher's name; without it the entry stays off.
    action("oMnuPartos")->setEnabled(shell::hasLauncher(QStringLiteral("MNUNACEDITAR")));
    // Notes need an animal, so with no code shown the action does nothing.
    setNotas([this] {
        if (!cCodigo.isEmpty()) NOTAS(cCodigo, *oDbfAnotar, oNotas);
    });
}

void TFrmCarneProduccion::CreateForm()
{
    registro::preparaVentana(this, "TFrmCarneProduccion", "Consulta producciones carne", "Producciones de carne");

    using shell::RecordEntry;
    std::vector<RecordEntry> menu{
        otraOvejaEntries("Otra código", "&Otra"),
        entry("oMnuGenea", "&Genealogías", "Muestra los datos de inscripción de la oveja", "Genealogías",
              &TFrmCarneProduccion::MnuGenea, QStyle::SP_FileDialogInfoView),
        entry("oMnuFicha", "&Ficha", "Muestra los datos de la ficha de machos de la oveja", "Ficha",
              &TFrmCarneProduccion::MnuFichaMachos, QStyle::SP_FileDialogListView),
        entry("oMnuPartos", "&Partos", "Muestra los datos de nacimientos de la oveja", "Partos",
              &TFrmCarneProduccion::MnuPartos, QStyle::SP_DirHomeIcon),
        entry("oMnuNotas", "&Notas", "Notas en formato libre sobre la oveja", "Notas", &TFrmCarneProduccion::MnuNotas,
              QStyle::SP_FileDialogDetailedView),
        entry("oMnuPrint", "&Imprimir", "Traslada esta consulta a la impresora", "Imprimir",
              &TFrmCarneProduccion::MnuPrint, QStyle::SP_DialogSaveButton),
        RecordEntry{.name = "oMnuVer",
                    .caption = QStringLiteral("&Ver"),
                    .items = {entry("oMnuVerVentas", "&Buscar en todas las ganaderías", "", "",
                                    &TFrmCarneProduccion::VerVentasClick)}},
        entry("oMnuSalir", "&Salir", "Abandonar esta opción", "Salir", &TFrmCarneProduccion::MnuSalir,
              QStyle::SP_DialogCloseButton),
        entry("oTbVentas", "", "", "Buscar en ventas", &TFrmCarneProduccion::VerVentasClick,
              QStyle::SP_FileDialogContentsView),
    };
    // buildBars places entries by the names in the toolbar list, so the navigation entries named
    // there (oTbInicio and the rest) must be in the menu before it runs.
    for (RecordEntry& e : navigationEntries(QStringLiteral("Oveja"))) menu.push_back(std::move(e));
    QVBoxLayout* body = buildBars(menu, {"oMnuOtraOveja", "oMnuOtraBolo", "oMnuOtraCrotal", "|", "oTbInicio",
                                         "oTbAnterior", "oTbSiguiente", "oTbFinal", "|", "oMnuGenea", "oMnuFicha",
                                         "oMnuPartos", "|", "oMnuNotas", "oMnuPrint", "|", "oTbVentas", "|",
                                         "oMnuSalir"});
    // The menu item and the toolbar button toggle the same flag, lSeekVta; both are checkable so
    // VerVentasClick can show its state on each.
    for (const char* name : {"oMnuVerVentas", "oTbVentas"}) action(name)->setCheckable(true);
    if (!shell::USOZOLTA()) {
        // Outside the association's editions there are no other flocks to search.
        if (auto* ver = findChild<QMenu*>(QStringLiteral("oMnuVer"))) oMenu->removeAction(ver->menuAction());
        // In the toolbar list a separator follows oTbVentas; it is hidden with the button so only
        // one separator stays before Salir.
        const QList<QAction*> bar = oToolBar->actions();
        const qsizetype at = bar.indexOf(action("oTbVentas"));
        action("oTbVentas")->setVisible(false);
        if (at >= 0 && at + 1 < bar.size()) bar[at + 1]->setVisible(false);
    }

    QGridLayout* h = CreaCabecera(this, body, 0, 7);
    oCrotal = shell::etiquetaDato("oCrotal", h->parentWidget());
    registro::anchoCrotal(oCrotal);
    h->addWidget(oCrotal, 1, 6);
    oMacho = shell::etiquetaDato("oMacho", h->parentWidget());
    h->addWidget(oMacho, 1, 2);

    auto* groups = new QHBoxLayout;
    auto* prod = new QGroupBox(QStringLiteral("Producción"), this);
    prod->setObjectName(QStringLiteral("oGrpProduccion"));
    auto* gp = new QHBoxLayout(prod);
    oCrias = registro::parDato(prod, gp, "Crías:", "oCrias", 45);
    oPartos = registro::parDato(prod, gp, "Partos:", "oPartos", 45);
    oMedia = registro::parDato(prod, gp, "Media:", "oMedia", 45);
    oIndice = registro::parDato(prod, gp, "Índice:", "oIndice", 45);
    // Stretch factors 3 and 1 give the production group three quarters of the row and the points
    // group one quarter.
    groups->addWidget(prod, 3);
    auto* pts = new QGroupBox(this);
    pts->setObjectName(QStringLiteral("oGrpPuntos"));
    auto* gpts = new QHBoxLayout(pts);
    oPuntos = registro::parDato(pts, gpts, "Puntos:", "oPuntos", 45);
    groups->addWidget(pts, 1);
    body->addLayout(groups);

    auto* val = new QGroupBox(QStringLiteral("Valoración"), this);
    val->setObjectName(QStringLiteral("oGrpValoracion"));
    auto* gv = new QHBoxLayout(val);
    gv->addWidget(shell::rotulo("Genética carne:", val));
    oBrowseVg = new kit::TArrayBrowse(val);
    oBrowseVg->setObjectName(QStringLiteral("oBrowseVg"));
    oBrowseVg->setFocusPolicy(Qt::NoFocus);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    // Seven columns, in the same order as the seven strings ShowDatos puts in aVg; changing one
    // means changing the other.
    oBrowseVg->setColumns({col("Fecha", 75), col("Rebaño", 55), col("Partos", 50, right), col("V. G.", 65, right),
                           col("*", 30, centre), col("Decil", 45, right), col("Prec.", 60, right)});
    // The height leaves room for the header and one row, as aVg holds at most one evaluation.
    oBrowseVg->setFixedHeight(56);
    gv->addWidget(oBrowseVg, 1);
    body->addWidget(val);

    oDBBrowse = new kit::TArrayBrowse(this);
    oDBBrowse->setObjectName(QStringLiteral("oDBBrowse"));
    oDBBrowse->setColumns(
        {col("Fecha parto", 95), col("Crías", 60, right), col("Edad parto", 80, right), col("Puntos", 60, right)});
    oDBBrowse->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
    oDBBrowse->setFrozenFirstColumn();
    body->addWidget(oDBBrowse, 1);
    // Activating any lambing row opens the lambing browse for this animal as a whole, not for the
    // row picked.
    connect(oDBBrowse, &kit::TArrayBrowse::rowActivated, this, [this] { MnuPartos(); });
    resize(791, 401 + 60);
    setFixedSize(size());
}

void TFrmCarneProduccion::openTables()
{
    oDataSource = new kit::TCdxDataSource(this);
    const registro::TAbreTablas open(oDataSource);
    open.Registros(oDbfGenealo, oDbfAuxiliar, oDbfBajas);
    oDbfParto = open("oDbfParto", "Nacimien.dat", "Nacimien.ind");
    // The "Madre" order lets addPartos find the lambings by the dam's code.
    oDbfParto->setOrder(QStringLiteral("Madre"));
    oDbfAnotar = open.Anotar();
    oDbfMaedi = open("oDbfMaedi", "maedi.dat", "Maedi.ind");
    oDbfSanas = open("oDbfSanas", "saneadas.dat", "saneadas.ind");
    oDbfVgLeche = open("oDbfVgLeche", "VgLeche.dat", "VGLeche.ind");
    oDbfVGCarne = open("oDbfVGCarne", "VGCarne.dat", "VGCarne.ind");
}

// ---------------------------------------------------------------- showing an animal

QStringList TFrmCarneProduccion::filaParto(const registro::FilaParto& f) const
{
    // The age column stays blank when the birth date is unknown; otherwise it is the age in years
    // at that lambing, to two decimals.
    return {DTOC2(f.fecha).trimmed(), NTRIM0(f.nCrias),
            dNace.empty() ? QString() : NTRIM(registro::edadAnnos(dNace, f.fecha), 2), NTRIM0(f.nPuntos)};
}

void TFrmCarneProduccion::ShowDatos()
{
    // Counters, stars and the evaluation row are reset first, so an animal with no evaluation or
    // no lambings shows zeros and blanks, never the previous animal's data.
    nPartos = nCrias = 0;
    nEstrellas = 0;
    aVg.clear();
    oValGen.GetDatos(cCodigo, QStringLiteral("C"));
    // When GoLastVg succeeds the fields are read from oDbfVGCarne's current record, so it leaves
    // that table on the newest "C" evaluation.
    if (!cCodigo.isEmpty() && oValGen.GoLastVg(cCodigo, QStringLiteral("C"))) {
        kit::TDbfDataSet& v = *oDbfVGCarne;
        nEstrellas = int(registro::campoNumero(v, "Estrellas"));
        aVg = {DTOC2(v.getDate(QStringLiteral("Fecha"))).trimmed(), registro::campoTexto(v, "Rebano"),
               NTRIM0(registro::campoNumero(v, "Partos")), NTRIM0(registro::campoNumero(v, "Global"), 2),
               NTRIM0(nEstrellas), NTRIM0(registro::campoNumero(v, "Decil")),
               NTRIM0(registro::campoNumero(v, "Precision"), 3)};
    }
    // The browse gets no row when there is no evaluation, otherwise exactly one.
    oBrowseVg->setRows(aVg.isEmpty() ? std::vector<QStringList>{} : std::vector<QStringList>{aVg});

    const registro::DatosRegistro r = registro::leeRegistro(cCodigo, oDbfGenealo, oDbfBajas, oDbfAuxiliar);
    cFile = r.cFile;
    dNace = r.dNace;
    dBaja = r.dBaja;
    nPuntos = r.nPuntos;
    cBolo = r.cBolo;
    cGenotipo = r.cGenotipo;
    // Shown as a male only when the sex is "M" and the register letter is not "A".
    lMacho = r.cFile != u"A" && r.cSexo == u"M";

    MuestraCabecera(cCodigo, r, *oDbfAnotar, *oDbfMaedi);
    // One " *" per star: 3 stars give " * * *".
    oEstrellas->setText(QStringLiteral(" *").repeated(nEstrellas));
    const QString electronico = boloCrotalElectronico(cBolo);
    // The electronic tag number from the transponder wins; without one the tag is looked up in the
    // sanitary table by code.
    oCrotal->setText(!electronico.isEmpty() ? electronico : SEEKSAYCROTAL(oDbfSanas, cCodigo));
    oMacho->setText(lMacho ? QStringLiteral("Macho") : QString());
    oPuntos->setText(NTRIM0(nPuntos));
    GetPartos(cCodigo);
}

void TFrmCarneProduccion::GetPartos(const QString& codigo)
{
    aPartos.clear();
    registro::addPartos(*oDbfParto, codigo, aPartos);
    // Other flocks are searched by swapping the first two characters of the code: with flocks "AB"
    // and "CD" and code "AB00001234", "CD00001234" is searched too. The flock list is fetched only
    // once and kept in vEzo.
    if (lSeekVta && !codigo.trimmed().isEmpty()) {
        NoticeRef aviso = AVISO(QStringLiteral("Buscando en otras ganaderías"));
        if (vEzo.isEmpty()) vEzo = shell::GETGANADERIAS(QStringLiteral("C"));
        const QString propia = codigo.left(2);
        for (const QString& ezo : vEzo)
            if (ezo != propia) registro::addPartos(*oDbfParto, ezo.left(2) + codigo.mid(2), aPartos);
        ARESTORE(aviso);
    }
    // Sorting comes after merging, so lambings from several flocks fall into one order before the
    // totals and rows are built.
    registro::ordenaPartos(aPartos);
    const registro::ResumenPartos res = registro::resumenPartos(aPartos);
    nPartos = res.nPartos;
    nCrias = res.nCrias;
    std::vector<QStringList> rows;
    for (const registro::FilaParto& f : aPartos) rows.push_back(filaParto(f));
    oDBBrowse->setRows(rows);
    // Selects the last row; with no lambings this passes -1.
    oDBBrowse->setCurrentRow(int(rows.size()) - 1);
    oCrias->setText(NTRIM(nCrias));
    oPartos->setText(NTRIM(nPartos));
    oMedia->setText(NTRIM(res.media(), 2));
    // Lambs per year of life; nothing to divide by without a birth date or before a day of age.
    const double edad = registro::edadAnnos(dNace, kit::today());
    // A blank register letter also blanks the index. Example: 6 lambs at 3.0 years of age gives
    // 2.00.
    oIndice->setText(cFile != u" " && edad > 0 ? NTRIM(nCrias / edad, 2) : QString());
}

void TFrmCarneProduccion::VerVentasClick()
{
    // ShowDatos is run again in full, as GetPartos reads lSeekVta and the totals must be rebuilt
    // from scratch.
    lSeekVta = !lSeekVta;
    for (const char* name : {"oMnuVerVentas", "oTbVentas"}) action(name)->setChecked(lSeekVta);
    ShowDatos();
}

// ---------------------------------------------------------------- moves

bool TFrmCarneProduccion::moveRecord(shell::RecordMove move)
{
    return registro::moverRegistros(this, move, cCodigo);
}

void TFrmCarneProduccion::SeekOtra(const QString& codigo)
{
    // The code is expanded and padded to the register width; a blank result leaves the shown
    // animal as it is.
    const QString code = padded(EXPSIGLA(codigo));
    if (code.trimmed().isEmpty()) return;
    cCodigo = code;
    ShowDatos();
}

// ---------------------------------------------------------------- jumps

void TFrmCarneProduccion::MnuGenea()
{
    // A blank register letter is taken as no genealogical data, as the message says.
    if (cFile == u" ") {
        ERROR(QStringLiteral("No se encuentran datos genealógicos de la oveja"));
        return;
    }
    MNUGENOVEJAS(cCodigo, TFrmGenOvejas::kCarne);
}

// Both jumps run their launchers by name with the code trimmed, so the other screen receives it
// without padding.
void TFrmCarneProduccion::MnuFichaMachos() { shell::runLauncher(QStringLiteral("MNUCARNEFICHA"), this, cCodigo.trimmed()); }

void TFrmCarneProduccion::MnuPartos() { shell::runLauncher(QStringLiteral("MNUNACEDITAR"), this, cCodigo.trimmed()); }

// ---------------------------------------------------------------- sheet

void TFrmCarneProduccion::MnuPrint()
{
    // Nothing is printed without an animal; otherwise the sheet uses the data kept by the last
    // ShowDatos, with no new reads.
    if (cCodigo.isEmpty()) return;
    TZtPrn prn;
    SETPRNDEF(prn);
    prn.nMargen = 10;
    QStringList cabecera;
    if (!cBolo.isEmpty()) cabecera << QStringLiteral("Transponder:  ") + SAYBOLO(cBolo);
    ZtPrnSection section;
    section.Run([&] {
        prn.AbrePrint(QStringLiteral("Producción de lechazos de la oveja: ") + cCodigo.trimmed(), cabecera);
        prn.SetFontSize(10);
        prn.PrintCab();
        auto fila = [&](const QStringList& texts, const std::vector<int>& aligns) {
            prn.ColLinea();
            for (int i = 0; i < texts.size(); ++i) {
                // Columns beyond the given alignments print left; the points line below passes
                // none, so it prints left.
                const int a = i < int(aligns.size()) ? aligns[size_t(i)] : PrnLeft;
                a == PrnCenter ? prn.Center() : a == PrnRight ? prn.Right() : prn.Left();
                prn.ColPrint(texts[i]);
            }
        };
        prn.SetCols({20, 20, 20, 20});
        prn.Bold(true);
        fila({QStringLiteral("Fecha parto"), QStringLiteral("Crías"), QStringLiteral("Edad parto"),
              QStringLiteral("Puntos")},
             {PrnLeft, PrnCenter, PrnRight, PrnRight});
        prn.Bold(false);
        prn.ColRaya();
        for (const registro::FilaParto& f : aPartos) fila(filaParto(f), {PrnLeft, PrnCenter, PrnRight, PrnRight});
        prn.ColRaya();
        prn.IncRow(2);

        // On paper a culled animal's age runs to her culling.
        double edad = 0;
        // Ages differ from the screen: "G" and "A" run to today, "B" runs to the leaving date, and
        // any other letter leaves 0, which blanks the index.
        if (cFile == u"G" || cFile == u"A") edad = registro::edadAnnos(dNace, kit::today());
        else if (cFile == u"B") edad = registro::edadAnnos(dNace, dBaja);
        prn.SetCols({20, 15, 15, 15, 20});
        prn.Bold(true);
        const std::vector<int> centred{PrnLeft, PrnCenter, PrnCenter, PrnCenter, PrnCenter};
        fila({QStringLiteral("Edad años"), QStringLiteral("Crías"), QStringLiteral("Partos"), QStringLiteral("Media"),
              QStringLiteral("Indice")},
             centred);
        prn.Bold(false);
        prn.ColRaya();
        // The mean is guarded against no lambings; with none it prints 0.
        fila({NTRIM(edad, 2), NTRIM(nCrias), NTRIM(nPartos), NTRIM(nPartos > 0 ? double(nCrias) / nPartos : 0.0, 2),
              edad > 0 ? NTRIM(nCrias / edad, 2) : QString()},
             {PrnCenter, PrnCenter, PrnCenter, PrnCenter, PrnCenter});
        prn.ColRaya();
        prn.SetCols({20, 15, 15, 15, 20, 30});
        // Points print only for an animal found in a register.
        if (cFile != u" ") fila({QString(10, QLatin1Char(' ')) + QStringLiteral("Puntos: ") + NTRIM(nPuntos)}, {});

        prn.IncRow(2);
        prn.Bold(true);
        prn.PrintLinea(QStringLiteral("Valoración Genética carne"));
        prn.SetCols({14, 13, 11, 13, 6, 9, 13});
        fila({QStringLiteral("Fecha"), QStringLiteral("Rebaño"), QStringLiteral("Partos"), QStringLiteral("Global"),
              QStringLiteral("*"), QStringLiteral("Decil"), QStringLiteral("Prec.")},
             {PrnLeft, PrnLeft, PrnCenter, PrnRight, PrnLeft, PrnCenter, PrnRight});
        prn.Bold(false);
        prn.ColRaya();
        // The evaluation row and its rule print only when there is an evaluation.
        if (!aVg.isEmpty()) {
            fila(aVg, {PrnLeft, PrnLeft, PrnCenter, PrnRight, PrnLeft, PrnCenter, PrnRight});
            prn.ColRaya();
        }
        prn.ClosePrint();
    });
}

// ---------------------------------------------------------------- launcher

void MNUCARNEPRODUCCION(const QString& codigo)
{
    auto* form = registro::abreConsulta<TFrmCarneProduccion>("TFrmCarneProduccion");
    // A null form means abreConsulta opened nothing; nothing more is done.
    if (!form) return;
    if (!codigo.trimmed().isEmpty()) form->SeekOtra(codigo);
    else form->cCodigo = NAVEGARDATOS(form, QStringLiteral("Inicio")), form->ShowDatos();
    registro::alFrente(form);
}
