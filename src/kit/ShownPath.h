#pragma once
// A file as a message names it.

#include <QString>

namespace kit {

// Its path on this system (see localPath), relative to the working folder when it lies inside
// it ("Velmor.cni", "DATOS/EQUIVALE.TXT"), whole when outside.
QString shownPath(const QString& windowsPath);

} // namespace kit
