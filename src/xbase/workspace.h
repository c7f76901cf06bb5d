#pragma once
// The work areas open in the process by alias, and the selected one. Maintenance
// processes and imports use it to find a table that an earlier step opened.

#include "xbase/workarea.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace xbase {

class Workspace {
public:
    static Workspace& instance();
    // At the end of the program, where nobody is left to be told; the program closes its areas
    // itself where a failure can be.
    ~Workspace();

    // The area of that alias (case-insensitive), or nullptr.
    WorkArea* find(std::string_view alias) const;
    // Selects and returns the area of that alias, or nullptr when none is open.
    WorkArea* select(std::string_view alias);
    WorkArea* selected() const { return selected_; }
    // Takes the area under its alias and selects it; an area of the same alias is closed first.
    WorkArea& add(std::unique_ptr<WorkArea> area);
    // Through the areas' close(): the first failed write escapes once every area is gone.
    void close(std::string_view alias);
    void closeAll();

private:
    std::map<std::string, std::unique_ptr<WorkArea>> areas_;
    WorkArea* selected_ = nullptr;
};

} // namespace xbase
