// Every report of the program, from its launcher on the main window, over a flock's folder and
// the association's folder whose tables hold the values years of hand entry and other DBF tools
// leave (flockgen's extreme values), in every edition: no run-time error window, and no report
// ended by one record (an engine's failure about a record told in a box instead of the row left
// out); the progress windows are closed when the report is, and the spreadsheet files are
// well-formed.

#include "walk.h"

#include "kit/DateText.h"
#include "kit/IniFile.h"
#include "kit/MessageService.h"
#include "kit/SilentMessages.h"
#include "dialogs/ReportDialog.h"
#include "shell/ErrorForm.h"
#include "shell/FrmMain.h"
#include "shell/Launchers.h"
#include "shell/Main.h"


#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QXmlStreamReader>

namespace {

// What an engine says when a record's value cannot be handled: shown in a box it means the
// report stopped there.
bool extremosEngineFailure(const QString& text)
{
    static const char* const said[] = {"no cabe en el campo", "Error en la expresión", "está dañado",
                                       "Error escribiendo", "Error leyendo", "no está bloqueado", "La clave "};
    for (const char* s : said)
        if (text.contains(QString::fromUtf8(s))) return true;
    return false;
}

// Every report run for the whole span the values reach and for one season, its preview and
// its spreadsheet file: a box telling an engine's failure, a spreadsheet file that is not
// well-formed, a notice or progress window left open are its faults.
class ExtremeValuesCheck : public walk::Check {
public:
    ExtremeValuesCheck() : walk::Check("extreme values") {}

    void starts(QWidget&) override
    {
        // Dates with their century (the main window sets them without at its start): the only
        // way to ask for 1900 and 2099.
        kit::setCenturyDisplay(true);
    }
    void launcher(const QString&) override { openBefore_ = walk->openWindows; }
    void box(const kit::BoxSpec& spec) override
    {
        const QString text = spec.text().simplified();
        if (extremosEngineFailure(text)) fault(spec.function + " \"" + text + "\"");
    }
    void screen(kit::TForm& f) override
    {
        auto* report = qobject_cast<reports::ReportDialog*>(&f);
        if (!report) return;
        const QString name = walk->launcher;
        const QPointer<kit::TForm> vivo(&f);
        ++reports_;
        // The whole span the values reach, and one season of the flocks.
        const std::pair<xbase::Date, xbase::Date> periods[] = {
            {xbase::Date::fromYmd(1900, 1, 1), xbase::Date::fromYmd(2099, 12, 31)},
            {xbase::Date::fromYmd(2025, 9, 1), xbase::Date::fromYmd(2026, 8, 31)}};
        for (const auto& [desde, hasta] : periods) {
            if (!vivo) break;
            if (report->oDesde) report->oDesde->setText(kit::dateToText(desde));
            if (report->oHasta) report->oHasta->setText(kit::dateToText(hasta));
            // The preview, then the spreadsheet file, which must be well-formed whatever the
            // texts hold.
            const QString xml = QStringLiteral("%1/%2.Xml").arg(QDir::currentPath(), name);
            QFile::remove(xml);
            const auto previews = walk->prn.previews.size();
            for (const QVariant& salida : {QVariant(false), QVariant(xml)}) {
                if (!vivo) break;
                try {
                    report->Imprimir(salida);
                } catch (const std::exception& e) {
                    fault("error window \"" + QString::fromLocal8Bit(e.what()) + "\"");
                }
                QCoreApplication::processEvents();
            }
            for (auto i = previews; i < walk->prn.previews.size(); ++i)
                for (const QString& c : walk::carriedAtTop(*walk->prn.previews[i], name)) fault(c);
            walk->prn.previews.resize(previews);
            QFile file(xml);
            if (!file.open(QIODevice::ReadOnly)) continue;
            QXmlStreamReader reader(&file);
            ++sheets_;
            bool shown = false;
            while (!reader.atEnd())
                if (reader.readNext() == QXmlStreamReader::Characters && reader.text().contains(QLatin1String("]]>")))
                    shown = true;
            if (reader.hasError()) fault("spreadsheet file: " + reader.errorString());
            if (shown) ++bracketed_;
        }
    }
    void launcherEnds() override
    {
        if (walk->openWindows > openBefore_)
            fault(QStringLiteral("%1 progress or notice windows left open").arg(walk->openWindows - openBefore_));
    }
    void ends() override
    {
        kit::setCenturyDisplay(false);
        if (reports_ <= 10) walkFault(QStringLiteral("the walk met %1 reports, too few to mean anything").arg(reports_));
        if (sheets_ == 0) walkFault(QStringLiteral("no report wrote its spreadsheet file"));
        if (bracketed_ == 0) walkFault(QStringLiteral("no spreadsheet showed a text of the extreme records"));
    }

private:
    int openBefore_ = 0;
    int reports_ = 0, sheets_ = 0, bracketed_ = 0;
};

} // namespace

namespace walk {

std::unique_ptr<Check> extremeValuesCheck() { return std::make_unique<ExtremeValuesCheck>(); }

} // namespace walk
