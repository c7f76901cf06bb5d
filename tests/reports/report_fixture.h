#pragma once
// The report tests' farm: farm "AB" in a fresh working folder with its lambing, health-tag and
// non-registered-ewe tables made through the catalog, and on demand the association's server
// folder with the flocks AB and CD. Report dialogs are driven as a user drives them and their
// output read back: the preview written as PDF and read by pdftotext, the .xlsx and XML
// Spreadsheet files read by LibreOffice as CSV. Temporary files go to a folder of the test's
// own, so that a test can see what a run leaves behind.

#include "common/Helpers.h"
#include "printing/VelmorPrn.h"
#include "kit/AppData.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/IniFile.h"
#include "kit/PageCanvas.h"
#include "kit/ScriptedMessagesGTest.h"
#include "dialogs/ReportDialog.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "xbase/workarea.h"

#include "../printing/support_prn.h"
#include "../shell/catalog_table.h"
#include "../shell/workdir_fixture.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace report_test {

// A lamb record; dates as typed ("" for none).
struct Cria {
    std::string fechaParto, numProv, sexo, madre, padre = {};
    int nCrias = 1;
    std::string comentario = {}, fechaBaja = {};
    std::string motivos = {}, fechaCarne = {};
    int puntos = 0;
    std::string numDef = {}, estadoIgp = {};
};

class ReportTest : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        tmp_.emplace(path("tmp"));
        kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));
        prnEntorno() = PrnEntorno{};
        prnEntorno().cEmpresa = QStringLiteral("GRANJA DE AB");
        setZtPrnOpenFiles(false);
        setZtPrnUi(&ui);
        makeCatalogTable("nacimien.dat", "nacimien.ind", "PARTO", ESTRUCTURA("PARTO"));
        makeCatalogTable("saneadas.dat", "saneadas.ind", "SANAS", ESTRUCTURAASOCIACION("SANAS"));
        makeCatalogTable("otras.dat", "otras.ind", "OTRAS", ESTRUCTURA("OTRAS"));
    }
    void TearDown() override
    {
        setZtPrnUi(nullptr);
        prnEntorno() = PrnEntorno{};
        tmp_.reset();
        WorkDirTest::TearDown();
    }

    // Appends lambs through the table's own index, as the lambing screens do.
    static void births(const std::vector<Cria>& crias)
    {
        auto area = xbase::WorkArea::open("nacimien.dat", {true, false, ""});
        area->openIndex("nacimien.ind");
        for (const Cria& c : crias) {
            ASSERT_TRUE(area->append());
            area->putDate("FechaParto", kit::textToDate(QString::fromStdString(c.fechaParto)));
            area->putString("NumProv", c.numProv);
            area->putString("Sexo", c.sexo);
            area->putString("Madre", c.madre);
            area->putString("Padre", c.padre);
            area->putNumber("NCrias", c.nCrias);
            area->putString("Comentario", GETTEXTO(QString::fromStdString(c.comentario)));
            area->putDate("FechaBaja", kit::textToDate(QString::fromStdString(c.fechaBaja)));
            area->putString("Motivos", GETTEXTO(QString::fromStdString(c.motivos)));
            area->putDate("FechaCarne", kit::textToDate(QString::fromStdString(c.fechaCarne)));
            area->putNumber("Puntos", c.puntos);
            area->putString("NumDef", c.numDef);
            area->putString("EstadoIgp", c.estadoIgp);
            area->commit();
            area->unlockAll();
        }
    }

    // The association's server mode with its folder: flocks AB and CD; EF has left, moving
    // from one province to another.
    void serverMode()
    {
        ASSERT_TRUE(QDir().mkpath(path("srv")));
        ASSERT_TRUE(kit::IniFile::write(path("Velmor.ini"), "Insemina", "PathZolta", path("srv")));
        flocks("srv/Ganaderi.dbf", "srv/Ganaderi.ind", {{"AB", "ANA GRANJA", "37"}, {"CD", "CARLOS DIAZ", "24"}});
        flocks("srv/GanBaja.dat", "srv/GanBaja.ind", {{"EF", "ELENA FERNANDEZ", "05"}, {"EF", "ELENA FERNANDEZ", "09"}});
        kit::AppData().set(QStringLiteral("cTipoServer"), QStringLiteral("L"));
        prnEntorno().lServer = true;
    }
    struct Flock {
        std::string sigla, ganadero, provincia;
    };
    static void flocks(const char* dat, const char* ind, const std::vector<Flock>& rows)
    {
        std::vector<xbase::FieldDef> defs;
        for (const CampoDef& c : ESTRUCTURAASOCIACION("GANADERI")) defs.push_back({c.name, c.type, c.width, c.decimals});
        xbase::WorkArea::create(dat, defs);
        auto area = xbase::WorkArea::open(dat, {false, false, ""});
        area->createIndex(ind, {{"SIGLA", "Sigla", "", false, false}});
        for (const Flock& f : rows) {
            ASSERT_TRUE(area->append());
            area->putString("SIGLA", f.sigla);
            area->putString("GANADERO", f.ganadero);
            area->putString("CPROVINCIA", f.provincia);
            area->commit();
        }
    }

    // The dialog as its launcher leaves it: shown and active.
    template <class Form>
    std::unique_ptr<Form> open()
    {
        auto form = std::make_unique<Form>();
        form->show();
        QApplication::setActiveWindow(form.get());
        QCoreApplication::processEvents();
        return form;
    }

    // Typing into a field: the focus comes to it (running the exit check of the field it
    // leaves), then the text replaces what it held.
    static void type(QLineEdit* edit, const QString& text)
    {
        if (QApplication::focusWidget() != edit) edit->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        edit->setText(text);
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
        QCoreApplication::processEvents();
    }

    // A run: the dialog hides, reports and comes back; offscreen the activation does not
    // come back with it as the window system gives it.
    static void run(reports::ReportDialog& form, const QVariant& salida)
    {
        form.Imprimir(salida);
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
    }

    // The report in the preview, as pdftotext reads it (runs of blanks made one); empty when
    // nothing was shown.
    QString pdfText(reports::ReportDialog& form)
    {
        const size_t before = ui.previews.size();
        run(form, false);
        if (ui.previews.size() == before) return {};
        return previewText(ui.previews.size() - 1);
    }

    // A preview the runs left, as pdftotext reads it (a report run at once has no dialog).
    QString previewText(size_t index)
    {
        const QString pdf = path(QStringLiteral("listado.pdf"));
        EXPECT_TRUE(kit::writePdf(pdf, *ui.previews.at(index)));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(60000)) << "pdftotext is missing (scripts/setup installs poppler-utils)";
        QStringList lines;
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            lines << l.simplified();
        return lines.join(QLatin1Char('\n'));
    }

    // The report written as .xlsx and as XML Spreadsheet, each read back as CSV lines (quotes
    // and carriage returns taken out).
    std::vector<QStringList> sheetRows(reports::ReportDialog& form)
    {
        prnEntorno().lExcel = true;
        const qsizetype before = ui.opened.size();
        run(form, false);
        prnEntorno().lExcel = false;
        run(form, path(QStringLiteral("listado.Xml")));
        if (ui.opened.size() != before + 2) {
            ADD_FAILURE() << "the report did not write both spreadsheet files";
            return {};
        }
        keepOpened(before);
        keepOpened(before + 1);
        return keptRows();
    }

    // Keeps the file a run opened (the one at `index` among them, the last by default) under
    // a name of its own, so that later runs, which may write theirs under the same name, leave
    // it as it was: the kept files are read back together by keptRows.
    void keepOpened(qsizetype index = -1)
    {
        if (index < 0) index = ui.opened.size() - 1;
        const QString& file = ui.opened.at(index);
        QDir().mkpath(path(QStringLiteral("leidos")));
        const QString kept =
            path(QStringLiteral("leidos/%1-%2").arg(++keptCount_).arg(QFileInfo(file).fileName()));
        EXPECT_TRUE(QFile::copy(file, kept)) << file.toStdString();
        kept_ << kept;
    }
    // The files kept since the last reading, read back as CSV lines (quotes and carriage returns
    // taken out) in one start of the spreadsheet program, in the order they were kept.
    std::vector<QStringList> keptRows()
    {
        const QString csvDir = path(QStringLiteral("csv"));
        QDir().mkpath(csvDir);
        std::vector<QStringList> out;
        for (QString text : sofficeCsv(kept_, csvDir)) {
            EXPECT_FALSE(text.isEmpty()) << "the spreadsheet program did not read a file";
            out.push_back(text.remove(QLatin1Char('"')).remove(QLatin1Char('\r')).split(QLatin1Char('\n')));
        }
        if (out.size() != size_t(kept_.size())) ADD_FAILURE() << "the spreadsheet program is missing or did not finish";
        kept_.clear();
        return out;
    }

    // The files a run left in the temporary folder.
    QStringList tempFiles() const { return QDir(GETTMP()).entryList(QDir::Files); }

    PrnRecorder ui;
    std::optional<OwnTempFolder> tmp_;
    QStringList kept_;
    int keptCount_ = 0;
};

// The line of a text that holds the piece, or an empty text.
inline QString lineWith(const QStringList& lines, const QString& piece)
{
    for (const QString& l : lines)
        if (l.contains(piece)) return l;
    return {};
}

} // namespace report_test
