#pragma once
// A notice and a progress window that show nothing and are never cancelled: for runs nobody
// watches (a walk over every screen, a benchmark).

#include "kit/MessageService.h"

#include <memory>

namespace kit {

struct SilentNotice : Notice {
    void Msg(const QString&) override {}
    void Close() override {}
};

struct SilentProgress : Progress {
    void Msg(const QString&, bool) override {}
    void Avanza() override {}
    void SetAncho(int) override {}
    bool lCancelar() const override { return false; }
    void Close() override {}
};

// A message service for such runs: every box gets its safe answer, every dialog is taken as
// accepted without being shown, and notices and progress windows show nothing.
class SilentMessages : public MessageService {
public:
    int showBox(const BoxSpec& spec) override { return spec.safeResult(); }
    void showPairs(const PairListSpec&) override {}
    std::unique_ptr<Notice> openNotice(const QString&, const QString&, const QString&) override
    {
        return std::make_unique<SilentNotice>();
    }
    std::unique_ptr<Progress> openProgress(const ProgressSpec&) override { return std::make_unique<SilentProgress>(); }
    int execDialog(QDialog&, const QString&) override { return 1; }   // QDialog::Accepted
};

} // namespace kit
