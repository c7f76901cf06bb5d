#pragma once
// A notice and a progress window that show nothing and are never cancelled: for runs nobody
// watches (a walk over every screen, a benchmark).

#include "kit/MessageService.h"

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

} // namespace kit
