#pragma once
// The report engine's window side for a benchmark: the preview's document is kept instead of
// shown, the messages it would show are collected, nothing else is shown.

#include "kit/PageCanvas.h"
#include "printing/ZtPrnUi.h"

#include <QStringList>

#include <chrono>
#include <map>
#include <memory>
#include <utility>

namespace bench {

// FNV-1a over the texts of every page, in order, chained on `h`: the same for two builds that
// printed the same texts, to compare their output.
inline unsigned long long previewDigest(const kit::PageDoc* doc, unsigned long long h = 1469598103934665603ull)
{
    if (!doc) return h;
    for (int p = 0; p < doc->pageCount(); ++p) {
        for (const kit::PageOp& op : doc->page(p)) {
            if (op.kind != kit::PageOp::Text) continue;
            for (QChar c : op.text) h = (h ^ c.unicode()) * 1099511628211ull;
            h = (h ^ '\n') * 1099511628211ull;
        }
        h = (h ^ '\f') * 1099511628211ull;
    }
    return h;
}

struct KeepPreview : ZtPrnUi {
    std::shared_ptr<kit::PageDoc> doc;
    QStringList errors;
    void error(const QString& text) override { errors << text; }
    void printingOpen(const QString&, const QString&) override {}
    void printingPage(int) override {}
    bool printingCancelled() override { return false; }
    void printingClose() override {}
    void showPreview(std::shared_ptr<kit::PageDoc> d) override { doc = std::move(d); }

    // When each kind of step of an output (pages, rows given, rows saved, packing) was first
    // and last told, to time its phases; cleared by whoever times them.
    using Moment = std::chrono::steady_clock::time_point;
    std::map<Steps, std::pair<Moment, Moment>> told;
    void printingProgress(int done, int total, Steps steps) override
    {
        const Moment now = std::chrono::steady_clock::now();
        told.try_emplace(steps, now, now).first->second.second = now;
        ZtPrnUi::printingProgress(done, total, steps);
    }
};

} // namespace bench
