#include "common/TextoCampo.h"

#include "common/Helpers.h"

QString TEXTOCAMPO(std::string_view stored)
{
    while (!stored.empty() && stored.front() == ' ') stored.remove_prefix(1);
    while (!stored.empty() && stored.back() == ' ') stored.remove_suffix(1);
    QString t = SETTEXTO(stored);
    // Other blanks (a tab, a hard space) are rare: trimmed only when there are some at its ends.
    if (!t.isEmpty() && (t.front().isSpace() || t.back().isSpace())) t = std::move(t).trimmed();
    return t;
}
