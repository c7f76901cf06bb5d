/*
 * Implements the base screen shared by the batch treatments: a treatment date, a treatment list
 * and each subclass's extra fields, laid out row by row. Subclass constructors add fields with
 * addDate, addEdit or addList and must call finish last, which places the buttons, sizes the
 * window and installs the checks. The constructor opens the treatments table for writing and, by
 * the flags in tablas, the read-only tables the group needs. Aceptar checks every field, lets the
 * subclass test its own and runs Procesar on the group that Grupo returns. Procesar writes through
 * TRATAOVEJA, closes the table and reports the count or the first failure.
 */
#include "lambing/FrmNacTratLote.h"

#include "common/DbfLookup.h"
#include "kit/Form.h"
#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "shell/Aspecto.h"
#include "shell/MakeFiles.h"
#include "shell/TablasTxt.h"
#include "xbase/error.h"

#include <QFontMetrics>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kEtiqueta = 15;
constexpr int kCampo = 195;

void dateField(QLineEdit* edit, QWidget* form)
{
    if (LLEETOOLBAR()) GETFECHA(edit);
    else LEEFECHA(edit, form);
}

} // namespace

namespace lambing {

bool prepareTratLote(const char* className)
{
    // A true result from MUESTRAFORM for the class name stops the menu from building a new screen.
    if (MUESTRAFORM(QLatin1String(className))) return false;
    // Without the association's registers no screen is built.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"),
                                      QStringLiteral("Bajas.dat")}))
        return false;
    // The farm's own tables: a folder that never had them gets them empty.
    return shell::makeMissingTables({"TRAT", "OTRAS", "PARTO", "RCONTROL"});
}

void showTratLote(kit::TForm* form)
{
    // A treatment list left empty by the missing code tables would only say "Ha de indicar el
    // tratamiento" at Aceptar.
    if (auto* lote = qobject_cast<TFrmNacTratLote*>(form);
        lote && lote->oTratamiento && lote->oTratamiento->count() == 0 && !tablaTratamientosPresente()) {
        delete form;
        return;
    }
    // Shown modeless and deleted by Qt when closed, so the caller keeps no pointer to it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}

} // namespace lambing

TFrmNacTratLote::TFrmNacTratLote(QWidget* parent, const char* className, const QString& caption,
                                 const QString& helpTopic, int tablas, const Estilo& estilo)
    : kit::TForm(parent), estilo_(estilo)
{
    setObjectName(QLatin1String(className));
    setWindowTitle(caption);
    if (!helpTopic.isEmpty()) setProperty("helpTopic", helpTopic);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    oDataSource = new kit::TCdxDataSource(this);
    auto open = [this](const char* member, const char* file, const char* index, bool readOnly) {
        return oDataSource->openTable(QLatin1String(member), QLatin1String(file), QLatin1String(index), readOnly);
    };
    oDbfTrat = open("oDbfTrat", "tratamie.dat", "Tratamie.ind", false);
    oDbfTrat->lReuseDel = true;
    oDbfTrat->setOrder(QStringLiteral("Identific"));
    // Tables whose flag is not given leave their member null, so a Grupo may use only the tables
    // its flags asked for.
    if (tablas & kRegistros) {
        oDbfGenealo = open("oDbfGenealo", "genealo.dat", "Genealo.ind", true);
        oDbfAuxiliar = open("oDbfAuxiliar", "fundacio.dat", "Fundacio.ind", true);
        oDbfOtras = open("oDbfOtras", "otras.dat", "Otras.ind", true);
    }
    if (tablas & kPartos) oDbfPartos = open("oDbfPartos", "nacimien.dat", "nacimien.ind", true);
    // The association's lactations: a farm that never received them has none to read.
    if (tablas & kProduc) {
        // produc.dat goes through openTable here instead of open, and oDbfProduc may stay null,
        // hence the check.
        oDbfProduc = openTable(this, QStringLiteral("produc.dat"), QStringLiteral("produc.ind"));
        if (oDbfProduc) oDbfProduc->setObjectName(QStringLiteral("oDbfProduc"));
    }
    if (tablas & kRControl) oDbfRControl = open("oDbfRControl", "rcontrol.dat", "rcontrol.ind", true);

    oFecha = addDate("oFecha", estilo.cFechaCaption, kit::dateToText(kit::today()));
    // With no list in the style the items come from the Lotes code table; width 0 lets addList
    // size the list to them.
    oTratamiento = addList("oTratamiento", QStringLiteral("Tratamiento:"),
                           estilo.aTratamientos.isEmpty() ? CARGATABLAS(QStringLiteral("Lotes")) : estilo.aTratamientos,
                           0);
    // No item is chosen at start, so the user must pick one; TratamientoExit and AceptarClick
    // refuse index -1.
    oTratamiento->setCurrentIndex(-1);
}

QLineEdit* TFrmNacTratLote::addDate(const char* name, const QString& caption, const QString& text)
{
    QLineEdit* e = addEdit(name, caption, 75);
    e->setMaxLength(10);
    e->setText(text);
    dateField(e, this);
    return e;
}

QLineEdit* TFrmNacTratLote::addEdit(const char* name, const QString& caption, int width)
{
    auto* l = new QLabel(caption, this);
    l->move(kEtiqueta, y_ + 3);
    l->adjustSize();
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(kCampo, y_, width, 21);
    // Each row moves y_ down by kAltoFila, so rows appear in the order they are added.
    y_ += kAltoFila;
    return e;
}

QComboBox* TFrmNacTratLote::addList(const char* name, const QString& caption, const QStringList& items, int width)
{
    auto* l = new QLabel(caption, this);
    l->move(kEtiqueta, y_ + 3);
    l->adjustSize();
    auto* c = new shell::TComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    // Width 0 means fitting the items, at least 180 pixels.
    c->setGeometry(kCampo, y_, width > 0 ? width : std::max(180, c->sizeHint().width()), 21);
    // The form watches the list's keys so that TratamientoChar can take them.
    c->installEventFilter(this);
    y_ += kAltoFila;
    return c;
}

void TFrmNacTratLote::checkFecha(QLineEdit* edit, QLineEdit* inicio, bool lVacia)
{
    // The field before: going back to it is not leaving.
    QWidget* antes = inicio;
    // Without a start field, the search walks back along the focus chain to the nearest line edit
    // or combo box of this form, and stops if it comes round to the edit itself.
    for (QWidget* w = edit->previousInFocusChain(); !antes && w && w != edit; w = w->previousInFocusChain())
        if (w->parentWidget() == this && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))) antes = w;
    checks().check(edit, [=, this](QWidget*) { return PeriodoExit(edit, inicio, lVacia); }).skipToward(antes);
    // Kept so that AceptarClick can run the same check on dates that were typed into but never
    // left.
    aFechas_.push_back({edit, inicio, lVacia});
}

void TFrmNacTratLote::addPeriodo(QLineEdit* desde, QLineEdit* hasta, bool lVacia)
{
    checkFecha(desde, nullptr, lVacia);
    checkFecha(hasta, desde, lVacia);
}

void TFrmNacTratLote::addFechaCampo(QLineEdit* edit, bool lVacia) { checkFecha(edit, nullptr, lVacia); }

bool TFrmNacTratLote::PeriodoExit(QLineEdit* edit, QLineEdit* inicio, bool lVacia)
{
    if (!EDITFECHA(edit)) return refuse(fechaIncorrecta(edit), edit);
    // A malformed date is refused before blankness is tested; a blank one passes only when lVacia
    // allows it.
    if (kit::blank(edit)) return lVacia || refuse(QStringLiteral("La fecha no puede quedar en blanco"), edit);
    // A blank start date skips the order test.
    if (inicio && !kit::blank(inicio) && kit::dateOf(edit) < kit::dateOf(inicio))
        return refuse(QStringLiteral("La fecha final no puede ser anterior a la inicial"), edit);
    return true;
}

void TFrmNacTratLote::finish()
{
    y_ += 8;
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    // Wide enough for the title bar's caption beside the window's buttons.
    QFont titulo = font();
    titulo.setBold(true);
    // Example: a bold title 300 pixels wide gives max(360, 400) = 400, unless some child's right
    // edge plus 15 reaches further.
    int right = std::max(360, QFontMetrics(titulo).horizontalAdvance(windowTitle()) + 100);
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        right = std::max(right, w->geometry().right() + 15);
    // Both 80-pixel buttons are placed from the right edge: Aceptar at right−175, Cancelar at
    // right−85.
    oAceptar->setGeometry(right - 175, y_, 80, 25);
    oCancelar->setGeometry(right - 85, y_, 80, 25);
    // The height leaves 12 pixels below the 25-pixel buttons, after the 8 added above them.
    setFixedSize(right + 10, y_ + 25 + 12);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmNacTratLote::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &QWidget::close);
    // Enter in any of the dates presses Aceptar.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (dateFieldButton(e)) dateFieldAccepts(e, oAceptar);

    kit::FieldChecks& c = checks();
    // Moving to Cancelar never runs a field check; moving back from the list to the date skips the
    // list's check.
    c.skipTowardAlways(oCancelar);
    c.check(oFecha, [this](QWidget*) { return FechaExit(); });
    c.check(oTratamiento, [this](QWidget*) { return TratamientoExit(); }).skipToward(oFecha);
}

void TFrmNacTratLote::FormInitialize()
{
    shell::ASPECTOFORM(this);
    shell::ASPECTODATOS(this);
    shell::SETMODOEDIT(this);
    focusField(oFecha);
}

void TFrmNacTratLote::focusField(QWidget* field)
{
    kit::PauseChecks pause(checks());
    field->setFocus(Qt::OtherFocusReason);
}

bool TFrmNacTratLote::refuse(const QString& text, QWidget* field)
{
    ERROR(text);
    focusField(field);
    return false;
}

bool TFrmNacTratLote::FechaExit()
{
    if (!EDITFECHA(oFecha)) return refuse(fechaIncorrecta(oFecha), oFecha);
    if (kit::blank(oFecha)) return refuse(QStringLiteral("Ha de indicar la fecha del tratamiento"), oFecha);
    return true;
}

bool TFrmNacTratLote::TratamientoExit()
{
    if (oTratamiento->currentIndex() >= 0) return true;
    return refuse(QStringLiteral("Ha de indicar el tratamiento"), oTratamiento);
}

bool TFrmNacTratLote::TratamientoChar(int key)
{
    // Only key codes 1 to 0xff that are letters of the style's cTeclas are handled; any other key
    // returns false and goes on to the list's own handling.
    if (key <= 0 || key > 0xff || !estilo_.cTeclas.contains(QChar(key), Qt::CaseInsensitive)) return false;
    // The next item beginning with the letter, round the list, as a list's own typing does.
    const int n = oTratamiento->count();
    for (int i = 1; i <= n; ++i) {
        // The search starts after the current item and wraps; with no item chosen (-1) it starts
        // at item 0. An empty list returns false. Example: with 5 items, current 3, it tries 4, 0,
        // 1, 2 and 3.
        const int at = (oTratamiento->currentIndex() + i) % n;
        if (oTratamiento->itemText(at).startsWith(QChar(key), Qt::CaseInsensitive))
            return chooseAndMoveOn(oTratamiento, at);
    }
    return false;
}

bool TFrmNacTratLote::eventFilter(QObject* watched, QEvent* event)
{
    // A key that TratamientoChar takes is consumed; every other event goes to the base filter.
    return TratamientoChar(plainKey(oTratamiento, watched, event)) || kit::TForm::eventFilter(watched, event);
}

TTratamiento TFrmNacTratLote::tratamiento() const
{
    return {kit::dateOf(oFecha), oTratamiento->currentText().trimmed()};
}

void TFrmNacTratLote::AceptarClick()
{
    if (oTratamiento->currentIndex() < 0)
        return void(refuse(QStringLiteral("Ha de indicar el tratamiento"), oTratamiento));
    // A field typed into and never left is checked here, so no run starts on a wrong date.
    if (!FechaExit()) return;
    for (const CampoFecha& f : aFechas_)
        if (!PeriodoExit(f.edit, f.inicio, f.lVacia)) return;
    // TestCampos lets the subclass refuse last; a false result leaves the form open as it was.
    if (!TestCampos()) return;

    // With lCerrar the form is hidden during the run and closed after it; otherwise it stays open
    // for another run.
    if (estilo_.lCerrar) hide();
    Procesar(tratamiento());
    if (estilo_.lCerrar) close();
}

void TFrmNacTratLote::Procesar(const TTratamiento& trat)
{
    NoticeRef aviso;
    ProgressRef progreso;
    if (estilo_.aviso == Aviso::Nota) aviso = AVISO(QStringLiteral("Realizando tratamientos"));
    else if (estilo_.aviso == Aviso::Progreso) progreso = PROCESANDO(this, QString(), QStringLiteral("Realizando tratamientos"));
    // Both are reset on every run, since a screen kept open runs again.
    nTratados = 0;
    lSinGrupo = false;
    xbase::FirstFailure fin;
    fin.run([&] {
        // A screen that stays open runs again on the table its last run closed.
        if (!oDbfTrat->isOpen()) {
            oDbfTrat->open();
            oDbfTrat->setOrder(QStringLiteral("Identific"));
        }
        const QStringList grupo = Grupo();
        for (const QString& animal : grupo) {
            if (progreso) {
                progreso->Avanza();
                // Cancelling stops before the next animal; the animals already treated keep their
                // treatment.
                if (progreso->lCancelar()) break;
            }
            // Only animals for which TRATAOVEJA returns true are counted.
            if (TRATAOVEJA(animal, trat, *oDbfTrat)) ++nTratados;
        }
    });
    // The table's last writes end with its close: a refused one is told here, before the count,
    // and not after it by the window's closing. After a failure, what the closing meets is that
    // failure's end.
    fin.run([&] { oDbfTrat->close(); });
    const QString fallo = common::tableErrorText(fin);
    ARESTORE(aviso);
    if (progreso) progreso->Close();
    // lMachos chooses the wording of the count.
    const QString cuenta = estilo_.lMachos ? QStringLiteral("Tratados ") + NTRIM(nTratados) + QStringLiteral(" machos")
                                           : QStringLiteral("Tratadas ") + NTRIM(nTratados) + QStringLiteral(" ovejas");
    // What was written stays; the user learns that the run stopped short, and how far it went.
    if (!fallo.isEmpty()) {
        QStringList lineas{QStringLiteral("No se ha podido grabar el tratamiento"), fallo};
        if (nTratados > 0) lineas << cuenta + QStringLiteral(" antes del fallo");
        ERROR(lineas);
        return;
    }
    // A Grupo that already reported its own problem set lSinGrupo, so no count follows.
    if (lSinGrupo) return;
    if (estilo_.lMachos) MSGAVISO(nTratados > 0 ? cuenta : QStringLiteral("No se ha tratado ningun macho"));
    else MSGAVISO(nTratados > 0 ? cuenta : QStringLiteral("No se ha tratado ninguna oveja"));
}
