/*
 * Builds the shared farm for the genetic and daughters report tests. SetUp fixes today, creates
 * every register, evaluation, score, test, lactation and covering table empty through the catalog,
 * and registers the production launchers; TearDown closes any report dialog and the valuation
 * window, flushes their deletions and clears the earring flag before the base teardown. The static
 * helpers each append one record, setting the key fields over whatever extra fields the caller
 * passes. launch runs a launcher and hands back its visible dialog, lines gives the preview's text
 * line by line, and linesWith picks the lines holding a piece.
 */
#pragma once
// The genetic and daughters reports' farm: farm "AB" with its registers, evaluations, udder
// scores, Maedi tests, lactations and coverings made through the catalog, empty until a test
// plants what it is after; today is 14/06/2024.

#include "../report_fixture.h"
#include "../../common/append_record.h"

#include "reports/production/Launchers.h"
#include "shell/Launchers.h"

#include <QApplication>

namespace genetica_test {

class GeneticaTest : public report_test::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // Today is set before any table or launcher exists and reset in TearDown, so it covers the
        // whole test.
        hoy_.emplace(kit::textToDate(QStringLiteral("14/06/24")));
        makeCatalogTable("genealo.dat", "genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable("bajas.dat", "bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
        makeCatalogTable("fundacio.dat", "fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        makeCatalogTable("VgCarne.dat", "VgCarne.ind", "VGCARNE", ESTRUCTURAASOCIACION("VGCARNE"));
        makeCatalogTable("VgLeche.dat", "VgLeche.ind", "VGLECHE", ESTRUCTURAASOCIACION("VGLECHE"));
        makeCatalogTable("maedi.dat", "maedi.ind", "MAEDI", ESTRUCTURAASOCIACION("MAEDI"));
        makeCatalogTable("ubres.dat", "ubres.ind", "UBRES", ESTRUCTURAASOCIACION("UBRES"));
        makeCatalogTable("CmSuspensas.dat", "CmSuspensas.Ind", "CMSUSPENSAS", ESTRUCTURAASOCIACION("CMSUSPENSAS"));
        makeCatalogTable("produc.dat", "produc.ind", "PRODUC", ESTRUCTURAASOCIACION("PRODUC"));
        makeCatalogTable("RControl.dat", "RControl.ind", "RCONTROL", ESTRUCTURA("RCONTROL"));
        makeCatalogTable("Cubricio.dat", "Cubricio.Ind", "CUB", ESTRUCTURA("CUB"));
        registerProductionLaunchers();
    }
    void TearDown() override
    {
        // Report dialogs and the valuation window are closed, and their deferred deletion is
        // flushed at once so none carries into the next test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("reports::ReportDialog") || w->objectName() == u"TFrmLstResValoracion") w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kit::AppData().set(QStringLiteral("lShowCrotal"), QVariant());
        hoy_.reset();
        ReportTest::TearDown();
    }

public:
    static void genealo(const std::string& code, const std::string& sexo, FieldValues more = {})
    {
        // Key fields are written last, so a same-named entry in more can never replace the code or
        // sex.
        more["Identific"] = code;
        more["Sexo"] = sexo;
        appendRecord("genealo.dat", "genealo.ind", more);
    }
    static void baja(const std::string& code, const std::string& sexo, FieldValues more = {})
    {
        more["Identific"] = code;
        more["Sexo"] = sexo;
        appendRecord("bajas.dat", "bajas.ind", more);
    }
    static void auxiliar(const std::string& code, FieldValues more = {})
    {
        more["Codigo"] = code;
        appendRecord("fundacio.dat", "fundacio.ind", more);
    }
    // An evaluation record: code, date, value and the rest as typed.
    static void vgLeche(const std::string& code, const std::string& fecha, const std::string& global, FieldValues more = {})
    {
        more["Identific"] = code;
        more["Fecha"] = fecha;
        more["Global"] = global;
        appendRecord("VgLeche.dat", "VgLeche.ind", more);
    }
    static void vgCarne(const std::string& code, const std::string& fecha, const std::string& global, FieldValues more = {})
    {
        more["Identific"] = code;
        more["Fecha"] = fecha;
        more["Global"] = global;
        appendRecord("VgCarne.dat", "VgCarne.ind", more);
    }
    // Every Maedi record is dated 2023.
    static void maedi(const std::string& code) { appendRecord("maedi.dat", "maedi.ind", {{"Identific", code}, {"Anno", "2023"}}); }
    // Udder and body scores, every one `valor` (5 lies in every range, 0 in none).
    static void ubres(const std::string& code, int valor)
    {
        // All ten scores share one date and one value.
        FieldValues v{{"Identific", code}, {"Fecha", "01/03/24"}};
        for (const char* f : {"ProfUbre", "Insercion", "Vertical", "Tamano", "Forma", "Estatura", "AnchoGrupa", "Aplomos",
                              "ProfTalon", "CalGlobal"})
            v[f] = std::to_string(valor);
        appendRecord("ubres.dat", "ubres.ind", v);
    }
    static void produc(const std::string& code, const std::string& parto, FieldValues more = {})
    {
        more["Ident"] = code;
        more["Fech_Parto"] = parto;
        appendRecord("produc.dat", "produc.ind", more);
    }
    // The milk-recording record of a lactation, dried off on `secado` ("" while milked).
    static void control(const std::string& code, const std::string& parto, const std::string& secado)
    {
        appendRecord("RControl.dat", "RControl.ind", {{"Identific", code}, {"FPARTO", parto}, {"SECADO", secado}});
    }

    // The dialog of a launcher as it opened it.
    template <class Form>
    static Form* launch(const QString& launcher)
    {
        EXPECT_TRUE(shell::runLauncher(launcher)) << launcher.toStdString();
        // Events are processed so the dialog is shown before the search. The first visible
        // top-level widget of type Form is made active and returned. If there is none, the test
        // fails and nullptr is returned.
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Form*>(w); f && f->isVisible()) {
                QApplication::setActiveWindow(f);
                return f;
            }
        ADD_FAILURE() << launcher.toStdString() << " opened no dialog";
        return nullptr;
    }

    // The report's lines from the preview.
    QStringList lines(reports::ReportDialog& form) { return pdfText(form).split(QLatin1Char('\n')); }

private:
    // Optional, so the fixed date exists only between SetUp and TearDown.
    std::optional<kit::FixedToday> hoy_;
};

// The lines of a text holding the piece, in order.
inline QStringList linesWith(const QStringList& lines, const QString& piece)
{
    QStringList out;
    // Matching lines keep their order, and a piece found nowhere gives an empty list.
    for (const QString& l : lines)
        if (l.contains(piece)) out << l;
    return out;
}

} // namespace genetica_test
