/*
 * Picks the report engine a report gets and turns a report dialog's accept and cancel pair into
 * four report buttons. All of it reads one shared PrnEntorno; when a source function is set, each
 * prnEntornoActual call refills it first, so a changed setting counts at the next report.
 * ponBotones marks the dialog with the "cargo" property, and elige reads that mark to choose
 * between the spreadsheet engine and the print engine. The output folder and file name helpers
 * give the Excel button a file that stays one name inside the reports folder.
 */
#include "printing/VelmorPrn.h"

#include "printing/ZtFileExcel.h"
#include "printing/ZtPrnExcel.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QVariant>

// A function-local static: one instance shared by every caller, built on first use.
PrnEntorno& prnEntorno()
{
    static PrnEntorno e;
    return e;
}

namespace {
std::function<void(PrnEntorno&)>& entornoSource()
{
    static std::function<void(PrnEntorno&)> source;
    return source;
}
} // namespace

void setPrnEntornoSource(std::function<void(PrnEntorno&)> source) { entornoSource() = std::move(source); }

// Returns the same shared object every time, so a reference kept by a caller also sees later
// refills.
const PrnEntorno& prnEntornoActual()
{
    if (entornoSource())
        entornoSource()(prnEntorno());
    return prnEntorno();
}

namespace {

// Asked by both elige and ponBotones, so the engine choice and the buttons shown always agree on
// the mode.
bool tresBotones()
{
    const PrnEntorno& e = prnEntornoActual();
    return e.lServer || e.lShowPrnExcel;
}

// A null form falls back to the active window; the form counts as marked only when its "cargo"
// property holds the marker string that ponBotones sets.
bool tieneMarca(QWidget* form)
{
    if (!form)
        form = QApplication::activeWindow();
    return form && form->property(kPrnCargo).toString() == QLatin1String(kBtnPrnExcel);
}

// flag is "print without preview". With three buttons, the spreadsheet engine is chosen only when
// lExcel is on and either flag is set or the form lacks the mark; preview is on unless flag.
// Example: lServer on, lExcel on, marked form, flag false gives TZtPrn with lPreview true. Without
// three buttons only lExcel decides, and lPreview is left as the engine has it.
std::unique_ptr<ZtPrnEngine> elige(bool flag, bool flagDado, QWidget* form)
{
    const PrnEntorno& e = prnEntornoActual();
    std::unique_ptr<ZtPrnEngine> prn;
    if (tresBotones()) {
        if (e.lExcel && (flag || !tieneMarca(form)))
            prn = std::make_unique<TZtPrnExcel>();
        else
            prn = std::make_unique<TZtPrn>();
        prn->lPreview = !flag;
    } else {
        if (e.lExcel)
            prn = std::make_unique<TZtPrnExcel>();
        else
            prn = std::make_unique<TZtPrn>();
    }
    (void)flagDado;
    return prn;
}

} // namespace

std::unique_ptr<ZtPrnEngine> VELMORPRN(QWidget* formActivo) { return elige(false, false, formActivo); }
std::unique_ptr<ZtPrnEngine> VELMORPRN(bool sinPreview, QWidget* formActivo) { return elige(sinPreview, true, formActivo); }

// Whatever the environment, a file name always gives the file-backed spreadsheet engine.
std::unique_ptr<ZtPrnEngine> VELMORPRN(const QString& fichero, QWidget*)
{
    auto prn = std::make_unique<TZtFileExcel>();
    prn->New(fichero);
    prn->lOpenFile = true;
    return prn;
}

std::unique_ptr<ZtPrnEngine> VELMORPRN(const char* fichero, QWidget* formActivo)
{
    return VELMORPRN(QString::fromUtf8(fichero), formActivo);
}

// An empty company falls back to the environment's cEmpresa; the date is always on and the time
// off.
void SETPRNDEF(ZtPrnEngine& prn, const QString& empresa)
{
    prn.cEmpresa = empresa.isEmpty() ? prnEntornoActual().cEmpresa : empresa;
    prn.lFecha = true;
    prn.lHora = false;
}

// Backslashes become slashes before the ending is checked, so "C:\\Listados" gets one trailing
// "/"; a value ending in ':' (a bare drive) gets none. The result of mkpath is not checked.
QString PRNOUTPUTDIR()
{
    QString dir = prnEntornoActual().cPathPrnXml;
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (dir.isEmpty()) {
        QString prog = prnEntorno().cProgramDir.isEmpty() ? QDir::currentPath() : prnEntorno().cProgramDir;
        dir = prog + QStringLiteral("/Xml/");
    } else if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char(':'))) {
        dir += QLatin1Char('/');
    }
    QDir().mkpath(dir);
    return dir;
}

// Example: "../Ventas 2/3" becomes "..-Ventas 2-3", then ".-Ventas 2-3", then "-Ventas 2-3.xlsx"
// in the folder.
QString FILENAMEPRNXML(const QString& titulo)
{
    const QString dir = PRNOUTPUTDIR();
    // The title comes from a caption that may hold anything: the name must stay one file
    // inside the folder (no separators, no way up, no hidden or empty name).
    QString nombre = titulo;
    nombre.remove(QLatin1Char('"'));
    for (QChar& c : nombre)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32)
            c = QLatin1Char('-');
    // One replace pass can leave a new ".." (for example from "...."), so it repeats until none is
    // left.
    while (nombre.contains(QStringLiteral("..")))
        nombre.replace(QStringLiteral(".."), QStringLiteral("."));
    while (nombre.startsWith(QLatin1Char('.')) || nombre.startsWith(QLatin1Char(' ')))
        nombre.remove(0, 1);
    if (nombre.isEmpty())
        nombre = QStringLiteral("Listado");
    // A real workbook: the desktop opens it with the spreadsheet program, where an XML
    // Spreadsheet is typed as plain XML and opened by none.
    // A workbook of that name stays until the new one is whole: its writer puts it in place.
    return dir + nombre + QStringLiteral(".xlsx");
}

// A missing file is never held; ExistingOnly keeps the check from creating the file it tests.
bool ztPrnFileHeld(const QString& fichero)
{
    QFile f(fichero);
    return f.exists() && !f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

namespace {

// Keeps the report buttons at their distance from the bottom right corner.
class AnclaBotones : public QObject {
public:
    // Offsets are taken at construction, so the anchor must be made after the buttons are in their
    // final place; the dialog is its parent and owns it.
    AnclaBotones(QWidget* dlg, std::vector<QPushButton*> botones) : QObject(dlg), dlg_(dlg), botones_(std::move(botones))
    {
        for (QPushButton* b : botones_)
            dist_.push_back(QPoint(dlg->width() - b->x(), dlg->height() - b->y()));
        dlg->installEventFilter(this);
    }
    // Returns false so the resize still reaches the dialog itself.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == dlg_ && e->type() == QEvent::Resize)
            for (size_t i = 0; i < botones_.size(); ++i)
                if (botones_[i])
                    botones_[i]->move(dlg_->width() - dist_[i].x(), dlg_->height() - dist_[i].y());
        return false;
    }

private:
    QWidget* dlg_;
    std::vector<QPushButton*> botones_;
    std::vector<QPoint> dist_;
};

// Calls the dialog's invokable Imprimir by name; the choice travels as a QVariant, and the call's
// result is not checked.
void imprimir(QWidget* dlg, const QVariant& choice)
{
    QMetaObject::invokeMethod(dlg, "Imprimir", Q_ARG(QVariant, choice));
}

void ponBotones(QWidget* dlg, bool redimensiona)
{
    if (!dlg || !tresBotones())
        return;
    auto* aceptar = dlg->findChild<QPushButton*>(QStringLiteral("oAceptar"));
    auto* cancelar = dlg->findChild<QPushButton*>(QStringLiteral("oCancelar"));
    if (!aceptar || !cancelar)
        return;
    // Example: a 500 x 300 dialog grows to 700 x 400, so both buttons shift by 200 x 100 and keep
    // their offset from the corner; the dialog is then centred on its screen.
    if (redimensiona) {
        // The dialog's buttons are anchored to its bottom right corner: they follow it. At least
        // 700 x 400; a dialog with more criteria keeps the room they take.
        const QSize tam = dlg->size().expandedTo(QSize(700, 400));
        const QSize delta = tam - dlg->size();
        for (QPushButton* b : {aceptar, cancelar})
            b->move(b->pos() + QPoint(delta.width(), delta.height()));
        dlg->resize(tam);
        if (QScreen* s = dlg->screen())
            dlg->move(s->availableGeometry().center() - dlg->rect().center());
    }
    // The mark is set before any button exists, so a report started from this dialog gets the
    // three-button engine choice.
    dlg->setProperty(kPrnCargo, QString::fromLatin1(kBtnPrnExcel));
    const QRect a = aceptar->geometry();
    const QRect c = cancelar->geometry();

    // Imprimir goes 90 px left of where Aceptar was, Excel takes Aceptar's place, and Ver moves
    // 180 px left.
    auto* imp = new QPushButton(QStringLiteral("&Imprimir"), dlg);
    imp->setObjectName(QStringLiteral("oImprimir"));
    imp->setGeometry(a.translated(-90, 0));
    QObject::connect(imp, &QPushButton::clicked, dlg, [dlg] { imprimir(dlg, true); });

    auto* excel = new QPushButton(QStringLiteral("E&xcel"), dlg);
    excel->setObjectName(QStringLiteral("oExcel"));
    excel->setGeometry(a);
    // The title is read at click time, so the file name follows the dialog's caption as it is
    // then.
    QObject::connect(excel, &QPushButton::clicked, dlg,
                     [dlg] { imprimir(dlg, FILENAMEPRNXML(dlg->windowTitle())); });

    // Result code 2 differs from QDialog's Accepted (1) and Rejected (0); a widget that is not a
    // dialog is just closed.
    auto* nuevoCancelar = new QPushButton(QStringLiteral("&Cancelar"), dlg);
    nuevoCancelar->setGeometry(c);
    QObject::connect(nuevoCancelar, &QPushButton::clicked, dlg, [dlg] {
        if (auto* d = qobject_cast<QDialog*>(dlg))
            d->done(2);
        else
            dlg->close();
    });

    aceptar->setText(QStringLiteral("&Ver"));
    aceptar->move(a.x() - 180, a.y());
    // The old button's geometry is read first; its name goes to the replacement so a later
    // findChild for "oCancelar" finds the new one.
    delete cancelar;
    nuevoCancelar->setObjectName(QStringLiteral("oCancelar"));
    // Children added after their parent is shown stay hidden until shown.
    for (QPushButton* b : {imp, excel, nuevoCancelar})
        b->show();
    // Made last so it records the offsets after every move above.
    new AnclaBotones(dlg, {imp, excel, nuevoCancelar, aceptar});
}

} // namespace

void SHOWBTNPRNEXCEL(QWidget* dialogo, bool redimensiona) { ponBotones(dialogo, redimensiona); }
// Never resizes the dialog.
void BTNPRNEXCEL(QWidget* dialogo) { ponBotones(dialogo, false); }
