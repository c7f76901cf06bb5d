/*
 * Shared helpers for the program's lists, forms and files. Numbers are rounded by the xbase codec
 * into sign, integer and fraction digits (roundTo), then laid out as fixed-width pictures with
 * thousands points and a decimal comma, falling back to plainer forms or asterisks when they do
 * not fit. Dates get Spanish day and month names and calendar arithmetic, and text gets
 * justification, markup and code-page helpers. Item arrays are written to a tagged text and read
 * back, and range bounds become report header lines. Temporary files live in a private per-user
 * folder with one subfolder per run; the first GETTMP call of a run erases what ended runs left
 * there.
 */
#include "common/Helpers.h"

#include "common/MsgBox.h"
#include "kit/Cp1252.h"
#include "kit/DateText.h"
#include "kit/Form.h"
#include "kit/Settings.h"
#include "xbase/fieldcodec.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <QLabel>
#include <QTime>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

// ---------------------------------------------------------------- numbers

namespace {

// A number rounded to fixed decimals, split so the formatters can group the integer digits and fit
// them to a width.
struct Rounded {
    bool negative = false;
    QString integer;  // digits, no sign
    QString fraction; // digits
    // Zero when every digit is 0, so a value rounding to -0,00 counts as zero too.
    bool zero() const
    {
        for (QChar c : integer + fraction)
            if (c != QLatin1Char('0')) return false;
        return true;
    }
};

// The codec writes the number with `decimals` places in a field of 64, and the sign is taken off.
// An empty integer part (text such as ".5") becomes "0". For example, -1234.5 at 1 decimal gives
// negative, "1234" and "5".
Rounded roundTo(double v, int decimals)
{
    std::string out;
    xbase::codec::formatNumber(v, 64, decimals, out);
    QString s = QString::fromStdString(out).trimmed();
    Rounded r;
    if (s.startsWith(QLatin1Char('-'))) {
        r.negative = true;
        s.remove(0, 1);
    }
    const int point = s.indexOf(QLatin1Char('.'));
    r.integer = point < 0 ? s : s.left(point);
    r.fraction = point < 0 ? QString() : s.mid(point + 1);
    if (r.integer.isEmpty()) r.integer = QStringLiteral("0");
    return r;
}

// Puts a point before each group of three digits counted from the right, never at the start.
// "1234567" (n 7) gets points before i 1 and i 4, giving "1.234.567".
QString grouped(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

QString stars(int width) { return QString(std::max(0, width), QLatin1Char('*')); }
QString right(const QString& s, int width) { return s.rightJustified(width, QLatin1Char(' ')); }

// A picture of `digits` integer places, thousands points when asked and `decimals`
// places after the comma; asterisks when the number does not fit.
QString picture(double v, int digits, int decimals, bool thousands)
{
    // The integer places, one point per full group of three after the first digit, and the comma
    // with its decimals. For 13 digits, points and 2 decimals: 13 + 4 + 3 = 20.
    const int width = digits + (thousands ? (digits - 1) / 3 : 0) + (decimals > 0 ? decimals + 1 : 0);
    const Rounded r = roundTo(v, decimals);
    QString t = (r.negative ? QStringLiteral("-") : QString()) + (thousands ? grouped(r.integer) : r.integer);
    if (decimals > 0) t += QLatin1Char(',') + r.fraction;
    // The sign counts as an integer place, so -999 does not fit in 3 digits.
    if (r.integer.size() + (r.negative ? 1 : 0) > digits || t.size() > width) return stars(width);
    return right(t, width);
}

// A signed whole number in a width: with thousands points when they fit, else the plain
// digits (with one point before the last six when there is room), else asterisks.
QString wholeInWidth(bool negative, const QString& digits, int width)
{
    const QString sign = negative ? QStringLiteral("-") : QString();
    const QString withPoints = sign + grouped(digits);
    // Width 9 and digits "12345678": "12.345.678" has 10 characters and fails here. The plain 8
    // digits are below 9 with more than six digits, so the next line gives "12.345678".
    if (withPoints.size() <= width) return right(withPoints, width);
    QString plain = sign + digits;
    if (plain.size() < width && digits.size() > 6) return right(sign + digits.left(digits.size() - 6) + QLatin1Char('.') + digits.right(6), width);
    if (plain.size() <= width) return right(plain, width);
    return stars(width);
}

double numericValue(const QString& text)
{
    QString t = text.trimmed();
    // A decimal comma is read like a point.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return xbase::codec::decodeNumber(t.toStdString());
}

// Any count outside 1..10 means no decimals.
int validDecimals(int d) { return d >= 1 && d <= 10 ? d : 0; }

} // namespace

// Every value that takes the picture path is laid out in 13 integer places with points and then
// trimmed. A number too big for that comes back as asterisks.
QString NTRIM(double value, int decimals)
{
    decimals = validDecimals(decimals);
    // A whole number, what the lists print in most of their cells, is written straight:
    // its digits in groups of three, nothing to round and always room for it.
    if (decimals == 0 && value != 0 && std::trunc(value) == value && std::fabs(value) < 1e12) {
        // Below 1e12 a value has at most 12 digits, which fits the buffer.
        char digits[16];
        int n = 0;
        // Digits are collected lowest first. The loop below reads them back and puts a point after
        // digit i when i is a multiple of 3: -1234567 gives "-1.234.567".
        for (auto v = static_cast<long long>(std::fabs(value)); v > 0; v /= 10) digits[n++] = char('0' + v % 10);
        QString out;
        out.reserve(n + n / 3 + 1);
        if (value < 0) out += QLatin1Char('-');
        for (int i = n - 1; i >= 0; --i) {
            out += QLatin1Char(digits[i]);
            if (i > 0 && i % 3 == 0) out += QLatin1Char('.');
        }
        return out;
    }
    return picture(value, 13, decimals, true).trimmed();
}

QString NTRIM0(double value, int decimals)
{
    // Zero and NaN print as nothing, so empty cells stay blank.
    if (value == 0 || std::isnan(value)) return QString();
    return NTRIM(value, decimals);
}

QString NTRIMPORCENTAJE(double part, double total, int decimals)
{
    // A zero total gives 0 instead of dividing. Part 1 of total 3 at 2 decimals gives "33,33".
    return NTRIM(total ? part * 100 / total : 0, decimals);
}

QString NUM(double value, int width)
{
    // Rounded to a whole number first. A value rounding to zero gives blanks the width of the
    // cell, and a negative width gives an empty string.
    const Rounded r = roundTo(value, 0);
    if (r.zero()) return QString(std::max(0, width), QLatin1Char(' '));
    return wholeInWidth(r.negative, r.integer, width);
}

QString NUM(const QString& numericText, int width) { return NUM(numericValue(numericText), width); }

QString NUM0(double value, int width)
{
    // Unlike NUM, zero prints as "0" at the right. A width below 1 gives asterisks, or nothing
    // when the width is negative.
    if (roundTo(value, 0).zero()) {
        QString zero = QStringLiteral("0");
        return zero.size() > width ? stars(width) : right(zero, width);
    }
    return NUM(value, width);
}

QString DEC(double value, int width, int decimals)
{
    // With no decimals the whole-number layout is used.
    if (decimals <= 0) return NUM(value, width);
    const Rounded r = roundTo(value, decimals);
    if (r.zero()) return QString(std::max(0, width), QLatin1Char(' '));
    // The grouped text is tried first. When it is too wide, only the integer part shrinks (points
    // dropped) and the decimals stay.
    const QString full = NTRIM(value, decimals);
    if (full.size() <= width && !full.contains(QLatin1Char('*'))) return right(full, width);
    // DEC(1234567.5, 9, 1): "1.234.567,5" has 11 characters, so the integer part gets 9 - 1 - 1 =
    // 7 places. wholeInWidth falls back to "1234567", giving "1234567,5".
    const int integerWidth = width - decimals - 1;
    if (integerWidth <= 0) return stars(width);
    // A bare "0" keeps its sign for small negatives, such as "-0,5".
    const QString integer = r.integer == QLatin1String("0")
                                ? right(r.negative ? QStringLiteral("-0") : QStringLiteral("0"), integerWidth)
                                : wholeInWidth(r.negative, r.integer, integerWidth);
    if (integer.contains(QLatin1Char('*'))) return stars(width);
    return integer + QLatin1Char(',') + r.fraction;
}

QString DEC(const QString& numericText, int width, int decimals)
{
    return DEC(numericValue(numericText), width, decimals);
}

QString DEC0(double value, int width, int decimals)
{
    if (roundTo(value, std::max(0, decimals)).zero()) {
        // Zero keeps its decimal places: 2 decimals give "0,00".
        const QString zero = decimals > 0 ? QStringLiteral("0,") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0");
        return zero.size() > width ? stars(width) : right(zero, width);
    }
    return DEC(value, width, decimals);
}

QString NUMERO(double value, bool blankZero)
{
    // Eleven blanks, the width of a 9-digit picture with its two points.
    if (blankZero && roundTo(value, 0).zero()) return QString(11, QLatin1Char(' '));
    return picture(value, 9, 0, true);
}

// Three integer places and two decimals, six characters without points. 12.5 gives " 12,50" and
// 1000 gives asterisks.
QString PORC(double value) { return picture(value, 3, 2, false); }

// ---------------------------------------------------------------- dates

namespace {

// Sunday first, so weekday 1 is Sunday.
const char* const kDays[] = {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"};
const char* const kMonths[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                               "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// Form 0 keeps the name as written, 1 upper-cases it, 2 keeps the first three letters and 3 keeps
// three upper-case letters. Any other form gives an empty string.
QString nameInForm(QString name, int form)
{
    // Upper-case Wednesday has always been written without its accent.
    if ((form == 1 || form == 3) && name == QStringLiteral("Miércoles")) name = QStringLiteral("MIERCOLES");
    switch (form) {
    case 0: return name;
    case 1: return name.toUpper();
    case 2: return name.left(3);
    case 3: return name.left(3).toUpper();
    default: return QString();
    }
}

// An empty date stands for today.
xbase::Date orToday(xbase::Date d) { return d.empty() ? kit::today() : d; }

} // namespace

QString DTOC2(xbase::Date date)
{
    // A missing date keeps the column width of a written date.
    if (date.empty()) return QString(kit::dateTextLength(), QLatin1Char(' '));
    return kit::dateToText(date);
}

QString DIA(int weekday, int form)
{
    // A form outside 0..3 or a weekday outside 1..7 gives an empty name.
    if (form < 0 || form > 3) return QString();
    if (weekday < 1 || weekday > 7) return QLatin1String("");
    return nameInForm(QString::fromUtf8(kDays[weekday - 1]), form);
}

QString DIA(xbase::Date date, int form) { return DIA(date.dayOfWeek(), form); }

QString MES(int month, int form)
{
    if (form < 0 || form > 3) return QString();
    if (month < 1 || month > 12) return QLatin1String("");
    return nameInForm(QString::fromUtf8(kMonths[month - 1]), form);
}

// An empty date is read as month 0, which gives an empty name.
QString MES(xbase::Date date, int form) { return MES(date.empty() ? 0 : date.month(), form); }

namespace {
// February has 29 days when the year is above 0 and a multiple of 4, so DIASMES(month), which
// passes year 0, always gives 28. For other months the flag string holds one character per month:
// '1' gives 31 days, anything else 30.
int daysOf(int month, int year)
{
    if (month < 1 || month > 12) return 0;
    if (month == 2) return year > 0 && year % 4 == 0 ? 29 : 28;
    return QStringLiteral("101010110101")[month - 1] == QLatin1Char('1') ? 31 : 30;
}
} // namespace

int DIASMES(xbase::Date date) { return date.empty() ? 0 : daysOf(date.month(), date.year()); }
int DIASMES(int month) { return daysOf(month, 0); }

// Every year divisible by 4 counts 366 days. An empty date uses today's year.
int DYEAR(xbase::Date date) { return orToday(date).year() % 4 == 0 ? 366 : 365; }

// Day of the year from 1: 1 January gives 1 and 1 February gives 32.
int DIANUMERO(xbase::Date date)
{
    const xbase::Date d = orToday(date);
    return d - xbase::Date::fromYmd(d.year(), 1, 1) + 1;
}

// Weeks start on the year's first Monday, and days before it give 53. A year starting on a
// Thursday (dayOfWeek 5) has toMonday (2 - 5 + 7) % 7 = 4, so 1–4 January are week 53 and 12
// January is week 2.
int SEMANA(xbase::Date date)
{
    const xbase::Date d = orToday(date);
    const xbase::Date first = xbase::Date::fromYmd(d.year(), 1, 1);
    const int toMonday = (2 - first.dayOfWeek() + 7) % 7; // Monday is day 2
    const xbase::Date monday = first.addDays(toMonday);
    if (d < monday) return 53;
    return (d - monday) / 7 + 1;
}

// An empty date comes back empty.
xbase::Date SALTAMES(xbase::Date date, int months)
{
    if (date.empty()) return date;
    // Whole years and the remaining months are split apart. The C++ remainder keeps the sign of
    // `months`, so a negative step wraps through the month < 1 branch.
    int year = date.year() + months / 12;
    int month = date.month() + months % 12;
    if (month > 12) {
        month -= 12;
        ++year;
    } else if (month < 1) {
        month += 12;
        --year;
    }
    // The day is cut to the target month's length. 31 March minus 13 months gives February of the
    // year before, with its last day.
    const int day = std::min(date.day(), xbase::Date::daysInMonth(year, month));
    return xbase::Date::fromYmd(year, month, day);
}

// ---------------------------------------------------------------- text

QStringList STRTOARRAY(const QString& text, QChar separator) { return text.split(separator, Qt::KeepEmptyParts); }

// The search restarts one past each match, so overlaps count: "aa" occurs twice in "aaa". An empty
// piece counts 0.
int CUENTA(const QString& piece, const QString& text)
{
    if (piece.isEmpty()) return 0;
    int n = 0;
    for (int i = text.indexOf(piece); i >= 0; i = text.indexOf(piece, i + 1)) ++n;
    return n;
}

// Trailing blanks are dropped. Leading blanks are kept as they are and never widened.
QString PADJ(const QString& text, int width)
{
    QString t = text;
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    int start = 0;
    while (start < t.size() && t[start] == QLatin1Char(' ')) ++start;
    const bool hasBlank = t.indexOf(QLatin1Char(' '), start) >= 0;
    // Text ending in '.' or ':', a single word, or text already at the width is returned
    // unjustified, without a trailing " .".
    if (t.endsWith(QLatin1Char('.')) || t.endsWith(QLatin1Char(':')) || !hasBlank || t.size() >= width) {
        if (t.endsWith(QLatin1String(" ."))) t.chop(2);
        return t;
    }
    // Widen the gaps between words one blank at a time, from the left.
    while (t.size() < width) {
        for (int i = start; i < t.size() && t.size() < width; ++i) {
            if (t[i] == QLatin1Char(' ')) {
                t.insert(i, QLatin1Char(' '));
                while (i < t.size() && t[i] == QLatin1Char(' ')) ++i;
            }
        }
    }
    return t;
}

QStringList ASINO(bool padded)
{
    return padded ? QStringList{QStringLiteral(" Si "), QStringLiteral(" No ")}
                  : QStringList{QStringLiteral("Si"), QStringLiteral("No")};
}

// Without `letters`, the keys are each item's first character (a blank for an empty item). Only
// the first character of `letter` is looked up, and the first matching key's item is returned.
// Items {"Si","No"} with "N" give "No". No match or an empty letter gives an empty string.
QString ASELECT(const QStringList& items, const QString& letter, const QString& letters)
{
    QString keys = letters;
    if (keys.isEmpty())
        for (const auto& item : items) keys += item.isEmpty() ? QChar(QLatin1Char(' ')) : item[0];
    if (letter.isEmpty()) return QString();
    const int i = keys.indexOf(letter[0]);
    return i >= 0 && i < items.size() ? items[i] : QString();
}

QString ESPUPPER(const QString& text)
{
    QString s = text;
    // Lower-case accented vowels become plain capitals before upper-casing, so "María" gives
    // "MARIA". 'ñ' becomes 'Ñ'.
    static const std::pair<QChar, QChar> plain[] = {
        {u'á', u'A'}, {u'é', u'E'}, {u'í', u'I'}, {u'ó', u'O'}, {u'ú', u'U'}, {u'ü', u'U'}, {u'ñ', u'Ñ'}};
    for (const auto& [from, to] : plain)
        s.replace(from, to);
    return s.toUpper();
}

QString fromAnsi(std::string_view ansi) { return kit::fromAnsi(ansi); }
std::string toAnsi(const QString& text) { return kit::toAnsi(text); }

QString SETTEXTO(std::string_view oemText) { return kit::fromOem(oemText); }
std::string GETTEXTO(const QString& text) { return kit::toOem(text); }

// Each single '&' switches between the on and off marks, and "&&" writes one '&'. With STRBOLD, "a
// &b& c" gives "a <B>b</B> c". An odd number of single marks leaves the last one unclosed.
QString toggleMarks(const QString& text, const QString& on, const QString& off)
{
    QString out;
    bool inside = false;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
            out += QLatin1Char('&');
            ++i;
        } else {
            out += inside ? off : on;
            inside = !inside;
        }
    }
    return out;
}

QString STRBOLD(const QString& text) { return toggleMarks(text, QStringLiteral("<B>"), QStringLiteral("</B>")); }

QString STRBLUE(const QString& text, bool bold)
{
    // The closing mark sets the colour back to black.
    return bold ? toggleMarks(text, QStringLiteral("<#0000FF><B>"), QStringLiteral("<#000000></B>"))
                : toggleMarks(text, QStringLiteral("<#0000FF>"), QStringLiteral("<#000000>"));
}

QByteArray STRHTML(const QString& text) { return text.trimmed().toUtf8(); }

void SETLABELTOOLTIP(QLabel* label)
{
    // The tooltip shows the full text only when it is wider than the label, and is cleared
    // otherwise.
    const bool wider = label->fontMetrics().horizontalAdvance(label->text()) > label->width();
    label->setToolTip(wider ? label->text() : QString());
}

// ---------------------------------------------------------------- array text

namespace {

// Tries 0 to 15 fixed decimals and keeps the first text that reads back as exactly `v`. A value
// none of them matches gets 17 significant digits. The text always uses a point.
QString numberText(double v)
{
    // The shortest decimal text that reads back as the same number.
    for (int decimals = 0; decimals <= 15; ++decimals) {
        QString t = QString::number(v, 'f', decimals);
        if (t.toDouble() == v) return t;
    }
    return QString::number(v, 'g', 17);
}

void writeItem(const Item& item, QString& out);

void writeArray(const ItemArray& a, QString& out)
{
    // An array is 'A' with its item count right-justified in four columns, followed by its items.
    out += QLatin1Char('A') + QString::number(a.size()).rightJustified(4, QLatin1Char(' '));
    for (const auto& item : a) writeItem(item, out);
}

void writeItem(const Item& item, QString& out)
{
    // Strings are 'C', a length in five columns and the text. Dates are 'D' and the date text.
    // Logicals are "LS" or "LN". Numbers are 'N', a length in two columns and the number text. Any
    // other value is 'X'. An array holding "ab" and true is written "A   2C    2abLS".
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, ItemArray>) {
                writeArray(v, out);
            } else if constexpr (std::is_same_v<T, QString>) {
                out += QLatin1Char('C') + QString::number(v.size()).rightJustified(5, QLatin1Char(' ')) + v;
            } else if constexpr (std::is_same_v<T, xbase::Date>) {
                out += QLatin1Char('D') + kit::dateToText(v);
            } else if constexpr (std::is_same_v<T, bool>) {
                out += v ? QStringLiteral("LS") : QStringLiteral("LN");
            } else if constexpr (std::is_same_v<T, double>) {
                const QString t = numberText(v);
                out += QLatin1Char('N') + QString::number(t.size()).rightJustified(2, QLatin1Char(' ')) + t;
            } else {
                out += QLatin1Char('X');
            }
        },
        item.value);
}

namespace FILE_LOCAL {
// Reads the tagged text back from `pos`. It holds a reference, so the text must outlive it.
struct Reader {
    const QString& text;
    int pos;
    bool ok = true;
    QString take(int n)
    {
        // A negative length or one past the end clears `ok` and moves to the end, so every later
        // read fails too.
        if (n < 0 || pos + n > text.size()) {
            ok = false;
            pos = int(text.size());
            return QString();
        }
        QString s = text.mid(pos, n);
        pos += n;
        return s;
    }
    // A blank or non-numeric field reads as 0.
    int number(int n) { return take(n).trimmed().toInt(); }

    ItemArray array()
    {
        ItemArray a;
        if (take(1) != QLatin1String("A")) {
            ok = false;
            return a;
        }
        // A failed read stops the loop, and the items read so far are returned.
        const int count = number(4);
        for (int i = 0; i < count && ok; ++i) {
            const QString kind = take(1);
            if (kind == QLatin1String("A")) {
                // Steps back so the nested call reads its own 'A'.
                --pos;
                a.push_back(array());
            } else if (kind == QLatin1String("C")) {
                a.push_back(take(number(5)));
            } else if (kind == QLatin1String("D")) {
                a.push_back(kit::textToDate(take(kit::dateTextLength())));
            } else if (kind == QLatin1String("L")) {
                a.push_back(take(1) == QLatin1String("S"));
            } else if (kind == QLatin1String("N")) {
                a.push_back(take(number(2)).trimmed().toDouble());
            } else if (kind == QLatin1String("X")) {
                a.push_back(Item());
            } else {
                // An unknown tag ends the reading.
                ok = false;
            }
        }
        return a;
    }
};
} // namespace FILE_LOCAL

} // namespace

QString ATOC(const ItemArray& array)
{
    QString out;
    writeArray(array, out);
    return out;
}

ItemArray CTOA(const QString& text, int start)
{
    // `start` counts from 1, and 0 or below starts at the beginning. A broken text gives the items
    // read before the break, with no error.
    FILE_LOCAL::Reader r{text, std::max(0, start - 1)};
    return r.array();
}

// ---------------------------------------------------------------- report header lines

namespace {

// Padded or cut to exactly 54 characters.
QString padTo54(const QString& s) { return s.leftJustified(54, QLatin1Char(' '), true); }

// Equal bounds by the program's prefix rule: the second is a prefix of the first.
bool sameBound(const QString& from, const QString& to) { return from.startsWith(to); }

QString seriesPart(const QString& code, const QString& noun, bool first, bool capital)
{
    // The first three characters are the series and the rest is the number. A code with no number
    // names the whole series. `capital` only matters for an upper bound that starts the line.
    const QString series = code.left(3);
    const QString number = code.mid(3).trimmed();
    if (number.isEmpty())
        return (first ? QStringLiteral("Desde la serie ") : capital ? QStringLiteral("Hasta la serie ") : QStringLiteral("hasta la serie ")) + series;
    return (first ? QStringLiteral("Desde ") : capital ? QStringLiteral("Hasta ") : QStringLiteral("hasta ")) + noun + QLatin1Char(' ') +
           series + QLatin1Char('/') + number;
}

} // namespace

void CABLST(int type, QStringList& lines, const QString& from, const QString& to, const QString& noun,
            const QString& description)
{
    const bool hasFrom = !from.trimmed().isEmpty();
    const bool hasTo = !to.trimmed().isEmpty();
    // With neither bound no line is added. An unknown type adds none either.
    if (!hasFrom && !hasTo) return;
    const bool equal = hasFrom && hasTo && sameBound(from, to);
    const QString tf = from.trimmed();
    const QString tt = to.trimmed();
    QString line;
    switch (type) {
    case 1:
        if (equal) line = QStringLiteral("De la fecha ") + from;
        else if (hasFrom && hasTo) line = QStringLiteral("Desde la fecha ") + from + QStringLiteral(" hasta ") + to;
        else if (hasFrom) line = QStringLiteral("Desde la fecha ") + from;
        else line = QStringLiteral("Hasta la fecha ") + to;
        break;
    case 2: {
        const bool fromNumber = !from.mid(3).trimmed().isEmpty();
        const bool toNumber = !to.mid(3).trimmed().isEmpty();
        // Two bounds that are the same bare series give one line with the description, padded to
        // 54. "ABC" and "ABC" give "De la serie ABC" plus the description.
        if (hasFrom && hasTo && !fromNumber && !toNumber && from.left(3) == to.left(3))
            line = padTo54(QStringLiteral("De la serie ") + from.left(3) + QStringLiteral("  ") + description);
        else if (hasFrom && hasTo && fromNumber && toNumber)
            line = QStringLiteral("Desde ") + noun + QLatin1Char(' ') + from.left(3) + QLatin1Char('/') + from.mid(3).trimmed() +
                   QStringLiteral(" hasta ") + noun.left(3) + to.left(3) + QLatin1Char('/') + to.mid(3).trimmed();
        else if (hasFrom && hasTo)
            line = seriesPart(from, noun, true, false) + QLatin1Char(' ') + seriesPart(to, noun, false, false);
        else if (hasFrom) line = seriesPart(from, noun, true, false);
        else line = seriesPart(to, noun, false, true);
        break;
    }
    case 3:
    case 4: {
        // Type 3 uses the masculine article and type 4 the feminine.
        const QString art = type == 3 ? QStringLiteral("el ") : QStringLiteral("la ");
        if (equal) line = padTo54((type == 3 ? QStringLiteral("Del ") : QStringLiteral("De la ")) + noun + QLatin1Char(' ') + from + QStringLiteral("  ") + description);
        else if (hasFrom && hasTo) line = QStringLiteral("Desde ") + art + noun + QLatin1Char(' ') + tf + QStringLiteral(" hasta ") + art + to;
        else if (hasFrom) line = QStringLiteral("Desde ") + art + noun + QLatin1Char(' ') + from;
        else line = QStringLiteral("Hasta ") + art + noun + QLatin1Char(' ') + to;
        break;
    }
    case 5:
        if (hasFrom && hasTo) line = QStringLiteral("Empezando por ") + tf + QStringLiteral(" hasta ") + tt;
        else if (hasFrom) line = QStringLiteral("Empezando por ") + from;
        else line = QStringLiteral("Hasta ") + to;
        break;
    case 6:
        // Province codes are shown by their names through PROVINCIA, except as the first bound of
        // a pair.
        if (equal) line = QStringLiteral("De la provincia de ") + PROVINCIA(from);
        else if (hasFrom && hasTo) line = QStringLiteral("Desde la provincia ") + tf + QStringLiteral(" hasta la ") + to;
        else if (hasFrom) line = QStringLiteral("Desde la provincia ") + PROVINCIA(from);
        else line = QStringLiteral("Hasta la provincia ") + PROVINCIA(to);
        break;
    case 7:
        if (equal)
            line = padTo54(QStringLiteral("Con ") + noun + QLatin1Char(' ') + from +
                           (description.isEmpty() ? QString() : QStringLiteral("  ") + description));
        else if (hasFrom && hasTo) line = QStringLiteral("Con ") + noun + QStringLiteral(" desde ") + tf + QStringLiteral(" hasta ") + to;
        else if (hasFrom) line = QStringLiteral("Con ") + noun + QStringLiteral(" desde ") + from;
        else line = QStringLiteral("Con ") + noun + QStringLiteral(" hasta ") + to;
        break;
    default:
        return;
    }
    lines << line;
}

void CABLST(int type, QStringList& lines, xbase::Date from, xbase::Date to)
{
    // The dates become their text, and the text overload decides which bounds are there.
    CABLST(type, lines, kit::dateTextOrEmpty(from), kit::dateTextOrEmpty(to));
}

// ---------------------------------------------------------------- forms

kit::TForm* GETFORM(const QString& className)
{
    // The first open form of that class, in the order openForms gives. Null when none is open.
    for (kit::TForm* f : kit::TForm::openForms())
        if (f->isFormOf(className)) return f;
    return nullptr;
}

bool EXISTEFORM(const QString& className) { return GETFORM(className) != nullptr; }

bool MUESTRAFORM(const QString& className)
{
    // False when no such form is open. Otherwise it is restored if minimised, raised and given the
    // focus.
    kit::TForm* f = GETFORM(className);
    if (!f) return false;
    if (f->isMinimized()) f->showNormal();
    f->show();
    f->raise();
    f->activateWindow();
    f->setFocus();
    return true;
}

bool CERRARALLFORM(kit::TForm* keep)
{
    // Guarded before the first close: closing one form can delete others (a notice waiting for its
    // deferred delete goes at the next processEvents).
    std::vector<QPointer<kit::TForm>> forms;
    for (kit::TForm* f : kit::TForm::openForms()) forms.emplace_back(f);
    // Forms close in reverse order of openForms. The kept form and the main form are passed over,
    // as are forms already deleted by an earlier close.
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        QPointer<kit::TForm> f = *it;
        if (!f || f == keep || f == kit::mainForm()) continue;
        // A form that refuses to close stops the whole run with false, unless it may be ended on
        // close-all, in which case it is rejected.
        if (!f->close()) {
            if (!f->endOnCloseAll()) return false;
            f->done(QDialog::Rejected);
        }
        // Lets deferred deletions happen, so later QPointers read null instead of pointing at
        // deleted forms.
        QCoreApplication::processEvents();
    }
    return true;
}

void SETFORMEDIT(kit::TForm* editForm, int mode)
{
    kit::TForm* parent = editForm->parentForm();
    // Mode 0 opens the edit form over its parent and hides the parent. Any other mode leaves edit
    // mode and shows the parent where the edit form was.
    if (mode == 0) {
        if (parent) editForm->move(parent->pos());
        editForm->setEditMode(true);
        editForm->show();
        if (parent) parent->hide();
    } else {
        editForm->setEditMode(false);
        if (parent) {
            parent->move(editForm->pos());
            parent->show();
        }
    }
}

kit::TForm* GETFRMPADRE(const QWidget* control)
{
    // The search starts at the parent, so a form passed in is never returned itself. A null
    // control gives null.
    for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* f = qobject_cast<kit::TForm*>(w)) return f;
    return nullptr;
}

// ---------------------------------------------------------------- files and environment

QString WNETGETUSER()
{
    // The effective user's account name. Without one, the USER variable is used, then LOGNAME.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("LOGNAME") : user;
}

namespace {

// When the process started, in clock ticks since boot (field 22 of /proc/<pid>/stat); empty
// when it is not running. A process id is reused once its process ended: with the start time
// it names one run of one program.
QString startTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold blanks: the fields after it are counted from
    // the last parenthesis (the state is field 3, the start time field 22).
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) return {};
    // Skips the ") " after the name, so field 3 is index 0 and field 22 is index 22 - 3 = 19.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.size() > 19 ? QString::fromLatin1(fields[19]) : QString();
}

// This run's own subfolder name: its process id and start time (worked out again in a child
// made by fork, which is a run of its own).
QString ownRunName()
{
    // Kept per process id: a forked child finds a different pid and works its name out again.
    static qint64 pid = 0;
    static QString name;
    if (pid != ::getpid()) {
        pid = ::getpid();
        const QString ticks = startTicks(pid);
        // "pid-ticks", or just the pid when /proc cannot be read.
        name = ticks.isEmpty() ? QString::number(pid) : QString::number(pid) + QLatin1Char('-') + ticks;
    }
    return name;
}

// Whether the run a subfolder is named after is still going: the same process id, started at
// the same time. A name that is not a run's is taken as running, and left alone.
bool runStillGoing(const QString& name)
{
    const QStringList parts = name.split(QLatin1Char('-'));
    bool ok = false;
    const qint64 pid = parts.value(0).toLongLong(&ok);
    // A name that is not a positive pid, or that has more than one dash, is kept.
    if (!ok || pid <= 0 || parts.size() > 2) return true;
    // With a pid alone, a process that exists, or that we may not signal, counts as running. Only
    // "no such process" counts as gone.
    if (parts.size() == 1) return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
    const QString ticks = startTicks(pid);
    // With /proc present, a pid whose stat cannot be read has ended. Without /proc, the signal
    // probe decides.
    if (ticks.isEmpty()) return QFileInfo::exists(QStringLiteral("/proc/self/stat")) ? false : ::kill(pid_t(pid), 0) == 0;
    // A live pid with different start ticks is a later program that reused the number, so the
    // named run has ended.
    return ticks == parts[1];
}

// When this program started: a file of the older layout (straight in the user's folder) last
// written before then is left over from an earlier run, unless a running program has it open.
const QDateTime g_programStart = QDateTime::currentDateTime();

// The files under the folder that some process (of this user: the folder is private) has open.
QSet<QString> openFilesIn(const QString& folder)
{
    QSet<QString> open;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Only numeric entries are processes.
        if (!pid.front().isDigit()) continue;
        const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
        for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            const QString target = fd.symLinkTarget();
            // Compared with the canonical link targets. The caller passes the folder with a
            // trailing slash, so a sibling folder sharing the name prefix does not match.
            if (target.startsWith(folder)) open.insert(target);
        }
    }
    return open;
}

// Erases what programs no longer running left in the user's folder: the subfolders of ended
// runs, and files of the older layout. A running program's subfolder is never touched, and a
// file some process still has open (a spreadsheet being looked at) stays.
void cleanUserFolder(const QString& folder)
{
    const QDir root(folder);
    // The /proc scan is costly, so it runs at most once per clean-up and only when a candidate for
    // erasing is found.
    std::optional<QSet<QString>> open; // looked up once, when there is something to erase
    auto isOpen = [&](const QFileInfo& f) {
        if (!open) open = openFilesIn(root.canonicalPath() + QLatin1Char('/'));
        return open->contains(f.canonicalFilePath());
    };
    for (const QFileInfo& e : root.entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // Symbolic links are neither followed nor erased.
        if (e.isSymLink()) continue;
        if (e.isDir()) {
            if (e.fileName() == ownRunName() || runStillGoing(e.fileName())) continue;
            bool kept = false;
            QDirIterator it(e.filePath(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo f(it.next());
                // Open files stay, and the subfolder itself is removed only when none stayed.
                if (isOpen(f)) kept = true;
                else QFile::remove(f.filePath());
            }
            if (!kept) QDir(e.filePath()).removeRecursively();
        } else if (e.lastModified() < g_programStart && !isOpen(e)) {
            QFile::remove(e.filePath());
        }
    }
}

// A folder in the system temp path, named with the effective user id.
QString userFolderName() { return QDir::tempPath() + QStringLiteral("/velmor-%1").arg(geteuid()); }

// The user's own folder, made private: nobody else can take or erase its files.
QString userFolder()
{
    const QString folder = userFolderName();
    const QByteArray path = QFile::encodeName(folder);
    // An existing folder is accepted, but it must then be a real directory (lstat does not follow
    // links) owned by this user. Otherwise the result is empty.
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    if (lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return {};
    return folder;
}

} // namespace

QString GETTMP()
{
    // Each running program has a subfolder of its own: two copies started together never meet
    // on a name, and one's clean-up never erases what the other was handed.
    static QSet<QString> cleaned; // the user folders this program has cleaned (tests move it)
    const QString user = userFolder();
    // Without a private folder, the shared system temp path is used.
    if (user.isEmpty()) return QDir::tempPath() + QLatin1Char('/');
    // Each user folder is cleaned once per process, on the first call.
    if (!cleaned.contains(user)) {
        cleaned.insert(user);
        cleanUserFolder(user);
    }
    const QString own = user + QLatin1Char('/') + ownRunName();
    // If the run's subfolder cannot be made, the user folder is used. Every result ends with '/'.
    if (mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST) return user + QLatin1Char('/');
    return own + QLatin1Char('/');
}

// Goes by the text of the path only. It does not check that the file exists.
bool ESTMP(const QString& path) { return path.startsWith(userFolderName() + QLatin1Char('/')); }

QString GETTMP(const QString& prefix, const QString& extension)
{
    QString p = prefix;
    // With KRN set in the environment, the prefix is cut to six characters.
    if (!qEnvironmentVariable("KRN").isEmpty() && p.size() > 6) p.truncate(6);
    QString ext = extension;
    ext.remove(QLatin1Char('.'));
    const QString folder = GETTMP();
    // Numbers from 1 upwards until a name is free: prefix "LIS" and extension ".xls" give
    // LIS1.xls, then LIS2.xls if that one exists. Dots in the extension are dropped.
    for (int n = 1;; ++n) {
        const QString name = folder + p + QString::number(n) + (ext.isEmpty() ? QString() : QLatin1Char('.') + ext);
        // Taking the name by creating its file: a name in use (its file still there) is
        // passed over, and one erased by its user is free again.
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        // Any other failure returns that name without its file created.
        if (errno != EEXIST) return name;
    }
}

QString GETCURPATH()
{
    const QString cur = QDir::currentPath();
    // Ends with '/' except at the root, which already has one.
    return cur == QLatin1String("/") ? cur : cur + QLatin1Char('/');
}

bool SETTODBF3(const QString& fileName)
{
    // Byte 1 of the file is set to the last two digits of the current year, and written only when
    // it differs. False when the file cannot be opened, seeked, written or closed.
    std::FILE* f = std::fopen(QFile::encodeName(fileName).constData(), "r+b");
    if (!f) return false;
    const int year = kit::today().year() % 100;
    bool ok = std::fseek(f, 1, SEEK_SET) == 0;
    const int current = ok ? std::fgetc(f) : EOF;
    if (ok && current != year) ok = std::fseek(f, 1, SEEK_SET) == 0 && std::fputc(year, f) != EOF;
    return std::fclose(f) == 0 && ok;
}

const Provinces& provinceTable()
{
    // Built on first use. Codes and names share an index, and the rows go in name order, not code
    // order.
    static const Provinces table = [] {
        static const char* const rows[][2] = {
            {"01", "Alava"}, {"02", "Albacete"}, {"03", "Alicante"}, {"04", "Almería"}, {"33", "Asturias"},
            {"05", "Avila"}, {"06", "Badajoz"}, {"08", "Barcelona"}, {"09", "Burgos"}, {"10", "Cáceres"},
            {"11", "Cádiz"}, {"39", "Cantabria"}, {"12", "Castellón"}, {"13", "Ciudad Real"}, {"14", "Córdoba"},
            {"15", "A Coruña"}, {"16", "Cuenca"}, {"17", "Girona"}, {"18", "Granada"}, {"19", "Guadalajara"},
            {"20", "Guipúzcoa"}, {"21", "Huelva"}, {"22", "Huesca"}, {"07", "Illes Balears"}, {"23", "Jaén"},
            {"24", "León"}, {"25", "Lleida"}, {"27", "Lugo"}, {"28", "Madrid"}, {"29", "Málaga"},
            {"30", "Murcia"}, {"31", "Navarra"}, {"32", "Ourense"}, {"34", "Palencia"}, {"35", "Las Palmas"},
            {"36", "Pontevedra"}, {"26", "La Rioja"}, {"37", "Salamanca"}, {"38", "Santa Cruz de Tenerife"},
            {"40", "Segovia"}, {"41", "Sevilla"}, {"42", "Soria"}, {"43", "Tarragona"}, {"44", "Teruel"},
            {"45", "Toledo"}, {"46", "Valencia"}, {"47", "Valladolid"}, {"48", "Vizcaya"}, {"49", "Zamora"},
            {"50", "Zaragoza"}};
        Provinces p;
        for (const auto& r : rows) {
            p.codes << QString::fromUtf8(r[0]);
            p.names << QString::fromUtf8(r[1]);
        }
        return p;
    }();
    return table;
}

QString PROVINCIA(const QString& code)
{
    // Codes are trimmed and zero-padded to two places: "8" gives "08", Barcelona. An unknown code
    // gives an empty name.
    const QString c = code.trimmed().rightJustified(2, QLatin1Char('0'));
    const auto& t = provinceTable();
    const int i = int(t.codes.indexOf(c));
    return i < 0 ? QString() : t.names[i];
}

namespace {
double secondsOfDay() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }
double g_seed = -1;
} // namespace

int NRANDOM(int bound)
{
    // A negative bound means 65535.
    if (bound < 0) bound = 65535;
    // The first call seeds from the whole seconds of the day.
    if (g_seed < 0) g_seed = std::floor(secondsOfDay());
    const double now = secondsOfDay();
    // The result is in 0..bound, and a bound of 0 always gives 0. The next seed is that value plus
    // the current time of day.
    const double value = std::fmod(g_seed * now, double(bound) + 1.0);
    g_seed = value + now;
    return int(value);
}

double RND()
{
    const auto first = std::chrono::steady_clock::now().time_since_epoch().count();
    // Each call sleeps 10 ms so the two clock readings differ.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto second = std::chrono::steady_clock::now().time_since_epoch().count();
    // Mix both readings so that the low, jittery digits spread over the whole fraction.
    uint64_t x = uint64_t(first) * 0x9E3779B97F4A7C15ull ^ uint64_t(second);
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    // The top 53 bits over 2^53 give a value in [0, 1).
    return double(x >> 11) / double(1ull << 53);
}

QString SIGUESERIE(const QString& code, int position)
{
    QString s = code;
    // `position` counts from 1. Zero, a negative value or a value past the end means the last
    // character.
    int i = (position <= 0 || position > s.size() ? int(s.size()) : position) - 1;
    while (i >= 0) {
        const QChar c = s[i];
        bool carry = false;
        // A blank becomes '1', and other characters step to the next code point without carrying.
        // '9' wraps to '0' and 'Z' or 'z' to 'A', carrying to the character on the left. "AB9"
        // gives "AC0", "A99" gives "B00" and "ZZ" gives "AA".
        if (c == QLatin1Char(' ')) {
            s[i] = QLatin1Char('1');
        } else if (c == QLatin1Char('9')) {
            s[i] = QLatin1Char('0');
            carry = true;
        } else if (c == QLatin1Char('Z') || c == QLatin1Char('z')) {
            s[i] = QLatin1Char('A');
            carry = true;
        } else {
            s[i] = QChar(c.unicode() + 1);
        }
        // The carry stops at the first character, so the code never grows: "99" gives "00".
        if (!carry || i == 0) break;
        --i;
    }
    return s;
}
