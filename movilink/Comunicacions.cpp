#include "Comunicacions.h"

#include <QCollator>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>

#include <algorithm>

QString NextField(QString& line)
{
    if (line.isEmpty())
        return {};
    if (line.startsWith(QLatin1Char('[')))
        line.remove(0, 1);
    line = line.trimmed();
    qsizetype end = 0;
    while (end < line.size() && line[end] != QLatin1Char('|') && line[end] != QLatin1Char(']'))
        ++end;
    const QString field = line.left(end);
    line.remove(0, end < line.size() ? end + 1 : end);
    return field;
}

QString ResolvePortName(const QString& setting, const QStringList& found)
{
    static const QRegularExpression com(QStringLiteral("^COM([0-9]+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto match = com.match(setting.trimmed());
    if (!match.hasMatch())
        return setting;
    const int n = match.captured(1).toInt();
    if (n >= 1 && n <= found.size())
        return found[n - 1];
    return setting;
}

QStringList AvailablePortNames()
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.portName();
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(), collator);
    return names;
}

bool LineAssembler::feed(char c, QString& line)
{
    if (static_cast<unsigned char>(c) < 32)
        return false;
    // A line that outgrows the buffer keeps its start; what does not fit is dropped until the
    // closing bracket, so a garbled reply never merges into the next one beyond that point.
    if (fill_ < BufferSize - 1 || c == ']')
        buffer_[fill_++] = c;
    if (c != ']')
        return false;
    line = QString::fromLatin1(buffer_, fill_);
    fill_ = 0;
    return true;
}

Comunicacions::Comunicacions(QObject* parent)
    : QObject(parent)
    , timerTimeOut_(new QTimer(this))
{
    timerTimeOut_->setSingleShot(true);
    timerTimeOut_->setInterval(10 * 1000);
    connect(timerTimeOut_, &QTimer::timeout, this, &Comunicacions::TimerTimeOutTimer);
}

Comunicacions::~Comunicacions()
{
    ClosePort();
}

void Comunicacions::setTimeOut(int milliseconds)
{
    timerTimeOut_->setInterval(milliseconds);
}

int Comunicacions::timeOut() const
{
    return timerTimeOut_->interval();
}

bool Comunicacions::timeOutActive() const
{
    return timerTimeOut_->isActive();
}

void Comunicacions::OpenPort()
{
    if (port_) {
        port_->close();
        delete port_;
        port_ = nullptr;
    }
    port_ = new QSerialPort(this);
    port_->setPortName(ResolvePortName(portName_, AvailablePortNames()));
    connect(port_, &QSerialPort::errorOccurred, this, &Comunicacions::PortError);
    // An unopened port is not reported here: reads give nothing and the command times out.
    if (port_->open(QIODevice::ReadWrite)) {
        port_->setBaudRate(QSerialPort::Baud9600);
        port_->setDataBits(QSerialPort::Data8);
        port_->setParity(QSerialPort::NoParity);
        port_->setStopBits(QSerialPort::OneStop);
        port_->setFlowControl(QSerialPort::NoFlowControl);
        port_->setDataTerminalReady(false);
        port_->setRequestToSend(false);
    }
    handle_ = 0;
    if (!pollTimer_) {
        pollTimer_ = new QTimer(this);
        connect(pollTimer_, &QTimer::timeout, this, &Comunicacions::PollPort);
    }
    pollTimer_->setInterval(PollInterval);
    pollTimer_->stop();
    assembler_.reset();
    stopped_ = false;
    emit portStateChanged(true);
}

void Comunicacions::PortError(QSerialPort::SerialPortError error)
{
    // The device went away: the cable pulled, the reader's end hung up. Each read then fails
    // (a read error, or a resource error once the device is gone), and an open port reports it
    // again on every turn of the event loop, which would keep the processor busy through the
    // remaining attempts and the message box after them. So the port is closed at once, and
    // nothing more is waited for from it until it is opened again.
    if ((error != QSerialPort::ReadError && error != QSerialPort::ResourceError) || !port_ || !port_->isOpen())
        return;
    port_->close();
    timerTimeOut_->stop();
    stopped_ = true;
}

void Comunicacions::StartPolling()
{
    if (pollTimer_)
        pollTimer_->start();
}

void Comunicacions::ClosePort()
{
    delete pollTimer_;
    pollTimer_ = nullptr;
    if (port_) {
        port_->close();
        delete port_;
        port_ = nullptr;
    }
    timerTimeOut_->stop();
    const bool wasOpen = handle_ != -1;
    handle_ = -1;
    if (wasOpen)
        emit portStateChanged(false);
}

void Comunicacions::SendText(const QByteArray& text)
{
    for (char c : text)
        SendByte(c);
}

void Comunicacions::SendByte(char byte)
{
    if (!port_ || !port_->isOpen())
        return;
    port_->write(&byte, 1);
    port_->waitForBytesWritten(100);
}

void Comunicacions::PollPort()
{
    if (pollTimer_)
        pollTimer_->stop();
    char c;
    while (port_ && port_->isOpen() && port_->getChar(&c)) {
        QString line;
        if (!assembler_.feed(c, line))
            continue;
        lastLine_ = line;
        while (terminal_.size() >= TerminalMaxLines)
            terminal_.removeFirst();
        terminal_.append(line);
        received_.append(line);
        emit lineAdded(line);
        if (timerTimeOut_->isActive())
            timerTimeOut_->start();
    }
    if (pollTimer_)
        pollTimer_->start();
}

void Comunicacions::processOne()
{
    // Blocks until something happens; the poll timer guarantees that is never long.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void Comunicacions::WaitMilliseconds(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(milliseconds - clock.elapsed()));
}

void Comunicacions::TimerTimeOutTimer()
{
    timerTimeOut_->stop();
}

void Comunicacions::ClearTerminal()
{
    terminal_.clear();
    received_.clear();
    emit terminalCleared();
}

bool Comunicacions::acknowledged(const QString& ack, Ack rule) const
{
    if (terminal_.isEmpty())
        return false;
    const QString& last = terminal_.last();
    switch (rule) {
    case Ack::Equals:
        return last == ack;
    case Ack::Contains:
        return last.contains(ack);
    case Ack::ContainsAfterFirstLine:
        return terminal_.size() > 1 && last.contains(ack);
    }
    return false;
}

bool Comunicacions::waitReply(const std::function<bool()>& answered)
{
    for (;;) {
        if (answered())
            return true;
        if (!timerTimeOut_->isActive() || stopped_)
            return false;
        reportWait();
        processOne();
    }
}

void Comunicacions::reportWait()
{
    // A silent reader is waited for many seconds: the window shows how far the wait has gone.
    const int interval = std::max(1, timerTimeOut_->interval());
    const int silent = interval - std::clamp(timerTimeOut_->remainingTime(), 0, interval);
    const int percent = int(qint64(silentBefore_ + silent) * 100 / (qint64(interval) * waitAttempts_));
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    emit waiting(silentBefore_ + silent, percent);
}

void Comunicacions::endWait()
{
    lastPercent_ = -1;
    emit waiting(-1, -1);
}

bool Comunicacions::WaitAck(const QByteArray& command, const QString& ack, Ack rule)
{
    timerTimeOut_->start();
    SendText(command);
    const bool ok = waitReply([&] { return acknowledged(ack, rule); });
    if (waitAttempts_ == 1)
        endWait();
    return ok;
}

bool Comunicacions::WaitAckAttempts(const QByteArray& command, const QString& ack)
{
    waitAttempts_ = Attempts;
    silentBefore_ = 0;
    bool ok = false;
    qsizetype attemptStart = 0;
    received_.clear();
    for (attempt_ = 0; attempt_ < Attempts && !stopped_; ++attempt_) {
        attemptStart = received_.size();
        // A line a broken-off reply left unfinished is dropped, or the retry's first line
        // would be glued onto it.
        assembler_.reset();
        if ((ok = WaitAck(command, ack)))
            break;
        silentBefore_ += timerTimeOut_->interval();
    }
    waitAttempts_ = 1;
    silentBefore_ = 0;
    endWait();
    if (ok) {
        // The data is the last reply the reader began: from its echo of the command, or else
        // past the end of an earlier reply. A reply that stalled past a time-out may have been
        // finished after the retry went out, so its start can lie before the acknowledged attempt.
        const qsizetype echo = received_.lastIndexOf(QString::fromLatin1(command));
        const qsizetype earlierAck = received_.size() >= 2 ? received_.lastIndexOf(ack, received_.size() - 2) : -1;
        const qsizetype start = echo >= 0 || earlierAck >= 0 ? std::max(echo, earlierAck + 1) : attemptStart;
        received_.remove(0, start);
    }
    return ok;
}

bool Comunicacions::WaitRowReply()
{
    timerTimeOut_->start();
    const bool ok = waitReply([this] { return lastLine_.contains(QLatin1Char(']')); });
    endWait();
    return ok;
}

void Comunicacions::StopWaits()
{
    timerTimeOut_->stop();
    attempt_ = Attempts + 1;
    stopped_ = true;
}
