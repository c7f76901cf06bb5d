#pragma once
// Windows INI file kept line for line.
//
// Settings files are shared with the Windows tools of the association and edited by hand, so
// a write must change one entry and nothing else: comments, blank lines, unknown sections and
// keys keep their place and spelling. Values are returned exactly as stored (backslashes in
// paths are not escapes), only the blanks around them are dropped, as Windows does. Section and
// key names match regardless of case. The file is Windows-1252 text; the API speaks QString.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kit {

class IniFile {
public:
    explicit IniFile(QString path);

    // Reads the whole file (CRLF, LF or CR line ends). A missing file is an empty one and
    // gives false, as does a file that cannot be read.
    bool load();

    // Writes every line back with CRLF ends, through a temporary file in the same folder that
    // replaces the old one only when completely written; on failure the old file stays.
    bool save() const;

    QString path() const { return path_; }

    bool contains(const QString& section, const QString& key) const;
    // Empty text when the entry is missing.
    QString value(const QString& section, const QString& key) const;
    // An existing entry is rewritten in place; a new one goes at the end of its section, a new
    // section at the end of the file. Returns whether the text changed.
    bool setValue(const QString& section, const QString& key, const QString& value);

    // Names in file order, each once, spelled as in the file.
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // One entry read from, or written to, a file.
    static QString read(const QString& path, const QString& section, const QString& key);
    static bool write(const QString& path, const QString& section, const QString& key, const QString& value);

    // Windows-1252 conversions; characters outside the code page are written as '?'.
    static QString fromAnsi(const QByteArray& bytes);
    static QByteArray toAnsi(const QString& text);

private:
    struct Line {
        QByteArray raw;
        enum Kind { Other, Section, Entry } kind = Other;
        QString name; // section name or key, trimmed
    };
    static Line parse(const QByteArray& raw);
    // Windows reads the first section and the first key of a name; lines before the first
    // header belong to no section.
    int findSection(const QString& section) const;
    int sectionEnd(int header) const;
    int findKey(int header, const QString& key) const;

    QString path_;
    QList<Line> lines_;
};

} // namespace kit
