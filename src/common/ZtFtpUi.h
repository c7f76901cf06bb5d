#pragma once
// Everything the FTP, mail and connection-file functions need from the rest of the
// program goes through this one interface: the error box, the progress-bar window
// with its Cancel, and the settings they read. The default uses the program's boxes,
// its progress bar and the settings file; tests install a recording one.

#include <QString>
#include <memory>
#include <optional>

// The progress-bar window with Cancel, as the transfers use it.
class ZtFtpProgressWindow {
public:
    virtual ~ZtFtpProgressWindow() = default;
    // Sets the message line; with `step` the bar advances one step. Lets pending
    // window events run, so a press on Cancel is seen.
    virtual void msg(const QString& text, bool step) { (void)text; (void)step; }
    // Cancel (or Esc) was pressed.
    virtual bool cancelled() const { return false; }
    virtual void close() {}
};

// Section "Internet" of the settings file. Unset values are keys that are missing
// or empty there.
struct ZtInternetCnf {
    bool lIni = false;                  // the application data name a settings file
    std::optional<int> nFtpPort;        // "FtpPort"
    std::optional<int> nFtpTimeOut;     // "FtpTimeOut", milliseconds
    std::optional<bool> lFtpPassive;    // "FtpPassive": "1" passive
    int nBloqueftp = 0;                 // "Bloqueftp", KB; 0 when missing
    QString cCaFile;                    // certificates trusted besides the system's, for FTP and mail over TLS

    // From the entries' texts as the settings file holds them (empty: missing).
    static ZtInternetCnf fromTexts(const QString& cFtpPort, const QString& cFtpTimeOut,
                                   const QString& cFtpPassive, const QString& cBloqueftp);
};

// How the connection files are scrambled. Every installation that exchanges these
// files must use the same values; the defaults are the program's own.
struct ZtCncCnf {
    int nOffset = 77;   // added to each character's code by the byte pair, 0 to 255
    int nStep = 3;      // the alternating shift of user names and passwords, 1 to 127
};

class ZtFtpUi {
public:
    virtual ~ZtFtpUi() = default;

    // The program's error box.
    virtual void error(const QString& text);
    // Opens a progress-bar window with that title, its bar from 0 to `maximum`
    // in steps of `step`, the message line shown.
    virtual std::unique_ptr<ZtFtpProgressWindow> progressWindow(const QString& title, qint64 maximum,
                                                                qint64 step);
    // Read at each use, so a change in the settings dialog counts at once.
    virtual ZtInternetCnf internetCnf();
    virtual ZtCncCnf cncCnf();
};

// The interface in use. setZtFtpUi(nullptr) brings back the silent default; the
// caller keeps ownership of what it sets.
ZtFtpUi& ztFtpUi();
void setZtFtpUi(ZtFtpUi* ui);
