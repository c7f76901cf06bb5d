#pragma once
// A ZtFtpUi that records what the user would have seen and can press Cancel.

#include "common/ZtFtpUi.h"

#include <QStringList>
#include <vector>

namespace testsupport {

struct RecordedWindow {
    QString title;
    qint64 maximum = 0;
    qint64 step = 0;
    QStringList messages;
    std::vector<bool> stepped;
    bool closed = false;
};

class RecordingUi : public ZtFtpUi {
public:
    RecordingUi() { setZtFtpUi(this); }
    ~RecordingUi() override { setZtFtpUi(nullptr); }

    QStringList errors;
    std::vector<RecordedWindow> windows;
    int cancelAfterSteps = -1;      // press Cancel once this many stepped messages were shown
    ZtInternetCnf cnf;
    ZtCncCnf cnc;

    void error(const QString& text) override { errors.append(text); }
    std::unique_ptr<ZtFtpProgressWindow> progressWindow(const QString& title, qint64 maximum, qint64 step) override;
    ZtInternetCnf internetCnf() override { return cnf; }
    ZtCncCnf cncCnf() override { return cnc; }

    int openWindows() const;
};

} // namespace testsupport
