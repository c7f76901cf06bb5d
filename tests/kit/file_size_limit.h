#pragma once
// A full drive for the tests: every writer of the process, the program's and the table
// engine's alike, is refused past a size.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/resource.h>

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
