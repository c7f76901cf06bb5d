#pragma once
// The hand-over to the reader-loading tool of the configured reader model.

#include <QString>

// Mode "C" after an equivalence file was written (load), "D" before the readers' files are
// imported (download). Always true.
bool LLAMADAMT(const QString& modo, const QString& espera = QString());

namespace reader {
// The tool of the model in the data folder: an executable file of that base name; a Windows
// program (".exe", ".bat") cannot run here and counts as missing. Empty when none.
QString readerTool(const QString& moviDef);
}
