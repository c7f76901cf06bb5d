#pragma once
// Tests whose working folder is a fresh temporary folder, with the application slots emptied,
// as the program finds its files in the working folder.

#include "kit/AppData.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// While it lives, the temporary files of the program (GETTMP) go to a folder of the test's
// own, so that a test sees what a run leaves behind and parallel tests do not meet.
class OwnTempFolder {
public:
    explicit OwnTempFolder(const QString& folder) : old_(qgetenv("TMPDIR"))
    {
        QDir().mkpath(folder);
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~OwnTempFolder() { qputenv("TMPDIR", old_); }
    OwnTempFolder(const OwnTempFolder&) = delete;
    OwnTempFolder& operator=(const OwnTempFolder&) = delete;

private:
    QByteArray old_;
};

class WorkDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        oldDir_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        kit::AppData().clear();
    }
    void TearDown() override
    {
        QDir::setCurrent(oldDir_);
        kit::AppData().clear();
    }

    QString path(const QString& name) const { return dir_.filePath(name); }
    QByteArray readFile(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTemporaryDir dir_;
    QString oldDir_;
};
