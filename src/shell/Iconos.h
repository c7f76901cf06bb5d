#pragma once
// The program's pictures, drawn in code: tool-bar buttons, menu marks, the main window's
// background sheep with its tail frames, the eye, the laugh and the seasonal hat.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace shell {

// The picture of that name ("C", "Buscar32", "S-16", "Velmorfondo98", "Rabo3", "Gorro"...);
// a name without a drawing gives a lettered button so that nothing is ever blank.
QPixmap velmorPixmap(const QString& name);
QIcon velmorIcon(const QString& name);

} // namespace shell
