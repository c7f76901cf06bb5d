/*
 * Keeps the process's open work areas in a map keyed by upper-cased alias, plus a pointer to the
 * selected one. Adding closes any area already under that alias; closing takes the entry out of
 * the map before calling the area's close(), so a throwing close still leaves it gone.
 */
#include "xbase/workspace.h"
#include "xbase/firstfailure.h"

#include <cctype>
#include <exception>

namespace xbase {

static std::string key(std::string_view alias)
{
    std::string k(alias);
    // The cast to unsigned char keeps toupper defined for bytes above 127.
    for (char& c : k) c = char(std::toupper(static_cast<unsigned char>(c)));
    return k;
}

Workspace& Workspace::instance()
{
    static Workspace workspace;
    return workspace;
}

Workspace::~Workspace()
{
    try {
        closeAll();
    } catch (...) {
    }
}

WorkArea* Workspace::find(std::string_view alias) const
{
    auto it = areas_.find(key(alias));
    return it == areas_.end() ? nullptr : it->second.get();
}

WorkArea* Workspace::select(std::string_view alias)
{
    if (WorkArea* area = find(alias)) selected_ = area;
    else return nullptr;
    return selected_;
}

WorkArea& Workspace::add(std::unique_ptr<WorkArea> area)
{
    std::string k = key(area->alias());
    // Clears selected_ when it pointed at the replaced area, before the new one is selected.
    close(k);
    WorkArea& ref = *area;
    areas_[k] = std::move(area);
    selected_ = &ref;
    return ref;
}

void Workspace::close(std::string_view alias)
{
    auto it = areas_.find(key(alias));
    if (it == areas_.end()) return;
    if (selected_ == it->second.get()) selected_ = nullptr;
    // Moved out and erased first: the area is destroyed even when close() throws.
    std::unique_ptr<WorkArea> area = std::move(it->second);
    areas_.erase(it);
    area->close();
}

void Workspace::closeAll()
{
    selected_ = nullptr;
    FirstFailure failure;
    for (auto& entry : areas_) failure.run([&entry] { entry.second->close(); });
    areas_.clear();
    failure.rethrow();
}

} // namespace xbase
