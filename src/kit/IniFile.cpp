/*
 * Holds an INI file as a list of Line records, each a line's raw bytes with its kind and trimmed
 * name parsed once. load() splits the file into records and save() joins the raw bytes again, so
 * only lines that setValue() replaces or inserts can differ. Lookups scan the list: findSection()
 * finds a header, sectionEnd() the next one, and findKey() an entry between them.
 */
#include "kit/IniFile.h"

#include "kit/Cp1252.h"
#include "kit/FileBeside.h"

#include <QFile>

namespace kit {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Drops only spaces and tabs at both ends: " a b\t" gives "a b".
QByteArray trimmedBlanks(QByteArray s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.mid(b, e - b);
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

QString IniFile::fromAnsi(const QByteArray& bytes) { return kit::fromAnsi(std::string_view(bytes.constData(), size_t(bytes.size()))); }

QByteArray IniFile::toAnsi(const QString& text) { return QByteArray::fromStdString(kit::toAnsi(text)); }

IniFile::IniFile(QString path) : path_(std::move(path)) {}

// A '[' line is a header even with text after ']', and "[]" names an empty section; ';' lines, and
// lines whose '=' comes first like "=v", stay Other.
IniFile::Line IniFile::parse(const QByteArray& raw)
{
    Line line{raw, Line::Other, {}};
    const QByteArray t = trimmedBlanks(raw);
    if (t.startsWith('[')) {
        const qsizetype close = t.indexOf(']');
        if (close > 0) {
            line.kind = Line::Section;
            line.name = fromAnsi(trimmedBlanks(t.mid(1, close - 1)));
        }
    } else if (!t.startsWith(';')) {
        const qsizetype eq = t.indexOf('=');
        if (eq > 0) {
            line.kind = Line::Entry;
            line.name = fromAnsi(trimmedBlanks(t.left(eq)));
        }
    }
    return line;
}

bool IniFile::load()
{
    lines_.clear();
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    qsizetype start = 0;
    // Each CR, LF or CRLF ends one line: "a\r\nb\n\n" gives "a", "b" and an empty line.
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i] != '\r' && data[i] != '\n')
            continue;
        lines_.append(parse(data.mid(start, i - start)));
        if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without a break still counts; an empty file gives no lines.
    if (start < data.size())
        lines_.append(parse(data.mid(start)));
    return true;
}

bool IniFile::save() const
{
    QByteArray data;
    // Every line gets CRLF, the last one too, so a file that ended without a break gains one.
    for (const Line& line : lines_) {
        data += line.raw;
        data += "\r\n";
    }
    return writeWhole(path_, data);
}

int IniFile::findSection(const QString& section) const
{
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && sameName(lines_[i].name, section))
            return i;
    return -1;
}

int IniFile::sectionEnd(int header) const
{
    int i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Line::Section)
        ++i;
    return i;
}

int IniFile::findKey(int header, const QString& key) const
{
    // A missing section (-1 from findSection()) has no keys.
    if (header < 0)
        return -1;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[i].kind == Line::Entry && sameName(lines_[i].name, key))
            return i;
    return -1;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return findKey(findSection(section), key) >= 0;
}

QString IniFile::value(const QString& section, const QString& key) const
{
    const int i = findKey(findSection(section), key);
    if (i < 0)
        return {};
    const QByteArray& raw = lines_[i].raw;
    // Everything after the first '=': "k = a=b" gives "a=b".
    return fromAnsi(trimmedBlanks(raw.mid(raw.indexOf('=') + 1)));
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& text)
{
    // A line break inside a value would start a line of its own.
    QString value = text;
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    const int header = findSection(section);
    const int at = findKey(header, key);
    // The line is rebuilt as name=value, so any blanks the file had around the key and '=' are
    // dropped.
    if (at >= 0) {
        // An unchanged value returns false, which write() takes as nothing to save.
        if (value == this->value(section, key))
            return false;
        // The key keeps the spelling the file gave it.
        lines_[at] = parse(toAnsi(lines_[at].name) + '=' + toAnsi(value));
        return true;
    }
    const Line entry = parse(toAnsi(key) + '=' + toAnsi(value));
    if (header < 0) {
        // A blank line before a new section, as the rest of the file is usually laid out.
        if (!lines_.isEmpty() && !trimmedBlanks(lines_.last().raw).isEmpty())
            lines_.append(parse({}));
        // The new header is spelled as the caller gave the section.
        lines_.append(parse('[' + toAnsi(section) + ']'));
        lines_.append(entry);
        return true;
    }
    // After the section's last non-blank line, so the blank lines that separate it from the
    // next section stay in between.
    int end = sectionEnd(header);
    while (end > header + 1 && trimmedBlanks(lines_[end - 1].raw).isEmpty())
        --end;
    // With [S], a=1, a blank line and [T] at 3 to 6, sectionEnd() gives 6, the blank line moves
    // end to 5, and the entry goes in at 5.
    lines_.insert(end, entry);
    return true;
}

QStringList IniFile::sections() const
{
    QStringList out;
    // Headers repeated in any case are listed once, in their first spelling.
    for (const Line& line : lines_)
        if (line.kind == Line::Section
            && !out.contains(line.name, Qt::CaseInsensitive))
            out.append(line.name);
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    const int header = findSection(section);
    if (header < 0)
        return out;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[i].kind == Line::Entry && !out.contains(lines_[i].name, Qt::CaseInsensitive))
            out.append(lines_[i].name);
    return out;
}

QString IniFile::read(const QString& path, const QString& section, const QString& key)
{
    IniFile ini(path);
    // A failed load leaves no lines, so a missing or unreadable file gives empty text.
    ini.load();
    return ini.value(section, key);
}

bool IniFile::write(const QString& path, const QString& section, const QString& key, const QString& value)
{
    // Another copy's entry written between this look and this write would be lost.
    const WholeFileLock lock(path);
    // The lock is held through both the load and the save, until return.
    IniFile ini(path);
    // A file that exists but cannot be read must not be replaced by the one entry.
    if (!ini.load() && QFile::exists(path))
        return false;
    // An unchanged entry counts as success without rewriting the file.
    if (!ini.setValue(section, key, value))
        return true;
    return ini.save();
}

} // namespace kit
