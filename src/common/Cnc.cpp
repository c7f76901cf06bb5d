/*
 * Reads and writes the scrambled connection files, and gives single entries a second, reversible
 * scrambling. CNCGRABA writes the file in this order: the magic header; a scrambled 4-character
 * filler length; that many raw random bytes; a scrambled 4-character entry count; then, for each
 * entry, a scrambled 5-character byte length and the scrambled bytes. CNCLEE walks the same layout
 * with Reader, and both take the offset from the same configuration, so a file reads back only
 * with the offset it was written with. All text goes through the Windows-1252 conversions, which
 * CODIFICA and DECODIFICA also use to carry their shifted bytes inside a QString.
 */
#include "common/Cnc.h"
#include "kit/FileBeside.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <array>

namespace {

const QByteArray kMagic("CNC\x1a\x01", 5);

// 0x80..0x9F of Windows-1252; the five unassigned bytes map to the C1 controls,
// as Windows itself does.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The offset is kept within 0..255, so a pair's sum in scramble stays within 0..510; the step is
// kept within 1..127, so it never shifts by zero.
int clampOffset(const ZtCncCnf& cnf) { return qBound(0, cnf.nOffset, 255); }
int clampStep(const ZtCncCnf& cnf) { return qBound(1, cnf.nStep, 127); }

// Turns each byte into two bytes whose sum is the byte plus the offset, with the first one random,
// so the same text gives different bytes on every write. Example: byte 200 with offset 100 gives
// sum 300; the first byte is drawn from 45..255 and the second is 300 minus it, also within
// 45..255.
QByteArray scramble(const QByteArray& plain, int offset)
{
    QByteArray out;
    out.reserve(plain.size() * 2);
    QRandomGenerator* random = QRandomGenerator::global();
    for (const char ch : plain) {
        // The first byte is drawn from the range that lets the pair add up exactly.
        const int sum = int(uchar(ch)) + offset;
        const int low = qMax(0, sum - 255);
        const int high = qMin(255, sum);
        const int first = low + int(random->bounded(high - low + 1));
        out += char(first);
        out += char(sum - first);
    }
    return out;
}

// Undoes scramble: each pair's sum minus the offset, taken modulo 256, gives the byte back. The
// caller must have 2*pairs bytes available.
QByteArray unscramble(const char* data, qsizetype pairs, int offset)
{
    QByteArray out(pairs, '\0');
    for (qsizetype i = 0; i < pairs; ++i)
        out[i] = char((int(uchar(data[2 * i])) + int(uchar(data[2 * i + 1])) - offset) & 0xff);
    return out;
}

// Cursor over a whole file's bytes, starting just after the magic header; every read checks the
// remaining length first and fails without moving. It keeps a reference to data, so that array
// must outlive the reader.
class Reader {
public:
    Reader(const QByteArray& data, int offset) : data_(data), offset_(offset) {}
    bool text(qsizetype chars, QByteArray& out)
    {
        // chars counts decoded characters, and each one takes two bytes in the file; a negative
        // count fails.
        if (chars < 0 || data_.size() - pos_ < chars * 2)
            return false;
        out = unscramble(data_.constData() + pos_, chars, offset_);
        pos_ += chars * 2;
        return true;
    }
    // Reads a field of digits characters, blank-padded as CNCGRABA writes it; it fails on anything
    // that is not a number or is negative, which keeps skip from getting a negative count.
    bool number(qsizetype digits, int& out)
    {
        QByteArray t;
        if (!text(digits, t))
            return false;
        bool ok = false;
        out = t.trimmed().toInt(&ok);
        return ok && out >= 0;
    }
    // Skips raw, unscrambled bytes, as used for the random filler.
    bool skip(qsizetype n)
    {
        if (data_.size() - pos_ < n)
            return false;
        pos_ += n;
        return true;
    }

private:
    const QByteArray& data_;
    int offset_;
    qsizetype pos_ = kMagic.size();
};

// Adds step to one byte and subtracts it from the next, alternating, modulo 256; upFirst says
// whether index 0 goes up.
QByteArray shiftAlternately(QByteArray bytes, int step, bool upFirst)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool up = (i % 2 == 0) == upFirst;
        bytes[i] = char((int(uchar(bytes[i])) + (up ? step : -step)) & 0xff);
    }
    return bytes;
}

QByteArray reversed(const QByteArray& bytes)
{
    QByteArray out = bytes;
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace

// Bytes 0x80..0x9F go through the table, and every other byte maps to the code point of the same
// value, giving one character per byte.
QString cncFromWindows1252(const QByteArray& bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xa0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

// A character outside Windows-1252 becomes '?'; the characters for 0x80..0x9F are found by a
// linear search of the table.
QByteArray cncToWindows1252(const QString& text)
{
    QByteArray out(text.size(), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        char b = '?';
        if (u < 0x80 || (u >= 0xa0 && u <= 0xff)) {
            b = char(u);
        } else {
            for (int k = 0; k < 32; ++k)
                if (kHigh[k] == u) {
                    b = char(0x80 + k);
                    break;
                }
        }
        out[i] = b;
    }
    return out;
}

QString CODIFICA(const QString& cText, const ZtCncCnf& cnf)
{
    // Reverses the bytes, then shifts even positions up and odd ones down by the step. Example
    // with step 1: abc reverses to cba and becomes dab; DECODIFICA turns dab back into abc.
    return cncFromWindows1252(shiftAlternately(reversed(cncToWindows1252(cText)), clampStep(cnf), true));
}

QString DECODIFICA(const QString& cText, const ZtCncCnf& cnf)
{
    const QByteArray bytes = reversed(cncToWindows1252(cText));
    // After reversing, the first byte was shifted up exactly when the length is odd.
    return cncFromWindows1252(shiftAlternately(bytes, clampStep(cnf), bytes.size() % 2 == 0));
}

// Returns an empty list, after an error box, when the file cannot be opened, lacks the magic
// header, or runs short of any field it announces.
QVariantList CNCLEE(const QString& cFile, const ZtCncCnf& cnf)
{
    QFile file(cFile);
    if (!file.open(QIODevice::ReadOnly)) {
        ztFtpUi().error(QStringLiteral("Error de lectura de ") + cFile);
        return {};
    }
    const QByteArray data = file.readAll();
    file.close();
    const auto formatError = [&cFile] {
        ztFtpUi().error(QStringLiteral("Error de formato de ") + cFile);
        return QVariantList();
    };
    if (!data.startsWith(kMagic))
        return formatError();

    Reader reader(data, clampOffset(cnf));
    int filler = 0;
    int count = 0;
    if (!reader.number(4, filler) || !reader.skip(filler) || !reader.number(4, count))
        return formatError();
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        int length = 0;
        QByteArray text;
        if (!reader.number(5, length) || !reader.text(length, text))
            return formatError();
        texts.append(cncFromWindows1252(text));
    }
    // Files with fewer entries are padded so that every CncEntry position exists; entries beyond
    // those positions are kept as text.
    while (texts.size() < kCncEntries)
        texts.append(QString());

    QVariantList entries;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& t = texts[i];
        // A missing or empty authentication entry reads as true, while SSL and HTML are true only
        // for exactly 1.
        if (i == kCncSmtpAuth)
            entries.append(t.isEmpty() || t == QLatin1String("1"));
        else if (i == kCncSmtpSsl || i == kCncHtml)
            entries.append(t == QLatin1String("1"));
        else
            entries.append(t);
    }
    return entries;
}

bool CNCGRABA(const QString& cFile, const QStringList& aEntries, const ZtCncCnf& cnf)
{
    const int offset = clampOffset(cnf);
    const auto number = [offset](qsizetype value, int width) {
        // Numbers are blank-padded on the left to the field width and scrambled like text;
        // rightJustified does not cut a longer number, so fits guards the widths.
        return scramble(QByteArray::number(value).rightJustified(width, ' '), offset);
    };
    QByteArray data = kMagic;
    // The filler length is random in 10..265, so the entries start at a different place in each
    // file.
    const int filler = 10 + int(QRandomGenerator::global()->bounded(256));
    data += number(filler, 4);
    for (int i = 0; i < filler; ++i)
        data += char(QRandomGenerator::global()->bounded(256));
    data += number(aEntries.size(), 4);
    // Too many entries, or an entry longer than its 5-character length field allows, makes the
    // whole write fail instead of producing a file that CNCLEE would misread.
    bool fits = aEntries.size() <= 9999;
    for (const QString& entry : aEntries) {
        const QByteArray bytes = cncToWindows1252(entry);
        fits = fits && bytes.size() <= 99999;
        data += number(bytes.size(), 5);
        data += scramble(bytes, offset);
    }

    // A half-written connection file would cut the program off from the association.
    if (!fits || !kit::writeWhole(cFile, data)) {
        ztFtpUi().error(QStringLiteral("Error de creación de ") + cFile);
        return false;
    }
    return true;
}
