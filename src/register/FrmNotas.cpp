/*
 * Edits one note as plain text in a modal dialog. The constructor keeps the incoming text in
 * cTexto. CreateForm wires every editor and clipboard signal to NotaChange, which keeps each
 * command's enabled state in step with the text. Every way out (menu, toolbar, F9, Escape, reject)
 * goes through Salir. Salir uses FormClose to ask about unsaved changes, copies the editor text
 * back into cTexto only when saving, and ends with IdOk or IdCancel.
 */
#include "register/FrmNotas.h"

#include "common/BevelGroup.h"
#include "common/MsgBox.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "shell/Aspecto.h"
#include "shell/Iconos.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

TFrmNotas::TFrmNotas(const QString& caption, const QString& text, QWidget* parent) : TForm(parent), cTexto(text)
{
    CreateForm();
    setWindowTitle(caption);
}

void TFrmNotas::CreateForm()
{
    setObjectName(QStringLiteral("TFrmNotas"));
    setWindowIcon(shell::velmorIcon(QStringLiteral("Velmor")));
    // With CustomizeWindowHint and only WindowTitleHint, the title bar shows no close button, so
    // leaving goes through the commands below.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(684, 362);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);

    QVBoxLayout* layout = shell::menuLayout(this, oMenu);

    oRebarBand = new QWidget(this);
    oRebarBand->setObjectName(QStringLiteral("oRebarBand"));
    QPalette white = oRebarBand->palette();
    white.setColor(QPalette::Window, Qt::white);
    oRebarBand->setPalette(white);
    oRebarBand->setAutoFillBackground(true);
    auto* band = new QVBoxLayout(oRebarBand);
    band->setContentsMargins(0, 0, 0, 0);
    oToolBar = shell::newToolBar(oRebarBand);
    band->addWidget(oToolBar);
    layout->addWidget(oRebarBand);

    oNota = new QTextEdit(this);
    oNota->setObjectName(QStringLiteral("oNota"));
    // Refusing rich text keeps pasted formatting out of a note that is read back with toPlainText.
    oNota->setAcceptRichText(false);
    oNota->setFont(QFont(QStringLiteral("Arial"), 10));
    oNota->setFrameShape(QFrame::NoFrame);
    oNota->document()->setDocumentMargin(0);
    // The custom policy lets NotaContextMenu build its own menu. The event filter lets F9 and
    // Escape be handled before the editor sees the key.
    oNota->setContextMenuPolicy(Qt::CustomContextMenu);
    oNota->installEventFilter(this);
    layout->addWidget(oNota, 1);

    oStatus = new QStatusBar(this);
    oStatus->setObjectName(QStringLiteral("oStatus"));
    oStatus->setSizeGripEnabled(false);
    layout->addWidget(oStatus);

    // Creates an action owned by the form whose status tip and tooltip share the hint; event()
    // sends the status tip to oStatus. The slot is generic so a member or a lambda can be passed.
    auto action = [this](const char* name, const QString& caption, const QString& hint, auto slot) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        a->setStatusTip(hint);
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* editar = oMenu->addMenu(QStringLiteral("&Editar"));
    oMnuDeshacer = action("oMnuDeshacer", QStringLiteral("&Deshacer"), QStringLiteral("Invierte la última acción"),
                          &TFrmNotas::MnuDeshacer);
    oMnuCut = action("oMnuCut", QStringLiteral("Cor&tar"), QStringLiteral("Corta la selección y la pone en el Portapapeles"),
                     &TFrmNotas::MnuCut);
    oMnuCopy = action("oMnuCopy", QStringLiteral("&Copiar"), QStringLiteral("Copia la selección en el Portapapeles"),
                      &TFrmNotas::MnuCopy);
    oMnuPaste = action("oMnuPaste", QStringLiteral("&Pegar"), QStringLiteral("Inserta el contenido del Portapapeles"),
                       &TFrmNotas::MnuPaste);
    oMnuDel = action("oMnuDel", QStringLiteral("&Eliminar"), QStringLiteral("Borra la selección sin ponerla en el Portapapeles"),
                     &TFrmNotas::MnuDel);
    oMnuBuscar = action("oMnuBuscar", QStringLiteral("&Buscar..."), QStringLiteral("Busca el texto especificado"),
                        &TFrmNotas::MnuBuscar);
    oMnuReemplazar = action("oMnuReemplazar", QStringLiteral("Ree&mplazar..."),
                            QStringLiteral("Reemplaza el texto especificado por otro texto"), &TFrmNotas::MnuReemplazar);
    oMnuSelectAll = action("oMnuSelectAll", QStringLiteral("&Seleccionar todo"), QStringLiteral("Selecciona todo el texto"),
                           &TFrmNotas::MnuSelectAll);
    editar->addActions({oMnuDeshacer, oMnuCut, oMnuCopy, oMnuPaste, oMnuDel});
    editar->addSeparator();
    editar->addActions({oMnuBuscar, oMnuReemplazar});
    editar->addSeparator();
    editar->addAction(oMnuSelectAll);
    oMnuDescartar = action("oMnuDescartar", QStringLiteral("&Descartar"), QStringLiteral("Salir sin actualizar la nota"),
                           [this] { Salir(false); });
    oMnuSalir = action("oMnuSalir", QStringLiteral("&Salir"), QStringLiteral("Salir actualizando la nota"),
                       [this] { Salir(true); });
    oMenu->addAction(oMnuDescartar);
    oMenu->addAction(oMnuSalir);

    // Toolbar buttons are separate QActions bound to the same slots as the menu entries, so
    // NotaChange must enable each pair together.
    auto button = [&](const char* name, const QString& hint, QStyle::StandardPixmap picture, auto slot) {
        QAction* a = action(name, hint, hint, slot);
        a->setIcon(style()->standardIcon(picture));
        oToolBar->addAction(a);
        return a;
    };
    oCut = button("oCut", QStringLiteral("Cortar"), QStyle::SP_DialogDiscardButton, &TFrmNotas::MnuCut);
    oCopy = button("oCopy", QStringLiteral("Copiar"), QStyle::SP_FileDialogDetailedView, &TFrmNotas::MnuCopy);
    oPaste = button("oPaste", QStringLiteral("Pegar"), QStyle::SP_DialogApplyButton, &TFrmNotas::MnuPaste);
    oToolBar->addSeparator();
    oUndo = button("oUndo", QStringLiteral("Deshacer"), QStyle::SP_ArrowBack, &TFrmNotas::MnuDeshacer);
    oToolBar->addSeparator();
    oDiscard = button("oDiscard", QStringLiteral("Salir sin actualizar"), QStyle::SP_DialogCancelButton,
                      [this] { Salir(false); });
    oSave = button("oSave", QStringLiteral("Salir actualizando"), QStyle::SP_DialogSaveButton, [this] { Salir(true); });

    // Every signal that can change what a command may do leads to NotaChange; clipboard changes
    // decide whether Pegar is enabled.
    connect(oNota, &QTextEdit::textChanged, this, &TFrmNotas::NotaChange);
    connect(oNota, &QTextEdit::selectionChanged, this, &TFrmNotas::NotaChange);
    connect(oNota, &QTextEdit::undoAvailable, this, &TFrmNotas::NotaChange);
    connect(oNota, &QTextEdit::customContextMenuRequested, this, &TFrmNotas::NotaContextMenu);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TFrmNotas::NotaChange);

    // Loading runs after the connections so textChanged already refreshes the commands;
    // setPlainText also clears the undo history, so Deshacer starts disabled.
    oNota->setPlainText(cTexto);
    // Loading counts as a modification, so the flag is reset; otherwise Descartar would be enabled
    // and leaving would ask about changes never made. No connected signal reports this reset,
    // hence the explicit NotaChange call.
    oNota->document()->setModified(false);
    oNota->moveCursor(QTextCursor::Start);
    NotaChange();
}

void TFrmNotas::FormInitialize()
{
    kit::centerOnScreen(this);
    oNota->setFocus();
}

void TFrmNotas::NotaChange()
{
    // Eliminar has no toolbar twin, and oSave and oMnuSalir are left enabled, so saving is always
    // offered.
    const bool hasText = !oNota->document()->isEmpty();
    oMnuDeshacer->setEnabled(MnuTestDeshacer());
    oUndo->setEnabled(MnuTestDeshacer());
    oMnuCut->setEnabled(MnuTestCut());
    oCut->setEnabled(MnuTestCut());
    oMnuCopy->setEnabled(MnuTestCopy());
    oCopy->setEnabled(MnuTestCopy());
    oMnuPaste->setEnabled(MnuTestPaste());
    oPaste->setEnabled(MnuTestPaste());
    oMnuDel->setEnabled(MnuTestDel());
    oMnuBuscar->setEnabled(hasText);
    oMnuReemplazar->setEnabled(hasText);
    oMnuSelectAll->setEnabled(hasText);
    const bool modified = oNota->document()->isModified();
    oMnuDescartar->setEnabled(modified);
    oDiscard->setEnabled(modified);
}

void TFrmNotas::Salir(bool grabar)
{
    // Once leaving has begun, further calls are ignored, so a second trigger neither asks again
    // nor calls done twice.
    if (leaving_) return;
    // Saving skips the question. Discarding lets FormClose refuse or turn the exit into a save.
    if (grabar) {
        lPreguntar = false;
        grabar_ = true;
    } else if (!FormClose()) {
        return;
    }
    if (grabar_) cTexto = oNota->toPlainText();
    leaving_ = true;
    done(grabar_ ? kit::IdOk : kit::IdCancel);
}

// Example: the text was edited and Escape pressed; the answer No sets grabar_, so Salir stores the
// text and ends with IdOk although the exit began as a discard.
bool TFrmNotas::FormClose()
{
    // Reset on every call so an earlier answer cannot carry over.
    grabar_ = false;
    if (!lPreguntar || !oNota->document()->isModified()) return true;
    // Yes (IdOk) discards, No keeps the changes as a save, and any other answer returns false so
    // the dialog stays open.
    switch (MSGSINOCANCELAR(QStringLiteral("¿Descartar los cambios realizados?"))) {
    case kit::IdOk: return true;
    case kit::IdNo: grabar_ = true; return true;
    default: return false;
    }
}

// Any rejection of the dialog goes through Salir(false), so it still asks about unsaved changes.
void TFrmNotas::reject() { Salir(false); }

bool TFrmNotas::NotaKeyDown(QKeyEvent* e) { return FormKeyDown(e); }

// Returning true marks F9 or Escape as consumed, so neither the editor nor TForm also acts on it.
bool TFrmNotas::FormKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F9) {
        Salir(true);
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        Salir(false);
        return true;
    }
    return false;
}

bool TFrmNotas::eventFilter(QObject* watched, QEvent* e)
{
    // Only F9 and Escape aimed at the editor are swallowed here; everything else goes on to
    // TForm's filter.
    if (watched == oNota && e->type() == QEvent::KeyPress && NotaKeyDown(static_cast<QKeyEvent*>(e))) return true;
    return TForm::eventFilter(watched, e);
}

void TFrmNotas::keyPressEvent(QKeyEvent* e)
{
    if (!FormKeyDown(e)) TForm::keyPressEvent(e);
}

bool TFrmNotas::event(QEvent* e)
{
    // The hint of the command under the mouse goes to the status bar.
    if (e->type() == QEvent::StatusTip) {
        oStatus->showMessage(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return TForm::event(e);
}

void TFrmNotas::NotaContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    auto item = [&](const QString& caption, void (TFrmNotas::*slot)(), bool enabled) {
        QAction* a = menu.addAction(caption);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, slot);
    };
    item(QStringLiteral("&Deshacer"), &TFrmNotas::MnuDeshacer, MnuTestDeshacer());
    item(QStringLiteral("&Cortar"), &TFrmNotas::MnuCut, MnuTestCut());
    item(QStringLiteral("C&opiar"), &TFrmNotas::MnuCopy, MnuTestCopy());
    item(QStringLiteral("&Pegar"), &TFrmNotas::MnuPaste, MnuTestPaste());
    item(QStringLiteral("&Eliminar"), &TFrmNotas::MnuDel, MnuTestDel());
    menu.addSeparator();
    item(QStringLiteral("&Seleccionar todo"), &TFrmNotas::MnuSelectAll, true);
    // For a scroll area the requested position is in viewport coordinates.
    menu.exec(oNota->viewport()->mapToGlobal(pos));
}

void TFrmNotas::MnuDeshacer() { oNota->undo(); }
bool TFrmNotas::MnuTestDeshacer() const { return oNota->document()->isUndoAvailable(); }
void TFrmNotas::MnuCut() { oNota->cut(); }
bool TFrmNotas::MnuTestCut() const { return oNota->textCursor().hasSelection(); }
void TFrmNotas::MnuCopy() { oNota->copy(); }
bool TFrmNotas::MnuTestCopy() const { return oNota->textCursor().hasSelection(); }
void TFrmNotas::MnuPaste() { oNota->paste(); }
// Depends on the clipboard, which is why clipboard changes reach NotaChange.
bool TFrmNotas::MnuTestPaste() const { return oNota->canPaste(); }
void TFrmNotas::MnuSelectAll() { oNota->selectAll(); }
// The cursor copy edits the same document, so the deletion can be undone; nothing goes to the
// clipboard.
void TFrmNotas::MnuDel() { oNota->textCursor().removeSelectedText(); }
bool TFrmNotas::MnuTestDel() const { return oNota->textCursor().hasSelection(); }

void TFrmNotas::MnuBuscar() { openTextFind(oNota, false); }

void TFrmNotas::MnuReemplazar() { openTextFind(oNota, true); }
