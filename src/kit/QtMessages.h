#pragma once
// The message service of the running program: real Qt windows.

#include "kit/MessageService.h"

namespace kit {

class QtMessageService : public MessageService {
public:
    int showBox(const BoxSpec& spec) override;
    void showPairs(const PairListSpec& spec) override;
    std::unique_ptr<Notice> openNotice(const QString& function, const QString& text, const QString& title) override;
    std::unique_ptr<Progress> openProgress(const ProgressSpec& spec) override;
    int execDialog(QDialog& dialog, const QString& name) override;
};

} // namespace kit
