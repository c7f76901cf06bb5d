/*
 * Holds the steps the uploads to the association share. layoutEnvioForm turns the data-safety
 * bevel form into an upload screen. packageName and farmCode name the package, and uploadPackage
 * sends it over FTP with the connection file. sendNoticeMail then mails a notice, using
 * senderAddress and noticeDate, through the same connection file's mail server. RemovedOnExit
 * deletes the temporary files when it leaves scope.
 */
#include "exchange/EnvioZolta.h"

#include "common/Cnc.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/ZtCdoMail.h"
#include "common/ZtFtp.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/Settings.h"
#include "kit/ShownPath.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTime>

namespace exchange {

VarBevelForm layoutEnvioForm(kit::TForm* form, const QString& objectName, const QString& caption,
                             const QString& richText)
{
    VarBevelForm f = layoutVarBevelForm(form, objectName, caption);
    // The Aceptar button is reused for sending: renamed oEnviar and relabelled "&Enviar".
    f.oAceptar->setObjectName(QStringLiteral("oEnviar"));
    f.oAceptar->setText(QStringLiteral("&Enviar"));
    f.oTexto->setText(richText);
    return f;
}

QString farmCode() { return kit::AppData().cSigla().trimmed(); }

QString packageName(const QString& prefix, const QString& code)
{
    // The replace works on a copy, so the caller's code is untouched: prefix "DINSE-" with code
    // "12.3" gives "DINSE-12_3.ENV".
    return prefix + QString(code).replace(QLatin1Char('.'), QLatin1Char('_')) + QStringLiteral(".ENV");
}

bool uploadPackage(const QString& localFile, const QString& remoteName)
{
    const QString cnc = kit::AppData().cCnc();
    const QString cncPath = kit::localPath(cnc);
    // The connection file is checked before any notice is shown or session opened, so a missing
    // file costs no network attempt.
    if (!QFile::exists(cncPath)) {
        ERROR(QStringLiteral("Falta el fichero de configuración de internet ") + kit::shownPath(cnc));
        return false;
    }
    NoticeRef notice = AVISO(QStringLiteral("Enviando datos por internet"));
    kit::FtpSession ftp;
    // A session that could not be opened has told the user why.
    if (!ZTABREFTP(ftp, CNCLEE(cncPath))) {
        // Both exits restore the notice, so it never stays on screen after a failure.
        ARESTORE(notice);
        return false;
    }
    const bool sent = ZTPUTFILEFTP(ftp, localFile, remoteName);
    // The session is closed before the result is reported, whether the put worked or not.
    ftp.disconnect();
    ARESTORE(notice);
    if (!sent) ERROR(QStringLiteral("Se ha producido un error remitiendo los datos"));
    return sent;
}

QString senderAddress(const QString& name)
{
    QString domain = LOADCNFPRG(QStringLiteral("DominioCorreo"), QStringLiteral("Internet"));
    // An empty DominioCorreo setting falls back to the zolta.es domain.
    if (domain.isEmpty()) domain = QStringLiteral("zolta.es");
    return name + QLatin1Char('@') + domain;
}

QString noticeDate()
{
    return QStringLiteral("con fecha ") + kit::dateToText(kit::today()) + QStringLiteral("  ") +
           QTime::currentTime().toString(QStringLiteral("HH:mm"));
}

void sendNoticeMail(const QString& senderName, const QString& subject, const QString& body)
{
    const QString to = LOADCNFPRG(QStringLiteral("Email"));
    // With no recipient configured, the notice is skipped silently and no message is shown.
    if (to.isEmpty()) return;
    NoticeRef notice = AVISO(QStringLiteral("Enviando aviso por correo electrónico"));
    TZtCdoMail mail;
    // A failed SMTP setup leaves sent false, so SendMail is never tried and the same error path
    // reports it.
    bool sent = mail.SetSmtpFromCnc(kit::localPath(kit::AppData().cCnc()));
    if (sent) {
        mail.oCdoMail->cFrom = senderAddress(senderName);
        mail.aTo = {to};
        mail.cSubject = subject;
        mail.cBody = body;
        sent = mail.SendMail();
    }
    ARESTORE(notice);
    if (!sent && LOADCNFPRG(QStringLiteral("MailIgnorarErr")) != QLatin1String("1"))
        ERROR(QStringLiteral("Se ha producido un error enviando el aviso por correo electrónico"));
}

RemovedOnExit::~RemovedOnExit()
{
    // Each listed file is removed, and a removal that fails is ignored.
    for (const QString& f : files_) QFile::remove(f);
}

} // namespace exchange
