/*
 * Gathers facts about the operating system, memory, computer, user, program, disk and default
 * printer into fifteen captioned rows, then shows them in a dialog, prints them or saves them as a
 * text file. TZtInfoSys::New fills the public fields and info_. The entries of info_ line up by
 * index with the captions from GetArrayNames, and GetArrayAll pairs them. ZTINFOSYSTEM picks the
 * mode. The window mode lays captions and values out as two SetCol columns in TZtShowInfoDlg's
 * scroll box, and its context menu leads to the print and save modes. Each mode builds its own
 * TZtInfoSys, so the facts are read again on every call.
 */
#include "shell/SysInfo.h"

#include "common/Helpers.h"
#include "common/Pickers.h"
#include "printing/VelmorPrn.h"
#include "common/ZipUtil.h"
#include "shell/ZtError.h"
#include "printing/ZtPrn.h"
#include "kit/AppData.h"
#include "kit/MsgForms.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QStorageInfo>
#include <QSysInfo>

#include <grp.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace {

const QString kTitulo = QStringLiteral("Información del sistema");

// True when any supplementary group of the process is named sudo, wheel or admin. Groups whose
// name cannot be resolved are skipped. When getgroups fails it returns -1, for example when the
// process has more than 256 groups, so the loop does not run and the answer is false.
bool enGrupoAdministrador()
{
    gid_t groups[256];
    const int n = getgroups(256, groups);
    for (int i = 0; i < n; ++i) {
        const group* g = getgrgid(groups[i]);
        if (!g || !g->gr_name) continue;
        const QByteArray name(g->gr_name);
        if (name == "sudo" || name == "wheel" || name == "admin") return true;
    }
    return false;
}


} // namespace

// lIsUserAnAdmin also holds for an effective user id of 0, even outside those groups.
TZtInfoSys& TZtInfoSys::New()
{
    cComputerName = QSysInfo::machineHostName();
    cUserName = WNETGETUSER();
    aVersionEx = {QSysInfo::productType(), QSysInfo::productVersion(), QSysInfo::kernelType(),
                  QSysInfo::kernelVersion()};
    oSysVer = QSysInfo::prettyProductName();
    lIsElevated = geteuid() == 0;
    lIsUserAnAdmin = lIsElevated || enGrupoAdministrador();

    struct sysinfo si {};
    double memoriaKb = 0;
    // totalram counts units of mem_unit bytes, so the product is in bytes and dividing by 1024
    // gives kilobytes. If sysinfo fails, the memory stays 0.
    if (sysinfo(&si) == 0) memoriaKb = double(si.totalram) * double(si.mem_unit) / 1024.0;

    const QString carpeta = QCoreApplication::applicationDirPath();
    // The disk figures are for the storage that holds the program's folder.
    const QStorageInfo disco(carpeta);

    // The order must match GetArrayNames row for row. Empty strings stand where the captions are
    // empty group separators, so both lists have fifteen entries.
    info_ = QStringList{
        oSysVer,
        aVersionEx.value(1),
        aVersionEx.value(2) + QLatin1Char(' ') + aVersionEx.value(3),
        GetSize(memoriaKb),
        QString(),
        cComputerName,
        cUserName,
        QString(),
        QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
        UPDATEVERPRG(),
        carpeta,
        QString(),
        GetSize(double(disco.bytesAvailable()) / 1024.0) + QStringLiteral(" disponibles de ") +
            GetSize(double(disco.bytesTotal()) / 1024.0),
        QPrinterInfo::defaultPrinterName(),
        QString(),
    };
    return *this;
}

QStringList TZtInfoSys::GetArrayNames() const
{
    return {QStringLiteral("Sistema operativo:"),
            QStringLiteral("Versión del sistema operativo:"),
            QStringLiteral("Núcleo del sistema:"),
            QStringLiteral("Memoria RAM:"),
            QString(),
            QStringLiteral("Nombre del equipo:"),
            QStringLiteral("Nombre del usuario:"),
            QString(),
            QStringLiteral("Ejecutable del programa:"),
            QStringLiteral("Versión del programa:"),
            QStringLiteral("Ubicación del mismo:"),
            QString(),
            QStringLiteral("Espacio en disco:"),
            QStringLiteral("Impresora seleccionada:"),
            QString()};
}

QStringList TZtInfoSys::GetArrayInfo() const { return info_; }

std::vector<std::pair<QString, QString>> TZtInfoSys::GetArrayAll() const
{
    const QStringList names = GetArrayNames();
    std::vector<std::pair<QString, QString>> out;
    // value(i) gives an empty string past the end of info_, so a shorter info_ pairs its missing
    // rows with empty values instead of failing.
    for (qsizetype i = 0; i < names.size(); ++i) out.emplace_back(names[i], info_.value(i));
    return out;
}

// The thresholds are strict. 3145728 kb is over 1048576, so it gives 3 with two decimals and "
// Gb.". Exactly 1024 kb is not over 1024, so it stays in kilobytes.
QString TZtInfoSys::GetSize(double kb)
{
    if (kb > 1024.0 * 1024.0) return NTRIM(kb / (1024.0 * 1024.0), 2) + QStringLiteral(" Gb.");
    if (kb > 1024.0) return NTRIM(kb / 1024.0, 2) + QStringLiteral(" Mb.");
    return NTRIM(kb) + QStringLiteral(" Kb.");
}

// --- window ---

TZtShowInfoDlg::TZtShowInfoDlg(QWidget* parent) : TForm(parent) { CreateForm(); }

void TZtShowInfoDlg::CreateForm()
{
    setObjectName(QStringLiteral("TZtShowInfoDlg"));
    setWindowTitle(QStringLiteral("Información"));
    // With CustomizeWindowHint and only WindowTitleHint, the title bar gets no close, minimise or
    // maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(784, 461);

    oBevel = new QFrame(this);
    oBevel->setObjectName(QStringLiteral("oBevel"));
    oBevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    oBevel->setAutoFillBackground(true);
    QPalette pal = oBevel->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 206));
    oBevel->setPalette(pal);
    // The bevel keeps this fixed geometry. FormSize moves only the button when the form is
    // resized.
    oBevel->setGeometry(15, 15, 755, 393);

    oScroll = new QScrollArea(oBevel);
    oScroll->setObjectName(QStringLiteral("oScroll"));
    oScroll->setFrameShape(QFrame::NoFrame);
    oScroll->setGeometry(2, 2, 751, 389);
    // The box is created without a parent. setWidget below gives it to the scroll area, which then
    // owns it.
    oScrollBox = new QWidget;
    oScrollBox->setObjectName(QStringLiteral("oScrollBox"));
    oScrollBox->setAutoFillBackground(true);
    oScrollBox->setPalette(pal);
    // The viewport has no size of its own until the dialog is shown: the area's is what it will be.
    oScrollBox->resize(oScroll->maximumViewportSize());
    oScroll->setWidget(oScrollBox);

    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->resize(80, 25);
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });
    // Places the button once now, before any resize event has run.
    FormSize();
}

void TZtShowInfoDlg::FormInitialize()
{
    kit::centerOnScreen(this);
    oCancelar->setFocus();
}

void TZtShowInfoDlg::FormSize()
{
    // Centres the button and puts its bottom edge 20 pixels above the form's bottom. At 784 by 461
    // it lands at 352, 416. The null check is needed because resizeEvent calls this and the
    // pointer starts null.
    if (oCancelar) oCancelar->move((width() - oCancelar->width()) / 2, height() - 25 - 20);
}

void TZtShowInfoDlg::resizeEvent(QResizeEvent* e)
{
    TForm::resizeEvent(e);
    FormSize();
}

QLabel* TZtShowInfoDlg::SetText(const QString& text)
{
    auto* l = new QLabel(oBevel);
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    // The C++ literal is the four characters backslash, r, backslash, n, not a real line end. Each
    // one becomes a rich-text break.
    l->setText(QString(text).replace(QStringLiteral("\\r\\n"), QStringLiteral("<br>")));
    l->setGeometry(oBevel->rect().adjusted(10, 10, -10, -10));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->show();
    return l;
}

QLabel* TZtShowInfoDlg::SetCol(const QRect& bounds, const QString& text, int lineSpacing)
{
    auto* l = new QLabel(oScrollBox);
    l->setTextFormat(Qt::RichText);
    const QString html = QString(text).replace(QStringLiteral("\\r\\n"), QStringLiteral("<br>"));
    l->setText(QStringLiteral("<div style=\"line-height:%1%\">").arg(lineSpacing) + html + QStringLiteral("</div>"));
    // A zero width runs the label to 25 pixels short of the box's right edge. In a box 700 wide, a
    // label at left 300 gets 375. std::max keeps the width from going negative when left is too
    // large.
    const int width = bounds.width() > 0 ? bounds.width() : oScrollBox->width() - 25 - bounds.left();
    l->move(bounds.left(), bounds.top());
    l->setFixedWidth(std::max(0, width));
    // With the width fixed, adjustSize sets the height to fit the text.
    l->adjustSize();
    l->show();
    const int bottom = l->geometry().bottom() + 10;
    // The box grows to 10 pixels below the lowest label so the scroll area can reach it. It never
    // shrinks.
    if (bottom > oScrollBox->height()) oScrollBox->resize(oScrollBox->width(), bottom);
    return l;
}

// --- modes ---

namespace {

void grabar(const QString& file)
{
    TZtInfoSys info;
    const auto rows = info.GetArrayAll();
    // The caption column is as wide as the longest caption, at least "Ganadería:", plus 2.
    // "Versión del sistema operativo:" has 30 characters, so every value starts at column 32.
    int ancho = int(QStringLiteral("Ganadería:").size());
    for (const auto& r : rows) ancho = std::max(ancho, int(r.first.size()));
    ancho += 2;
    QStringList lines;
    lines << kTitulo << QString() << QStringLiteral("Ganadería:").leftJustified(ancho) + kit::AppData().cSigla()
          << QString();
    for (const auto& r : rows) lines << r.first.leftJustified(ancho) + r.second;
    writeErrorLines(file, lines);
}

void imprimir()
{
    TZtInfoSys info;
    auto prn = VELMORPRN(true);
    prn->nMargen = 10;
    ZtPrnSection section;
    section.Run([&] {
        prn->AbrePrint(kTitulo);
        // Two columns: caption and value. The farm's initials come first, then one line per row.
        prn->SetCols({50, 100});
        prn->ColLinea();
        prn->ColPrint({QStringLiteral("Ganadería:"), kit::AppData().cSigla()});
        prn->ColLinea();
        for (const auto& r : info.GetArrayAll()) {
            prn->ColLinea();
            prn->ColPrint({r.first, r.second});
        }
        prn->ColRaya();
        prn->ClosePrint();
    });
}

void ventana()
{
    TZtInfoSys info;
    TZtShowInfoDlg dlg(kit::mainForm());
    // This colour replaces the one CreateForm gave the box.
    dlg.oScrollBox->setPalette([&] {
        QPalette p = dlg.oScrollBox->palette();
        p.setColor(QPalette::Window, QColor(207, 255, 255));
        return p;
    }());
    // The captions sit at x 50, 200 wide, and the values at x 300, running to the right margin.
    // Both start at top 55 under the title and use the same line spacing. Since both lists have
    // fifteen entries, each value stays on its caption's line, and the empty rows keep the groups
    // aligned.
    dlg.SetCol(QRect(20, 10, 0, 0), QStringLiteral("<h2>") + kTitulo + QStringLiteral("</h2>"), 120);
    dlg.SetCol(QRect(50, 55, 200, 0), TZtShowInfoDlg::bloqueFilas(info.GetArrayNames()), 110);
    dlg.SetCol(QRect(300, 55, 0, 0), TZtShowInfoDlg::bloqueFilas(info.GetArrayInfo()), 110);

    // Right-clicking the box shows the actions added to it below as its menu.
    dlg.oScrollBox->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* print = new QAction(QStringLiteral("&Imprimir"), dlg.oScrollBox);
    print->setObjectName(QStringLiteral("oMnuImprimir"));
    print->setStatusTip(QStringLiteral("Imprime la información del sistema"));
    QObject::connect(print, &QAction::triggered, &dlg, [] { imprimir(); });
    auto* save = new QAction(QStringLiteral("&Grabar como:"), dlg.oScrollBox);
    save->setObjectName(QStringLiteral("oMnuGrabar"));
    save->setStatusTip(QStringLiteral("Genera un fichero con la información del sistema"));
    QObject::connect(save, &QAction::triggered, &dlg, [&dlg] {
        QFileDialog fd(&dlg, QStringLiteral("Guardar información en archivo"));
        fd.setOption(QFileDialog::DontUseNativeDialog);
        fd.setAcceptMode(QFileDialog::AcceptSave);
        fd.setNameFilters({QStringLiteral("Archivo de texto (*.TXT)"), QStringLiteral("Todos los archivos (*.*)")});
        // Writes only when the dialog is accepted and a file is selected.
        if (kit::execModal(fd) == QDialog::Accepted && !fd.selectedFiles().isEmpty()) grabar(savedFileName(fd));
    });
    dlg.oScrollBox->addAction(print);
    dlg.oScrollBox->addAction(save);
    kit::execModal(dlg);
}

} // namespace

QString TZtShowInfoDlg::bloqueFilas(const QStringList& rows)
{
    QStringList escaped;
    // Escaping makes "<" or "&" in names and paths show as text rather than tags. The rows are
    // joined with the written break that SetCol turns into a line break.
    for (const QString& r : rows) escaped << r.toHtmlEscaped();
    return escaped.join(QStringLiteral("\\r\\n"));
}

void ZTINFOSYSTEM(const QString& mode, const QString& file)
{
    // Only the first character counts, in any case, so "grabar" saves. An empty mode shows the
    // window, and any other letter does nothing.
    const QChar m = mode.isEmpty() ? QLatin1Char('P') : mode.at(0).toUpper();
    if (m == QLatin1Char('G')) grabar(file);
    else if (m == QLatin1Char('I')) imprimir();
    else if (m == QLatin1Char('P')) ventana();
}
