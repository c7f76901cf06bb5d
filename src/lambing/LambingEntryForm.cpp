/*
 * Records lambings in one of three layouts, which differ in which fields appear and in what order:
 * by provisional number, by mother for one day, and by date. Construction builds the fields for
 * the layout and opens the registers and the farm's tables; FormInitialize then reads the settings
 * that shape the screen, and the field exits check and complete each value as the focus moves.
 * AceptarClick checks everything again, gathers the lamb into LambValues, appends it to the births
 * table, shows it in a five-row grid and resets the fields. dFechaAlta is the lambing date that
 * all checks and writes use. lMulti, nNumCrias and aCamada follow a litter of several lambs across
 * accepts, and done settles a litter left incomplete.
 */
#include "lambing/LambingEntryForm.h"

#include "common/Codigos.h"
#include "kit/Form.h"
#include "common/DbfLookup.h"
#include "common/EditUtil.h"
#include "common/LeeAnimal.h"
#include "common/Pickers.h"
#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/Settings.h"
#include "lambing/FrmNacFechaAlta.h"
#include "lambing/Nacimientos.h"
#include "shell/Aspecto.h"
#include "shell/MakeFiles.h"
#include "shell/Modos.h"
#include "shell/ShellUtils.h"
#include "xbase/error.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace lambing {

namespace {

// The grid shows at most this many lambs: addGridRow drops the oldest beyond it, and CreateForm
// sizes the grid for exactly this many rows.
constexpr int kFilasBrowse = 5;

// The positions are the combo's indices: 3 is kIgpDescalificado and 4 is what abortions take.
// ComentarioExit and IgpChar also use an index as a position in kLetrasIgp, so this list and those
// letters must keep the same order.
const QStringList& igpItems()
{
    static const QStringList items{QStringLiteral("Alta"), QStringLiteral("Salida"), QStringLiteral("Baja no amparada"),
                                   QStringLiteral("Descalificado"), QStringLiteral("No incluido")};
    return items;
}
constexpr int kIgpDescalificado = 3;

} // namespace

// Maps a comment code to its IGP letter, to whether the leaving date is shown and whether it is
// required, and to the reason stored in Motivos. Example: code 2 gives letter 'S', a shown and
// required date, and the reason "VENDIDO I.G.P.".
const ComentarioRule& comentarioRule(int code)
{
    static const ComentarioRule rules[] = {
        {0, false, false, ""},               // any other text
        {'B', false, false, "MUERTO"},       // MUERTO: the leaving date is the lambing date
        {'S', true, true, "VENDIDO I.G.P."}, // VENDIDO I.G.P.
        {'B', true, true, "VENDIDO"},        // VENDIDO
        {'B', true, true, "MUERTO"},         // BAJA
        {0, false, false, ""},               // AMAMANTADORA
        {0, false, false, ""},               // AMAMANTA:
        {'B', true, false, "REPOSICION"},    // REPOSICION
        {'B', true, true, "MUERTO"},         // BAJA SIN 10 KG
        {'B', true, true, "VENDIDO CEBO"},   // VENDIDO CEBO
    };
    // Codes outside 0 to 9 take entry 0, so 12 or -1 give no letter, no date and no reason.
    return rules[code >= 0 && code <= 9 ? code : 0];
}

// The values of one lamb record, taken from the screen before anything is written, so that a
// refused or failed write leaves the fields as they were.
struct LambValues {
    xbase::Date fechaParto;
    QString numProv, sexo, madre, padre, comentario, motivos, estadoIgp, numDef;
    // 0 marks an abortion, which AceptarClick and writeLamb give fixed values.
    int nCrias = 1;
    xbase::Date fechaBaja, fechaDescl, fechaCarne;
    // When empty, writeLamb leaves the Puntos field unwritten.
    std::optional<int> puntos;
};

// The tables open here, so a table that cannot be opened throws out of the constructor into
// launch's catch.
LambingEntryForm::LambingEntryForm(Layout layout, xbase::Date day, QWidget* parent)
    : TForm(parent), dFechaAlta(day), layout_(layout)
{
    CreateForm();
    openTables();
}

// ---------------------------------------------------------------- building the screen

void LambingEntryForm::CreateForm()
{
    // A plain window with a title and a close button only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const bool byDate = layout_ == Layout::ByDate;

    auto edit = [this](const char* name, int width, int length) { return newEdit(this, name, width, length); };
    // Sunken labels that stay hidden until MultiCrias shows them over their edits, holding the
    // litter's values fixed.
    auto copy = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->hide();
        return l;
    };

    oNumProv = edit("oNumProv", 75, 6);
    oSexo = new shell::TComboBox(this);
    oSexo->setObjectName(QStringLiteral("oSexo"));
    oSexo->addItems({QStringLiteral("Hembra"), QStringLiteral("Macho")});
    oSexo->resize(100, 21);
    oMadre = edit("oMadre", 110, 10);
    oBoloMadre = new QLabel(this);
    oBoloMadre->setObjectName(QStringLiteral("oBoloMadre"));
    oPadre = edit("oPadre", 110, 10);
    oNCrias = edit("oNCrias", 20, 1);
    oComentario = edit("oComentario", 180, 20);
    oFechaBaja = edit("oFechaBaja", 60, 10);
    oIgp = new shell::TComboBox(this);
    oIgp->setObjectName(QStringLiteral("oIgp"));
    oIgp->addItems(igpItems());
    // Wide enough for its longest state with the fonts in use.
    oIgp->resize(std::max(130, oIgp->sizeHint().width()), 21);
    oFechaDescl = edit("oFechaDescl", 60, 10);
    oPuntos = edit("oPuntos", 20, 1);
    // The score is one digit: any other key never reaches the field (it would be stored as 0).
    oPuntos->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?")), oPuntos));
    // oFechaParto stays null in the by-mother layout, and oFechaCopia stays null outside the
    // by-date one; every use tests them.
    if (byDate || layout_ == Layout::ByNumber) oFechaParto = edit("oFechaParto", 60, 10);
    // The definitive number exists only on the by-date screen, where a replacement lamb can be
    // given one.
    if (byDate) {
        oNumDef = edit("oNumDef", 110, 10);
        setUpperCase(oNumDef);
    }

    // Rows in the screen's field order; the tab order follows it.
    QList<QWidget*> order;
    int y = 15;
    // Each row puts its caption at x 15 and its field at x 150, adds the field to the tab order
    // and moves y down 26; with y starting at 15, the third row lies at 67.
    auto row = [&](const QString& caption, QWidget* w, QLabel** labelOut = nullptr) {
        auto* l = new QLabel(caption, this);
        l->move(15, y + 3);
        w->move(150, y);
        if (labelOut) *labelOut = l;
        order << w;
        y += 26;
    };
    auto rowFechaParto = [&] { row(QStringLiteral("Fecha de parto:"), oFechaParto); };
    auto rowsMadrePadreTipo = [&] {
        row(QStringLiteral("Número de la madre:"), oMadre);
        oBoloMadre->move(290, oMadre->y() + 3);
        oBoloMadre->resize(150, 17);
        row(QStringLiteral("Número del padre:"), oPadre);
        row(QStringLiteral("Tipo de parto:"), oNCrias);
    };
    auto rowsNumSexo = [&] {
        row(QStringLiteral("Número provisional:"), oNumProv);
        row(QStringLiteral("Sexo Macho/Hembra:"), oSexo);
    };
    QLabel* lblFechaParto = nullptr;
    // ByNumber asks number, date and sex, then mother, father and litter size; ByMother starts
    // with the mother; ByDate starts with the date and then the mother. The rows after the switch
    // are common to all three layouts.
    switch (layout_) {
    case Layout::ByNumber:
        row(QStringLiteral("Número provisional:"), oNumProv);
        row(QStringLiteral("Fecha de parto:"), oFechaParto, &lblFechaParto);
        row(QStringLiteral("Sexo Macho/Hembra:"), oSexo);
        rowsMadrePadreTipo();
        break;
    case Layout::ByMother:
        rowsMadrePadreTipo();
        rowsNumSexo();
        break;
    case Layout::ByDate:
        rowFechaParto();
        rowsMadrePadreTipo();
        rowsNumSexo();
        break;
    }
    row(QStringLiteral("Comentario:"), oComentario);
    row(QStringLiteral("Fecha de baja:"), oFechaBaja, &oLblFechaBaja);
    if (oNumDef) row(QStringLiteral("Número definitivo:"), oNumDef, &oLblNumDef);
    row(QStringLiteral("Situación I.G.P.:"), oIgp);
    // The disqualification date shares the IGP row, to its right, so y is not advanced; it still
    // follows the combo in the tab order.
    oLblFechaDescl = new QLabel(QStringLiteral("Descalificado:"), this);
    oLblFechaDescl->move(oIgp->x() + oIgp->width() + 15, oIgp->y() + 3);
    oFechaDescl->move(oLblFechaDescl->x() + std::max(80, oLblFechaDescl->sizeHint().width() + 6), oIgp->y());
    order.insert(order.indexOf(oIgp) + 1, oFechaDescl);
    row(QStringLiteral("Puntuación madre:"), oPuntos, &oLblPuntos);
    // Named so that FormInitialize can find the label and hide it together with the date.
    if (lblFechaParto) lblFechaParto->setObjectName(QStringLiteral("oLblFechaParto"));

    // Copies in the place of the edits they stand for.
    auto place = [](QLabel* copy, QWidget* over) { copy->setGeometry(over->geometry()); };
    oMadreCopia = copy("oMadreCopia");
    place(oMadreCopia, oMadre);
    oPadreCopia = copy("oPadreCopia");
    place(oPadreCopia, oPadre);
    oNCriasCopia = copy("oNCriasCopia");
    place(oNCriasCopia, oNCrias);
    oPuntosCopia = copy("oPuntosCopia");
    place(oPuntosCopia, oPuntos);
    if (byDate) {
        oFechaCopia = copy("oFechaCopia");
        place(oFechaCopia, oFechaParto);
    }

    // Shown while the comment field has the focus (ComentarioEnter) and hidden on leaving it.
    oPanelComentarios = new QFrame(this);
    oPanelComentarios->setObjectName(QStringLiteral("oPanelComentarios"));
    oPanelComentarios->setFrameShape(QFrame::StyledPanel);
    oPanelComentarios->setGeometry(420, 15, 190, 200);
    SETBEVELCOMENTARIO(oPanelComentarios, oComentario, byDate);
    oPanelComentarios->hide();

    // Six columns, or seven on the by-date screen with the lambing date first; the headers follow
    // the same column order as addGridRow's cells.
    oBrowse = new QTableWidget(0, byDate ? 7 : 6, this);
    oBrowse->setObjectName(QStringLiteral("oBrowse"));
    oBrowse->setHorizontalHeaderLabels(
        layout_ == Layout::ByNumber
            ? QStringList{"Nº prov", "Sexo", "Madre", "Padre", "Tipo", "Comentario"}
            : layout_ == Layout::ByMother
                  ? QStringList{"Nº.Prov", "Sexo", "Madre", "Padre", "Tipo", "Comentario"}
                  : QStringList{"F.Parto", "Nº Prov.", "Sexo", "Madre", "Padre", "Tipo", "Comentario"});
    oBrowse->verticalHeader()->hide();
    oBrowse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrowse->setSelectionMode(QAbstractItemView::NoSelection);
    oBrowse->setFocusPolicy(Qt::NoFocus);
    oBrowse->horizontalHeader()->setStretchLastSection(true);
    // The last lambs all in sight and every column inside the grid, whatever the fonts: rows
    // as high as the text, columns as wide as their header or their widest value.
    const QFontMetrics gridText(oBrowse->font());
    const int rowHeight = gridText.height() + 6;
    oBrowse->verticalHeader()->setMinimumSectionSize(rowHeight);
    oBrowse->verticalHeader()->setDefaultSectionSize(rowHeight);
    oBrowse->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    oBrowse->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One sample per column except the last one, the comment, which stretches to fill the width.
    const QStringList widest = byDate ? QStringList{"00/00/00", "000000", "Hembra", "ABAB000000", "ABAB000000", "0"}
                                      : QStringList{"000000", "Hembra", "ABAB000000", "ABAB000000", "0"};
    const QFontMetrics headerText(oBrowse->horizontalHeader()->font());
    // Room for the header's margin on both sides plus a little slack.
    const int margin = 2 * oBrowse->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    for (int c = 0; c < widest.size(); ++c)
        oBrowse->setColumnWidth(c, std::max(gridText.horizontalAdvance(widest[c]),
                                            headerText.horizontalAdvance(oBrowse->horizontalHeaderItem(c)->text())) +
                                       margin);
    // Header plus exactly kFilasBrowse rows plus the frame. With scroll bars off, a text height of
    // 14 gives rows of 20 and 100 pixels for the five rows.
    const int gridHeight =
        oBrowse->horizontalHeader()->sizeHint().height() + kFilasBrowse * rowHeight + 2 * oBrowse->frameWidth();
    oBrowse->setGeometry(15, y + 5, 595, gridHeight);
    y += gridHeight + 15;

    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(440, y, 80, 25);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(530, y, 80, 25);
    order << oAceptar << oCancelar;
    // The tab order follows the row order built above and ends at the two buttons.
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    resize(625, y + 40);

    connect(oAceptar, &QPushButton::clicked, this, &LambingEntryForm::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &LambingEntryForm::CancelarClick);
    // The disqualification date appears as soon as the state changes, not only when the combo is
    // left.
    connect(oIgp, &QComboBox::currentIndexChanged, this, [this] { IgpExit(); });
    // Keys on these fields go through SexoChar, IgpChar, NCriasChar and PuntosChar, and entering
    // the comment or the mother runs their enter handlers (see eventFilter).
    for (QWidget* w : {static_cast<QWidget*>(oSexo), static_cast<QWidget*>(oIgp), static_cast<QWidget*>(oNCrias),
                       static_cast<QWidget*>(oPuntos), static_cast<QWidget*>(oComentario),
                       static_cast<QWidget*>(oMadre)})
        w->installEventFilter(this);

    if (LLEETOOLBAR()) {
        for (QLineEdit* e : {oFechaParto, oFechaBaja, oFechaDescl})
            if (e) GETFECHA(e);
    } else {
        for (QLineEdit* e : {oFechaParto, oFechaBaja, oFechaDescl})
            if (e) LEEFECHA(e, this);
    }
    installChecks();
}

void LambingEntryForm::openTables()
{
    oDataSource = new kit::TCdxDataSource(this);
    oDbfGenealo = oDataSource->openTable("oDbfGenealo", "genealo.dat", "genealo.ind", true);
    oDbfAuxiliar = oDataSource->openTable("oDbfAuxiliar", "fundacio.dat", "fundacio.ind", true);
    oDbfBajas = oDataSource->openTable("oDbfBajas", "Bajas.dat", "Bajas.ind", true);
    oDbfCub = oDataSource->openTable("oDbfCub", "cubricio.dat", "cubricio.ind", true);
    // proposeFather searches the covering records by mother.
    oDbfCub->setOrder(QStringLiteral("Madre"));
    // This window writes the births table: writeLamb appends to it, and settleIncompleteLitter
    // edits or deletes in it.
    oDbfParto = oDataSource->openTable("oDbfParto", "nacimien.dat", "nacimien.ind", false);
    oDbfOtras = oDataSource->openTable("oDbfOtras", "otras.dat", "otras.ind", true);
    oDbfSanas = oDataSource->openTable("oDbfSanas", "saneadas.dat", "saneadas.Ind", true);
}

void LambingEntryForm::installChecks()
{
    kit::FieldChecks& c = checks();
    const bool byDate = layout_ == Layout::ByDate;
    // Going back to the previous field is not leaving a field.
    auto& num = c.check(oNumProv, [this](QWidget*) { return NumProvExit(); }).skipToward(oCancelar);
    // On the by-mother and by-date screens the litter size comes just before the number, so going
    // back to it does not check the number.
    if (layout_ != Layout::ByNumber) num.skipToward(oNCrias);
    if (oFechaParto) c.check(oFechaParto, [this](QWidget*) { return FechaPartoExit(); }).skipToward(oCancelar);
    auto& madre = c.check(oMadre, [this](QWidget*) { return MadreExit(); }).skipToward(oCancelar);
    // Going back to the field before the mother (the sex on the by-number screen, the date on the
    // by-date one) does not check the mother.
    if (layout_ == Layout::ByNumber) madre.skipToward(oSexo);
    if (byDate) madre.skipToward(oFechaParto);
    c.check(oPadre, [this](QWidget*) { return PadreExit(); }).skipToward(oCancelar);
    c.check(oComentario, [this](QWidget* next) {
        // Always returns true: the comment is completed, never refused. If completing it has just
        // shown the leaving date and the focus was headed for a field after it, the focus goes to
        // the leaving date instead.
        const bool hidden = oFechaBaja->isHidden();
        ComentarioExit();
        // The leaving date the comment has just shown comes before the field the focus was
        // bound for.
        const bool past = next == oIgp || next == oFechaDescl || next == oPuntos || (oNumDef && next == oNumDef);
        if (hidden && !oFechaBaja->isHidden() && past) focusField(oFechaBaja);
        return true;
    }).skipToward(oCancelar);
    // Leaving the sex, the litter size and the dates toward Cancelar is checked too, except on
    // the by-date screen.
    auto& sexo = c.check(oSexo, [this](QWidget*) { return SexoExit(); });
    auto& crias = c.check(oNCrias, [this](QWidget*) { return NCriasExit(); }).skipToward(oMadre);
    auto& baja = c.check(oFechaBaja, [this](QWidget*) { return FechaBajaExit(); }).skipToward(oComentario);
    auto& descl = c.check(oFechaDescl, [this](QWidget*) { return FechaDesclExit(); }).skipToward(oIgp);
    if (byDate) {
        for (auto* f : {&sexo, &crias, &baja, &descl}) f->skipToward(oCancelar);
        c.check(oNumDef, [this](QWidget*) { return NumDefExit(); }).skipToward(oCancelar);
    }
}

void LambingEntryForm::FormInitialize()
{
    // Each switch is on only when its setting is exactly "1".
    lNumProv6Num = LOADCNFPRG(QStringLiteral("NumProv6Num")) == u"1";
    lGetBolo = LOADCNFPRG(QStringLiteral("AltaPartosBolo")) == u"1";
    lPuntos = LOADCNFPRG(QStringLiteral("PuntosAltaPartos")) == u"1";
    lSoloIgp = LOADCNFPRG(QStringLiteral("SoloIgp")) == u"1";
    lErrParteCub = LOADCNFPRG(QStringLiteral("ErrParteCub")) == u"1";
    // The year mode for ANNONUMPROVOK is kept within 0 to 2: a setting of 7 gives 2, and one that
    // is not a number gives 0.
    nModoAnno = std::clamp(LOADCNFPRG(QStringLiteral("NumProv")).toInt(), 0, 2);
    // Only the by-number screen can ask the lambing date; otherwise the day chosen at launch is
    // fixed and shown in the title.
    if (layout_ == Layout::ByNumber) lFechaParto = LOADCNFPRG(QStringLiteral("DiaPartoAltaNum")) == u"1";

    // The field tools find the screen's tables by their member names.
    LEENUMPROV(oNumProv, [this](XLeeToolBar&) { AbortoClick(); }, [this](XLeeToolBar&) { MuertoClick(); });
    LEEANIMALHEMBRABOLO(oMadre);
    LEEANIMALMACHOBOLO(oPadre);
    LEECOMENTARIOPARTO(oComentario, [this](XLeeToolBar&) { ComentarioClick(); });

    oLblPuntos->setVisible(lPuntos);
    oPuntos->setVisible(lPuntos);
    if (!lPuntos) {
        // The score's row goes: what lies below it moves up.
        const int rowStep = 26;
        // The score row is the last one before the grid, so only the grid and the buttons lie
        // below it; they move up by the 26 pixels the row lambda gives each row.
        for (QWidget* w : {static_cast<QWidget*>(oBrowse), static_cast<QWidget*>(oAceptar), static_cast<QWidget*>(oCancelar)})
            w->move(w->x(), w->y() - rowStep);
        resize(width(), height() - rowStep);
    }
    switch (layout_) {
    case Layout::ByNumber:
        oFechaParto->setVisible(lFechaParto);
        findChild<QLabel*>(QStringLiteral("oLblFechaParto"))->setVisible(lFechaParto);
        if (lFechaParto) oFechaParto->setText(DTOC2(dFechaAlta));
        setWindowTitle(lFechaParto ? QStringLiteral("Anotar partos por número provisional")
                                   : QStringLiteral("Anotar partos del día ") + DTOC2(dFechaAlta));
        break;
    case Layout::ByMother: setWindowTitle(QStringLiteral("Anotar partos por madre del día ") + DTOC2(dFechaAlta)); break;
    case Layout::ByDate: setWindowTitle(QStringLiteral("Anotar partos por fecha")); break;
    }
    oBoloMadre->setVisible(lGetBolo);
    Inicializa();
}

// ---------------------------------------------------------------- the entry

void LambingEntryForm::Inicializa(int nCrias, const QString& madre, const QString& padre, const QString& puntos)
{
    // Called with no arguments after a single lamb, and with the litter's size, mother, father and
    // score for the next lamb of a litter. Checks are paused so that setting the fields runs no
    // exits.
    kit::PauseChecks pause(checks());
    // cSiguiente holds the number proposed after the last lamb, from SIGUESERIE in AceptarClick.
    oNumProv->setText(cSiguiente);
    oSexo->setCurrentIndex(0);
    oMadre->setText(madre);
    oPadre->setText(padre);
    oNCrias->setText(QString::number(nCrias));
    oPuntos->setText(puntos);
    oComentario->clear();
    oFechaBaja->clear();
    oFechaDescl->clear();
    if (oNumDef) oNumDef->clear();
    oIgp->setCurrentIndex(0);
    // The dependent fields start hidden again; ComentarioExit and IgpExit show them when the
    // comment and the state call for them.
    for (QWidget* w : {static_cast<QWidget*>(oFechaBaja), static_cast<QWidget*>(oLblFechaBaja),
                       static_cast<QWidget*>(oFechaDescl), static_cast<QWidget*>(oLblFechaDescl)})
        w->hide();
    if (oNumDef) {
        oNumDef->hide();
        oLblNumDef->hide();
    }
    oMadreCopia->setText(madre);
    oPadreCopia->setText(padre);
    oNCriasCopia->setText(QString::number(nCrias));
    oPuntosCopia->setText(puntos);
    // Within a litter the bolus shown for the mother stays.
    if (madre.isEmpty()) oBoloMadre->clear();
    // On the by-date screen the date goes back to the last one taken, dFechaAlta.
    if (layout_ == Layout::ByDate) {
        oFechaParto->setText(DTOC2(dFechaAlta));
        oFechaCopia->setText(DTOC2(dFechaAlta));
    }
}

QString LambingEntryForm::yy() const
{
    // Two digits, zero-padded: a year ending in 5 gives "05".
    return QString::number(dFechaAlta.year() % 100).rightJustified(2, QLatin1Char('0'));
}

bool LambingEntryForm::YaEstaNumProv()
{
    // Finds a lamb already recorded with this provisional number in the same month and two-digit
    // year as dFechaAlta, reports it and returns true. A match on the same date and one on another
    // day of that month get different messages.
    const QString numero = oNumProv->text().trimmed();
    const bool zolta = shell::USOZOLTA();
    // With USOZOLTA on, only records whose mother begins with the same two characters count: those
    // of the association's sigla on the by-number screen, elsewhere those of the mother typed.
    const QString flock = layout_ == Layout::ByNumber ? kit::AppData().cSigla().left(2) : oMadre->text().left(2);
    kit::TDbfDataSet::SavedPosition keep(*oDbfParto);
    oDbfParto->setOrder(QStringLiteral("NumProv"));
    oDbfParto->setScope(kit::DbfKey(padTo(numero, 6)));
    for (oDbfParto->goTop(); !oDbfParto->eof(); oDbfParto->skip()) {
        const xbase::Date fecha = oDbfParto->getDate(QStringLiteral("FechaParto"));
        if (fecha.month() != dFechaAlta.month() || fecha.year() % 100 != dFechaAlta.year() % 100) continue;
        if (zolta && oDbfParto->getString(QStringLiteral("Madre")).left(2) != flock) continue;
        ERROR(fecha == dFechaAlta ? QStringLiteral("Nacimiento ya anotado en la fecha indicada")
                                  : QStringLiteral("Nacimiento ya anotado en el mismo mes y año"));
        return true;
    }
    return false;
}

bool LambingEntryForm::NumProvExit()
{
    if (kit::blank(oNumProv)) {
        ERROR(QStringLiteral("Ha de indicar el número provisional"));
        return false;
    }
    if (YaEstaNumProv()) return false;
    // A number shorter than six characters only warns; it is still taken.
    if (lNumProv6Num && oNumProv->text().trimmed().size() < 6)
        ERROR(QStringLiteral("El número provisional no tiene 6 caracteres"));
    return true;
}

bool LambingEntryForm::FechaPartoExit()
{
    if (!fechaObligada(oFechaParto, QStringLiteral("Ha de indicar la fecha de parto"))) return false;
    // From here on the date typed is dFechaAlta, which the checks, the father's proposal and the
    // write use; the copy label shows it while a litter holds the date.
    dFechaAlta = kit::dateOf(oFechaParto);
    if (oFechaCopia) oFechaCopia->setText(oFechaParto->text());
    return true;
}

bool LambingEntryForm::SexoExit()
{
    if (oSexo->currentIndex() >= 0) return true;
    ERROR(QStringLiteral("Ha de indicar el sexo"));
    return false;
}

void LambingEntryForm::MadreEnter()
{
    // With bolus reading on, an empty mother field starts a reading at once.
    if (lGetBolo && kit::blank(oMadre)) {
        QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
        QApplication::sendEvent(oMadre, &f8);
    }
}

bool LambingEntryForm::MadreExit()
{
    if (kit::blank(oMadre)) {
        oBoloMadre->clear();
        ERROR(QStringLiteral("Ha de indicarse la madre"));
        return false;
    }
    // completaMadre completes the typed code. madreHecha_ keeps the result so that AceptarClick
    // can tell whether the field changed after this exit.
    const QString madre = completaMadre(registrosDe(this), oMadre, true);
    madreHecha_ = oMadre->text();
    // TESTSEXO only warns; the exit goes on whatever it reports.
    TESTSEXO(madre, QStringLiteral("H"), oDbfGenealo, oDbfAuxiliar, oDbfBajas, oDbfOtras);
    if (lGetBolo) oBoloMadre->setText(GETBOLOCROTAL(madre, registrosDe(this)));
    proposeFather(madre);
    return true;
}

void LambingEntryForm::proposeFather(const QString& madre)
{
    // Without a lambing date there is nothing to match the covering records against.
    if (dFechaAlta.empty()) return;
    const lambing::FatherProposal found = lambing::proposeFather(*oDbfCub, madre, dFechaAlta);
    if (!found.padre.isEmpty()) {
        oPadre->setText(found.padre);
        oPadreCopia->setText(oPadre->text());
        return;
    }
    // The coveredElsewhen message always shows; the one for a mother not found in the covering
    // records shows only when lErrParteCub is set.
    if (found.coveredElsewhen)
        ERROR(QStringLiteral("No tiene padre asignado para la fecha de parto"));
    else if (lErrParteCub)
        ERROR(QStringLiteral("No figura la oveja en el parte de cubrición"));
}

bool LambingEntryForm::PadreExit()
{
    // The father is optional; one that is typed is expanded by expandeMacho.
    if (kit::blank(oPadre)) return true;
    expandeMacho(oPadre, oDbfGenealo, oDbfAuxiliar, oDbfBajas, oDbfOtras);
    return true;
}

bool LambingEntryForm::NCriasExit()
{
    // Without a mother, the mother is asked for and the focus is put back on it here, and the exit
    // itself does not refuse.
    if (kit::blank(oMadre)) {
        ERROR(QStringLiteral("Ha de indicarse la madre"));
        focusField(oMadre);
        return true;
    }
    if (!litterSizeGiven(oNCrias)) {
        ERROR(QStringLiteral("Ha de indicar el tipo de parto"));
        return false;
    }
    const int nCrias = oNCrias->text().toInt();
    // A PARTOPREV report sends the focus back to the mother.
    if (PARTOPREV(oMadre->text(), dFechaAlta, nCrias, *oDbfParto, true)) {
        focusField(oMadre);
        return true;
    }
    // A litter size of 0 turns the lamb into an abortion at once.
    if (nCrias == 0) AbortoClick();
    return true;
}

int LambingEntryForm::GetNumComentario(const QString& text) const
{
    // Example: " vendido a feria " is uppercased and trimmed; it equals none of the listed
    // comments, starts with VENDIDO, and gives kVendido.
    const QString t = shell::ESPUPPER(text.trimmed());
    if (t.isEmpty()) return kSinCodigo;
    for (int code = 1; code <= 9; ++code) {
        // The replacement comment is recognised only on the by-date screen, the only one with the
        // definitive number.
        if (code == kReposicion && layout_ != Layout::ByDate) continue;
        if (t == COMENTARIOS(code)) return code;
    }
    // Exact texts are tried before the prefixes, so a text equal to a listed comment keeps its own
    // code even when it starts with VENDIDO or MUERT.
    if (t.startsWith(QStringLiteral("VENDIDO"))) return kVendido;
    if (t.startsWith(QStringLiteral("MUERT"))) return kMuerto;
    return kSinCodigo;
}

int LambingEntryForm::comentarioCode() const { return GetNumComentario(oComentario->text()); }

void LambingEntryForm::ComentarioEnter()
{
    // A number in the death series (one containing an M) with no comment gets "1", which
    // ComentarioExit turns into comment 1's text. The move to the next field waits until the
    // focus-in event is done, and is dropped if the focus has gone elsewhere by then.
    if (oNumProv->text().contains(QLatin1Char('M')) && kit::blank(oComentario)) {
        // A lamb numbered in the death series is recorded dead.
        oComentario->setText(QStringLiteral("1"));
        QTimer::singleShot(0, this, [this] {
            if (oComentario->hasFocus()) focusNextChild();
        });
        return;
    }
    oPanelComentarios->show();
}

bool LambingEntryForm::ComentarioExit()
{
    oPanelComentarios->hide();
    const QString text = oComentario->text().trimmed();
    // A single digit from 1 to 9 picks that comment's text, so "3" becomes COMENTARIOS(3); the
    // replacement digit does so only on the by-date screen.
    if (text.size() == 1 && text[0] >= QLatin1Char('1') && text[0] <= QLatin1Char('9')) {
        const int n = text.toInt();
        if (n != kReposicion || layout_ == Layout::ByDate) oComentario->setText(COMENTARIOS(n));
    }
    const int code = comentarioCode();
    const ComentarioRule& rule = comentarioRule(code);
    // The rule's letter is looked up in kLetrasIgp and its position is chosen in the combo. With
    // no letter, a blank comment under lSoloIgp puts the state back to the first one.
    if (rule.igp) oIgp->setCurrentIndex(int(std::string_view(kLetrasIgp).find(rule.igp)));
    else if (code == kSinCodigo && lSoloIgp && kit::blank(oComentario)) oIgp->setCurrentIndex(0);
    // A death recorded for a number outside the death series gives the lamb the next death-series
    // number.
    if (code == kMuerto && !oNumProv->text().contains(QLatin1Char('M'))) SetMuerto();
    if (code == kAmamanta) {
        // A throwaway edit receives the chosen female, and the comment becomes "AMAMANTA: "
        // followed by her code; a cancelled pick leaves the comment as it was.
        QLineEdit pick;
        if (SELECCIONAHEMBRA(this, &pick, nullptr))
            oComentario->setText(QStringLiteral("AMAMANTA: ") + pick.text().trimmed());
    }
    // The leaving date is shown when the rule asks for it, except for a replacement outside the
    // by-date screen; its label reads as a sale date for kVendido.
    const bool conFecha = rule.fechaBaja && (code != kReposicion || layout_ == Layout::ByDate);
    oLblFechaBaja->setText(code == kVendido ? QStringLiteral("Fecha de venta:") : QStringLiteral("Fecha de baja:"));
    oLblFechaBaja->setVisible(conFecha);
    oFechaBaja->setVisible(conFecha);
    if (oNumDef) {
        oNumDef->setVisible(code == kReposicion);
        oLblNumDef->setVisible(code == kReposicion);
    }
    return true;
}

void LambingEntryForm::ComentarioClick()
{
    // With the comment exactly "AMAMANTA:" the button picks the nursing ewe; otherwise it opens
    // the comment list, where an answer of 0 or less changes nothing.
    if (oComentario->text().trimmed() == u"AMAMANTA:") {
        QLineEdit pick;
        if (SELECCIONAHEMBRA(this, &pick, nullptr))
            oComentario->setText(QStringLiteral("AMAMANTA: ") + pick.text().trimmed());
        oComentario->setFocus();
        return;
    }
    const int n = SELECTCOMENTARIO(this);
    oComentario->setFocus();
    if (n <= 0) return;
    oComentario->setText(COMENTARIOS(n));
    // Choosing kAmamanta keeps the focus in the comment so that the ewe can still be added; any
    // other choice moves on, which runs ComentarioExit.
    if (n != kAmamanta) focusNextChild();
}

bool LambingEntryForm::FechaBajaExit()
{
    // A replacement lamb may stay without one.
    if (kit::blank(oFechaBaja) && !comentarioRule(comentarioCode()).fechaBajaRequired) return true;
    // Past the blank case, the date must be valid and present.
    if (!fechaObligada(oFechaBaja, QStringLiteral("Ha de indicar la fecha de baja"))) return false;
    const xbase::Date baja = kit::dateOf(oFechaBaja);
    // Dates before the lambing or before the disqualification only warn here; AceptarClick refuses
    // them.
    if (baja < dFechaAlta) ERROR(QStringLiteral("La fecha de baja no puede ser anterior al parto"));
    const xbase::Date descl = kit::dateOf(oFechaDescl);
    if (oIgp->currentIndex() == kIgpDescalificado && !descl.empty() && baja < descl)
        ERROR(QStringLiteral("La fecha de baja no puede ser anterior a la descalificación"));
    return true;
}

void LambingEntryForm::IgpExit()
{
    const bool descl = oIgp->currentIndex() == kIgpDescalificado;
    oLblFechaDescl->setVisible(descl);
    oFechaDescl->setVisible(descl);
}

bool LambingEntryForm::FechaDesclExit()
{
    // The field can only be reached while it is shown, that is while the state is disqualified,
    // and then its date is required.
    if (!fechaObligada(oFechaDescl, QStringLiteral("Ha de indicar la fecha de descalificación"))) return false;
    const xbase::Date descl = kit::dateOf(oFechaDescl);
    const xbase::Date baja = kit::dateOf(oFechaBaja);
    // These only warn, as in FechaBajaExit; AceptarClick refuses the same cases.
    if (descl < dFechaAlta) ERROR(QStringLiteral("La fecha de descalificación no puede ser anterior al parto"));
    if (!baja.empty() && descl > baja)
        ERROR(QStringLiteral("La fecha de descalificación no puede ser posterior a la de baja"));
    return true;
}

bool LambingEntryForm::NumDefExit()
{
    if (kit::blank(oNumDef)) return true;
    const QString code = EXPSIGLA(oNumDef->text());
    oNumDef->setText(code);
    // The fifth and sixth characters of the expanded code are compared with the last two
    // characters of the date text; a difference only warns, as a different year of birth.
    if (code.mid(4, 2) != oFechaParto->text().trimmed().right(2))
        ERROR(QStringLiteral("Distinto año de nacimiento en la identificación del animal"));
    return announceDefinitiveNumber(code);
}

bool LambingEntryForm::announceDefinitiveNumber(const QString& code)
{
    // When avisosNumDef reports, the number is taken as it stands; otherwise TESTNUMDEFPREVIO
    // decides.
    if (avisosNumDef(registrosDe(this), code, false)) return true;
    return TESTNUMDEFPREVIO(*oDbfParto, code);
}

// ---------------------------------------------------------------- abortions and deaths

void LambingEntryForm::AbortoClick()
{
    // Ignored within a litter. Sets the next abortion-series number for the date, sex index 1,
    // litter size 0, comment ABORTO and IGP index 4, locks those fields, and keeps lAborto until
    // the lamb is accepted.
    if (lMulti) return;
    kit::PauseChecks pause(checks());
    oNumProv->setText(nextSeriesNumber(*oDbfParto, dFechaAlta, QLatin1Char('A')));
    oSexo->setCurrentIndex(1);
    oNCrias->setText(QStringLiteral("0"));
    oComentario->setText(QStringLiteral("ABORTO"));
    oIgp->setCurrentIndex(4);
    lAborto = true;
    ShowAborto(true);
    focusAfterAbortion();
}

void LambingEntryForm::focusAfterAbortion()
{
    // Goes to the fields still to fill: the date or the mother on the by-number screen; otherwise
    // the lamb is ready for Aceptar.
    if (layout_ != Layout::ByNumber) focusField(oAceptar);
    else focusField(lFechaParto ? oFechaParto : oMadre);
}

void LambingEntryForm::ShowAborto(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(oNumProv), static_cast<QWidget*>(oSexo),
                       static_cast<QWidget*>(oNCrias), static_cast<QWidget*>(oComentario),
                       static_cast<QWidget*>(oIgp), static_cast<QWidget*>(oPuntos)})
        w->setEnabled(!on);
    // While on, both buttons hide; when off, the abortion button comes back only outside a litter.
    showNumberButtons(!on && !lMulti, !on);
}

void LambingEntryForm::showNumberButtons(bool aborto, bool muerte)
{
    // The buttons sit beside the field, outside it: disabling the field leaves them usable.
    XLeeToolBar* lee = oLee(oNumProv);
    // With no toolbar for the field, there is nothing to show or hide.
    if (!lee || !lee->oToolBar) return;
    for (QAction* a : lee->oToolBar->actions()) {
        // The buttons are told apart by their action texts.
        if (a->text() == u"BtnA") a->setVisible(aborto);
        else if (a->text() == u"BtnM") a->setVisible(muerte);
    }
}

void LambingEntryForm::SetMuerto()
{
    kit::PauseChecks pause(checks());
    oNumProv->setText(nextSeriesNumber(*oDbfParto, dFechaAlta, QLatin1Char('M')));
}

void LambingEntryForm::MuertoClick()
{
    // An abortion keeps its abortion-series number.
    if (lAborto) return;
    SetMuerto();
    oNumProv->setFocus();
    // Putting the focus on the number field first makes focusNextChild move on from it.
    focusNextChild();
}

// ---------------------------------------------------------------- keys

bool LambingEntryForm::SexoChar(int key)
{
    // Returns true for the keys it consumes. Space, plus and minus toggle between Hembra (0) and
    // Macho (1), and every choice moves on to the next field.
    switch (key) {
    case Qt::Key_H: oSexo->setCurrentIndex(0); break;
    case Qt::Key_M: oSexo->setCurrentIndex(1); break;
    case Qt::Key_Space:
    case Qt::Key_Plus:
    case Qt::Key_Minus: oSexo->setCurrentIndex(oSexo->currentIndex() == 0 ? 1 : 0); break;
    // Escape closes the window instead of reaching the combo.
    case Qt::Key_Escape: close(); return true;
    default: return false;
    }
    focusNextChild();
    return true;
}

bool LambingEntryForm::NCriasChar(int key)
{
    // One key sets the size and moves on: pressing 3 writes "3".
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        oNCrias->setText(QString::number(key - Qt::Key_0));
        focusNextChild();
        return true;
    }
    // The litter size takes digits only, but on the by-number screen the edit keeps its keys.
    if (layout_ == Layout::ByNumber || key < Qt::Key_Space || key > Qt::Key_AsciiTilde) return false;
    // Printable keys that are not digits are swallowed; keys outside that range, such as Tab or
    // the arrows, pass through.
    return true;
}

bool LambingEntryForm::IgpChar(int key)
{
    // Qt's letter keys run in alphabet order from Key_A, so this gives the uppercase letter, and
    // its position in kLetrasIgp is the combo index; a letter not in it gives -1 and the key
    // passes through.
    const int i = key >= Qt::Key_A && key <= Qt::Key_Z
                      ? int(std::string_view(kLetrasIgp).find(char('A' + (key - Qt::Key_A))))
                      : -1;
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    if (i < 0) return false;
    oIgp->setCurrentIndex(i);
    focusNextChild();
    return true;
}

bool LambingEntryForm::PuntosChar(int key)
{
    if (key < Qt::Key_0 || key > Qt::Key_9) return false;
    oPuntos->setText(QString::number(key - Qt::Key_0));
    focusNextChild();
    return true;
}

bool LambingEntryForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // The focus coming back with the window (a box or lookup closing) is no entering.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        if (watched == oComentario) ComentarioEnter();
        else if (watched == oMadre) MadreEnter();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(event);
    // Shortcuts with Ctrl or Alt always pass through to the field.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const int key = k->key();
    if (watched == oSexo) return SexoChar(key);
    if (watched == oIgp) return IgpChar(key);
    if (watched == oNCrias) return NCriasChar(key);
    if (watched == oPuntos) return PuntosChar(key);
    return false;
}

// ---------------------------------------------------------------- accepting a lamb

void LambingEntryForm::focusField(QWidget* field)
{
    // Paused so that moving the focus runs no exit check of the field being left.
    kit::PauseChecks pause(checks());
    field->setFocus(Qt::OtherFocusReason);
}

void LambingEntryForm::AceptarClick()
{
    auto refuse = [this](const QString& text, QWidget* field) {
        ERROR(text);
        focusField(field);
    };
    // A date typed and left toward Cancelar was never taken: it is taken now, and the mother's
    // exit, which proposes the father for the date, runs again.
    if (oFechaParto && oFechaParto->isVisible() && oFechaParto->isEnabled() && kit::dateOf(oFechaParto) != dFechaAlta) {
        // A date that fails its check keeps the focus there, and nothing is written.
        if (!FechaPartoExit()) return focusField(oFechaParto);
        // Emptying madreHecha_ makes motherYearInterval run MadreExit again, which proposes the
        // father for the new date.
        madreHecha_.clear();
    }
    const bool noMother = kit::blank(oMadre);
    auto numberAndSex = [&] {
        // Each failing step shows its refusal and yields false through the comma operator.
        if (kit::blank(oNumProv)) return refuse(QStringLiteral("Ha de indicar el número provisional"), oNumProv), false;
        // The number proposed after a lamb may never have been left, so never tested.
        if (YaEstaNumProv()) return focusField(oNumProv), false;
        if (oSexo->currentIndex() < 0) return refuse(QStringLiteral("Ha de indicar el sexo"), oSexo), false;
        return true;
    };
    auto motherYearInterval = [&] {
        if (noMother) return refuse(QStringLiteral("Ha de indicarse la madre"), oMadre), false;
        // A mother typed and then gone back from was never completed nor tested.
        if (oMadre->text() != madreHecha_) MadreExit();
        if (!litterSizeGiven(oNCrias)) return refuse(QStringLiteral("Ha de indicar el tipo de parto"), oNCrias), false;
        // Inside a litter the year and previous-lambing checks are skipped: the litter's first
        // lamb passed them, and the litter keeps its values.
        if (lMulti) return true;
        if (!ANNONUMPROVOK(oNumProv->text(), dFechaAlta, nModoAnno)) return focusField(oNumProv), false;
        if (PARTOPREV(oMadre->text(), dFechaAlta, oNCrias->text().toInt(), *oDbfParto, true))
            return focusField(oMadre), false;
        return true;
    };
    // The checks follow the screen's field order: number and sex first on the by-number screen,
    // the mother first elsewhere.
    if (layout_ == Layout::ByNumber ? !(numberAndSex() && motherYearInterval())
                                    : !(motherYearInterval() && numberAndSex()))
        return;

    // The values are gathered first and written only after every check, so a refusal leaves the
    // screen untouched.
    LambValues lamb;
    lamb.fechaParto = dFechaAlta;
    lamb.numProv = oNumProv->text().trimmed().toUpper();
    lamb.sexo = oSexo->currentIndex() == 1 ? QStringLiteral("M") : QStringLiteral("H");
    lamb.madre = oMadre->text().trimmed();
    lamb.padre = oPadre->text().trimmed();
    lamb.nCrias = oNCrias->text().toInt();
    lamb.comentario = oComentario->text().trimmed();
    int igp = oIgp->currentIndex();
    // A death-series number without a comment is recorded dead, with IGP index 2.
    if (lamb.numProv.contains(QLatin1Char('M')) && lamb.comentario.isEmpty()) {
        lamb.comentario = COMENTARIOS(kMuerto);
        igp = 2;
    }
    const int code = GetNumComentario(lamb.comentario);
    const ComentarioRule& rule = comentarioRule(code);
    // A typed leaving date must be valid even when the comment hides its field; a disqualification
    // date is checked only while shown.
    if (!oFechaBaja->text().trimmed().isEmpty() && !EDITFECHA(oFechaBaja))
        return refuse(fechaIncorrecta(oFechaBaja), oFechaBaja);
    if (oFechaDescl->isVisible() && !EDITFECHA(oFechaDescl)) return refuse(fechaIncorrecta(oFechaDescl), oFechaDescl);
    lamb.fechaBaja = kit::dateOf(oFechaBaja);
    if (rule.fechaBajaRequired && lamb.fechaBaja.empty())
        return refuse(QStringLiteral("Ha de indicar la fecha de baja"), oFechaBaja);
    const bool descalificado = igp == kIgpDescalificado;
    if (descalificado) {
        lamb.fechaDescl = kit::dateOf(oFechaDescl);
        if (lamb.fechaDescl.empty())
            return refuse(QStringLiteral("Ha de indicar la fecha de descalificación"), oFechaDescl);
        if (lamb.fechaDescl < dFechaAlta)
            return refuse(QStringLiteral("La fecha de descalificación no puede ser anterior al parto"), oFechaDescl);
    }
    if (!lamb.fechaBaja.empty() && lamb.fechaBaja < dFechaAlta)
        return refuse(QStringLiteral("La fecha de baja no puede ser anterior al parto"), oFechaBaja);
    if (descalificado && !lamb.fechaBaja.empty() && lamb.fechaBaja < lamb.fechaDescl)
        return refuse(QStringLiteral("La fecha de baja no puede ser anterior a la descalificación"), oFechaBaja);

    lamb.motivos = QLatin1String(rule.motivo);
    // A death takes the lambing date as its leaving date, whatever was typed.
    if (code == kMuerto) lamb.fechaBaja = dFechaAlta;
    // A leaving date typed in a field that the comment hides is not the lamb's.
    if (!rule.fechaBaja && code != kMuerto) lamb.fechaBaja = {};
    // The index is clamped to 0 to 4 before its letter is taken from kLetrasIgp.
    lamb.estadoIgp = QString(QLatin1Char(kLetrasIgp[std::clamp(igp, 0, 4)]));
    // The carcass date copies the leaving date, except for the kBajaSin10Kg and kVendidoCebo codes
    // and for comments beginning with MUER.
    if (!lamb.fechaBaja.empty() && code != kBajaSin10Kg && code != kVendidoCebo &&
        !lamb.comentario.toUpper().startsWith(QStringLiteral("MUER")))
        lamb.fechaCarne = lamb.fechaBaja;
    if (lPuntos && !kit::blank(oPuntos)) lamb.puntos = oPuntos->text().toInt();
    if (oNumDef && code == kReposicion) lamb.numDef = oNumDef->text().trimmed();
    // An abortion overrides everything else: both dates become the lambing date, there is no
    // carcass date, the reason is ABORTO, the state is "N" and the score is 0.
    if (lamb.nCrias == 0) {
        lamb.fechaBaja = lamb.fechaDescl = dFechaAlta;
        lamb.fechaCarne = {};
        lamb.motivos = QStringLiteral("ABORTO");
        lamb.estadoIgp = QStringLiteral("N");
        lamb.puntos = 0;
    }

    // A failed write leaves the fields and the litter state unchanged, so the lamb can be accepted
    // again.
    if (!writeLamb(lamb)) return;
    addGridRow(lamb);

    // The litter: the first lamb of more than one opens it, the last one closes it.
    const bool wasAborto = lAborto;
    // Trace for a litter of 3: the first accept sets lMulti and nNumCrias to 3, records the lamb,
    // and the decrement leaves 2. The second records and leaves 1. The third finds nNumCrias at 1,
    // closes the litter, restores the edits and leaves 0.
    if (!lMulti && lamb.nCrias > 1) {
        lMulti = true;
        nNumCrias = lamb.nCrias;
        aCamada.clear();
        MultiCrias(true);
    }
    // The record number read right after writeLamb is kept for settleIncompleteLitter.
    if (lMulti) aCamada.push_back(oDbfParto->recNo());
    if (lMulti && nNumCrias == 1) {
        lMulti = false;
        aCamada.clear();
        MultiCrias(false);
    }
    // A new number is proposed only after an ordinary number; numbers with M or A in their first
    // four characters leave cSiguiente as it was.
    if (wasAborto) {
        lAborto = false;
        ShowAborto(false);
    } else if (!lamb.numProv.left(4).contains(QLatin1Char('M')) && !lamb.numProv.left(4).contains(QLatin1Char('A'))) {
        cSiguiente = SIGUESERIE(lamb.numProv);
    }
    --nNumCrias;
    // The next lamb of a litter keeps the mother, father, size and score; otherwise everything is
    // cleared.
    if (lMulti) Inicializa(lamb.nCrias, lamb.madre, lamb.padre, oPuntos->text());
    else Inicializa();

    // Inside a litter the number comes next; otherwise the focus goes to the first field of the
    // layout.
    QWidget* next = oNumProv;
    if (!lMulti && layout_ == Layout::ByMother) next = oMadre;
    if (!lMulti && layout_ == Layout::ByDate) next = oFechaParto;
    focusField(next);
}

bool LambingEntryForm::writeLamb(const LambValues& lamb)
{
    kit::TDbfDataSet& p = *oDbfParto;
    try {
        // When the append is refused, nothing is written.
        if (!p.append()) {
            ERROR(QStringLiteral("No se ha podido grabar el nacimiento: el fichero está bloqueado por otro usuario"));
            return false;
        }
        p.putDate(QStringLiteral("FechaParto"), lamb.fechaParto);
        p.putString(QStringLiteral("NumProv"), lamb.numProv);
        // An abortion is always written with sex M.
        p.putString(QStringLiteral("Sexo"), lamb.nCrias == 0 ? QStringLiteral("M") : lamb.sexo);
        p.putString(QStringLiteral("Madre"), lamb.madre);
        p.putString(QStringLiteral("Padre"), lamb.padre);
        p.putNumber(QStringLiteral("NCrias"), lamb.nCrias);
        p.putString(QStringLiteral("Comentario"), lamb.comentario);
        p.putDate(QStringLiteral("FechaBaja"), lamb.fechaBaja);
        p.putString(QStringLiteral("Motivos"), lamb.motivos);
        p.putString(QStringLiteral("EstadoIgp"), lamb.estadoIgp);
        p.putDate(QStringLiteral("FechaDescl"), lamb.fechaDescl);
        p.putDate(QStringLiteral("FechaCarne"), lamb.fechaCarne);
        // The score is written only when LambValues holds one.
        if (lamb.puntos) p.putNumber(QStringLiteral("Puntos"), *lamb.puntos);
        p.putString(QStringLiteral("NumDef"), lamb.numDef);
        p.update();
    } catch (const xbase::Error& e) {
        // A pending append is cancelled on a table error, so no half-written record stays in edit
        // state.
        if (p.state() != kit::TDbfDataSet::State::Browse) p.cancel();
        ERROR(QStringLiteral("No se ha podido grabar el nacimiento: ") + common::tableErrorText(e));
        return false;
    }
    return true;
}

void LambingEntryForm::addGridRow(const LambValues& lamb)
{
    // The sixth lamb drops the first row, so the grid keeps the five latest.
    if (oBrowse->rowCount() >= kFilasBrowse) oBrowse->removeRow(0);
    QStringList cells{lamb.numProv, lamb.nCrias == 0 ? QStringLiteral("M") : lamb.sexo, lamb.madre, lamb.padre,
                      QString::number(lamb.nCrias), lamb.comentario};
    // The by-date grid has the date first, matching its headers.
    if (layout_ == Layout::ByDate) cells.prepend(DTOC2(lamb.fechaParto));
    const int row = oBrowse->rowCount();
    oBrowse->insertRow(row);
    for (int c = 0; c < cells.size(); ++c) oBrowse->setItem(row, c, new QTableWidgetItem(cells[c]));
    oBrowse->scrollToBottom();
}

void LambingEntryForm::MultiCrias(bool on)
{
    // Each field is swapped for its copy label while a litter lasts, the score only when it is
    // asked for. Pairs without a copy are left alone; on the by-number screen the date has no copy
    // and is disabled instead, and the abortion button hides for the litter.
    const std::pair<QWidget*, QLabel*> pairs[] = {
        {oMadre, oMadreCopia}, {oPadre, oPadreCopia}, {oNCrias, oNCriasCopia}, {oFechaParto, oFechaCopia},
        {lPuntos ? oPuntos : nullptr, oPuntosCopia}};
    for (const auto& [editor, copy] : pairs) {
        if (!editor || !copy) continue;
        editor->setVisible(!on);
        copy->setVisible(on);
    }
    if (layout_ == Layout::ByNumber && oFechaParto) oFechaParto->setEnabled(!on);
    // No abortion can be entered in the middle of a litter.
    showNumberButtons(!on, true);
}

// ---------------------------------------------------------------- closing

void LambingEntryForm::CancelarClick() { close(); }

// Opens one layout's window. Returns at once when MUESTRAFORM finds the class; otherwise the
// association registers must be present and missing farm tables are created. With askDay, a day is
// asked for first, and an empty answer cancels.
void LambingEntryForm::launch(const QString& className, QWidget* parent, bool askDay,
                              const std::function<LambingEntryForm*(xbase::Date day)>& make)
{
    if (MUESTRAFORM(className)) return;
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"),
                                      QStringLiteral("Bajas.dat"), QStringLiteral("saneadas.dat")}))
        return;
    // The farm's own tables: a folder that never had them gets them empty.
    if (!shell::makeMissingTables({"CUB", "PARTOS", "OTRAS"})) return;
    xbase::Date day = kit::today();
    // The assignment happens only when askDay is set; otherwise the day stays today.
    if (askDay && (day = askLambingDay(parent)).empty()) return;
    LambingEntryForm* form = nullptr;
    try {
        form = make(day);
    } catch (const xbase::Error& e) {
        // A table or index that cannot be opened (damaged, held exclusively elsewhere).
        common::sayTableError(e);
        return;
    }
    // The window deletes itself when closed.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    // The first ewe's bolus can be read at once.
    if (form->layout_ == Layout::ByMother && form->lGetBolo && kit::blank(form->oMadre)) {
        QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
        QApplication::sendEvent(form->oMadre, &f8);
    }
}

// Runs on closing. For a litter with fewer lambs recorded than announced, answering yes deletes
// them, and answering no rewrites their litter size to the count recorded (2 of 3 becomes 2).
// Always returns true.
bool LambingEntryForm::settleIncompleteLitter()
{
    if (!lMulti || aCamada.empty()) return true;
    const bool discard = MSGNOSI(QStringLiteral("El parto múltiple no está completo: se han anotado ") +
                                 QString::number(aCamada.size()) + QStringLiteral(" de ") +
                                 oNCriasCopia->text() + QStringLiteral(" corderos.\n¿Desea eliminar los corderos anotados de este parto?"));
    kit::TDbfDataSet& p = *oDbfParto;
    kit::TDbfDataSet::SavedPosition keep(p);
    bool ok = true;
    // The mother is compared padded to 10 characters, as it is stored.
    const QString madre = padTo(oMadreCopia->text().trimmed(), 10);
    const int nCrias = oNCriasCopia->text().toInt();
    for (uint32_t recno : aCamada) {
        if (!p.goTo(recno)) continue;
        // A lamb deleted meanwhile and its record taken by another lamb is no longer the litter's.
        if (p.isDeleted() || p.getString(QStringLiteral("Madre")) != madre ||
            p.getDate(QStringLiteral("FechaParto")) != dFechaAlta || int(p.getNumber(QStringLiteral("NCrias"))) != nCrias)
            continue;
        // ok collects lock failures so that a single message reports them all.
        if (discard) {
            ok = p.deleteRecord() && ok;
        } else if (p.edit()) {
            p.putNumber(QStringLiteral("NCrias"), double(aCamada.size()));
            p.update();
        } else {
            ok = false;
        }
    }
    if (!ok) ERROR(QStringLiteral("No se ha podido corregir el parto múltiple: hay corderos bloqueados por otro usuario"));
    // The litter ends whichever way the question was answered.
    lMulti = false;
    aCamada.clear();
    return true;
}

void LambingEntryForm::done(int r)
{
    // The litter is settled before the window finishes, whatever result r carries.
    settleIncompleteLitter();
    TForm::done(r);
}

} // namespace lambing
