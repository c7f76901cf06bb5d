#pragma once
// Connection files (.cni): the association's server names, accounts and mail settings,
// kept scrambled so they are not readable at a glance. They hold Windows-1252 text.

#include "common/ZtFtpUi.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Positions in the list CNCLEE returns.
enum CncEntry {
    kCncFtpServer = 0,
    kCncFtpServer2,
    kCncFtpUser,        // further scrambled with CODIFICA
    kCncFtpPassword,    // further scrambled with CODIFICA
    kCncFtpFolder,
    kCncSmtpServer,
    kCncSmtpUser,
    kCncSmtpPassword,   // further scrambled with CODIFICA
    kCncSender,
    kCncNoticeRecipient,
    kCncSmtpPort,
    kCncSmtpAuth,       // bool
    kCncSmtpSsl,        // bool
    kCncHtml,           // bool
    kCncEntries
};

// The entries (texts, the last three as bools), padded to 14; an empty list when the
// file cannot be read or is no connection file (the error box has said so).
QVariantList CNCLEE(const QString& cFile, const ZtCncCnf& cnf = ztFtpUi().cncCnf());
// Writes the entries as given (user names and passwords already through CODIFICA).
bool CNCGRABA(const QString& cFile, const QStringList& aEntries, const ZtCncCnf& cnf = ztFtpUi().cncCnf());

QString CODIFICA(const QString& cText, const ZtCncCnf& cnf = ztFtpUi().cncCnf());
QString DECODIFICA(const QString& cText, const ZtCncCnf& cnf = ztFtpUi().cncCnf());

// Windows-1252 both ways; every byte has its character, so bytes survive a round trip.
QString cncFromWindows1252(const QByteArray& bytes);
QByteArray cncToWindows1252(const QString& text);
