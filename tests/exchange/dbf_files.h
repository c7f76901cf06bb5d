#pragma once
// The dBase files the exports write, as bytes: the expected file built here from its
// structure and rows (header, field descriptors, records, end mark), and what another reader
// (python3-dbfread) sees in a written one.

#include "xbase/date.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace exchange_test {

struct Columna {
    const char* name; // as stored: upper case
    char type;
    int width;
};

// A plain table (version 3) with the header date of today's month and day and the year byte
// given; each value is padded to its width (numbers to the right).
inline QByteArray dbfBytes(const std::vector<Columna>& columns, const std::vector<std::vector<std::string>>& rows,
                           int yearByte)
{
    auto le = [](QByteArray& b, unsigned v, int n) {
        for (int i = 0; i < n; ++i) b.append(char((v >> (8 * i)) & 0xFF));
    };
    int recordLength = 1;
    for (const Columna& c : columns) recordLength += c.width;
    const xbase::Date today = xbase::Date::today();
    QByteArray b;
    b.append(char(0x03)).append(char(yearByte)).append(char(today.month())).append(char(today.day()));
    le(b, unsigned(rows.size()), 4);
    le(b, unsigned(32 + 32 * columns.size() + 2), 2);
    le(b, unsigned(recordLength), 2);
    b.append(QByteArray(20, '\0'));
    for (const Columna& c : columns) {
        QByteArray d(32, '\0');
        d.replace(0, int(std::string(c.name).size()), c.name);
        d[11] = c.type;
        d[16] = char(c.width);
        b.append(d);
    }
    b.append(char(0x0D)).append(char(0x00));
    for (const auto& row : rows) {
        b.append(' ');
        for (size_t i = 0; i < columns.size(); ++i) {
            QByteArray v = QByteArray::fromStdString(row[i]);
            const QByteArray pad(columns[i].width - v.size(), ' ');
            b.append(columns[i].type == 'N' ? pad + v : v + pad);
        }
    }
    b.append(char(0x1A));
    return b;
}

// What python3-dbfread reads in the file: "FIELDS ...", "COUNT n", then one line per record.
// Empty when the reader is not installed.
inline QString dbfread(const QString& file)
{
    // Values shown as a C++ test compares them: text with ascii(), dates as YYYYMMDD.
    static const char* const script = R"(
import sys
from dbfread import DBF
def show(v):
    if v is None: return "None"
    if hasattr(v, "strftime"): return v.strftime("%Y%m%d")
    if isinstance(v, str): return ascii(v)
    return repr(v)
t = DBF(sys.argv[1], encoding="cp850", char_decode_errors="strict", load=True)
print("FIELDS " + " ".join(f"{f.name}:{f.type}:{f.length}:{f.decimal_count}" for f in t.fields))
print("COUNT " + str(t.header.numrecords))
for r in t.records: print("|".join(show(v) for v in r.values()))
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), file});
    if (!p.waitForFinished(60000)) return QStringLiteral("<python3 did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

inline bool hasDbfread()
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbfread")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace exchange_test
