/*
 * Parses a .MEM byte image into a case-insensitive table of typed variables and answers lookups
 * from it. load reads the whole file and hands it to parse, which clears earlier results first.
 * Each accessor goes through find, which answers only when both the upper-cased name and the
 * expected type letter match.
 */
#include "shell/MemFile.h"

#include <QFile>
#include <QtEndian>


namespace shell {

namespace {
constexpr int kHeaderSize = 32;
constexpr char kEndMark = 0x1A;
} // namespace

bool MemFile::load(const QString& path)
{
    vars_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return parse(file.readAll());
}

bool MemFile::parse(const QByteArray& data)
{
    vars_.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype n = data.size();
    qsizetype at = 0;
    // A whole 32-byte header must remain before one is read; with fewer bytes left, or with the
    // end mark where a header would start, reading stops and what was read so far is kept.
    while (at + kHeaderSize <= n && data[at] != kEndMark) {
        const unsigned char* h = p + at;
        const char* rawName = reinterpret_cast<const char*>(h);
        const QString name = QString::fromLatin1(rawName, qstrnlen(rawName, 11)).toUpper();
        // The high bit is cleared so the type byte compares as a plain letter.
        const char type = char(h[11] & 0x7F);
        Var var;
        var.type = type;
        qsizetype size = 0;
        switch (type) {
        case 'C':
            // The length is the byte at 16 plus the byte at 17 as its high byte: 5 and 1 give 261.
            size = h[16] | (h[17] << 8);
            break;
        case 'N':
        case 'D':
            size = 8;
            break;
        case 'L':
            size = 1;
            break;
        default:
            // Without the type the value's size is unknown: nothing after it can be read.
            return true;
        }
        at += kHeaderSize;
        // A value cut off by the end of the data is dropped along with everything after it, and
        // the call still succeeds.
        if (at + size > n)
            return true;
        const unsigned char* v = p + at;
        if (type == 'C') {
            var.text = QByteArray(reinterpret_cast<const char*>(v), size);
            const qsizetype nul = var.text.indexOf('\0');
            if (nul >= 0)
                var.text.truncate(nul);
        } else if (type == 'L') {
            var.logical = v[0] != 0;
        } else {
            var.number = qFromLittleEndian<double>(v);
        }
        at += size;
        // When a name repeats, the first value read is kept. An empty name is skipped, but its
        // value was already stepped over, so the next header is still found.
        if (!name.isEmpty() && !vars_.contains(name))
            vars_.insert(name, var);
    }
    return true;
}

const MemFile::Var* MemFile::find(const QString& name, char type) const
{
    const auto it = vars_.constFind(name.toUpper());
    return it != vars_.cend() && it->type == type ? &*it : nullptr;
}

std::optional<QByteArray> MemFile::text(const QString& name) const
{
    if (const Var* v = find(name, 'C'))
        return v->text;
    return std::nullopt;
}

std::optional<double> MemFile::number(const QString& name) const
{
    if (const Var* v = find(name, 'N'))
        return v->number;
    return std::nullopt;
}

std::optional<bool> MemFile::logical(const QString& name) const
{
    if (const Var* v = find(name, 'L'))
        return v->logical;
    return std::nullopt;
}

} // namespace shell
