#pragma once
// Errors of the table engine. The text names the file by its whole path, for the log and the
// error window; what the user reads is made from the kind of error and its file().

#include <stdexcept>
#include <string>
#include <utility>

namespace xbase {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, std::string file = {})
        : std::runtime_error(message), file_(std::move(file))
    {
    }
    // The path of the file the error is about; empty when it is about no one file.
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

// A file that is not a valid table, memo or index file (truncated, bad header, broken page).
class CorruptFile : public Error {
public:
    using Error::Error;
};

// A table asked for by name that is not there.
class FileMissing : public Error {
public:
    using Error::Error;
};

// A file the system refused to make, open, read or write (a full drive, no permission, a
// failing disk), with the system's reason.
class FileRefused : public Error {
public:
    using Error::Error;
};

// Open or lock refused because another user holds the file.
class FileInUse : public Error {
public:
    using Error::Error;
};

// A value that does not fit its field (numbers too wide), or of the wrong type.
class DataWidth : public Error {
public:
    using Error::Error;
};

// A key or filter expression that cannot be compiled or evaluated.
class ExpressionError : public Error {
public:
    using Error::Error;
};

} // namespace xbase
