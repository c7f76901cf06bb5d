#pragma once
// Notices and progress windows for long work on the GUI thread. The caller keeps the
// window alive by calling Msg/Avanza in its loop and polls lCancelar after each unit:
//
//     auto proc = PROCESANDO(this, QString(), "Buscando crotal...");
//     for (...) { proc->Avanza(); if (proc->lCancelar()) break; ... }
//     proc->Close();

#include "kit/MessageService.h"

#include <memory>

class QWidget;

using NoticeRef = std::unique_ptr<kit::Notice>;
using ProgressRef = std::unique_ptr<kit::Progress>;

// A notice shown while work runs; without a title it has no border or caption.
NoticeRef AVISO(const QString& text, const QString& title = QString());
// Closes a notice.
void ARESTORE(NoticeRef& notice);

// The ring progress window, hidden when `show` is false.
ProgressRef PROCESANDO(QWidget* parent, const QString& title = QString(), const QString& text = QString(),
                       bool show = true);
// The progress-bar window; without its message line it is 20 pixels lower.
ProgressRef BARRAPROGRESO(QWidget* parent, const QString& title = QString(), int maximum = 0,
                          bool showMessage = true);

// Closes the progress window held in `p` and drops it when the scope ends, however it ends.
class CierraProceso {
public:
    explicit CierraProceso(ProgressRef& p) : p_(p) {}
    ~CierraProceso()
    {
        if (p_) p_->Close();
        p_.reset();
    }
    CierraProceso(const CierraProceso&) = delete;
    CierraProceso& operator=(const CierraProceso&) = delete;

private:
    ProgressRef& p_;
};
