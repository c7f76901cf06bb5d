#pragma once
// The main window's menu bar, tool bar and equivalence pop-up as tables of entries: caption
// path, launcher name, argument and mark. The window is built from these tables and the
// operating mode prunes and marks the result (UPDATEMENUS).

#include <QString>

#include <functional>
#include <vector>

class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace shell {

class FrmMain;

// Which launcher an entry runs when it has two.
enum class LauncherChoice {
    Fixed,      // always `launcher`
    Server,     // `alternative` in the server modes
    MeatFlock,  // `alternative` for a meat flock
};

struct MenuEntry {
    MenuEntry(QString path_, QString launcher_, QString argument_ = {}, int picture_ = 0, QString alternative_ = {},
              LauncherChoice choice_ = LauncherChoice::Fixed)
        : path(std::move(path_)), launcher(std::move(launcher_)), argument(std::move(argument_)), picture(picture_),
          alternative(std::move(alternative_)), choice(choice_)
    {
    }
    // Captions from the menu title down, with their "&", separated by " > ". A last caption
    // "-" is a separator.
    QString path;
    QString launcher;            // registered name, or a main-window method (see FrmMain)
    QString argument;            // given to the launcher
    int picture = 0;             // 1: function of the association's modes
    QString alternative;
    LauncherChoice choice = LauncherChoice::Fixed;
};

struct ToolEntry {
    ToolEntry(QString toolTip_, QString picture_ = {}, QString launcher_ = {}, QString member_ = {},
              QString argument_ = {})
        : toolTip(std::move(toolTip_)), picture(std::move(picture_)), launcher(std::move(launcher_)),
          member(std::move(member_)), argument(std::move(argument_))
    {
    }
    QString toolTip;             // "-" is a separator
    QString picture;
    QString launcher;
    QString member;              // object name of the button, when the window refers to it
    QString argument;
};

const std::vector<MenuEntry>& menuTable();
const std::vector<ToolEntry>& toolTable();
// The pop-up of the tool-bar button "Exportar Movitag".
const std::vector<MenuEntry>& equivalenceTable();
// The developer pop-up: caption and MnuDesarrollo number.
struct DevEntry {
    QString caption;
    int number;
};
const std::vector<DevEntry>& developerTable();

// The launcher an entry runs now (mode and flock type decide between two).
QString entryLauncher(const MenuEntry& entry);

// Builds the menus of the table into the bar: menus and submenus in the order they first
// appear. Each entry's action carries its table row (property "entry", the row's index) and
// its status hint; `trigger` runs when the entry is chosen.
using EntryTrigger = std::function<void(const MenuEntry& entry)>;
void buildMenuBar(QMenuBar* bar, const std::vector<MenuEntry>& table, const EntryTrigger& trigger);
void buildMenu(QMenu* menu, const std::vector<MenuEntry>& table, const EntryTrigger& trigger);

// The operating mode's menu: mode slots, pruning, marks, mode title (once, at start-up).
void UPDATEMENUS(FrmMain* main);

} // namespace shell
