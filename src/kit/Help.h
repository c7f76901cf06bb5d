#pragma once
// The program's help: F1 on any form opens the help file at the form's topic (its "helpTopic"
// property). The file is bound by the main window; without it F1 does nothing.

#include <QString>

#include <functional>

namespace kit {

void setHelpFile(const QString& path);
QString helpFile();

// Shows the help file; the default opens it with the desktop's program for its type, which
// cannot jump to a topic. False when no help file is bound or it does not exist.
bool showHelp(const QString& topic);

// Replaces how the file is opened (tests); an empty function puts the default back.
using HelpOpener = std::function<bool(const QString& file, const QString& topic)>;
void setHelpOpener(HelpOpener opener);

} // namespace kit
