#pragma once
// A working folder put back to a prepared copy, for tests that run the same job on the same
// files many times over.

#include <filesystem>
#include <vector>

namespace velmortest {

// Leaves in `to` a copy of what `from` holds, and nothing else. The folder itself is kept: on
// a journalled file system removing a folder waits for the journal (milliseconds), while
// removing and copying a few small files does not.
inline void refillFolder(const std::filesystem::path& to, const std::filesystem::path& from)
{
    namespace fs = std::filesystem;
    if (fs::exists(to)) {
        std::vector<fs::path> entries;
        for (const fs::directory_entry& entry : fs::directory_iterator(to)) entries.push_back(entry.path());
        for (const fs::path& entry : entries) fs::remove_all(entry);
    } else {
        fs::create_directory(to);
    }
    fs::copy(from, to, fs::copy_options::recursive);
}

} // namespace velmortest
