#pragma once
// Qt's own texts (the standard file and folder dialogs, the standard buttons) in Spanish, from
// the translations the system's Qt ships.

#include <QString>

class QCoreApplication;

namespace kit {

// Installs Qt's Spanish catalogue on the application; false (and nothing installed) when the
// catalogue is not there: the program then runs with Qt's English texts.
bool installQtSpanish(QCoreApplication& app, const QString& folder = QString());

} // namespace kit
