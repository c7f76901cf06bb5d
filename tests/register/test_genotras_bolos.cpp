// The second bolus of a non-registered ewe and the special transponders, reached from the
// register screen's menu; the tables written are read back by an independent DBF reader.

#include "genotras_fixture.h"
#include "../xbase/failing_write.h"

#include "common/Codigos.h"
#include "common/Pickers.h"
#include "kit/DbfDataSet.h"
#include "kit/ScriptedMessagesGTest.h"
#include "kit/Settings.h"
#include "register/FrmGenOtrasReidentificar.h"
#include "register/FrmGenOtrasReidentificarEdit.h"
#include "register/FrmGenOtros2Bolo.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

namespace {

class GenOtrasBolosTest : public GenOtrasTest {
protected:
    void SetUp() override
    {
        GenOtrasTest::SetUp();
        SAVECNFPRG(QStringLiteral("CodBolo"), QStringLiteral("981000"));
        // The table with the withdrawal mark.
        std::vector<CampoDef> fields = ESTRUCTURA("OTRASBOLOS");
        fields.push_back({"BAJA", 'D', 8, 0});
        makeCatalogTable("OTRASBOLOS", fields);
        ewes({{{"IDENTIFIC", "ABAB000001"}, {"SEXO", "H"}, {"BOLO", "0724080000000001"}},
              {{"IDENTIFIC", "ABAB000002"}, {"SEXO", "H"}, {"BOLO", "0724080000000002"}, {"BOLO2", "9810000000000902"}}});
    }
    static void rows(const char* file, const char* index, const std::vector<std::map<std::string, std::string>>& rows)
    {
        auto area = xbase::WorkArea::open(file, {true, false, ""});
        area->openIndex(index);
        for (const auto& r : rows) appendRow(*area, r);
        area->unlockAll();
    }
    // The records of a table as an independent reader sees them, one "f|f|..." line each.
    static QStringList dbfread(const QString& file)
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(VELMOR_SOURCE_DIR "/tests/xbase/dbfread_dump.py"), kit::localPath(file)});
        EXPECT_TRUE(p.waitForFinished(60000));
        QStringList out;
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
            if (!l.isEmpty() && !l.startsWith(QStringLiteral("FIELDS ")) && !l.startsWith(QStringLiteral("COUNT ")) &&
                !l.startsWith(u'*'))
                out << l;
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return out;
    }
    TFrmGenOtras* open(const char* code)
    {
        MNUGENOTRAS(nullptr, QLatin1String(code));
        return screen();
    }
};

TEST_F(GenOtrasBolosTest, SecondBolusFromTheMenu)
{
    kit::ScriptedMessages msgs;
    TFrmGenOtras* s = open("ABAB000001");
    ASSERT_NE(s, nullptr);
    const struct {
        const char* header;
        const char* number;
        const char* stored;
    } cases[] = {
        {"", "45", "9810000000000045"},
        {"072408", "123", "0724080000000123"},
        {"072408", "", ""},
    };
    for (const auto& c : cases) {
        msgs.expectDialog("TFrmGenOtros2Bolo").fill("oBoloIni", c.header).fill("oBoloFin", c.number).click("oAceptar");
        s->action("oMnu2Bolo")->trigger();
        msgs.verify();
        EXPECT_EQ(stored({"BOLO2"}), (QStringList{QStringLiteral("ABAB000001|") + c.stored, "ABAB000002|9810000000000902"}))
            << c.number;
        EXPECT_EQ(s->oBolo2->text(), SAYBOLO(QLatin1String(c.stored)));
    }
    // The dialog opens on the ewe's second bolus; Cancelar keeps it.
    s->MnuSiguiente();
    msgs.expectDialog("TFrmGenOtros2Bolo").handle([](QDialog& d) {
        auto& dlg = static_cast<TFrmGenOtros2Bolo&>(d);
        EXPECT_EQ(dlg.oBoloIni->text(), QStringLiteral("981000"));
        EXPECT_EQ(dlg.oBoloFin->text(), QStringLiteral("0000000902"));
        dlg.oBoloFin->setText(QStringLiteral("1"));
        dlg.oCancelar->click();
        return 0;
    });
    s->action("oMnu2Bolo")->trigger();
    msgs.verify();
    EXPECT_EQ(dbfread(QStringLiteral("otras.dat")),
              (QStringList{"'ABAB000001'|'H'|None|''|''|''|''|''|'0724080000000001'|''|None",
                           "'ABAB000002'|'H'|None|''|''|''|''|''|'0724080000000002'|'9810000000000902'|None"}));
}

// The second bolus given on a drive that fills at each write of the ewes' table (no tag holds
// it, so the index is not written, and the ewe's record is the one write): the failure is told
// once and the dialog stays for the user to cancel; the ewe keeps her second bolus, and the
// index still finds every ewe by each tag.
TEST_F(GenOtrasBolosTest, SecondBolusOnAFullDrive)
{
    const QString before = QStringLiteral("ABAB000002|9810000000000902"), written = QStringLiteral("ABAB000002|0724080000000077");
    atEveryWriteOf(
        "otras.dat",
        [&](bool full) {
            kit::ScriptedMessages msgs;
            TFrmGenOtras* s = open("ABAB000002");
            ASSERT_NE(s, nullptr);
            bool stayed = false;
            msgs.expectDialog("TFrmGenOtros2Bolo").fill("oBoloIni", "072408").fill("oBoloFin", "77").click("oAceptar").handle([&](QDialog& d) {
                stayed = d.isVisible();
                return stayed ? int(kit::IdCancel) : 0;
            });
            if (full) msgs.expectError(kNoSeGrabaOveja).containing();
            s->action("oMnu2Bolo")->trigger();
            msgs.verify();
            EXPECT_EQ(msgs.count("ERROR"), full ? 1 : 0);
            EXPECT_EQ(stayed, full);
            s->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        },
        [&](bool full) {
            const QStringList now = stored({"BOLO2"});
            ASSERT_EQ(now.size(), 2);
            EXPECT_EQ(now[0], QStringLiteral("ABAB000001|"));
            EXPECT_EQ(now[1], full ? before : written);
            auto area = xbase::WorkArea::open("otras.dat", {true, false, ""});
            area->openIndex("otras.ind");
            EXPECT_EQ(area->verifyIndexes(), std::vector<std::string>{});
            // The ewe as she was, for the next run.
            ASSERT_TRUE(area->goTo(2) && area->lockRecord());
            area->putString("BOLO2", "9810000000000902");
            area->commit();
            area->unlockAll();
        });
}

// Each refusal of the editor of a new transponder, and the one it takes: a bolus that is only
// a ewe's second bolus.
TEST_F(GenOtrasBolosTest, NewTransponderChecks)
{
    rows("OtrasBolos.dat", "OtrasBolos.ind", {{{"BOLO", "0724080000000001"}, {"CABECERA", "CAB0001"}}});
    rows("equivale.dat", "equivale.ind", {{{"BOLO", "0724080000000001"}, {"CABECERA", "CAB0001"}}});
    kit::ScriptedMessages msgs;
    TFrmGenOtras* s = open("ABAB000001");
    ASSERT_NE(s, nullptr);
    msgs.expectDialog("TFrmGenOtrasReidentificar").handle([&](QDialog& d) {
        auto& list = static_cast<TFrmGenOtrasReidentificar&>(d);
        EXPECT_EQ(list.oBolo->text(), QStringLiteral("CAB0001  072408  0000000001"));
        msgs.expectDialog("TFrmGenOtrasReidentificarEdit").handle([&](QDialog& e) {
            auto& ed = static_cast<TFrmGenOtrasReidentificarEdit&>(e);
            EXPECT_EQ(ed.windowTitle(), QStringLiteral("Alta transponder especiales"));
            const struct {
                const char* cabecera;
                const char* raiz;
                const char* numero;
                const char* error;
            } cases[] = {
                {"CAB01", "072408", "1", "Longitud de cabecera incorrecta"},
                {"CAB0001", "072408", "0000000001", "El bolo ya figura dado de alta"},
                {"CAB0002", "072408", "0000000001", "El bolo ya figura dado de alta con cabecera CAB0001"},
                {"CAB0003", "072408", "5", "El bolo indicado no figura en ovejas de cruce"},
            };
            for (const auto& c : cases) {
                ed.oBolo2->setText(QLatin1String(c.cabecera));
                ed.oBolo0->setText(QLatin1String(c.raiz));
                ed.oBolo1->setText(QLatin1String(c.numero));
                msgs.expectError(QString::fromUtf8(c.error));
                ed.oAceptar->click();
                msgs.verify();
                EXPECT_TRUE(ed.isVisible()) << c.error;
            }
            // The parts padded with zeros on the way out.
            ed.oBolo0->setText(QStringLiteral("981"));
            EXPECT_TRUE(ed.Bolo0Exit());
            EXPECT_EQ(ed.oBolo0->text(), QStringLiteral("000981"));
            ed.oBolo0->setText(QStringLiteral("981000"));
            ed.oBolo1->setText(QStringLiteral("902"));
            ed.oBolo2->setText(QStringLiteral("CAB0004"));
            EXPECT_TRUE(ed.Bolo1Exit());
            EXPECT_EQ(ed.oBolo1->text(), QStringLiteral("0000000902"));
            ed.oAceptar->click();
            return 0;
        });
        list.action("oMnuAlta")->trigger();
        msgs.verify();
        EXPECT_EQ(list.oBolo->text(), QStringLiteral("CAB0004  981000  0000000902"));
        return 2;
    });
    s->action("oMnuReidentificar")->trigger();
    msgs.verify();
    EXPECT_EQ(dbfread(QStringLiteral("OtrasBolos.dat")),
              (QStringList{"'0724080000000001'|'CAB0001'|None", "'9810000000000902'|'CAB0004'|None"}));
    EXPECT_EQ(dbfread(QStringLiteral("equivale.dat")),
              (QStringList{"'0724080000000001'|''|'CAB0001'", "'9810000000000902'|''|'CAB0004'"}));
}

// A withdrawn transponder of a bolus leaves room for another header; deleting it takes only
// its own record of the bolus-header table, and editing changes the active one's.
TEST_F(GenOtrasBolosTest, WithdrawnDuplicateDeletedAndTheActiveOneEdited)
{
    rows("OtrasBolos.dat", "OtrasBolos.ind",
         {{{"BOLO", "0724080000000002"}, {"CABECERA", "OLD0001"}, {"BAJA", "20240101"}}});
    // The bolus-header table knows the bolus under another header first (the association's).
    rows("equivale.dat", "equivale.ind",
         {{{"BOLO", "0724080000000002"}, {"CABECERA", "ASO0001"}}, {{"BOLO", "0724080000000002"}, {"CABECERA", "OLD0001"}}});
    kit::ScriptedMessages msgs;
    TFrmGenOtras* s = open("ABAB000002");
    ASSERT_NE(s, nullptr);
    msgs.expectDialog("TFrmGenOtrasReidentificar").handle([&](QDialog& d) {
        auto& list = static_cast<TFrmGenOtrasReidentificar&>(d);
        msgs.expectDialog("TFrmGenOtrasReidentificarEdit")
            .fill("oBolo2", "NEW0001")
            .fill("oBolo0", "072408")
            .fill("oBolo1", "2")
            .click("oAceptar");
        list.MnuAlta();
        msgs.verify();
        EXPECT_EQ(list.oBolo->text(), QStringLiteral("NEW0001  072408  0000000002"));
        // The withdrawn one, picked from the list, goes; the new one stays shown after it.
        msgs.expectDialog("TZtFrmArraySelect").handle([](QDialog& pick) {
            auto& a = static_cast<TZtFrmArraySelect&>(pick);
            EXPECT_EQ(a.oBrowse->rowCount(), 2);
            for (int r = 0; r < a.oBrowse->rowCount(); ++r)
                if (a.oBrowse->item(r, 0)->text() == u"OLD0001") a.nResultado = r + 1;
            return 1;
        });
        list.MnuOtra();
        msgs.verify();
        EXPECT_EQ(list.cabecera(), QStringLiteral("OLD0001"));
        msgs.expect("MSGBORRAR", QStringLiteral("¿Eliminar el transponder indicado?")).answer(true);
        list.MnuEliminar();
        msgs.verify();
        EXPECT_EQ(list.cabecera(), QStringLiteral("NEW0001"));
        // Editing changes the header only, here and in the bolus-header table.
        msgs.expectDialog("TFrmGenOtrasReidentificarEdit").handle([](QDialog& e) {
            auto& ed = static_cast<TFrmGenOtrasReidentificarEdit&>(e);
            EXPECT_EQ(ed.windowTitle(), QStringLiteral("Edición transponder especiales"));
            EXPECT_FALSE(ed.oBolo1->isEnabled());
            ed.oBolo2->setText(QStringLiteral("NEW0002"));
            ed.oAceptar->click();
            return 0;
        });
        list.MnuEditar();
        msgs.verify();
        return 2;
    });
    s->MnuReidentificar();
    msgs.verify();
    EXPECT_EQ(dbfread(QStringLiteral("OtrasBolos.dat")), QStringList{"'0724080000000002'|'NEW0002'|None"});
    EXPECT_EQ(dbfread(QStringLiteral("equivale.dat")),
              (QStringList{"'0724080000000002'|''|'ASO0001'", "'0724080000000002'|''|'NEW0002'"}));
}

// An edited transponder whose record of the bolus-header table went missing gets one again.
TEST_F(GenOtrasBolosTest, EditingPutsBackAMissingBolusHeaderRecord)
{
    rows("OtrasBolos.dat", "OtrasBolos.ind", {{{"BOLO", "0724080000000001"}, {"CABECERA", "CAB0001"}}});
    kit::ScriptedMessages msgs;
    TFrmGenOtras* s = open("ABAB000001");
    ASSERT_NE(s, nullptr);
    msgs.expectDialog("TFrmGenOtrasReidentificar").handle([&](QDialog& d) {
        auto& list = static_cast<TFrmGenOtrasReidentificar&>(d);
        msgs.expectDialog("TFrmGenOtrasReidentificarEdit").fill("oBolo2", "CAB0009").click("oAceptar");
        list.MnuEditar();
        msgs.verify();
        return 2;
    });
    s->MnuReidentificar();
    msgs.verify();
    EXPECT_EQ(dbfread(QStringLiteral("equivale.dat")), QStringList{"'0724080000000001'|''|'CAB0009'"});
}

} // namespace
