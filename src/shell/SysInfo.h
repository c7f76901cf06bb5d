#pragma once
// Facts about the computer, the user, the program and the printer, for support: shown in a
// window, printed or saved as a text file.

#include "kit/Form.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

class TZtInfoSys {
public:
    QString cComputerName;
    QString cUserName;
    QStringList aVersionEx; // operating system: product type, product version, kernel type, kernel version
    bool lIsElevated = false;
    bool lIsUserAnAdmin = false;
    QString oSysVer;        // the operating system's name as the desktop shows it

    TZtInfoSys() { New(); }
    TZtInfoSys& New();

    // The fifteen rows; empty rows separate the groups.
    QStringList GetArrayNames() const;
    QStringList GetArrayInfo() const;
    std::vector<std::pair<QString, QString>> GetArrayAll() const;

    // A size in kilobytes as text: "3,00 Gb.", "2,00 Mb.", "900 Kb.".
    static QString GetSize(double kilobytes);

private:
    QStringList info_;
};

class TZtShowInfoDlg : public kit::TForm {
    Q_OBJECT
public:
    explicit TZtShowInfoDlg(QWidget* parent = nullptr);

    QFrame* oBevel = nullptr;
    QScrollArea* oScroll = nullptr;
    QWidget* oScrollBox = nullptr;
    QPushButton* oCancelar = nullptr;

    // A tagged text filling the bevel.
    QLabel* SetText(const QString& text);
    // A tagged, auto-sized label in the scroll box at the bounds' left and top, as wide as given
    // or, for a width of 0, up to 25 pixels from the scroll box's right edge. A written "\r\n"
    // (backslash, r, backslash, n) breaks the line.
    QLabel* SetCol(const QRect& bounds, const QString& text, int lineSpacing);
    // Rows of plain text as one SetCol text, a row per line.
    static QString bloqueFilas(const QStringList& rows);

protected:
    void CreateForm();
    void FormInitialize() override;
    void FormSize();
    void resizeEvent(QResizeEvent* e) override;
};

// The first letter of the mode, in any case: "P" the window, "G" save to the file, "I" print.
void ZTINFOSYSTEM(const QString& mode = QStringLiteral("P"), const QString& file = QString());
