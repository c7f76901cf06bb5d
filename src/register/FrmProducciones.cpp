/*
 * Shows one ewe's milk lactations: a header, the totals of her dried-off lactations, her genetic
 * value and a grid with one row per lactation, plus jumps to genealogy, controls, the male card,
 * lambings, notes, a control chart and a printed sheet. Two handles are opened on the same
 * production file: oDbfProduc walks from ewe to ewe and is summed over, while oDbfProduc2 is
 * scoped to the shown ewe and feeds the grid and the sheet. ShowDatos rebuilds every total and the
 * aNoSecas list of lactations not yet dried off, which the grid colour and the sheet read
 * afterwards. Moving to the next ewe relies on where ShowDatos leaves oDbfProduc.
 */
#include "register/FrmProducciones.h"

#include "common/Codigos.h"
#include "printing/Grafico.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Tablas.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPrn.h"
#include "kit/AppData.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/DbfModel.h"
#include "register/Campos.h"
#include "register/DatosAnimal.h"
#include "register/FrmGenOvejas.h"
#include "register/Notas.h"
#include "shell/Aspecto.h"
#include "shell/Launchers.h"

#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using registro::padded;

// Date colour of a lactation not dried off, on ordinary rows.
const QColor kGris(128, 128, 128);
// The same date on the selected row of the focused grid.
const QColor kPlata(192, 192, 192);

} // namespace

TFrmProducciones::TFrmProducciones(QWidget* parent) : shell::TRecordScreen(parent)
{
    // The widgets come first because openTables attaches the model to the grid built in
    // CreateForm.
    CreateForm();
    openTables();
    oValGen.New(this);
    setLeeAnimal(LEEANIMALHEMBRABOLO);
    // The lambing browse is reached by its launcher's name; without it the entry stays off.
    action("oMnuPartos")->setEnabled(shell::hasLauncher(QStringLiteral("MNUNACEDITAR")));
    setNotas([this] { MnuNotasOveja(); });
}

void TFrmProducciones::CreateForm()
{
    registro::preparaVentana(this, "TFrmProducciones", "Producciones", "Consulta de producciones");

    using shell::RecordEntry;
    // Menu entries in menu order; the toolbar list below picks them by object name, so an entry
    // renamed here must be renamed there too.
    std::vector<RecordEntry> menu{
        otraOvejaEntries("Otra código"),
        entry("oMnuGenea", "&Genealogías", "Muestra los datos de inscripción de la oveja", "Genealogías",
              &TFrmProducciones::MnuGenea, QStyle::SP_FileDialogInfoView),
        entry("oMnuControles", "&Controles", "Muestra los datos recogidos en los controles de la oveja", "Controles",
              &TFrmProducciones::MnuControles, QStyle::SP_FileDialogDetailedView),
        entry("oMnuFicha", "&Ficha", "Muestra los datos de la ficha de machos de la oveja", "Ficha",
              &TFrmProducciones::MnuFichaMachos, QStyle::SP_FileDialogListView),
        entry("oMnuPartos", "&Partos", "Muestra los datos de nacimientos de la oveja", "Partos",
              &TFrmProducciones::MnuPartos, QStyle::SP_DirHomeIcon),
        entry("oMnuNotas", "&Notas", "Notas en formato libre sobre la oveja", "Notas", &TFrmProducciones::MnuNotas,
              QStyle::SP_FileDialogDetailedView),
        entry("oMnuGrafico", "&Gráfico", "Muestra el gráfico de los controles de la oveja", "Gráfico",
              &TFrmProducciones::MnuGrafico, QStyle::SP_ComputerIcon),
        entry("oMnuPrint", "&Imprimir", "Traslada esta consulta a la impresora", "Imprimir", &TFrmProducciones::MnuPrint,
              QStyle::SP_DialogSaveButton),
        entry("oMnuSalir", "&Salir", "Abandonar esta opción", "Salir", &TFrmProducciones::MnuSalir,
              QStyle::SP_DialogCloseButton),
    };
    // The navigation entries for "Oveja" are appended before the bars are built, so the toolbar
    // names oTbInicio to oTbFinal in the list below can be found.
    for (RecordEntry& e : navigationEntries(QStringLiteral("Oveja"))) menu.push_back(std::move(e));
    QVBoxLayout* body = buildBars(menu, {"oMnuOtraOveja", "oMnuOtraBolo", "oMnuOtraCrotal", "|", "oTbInicio",
                                         "oTbAnterior", "oTbSiguiente", "oTbFinal", "|", "oMnuGenea", "oMnuControles",
                                         "oMnuFicha", "oMnuPartos", "|", "oMnuNotas", "oMnuGrafico", "oMnuPrint", "|",
                                         "oMnuSalir"});

    CreaCabecera(this, body, 1, 6);
    // Double-clicking the notes box opens the notes, handled in eventFilter.
    oNotas->installEventFilter(this);

    auto* groups = new QHBoxLayout;
    auto* prod = new QGroupBox(QStringLiteral("Producción"), this);
    prod->setObjectName(QStringLiteral("oGrpProduccion"));
    auto* gp = new QHBoxLayout(prod);
    oCrias = registro::parDato(prod, gp, "Crías:", "oCrias", 50);
    oDias = registro::parDato(prod, gp, "Días:", "oDias", 50);
    oLitros = registro::parDato(prod, gp, "Litros:", "oLitros", 50);
    oMedia = registro::parDato(prod, gp, "Media:", "oMedia", 50);
    oPuntos = registro::parDato(prod, gp, "Puntos:", "oPuntos", 50);
    groups->addWidget(prod, 3);
    auto* vg = new QGroupBox(QStringLiteral("Valor genético"), this);
    vg->setObjectName(QStringLiteral("oGrpVg"));
    auto* gv = new QHBoxLayout(vg);
    oVg = registro::parDato(vg, gv, "Valor:", "oVg", 50);
    oAnnoVg = registro::parDato(vg, gv, "Año:", "oAnnoVg", 50);
    groups->addWidget(vg, 2);
    body->addLayout(groups);

    oDBBrowse = new QTableView(this);
    oDBBrowse->setObjectName(QStringLiteral("oDBBrowse"));
    // Grid events also reach eventFilter, which hands everything but the notes double click to the
    // base screen.
    oDBBrowse->installEventFilter(this);
    body->addWidget(oDBBrowse, 1);

    // Return opens the controls of the selected lactation only while the grid has the focus, so
    // the key keeps its usual meaning in other widgets.
    bindKey(Qt::Key_Return, [this] {
        if (oDBBrowse->hasFocus()) DBBrowseDblClick();
    });
    const QScreen* s = QGuiApplication::primaryScreen();
    // With no primary screen the smaller layout is taken; a screen 1366 pixels wide gives 1000 by
    // 480, one 800 wide gives 800 by 480.
    const bool narrow = !s || s->availableGeometry().width() < 1024;
    resize(narrow ? 800 : 1000, 480);
    // On a narrow screen the lactations are wider than the window: the bar says so, and the date
    // column stays in place while the figures scroll.
    if (narrow) oDBBrowse->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The size chosen above is then locked, so the window cannot be resized.
    setFixedSize(size());
}

void TFrmProducciones::openTables()
{
    oDataSource = new kit::TCdxDataSource(this);
    const registro::TAbreTablas open(oDataSource);
    // This handle moves from ewe to ewe and is the one summed in ShowDatos.
    oDbfProduc = open("oDbfProduc", "Produc.dat", "Produc.ind");
    // A second handle on the same file, so scoping it to one ewe for the grid does not move
    // oDbfProduc from its place.
    oDbfProduc2 = open("oDbfProduc2", "Produc.dat", "Produc.ind");
    open.Registros(oDbfGenealo, oDbfAuxiliar, oDbfBajas);
    oDbfAnotar = open.Anotar();
    oDbfSanas = open("oDbfSanas", "saneadas.dat", "saneadas.ind");
    oDbfRControl = open("oDbfRControl", "RControl.dat", "RControl.ind");
    oDbfMaedi = open("oDbfMaedi", "maedi.dat", "Maedi.ind");
    oDbfVgLeche = open("oDbfVgLeche", "VgLeche.dat", "VGLeche.ind");
    oDbfVGCarne = open("oDbfVGCarne", "VGCarne.dat", "VGCarne.ind");

    // Makes, for one field, a display function that shows its number through PORC, trimmed; it is
    // installed for the percentage and kilogram columns listed next.
    auto porc = [](const char* field) {
        return [name = QLatin1String(field)](kit::TDbfDataSet& ds) { return PORC(ds.getNumber(name)).trimmed(); };
    };
    for (const char* f : {"Produccion", "Orden_120D", "Grasa", "Proteinas", "Extracto", "KgGrasa", "KgProt", "KgExtrac"})
        oDbfProduc2->setDisplay(QLatin1String(f), porc(f));
    // The model reads oDbfProduc2, so the grid shows only the records in its scope.
    oModel = new kit::TDbfModel(oDbfProduc2, this);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // Each column gives a title, the field, a width and, for figures, right alignment.
    oModel->setColumns({{QStringLiteral("F. parto"), QStringLiteral("Fech_Parto"), 70},
                        {QStringLiteral("Crías"), QStringLiteral("N_Crias"), 38, right},
                        {QStringLiteral("Días"), QStringLiteral("Lac_T_Dias"), 38, right},
                        {QStringLiteral("Lact.real"), QStringLiteral("Lact_Real"), 60, right},
                        {QStringLiteral("L.Ordeño"), QStringLiteral("Produccion"), 63, right},
                        {QStringLiteral("120 días"), QStringLiteral("Orden_120D"), 60, right},
                        {QStringLiteral("Lact. 6%"), QStringLiteral("Fijo_A6"), 60, right},
                        {QStringLiteral("Células"), QStringLiteral("Celulas"), 52, right},
                        {QStringLiteral("Grasa"), QStringLiteral("Grasa"), 50, right},
                        {QStringLiteral("Proteina"), QStringLiteral("Proteinas"), 57, right},
                        {QStringLiteral("Extracto"), QStringLiteral("Extracto"), 58, right},
                        {QStringLiteral("Kg.grasa"), QStringLiteral("KgGrasa"), 61, right},
                        {QStringLiteral("Kg.prot."), QStringLiteral("KgProt"), 55, right},
                        {QStringLiteral("Kg.extr."), QStringLiteral("KgExtrac"), 55, right}});
    // A lactation not dried off has its date grey; silver on the selected row of the focused
    // grid, where grey would not stand out from the selection.
    oModel->setCellColour([this](int row, int column) -> QColor {
        // Only the date column is coloured; an empty colour leaves the grid's own.
        if (column != 0) return {};
        xbase::Date fecha;
        // The lambing date is read from the record behind the requested row, not from wherever the
        // data set stands.
        oDbfProduc2->withRecord(oModel->recordAt(row), [&] { fecha = oDbfProduc2->getDate(QStringLiteral("Fech_Parto")); });
        if (!esNoSeca(fecha)) return {};
        return oDBBrowse->hasFocus() && oModel->currentRow() == row ? kPlata : kGris;
    });
    oModel->attachView(oDBBrowse, true);
    oDBBrowse->setAlternatingRowColors(false);
    oDBBrowse->verticalHeader()->hide();
    oDBBrowse->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
    connect(oDBBrowse, &QAbstractItemView::doubleClicked, this, [this] { DBBrowseDblClick(); });
    oCnfBrowse.Inicializa(oDBBrowse, QStringLiteral("Producciones"));
}

// Dates are compared as DTOC2 text, the form in which ShowDatos stores them, so the answer
// reflects the ewe last shown.
bool TFrmProducciones::esNoSeca(xbase::Date fecha) const { return aNoSecas.contains(DTOC2(fecha)); }

// ---------------------------------------------------------------- showing a ewe

void TFrmProducciones::ShowDatos()
{
    // Totals restart for each ewe; cFile " " is the value MnuGenea and the sheet treat as having
    // no registry data, until leeRegistro below replaces it.
    nPartos = nCrias = 0;
    nLitros = nDias = 0;
    cFile = QStringLiteral(" ");
    aNoSecas.clear();
    // At end of file there is no ewe, and the screen is shown empty.
    cCodigo = oDbfProduc->eof() ? QString() : registro::identProduccion(*oDbfProduc);
    // Summing starts from her first lactation wherever the data set was left on her.
    if (!cCodigo.trimmed().isEmpty() && oDbfProduc->seek(kit::DbfKey(cCodigo))) {
        // A ewe's lactations are consecutive in index order; the loop stops on the first record of
        // another ewe or at end of file, and moveRecord's Next case relies on oDbfProduc being
        // left there.
        for (; !oDbfProduc->eof() && registro::identProduccion(*oDbfProduc) == cCodigo; oDbfProduc->skip()) {
            const xbase::Date parto = oDbfProduc->getDate(QStringLiteral("Fech_Parto"));
            // Only dried-off lactations are totalled: dried ones of 300 and 250 litres and a third
            // still milking give nPartos 2, nLitros 550, and the third date goes to aNoSecas.
            if (ESTASECA(cCodigo, parto, *oDbfRControl)) {
                ++nPartos;
                nCrias += int(oDbfProduc->getNumber(QStringLiteral("N_Crias")));
                nDias += oDbfProduc->getNumber(QStringLiteral("Lac_T_Dias"));
                nLitros += oDbfProduc->getNumber(QStringLiteral("Lact_Real"));
            } else {
                aNoSecas << DTOC2(parto);
            }
        }
    } else {
        // A blank code or one not found shows an empty screen, and the empty cCodigo makes most
        // menu actions do nothing.
        cCodigo.clear();
    }
    // The grid is limited to the shown ewe's lactations.
    oDbfProduc2->setScope(kit::DbfKey(cCodigo.isEmpty() ? QStringLiteral("\x01") : cCodigo));
    // The grid's current row starts on the last lactation in index order.
    oDbfProduc2->goBottom();
    oModel->refresh();

    const registro::DatosRegistro r = registro::leeRegistro(cCodigo, oDbfGenealo, oDbfBajas, oDbfAuxiliar);
    cFile = r.cFile;
    dNace = r.dNace;
    nPuntos = r.nPuntos;
    cBolo = r.cBolo;
    cGenotipo = r.cGenotipo;

    MuestraCabecera(cCodigo, r, *oDbfAnotar, *oDbfMaedi);
    oCrias->setText(NTRIM(nCrias));
    oDias->setText(NTRIM(nDias));
    oLitros->setText(NTRIM(nLitros));
    // Average real litres per dried lactation: 550 over 2 gives 275; with no dried lactation it
    // shows 0 instead of dividing by zero.
    oMedia->setText(NTRIM(nPartos > 0 ? nLitros / nPartos : 0.0));
    // Points are shown only when the ewe is in the registry.
    oPuntos->setText(r.enRegistro() ? NTRIM0(nPuntos) : QString());

    // The kind of genetic value follows the flock: "C" when AppData reports lCarne, otherwise "L".
    oValGen.GetDatos(cCodigo, kit::AppData().lCarne() ? QStringLiteral("C") : QStringLiteral("L"));
    oEstrellas->setText(oValGen.cEstrellas);
    oVg->setText(oValGen.cVg);
    // "I.P." marks a pedigree index rather than a measured value.
    oAnnoVg->setText(oValGen.cAnnoVg + (oValGen.lIP ? QStringLiteral("  I.P.") : QString()));
}

// ---------------------------------------------------------------- moves

bool TFrmProducciones::moveRecord(shell::RecordMove move)
{
    // The result is true when the data set stands on the ewe to show next, and false when no other
    // ewe was found and the data set was put back on the shown one.
    kit::TDbfDataSet& p = *oDbfProduc;
    switch (move) {
    // Last lands on the final lactation of the last ewe; ShowDatos then seeks back to her first
    // one.
    case shell::RecordMove::First: p.seek(kit::DbfKey(QStringLiteral("!")), true); return true;
    case shell::RecordMove::Last: p.goBottom(); return true;
    case shell::RecordMove::Next:
        // The refresh left the data set on the next ewe.
        if (!cCodigo.isEmpty() && !p.eof()) return true;
        // At end of file with a ewe shown there is no next ewe, so the data set returns to her
        // first lactation.
        if (!cCodigo.isEmpty()) {
            p.seek(kit::DbfKey(cCodigo));
            return false;
        }
        // No ewe shown: past the end already; the message, then the last ewe.
        shell::reportEndOfFile(move);
        p.goBottom();
        return true;
    case shell::RecordMove::Previous: {
        if (cCodigo.trimmed().isEmpty()) {
            // No ewe shown: the message, then the first ewe.
            shell::reportEndOfFile(move);
            p.seek(kit::DbfKey(QStringLiteral("!")), true);
            return true;
        }
        p.seek(kit::DbfKey(cCodigo));
        // One record back from her first lactation is the last lactation of the previous ewe,
        // whose first one ShowDatos then seeks.
        p.skip(-1);
        // At the start of the file, past either end or on a record without identity there is no
        // previous ewe, so the data set returns to the shown one.
        if (p.bof() || p.eof() || registro::identProduccion(p).trimmed().isEmpty()) {
            p.seek(kit::DbfKey(cCodigo));
            return false;
        }
        return true;
    }
    }
    return false;
}

void TFrmProducciones::seekAnimal(const QString& code) { SeekOtra(code); }

void TFrmProducciones::SeekOtra(const QString& code)
{
    // The typed code goes through EXPSIGLA and padded before the seek, the same as the launcher's
    // code at the end; a blank result is ignored.
    const QString c = padded(EXPSIGLA(code));
    if (c.trimmed().isEmpty()) return;
    // A failed search restores the position, so oDbfProduc still stands where the shown ewe left
    // it and later moves start from the right place.
    const auto at = oDbfProduc->savePosition();
    if (!oDbfProduc->seek(kit::DbfKey(c))) {
        oDbfProduc->restorePosition(at);
        ERROR(QStringLiteral("La oveja indicada no tiene producción"));
        return;
    }
    ShowDatos();
}

// ---------------------------------------------------------------- jumps

void TFrmProducciones::MnuGenea()
{
    // A blank cFile is what ShowDatos leaves when no registry record was read.
    if (cFile == u" ") {
        ERROR(QStringLiteral("No se encuentran datos genealógicos de la oveja"));
        return;
    }
    MNUGENOVEJAS(cCodigo);
}

void TFrmProducciones::MnuControles()
{
    // Nothing opens without a ewe or with the grid past its records.
    if (cCodigo.isEmpty() || oDbfProduc2->eof()) return;
    // The launcher receives "code|date", the date being the lambing of the grid's current
    // lactation in toText4 form.
    shell::runLauncher(QStringLiteral("MNUPRODCONTROLES"), this,
                       cCodigo.trimmed() + QLatin1Char('|') +
                           QString::fromStdString(oDbfProduc2->getDate(QStringLiteral("Fech_Parto")).toText4()));
}

void TFrmProducciones::DBBrowseDblClick() { MnuControles(); }

void TFrmProducciones::MnuFichaMachos()
{
    // The male card opens over the main form rather than over this screen.
    shell::runLauncher(QStringLiteral("MNUPRODFICHA"), kit::mainForm(), cCodigo.trimmed());
}

void TFrmProducciones::MnuPartos() { shell::runLauncher(QStringLiteral("MNUNACEDITAR"), this, cCodigo.trimmed()); }

void TFrmProducciones::MnuNotasOveja()
{
    if (!cCodigo.isEmpty()) NOTAS(cCodigo, *oDbfAnotar, oNotas);
}

bool TFrmProducciones::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the notes box acts as the Notas menu and is consumed; every other event
    // goes to the base screen.
    if (watched == oNotas && event->type() == QEvent::MouseButtonDblClick) {
        MnuNotas();
        return true;
    }
    return shell::TRecordScreen::eventFilter(watched, event);
}

// ---------------------------------------------------------------- chart

void TFrmProducciones::MnuGrafico()
{
    QStringList titulos;
    std::vector<std::vector<double>> series;
    // One series per lactation, taken from consecutive control records whose Identific equals the
    // padded cCodigo.
    if (!cCodigo.isEmpty()) {
        kit::TDbfDataSet::SavedPosition keep(*oDbfRControl);
        kit::TDbfDataSet& c = *oDbfRControl;
        for (bool at = c.seek(kit::DbfKey(cCodigo)); at && !c.eof() && c.getString(QStringLiteral("Identific")) == cCodigo;
             c.skip()) {
            titulos << DTOC2(c.getDate(QStringLiteral("FParto"))).trimmed();
            // Each series starts at 0 for the lambing point "P", followed by the litres of
            // controls 1 to 6, whose field names come from GETCODCTRLINT.
            std::vector<double> s{0.0};
            for (int n = 1; n <= 6; ++n) s.push_back(c.getNumber(QStringLiteral("Litros") + GETCODCTRLINT(n)));
            series.push_back(std::move(s));
        }
    }
    QStringList rotulos{QStringLiteral("P"), QStringLiteral("1º"), QStringLiteral("2º"), QStringLiteral("3º"),
                        QStringLiteral("4º"), QStringLiteral("5º"), QStringLiteral("6º")};
    // Controls not done in any lactation leave the chart.
    auto lastEmpty = [&] {
        for (const auto& s : series)
            if (s.back() != 0) return false;
        return true;
    };
    // Trailing controls are dropped while they are zero in every lactation: if the 5th and 6th are
    // always zero, two passes leave "P" to "4º"; the "P" column is never dropped.
    while (!series.empty() && rotulos.size() > 1 && lastEmpty()) {
        for (auto& s : series) s.pop_back();
        rotulos.removeLast();
    }
    // With no lactations, or only the "P" column left, there is nothing to draw.
    if (series.empty() || rotulos.size() <= 1) {
        ERROR(QStringLiteral("No existen datos de controles"));
        return;
    }
    GRAFICO(QStringLiteral("Producción oveja ") + cCodigo.trimmed(), titulos, series, rotulos);
}

// ---------------------------------------------------------------- sheet

void TFrmProducciones::MnuPrint()
{
    // The sheet needs a shown ewe.
    if (cCodigo.isEmpty()) return;
    TZtPrn prn;
    SETPRNDEF(prn);
    prn.nMargen = 10;
    QStringList cabecera;
    const QString crotal = SEEKSAYCROTAL(oDbfSanas, cCodigo);
    // The official ear tag and transponder lines are added to the heading only when they exist.
    if (!crotal.isEmpty()) cabecera << QStringLiteral("Crotal Junta:  ") + crotal;
    if (!cBolo.isEmpty()) cabecera << QStringLiteral("Transponder:  ") + SAYBOLO(cBolo);
    ZtPrnSection section;
    section.Run([&] {
        prn.AbrePrint(QStringLiteral("Producciones de la oveja: ") + cCodigo.trimmed(), cabecera);
        prn.SetFontSize(7.5);
        prn.PrintCab();
        // Prints one row: the first leftColumns cells are left aligned, or centred when asked, and
        // the rest right aligned.
        auto fila = [&](const QStringList& texts, int leftColumns, bool centred = false) {
            prn.ColLinea();
            for (int i = 0; i < texts.size(); ++i) {
                if (i < leftColumns) centred ? prn.Center() : prn.Left();
                else prn.Right();
                prn.ColPrint(texts[i]);
            }
        };
        // Fourteen widths, one for each cell of the lactation rows below.
        prn.SetCols({10, 9, 9, 9, 9, 9, 9, 10, 9, 9, 9, 9, 9, 10});
        prn.Bold(true);
        fila({QStringLiteral("Fecha"), QStringLiteral("Núm."), QStringLiteral("Lactac."), QStringLiteral("Real"),
              QStringLiteral("Litros"), QStringLiteral("Grasa"), QStringLiteral("Prot"), QStringLiteral("Lactac."),
              QStringLiteral("Litros"), QStringLiteral("Kilos"), QStringLiteral("Kilos"), QStringLiteral("Kilos"),
              QStringLiteral("Extr."), QStringLiteral("Número")},
             2);
        fila({QStringLiteral("Parto"), QStringLiteral("Crías"), QStringLiteral("Días"), QStringLiteral("Litros"),
              QStringLiteral("Ordeño"), QStringLiteral("%"), QStringLiteral("%"), QStringLiteral("120 D."),
              QStringLiteral("6% Gr."), QStringLiteral("Grasa"), QStringLiteral("Prot."), QStringLiteral("Extr."),
              QStringLiteral("%"), QStringLiteral("Células")},
             2);
        prn.Bold(false);
        prn.ColRaya();
        double produccion = 0;
        // Averages only positive values: fat of 6.5, 0 and 7.1 gives (6.5 + 7.1) / 2 = 6.8, so a
        // lactation without analysis does not pull it down; with none it gives 0.
        struct Media {
            double suma = 0;
            int n = 0;
            void add(double v)
            {
                if (v > 0) suma += v, ++n;
            }
            double valor() const { return n ? suma / n : 0.0; }
        } grasa, prot, extr, celulas;
        kit::TDbfDataSet& p = *oDbfProduc2;
        // The visible records are those in the scope ShowDatos set, this ewe's lactations.
        for (uint32_t recno : p.visibleRecords())
            p.withRecord(recno, [&] {
                auto num = [&](const char* field, int dec) { return NTRIM(p.getNumber(QLatin1String(field)), dec); };
                const xbase::Date parto = p.getDate(QStringLiteral("Fech_Parto"));
                const bool seca = !esNoSeca(parto);
                // A dried-off lactation is marked "  Seca" after its number of young.
                fila({DTOC2(parto).trimmed(), num("N_Crias", 0) + (seca ? QStringLiteral("  Seca") : QString()),
                      num("Lac_T_Dias", 0), num("Lact_Real", 0), num("Produccion", 0), num("Grasa", 2),
                      num("Proteinas", 2), num("Orden_120D", 2), num("Fijo_A6", 0), num("KgGrasa", 2), num("KgProt", 2),
                      num("KgExtrac", 2), num("Extracto", 2), num("Celulas", 0)},
                     2);
                // Only dried-off lactations enter the milking total and the averages, matching the
                // totals of ShowDatos.
                if (!seca) return;
                produccion += p.getNumber(QStringLiteral("Produccion"));
                grasa.add(p.getNumber(QStringLiteral("Grasa")));
                prot.add(p.getNumber(QStringLiteral("Proteinas")));
                extr.add(p.getNumber(QStringLiteral("Extracto")));
                celulas.add(p.getNumber(QStringLiteral("Celulas")));
            });
        prn.ColRaya();
        prn.IncRow(2);

        // With cFile "A" the age prints as 0, which also leaves litres per year at 0.
        const double edad = cFile == u"A" ? 0.0 : registro::edadAnnos(dNace, kit::today());
        // Thirteen widths for the summary rows.
        prn.SetCols({10, 10, 10, 10, 11, 11, 10, 10, 10, 10, 10, 10, 10});
        prn.Bold(true);
        fila({QStringLiteral("Edad"), QString(), QString(), QStringLiteral("Prod."), QStringLiteral("Acum."),
              QStringLiteral("Litros"), QStringLiteral("%"), QStringLiteral("%"), QStringLiteral("%"), QString(),
              QStringLiteral("Lact."), QStringLiteral("Ordeño"), QStringLiteral("Litros")},
             3, true);
        fila({QStringLiteral("Años"), QStringLiteral("Partos"), QStringLiteral("Crías"), QStringLiteral("Días"),
              QStringLiteral("Litros"), QStringLiteral("Ordeño"), QStringLiteral("Grasa"), QStringLiteral("Prot."),
              QStringLiteral("Extr."), QStringLiteral("Células"), QStringLiteral("Media"), QStringLiteral("Medio"),
              QStringLiteral("Año")},
             3, true);
        prn.Bold(false);
        // Real litres per lactation, milking litres per lactation and real litres per year of age:
        // 1200 litres at 4 years gives 300 a year; each is 0 when its divisor or total is not
        // positive.
        const double mediaLact = nPartos > 0 && nLitros > 0 ? nLitros / nPartos : 0.0;
        const double mediaOrdeno = nPartos > 0 ? produccion / nPartos : 0.0;
        const double porAnno = nLitros > 0 && edad > 0 ? nLitros / edad : 0.0;
        // The fat cell is left blank when there is no dried lactation, while the other averages
        // print 0.
        fila({NTRIM(edad, 2), NTRIM(nPartos), NTRIM(nCrias), NTRIM(nDias), NTRIM(nLitros), NTRIM(produccion),
              nPartos > 0 ? NTRIM(grasa.valor(), 2) : QString(), NTRIM(prot.valor(), 2), NTRIM(extr.valor(), 2),
              NTRIM(celulas.valor()), NTRIM(mediaLact), NTRIM(mediaOrdeno), NTRIM(porAnno)},
             3, true);
        prn.ColRaya();

        prn.IncRow(2);
        QString linea;
        // Points only when registry data was read, followed by 20 spaces before the genetic value.
        if (cFile != u" ") linea = QStringLiteral("Puntos: ") + NTRIM(nPuntos) + QString(20, QLatin1Char(' '));
        // The genetic value, or the pedigree index when lIP is set, with its stars and year.
        if (!oValGen.cVg.isEmpty())
            linea += (oValGen.lIP ? QStringLiteral("Indice pedigrí: ") : QStringLiteral("Valor genético: ")) + oValGen.cVg +
                     QString(5, QLatin1Char(' ')) + oValGen.cEstrellas + QString(5, QLatin1Char(' ')) +
                     QStringLiteral("Año:  ") + oValGen.cAnnoVg;
        if (!linea.isEmpty()) prn.PrintLinea(linea);
        prn.ClosePrint();
    });
}

// ---------------------------------------------------------------- launcher

void MNUPRODPRODUCCIONES(const QString& codigo)
{
    bool nuevo = false;
    // The open form or a new one, with nuevo set when it was created here; without a form nothing
    // happens.
    auto* form = registro::abreConsulta<TFrmProducciones>("TFrmProducciones", nullptr, &nuevo);
    if (!form) return;
    const QString code = padded(EXPSIGLA(codigo));
    if (!code.trimmed().isEmpty()) {
        // A ewe without lactations leaves the screen on an empty record.
        if (!form->oDbfProduc->seek(kit::DbfKey(code))) form->oDbfProduc->goBottom(), form->oDbfProduc->skip();
        form->ShowDatos();
    } else if (nuevo) {
        form->MnuInicio();
    }
    // The form is brought to the front in every case.
    registro::alFrente(form);
}
