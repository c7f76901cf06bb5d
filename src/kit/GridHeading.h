#pragma once
// Grid column widths were chosen for narrower fonts than some desktops use: a heading always
// shows whole, whatever the width a screen asked for.

class QHeaderView;
class QString;

namespace kit {

// `width`, or the width `heading` needs in `header` when that is more. A header that highlights
// the sections of the selection shows them bold, so there the heading is measured bold.
int headingFitWidth(const QHeaderView* header, const QString& heading, int width);

} // namespace kit
