#pragma once
// A full disk under one file, for tests: while it lives, the `nth` write to the file whose path
// ends so (or to a new one being written beside it, "<name>.XXXXXX") fails with ENOSPC, and,
// unless `once`, every later write to it as well.

#include "xbase/fileio.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include <unistd.h>

class FailingWrite {
public:
    explicit FailingWrite(std::string fileEnd, int nth = 1, bool once = false)
    {
        fileEnd_ = std::move(fileEnd);
        left_ = nth;
        once_ = once;
        seen_ = 0;
        xbase::io::setWriteHook(&hook);
    }
    ~FailingWrite() { xbase::io::setWriteHook(nullptr); }
    // Writes to the file so far, the refused ones included.
    static int seen() { return seen_; }
    FailingWrite(const FailingWrite&) = delete;
    FailingWrite& operator=(const FailingWrite&) = delete;

private:
    static bool hook(int fd, uint64_t, size_t)
    {
        char target[4096] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0 || !endsWith(withoutBesideSuffix(std::string(target, size_t(n))), fileEnd_)) return true;
        ++seen_;
        if (left_ > 1) {
            --left_;
            return true;
        }
        if (left_ == 0) return true; // the one failure was had
        if (once_) left_ = 0;
        errno = ENOSPC;
        return false;
    }
    static std::string withoutBesideSuffix(const std::string& path)
    {
        if (endsWith(path, fileEnd_)) return path;
        const size_t dot = path.size() >= 7 ? path.size() - 7 : std::string::npos;
        if (dot == std::string::npos || path[dot] != '.') return path;
        for (size_t i = dot + 1; i < path.size(); ++i)
            if (!std::isalnum(static_cast<unsigned char>(path[i]))) return path;
        return path.substr(0, dot);
    }
    static bool endsWith(const std::string& path, const std::string& end)
    {
        if (path.size() < end.size()) return false;
        for (size_t i = 0; i < end.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(path[path.size() - end.size() + i])) !=
                std::tolower(static_cast<unsigned char>(end[i])))
                return false;
        return true;
    }

    static inline std::string fileEnd_;
    static inline int left_ = 0;
    static inline bool once_ = false;
    static inline int seen_ = 0;
};

// A job that writes a file, run on a disk that fills at each of the file's writes in turn:
// `run(full)` runs it once and `check(full)` looks at what it left, `full` telling whether the
// disk filled during the run. The first run, with room, finds how many writes the file takes.
inline void atEveryWriteOf(const std::string& fileEnd, const std::function<void(bool full)>& run,
                           const std::function<void(bool full)>& check)
{
    int writes = 0;
    {
        FailingWrite room(fileEnd, std::numeric_limits<int>::max());
        run(false);
        writes = FailingWrite::seen();
    }
    check(false);
    ASSERT_GT(writes, 0) << fileEnd << " was never written";
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE(fileEnd + ": the disk full at write " + std::to_string(n) + " of " + std::to_string(writes));
        {
            FailingWrite full(fileEnd, n);
            run(true);
        }
        check(true);
    }
}
