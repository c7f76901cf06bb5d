#include "common/ZtFtpUi.h"

namespace {

ZtFtpUi& silentUi()
{
    static ZtFtpUi ui;
    return ui;
}

ZtFtpUi* currentUi = nullptr;

int positiveOrZero(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

std::unique_ptr<ZtFtpProgressWindow> ZtFtpUi::progressWindow(const QString&, qint64, qint64)
{
    return std::make_unique<ZtFtpProgressWindow>();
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
