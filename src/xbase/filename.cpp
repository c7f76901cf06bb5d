/*
 * Makes Windows-style paths usable here. Backslashes become slashes first. Then resolvePath walks
 * the path one component at a time: it keeps a component's exact spelling when that exists, and
 * otherwise scans the folder for a case-insensitive match. Once a component cannot be found, every
 * later one is kept as given, so a file about to be created takes the caller's spelling. baseName
 * and replaceExtension work by plain string search and never touch the disk.
 */
#include "xbase/filename.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

namespace xbase {

namespace {

// ASCII only: bytes outside A–Z, accented letters among them, compare as they are.
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of `dir` that matches `name` ignoring case, or "" when none does.
std::string findInFolder(const std::string& dir, std::string_view name)
{
    // An empty folder means the current one, which is the case for the first component of a
    // relative path.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::string best;
    while (dirent* e = ::readdir(d)) {
        std::string_view entry(e->d_name);
        // Several spellings can coexist on Linux: take the smallest so the choice is stable.
        if (equalsNoCase(entry, name) && (best.empty() || entry < best)) best.assign(entry);
    }
    ::closedir(d);
    return best;
}

} // namespace

std::string normalizeSeparators(std::string_view path)
{
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::string resolvePath(std::string_view given)
{
    std::string path = normalizeSeparators(given);
    // The common case: a path that exists as spelt costs one stat and no folder scan.
    if (path.empty() || exists(path)) return path;

    std::string out;
    size_t pos = 0;
    if (path[0] == '/') {
        out = "/";
        pos = 1;
    }
    bool found = true; // every component so far exists
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        std::string_view comp(path.data() + pos, slash - pos);
        pos = slash + 1;
        // Empty components, from a doubled or trailing '/', add nothing, so "a//b" comes out as
        // "a/b".
        if (comp.empty()) continue;
        // '.' and '..' are kept as written and never looked up.
        std::string next = comp == "." || comp == ".." ? std::string(comp) : std::string();
        // Lookups stop at the first missing component, since nothing beneath a missing folder can
        // be found.
        if (found && next.empty()) {
            std::string exact = out + std::string(comp);
            if (exists(exact)) {
                next.assign(comp);
            } else {
                // Here out is empty or ends in '/', so it names the folder that holds this
                // component.
                next = findInFolder(out, comp);
                if (next.empty()) {
                    found = false;
                    next.assign(comp);
                }
            }
        } else if (next.empty()) {
            next.assign(comp);
        }
        out += next;
        if (slash < path.size()) out += '/';
    }
    return out;
}

bool pathExists(std::string_view path) { return exists(resolvePath(path)); }

std::string_view baseName(std::string_view path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string replaceExtension(std::string_view path, std::string_view ext)
{
    std::string_view base = baseName(path);
    size_t dot = base.rfind('.');
    // A dot at position 0 is a hidden name, not an extension. For "dir/a.b" with ".c", keep is 7 -
    // 3 + 1 = 5, which gives "dir/a.c".
    size_t keep = dot == std::string_view::npos || dot == 0 ? path.size()
                                                            : path.size() - base.size() + dot;
    std::string out(path.substr(0, keep));
    out += ext;
    return out;
}

} // namespace xbase
