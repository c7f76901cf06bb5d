#pragma once
// A simulated handheld reader on a pseudo-terminal pair. It answers the reader commands,
// holds readings, an equivalence table and a message table, and can be told to misbehave
// the way a real serial line does: replies split across reads, a lost byte, silence.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class SimReader {
public:
    using Row = std::pair<std::string, std::string>;

    SimReader();  // throws std::runtime_error when no pseudo-terminal can be made
    ~SimReader();
    SimReader(const SimReader&) = delete;
    SimReader& operator=(const SimReader&) = delete;

    // The device the program opens (the terminal side of the pair).
    std::string portName() const { return slaveName_; }

    void setReadings(std::vector<std::string> readings);
    std::vector<std::string> readings() const;
    void setEquivalences(std::vector<Row> rows);
    std::vector<Row> equivalences() const;
    std::vector<Row> messages() const;
    void setSerialNumber(std::string serial);
    void setVersion(std::string version);

    // Every frame received, in order, as "[...]".
    std::vector<std::string> frames() const;
    int countFrames(const std::string& frame) const;

    // Replies go out in pieces of `bytes`, `pauseMs` apart (0 bytes: whole).
    void splitReplies(int bytes, int pauseMs);
    // A pause between the lines of a reply.
    void setLinePause(int pauseMs);
    // The byte at `index` of the next reply (CR LF included) is lost on the line.
    void dropByte(int index);
    // The next reply stops for good after `bytes` bytes (CR LF included), as a reader that
    // hangs half-way through an answer.
    void cutReply(int bytes);
    // The next reply stops for `pauseMs` after its first `lines` lines, then goes on.
    void pauseReply(int lines, int pauseMs);
    // After `afterFrames` more frames, the next `count` frames get no answer (-1: none ever again).
    void staySilent(int afterFrames, int count);
    // The next reply stops after its first `afterLines` lines and the reader closes its end of the
    // line for good, as when the cable is pulled; the program's side then reads a hang-up.
    void hangUp(int afterLines);

private:
    void run();
    void handleFrame(const std::string& frame);
    std::vector<std::string> answer(const std::string& frame);
    void send(const std::vector<std::string>& lines);
    bool writeAll(const char* data, size_t size);

    int master_ = -1;
    int slave_ = -1;
    std::string slaveName_;
    std::thread thread_;
    std::atomic<bool> stop_{false};

    mutable std::mutex mutex_;
    std::vector<std::string> readings_;
    std::vector<Row> equivalences_;
    std::vector<Row> messages_;
    std::string serial_ = "00012345";
    std::string version_ = "MT 2.10";
    std::vector<std::string> frames_;
    enum class Loading { None, Equivalences, Messages } loading_ = Loading::None;
    int chunkBytes_ = 0;
    int chunkPause_ = 0;
    int linePause_ = 0;
    int dropIndex_ = -1;
    int cutAt_ = -1;
    int pauseAfter_ = -1;
    int pauseFor_ = 0;
    int silentAfter_ = 0;
    int silentCount_ = 0;
    int hangUpAfter_ = -1;
};
