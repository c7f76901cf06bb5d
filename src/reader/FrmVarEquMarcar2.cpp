/*
 * Shows a fixed-size list of ewes whose rows can be marked, keeps a label with the number of
 * marked rows, and loads or saves the marked codes as text files in a local marks folder. Rows
 * live in aDatos as code/mark pairs, and a row counts as marked only when its mark equals
 * kMarcado. Each action here that can change marks (menu commands, double click, key presses,
 * loading a file) ends by calling Contador, which recounts and refreshes the second column. cFile
 * holds the last file read or written so the open dialog can preselect it.
 */
#include "reader/FrmVarEquMarcar2.h"

#include "common/Codigos.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "kit/FileBeside.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "shell/ShellUtils.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The mark value meaning marked; it is also passed to the base list, and any other value counts as
// unmarked.
const QString kMarcado = QStringLiteral("S");

QString carpetaMarcas()
{
    // mkpath creates the folder and any missing parents, so the file dialogs can open on it; an
    // existing folder is left as it is.
    const QString carpeta = kit::localPath(QStringLiteral("Marcas"));
    QDir().mkpath(carpeta);
    return carpeta;
}

} // namespace

TFrmVarEquMarcar2::TFrmVarEquMarcar2(MarkRows& rows, const QString& marca, QWidget* parent)
    : TFrmMarkList(rows, kMarcado, QStringLiteral("Oveja"), 110, 90, parent), cMarca(marca)
{
    setObjectName(QStringLiteral("TFrmVarEquMarcar2"));
    setWindowTitle(QStringLiteral("Seleccionar ovejas"));
    lEnterMarca = true;
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("oMenu"));
    QMenu* archivo = menu->addMenu(QStringLiteral("&Archivo"));
    QAction* abrir = archivo->addAction(QStringLiteral("&Abrir"), this, &TFrmVarEquMarcar2::AbrirClick);
    abrir->setStatusTip(QStringLiteral("Abrir fichero con ovejas marcadas previamente"));
    abrir->setToolTip(abrir->statusTip());
    QAction* grabar = archivo->addAction(QStringLiteral("&Grabar"), this, &TFrmVarEquMarcar2::GrabarClick);
    grabar->setStatusTip(QStringLiteral("Grabar las ovejas marcadas para su recuperación posteriormente"));
    grabar->setToolTip(grabar->statusTip());
    QMenu* marcar = menu->addMenu(QStringLiteral("&Marcar"));
    marcar->addAction(QStringLiteral("&Todas"), this, &TFrmVarEquMarcar2::Todas)
        ->setStatusTip(QStringLiteral("Marcar todas las ovejas"));
    marcar->addAction(QStringLiteral("&Ninguna"), this, &TFrmVarEquMarcar2::Ninguna)
        ->setStatusTip(QStringLiteral("Quita la marca de todas las ovejas"));
    marcar->addAction(QStringLiteral("&Invertir selección"), this, &TFrmVarEquMarcar2::Invertir)
        ->setStatusTip(QStringLiteral("Invierte la selección de las ovejas marcadas"));
    for (QMenu* m : {archivo, marcar}) m->setToolTipsVisible(true);

    // The menu bar covers the top of the window, so the table moves down by its height, then the
    // counter, the buttons and the fixed window size are laid out below it in that order.
    const int menuAlto = menu->sizeHint().height();
    oBrowse->move(oBrowse->x(), oBrowse->y() + menuAlto);
    oContador = new QLabel(this);
    oContador->setObjectName(QStringLiteral("oContador"));
    oContador->setGeometry(8, oBrowse->geometry().bottom() + 6, 244, 18);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    const int y = oContador->geometry().bottom() + 6;
    oAceptar->setGeometry(88, y, 78, 25);
    oCancelar->setGeometry(174, y, 78, 25);
    setFixedSize(260, y + 25 + 8);
    menu->setGeometry(0, 0, 260, menuAlto);
    connect(oAceptar, &QPushButton::clicked, this, [this] { done(kit::IdOk); });
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });
    connect(oBrowse, &QTableWidget::cellDoubleClicked, this, [this] { Contador(); });
    Contador();
}

void TFrmVarEquMarcar2::Contador()
{
    nNum = 0;
    for (int r = 0; r < int(aDatos.size()); ++r) {
        const bool marcada = aDatos[size_t(r)].second == kMarcado;
        if (marcada) ++nNum;
        // Marked rows show the trimmed mark given to the dialog in column 1, others show blank;
        // rows without an item there are skipped.
        if (QTableWidgetItem* item = oBrowse->item(r, 1)) item->setText(marcada ? cMarca.trimmed() : QString());
    }
    // Example: 0 gives "No hay ovejas marcadas", 1 the singular text, 7 gives "7 ovejas marcadas".
    oContador->setText(nNum == 0   ? QStringLiteral("No hay ovejas marcadas")
                       : nNum == 1 ? QStringLiteral("1 oveja marcada")
                                   : QString::number(nNum) + QStringLiteral(" ovejas marcadas"));
}

void TFrmVarEquMarcar2::Todas()
{
    SetAll(true);
    Contador();
}

void TFrmVarEquMarcar2::Ninguna()
{
    SetAll(false);
    Contador();
}

void TFrmVarEquMarcar2::Invertir()
{
    // Each row is flipped, so with 3 of 10 marked, 7 end up marked.
    for (int r = 0; r < int(aDatos.size()); ++r) Toggle(r);
    Contador();
}

int TFrmVarEquMarcar2::LeeMarcas(const QString& fichero)
{
    // Clearing first makes the file's list replace the current selection rather than add to it.
    SetAll(false);
    int encontradas = 0;
    for (const QString& linea : shell::FILE2ARRAY(fichero)) {
        // Each line is padded or cut to kAnchoCodigo characters so it can equal a row code padded
        // to the same width.
        const QString codigo = linea.leftJustified(kAnchoCodigo, u' ', true);
        for (int r = 0; r < int(aDatos.size()); ++r) {
            if (aDatos[size_t(r)].first.leftJustified(kAnchoCodigo) != codigo) continue;
            // Only unmarked rows are flipped, so a code repeated in the file stays marked, yet
            // each matching line adds one to the returned count.
            if (aDatos[size_t(r)].second != kMarcado) Toggle(r);
            ++encontradas;
            break;
        }
    }
    cFile = fichero;
    Contador();
    return encontradas;
}

bool TFrmVarEquMarcar2::GrabaMarcas(const QString& fichero)
{
    QByteArray datos;
    for (const auto& [codigo, marca] : aDatos)
        if (marca == kMarcado) datos += codigo.leftJustified(kAnchoCodigo, u' ', true).toLatin1() + "\r\n";
    // On failure the error is shown and cFile keeps its previous value.
    if (!kit::writeWhole(fichero, datos)) {
        ERROR(QStringLiteral("Error grabando: ") + fichero);
        return false;
    }
    cFile = fichero;
    return true;
}

void TFrmVarEquMarcar2::AbrirClick()
{
    QFileDialog dlg(this, QString(), carpetaMarcas());
    dlg.setNameFilters({QStringLiteral("Fichero de marcas (*.MRC)"), QStringLiteral("Ficheros de texto (*.TXT)"),
                        QStringLiteral("Todos los ficheros (*.*)")});
    if (!cFile.isEmpty()) dlg.selectFile(cFile);
    if (!SHOWMODALFILEOPENDLG(dlg)) return;
    LeeMarcas(dlg.selectedFiles().constFirst());
}

void TFrmVarEquMarcar2::GrabarClick()
{
    QFileDialog dlg(this, QString(), carpetaMarcas());
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilters({QStringLiteral("Ficheros de marcas (*.MRC)")});
    // Nothing is written when the dialog is cancelled or gives no file.
    if (kit::execModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    GrabaMarcas(savedFileName(dlg));
}

bool TFrmVarEquMarcar2::eventFilter(QObject* watched, QEvent* event)
{
    // The base filter runs first so its handling of the key lands before the count is refreshed;
    // its result is returned unchanged.
    const bool r = TFrmMarkList::eventFilter(watched, event);
    if (watched == oBrowse && event->type() == QEvent::KeyPress) Contador();
    return r;
}

void TFrmVarEquMarcar2::keyPressEvent(QKeyEvent* e)
{
    TFrmMarkList::keyPressEvent(e);
    Contador();
}
