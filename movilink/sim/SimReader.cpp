/*
 * Runs a simulated reader on a pseudo-terminal. The constructor opens the pair and starts a thread
 * that reads the master side, gathers bytes into "[...]" frames and answers each one. The tables,
 * the frame log and the misbehaviour settings all sit under one mutex, shared between the caller's
 * setters and getters and the reader thread. The one-shot faults are taken and reset as a reply
 * starts going out. A reply is worked out under the lock but written after it is released.
 */
#include "SimReader.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace {

void sleepMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Splits at the first bar only: "123|OVEJA 1" gives {"123", "OVEJA 1"}, a later bar stays in the
// second part, and with no bar the whole body is the first part and the second is empty.
SimReader::Row splitRow(const std::string& body)
{
    const auto bar = body.find('|');
    if (bar == std::string::npos)
        return {body, {}};
    return {body.substr(0, bar), body.substr(bar + 1)};
}

} // namespace

SimReader::SimReader()
{
    // Raw mode at 9600 baud turns off echo and line editing, so the bytes each side writes arrive
    // as they were sent.
    termios raw{};
    cfmakeraw(&raw);
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    char name[256] = {};
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    slaveName_ = name;
    // The master is non-blocking so the read in run and the writes in writeAll never hang.
    // writeAll waits with poll on EAGAIN instead.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // The thread starts last, once both ends are open, since run uses master_ from its first pass.
    thread_ = std::thread([this] { run(); });
}

SimReader::~SimReader()
{
    // stop_ makes run and any send in progress end at their next check. The master is closed only
    // after the join, because the thread itself closes it and sets it to -1 on a hang-up.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (master_ != -1)
        ::close(master_);
    ::close(slave_);
}

void SimReader::setReadings(std::vector<std::string> readings)
{
    std::lock_guard lock(mutex_);
    readings_ = std::move(readings);
}

std::vector<std::string> SimReader::readings() const
{
    std::lock_guard lock(mutex_);
    return readings_;
}

void SimReader::setEquivalences(std::vector<Row> rows)
{
    std::lock_guard lock(mutex_);
    equivalences_ = std::move(rows);
}

std::vector<SimReader::Row> SimReader::equivalences() const
{
    std::lock_guard lock(mutex_);
    return equivalences_;
}

std::vector<SimReader::Row> SimReader::messages() const
{
    std::lock_guard lock(mutex_);
    return messages_;
}

void SimReader::setSerialNumber(std::string serial)
{
    std::lock_guard lock(mutex_);
    serial_ = std::move(serial);
}

void SimReader::setVersion(std::string version)
{
    std::lock_guard lock(mutex_);
    version_ = std::move(version);
}

std::vector<std::string> SimReader::frames() const
{
    std::lock_guard lock(mutex_);
    return frames_;
}

int SimReader::countFrames(const std::string& frame) const
{
    std::lock_guard lock(mutex_);
    return int(std::count(frames_.begin(), frames_.end(), frame));
}

void SimReader::splitReplies(int bytes, int pauseMs)
{
    std::lock_guard lock(mutex_);
    chunkBytes_ = bytes;
    chunkPause_ = pauseMs;
}

void SimReader::setLinePause(int pauseMs)
{
    std::lock_guard lock(mutex_);
    linePause_ = pauseMs;
}

void SimReader::dropByte(int index)
{
    std::lock_guard lock(mutex_);
    dropIndex_ = index;
}

void SimReader::cutReply(int bytes)
{
    std::lock_guard lock(mutex_);
    cutAt_ = bytes;
}

void SimReader::pauseReply(int lines, int pauseMs)
{
    std::lock_guard lock(mutex_);
    pauseAfter_ = lines;
    pauseFor_ = pauseMs;
}

void SimReader::staySilent(int afterFrames, int count)
{
    std::lock_guard lock(mutex_);
    silentAfter_ = afterFrames;
    silentCount_ = count;
}

void SimReader::hangUp(int afterLines)
{
    std::lock_guard lock(mutex_);
    hangUpAfter_ = afterLines;
}

void SimReader::run()
{
    std::string frame;
    bool inFrame = false;
    while (!stop_) {
        if (master_ == -1) {  // hung up: nothing comes or goes any more
            sleepMs(5);
            continue;
        }
        pollfd p{master_, POLLIN, 0};
        // Waits at most 5 ms so stop_ is checked often; a timeout or poll error just goes round
        // again.
        if (::poll(&p, 1, 5) <= 0)
            continue;
        char buffer[512];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        // Nothing read or an error: the short sleep keeps the loop from spinning.
        if (n <= 0) {
            sleepMs(2);
            continue;
        }
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c == '[') {  // a new frame starts: a lone wake-up byte is forgotten
                frame.clear();
                frame.push_back(c);
                inFrame = true;
            } else if (inFrame && static_cast<unsigned char>(c) >= 32) {
                frame += c;
                if (c == ']') {
                    inFrame = false;
                    handleFrame(frame);
                }
            }
        }
    }
}

void SimReader::handleFrame(const std::string& frame)
{
    std::vector<std::string> reply;
    {
        std::lock_guard lock(mutex_);
        frames_.push_back(frame);
        // Every frame is logged first, answered or not. staySilent(2, 1) answers the next two
        // frames, leaves one unanswered, then answers again. A negative count never reaches 0, so
        // no later frame is answered.
        if (silentAfter_ > 0) {
            --silentAfter_;
        } else if (silentCount_ != 0) {
            if (silentCount_ > 0)
                --silentCount_;
            return;
        }
        // answer reads and changes the tables, so it runs under the lock. send runs after the lock
        // is released because its pauses can be long.
        reply = answer(frame);
    }
    send(reply);
}

std::vector<std::string> SimReader::answer(const std::string& frame)
{
    // The word is the frame without its brackets: "[CSW]" gives "CSW". run only hands over frames
    // that start with '[' and end with ']', so the size is at least 2.
    const std::string word = frame.substr(1, frame.size() - 2);
    // A command's reply echoes the frame, then the body lines, then "[<word>OK]". CSW with two
    // readings gives "[CSW]", both readings, then "[CSWOK]".
    auto acknowledged = [&](std::vector<std::string> body) {
        std::vector<std::string> lines{frame};
        lines.insert(lines.end(), body.begin(), body.end());
        lines.push_back("[" + word + "OK]");
        return lines;
    };
    if (word == "CSW")
        return acknowledged(readings_);
    if (word == "CEW") {
        readings_.clear();
        return acknowledged({});
    }
    if (word == "CSE") {
        std::vector<std::string> body;
        for (const auto& [eic, cic] : equivalences_)
            body.push_back("[E" + eic + "|" + cic + "]");
        return acknowledged(body);
    }
    if (word == "CEE" || word == "CEM") {
        // CEE or CEM empties its table and makes the later frames that are not commands load rows
        // into it. No other command changes loading_, so it lasts until the other of the two
        // arrives.
        loading_ = word == "CEE" ? Loading::Equivalences : Loading::Messages;
        (word == "CEE" ? equivalences_ : messages_).clear();
        return acknowledged({});
    }
    if (word == "CSS")
        return acknowledged({"[SN|" + serial_ + "]"});
    if (word == "CSV")
        return acknowledged({"[V|" + version_ + "]"});
    // While equivalences load, a row is "E" followed by code, bar and name: "[E982|OVEJA 1]"
    // stores {"982", "OVEJA 1"}. A bare "[E]" or any other word gets "[ERR]". While messages load,
    // every unknown word is a row.
    if (loading_ == Loading::Equivalences && word.size() > 1 && word[0] == 'E') {
        equivalences_.push_back(splitRow(word.substr(1)));
        return {"[OK]"};
    }
    if (loading_ == Loading::Messages) {
        messages_.push_back(splitRow(word));
        return {"[OK]"};
    }
    return {"[ERR]"};
}

void SimReader::send(const std::vector<std::string>& lines)
{
    // The one-shot faults (drop, cut, pause point, hang-up) are copied and reset to -1 in one
    // locked step, so each applies to this reply only. The chunk and line pauses stay for later
    // replies.
    int chunk, chunkPause, linePause, drop, cut, pauseAfter, pauseFor, hangUpAfter;
    {
        std::lock_guard lock(mutex_);
        chunk = chunkBytes_;
        chunkPause = chunkPause_;
        linePause = linePause_;
        drop = dropIndex_;
        dropIndex_ = -1;
        cut = cutAt_;
        cutAt_ = -1;
        pauseAfter = pauseAfter_;
        pauseFor = pauseFor_;
        pauseAfter_ = -1;
        hangUpAfter = hangUpAfter_;
        hangUpAfter_ = -1;
    }
    // position counts the reply's bytes as if sent whole, CR LF included, so the drop and cut
    // indexes refer to the full reply even after a byte was dropped.
    int position = 0;
    for (size_t l = 0; l < lines.size() && !stop_; ++l) {
        if (int(l) == hangUpAfter) {
            // The program takes the lines already sent before the line goes dead (a second at
            // most); what was written takes a moment to reach the terminal side's queue.
            sleepMs(20);
            // Waits in 2 ms steps, for about a second at most, for the terminal side's input queue
            // to empty. An ioctl error or an empty queue ends the wait at once.
            for (int waited = 0; waited < 1000 && !stop_; waited += 2) {
                int queued = 0;
                if (::ioctl(slave_, TIOCINQ, &queued) != 0 || queued == 0)
                    break;
                sleepMs(2);
            }
            // Only this thread touches the master side once the reader runs.
            ::close(master_);
            master_ = -1;
            return;
        }
        std::string bytes = lines[l] + "\r\n";
        // Take the lines "[CSW]" (7 bytes with CR LF) and "[CSWOK]": dropByte(8) removes the 'C'
        // of the second line. The byte is removed once and drop cleared.
        if (drop >= position && drop < position + int(bytes.size()))
            bytes.erase(size_t(drop - position), 1), drop = -1;
        // The cut falls in this line when it comes before the line's end. With cutReply(10),
        // "[CSW]\r\n" goes whole and the next line is cut to its first 3 bytes, "[CS". After that
        // nothing more is sent.
        const bool last = cut >= 0 && cut < position + int(lines[l].size()) + 2;
        if (last)
            bytes.resize(size_t(std::max(0, cut - position)));
        position += int(lines[l].size()) + 2;
        if (l > 0)
            sleepMs(linePause);
        if (int(l) == pauseAfter)
            sleepMs(pauseFor);
        // With chunk set, each line goes out in pieces with chunkPause after each piece:
        // splitReplies(3, 10) sends "[CSW]\r\n" as "[CS", "W]\r", "\n".
        if (chunk <= 0) {
            writeAll(bytes.data(), bytes.size());
        } else {
            for (size_t at = 0; at < bytes.size() && !stop_; at += size_t(chunk)) {
                writeAll(bytes.data() + at, std::min(bytes.size() - at, size_t(chunk)));
                sleepMs(chunkPause);
            }
        }
        if (last)
            return;
    }
}

bool SimReader::writeAll(const char* data, size_t size)
{
    // EAGAIN from the full master, EINTR and a zero-byte write wait up to 5 ms for room and retry.
    // Any other error returns false, and stop_ ends the loop early. The result is true only when
    // every byte went.
    while (size > 0 && !stop_) {
        const ssize_t n = ::write(master_, data, size);
        if (n > 0) {
            data += n;
            size -= size_t(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        } else {
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 5);
        }
    }
    return size == 0;
}
