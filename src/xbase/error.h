#pragma once
// Errors of the table engine. The text is meant for the user (Spanish) and names the file.

#include <stdexcept>
#include <string>

namespace xbase {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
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
