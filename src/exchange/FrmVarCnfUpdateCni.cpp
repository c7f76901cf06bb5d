/*
 * Refreshes the two connection files from the "Cni" folder of a server over FTP, showing each step
 * on a fixed form with one block per server. FormInitialize queues Procesar to run once the window
 * is shown. Procesar tries the server of the main connection file with ProcesaCni, and tries the
 * alternative one only when that did not refresh both files. ProcesaCni reads the connection
 * entries, opens the session, enters "Cni" and calls Descargar once per file. Descargar downloads
 * into a ".Tmp" sibling and then commits the new file together with a ".Cns" copy of the file in
 * use.
 */
#include "exchange/FrmVarCnfUpdateCni.h"

#include "common/Cnc.h"
#include "common/MsgBox.h"
#include "common/ZtFtp.h"
#include "kit/AppData.h"
#include "kit/FileBeside.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "shell/Aspecto.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Pumping events with user input excluded lets the new text paint without letting clicks reach the
// form in the middle of a step.
void say(QLabel* label, const QString& text)
{
    label->setText(text);
    // The refresh runs on the screen's own thread: each step shows before the next begins.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Replaces everything after the last dot with `extension`, or appends a dot and the extension when
// there is none: "x.cni" with "Tmp" gives "x.Tmp", and "abc" gives "abc.Tmp".
QString sibling(const QString& file, const QString& extension)
{
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? file : file.left(dot)) + QLatin1Char('.') + extension;
}

} // namespace

TFrmVarCnfUpdateCni::TFrmVarCnfUpdateCni(QWidget* parent) : TForm(parent) { CreateForm(); }

// Builds one server block at vertical offset `top`. It holds a bold heading, two caption/value
// rows at y 26 and 52, and a status line at y 80. Each value label is named after the block plus
// "Principal" or "Alternativa". The panel owns every widget and the form owns the panel, so Bloque
// only holds non-owning pointers.
TFrmVarCnfUpdateCni::Bloque TFrmVarCnfUpdateCni::bloque(const QString& objectName, const QString& title, int top)
{
    Bloque b;
    b.oPanel = new QWidget(this);
    b.oPanel->setObjectName(objectName);
    b.oPanel->setGeometry(10, top, 540, 110);
    b.oTitulo = new QLabel(QStringLiteral("<b>") + title + QStringLiteral("</b>"), b.oPanel);
    b.oTitulo->setGeometry(0, 0, 540, 20);
    // Creates the caption label but returns only the value label, which Descargar later writes to.
    const auto row = [&](const QString& caption, const QString& name, int y) {
        auto* l = new QLabel(caption, b.oPanel);
        l->setGeometry(10, y, 170, 20);
        auto* value = new QLabel(b.oPanel);
        value->setObjectName(name);
        value->setGeometry(185, y, 355, 20);
        return value;
    };
    b.oPrincipal = row(QStringLiteral("Configuración principal:"), objectName + QStringLiteral("Principal"), 26);
    b.oAlternativa = row(QStringLiteral("Configuración alternativa:"), objectName + QStringLiteral("Alternativa"), 52);
    b.oEstado = new QLabel(b.oPanel);
    b.oEstado->setObjectName(objectName + QStringLiteral("Estado"));
    b.oEstado->setGeometry(10, 80, 530, 20);
    return b;
}

void TFrmVarCnfUpdateCni::CreateForm()
{
    setObjectName(QStringLiteral("TFrmVarCnfUpdateCni"));
    setWindowTitle(QStringLiteral("Actualizar configurarción eMail"));
    setFixedSize(560, 290);
    // The blocks start at 10 and 130 and are 110 high each, which leaves the button row at 252
    // clear.
    oServidor = bloque(QStringLiteral("oServidor"), QStringLiteral("Servidor principal"), 10);
    oServidorAlt = bloque(QStringLiteral("oServidorAlt"), QStringLiteral("Servidor alternativo"), 130);
    oAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(460, 252, 90, 28);
    // Stays disabled until Procesar ends, so Ok cannot end the dialog while a refresh is still
    // running.
    oAceptar->setEnabled(false);
    // done() with kit::IdOk ends the modal run started by refreshConnectionFiles.
    connect(oAceptar, &QPushButton::clicked, this, [this] { done(kit::IdOk); });
}

void TFrmVarCnfUpdateCni::FormInitialize()
{
    kit::centerOnScreen(this);
    shell::ASPECTOFORM(this);
    // Once the window is on screen, so that each step can be seen.
    QTimer::singleShot(0, this, &TFrmVarCnfUpdateCni::Procesar);
}

void TFrmVarCnfUpdateCni::Procesar()
{
    // When the main server refreshed both files, the alternative block is greyed out and never
    // tried. Otherwise the result of the alternative attempt is ignored, because Aceptar is
    // enabled either way.
    if (ProcesaCni(kit::AppData().cCnc(), oServidor))
        oServidorAlt.oPanel->setEnabled(false);
    else
        ProcesaCni(kit::AppData().cCnc2(), oServidorAlt);
    oAceptar->setEnabled(true);
    oAceptar->setFocus();
}

// Every failure writes the block's status line and returns false. Both downloads are always
// attempted once the session is in "Cni", so each row shows its own outcome even when the other
// file fails.
bool TFrmVarCnfUpdateCni::ProcesaCni(const QString& cnc, const Bloque& b)
{
    // A missing connection file ends the attempt before any network work.
    const QString path = kit::localPath(cnc);
    if (!QFileInfo::exists(path)) {
        say(b.oEstado, QStringLiteral("Falta el fichero de configuración"));
        return false;
    }
    // CNCLEE giving no entries is taken to mean the file could not be read.
    const QVariantList entries = CNCLEE(path);
    if (entries.isEmpty()) {
        say(b.oEstado, QStringLiteral("Fichero de configuración incorrecto"));
        return false;
    }
    say(b.oEstado, QStringLiteral("Comprobando conexión"));
    kit::FtpSession ftp;
    // A failure to connect and a failure to enter "Cni" give the same message.
    if (!ZTABREFTP(ftp, entries, false) || !ftp.setCurrentDir(QStringLiteral("Cni"))) {
        say(b.oEstado, QStringLiteral("Error en la conexión con el servidor"));
        return false;
    }
    say(b.oEstado, QStringLiteral("Procesando ficheros de configuración"));
    const bool principal = Descargar(ftp, QStringLiteral("Velmor.cni"), b.oPrincipal);
    const bool alternativa = Descargar(ftp, QStringLiteral("Velmor2.cni"), b.oAlternativa);
    // The session is closed here whatever the downloads gave.
    ftp.disconnect();
    return principal && alternativa;
}

bool TFrmVarCnfUpdateCni::Descargar(kit::FtpSession& ftp, const QString& file, QLabel* row)
{
    QList<kit::FtpEntry> listing;
    QString remote;
    // The last non-directory entry of the listing wins, and that listed name is used for the
    // download. A failed or empty listing leaves `remote` empty, so the file is reported as
    // missing.
    if (ftp.list(listing, file))
        for (const kit::FtpEntry& e : listing)
            if (!e.isDir) remote = e.name;
    if (remote.isEmpty()) {
        say(row, QStringLiteral("Fichero inexistente"));
        return false;
    }
    say(row, QStringLiteral("Descargando fichero"));
    const QString target = kit::localPath(file);
    // The download goes to a ".Tmp" sibling, so a failed or partial transfer never touches the
    // file in use. That sibling is removed on every later path.
    const QString tmp = kit::localPath(sibling(file, QStringLiteral("Tmp")));
    if (!ZTGETFILEFTP(ftp, remote, tmp, sinProgreso)) {
        QFile::remove(tmp);
        say(row, QStringLiteral("Se ha producido un error obteniendo los datos"));
        return false;
    }
    // The file in use is kept as ".Cns" (an older copy gives way) in the same delivery that puts
    // the new one in its place: both are there, or neither changed.
    kit::FileBeside fresh(target);
    kit::FileBeside keptCopy(kit::localPath(sibling(file, QStringLiteral("Cns"))));
    std::vector<kit::FileBeside*> delivery{&fresh};
    // The ".Cns" copy is staged only when a file is already in use, so a first install commits the
    // new file alone.
    bool ok = kit::copyInto(fresh, tmp);
    if (ok && QFile::exists(target)) {
        ok = kit::copyInto(keptCopy, target);
        delivery.push_back(&keptCopy);
    }
    QString kept;
    // commitTogether runs only when all staging worked. `kept` stays empty unless commitTogether
    // fills it.
    ok = ok && kit::commitTogether(delivery, &kept);
    QFile::remove(tmp);
    if (!ok) {
        say(row, QStringLiteral("Error procesando fichero de configuración"));
        // Where the file in use is, when it could not be put back in its place.
        if (!kept.isEmpty()) ERROR(kept);
        return false;
    }
    say(row, QStringLiteral("Fichero de configuración actualizado"));
    return true;
}

namespace exchange {

// Falls back to the main form when no owner is given. The form lives on the stack, so it is
// destroyed as soon as execModal returns.
void refreshConnectionFiles(QWidget* owner)
{
    TFrmVarCnfUpdateCni form(owner ? owner : kit::mainForm());
    kit::execModal(form);
}

} // namespace exchange
