/*
 * Gives each test a fresh temporary working folder with chosen settings and data, then builds the
 * main window on it. SetUp saves the old current folder, moves into the temporary one and clears
 * the program-wide data, launchers and startup actions. TearDown undoes this in reverse: the
 * window goes first, then launchers and startup actions, then the folder and the program data. The
 * helpers write ini keys, raw files and a farm table into the folder, so a test prepares the
 * folder first and calls open() last.
 */
#pragma once
// A fresh working folder with given settings, and the main window made on it.

#include "kit/AppData.h"
#include "kit/IniFile.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/Estructura.h"
#include "shell/FrmMain.h"
#include "shell/Launchers.h"
#include "shell/Main.h"
#include "xbase/workarea.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

class ShellFolder : public ::testing::Test {
protected:
    // The old folder is saved before the change, so TearDown can always restore it even if a later
    // assertion stops SetUp.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        oldCwd = QDir::currentPath();
        // Every relative file name used by the helpers and by the program (the ini file,
        // ganaderi.dat) resolves inside the temporary folder only because of this change of
        // current folder.
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        kit::AppData().clear();
        shell::clearLaunchers();
        // No maintenance runs unless a test asks for it.
        shell::resetStartupActions();
        // The four maintenance hooks are nulled after the reset so that opening the main window
        // runs none of them; a test that needs one sets it again before calling open().
        auto& a = shell::startupActions();
        a.vaciaLibros = nullptr;
        a.makeFiles = nullptr;
        a.reindexar = nullptr;
        a.testEstrDatos = nullptr;
    }
    void TearDown() override
    {
        // The window is destroyed while the temporary folder is still current, so anything it
        // writes while closing lands there and not in the folder the run started from.
        window.reset();
        shell::clearLaunchers();
        shell::resetStartupActions();
        QDir::setCurrent(oldCwd);
        kit::AppData().clear();
    }

    static void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray read(const QString& name)
    {
        QFile f(name);
        // A file that cannot be opened reads as "<missing>", so a comparison that fails shows that
        // the file was never written rather than an empty result.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static void setting(const QString& key, const QString& value, const QString& section = "General")
    {
        // The ini file is always the one in the current folder, so setting only takes effect when
        // called after SetUp has moved into the temporary folder.
        ASSERT_TRUE(kit::IniFile::write(QDir::current().filePath("Velmor.ini"), section, key, value));
    }
    static void mode(const QString& zolta, const QString& insemina)
    {
        // Both keys go to the Insemina section; the General default of setting is overridden here.
        setting("Zolta", zolta, "Insemina");
        setting("Insemina", insemina, "Insemina");
    }

    // ganaderi.dat with one record, or none when `fields` is empty. Values are stored bytes (OEM).
    static void farm(const std::map<std::string, std::string>& fields)
    {
        // The table takes its fields from the association structure of GANADERI, so its layout
        // follows whatever that structure declares.
        std::vector<xbase::FieldDef> defs;
        for (const CampoDef& c : ESTRUCTURAASOCIACION("GANADERI"))
            defs.push_back({c.name, c.type, c.width, c.decimals});
        const std::string path = QDir::current().filePath("ganaderi.dat").toStdString();
        xbase::WorkArea::create(path, defs);
        // With no fields the table is left with a header and no records, which is how a test asks
        // for a farm file with no data.
        if (fields.empty())
            return;
        // putString writes each value's bytes as given, so callers pass text already in the stored
        // (OEM) form.
        auto area = xbase::WorkArea::open(path);
        ASSERT_TRUE(area->append());
        for (const auto& [name, value] : fields)
            area->putString(name, value);
        area->commit();
    }

    shell::FrmMain& open()
    {
        // The fixture owns the window; open() replaces any earlier one, and TearDown resets it
        // before the folder is restored.
        window = std::make_unique<shell::FrmMain>();
        window->show();
        return *window;
    }

    QTemporaryDir dir;
    QString oldCwd;
    std::unique_ptr<shell::FrmMain> window;
};
