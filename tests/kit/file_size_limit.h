#pragma once
// A full drive for the tests: every writer of the process, the program's and the table
// engine's alike, is refused past a size.

#include "xbase/fileio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>

// Makes writes beyond a size fail with EFBIG, even for root, where folder permissions would not.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// A drive that fills for some files alone: a write that would take one of them, or the file
// written beside it to take its place (its name and six characters), beyond a size fails as on a
// full drive; every other file of the process is written. The program's writers and the
// engine's all write through the engine's write layer, whose test hook this is.
class TargetSizeLimit {
public:
    // `targets`: the files by their whole paths, links resolved.
    TargetSizeLimit(std::vector<std::string> targets, uint64_t bytes)
    {
        targets_ = std::move(targets);
        limit_ = bytes;
        refused_ = 0;
        xbase::io::setWriteHook(&hook);
    }
    ~TargetSizeLimit() { xbase::io::setWriteHook(nullptr); }
    TargetSizeLimit(const TargetSizeLimit&) = delete;
    TargetSizeLimit& operator=(const TargetSizeLimit&) = delete;

    // Writes refused since the limit was put.
    static int refused() { return refused_; }

private:
    static bool hook(int fd, uint64_t offset, size_t length)
    {
        if (offset + length <= limit_) return true;
        char link[32];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        char name[4096];
        const ssize_t n = ::readlink(link, name, sizeof name);
        if (n <= 0) return true;
        const std::string file(name, size_t(n));
        for (const std::string& t : targets_) {
            const bool beside = file.size() == t.size() + 7 && file.compare(0, t.size() + 1, t + ".") == 0;
            if (file != t && !beside) continue;
            ++refused_;
            errno = ENOSPC;
            return false;
        }
        return true;
    }
    static inline std::vector<std::string> targets_;
    static inline uint64_t limit_ = 0;
    static inline int refused_ = 0;
};

// A job that writes a file, run on a drive that fills at points of that file in turn: before its
// first byte, after it, halfway and one byte short of the whole file. `prepare()` lays out what
// the job starts from (with room), `run(full)` runs it and `check(full)` looks at what it left,
// `full` telling whether the drive filled. The first run, with room, finds the file's size.
inline void atPointsOf(const std::string& file, const std::function<void()>& prepare,
                       const std::function<void(bool full)>& run, const std::function<void(bool full)>& check)
{
    prepare();
    run(false);
    check(false);
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    ASSERT_FALSE(error) << file << " was never written";
    ASSERT_GT(size, 0u) << file << " was written empty";
    const std::set<std::uintmax_t> points{0, 1, size / 2, size - 1};
    for (const std::uintmax_t at : points) {
        SCOPED_TRACE(file + ": the drive full at " + std::to_string(at) + " of " + std::to_string(size) + " bytes");
        prepare();
        {
            FileSizeLimit full{rlim_t(at)};
            run(true);
        }
        check(true);
    }
}
