/*
 * Builds small animal registers and the tables around them in a fresh temporary working folder,
 * then opens them the way a screen does. Each table is a Tabla (file, index, fields, index tags)
 * built once as a function-local static. makeTable writes the data file, its index and the rows.
 * RegistrosTest makes the temporary folder the current directory, so every relative file name
 * lands there, and supplies a form with one data source. open() builds a table and hangs a named
 * data set on that source, so it only works between SetUp and TearDown.
 */
#pragma once
// The animal registers and the few tables around them, made small by each test in a fresh
// working folder, and opened as a screen opens them: data sets named after their members on
// one form.

#include "common/Codigos.h"
#include "kit/AppData.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/Form.h"
#include "kit/ScriptedMessagesGTest.h"
#include "xbase/workarea.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace registros_test {

using Row = std::map<std::string, std::string>; // field -> value ("YYYYMMDD" for dates)

// File and index names are relative, so they resolve against whatever directory is current when
// makeTable or a data set runs. All tags of a table go into the one index file.
struct Tabla {
    const char* file;
    const char* index;
    std::vector<xbase::FieldDef> fields;
    std::vector<xbase::TagSpec> tags;
};

// Only the tag name and key expression vary; the remaining three members are always the same empty
// text and two false flags.
inline xbase::TagSpec tag(const char* name, const char* key) { return {name, key, "", false, false}; }

inline const Tabla& genealo()
{
    // A function-local static is built on the first call and returned by reference afterwards, so
    // every test shares the same description.
    static const Tabla t{"Genealo.dat", "Genealo.ind",
                         {{"IDENTIFIC", 'C', 10, 0}, {"SEXO", 'C', 1, 0}, {"BOLO", 'C', 16, 0}},
                         {tag("Identific", "Identific"), tag("Bolo", "Bolo")}};
    return t;
}
inline const Tabla& auxiliar()
{
    static const Tabla t{"Fundacio.dat", "Fundacio.ind", {{"CODIGO", 'C', 10, 0}, {"BOLO", 'C', 16, 0}},
                         {tag("Codigo", "Codigo"), tag("Bolo", "Bolo")}};
    return t;
}
inline const Tabla& bajas()
{
    static const Tabla t{"Bajas.dat", "Bajas.ind",
                         {{"IDENTIFIC", 'C', 10, 0}, {"SEXO", 'C', 1, 0}, {"BOLO", 'C', 16, 0}, {"FBAJA", 'D', 8, 0}},
                         {tag("Identific", "Identific"), tag("Bolo", "Bolo")}};
    return t;
}
inline const Tabla& otras()
{
    static const Tabla t{"Otras.dat", "Otras.ind",
                         {{"IDENTIFIC", 'C', 10, 0}, {"SEXO", 'C', 1, 0}, {"CODSANA", 'C', 14, 0},
                          {"BOLO", 'C', 16, 0}, {"BOLO2", 'C', 16, 0}, {"FECHABAJA", 'D', 8, 0}},
                         {tag("Identific", "Identific"), tag("Bolo", "Bolo"), tag("CodSana", "CodSana")}};
    return t;
}
inline const Tabla& sanas()
{
    static const Tabla t{"Saneadas.dat", "Saneadas.ind", {{"IDENTIFIC", 'C', 10, 0}, {"CODSANA", 'C', 14, 0}},
                         {tag("Identific", "Identific"), tag("CodSana", "CodSana")}};
    return t;
}
inline const Tabla& equivale()
{
    static const Tabla t{"Equivale.dat", "Equivale.ind",
                         {{"BOLO", 'C', 16, 0}, {"IDENTIFIC", 'C', 10, 0}, {"CABECERA", 'C', 7, 0}},
                         {tag("Bolo", "Bolo")}};
    return t;
}
inline const Tabla& tblBolos()
{
    static const Tabla t{"TblBolos.dat", "TblBolos.ind", {{"RAIZ", 'C', 6, 0}, {"CABECERA", 'C', 7, 0}},
                         {tag("Raiz", "Raiz")}};
    return t;
}
inline const Tabla& nacimien()
{
    // The Parto_Madre key joins the birth date as YYYYMMDD with the mother and the provisional
    // number, so entries sort by date first; the date text comes first so it orders
    // chronologically.
    static const Tabla t{"Nacimien.dat", "Nacimien.ind",
                         {{"NUMPROV", 'C', 6, 0}, {"SEXO", 'C', 1, 0}, {"FECHAPARTO", 'D', 8, 0},
                          {"MADRE", 'C', 10, 0}, {"COMENTARIO", 'C', 20, 0}, {"NCRIAS", 'N', 1, 0},
                          {"FECHABAJA", 'D', 8, 0}},
                         {tag("Parto_Madre", "dtos(fechaparto)+madre+numprov"), tag("NumProv", "numprov"),
                          tag("Madre", "Madre")}};
    return t;
}

// Dates in rows must be "YYYYMMDD" for fromDtos, unlike putValues' "dd/mm/yy", and numbers go
// through std::stod, which throws std::invalid_argument on an empty value instead of storing 0.
inline void makeTable(const Tabla& t, const std::vector<Row>& rows)
{
    // The file is created first and then opened, so the index can be built on an open area before
    // any row is appended.
    xbase::WorkArea::create(t.file, t.fields);
    auto area = xbase::WorkArea::open(t.file, {false, false, ""});
    area->createIndex(t.index, t.tags);
    for (const Row& row : rows) {
        // ASSERT_TRUE in a void function returns from makeTable on failure, leaving the table with
        // only the rows appended so far.
        ASSERT_TRUE(area->append());
        for (const auto& [field, value] : row) {
            const int f = area->fieldIndexOrThrow(field);
            switch (area->fields()[size_t(f)].type) {
            case 'D': area->putDate(f, xbase::Date::fromDtos(value)); break;
            case 'N': area->putNumber(f, std::stod(value)); break;
            default: area->putString(f, value);
            }
        }
        // Each row is committed on its own before the next append.
        area->commit();
    }
}

// A fresh working folder with the farm code AB, and a form to hold the data sets.
class RegistrosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The previous directory is saved so TearDown can return there; the relative table files
        // rely on the change below.
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
        // Clearing the shared application data keeps values from an earlier test from leaking in;
        // then cSigla is set to AB.
        kit::AppData().clear();
        kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));
        form_ = std::make_unique<kit::TForm>();
        // The source is parented to the form and deleted with it, so source_ is a non-owning
        // pointer that is only valid while form_ lives.
        source_ = new kit::TCdxDataSource(form_.get());
    }
    void TearDown() override
    {
        // The form goes first, taking the source and every data set with it while the temporary
        // folder is still current and still exists.
        form_.reset();
        kit::AppData().clear();
        QDir::setCurrent(previous_);
    }

    // Makes the table and opens it on the form under the member name.
    kit::TDbfDataSet* open(const Tabla& t, const char* member, const std::vector<Row>& rows)
    {
        makeTable(t, rows);
        // The data set is parented to the source, so the caller must not delete the returned
        // pointer.
        auto* ds = new kit::TDbfDataSet(source_);
        ds->setObjectName(QLatin1String(member));
        ds->cName = QLatin1String(t.file);
        ds->aIdxFiles = {QLatin1String(t.index)};
        ds->open();
        return ds;
    }

    QTemporaryDir dir_;
    QString previous_;
    std::unique_ptr<kit::TForm> form_;
    kit::TCdxDataSource* source_ = nullptr;
};

// Shorthand for building dates in expectations, taking year, month and day in that order.
inline xbase::Date ymd(int y, int m, int d) { return xbase::Date::fromYmd(y, m, d); }

} // namespace registros_test
