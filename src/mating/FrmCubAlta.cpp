#include "mating/FrmCubAlta.h"
#include "mating/Protocolo.h"


#include "common/Codigos.h"
#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Tablas.h"
#include "kit/ArrayBrowse.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "shell/Aspecto.h"
#include "shell/MakeFiles.h"
#include "shell/Modos.h"
#include "common/EditUtil.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

using mating::blank;
using mating::dateOf;

namespace {

// A ewe covered this many days before the start of a period is warned about.
constexpr int kDiasEntreCubriciones = 12;
using mating::kNotaEnBlanco;


// A field with its lookup buttons (a date's calendar, an animal's tool bar).
void showField(QWidget* field, bool on)
{
    field->setVisible(on);
    for (QWidget* b : kit::lookupButtons(field)) {
        QWidget* holder = qobject_cast<QToolBar*>(b->parentWidget()) ? b->parentWidget() : b;
        holder->setVisible(on);
    }
}

} // namespace

TFrmCubAlta::TFrmCubAlta(QWidget* parent) : kit::TForm(parent)
{
    CreateForm();
    oDataSource = new kit::TCdxDataSource(this);
    auto open = [this](const char* member, const char* file, const char* index, bool readOnly) {
        return oDataSource->openTable(QLatin1String(member), QLatin1String(file), QLatin1String(index), readOnly);
    };
    oDbfCub = open("oDbfCub", "cubricio.dat", "cubricio.ind", false);
    oDbfCub->setOrder(QStringLiteral("Madre"));
    oDbfGenealo = open("oDbfGenealo", "genealo.dat", "Genealo.ind", true);
    oDbfAuxiliar = open("oDbfAuxiliar", "fundacio.dat", "Fundacio.ind", true);
    oDbfBajas = open("oDbfBajas", "Bajas.dat", "Bajas.ind", true);
    oDbfOtras = open("oDbfOtras", "otras.dat", "otras.ind", true);
}

void TFrmCubAlta::CreateForm()
{
    setObjectName(QStringLiteral("TFrmCubAlta"));
    setWindowTitle(QStringLiteral("Alta de cubriciones"));
    setProperty("helpTopic", QStringLiteral("Cubriciones, cubrición"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto edit = [this](const char* name, int width, int length) { return newEdit(this, name, width, length); };
    auto combo = [this](const char* name, const QStringList& items, int width) {
        auto* c = new shell::TComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        c->setCurrentIndex(-1);
        c->resize(width, 21);
        c->installEventFilter(this);
        return c;
    };
    auto label = [this](const QString& text, int x, int y) {
        auto* l = new QLabel(text, this);
        l->move(x, y + 3);
        return l;
    };
    auto copy = [this](const char* name, QWidget* over) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setProperty("dataField", true);
        l->setGeometry(over->geometry());
        return l;
    };

    oPadre = edit("oPadre", 110, 10);
    setUpperCase(oPadre);
    oFecha = edit("oFecha", 75, 10);
    oHasta = edit("oHasta", 75, 10);
    oTipo = combo("oTipo", CUBTIPO(), 130);
    oMadre = edit("oMadre", 110, 10);
    setUpperCase(oMadre);
    oNota = combo("oNota", mating::notaItems(), 130);

    label(QStringLiteral("Macho:"), 15, 15);
    oPadre->move(75, 15);
    label(QStringLiteral("Desde:"), 15, 41);
    oFecha->move(75, 41);
    label(QStringLiteral("Hasta:"), 200, 41);
    oHasta->move(250, 41);
    label(QStringLiteral("Tipo:"), 15, 67);
    oTipo->move(75, 67);
    auto* lblMadre = label(QStringLiteral("Oveja:"), 15, 99);
    lblMadre->setObjectName(QStringLiteral("oLblMadre"));
    oMadre->move(75, 99);
    auto* lblNota = label(QStringLiteral("Nota:"), 225, 99);
    lblNota->setObjectName(QStringLiteral("oLblNota"));
    oNota->move(265, 99);

    oPadreCopia = copy("oPadreCopia", oPadre);
    oFechaCopia = copy("oFechaCopia", oFecha);
    oHastaCopia = copy("oHastaCopia", oHasta);
    oTipoCopia = copy("oTipoCopia", oTipo);

    oBrowse = new kit::TArrayBrowse(this);
    oBrowse->setObjectName(QStringLiteral("oBrowse"));
    oBrowse->setColumns({{QStringLiteral("Macho"), 100},
                         {QStringLiteral("Desde"), 70},
                         {QStringLiteral("Hasta"), 70},
                         {QStringLiteral("Tipo"), 40, Qt::AlignCenter},
                         {QStringLiteral("Oveja"), 100},
                         {QString(), 70}});
    oBrowse->setFocusPolicy(Qt::NoFocus);
    oBrowse->setGeometry(15, 135, 490, 150);

    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(335, 295, 80, 25);
    oAceptar->setProperty("Cargo", 1);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(425, 295, 80, 25);
    setFixedSize(520, 330);

    const QList<QWidget*> order{oPadre, oFecha, oHasta, oTipo, oMadre, oNota, oAceptar, oCancelar};
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmCubAlta::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &TFrmCubAlta::CancelarClick);

    for (QLineEdit* e : {oFecha, oHasta}) {
        e->setText(kit::dateToText(kit::today()));
        mating::dateField(e, this);
    }

    kit::FieldChecks& c = checks();
    c.check(oPadre, [this](QWidget* next) { return PadreExit(next); }).skipToward(oCancelar);
    c.check(oFecha, [this](QWidget*) { return FechaExit(); }).skipToward({oCancelar, oPadre});
    c.check(oHasta, [this](QWidget*) { return HastaExit(); }).skipToward({oCancelar, oFecha});
    c.check(oTipo, [this](QWidget* next) { return TipoExit(next); }).skipToward(oCancelar);
    c.check(oMadre, [this](QWidget*) { return MadreExit(); }).skipToward(oCancelar);
}

void TFrmCubAlta::FormInitialize()
{
    shell::ASPECTOFORM(this);
    // The lookups find the screen's registers by their member names, so they come after them.
    LEEANIMALMACHOBOLO(oPadre);
    LEEANIMALHEMBRABOLO(oMadre);
    shell::ASPECTODATOS(this);
    shell::SETMODOEDIT(this);
    oDiasCubricion.New(oFecha, oHasta);
    oNota->setCurrentIndex(-1);
    // Back to the ram step asks nothing of the ewe being left.
    kit::PauseChecks pause(checks());
    cMadreAvisada.clear();
    SetAltaMacho(true);
    focusField(oPadre);
}

int TFrmCubAlta::paso() const { return oAceptar->property("Cargo").toInt(); }

void TFrmCubAlta::SetAltaMacho(bool macho)
{
    oAceptar->setProperty("Cargo", macho ? 1 : 2);
    for (QWidget* w : {static_cast<QWidget*>(oPadre), static_cast<QWidget*>(oFecha), static_cast<QWidget*>(oHasta),
                       static_cast<QWidget*>(oTipo)})
        showField(w, macho);
    oPadreCopia->setText(oPadre->text().trimmed());
    oFechaCopia->setText(oFecha->text());
    oHastaCopia->setText(oHasta->text());
    oTipoCopia->setText(oTipo->currentText());
    for (QLabel* l : {oPadreCopia, oFechaCopia, oHastaCopia, oTipoCopia}) l->setVisible(!macho);
    showField(oMadre, !macho);
    findChild<QLabel*>(QStringLiteral("oLblMadre"))->setVisible(!macho);
    const bool nota = !macho && shell::USOZOLTA();
    oNota->setVisible(nota);
    findChild<QLabel*>(QStringLiteral("oLblNota"))->setVisible(nota);
}

void TFrmCubAlta::focusField(QWidget* field)
{
    kit::PauseChecks pause(checks());
    field->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- the ram step

bool TFrmCubAlta::PadreExit(QWidget* next)
{
    if (blank(oPadre)) {
        if (next == oTipo) {
            ERROR(QStringLiteral("Ha de indicar el código del macho"));
            return false;
        }
        // Leaving an empty ram is leaving the screen; not from inside the focus change.
        QTimer::singleShot(0, this, [this] { close(); });
        return true;
    }
    expandeMacho(oPadre, oDbfGenealo, oDbfAuxiliar, oDbfBajas, oDbfOtras);
    return true;
}

bool TFrmCubAlta::FechaExit()
{
    if (!mating::fechaCubricion(oFecha, QStringLiteral("Ha de indicar la fecha de inicio de la cubrición"))) return false;
    oDiasCubricion.Test();
    return true;
}

bool TFrmCubAlta::HastaExit()
{
    if (!mating::fechaCubricion(oHasta, QStringLiteral("Ha de indicar la fecha final de la cubrición"))) return false;
    const xbase::Date desde = dateOf(oFecha);
    if (!desde.empty() && dateOf(oHasta) < desde) {
        ERROR(QStringLiteral("La fecha final no puede ser anterior a la inicial"));
        return false;
    }
    oDiasCubricion.Test();
    return true;
}

bool TFrmCubAlta::TipoExit(QWidget* next)
{
    if (oTipo->currentIndex() < 0) {
        ERROR(QStringLiteral("Ha de indicar el tipo de cubrición"));
        return false;
    }
    if (next != oAceptar) return true;
    // Reaching Aceptar confirms the ram step at once; the click that may have brought the
    // focus must not confirm it a second time, so the move is taken back (the type list is
    // hidden by then when the step passed) and the focus goes where the confirmation left it.
    AceptarClick();
    QPointer<QWidget> target = QApplication::focusWidget();
    QTimer::singleShot(0, this, [this, target] {
        if (target && target->isVisible()) focusField(target);
    });
    return false;
}

// ---------------------------------------------------------------- the ewe step

bool TFrmCubAlta::MadreExit()
{
    cMadreOk.clear();
    QString madre;
    if (!mating::madreCubricion(this, oMadre, madre)) return false;
    if (oDbfCub->seek(kit::DbfKey(mating::coveringKey(madre, dateOf(oFecha))))) {
        ERROR(QStringLiteral("Oveja ya cubierta en la fecha indicada"));
        return false;
    }
    // A ewe covered days ago may be one the user means to cover again: only a warning, and
    // then her sex is not looked at. A warning keeps the user in the field with the code
    // selected to correct it; the same code confirmed again is taken as it is.
    if (madre != cMadreAvisada) {
        const bool avisada =
            TestIntervalo(madre) || TESTSEXO(madre, QStringLiteral("H"), oDbfGenealo, oDbfAuxiliar, oDbfBajas, oDbfOtras);
        if (avisada) {
            cMadreAvisada = madre;
            oMadre->selectAll();
            return false;
        }
    }
    cMadreOk = madre;
    return true;
}

bool TFrmCubAlta::TestIntervalo(const QString& madre)
{
    const xbase::Date desde = dateOf(oFecha);
    // Her coverings come in date order: the first from 12 days back on tells.
    oDbfCub->seek(kit::DbfKey(mating::coveringKey(madre, desde.addDays(-kDiasEntreCubriciones))), true);
    if (oDbfCub->eof() || oDbfCub->getString(QStringLiteral("Madre")).trimmed() != madre ||
        oDbfCub->getDate(QStringLiteral("Fecha")) >= desde)
        return false;
    ERROR(QStringLiteral("No han pasado 12 días entre cubriciones"));
    return true;
}

bool TFrmCubAlta::GrabaDatos()
{
    const QString padre = oPadre->text().trimmed();
    const xbase::Date desde = dateOf(oFecha);
    const xbase::Date hasta = dateOf(oHasta);
    const QString tipo = oTipo->currentText().left(1);
    const QString nota = shell::USOZOLTA() ? mating::observa(oNota->currentIndex()) : QStringLiteral("0");
    std::vector<uint32_t> escritos;
    for (xbase::Date d : mating::coveringDates(tipo.at(0), desde, hasta)) {
        if (!mating::appendCovering(*oDbfCub, padre, cMadreOk, d, tipo, nota)) {
            // Half her period would stop her being given again ("ya cubierta"): what she got
            // is taken back, and the ewe stays in her field to be accepted once more.
            for (uint32_t r : escritos) {
                oDbfCub->goTo(r);
                oDbfCub->deleteRecord();
            }
            return false;
        }
        escritos.push_back(oDbfCub->recNo());
    }
    aFilas.push_back({padre, DTOC2(desde), DTOC2(hasta), tipo, cMadreOk, CUBNOTA(nota)});
    oBrowse->setRows(aFilas);
    oBrowse->setCurrentRow(int(aFilas.size()) - 1);
    return true;
}

void TFrmCubAlta::AceptarClick()
{
    auto refuse = [this](const QString& text, QWidget* field) {
        ERROR(text);
        focusField(field);
    };
    if (paso() == 1) {
        if (blank(oPadre)) return refuse(QStringLiteral("Ha de indicar el código del macho"), oPadre);
        if (!EDITFECHA(oFecha)) return refuse(fechaIncorrecta(oFecha), oFecha);
        if (!EDITFECHA(oHasta)) return refuse(fechaIncorrecta(oHasta), oHasta);
        if (blank(oFecha)) return refuse(QStringLiteral("Ha de indicar la fecha de inicio de la cubrición"), oFecha);
        if (blank(oHasta)) return refuse(QStringLiteral("Ha de indicar la fecha final de la cubrición"), oHasta);
        if (dateOf(oHasta) < dateOf(oFecha))
            return refuse(QStringLiteral("La fecha final no puede ser anterior a la inicial"), oHasta);
        if (oTipo->currentIndex() < 0) return refuse(QStringLiteral("Ha de indicar el tipo de cubrición"), oTipo);
        if (oNota->currentIndex() >= kNotaEnBlanco) oNota->setCurrentIndex(-1);
        // A ram accepted without leaving its field (Alt+A) is completed all the same.
        oPadre->setText(EXPSIGLA(oPadre->text()));
        SetAltaMacho(false);
        cMadreOk.clear();
        focusField(oMadre);
        return;
    }
    // Aceptar pressed from the ewe field without leaving it (Enter, a lookup) checks her here.
    if (cMadreOk.isEmpty() || oMadre->text().trimmed() != cMadreOk) {
        if (!MadreExit()) return focusField(oMadre);
    }
    if (!GrabaDatos()) return focusField(oMadre);
    cMadreAvisada.clear();
    {
        kit::PauseChecks pause(checks());
        oNota->setCurrentIndex(-1);
        oMadre->clear();
    }
    cMadreOk.clear();
    focusField(oMadre);
}

void TFrmCubAlta::CancelarClick()
{
    if (paso() == 1) {
        close();
        return;
    }
    // Back to the ram step asks nothing of the ewe being left.
    kit::PauseChecks pause(checks());
    cMadreAvisada.clear();
    SetAltaMacho(true);
    focusField(oPadre);
}

// ---------------------------------------------------------------- keys

bool TFrmCubAlta::TipoChar(int key) { return mating::teclaTipo(this, oTipo, key); }

bool TFrmCubAlta::NotaChar(int key)
{
    return chooseAndMoveOn(oNota, mating::notaPorTecla(key, mating::notaItems()));
}

bool TFrmCubAlta::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return kit::TForm::eventFilter(watched, event);
    const auto* k = static_cast<QKeyEvent*>(event);
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (watched == oTipo) return TipoChar(k->key());
    if (watched == oNota) return NotaChar(k->key());
    return false;
}

void TFrmCubAlta::keyPressEvent(QKeyEvent* e)
{
    // Esc is Cancelar: in the ewe step it goes back to the ram step.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        CancelarClick();
        return;
    }
    kit::TForm::keyPressEvent(e);
}

void MNUCUBCUBRICION(QWidget* parent)
{
    if (MUESTRAFORM(QStringLiteral("TFrmCubAlta"))) return;
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"),
                                      QStringLiteral("Bajas.dat")}))
        return;
    // The farm's own tables: a folder that never had them gets them empty.
    if (!shell::makeMissingTables({"CUB", "OTRAS"})) return;
    auto* form = new TFrmCubAlta(parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
