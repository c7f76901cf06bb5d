/*
 * The scripted operator dialogs and the reader bench that the download tests run on. ScriptedUi
 * answers from fields the test sets beforehand and logs or counts each call it gets. ReaderBench
 * points the link at the simulated reader's port and gives the data module user U01 and a download
 * folder inside its temporary directory. Its file helpers let a test read back what a download
 * wrote.
 */
#include "support_reader.h"

#include <QDir>
#include <QFile>

bool ScriptedUi::ask(const QString& text)
{
    said.push_back({"ask", text});
    // The question is logged before onAsk runs, so a transcript taken inside onAsk already ends
    // with it.
    return onAsk(text);
}

QString ScriptedUi::openFileName(const QString& folder)
{
    dialogFolder = folder;
    return fileToOpen;
}

QString ScriptedUi::saveFileName(const QString& folder)
{
    dialogFolder = folder;
    return fileToSave;
}

int ScriptedUi::chooseLanguage()
{
    ++languageAsked;
    return language;
}

void ScriptedUi::configure()
{
    ++configured;
    if (onConfigure)
        onConfigure();
}

void ScriptedUi::showGrid(Grid g, const QList<GridRow>& rows)
{
    grid = g;
    gridRows = rows;
}

QStringList ScriptedUi::transcript() const
{
    QStringList out;
    for (const Said& s : said)
        out << s.kind + ": " + s.text;
    return out;
}

ReaderBench::ReaderBench()
    : ops(link, dm, ui)
{
    link.setPortName(QString::fromStdString(reader.portName()));
    link.setTimeOut(TestTimeOut);
    dm.settings.language = LanguageSpanish;
    dm.settings.userCode = "U01";
    dm.settings.download = dir.filePath("descargas") + "/";
    ops.setRowPause(5);
}

QByteArray ReaderBench::fileBytes(const QString& file) const
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QStringList ReaderBench::fileLines(const QString& file) const
{
    const QByteArray bytes = fileBytes(file);
    if (bytes.isEmpty())
        return {};
    // A file ending in CR LF leaves an empty last piece, which is dropped; otherwise a marker line
    // is added, so a missing final CR LF fails the comparison.
    QStringList lines = QString::fromLatin1(bytes).split("\r\n");
    if (lines.last().isEmpty())
        lines.removeLast();
    else
        lines << "<missing CR LF>";
    // A CR or LF left inside a piece is a line end without its full pair, and the whole result is
    // replaced by one marker line.
    for (const QString& l : lines)
        if (l.contains('\n') || l.contains('\r'))
            return {"<stray line end>"};
    return lines;
}

QStringList ReaderBench::readingsFiles() const
{
    QDir folder(dm.settings.download);
    QStringList out;
    for (const QString& name : folder.entryList({"*.txt"}, QDir::Files, QDir::Name))
        out << folder.filePath(name);
    return out;
}

std::vector<std::string> makeReadings(int count)
{
    std::vector<std::string> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const char kinds[] = {'P', 'C', 'T', 'L'};
        char line[96];
        // For example, i = 5 gives "[C|982000100000005|20240312|0005|5]".
        std::snprintf(line, sizeof line, "[%c|9820001%08d|20240312|%04d|%d]", kinds[i % 4], i, i % 2400, i % 7);
        out.emplace_back(line);
    }
    return out;
}
