#pragma once
// The production reports' farm: the herd-book farm with its lactations (produc.dat, with the
// year of the last control) and their milk-recording records (rcontrol.dat), today fixed on
// 14/06/2024.

#include "../herdbook/herdbook_fixture.h"

#include "printing/FrmGrafico.h"

#include <QRegularExpression>

namespace produccion_test {

// The ewe codes of a report's lines, in order.
inline QStringList codigos(const QStringList& lines)
{
    QStringList out;
    static const QRegularExpression code(QStringLiteral("\\b[A-Z]{4}\\d{6}\\b"));
    for (const QString& l : lines)
        for (auto it = code.globalMatch(l); it.hasNext();) out << it.next().captured();
    return out;
}

// One lactation: its figures, the year of its last control and whether it was dried off.
struct Lact {
    std::string ewe, parto;
    int crias = 1;
    double dias = 0, litros = 0;
    double grasa = 0, proteinas = 0, extracto = 0, celulas = 0;
    double l120 = 0;
    std::string ultimo = {};
    bool seca = true;
};

// The line chart a run shows, taken from its window.
struct LineChart {
    QString title, subtitle;
    QStringList legends, labels;
    std::vector<std::vector<double>> series;
    QSize size;
};

inline std::shared_ptr<LineChart> expectLineChart(kit::ScriptedMessages& msgs)
{
    auto chart = std::make_shared<LineChart>();
    msgs.expectDialog("TFrmGrafico").handle([chart](QDialog& d) {
        auto& g = static_cast<TFrmGrafico&>(d);
        chart->title = g.cTitulo;
        chart->subtitle = g.cSubTitulo;
        chart->legends = g.aTitSeries;
        chart->labels = g.aRotulosX;
        chart->series = g.aSeries;
        chart->size = g.size();
        return 1;
    });
    return chart;
}

class ProduccionTest : public herdbook_test::HerdBookTest {
protected:
    void SetUp() override
    {
        HerdBookTest::SetUp();
        auto produc = ESTRUCTURAASOCIACION("PRODUC");
        produc.push_back({"UltimoCtrl", 'C', 2, 0});
        makeCatalogTable("produc.dat", "produc.ind", "PRODUC", produc);
        makeCatalogTable("rcontrol.dat", "rcontrol.ind", "RCONTROL", rcontrol());
    }
    static std::vector<CampoDef> rcontrol()
    {
        const auto a = ESTRUCTURAASOCIACION("RCONTROL");
        return a.empty() ? ESTRUCTURA("RCONTROL") : a;
    }

    // A preview as pdftotext reads it, one line each, runs of blanks made one.
    QStringList previewLines(size_t index)
    {
        if (index >= ui.previews.size()) {
            ADD_FAILURE() << "no preview " << index;
            return {};
        }
        const QString pdf = path(QStringLiteral("vista.pdf"));
        EXPECT_TRUE(kit::writePdf(pdf, *ui.previews[index]));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(60000));
        QStringList lines;
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty()) lines << l.simplified();
        return lines;
    }

    // Days before today, as typed.
    static std::string hace(int dias) { return kit::dateToText(kit::today().addDays(-dias)).toStdString(); }

    static void lactaciones(const std::vector<Lact>& ls, const std::string& folder = "")
    {
        for (const Lact& l : ls) {
            FieldValues produc{{"Ident", l.ewe}, {"Fech_Parto", l.parto}, {"N_Crias", std::to_string(l.crias)},
                               {"Lac_T_Dias", std::to_string(l.dias)}, {"Lact_Real", std::to_string(l.litros)},
                               {"Grasa", std::to_string(l.grasa)}, {"Proteinas", std::to_string(l.proteinas)},
                               {"Extracto", std::to_string(l.extracto)}, {"Celulas", std::to_string(l.celulas)},
                               {"Orden_120D", std::to_string(l.l120)}};
            if (!l.ultimo.empty()) produc["UltimoCtrl"] = l.ultimo;
            appendRecord(folder + (folder.empty() ? "produc.dat" : "Produc.dbf"),
                         folder + (folder.empty() ? "produc.ind" : "Produc.ind"), produc);
            appendRecord(folder + (folder.empty() ? "rcontrol.dat" : "RControl.dbf"), folder + (folder.empty() ? "rcontrol.ind" : "RControl.ind"),
                         {{"Identific", l.ewe}, {"FParto", l.parto}, {"Secado", l.seca ? "01/01/24" : ""}});
        }
    }

    kit::FixedToday today{xbase::Date::fromYmd(2024, 6, 14)};
};

} // namespace produccion_test
