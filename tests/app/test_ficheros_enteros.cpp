// Every file the program hands over (an export, a pre-list, a disk copy, a backup, a report
// written to a file) made onto a drive that fills for that file alone at a few points of it,
// with the previous file in place: each run either tells the failure and leaves the previous
// file byte for byte (and hands nothing to the reader), or puts the whole file in place; nothing
// temporary is left.
// The program's writers are found in its sources, so that a new export cannot miss this walk.

#include "walk.h"
#include "../kit/file_size_limit.h"

#include "kit/MessageService.h"
#include "kit/SilentMessages.h"
#include "kit/Zip.h"
#include "dialogs/ReportDialog.h"
#include "shell/FrmMain.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>

#include <iostream>
#include <map>
#include <set>

namespace {

// Boxes answered as a user who goes on (the disk is in, the older list is replaced), dialogs
// taken as accepted; the failures told and the notices opened are kept.
class DeliveryMessages : public kit::SilentMessages {
public:
    QStringList failures;
    QStringList notices;

    int showBox(const kit::BoxSpec& spec) override
    {
        static const QStringList kFailures{QStringLiteral("ERROR"), QStringLiteral("MSGSTOP"), QStringLiteral("MSGEXSTOP"),
                                           QStringLiteral("MSGALERTA"), QStringLiteral("MSGEXALERTA")};
        if (kFailures.contains(spec.function) || spec.text().contains(QLatin1String("rror"))) failures << spec.text();
        for (const char* go : {"Aceptar", "Reemplazar", "Sí"})
            if (const int r = spec.resultOf(QString::fromUtf8(go))) return r;
        return spec.safeResult();
    }
    // A screen shown as a dialog is run with its button pressed (the delivery's), then ends.
    QString button;
    int execDialog(QDialog& dialog, const QString& name) override
    {
        if (!button.isEmpty())
            for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
                if (QString(b->text()).remove(u'&') != button || !b->isEnabled()) continue;
                dialog.setResult(0);
                try {
                    b->click();
                } catch (const std::exception& e) {
                    failures << QString::fromLocal8Bit(e.what());
                }
                QCoreApplication::processEvents();
                return dialog.result();
            }
        return kit::SilentMessages::execDialog(dialog, name);
    }
    std::unique_ptr<kit::Notice> openNotice(const QString& function, const QString& text, const QString& title) override
    {
        notices << text;
        return kit::SilentMessages::openNotice(function, text, title);
    }
};

// One file (or delivery of files) of the program: the launcher that makes it, the button of its
// screen that starts it (none: a report, written through its dialog's spreadsheet output), and
// the files it makes, as patterns relative to the working folder.
struct Delivery {
    const char* launcher;
    const char* button;
    QStringList targets;
    // A package sent to the association is made in a temporary folder and handed to the upload,
    // which tells this (here, with no connection file, that it is missing): it must never
    // follow a package that could not be made.
    const char* handOver = nullptr;
};

const char* const kUpload = "Falta el fichero de configuración de internet";

const QString kEquivale = QStringLiteral("DATOS/EQUIVALE.TXT");
const QString kPrevia = QStringLiteral("DATOS/*.PRV");
const QString kReport = QStringLiteral("informe.Xml");

const std::vector<Delivery> kDeliveries{
    {"MNUVAREQUBASE", "Exportar", {kEquivale}},
    {"MNUVAREQUPROD", "Exportar", {kEquivale}},
    {"MNUVAREQUDESV", "Exportar", {kEquivale}},
    {"MNUVAREQUTRAT", "Exportar", {kEquivale}},
    {"MNUVAREQUINSEM", "Exportar", {kEquivale}},
    {"MNUVAREQUCARNE", "Exportar", {kEquivale}},
    {"MNUVAREQUCROTAL", "Exportar", {kEquivale}},
    {"MNUVAREQUICELULAS", "Exportar", {kEquivale}},
    {"MNUVAREQUMARCAR", "Seleccionar", {kEquivale}},
    {"MNUVAREQUCNF", "Aceptar", {kEquivale}},
    {"MNUVARLSTORDENO", "Aceptar", {kPrevia}},
    {"MNUVARLSTCONCORD", "Aceptar", {kPrevia}},
    {"MNUVARLSTNOPARIDAS", "Aceptar", {kPrevia}},
    {"MNUVARLSTTRAT", "Aceptar", {kPrevia}},
    {"MNUVARLSTEDAD", "Aceptar", {kPrevia}},
    {"MNUVAREXPUNIVERSIDAD", "Generar", {QStringLiteral("datos/DatosPartos.dbf")}},
    {"MNULSTINSRESMADREIA", "Aceptar", {QStringLiteral("Blup leche/IA.Dbf")}},
    {"MNUVAREXPZOLTA", "Aceptar", {QStringLiteral("DATOS/NACIMIEN.DAT")}},
    {"MNUVAREXPCONTROLADORES", "Aceptar", {QStringLiteral("DATOS/NACIMIEN.DAT"), QStringLiteral("DATOS/TRATAMIE.DAT")}},
    {"MNUVAREXPJUNTA", "Exportar", {kEquivale}},
    {"MNUEXPTOVELMORITA", "Exportar", {QStringLiteral("*.xml")}},
    {"VARIOSBACKUP", "Aceptar", {QStringLiteral("DATOS/SEGDAT.ZIP")}},
    {"MNULSTTRATANEXO", ".TXT", {QStringLiteral("Datos/Bajas/*.txt")}},
    {"MNULSTNACFECHA", nullptr, {kReport}},
    {"MNUVAREXPINETZOLTA", "Enviar", {}, kUpload},
    {"MNUVAREXPSEGINETZOL", "Enviar", {}, kUpload},
};


// Where the program writes a file, found in its sources: the lines that name a writer or open a
// file for writing (the engine's own table files and the whole-file writer itself aside).
const QRegularExpression kWriter(QStringLiteral(
    "writeWhole\\(|FileBeside|ZipWriter|writePdf\\(|XlsxBook|newTable\\(|QFile::copy|WriteOnly|ReadWrite|"
    "QIODevice::Append|fopen|O_CREAT|O_WRONLY|DbfTable::create|WorkArea::create|QSaveFile|ofstream|setOutputFileName"));

// Each source that writes, with its writing lines: the deliveries of the walk that run them, or
// why none of its files leaves the program (then it is no export, and needs no case).
struct Writer {
    const char* source;
    int lines;
    QStringList launchers;
    const char* notAnExport = nullptr;
    // A file written where the user chooses in a file dialog, or through the print engines:
    // the test that runs it on a drive that fills.
    const char* triedBy = nullptr;
};

const std::vector<Writer> kWriters{
    {"src/reader/Equivalencias.cpp", 2, {"MNUVAREQUBASE", "MNUVAREQUCNF"}},
    {"src/reader/FrmVarLstPrevia.cpp", 1, {"MNUVARLSTORDENO"}},
    {"src/reader/FrmVarEquMarcar2.cpp", 1, {"MNUVAREQUMARCAR"}},
    {"src/exchange/FrmVarExpUniversidad.cpp", 2, {"MNUVAREXPUNIVERSIDAD"}},
    {"src/exchange/FrmLstInsResMadreIA.cpp", 2, {"MNULSTINSRESMADREIA"}},
    {"src/exchange/FicherosIntercambio.cpp", 3, {"MNUVAREXPUNIVERSIDAD", "MNULSTINSRESMADREIA"}},
    {"src/exchange/FrmVarExpDisco.cpp", 4, {"MNUVAREXPZOLTA", "MNUVAREXPCONTROLADORES"}},
    {"src/exchange/FrmVarExpControladores.cpp", 1, {"MNUVAREXPCONTROLADORES"}},
    {"src/exchange/FrmVarExpJunta.cpp", 2, {"MNUVAREXPJUNTA"}},
    {"src/exchange/VelmoritaDat.cpp", 1, {"MNUEXPTOVELMORITA"}},
    {"src/exchange/FrmVarExpInetZol.cpp", 2, {"MNUVAREXPINETZOLTA"}},
    {"src/exchange/FrmVarExpSegInetZol.cpp", 2, {"MNUVAREXPSEGINETZOL"}},
    {"src/shell/VarBackup.cpp", 1, {"VARIOSBACKUP"}},
    {"src/kit/Zip.cpp", 5, {"VARIOSBACKUP", "MNUVAREXPINETZOLTA", "MNUVAREXPSEGINETZOL"}},
    // The text members of the backup and the packages (and the developer's version stamp).
    {"src/shell/ShellUtils.cpp", 2, {"VARIOSBACKUP"}},
    {"src/reports/reproduction/FrmLstTratAnexo.cpp", 1, {"MNULSTTRATANEXO"}},
    // The report button's file: XML Spreadsheet, or the workbook through XlsxSheetWriter.
    {"src/printing/ZtFileExcel.cpp", 1, {"MNULSTNACFECHA"}},
    {"src/printing/ZtExcel.cpp", 5, {}, nullptr, "tests/printing/test_excel.cpp"},
    {"src/printing/ZtPrnExcel.cpp", 1, {}, nullptr, "tests/printing/test_excel.cpp"},
    {"src/kit/XlsxBook.cpp", 10, {}, nullptr, "tests/printing/test_excel.cpp"},
    // The report's PDF and printout, from the preview or straight from the report, and the
    // report's workbook, each written beside its name and put in place when whole.
    {"src/printing/ZtPrnProgress.cpp", 2, {}, nullptr, "tests/printing/test_progreso_salida.cpp"},
    // The printout to a file the user names in the print dialog.
    {"src/printing/ZtPreviewControl.cpp", 1, {}, nullptr, "tests/printing/test_prn_output.cpp"},
    {"src/kit/PageCanvas.cpp", 6, {}, nullptr, "tests/kit/test_page_canvas.cpp"},
    {"src/register/FrmNP_Notas.cpp", 3, {}, nullptr, "tests/register/test_np_notas.cpp"},
    {"src/shell/ErrorForm.cpp", 4, {}, nullptr, "tests/shell/test_errorform.cpp"},
    // The program's own files: its tables, settings, logs and temporary files, and the files
    // that come in from the association or another program.
    {"src/common/Dbt.cpp", 1, {}, "the program's own tables"},
    {"src/common/RedFile.cpp", 1, {}, "the program's own tables"},
    {"src/shell/MakeFiles.cpp", 6, {}, "the program's own tables"},
    {"src/shell/TablaMac.cpp", 1, {}, "the program's own table of sires"},
    {"src/dialogs/ReportDialog.cpp", 1, {}, "a report's temporary table"},
    {"src/reports/production/Madres.cpp", 1, {}, "a report's temporary table"},
    {"src/common/Helpers.cpp", 2, {}, "temporary names reserved; the header mark of a table still beside its name"},
    {"src/printing/VelmorPrn.cpp", 1, {}, "a workbook's name tried for whether another program holds it open"},
    {"src/kit/IniFile.cpp", 1, {}, "the program's settings"},
    {"src/common/Cnc.cpp", 1, {}, "the connection settings"},
    {"src/exchange/FrmVarCnfUpdateCni.cpp", 3, {}, "the connection settings refreshed from the association"},
    {"src/shell/FrmMain.cpp", 2, {}, "the connection settings replaced; the developer's copy of an installer script"},
    {"src/shell/ZtError.cpp", 2, {}, "the error history and the error lists of the program's processes"},
    {"src/common/LogFile.cpp", 1, {}, "the logs of the program's processes"},
    {"src/common/ZipUtil.cpp", 6, {}, "an archive read: unpacked into the temporary folder; the program's own tables "
                                      "put back by a restore"},
    {"src/common/ZtFtp.cpp", 1, {}, "a file downloaded from the association"},
    {"src/exchange/UpdateDatosGan.cpp", 1, {}, "the association's tables taken into the farm's folder"},
    {"src/exchange/FrmVarImpVelmorita.cpp", 1, {}, "a file of another program copied to be read"},
    {"src/reader/ImportMt.cpp", 3, {}, "a reader's download split into its kinds, for the import to read; the mark "
                                       "of a kind's file whose import began, and each line entered in it before the "
                                       "line's first record is written"},
};

// The deliveries the walk does not make in an edition: the screens whose criteria it leaves as
// they come find nothing to write (the IA results want inseminations old enough to have
// lambed), and the file for the other program goes to a removable drive the user picks. Their writers are the walked ones
// (the pre-list, the equivalence files, the exported table) or tried by their own tests
// (tests/exchange/test_expvelmorita.cpp, tests/reports/reproduction/test_anexo.cpp). Any other delivery that
// makes no file is a fault: the walk would pass without trying it.
const std::map<QString, QStringList> kNotMade{
    {"MNUVARLSTORDENO", {"FarmDairy", "ServerDairy"}},
    {"MNUVARLSTCONCORD", {"FarmDairy", "ServerDairy"}},
    {"MNUVARLSTNOPARIDAS", {"FarmDairy", "ServerDairy"}},
    {"MNUVARLSTEDAD", {"FarmDairy", "ServerDairy"}},
    {"MNUVAREQUCNF", {"FarmDairy", "ServerDairy"}},
    {"MNULSTINSRESMADREIA", {"FarmDairy", "ServerDairy"}},
    {"MNUEXPTOVELMORITA", {"FarmDairy", "ServerDairy"}},
    {"MNULSTTRATANEXO", {"FarmDairy", "ServerDairy"}},
};

using Snapshot = std::map<QString, QByteArray>;   // relative path -> bytes

class WholeFiles : public FilledFolder {
protected:
    // The files of the targets' folders (the folders made when missing).
    Snapshot folders(const Delivery& d) const
    {
        Snapshot out;
        for (const QString& t : d.targets) {
            const QString folder = QFileInfo(t).path();
            QDir().mkpath(path(folder));
            for (const QString& name : QDir(path(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
                const QString rel = folder == u"." ? name : folder + u'/' + name;
                QFile f(path(rel));
                out[rel] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }
        }
        return out;
    }
    static bool isTarget(const Delivery& d, const QString& rel)
    {
        for (const QString& t : d.targets) {
            const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(t), QRegularExpression::CaseInsensitiveOption);
            if (re.match(rel).hasMatch()) return true;
        }
        return false;
    }

    // A file as the drive with room made it. An archive holds the machine's state of the moment
    // (InfoPC.TXT), so its size may move by a byte from one run to the next: it is whole when
    // it opens and every member reads back with its CRC.
    bool isWhole(const QString& rel, const QByteArray& bytes, const std::set<qint64>& wholeSizes) const
    {
        if (!rel.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) return wholeSizes.count(bytes.size()) > 0;
        kit::ZipReader zip(path(rel));
        if (!zip.ok()) return false;
        const QStringList names = zip.names();
        if (names.isEmpty()) return false;
        for (const QString& n : names)
            if (!zip.read(n)) return false;
        return true;
    }

    // Runs the delivery once from the main window; the errors that escaped go to `escaped`.
    void deliver(QWidget& main, const Delivery& d, QStringList& escaped, QStringList& told)
    {
        const walk::Opened press = [&](kit::TForm& f, const QString& name) {
            if (!d.button) {
                auto* report = qobject_cast<reports::ReportDialog*>(&f);
                if (!report) return;
                if (report->oDesde) report->oDesde->setText(QStringLiteral("01/01/24"));
                if (report->oHasta) report->oHasta->setText(QStringLiteral("31/12/26"));
                try {
                    report->Imprimir(path(kReport));
                } catch (const std::exception& e) {
                    told << QString::fromLocal8Bit(e.what());
                }
                return;
            }
            for (QPushButton* b : f.findChildren<QPushButton*>()) {
                if (QString(b->text()).remove(u'&') != QLatin1String(d.button) || !b->isEnabled()) continue;
                // An error that escapes the button goes to the program's error window, which
                // shows it: a failure told.
                try {
                    b->click();
                } catch (const std::exception& e) {
                    told << QString::fromLocal8Bit(e.what());
                }
                QCoreApplication::processEvents();
                return;
            }
            escaped << name + QStringLiteral(": no button ") + QLatin1String(d.button);
        };
        walk::runOne(main, QLatin1String(d.launcher), QString(), press, escaped);
    }
};

// The previous file laid where a delivery puts its file: recognisable, and of another size.
QByteArray previousOf(const QString& rel) { return "previous " + rel.toUtf8() + '\n'; }

TEST_P(WholeFiles, EveryDeliveryIsWholeOrLeavesThePreviousFile)
{
    DeliveryMessages messages;
    kit::MessageServiceGuard guard{messages};
    shell::FrmMain main;
    main.show();
    QApplication::setActiveWindow(&main);

    QStringList faults, reached;
    int delivered = 0, failedRuns = 0, wholeRuns = 0;
    for (const Delivery& d : kDeliveries) {
        QStringList escaped;
        const QString name = QLatin1String(d.launcher);
        messages.button = d.button ? QLatin1String(d.button) : QString();
        if (d.handOver) {
            const auto handedOver = [&] {
                return messages.failures.join(u'\n').contains(QString::fromUtf8(d.handOver));
            };
            messages.failures.clear();
            deliver(main, d, escaped, messages.failures);
            if (!handedOver()) {
                if (!kNotMade.count(name) || !kNotMade.at(name).contains(QLatin1String(GetParam().name)))
                    faults << name + QStringLiteral(": the package was never handed over");
                continue;
            }
            ++delivered;
            reached << name;
            for (const qint64 limit : {qint64(1), qint64(4096), qint64(65536)}) {
                const QString where = QStringLiteral("%1 (drive full at %2 bytes)").arg(name).arg(limit);
                messages.failures.clear();
                {
                    // What escapes the screen goes to the program's error window: told.
                    FileSizeLimit full{rlim_t(limit)};
                    deliver(main, d, messages.failures, messages.failures);
                }
                if (handedOver()) {
                    ++wholeRuns;
                    if (messages.failures.size() > 1)
                        faults << where + QStringLiteral(": handed over after ") + messages.failures.first();
                } else {
                    ++failedRuns;
                    if (messages.failures.isEmpty()) faults << where + QStringLiteral(": nothing sent and nothing told");
                }
            }
            for (const QString& e : escaped) faults << e;
            continue;
        }
        // The file as a drive with room makes it.
        const Snapshot before = folders(d);
        messages.failures.clear();
        deliver(main, d, escaped, messages.failures);
        Snapshot made;
        for (const auto& [rel, bytes] : folders(d))
            if (isTarget(d, rel) && (!before.count(rel) || before.at(rel) != bytes)) made[rel] = bytes;
        if (made.empty()) {
            if (!kNotMade.count(name) || !kNotMade.at(name).contains(QLatin1String(GetParam().name)))
                faults << name + QStringLiteral(": made no file");
            continue;
        }
        if (kNotMade.count(name) && kNotMade.at(name).contains(QLatin1String(GetParam().name)))
            faults << name + QStringLiteral(": makes its file now; take it off the list of those it does not");
        ++delivered;
        reached << name;
        qint64 largest = 0;
        std::set<qint64> wholeSizes;
        bool archive = false;
        for (const auto& [rel, bytes] : made) {
            largest = std::max<qint64>(largest, bytes.size());
            wholeSizes.insert(bytes.size());
            archive = archive || rel.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
        }
        // The drive fills for the delivery's files alone: the program's other files (its tables,
        // settings and logs) are written as on a drive with room. It refuses the first byte,
        // fills halfway, a byte short, and just holds the file (an archive, whose size moves a
        // little from run to run, with a few bytes to spare).
        const qint64 fits = archive ? largest + 512 : largest;
        for (const qint64 limit : {qint64(1), largest / 2, largest - 1, fits}) {
            const QString where = QStringLiteral("%1 (drive full at %2 of %3 bytes)").arg(name).arg(limit).arg(largest);
            std::vector<std::string> targets;
            for (const auto& [rel, bytes] : made) {
                QFile f(path(rel));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(previousOf(rel));
                targets.push_back(QFileInfo(path(rel)).canonicalFilePath().toStdString());
            }
            const Snapshot ready = folders(d);
            messages.failures.clear();
            messages.notices.clear();
            {
                // What escapes the screen goes to the program's error window: told.
                TargetSizeLimit full(targets, uint64_t(std::max<qint64>(limit, 0)));
                deliver(main, d, messages.failures, messages.failures);
            }
            const Snapshot after = folders(d);
            int kept = 0, replaced = 0;
            for (const auto& [rel, bytes] : after) {
                const auto was = ready.find(rel);
                if (was != ready.end() && was->second == bytes) {
                    kept += made.count(rel) > 0;
                    continue;
                }
                // A file of the program's own that the run changes is its business; a new one
                // that is no target is a temporary file left behind.
                if (!isTarget(d, rel)) {
                    if (was == ready.end()) faults << where + QStringLiteral(": left ") + rel;
                    continue;
                }
                if (!isWhole(rel, bytes, wholeSizes))
                    faults << where + QStringLiteral(": %1 cut at %2 bytes").arg(rel).arg(bytes.size());
                ++replaced;
            }
            for (const auto& [rel, bytes] : ready)
                if (!after.count(rel)) faults << where + QStringLiteral(": lost ") + rel;
            if (replaced == 0) {
                ++failedRuns;
                if (messages.failures.isEmpty()) faults << where + QStringLiteral(": nothing written and nothing told");
                if (messages.notices.contains(QStringLiteral("Esperando al lector")))
                    faults << where + QStringLiteral(": the reader was handed the previous file");
            } else {
                ++wholeRuns;
                if (kept > 0 && made.size() > 1) faults << where + QStringLiteral(": part of the delivery put in place");
            }
            // Each delivery is tried both ways: refused from its first byte it puts nothing in
            // place, and where its files just fit every one is put in place and looked at above.
            if (limit == 1 && replaced > 0) faults << where + QStringLiteral(": put in place on a drive that took no byte");
            if (limit == fits && replaced != int(made.size()))
                faults << where + QStringLiteral(": %1 of %2 files put in place where they fit: %3")
                                      .arg(replaced).arg(made.size()).arg(messages.failures.join(" / "));
        }
        for (const QString& e : escaped) faults << e;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    std::cout << "deliveries made: " << reached.join(u' ').toStdString() << "; runs that failed " << failedRuns
              << ", runs whole " << wholeRuns << std::endl;
    // The walk met what it tries: files made, failures told and runs that fit.
    EXPECT_GT(delivered, 5);
    EXPECT_GT(failedRuns, 0);
    EXPECT_GT(wholeRuns, 0);
}


// The walk's table against the sources: a source that writes and is neither in the table nor
// said to be no export is an export the walk would miss.
TEST(WholeFilesTable, EveryWriterOfTheProgramIsWalkedOrSaidToBeNoExport)
{
    const QString root = QStringLiteral(VELMOR_SOURCE_DIR);
    std::map<QString, int> found;
    QDirIterator it(root + QStringLiteral("/src"), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = QDir(root).relativeFilePath(file);
        if (rel.startsWith(QLatin1String("src/xbase/")) || rel == u"src/kit/FileBeside.cpp") continue;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << rel.toStdString();
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith(QLatin1String("#include")) || line.startsWith(QLatin1String("//"))) continue;
            if (kWriter.match(line).hasMatch()) ++found[rel];
        }
    }
    std::set<QString> walked;
    for (const Delivery& d : kDeliveries) walked.insert(QLatin1String(d.launcher));
    QStringList faults;
    std::set<QString> listed;
    for (const Writer& w : kWriters) {
        const QString rel = QLatin1String(w.source);
        listed.insert(rel);
        const auto f = found.find(rel);
        const int lines = f == found.end() ? 0 : f->second;
        if (lines != w.lines)
            faults << QStringLiteral("%1 writes on %2 lines, the table says %3: a writer came or went; walk its export "
                                     "or say why it is none").arg(rel).arg(lines).arg(w.lines);
        if (w.triedBy && !QFile::exists(root + u'/' + QLatin1String(w.triedBy)))
            faults << rel + QStringLiteral(": its test is gone: ") + QLatin1String(w.triedBy);
        if (!w.notAnExport && !w.triedBy && w.launchers.isEmpty()) faults << rel + QStringLiteral(": neither walked nor said to be no export");
        for (const QString& l : w.launchers)
            if (!walked.count(l)) faults << rel + QStringLiteral(": ") + l + QStringLiteral(" is not a delivery of the walk");
    }
    for (const auto& [rel, lines] : found)
        if (!listed.count(rel)) faults << QStringLiteral("%1 writes (%2 lines) and is not in the walk's table").arg(rel).arg(lines);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Editions, WholeFiles, ::testing::Values(kEditions[0], kEditions[2]), editionName);

} // namespace
