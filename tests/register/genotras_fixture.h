/*
 * Each test runs in a fresh working folder with farm sigla AB and crossbreeding on. It gets the
 * OTRAS, ANOTAR, GENEALO, AUXILIAR, BAJAS and EQUIVALE tables built from the catalog, with one ewe
 * each in the genealogy, auxiliary and culls tables, plus Notas.dat. Tests seed otras.dat through
 * ewes before the screen opens, and afterwards read it back with stored and find the open
 * TFrmGenOtras with screen. TearDown deletes every open form before the working folder's own
 * teardown.
 */
#pragma once
// The non-registered ewes' screen in a fresh folder of farm "AB" on a crossbreeding flock: its
// tables made through the catalog, a ewe in the genealogy register (ABAB50), the auxiliary
// register (ABAB70) and the culls (ABAB60), and readers of what otras.dat holds.

#include "register/FrmGenOtras.h"

#include "../shell/catalog_tables.h"
#include "../shell/workdir_fixture.h"
#include "common/Dbt.h"
#include "kit/AppData.h"
#include "kit/Form.h"
#include "shell/Estructura.h"
#include "xbase/workarea.h"

#include <QStringList>

#include <map>
#include <string>
#include <vector>

using Row = std::map<std::string, std::string>;

class GenOtrasTest : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        auto& app = kit::AppData();
        app.set(QStringLiteral("cSigla"), QStringLiteral("AB"));
        app.set(QStringLiteral("lCruce"), true);
        makeCatalogTable("OTRAS", ESTRUCTURA("OTRAS"));
        makeCatalogTable("ANOTAR", ESTRUCTURA("ANOTAR"));
        makeCatalogTable("GENEALO", ESTRUCTURAASOCIACION("GENEALO"), {{{"IDENTIFIC", "ABAB50"}, {"SEXO", "H"}}});
        makeCatalogTable("AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"), {{{"CODIGO", "ABAB70"}}});
        makeCatalogTable("BAJAS", ESTRUCTURAASOCIACION("BAJAS"), {{{"IDENTIFIC", "ABAB60"}, {"SEXO", "H"}}});
        makeCatalogTable("EQUIVALE", ESTRUCTURAASOCIACION("EQUIVALE"));
        QString error;
        // If Notas.dat cannot be created, setup fails and reports the error text.
        ASSERT_TRUE(DBTCREA(QStringLiteral("Notas.dat"), &error)) << error.toStdString();
    }
    void TearDown() override
    {
        for (kit::TForm* f : kit::TForm::openForms()) delete f;
        WorkDirTest::TearDown();
    }

    static void ewes(const std::vector<Row>& rows)
    {
        auto area = xbase::WorkArea::open("otras.dat", {true, false, ""});
        area->openIndex("otras.ind");
        for (const Row& row : rows) appendRow(*area, row);
        // Locks are released only after the last row has been appended.
        area->unlockAll();
    }
    // The ewes of otras.dat in code order as "code|field|field...".
    static QStringList stored(const std::vector<std::string>& fields)
    {
        auto area = xbase::WorkArea::open("otras.dat", {true, true, ""});
        area->openIndex("otras.ind");
        // Ordering on Identific gives the code order promised above.
        area->setOrder("Identific");
        QStringList out;
        for (area->goTop(); !area->eof(); area->skip()) {
            QString row = QString::fromStdString(area->getString("IDENTIFIC")).trimmed();
            for (const std::string& f : fields) {
                const int i = area->fieldIndexOrThrow(f);
                row += u'|';
                // Date fields are read as dates and written by dtos in YYYYMMDD form, and other
                // fields as stored text. Each value is trimmed, so a row reads like
                // "ABAB50|20240315".
                row += QString::fromStdString(area->fields()[size_t(i)].type == 'D' ? area->getDate(f).dtos()
                                                                                    : area->getString(f))
                           .trimmed();
            }
            out << row;
        }
        return out;
    }
    static TFrmGenOtras* screen()
    {
        // The first open form that is a TFrmGenOtras is returned, or null when none is open.
        for (kit::TForm* f : kit::TForm::openForms())
            if (auto* s = qobject_cast<TFrmGenOtras*>(f)) return s;
        return nullptr;
    }
};

