/*
 * Drives a small progress window for long data-file work that runs on the GUI thread. A caller
 * calls Inicia once, then SetFichero and SetOrden as the work moves on, Espera for timed pauses,
 * and Termina at the end. Each change repaints at once through Refresca, which also lets pending
 * non-input events run. busy_ records whether the wait cursor is on, so Termina or the destructor
 * restores it exactly once.
 */
#include "shell/FrmFicheros.h"

#include "common/Helpers.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QThread>

#include <algorithm>

namespace shell {

FrmFicheros::FrmFicheros(QWidget* parent, const QString& title) : kit::TForm(parent)
{
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(450, 105);
    grid_ = new QGridLayout(this);
    // The value column takes all the spare width, so long table names get the most room.
    grid_->setColumnStretch(1, 1);
    // Appends a caption and value label pair at the grid's current row count, so each call lands
    // below the previous ones and stores the value label in the given member.
    auto row = [&](const QString& caption, QLabel*& value, const char* name) {
        const int r = grid_->rowCount();
        grid_->addWidget(new QLabel(caption, this), r, 0);
        value = new QLabel(this);
        value->setObjectName(QLatin1String(name));
        grid_->addWidget(value, r, 1);
    };
    row(QStringLiteral("Fichero:"), oFichero, "oFichero");
    row(QStringLiteral("Ordenando por:"), oOrden, "oOrden");
}

FrmFicheros::~FrmFicheros()
{
    // Covers a window destroyed without Termina, so the wait cursor does not stay on.
    if (busy_) QApplication::restoreOverrideCursor();
}

void FrmFicheros::SetFichero(const QString& text)
{
    oFichero->setText(text);
    // A new table starts with no tag shown, so the previous table's tag is not left on screen.
    oOrden->clear();
    Refresca();
}

void FrmFicheros::SetOrden(const QString& text)
{
    oOrden->setText(text);
    Refresca();
}

void FrmFicheros::Inicia()
{
    // Centres over the parent's top-level window, or failing that over the screen's available
    // area; if neither is known, the position is left as it is.
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = over ? over->geometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid()) move(area.center() - rect().center());
    show();
    CERRARALLFORM(this);
    // Override cursors stack and each needs its own restore, so a second Inicia does not push
    // another one.
    if (!busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
    busy_ = true;
    Refresca();
}

void FrmFicheros::Termina()
{
    if (busy_) QApplication::restoreOverrideCursor();
    busy_ = false;
    close();
}

void FrmFicheros::Espera(int milliseconds)
{
    // A zero or negative wait has already expired, so the loop does not run.
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The sleep step is kept between 1 and 10 ms: with 25 ms left it sleeps 10, and with 0
        // left it sleeps 1. Events are therefore handled at least every 10 ms.
        QThread::msleep(std::min<qint64>(10, std::max<qint64>(1, deadline.remainingTime())));
    }
}

void FrmFicheros::Refresca()
{
    // User input waits: the main window's menu must not start other work meanwhile.
    repaint();
    // repaint paints synchronously; processEvents then handles timers and other queued events, but
    // not user input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace shell
