/*
 * Supplies the default interface that the FTP, mail and connection-file code calls through. Errors
 * go to the program's error box, progress goes to its progress bar, and the Internet section of
 * the settings file is read again at each call. A global pointer chooses the interface in use and
 * falls back to a plain ZtFtpUi made on first use.
 */
#include "common/ZtFtpUi.h"

#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "kit/AppData.h"
#include "kit/Settings.h"

#include <QApplication>

namespace {

ZtFtpUi& silentUi()
{
    static ZtFtpUi ui;
    return ui;
}

// Set by setZtFtpUi and not owned here, so what it points to must outlive its use.
ZtFtpUi* currentUi = nullptr;

// Text that is not an integer gives 0, and so do zero and negative numbers; callers read 0 as
// unset. For example, " 21 " gives 21 and "-5" gives 0.
int positiveOrZero(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

namespace {

// The transfers' window is the program's progress bar with its message line.
class BarraProgresoWindow final : public ZtFtpProgressWindow {
public:
    BarraProgresoWindow(const QString& title, qint64 maximum, qint64 step)
        : bar_(BARRAPROGRESO(QApplication::activeWindow(), title,
                             int(step > 0 ? (maximum + step - 1) / step : maximum)))
    {
    }
    void msg(const QString& text, bool step) override { bar_->Msg(text, step); }
    bool cancelled() const override { return bar_->lCancelar(); }
    void close() override { bar_->Close(); }

private:
    ProgressRef bar_;
};

int settingNumber(const QString& key, int fallback)
{
    bool ok = false;
    const int n = LOADCNFPRG(key, QStringLiteral("Internet")).trimmed().toInt(&ok);
    // Only text that is not an integer falls back; zero or a negative number is returned as read,
    // for cncCnf to limit.
    return ok ? n : fallback;
}

} // namespace

void ZtFtpUi::error(const QString& text) { ERROR(text); }

std::unique_ptr<ZtFtpProgressWindow> ZtFtpUi::progressWindow(const QString& title, qint64 maximum, qint64 step)
{
    return std::make_unique<BarraProgresoWindow>(title, maximum, step);
}

ZtInternetCnf ZtFtpUi::internetCnf()
{
    // Without a settings file the result has lIni false and nothing set, so ZTFTPLOADCNF leaves a
    // session as it is.
    if (kit::AppData().cIni().isEmpty())
        return {};
    const QString section = QStringLiteral("Internet");
    return ZtInternetCnf::fromTexts(LOADCNFPRG(QStringLiteral("FtpPort"), section),
                                    LOADCNFPRG(QStringLiteral("FtpTimeOut"), section),
                                    LOADCNFPRG(QStringLiteral("FtpPassive"), section),
                                    LOADCNFPRG(QStringLiteral("Bloqueftp"), section));
}

ZtCncCnf ZtFtpUi::cncCnf()
{
    // Installations that scramble their connection files differently say so in the settings.
    ZtCncCnf cnf;
    // The mask keeps the offset within 0 to 255: 300 gives 44, and -1 gives 255.
    cnf.nOffset = settingNumber(QStringLiteral("CncDesplazamiento"), cnf.nOffset) & 0xFF;
    const int step = settingNumber(QStringLiteral("CncPaso"), cnf.nStep);
    // A step outside 1 to 127 keeps the default.
    if (step >= 1 && step <= 127)
        cnf.nStep = step;
    return cnf;
}

ZtInternetCnf ZtInternetCnf::fromTexts(const QString& cFtpPort, const QString& cFtpTimeOut,
                                       const QString& cFtpPassive, const QString& cBloqueftp)
{
    ZtInternetCnf cnf;
    cnf.lIni = true;
    // A port or time-out that is no positive number would only break the session.
    if (const int port = positiveOrZero(cFtpPort))
        cnf.nFtpPort = port;
    if (const int timeOut = positiveOrZero(cFtpTimeOut))
        cnf.nFtpTimeOut = timeOut;
    if (!cFtpPassive.trimmed().isEmpty())
        cnf.lFtpPassive = cFtpPassive.trimmed() == QLatin1String("1");
    cnf.nBloqueftp = positiveOrZero(cBloqueftp);
    return cnf;
}

ZtFtpUi& ztFtpUi()
{
    return currentUi ? *currentUi : silentUi();
}

void setZtFtpUi(ZtFtpUi* ui)
{
    currentUi = ui;
}
