#pragma once
// The non-registered ewes' screen ready for its imports: boluses in the genealogy and the
// bolus-header table, text files written as the laboratory writes them, and the file dialog
// answered with a file.

#include "genotras_fixture.h"

#include "kit/ScriptedMessages.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>

class GenOtrasImportTest : public GenOtrasTest {
protected:
    void SetUp() override
    {
        GenOtrasTest::SetUp();
        // The genealogy's ewe ABAB50 and the bolus-header table get a bolus each.
        {
            auto area = xbase::WorkArea::open("Genealo.dat", {true, false, ""});
            area->openIndex("Genealo.ind");
            area->goTop();
            ASSERT_TRUE(area->lockRecord());
            area->putString("BOLO", "0724080000000050");
            area->commit();
            area->unlockAll();
        }
        auto equivale = xbase::WorkArea::open("equivale.dat", {true, false, ""});
        equivale->openIndex("equivale.ind");
        appendRow(*equivale, {{"BOLO", "0724080000000080"}});
        equivale->unlockAll();
    }

    // A text file of the lines, each ended by CR LF.
    QString textFile(const char* name, const QStringList& lines)
    {
        const QString file = path(QString::fromLatin1(name));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString& l : lines) f.write(l.toLatin1() + "\r\n");
        return file;
    }

    // The file dialog answered with the file, typed in its name field.
    static void chooses(kit::ScriptedMessages& msgs, const QString& file)
    {
        msgs.expectDialog("QFileDialog").handle([file](QDialog& d) {
            auto* name = d.findChild<QLineEdit*>("fileNameEdit");
            if (!name) return -1;
            name->setText(file);
            d.accept();
            return 0;
        });
    }

    TFrmGenOtras* open()
    {
        MNUGENOTRAS();
        return screen();
    }
};
