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
    static_assert(std::is_trivially_copyable_v<Job>, "a job crosses a pipe");

public:
    // Runs in the child; what it returns is the child's exit code (it may also end the child
    // itself, by std::_Exit or a signal).
    using Run = int (*)(const Job&);

    ForkServer()
    {
        int ask[2], tell[2];
        if (::pipe(ask) != 0 || ::pipe(tell) != 0) throw std::runtime_error("no pipe for the fork server");
        std::fflush(nullptr);
        server_ = ::fork();
        if (server_ < 0) throw std::runtime_error("no fork server");
        if (server_ == 0) {
            ::close(ask[1]);
            ::close(tell[0]);
            serve(ask[0], tell[1]);
        }
        ::close(ask[0]);
        ::close(tell[1]);
        ask_ = ask[1];
        tell_ = tell[0];
    }
    ~ForkServer()
    {
        ::close(ask_); // the server ends when its requests end
        ::close(tell_);
        ::waitpid(server_, nullptr, 0);
    }
    ForkServer(const ForkServer&) = delete;
    ForkServer& operator=(const ForkServer&) = delete;

    // Starts `run(job)` in a child; returns its process id, or -1 when the server is gone.
    pid_t start(Run run, const Job& job)
    {
        std::fflush(nullptr);
        return ask(Request{run, 0, job});
    }
    // Waits for a child that start() gave; returns its status as waitpid() gives it.
    int wait(pid_t child)
    {
        if (child <= 0) return -1;
        return ask(Request{nullptr, child, Job{}});
    }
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
        if (!writeAll(ask_, &r, sizeof r) || !readAll(tell_, &answer, sizeof answer)) {
            ADD_FAILURE() << "the fork server is gone";
            return -1;
        }
        return answer;
    }

    [[noreturn]] static void serve(int in, int out)
    {
        Request r;
        while (readAll(in, &r, sizeof r)) {
            int answer = -1;
            if (r.run) {
                answer = ::fork();
                if (answer == 0) {
                    ::close(in);
                    ::close(out);
                    std::_Exit(r.run(r.job));
                }
            } else if (::waitpid(r.child, &answer, 0) != r.child) {
                answer = -1;
            }
            if (!writeAll(out, &answer, sizeof answer)) break;
        }
        std::_Exit(0);
    }

    static bool readAll(int fd, void* buffer, size_t size)
    {
        for (auto* at = static_cast<char*>(buffer); size > 0;) {
            const ssize_t n = ::read(fd, at, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            at += n;
            size -= size_t(n);
        }
        return true;
    }
    static bool writeAll(int fd, const void* buffer, size_t size)
    {
        for (auto* at = static_cast<const char*>(buffer); size > 0;) {
            const ssize_t n = ::write(fd, at, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            at += n;
            size -= size_t(n);
        }
        return true;
    }

    pid_t server_ = -1;
    int ask_ = -1;
    int tell_ = -1;
};

} // namespace velmortest
