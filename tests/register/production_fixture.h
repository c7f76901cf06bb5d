#pragma once
// A farm with every table the production screens read, made through the catalog, and the
// screens opened on it as their launchers open them; sheets are read back from the preview
// written as PDF, workbooks by the spreadsheet program.

#include "register_fixture.h"

#include "printing/VelmorPrn.h"
#include "printing/ZtPrnUi.h"
#include "kit/PageCanvas.h"

#include "../printing/support_prn.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

namespace register_test {

// One lactation: the milk-recording result and its controls record (dried off when `secado`).
struct Lactacion {
    std::string ewe, parto;
    double dias = 0, litros = 0;
    int crias = 1;
    std::string secado = {};
};

class ProductionTest : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        for (const char* key : {"GENEALO", "BAJAS", "AUXILIAR", "ANOTAR", "SANAS", "RCONTROL", "MAEDI", "VGLECHE",
                                "VGCARNE", "PRODUC", "PARTO", "EQUIVALE", "PREMIOS"})
            makeTable(key);
        prnEntorno() = PrnEntorno{};
        setZtPrnOpenFiles(false);
        setZtPrnUi(&ui);
    }
    void TearDown() override
    {
        setZtPrnUi(nullptr);
        prnEntorno() = PrnEntorno{};
        RegisterTest::TearDown();
    }

    static void lactaciones(const std::vector<Lactacion>& ls)
    {
        for (const Lactacion& l : ls) {
            addRecord("PRODUC", {{"Ident", l.ewe}, {"Fech_Parto", l.parto}, {"N_Crias", std::to_string(l.crias)},
                                 {"Lac_T_Dias", std::to_string(l.dias)}, {"Lact_Real", std::to_string(l.litros)}});
            addRecord("RCONTROL",
                      {{"Identific", l.ewe}, {"FParto", l.parto}, {"Secado", l.secado}, {"NCrias", std::to_string(l.crias)}});
        }
    }

    // A screen as its launcher leaves it: shown and active.
    template <class Form>
    static void show(Form& form)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
    }

    static void key(QWidget* form, int k)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target && target->window() == form ? target : form, Qt::Key(k));
        QCoreApplication::processEvents();
    }

    // The last preview as pdftotext lays it out, each line with its runs of blanks made one.
    QStringList previewLines()
    {
        if (ui.previews.empty()) {
            ADD_FAILURE() << "nothing was printed";
            return {};
        }
        const QString pdf = path(QStringLiteral("hoja.pdf"));
        EXPECT_TRUE(kit::writePdf(pdf, *ui.previews.back()));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(60000)) << "pdftotext is missing (scripts/setup installs poppler-utils)";
        QStringList lines;
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty()) lines << l.simplified();
        return lines;
    }

    PrnRecorder ui;
};

inline QString lineWith(const QStringList& lines, const QString& piece)
{
    for (const QString& l : lines)
        if (l.contains(piece)) return l;
    return {};
}

} // namespace register_test
