#pragma once
// Serial link to the handheld reader: port handling, line assembly from the polled bytes,
// the terminal of received lines and the acknowledgement waits every reader operation uses.
#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <functional>

class QTimer;

// Removes and returns the first field of a bracketed reply line ("[ABC|DEF]" gives ABC, then DEF).
QString NextField(QString& line);

// Maps a port setting to the device to open. An old "COMn" setting names the n-th serial
// device found (in `found`, ordered as the ports dialog lists them); any other name is kept.
QString ResolvePortName(const QString& setting, const QStringList& found);

// The serial devices present now, in the order the ports dialog shows them.
QStringList AvailablePortNames();

// Collects the bytes of the reader's replies into lines: a line runs up to and including "]";
// control characters never belong to a line.
class LineAssembler {
public:
    static constexpr int BufferSize = 4096;
    // Returns true when `c` closed a line, which is then in `line`.
    bool feed(char c, QString& line);
    void reset() { fill_ = 0; }

private:
    char buffer_[BufferSize];
    int fill_ = 0;
};

class Comunicacions : public QObject {
    Q_OBJECT
public:
    static constexpr int TerminalMaxLines = 10000;
    static constexpr int PollInterval = 10;
    static constexpr int Attempts = 3;

    enum class Ack { Equals, Contains, ContainsAfterFirstLine };

    explicit Comunicacions(QObject* parent = nullptr);
    ~Comunicacions() override;

    void setPortName(const QString& name) { portName_ = name.isEmpty() ? QStringLiteral("COM1") : name; }
    QString portName() const { return portName_; }
    void setTimeOut(int milliseconds);
    int timeOut() const;

    bool isOpen() const { return handle_ != -1; }

    void OpenPort();
    void ClosePort();
    void SendText(const QByteArray& text);
    void SendByte(char byte);
    void PollPort();
    void WaitMilliseconds(int milliseconds);
    void TimerTimeOutTimer();
    // A port whose device went away is closed; the running wait and its attempts end.
    void PortError(QSerialPort::SerialPortError error);

    // Starts the poll timer on an open port; every operation does this right after OpenPort.
    void StartPolling();

    // Sends `command` and waits for its acknowledgement once; false when the reply time-out expired.
    bool WaitAck(const QByteArray& command, const QString& ack, Ack rule = Ack::Equals);
    // The same with up to three attempts; received() then holds the acknowledged reply only.
    bool WaitAckAttempts(const QByteArray& command, const QString& ack);
    // After a data row: waits for any complete reply line; false on time-out.
    bool WaitRowReply();
    // Ends a running wait at once (the window is closing).
    void StopWaits();

    // Terminal: the lines shown, at most TerminalMaxLines, oldest dropped first.
    const QStringList& terminal() const { return terminal_; }
    void ClearTerminal();
    QString lastLine() const { return lastLine_; }
    void clearLastLine() { lastLine_.clear(); }
    // Every line received since the mark was last reset, however many the terminal keeps.
    const QStringList& received() const { return received_; }
    void resetReceived() { received_.clear(); }

    bool timeOutActive() const;

signals:
    void lineAdded(const QString& line);
    void terminalCleared();
    void portStateChanged(bool open);
    // During a wait for the reader's reply: the silence so far (ms) and the share (0-100) of
    // all the silence the wait allows, attempts included; (-1, -1) when the wait ends.
    void waiting(int silentMs, int percent);

private:
    bool acknowledged(const QString& ack, Ack rule) const;
    void processOne();
    // Polls until `answered` or the time-out, reporting the wait.
    bool waitReply(const std::function<bool()>& answered);
    void reportWait();
    void endWait();

    QString portName_ = QStringLiteral("COM1");
    QSerialPort* port_ = nullptr;
    int handle_ = -1;
    QTimer* pollTimer_ = nullptr;
    QTimer* timerTimeOut_ = nullptr;
    LineAssembler assembler_;
    QString lastLine_;
    QStringList terminal_;
    QStringList received_;
    int attempt_ = 0;
    int waitAttempts_ = 1; // attempts the running wait allows
    int silentBefore_ = 0; // silence of the earlier attempts of the running wait (ms)
    int lastPercent_ = -1;
    bool stopped_ = false;  // the window is closing, or the device went away
};
