/*
 * Builds and runs the group covering screens that share one ram and one covering period. The
 * constructor opens the covering table and the read-only registers a subclass asks for, then lays
 * out the ram and period rows; subclasses add their own rows, and finish() lines them up, adds the
 * buttons and wires the exit checks. At Aceptar the common fields are checked again, then the
 * screen's own checks, and each ewe of Grupo() is passed in turn to CUBREOVEJA with the same ram
 * and period. y_ is the layout cursor, so rows appear in the order they are added, and finish()
 * must come after all of them.
 */
#include "mating/FrmCubGrupo.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/EditUtil.h"
#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "mating/Protocolo.h"
#include "shell/Aspecto.h"
#include "shell/MakeFiles.h"
#include "shell/Modos.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using mating::blank;
using mating::dateOf;

namespace {

constexpr int kEtiqueta = 15;
// Each row moves y_ down by this much. A field sits at y_ and its label 3 pixels lower, so the
// label's text lines up with the field's.
constexpr int kFila = 26;

} // namespace

TFrmCubGrupo::TFrmCubGrupo(QWidget* parent, const char* className, const QString& caption, const QString& helpTopic,
                           Tipo tipo, int tablas)
    : kit::TForm(parent), tipo_(tipo)
{
    setObjectName(QLatin1String(className));
    setWindowTitle(caption);
    setProperty("helpTopic", helpTopic);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    oDataSource = new kit::TCdxDataSource(this);
    auto open = [this](const char* member, const char* file, const char* index, bool readOnly) {
        return oDataSource->openTable(QLatin1String(member), QLatin1String(file), QLatin1String(index), readOnly);
    };
    // Only the covering table is opened writable, because the run writes into it; every other
    // register is only read.
    oDbfCub = open("oDbfCub", "cubricio.dat", "cubricio.ind", false);
    oDbfCub->setOrder(QStringLiteral("Padre"));
    oDbfGenealo = open("oDbfGenealo", "genealo.dat", "Genealo.ind", true);
    oDbfAuxiliar = open("oDbfAuxiliar", "fundacio.dat", "Fundacio.ind", true);
    oDbfBajas = open("oDbfBajas", "Bajas.dat", "Bajas.ind", true);
    oDbfOtras = open("oDbfOtras", "otras.dat", "otras.ind", true);
    // The optional tables stay null unless the screen's flags ask for them. For example, kParto |
    // kTrata | kRControl opens the lambing, treatment and control registers and leaves oDbfProduc
    // null.
    if (tablas & kTrata) oDbfTrata = open("oDbfTrata", "tratamie.dat", "tratamie.ind", true);
    if (tablas & kParto) oDbfParto = open("oDbfParto", "nacimien.dat", "nacimien.ind", true);
    // The association's lactations: a farm that never received them has none to exclude.
    if (tablas & kProduc) {
        // Unlike the others, this goes through openTable and its result is checked. A null result
        // leaves oDbfProduc null, and it is later passed on only as a pointer.
        oDbfProduc = openTable(this, QStringLiteral("produc.dat"), QStringLiteral("produc.ind"));
        if (oDbfProduc) oDbfProduc->setObjectName(QStringLiteral("oDbfProduc"));
    }
    if (tablas & kRControl) oDbfRControl = open("oDbfRControl", "rcontrol.dat", "rcontrol.ind", true);

    // The ram takes a date row and is then widened and uppercased; it keeps the 10-character limit
    // set by addDate.
    oPadre = addDate("oPadre", QStringLiteral("Macho para vuelta:"));
    oPadre->resize(110, 21);
    setUpperCase(oPadre);
    oDesde = addDate("oDesde", QStringLiteral("Cubrición desde:"));
    const bool lotes = tipo == Tipo::Lotes;
    oHasta = addDate("oHasta", lotes ? QStringLiteral("Hasta:") : QStringLiteral("Cubrición hasta:"));
    for (QLineEdit* e : {oDesde, oHasta}) {
        mating::dateField(e, this);
    }
    // Lotes screens start with a period from today to SALTAMES(today, 1); other screens start with
    // both fields empty.
    if (lotes) {
        const xbase::Date hoy = kit::today();
        oDesde->setText(kit::dateToText(hoy));
        oHasta->setText(kit::dateToText(SALTAMES(hoy, 1)));
    }
}


// Adds a label and a 10-character field at the cursor, records the pair for finish(), and moves
// down one row. x is only a starting column, because finish() may push every field further right.
QLineEdit* TFrmCubGrupo::addDate(const char* name, const QString& caption, int x)
{
    auto* l = new QLabel(caption, this);
    l->move(kEtiqueta, y_ + 3);
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(x, y_, 75, 21);
    e->setMaxLength(10);
    filas_.emplace_back(l, e);
    y_ += kFila;
    return e;
}

// Follows the same row logic as addDate, but for a list. The list filters its own keys through
// eventFilter, and it is recorded in siNo_ only when its items equal the Si/No list exactly, so
// that S and N can answer it.
QComboBox* TFrmCubGrupo::addList(const char* name, const QString& caption, const QStringList& items, int width)
{
    auto* l = new QLabel(caption, this);
    l->move(kEtiqueta, y_ + 3);
    auto* c = new shell::TComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setGeometry(150, y_, width, 21);
    c->installEventFilter(this);
    filas_.emplace_back(l, c);
    if (items == mating::siNoItems()) siNo_.push_back(c);
    y_ += kFila;
    return c;
}

// Each refusal goes through refuse, so a false result means the user has already been told and the
// field has the focus. The checks run in this order: unparseable, then empty (accepted only with
// allowEmpty), then earlier than a non-empty start. For example, an end of 1 March against a start
// of 5 March is refused. With periodo set, the period tester is run as well.
bool TFrmCubGrupo::DateExit(QLineEdit* edit, QLineEdit* inicio, bool allowEmpty, bool periodo)
{
    if (!EDITFECHA(edit)) return refuse(fechaIncorrecta(edit), edit);
    if (blank(edit)) return allowEmpty || refuse(QStringLiteral("La fecha no puede quedar en blanco"), edit);
    if (inicio && !blank(inicio) && dateOf(edit) < dateOf(inicio))
        return refuse(QStringLiteral("La fecha final no puede ser anterior a la inicial"), edit);
    if (periodo) oDiasCubricion.Test();
    return true;
}

// Either field may be null and is then skipped. These checks pass periodo as false, so only oDesde
// and oHasta ever run the period tester. With recheck set, the fields are queued in aFechas_ so
// that AceptarClick repeats the same checks before the run.
void TFrmCubGrupo::checkDatePair(QLineEdit* desde, QLineEdit* hasta, bool allowEmpty, bool recheck)
{
    for (QLineEdit* e : {desde, hasta}) {
        if (!e) continue;
        mating::dateField(e, this);
    }
    kit::FieldChecks& c = checks();
    if (desde) c.check(desde, [=, this](QWidget*) { return DateExit(desde, nullptr, allowEmpty, false); });
    if (hasta)
        c.check(hasta, [=, this](QWidget*) { return DateExit(hasta, desde, allowEmpty, false); }).skipToward(desde);
    if (!recheck) return;
    if (desde) aFechas_.push_back({desde, nullptr, allowEmpty});
    if (hasta) aFechas_.push_back({hasta, desde, allowEmpty});
}

void TFrmCubGrupo::finish()
{
    // Every field in one column, right of the widest label.
    int columna = 0, derecha = 0;
    // The column is the larger of any field's own x and the widest label's end plus 8. For
    // example, with labels at 15, a 140-pixel label gives 163, while a field already placed at 190
    // pulls every field to 190.
    for (const auto& [rotulo, campo] : filas_) columna = std::max({columna, campo->x(), kEtiqueta + rotulo->sizeHint().width() + 8});
    for (const auto& [rotulo, campo] : filas_) {
        campo->move(columna, campo->y());
        derecha = std::max(derecha, campo->geometry().right());
    }
    y_ += 8;
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(150, y_, 80, 25);
    oAceptar->setDefault(true);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(240, y_, 80, 25);
    // Room for the ram field's lookup buttons on its right.
    setFixedSize(std::max(340, derecha + 50), y_ + 25 + 12);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmCubGrupo::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &QWidget::close);
    // Where nothing but dates follows the ram, Enter in the last one accepts.
    lastDateAccepts(this, oAceptar);

    kit::FieldChecks& c = checks();
    c.skipTowardAlways(oCancelar);
    c.check(oPadre, [this](QWidget* next) { return PadreExit(next); });
    // The period fields pass periodo as true, so leaving either one runs oDiasCubricion.Test().
    c.check(oDesde, [this](QWidget*) { return DateExit(oDesde, nullptr, false, true); }).skipToward(oPadre);
    c.check(oHasta, [this](QWidget*) { return DateExit(oHasta, oDesde, false, true); }).skipToward(oDesde);
}

void TFrmCubGrupo::FormInitialize()
{
    shell::ASPECTOFORM(this);
    // The ram lookup finds the screen's registers by their member names.
    LEEANIMALMACHOBOLO(oPadre);
    shell::ASPECTODATOS(this);
    shell::SETMODOEDIT(this);
    // The period tester is attached to the period fields here, after the fields exist and before
    // DateExit can call Test().
    oDiasCubricion.New(oDesde, oHasta);
    focusField(oPadre);
}

// The field checks are paused during the move, so moving the focus does not run the exit check of
// the field being left.
void TFrmCubGrupo::focusField(QWidget* field)
{
    kit::PauseChecks pause(checks());
    field->setFocus(Qt::OtherFocusReason);
}

// Shows the error, gives the field back its focus and returns false, so a check can simply return
// refuse(...).
bool TFrmCubGrupo::refuse(const QString& text, QWidget* field)
{
    ERROR(text);
    focusField(field);
    return false;
}

// By default an empty ram lets the screen close, whatever field the focus goes to next.
bool TFrmCubGrupo::PadreVacioCierra(QWidget*) { return true; }

bool TFrmCubGrupo::PadreExit(QWidget* next)
{
    if (blank(oPadre)) {
        if (!PadreVacioCierra(next)) return false;
        // Leaving an empty ram is leaving the screen; not from inside the focus change.
        QTimer::singleShot(0, this, [this] { close(); });
        return true;
    }
    // A non-empty ram is expanded against the four registers, and the exit is then accepted.
    expandeMacho(oPadre, oDbfGenealo, oDbfAuxiliar, oDbfBajas, oDbfOtras);
    return true;
}

void TFrmCubGrupo::AceptarClick()
{
    // A ram left empty would write coverings without a father.
    if (blank(oPadre)) {
        refuse(QStringLiteral("Ha indicar el macho para la vuelta de inseminación"), oPadre);
        return;
    }
    // These checks repeat the exit checks, so the run never starts with an unparseable, empty or
    // reversed period. The queued further dates follow, and then the screen's own TestCampos.
    if (!EDITFECHA(oDesde)) return void(refuse(fechaIncorrecta(oDesde), oDesde));
    if (!EDITFECHA(oHasta)) return void(refuse(fechaIncorrecta(oHasta), oHasta));
    if (blank(oDesde)) return void(refuse(QStringLiteral("Ha de indicar la fecha de inicio de la cubrición"), oDesde));
    if (blank(oHasta)) return void(refuse(QStringLiteral("Ha de indicar la fecha de fin de la cubrición"), oHasta));
    if (dateOf(oHasta) < dateOf(oDesde))
        return void(refuse(QStringLiteral("La fecha final no puede ser anterior a la inicial"), oHasta));
    for (const FechaCampo& f : aFechas_)
        if (!DateExit(f.edit, f.inicio, f.allowEmpty, false)) return;
    if (!TestCampos()) return;

    // The ram and period are read once, so every ewe of the run gets the same values.
    aInsemina = {EXPSIGLA(oPadre->text()), dateOf(oDesde), dateOf(oHasta)};
    NoticeRef aviso = AVISO(QStringLiteral("Cubriendo ovejas"));
    // A Lotes screen is hidden during the run; an Individual screen stays visible.
    if (tipo_ == Tipo::Lotes) hide();
    nCubiertas = 0;
    bool fallo = false;
    // Grupo() is called once, and its order is the order in which the ewes are covered. nCubiertas
    // counts each ewe for which CUBREOVEJA returns true.
    for (const QString& oveja : Grupo()) {
        if (CUBREOVEJA(oveja, aInsemina, *oDbfCub, &fallo)) ++nCubiertas;
        // The user was told; the next ewes would only fail the same way, one message each.
        if (fallo) break;
    }
    ARESTORE(aviso);
    // For example, 12 ewes read "Cubiertas 12 ovejas" on a Lotes screen and "12 ovejas cubiertas"
    // on any other.
    const QString cuenta = tipo_ == Tipo::Lotes ? QStringLiteral("Cubiertas ") + NTRIM(nCubiertas) + QStringLiteral(" ovejas")
                                                : NTRIM(nCubiertas) + QStringLiteral(" ovejas cubiertas");
    // After a failure, already told, what was done before it is said as such, never as the run's
    // result; with nothing done there is nothing more to say.
    if (fallo) {
        if (nCubiertas > 0) MSGAVISO(cuenta + QStringLiteral(" antes del fallo"));
    } else if (nCubiertas == 0) {
        ERROR(QStringLiteral("No se ha cubierto ninguna oveja"));
    } else {
        MSGAVISO(cuenta);
    }
    // Every path that reaches the run ends here. A screen shown through showCubGrupo is deleted
    // when it closes.
    close();
}

bool TFrmCubGrupo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        auto* combo = qobject_cast<QComboBox*>(watched);
        // Ctrl and Alt combinations pass through untouched, so shortcuts keep working. S chooses
        // index 0 and N chooses index 1, and the focus then moves to the next field.
        if (combo && std::find(siNo_.begin(), siNo_.end(), combo) != siNo_.end() &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            (k->key() == Qt::Key_S || k->key() == Qt::Key_N)) {
            combo->setCurrentIndex(k->key() == Qt::Key_S ? 0 : 1);
            focusNextChild();
            return true;
        }
    }
    return kit::TForm::eventFilter(watched, event);
}

namespace mating {

// The order matters: index 0 is Si and index 1 is No for eventFilter, and screens read the answer
// by its first letter.
QStringList siNoItems() { return {QStringLiteral("Si"), QStringLiteral("No")}; }

// The checks run in order and stop at the first failure: an open screen of the class, then missing
// association registers, then making the farm's tables.
bool prepareCubGrupo(const char* className)
{
    if (MUESTRAFORM(QLatin1String(className))) return false;
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"),
                                      QStringLiteral("Bajas.dat")}))
        return false;
    // The farm's own tables: a folder that never had them gets them empty.
    return shell::makeMissingTables({"CUB", "OTRAS", "TRAT", "PARTO", "RCONTROL"});
}

void showCubGrupo(kit::TForm* form)
{
    // With this attribute, each close() in AceptarClick and PadreExit also frees the form.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}

} // namespace mating
