#pragma once
// The folders the walks over every launcher run in: a brand-new one, and one filled with the
// history of small synthetic flocks, under each edition the program runs as.

#include "../shell/workdir_fixture.h"
#include "editions.h"

#include "kit/IniFile.h"
#include "kit/Form.h"
#include "shell/FileDat.h"
#include "shell/Launchers.h"
#include "shell/Main.h"
#include "xbase/workarea.h"

#ifdef VELMOR_FLOCKFOLDER
#include "../../bench/flockfolder.h"
#endif

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

#include "Lanzadores.h"

namespace {

// A folder as the program finds it the first time: no tables, no settings; its launchers
// registered and no start-up maintenance.
class BrandNewFolder : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        shell::clearLaunchers();
        auto& a = shell::startupActions();
        a.reindexar = nullptr;
        a.testEstrDatos = nullptr;
        registerAllLaunchers();
    }
    void TearDown() override
    {
        shell::clearLaunchers();
        shell::resetStartupActions();
        WorkDirTest::TearDown();
    }

    using Opened = std::function<void(kit::TForm&, const QString&)>;

    // Runs a launcher from the main window; each screen it leaves open is handed to `opened`,
    // then closed. Adds the error that escaped it, if one did, to `escaped`.
    static void runOne(QWidget& main, const QString& name, const QString& argument, const Opened& opened,
                       QStringList& escaped)
    {
        const std::vector<kit::TForm*> before = kit::TForm::openForms();
        try {
            shell::runLauncher(name, &main, argument);
        } catch (const std::exception& e) {
            escaped << name + ": " + QString::fromLocal8Bit(e.what());
        }
        QCoreApplication::processEvents();
        for (kit::TForm* f : kit::TForm::openForms()) {
            if (std::find(before.begin(), before.end(), f) != before.end()) continue;
            // A screen may close itself on what the walk did (a report whose Aceptar with an
            // empty code closes it).
            const QPointer<kit::TForm> vivo(f);
            if (opened) opened(*f, name);
            if (vivo) vivo->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every registered launcher, with no argument. Returns the errors that escaped them.
    static QStringList runEveryLauncher(QWidget& main, const Opened& opened)
    {
        QStringList escaped;
        for (const QString& name : shell::registeredLaunchers()) runOne(main, name, QString(), opened, escaped);
        return escaped;
    }
};

// A brand-new folder with the settings of an edition; the association's folder is the working
// folder itself.
class NewFolder : public BrandNewFolder, public ::testing::WithParamInterface<Edition> {
protected:
    void SetUp() override
    {
        BrandNewFolder::SetUp();
        const Edition& e = GetParam();
        const QString ini = path(QStringLiteral("Velmor.ini"));
        ASSERT_TRUE(kit::IniFile::write(ini, "Insemina", "Zolta", QString::fromLatin1(e.zolta)));
        ASSERT_TRUE(kit::IniFile::write(ini, "Insemina", "Insemina", QString::fromLatin1(e.insemina)));
        ASSERT_TRUE(kit::IniFile::write(ini, "Insemina", "PathZolta", dir_.path()));
    }
};

// A folder with the history of small flocks: the screens that open only on an animal and the
// windows that show what a check found are walked on real records, in every edition.
class FilledFolder : public NewFolder {
protected:
    // Three flocks of this many ewes over these lambing seasons: small, so that a walk over
    // every launcher stays quick.
    int ewesPerFlock = 12;
    int seasons = 2;

    void SetUp() override
    {
        NewFolder::SetUp();
#ifdef VELMOR_FLOCKFOLDER
        const Edition& e = GetParam();
        const bench::FolderSpec spec{3, ewesPerFlock, seasons, 2026, 4242};
        const std::string folder = dir_.path().toStdString();
        if (e.association) bench::layOutServerFolder(folder, spec);
        else bench::layOutFarmFolder(folder, e.flock, spec);
#else
        GTEST_SKIP() << "built without the synthetic flocks";
#endif
    }

    // The first record's value of a field of a catalog table, trimmed.
    static QString firstValue(const char* key, const char* field)
    {
        auto area = xbase::WorkArea::open(FILEDAT(key).cFileDat, {true, true, ""});
        area->goTop();
        return area->eof() ? QString() : QString::fromStdString(area->getString(field)).trimmed();
    }
};

} // namespace
