/*
 * Lets a user pick one of five operating modes from a list and restarts the program in it. The
 * dialog opens on the row that currentRow works out from two stored settings, "Zolta" and
 * "Insemina" in the "Insemina" section. Accepting maps the chosen row through rowSettings, writes
 * both settings, hides this dialog and the main form, ends the dialog with result 1, and then
 * calls the replaceable restart hook. Cancel ends the dialog with result 2 and changes nothing.
 */
#include "shell/FrmCnfDebug.h"

#include "kit/Form.h"
#include "kit/Settings.h"
#include "shell/Aspecto.h"
#include "shell/Config.h"
#include "shell/Modos.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {

// Row order here must match the indexes that rowSettings and currentRow use, 0 to 4; the last row
// is their default case.
const char* const kRows[] = {"Modo SERVER LECHE (Velmor server)", "Modo SERVER CARNE (Velmor carne)",
                             "Modo Insemina (Velmor insemina leche)", "Modo Insemina (Velmor insemina carne)",
                             "Modo ganadero (Velmor)"};

} // namespace

// The new process is started first, and then this one's event loop is told to end with code 0; the
// exit takes effect once control returns to the loop.
std::function<void(const QString&, const QStringList&, const QString&)> TFrmCnfDebug::restart =
    [](const QString& program, const QStringList& arguments, const QString& folder) {
        QProcess::startDetached(program, arguments, folder);
        QCoreApplication::exit(0);
    };

// The first value is for the "Zolta" setting and the second for "Insemina". Rows 0 to 3 all set
// "Zolta" to "1" and differ only in the second value; for example, row 2 gives ("1", "I1"). Any
// other row, including 4 and -1 when nothing is selected, gives "0" and an empty text.
std::pair<QString, QString> TFrmCnfDebug::rowSettings(int row)
{
    switch (row) {
    case 0: return {QStringLiteral("1"), QStringLiteral("I0")};
    case 1: return {QStringLiteral("1"), QStringLiteral("IC")};
    case 2: return {QStringLiteral("1"), QStringLiteral("I1")};
    case 3: return {QStringLiteral("1"), QStringLiteral("C1")};
    default: return {QStringLiteral("0"), QString()};
    }
}

int TFrmCnfDebug::currentRow()
{
    const OperatingMode m = operatingMode(LOADCNFPRG(QStringLiteral("Zolta"), QStringLiteral("Insemina")),
                                          LOADCNFPRG(QStringLiteral("Insemina"), QStringLiteral("Insemina")));
    // The server type is tested before the insemination type, so a mode that sets both is shown on
    // a server row.
    if (m.cTipoServer == u"L") return 0;
    if (m.cTipoServer == u"C") return 1;
    if (m.cTipoInsemina == u"L") return 2;
    if (m.cTipoInsemina == u"C") return 3;
    return 4;
}

TFrmCnfDebug::TFrmCnfDebug(QWidget* parent) : kit::TForm(parent)
{
    setWindowTitle(QStringLiteral("Configuración modo funcionamiento"));
    auto* layout = new QVBoxLayout(this);
    oLista = new QListWidget(this);
    oLista->setObjectName(QStringLiteral("oLista"));
    for (const char* row : kRows) {
        auto* item = new QListWidgetItem(QString::fromUtf8(row), oLista);
        item->setSizeHint(QSize(0, 30));
    }
    // Preselects the mode currently in force, so accepting at once writes the same settings back.
    oLista->setCurrentRow(currentRow());
    layout->addWidget(oLista);
    layout->addLayout(shell::aceptarCancelar(this, oAceptar, oCancelar));
    connect(oAceptar, &QPushButton::clicked, this, &TFrmCnfDebug::AceptarClick);
    // A double click accepts with the clicked row, which is already current by then.
    connect(oLista, &QListWidget::itemDoubleClicked, this, &TFrmCnfDebug::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(2); });
    // Height for five rows of 30 px plus about 70 px for the buttons and margins.
    resize(320, 5 * 30 + 70);
}

void TFrmCnfDebug::AceptarClick()
{
    const auto [zolta, insemina] = rowSettings(oLista->currentRow());
    // Started again on settings it could not change, the program would come back in the old mode.
    if (!SAVECNFPRG(QStringLiteral("Zolta"), zolta, QStringLiteral("Insemina")) ||
        !SAVECNFPRG(QStringLiteral("Insemina"), insemina, QStringLiteral("Insemina"))) {
        errorGrabandoIni();
        return;
    }
    // The windows are hidden and the modal loop is ended before the restart, so the old instance
    // is gone from view when the new one appears.
    hide();
    if (QWidget* main = kit::mainForm())
        main->hide();
    done(1);
    restart(QCoreApplication::applicationFilePath(), {}, QDir::currentPath());
}

} // namespace shell
