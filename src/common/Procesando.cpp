/*
 * Opens the notice and progress windows through the kit message service. Each progress opener
 * fills a ProgressSpec with its own function name and kind (ring or bar) before openProgress, and
 * the caller owns the returned pointer.
 */
#include "common/Procesando.h"

NoticeRef AVISO(const QString& text, const QString& title)
{
    return kit::messages().openNotice(QStringLiteral("AVISO"), text, title);
}

void ARESTORE(NoticeRef& notice)
{
    if (notice) notice->Close();
    // Resetting after Close leaves an empty pointer, so calling ARESTORE again on the same notice
    // does nothing.
    notice.reset();
}

ProgressRef PROCESANDO(QWidget* parent, const QString& title, const QString& text, bool show)
{
    kit::ProgressSpec s;
    s.function = QStringLiteral("PROCESANDO");
    s.kind = kit::ProgressKind::Ring;
    s.parent = parent;
    s.title = title;
    s.text = text;
    s.show = show;
    return kit::messages().openProgress(s);
}

ProgressRef BARRAPROGRESO(QWidget* parent, const QString& title, int maximum, bool showMessage)
{
    kit::ProgressSpec s;
    s.function = QStringLiteral("BARRAPROGRESO");
    s.kind = kit::ProgressKind::Bar;
    s.parent = parent;
    s.title = title;
    s.maximum = maximum;
    s.showMessage = showMessage;
    return kit::messages().openProgress(s);
}
