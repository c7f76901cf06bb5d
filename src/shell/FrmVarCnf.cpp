/*
 * A settings dialog, built entirely in code as tabbed pages of check boxes, edits, combos and
 * buttons, that reads and writes the program's settings file. FormInitialize loads the file, llena
 * copies each entry into its widget, and ajustes turns the widgets back into an ordered list of
 * key, value and section. That list is taken once right after filling as the baseline aVistos_. On
 * Aceptar, writeSettings compares it with the file as it is now, through comoLosMuestra, and
 * writes the merged result before the shared application data and main window are updated.
 * CreateForm must run before llena, and llena before the first ajustes.
 */
#include "shell/FrmVarCnf.h"

#include "shell/VarBackup.h"

#include "common/Pickers.h"
#include "shell/Launchers.h"

#include "common/Helpers.h"
#include "common/ModelosLector.h"
#include "common/MsgBox.h"
#include "common/RegistroVisto.h"
#include "kit/AppData.h"
#include "kit/FieldChecks.h"
#include "kit/FileBeside.h"
#include "kit/IniFile.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "shell/Aspecto.h"
#include "shell/FrmMain.h"
#include "shell/GrabaEntero.h"
#include "shell/Modos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {

// Section names of the settings file; entries with no section given go to "General", both when
// read in llena and when listed in ajustes.
const QString kServer = QStringLiteral("Server");
const QString kInternet = QStringLiteral("Internet");

// Checked is "1", anything else "0"; llena's setFlag treats only "1" as checked, so any other
// stored text reads back as unchecked.
QString flag(const QCheckBox* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

// Numbers as the settings file keeps them: a point for decimals, a zero as plain "0".
double number(const QString& text)
{
    // Spaces are trimmed and a comma becomes a point, so "3,5" and " 3.5" both give 3.5; text the
    // C locale cannot parse, the empty string included, gives 0.
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return QLocale::c().toDouble(t);
}

// Used with number() in ajustes: 1.5 with two decimals becomes "1.50", but zero becomes "0" rather
// than "0.00".
QString numberText(double value, int decimals)
{
    if (value == 0) return QStringLiteral("0");
    return QLocale::c().toString(value, 'f', decimals);
}

// A numeric edit with no sign allowed. For digits 3 and decimals 2 the pattern is
// ^\d{0,3}([.,]\d{0,2})?$ and the maximum length is 3 + 2 + 1 = 6, the extra character being the
// separator. With decimals 0 only up to digits plain digits are accepted.
QLineEdit* numberEdit(QWidget* parent, const char* name, int x, int y, int width, int digits, int decimals)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(x, y, width, 21);
    const QString re = decimals > 0 ? QStringLiteral("^\\d{0,%1}([.,]\\d{0,%2})?$").arg(digits).arg(decimals)
                                    : QStringLiteral("^\\d{0,%1}$").arg(digits);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(re), e));
    e->setMaxLength(digits + (decimals > 0 ? decimals + 1 : 0));
    return e;
}

// A maxLength of 0 or less leaves QLineEdit's own default limit.
QLineEdit* textEdit(QWidget* parent, const char* name, int x, int y, int width, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(x, y, width, 21);
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& text, int x, int y, int width = 500)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    // Never narrower than its text in the fonts in use; the dialog widens to match.
    c->setGeometry(x, y, std::max(width, c->sizeHint().width()), 20);
    return c;
}

// Moved 3 pixels down so its text lines up with a 21-pixel edit placed at the same y; with no
// width it sizes to its text.
QLabel* label(QWidget* parent, const QString& text, int x, int y, int width = 0)
{
    auto* l = new QLabel(text, parent);
    l->move(x, y + 3);
    if (width > 0) l->resize(width, l->sizeHint().height());
    else l->adjustSize();
    return l;
}

// Built as shell::TComboBox and never narrower than its own size hint, so fitToTexts sees its real
// right edge.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, int x, int y, int width)
{
    auto* c = new shell::TComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setGeometry(x, y, std::max(width, c->sizeHint().width()), 22);
    return c;
}

// Not auto-default, so Enter on any page still goes to the default button, Aceptar.
QPushButton* button(QWidget* parent, const char* name, const QString& text, int x, int y, int width = 160)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, y, width, 25);
    b->setAutoDefault(false);
    return b;
}

// The page is added as a tab, and the tab widget becomes its parent.
QWidget* page(QTabWidget* pages, const char* name, const QString& caption)
{
    auto* p = new QWidget;
    p->setObjectName(QLatin1String(name));
    pages->addTab(p, caption);
    return p;
}

// The type column of the folder dialog in Spanish, whatever Qt's catalogue holds.
class TiposEnEspanol : public QFileIconProvider {
public:
    // Only the type text is replaced; icons still come from the base provider.
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir()) return QStringLiteral("Carpeta");
        if (info.isSymLink()) return QStringLiteral("Acceso directo");
        const QString ext = info.suffix();
        return ext.isEmpty() ? QStringLiteral("Archivo") : QStringLiteral("Archivo ") + ext.toUpper();
    }
};

// The folder dialog every folder choice of the dialog uses (scripted in tests as QFileDialog).
bool chooseFolder(QWidget* parent, const QString& start, QString& chosen)
{
    // Outlives the dialog, which does not own it.
    TiposEnEspanol tipos;
    // The non-native dialog is needed because Qt applies an icon provider only to its own
    // widget-based file dialog.
    QFileDialog dlg(parent);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setIconProvider(&tipos);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    // An empty start leaves the dialog in its default directory.
    if (!start.isEmpty()) dlg.setDirectory(kit::localPath(start));
    // Cancel or an empty selection returns false and leaves chosen as it was.
    if (kit::execModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    chosen = dlg.selectedFiles().first();
    return true;
}

} // namespace

// Only the widgets are built here; their values come from FormInitialize or from llena.
TFrmVarCnf::TFrmVarCnf(QWidget* parent) : TForm(parent) { CreateForm(); }

void TFrmVarCnf::CreateForm()
{
    setObjectName(QStringLiteral("TFrmVarCnf"));
    setWindowTitle(QStringLiteral("Configurar Velmor"));
    setFont(kit::boxFont());
    // The size the pages were laid out for; fitToTexts may widen it at the end of CreateForm.
    setFixedSize(600, 345);

    oPages = new QTabWidget(this);
    oPages->setObjectName(QStringLiteral("oPages"));
    oPages->setGeometry(8, 8, 584, 298);

    // 1. General
    QWidget* p = page(oPages, "oPageGeneral", QStringLiteral("&General"));
    int y = 12;
    // Returns the current row position and moves down by 26 pixels, giving each check box on a
    // page its own row; y is reset to 12 at the start of each page.
    auto next = [&y] { int v = y; y += 26; return v; };
    // A check box's object name without its leading "o" is also its settings key (see ajustes), so
    // renaming it changes the entry it reads and writes.
    oCruce = check(p, "oCruce", QStringLiteral(" Habilitar ovejas no inscritas"), 12, next());
    oShowCodigoSaneamiento = check(p, "oShowCodigoSaneamiento",
                                   QStringLiteral(" En Listados, mostrar crotal de saneamiento en vez de código Zolta"), 12,
                                   next());
    oSustituirPuntosMadre =
        check(p, "oSustituirPuntosMadre",
              QStringLiteral(" Sustituir la puntuación de la madre en la importación de bajas de corderos"), 12, next());
    oSeekOvejasAllGan =
        check(p, "oSeekOvejasAllGan",
              QStringLiteral(" Al seleccionar ovejas por número, forzar la busqueda en todas las ganaderías."), 12, next());
    oLeeBtnXp = check(p, "oLeeBtnXp",
                      QStringLiteral(" Al solicitar el código del animal mostrar varios botones en vez de uno solo"), 12,
                      next());
    oShowPrnExcel =
        check(p, "oShowPrnExcel", QStringLiteral(" Mostrar botones Imprimir y Excel en listados e informes"), 12, next());
    oNoReindex =
        check(p, "oNoReindex", QStringLiteral(" Omitir la comprobación de índices al entrar en el programa"), 12, next());

    // 2. Nacimientos
    p = page(oPages, "oPageNacimientos", QStringLiteral("&Nacimientos"));
    y = 12;
    oErrParteCub = check(p, "oErrParteCub", QStringLiteral(" Avisar errores ovejas no cubiertas"), 12, next());
    oPuntosAltaPartos =
        check(p, "oPuntosAltaPartos", QStringLiteral(" Recoger puntuación madre en alta de partos manual"), 12, next());
    oEntradaPorMadre =
        check(p, "oEntradaPorMadre", QStringLiteral(" Entrada de datos de nacimento por madre"), 12, next());
    oAltaPartosBolo =
        check(p, "oAltaPartosBolo",
              QStringLiteral(" En alta de partos pedir el código de la madre directamente por bolo"), 12, next());
    oDiaPartoAltaNum = check(p, "oDiaPartoAltaNum",
                             QStringLiteral(" Recoger fecha de parto en Alta de nacimientos por número"), 12, next());
    oNumProv6Num = check(
        p, "oNumProv6Num",
        QStringLiteral(" Mostrar un aviso en Alta de nacimientos si el número provisional no tiene 6 caracteres"), 12,
        next(), 560);
    oRepNextNumDef = check(
        p, "oRepNextNumDef",
        QStringLiteral(" En la opción Introducción de reposición, proponer el siguiente número definitivo"), 12, next(),
        560);
    // Indented under oRepNextNumDef and enabled only while that box is checked, through the
    // connection below.
    oRepRecordarUltNum =
        check(p, "oRepRecordarUltNum",
              QStringLiteral("Recordar el último número definitivo introducido y proponer el siguiente"), 32, next());
    connect(oRepNextNumDef, &QCheckBox::toggled, this, &TFrmVarCnf::RepNextNumDefChange);

    // 3. I.G.P.
    p = page(oPages, "oPageIgp", QStringLiteral("&I.G.P."));
    oSoloIgp = check(p, "oSoloIgp", QStringLiteral(" Habilitar control extricto IGP"), 12, 12);
    label(p, QStringLiteral("Dirección I.G.P."), 12, 48);
    // Four address lines named oDirIgp1 to oDirIgp4, stored as DirIgp1 to DirIgp4.
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "oDirIgp" + QByteArray::number(i + 1);
        oDirIgp[i] = textEdit(p, name.constData(), 12, 72 + i * 26, 400);
    }

    // 4. Comunicaciones
    p = page(oPages, "oPageComunicaciones", QStringLiteral("Co&municaciones"));
    label(p, QStringLiteral("Versión de Movitag:"), 12, 10);
    // The stored MoviDef is this combo's index plus one.
    oMoviDef = combo(p, "oMoviDef", MODELOSLECTOR(), 200, 10, 120);
    oLectorDemora =
        check(p, "oLectorDemora", QStringLiteral(" Esperar la vuelta al programa después de llamar al lector:"), 12, 38,
              400);
    oDemora = new QSpinBox(p);
    oDemora->setObjectName(QStringLiteral("oDemora"));
    oDemora->setRange(0, 60);
    // Placed to the right of the check box text, which check() may have widened, and never left of
    // x 420.
    const int demoraX = std::max(420, oLectorDemora->geometry().right() + 8);
    oDemora->setGeometry(demoraX, 37, 50, 22);
    label(p, QStringLiteral("segundos"), demoraX + 56, 38);
    connect(oLectorDemora, &QCheckBox::toggled, this, &TFrmVarCnf::DemoraChange);
    label(p, QStringLiteral("Importar nº provisional:"), 12, 66);
    oNumProv = combo(p, "oNumProv",
                     {QStringLiteral("Sin dígitos del año"), QStringLiteral("Con un dígito del año"),
                      QStringLiteral("Dos dígitos del año")},
                     200, 66, 180);
    label(p, QStringLiteral("Importar/exportar datos:"), 12, 96);
    // Shows the folder; the stored value itself is kept in cUnidad, which only Button1Click
    // changes.
    oUnidad = label(p, QString(), 200, 96, 260);
    oUnidad->setObjectName(QStringLiteral("oUnidad"));
    QFont bold = oUnidad->font();
    bold.setBold(true);
    oUnidad->setFont(bold);
    oBtnUnidad = button(p, "oBtnUnidad", QStringLiteral("&Elegir"), 470, 94, 80);
    // A drive letter names no folder here.
    for (QWidget* w : std::initializer_list<QWidget*>{oUnidad, oBtnUnidad})
        w->setToolTip(QStringLiteral("Sin carpeta elegida, o con una letra de unidad (A:), se usa la carpeta DATOS "
                                     "de la carpeta de trabajo"));
    connect(oBtnUnidad, &QPushButton::clicked, this, &TFrmVarCnf::Button1Click);
    label(p, QStringLiteral("Correo electrónico Zolta:"), 12, 126);
    oEmail = textEdit(p, "oEmail", 200, 126, 260);
    oCncAlt = check(p, "oCncAlt", QStringLiteral(" Usar configuración alternativa en Internet"), 12, 160);
    oVelmoritaInet = check(p, "oVelmoritaInet", QStringLiteral(" Enviar datos para Velmorita por Internet"), 12, 186);
    oMailIgnorarErr =
        check(p, "oMailIgnorarErr", QStringLiteral(" Ignorar los errores al enviar correo electrónico"), 12, 212);

    // 5. Libros
    p = page(oPages, "oPageLibros", QStringLiteral("&Libros"));
    label(p, QStringLiteral("Libro de Altas y Bajas de animales, número de animales anteriores de la primera hoja:"), 12,
          12);
    oLibroAltasBajasNumAnt = numberEdit(p, "oLibroAltasBajasNumAnt", 12, 36, 60, 4, 0);
    label(p, QStringLiteral("Unidad de medida en la Hoja de registro"), 12, 72);
    label(p, QStringLiteral("de entregas de leche de oveja/cabra:"), 12, 90);
    oLibroEntregasCantidad =
        combo(p, "oLibroEntregasCantidad", {QStringLiteral("Litros"), QStringLiteral("Kilos")}, 300, 82, 100);
    // The event filter lets a single L or K pick the entry (see LibroEntregasCantidadChar).
    oLibroEntregasCantidad->installEventFilter(this);
    // Both radio buttons share the page as parent, so Qt keeps them mutually exclusive.
    oSumaNacimientos = new QRadioButton(QStringLiteral("Sumar Nacimientos e ignorar Recría"), p);
    oSumaNacimientos->setObjectName(QStringLiteral("oSumaNacimientos"));
    oSumaNacimientos->setGeometry(12, 130, 400, 20);
    oSumaRecria = new QRadioButton(QStringLiteral("Sumar Recría e ignorar Nacimientos"), p);
    oSumaRecria->setObjectName(QStringLiteral("oSumaRecria"));
    oSumaRecria->setGeometry(12, 156, 400, 20);

    // 6. Equivalencias
    p = page(oPages, "oPageEquivalencias", QStringLiteral("&Equivalencias"));
    label(p, QStringLiteral("Configuración personalizada de equivalencias"), 12, 8);
    const QLabel* mostrar = label(p, QStringLiteral("Mostrar crotal de saneamiento o código Zolta:"), 12, 32);
    oCnfEquivMostrar = combo(p, "oCnfEquivMostrar", {QStringLiteral("Código Zolta"), QStringLiteral("Crotal saneamiento")},
                             std::max(300, mostrar->geometry().right() + 8), 32, 150);
    // At most 20 characters; BtnSelectEquiv inserts nothing once the field is full.
    oEquiv = textEdit(p, "oEquiv", 12, 58, 200, 20);
    connect(oEquiv, &QLineEdit::textEdited, this, &TFrmVarCnf::EquivChange);
    oBtnSelectEquiv = button(p, "oBtnSelectEquiv", QStringLiteral("..."), 216, 58, 24);
    label(p, QStringLiteral("Mostraría:"), 12, 82);
    oEquivMuestra1 = label(p, QString(), 80, 79, 240);
    oEquivMuestra1->setObjectName(QStringLiteral("oEquivMuestra1"));
    oEquivMuestra2 = label(p, QString(), 80, 99, 240);
    oEquivMuestra2->setObjectName(QStringLiteral("oEquivMuestra2"));
    // The reader's display: one cell per character, the overflow cells past it.
    oEquivMuestra1->setGeometry(80, 79, 19 * 19, 18);
    oEquivaleCnf.SetPosVisor(oEquivMuestra1, 0, 0);
    connect(oBtnSelectEquiv, &QPushButton::clicked, this, &TFrmVarCnf::BtnSelectEquiv);
    // Changing what is shown redraws the sample and also runs the format check.
    connect(oCnfEquivMostrar, &QComboBox::currentIndexChanged, this, [this] { EquivPreview(true); });
    oCnfEquivExt = check(p, "oCnfEquivExt", QStringLiteral(" Generar también equivalencias extendidas"), 12, 130);
    connect(oCnfEquivExt, &QCheckBox::toggled, this, &TFrmVarCnf::EquivExtChange);
    oPathExpEquiv = button(p, "oPathExpEquiv", QStringLiteral("Seleccionar carpeta destino"), 32, 156, 200);
    connect(oPathExpEquiv, &QPushButton::clicked, this, &TFrmVarCnf::PathExpEquivClick);

    // 7. Varios
    p = page(oPages, "oPageVarios", QStringLiteral("&Varios"));
    label(p, QStringLiteral("Rebaño de origen, para cuando las ovejas"), 12, 10);
    label(p, QStringLiteral("proceden en su mayoría de otra ganadería de Zolta:"), 12, 28);
    oGanOrigen = textEdit(p, "oGanOrigen", 380, 22, 40, 2);
    label(p, QStringLiteral("Demorar la creación de cada índice del programa "), 12, 62);
    oDemoraIndices = new QSpinBox(p);
    oDemoraIndices->setObjectName(QStringLiteral("oDemoraIndices"));
    oDemoraIndices->setRange(0, 9000);
    oDemoraIndices->setGeometry(380, 60, 70, 22);
    label(p, QStringLiteral("microsegundos"), 456, 62);
    label(p, QStringLiteral("Raiz de bolo por defecto:"), 12, 96);
    oCodBolo = textEdit(p, "oCodBolo", 380, 96, 70, 6);
    oBtnCambiarCodigo = button(p, "oBtnCambiarCodigo", QStringLiteral("Cambiar código de ovejas"), 12, 140, 200);
    oBtnNormalizar = button(p, "oBtnNormalizar", QStringLiteral("Normalizar"), 222, 140, 120);
    // The code change and normalisation are the data checks' processes, live once registered.
    oBtnCambiarCodigo->setEnabled(shell::hasLauncher(QStringLiteral("MNUVARCAMBIARCODIGO")));
    connect(oBtnCambiarCodigo, &QPushButton::clicked, this,
            [this] { shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"), this); });
    oBtnNormalizar->setEnabled(shell::hasLauncher(QStringLiteral("MNUVARCNFNORMALIZAR")));
    connect(oBtnNormalizar, &QPushButton::clicked, this,
            [this] { shell::runLauncher(QStringLiteral("MNUVARCNFNORMALIZAR"), this); });

    // 8. Internet
    p = page(oPages, "oPageInternet", QStringLiteral("Internet"));
    label(p, QStringLiteral("Configuración del FTP:"), 12, 10);
    label(p, QStringLiteral("Puerto de conexión:"), 32, 36);
    // Up to five digits; the value is written as typed, with no range check.
    oFtpPort = numberEdit(p, "oFtpPort", 200, 36, 70, 5, 0);
    label(p, QStringLiteral("Tiempo sin conexión:"), 32, 62);
    oFtpTimeOut = numberEdit(p, "oFtpTimeOut", 200, 62, 70, 7, 0);
    label(p, QStringLiteral("milisegundos"), 276, 62);
    label(p, QStringLiteral("Modo pasivo:"), 32, 88);
    oFtpPassive = combo(p, "oFtpPassive", {QStringLiteral("Si"), QStringLiteral("No")}, 200, 88, 70);
    label(p, QStringLiteral("Configuración del correo electrónico::"), 12, 126);
    label(p, QStringLiteral("Tiempo sin conexión:"), 32, 152);
    oMailTimeOut = numberEdit(p, "oMailTimeOut", 200, 152, 70, 7, 0);
    label(p, QStringLiteral("milisegundos"), 276, 152);
    oBtnUpdateCni = button(p, "oBtnUpdateCni", QStringLiteral("Actualizar configuración eMail"), 12, 190, 220);
    // The refresh belongs to the exchange screens; the button is live once they registered it.
    oBtnUpdateCni->setEnabled(shell::hasLauncher(QStringLiteral("TFrmVarCnfUpdateCni")));
    connect(oBtnUpdateCni, &QPushButton::clicked, this,
            [this] { shell::runLauncher(QStringLiteral("TFrmVarCnfUpdateCni"), this); });

    // 9. Server
    oPageServer = page(oPages, "oPageServer", QStringLiteral("&Server"));
    p = oPageServer;
    auto* proximas = new QGroupBox(QStringLiteral("Listado próximas parideras:"), p);
    proximas->setGeometry(8, 6, 280, 190);
    label(proximas, QStringLiteral("V.G. leche madre:"), 10, 24);
    // Three whole digits and two decimals; llena and ajustes give it two decimals.
    oVgLeche = numberEdit(proximas, "oVgLeche", 180, 24, 70, 3, 2);
    label(proximas, QStringLiteral("I.G. carne madre"), 10, 50);
    oIgCarne = numberEdit(proximas, "oIgCarne", 180, 50, 70, 3, 2);
    label(proximas, QStringLiteral("Nº mínimo de estrellas:"), 10, 76);
    // A single digit; EstrellasExit rejects anything above 3.
    oEstrellas = numberEdit(proximas, "oEstrellas", 180, 76, 30, 1, 0);
    label(proximas, QStringLiteral("Nº mínimo de partos:"), 10, 102);
    oMinPartos = numberEdit(proximas, "oMinPartos", 180, 102, 30, 1, 0);
    label(proximas, QStringLiteral("Mínimo de fiabilidad:"), 10, 128);
    oFiabilidad = numberEdit(proximas, "oFiabilidad", 180, 128, 70, 3, 2);
    label(proximas, QStringLiteral("Mínimo IPE cordero:"), 10, 154);
    oMinCordero = numberEdit(proximas, "oMinCordero", 180, 154, 70, 3, 2);
    auto* garvenza = new QGroupBox(QStringLiteral("Ovejas Garvenza"), p);
    garvenza->setGeometry(296, 6, 276, 140);
    label(garvenza, QStringLiteral("V.G. oveja:"), 10, 24);
    oGarvenzaVg = numberEdit(garvenza, "oGarvenzaVg", 160, 24, 50, 3, 0);
    label(garvenza, QStringLiteral("Nª de partos:"), 10, 50);
    oGarvenzaPartos = numberEdit(garvenza, "oGarvenzaPartos", 160, 50, 30, 1, 0);
    label(garvenza, QStringLiteral("Mínimo extrellas:"), 10, 76);
    oGarvenzaEstrellas = numberEdit(garvenza, "oGarvenzaEstrellas", 160, 76, 30, 1, 0);
    label(garvenza, QStringLiteral("Maedi:"), 10, 102);
    oGarvenzaMaedi = combo(garvenza, "oGarvenzaMaedi",
                           {QStringLiteral("Con Maedi"), QStringLiteral("Sin Maedi"), QStringLiteral("Todas")}, 160, 102,
                           100);
    // The event filter lets a single C, S or T pick the entry (see GarvenzaMaediChar).
    oGarvenzaMaedi->installEventFilter(this);
    label(p, QStringLiteral("Exportar resultados de IA"), 296, 156);
    label(p, QStringLiteral("Días a considerar como parto:"), 296, 178);
    oDiasPartoIA = numberEdit(p, "oDiasPartoIA", 500, 178, 50, 3, 0);
    oBtnDelProd = button(p, "oBtnDelProd", QStringLiteral("Borrar producciones"), 8, 210, 160);
    oBtnDebugTxt = button(p, "oBtnDebugTxt", QStringLiteral("Corregir fecha en .TXT"), 176, 210, 160);
    // Production emptying and the readings-date correction are there when their screens were
    // registered.
    oBtnDelProd->setEnabled(shell::hasLauncher(QStringLiteral("MNUVARHERDELPRODUC")));
    connect(oBtnDelProd, &QPushButton::clicked, this,
            [this] { shell::runLauncher(QStringLiteral("MNUVARHERDELPRODUC"), this); });
    oBtnDebugTxt->setEnabled(shell::hasLauncher(QStringLiteral("MNUVARHERCORREGIRFECHAPARTOS")));
    connect(oBtnDebugTxt, &QPushButton::clicked, this,
            [this] { shell::runLauncher(QStringLiteral("MNUVARHERCORREGIRFECHAPARTOS"), this); });
    // Field checks run when the field is left: the stars check returns EstrellasExit's result,
    // while the equivalence check shows the sample with its format check and always returns true.
    checks().check(oEstrellas, [this](QWidget*) { return EstrellasExit(); });
    checks().check(oEquiv, [this](QWidget*) {
        EquivPreview(true);
        return true;
    });

    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(420, 314, 80, 25);
    oAceptar->setDefault(true);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmVarCnf::AceptarClick);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(508, 314, 80, 25);
    oCancelar->setAutoDefault(false);
    // Cancel ends the dialog without writing anything.
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });
    checks().skipTowardAlways(oCancelar);

    // A link that opens the settings file itself (FicheroIniClick).
    oFicheroIni = shell::TMiHyperLink::New(QString(), this);
    oFicheroIni->setObjectName(QStringLiteral("oFicheroIni"));
    oFicheroIni->setGeometry(15, 317, 50, 17);
    connect(oFicheroIni, &shell::TMiHyperLink::clicked, this, &TFrmVarCnf::FicheroIniClick);
    // Run last, once every page and control exists, since it measures them all.
    fitToTexts();
}

// Needed width is the tab bar's hint plus 4, or any page control's right edge plus 12 margin plus
// 8 frame, whichever is greater. Only direct children of a page are measured, so controls inside a
// group box count through the box. For example, a check box ending at x 620 needs 640; against a
// tab widget 584 wide that grows the tab widget and the dialog by 56, and moves Aceptar and
// Cancelar right by 56.
void TFrmVarCnf::fitToTexts()
{
    // The pages were laid out for narrower fonts: the tabs and the widest control decide the
    // dialog's width; the buttons keep to its right edge.
    const int frame = 8; // the tab widget's frame around a page
    int need = oPages->tabBar()->sizeHint().width() + 4;
    for (int i = 0; i < oPages->count(); ++i)
        for (QWidget* c : oPages->widget(i)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            need = std::max(need, c->geometry().right() + 12 + frame);
    const int grow = need - oPages->width();
    // The dialog only ever widens; it never shrinks below its laid-out size.
    if (grow <= 0) return;
    oPages->resize(oPages->width() + grow, oPages->height());
    setFixedSize(width() + grow, height());
    for (QWidget* b : {static_cast<QWidget*>(oAceptar), static_cast<QWidget*>(oCancelar)}) b->move(b->x() + grow, b->y());
}

// Whether load() succeeds is not checked here; the dialog is filled from whatever the file object
// then holds.
void TFrmVarCnf::FormInitialize()
{
    kit::IniFile ini(kit::settingsFilePath());
    ini.load();
    llena(ini);
    // What the dialog shows, as Aceptar would write it.
    aVistos_ = ajustes();
}

// Also used on a hidden dialog by comoLosMuestra, so every default and number format chosen here
// applies equally to the values on screen and to the file's values being compared.
void TFrmVarCnf::llena(const kit::IniFile& ini)
{
    // A missing entry reads as empty text.
    const auto cnf = [&ini](const QString& key, const QString& section = QStringLiteral("General")) {
        return ini.value(section, key);
    };
    // Only the exact text "1" checks the box; a missing entry leaves it unchecked.
    const auto setFlag = [&cnf](QCheckBox* c, const QString& key) { c->setChecked(cnf(key) == QLatin1String("1")); };
    setFlag(oCruce, QStringLiteral("Cruce"));
    setFlag(oShowCodigoSaneamiento, QStringLiteral("ShowCodigoSaneamiento"));
    setFlag(oSustituirPuntosMadre, QStringLiteral("SustituirPuntosMadre"));
    setFlag(oSeekOvejasAllGan, QStringLiteral("SeekOvejasAllGan"));
    setFlag(oLeeBtnXp, QStringLiteral("LeeBtnXp"));
    setFlag(oShowPrnExcel, QStringLiteral("ShowPrnExcel"));
    setFlag(oNoReindex, QStringLiteral("NoReindex"));
    setFlag(oErrParteCub, QStringLiteral("ErrParteCub"));
    setFlag(oPuntosAltaPartos, QStringLiteral("PuntosAltaPartos"));
    setFlag(oEntradaPorMadre, QStringLiteral("EntradaPorMadre"));
    setFlag(oAltaPartosBolo, QStringLiteral("AltaPartosBolo"));
    setFlag(oDiaPartoAltaNum, QStringLiteral("DiaPartoAltaNum"));
    setFlag(oNumProv6Num, QStringLiteral("NumProv6Num"));
    setFlag(oRepNextNumDef, QStringLiteral("RepNextNumDef"));
    setFlag(oRepRecordarUltNum, QStringLiteral("RepRecordarUltNum"));
    // Called directly because the toggled signal fires only on a change, and an unchecked box that
    // stays unchecked would otherwise leave the sub-option enabled.
    RepNextNumDefChange();
    setFlag(oSoloIgp, QStringLiteral("SoloIgp"));
    for (int i = 0; i < 4; ++i) oDirIgp[i]->setText(cnf(QStringLiteral("DirIgp%1").arg(i + 1)));

    // MoviDef is one-based: "2" selects index 1. Zero, missing, non-numeric or past the last item
    // selects nothing (-1), which ajustes then writes as "0".
    const int movi = cnf(QStringLiteral("MoviDef")).toInt();
    oMoviDef->setCurrentIndex(movi >= 1 && movi <= oMoviDef->count() ? movi - 1 : -1);
    // LectorDemora is kept in milliseconds, with "0" meaning off. Missing means on with 3 seconds;
    // "0" means off with the spin box still showing 3; otherwise on, with integer division, so
    // "5000" shows 5 and "2500" shows 2. The spin box range clamps larger values to 60.
    const QString demora = cnf(QStringLiteral("LectorDemora"));
    if (demora.isEmpty()) {
        oLectorDemora->setChecked(true);
        oDemora->setValue(3);
    } else if (demora == QLatin1String("0")) {
        oLectorDemora->setChecked(false);
        oDemora->setValue(3);
    } else {
        oLectorDemora->setChecked(true);
        oDemora->setValue(demora.toInt() / 1000);
    }
    // Called directly for the same reason as RepNextNumDefChange above.
    DemoraChange();
    const QString numProv = cnf(QStringLiteral("NumProv"));
    bool isNumber = false;
    const int np = numProv.toInt(&isNumber);
    // Only 0, 1 or 2 are taken as they are; anything else, including a missing entry, selects "Dos
    // dígitos del año".
    oNumProv->setCurrentIndex(isNumber && np >= 0 && np <= 2 ? np : 2);
    cUnidad = cnf(QStringLiteral("Unidad"));
    // A drive letter stands for the data folder: the folder really used is shown.
    oUnidad->setText(shell::unidadBackupIsDevice() ? cUnidad : shell::unidadBackupShown());
    oEmail->setText(cnf(QStringLiteral("Email")));
    setFlag(oCncAlt, QStringLiteral("CncAlt"));
    // The state read from the file; AceptarClick swaps the connection settings only when the box
    // differs from this.
    lOldCnc = oCncAlt->isChecked();
    // Unlike the other flags this one defaults to checked: anything but "0", a missing entry
    // included, checks it.
    oVelmoritaInet->setChecked(cnf(QStringLiteral("VelmoritaInet")) != QLatin1String("0"));
    setFlag(oMailIgnorarErr, QStringLiteral("MailIgnorarErr"));

    oLibroAltasBajasNumAnt->setText(cnf(QStringLiteral("LibroAltasBajasNumAnt")));
    // Any value starting with K, in either case, means Kilos; anything else means Litros.
    oLibroEntregasCantidad->setCurrentIndex(
        cnf(QStringLiteral("LibroEntregasCantidad")).startsWith(QLatin1Char('K'), Qt::CaseInsensitive) ? 1 : 0);
    const bool recria = cnf(QStringLiteral("LibroAltasBajasSumaRecria")) == QLatin1String("1");
    oSumaRecria->setChecked(recria);
    oSumaNacimientos->setChecked(!recria);

    oCnfEquivMostrar->setCurrentIndex(cnf(QStringLiteral("CnfEquivMostrar")) == QLatin1String("1") ? 1 : 0);
    oEquiv->setText(cnf(QStringLiteral("CnfEquivalencias")));
    // The sample is filled without the format check, so opening the dialog shows no messages about
    // the stored format.
    EquivPreview(false);
    // Connected only after oMoviDef's index was set above, so filling it does not run a checked
    // preview.
    connect(oMoviDef, &QComboBox::currentIndexChanged, this, [this] { EquivPreview(true); });
    setFlag(oCnfEquivExt, QStringLiteral("CnfEquivExt"));
    cPathExpEquiv = cnf(QStringLiteral("PathExpEquiv"));
    // Sets the export-folder button's enabled state and tooltip from the flag and the path just
    // read.
    EquivExtChange();

    oGanOrigen->setText(cnf(QStringLiteral("GanOrigen")));
    // Non-numeric text reads as 0, and the spin box clamps values to 0–9000.
    oDemoraIndices->setValue(cnf(QStringLiteral("DemoraIndices")).toInt());
    oCodBolo->setText(cnf(QStringLiteral("CodBolo")));

    // An empty entry takes the given default: port 21, FTP timeout 3000, mail timeout 500, and 180
    // days for DiasPartoIA.
    const auto orDefault = [](const QString& v, const char* def) { return v.isEmpty() ? QString::fromLatin1(def) : v; };
    oFtpPort->setText(orDefault(cnf(QStringLiteral("FtpPort"), kInternet), "21"));
    oFtpTimeOut->setText(orDefault(cnf(QStringLiteral("FtpTimeOut"), kInternet), "3000"));
    // Only "1" means passive, index 0 ("Si"); anything else, including a missing entry, selects
    // "No".
    oFtpPassive->setCurrentIndex(cnf(QStringLiteral("FtpPassive"), kInternet) == QLatin1String("1") ? 0 : 1);
    oMailTimeOut->setText(orDefault(cnf(QStringLiteral("MailTimeOut"), kInternet), "500"));

    // Stored numbers are reshown in one format. decimal rounds to two places, so "3,456" shows
    // "3.46"; whole truncates, so "2.9" shows "2". A missing entry shows "0.00" or "0".
    const auto decimal = [](const QString& v) { return QLocale::c().toString(number(v), 'f', 2); };
    const auto whole = [](const QString& v) { return QString::number(qint64(number(v))); };
    oVgLeche->setText(decimal(cnf(QStringLiteral("VgLeche"), kServer)));
    oIgCarne->setText(decimal(cnf(QStringLiteral("IgCarne"), kServer)));
    oEstrellas->setText(whole(cnf(QStringLiteral("Estrellas"), kServer)));
    oMinPartos->setText(whole(cnf(QStringLiteral("MinPartos"), kServer)));
    oFiabilidad->setText(decimal(cnf(QStringLiteral("Fiabilidad"), kServer)));
    oMinCordero->setText(decimal(cnf(QStringLiteral("MinCordero"), kServer)));
    oGarvenzaVg->setText(whole(cnf(QStringLiteral("GarvenzaVg"))));
    oGarvenzaPartos->setText(whole(cnf(QStringLiteral("GarvenzaPartos"))));
    oGarvenzaEstrellas->setText(whole(cnf(QStringLiteral("GarvenzaEstrellas"))));
    const QString maedi = cnf(QStringLiteral("GarvenzaMaedi"));
    // C selects "Con Maedi" and S "Sin Maedi"; anything else, a missing entry included, selects
    // "Todas".
    oGarvenzaMaedi->setCurrentIndex(maedi == QLatin1String("C") ? 0 : maedi == QLatin1String("S") ? 1 : 2);
    oDiasPartoIA->setText(orDefault(cnf(QStringLiteral("DiasPartoIA"), kServer), "180"));

    // Only the tab is removed; its widgets remain, and ajustes still lists their values.
    if (!shell::ESSERVER()) oPages->removeTab(oPages->indexOf(oPageServer));
    oPages->setCurrentIndex(0);
}

// The crossbreeding flag is read before writing, so updateMainWindow can tell whether it changed.
void TFrmVarCnf::AceptarClick()
{
    const bool cruceBefore = kit::AppData().lCruce();
    if (!writeSettings()) {
        // Told once; the screen stays, so that the farmer can try again once there is room.
        ERROR(kit::settingsNotSaved());
        return;
    }
    updateMainWindow(cruceBefore);
    // Toggling the alternate configuration exchanges cCnc and cCnc2 in the application data, so
    // toggling it back on a later visit restores the first pair.
    if (oCncAlt->isChecked() != lOldCnc) {
        auto& data = kit::AppData();
        const QString cnc = data.cCnc();
        data.set(QStringLiteral("cCnc"), data.cCnc2());
        data.set(QStringLiteral("cCnc2"), cnc);
    }
    done(kit::IdOk);
}

// writeSettings compares lists by position, so this must always produce the same keys in the same
// order, whatever the widgets hold.
std::vector<TFrmVarCnf::Ajuste> TFrmVarCnf::ajustes() const
{
    std::vector<Ajuste> out;
    const auto save = [&out](const QString& key, const QString& value, const QString& section = QStringLiteral("General")) {
        out.push_back({key, value, section});
    };
    // The nineteen flags, in the order they have always been written.
    const QCheckBox* const flags[] = {oCruce,           oShowCodigoSaneamiento, oSustituirPuntosMadre, oSeekOvejasAllGan,
                                      oLeeBtnXp,        oShowPrnExcel,          oNoReindex,            oErrParteCub,
                                      oPuntosAltaPartos, oEntradaPorMadre,      oAltaPartosBolo,       oDiaPartoAltaNum,
                                      oNumProv6Num,     oRepNextNumDef,         oRepRecordarUltNum,    oSoloIgp,
                                      oCncAlt,          oVelmoritaInet,         oMailIgnorarErr};
    // The key is the object name without its first character, so oCruce is written as "Cruce".
    for (const QCheckBox* f : flags) save(f->objectName().mid(1), flag(f));

    for (int i = 0; i < 4; ++i) save(QStringLiteral("DirIgp%1").arg(i + 1), oDirIgp[i]->text());

    // With nothing selected the index is -1, which is written as "0".
    save(QStringLiteral("MoviDef"), QString::number(oMoviDef->currentIndex() + 1));
    save(QStringLiteral("LectorDemora"),
         oLectorDemora->isChecked() ? QString::number(oDemora->value() * 1000) : QStringLiteral("0"));
    // Never written as -1: an empty selection is stored as 0.
    save(QStringLiteral("NumProv"), QString::number(std::max(0, oNumProv->currentIndex())));
    save(QStringLiteral("Unidad"), cUnidad);
    save(QStringLiteral("Email"), oEmail->text());

    save(QStringLiteral("LibroAltasBajasNumAnt"), oLibroAltasBajasNumAnt->text());
    save(QStringLiteral("LibroEntregasCantidad"),
         oLibroEntregasCantidad->currentIndex() == 1 ? QStringLiteral("K") : QStringLiteral("L"));
    save(QStringLiteral("LibroAltasBajasSumaRecria"), oSumaRecria->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));

    save(QStringLiteral("CnfEquivMostrar"), QString::number(std::max(0, oCnfEquivMostrar->currentIndex())));
    save(QStringLiteral("CnfEquivalencias"), oEquiv->text());
    save(QStringLiteral("CnfEquivExt"), flag(oCnfEquivExt));
    save(QStringLiteral("PathExpEquiv"), cPathExpEquiv);

    save(QStringLiteral("GanOrigen"), oGanOrigen->text());
    save(QStringLiteral("DemoraIndices"),
         oDemoraIndices->value() > 0 ? QString::number(oDemoraIndices->value()) : QStringLiteral("0"));
    save(QStringLiteral("CodBolo"), oCodBolo->text());

    save(QStringLiteral("FtpPort"), oFtpPort->text(), kInternet);
    save(QStringLiteral("FtpTimeOut"), oFtpTimeOut->text(), kInternet);
    save(QStringLiteral("FtpPassive"), oFtpPassive->currentIndex() == 0 ? QStringLiteral("1") : QStringLiteral("0"),
         kInternet);
    save(QStringLiteral("MailTimeOut"), oMailTimeOut->text(), kInternet);

    // Written whether or not the page is shown, so the farmer's mode keeps the server's values.
    save(QStringLiteral("VgLeche"), numberText(number(oVgLeche->text()), 2), kServer);
    save(QStringLiteral("IgCarne"), numberText(number(oIgCarne->text()), 2), kServer);
    save(QStringLiteral("Estrellas"), numberText(number(oEstrellas->text()), 0), kServer);
    save(QStringLiteral("MinPartos"), numberText(number(oMinPartos->text()), 0), kServer);
    save(QStringLiteral("Fiabilidad"), numberText(number(oFiabilidad->text()), 2), kServer);
    save(QStringLiteral("MinCordero"), numberText(number(oMinCordero->text()), 2), kServer);
    save(QStringLiteral("GarvenzaVg"), numberText(number(oGarvenzaVg->text()), 0));
    save(QStringLiteral("GarvenzaPartos"), numberText(number(oGarvenzaPartos->text()), 0));
    save(QStringLiteral("GarvenzaEstrellas"), numberText(number(oGarvenzaEstrellas->text()), 0));
    // The first letter of the item text, C, S or T, which is what llena reads back.
    save(QStringLiteral("GarvenzaMaedi"), oGarvenzaMaedi->currentText().left(1));
    save(QStringLiteral("DiasPartoIA"), numberText(number(oDiasPartoIA->text()), 0), kServer);
    return out;
}

// The file's raw entries are passed through a second, hidden dialog, so missing entries, defaults
// and number formats come out exactly as this dialog would show and write them. Each call builds
// that full dialog.
std::vector<TFrmVarCnf::Ajuste> TFrmVarCnf::comoLosMuestra(const kit::IniFile& ini)
{
    TFrmVarCnf otro;
    otro.llena(ini);
    return otro.ajustes();
}

bool TFrmVarCnf::writeSettings()
{
    // Another station may have changed settings since the dialog was filled: what only it
    // changed stays, and where both changed one the user says whose value is kept. Each setting
    // is compared as this dialog shows it: a missing entry is its default, a number its value.
    const std::vector<Ajuste> mios = ajustes();
    // A baseline of a different length means FormInitialize never filled it; the dialog's own
    // values then become the baseline.
    if (aVistos_.size() != mios.size()) aVistos_ = mios; // never filled from the file: nothing to compare
    const auto values = [](const std::vector<Ajuste>& list) {
        QStringList out;
        for (const Ajuste& a : list) out << a.value;
        return out;
    };
    const QString path = kit::settingsFilePath();
    kit::IniFile ini(path);
    bool leido = false;
    // Rereads the file each time it is called. leido is true when the file loaded or does not
    // exist at all, and the values are returned in the dialog's own normalised form.
    const auto look = [&]() -> std::optional<QStringList> {
        ini = kit::IniFile(path);
        // A file that exists but cannot be read must not be replaced by these settings.
        leido = ini.load() || !QFileInfo::exists(kit::wholeTarget(path));
        return values(comoLosMuestra(ini));
    };
    // Every setting of the dialog in one write of the whole file; the file's other entries stay.
    const auto write = [&](const QStringList& escritos) {
        if (!leido) return false;
        for (size_t i = 0; i < mios.size(); ++i) ini.setValue(mios[i].section, mios[i].key, escritos[qsizetype(i)]);
        return ini.save();
    };
    // Turns positions in the list into key names for grabaEntero.
    const auto keys = [&mios](const std::vector<size_t>& at) {
        QStringList out;
        for (size_t i : at) out << mios[i].key;
        return out;
    };
    QStringList escritos = values(mios);
    // grabaEntero receives the baseline values and this dialog's values; escritos may come back
    // holding the values actually written. A false return means nothing was saved.
    if (!shell::grabaEntero(path, QStringLiteral("Otro usuario ha cambiado la configuración mientras la editaba."),
                            values(aVistos_), escritos, look, write, keys))
        return false;
    // What is written here is this station's own from then on, should Aceptar be pressed again.
    for (size_t i = 0; i < mios.size(); ++i) aVistos_[i] = {mios[i].key, escritos[qsizetype(i)], mios[i].section};
    return true;
}

// The shared application data is always updated; the main window is touched only when it exists.
void TFrmVarCnf::updateMainWindow(bool cruceBefore)
{
    auto& data = kit::AppData();
    const bool cruce = oCruce->isChecked();
    data.set(QStringLiteral("lCruce"), cruce);
    data.set(QStringLiteral("lShowCrotal"), oShowCodigoSaneamiento->isChecked());
    data.set(QStringLiteral("lLeeBtnXp"), oLeeBtnXp->isChecked());

    // The entry is added or removed only on a change, so two visits leave the menu as it was.
    if (shell::FrmMain* main = shell::FrmMain::instance()) {
        // When the flag is unchanged, only the visibility of oBtnOtras is brought in line, if that
        // button exists.
        if (cruce != cruceBefore)
            main->setOvejasNoInscritas(cruce);
        else if (main->oBtnOtras)
            main->oBtnOtras->setVisible(cruce);
    }
}

// A trailing backslash is removed before the folder dialog gets the start folder: "D:\Datos\"
// starts at "D:\Datos". Cancel leaves cUnidad and the label unchanged.
void TFrmVarCnf::Button1Click()
{
    QString start = cUnidad;
    if (start.endsWith(QLatin1Char('\\'))) start.chop(1);
    QString chosen;
    if (!chooseFolder(this, start, chosen)) return;
    // Kept with the separator of this system: the folder's own text, ready for a file name after it.
    cUnidad = QDir::toNativeSeparators(chosen + QLatin1Char('/'));
    oUnidad->setText(cUnidad);
}

// Opens the settings file with the system's default handler for it.
void TFrmVarCnf::FicheroIniClick() { QDesktopServices::openUrl(QUrl::fromLocalFile(kit::settingsFilePath())); }

// The field holds at most one digit, so 4 to 9 are rejected; an empty field counts as 0 and
// passes.
bool TFrmVarCnf::EstrellasExit()
{
    if (number(oEstrellas->text()) > 3) {
        ERROR(QStringLiteral("Número de estrellas incorrecto, máximo 3"));
        return false;
    }
    return true;
}

// The seconds can be edited only while the wait is checked.
void TFrmVarCnf::DemoraChange() { oDemora->setEnabled(oLectorDemora->isChecked()); }

void TFrmVarCnf::RepNextNumDefChange() { oRepRecordarUltNum->setEnabled(oRepNextNumDef->isChecked()); }

// The tooltip shows the chosen destination folder, or a note that none is set.
void TFrmVarCnf::EquivExtChange()
{
    oPathExpEquiv->setEnabled(oCnfEquivExt->isChecked());
    oPathExpEquiv->setToolTip(cPathExpEquiv.isEmpty() ? QStringLiteral("(No indicada carpeta de destino)")
                                                      : cPathExpEquiv);
}

// textEdited is emitted only for user edits, not for setText, so the upper-casing below does not
// call this again; the cursor is put back where the user was typing.
void TFrmVarCnf::EquivChange()
{
    // Layout codes are letters typed in upper case.
    const int pos = oEquiv->cursorPosition();
    const QString upper = oEquiv->text().toUpper();
    if (upper != oEquiv->text()) {
        oEquiv->setText(upper);
        oEquiv->setCursorPosition(pos);
    }
    // The format is checked when the field is left: a box while typing would take the keys.
    EquivPreview(false);
}

// With no model selected the index -1 gives model 0. The sample cell's width is the model's
// display width plus three cells, 19 pixels each. Its format check runs only when check is true.
void TFrmVarCnf::EquivPreview(bool check)
{
    const int modelo = oMoviDef->currentIndex() + 1;
    const QString formato = oEquiv->text();
    oEquivaleCnf.lCrotal = oCnfEquivMostrar->currentIndex() == 1;
    // The model 3 display is wider: its cells need the room.
    oEquivMuestra1->resize((TEquivaleCnf::AnchoVisor(modelo) + 3) * 19, 18);
    oEquivaleCnf.SetModoVisor(modelo);
    oEquivaleCnf.ShowVisor(formato);
    oEquivMuestra1->setToolTip(TEquivaleCnf::ToTextoEquivale(formato, 1));
    oEquivMuestra2->setText(TEquivaleCnf::ToMuestraEquivale(formato));
    oEquivMuestra2->setToolTip(TEquivaleCnf::ToTextoEquivale(formato, 9));
    if (check) oEquivaleCnf.CnfEquivaleOk(formato, oEquivaleCnf.lCrotal, modelo);
}

// Each table row offers four columns, the first of which is inserted. nResultado is a one-based
// row number; Cancel or 0 inserts nothing, and a field already at its maximum length takes
// nothing.
void TFrmVarCnf::BtnSelectEquiv()
{
    std::vector<QStringList> filas;
    for (const auto& fila : TEquivaleCnf::TablaEquivCnf()) filas.push_back({fila[0], fila[1], fila[2], fila[3]});
    TZtFrmArraySelect dlg(this);
    dlg.SetDatos(QStringLiteral("Campos configurables"), filas,
                 {QStringLiteral("Valor"), QStringLiteral("Descripción"), QStringLiteral("Muestra"),
                  QStringLiteral("Ocupa")},
                 {50, 200, 65, 60});
    dlg.SetAlign(0, Qt::AlignHCenter);
    dlg.SetAlign(3, Qt::AlignHCenter);
    const int elegida = kit::execModal(dlg) == QDialog::Accepted ? dlg.nResultado : 0;
    if (elegida < 1) return;
    if (oEquiv->text().size() >= oEquiv->maxLength()) return;
    // Inserted at the cursor, then previewed with the format check.
    oEquiv->insert(filas[size_t(elegida - 1)][0]);
    EquivPreview(true);
}

// Unlike Button1Click, the chosen folder is kept as the dialog returns it, with no separator
// change and no trailing separator added.
void TFrmVarCnf::PathExpEquivClick()
{
    QString chosen;
    if (!chooseFolder(this, cPathExpEquiv, chosen)) return;
    cPathExpEquiv = chosen;
    EquivExtChange();
}

// L or K in either case selects the entry and moves focus on; any other key is left to the combo's
// own handling.
bool TFrmVarCnf::LibroEntregasCantidadChar(QChar key)
{
    const QChar k = key.toUpper();
    if (k != QLatin1Char('L') && k != QLatin1Char('K')) return false;
    oLibroEntregasCantidad->setCurrentIndex(k == QLatin1Char('K') ? 1 : 0);
    focusNextChild();
    return true;
}

bool TFrmVarCnf::GarvenzaMaediChar(QChar key)
{
    // The position in "CST" is the item's row: C 0, S 1, T 2, lower case accepted. A null
    // character or any other letter gives -1.
    const int row = key.isNull() ? -1 : int(QStringLiteral("CST").indexOf(key.toUpper()));
    if (row < 0) return false;
    oGarvenzaMaedi->setCurrentIndex(row);
    focusNextChild();
    return true;
}

// Only key presses producing a single character are offered to the two combos; returning true
// consumes the key.
bool TFrmVarCnf::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.size() == 1) {
            if (watched == oLibroEntregasCantidad && LibroEntregasCantidadChar(text[0])) return true;
            if (watched == oGarvenzaMaedi && GarvenzaMaediChar(text[0])) return true;
        }
    }
    return TForm::eventFilter(watched, event);
}

// Nothing is shown when the open screens cannot all be closed.
void MNUVARCNF()
{
    // Settings change what open screens rely on: every one is closed first.
    if (!CERRARALLFORM()) return;
    TFrmVarCnf dlg(kit::mainForm());
    kit::execModal(dlg);
}
