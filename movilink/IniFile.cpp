/*
 * Keeps an INI file as its list of text lines. Reads look for a section header, then for a key
 * line before the next header. Writes replace that one line or add a new one, so every other line
 * is kept as it was. Section and key names match case-insensitively, and the first match wins when
 * a name repeats.
 */
#include "IniFile.h"

#include "WholeFile.h"

#include <QFile>

namespace {

// A header is a trimmed line that starts with [ and ends with ]; for example "  [ Port ] " gives
// the name "Port", and "[]" gives an empty name.
bool isSectionHeader(const QString& line, QString* name = nullptr)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Lines starting with ; or # never match. The = must come after at least one character, so "=x" is
// no key line, while "Port = COM1" matches the key "port".
bool isKeyLine(const QString& line, const QString& key)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    return eq > 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(QString path)
    : path_(std::move(path))
{
}

bool IniFile::load()
{
    lines_.clear();
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    // One CRLF anywhere makes CRLF the ending of every line on save, so a file with mixed endings
    // comes back uniform.
    eol_ = data.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text = QString::fromUtf8(data);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines_ = text.split(QLatin1Char('\n'));
    // A final newline leaves an empty last element; dropping it stops each load and save from
    // adding another blank line. For example, "a\nb\n" splits into a, b and "", keeps a and b, and
    // saves as "a\nb\n" again.
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();
    return true;
}

bool IniFile::save() const
{
    QString text;
    for (const QString& line : lines_)
        text += line + eol_;
    return writeFileWhole(path_, text.toUtf8());
}

int IniFile::findSection(const QString& section) const
{
    QString name;
    for (int i = 0; i < lines_.size(); ++i)
        if (isSectionHeader(lines_[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Returns the index of the next header, or lines_.size() when the section runs to the end of the
// file.
int IniFile::sectionEnd(int header) const
{
    int i = header + 1;
    while (i < lines_.size() && !isSectionHeader(lines_[i]))
        ++i;
    return i;
}

int IniFile::findKey(const QString& section, const QString& key) const
{
    const int header = findSection(section);
    if (header < 0)
        return -1;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (isKeyLine(lines_[i], key))
            return i;
    return -1;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return findKey(section, key) >= 0;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    const int i = findKey(section, key);
    if (i < 0)
        return fallback;
    const QString& line = lines_[i];
    // The value starts after the first =, so "k=a=b" reads as "a=b".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const
{
    bool ok = false;
    // A missing key reads as an empty string, which fails toInt, so the fallback covers both a
    // missing and a non-numeric value.
    const int value = readString(section, key).toInt(&ok);
    return ok ? value : fallback;
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const
{
    const QString value = readString(section, key);
    if (value.isEmpty())
        return fallback;
    bool ok = false;
    const int n = value.toInt(&ok);
    // Any non-zero number is true, and "true" in any case is true. Any other non-empty text, such
    // as "yes", reads as false, not as the fallback.
    if (ok)
        return n != 0;
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString entry = key + QLatin1Char('=') + value;
    const int i = findKey(section, key);
    if (i >= 0) {
        // The whole line is rewritten, so text after the value on that line is lost and the key
        // takes the spelling passed in.
        lines_[i] = entry;
        return;
    }
    int header = findSection(section);
    if (header < 0) {
        // A new section goes at the end of the file, after a blank line unless the file already
        // ends with one.
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty())
            lines_.append(QString());
        lines_.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines_.append(entry);
        return;
    }
    // After the section's last non-blank line, so a blank separator stays between sections.
    int at = sectionEnd(header);
    // For example, with lines [A], x=1, "", [B], sectionEnd gives 3, at steps back to 2, and k=v
    // goes in at 2: [A], x=1, k=v, "", [B].
    while (at > header + 1 && lines_[at - 1].trimmed().isEmpty())
        --at;
    lines_.insert(at, entry);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    // Stored as 1 or 0, which readBool reads back through its numeric branch.
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
