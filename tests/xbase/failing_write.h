#pragma once
// A full disk under one file, for tests: while it lives, the `nth` write to the file whose path
// ends so fails with ENOSPC, and, unless `once`, every later write to it as well.

#include "xbase/fileio.h"

#include <cctype>
#include <cerrno>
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
        xbase::io::setWriteHook(&hook);
    }
    ~FailingWrite() { xbase::io::setWriteHook(nullptr); }
    FailingWrite(const FailingWrite&) = delete;
    FailingWrite& operator=(const FailingWrite&) = delete;

private:
    static bool hook(int fd, uint64_t, size_t)
    {
        char target[4096] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0 || !endsWith(std::string(target, size_t(n)), fileEnd_)) return true;
        if (left_ > 1) {
            --left_;
            return true;
        }
        if (left_ == 0) return true; // the one failure was had
        if (once_) left_ = 0;
        errno = ENOSPC;
        return false;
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
};
