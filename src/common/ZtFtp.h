#pragma once
// FTP sessions opened from a connection file, and file copies in blocks with a
// progress window and Cancel.

#include "common/ZtFtpUi.h"
#include "kit/FtpSession.h"

#include <QString>
#include <QVariantList>
#include <functional>

// Receives (bytes done, file size) after each block while bytes remain; false cancels.
using ZtFtpAction = std::function<bool(qint64 nDone, qint64 nSize)>;
// The action of a copy made without a progress window: it runs to the end.
inline bool sinProgreso(qint64, qint64) { return true; }

// Opens the session described by the connection-file entries (CNCLEE): account from
// entries 3 and 4, server entry 1 or else 2, folder entry 5. A server written as
// "ftpes://name" is reached with explicit TLS. Messages only with lShowErrors.
bool ZTABREFTP(kit::FtpSession& oFtp, const QVariantList& aCnc, bool lShowErrors = true);

// Applies the settings' port, time-out and passive mode; what is missing stays.
kit::FtpSession& ZTFTPLOADCNF(kit::FtpSession& oFtp);
kit::FtpSession& ZTFTPLOADCNF(kit::FtpSession& oFtp, const ZtInternetCnf& cnf);

// The transfer block in bytes.
qint64 ZTSIZEBLOCKFTP();
qint64 ZTSIZEBLOCKFTP(const ZtInternetCnf& cnf);

// Copies one file of the session's folder. Without an action a progress window with
// Cancel is shown. A failed or cancelled download leaves any earlier local file as
// it was; a failed upload removes its partial remote file.
bool ZTGETFILEFTP(kit::FtpSession& oFtp, const QString& cRemote, const QString& cLocal,
                  const ZtFtpAction& bAction = {}, const QString& cTitle = {});
bool ZTPUTFILEFTP(kit::FtpSession& oFtp, const QString& cLocal, const QString& cRemote,
                  const ZtFtpAction& bAction = {}, const QString& cTitle = {});
