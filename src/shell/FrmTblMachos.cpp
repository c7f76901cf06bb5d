/*
 * Edits the ram table one place at a time. The constructor pads the given codes to
 * shell::kTablaMacPlaces and keeps a copy as read. Navigation moves the 1-based nInd, and Muestra
 * shows that place. Editar and Borrar change aDat and clear lGrabado_. Grabar runs on each close,
 * and from the destructor while lGrabado_ is false; it writes through shell::grabaEntero only when
 * aDat differs from the copy as read.
 */
#include "shell/FrmTblMachos.h"

#include "common/Codigos.h"
#include "common/FrmLeeAnimal.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "kit/MessageService.h"
#include "shell/Aspecto.h"
#include "shell/GrabaEntero.h"
#include "shell/TablaMac.h"

#include <QAction>
#include <algorithm>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Two-digit place number with a leading zero: 7 gives "07", 12 gives "12".
QString place(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

// A short list is padded with blank codes of kAnchoCodigo spaces up to kTablaMacPlaces; a longer
// one is kept whole.
TFrmTblMachos::TFrmTblMachos(const QStringList& codes, QWidget* parent) : TForm(parent), aDat(codes)
{
    while (aDat.size() < shell::kTablaMacPlaces) aDat << QString(kAnchoCodigo, QLatin1Char(' '));
    // Copied after the padding, so places only added as blanks do not count as a change to write.
    aLeidos_ = aDat;
    CreateForm();
    Muestra();
}

void TFrmTblMachos::CreateForm()
{
    setObjectName(QStringLiteral("TFrmTblMachos"));
    setWindowTitle(QStringLiteral("Tabla de machos"));
    setProperty("helpTopic", QStringLiteral("Tabla de machos"));
    resize(330, 170);

    QVBoxLayout* layout = shell::menuLayout(this, oMenu);
    oToolBar = shell::newToolBar(this);
    layout->addWidget(oToolBar);

    auto* body = new QWidget(this);
    layout->addWidget(body, 1);
    auto* l1 = new QLabel(QStringLiteral("Código:"), body);
    l1->move(20, 20);
    oCodigo = new QLabel(body);
    oCodigo->setObjectName(QStringLiteral("oCodigo"));
    oCodigo->setGeometry(90, 20, 40, 18);
    auto* l2 = new QLabel(QStringLiteral("Macho:"), body);
    l2->move(20, 50);
    oMacho = new QLabel(body);
    oMacho->setObjectName(QStringLiteral("oMacho"));
    oMacho->setGeometry(90, 50, 140, 18);
    for (QLabel* data : {oCodigo, oMacho})
        data->setProperty("cargo", QStringLiteral("C"));

    // One row per action; an empty menu text keeps the action off the menu bar and makes the tip
    // its text.
    struct Command {
        const char* name;
        QString menu;     // empty: tool bar only
        QString tip;
        QStyle::StandardPixmap picture;
        void (TFrmTblMachos::*slot)();
        bool separatorBefore;
    };
    const Command commands[] = {
        {"oOtro", QStringLiteral("&Otro"), QStringLiteral("Otra oveja"), QStyle::SP_FileDialogContentsView,
         &TFrmTblMachos::Otro, false},
        {"oEditar", QStringLiteral("&Editar"), QStringLiteral("Editar"), QStyle::SP_FileDialogDetailedView,
         &TFrmTblMachos::Editar, true},
        {"oBorrar", QStringLiteral("&Borrar"), QStringLiteral("Baja"), QStyle::SP_TrashIcon, &TFrmTblMachos::Borrar,
         false},
        {"oInicio", QString(), QStringLiteral("Macho inicial"), QStyle::SP_MediaSkipBackward, &TFrmTblMachos::Inicio,
         true},
        {"oAnterior", QString(), QStringLiteral("Macho anterior"), QStyle::SP_MediaSeekBackward,
         &TFrmTblMachos::Anterior, false},
        {"oSiguiente", QString(), QStringLiteral("Macho siguiente"), QStyle::SP_MediaSeekForward,
         &TFrmTblMachos::Siguiente, false},
        {"oFinal", QString(), QStringLiteral("Macho final"), QStyle::SP_MediaSkipForward, &TFrmTblMachos::Final,
         false},
        {"oListar", QStringLiteral("&Listar"), QStringLiteral("Listar"), QStyle::SP_FileIcon,
         &TFrmTblMachos::Listar, true},
    };
    // Menu commands get both a menu entry and a picture button; tool-bar-only ones are added as
    // plain actions. For example "oInicio" has no menu text, so its action reads "Macho inicial"
    // and follows a separator.
    for (const Command& c : commands) {
        const QIcon picture = style()->standardIcon(c.picture);
        auto* a = new QAction(picture, c.menu.isEmpty() ? c.tip : c.menu, this);
        a->setObjectName(QLatin1String(c.name));
        a->setToolTip(c.tip);
        connect(a, &QAction::triggered, this, c.slot);
        if (c.separatorBefore) oToolBar->addSeparator();
        if (c.menu.isEmpty()) {
            oToolBar->addAction(a);
            continue;
        }
        oMenu->addAction(a);
        shell::botonConDibujo(oToolBar, a, picture);
    }
    // "&Salir" is built apart because it runs a lambda, and Command holds only member slots.
    auto* salir = new QAction(QStringLiteral("&Salir"), this);
    salir->setObjectName(QStringLiteral("oSalir"));
    salir->setToolTip(QStringLiteral("Salir"));
    connect(salir, &QAction::triggered, this, [this] { close(); });
    oMenu->addAction(salir);
    oToolBar->addSeparator();
    shell::botonConDibujo(oToolBar, salir, style()->standardIcon(QStyle::SP_DialogCloseButton));
    // As wide as its bars: every button in sight, none behind the tool bar's "»".
    resize(std::max(width(), std::max(oToolBar->sizeHint().width(), oMenu->sizeHint().width())), height());
}

// nInd counts from 1, so place 3 shows aDat[2]; value() gives an empty text past the list's end,
// and trimming drops the padding.
void TFrmTblMachos::Muestra()
{
    oCodigo->setText(place(nInd));
    oMacho->setText(aDat.value(nInd - 1).trimmed());
}

// Lists every place as number, three spaces and padded code; the chooser starts on nInd, and a
// result below 1 leaves the place as it was.
void TFrmTblMachos::Otro()
{
    QStringList rows;
    for (int i = 1; i <= shell::kTablaMacPlaces; ++i) rows << place(i) + QStringLiteral("   ") + aDat[i - 1];
    const int chosen = AELIGEBTN(this, 0, 0, rows, QStringLiteral("Seleccionar código"), nInd);
    if (chosen < 1) return;
    nInd = chosen;
    Muestra();
}

// The dialog opens with the current code; a cancel or an empty code changes nothing.
void TFrmTblMachos::Editar()
{
    TFrmLeeAnimal dlg(this);
    LEEANIMALMACHOBOLO(dlg.oAnimal, dlg.oAceptar);
    dlg.oAnimal->setText(aDat[nInd - 1].trimmed());
    if (kit::execModal(dlg) != QDialog::Accepted) return;
    const QString code = dlg.Cargo.toString().trimmed();
    if (code.isEmpty()) return;
    // Stored padded to kAnchoCodigo, or cut to it when longer (the true of leftJustified), so
    // every place keeps the same width.
    aDat[nInd - 1] = code.leftJustified(kAnchoCodigo, QLatin1Char(' '), true);
    // Marks a pending write for the next close or the destructor.
    lGrabado_ = false;
    Muestra();
}

void TFrmTblMachos::Borrar()
{
    if (!MSGBORRAR(QStringLiteral("¿Dar de baja este macho?"))) return;
    // A removed place is the same blank code the constructor pads with.
    aDat[nInd - 1] = QString(kAnchoCodigo, QLatin1Char(' '));
    lGrabado_ = false;
    Muestra();
}

void TFrmTblMachos::Inicio()
{
    nInd = 1;
    Muestra();
}

void TFrmTblMachos::Anterior()
{
    // No wrap-around: the first and last places stop here with a message.
    if (nInd <= 1) {
        ERROR(QStringLiteral("Alcanzado el primer macho"));
        return;
    }
    --nInd;
    Muestra();
}

void TFrmTblMachos::Siguiente()
{
    if (nInd >= shell::kTablaMacPlaces) {
        ERROR(QStringLiteral("Alcanzado el último macho"));
        return;
    }
    ++nInd;
    Muestra();
}

void TFrmTblMachos::Final()
{
    nInd = shell::kTablaMacPlaces;
    Muestra();
}

// Prints all places, blank ones included, with their codes as stored, padding and all.
void TFrmTblMachos::Listar()
{
    std::vector<std::pair<QString, QString>> rows;
    for (int i = 1; i <= shell::kTablaMacPlaces; ++i) rows.emplace_back(place(i), aDat[i - 1]);
    shell::printRamsTable(rows, this);
}

void TFrmTblMachos::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F9: Otro(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: Editar(); return;
    case Qt::Key_Delete: Borrar(); return;
    case Qt::Key_Home: Inicio(); return;
    case Qt::Key_PageUp: Anterior(); return;
    case Qt::Key_PageDown: Siguiente(); return;
    case Qt::Key_End: Final(); return;
    case Qt::Key_Escape: close(); return;
    default: TForm::keyPressEvent(e);
    }
}

// The program ends by destroying the main window with the screens still open, without closing
// them: the table is written then too.
TFrmTblMachos::~TFrmTblMachos()
{
    // Skipped when the last close already wrote, found nothing changed, or told its failure.
    if (!lGrabado_) Grabar();
}

void TFrmTblMachos::Grabar()
{
    // Tried once per change: a failure told on closing is not told again by the destructor.
    lGrabado_ = true;
    // Nothing changed here: nothing to write, nor to fail writing.
    if (aDat == aLeidos_) return;
    // Another station may have changed places of the table since it was read here: theirs stay
    // unless this user changed the same place and wants their own.
    const QString path = shell::tablaMacPath();
    // Re-reads the file at write time, giving grabaEntero the table as it is now on disk.
    const auto look = [&path] { return shell::readTablaMac(path); };
    // Turns 0-based indices into place numbers: {0, 14} gives "01" and "15".
    const auto places = [](const std::vector<size_t>& at) {
        QStringList out;
        for (size_t i : at) out << place(int(i) + 1);
        return out;
    };
    if (!shell::grabaEntero(path, QStringLiteral("Otro usuario ha cambiado la tabla de machos mientras estaba abierta."),
                            aLeidos_, aDat, look, [&path](const QStringList& codes) { return shell::writeTablaMac(codes, path); },
                            places)) {
        ERROR(QStringLiteral("No se ha podido grabar la tabla de machos"));
        return;
    }
    // The written table becomes the new baseline, so a later edit is compared with it.
    aLeidos_ = aDat;
}

void TFrmTblMachos::closeEvent(QCloseEvent* e)
{
    // Runs on every close, not only while lGrabado_ is false: after a failed write aDat still
    // differs from aLeidos_, so the write is tried again.
    Grabar();
    TForm::closeEvent(e);
}
