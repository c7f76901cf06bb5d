// A whole table read in runs of records: every record that is not deleted, once, in record
// order and with its own contents, across the ends of the runs.
#include "common/LeeTabla.h"
#include "xbase/workarea.h"

#include "../shell/workdir_fixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

class LeeTabla : public WorkDirTest {};

TEST_F(LeeTabla, EveryRecordNotDeletedOnceInOrder)
{
    struct Case {
        const char* nombre;
        uint32_t registros;
        std::set<uint32_t> borrados;
    } cases[] = {
        {"empty table", 0, {}},
        {"one record, deleted", 1, {1}},
        {"a short table", 3, {2}},
        // Past the end of the first run of records, deleted on either side of it and last.
        {"several runs", 9000, {1, 4096, 4097, 8192, 8193, 9000}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        const std::string fichero = "tabla" + std::to_string(++n) + ".dat";
        xbase::WorkArea::create(fichero, {{"NUMERO", 'N', 6, 0}});
        {
            auto area = xbase::WorkArea::open(fichero, {false, false, ""});
            for (uint32_t r = 1; r <= c.registros; ++r) {
                ASSERT_TRUE(area->append());
                area->putNumber("NUMERO", r);
                area->commit();
                if (c.borrados.contains(r)) area->deleteRecord();
            }
            area->commit();
            area->close();
        }
        // Read as the reports read: shared.
        auto area = xbase::WorkArea::open(fichero, {true, true, ""});
        std::vector<uint32_t> vistos, numeros, esperados;
        LEETABLA(area->table(), [&](const char* registro, uint32_t recno) {
            vistos.push_back(recno);
            numeros.push_back(uint32_t(area->table().getNumber(registro, 0)));
        });
        for (uint32_t r = 1; r <= c.registros; ++r)
            if (!c.borrados.contains(r)) esperados.push_back(r);
        EXPECT_EQ(vistos, esperados);
        EXPECT_EQ(numeros, esperados);
    }
}

} // namespace
