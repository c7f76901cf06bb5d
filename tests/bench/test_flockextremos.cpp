// flockgen's extreme values: every field of every table of a farm folder and of a server
// folder holds each of them, and the tables still open with sound indexes.

#include "../../bench/flockfolder.h"

#include "xbase/dbf.h"
#include "xbase/workarea.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

const bench::FolderSpec kExtremosSpec{2, 10, 2, 2026, 4242};

bool extremosTableFile(const fs::path& p)
{
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".dat" || ext == ".dbf";
}

// What a field must hold somewhere in its table, by its type and width.
std::vector<std::pair<std::string, std::function<bool(std::string_view)>>> extremosWanted(const xbase::FieldDef& f)
{
    // The part is kept by the check: a date of NULs is a string that would not outlive this call.
    auto has = [](std::string part) { return [part = std::move(part)](std::string_view v) { return v.find(part) != v.npos; }; };
    const size_t w = size_t(f.width);
    switch (f.type) {
    case 'D':
        return {{"1900", has("19000101")}, {"2099", has("20991231")}, {"blank", has("        ")},
                {"NUL", has(std::string(8, '\0'))}};
    case 'N':
        if (w < 2) return {{"widest", has("9")}};  // no room for a sign
        return {{"widest", [w](std::string_view v) { return v.size() == w && v.find_first_not_of("9.") == v.npos; }},
                {"negative", has("-")}};
    case 'C':
        if (w < 3) return {{"bracket", [](std::string_view v) { return v.find_first_of("[]|") != v.npos; }}};
        return {{"]]>", has("]]>")}, {"bar", has(w < 5 ? "]" : "|")}, {"control byte", has("\x01")},
                {"NUL padding", [](std::string_view v) { return v.back() == '\0' && v.front() != '\0'; }}};
    default:
        return {};
    }
}

TEST(FlockExtremos, EveryFieldOfEveryTableHoldsTheExtremesAndIndexesStaySound)
{
    QTemporaryDir dir;
    const std::string farm = dir.filePath(QStringLiteral("farm")).toStdString();
    const std::string server = dir.filePath(QStringLiteral("server")).toStdString();
    bench::layOutFarmFolder(farm, 1, kExtremosSpec);
    bench::spreadExtremeValues(farm);
    bench::layOutServerFolder(server, kExtremosSpec);
    bench::spreadExtremeValues(server);
    int tables = 0;
    for (const std::string& folder : {farm, server}) {
        for (const auto& e : fs::directory_iterator(folder)) {
            if (!extremosTableFile(e.path())) continue;
            ++tables;
            const std::string file = e.path().filename().string();
            auto t = xbase::DbfTable::open(e.path().string(), {true, true});
            const uint32_t count = t->recordCount();
            std::string rec(t->recordLength(), ' ');
            for (size_t f = 0; f < t->fields().size(); ++f) {
                for (const auto& [what, holds] : extremosWanted(t->fields()[f])) {
                    bool found = false;
                    for (uint32_t r = 1; r <= count && !found; ++r)
                        found = t->readRecord(r, rec.data()) && holds(t->rawField(rec.data(), int(f)));
                    EXPECT_TRUE(found) << folder << "/" << file << " " << t->fields()[f].name << ": no " << what;
                }
            }
        }
        // The index files agree with their tables, the server's copies of the registers included.
        for (const auto& [table, index] : std::vector<std::pair<const char*, const char*>>{
                 {"Nacimien.dat", "Nacimien.ind"}, {"Genealo.dat", "Genealo.ind"}, {"Genealo.dbf", "Genealo.ind"},
                 {"RControl.dbf", "RControl.ind"}, {"Bolos.dat", "Bolos.ind"}, {"Tratamie.dat", "Tratamie.ind"}}) {
            if (!fs::exists(folder + "/" + table)) continue;
            SCOPED_TRACE(folder + "/" + table);
            auto area = xbase::WorkArea::open(folder + "/" + table, {true, true, ""});
            area->openIndex(folder + "/" + index);
            EXPECT_EQ(area->verifyIndexes(), std::vector<std::string>{});
        }
    }
    EXPECT_GT(tables, 40);
}

} // namespace
