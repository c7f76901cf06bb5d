#pragma once
// Test bench: the simulated reader on a pseudo-terminal, the link and operations on it, and
// scripted dialogs that record what the program said.
#include "Comunicacions.h"
#include "Operacions.h"
#include "SimReader.h"
#include "dmLocal.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "{";
    for (const QString& s : l)
        *os << " \"" << s.toStdString() << "\"";
    *os << " }";
}

struct Said {
    QString kind;  // "ask", "error", "information", "message"
    QString text;
};

class ScriptedUi : public OperatorUi {
public:
    bool ask(const QString& text) override;
    void error(const QString& text) override
    {
        said.push_back({"error", text});
        if (onError)
            onError(text);
    }
    void information(const QString& text) override { said.push_back({"information", text}); }
    void message(const QString& text) override { said.push_back({"message", text}); }
    QString openFileName(const QString& folder) override;
    QString saveFileName(const QString& folder) override;
    int chooseLanguage() override;
    void configure() override;
    void showGrid(Grid grid, const QList<GridRow>& rows) override;
    void selectRow(int row) override { selected.push_back(row); }
    void busy(bool) override {}

    // What the program showed, in order, as "kind: text".
    QStringList transcript() const;

    std::function<bool(const QString&)> onAsk = [](const QString&) { return true; };
    std::function<void(const QString&)> onError;  // while the error box is open
    QString fileToOpen;
    QString fileToSave;
    QString dialogFolder;
    int language = 2;
    std::function<void()> onConfigure;
    int languageAsked = 0;
    int configured = 0;
    std::vector<Said> said;
    Grid grid = Grid::None;
    QList<GridRow> gridRows;
    std::vector<int> selected;
};

// Reply time-out the tests use: short, yet far above the simulator's answer time.
constexpr int TestTimeOut = 300;

struct ReaderBench {
    ReaderBench();

    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList fileLines(const QString& file) const;  // lines of a CR LF file; fails on bare LF
    QByteArray fileBytes(const QString& file) const;
    QStringList readingsFiles() const;  // files in the download folder

    QTemporaryDir dir;
    SimReader reader;
    Comunicacions link;
    TdmLocal dm;
    ScriptedUi ui;
    Operacions ops;
};

std::vector<std::string> makeReadings(int count);
