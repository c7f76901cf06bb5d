/*
 * Each test gets a working folder holding IdentNot.dat, with a 10-character IDENT and a
 * 4-character NOTAS field, and its index IdentNot.ind keyed on Ident. openIndex opens that table
 * through a TDbfDataSet over a TCdxDataSource kept by the fixture. addIndexRecords writes rows
 * directly through a work area, while indexRecords and storeKeys read IdentNot.dat and Notas.Dat
 * back in plain record order.
 */
#pragma once
// A working folder with an empty note index IdentNot.dat, and readers of what the notes
// store and the note index hold afterwards.

#include "../shell/workdir_fixture.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QDialog>
#include <QLabel>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NotasTest : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        xbase::WorkArea::create(path("IdentNot.dat").toStdString(), {{"IDENT", 'C', 10, 0}, {"NOTAS", 'C', 4, 0}});
        auto a = xbase::WorkArea::open(path("IdentNot.dat").toStdString(), {false, false, "I"});
        a->createIndex(path("IdentNot.ind").toStdString(), {{"Ident", "Ident", "", false, false}});
    }
    void openIndex()
    {
        source = std::make_unique<kit::TCdxDataSource>(nullptr);
        // The data source is owned by the fixture, and the data set is built on it.
        index = new kit::TDbfDataSet(source.get(), source.get());
        index->cName = "IdentNot.dat";
        index->aIdxFiles = {"IdentNot.ind"};
        index->open();
    }
    void TearDown() override
    {
        // The data source is released before the base teardown runs.
        source.reset();
        WorkDirTest::TearDown();
    }
    // Index records appended as given (a blank IDENT makes a free record).
    void addIndexRecords(const std::vector<const char*>& idents)
    {
        auto a = xbase::WorkArea::open(path("IdentNot.dat").toStdString(), {false, false, "I"});
        a->openIndex(path("IdentNot.ind").toStdString());
        for (const char* ident : idents) {
            // A failed append stops the helper at that ident.
            ASSERT_TRUE(a->append());
            a->putString("IDENT", ident);
            a->commit();
        }
    }
    // Index records in record order as "IDENT|NOTAS" (deleted ones marked).
    QStringList indexRecords()
    {
        auto a = xbase::WorkArea::open(path("IdentNot.dat").toStdString(), {true, true, "L"});
        QStringList out;
        // Records are visited from 1 through recCount, deleted ones included and prefixed with
        // '*'. Fields are joined untrimmed.
        for (uint32_t r = 1; r <= a->recCount(); ++r) {
            a->goTo(r);
            std::string rec = a->deleted() ? "*" : "";
            rec += a->getString("IDENT");
            rec += '|';
            rec += a->getString("NOTAS");
            out << QString::fromStdString(rec);
        }
        return out;
    }
    std::vector<std::string> storeKeys()
    {
        auto a = xbase::WorkArea::open(path("Notas.Dat").toStdString(), {true, true, "N"});
        std::vector<std::string> out;
        for (uint32_t r = 1; r <= a->recCount(); ++r) {
            a->goTo(r);
            // Each Notas.Dat record's DBT_INDICE is collected in record order, deleted records
            // included.
            out.push_back(a->getString("DBT_INDICE"));
        }
        return out;
    }

    std::unique_ptr<kit::TCdxDataSource> source;
    kit::TDbfDataSet* index = nullptr;
    QLabel marker;
};

