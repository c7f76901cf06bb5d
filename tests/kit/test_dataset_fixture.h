#pragma once
// A small births table in a temporary working folder, made through the engine, for the tests
// of data sets and their grid model.

#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dataset_test {

struct Lamb {
    std::string numProv;
    std::string madre;
    xbase::Date fecha;
    int nCrias;
    double peso;
    std::string comentario; // OEM bytes
};

inline std::string trimmed(const QString& s) { return s.trimmed().toStdString(); }

inline xbase::Date day(int d, int m = 3, int y = 2024) { return xbase::Date::fromYmd(y, m, d); }

// Records 1..8 in this order.
inline const std::vector<Lamb>& lambs()
{
    static const std::vector<Lamb> rows = {
        {"24005", "ES01000010", day(5), 1, 4.5, ""},
        {"24001", "ES01000020", day(1), 2, 3.0, "MUERTO"},
        {"24003", "ES01000010", day(3), 2, 3.5, ""},
        {"24002", "ES01000030", day(2), 1, 5.0, "VENDIDO"},
        {"24008", "ES01000020", day(8), 3, 2.5, ""},
        {"24004", "ES01000030", day(4), 1, 4.0, ""},
        {"24007", "ES01000010", day(7), 2, 3.8, ""},
        {"24006", "ES01000040", day(6), 1, 4.2, ""},
    };
    return rows;
}

inline const std::vector<xbase::FieldDef>& lambFields()
{
    static const std::vector<xbase::FieldDef> fields = {
        {"NUMPROV", 'C', 6, 0},  {"MADRE", 'C', 10, 0}, {"FECHAPARTO", 'D', 8, 0}, {"NCRIAS", 'N', 1, 0},
        {"PESO", 'N', 5, 1},     {"VIVO", 'L', 1, 0},   {"COMENTARIO", 'C', 20, 0},
    };
    return fields;
}

// Tag order matters: the first one controls after opening.
inline const std::vector<xbase::TagSpec>& lambTags()
{
    static const std::vector<xbase::TagSpec> tags = {
        {"NumProv", "numprov", "", false, false},
        {"Madre", "Madre", "", false, false},
        {"Fecha", "FechaParto", "", false, false},
        {"Peso", "Peso", "", false, false},
        {"Reciente", "dtos(FechaParto)", "", true, false},
    };
    return tags;
}

// Works in a fresh temporary folder, which is the working folder while the test runs.
class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
        makeLambTable("Nacimien.dat", "Nacimien.ind", lambs());
    }
    void TearDown() override { QDir::setCurrent(previous_); }

    std::string path(const std::string& name) const { return (dir_.path() + "/").toStdString() + name; }

    void makeLambTable(const std::string& dat, const std::string& ind, const std::vector<Lamb>& rows)
    {
        xbase::WorkArea::create(path(dat), lambFields());
        auto area = xbase::WorkArea::open(path(dat), xbase::AreaOptions{false, false, ""});
        for (const Lamb& l : rows) {
            ASSERT_TRUE(area->append());
            area->putString("NUMPROV", l.numProv);
            area->putString("MADRE", l.madre);
            area->putDate("FECHAPARTO", l.fecha);
            area->putNumber("NCRIAS", l.nCrias);
            area->putNumber("PESO", l.peso);
            area->putLogical("VIVO", l.comentario != "MUERTO");
            area->putString("COMENTARIO", l.comentario);
            area->commit();
        }
        ASSERT_TRUE(area->createIndex(path(ind), lambTags()));
    }

    // A data set on the births table as the screens open it: index set by the open handler.
    std::unique_ptr<kit::TDbfDataSet> births(bool readOnly = false, bool reuseDeleted = false)
    {
        auto ds = std::make_unique<kit::TDbfDataSet>();
        ds->cName = QStringLiteral("nacimien.dat");
        ds->lReadOnly = readOnly;
        ds->lReuseDel = reuseDeleted;
        ds->OnOpen = [](kit::TDbfDataSet& d) { d.aIdxFiles = {QStringLiteral("nacimien.ind")}; };
        ds->setOpen(true);
        return ds;
    }

    // The provisional numbers met walking from the top.
    static std::vector<std::string> walk(kit::TDbfDataSet& ds)
    {
        std::vector<std::string> seen;
        for (ds.goTop(); !ds.eof(); ds.skip()) seen.push_back(ds.getString("NUMPROV").trimmed().toStdString());
        return seen;
    }

    QTemporaryDir dir_;
    QString previous_;
};

} // namespace dataset_test
