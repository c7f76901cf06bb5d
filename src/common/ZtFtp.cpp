/*
 * Opens FTP sessions from connection-file entries and copies single files in blocks of the
 * configured size. After each block it reports either to the caller's action or to a progress
 * window whose Cancel stops the copy. ZTABREFTP sets the account, the default port and time-out
 * and the TLS choice, then tries the first server and then the second; ZTFTPLOADCNF lays the
 * settings file's optional values over those defaults. Downloads gather the session's chunks into
 * whole blocks before writing them beside the target, and uploads hand the session one read block
 * at a time. Both transfers share TransferProgress, which opens a window only when no action is
 * given.
 */
#include "common/ZtFtp.h"
#include "common/Cnc.h"
#include "kit/FileBeside.h"

#include <QFile>
#include <QLocale>

namespace {

// An index past the end of the list counts as an empty entry, which ZTABREFTP's server and folder
// checks treat as not given.
QString entryText(const QVariantList& aCnc, int index)
{
    return index < aCnc.size() ? aCnc[index].toString().trimmed() : QString();
}

// Kilobytes as the progress line shows them: whole, rounded, thousands with points.
QString kilobytes(qint64 bytes)
{
    // Adding 512 before dividing rounds to the nearest kilobyte: 1,536,000 bytes give 1,536,512 /
    // 1024, which is 1500.
    const qint64 kb = (bytes + 512) / 1024;
    QString digits = QString::number(kb);
    // A point goes in every three digits from the right while a digit stays before it: 1500
    // becomes 1.500, and 1234567 becomes 1.234.567.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    return digits;
}

// The progress window of a transfer, open from construction to destruction.
class TransferProgress {
public:
    // The action is held by reference, so it must outlive this object; an empty action means the
    // window is used instead.
    TransferProgress(const ZtFtpAction& action, bool download, const QString& title)
        : action_(action), download_(download), title_(title)
    {
    }
    ~TransferProgress() { close(); }

    void open(qint64 size, qint64 block)
    {
        // With an action given no window opens, and step answers with the action alone.
        if (action_)
            return;
        QString title = title_;
        if (title.isEmpty())
            title = download_ ? QStringLiteral("Descargando fichero") : QStringLiteral("Enviando fichero");
        window_ = ztFtpUi().progressWindow(title, size, block);
        window_->msg(download_ ? QStringLiteral("Iniciando descarga") : QStringLiteral("Iniciando envío"), false);
    }
    // Returns false to cancel: the action's own answer, or Cancel pressed in the window; with
    // neither an action nor a window it keeps going.
    bool step(qint64 done, qint64 size)
    {
        if (action_)
            return action_(done, size);
        if (!window_)
            return true;
        window_->msg((download_ ? QStringLiteral("Descargados ") : QStringLiteral("Enviados "))
                         + kilobytes(done) + QStringLiteral(" de ") + kilobytes(size) + QStringLiteral(" Kb."),
                     true);
        return !window_->cancelled();
    }
    // Closing also resets the pointer, so the destructor's later close does nothing.
    void close()
    {
        if (window_) {
            window_->close();
            window_.reset();
        }
    }

private:
    const ZtFtpAction& action_;
    bool download_;
    QString title_;
    std::unique_ptr<ZtFtpProgressWindow> window_;
};

} // namespace

kit::FtpSession& ZTFTPLOADCNF(kit::FtpSession& oFtp, const ZtInternetCnf& cnf)
{
    // Without a settings file the session keeps what it has; each optional value that is set
    // replaces only the field it names.
    if (!cnf.lIni)
        return oFtp;
    if (cnf.nFtpPort)
        oFtp.port = *cnf.nFtpPort;
    if (cnf.nFtpTimeOut)
        oFtp.timeoutMs = *cnf.nFtpTimeOut;
    if (cnf.lFtpPassive)
        oFtp.passive = *cnf.lFtpPassive;
    return oFtp;
}

kit::FtpSession& ZTFTPLOADCNF(kit::FtpSession& oFtp)
{
    return ZTFTPLOADCNF(oFtp, ztFtpUi().internetCnf());
}

qint64 ZTSIZEBLOCKFTP(const ZtInternetCnf& cnf)
{
    // Kilobytes to bytes: 32 gives 32768, and a missing or zero setting gives 10240.
    return cnf.nBloqueftp > 0 ? qint64(cnf.nBloqueftp) * 1024 : 10240;
}

qint64 ZTSIZEBLOCKFTP()
{
    return ZTSIZEBLOCKFTP(ztFtpUi().internetCnf());
}

bool ZTABREFTP(kit::FtpSession& oFtp, const QVariantList& aCnc, bool lShowErrors)
{
    const auto fail = [lShowErrors](const QString& text) {
        if (lShowErrors)
            ztFtpUi().error(text);
        return false;
    };
    // The session is opened before any field is set, and a failure here is reported as no internet
    // connection.
    if (!oFtp.open())
        return fail(QStringLiteral("No se puede establecer conexión con internet"));
    // A blank at either end of the scrambled form belongs to it: only the plain account is trimmed.
    oFtp.user = DECODIFICA(aCnc.value(kCncFtpUser).toString()).trimmed();
    oFtp.password = DECODIFICA(aCnc.value(kCncFtpPassword).toString()).trimmed();
    // These defaults are set before the settings are applied, so a settings file with those keys
    // overrides them.
    oFtp.port = 21;
    oFtp.timeoutMs = 3000;
    const ZtInternetCnf cnf = ztFtpUi().internetCnf();
    ZTFTPLOADCNF(oFtp, cnf);
    oFtp.caFile = cnf.cCaFile;

    const auto connectTo = [&oFtp](QString server) {
        if (server.isEmpty())
            return false;
        // Reset on each try, so the second server does not keep the TLS choice of the first.
        oFtp.explicitTls = false;
        if (server.startsWith(QLatin1String("ftpes://"), Qt::CaseInsensitive)) {
            oFtp.explicitTls = true;
            server = server.mid(8);
        } else if (server.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive)) {
            server = server.mid(6);
        }
        while (server.endsWith(QLatin1Char('/')))
            server.chop(1);
        return oFtp.connect(server);
    };
    // The second server is tried only when the first is empty or its connection fails.
    if (!connectTo(entryText(aCnc, kCncFtpServer)) && !connectTo(entryText(aCnc, kCncFtpServer2)))
        return fail(QStringLiteral("Se ha producido un error conectando con el servidor FTP"));

    const QString folder = entryText(aCnc, kCncFtpFolder);
    // An empty folder leaves the session in the server's starting folder.
    if (!folder.isEmpty() && !oFtp.setCurrentDir(folder))
        return fail(QStringLiteral("Se ha producido un error al establecer la carpeta de trabajo en el servidor FTP"));
    return true;
}

bool ZTGETFILEFTP(kit::FtpSession& oFtp, const QString& cRemote, const QString& cLocal,
                  const ZtFtpAction& bAction, const QString& cTitle)
{
    TransferProgress progress(bAction, true, cTitle);
    const qint64 block = ZTSIZEBLOCKFTP();
    // A negative size ends the copy before any window opens or any local file is made.
    const qint64 size = oFtp.fileSize(cRemote);
    if (size < 0)
        return false;
    progress.open(size, block);

    // Written beside the target and put in its place only when complete, so an
    // earlier copy survives a failure or a cancel.
    kit::FileBeside local(cLocal);
    kit::PieceWriter out(local);
    if (!local.ok())
        return false;

    QByteArray buffer;
    // The buffer gathers the session's chunks, whatever their sizes, into whole blocks, so the
    // window advances once per block, as sized in open.
    buffer.reserve(block);
    qint64 done = 0;
    bool writeFailed = false;
    const auto writeBlock = [&]() {
        if (!out.write(buffer.constData(), buffer.size())) {
            writeFailed = true;
            return false;
        }
        done += buffer.size();
        buffer.clear();
        return true;
    };
    const kit::FtpSession::Sink sink = [&](const char* data, qint64 length) {
        while (length > 0) {
            // A chunk can finish one block and start the next: with 10240-byte blocks and 8000
            // bytes buffered, a 4000-byte chunk fills the block with 2240 bytes and carries 1760
            // over.
            const qint64 take = qMin(length, block - buffer.size());
            buffer.append(data, take);
            data += take;
            length -= take;
            if (buffer.size() == block) {
                if (!writeBlock())
                    return false;
                // There is no step for a block that reaches the full size; closing the window ends
                // the display.
                if (done < size && !progress.step(done, size))
                    return false;
            }
        }
        return true;
    };
    bool ok = oFtp.download(cRemote, sink);
    // The last, partial block is written only after a complete download.
    if (ok && !buffer.isEmpty())
        ok = writeBlock();
    // out.close() comes first so the writer is always closed; the new file takes the target's
    // place only when the download, every write and the close all succeeded.
    ok = out.close() && ok && !writeFailed && local.commit();
    progress.close();
    return ok;
}

bool ZTPUTFILEFTP(kit::FtpSession& oFtp, const QString& cLocal, const QString& cRemote,
                  const ZtFtpAction& bAction, const QString& cTitle)
{
    TransferProgress progress(bAction, false, cTitle);
    const qint64 block = ZTSIZEBLOCKFTP();
    QFile local(cLocal);
    if (!local.open(QIODevice::ReadOnly))
        return false;
    // The whole size goes to the window and to upload before any reading starts.
    const qint64 size = local.size();
    progress.open(size, block);

    QByteArray buffer;
    qsizetype sent = 0;        // of the buffer
    qint64 done = 0;           // whole blocks handed over
    const kit::FtpSession::Source source = [&](char* out, qint64 capacity) -> qint64 {
        // A fully sent buffer counts as done before the next read, so done grows one whole block
        // at a time, and the step for the block that reaches the size is skipped.
        if (sent == buffer.size()) {
            if (!buffer.isEmpty()) {
                done += buffer.size();
                if (done < size && !progress.step(done, size))
                    return -1;
            }
            buffer = local.read(block);
            sent = 0;
            if (buffer.isEmpty())
                return local.error() == QFileDevice::NoError ? 0 : -1;
        }
        // The session may ask for less than a block; the rest of the buffer goes out on later
        // calls.
        const qint64 n = qMin(capacity, qint64(buffer.size() - sent));
        memcpy(out, buffer.constData() + sent, size_t(n));
        sent += n;
        return n;
    };
    bool ok = oFtp.upload(cRemote, source, size);
    local.close();
    if (!ok) {
        // The caller wants the transfer's failure, not the clean-up's.
        const kit::FtpSession::Failure failure = oFtp.failure();
        // A failed upload may leave a partial remote file, and it is removed whatever the
        // removal's own outcome.
        oFtp.remove(cRemote);
        oFtp.setFailure(failure);
    }
    progress.close();
    return ok;
}
