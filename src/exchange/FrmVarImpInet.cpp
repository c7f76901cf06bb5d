/*
 * Fetches a flock's update package from the FTP server named in the internet configuration file
 * and applies it to the local tables. AceptarClick settles the flock code. Outside the
 * association's mode it uses the farm's own sigla. In that mode, a first press shows the flock
 * field and a second press takes the typed code. Descargar then connects, lists the packages named
 * after the code, offers the chosen one's date, fetches it into the temporary zip folder and
 * applies it with UPDATEDATOSGAN. A package taken as .ENV is then renamed to .SEG on the server.
 * Every path through Descargar ends the modal screen with done.
 */
#include "exchange/FrmVarImpInet.h"

#include "common/Cnc.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/ZipUtil.h"
#include "common/ZtFtp.h"
#include "exchange/UpdateDatosGan.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "kit/ShownPath.h"
#include "shell/Aspecto.h"
#include "shell/FrmMain.h"
#include "shell/Modos.h"
#include "shell/Reindexar.h"
#include "shell/ServerSets.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The package's name on the server without its extension; the dots of a flock code would read
// as an extension.
QString packageBase(const QString& codigo) { return QStringLiteral("VEZO-") + QString(codigo).replace('.', '_'); }

// A listing entry kept with whether its name ended in ENV, so Descargar knows whether the server
// copy must be renamed after it is applied.
struct Candidate {
    kit::FtpEntry entry;
    bool isEnv = false;
};

// The package not yet taken (.ENV) goes before the one taken already (.SEG), whatever the
// listing's order: a server that sorts its listing puts the .SEG last, and the farm would take
// the old data again and again. Among names of one kind the last listed wins.
std::optional<Candidate> lastPackage(const QList<kit::FtpEntry>& listing)
{
    // env and seg each hold the last matching entry met. For example, a listing of VEZO-AB.ENV
    // then VEZO-AB.SEG, or the reverse, returns the .ENV.
    std::optional<Candidate> env, seg;
    for (const kit::FtpEntry& e : listing) {
        const QString name = e.name.toUpper();
        // Directories are passed over even when their name ends in ENV or SEG.
        if (e.isDir) continue;
        if (name.endsWith(QLatin1String("ENV"))) env = Candidate{e, true};
        else if (name.endsWith(QLatin1String("SEG"))) seg = Candidate{e, false};
    }
    // With neither kind listed the result is empty, which Descargar reports as no data to update.
    return env ? env : seg;
}

} // namespace

TFrmVarImpInet::TFrmVarImpInet(QWidget* parent) : TForm(parent) { CreateForm(); }

void TFrmVarImpInet::CreateForm()
{
    setObjectName(QStringLiteral("TFrmVarImpInet"));
    setWindowTitle(QStringLiteral("Importar datos de las ovejas desde internet"));
    setProperty("helpTopic", QStringLiteral("Importar datos de internet"));
    setFixedSize(700, 400);
    oBevel1 = new QFrame(this);
    oBevel1->setObjectName(QStringLiteral("oBevel1"));
    oBevel1->setFrameShape(QFrame::Box);
    oBevel1->setFrameShadow(QFrame::Sunken);
    oBevel1->setGeometry(10, 10, 680, 340);
    oTexto = new QLabel(QStringLiteral("Este proceso recibe desde internet los datos de la ganadería con las nuevas "
                                       "altas y bajas que se hayan producido"),
                        oBevel1);
    oTexto->setObjectName(QStringLiteral("oTexto"));
    oTexto->setWordWrap(true);
    oTexto->setAlignment(Qt::AlignCenter);
    oTexto->setGeometry(15, 10, 650, 70);
    oLabelGan = new QLabel(QStringLiteral("Ganadería a importar:"), oBevel1);
    oLabelGan->setObjectName(QStringLiteral("oLabelGan"));
    oLabelGan->setGeometry(15, 100, 150, 24);
    oGanaderia = new QLineEdit(oBevel1);
    oGanaderia->setObjectName(QStringLiteral("oGanaderia"));
    oGanaderia->setGeometry(170, 100, 60, 24);
    oTxtGanaderia = new QLabel(oBevel1);
    oTxtGanaderia->setObjectName(QStringLiteral("oTxtGanaderia"));
    oTxtGanaderia->setGeometry(240, 100, 190, 24);
    // The flock widgets stay hidden until the first Aceptar in the association's mode asks for a
    // flock.
    for (QWidget* w : {static_cast<QWidget*>(oLabelGan), static_cast<QWidget*>(oGanaderia),
                       static_cast<QWidget*>(oTxtGanaderia)})
        w->hide();
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(500, 360, 90, 28);
    oAceptar->setDefault(true);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(600, 360, 90, 28);
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });
    connect(oAceptar, &QPushButton::clicked, this, &TFrmVarImpInet::AceptarClick);
    // Each edit upper-cases the code and decides whether Aceptar is enabled; leaving the field
    // shows the flock's name in server mode.
    connect(oGanaderia, &QLineEdit::textChanged, this, &TFrmVarImpInet::GanaderiaChange);
    connect(oGanaderia, &QLineEdit::editingFinished, this, &TFrmVarImpInet::GanaderiaExit);
}

void TFrmVarImpInet::FormInitialize()
{
    kit::centerOnScreen(this);
    shell::ASPECTOFORM(this);
    shell::ASPECTODATOS(oBevel1);
}

void TFrmVarImpInet::AceptarClick()
{
    // Here no flock is asked for: the package is the farm's own, named by its sigla.
    if (!shell::USOZOLTA()) {
        Descargar(kit::AppData().cSigla());
        return;
    }
    // The first press only reveals the flock field. Aceptar stays disabled until GanaderiaChange
    // sees a two-character code, and the next press comes back below.
    if (!lPedirGanaderia) {
        lPedirGanaderia = true;
        oAceptar->setEnabled(false);
        if (shell::ESSERVER()) {
            try {
                // In server mode the flock tables are opened for this form, where GanaderiaExit
                // finds them by object name. A failure is told, but the field is shown anyway.
                shell::ACTIVARFILTROGANADERIA(this);
            } catch (const std::exception& e) {
                ERROR(QStringLiteral("Error abriendo: ") + common::tableErrorText(e));
            }
        }
        oLabelGan->show();
        oGanaderia->show();
        oGanaderia->setFocus();
        return;
    }
    const QString codigo = oGanaderia->text().trimmed();
    // The code names files here and on the server.
    if (codigo.contains(QLatin1Char('/')) || codigo.contains(QLatin1Char('\\'))) {
        ERROR(QStringLiteral("Código de ganadería erroneo"));
        return;
    }
    Descargar(codigo);
}

void TFrmVarImpInet::GanaderiaChange()
{
    // setText raises textChanged again and re-enters with the text already upper-case, so only
    // that second pass reaches the enable check. The cursor is put back so typing continues in
    // place.
    const QString upper = oGanaderia->text().toUpper();
    if (upper != oGanaderia->text()) {
        const int cursor = oGanaderia->cursorPosition();
        oGanaderia->setText(upper); // comes back here once with the capitals
        oGanaderia->setCursorPosition(cursor);
        return;
    }
    // For example, "ab" becomes "AB" and enables Aceptar, while " a" trims to one character and
    // keeps it disabled.
    if (lPedirGanaderia) oAceptar->setEnabled(upper.trimmed().size() == 2);
}

void TFrmVarImpInet::GanaderiaExit()
{
    if (!shell::ESSERVER() || oGanaderia->text().trimmed().isEmpty()) return;
    auto* ganaderia = findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanaderia"));
    auto* ganBaja = findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanBaja"));
    // The name is only looked up when both flock tables were found open, which they are not if
    // opening them failed.
    if (!ganaderia || !ganBaja || !ganaderia->isOpen() || !ganBaja->isOpen()) return;
    oTxtGanaderia->setText(shell::GANSERVER(&ganaderia->workArea(), &ganBaja->workArea(), oGanaderia->text()));
    oTxtGanaderia->show();
}

void TFrmVarImpInet::Descargar(const QString& codigo)
{
    // The screen is hidden before the network work and is ended with done on every path below.
    hide();
    const QString cnc = kit::AppData().cCnc();
    const QString cncPath = kit::localPath(cnc);
    if (!QFile::exists(cncPath)) {
        ERROR(QStringLiteral("Falta el fichero de configuración de internet ") + kit::shownPath(cnc));
        done(kit::IdCancel);
        return;
    }
    // For example, code "A.B" gives base "VEZO-A_B", listed with the pattern "VEZO-A_B.*".
    const QString base = packageBase(codigo);
    kit::FtpSession ftp;
    NoticeRef notice = AVISO(QStringLiteral("Comprobando si hay datos"));
    QList<kit::FtpEntry> listing;
    // The notice covers both connecting and listing and is removed before any message. A failed
    // connection ends the screen with no message of its own here.
    const bool connected = ZTABREFTP(ftp, CNCLEE(cncPath));
    const bool listed = connected && ftp.list(listing, base + QStringLiteral(".*"));
    ARESTORE(notice);
    if (!connected) {
        done(kit::IdCancel);
        return;
    }
    // A listing that fails is treated like an empty one.
    const std::optional<Candidate> candidate = listed ? lastPackage(listing) : std::nullopt;
    if (!candidate) {
        ERROR(QStringLiteral("No existen datos para actualizar"));
        ftp.disconnect();
        done(kit::IdCancel);
        return;
    }
    const QDateTime when = candidate->entry.modified;
    const QString oferta = QStringLiteral("Ultimos datos disponibles del día ") +
                           DTOC2(xbase::Date::fromYmd(when.date().year(), when.date().month(), when.date().day())) +
                           QStringLiteral(" a las ") + when.time().toString(QStringLiteral("hh:mm"));
    // Any answer but 1, the first button "Actualizar", disconnects and ends the screen.
    if (MSGDEFNUM(oferta, windowTitle(), {QStringLiteral("Actualizar"), QStringLiteral("Salir")}) != 1) {
        ftp.disconnect();
        done(kit::IdCancel);
        return;
    }

    // The local copy is always named .ENV, whether the server's copy was .ENV or .SEG. Any copy
    // left from an earlier run is removed first.
    const QString localName = base + QStringLiteral(".ENV");
    const QString local = kit::localPath(GETTMPZIP() + localName);
    QFile::remove(local);
    if (!ZTGETFILEFTP(ftp, candidate->entry.name, local, {}, QStringLiteral("Obteniendo datos"))) {
        ERROR(QStringLiteral("Se ha producido un error obteniendo los datos"));
    } else {
        bool replaced = false;
        // replaced is set through the pointer by UPDATEDATOSGAN and is read below whatever ok
        // turns out to be.
        const bool ok = UPDATEDATOSGAN(GETTMPZIP(), localName, &replaced);
        // Only an applied .ENV is renamed. Taking a .SEG again leaves the server as it was, and a
        // failed rename is told without undoing the import.
        if (ok && candidate->isEnv) {
            NoticeRef renaming = AVISO(QStringLiteral("Renombrando ficheros en el servidor FTP"));
            const QString seg = base + QStringLiteral(".SEG");
            // The package taken before is superseded; a server without one refuses the delete.
            ftp.remove(seg);
            // After the rename the server keeps one .SEG, so the next run finds only that unless a
            // new .ENV has arrived.
            const bool renamed = ftp.rename(candidate->entry.name, seg);
            ARESTORE(renaming);
            if (!renamed) ERROR(QStringLiteral("Se ha producido un error renombrando ficheros en el servidor FTP"));
        }
        // Every replaced table lost its index, whether the import then succeeded or not.
        if (replaced) REINDEXAR(parentWidget(), shell::USOZOLTA());
    }
    // The farm's identity is read again after any download attempt, whether it failed or not.
    shell::readFarmIdentity();
    ftp.disconnect();
    QFile::remove(local);
    // The result is IdOk even when fetching or applying failed, since those errors were already
    // told.
    done(kit::IdOk);
}

void MNUVARIMPINET(QWidget* owner)
{
    // Every other screen is closed before the import runs.
    CERRARALLFORM();
    TFrmVarImpInet form(owner ? owner : kit::mainForm());
    kit::execModal(form);
}
