// A backup brings back the folder it was made of, whatever folder that is: one the program has
// just started in (its tables never made), a farm's and the association's server folder. The
// backup is made, every table of it taken away, and the restore puts each back as it was,
// without a word of failure.

#include "walk.h"

#include "exchange/FrmVarRestore.h"
#include "kit/ScriptedMessagesGTest.h"
#include "kit/Settings.h"
#include "shell/TablaMac.h"
#include "shell/VarBackup.h"
#include "xbase/filename.h"
#include "xbase/workarea.h"
#include "xbase/workspace.h"

#include <QDir>
#include <QFile>
#include <QMap>

namespace {

struct BackedUpFolder {
    const char* name;
    Edition edition;
    bool filled;  // the history of small flocks; else a folder the program has just started in
};

const BackedUpFolder kFolders[] = {
    {"NewFolder", kEditions[0], false},
    {"Farm", kEditions[0], true},
    {"Server", kEditions[2], true},
};

class BackupRoundTrip : public BrandNewFolder, public ::testing::WithParamInterface<BackedUpFolder> {
protected:
    void SetUp() override
    {
        BrandNewFolder::SetUp();
        setEdition(GetParam().edition);
        if (!GetParam().filled) return;
#ifdef VELMOR_FLOCKFOLDER
        const bench::FolderSpec spec{3, 12, 2, 2026, 4242};
        const std::string folder = dir_.path().toStdString();
        if (GetParam().edition.association) bench::layOutServerFolder(folder, spec);
        else bench::layOutFarmFolder(folder, GetParam().edition.flock, spec);
#else
        GTEST_SKIP() << "built without the synthetic flocks";
#endif
    }
    void TearDown() override
    {
        xbase::Workspace::instance().closeAll();
        BrandNewFolder::TearDown();
    }

    // A table's records, each its fields' values joined; the rams table by its codes.
    static QStringList contents(const QString& member)
    {
        const QString file = kit::localPath(member);
        if (member.compare(QLatin1String("TablaMac.dat"), Qt::CaseInsensitive) == 0) {
            const std::optional<QStringList> codes = shell::readTablaMac(file);
            return codes ? *codes : QStringList{QStringLiteral("(no es una tabla de machos)")};
        }
        QStringList rows;
        auto area = xbase::WorkArea::open(file.toStdString(), {true, true, "COMPARADA"});
        for (area->goTop(); !area->eof(); area->skip()) {
            QStringList values;
            for (size_t i = 0; i < area->fields().size(); ++i) values << QString::fromStdString(area->getString(int(i)));
            rows << values.join(u'|');
        }
        return rows;
    }
};

TEST_P(BackupRoundTrip, TheRestoreBringsBackEveryTableAsItWas)
{
    kit::ScriptedMessages msgs;  // a box of any kind fails here
    const QString drive = shell::unidadBackupFolder();
    ASSERT_TRUE(QDir().mkpath(drive));
    ASSERT_TRUE(shell::writeBackupArchive(drive));

    // Every table the restore asks for is in the archive, read here as it went in.
    QMap<QString, QStringList> saved;
    for (const QString& member : restoreMembers()) {
        ASSERT_TRUE(QFile::exists(kit::localPath(member))) << member.toStdString() << " went into no archive";
        saved.insert(member, contents(member));
    }
    if (GetParam().filled) {
        int records = 0;
        for (const QStringList& rows : saved) records += int(rows.size());
        EXPECT_GT(records, 0) << "the folder's tables hold nothing to bring back";
    }

    xbase::Workspace::instance().closeAll();
    for (const QString& member : restoreMembers()) {
        const std::string data = xbase::resolvePath(kit::localPath(member).toStdString());
        for (const std::string& file : {data, xbase::replaceExtension(data, ".fpt")})
            QFile::remove(QString::fromStdString(xbase::resolvePath(file)));
    }

    ASSERT_TRUE(shell::runLauncher(QStringLiteral("RESTOREFROMDLL"), nullptr));
    msgs.verify();
    xbase::Workspace::instance().closeAll();
    for (const QString& member : restoreMembers()) {
        SCOPED_TRACE(member.toStdString());
        ASSERT_TRUE(QFile::exists(kit::localPath(member)));
        EXPECT_EQ(contents(member), saved.value(member));
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, BackupRoundTrip, ::testing::ValuesIn(kFolders),
                         [](const ::testing::TestParamInfo<BackedUpFolder>& info) { return std::string(info.param.name); });

} // namespace
