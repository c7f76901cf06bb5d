/*
 * Drives FTP through one libcurl easy handle kept between calls, so its control connection stays
 * open from one request to the next. Each operation fills a Request (URL, commands to send first,
 * a sink or source) and hands it to perform, which resets the handle's options, sets them from the
 * session's settings and the request, runs the transfer and records an error code and text. The
 * current folder is kept as a list of names plus a flag for starting at the root; urlFor turns it
 * into URLs and pathFor into paths for raw commands. connect must succeed before setCurrentDir;
 * list asks for MLSD first and falls back to the classic listing, parsed line by line.
 */
#include "kit/FtpSession.h"
#include "kit/CurlGlobal.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <curl/curl.h>

#include <arpa/inet.h>
#include <sys/socket.h>

namespace kit {

namespace {

// The handle is held as void*, so it is cast back before each curl call.
CURL* handle(void* p) { return static_cast<CURL*>(p); }

} // namespace

// Lives on the caller's stack for a single perform; the callbacks reach it through curl's
// user-data pointers, so it has to outlast curl_easy_perform.
struct FtpSession::Request {
    QByteArray url;
    bool nobody = false;
    QByteArray customRequest;        // replaces LIST for folder URLs
    QList<QByteArray> quote;         // commands sent before the transfer
    // Borrowed from the caller; the sink gets downloaded bytes and the source fills upload
    // buffers.
    const Sink* sink = nullptr;
    const Source* source = nullptr;
    // Below 0 means the size is unknown: no file size is given to curl then.
    qint64 uploadSize = -1;
    QByteArray received;             // used when no sink is given
    bool collect = false;
    bool tolerateNoSink = false;
    bool cancelled = false;
    void* curl = nullptr;            // the handle, for the accepted-connection check
    bool foreignPeer = false;        // a data connection came from another address
};

namespace {

// Returning fewer bytes than were given makes curl end the transfer with an error; a sink that
// refuses the data marks the request cancelled. With neither a sink nor collect, the data is
// counted as taken and dropped.
size_t writeCallback(char* data, size_t size, size_t count, void* user)
{
    auto* request = static_cast<FtpSession::Request*>(user);
    const size_t length = size * count;
    if (request->sink) {
        if (!(*request->sink)(data, qint64(length))) {
            request->cancelled = true;
            return 0;
        }
    } else if (request->collect) {
        request->received.append(data, qsizetype(length));
    }
    return length;
}

// The address as text, an IPv4 address mapped into IPv6 written as plain IPv4.
QByteArray addressText(const sockaddr_storage& address)
{
    // Sized for the longest IPv6 text and zero-filled, so an address of any other family gives
    // empty text.
    char text[INET6_ADDRSTRLEN] = {0};
    if (address.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    } else if (address.ss_family == AF_INET6) {
        const in6_addr& a = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
        if (IN6_IS_ADDR_V4MAPPED(&a))
            inet_ntop(AF_INET, a.s6_addr + 12, text, sizeof text);
        else
            inet_ntop(AF_INET6, &a, text, sizeof text);
    }
    return QByteArray(text);
}

QByteArray plainIp(const char* ip)
{
    QByteArray text(ip ? ip : "");
    return text.startsWith("::ffff:") && text.contains('.') ? text.mid(7) : text;
}

// In active mode the server connects back to a port of ours: anybody could get there first,
// so only a connection from the address the control connection reached is taken.
int checkAcceptedPeer(void* user, curl_socket_t fd, curlsocktype purpose)
{
    // Only the data connection accepted from the server in active mode is checked; every other
    // socket passes.
    if (purpose != CURLSOCKTYPE_ACCEPT)
        return CURL_SOCKOPT_OK;
    auto* request = static_cast<FtpSession::Request*>(user);
    char* serverIp = nullptr;
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    // Any failure refuses the connection: no server address known, no peer address, or a peer that
    // differs. foreignPeer lets perform give its own message.
    if (curl_easy_getinfo(request->curl, CURLINFO_PRIMARY_IP, &serverIp) != CURLE_OK || !serverIp
        || getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0
        || addressText(peer) != plainIp(serverIp)) {
        request->foreignPeer = true;
        return CURL_SOCKOPT_ERROR;
    }
    return CURL_SOCKOPT_OK;
}

size_t readCallback(char* buffer, size_t size, size_t count, void* user)
{
    auto* request = static_cast<FtpSession::Request*>(user);
    // The source returns how many bytes it put in the buffer, 0 ending the upload; a negative
    // count aborts the transfer.
    const qint64 n = (*request->source)(buffer, qint64(size * count));
    if (n < 0) {
        request->cancelled = true;
        return CURL_READFUNC_ABORT;
    }
    return size_t(n);
}

} // namespace

FtpSession::FtpSession() = default;

FtpSession::~FtpSession()
{
    if (curl_)
        curl_easy_cleanup(handle(curl_));
}

bool FtpSession::open()
{
    // An existing handle is reused, keeping its connection.
    if (curl_)
        return true;
    if (!initCurlOnce()) {
        setError(CURLE_FAILED_INIT, QStringLiteral("libcurl no disponible"));
        return false;
    }
    curl_ = curl_easy_init();
    if (!curl_)
        setError(CURLE_FAILED_INIT, QStringLiteral("libcurl no disponible"));
    return curl_ != nullptr;
}

bool FtpSession::connect(const QString& host)
{
    // Every connect starts clean: an earlier host and folder are forgotten, and the old handle
    // dropped if it was connected.
    disconnect();
    if (!open())
        return false;
    host_ = host.trimmed();
    dirs_.clear();
    absolute_ = false;
    Request request;
    // The login folder's URL with no body asked for: curl logs in and transfers nothing, so this
    // checks the host and the credentials.
    request.url = urlFor(false, {}, true);
    request.nobody = true;
    connected_ = perform(request);
    // On failure the host is cleared, so a later perform refuses at once with its own error.
    if (!connected_)
        host_.clear();
    return connected_;
}

void FtpSession::disconnect()
{
    // Dropping the handle closes the control connection it keeps alive.
    if (curl_ && connected_) {
        // Cleanup closes the connection; the next perform or connect makes a new handle through
        // open.
        curl_easy_cleanup(handle(curl_));
        curl_ = nullptr;
    }
    connected_ = false;
    host_.clear();
    dirs_.clear();
    absolute_ = false;
}

bool FtpSession::setCurrentDir(const QString& dir)
{
    if (!connected_) {
        setError(CURLE_FAILED_INIT, QStringLiteral("Sin conexión"));
        return false;
    }
    // Works on copies: the new folder is tried with the server first, and dirs_ and absolute_ go
    // back to what they were when it is refused.
    QStringList dirs = dirs_;
    bool absolute = absolute_;
    QString path = dir.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/'))) {
        dirs.clear();
        absolute = true;
    }
    // With ["a","b"] as the current folder, "../c/./d" gives ["a","c","d"]; ".." with nothing left
    // to remove stays where it is.
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!dirs.isEmpty())
                dirs.removeLast();
            continue;
        }
        dirs.append(part);
    }
    Request request;
    const QStringList saved = dirs_;
    const bool savedAbsolute = absolute_;
    dirs_ = dirs;
    absolute_ = absolute;
    request.url = urlFor(true, {}, true);
    request.nobody = true;
    // The server is asked for the folder's URL with no body, so a path it does not accept fails
    // here and the old folder stays.
    if (perform(request))
        return true;
    dirs_ = saved;
    absolute_ = savedAbsolute;
    return false;
}

QString FtpSession::currentDir() const
{
    const QString joined = dirs_.join(QLatin1Char('/'));
    // Absolute ["pub","x"] gives "/pub/x"; not absolute gives "pub/x", read from the login folder.
    return absolute_ ? QLatin1Char('/') + joined : joined;
}

bool FtpSession::list(QList<FtpEntry>& entries, const QString& mask)
{
    entries.clear();
    // MLSD gives exact times in UTC; servers without it get the classic listing.
    for (const bool machine : {true, false}) {
        Request request;
        request.url = urlFor(true, {}, true);
        request.collect = true;
        if (machine)
            request.customRequest = "MLSD";
        if (!perform(request)) {
            // A failed MLSD is retried as a plain listing, except when the connection is lost,
            // timed out or could not be made, which the second try would hit again.
            if (machine && connected_ && errorCode_ != CURLE_OPERATION_TIMEDOUT
                && errorCode_ != CURLE_COULDNT_CONNECT)
                continue;
            return false;
        }
        const QDateTime now = QDateTime::currentDateTime();
        const QString text = QString::fromUtf8(request.received);
        // Lines may end in CR LF; the CR is dropped before parsing.
        for (QString line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            FtpEntry entry;
            // Lines that do not parse (totals, the folder itself, its parent) or do not match the
            // mask are left out.
            if (parseListLine(line, machine, entry, now) && matchesMask(entry.name, mask))
                entries.append(entry);
        }
        return true;
    }
    return false;
}

qint64 FtpSession::fileSize(const QString& name)
{
    Request request;
    request.url = urlFor(true, name, false);
    request.nobody = true;
    if (!perform(request))
        return -1;
    // curl reports -1 when the server gave no size; then -1 is returned with an error set.
    curl_off_t length = -1;
    curl_easy_getinfo(handle(curl_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length < 0)
        setError(CURLE_REMOTE_FILE_NOT_FOUND, QStringLiteral("El servidor no da el tamaño de ") + name);
    return qint64(length);
}

bool FtpSession::download(const QString& name, const Sink& sink)
{
    Request request;
    request.url = urlFor(true, name, false);
    // The sink is borrowed only for this call.
    request.sink = &sink;
    return perform(request);
}

bool FtpSession::upload(const QString& name, const Source& source, qint64 size)
{
    Request request;
    request.url = urlFor(true, name, false);
    request.source = &source;
    request.uploadSize = size;
    return perform(request);
}

bool FtpSession::rename(const QString& from, const QString& to)
{
    // Full paths, because the quoted commands run before curl changes to any folder.
    const QString fromPath = pathFor(from);
    const QString toPath = pathFor(to);
    if (!fitsInCommand(fromPath) || !fitsInCommand(toPath))
        return false;
    Request request;
    // The login folder's URL with no body: the quoted commands are all that does the work.
    request.url = urlFor(false, {}, true);
    request.nobody = true;
    // RNFR is sent before RNTO, as the server needs the source named first.
    request.quote = {"RNFR " + fromPath.toUtf8(), "RNTO " + toPath.toUtf8()};
    return perform(request);
}

bool FtpSession::remove(const QString& name)
{
    const QString path = pathFor(name);
    if (!fitsInCommand(path))
        return false;
    Request request;
    request.url = urlFor(false, {}, true);
    request.nobody = true;
    request.quote = {"DELE " + path.toUtf8()};
    return perform(request);
}

// Checked before any perform, so cancelled_ is reset here as perform would have done.
bool FtpSession::fitsInCommand(const QString& path)
{
    // The path goes into the command line as it is: a line end would start a command of its own.
    for (const QChar ch : path)
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch.unicode() == 0) {
            cancelled_ = false;
            setError(CURLE_URL_MALFORMAT, QStringLiteral("Nombre de fichero no válido: ") + path.simplified());
            return false;
        }
    return true;
}

QByteArray FtpSession::urlFor(bool inCurrentDir, const QString& file, bool asDir) const
{
    // ':' and brackets stay unencoded so an IPv6 literal survives; "2001:db8::1" has no brackets
    // and gets them: "[2001:db8::1]".
    QByteArray hostPart = QUrl::toPercentEncoding(host_, ".-_:[]");
    if (host_.contains(QLatin1Char(':')) && !host_.startsWith(QLatin1Char('[')))
        hostPart = '[' + hostPart + ']';
    QByteArray url = "ftp://" + hostPart + ':' + QByteArray::number(port) + '/';
    if (inCurrentDir) {
        // "%2F" as the first path segment makes curl start from the root instead of the login
        // folder.
        if (absolute_)
            url += "%2F";
        for (const QString& d : dirs_)
            url += QUrl::toPercentEncoding(d) + '/';
    }
    // A folder URL ends in "/", which tells curl to treat it as a folder; a file name is appended
    // otherwise.
    if (!asDir)
        url += QUrl::toPercentEncoding(file);
    return url;
}

QString FtpSession::pathFor(const QString& name) const
{
    // Commands sent before the transfer run wherever the connection was left,
    // so they name files from the login folder or the root, never relatively.
    QString base;
    if (absolute_) {
        base = QLatin1Char('/') + dirs_.join(QLatin1Char('/'));
    } else {
        // Not absolute: the login folder curl reports, then the folder names. Entry "/home/u" with
        // ["in"] and "a.txt" gives "/home/u/in/a.txt".
        char* entry = nullptr;
        if (curl_)
            curl_easy_getinfo(handle(curl_), CURLINFO_FTP_ENTRY_PATH, &entry);
        base = entry ? QString::fromUtf8(entry) : QString();
        for (const QString& d : dirs_)
            base += (base.endsWith(QLatin1Char('/')) || base.isEmpty() ? QString() : QStringLiteral("/")) + d;
    }
    // No base known: the name is used as it is.
    if (base.isEmpty())
        return name;
    return base.endsWith(QLatin1Char('/')) ? base + name : base + QLatin1Char('/') + name;
}

bool FtpSession::perform(Request& request)
{
    // Reset per call, so cancelled_ tells only about the last request.
    cancelled_ = false;
    if (!curl_ && !open())
        return false;
    if (host_.isEmpty()) {
        setError(CURLE_URL_MALFORMAT, QStringLiteral("Sin servidor FTP"));
        return false;
    }
    CURL* c = handle(curl_);
    // Every option is set again below, since the reset clears all of them from the earlier
    // request.
    curl_easy_reset(c);   // keeps the live connection

    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_URL, request.url.constData());
    const QByteArray userBytes = user.toUtf8();
    const QByteArray passwordBytes = password.toUtf8();
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, userBytes.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, passwordBytes.constData());
    }
    // At least 1 ms; seconds are rounded up for the options that take them: 1500 ms gives 2 s.
    // Under 1 byte a second for that long ends the transfer.
    const long timeout = qMax(1, timeoutMs);
    const long timeoutSeconds = (timeout + 999) / 1000;
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, timeout);
    curl_easy_setopt(c, CURLOPT_FTP_RESPONSE_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, timeoutSeconds);
    if (!passive) {
        // "-" has curl send the address of the control connection's own interface; the peer check
        // is installed only in this active mode.
        curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
        request.curl = c;
        curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, checkAcceptedPeer);
        curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, &request);
    }
    // Declared outside the if so the bytes stay alive until perform ends.
    const QByteArray caBytes = QFile::encodeName(caFile);
    if (explicitTls) {
        // TLS is required on control and data connections; a server that refuses AUTH TLS makes
        // the request fail.
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        if (!caFile.isEmpty())
            curl_easy_setopt(c, CURLOPT_CAINFO, caBytes.constData());
    }
    if (request.nobody)
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (!request.customRequest.isEmpty())
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.customRequest.constData());
    // The list lives until this method returns, so curl can use it through the transfer.
    CurlList quote;
    for (const QByteArray& q : request.quote)
        quote.add(q);
    if (quote.list)
        curl_easy_setopt(c, CURLOPT_QUOTE, quote.list);
    // Always set, so a request with neither sink nor collect does not fall back to curl's default
    // writing to standard output.
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeCallback);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &request);
    if (request.source) {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, readCallback);
        curl_easy_setopt(c, CURLOPT_READDATA, &request);
        if (request.uploadSize >= 0)
            curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.uploadSize));
    }

    const CURLcode result = curl_easy_perform(c);
    // The callbacks' flag tells the caller that the sink or source stopped the transfer.
    cancelled_ = request.cancelled;
    if (result == CURLE_OK) {
        errorCode_ = 0;
        errorText_.clear();
        return true;
    }
    // Own text for a foreign data connection; else curl's detailed error, else its generic text.
    // The server's reply code is added, as in "... (550)".
    QString text = request.foreignPeer
        ? QStringLiteral("La conexión de datos no viene del servidor FTP")
        : errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(curl_easy_strerror(result));
    long reply = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
    if (reply > 0 && !request.foreignPeer)
        text += QStringLiteral(" (%1)").arg(reply);
    setError(int(result), text.trimmed());
    return false;
}

void FtpSession::setError(int code, const QString& text)
{
    errorCode_ = code;
    errorText_ = text;
}

bool FtpSession::matchesMask(const QString& name, const QString& mask)
{
    // Empty or "*.*" means every name; "*.txt" becomes ".*\.txt", anchored and case-insensitive,
    // so "A.TXT" matches. Taken as written, "*.*" would need a dot in the name.
    QString m = mask.trimmed();
    if (m.isEmpty() || m == QLatin1String("*.*"))
        m = QStringLiteral("*");
    // Only "*" and "?" are wildcards, as in Windows masks; brackets are plain characters.
    QString pattern;
    for (const QChar ch : m) {
        if (ch == QLatin1Char('*'))
            pattern += QLatin1String(".*");
        else if (ch == QLatin1Char('?'))
            pattern += QLatin1Char('.');
        else
            pattern += QRegularExpression::escape(QString(ch));
    }
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(name).hasMatch();
}

bool FtpSession::parseListLine(const QString& line, bool machineFormat, FtpEntry& entry,
                               const QDateTime& now)
{
    entry = FtpEntry();
    // An MLSD line is facts separated by ';', a space, then the name, as "type=file;size=12;
    // a.txt".
    if (machineFormat) {
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        if (space < 0)
            return false;
        entry.name = line.mid(space + 1);
        bool known = false;
        for (const QString& fact : line.left(space).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype eq = fact.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            const QString key = fact.left(eq).toLower();
            const QString value = fact.mid(eq + 1);
            if (key == QLatin1String("type")) {
                const QString type = value.toLower();
                // cdir and pdir are the listed folder itself and its parent: never entries.
                if (type == QLatin1String("cdir") || type == QLatin1String("pdir"))
                    return false;
                entry.isDir = type == QLatin1String("dir");
                known = true;
            } else if (key == QLatin1String("size")) {
                entry.size = value.toLongLong();
            } else if (key == QLatin1String("modify")) {
                // The modify fact is UTC; left(14) drops any fraction of a second.
                QDateTime utc = QDateTime::fromString(value.left(14), QStringLiteral("yyyyMMddHHmmss"));
                utc.setTimeSpec(Qt::UTC);
                if (utc.isValid())
                    entry.modified = utc.toLocalTime();
            }
        }
        // A line without a type fact is refused.
        return known && !entry.name.isEmpty();
    }

    static const QRegularExpression unixLine(QStringLiteral(
        R"(^([\-dlcbps])\S{9}\S*\s+\d+\s+\S+\s+(?:\S+\s+)?(\d+)\s+([A-Za-z]{3})\s+(\d{1,2})\s+(\d{1,2}:\d{2}|\d{4})\s(.+)$)"));
    static const QRegularExpression dosLine(QStringLiteral(
        R"(^(\d{2})-(\d{2})-(\d{2,4})\s+(\d{1,2}):(\d{2})\s*([AaPp][Mm])?\s+(<DIR>|\d+)\s+(.+)$)"));

    if (const auto m = unixLine.match(line); m.hasMatch()) {
        static const QStringList months = {"jan", "feb", "mar", "apr", "may", "jun",
                                           "jul", "aug", "sep", "oct", "nov", "dec"};
        // Unknown month names give 0 and the line is refused.
        const int month = int(months.indexOf(m.captured(3).toLower())) + 1;
        const int day = m.captured(4).toInt();
        if (month < 1)
            return false;
        // Servers print the time for recent files and the year for older ones.
        const QDateTime nowUtc = now.toUTC();
        QDateTime when;
        if (m.captured(5).contains(QLatin1Char(':'))) {
            const QTime t = QTime::fromString(m.captured(5).rightJustified(5, QLatin1Char('0')), QStringLiteral("HH:mm"));
            when = QDateTime(QDate(nowUtc.date().year(), month, day), t, Qt::UTC);
            // A time with no year is taken as this year, or last year when that would be more than
            // a day ahead: "Dec 5 10:00" read in March is last December.
            if (when > nowUtc.addDays(1))
                when = QDateTime(QDate(nowUtc.date().year() - 1, month, day), t, Qt::UTC);
        } else {
            when = QDateTime(QDate(m.captured(5).toInt(), month, day), QTime(0, 0), Qt::UTC);
        }
        entry.isDir = m.captured(1) == QLatin1String("d");
        entry.size = m.captured(2).toLongLong();
        entry.name = m.captured(6);
        // A symbolic link lists as "name -> target"; only the name is kept.
        if (m.captured(1) == QLatin1String("l")) {
            const qsizetype arrow = entry.name.indexOf(QLatin1String(" -> "));
            if (arrow > 0)
                entry.name.truncate(arrow);
        }
        if (when.isValid())
            entry.modified = when.toLocalTime();
        return !entry.name.isEmpty();
    }
    if (const auto m = dosLine.match(line); m.hasMatch()) {
        int year = m.captured(3).toInt();
        // Two-digit years below 70 go to the 2000s, others to the 1900s: "05" gives 2005, "98"
        // gives 1998.
        if (m.captured(3).size() == 2)
            year += year < 70 ? 2000 : 1900;
        int hour = m.captured(4).toInt();
        const QString ampm = m.captured(6).toUpper();
        // 12-hour times: 3 PM becomes 15, 12 PM stays 12, 12 AM becomes 0.
        if (ampm == QLatin1String("PM") && hour < 12)
            hour += 12;
        if (ampm == QLatin1String("AM") && hour == 12)
            hour = 0;
        // These servers print their own local time.
        entry.modified = QDateTime(QDate(year, m.captured(1).toInt(), m.captured(2).toInt()),
                                   QTime(hour, m.captured(5).toInt()));
        entry.isDir = m.captured(7).compare(QLatin1String("<DIR>"), Qt::CaseInsensitive) == 0;
        // Folders get size -1.
        entry.size = entry.isDir ? -1 : m.captured(7).toLongLong();
        entry.name = m.captured(8);
        return true;
    }
    return false;
}

} // namespace kit
