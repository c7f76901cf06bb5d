/*
 * A rich-text editor for the notes kept under one animal's code, and the notes-server entry that
 * loads it, runs it and stores the result. PS_NOTASSERVER opens the notes files, reads the note
 * for the code, gives the text to SetTexto and runs the editor modally. Afterwards it refreshes
 * the caller's marker label. Inside the editor, each change signal of the text control reaches
 * NotaChange, which recomputes the enabled and checked state of the menus, bars and status from
 * the cursor's formats. Keys pass through eventFilter to NotaKeyDown and FormKeyDown. Closing goes
 * through reject and FormClose, which asks whether to save, stores through storeNote, keeps the
 * options and gives F3 back to the other windows.
 */
#include "register/FrmNP_Notas.h"

#include "common/Dbt.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "common/Rtf.h"
#include "shell/SysInfo.h"
#include "kit/Cp1252.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "register/DatosAnimal.h"
#include "register/FrmNP_Cnf.h"
#include "register/FrmNP_DlgParrafo.h"
#include "register/Notas.h"
#include "shell/Aspecto.h"
#include "shell/Iconos.h"
#include "kit/FileBeside.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QBuffer>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Two notes in one, a blank paragraph between them; a plain note (the farmer's edition) goes in
// as plain text.
std::string juntaNotas(const std::string& theirs, const std::string& mine)
{
    // This is the merge function storeNote hands to grabaNota. Each side is read as RTF, or as
    // plain text when that fails, and the second is appended after two new paragraphs, so one
    // empty paragraph separates the two notes.
    QTextDocument doc, suya;
    const QString a = notas::fromStored(theirs), b = notas::fromStored(mine);
    if (!rtf::read(a, doc)) doc.setPlainText(a);
    if (!rtf::read(b, suya)) suya.setPlainText(b);
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    c.insertBlock();
    c.insertFragment(QTextDocumentFragment(&suya));
    return notas::toStored(rtf::write(doc));
}

// The width "wrap to the ruler" gives the text: an A4 page less its margins.
constexpr double kReglaCm = 16.0;

// A centimetre ruler over the text, marking the width the text wraps to at the ruler.
class Regla : public QWidget {
public:
    explicit Regla(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("oRegla"));
        setFixedHeight(20);
    }

protected:
    // A white band runs from 0 to 16 cm (16 × 37.795 ≈ 605 px), cut at the widget's width. A tick
    // is drawn every 5 mm and a number every full centimetre: at mm = 10 the number "1" is centred
    // near x = 38, and the half-centimetre marks get short lines.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        const int end = qRound(kReglaCm * kNpPxPerCm);
        p.fillRect(QRect(0, 3, qMin(end, width()), height() - 6), Qt::white);
        p.setPen(Qt::black);
        QFont f = font();
        f.setPointSize(7);
        p.setFont(f);
        for (int mm = 0; mm * kNpPxPerCm / 10 < width(); mm += 5) {
            const int x = qRound(mm * kNpPxPerCm / 10);
            if (mm % 10 == 0 && mm > 0) p.drawText(QRect(x - 10, 0, 20, height()), Qt::AlignCenter, QString::number(mm / 10));
            else if (mm > 0) p.drawLine(x, height() / 2 - 2, x, height() / 2 + 2);
        }
    }
};

// These are the captions of the line-spacing drop-down. Position i means 100 + 50·i percent, the
// same mapping interlineadoIndex reads, and its 0..4 result indexes these five texts.
const QStringList& interlineados()
{
    static const QStringList texts{QStringLiteral("1,0"), QStringLiteral("1,5"), QStringLiteral("2,0"),
                                   QStringLiteral("2,5"), QStringLiteral("3.0")};
    return texts;
}

struct Numeracion {
    QTextListFormat::Style style;
    const char* caption;
};
// The order of this table gives both the position of each drop-down item and the style NotaChange
// checks against it.
constexpr Numeracion kNumeraciones[] = {
    {QTextListFormat::ListDecimal, "Números arábicos"},
    {QTextListFormat::ListLowerAlpha, "Listras minúsculas"},
    {QTextListFormat::ListUpperAlpha, "Letras mayúsculas"},
    {QTextListFormat::ListLowerRoman, "Números romanos minúsculas"},
    {QTextListFormat::ListUpperRoman, "Números romanos mayúsculas"},
};

// Only the disc style counts as bullets; any other list style shows as numbering.
bool isBullet(QTextListFormat::Style s) { return s == QTextListFormat::ListDisc; }

const QStringList& exportFilters()
{
    static const QStringList filters{QStringLiteral("Formato de texto enriquecido (*.rtf)"),
                                     QStringLiteral("Documentos HTML (*.htm *.html *.htx)"),
                                     QStringLiteral("Documento Adobe PDF (*.pdf)"),
                                     QStringLiteral("Documento de texto (*.txt)")};
    return filters;
}

// F3 is the editor's own while it is open: the handlers other windows hold are set aside.
QList<QPointer<QShortcut>> takeF3(const QWidget* editor)
{
    // Every top-level window except the editor is walked, and each enabled F3 shortcut is
    // disabled. QPointers are returned so FormClose re-enables only the shortcuts that still
    // exist.
    QList<QPointer<QShortcut>> taken;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == editor) continue;
        for (QShortcut* s : w->findChildren<QShortcut*>())
            if (s->isEnabled() && s->key() == QKeySequence(Qt::Key_F3)) {
                s->setEnabled(false);
                taken << s;
            }
    }
    return taken;
}

// What the options dialog and the stored options act on in the editor.
NP_CnfDatos opcionesDe(TFrmNP_Notas* f)
{
    // The lambdas capture the form pointer, so the result must not be used after the form is gone.
    return {f, f->oToolBar, f->oFormato, f->oRegla, f->oStatus, [f](int ajuste) { f->SetAjuste(ajuste); },
            [f](bool palabras) { f->lSelectWord = palabras; }};
}

} // namespace

// ---------------------------------------------------------------- the server notes

void PS_NOTASSERVER(const QString& code, kit::TDbfDataSet& index, QLabel* marker)
{
    // The editor stands over the main window, but the screen it was opened from comes back on
    // top once it closes.
    const QPointer<QWidget> owner = kit::ZTGETACTIVEFORM();
    // The form is parented to the main window and lives on the stack until this function returns.
    TFrmNP_Notas form(QStringLiteral("Notas de la oveja ") + code, &index, kit::mainForm());
    form.Cargo = code;
    // When the notes files cannot be opened, the editor is never shown.
    if (!form.DbfAnotarOpen()) return;
    // The note as read is kept in oLeida, since storeNote needs it to decide whether anything must
    // be written or freed.
    form.oLeida = notas::leeNota(index, code, form.almacen());
    if (form.oLeida.hay) {
        form.lFound = true;
        form.cTexto = notas::fromStored(form.oLeida.texto);
        // Soft line breaks of the word processor that wrote the note come back as "ì" + LF.
        form.cTexto.remove(QStringLiteral("\u00ec\n"));
        form.SetTexto(form.cTexto);
    }
    kit::execModal(form);
    // Puts back on top the screen that was active before the editor opened, if it still exists.
    kit::raiseOwner(owner);
    if (marker) {
        // The marker shows "Notas" only when the index has a record for the code and its NOTAS
        // field is not the no-key value.
        const bool hasNote = index.seek(notas::identKey(code)) && index.getRaw(QStringLiteral("NOTAS")) != kDbtNoKey;
        marker->setText(hasNote ? QStringLiteral("Notas") : QString());
        marker->repaint();
    }
    form.oDbt->Close();
}

// Registers PS_NOTASSERVER as the handler behind setNotasServer.
void installNotasServer() { setNotasServer(PS_NOTASSERVER); }

// ---------------------------------------------------------------- the editor

TFrmNP_Notas::TFrmNP_Notas(const QString& caption, kit::TDbfDataSet* index, QWidget* parent)
    : TForm(parent), cInitSave(QDir::currentPath()), oIndex(index)
{
    // The export folder starts at the process's current directory.
    CreateForm();
    setWindowTitle(caption);
}

TFrmNP_Notas::~TFrmNP_Notas() = default;

void TFrmNP_Notas::CreateForm()
{
    setObjectName(QStringLiteral("TFrmNP_Notas"));
    setWindowIcon(shell::velmorIcon(QStringLiteral("Velmor")));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
    resize(784, 461);
    setMinimumSize(570, 400);
    setSizeGripEnabled(true);

    QVBoxLayout* layout = shell::menuLayout(this, oMenu);
    oNota = new QTextEdit(this);
    oNota->setObjectName(QStringLiteral("oNota"));
    oNota->setFont(QFont(QStringLiteral("Arial"), 12));
    oNota->setContextMenuPolicy(Qt::CustomContextMenu);
    // Both filters are needed: key events arrive at the text control, and mouse releases arrive at
    // its viewport, which is what wholeWords uses.
    oNota->installEventFilter(this);
    oNota->viewport()->installEventFilter(this);
    // Notes without tab stops of their own tab every 1.25 cm.
    QTextOption o = oNota->document()->defaultTextOption();
    // 1.25 × 37.8 ≈ 47.2 px per tab.
    o.setTabStopDistance(1.25 * kNpPxPerCm);
    oNota->document()->setDefaultTextOption(o);

    // SetToolBar has to run first, because it creates oToolBar and oFormato, which are added to
    // the layout next.
    SetToolBar();
    layout->addWidget(oToolBar);
    layout->addWidget(oFormato);
    oRegla = new Regla(this);
    layout->addWidget(oRegla);
    layout->addWidget(oNota, 1);

    oStatus = new QStatusBar(this);
    oStatus->setObjectName(QStringLiteral("oStatus"));
    oStaPos = new QLabel(oStatus);
    oStaPos->setObjectName(QStringLiteral("oStaPos"));
    oStaMay = new QLabel(oStatus);
    oStaMay->setObjectName(QStringLiteral("oStaMay"));
    oStaMay->setMinimumWidth(40);
    oStaMod = new QLabel(oStatus);
    oStaMod->setObjectName(QStringLiteral("oStaMod"));
    oStaMod->setMinimumWidth(80);
    oStatus->addWidget(oStaPos, 1);
    oStatus->addPermanentWidget(oStaMay);
    oStatus->addPermanentWidget(oStaMod);
    layout->addWidget(oStatus);

    // Every signal that can change what the bars show feeds NotaChange. Because some fire while
    // the form is still being built, NotaChange returns until oStaMod exists.
    connect(oNota, &QTextEdit::textChanged, this, &TFrmNP_Notas::NotaChange);
    connect(oNota, &QTextEdit::cursorPositionChanged, this, &TFrmNP_Notas::NotaChange);
    connect(oNota, &QTextEdit::selectionChanged, this, &TFrmNP_Notas::NotaChange);
    connect(oNota, &QTextEdit::currentCharFormatChanged, this, &TFrmNP_Notas::NotaChange);
    connect(oNota, &QTextEdit::undoAvailable, this, &TFrmNP_Notas::NotaChange);
    connect(oNota, &QTextEdit::redoAvailable, this, &TFrmNP_Notas::NotaChange);
    connect(oNota->document(), &QTextDocument::modificationChanged, this, &TFrmNP_Notas::NotaChange);
    connect(oNota, &QTextEdit::customContextMenuRequested, this, &TFrmNP_Notas::NotaContextMenu);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TFrmNP_Notas::NotaChange);

    // The window-wide F3 repeats the last search. Other windows' F3 shortcuts are switched off so
    // they do not compete with it.
    f3_ = new QShortcut(QKeySequence(Qt::Key_F3), this);
    f3_->setContext(Qt::WindowShortcut);
    connect(f3_, &QShortcut::activated, this, &TFrmNP_Notas::FindNext);
    oOldKeyF3 = takeF3(this);
    // The stored options are applied only after the bars, ruler and status exist, since they show
    // or hide those widgets and set the wrap.
    NP_GETCNF(opcionesDe(this));
    NotaChange();
}

void TFrmNP_Notas::SetToolBar()
{
    // Creates a named action owned by the form, whose slot may be a member pointer or a lambda.
    // Menu entries and bar buttons are separate actions, which is why NotaChange enables both.
    auto action = [this](const char* name, const QString& caption, auto slot) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* archivo = oMenu->addMenu(QStringLiteral("Archivo"));
    oMnuGuardar = action("oMnuGuardar", QStringLiteral("Guardar\tCtrl-G"), &TFrmNP_Notas::MnuGrabar);
    oMnuExportar = action("oMnuExportar", QStringLiteral("Exportar como..."), &TFrmNP_Notas::SaveAs);
    oMnuImprimir = action("oMnuImprimir", QStringLiteral("Imprimir\tCtrl-P"), &TFrmNP_Notas::Imprimir);
    oMnuOpciones = action("oMnuOpciones", QStringLiteral("Opciones..."), [this] { MNUNP_CNF(opcionesDe(this)); });
    oMnuSalir = action("oMnuSalir", QStringLiteral("Salir\tEsc"), &TFrmNP_Notas::reject);
    archivo->addActions({oMnuGuardar, oMnuExportar, oMnuImprimir});
    archivo->addSeparator();
    archivo->addAction(oMnuOpciones);
    archivo->addSeparator();
    archivo->addAction(oMnuSalir);

    QMenu* editar = oMenu->addMenu(QStringLiteral("Editar"));
    oMnuDeshacer = action("oMnuDeshacer", QStringLiteral("Deshacer\tCtrl-Z"), [this] { oNota->undo(); });
    oMnuRehacer = action("oMnuRehacer", QStringLiteral("Rehacer\tCtrl-Y"), [this] { oNota->redo(); });
    oMnuCortar = action("oMnuCortar", QStringLiteral("Cortar\tCtrl-X"), [this] { oNota->cut(); });
    oMnuCopiar = action("oMnuCopiar", QStringLiteral("Copiar\tCtrl-C"), [this] { oNota->copy(); });
    oMnuPegar = action("oMnuPegar", QStringLiteral("Pegar\tCtrl-V"), &TFrmNP_Notas::TxtPaste);
    oMnuBorrar = action("oMnuBorrar", QStringLiteral("Borrar\tSupr"), [this] { oNota->textCursor().removeSelectedText(); });
    oMnuSelTodo = action("oMnuSelTodo", QStringLiteral("Seleccionar todo\tCtrl-E"), [this] { oNota->selectAll(); });
    oMnuBuscar = action("oMnuBuscar", QStringLiteral("Buscar...\tCtrl-B"), [this] { openTextFind(oNota, false, &search_); });
    oMnuReemplazar = action("oMnuReemplazar", QStringLiteral("Reemplazar...\tCtrl-L"),
                            [this] { openTextFind(oNota, true, &search_); });
    editar->addActions({oMnuDeshacer, oMnuRehacer});
    editar->addSeparator();
    editar->addActions({oMnuCortar, oMnuCopiar, oMnuPegar, oMnuBorrar});
    editar->addSeparator();
    editar->addActions({oMnuSelTodo, oMnuBuscar, oMnuReemplazar});

    QMenu* formato = oMenu->addMenu(QStringLiteral("Formato"));
    oMnuFuente = action("oMnuFuente", QStringLiteral("Fuente\tF8"), &TFrmNP_Notas::MnuFuente);
    oMnuParrafo = action("oMnuParrafo", QStringLiteral("Párrafo\tF9"), &TFrmNP_Notas::DlgParrafo);
    oMnuNumeracion = action("oMnuNumeracion", QStringLiteral("Numeración"),
                            [this] { SetNumeracion(QTextListFormat::ListDecimal); });
    oMnuVinetas = action("oMnuVinetas", QStringLiteral("Viñetas"), [this] { SetNumeracion(QTextListFormat::ListDisc); });
    oMnuColor = action("oMnuColor", QStringLiteral("Color del texto"), [this] { MnuColor(false); });
    oMnuResaltado = action("oMnuResaltado", QStringLiteral("Color texto resaltado"), [this] { MnuColor(true); });
    oMnuNumeracion->setCheckable(true);
    oMnuVinetas->setCheckable(true);
    formato->addActions({oMnuFuente, oMnuParrafo});
    formato->addSeparator();
    formato->addActions({oMnuNumeracion, oMnuVinetas});
    formato->addSeparator();
    formato->addActions({oMnuColor, oMnuResaltado});

    // Tool bar.
    oToolBar = shell::newToolBar(this);
    // Toolbar buttons take a standard style icon and use their caption as tooltip.
    auto button = [&](QToolBar* bar, const char* name, const QString& tip, QStyle::StandardPixmap picture, auto slot) {
        QAction* a = action(name, tip, slot);
        a->setToolTip(tip);
        a->setIcon(style()->standardIcon(picture));
        bar->addAction(a);
        return a;
    };
    oBtnGuardar = button(oToolBar, "oBtnGuardar", QStringLiteral("Guardar"), QStyle::SP_DialogSaveButton,
                         &TFrmNP_Notas::MnuGrabar);
    oToolBar->addSeparator();
    oBtnCortar = button(oToolBar, "oBtnCortar", QStringLiteral("Cortar"), QStyle::SP_DialogDiscardButton,
                        [this] { oNota->cut(); });
    oBtnCopiar = button(oToolBar, "oBtnCopiar", QStringLiteral("Copiar"), QStyle::SP_FileDialogDetailedView,
                        [this] { oNota->copy(); });
    oBtnPegar = button(oToolBar, "oBtnPegar", QStringLiteral("Pegar"), QStyle::SP_DialogApplyButton,
                       &TFrmNP_Notas::TxtPaste);
    oToolBar->addSeparator();
    oBtnDeshacer = button(oToolBar, "oBtnDeshacer", QStringLiteral("Deshacer"), QStyle::SP_ArrowBack,
                          [this] { oNota->undo(); });
    oBtnRehacer = button(oToolBar, "oBtnRehacer", QStringLiteral("Rehacer"), QStyle::SP_ArrowForward,
                         [this] { oNota->redo(); });
    oToolBar->addSeparator();
    oBtnBuscar = button(oToolBar, "oBtnBuscar", QStringLiteral("Buscar"), QStyle::SP_FileDialogContentsView,
                        [this] { openTextFind(oNota, false, &search_); });
    oBtnReemplazar = button(oToolBar, "oBtnReemplazar", QStringLiteral("Reemplazar"), QStyle::SP_BrowserReload,
                            [this] { openTextFind(oNota, true, &search_); });
    oBtnImprimir = button(oToolBar, "oBtnImprimir", QStringLiteral("Imprimir"), QStyle::SP_FileIcon,
                          &TFrmNP_Notas::Imprimir);
    oToolBar->addSeparator();
    oBtnSalir = button(oToolBar, "oBtnSalir", QStringLiteral("Sailir"), QStyle::SP_DialogCloseButton,
                       &TFrmNP_Notas::reject);

    // Format bar.
    oFormato = shell::newToolBar(this);
    oFormato->setObjectName(QStringLiteral("oFormato"));
    oFuente = new QFontComboBox(oFormato);
    oFuente->setObjectName(QStringLiteral("oFuente"));
    oFuente->setToolTip(QStringLiteral("Fuente"));
    oFuente->setFontFilters(QFontComboBox::ScalableFonts | QFontComboBox::NonScalableFonts);
    oFuente->setMaxVisibleItems(17);
    oFormato->addWidget(oFuente);
    connect(oFuente, &QFontComboBox::textActivated, this, &TFrmNP_Notas::ChangeFontName);
    oTamano = new QComboBox(oFormato);
    oTamano->setObjectName(QStringLiteral("oTamano"));
    oTamano->setToolTip(QStringLiteral("Tamaño"));
    oTamano->setEditable(true);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) oTamano->addItem(QString::number(size));
    oFormato->addWidget(oTamano);
    connect(oTamano, &QComboBox::textActivated, this, &TFrmNP_Notas::ChangeFontSize);
    oFormato->addSeparator();

    // Checkable buttons, whose checked state NotaChange sets from the cursor's format.
    auto toggle = [&](const char* name, const QString& glyph, const QString& tip, auto slot) {
        QAction* a = action(name, glyph, slot);
        a->setToolTip(tip);
        a->setCheckable(true);
        oFormato->addAction(a);
        return a;
    };
    oBtnNegrita = toggle("oBtnNegrita", QStringLiteral("N"), QStringLiteral("Negrita"), &TFrmNP_Notas::ToggleNegrita);
    oBtnCursiva = toggle("oBtnCursiva", QStringLiteral("K"), QStringLiteral("Crusiva"), &TFrmNP_Notas::ToggleCursiva);
    oBtnSubrayado = toggle("oBtnSubrayado", QStringLiteral("S"), QStringLiteral("Surbrayado"), &TFrmNP_Notas::ToggleSubrayado);
    oBtnTachado = toggle("oBtnTachado", QStringLiteral("abc"), QStringLiteral("Tachado"), &TFrmNP_Notas::ToggleTachado);
    oBtnSuperindice = toggle("oBtnSuperindice", QStringLiteral("x²"), QStringLiteral("Superindice"),
                             &TFrmNP_Notas::ToggleSuperindice);
    // Each glyph is drawn in the style it toggles: bold N, italic K, underlined S, struck-out abc.
    QFont glyphs = font();
    glyphs.setBold(true);
    oFormato->widgetForAction(oBtnNegrita)->setFont(glyphs);
    glyphs.setBold(false);
    glyphs.setItalic(true);
    oFormato->widgetForAction(oBtnCursiva)->setFont(glyphs);
    glyphs.setItalic(false);
    glyphs.setUnderline(true);
    oFormato->widgetForAction(oBtnSubrayado)->setFont(glyphs);
    glyphs.setUnderline(false);
    glyphs.setStrikeOut(true);
    oFormato->widgetForAction(oBtnTachado)->setFont(glyphs);
    oFormato->addSeparator();
    oBtnColor = action("oBtnColor", QStringLiteral("A"), [this] { MnuColor(false); });
    oBtnColor->setToolTip(QStringLiteral("Color del texto"));
    oBtnResaltado = action("oBtnResaltado", QStringLiteral("ab"), [this] { MnuColor(true); });
    oBtnResaltado->setToolTip(QStringLiteral("Color del texto resaltado"));
    oFormato->addActions({oBtnColor, oBtnResaltado});
    oFormato->addSeparator();
    oBtnIzquierda = toggle("oBtnIzquierda", QStringLiteral("\u2261<"), QStringLiteral("Alinear a la izquierda"),
                           [this] { SetAlineacion(Qt::AlignLeft); });
    oBtnCentro = toggle("oBtnCentro", QStringLiteral("\u2261"), QStringLiteral("Alinear al centro"),
                        [this] { SetAlineacion(Qt::AlignHCenter); });
    oBtnDerecha = toggle("oBtnDerecha", QStringLiteral(">\u2261"), QStringLiteral("Alinear a la derecha"),
                         [this] { SetAlineacion(Qt::AlignRight); });
    oBtnJustificar = toggle("oBtnJustificar", QStringLiteral("\u2630"), QStringLiteral("Justificar"),
                            [this] { SetAlineacion(Qt::AlignJustify); });
    oFormato->addSeparator();
    oBtnParrafo = action("oBtnParrafo", QStringLiteral("\u00b6"), &TFrmNP_Notas::DlgParrafo);
    oBtnParrafo->setToolTip(QStringLiteral("Párrafo"));
    oFormato->addAction(oBtnParrafo);

    // Each menu item is checkable and calls pick with its position. The main action finds its own
    // button by object name and opens the menu below it.
    auto dropDown = [&](const char* name, const QString& glyph, const QString& tip, QList<QAction*>& items,
                        const QStringList& captions, auto pick) {
        auto* menu = new QMenu(this);
        for (int i = 0; i < captions.size(); ++i) {
            QAction* item = menu->addAction(captions[i]);
            item->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i + 1));
            item->setCheckable(true);
            connect(item, &QAction::triggered, this, [pick, i] { pick(i); });
            items << item;
        }
        QAction* a = action(name, glyph, [this, menu, name] {
            if (auto* b = qobject_cast<QToolButton*>(oFormato->widgetForAction(findChild<QAction*>(QLatin1String(name)))))
                menu->exec(b->mapToGlobal(QPoint(0, b->height())));
        });
        a->setToolTip(tip);
        a->setMenu(menu);
        oFormato->addAction(a);
        // With InstantPopup, a click on the button opens the menu directly.
        if (auto* b = qobject_cast<QToolButton*>(oFormato->widgetForAction(a))) b->setPopupMode(QToolButton::InstantPopup);
        return a;
    };
    // Item i sets 100 + 50·i percent, e.g. "2,0" is 200 %.
    oBtnInterlineado = dropDown("oBtnInterlineado", QStringLiteral("\u2195"), QStringLiteral("Interlineado"), aInterlineado,
                                interlineados(), [this](int i) { SetInterlineado(100 + 50 * i); });
    QStringList numeraciones;
    for (const auto& n : kNumeraciones) numeraciones << QString::fromUtf8(n.caption);
    oBtnNumeracion = dropDown("oBtnNumeracion", QStringLiteral("1."), QStringLiteral("Numeración"), aNumeracion,
                              numeraciones, [this](int i) { SetNumeracion(kNumeraciones[i].style); });
    oBtnVineta = toggle("oBtnVineta", QStringLiteral("\u2022"), QStringLiteral("Viñeta"),
                        [this] { SetNumeracion(QTextListFormat::ListDisc); });
}

void TFrmNP_Notas::FormInitialize() { oNota->setFocus(); }

// Text that is not RTF goes in as plain text with undo off, so the loading itself cannot be
// undone. The cursor then goes to the start and the document is marked unmodified.
void TFrmNP_Notas::SetTexto(const QString& text)
{
    QTextDocument* doc = oNota->document();
    if (!rtf::read(text, *doc)) {
        // A note of the farmer's edition, kept as plain text.
        const bool undo = doc->isUndoRedoEnabled();
        doc->setUndoRedoEnabled(false);
        oNota->setPlainText(text);
        doc->setUndoRedoEnabled(undo);
    }
    oNota->moveCursor(QTextCursor::Start);
    doc->setModified(false);
    NotaChange();
}

QString TFrmNP_Notas::GetTexto() const
{
    // Text that is only whitespace gives an empty string, which storeNote treats as no note.
    if (oNota->document()->toPlainText().trimmed().isEmpty()) return {};
    return rtf::write(*oNota->document());
}

bool TFrmNP_Notas::DbfAnotarOpen()
{
    oDbt = TDbt::Abre(QStringLiteral("Notas.dat"), QStringLiteral("Notas.ind"));
    if (oDbt->lError) {
        ERROR(QStringLiteral("No se puede abrir el fichero de notas ") + oDbt->cFile);
        return false;
    }
    return true;
}

// Nothing is written to the file here. The text is kept in cTexto and flagged with lHayCambio, and
// is stored in FormClose. Reloading it clears the modified state, which disables Guardar.
void TFrmNP_Notas::MnuGrabar()
{
    cTexto = GetTexto();
    lHayCambio = true;
    SetTexto(cTexto);
}

void TFrmNP_Notas::reject()
{
    // leaving_ stops a second close once one has gone through; when FormClose refuses, the editor
    // stays open.
    if (leaving_ || !FormClose()) return;
    leaving_ = true;
    done(kit::IdCancel);
}

bool TFrmNP_Notas::FormClose()
{
    // Yes takes the current text. No drops the edits, but a text kept earlier by Guardar is still
    // stored. Any other answer keeps the editor open.
    if (oNota->document()->isModified()) {
        switch (MSGSINOCANCELAR(QStringLiteral("¿Desea guardar los cambios realizados en el texto?"))) {
        case kit::IdOk:
            cTexto = GetTexto();
            lHayCambio = true;
            break;
        case kit::IdNo: break;
        default: return false;
        }
    }
    if (lHayCambio) storeNote();
    NP_SETCNF(opcionesDe(this));
    for (const QPointer<QShortcut>& s : oOldKeyF3)
        if (s) s->setEnabled(true);
    oOldKeyF3.clear();
    return true;
}

notas::TextosDeNotas TFrmNP_Notas::almacen()
{
    // The read and write of the note text, taken from the open notes file.
    return {[this](const std::string& key) { return oDbt->Lee(key); },
            [this](const std::string& key, const std::string& text, bool* ok) { return oDbt->Graba(key, text, ok); }};
}

void TFrmNP_Notas::storeNote()
{
    // Without an index or an open notes file nothing is stored.
    if (!oIndex || !oDbt || oDbt->lError) return;
    const std::string text = notas::toStored(cTexto);
    // Nothing to free and nothing to keep: no record is taken and no lock is asked for.
    if (!oLeida.hay && text.empty()) return;
    notas::grabaNota(*oIndex, Cargo.toString(), oLeida, text, almacen(), juntaNotas);
}

bool TFrmNP_Notas::eventFilter(QObject* watched, QEvent* e)
{
    // Key presses go to NotaKeyDown first, and a handled key never reaches the text control.
    if (watched == oNota) {
        if (e->type() == QEvent::KeyPress && NotaKeyDown(static_cast<QKeyEvent*>(e))) return true;
        // The editor's keys win over the text control's own bindings (Ctrl-K deletes a line there).
        if (e->type() == QEvent::ShortcutOverride) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Accepting the override for Ctrl+A to Ctrl+Z stops window shortcuts from taking those
            // keys, so they arrive as key presses at the filter above.
            if (k->modifiers() & Qt::ControlModifier && k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z) {
                e->accept();
                return true;
            }
        }
    } else if (watched == oNota->viewport() && e->type() == QEvent::MouseButtonRelease && lSelectWord) {
        // Runs after the mouse has set the selection; the event still goes on to the base filter.
        wholeWords();
    }
    return TForm::eventFilter(watched, e);
}

void TFrmNP_Notas::wholeWords()
{
    QTextCursor c = oNota->textCursor();
    // Only a selection that spans a space is widened.
    if (!c.hasSelection() || !c.selectedText().contains(QLatin1Char(' '))) return;
    // A selection over several words takes them whole, keeping its direction.
    const bool forward = c.position() > c.anchor();
    QTextCursor start(oNota->document()), end(oNota->document());
    start.setPosition(c.selectionStart());
    start.movePosition(QTextCursor::StartOfWord);
    end.setPosition(c.selectionEnd());
    end.movePosition(QTextCursor::EndOfWord);
    c.setPosition(forward ? start.position() : end.position());
    c.setPosition(forward ? end.position() : start.position(), QTextCursor::KeepAnchor);
    oNota->setTextCursor(c);
}

void TFrmNP_Notas::keyPressEvent(QKeyEvent* e)
{
    // Handles keys that reach the form outside the text control.
    if (!FormKeyDown(e)) TForm::keyPressEvent(e);
}

bool TFrmNP_Notas::NotaKeyDown(QKeyEvent* e)
{
    // The flag is flipped and the key is still passed on.
    if (e->key() == Qt::Key_CapsLock) {
        lMayusculas = !lMayusculas;
        updateStatus();
        return false;
    }
    // The state of Caps Lock shows in what it types.
    const QString t = e->text();
    // The Caps Lock state is inferred from a letter that has case: an upper-case letter typed
    // without Shift, or a lower-case one with Shift, means Caps Lock is on. For example, 'A'
    // without Shift sets it.
    if (t.size() == 1 && t[0].isLetter() && t[0].toUpper() != t[0].toLower() && !(e->modifiers() & Qt::ControlModifier)) {
        const bool shift = e->modifiers() & Qt::ShiftModifier;
        lMayusculas = t[0].isUpper() != shift;
        updateStatus();
    }
    return FormKeyDown(e);
}

bool TFrmNP_Notas::FormKeyDown(QKeyEvent* e)
{
    // Other modifiers, such as Meta or keypad, are ignored.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    // Unmodified keys are taken only for closing, help and font; every other key goes on to the
    // text control.
    if (mods == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_Escape:
        case Qt::Key_F9: reject(); return true;
        case Qt::Key_F1: MnuAyuda(); return true;
        case Qt::Key_F8: MnuFuente(); return true;
        default: return false;
        }
    }
    // Only Ctrl alone is taken; Ctrl+Shift and Ctrl+Alt keys go to the text control.
    if (mods != Qt::ControlModifier) return false;
    switch (e->key()) {
    case Qt::Key_B: oMnuBuscar->trigger(); break;
    case Qt::Key_C: oNota->copy(); break;
    case Qt::Key_D: SetAlineacion(Qt::AlignRight); break;
    case Qt::Key_E: oNota->selectAll(); break;
    case Qt::Key_G:
        // Saving and printing follow their menu state: saving only when the text is modified,
        // printing only when there is text.
        if (oMnuGuardar->isEnabled()) MnuGrabar();
        break;
    case Qt::Key_J: SetAlineacion(Qt::AlignJustify); break;
    case Qt::Key_K: ToggleCursiva(); break;
    case Qt::Key_L: oMnuReemplazar->trigger(); break;
    case Qt::Key_M: SetAlineacion(Qt::AlignHCenter); break;
    case Qt::Key_N: ToggleNegrita(); break;
    case Qt::Key_P:
        if (oMnuImprimir->isEnabled()) Imprimir();
        break;
    case Qt::Key_Q: SetAlineacion(Qt::AlignLeft); break;
    case Qt::Key_R: oMnuReemplazar->trigger(); break;
    case Qt::Key_S: ToggleSubrayado(); break;
    case Qt::Key_T: ToggleTachado(); break;
    case Qt::Key_V: TxtPaste(); break;
    case Qt::Key_X: oNota->cut(); break;
    case Qt::Key_Y: oNota->redo(); break;
    case Qt::Key_Z: oNota->undo(); break;
    default: return false;
    }
    // Any handled key refreshes the bars.
    NotaChange();
    return true;
}

void TFrmNP_Notas::TxtPaste()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // A clipboard without text, for example one holding only an image, pastes nothing.
    if (!data || !data->hasText() || data->text().isEmpty()) return;
    oNota->paste();
}

void TFrmNP_Notas::FindNext()
{
    // Does nothing until a search has been typed in the find dialog.
    if (!search_.text.isEmpty()) findAgain(oNota, search_);
}

void TFrmNP_Notas::NotaChange()
{
    if (!oStaMod) return; // still being built
    QTextCursor c = oNota->textCursor();
    const QTextCharFormat cf = oNota->currentCharFormat();
    const QTextBlockFormat bf = c.blockFormat();
    const bool hasText = !oNota->document()->isEmpty();
    const bool selection = c.hasSelection();
    const bool modified = oNota->document()->isModified();

    // Properties the text leaves unset are taken from the document's default font, so the family
    // and size lists always show something.
    const QFont font = cf.font().resolve(oNota->document()->defaultFont());
    {
        // The blockers keep filling the lists from firing ChangeFontName and ChangeFontSize back
        // into the text.
        const QSignalBlocker b1(oFuente), b2(oTamano);
        oFuente->setCurrentFont(QFont(font.family()));
        oTamano->setEditText(QString::number(font.pointSizeF()));
    }
    for (QAction* a : {oMnuImprimir, oBtnImprimir, oMnuBuscar, oBtnBuscar, oMnuReemplazar, oBtnReemplazar, oMnuExportar})
        a->setEnabled(hasText);
    oMnuGuardar->setEnabled(modified);
    oBtnGuardar->setEnabled(modified);
    for (QAction* a : {oMnuCortar, oBtnCortar, oMnuCopiar, oBtnCopiar, oMnuBorrar}) a->setEnabled(selection);
    oMnuPegar->setEnabled(oNota->canPaste());
    oBtnPegar->setEnabled(oNota->canPaste());
    oMnuDeshacer->setEnabled(oNota->document()->isUndoAvailable());
    oBtnDeshacer->setEnabled(oNota->document()->isUndoAvailable());
    oMnuRehacer->setEnabled(oNota->document()->isRedoAvailable());
    oBtnRehacer->setEnabled(oNota->document()->isRedoAvailable());
    oMnuSelTodo->setEnabled(hasText);

    const QTextList* list = c.currentList();
    // A list in the disc style counts as bullets; any other list counts as numbering.
    const bool bullets = list && isBullet(list->format().style());
    const bool numbers = list && !bullets;
    oMnuNumeracion->setChecked(numbers);
    oMnuVinetas->setChecked(bullets);
    oBtnVineta->setChecked(bullets);
    // Numbering and bullets exclude each other: one is turned off before the other is taken.
    oMnuNumeracion->setEnabled(!bullets);
    oBtnNumeracion->setEnabled(!bullets);
    oMnuVinetas->setEnabled(!numbers);
    oBtnVineta->setEnabled(!numbers);
    // list is non-null whenever numbers is true.
    for (int i = 0; i < aNumeracion.size(); ++i)
        aNumeracion[i]->setChecked(numbers && list->format().style() == kNumeraciones[i].style);
    // The 0..4 position matches both the five drop-down items and the five captions.
    const int spacing = interlineadoIndex(bf);
    for (int i = 0; i < aInterlineado.size(); ++i) aInterlineado[i]->setChecked(i == spacing);
    oBtnInterlineado->setToolTip(QStringLiteral("Interlineado (") + interlineados()[spacing] + QLatin1Char(')'));

    oBtnNegrita->setChecked(cf.fontWeight() > QFont::Normal);
    oBtnCursiva->setChecked(cf.fontItalic());
    oBtnSubrayado->setChecked(cf.fontUnderline());
    oBtnTachado->setChecked(cf.fontStrikeOut());
    oBtnSuperindice->setChecked(cf.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
    // Leading and no alignment count as left.
    oBtnIzquierda->setChecked(align == Qt::AlignLeft || align == Qt::AlignLeading || !align);
    oBtnCentro->setChecked(align == Qt::AlignHCenter);
    oBtnDerecha->setChecked(align == Qt::AlignRight || align == Qt::AlignTrailing);
    oBtnJustificar->setChecked(align == Qt::AlignJustify);
    updateStatus();
}

void TFrmNP_Notas::updateStatus()
{
    const QTextCursor c = oNota->textCursor();
    // Positions are 1-based and counted in paragraphs, not wrapped lines: the start of the text
    // shows "Lin.1   Col.1".
    oStaPos->setText(QStringLiteral("Lin.%1   Col.%2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
    oStaMay->setText(lMayusculas ? QStringLiteral("May") : QString());
    oStaMod->setText(oNota->document()->isModified() ? QStringLiteral("Modficado") : QString());
}

void TFrmNP_Notas::NotaContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    // Each context item copies its menu action's enabled state and triggers that action, so both
    // run the same code.
    auto item = [&](const QString& caption, QAction* like) {
        QAction* a = menu.addAction(caption);
        a->setEnabled(like->isEnabled());
        connect(a, &QAction::triggered, like, &QAction::trigger);
    };
    item(QStringLiteral("Deshacer"), oMnuDeshacer);
    item(QStringLiteral("Cortar"), oMnuCortar);
    item(QStringLiteral("Copiar"), oMnuCopiar);
    item(QStringLiteral("Pegar"), oMnuPegar);
    item(QStringLiteral("Borrar"), oMnuBorrar);
    item(QStringLiteral("Seleccionar todo"), oMnuSelTodo);
    menu.addSeparator();
    item(QStringLiteral("Buscar..."), oMnuBuscar);
    item(QStringLiteral("Reemplazar"), oMnuReemplazar);
    menu.addSeparator();
    item(QStringLiteral("Fuente"), oMnuFuente);
    item(QStringLiteral("Párrafo"), oMnuParrafo);
    menu.exec(oNota->viewport()->mapToGlobal(pos));
}

// ---------------------------------------------------------------- formats

namespace {
void mergeFormat(QTextEdit* edit, const QTextCharFormat& f)
{
    // The focus goes back to the text, which the lists and dialogs took.
    edit->mergeCurrentCharFormat(f);
    edit->setFocus();
}
} // namespace

void TFrmNP_Notas::ChangeFontName(const QString& name)
{
    QTextCharFormat f;
    f.setFontFamilies({name});
    mergeFormat(oNota, f);
}

void TFrmNP_Notas::ChangeFontSize(const QString& size)
{
    bool ok = false;
    // A comma is read as a decimal point: "12,5" gives 12.5.
    const double points = QString(size).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // A size that does not parse or lies outside 1..1638 is not applied, and NotaChange puts the
    // list back to the text's size.
    if (!ok || points < 1 || points > 1638) {
        NotaChange(); // back to the size of the text
        return;
    }
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeFormat(oNota, f);
}

void TFrmNP_Notas::ToggleNegrita()
{
    QTextCharFormat f;
    // The weight is toggled from the cursor's current weight.
    f.setFontWeight(oNota->currentCharFormat().fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    mergeFormat(oNota, f);
}

void TFrmNP_Notas::ToggleCursiva()
{
    QTextCharFormat f;
    f.setFontItalic(!oNota->currentCharFormat().fontItalic());
    mergeFormat(oNota, f);
}

void TFrmNP_Notas::ToggleSubrayado()
{
    QTextCharFormat f;
    f.setFontUnderline(!oNota->currentCharFormat().fontUnderline());
    mergeFormat(oNota, f);
}

void TFrmNP_Notas::ToggleTachado()
{
    QTextCharFormat f;
    f.setFontStrikeOut(!oNota->currentCharFormat().fontStrikeOut());
    mergeFormat(oNota, f);
}

void TFrmNP_Notas::ToggleSuperindice()
{
    QTextCharFormat f;
    const bool on = oNota->currentCharFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript;
    f.setVerticalAlignment(on ? QTextCharFormat::AlignNormal : QTextCharFormat::AlignSuperScript);
    mergeFormat(oNota, f);
}

void TFrmNP_Notas::MnuColor(bool resaltado)
{
    const QTextCharFormat current = oNota->currentCharFormat();
    // The colour dialog starts at the current text or highlight colour.
    QColorDialog dlg(resaltado ? current.background().color() : current.foreground().color(), this);
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    if (kit::execModal(dlg) != QDialog::Accepted) return;
    QTextCharFormat f;
    if (resaltado) f.setBackground(dlg.selectedColor());
    else f.setForeground(dlg.selectedColor());
    mergeFormat(oNota, f);
}

void TFrmNP_Notas::MnuFuente()
{
    QFontDialog dlg(oNota->currentCharFormat().font().resolve(oNota->document()->defaultFont()), this);
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    if (kit::execModal(dlg) != QDialog::Accepted) return;
    QTextCharFormat f;
    // Only the properties the chosen font specifies are merged.
    f.setFont(dlg.selectedFont(), QTextCharFormat::FontPropertiesSpecifiedOnly);
    mergeFormat(oNota, f);
}

void TFrmNP_Notas::SetAlineacion(Qt::Alignment a)
{
    oNota->setAlignment(a);
    NotaChange();
}

void TFrmNP_Notas::SetInterlineado(double percent)
{
    QTextBlockFormat f;
    f.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
    oNota->textCursor().mergeBlockFormat(f);
    NotaChange();
}

void TFrmNP_Notas::SetNumeracion(QTextListFormat::Style style)
{
    QTextCursor c = oNota->textCursor();
    QTextList* list = c.currentList();
    // Choosing the list's own style again takes the paragraphs out of it. Any other style restyles
    // the whole existing list, and with no list a new one is created.
    if (list && list->format().style() == style) {
        // The same choice again takes the paragraphs out of the list.
        c.beginEditBlock();
        QTextCursor walk(oNota->document());
        walk.setPosition(c.selectionStart());
        for (;;) {
            if (QTextList* l = walk.block().textList()) {
                l->remove(walk.block());
                QTextBlockFormat bf = walk.blockFormat();
                bf.setIndent(0);
                walk.setBlockFormat(bf);
            }
            // The walk starts at the selection's first paragraph and stops after the paragraph
            // holding its end, or at the last paragraph. Each block loses its list and its indent.
            if (walk.block().position() + walk.block().length() > c.selectionEnd() || !walk.movePosition(QTextCursor::NextBlock))
                break;
        }
        c.endEditBlock();
    } else if (list) {
        QTextListFormat f = list->format();
        f.setStyle(style);
        list->setFormat(f);
    } else {
        c.createList(style);
    }
    NotaChange();
}

void TFrmNP_Notas::SetAjuste(int ajuste)
{
    // 1 fixes the width at the ruler's 16 cm (605 px), 3 turns wrapping off, and any other value,
    // 2 included, wraps at the window.
    nAjuste = ajuste;
    switch (ajuste) {
    case 1:
        oNota->setLineWrapMode(QTextEdit::FixedPixelWidth);
        oNota->setLineWrapColumnOrWidth(qRound(kReglaCm * kNpPxPerCm));
        break;
    case 3: oNota->setLineWrapMode(QTextEdit::NoWrap); break;
    default: oNota->setLineWrapMode(QTextEdit::WidgetWidth); break;
    }
}

void TFrmNP_Notas::DlgParrafo()
{
    // After the dialog changes the paragraph, NotaChange refreshes the bars.
    NP_DLGPARRAFO({this, oNota, [this] { NotaChange(); }});
}

// ---------------------------------------------------------------- print, export, help

void TFrmNP_Notas::Imprimir()
{
    QPrintPreviewDialog preview(this);
    preview.setWindowTitle(windowTitle());
    // The preview asks for pages whenever it repaints, and each time the document is printed
    // again.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { oNota->document()->print(p); });
    kit::execModal(preview);
}

void TFrmNP_Notas::SaveAs()
{
    QFileDialog dlg(this, QStringLiteral("Guardar archivo"), cInitSave);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters(exportFilters());
    // nFileSave is the 1-based position of the last filter; an out-of-range value selects the
    // first filter.
    dlg.selectNameFilter(exportFilters().value(nFileSave - 1, exportFilters().first()));
    if (kit::execModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    // An unknown filter gives −1 + 1 = 0, which falls back to 1, RTF.
    const int format = int(exportFilters().indexOf(dlg.selectedNameFilter())) + 1;
    nFileSave = format > 0 ? format : 1;
    const QString written = Exporta(savedFileName(dlg), nFileSave);
    // Only a successful export moves the starting folder of the next save.
    if (!written.isEmpty()) cInitSave = QFileInfo(written).absolutePath();
}

QString TFrmNP_Notas::Exporta(const QString& file, int format)
{
    QString name = file;
    QTextDocument* doc = oNota->document();
    // The format numbers follow the filter order: 1 RTF, 2 HTML, 3 PDF, 4 text.
    if (format == 3) {
        // Written through a file of our own, so a PDF that cannot be written is known as such
        // and an older file of that name is not taken for the new one.
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&pdf);
            doc->print(&writer);
        }
        // An empty buffer means the PDF could not be produced.
        if (pdf.data().isEmpty() || !kit::writeWhole(name, pdf.data())) {
            ERROR(QStringLiteral("No se ha podido grabar el fichero ") + name);
            return {};
        }
        return name;
    }
    QByteArray bytes;
    // The extension is forced for RTF and text: "informe.doc" exported as RTF is written as
    // "informe.rtf". HTML and PDF keep the name as given.
    if (format == 1 || format == 4) {
        // These two are written with their own extension, whatever was typed.
        name = QFileInfo(name).path() + QLatin1Char('/') + QFileInfo(name).completeBaseName() +
               (format == 1 ? QStringLiteral(".rtf") : QStringLiteral(".txt"));
        if (format == 1) {
            // The RTF text is turned into bytes with toLatin1.
            bytes = rtf::write(*doc).toLatin1();
        } else {
            QString text = doc->toPlainText();
            // Text files get CR LF line ends and ANSI bytes.
            text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            bytes = QByteArray::fromStdString(kit::toAnsi(text));
        }
    } else {
        bytes = doc->toHtml().toUtf8();
    }
    if (!kit::writeWhole(name, bytes)) {
        ERROR(QStringLiteral("No se ha podido grabar el fichero ") + name);
        return {};
    }
    return name;
}

void TFrmNP_Notas::MnuAyuda()
{
    // This table is only shown to the user. The bindings themselves live in FormKeyDown, so any
    // change must be made in both places.
    static const std::pair<const char*, const char*> keys[] = {
        {"Esc, F9", "Salir"},
        {"F1", "Teclas de método abreviado"},
        {"F3", "Buscar siguiente"},
        {"F8", "Fuente"},
        {"Ctrl-B", "Buscar"},
        {"Ctrl-C", "Copiar"},
        {"Ctrl-D", "Alinear a la derecha"},
        {"Ctrl-E", "Seleccionar todo"},
        {"Ctrl-G", "Guardar"},
        {"Ctrl-J", "Justificar"},
        {"Ctrl-K", "Cursiva"},
        {"Ctrl-M", "Alinear al centro"},
        {"Ctrl-N", "Negrita"},
        {"Ctrl-P", "Imprimir"},
        {"Ctrl-Q", "Alinear a la izquierda"},
        {"Ctrl-R", "Reemplazar"},
        {"Ctrl-S", "Subrayado"},
        {"Ctrl-T", "Tachado"},
        {"Ctrl-V", "Pegar"},
        {"Ctrl-X", "Cortar"},
        {"Ctrl-Y", "Rehacer"},
        {"Ctrl-Z", "Deshacer"},
    };
    QStringList teclas, operaciones;
    for (const auto& [key, op] : keys) {
        teclas << QString::fromUtf8(key);
        operaciones << QString::fromUtf8(op);
    }
    TZtShowInfoDlg dlg(this);
    dlg.setWindowTitle(QStringLiteral(" Teclas de método abreviado"));
    dlg.SetCol(QRect(20, 10, 0, 0), QStringLiteral("<h2>Teclas de método abreviado</h2>"), 120);
    dlg.SetCol(QRect(50, 55, 150, 0), TZtShowInfoDlg::bloqueFilas(teclas), 110);
    dlg.SetCol(QRect(200, 55, 0, 0), TZtShowInfoDlg::bloqueFilas(operaciones), 110);
    kit::execModal(dlg);
}
