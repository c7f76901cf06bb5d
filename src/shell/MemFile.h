#pragma once
// Reader of dBase memory-variable files (.MEM layout), where the previous generation of the
// program kept its settings.
//
// Each variable is a 32-byte header (name in 11 bytes, NUL-padded; type letter with the high bit
// set; length and decimals bytes at offsets 16 and 17) followed by its value: text of `length`
// bytes ending in NUL (long texts use the decimals byte as the length's high byte), numbers and
// dates as 8-byte little-endian doubles, logicals as one byte. 0x1A ends the file.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace shell {

class MemFile {
public:
    // Reads every variable up to the end mark; a truncated or unreadable tail is ignored, so a
    // damaged file still gives the variables before the damage. False when it cannot be opened.
    bool load(const QString& path);
    bool parse(const QByteArray& data);

    // Each answers only for a variable of its type; names match regardless of case.
    std::optional<QByteArray> text(const QString& name) const;
    std::optional<double> number(const QString& name) const;
    std::optional<bool> logical(const QString& name) const;

    int size() const { return int(vars_.size()); }

private:
    struct Var {
        char type = 0; // 'C', 'N', 'D' or 'L'
        QByteArray text;
        double number = 0;
        bool logical = false;
    };
    const Var* find(const QString& name, char type) const;

    QHash<QString, Var> vars_; // by upper-case name
};

} // namespace shell
