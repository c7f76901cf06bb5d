/*
 * Records every progress window a test opens. progressWindow appends a RecordedWindow and returns
 * a Window that holds only that record's index. The Window's msg, close and destructor update the
 * record through the index. openWindows then counts the records not yet marked closed.
 */
#include "support_recording_ui.h"

namespace testsupport {

namespace {

class Window : public ZtFtpProgressWindow {
public:
    Window(RecordingUi& ui, size_t index) : ui_(ui), index_(index) {}
    ~Window() override { record().closed = true; }
    void msg(const QString& text, bool step) override
    {
        record().messages.append(text);
        record().stepped.push_back(step);
        if (step)
            ++steps_;
    }
    // Cancel is reported once steps_ reaches cancelAfterSteps. With the default -1 it is never
    // reported, and with 0 it is reported before any step.
    bool cancelled() const override { return ui_.cancelAfterSteps >= 0 && steps_ >= ui_.cancelAfterSteps; }
    void close() override { record().closed = true; }

private:
    // The record is looked up by index on each use because a later push_back on windows may
    // reallocate the vector, which would leave a stored reference dangling.
    RecordedWindow& record() { return ui_.windows[index_]; }
    RecordingUi& ui_;
    size_t index_;
    int steps_ = 0;
};

} // namespace

std::unique_ptr<ZtFtpProgressWindow> RecordingUi::progressWindow(const QString& title, qint64 maximum, qint64 step)
{
    RecordedWindow w;
    w.title = title;
    w.maximum = maximum;
    w.step = step;
    windows.push_back(w);
    return std::make_unique<Window>(*this, windows.size() - 1);
}

int RecordingUi::openWindows() const
{
    int n = 0;
    for (const RecordedWindow& w : windows)
        n += w.closed ? 0 : 1;
    return n;
}

} // namespace testsupport
