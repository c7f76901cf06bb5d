#pragma once
// Child processes for tests that fork one per case, forked by a small process.
//
// A fork copies the forking process's page tables. Under AddressSanitizer a test program that
// has run a while holds a few hundred megabytes (the freed memory it keeps in quarantine), and
// each fork then costs tens of milliseconds of the system's time, over a thousand forks a
// sweep. A ForkServer made while the program is still small (in SetUpTestSuite) forks a server
// process once; the server forks each child on the test's request. The child runs a plain
// function on a plain-data job, as a child of the test itself would, and its status comes back
// as waitpid() tells it.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmortest {

// A path carried in a job, which is plain data.
struct JobPath {
    char text[512] = {};

    JobPath() = default;
    explicit JobPath(const std::filesystem::path& path)
    {
        const std::string s = path.string();
        if (s.size() >= sizeof text) throw std::length_error("path too long for a job: " + s);
        std::memcpy(text, s.c_str(), s.size() + 1);
    }
    std::filesystem::path path() const { return text; }
};

template <class Job> class ForkServer {
    static_assert(std::is_trivially_copyable_v<Job>, "a job crosses a socket");

public:
    // Runs in the child; what it returns is the child's exit code (it may also end the child
    // itself, by std::_Exit or a signal).
    using Run = int (*)(const Job&);

    ForkServer()
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) throw std::runtime_error("no socket for the fork server");
        std::fflush(nullptr);
        server_ = ::fork();
        if (server_ < 0) throw std::runtime_error("no fork server");
        if (server_ == 0) {
            ::close(ends[0]);
            serve(ends[1]);
        }
        ::close(ends[1]);
        socket_ = ends[0];
    }
    ~ForkServer()
    {
        ::close(socket_); // the server ends when its requests end
        ::waitpid(server_, nullptr, 0);
    }
    ForkServer(const ForkServer&) = delete;
    ForkServer& operator=(const ForkServer&) = delete;

    // Starts `run(job)` in a child; returns its process id, or -1 (a failure of the test) when
    // none was started.
    pid_t start(Run run, const Job& job)
    {
        std::fflush(nullptr);
        const pid_t child = ask(Request{run, 0, job});
        if (child < 0 && !gone_) ADD_FAILURE() << "the fork server could not start a child";
        return child;
    }
    // Waits for a child that start() gave; returns its status as waitpid() gives it (-1 for a
    // child that was not started).
    int wait(pid_t child) { return child > 0 ? ask(Request{nullptr, child, Job{}}) : -1; }
    int run(Run run, const Job& job) { return wait(start(run, job)); }

private:
    struct Request {
        Run run;     // a child to start, or
        pid_t child; // one to wait for
        Job job;
    };

    int ask(const Request& r)
    {
        int answer = -1;
        if (gone_ || !sendAll(socket_, &r, sizeof r) || !receiveAll(socket_, &answer, sizeof answer)) {
            if (!gone_) ADD_FAILURE() << "the fork server is gone";
            gone_ = true;
            return -1;
        }
        return answer;
    }

    [[noreturn]] static void serve(int socket)
    {
        Request r;
        while (receiveAll(socket, &r, sizeof r)) {
            int answer = -1;
            if (r.run) {
                answer = ::fork();
                if (answer == 0) {
                    ::close(socket);
                    std::_Exit(r.run(r.job));
                }
            } else if (::waitpid(r.child, &answer, 0) != r.child) {
                answer = -1;
            }
            if (!sendAll(socket, &answer, sizeof answer)) break;
        }
        std::_Exit(0);
    }

    static bool receiveAll(int fd, void* to, size_t size)
    {
        return whole([](int s, char* at, size_t n) { return ::recv(s, at, n, 0); }, fd, static_cast<char*>(to), size);
    }
    // A test whose server is gone is told so, not ended by a signal.
    static bool sendAll(int fd, const void* from, size_t size)
    {
        return whole([](int s, const char* at, size_t n) { return ::send(s, at, n, MSG_NOSIGNAL); }, fd,
                     static_cast<const char*>(from), size);
    }
    // Receives or sends all `size` bytes, however many calls that takes.
    template <class Io, class Byte> static bool whole(Io io, int fd, Byte* at, size_t size)
    {
        while (size > 0) {
            const ssize_t n = io(fd, at, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            at += n;
            size -= size_t(n);
        }
        return true;
    }

    pid_t server_ = -1;
    int socket_ = -1;
    bool gone_ = false;
};

} // namespace velmortest
