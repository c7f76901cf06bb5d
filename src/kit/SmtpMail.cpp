/*
 * Builds a MIME message from a MailMessage and sends it over SMTP with libcurl. compose writes the
 * headers, a base64 body with normalized line ends and, when files are attached, a multipart/mixed
 * body with each file in base64; its helpers put names and file names into headers as quoted text
 * or UTF-8 encoded words. send checks the server and recipients and composes into an Upload buffer
 * that readMessage hands to libcurl. It then configures the transfer from the object's settings
 * and, on failure, leaves a libcurl code and a text in errorCode_ and errorText_.
 */
#include "kit/SmtpMail.h"
#include "kit/CurlGlobal.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QUrl>
#include <QUuid>
#include <curl/curl.h>

namespace kit {

namespace {

// Only printable ASCII counts: tabs, line ends and anything past 0x7e make a text need encoding.
bool isPlainAscii(const QString& text)
{
    for (const QChar ch : text)
        if (ch.unicode() < 0x20 || ch.unicode() > 0x7e)
            return false;
    return true;
}

// base64 in lines of 76 characters, as mail readers expect.
QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    // Reserves two CRLF bytes per full 76-character line plus two for the last line: 100 input
    // bytes become 136 characters, written as lines of 76 and 60 with their CRLFs, 140 bytes;
    // empty data gives an empty result.
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

QByteArray mailboxHeader(const QString& mailbox)
{
    const QString trimmed = mailbox.trimmed();
    const qsizetype open = trimmed.lastIndexOf(QLatin1Char('<'));
    // A '<' after some text means a display name comes before the address; a '<' at the start or
    // no '<' at all leaves the mailbox as given.
    if (open > 0) {
        QString name = trimmed.left(open).trimmed();
        if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2);
        const QByteArray address = trimmed.mid(open).toUtf8();
        if (isPlainAscii(name))
            return '"' + name.toUtf8().replace('"', "\\\"") + "\" " + address;
        return SmtpMail::encodeHeader(name) + ' ' + address;
    }
    return trimmed.toUtf8();
}

QByteArray mailboxList(const QStringList& list)
{
    QByteArray out;
    for (const QString& m : list) {
        if (m.trimmed().isEmpty())
            continue;
        // Each further mailbox goes after a comma on a folded continuation line.
        if (!out.isEmpty())
            out += ",\r\n ";
        out += mailboxHeader(m);
    }
    return out;
}

// A file name parameter both old readers (quoted, encoded word) and RFC 2231 readers understand.
QByteArray fileNameParams(const QString& name, const char* key)
{
    // Plain names become one quoted value. Other names get both forms, as in
    // name="=?UTF-8?B?...?="; name*=UTF-8''a%C3%B1o.pdf for "año.pdf".
    if (isPlainAscii(name) && !name.contains(QLatin1Char('"')))
        return QByteArray(key) + "=\"" + name.toUtf8() + '"';
    return QByteArray(key) + "=\"" + SmtpMail::encodeHeader(name) + "\"; " + key + "*=UTF-8''"
        + QUrl::toPercentEncoding(name);
}

struct Upload {
    QByteArray data;
    qsizetype pos = 0;
};

// libcurl's read callback copies up to size*count bytes from pos onward and advances pos; once pos
// reaches the end it returns 0, which ends the upload.
size_t readMessage(char* buffer, size_t size, size_t count, void* user)
{
    auto* up = static_cast<Upload*>(user);
    const qsizetype n = qMin(qsizetype(size * count), up->data.size() - up->pos);
    memcpy(buffer, up->data.constData() + up->pos, size_t(n));
    up->pos += n;
    return size_t(n);
}

} // namespace

QByteArray SmtpMail::encodeHeader(const QString& text)
{
    if (isPlainAscii(text))
        return text.toUtf8();
    // Encoded words stay under 76 characters and never split a character's bytes.
    QByteArray out;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair goes in as one unit, so a four-byte character lands whole in one
        // encoded word.
        qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray bytes = text.mid(i, len).toUtf8();
        // 45 bytes of UTF-8 become 60 base64 characters, which with the 12 of "=?UTF-8?B?" and
        // "?=" makes 72.
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
        i += len - 1;
    }
    flush();
    return out;
}

QString SmtpMail::addressOf(const QString& mailbox)
{
    const QString trimmed = mailbox.trimmed();
    const qsizetype open = trimmed.lastIndexOf(QLatin1Char('<'));
    const qsizetype close = trimmed.lastIndexOf(QLatin1Char('>'));
    if (open >= 0 && close > open)
        return trimmed.mid(open + 1, close - open - 1).trimmed();
    return trimmed;
}

QStringList SmtpMail::splitAddresses(const QString& list)
{
    QStringList out;
    QString current;
    bool quoted = false;
    bool angle = false;
    for (const QChar ch : list) {
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        else if (ch == QLatin1Char('<'))
            angle = true;
        else if (ch == QLatin1Char('>'))
            angle = false;
        if ((ch == QLatin1Char(',') || ch == QLatin1Char(';')) && !quoted && !angle) {
            if (!current.trimmed().isEmpty())
                out.append(current.trimmed());
            current.clear();
        } else {
            current += ch;
        }
    }
    if (!current.trimmed().isEmpty())
        out.append(current.trimmed());
    return out;
}

bool SmtpMail::compose(const MailMessage& message, QByteArray& out, QString* error, const QDateTime& date)
{
    out.clear();
    // Addresses go into the envelope commands and the headers as they are: a line end in one
    // would add a command, a recipient or a header of its own.
    for (const QStringList& list : {QStringList{message.from}, message.to, message.cc, message.bcc})
        for (const QString& mailbox : list)
            for (const QChar ch : mailbox)
                if ((ch.unicode() < 0x20 && ch != QLatin1Char('\t')) || ch.unicode() == 0x7f) {
                    // A control character other than tab, or DEL, in any mailbox rejects the whole
                    // message before anything is written.
                    if (error)
                        *error = QStringLiteral("Dirección de correo no válida: ") + mailbox.simplified();
                    return false;
                }
    const QLocale c = QLocale::c();
    // The zone comes from the date's own offset in minutes: +3600 seconds gives "+0100", and
    // -16200 gives -270 minutes, "-0430".
    const int offset = date.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    // The Message-ID uses the sender's domain, the part after '@', or "localhost" when From has
    // none.
    QString domain = addressOf(message.from).section(QLatin1Char('@'), 1);
    if (domain.isEmpty())
        domain = QStringLiteral("localhost");

    // The C locale keeps day and month names in English whatever the system language.
    out += "Date: " + c.toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() + zone.toLatin1() + "\r\n";
    out += "From: " + mailboxHeader(message.from) + "\r\n";
    // Bcc recipients get no header; send puts them only in the envelope.
    if (!message.to.isEmpty())
        out += "To: " + mailboxList(message.to) + "\r\n";
    if (!message.cc.isEmpty())
        out += "Cc: " + mailboxList(message.cc) + "\r\n";
    out += "Subject: " + encodeHeader(message.subject) + "\r\n";
    out += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@'
        + domain.toUtf8() + ">\r\n";
    out += "MIME-Version: 1.0\r\n";

    const QByteArray bodyType = message.html ? "text/html" : "text/plain";
    QByteArray bodyText = message.body.toUtf8();
    // Every line end becomes CRLF: "\r\n" is first reduced to "\n" so it is not doubled, then a
    // lone '\r' is turned into "\n" as well.
    bodyText.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    const QByteArray bodyPart = "Content-Type: " + bodyType + "; charset=UTF-8\r\n"
                                "Content-Transfer-Encoding: base64\r\n\r\n"
        + base64Lines(bodyText);

    // Without attachments, the body part's own headers end the message headers and the body
    // follows them directly.
    if (message.attachments.isEmpty()) {
        out += bodyPart;
        return true;
    }
    // The "=_" prefix cannot occur in base64 text, so no encoded line can be taken for the
    // boundary.
    const QByteArray boundary = "=_part_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "This is a multi-part message in MIME format.\r\n";
    out += "--" + boundary + "\r\n" + bodyPart;
    QMimeDatabase mimes;
    for (const QString& path : message.attachments) {
        QFile file(path);
        // An attachment that cannot be read clears what was built and fails the whole message.
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("No se puede leer el fichero adjunto ") + path;
            out.clear();
            return false;
        }
        const QByteArray data = file.readAll();
        const QString name = QFileInfo(path).fileName();
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + mimes.mimeTypeForFile(path).name().toLatin1() + "; "
            + fileNameParams(name, "name") + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; " + fileNameParams(name, "filename") + "\r\n\r\n";
        out += base64Lines(data);
    }
    out += "--" + boundary + "--\r\n";
    return true;
}

bool SmtpMail::send(const MailMessage& message)
{
    errorCode_ = 0;
    errorText_.clear();
    const auto fail = [this](int code, const QString& text) {
        errorCode_ = code;
        errorText_ = text;
        return false;
    };
    // Failures before the transfer carry libcurl codes picked for them: no server as
    // CURLE_URL_MALFORMAT, no recipient as CURLE_SEND_ERROR, and a compose failure as
    // CURLE_READ_ERROR.
    if (server.trimmed().isEmpty())
        return fail(CURLE_URL_MALFORMAT, QStringLiteral("Falta el servidor de correo"));
    QStringList recipients;
    // The envelope gets the bare addresses of To, Cc and Bcc; a mailbox whose address is empty is
    // left out.
    for (const QStringList* list : {&message.to, &message.cc, &message.bcc})
        for (const QString& m : *list)
            if (!addressOf(m).isEmpty())
                recipients.append(addressOf(m));
    if (recipients.isEmpty())
        return fail(CURLE_SEND_ERROR, QStringLiteral("Falta el destinatario"));

    Upload upload;
    QString composeError;
    if (!compose(message, upload.data, &composeError))
        return fail(CURLE_READ_ERROR, composeError);

    if (!initCurlOnce())
        return fail(CURLE_FAILED_INIT, QStringLiteral("libcurl no disponible"));
    CURL* c = curl_easy_init();
    if (!c)
        return fail(CURLE_FAILED_INIT, QStringLiteral("libcurl no disponible"));

    QString host = server.trimmed();
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    // Implicit security uses TLS from the start with smtps. Every other mode uses smtp, and all
    // modes except None require TLS through CURLOPT_USE_SSL below. A port of zero or less means
    // 25.
    const QByteArray url = (security == SmtpSecurity::Implicit ? "smtps://" : "smtp://")
        + QUrl::toPercentEncoding(host, ".-_:[]") + ':' + QByteArray::number(port > 0 ? port : 25);
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // timeoutMs is at least 1, and the options given in seconds round it up: 2500 ms waits 3 s for
    // a server reply and aborts a transfer slower than 1 byte per second for 3 s.
    const long timeout = qMax(1, timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, (timeout + 999) / 1000);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, (timeout + 999) / 1000);
    // caBytes, userBytes and passwordBytes live at function scope, so the buffers handed to
    // libcurl last through curl_easy_perform.
    const QByteArray caBytes = QFile::encodeName(caFile);
    if (security != SmtpSecurity::None) {
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        if (!caFile.isEmpty())
            curl_easy_setopt(c, CURLOPT_CAINFO, caBytes.constData());
    }
    const QByteArray userBytes = user.toUtf8();
    const QByteArray passwordBytes = password.toUtf8();
    // Credentials are sent only when authentication is on and a user is given.
    if (authenticate && !user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, userBytes.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, passwordBytes.constData());
    }
    const QByteArray from = '<' + addressOf(message.from).toUtf8() + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    CurlList rcpt;
    for (const QString& r : recipients)
        rcpt.add('<' + r.toUtf8() + '>');
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.list);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));

    const CURLcode result = curl_easy_perform(c);
    QString text;
    if (result != CURLE_OK) {
        // libcurl's detailed error text is used before the generic text for the code, and the
        // server's last reply code is added, as in "... (550)".
        text = errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(curl_easy_strerror(result));
        long reply = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
        if (reply > 0)
            text += QStringLiteral(" (%1)").arg(reply);
    }
    // The handle is cleaned up on both paths before the result is reported.
    curl_easy_cleanup(c);
    if (result != CURLE_OK)
        return fail(int(result), text.trimmed());
    return true;
}

} // namespace kit
