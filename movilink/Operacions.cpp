#include "Operacions.h"

#include "Comunicacions.h"
#include "dmLocal.h"
#include "WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTextStream>

#include <unistd.h>

namespace {

const QByteArray CrLf("\r\n");

// The frame every operation runs in: port open and polled, terminal cleared, wait cursor.
class Session {
public:
    Session(Comunicacions& link, OperatorUi& ui)
        : link_(link)
        , ui_(ui)
    {
        link_.OpenPort();
        link_.StartPolling();
        ui_.busy(true);
        link_.ClearTerminal();
    }
    ~Session()
    {
        ui_.busy(false);
        link_.ClosePort();
    }

private:
    Comunicacions& link_;
    OperatorUi& ui_;
};

bool writeLine(QFileDevice& file, const QString& line)
{
    const QByteArray bytes = line.toLatin1() + CrLf;
    return file.write(bytes) == bytes.size() && file.flush();
}

bool syncToDisk(QFileDevice& file)
{
    return file.flush() && ::fsync(file.handle()) == 0;
}

} // namespace

Operacions::Operacions(Comunicacions& link, TdmLocal& dm, OperatorUi& ui)
    : link_(link)
    , dm_(dm)
    , ui_(ui)
{
}

QString Operacions::readingsFolder() const
{
    const QString& folder = dm_.settings.download;
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

QString Operacions::workingCopy() const
{
    return QDir(readingsFolder()).filePath(QStringLiteral("download.tmp"));
}

bool Operacions::makeReadingsFolder() const
{
    const QString folder = readingsFolder();
    return QFileInfo(folder).isDir() || QDir().mkpath(folder);
}

void Operacions::AcDownloadExecute()
{
    const Textos& t = dm_.texts();
    Session session(link_, ui_);
    link_.SendByte('[');
    // The working copy lies beside the readings file it becomes, and goes however the download
    // ends (its name is not one the main program imports, should a crash leave it behind).
    const QString working = workingCopy();
    const auto removeWorking = qScopeGuard([&] { QFile::remove(working); });
    QFile tmp(working);
    if (!makeReadingsFolder() || !tmp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ui_.error(t.writeError);
        return;
    }
    if (!link_.WaitAckAttempts("[CSW]", QStringLiteral("[CSWOK]"))) {
        ui_.error(TimeOutText);
        return;
    }
    // Every line received goes to the working copy, not only what the terminal still shows.
    bool written = true;
    for (const QString& line : link_.received())
        written = writeLine(tmp, line) && written;
    written = syncToDisk(tmp) && written;
    tmp.close();
    if (!written) {
        ui_.error(t.writeError);
        return;
    }
    // The reader is erased only once its readings are safely on disk in the readings file.
    if (!StoreReadings())
        return;
    // Nothing read, nothing to erase: the empty-file notice has said all there is.
    if (readingsStored_ == 0)
        return;
    if (ui_.ask(t.eraseQuestion)) {
        if (!link_.WaitAck("[CEW]", QStringLiteral("[CEWOK]"))) {
            ui_.error(TimeOutText);
            return;
        }
    }
    ui_.message(t.downloadComplete);
}

bool Operacions::StoreReadings()
{
    const Textos& t = dm_.texts();
    if (!makeReadingsFolder()) {
        ui_.error(t.writeError);
        return false;
    }
    QFile tmp(workingCopy());
    if (!tmp.open(QIODevice::ReadOnly)) {
        ui_.error(t.writeError);
        return false;
    }
    // The name goes by the second; a file of an earlier download in the same second is never
    // replaced (the reader may have erased its readings), the name of the next second is used.
    QString path;
    for (;;) {
        const QDateTime now = QDateTime::currentDateTime();
        const QString name
            = dm_.settings.userCode + now.toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".txt");
        path = QDir(readingsFolder()).filePath(name);
        if (!QFileInfo::exists(path))
            break;
        link_.WaitMilliseconds(1000 - now.time().msec());
    }
    // The file takes its name only once it is whole: the main program imports whatever it
    // finds in that folder, and a part-written file would pass for a complete download.
    QByteArray readings;
    int copied = 0;
    while (!tmp.atEnd()) {
        QByteArray raw = tmp.readLine();
        while (raw.endsWith('\n') || raw.endsWith('\r'))
            raw.chop(1);
        if (raw == "[CSW]" || raw == "[CSWOK]")
            continue;
        readings += raw + CrLf;
        ++copied;
    }
    readingsStored_ = 0;
    if (tmp.error() != QFileDevice::NoError || !writeFileWhole(path, readings)) {
        ui_.error(t.writeError);
        return false;
    }
    lastReadingsFile_ = path;
    readingsStored_ = copied;
    if (copied == 0)
        ui_.information(t.emptyFile);
    return true;
}

void Operacions::OpcioMenuVeureLecturesClick()
{
    Session session(link_, ui_);
    if (!link_.WaitAck("[CSW]", QStringLiteral("[CSWOK]")))
        ui_.error(TimeOutText);
}

QList<GridRow> Operacions::ReadTableFile(const QString& path, bool messages, bool* ok)
{
    QList<GridRow> rows;
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return rows;
    while (!file.atEnd()) {
        QByteArray raw = file.readLine();
        while (raw.endsWith('\n') || raw.endsWith('\r'))
            raw.chop(1);
        QString line = QString::fromLatin1(raw).trimmed();
        if (messages && !line.contains(QLatin1Char('[')))
            continue;
        const QString first = NextField(line);
        const QString second = NextField(line);
        rows.append({first, second});
    }
    return rows;
}

void Operacions::Uploadequivalencies()
{
    upload(false);
}

void Operacions::Uploadmessages()
{
    upload(true);
}

void Operacions::upload(bool messages)
{
    const Textos& t = dm_.texts();
    Session session(link_, ui_);
    const QString path = ui_.openFileName(dm_.settings.upload);
    if (path.isEmpty())
        return;
    bool readable = false;
    const QList<GridRow> rows = ReadTableFile(path, messages, &readable);
    ui_.showGrid(messages ? OperatorUi::Grid::Messages : OperatorUi::Grid::Equivalences, rows);
    if (!readable) {
        ui_.error(t.readError);
        return;
    }
    if (rows.isEmpty() || rows.first().first.isEmpty())
        return;
    if (!ui_.ask(messages ? t.uploadMessagesQuestion : t.uploadEquivalencesQuestion))
        return;
    link_.ClearTerminal();
    link_.SendByte('[');
    const QByteArray start = messages ? "[CEM]" : "[CEE]";
    if (!link_.WaitAckAttempts(start, QString::fromLatin1(start.chopped(1) + "OK]"))) {
        ui_.error(TimeOutText);
        return;
    }
    const QByteArray prefix = messages ? "[" : "[E";
    for (int i = 0; i < rows.size(); ++i) {
        link_.clearLastLine();
        ui_.selectRow(i + 1);
        link_.WaitMilliseconds(rowPause_);
        link_.SendText(prefix + rows[i].first.toLatin1() + "|");
        link_.SendText(rows[i].second.toLatin1() + "]" + CrLf);
        if (!link_.WaitRowReply()) {
            // Name the row the reader did not take: the ones before it are in the reader.
            ui_.error(TimeOutText + QStringLiteral("\n%1: %2|%3").arg(i + 1).arg(rows[i].first, rows[i].second));
            return;
        }
    }
    ui_.message(t.uploadComplete);
}

void Operacions::Downloadequivalencies()
{
    const Textos& t = dm_.texts();
    Session session(link_, ui_);
    const QString path = ui_.saveFileName(dm_.settings.download);
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path)
        && !ui_.ask(t.replaceQuestion + QLatin1Char(' ') + QFileInfo(path).fileName() + QLatin1Char('?')))
        return;
    // The file is replaced only by a whole table: a reader that does not answer leaves it as it was.
    link_.ClearTerminal();
    if (!link_.WaitAck("[CSE]", QStringLiteral("[CSEOK]"))) {
        ui_.error(TimeOutText);
        return;
    }
    QByteArray table;
    for (const QString& line : link_.received()) {
        if (line.size() < 2 || line[1] != QLatin1Char('E'))
            continue;
        table += QString(line).remove(1, 1).toLatin1() + CrLf;
    }
    if (!writeFileWhole(path, table)) {
        ui_.error(t.writeError);
        return;
    }
    ui_.message(t.downloadComplete);
}

void Operacions::view(const QByteArray& command, const QString& ack, Comunicacions::Ack rule)
{
    Session session(link_, ui_);
    if (!link_.WaitAck(command, ack, rule))
        ui_.error(TimeOutText);
}

void Operacions::OpcioMenuVeureEquivalenciesClick()
{
    view("[CSE]", QStringLiteral("[CSEOK]"), Comunicacions::Ack::Equals);
}

void Operacions::OpcioMenuVeureNumeroSerieClick()
{
    view("[CSS]", QStringLiteral("[CSSOK]"), Comunicacions::Ack::Contains);
}

void Operacions::OpcioMenuVersioMovitagClick()
{
    view("[CSV]", QStringLiteral("[CSVOK]"), Comunicacions::Ack::ContainsAfterFirstLine);
}
