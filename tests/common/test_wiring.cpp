// What a program that links the common library finds wired once it has started
// (common::installWiring).

#include "common/Wiring.h"

#include "../shell/workdir_fixture.h"
#include "kit/MessageService.h"
#include "kit/ScriptedMessagesGTest.h"
#include "xbase/error.h"

namespace {

class CommonWiringTest : public WorkDirTest {};

// A table that fails in a finishing step (a close in a destructor) is told as any table error: by
// its name in the working folder, not by a path of this machine.
TEST_F(CommonWiringTest, AFinishingStepsTableFailureIsToldAsAnyTableError)
{
    common::installWiring();
    const std::string genealo = path("Genealo.dat").toStdString();
    kit::ScriptedMessages msgs;
    msgs.expectError("El fichero Genealo.dat está en uso por otro usuario");
    EXPECT_FALSE(kit::finishTelling(
        [&] { throw xbase::FileInUse("El fichero " + genealo + " está en uso por otro usuario", genealo); }));
    msgs.verify();
}

} // namespace
