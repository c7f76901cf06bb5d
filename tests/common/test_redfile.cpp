// Opening a table another user holds: the retry question names the file and the kind of use.

#include "common/RedFile.h"

#include "../shell/workdir_fixture.h"
#include "kit/ScriptedMessagesGTest.h"
#include "xbase/workarea.h"
#include "xbase/workspace.h"

namespace {

class RedFileTest : public WorkDirTest {
protected:
    void TearDown() override
    {
        xbase::Workspace::instance().closeAll();
        WorkDirTest::TearDown();
    }
};

TEST_F(RedFileTest, ATableInUseAsksToRetryAndCancelGivesUp)
{
    xbase::WorkArea::create(path("Cubricio.dat").toStdString(), {{"PADRE", 'C', 10, 0}});
    const struct {
        bool exclusive;   // what REDUSE asks for
        QString message;  // while another user holds it the other way
    } cases[] = {
        {true, "Se necesita un uso en exclusiva del fichero CUBRICIO.DAT\ny está siendo utilizado por algún otro "
               "usuario."},
        {false, "El fichero Cubricio.dat está siendo utilizado\nen modo exlusivo por algún otro usuario."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exclusive);
        auto other = xbase::WorkArea::open(path("Cubricio.dat").toStdString(), {c.exclusive, false, "OTRO"});
        {
            kit::ScriptedMessages msgs;
            msgs.expect("MSGREINTENTARCANCELAR", c.message).answer(false);
            EXPECT_FALSE(REDUSE("Cubricio.dat", "CUB", c.exclusive));
            EXPECT_EQ(xbase::Workspace::instance().find("CUB"), nullptr);
        }
        // Once the other user lets go it opens at once, selected under its alias.
        other.reset();
        kit::ScriptedMessages msgs;
        EXPECT_TRUE(REDUSE("Cubricio.dat", "cub", c.exclusive));
        ASSERT_NE(xbase::Workspace::instance().selected(), nullptr);
        EXPECT_EQ(xbase::Workspace::instance().selected()->alias(), "CUB");
        EXPECT_EQ(xbase::Workspace::instance().selected()->shared(), !c.exclusive);
        EXPECT_TRUE(msgs.records().empty());
        xbase::Workspace::instance().close("CUB");
    }
}

} // namespace
