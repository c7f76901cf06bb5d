/*
 * Packs the farm's data, or in the association's mode the inseminator's recent coverings, into a
 * package in a temporary folder, uploads it and then sends a notice mail. EnviarClick first runs
 * the automatic covering step, then picks the package writer by mode. Every file made is
 * registered with a RemovedOnExit, and the form closes on every path. The constructor opens the
 * coverings, treatments and births tables, plus the non-registered ewes only when their file
 * exists. Opening failures reach MNUVAREXPINETZOLTA, which reports them and shows nothing.
 */
#include "exchange/FrmVarExpInetZol.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "exchange/EnvioZolta.h"
#include "kit/AppData.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "kit/Zip.h"
#include "mating/FrmCubAsigna.h"
#include "shell/Areas.h"
#include "shell/Aspecto.h"
#include "shell/FileDat.h"
#include "shell/FrmVarBackup.h"
#include "shell/MakeFiles.h"
#include "shell/Modos.h"
#include "shell/VarBackup.h"
#include "xbase/error.h"
#include "xbase/workarea.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The coverings an insemination centre sends: those of the last two years and a day.
constexpr int kDiasInseminador = 731;

// Case-insensitive, so "info.txt" and "INFO.TXT" both count.
bool isTextFile(const QString& member) { return member.endsWith(QLatin1String(".TXT"), Qt::CaseInsensitive); }

// Writes the members, each from its real path, into the package.
bool zipMembers(const QString& package, const QList<std::pair<QString, QString>>& members)
{
    // Each pair is a real path and the name it takes inside the package. No more adds are tried
    // after one fails, but close always runs. The result is false if opening, any add or closing
    // failed.
    kit::ZipWriter zip(package, 8);
    bool ok = zip.ok();
    for (const auto& [source, member] : members)
        if (ok) ok = zip.addFile(source, member);
    return zip.close() && ok;
}

// Trimmed because it names both the package and the notice mail.
QString inseminatorCode() { return LOADCNFPRG(QStringLiteral("Insemina"), QStringLiteral("Insemina")).trimmed(); }

} // namespace

namespace exchange {

bool writeFarmPackage(const QString& folder, QString& package, QStringList& made)
{
    QList<std::pair<QString, QString>> members;
    for (const QString& m : shell::backupMembers()) {
        // The second boluses of the non-registered ewes are the farm's own business.
        if (m.compare(QLatin1String("OtrasBolos.dat"), Qt::CaseInsensitive) == 0) continue;
        // Only the text members go into `made`, so the caller removes those and never the farm's
        // tables, which are packed straight from their real paths.
        if (isTextFile(m)) made << kit::localPath(m);
        members.emplaceBack(kit::localPath(m), m);
    }
    package = QDir(folder).filePath(packageName(QStringLiteral("DGAN-"), exchange::farmCode()));
    return zipMembers(package, members);
}

bool writeInseminatorPackage(const QString& folder, QString& package, QStringList& made)
{
    // The coverings copy is written into `folder` and listed in `made` before any work, so it can
    // be removed even when copying fails.
    const QString copy = QDir(folder).filePath(QStringLiteral("Cubricio.Dat"));
    made << copy;
    try {
        auto source = xbase::WorkArea::open(shell::dataFilePath(FILEDAT("CUB")), {true, true, "CUBENVIO"});
        xbase::WorkArea::create(copy.toStdString(), source->fields());
        auto target = xbase::WorkArea::open(copy.toStdString(), {false, false, "CUBDINSE"});
        const xbase::Date hoy = kit::today();
        // Both ends are inclusive. Counting today as day 731, days 0 through 731 pass; undated
        // coverings and any dated after today are left out.
        const xbase::Date desde = hoy.addDays(-kDiasInseminador);
        const int fecha = source->fieldIndexOrThrow("Fecha");
        target->appendFrom(*source, [&](xbase::WorkArea& a) {
            const xbase::Date d = a.getDate(fecha);
            return !d.empty() && d >= desde && d <= hoy;
        });
        target->close();
    } catch (const xbase::Error&) {
        return false;
    }
    QStringList texts;
    // The text file names these calls put in `texts` go into the package after Cubricio.Dat and
    // are listed in `made`.
    MAKEFILEBAJASCONPARTO(texts);
    MAKEFILENOENCONTRADAS(texts);
    MAKEFILEINFOPC(texts);
    QList<std::pair<QString, QString>> members{{copy, QStringLiteral("Cubricio.Dat")}};
    for (const QString& t : texts) {
        made << kit::localPath(t);
        members.emplaceBack(kit::localPath(t), t);
    }
    package = QDir(folder).filePath(packageName(exchange::kPrefijoInseminador, inseminatorCode()));
    return zipMembers(package, members);
}

} // namespace exchange

TFrmVarExpInetZol::TFrmVarExpInetZol(QWidget* parent) : TForm(parent)
{
    CreateForm();
    // An exception while opening the tables propagates out of the constructor to
    // MNUVAREXPINETZOLTA.
    oDataSource = new kit::TCdxDataSource(this);
    oDbfCub = oDataSource->openTable(QStringLiteral("oDbfCub"), QStringLiteral("cubricio.dat"),
                                     QStringLiteral("cubricio.ind"), false);
    oDbfTrat = oDataSource->openTable(QStringLiteral("oDbfTrat"), QStringLiteral("tratamie.dat"),
                                      QStringLiteral("tratamie.ind"), false);
    oDbfParto = oDataSource->openTable(QStringLiteral("oDbfParto"), QStringLiteral("nacimien.dat"),
                                       QStringLiteral("nacimien.ind"), false);
    // Only a farm with crossbreeding keeps non-registered ewes.
    if (QFile::exists(QString::fromStdString(shell::dataFilePath(FILEDAT("OTRAS")))))
        oDbfOtras = oDataSource->openTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"),
                                           QStringLiteral("otras.ind"), false);
}

void TFrmVarExpInetZol::CreateForm()
{
    const VarBevelForm f = exchange::layoutEnvioForm(
        this, QStringLiteral("TFrmVarExpInetZol"), QStringLiteral("Exportar datos por internet para Zolta"),
        QStringLiteral("Este proceso envía por internet los datos de las cubriciones, partos y tratamientos a  "
                       "<b>Zolta</b>"));
    setProperty("helpTopic", QStringLiteral("Exportar datos para Zolta por internet"));
    oBevel = f.oBevel;
    oTexto = f.oTexto;
    oEnviar = f.oAceptar;
    oCancelar = f.oCancelar;
    // The form outlives a click only as a non-modal screen: Cancel closes it.
    disconnect(oCancelar, nullptr, this, nullptr);
    connect(oCancelar, &QPushButton::clicked, this, &QWidget::close);
    connect(oEnviar, &QPushButton::clicked, this, &TFrmVarExpInetZol::EnviarClick);
}

void TFrmVarExpInetZol::FormInitialize()
{
    kit::centerOnScreen(this);
    shell::ASPECTOFORM(this);
}

void TFrmVarExpInetZol::EnviarClick()
{
    hide();
    // Runs before the package is written, so whatever it changes is part of what gets packed.
    CUBASIGNAPADREAUTO(parentWidget());
    const bool inseminador = shell::USOZOLTA();
    // The package and every file made are handed to `made`, which removes them when the click
    // ends, on each return.
    exchange::RemovedOnExit made;
    QTemporaryDir folder(GETTMP() + QStringLiteral("envioXXXXXX"));
    QString package;
    QStringList files;
    NoticeRef notice = AVISO(QStringLiteral("Copiando datos para Zolta"));
    // An invalid temporary folder counts as a failed write, and neither writer is called.
    const bool written = folder.isValid() && (inseminador ? exchange::writeInseminatorPackage(folder.path(), package, files)
                                                         : exchange::writeFarmPackage(folder.path(), package, files));
    for (const QString& f : files) made.add(f);
    // A package name set by a failed write is still registered, so a partial package is removed
    // too.
    if (!package.isEmpty()) made.add(package);
    ARESTORE(notice);
    if (!written) {
        ERROR(QStringLiteral("Se ha producido un error copiando los datos"));
        close();
        return;
    }
    // The notice mail goes out only after a successful upload; either way the form then closes.
    if (exchange::uploadPackage(package, QFileInfo(package).fileName())) {
        if (inseminador) {
            const QString code = inseminatorCode();
            exchange::sendNoticeMail(QStringLiteral("Inseminador_") + code,
                                     QStringLiteral("Aviso de envío de inseminaciones. Inseminador ") + code,
                                     QStringLiteral("Remitidos datos actualizados por el inseminador ") + code +
                                         QStringLiteral("\r\n") + exchange::noticeDate() + QStringLiteral("\r\n"));
        } else {
            const QString code = exchange::farmCode();
            QString subject = QStringLiteral("Aviso de envío de partos ganadero ") + code;
            // The subject marks the alternative server only when the CncAlt setting is exactly
            // "1".
            if (LOADCNFPRG(QStringLiteral("CncAlt")) == QLatin1String("1"))
                subject += QStringLiteral("  Servidor alternativo");
            exchange::sendNoticeMail(QStringLiteral("Ganadero_") + code, subject,
                                     QStringLiteral("Remitidos datos actualizados por el ganadero ") + code +
                                         QStringLiteral("\r\n") + exchange::noticeDate() + QStringLiteral("\r\n"));
        }
    }
    close();
}

void MNUVAREXPINETZOLTA(QWidget* owner)
{
    if (MUESTRAFORM(QStringLiteral("TFrmVarExpInetZol"))) return;
    // Absent coverings, births and treatments tables are made before the form opens them. A
    // failure there opens nothing.
    if (!shell::makeMissingTables({"CUB", "PARTO", "TRAT"})) return;
    TFrmVarExpInetZol* form = nullptr;
    try {
        form = new TFrmVarExpInetZol(owner ? owner : kit::mainForm());
    } catch (const std::exception& e) {
        ERROR(shell::errorAbriendo(QStringLiteral("Cubriciones"), e));
        return;
    }
    // The form deletes itself when closed, which every path of EnviarClick does.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
