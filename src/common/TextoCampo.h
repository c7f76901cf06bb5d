#pragma once
// A text field as stored (OEM 850, padded with blanks) for the screen, without its blanks at
// either end. Lists that print every lamb ask for several fields a row, so only what lies
// between the blanks is converted.

#include <QString>

#include <string_view>

QString TEXTOCAMPO(std::string_view stored);
