/*
 * The shared lamb screen. The user types a provisional number, the code finds the matching lamb
 * among the births of the chosen period, shows it in read-only labels, and switches to an edit
 * mode where the subclass's fields are enabled. On entering edit, SetEdicion records the record
 * number, the lamb's identity, its leaving and its seen state. At save, mismoCordero compares
 * against these and refuses the write if the lamb changed meanwhile. Subclasses supply admite,
 * preparaEdicion and grabar, and add rows with addEditRow before finish. After a save or cancel,
 * the screen goes blank and back to the number.
 */
#include "lambing/FrmNacCordero.h"
#include "common/TableMessages.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/EditUtil.h"
#include "common/FechaCtrl.h"
#include "common/MsgBox.h"
#include "common/RegistroVisto.h"
#include "common/Tablas.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "lambing/Nacimientos.h"
#include "shell/Aspecto.h"
#include "xbase/error.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
const QString kNumProv = QStringLiteral("NumProv");
// Which lamb a record holds, and its leaving, as text to compare.
QString cordero(const kit::TDbfDataSet& p)
{
    // The number, mother and lambing date, with the date in dtos form, make the identity text that
    // mismoCordero compares.
    return p.getString(kNumProv) + p.getString(QStringLiteral("Madre")) +
           QString::fromStdString(p.getDate(QStringLiteral("FechaParto")).dtos());
}
QString bajaDe(const kit::TDbfDataSet& p)
{
    // The leaving date and reason together, so a change to either one is noticed.
    return QString::fromStdString(p.getDate(QStringLiteral("FechaBaja")).dtos()) + p.getString(QStringLiteral("Motivos"));
}
} // namespace

std::vector<uint32_t> corderosPorNumero(kit::TDbfDataSet& births, const QString& prefix, xbase::Date desde,
                                        xbase::Date hasta)
{
    std::vector<uint32_t> out;
    kit::TDbfDataSet::SavedPosition keep(births);
    births.setOrder(kNumProv);
    births.seek(kit::DbfKey(prefix), true);
    // The loop walks records while NumProv starts with prefix, so prefix 12 also takes 120 and
    // 1234; only lambings from desde to hasta inclusive are kept.
    for (; !births.eof() && births.getString(kNumProv).startsWith(prefix); births.skip()) {
        const xbase::Date parto = births.getDate(QStringLiteral("FechaParto"));
        if (parto >= desde && parto <= hasta) out.push_back(births.recNo());
    }
    return out;
}

bool grabaCordero(kit::TDbfDataSet& births, const kit::SeenRecord& seen,
                  const std::function<void(kit::TDbfDataSet&)>& put, const std::function<bool(kit::TDbfDataSet&)>& sigue)
{
    try {
        // A failed move or lock is reported as the record being in use, and nothing is written.
        if (!births.goTo(seen.recno) || !births.edit()) {
            ERROR(QStringLiteral("El registro está en uso por otro usuario"));
            return false;
        }
        // sigue may be empty; when it is given and returns false, the edit is cancelled before any
        // field is changed.
        if (sigue && !sigue(births)) {
            births.cancel();
            return false;
        }
        put(births);
        if (!common::grabaVisto(births, seen)) return false;
    } catch (const xbase::Error& e) {
        if (births.state() != kit::TDbfDataSet::State::Browse) births.cancel();
        common::sayTableError(e);
        return false;
    }
    // The lambing's data (the mother's score among them) are the same on every lamb of it.
    try {
        // Runs only after a successful save; an error here is reported, but the save still counts
        // as done.
        SETHERMANOS(births, births.getDate(QStringLiteral("FechaParto")), births.getString(QStringLiteral("Madre")));
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
    }
    return true;
}

TFrmNacCordero::TFrmNacCordero(QWidget* parent, const QString& className, const QString& caption)
    : kit::TForm(parent)
{
    setObjectName(className);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The births table is opened before any widget is made, ordered by NumProv.
    DbfPartosOpen();

    oCodigo = new QLineEdit(this);
    oCodigo->setObjectName(QStringLiteral("oCodigo"));
    oCodigo->setMaxLength(6);
    oCodigo->resize(75, 21);
    setUpperCase(oCodigo);
    // Enter takes the number as Aceptar does: moving on to Aceptar unchecked would want a second
    // Enter and report a wrong number only then.
    oCodigo->setProperty("usaEnter", true);
    // Read-only display labels: sunken panels 21 pixels high, 110 wide unless given a width.
    auto fixed = [this](const char* name, int width = 110) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->resize(width, 21);
        return l;
    };
    // Display rows are 26 pixels apart, in the same column as the edit rows that addEditRow adds
    // later.
    auto row = [&](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, this);
        l->move(15, y_ + 3);
        w->move(160, y_);
        y_ += 26;
        return l;
    };
    row(QStringLiteral("Número provisional:"), oCodigo);
    oNumProv = fixed("oNumProv", 75);
    oNumProv->move(oCodigo->pos()); // shown in the number's place while editing
    oSexo = fixed("oSexo");
    row(QStringLiteral("Sexo Macho/Hembra:"), oSexo);
    oFechaParto = fixed("oFechaParto", 75);
    row(QStringLiteral("Fecha de parto:"), oFechaParto);
    oMadre = fixed("oMadre");
    row(QStringLiteral("Número de la madre:"), oMadre);
    oPadre = fixed("oPadre");
    row(QStringLiteral("Número del padre:"), oPadre);
    oNCrias = fixed("oNCrias", 30);
    row(QStringLiteral("Tipo de parto:"), oNCrias);
    oComentario = fixed("oComentario", 180);
    row(QStringLiteral("Comentario:"), oComentario);
    oFechaBaja = fixed("oFechaBaja", 75);
    row(QStringLiteral("Fecha de baja:"), oFechaBaja);
    oMotivos = fixed("oMotivos", 180);
    row(QStringLiteral("Motivo de baja:"), oMotivos);
    oNumDef = fixed("oNumDef");
    row(QStringLiteral("Número definitivo:"), oNumDef);
    oCodSana = fixed("oCodSana");
    row(QStringLiteral("Número saneamiento:"), oCodSana);
    oIgp = fixed("oIgp", 130);
    row(QStringLiteral("Situación I.G.P.:"), oIgp);
    oLblFechaDescl = new QLabel(QStringLiteral("Fecha:"), this);
    // The disqualification date sits to the right of the IGP status on the same row and takes no
    // row of its own.
    oLblFechaDescl->move(oIgp->x() + oIgp->width() + 10, oIgp->y() + 3);
    oFechaDescl = fixed("oFechaDescl", 75);
    oFechaDescl->move(oLblFechaDescl->x() + 45, oIgp->y());
    oFechaCarne = fixed("oFechaCarne", 75);
    row(QStringLiteral("Fecha 10 Kg.:"), oFechaCarne);
    oPuntos = fixed("oPuntos", 30);
    row(QStringLiteral("Puntuación madre:"), oPuntos);
    y_ += 8;

    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    // Both Cancelar buttons share one place: oCancelar closes the form while searching, and
    // oCancelar2 leaves the edit. SetEdicion shows only one of them.
    oCancelar2 = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar2->setObjectName(QStringLiteral("oCancelar2"));
    oAceptar->setDefault(true);
    checks().skipTowardAlways(oCancelar);
    checks().skipTowardAlways(oCancelar2);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmNacCordero::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &TFrmNacCordero::close);
    connect(oCancelar2, &QPushButton::clicked, this, &TFrmNacCordero::Cancelar2Click);
}

void TFrmNacCordero::DbfPartosOpen()
{
    oDataSource = new kit::TCdxDataSource(this);
    oDbfPartos = oDataSource->openTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"),
                                        QStringLiteral("nacimien.ind"), false);
    oDbfPartos->setOrder(kNumProv);
}

QLabel* TFrmNacCordero::addEditRow(const QString& caption, QWidget* field)
{
    auto* l = new QLabel(caption, this);
    l->move(15, y_ + 3);
    field->move(160, y_);
    y_ += 26;
    // Only rows added here are enabled and disabled with the edit mode, and only they enter the
    // tab order that finish sets.
    editFields.push_back(field);
    return l;
}

QLineEdit* TFrmNacCordero::addEditLine(const char* name, const QString& caption, int width, int length, bool date)
{
    QLineEdit* e = newEdit(this, name, width, length);
    addEditRow(caption, e);
    if (date) {
        if (LLEETOOLBAR()) GETFECHA(e, oAceptar);
        else LEEFECHA(e, this);
    }
    return e;
}

QLineEdit* TFrmNacCordero::addPuntosRow()
{
    puntos_ = addEditLine("oPuntosEdit", QStringLiteral("Puntuación madre:"), 25, 1);
    // Key presses on the score reach teclaPuntos through eventFilter.
    puntos_->installEventFilter(this);
    return puntos_;
}

bool TFrmNacCordero::eventFilter(QObject* watched, QEvent* event)
{
    // puntos_ stays null until addPuntosRow, so a form without a score passes every event on.
    if (puntos_ && watched == puntos_ && event->type() == QEvent::KeyPress)
        return teclaPuntos(puntos_, static_cast<QKeyEvent*>(event)->key());
    return kit::TForm::eventFilter(watched, event);
}

void TFrmNacCordero::finish()
{
    oAceptar->setGeometry(175, y_ + 10, 80, 25);
    oCancelar->setGeometry(265, y_ + 10, 80, 25);
    oCancelar2->setGeometry(265, y_ + 10, 80, 25);
    // Tab order: the number, then the edit fields in the order added, then the buttons.
    QList<QWidget*> order{oCodigo};
    for (QWidget* w : editFields) order << w;
    order << oAceptar << oCancelar << oCancelar2;
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    setFixedSize(420, y_ + 50);
}

void TFrmNacCordero::FormInitialize()
{
    shell::ASPECTOFORM(this);
    // The screen opens blank and in search mode.
    GoBlank();
    SetEdicion(false);
}

void TFrmNacCordero::Inicializa(xbase::Date desde, xbase::Date hasta)
{
    // Sets the period for the search; the MNU functions call this before show.
    dIni = desde;
    dFin = hasta;
}

void TFrmNacCordero::focusField(QWidget* field)
{
    kit::PauseChecks pause(checks());
    field->setFocus(Qt::OtherFocusReason);
}

bool TFrmNacCordero::teclaPuntos(QLineEdit* puntos, int key)
{
    // A digit replaces the score and moves the focus on; for example, key 7 sets 7. Other
    // printable keys are swallowed, and the rest (arrows, Tab, Backspace) pass through.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        puntos->setText(QString::number(key - Qt::Key_0));
        focusNextChild();
        return true;
    }
    return key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde;
}

QString TFrmNacCordero::fallaFechaBaja(QLineEdit* baja) const
{
    // The checks run in order: format, presence, not before the lambing, and, for a lamb in status
    // D, not before its disqualification date. An empty result means the date is accepted.
    if (!EDITFECHA(baja)) return fechaIncorrecta(baja);
    const xbase::Date d = kit::textToDate(baja->text());
    if (d.empty()) return QStringLiteral("No se ha indicado la fecha de baja");
    if (d < fechaPartoLamb()) return QStringLiteral("La fecha de baja no puede ser anterior al parto");
    if (oDbfPartos->getString(QStringLiteral("EstadoIgp")).trimmed() == u"D" &&
        d < oDbfPartos->getDate(QStringLiteral("FechaDescl")))
        return QStringLiteral("La fecha de baja no puede ser anterior a la descalificación");
    return QString();
}

// A record number of 0, or eof, means no lamb is shown.
bool TFrmNacCordero::onRecord() const { return oDbfPartos->recNo() > 0 && !oDbfPartos->eof(); }

xbase::Date TFrmNacCordero::fechaPartoLamb() const { return oDbfPartos->getDate(QStringLiteral("FechaParto")); }

void TFrmNacCordero::ShowDatos()
{
    lambing::showLamb({oNumProv, oSexo, oFechaParto, oMadre, oPadre, oNCrias, oComentario, oFechaBaja, oMotivos, oNumDef,
                       oCodSana, oIgp, oLblFechaDescl, oFechaDescl, oFechaCarne, oPuntos},
                      *oDbfPartos, onRecord());
    // The lamb's health code in its display form, as the ear tag reads.
    if (onRecord()) oCodSana->setText(SAYCROTAL(oDbfPartos->getString(QStringLiteral("CodSana"))));
}

void TFrmNacCordero::GoBlank()
{
    // Past the last record: every data label shows empty.
    oDbfPartos->goBottom();
    // On an empty table, goBottom already leaves eof, so no skip is needed.
    if (!oDbfPartos->eof()) oDbfPartos->skip();
    ShowDatos();
}

void TFrmNacCordero::SetEdicion(bool on)
{
    lEdicion = on;
    // The snapshot is taken only when entering edit on a record; mismoCordero compares against it
    // at save.
    if (on && onRecord()) {
        nRecnoEdicion_ = oDbfPartos->recNo();
        cCorderoEdicion_ = cordero(*oDbfPartos);
        cBajaEdicion_ = bajaDe(*oDbfPartos);
        vistoEdicion_ = oDbfPartos->seen();
    }
    oCodigo->setVisible(!on);
    oNumProv->setVisible(on);
    oCancelar->setVisible(!on);
    oCancelar2->setVisible(on);
    // Back to the number before the edit fields are disabled: a disabled field that held the
    // focus would pass it along the fields, each one's check run on the blank display.
    if (!on) {
        oCodigo->clear();
        focusField(oCodigo);
    }
    // The edit fields are enabled or disabled last, after the focus is off them.
    for (QWidget* w : editFields) w->setEnabled(on);
}

bool TFrmNacCordero::CodigoExit()
{
    const QString numero = oCodigo->text().trimmed();
    // An empty number on Enter or Aceptar closes the screen.
    if (numero.isEmpty()) {
        // Closing from inside the button's click would pull the form from under it.
        QTimer::singleShot(0, this, &TFrmNacCordero::close);
        return false;
    }
    auto stay = [this] {
        focusField(oCodigo);
        oCodigo->selectAll();
        return false;
    };
    {
        kit::TDbfDataSet::SavedPosition keep(*oDbfPartos);
        oDbfPartos->setOrder(kNumProv);
        // This first test finds any lamb whose number starts with the typed text, on any date, so
        // the two error messages tell an unknown number apart from one outside the period.
        if (!oDbfPartos->seek(kit::DbfKey(numero), true) || !oDbfPartos->getString(kNumProv).startsWith(numero)) {
            ERROR(QStringLiteral("Cordero no dado de alta en esta paridera"));
            return stay();
        }
    }
    const std::vector<uint32_t> found = corderosPorNumero(*oDbfPartos, numero, dIni, dFin);
    if (found.empty()) {
        ERROR(QStringLiteral("Cordero no dado de alta en las fechas indicadas de paridera"));
        GoBlank();
        return stay();
    }
    uint32_t recno = found.front();
    // Several lambs match in the period, so a list shows the date, sex, mother, father, litter
    // size and any subclass columns. chosen counts from 1, and 0 or less means cancelled; chosen 2
    // gives found[1].
    if (found.size() > 1) {
        std::vector<QStringList> rows;
        for (uint32_t r : found) {
            oDbfPartos->goTo(r);
            auto text = [&](const char* f) { return oDbfPartos->getString(QLatin1String(f)).trimmed(); };
            rows.push_back(QStringList{kit::dateTextOrEmpty(fechaPartoLamb()), text("Sexo"), text("Madre"), text("Padre"),
                                       QString::number(int(oDbfPartos->getNumber(QStringLiteral("NCrias"))))} +
                           extraCells());
        }
        const int chosen = ELIGECORDEROPORNUMERO(
            this, QStringLiteral("Seleccione cordero"), rows,
            QStringList{QStringLiteral("Fecha"), QStringLiteral("Sexo"), QStringLiteral("Madre"),
                        QStringLiteral("Padre"), QStringLiteral("Crías")} + extraHeaders());
        if (chosen <= 0) {
            GoBlank();
            return stay();
        }
        recno = found[size_t(chosen - 1)];
    }
    // The chosen lamb is shown before admite, which reads the current record, so a refusal appears
    // with the lamb in view.
    oDbfPartos->goTo(recno);
    ShowDatos();
    if (!admite()) {
        GoBlank();
        return stay();
    }
    // SetEdicion comes first, so the fields are enabled and the snapshot taken before the subclass
    // fills and focuses them.
    SetEdicion(true);
    preparaEdicion();
    return true;
}

void TFrmNacCordero::Cancelar2Click()
{
    GoBlank();
    SetEdicion(false);
}

bool TFrmNacCordero::mismoCordero(kit::TDbfDataSet& births, bool baja)
{
    // A deleted record, a different record number, or a changed number, mother or lambing date all
    // count as another lamb.
    if (births.isDeleted() || births.recNo() != nRecnoEdicion_ || cordero(births) != cCorderoEdicion_) {
        ERROR(QStringLiteral("Cordero no dado de alta en esta paridera"));
        lCambiado_ = true;
        return false;
    }
    // With baja true, a leaving recorded since the search also refuses the write.
    if (baja && bajaDe(births) != cBajaEdicion_) {
        ERROR(QStringLiteral("El cordero indicado ya figura de baja"));
        lCambiado_ = true;
        return false;
    }
    return true;
}

void TFrmNacCordero::AceptarClick()
{
    // In search mode, Aceptar runs the number search, as Enter does in oCodigo.
    if (!lEdicion) {
        CodigoExit();
        return;
    }
    // The record number is taken before grabar, and after a save the table is put back on it
    // before the screen goes blank.
    const uint32_t recno = oDbfPartos->recNo();
    lCambiado_ = false;
    if (!grabar()) {
        // The lamb changed under the screen: nothing was written, the search starts again.
        if (lCambiado_) Cancelar2Click();
        return;
    }
    oDbfPartos->goTo(recno);
    GoBlank();
    SetEdicion(false);
}
