#pragma once
// Test helpers for the report engine: a ZtPrnUi that records what a report shows, and the
// spreadsheet program run headless to read back what the back ends wrote.

#include "printing/ZtPrnUi.h"
#include "kit/PageCanvas.h"
#include "../support/soffice.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

struct PrnRecorder : ZtPrnUi {
    QStringList errors;
    QStringList captions;
    std::vector<int> pages;
    std::vector<std::pair<int, int>> steps;   // of a finished document written out: (done, total)
    int cancelAtPage = 0;      // Cancel "pressed" once this page has started
    int closes = 0;
    int beeps = 0;
    std::vector<std::shared_ptr<kit::PageDoc>> previews;
    std::vector<std::shared_ptr<kit::PageDoc>> printed;
    QStringList opened;

    void error(const QString& t) override { errors << t; }
    void printingOpen(const QString& c, const QString&) override { captions << c; }
    void printingPage(int p) override { pages.push_back(p); }
    void printingProgress(int done, int total, Steps) override { steps.emplace_back(done, total); }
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

// The user's previous file of a name, which a failed or cancelled output must leave as it was.
inline void writePrevious(const QString& file)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    f.write("anterior");
}

// What a file holds now; empty when it cannot be read.
inline QByteArray fileContents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
