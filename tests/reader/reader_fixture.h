/*
 * Builds a working folder for the reader tests: a farm with the sigla AB whose genealogy,
 * casualty, equivalence, mating, lambing and treatment tables are made from the catalog's
 * structures, holding three live animals and one culled one. SetUp also saves the MoviDef and
 * NumProv settings, writes a rams table with ABAB900001 in its first place, creates DATOS/TMP and
 * writes a code table file. The base SetUp runs first, so every path here resolves inside the
 * fresh working folder. The helpers then read a table's fields as text rows, empty a table, drop
 * files for import and list a folder.
 */
#pragma once
// A farm "AB" made through the catalog, with the readers' settings, the code tables and the
// rams table, to which readings files are delivered in DATOS\TMP.

#include "common/Helpers.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/ScriptedMessages.h"
#include "kit/ScriptedMessagesGTest.h"
#include "kit/Settings.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "shell/TablaMac.h"
#include "xbase/workarea.h"

#include "../shell/catalog_table.h"
#include "../common/append_record.h"
#include "../shell/workdir_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace reader_test {

// Shorthand for a table date from year, month and day.
inline xbase::Date ymd(int y, int m, int d) { return xbase::Date::fromYmd(y, m, d); }

// Transponders of the farm's animals.
inline const char* kBoloOveja = "9410000000000101";
inline const char* kBoloOveja2 = "9410000000000102";
// The transponder of the animal recorded only in Bajas.dat, so that tests can check that a culled
// animal is left out.
inline const char* kBoloBaja = "9410000000000900";
// The transponder of the ram ABAB900001, which is also in the rams table.
inline const char* kBoloMacho = "9410000000009001";

class ReaderTest : public WorkDirTest {
protected:
    // Today is fixed at 20 March 2024 for every test, so that the dates typed in the tests fall at
    // known distances from it.
    kit::FixedToday today_{ymd(2024, 3, 20)};

    void SetUp() override
    {
        WorkDirTest::SetUp();
        // With the sigla AB every identifier of the farm starts with "ABAB".
        kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));
        makeCatalogTable("Genealo.dat", "Genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable("Fundacio.dat", "Fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        makeCatalogTable("Bajas.dat", "Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
        makeCatalogTable("Equivale.dat", "Equivale.ind", "EQUIVALE", ESTRUCTURAASOCIACION("EQUIVALE"));
        makeCatalogTable("Cubricio.dat", "Cubricio.Ind", "CUB", ESTRUCTURA("CUB"));
        makeCatalogTable("Nacimien.dat", "Nacimien.ind", "PARTO", ESTRUCTURA("PARTO"));
        makeCatalogTable("Tratamie.dat", "Tratamie.ind", "TRAT", ESTRUCTURA("TRAT"));
        append("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000101"}, {"Sexo", "H"}, {"Bolo", kBoloOveja}});
        append("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000102"}, {"Sexo", "H"}, {"Bolo", kBoloOveja2}});
        append("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB900001"}, {"Sexo", "M"}, {"Bolo", kBoloMacho}});
        append("Bajas.dat", "Bajas.ind",
               {{"Identific", "ABAB000900"}, {"Sexo", "H"}, {"Bolo", kBoloBaja}, {"FBaja", "01/02/24"}});
        SAVECNFPRG(QStringLiteral("MoviDef"), QStringLiteral("2"));
        SAVECNFPRG(QStringLiteral("NumProv"), QStringLiteral("2"));
        // The rams table is written with all its places empty except the first.
        QStringList places(shell::kTablaMacPlaces, QString());
        places[0] = QStringLiteral("ABAB900001");
        ASSERT_TRUE(shell::writeTablaMac(places, path("TablaMac.dat")));
        QDir().mkpath(path("DATOS/TMP"));
        // The treatment codes 01 VACUNA, 05 BAJA and 99 Lectura, which the treatment tests use by
        // name.
        writeFile("DATOS/TABLAS.TXT", "[T500|01|VACUNA]\r\n[T500|05|BAJA]\r\n[T500|99|Lectura]\r\n");
    }

    static void append(const char* dat, const char* ind, const FieldValues& values) { appendRecord(dat, ind, values); }

    // The records of a table as "field=value" texts of the fields asked, in record order.
    static std::vector<std::string> rows(const char* dat, const std::vector<std::string>& names)
    {
        std::vector<std::string> out;
        auto area = xbase::WorkArea::open(dat, {true, true, ""});
        for (area->goTop(); !area->eof(); area->skip()) {
            std::string row;
            for (const std::string& n : names) {
                const xbase::FieldDef& f = area->fields()[area->fieldIndexOrThrow(n)];
                std::string v;
                // Empty dates become an empty text; numbers are cut to an integer, so 5.0 gives
                // "5"; any other field is trimmed of blanks.
                if (f.type == 'D') v = area->getDate(n).empty() ? "" : kit::dateToText(area->getDate(n)).toStdString();
                else if (f.type == 'N') v = std::to_string(int(area->getNumber(n)));
                else v = QString::fromStdString(area->getString(n)).trimmed().toStdString();
                // The fields are joined by single spaces, as in "24123 ABAB000101 2 5".
                row += (row.empty() ? "" : " ") + v;
            }
            out.push_back(row);
        }
        return out;
    }

    // Log files are written in the Windows code page.
    QString readText(const QString& name) const { return QString::fromLatin1(readFile(name)); }

    // Opens the table with its index and zaps every record, so that a loop can start each case
    // from an empty table.
    static void emptyTable(const char* dat, const char* ind)
    {
        auto area = xbase::WorkArea::open(dat, {false, false, ""});
        area->openIndex(ind);
        area->zap();
    }

    // Writes a file straight into the import folder DATOS/TMP.
    void deliver(const QString& name, const QByteArray& lines) { writeFile("DATOS/TMP/" + name, lines); }

    QStringList filesIn(const QString& folder) const
    {
        // Lists only files, sorted by name.
        return QDir(path(folder)).entryList(QDir::Files, QDir::Name);
    }
};

// TESTERROR's question: the list is left without looking at it.
inline void leaveErrors(kit::ScriptedMessages& msgs, const QString& question)
{
    // Answers the question by pressing "Salir".
    msgs.expect("MSGDEFNUM", question).press("Salir");
}

} // namespace reader_test
