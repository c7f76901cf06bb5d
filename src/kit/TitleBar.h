#pragma once
// Room for a window's title in its title bar. Every form is made wide enough for its title when
// it is shown and whenever its title changes on screen (TForm does it).

class QWidget;

namespace kit {

// Room a title bar takes beside its title: the window's icon (16 px), three buttons of 28 px
// (minimise, maximise, close) and 10 px at each end.
inline constexpr int kTitleBarRoom = 120;

// The width a window needs to show its title whole in the title bar: the title in bold, in the
// wider of the window's own font and the desktop's title font, plus kTitleBarRoom; 0 without a
// title.
int titleWidth(const QWidget& window);

// Makes a window at least as wide as its title needs, now and as its smallest width (a
// fixed-size window stays fixed, at the new width); the content of a window laid out by hand
// (no layout) moves to the middle of the wider window. From then on it does the same whenever
// the title changes while the window is on screen. Nothing for a widget that is no window.
void fitTitle(QWidget& window);

} // namespace kit
