/*
 * Widens a grid column to fit its heading, measured in the header's font: bold when the header
 * highlights sections.
 */
#include "kit/GridHeading.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>

namespace kit {

int headingFitWidth(const QHeaderView* header, const QString& heading, int width)
{
    QFont font = header->font();
    font.setBold(font.bold() || header->highlightSections());
    // Both sides' style margin plus four pixels of slack.
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    return std::max(width, QFontMetrics(font).horizontalAdvance(heading) + margin);
}

} // namespace kit
