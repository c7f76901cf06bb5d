/*
 * TCDOMail holds one SMTP server's settings and one message, and Send maps them onto kit::SmtpMail
 * and a MailMessage, keeping the error code and text when sending fails. TZtCdoMail drives it: New
 * makes the TCDOMail with defaults, SetSmtpFromCnc fills the server settings from a configuration
 * file, and SendMail copies the recipient, subject, body and attachments in and sends. New must
 * come before the other two, which use oCdoMail without a check.
 */
#include "common/ZtCdoMail.h"
#include "common/Cnc.h"
#include "common/ZtFtpUi.h"
#include "kit/CurlGlobal.h"
#include "kit/SmtpMail.h"

#include "kit/ShownPath.h"

#include <QFile>

TCDOMail::TCDOMail(QObject* oOwner) : QObject(oOwner)
{
    Create();
}

void TCDOMail::Create()
{
    // Only a curl that starts and supports smtp counts as installed; otherwise SendMail refuses
    // before sending.
    lInstalled_ = kit::initCurlOnce() && kit::curlSupports("smtp");
}

bool TCDOMail::Send()
{
    // Cleared first, so a success leaves no earlier error behind.
    oError = {};
    kit::SmtpMail smtp;
    smtp.server = cServer;
    smtp.port = nPort > 0 ? nPort : 25;
    // Port 465 gets implicit TLS, any other port STARTTLS; without lSSL the security stays at
    // SmtpMail's default.
    if (lSSL)
        smtp.security = smtp.port == 465 ? kit::SmtpSecurity::Implicit : kit::SmtpSecurity::StartTls;
    smtp.authenticate = lAuthenticate;
    smtp.user = cUser;
    smtp.password = cPassword;
    smtp.caFile = ztFtpUi().internetCnf().cCaFile;

    kit::MailMessage message;
    message.from = cFrom;
    message.to = kit::SmtpMail::splitAddresses(cTO);
    message.cc = kit::SmtpMail::splitAddresses(cCC);
    message.bcc = kit::SmtpMail::splitAddresses(cBCC);
    message.subject = cSubject;
    message.body = cMessage;
    message.html = lHTML;
    message.attachments = aAttachments;
    if (smtp.send(message))
        return true;
    oError.nNumber = smtp.errorCode();
    oError.cDescription = smtp.errorText();
    return false;
}

TZtCdoMail::~TZtCdoMail()
{
    // Only a mail made without an owner is deleted here; one with an owner goes with it.
    if (ownsMail_)
        delete oCdoMail.data();
}

TZtCdoMail& TZtCdoMail::New(QObject* oOwner)
{
    if (ownsMail_)
        delete oCdoMail.data();
    oCdoMail = new TCDOMail(oOwner);
    ownsMail_ = oOwner == nullptr;
    oCdoMail->nPort = 25;
    oCdoMail->lAuthenticate = true;
    oCdoMail->lSSL = false;
    return *this;
}

bool TZtCdoMail::SetSmtpFromCnc(const QString& cFile)
{
    if (!QFile::exists(cFile)) {
        ztFtpUi().error(QStringLiteral("Falta el fichero de configuración de internet ") + kit::shownPath(cFile));
        return false;
    }
    const QVariantList aCnc = CNCLEE(cFile);
    // Too few entries gives false without telling the user, unlike a missing file.
    if (aCnc.size() < kCncEntries)
        return false;
    oCdoMail->cServer = aCnc[kCncSmtpServer].toString().trimmed();
    oCdoMail->cFrom = aCnc[kCncSender].toString().trimmed();
    oCdoMail->cUser = aCnc[kCncSmtpUser].toString().trimmed();
    // A blank at either end of the scrambled form belongs to it: only the plain password is trimmed.
    oCdoMail->cPassword = DECODIFICA(aCnc[kCncSmtpPassword].toString()).trimmed();
    const QString port = aCnc[kCncSmtpPort].toString().trimmed();
    // An empty port keeps the one set before (25 after New); text that is no number gives 0, which
    // Send turns into 25.
    if (!port.isEmpty())
        oCdoMail->nPort = port.toInt();
    oCdoMail->lAuthenticate = aCnc[kCncSmtpAuth].toBool();
    oCdoMail->lSSL = aCnc[kCncSmtpSsl].toBool();
    oCdoMail->lHTML = aCnc[kCncHtml].toBool();
    return true;
}

bool TZtCdoMail::SendMail()
{
    cError.clear();
    if (!oCdoMail->lInstalled()) {
        cError = QStringLiteral("CDO Mail no disponible");
        return false;
    }
    // Only the first address of aTo is sent to.
    oCdoMail->cTO = aTo.isEmpty() ? QString() : aTo.first();
    oCdoMail->cSubject = cSubject;
    oCdoMail->cMessage = cBody;
    oCdoMail->aAttachments = aFiles;
    if (oCdoMail->Send())
        return true;
    cError = oCdoMail->oError.cDescription;
    return false;
}
