// The treatment texts of DATOS\TABLAS.TXT.

#include "workdir_fixture.h"

#include "kit/ScriptedMessagesGTest.h"
#include "shell/TablasTxt.h"

#include <QDir>

class TablasTxtTest : public WorkDirTest {};

TEST_F(TablasTxtTest, TreatmentTextsInFileOrderWithoutLeavingsOnRequest)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir("DATOS"));
    // OEM text (0xA5 is "Ñ"); lines of other tables and malformed lines are skipped.
    writeFile("DATOS/TABLAS.TXT", "[T500|01|VACUNA]\r\n"
                                  "[T100|01|OTRA TABLA]\r\n"
                                  "[T500|02|MUERTE]\r\n"
                                  "[T500|03|BAJA]\r\n"
                                  "[T500|04|ESPA\xA5OLA|X]\r\n"
                                  "[T500]\r\n"
                                  "[T500|05|DESAPARECIDA]");
    kit::ScriptedMessages msgs;
    EXPECT_EQ(CARGATABLAS(), (QStringList{"VACUNA", "MUERTE", "BAJA", "ESPAÑOLA", "DESAPARECIDA"}));
    EXPECT_EQ(CARGATABLAS("L"), (QStringList{"VACUNA", "ESPAÑOLA"}));
}

TEST_F(TablasTxtTest, AMissingFileGivesNoTextsAndNoMessage)
{
    kit::ScriptedMessages msgs; // any box fails the test
    EXPECT_TRUE(CARGATABLAS().isEmpty());
}
