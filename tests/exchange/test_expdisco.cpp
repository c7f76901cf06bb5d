// The lambings of a date range copied onto the backup drive for the milk controllers (with the
// drying-offs) and for the association, checked byte for byte.

#include "exchange/FrmVarExpControladores.h"
#include "exchange/FrmVarExpZolta.h"
#include "common/Helpers.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/Launchers.h"

#include "dbf_files.h"
#include "exchange_fixture.h"
#include "../kit/file_size_limit.h"

#include <QLineEdit>
#include <QPushButton>

namespace exchange_test {
namespace {

// Fixture whose farm has five lambings and four treatments, all indexed, and whose today is fixed;
// it also builds the bytes each export is expected to write.
class ExpDiscoTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // Every field of the two structures, as stored (upper case).
        const std::vector<CampoDef> partos = fieldsOf("PARTO"), trat = fieldsOf("TRAT");
        // The names are gathered first into names_ because the Columna entries below keep c_str()
        // pointers into it; pushing into names_ after those pointers were taken could reallocate
        // it and leave them dangling.
        for (const auto* fields : {&partos, &trat})
            for (const CampoDef& f : *fields) names_.push_back(QString::fromStdString(f.name).toUpper().toStdString());
        // One counter runs over both loops, so births take the first names and treatments the
        // rest, in the same order names_ was filled.
        size_t n = 0;
        for (const CampoDef& f : partos) births_.push_back({names_[n++].c_str(), f.type, f.width});
        for (const CampoDef& f : trat) treatments_.push_back({names_[n++].c_str(), f.type, f.width});

        // With the range 01/05/23 to 15/05/23, only M2 (1 May) and M3 (15 May) fall inside; M1 is
        // a day early, M4 a day late and M5 has no date.
        indexedTable("PARTO", {birth("M1", 2023, 4, 30), birth("M2", 2023, 5, 1), birth("M3", 2023, 5, 15),
                               birth("M4", 2023, 5, 16), birth("M5", 0, 0, 0)});
        // The controllers expect M2 "seca" and M4 "Secado": drying-offs in any letter case from
        // the from-date on, even past the to-date; M1's is before the start and M3's is a vaccine.
        indexedTable("TRAT", {treatment("M1", 2023, 4, 30, "SECADO"), treatment("M2", 2023, 5, 2, "seca"),
                              treatment("M3", 2023, 5, 3, "VACUNA"), treatment("M4", 2023, 6, 1, "Secado")});
    }
    static void indexedTable(const char* key, const std::vector<Record>& records)
    {
        farmTable(key, records);
        auto area = xbase::WorkArea::open(shell::dataFilePath(FILEDAT(key)), {false, false, "INDEXADA"});
        ASSERT_TRUE(shell::buildIndexFile(*area, FILEDAT(key)));
    }
    static Record birth(const char* ewe, int y, int m, int d)
    {
        // A zero year stands for a lambing with a blank date (M5).
        return {{"Madre", text(ewe)}, {"NumProv", text("L1")}, {"NCrias", number(2)},
                {"FechaParto", xbase::Value::ofDate(y ? xbase::Date::fromYmd(y, m, d) : xbase::Date())}};
    }
    static Record treatment(const char* animal, int y, int m, int d, const char* what)
    {
        return {{"Ident", text(animal)}, {"Fecha", date(y, m, d)}, {"Tratamien", text(what)}, {"Hora", text("0800")}};
    }
    // A births record as written: the fields given, the others blank.
    std::vector<std::string> birthRow(const char* ewe, const char* fecha) const
    {
        // Positions come from the structure, not a fixed order, so each given value lands under
        // its column and every other column stays blank.
        std::vector<std::string> row(births_.size());
        for (size_t i = 0; i < births_.size(); ++i) {
            const std::string n = births_[i].name;
            if (n == "MADRE") row[i] = ewe;
            if (n == "NUMPROV") row[i] = "L1";
            if (n == "NCRIAS") row[i] = "2";
            if (n == "FECHAPARTO") row[i] = fecha;
        }
        return row;
    }
    std::vector<std::string> treatmentRow(const char* animal, const char* fecha, const char* what) const
    {
        // Column order IDENT, FECHA, HORA, CODIGO, TRATAMIEN, as the dbfread check below lists
        // them; CODIGO is left blank.
        return {animal, fecha, "0800", "", what};
    }
    // The header's year byte counts years from 1900: 2023 gives 123.
    int yearByte() const { return xbase::Date::today().year() - 1900; }

    // The screen with its range, "&Aceptar" pressed and the disk question answered.
    static void run(TFrmVarExpDisco& form, const QString& from, bool insert)
    {
        form.oDesde->setText(from);
        // The question must be asked exactly once; answering false cancels, and the screen is
        // expected to hide either way.
        kit::ScriptedMessages msgs;
        msgs.expect("MSGACEPTARCANCELAR", "Inserte el disco donde grabar los datos en la unidad unidad/ y pulse Aceptar")
            .answer(insert);
        form.oAceptar->click();
        msgs.verify();
        EXPECT_FALSE(form.isVisible());
    }

    // Fixed at 15 May 2023: 90 days back is 14 Feb, so the default from-date is 01/02/23 and the
    // to-date today.
    kit::FixedToday today_{xbase::Date::fromYmd(2023, 5, 15)};
    std::vector<std::string> names_;
    std::vector<Columna> births_, treatments_;
};

TEST_F(ExpDiscoTest, ControllersGetTheRangesLambingsAndEveryDryingOffSinceItsStart)
{
    ASSERT_TRUE(shell::runLauncher("MNUVAREXPCONTROLADORES"));
    auto* form = static_cast<TFrmVarExpControladores*>(GETFORM("TFrmVarExpControladores"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Exportar datos a los controladores");
    EXPECT_EQ(form->oDesde->text(), "01/02/23") << "the first of the month 90 days back";
    EXPECT_EQ(form->oHasta->text(), "15/05/23");
    // A stale file already on the drive shows the export replaces it whole rather than appending
    // to it.
    write("unidad/NACIMIEN.DAT", "an older copy");
    run(*form, "01/05/23", true);
    EXPECT_EQ(read("unidad/NACIMIEN.DAT"),
              dbfBytes(births_, {birthRow("M2", "20230501"), birthRow("M3", "20230515")}, yearByte()));
    EXPECT_EQ(read("unidad/TRATAMIE.DAT"),
              dbfBytes(treatments_, {treatmentRow("M2", "20230502", "seca"), treatmentRow("M4", "20230601", "Secado")},
                       yearByte()));
    // Only when python3 can import dbfread: an independent reader must decode the same treatments
    // file.
    if (hasDbfread()) {
        EXPECT_EQ(dbfread("unidad/TRATAMIE.DAT"), "FIELDS IDENT:C:10:0 FECHA:D:8:0 HORA:C:4:0 CODIGO:C:2:0 "
                                                  "TRATAMIEN:C:20:0\nCOUNT 2\n'M2'|20230502|'0800'|''|'seca'\n"
                                                  "'M4'|20230601|'0800'|''|'Secado'\n");
    }
}

TEST_F(ExpDiscoTest, TheAssociationGetsTheLambingsOnlyAndCancelWritesNothing)
{
    {
        TFrmVarExpZolta form;
        EXPECT_EQ(form.windowTitle(), "Exportar datos para Zolta");
        // Answering no to the disk question cancels, so no births file is written.
        run(form, "01/05/23", false);
        EXPECT_FALSE(exists("unidad/NACIMIEN.DAT"));
    }
    TFrmVarExpZolta form;
    // With no to-date, M4's lambing of 16 May is exported although it is after today.
    form.oHasta->clear(); // an empty to-date runs to the last lambing
    run(form, "16/05/23", true);
    EXPECT_EQ(read("unidad/NACIMIEN.DAT"), dbfBytes(births_, {birthRow("M4", "20230516")}, yearByte()));
    // The association's export writes births only.
    EXPECT_FALSE(exists("unidad/TRATAMIE.DAT"));
}

TEST_F(ExpDiscoTest, AFailedCopyForTheAssociationIsToldAndTheScreenCloses)
{
    // A folder at the target name makes creating the file fail.
    ASSERT_TRUE(QDir().mkpath("unidad/NACIMIEN.DAT")); // a folder where the file should go
    ASSERT_TRUE(shell::runLauncher("MNUVAREXPZOLTA"));
    auto* form = static_cast<TFrmVarExpZolta*>(GETFORM("TFrmVarExpZolta"));
    ASSERT_NE(form, nullptr);
    // Becomes null once the form is destroyed, which shows the screen closed itself after the
    // error.
    QPointer<TFrmVarExpZolta> alive(form);
    kit::ScriptedMessages msgs;
    msgs.expect("MSGACEPTARCANCELAR").answer(true);
    // With the reason, and the file as the user knows it.
    msgs.expect("MSGINFO", "Error al copiar los datos\nError al crear el fichero: unidad/NACIMIEN.DAT");
    form->oAceptar->click();
    msgs.verify();
    // Deferred deletions run here, so a form closed with deleteLater is actually destroyed before
    // the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(msgs.last("AVISO") && msgs.last("AVISO")->closed) << "the notice is closed";
}

// A drive that fills while either table is written: the controllers keep both previous tables
// (never this range's lambings beside another's drying-offs), the user reads why, no file is
// left half-written on the drive.
TEST_F(ExpDiscoTest, AFullDriveKeepsBothPreviousTablesAndSaysWhy)
{
    // Distinct contents for each old table, so a swap or a partial overwrite would show up.
    const QByteArray oldBirths = "an older copy", oldTreatments = "older drying-offs";
    for (const char* table : {"NACIMIEN.DAT", "TRATAMIE.DAT"}) {
        // Per table, the first lambda restores both old files, the second runs the export and the
        // third checks the result, full or not.
        atPointsOf(std::string("unidad/") + table, [&] {
            write("unidad/NACIMIEN.DAT", oldBirths);
            write("unidad/TRATAMIE.DAT", oldTreatments);
        }, [&](bool full) {
            TFrmVarExpControladores form;
            form.oDesde->setText("01/05/23");
            kit::ScriptedMessages msgs;
            msgs.expect("MSGACEPTARCANCELAR").answer(true);
            // The drive refuses whichever table grows past its room first.
            if (full) msgs.expect("ERROR", QStringLiteral("unidad/")).containing();
            form.oAceptar->click();
        }, [&](bool full) {
            if (full) {
                EXPECT_EQ(read("unidad/NACIMIEN.DAT"), oldBirths);
                EXPECT_EQ(read("unidad/TRATAMIE.DAT"), oldTreatments);
            } else {
                EXPECT_EQ(read("unidad/NACIMIEN.DAT"),
                          dbfBytes(births_, {birthRow("M2", "20230501"), birthRow("M3", "20230515")}, yearByte()));
                EXPECT_EQ(read("unidad/TRATAMIE.DAT"),
                          dbfBytes(treatments_, {treatmentRow("M2", "20230502", "seca"), treatmentRow("M4", "20230601", "Secado")},
                                   yearByte()));
            }
            // Nothing but the two tables is left in the folder, whether the write succeeded or was
            // refused.
            EXPECT_EQ(QDir("unidad").entryList(QDir::Files), QStringList({"NACIMIEN.DAT", "TRATAMIE.DAT"}));
        });
    }
}

TEST_F(ExpDiscoTest, RangeChecks)
{
    TFrmVarExpControladores form;
    struct Case {
        const char* desde;
        const char* hasta;
        // Chooses which field is being left: the to-date when true, else the from-date.
        bool leavingTo;
        QString error;
    };
    // A date that does not exist, a blank from-date, a blank to-date, a to-date before the
    // from-date, and equal dates, the one case that passes.
    const std::vector<Case> cases{
        {"31/02/23", "15/05/23", false, "Fecha incorrecta"},
        {"", "15/05/23", false, "La fecha no puede quedar en blanco"},
        {"01/05/23", "", true, "La fecha no puede quedar en blanco"},
        {"01/05/23", "30/04/23", true, "La fecha final no puede ser anterior a la inicial"},
        {"01/05/23", "01/05/23", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.desde) + " - " + c.hasta);
        form.oDesde->setText(c.desde);
        form.oHasta->setText(c.hasta);
        kit::ScriptedMessages msgs;
        if (!c.error.isEmpty()) msgs.expectError(c.error);
        QLineEdit* field = c.leavingTo ? form.oHasta : form.oDesde;
        // The checks pass exactly when no error message is expected.
        EXPECT_EQ(form.checks().run(field, form.oAceptar), c.error.isEmpty());
        EXPECT_TRUE(form.checks().skips(field, form.oCancelar)) << "toward Cancelar nothing is checked";
        msgs.verify();
    }
    // Leaving the to-date back toward the from-date runs no checks, so the user can correct the
    // start first.
    EXPECT_TRUE(form.checks().skips(form.oHasta, form.oDesde)) << "going back to the from-date";
}

} // namespace
} // namespace exchange_test
