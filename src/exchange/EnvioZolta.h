#pragma once
// What the uploads to the association share: the package's name, its way to the association's
// FTP server, the notice mail that follows a good upload, and the clean-up of what they made.

#include "shell/FrmVarBackup.h"

#include <QString>
#include <QStringList>

namespace exchange {

// The layout of the upload screens: the data-safety forms' bevel holding the rich text, and the
// buttons "&Enviar" (object oEnviar, in the place of "&Aceptar") and "&Cancelar".
VarBevelForm layoutEnvioForm(kit::TForm* form, const QString& objectName, const QString& caption,
                             const QString& richText);

// The farm's code as the packages and notices name it.
QString farmCode();

// prefix + code + ".ENV"; the dots of a code would read as an extension on the server.
QString packageName(const QString& prefix, const QString& code);
// The prefix of an insemination centre's package, before the centre's code.
inline const QString kPrefijoInseminador = QStringLiteral("DINSE-");

// Puts the local package under `remoteName` into the folder of the connection file in use. The
// user is told what failed; false when the package did not arrive (nothing is left on the server).
bool uploadPackage(const QString& localFile, const QString& remoteName);

// The sender's address: the name at the association's mail domain (setting DominioCorreo of
// section Internet).
QString senderAddress(const QString& name);
// "con fecha " + today (dd/mm/yy) + two blanks + the time (HH:MM).
QString noticeDate();

// When the setting Email is set, sends the notice to it through the mail server of the
// connection file in use. A failure is told unless MailIgnorarErr is "1"; the upload stands.
void sendNoticeMail(const QString& senderName, const QString& subject, const QString& body);

// Files (real paths) removed when it goes out of scope, whatever way the upload ended.
class RemovedOnExit {
public:
    RemovedOnExit() = default;
    ~RemovedOnExit();
    RemovedOnExit(const RemovedOnExit&) = delete;
    RemovedOnExit& operator=(const RemovedOnExit&) = delete;
    void add(const QString& path) { files_ << path; }

private:
    QStringList files_;
};

} // namespace exchange
