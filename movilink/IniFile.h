#pragma once
// A small INI file reader and writer that keeps the file as it stands: sections, key order,
// comments and keys it does not know survive a rewrite; only the values set change.
#include <QString>
#include <QStringList>

class IniFile {
public:
    explicit IniFile(QString path);

    bool load();   // false when the file does not exist or cannot be read (then it is empty)
    bool save() const;  // false, with the file as it was, when it could not be written whole

    QString path() const { return path_; }
    bool contains(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& fallback = {}) const;
    int readInteger(const QString& section, const QString& key, int fallback) const;
    bool readBool(const QString& section, const QString& key, bool fallback) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    const QStringList& lines() const { return lines_; }

private:
    int findSection(const QString& section) const;
    int sectionEnd(int header) const;
    int findKey(const QString& section, const QString& key) const;

    QString path_;
    QStringList lines_;
    QString eol_ = QStringLiteral("\n");
};
