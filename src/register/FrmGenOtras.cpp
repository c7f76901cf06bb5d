#include "register/FrmGenOtras.h"

#include "common/Codigos.h"
#include "common/DlgGet.h"
#include "common/FrmLeeAnimal.h"
#include "common/FrmLeeBolo.h"
#include "common/FrmLeeCrotal.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Tablas.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "register/DatosAnimal.h"
#include "register/FrmGenOtrasEdit.h"
#include "register/Notas.h"
#include "shell/Aspecto.h"
#include "shell/Launchers.h"
#include "xbase/error.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Ovejas no inscritas");
const QString kNoSeGraba = QStringLiteral("No se ha podido grabar la oveja: ");

QString dateText(xbase::Date d) { return d.empty() ? QString() : DTOC2(d); }

} // namespace

TFrmGenOtras::TFrmGenOtras(QWidget* parent) : TForm(parent)
{
    CreateForm();
    openTables();
}

void TFrmGenOtras::openTables()
{
    oDataSource = new kit::TCdxDataSource(this);
    try {
        auto open = [this](const char* member, const char* file, const char* index, bool readOnly) {
            return oDataSource->openTable(QLatin1String(member), QLatin1String(file), QLatin1String(index), readOnly);
        };
        kit::TDbfDataSet* otras = open("oDbfOtras", "otras.dat", "otras.ind", false);
        oDbfAnotar = open("oDbfAnotar", "IdentNot.dat", "IdentNot.ind", false);
        oDbfGenealo = open("oDbfGenealo", "Genealo.dat", "Genealo.ind", true);
        oDbfBajas = open("oDbfBajas", "bajas.dat", "bajas.ind", true);
        oDbfAuxiliar = open("oDbfAuxiliar", "Fundacio.dat", "Fundacio.ind", true);
        oDbfEquivale = open("oDbfEquivale", "equivale.dat", "equivale.ind", true);
        otras->setOrder(QStringLiteral("Identific"));
        oDbfOtras = otras;
    } catch (const xbase::Error& e) {
        ERROR(QString::fromStdString(e.what()));
    }
}

void TFrmGenOtras::CreateForm()
{
    setObjectName(QStringLiteral("TFrmGenOtras"));
    setWindowTitle(kTitulo);
    setProperty("helpTopic", kTitulo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    QVBoxLayout* layout = shell::menuLayout(this, oMenu);
    oToolBar = shell::newToolBar(this);
    layout->addWidget(oToolBar);
    auto* body = new QWidget(this);
    layout->addWidget(body, 1);

    struct Fila {
        const char* caption;
        QLabel** label;
    };
    const Fila filas[] = {
        {"Código oveja:", &oCodigo},         {"Crotal Junta:", &oCodSana},
        {"Transponder:", &oBolo},            {"", &oBolo2},
        {"Sexo:", &oSexo},                   {"Fecha de nacimiento:", &oNacimiento},
        {"Tipo de nacimiento:", &oTipoNac},  {"Motivo descalificación:", &oMotivoDesc},
        {"Maedi:", &oMaedi},                 {"Genotipo:", &oGenotipo},
        {"Fecha de baja:", &oFechaBaja},
    };
    int y = 12;
    for (const Fila& f : filas) {
        if (*f.caption) {
            auto* caption = new QLabel(QString::fromUtf8(f.caption), body);
            caption->move(20, y);
        }
        auto* value = new QLabel(body);
        value->setGeometry(190, y, 250, 18);
        value->setProperty("cargo", QStringLiteral("C"));
        *f.label = value;
        y += 20;
    }
    oCodigo->setObjectName(QStringLiteral("oCodigo"));
    oBolo2->setObjectName(QStringLiteral("oBolo2"));
    oFechaBaja->setObjectName(QStringLiteral("oFechaBaja"));
    oNotas = new QLabel(body);
    oNotas->setObjectName(QStringLiteral("oNotas"));
    oNotas->setGeometry(380, 12, 80, 18);
    oNotas->setProperty("cargo", QStringLiteral("C"));

    const auto action = [this](const char* name, const QString& caption, const QString& hint,
                               void (TFrmGenOtras::*slot)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        a->setStatusTip(hint);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Entries whose screens come from elsewhere run through the launchers; until those exist
    // they stay disabled.
    const auto launched = [this](const QString& caption, const QString& hint, const QString& launcher) {
        auto* a = new QAction(caption, this);
        a->setStatusTip(hint);
        a->setEnabled(shell::hasLauncher(launcher));
        connect(a, &QAction::triggered, this, [this, launcher] {
            shell::runLauncher(launcher, this);
            ShowDatos();
        });
        return a;
    };

    QMenu* otra = oMenu->addMenu(QStringLiteral("&Otra"));
    otra->menuAction()->setStatusTip(QStringLiteral("Seleccionar una nueva oveja"));
    QAction* porCodigo = action("oMnuOtraOveja", QStringLiteral("Por &código"),
                                QStringLiteral("Indicar una nueva oveja por su código"), &TFrmGenOtras::MnuOtraOveja);
    QAction* porBolo = action("oMnuOtraBolo", QStringLiteral("Por &transponder"), QString(), &TFrmGenOtras::MnuOtraBolo);
    QAction* porCrotal = action("oMnuOtraCrotal", QStringLiteral("Por &crotal"),
                                QStringLiteral("Indicar una nueva oveja por su crotal"), &TFrmGenOtras::MnuOtraCrotal);
    otra->addActions({porCodigo, porBolo, porCrotal});
    QAction* editar = action("oMnuEditar", QStringLiteral("&Editar"),
                             QStringLiteral("Modifica los datos de la oveja mostrada"), &TFrmGenOtras::MnuEditar);
    QAction* alta = action("oMnuAlta", QStringLiteral("&Alta"), QStringLiteral("Da de alta una nueva oveja"),
                           &TFrmGenOtras::MnuAlta);
    QAction* baja = action("oMnuBaja", QStringLiteral("&Baja"), QStringLiteral("Da de baja o elimina la oveja mostrada"),
                           &TFrmGenOtras::MnuBaja);
    QAction* notas = action("oMnuNotas", QStringLiteral("&Notas"), QStringLiteral("Notas en formato libre sobre la oveja"),
                            &TFrmGenOtras::MnuNotas);
    QAction* listar = launched(QStringLiteral("&Listar"), QStringLiteral("Lista los datos de las ovejas no inscritas"),
                               QStringLiteral("TFrmGenOtrasLst"));
    oMenu->addActions({editar, alta, baja, notas, listar});
    QMenu* importar = oMenu->addMenu(QStringLiteral("&Importar"));
    importar->addAction(launched(QStringLiteral("&Ovejas"), QStringLiteral("Importar datos desde fichero de genotipado"),
                                 QStringLiteral("MnuImportar")));
    importar->addAction(launched(QStringLiteral("&Saneamiento"),
                                 QStringLiteral("Importar saneamiento desde fichero de genotipado"),
                                 QStringLiteral("MnuImpSanea")));
    importar->addAction(launched(QStringLiteral("&Genotipo"), QStringLiteral("Importar genotipado desde fichero Excel"),
                                 QStringLiteral("MnuImpGenotipo")));
    importar->addAction(launched(QStringLiteral("&Maedi"), QStringLiteral("Importar datos Maedi desde fichero Excel"),
                                 QStringLiteral("MnuImpMaedi")));
    importar->addSeparator();
    importar->addAction(launched(QStringLiteral("&Bajas"), QString(), QStringLiteral("MnuImpBajas")));
    oMenu->addAction(launched(QStringLiteral("&2º Bolo"), QStringLiteral("Dar de alta un segundo bolo para la oveja"),
                              QStringLiteral("MNUGENOTROS2BOLO")));
    oMenu->addAction(launched(QStringLiteral("&Reidentificar"),
                              QStringLiteral("Alta de bolos de reidentificación en ovejas de cruce"),
                              QStringLiteral("MNUGENOTRASREIDENTIFICAR")));
    QAction* salir = action("oMnuSalir", QStringLiteral("&Salir"), QStringLiteral("Abandona esta opción"),
                            &TFrmGenOtras::MnuSalir);
    oMenu->addAction(salir);

    const auto tool = [this](QAction* target, const QString& tip, QStyle::StandardPixmap picture) {
        QAction* b = oToolBar->addAction(style()->standardIcon(picture), tip);
        b->setToolTip(tip);
        connect(b, &QAction::triggered, target, &QAction::trigger);
        b->setEnabled(target->isEnabled());
    };
    tool(porCodigo, QStringLiteral("Otro código"), QStyle::SP_FileDialogContentsView);
    tool(porBolo, QStringLiteral("Otro bolo"), QStyle::SP_FileDialogDetailedView);
    tool(porCrotal, QStringLiteral("Otro crotal"), QStyle::SP_FileDialogListView);
    oToolBar->addSeparator();
    tool(editar, QStringLiteral("Editar"), QStyle::SP_FileDialogNewFolder);
    tool(alta, QStringLiteral("Alta"), QStyle::SP_FileIcon);
    tool(baja, QStringLiteral("Baja"), QStyle::SP_TrashIcon);
    oToolBar->addSeparator();
    tool(action("oMnuInicio", QString(), QString(), &TFrmGenOtras::MnuInicio), QStringLiteral("Oveja inicial"),
         QStyle::SP_MediaSkipBackward);
    tool(action("oMnuAnterior", QString(), QString(), &TFrmGenOtras::MnuAnterior), QStringLiteral("Oveja anterior"),
         QStyle::SP_MediaSeekBackward);
    tool(action("oMnuSiguiente", QString(), QString(), &TFrmGenOtras::MnuSiguiente), QStringLiteral("Oveja siguiente"),
         QStyle::SP_MediaSeekForward);
    tool(action("oMnuFinal", QString(), QString(), &TFrmGenOtras::MnuFinal), QStringLiteral("Oveja final"),
         QStyle::SP_MediaSkipForward);
    oToolBar->addSeparator();
    tool(notas, QStringLiteral("Notas"), QStyle::SP_FileDialogInfoView);
    tool(listar, QStringLiteral("Listar"), QStyle::SP_DialogSaveButton);
    oToolBar->addSeparator();
    tool(salir, QStringLiteral("Salir"), QStyle::SP_DialogCloseButton);

    // Wide enough for the whole menu on one line.
    resize(std::max(492, oMenu->sizeHint().width()), 292 + oMenu->sizeHint().height() + oToolBar->sizeHint().height());
    setFixedSize(size());
}

void TFrmGenOtras::FormInitialize() { kit::centerOnScreen(this); }

QString TFrmGenOtras::codigo() const
{
    if (!oDbfOtras || oDbfOtras->eof() || oDbfOtras->bof()) return QString();
    return oDbfOtras->getString(QStringLiteral("Identific")).trimmed();
}

void TFrmGenOtras::ShowDatos()
{
    const QString code = codigo();
    const bool hay = !code.isEmpty();
    auto field = [&](const char* name) { return hay ? oDbfOtras->getString(QLatin1String(name)).trimmed() : QString(); };
    oCodigo->setText(code);
    oCodSana->setText(field("CodSana"));
    oBolo->setText(SAYBOLO(field("Bolo")));
    oBolo2->setText(SAYBOLO(field("Bolo2")));
    const QString sexo = field("Sexo");
    oSexo->setText(sexo == u"M" ? QStringLiteral("Macho") : sexo == u"H" ? QStringLiteral("Hembra") : QString());
    oNacimiento->setText(hay ? dateText(oDbfOtras->getDate(QStringLiteral("Nacimiento"))) : QString());
    oTipoNac->setText(hay ? TIPOPARTO(field("Tipo_Nac")) : QString());
    oMotivoDesc->setText(hay ? ATXTDESCOTRAS(field("MotivoDesc")) : QString());
    const QString maedi = field("Maedi");
    oMaedi->setText(maedi == u"S" ? QStringLiteral("Si") : maedi == u"N" ? QStringLiteral("No") : QString());
    oGenotipo->setText(field("Genotipo"));
    oFechaBaja->setText(hay ? dateText(oDbfOtras->getDate(QStringLiteral("FechaBaja"))) : QString());
    oNotas->setText(hay && oDbfAnotar->seek(notas::identKey(code)) ? QStringLiteral("Notas") : QString());
}

bool TFrmGenOtras::SeekOtra(const QString& code)
{
    const QString wanted = code.trimmed();
    if (wanted.isEmpty() || !oDbfOtras) return false;
    const auto before = oDbfOtras->savePosition();
    if (!oDbfOtras->seek(kit::DbfKey(wanted.leftJustified(10, u' ')))) {
        oDbfOtras->restorePosition(before);
        ERROR(QStringLiteral("La oveja indicada no figura como no inscrita"));
        return false;
    }
    ShowDatos();
    return true;
}

void TFrmGenOtras::MnuOtraOveja()
{
    TFrmLeeAnimal dlg(this);
    LEEANIMALOTROSBOLO(dlg.oAnimal, dlg.oAceptar);
    if (kit::execModal(dlg) == QDialog::Accepted) SeekOtra(dlg.Cargo.toString());
}

void TFrmGenOtras::MnuOtraBolo()
{
    TFrmLeeBolo dlg(this);
    if (kit::execModal(dlg) == QDialog::Accepted) SeekOtra(dlg.Cargo.toString());
}

void TFrmGenOtras::MnuOtraCrotal()
{
    TFrmLeeCrotal dlg(this);
    if (kit::execModal(dlg) == QDialog::Accepted) SeekOtra(dlg.Cargo.toString());
}

void TFrmGenOtras::MnuInicio()
{
    if (!oDbfOtras) return;
    oDbfOtras->seek(kit::DbfKey(QStringLiteral("!")), true);
    ShowDatos();
}

void TFrmGenOtras::MnuFinal()
{
    if (!oDbfOtras) return;
    oDbfOtras->goBottom();
    ShowDatos();
}

void TFrmGenOtras::MnuSiguiente()
{
    if (!oDbfOtras) return;
    oDbfOtras->skip(1);
    if (oDbfOtras->eof()) {
        ERROR(QStringLiteral("Alcanzado el final del fichero"));
        oDbfOtras->goBottom();
    }
    ShowDatos();
}

void TFrmGenOtras::MnuAnterior()
{
    if (!oDbfOtras) return;
    const auto before = oDbfOtras->savePosition();
    oDbfOtras->skip(-1);
    if (oDbfOtras->bof() || codigo().isEmpty()) {
        oDbfOtras->restorePosition(before);
        ERROR(QStringLiteral("Alcanzado el inicio del fichero"));
    }
    ShowDatos();
}

void TFrmGenOtras::MnuNotas()
{
    const QString code = codigo();
    if (code.isEmpty()) return;
    NOTAS(code, *oDbfAnotar, oNotas);
}

void TFrmGenOtras::MnuEditar()
{
    if (!codigo().isEmpty()) OTRASEDIT(this, true);
}

void TFrmGenOtras::MnuAlta()
{
    if (oDbfOtras) OTRASEDIT(this, false);
}

void TFrmGenOtras::MnuBaja()
{
    const QString code = codigo();
    if (code.isEmpty()) return;
    const int tipo = MSGDEFNUM(QStringLiteral("Seleccione el tipo de baja de la oveja"), kTitulo,
                               {QStringLiteral("&Fecha de baja"), QStringLiteral("&Eliminar"), QStringLiteral("&Cancelar")},
                               120);
    if (tipo == 1) {
        OTRASBAJA(this);
    } else if (tipo == 2 &&
               MSGBORRAR(QStringLiteral("¿Está seguro que quiere eliminar los datos de la oveja ") + code +
                         QStringLiteral("?"))) {
        const bool deleted = registro::escribe(*oDbfOtras, kNoSeGraba, [this] {
            if (oDbfOtras->deleteRecord()) return true;
            ERROR(QStringLiteral("La oveja está bloqueada por otro usuario"));
            return false;
        });
        if (deleted) {
            // On to the next ewe; past the last one, the new last.
            oDbfOtras->skip(1);
            if (oDbfOtras->eof()) oDbfOtras->goBottom();
        }
    }
    ShowDatos();
}

void TFrmGenOtras::MnuSalir() { close(); }

bool TFrmGenOtras::FormKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Escape: MnuSalir(); return true;
    case Qt::Key_F12: MnuNotas(); return true;
    case Qt::Key_PageUp: MnuAnterior(); return true;
    case Qt::Key_PageDown: MnuSiguiente(); return true;
    case Qt::Key_Home: MnuInicio(); return true;
    case Qt::Key_End: MnuFinal(); return true;
    case Qt::Key_F9: MnuOtraOveja(); return true;
    case Qt::Key_F8: MnuOtraBolo(); return true;
    case Qt::Key_F7: MnuOtraCrotal(); return true;
    case Qt::Key_Insert: MnuAlta(); return true;
    case Qt::Key_Delete: MnuBaja(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: MnuEditar(); return true;
    default: return false;
    }
}

void TFrmGenOtras::keyPressEvent(QKeyEvent* e)
{
    // The keypad's Enter, Insert, Delete and moves count as their twins.
    if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && FormKeyDown(e->key())) return;
    TForm::keyPressEvent(e);
}

void MNUGENOTRAS(QWidget* parent, const QString& code)
{
    if (auto* open = qobject_cast<TFrmGenOtras*>(GETFORM(QStringLiteral("TFrmGenOtras")))) {
        MUESTRAFORM(QStringLiteral("TFrmGenOtras"));
        if (!code.trimmed().isEmpty()) open->SeekOtra(code);
        else open->ShowDatos();
        open->activateWindow();
        return;
    }
    auto* form = new TFrmGenOtras(parent ? parent : kit::mainForm());
    if (!form->isOpen()) {
        delete form;
        return;
    }
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->oDbfOtras->goBottom();
    if (!code.trimmed().isEmpty()) form->SeekOtra(code);
    form->ShowDatos();
    form->show();
    form->activateWindow();
}

// ---------------------------------------------------------------- leaving date

void OTRASBAJA(TFrmGenOtras* screen)
{
    xbase::Date fecha = screen->oDbfOtras->getDate(QStringLiteral("FechaBaja"));
    // An empty date takes the ewe back into the flock.
    if (!DLGGETFECHA(QStringLiteral("Fecha de baja:"), kTitulo, fecha)) return;
    kit::TDbfDataSet& otras = *screen->oDbfOtras;
    registro::escribe(otras, kNoSeGraba, [&] {
        if (!otras.edit()) {
            ERROR(QStringLiteral("La oveja está bloqueada por otro usuario"));
            return false;
        }
        otras.putDate(QStringLiteral("FechaBaja"), fecha);
        otras.update();
        return true;
    });
}
