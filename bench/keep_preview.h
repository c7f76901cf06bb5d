#pragma once
// The report engine's window side for a benchmark: the preview's document is kept instead of
// shown, the messages it would show are collected, nothing else is shown.

#include "kit/PageCanvas.h"
#include "printing/ZtPrnUi.h"

#include <QStringList>

#include <memory>

namespace bench {

struct KeepPreview : ZtPrnUi {
    std::shared_ptr<kit::PageDoc> doc;
    QStringList errors;
    void error(const QString& text) override { errors << text; }
    void printingOpen(const QString&, const QString&) override {}
    void printingPage(int) override {}
    bool printingCancelled() override { return false; }
    void printingClose() override {}
    void showPreview(std::shared_ptr<kit::PageDoc> d) override { doc = std::move(d); }
};

} // namespace bench
