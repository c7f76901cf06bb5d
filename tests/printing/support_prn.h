#pragma once
// Test helpers for the report engine: a ZtPrnUi that records what a report shows, and the
// spreadsheet program run headless to read back what the back ends wrote.

#include "printing/ZtPrnUi.h"
#include "kit/PageCanvas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

struct PrnRecorder : ZtPrnUi {
    QStringList errors;
    QStringList captions;
    std::vector<int> pages;
    int cancelAtPage = 0;      // Cancel "pressed" once this page has started
    int closes = 0;
    int beeps = 0;
    std::vector<std::shared_ptr<kit::PageDoc>> previews;
    std::vector<std::shared_ptr<kit::PageDoc>> printed;
    QStringList opened;

    void error(const QString& t) override { errors << t; }
    void printingOpen(const QString& c, const QString&) override { captions << c; }
    void printingPage(int p) override { pages.push_back(p); }
    bool printingCancelled() override { return cancelAtPage > 0 && !pages.empty() && pages.back() >= cancelAtPage; }
    void printingClose() override { ++closes; }
    void beep() override { ++beeps; }
    void showPreview(std::shared_ptr<kit::PageDoc> d) override { previews.push_back(std::move(d)); }
    void print(std::shared_ptr<kit::PageDoc> d) override { printed.push_back(std::move(d)); }
    void openFile(const QString& p, QWidget*) override { opened << p; }
};

// Installs a recorder for the life of a test.
class PrnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setZtPrnOpenFiles(false);
        setZtPrnUi(&ui);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { setZtPrnUi(nullptr); }
    QString path(const QString& name) const { return dir.filePath(name); }

    PrnRecorder ui;
    QTemporaryDir dir;
};

// Text operations of a page, in drawing order.
inline std::vector<kit::PageOp> textOps(const kit::PageDoc& doc, int page)
{
    std::vector<kit::PageOp> out;
    for (auto& op : doc.page(page))
        if (op.kind == kit::PageOp::Text)
            out.push_back(std::move(op));
    return out;
}

inline std::optional<kit::PageOp> findText(const kit::PageDoc& doc, int page, const QString& text)
{
    for (auto& op : textOps(doc, page))
        if (op.text == text)
            return std::move(op);
    return std::nullopt;
}

// Converts files with the spreadsheet program to the format of `filter` ("csv:...", "xlsx"),
// in a private profile so that parallel runs do not share one; each output file takes its
// input's base name; `inFilter` reads the inputs with those import options (a CSV's
// separators and character set). False when the program is missing or did not finish.
inline bool sofficeConvert(const QStringList& files, const QString& filter, const QString& outDir,
                           const QString& inFilter = {})
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return false;
    QTemporaryDir profile;
    QProcess p;
    QStringList args{QStringLiteral("-env:UserInstallation=file://") + profile.path(), QStringLiteral("--headless"),
                     QStringLiteral("--norestore"), QStringLiteral("--convert-to"), filter,
                     QStringLiteral("--outdir"), outDir};
    if (!inFilter.isEmpty()) args << QStringLiteral("--infilter=") + inFilter;
    args += files;
    p.start(soffice, args);
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return true;
}

// Converts files to CSV with the spreadsheet program. Returns the CSV texts (first sheet) by
// input file, empty on failure.
inline QStringList sofficeCsv(const QStringList& files, const QString& outDir)
{
    if (!sofficeConvert(files, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), outDir))
        return {};
    QStringList out;
    for (const QString& f : files) {
        QFile csv(outDir + QLatin1Char('/') + QFileInfo(f).completeBaseName() + QStringLiteral(".csv"));
        out << (csv.open(QIODevice::ReadOnly) ? QString::fromUtf8(csv.readAll()) : QString());
    }
    return out;
}
