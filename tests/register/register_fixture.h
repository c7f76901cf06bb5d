#pragma once
// A farm's register tables made through the catalog (file names, tags and structures) in a
// fresh working folder, filled with a few records each, and opened on a form under their
// member names as a screen opens them.

#include "common/Helpers.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/Form.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "xbase/workarea.h"

#include "../shell/catalog_tables.h"
#include "../common/append_record.h"
#include "../shell/workdir_fixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace register_test {

// field -> value: dates as "dd/mm/yy", numbers as C++ reads them, text as the screen shows it.
using Row = std::map<std::string, std::string>;

inline std::vector<CampoDef> structureOf(const std::string& key)
{
    std::vector<CampoDef> s = ESTRUCTURAASOCIACION(key);
    return s.empty() ? ESTRUCTURA(key) : s;
}

// Creates the catalog table of the key with its index, with the fields of its structure less
// `without` (an older edition of the table) plus `extra`.
inline void makeTable(const std::string& key, const std::vector<CampoDef>& extra = {},
                      const std::vector<std::string>& without = {})
{
    std::vector<CampoDef> fields;
    for (const CampoDef& c : structureOf(key)) {
        bool dropped = false;
        for (const std::string& w : without) dropped |= shell::upperAscii(w) == shell::upperAscii(c.name);
        if (!dropped) fields.push_back(c);
    }
    fields.insert(fields.end(), extra.begin(), extra.end());
    makeCatalogTable(key.c_str(), fields);
}

// Appends one record through the table's index.
inline void addRecord(const std::string& key, const Row& row)
{
    const TFileDat fd = FILEDAT(key);
    appendRecord(fd.cFileDat, fd.cFileInd, row);
}

inline void addRecords(const std::string& key, const std::vector<Row>& rows)
{
    for (const Row& r : rows) addRecord(key, r);
}

class RegisterTest : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));
    }
    void TearDown() override
    {
        form_.reset();
        WorkDirTest::TearDown();
    }

    // Opens the catalog table on the test's form as the screen member of that name.
    kit::TDbfDataSet* open(const char* member, const std::string& key)
    {
        if (!form_) {
            form_ = std::make_unique<kit::TForm>();
            source_ = new kit::TCdxDataSource(form_.get());
        }
        const TFileDat fd = FILEDAT(key);
        return source_->openTable(QLatin1String(member), QString::fromStdString(fd.cFileDat),
                                  QString::fromStdString(fd.cFileInd), true);
    }

    std::unique_ptr<kit::TForm> form_;
    kit::TCdxDataSource* source_ = nullptr;
};

} // namespace register_test
