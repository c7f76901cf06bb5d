/*
 * A dialog that edits one lamb record of the lambing browse, or, in twin mode, fills in a new lamb
 * that shares the browse record's lambing. The constructor builds the widgets and opens its own
 * tables, and FormInitialize loads the values through GetDatos. Each field's exit check runs as
 * focus leaves it; some only warn, while others hold focus. Aceptar re-runs the blocking rules
 * through checksPass and then calls grabar, which writes the record and passes the lambing changes
 * on to the siblings. Key filters turn single letters and digits into combo choices or one-digit
 * values.
 */
#include "lambing/FrmNacEditarEdit.h"

#include "common/Codigos.h"
#include "kit/Form.h"
#include "common/DbfLookup.h"
#include "common/EditUtil.h"
#include "common/FechaCtrl.h"
#include "common/FrmSelectOveja.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "common/RegistroVisto.h"
#include "common/Tablas.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "kit/Settings.h"
#include "lambing/FrmNacEditar.h"
#include "lambing/Nacimientos.h"
#include "shell/Aspecto.h"
#include "xbase/error.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// These are indices into the oIgp list: 0 Alta, 1 Salida, 2 Baja no amparada, 3 Descalificado, 4
// No incluido.
constexpr int kSalida = 1;
constexpr int kBajaNoAmparada = 2;
constexpr int kDescalificado = 3;
constexpr int kNoIncluido = 4;

} // namespace

TFrmNacEditarEdit::TFrmNacEditarEdit(TFrmNacEditar* browse) : TFrmNacEditarEdit(browse, false) {}

// The widgets must exist before the tables are opened and the record is read. A twin gets nRecno 0
// and no seen-state, since it edits no existing record. The lambing date and mother are kept as
// they were at opening, so grabar can find the old siblings and NumDefExit can check the year.
TFrmNacEditarEdit::TFrmNacEditarEdit(TFrmNacEditar* browse, bool mellizo)
    : kit::TForm(browse), browse_(browse), mellizo_(mellizo)
{
    CreateForm();
    openTables();
    nRecno = mellizo ? 0 : browse->oDbfParto->recNo();
    if (!mellizo) oVisto = browse->oDbfParto->seen();
    dFechaAnterior = browse->oDbfParto->getDate(QStringLiteral("FechaParto"));
    cMadreAnterior = browse->oDbfParto->getString(QStringLiteral("Madre"));
}

void TFrmNacEditarEdit::openTables()
{
    oDataSource = new kit::TCdxDataSource(this);
    oDbfGenealo = oDataSource->openTable("oDbfGenealo", "genealo.dat", "genealo.ind", true);
    oDbfAuxiliar = oDataSource->openTable("oDbfAuxiliar", "fundacio.dat", "fundacio.ind", true);
    oDbfBajas = oDataSource->openTable("oDbfBajas", "Bajas.dat", "Bajas.ind", true);
    oDbfOtras = oDataSource->openTable("oDbfOtras", "otras.dat", "otras.ind", true);
    oDbfCub = oDataSource->openTable("oDbfCub", "cubricio.dat", "cubricio.ind", true);
    oDbfPartos = oDataSource->openTable("oDbfPartos", "nacimien.dat", "nacimien.ind", false);
    oDbfPartos->lReuseDel = true;
}

void TFrmNacEditarEdit::CreateForm()
{
    setObjectName(mellizo_ ? QStringLiteral("TFrmNacEditarMellizos") : QStringLiteral("TFrmNacEditarEdit"));
    setWindowTitle(mellizo_ ? QStringLiteral("Alta de mellizos") : QStringLiteral("Editar nacimientos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // Upper-case edits are used for identifiers.
    auto edit = [this](const char* name, int width, int length, bool upper = false) {
        QLineEdit* e = newEdit(this, name, width, length);
        if (upper) setUpperCase(e);
        return e;
    };
    // The width is never below the size hint. The event filter lets eventFilter map letter keys to
    // entries.
    auto combo = [this](const char* name, const QStringList& items, int width) {
        auto* c = new shell::TComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        c->resize(std::max(width, c->sizeHint().width()), 21);
        c->installEventFilter(this);
        return c;
    };
    // A sunken label shows a value fixed by the twin's lambing; QLabel takes no focus, so row
    // leaves it out of the tab chain.
    auto fixed = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->resize(110, 21);
        return l;
    };

    QList<QWidget*> order;
    int y = 15;
    // Each row puts its caption at x 15 and its widget at x 160, one step of 26 down (15, 41,
    // 67…). Only focusable widgets join the tab order, in the order the rows are built.
    auto row = [&](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, this);
        l->move(15, y + 3);
        w->move(160, y);
        if (w->focusPolicy() != Qt::NoFocus) order << w;
        y += 26;
        return l;
    };
    oNumProv = edit("oNumProv", 75, 6, true);
    row(QStringLiteral("Número provisional:"), oNumProv);
    oSexo = combo("oSexo", {QStringLiteral("Macho"), QStringLiteral("Hembra")}, 100);
    row(QStringLiteral("Sexo Macho/Hembra:"), oSexo);
    // The twin shows the lambing values as labels, so oFechaParto, oMadre, oPadre and oNCrias stay
    // null and every later use must test them.
    if (mellizo_) {
        row(QStringLiteral("Fecha de parto:"), fixed("oFechaPartoFija"));
        row(QStringLiteral("Número de la madre:"), fixed("oMadreFija"));
        row(QStringLiteral("Número del padre:"), fixed("oPadreFija"));
        row(QStringLiteral("Tipo de parto:"), fixed("oNCriasFija"));
    } else {
        oFechaParto = edit("oFechaParto", 75, 10);
        row(QStringLiteral("Fecha de parto:"), oFechaParto);
        oMadre = edit("oMadre", 110, 10, true);
        row(QStringLiteral("Número de la madre:"), oMadre);
        oPadre = edit("oPadre", 110, 10, true);
        row(QStringLiteral("Número del padre:"), oPadre);
        oNCrias = edit("oNCrias", 20, 1);
        // The filter makes a digit key replace the litter size and move on.
        oNCrias->installEventFilter(this);
        row(QStringLiteral("Tipo de parto:"), oNCrias);
    }
    oComentario = edit("oComentario", 180, 20);
    row(QStringLiteral("Comentario:"), oComentario);
    oFechaBaja = edit("oFechaBaja", 75, 10);
    row(QStringLiteral("Fecha de baja:"), oFechaBaja);
    oMotivos = edit("oMotivos", 180, 20, true);
    row(QStringLiteral("Motivo de baja:"), oMotivos);
    oNumDef = edit("oNumDef", 110, 10, true);
    row(QStringLiteral("Número definitivo:"), oNumDef);
    oCodSana1 = edit("oCodSana1", 30, 2, true);
    row(QStringLiteral("Número saneamiento:"), oCodSana1);
    oCodSana2 = edit("oCodSana2", 50, 4, true);
    // The second and third parts sit beside the first on the same row, outside row, so they are
    // added to the tab order by hand right after oCodSana1.
    oCodSana2->move(oCodSana1->x() + 35, oCodSana1->y());
    oCodSana3 = edit("oCodSana3", 30, 2, true);
    oCodSana3->move(oCodSana2->x() + 55, oCodSana1->y());
    order << oCodSana2 << oCodSana3;
    oIgp = combo("oIgp", {QStringLiteral("Alta"), QStringLiteral("Salida"), QStringLiteral("Baja no amparada"),
                          QStringLiteral("Descalificado"), QStringLiteral("No incluido")},
                 130);
    row(QStringLiteral("Situación I.G.P.:"), oIgp);
    oLblFechaDescl = new QLabel(QStringLiteral("Fecha:"), this);
    oLblFechaDescl->setObjectName(QStringLiteral("oLblFechaDescl"));
    // The date label and field sit to the right of the status combo; IgpExit shows them only for
    // Descalificado.
    oLblFechaDescl->move(oIgp->x() + oIgp->width() + 10, oIgp->y() + 3);
    oFechaDescl = edit("oFechaDescl", 75, 10);
    oFechaDescl->move(oLblFechaDescl->x() + 45, oIgp->y());
    order << oFechaDescl;
    oFechaCarne = edit("oFechaCarne", 75, 10);
    row(QStringLiteral("Fecha 10 Kg:"), oFechaCarne);
    if (mellizo_) {
        row(QStringLiteral("Puntuación madre:"), fixed("oPuntosFija"));
    } else {
        oPuntos = edit("oPuntos", 20, 1);
        oPuntos->installEventFilter(this);
        row(QStringLiteral("Puntuación madre:"), oPuntos);
    }

    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(265, y + 10, 80, 25);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(355, y + 10, 80, 25);
    order << oAceptar << oCancelar;
    // Chains each widget to the next, for example oCodSana3 → oIgp → oFechaDescl → oFechaCarne.
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    // The height follows the final y, so the twin and edit layouts size themselves.
    setFixedSize(470, y + 50);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmNacEditarEdit::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &TFrmNacEditarEdit::reject);
    // Every index change re-syncs the visibility of the disqualification date.
    connect(oIgp, &QComboBox::currentIndexChanged, this, [this] { IgpExit(); });
    // Null date fields (oFechaParto in the twin) are skipped.
    for (QLineEdit* e : {oFechaParto, oFechaBaja, oFechaDescl, oFechaCarne})
        if (e) {
            if (LLEETOOLBAR()) GETFECHA(e);
            else LEEFECHA(e, this);
        }
    // The checks are attached last, once every field they name exists.
    installChecks();
}

void TFrmNacEditarEdit::installChecks()
{
    kit::FieldChecks& c = checks();
    c.skipTowardAlways(oCancelar);
    c.check(oNumProv, [this](QWidget*) { return NumProvExit(); });
    c.check(oSexo, [this](QWidget*) { return SexoExit(); });
    // Fields that are absent in the twin get no check.
    if (oFechaParto) c.check(oFechaParto, [this](QWidget*) { return FechaPartoExit(); });
    if (oMadre) c.check(oMadre, [this](QWidget*) { return MadreExit(); });
    if (oPadre) c.check(oPadre, [this](QWidget*) { return PadreExit(); });
    c.check(oComentario, [this](QWidget*) { return ComentarioExit(); });
    c.check(oFechaBaja, [this](QWidget*) { return FechaBajaExit(); });
    c.check(oMotivos, [this](QWidget*) { return MotivosExit(); });
    // The check is told which widget focus is heading to.
    c.check(oNumDef, [this](QWidget* next) {
        const bool ok = NumDefExit();
        // Without a definitive number there is no health code to type.
        if (ok && kit::blank(oNumDef) && next == oCodSana1) focusField(oIgp);
        return ok;
    });
    c.check(oFechaDescl, [this](QWidget*) { return FechaDesclExit(); });
    c.check(oFechaCarne, [this](QWidget*) { return FechaCarneExit(); });
}

void TFrmNacEditarEdit::FormInitialize()
{
    shell::ASPECTOFORM(this);
    // Only the exact value "1" turns on the six-character warning in NumProvExit.
    lNumProv6Num = LOADCNFPRG(QStringLiteral("NumProv6Num")) == u"1";
    if (oMadre) LEEANIMALHEMBRABOLO(oMadre);
    if (oPadre) LEEANIMALMACHOBOLO(oPadre);
    LEECOMENTARIOPARTO(oComentario, [this](XLeeToolBar&) { ComentarioClick(); });
    LEEMOTIVOBAJAPARTO(oMotivos, [this](XLeeToolBar&) { MotivosClick(); });
    // The pickers are attached before the fields are filled and focus is placed.
    GetDatos();
    focusField(oNumProv);
}

void TFrmNacEditarEdit::GetDatos()
{
    // Checks are paused for this scope, so filling the fields fires no exit checks.
    kit::PauseChecks pause(checks());
    kit::TDbfDataSet& p = *browse_->oDbfParto;
    auto text = [&](const char* f) { return p.getString(QLatin1String(f)).trimmed(); };
    if (mellizo_) {
        // The new lamb starts blank but for the status.
        oSexo->setCurrentIndex(-1);
        oIgp->setCurrentIndex(0);
        IgpExit();
        return;
    }
    oNumProv->setText(text("NumProv"));
    // "M" gives Macho, "H" gives Hembra, and any other value leaves no choice.
    oSexo->setCurrentIndex(text("Sexo") == u"M" ? 0 : text("Sexo") == u"H" ? 1 : -1);
    oFechaParto->setText(kit::dateTextOrEmpty(p.getDate(QStringLiteral("FechaParto"))));
    oMadre->setText(text("Madre"));
    oPadre->setText(text("Padre"));
    // A zero litter shows as "0", unlike Puntos below.
    oNCrias->setText(QString::number(int(p.getNumber(QStringLiteral("NCrias")))));
    oComentario->setText(text("Comentario"));
    oFechaBaja->setText(kit::dateTextOrEmpty(p.getDate(QStringLiteral("FechaBaja"))));
    oMotivos->setText(text("Motivos"));
    oNumDef->setText(text("NumDef"));
    // The stored code is laid out as 2+4+2 characters (positions 0–1, 2–5, 6–7); codSana rebuilds
    // it the same way.
    const QString sana = p.getString(QStringLiteral("CodSana"));
    oCodSana1->setText(sana.mid(0, 2).trimmed());
    oCodSana2->setText(sana.mid(2, 4).trimmed());
    oCodSana3->setText(sana.mid(6, 2).trimmed());
    // The position of the status letter in kLetrasIgp is the combo index. Only a one-letter value
    // is looked up; any other value, or a letter that is not found, leaves no choice.
    const int igp = int(QByteArray(kLetrasIgp).indexOf(text("EstadoIgp").toLatin1()));
    oIgp->setCurrentIndex(text("EstadoIgp").size() == 1 ? igp : -1);
    oFechaDescl->setText(kit::dateTextOrEmpty(p.getDate(QStringLiteral("FechaDescl"))));
    oFechaCarne->setText(kit::dateTextOrEmpty(p.getDate(QStringLiteral("FechaCarne"))));
    const int puntos = int(p.getNumber(QStringLiteral("Puntos")));
    // A zero score shows as an empty field.
    oPuntos->setText(puntos == 0 ? QString() : QString::number(puntos));
    // This is called directly, because the signal does not fire when the index is unchanged.
    IgpExit();
}

xbase::Date TFrmNacEditarEdit::fechaParto() const { return kit::dateOf(oFechaParto); }
QString TFrmNacEditarEdit::madre() const { return oMadre->text().trimmed(); }

// Checks are paused so that moving focus from code does not run the exit check of the field being
// left.
void TFrmNacEditarEdit::focusField(QWidget* field)
{
    kit::PauseChecks pause(checks());
    field->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- field exits

bool TFrmNacEditarEdit::YaEstaNumProv()
{
    // Looks for another record with the same provisional number, the same month, the same
    // two-digit year and the same mother. Any match reports the error and counts as a duplicate.
    // The table position is restored when keep goes out of scope.
    const QString numero = oNumProv->text().trimmed();
    const xbase::Date fecha = fechaParto();
    // Madre is compared padded to 10, as the table stores it.
    const QString key = padTo(madre(), 10);
    kit::TDbfDataSet::SavedPosition keep(*oDbfPartos);
    oDbfPartos->setOrder(QStringLiteral("NumProv"));
    oDbfPartos->setScope(kit::DbfKey(padTo(numero, 6)));
    for (oDbfPartos->goTop(); !oDbfPartos->eof(); oDbfPartos->skip()) {
        // The record being edited never counts as its own duplicate.
        if (oDbfPartos->recNo() == nRecno) continue;
        const xbase::Date otra = oDbfPartos->getDate(QStringLiteral("FechaParto"));
        // Only the two-digit year is compared: 2024 and 1924 both give 24 and match.
        if (otra.month() != fecha.month() || otra.year() % 100 != fecha.year() % 100) continue;
        if (oDbfPartos->getString(QStringLiteral("Madre")) != key) continue;
        ERROR(QStringLiteral("Nacimiento ya anotado en el mismo mes y año"));
        return true;
    }
    return false;
}

bool TFrmNacEditarEdit::NumProvExit()
{
    if (kit::blank(oNumProv)) {
        ERROR(QStringLiteral("Ha de indicar el número provisional"));
        return false;
    }
    // A duplicate blocks leaving the field, but a short number below only warns.
    if (YaEstaNumProv()) return false;
    if (!mellizo_ && lNumProv6Num && oNumProv->text().trimmed().size() < 6)
        ERROR(QStringLiteral("El número provisional no tiene 6 caracteres"));
    return true;
}

bool TFrmNacEditarEdit::FechaPartoExit()
{
    if (!EDITFECHA(oFechaParto)) {
        ERROR(fechaIncorrecta(oFechaParto));
        return false;
    }
    if (kit::blank(oFechaParto)) {
        ERROR(QStringLiteral("Ha de indicar la fecha de nacimiento"));
        return false;
    }
    // The duplicate test is run again because a new date can change the month and year match.
    return !YaEstaNumProv();
}

bool TFrmNacEditarEdit::SexoExit()
{
    if (oSexo->currentIndex() >= 0) return true;
    ERROR(QStringLiteral("Ha de indicar el sexo"));
    return false;
}

bool TFrmNacEditarEdit::MadreExit()
{
    if (kit::blank(oMadre)) {
        ERROR(QStringLiteral("Ha de indicarse la madre"));
        return false;
    }
    // The typed code is completed into the field, and a father is looked up from the coverings for
    // that mother and lambing date.
    const QString code = lambing::completaMadre(registrosDe(this), oMadre);
    const lambing::FatherProposal father = lambing::proposeFather(*oDbfCub, code, fechaParto());
    // Every outcome below only warns; the method always returns true.
    if (father.padre.isEmpty() && father.coveredElsewhen)
        ERROR(QStringLiteral("No tiene padre asignado para la fecha de parto"));
    else if (!father.padre.isEmpty())
        TESTSEXO(code, QStringLiteral("H"), oDbfGenealo, oDbfAuxiliar, oDbfBajas, oDbfOtras);
    // Another lambing too near; the records of the lambing edited are no other lambing.
    kit::TDbfDataSet::SavedPosition keep(*oDbfPartos);
    // Only an edited record is positioned; a twin has nRecno 0.
    if (nRecno) oDbfPartos->goTo(nRecno);
    // This runs only in edit mode, where oNCrias exists.
    PARTOPREV(code, fechaParto(), oNCrias->text().toInt(), *oDbfPartos, false);
    return true;
}

bool TFrmNacEditarEdit::PadreExit()
{
    if (kit::blank(oPadre)) return true;
    // A blank father is allowed; otherwise the male code is expanded in place.
    expandeMacho(oPadre, oDbfGenealo, oDbfAuxiliar, oDbfBajas, oDbfOtras);
    return true;
}

bool TFrmNacEditarEdit::ComentarioExit()
{
    const QString text = oComentario->text().trimmed();
    if (text.isEmpty()) return true;
    // A single digit 1–6 is replaced by the matching preset comment.
    if (text.size() == 1 && text[0] >= u'1' && text[0] <= u'6') oComentario->setText(COMENTARIOS(text.toInt()));
    // The status is the user's to change in its list: a comment never turns a disqualified or
    // excluded lamb into a leaving one (that would drop the disqualification date).
    if (lambing::comentarioPorInicio(oComentario->text()) == lambing::kAmamanta) {
        // A cancelled pick leaves the comment as typed.
        QLineEdit pick;
        if (SELECCIONAHEMBRA(this, &pick, nullptr))
            oComentario->setText(QStringLiteral("AMAMANTA: ") + pick.text().trimmed());
    }
    return true;
}

void TFrmNacEditarEdit::ComentarioClick()
{
    // The foster-ewe picker opens only when the comment is exactly the bare prefix.
    if (oComentario->text().trimmed() == u"AMAMANTA:") {
        // With Shift the foster ewe is a non-registered one.
        QString code;
        if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) {
            TFrmSelectOveja dlg(this);
            if (dlg.Inicializa(this, QStringLiteral("Otras")) && kit::execModal(dlg) == QDialog::Accepted)
                code = dlg.Cargo.toString().trimmed();
        } else {
            QLineEdit pick;
            if (SELECCIONAHEMBRA(this, &pick, nullptr)) code = pick.text().trimmed();
        }
        // With nothing picked, focus goes back to the comment and the prefix is kept.
        if (code.isEmpty()) {
            focusField(oComentario);
            return;
        }
        oComentario->setText(QStringLiteral("AMAMANTA: ") + code);
        focusField(oFechaBaja);
        return;
    }
    // A result of 0 or less means nothing was chosen, and the text is kept.
    const int n = SELECTCOMENTARIO(this);
    focusField(oComentario);
    if (n > 0) oComentario->setText(COMENTARIOS(n));
}

bool TFrmNacEditarEdit::FechaBajaExit()
{
    // Only a malformed date blocks leaving the field.
    if (!EDITFECHA(oFechaBaja)) {
        ERROR(fechaIncorrecta(oFechaBaja));
        return false;
    }
    if (kit::blank(oFechaBaja)) return true;
    const xbase::Date baja = kit::dateOf(oFechaBaja);
    // Both comparisons below only warn; checksPass refuses them on accept.
    if (baja < fechaParto()) ERROR(QStringLiteral("La fecha de baja no puede ser anterior al parto"));
    if (oIgp->currentIndex() == kDescalificado && !kit::blank(oFechaDescl) && baja < kit::dateOf(oFechaDescl))
        ERROR(QStringLiteral("La fecha de baja no puede ser anterior a la descalificación"));
    return true;
}

bool TFrmNacEditarEdit::MotivosExit()
{
    const QString text = oMotivos->text().trimmed();
    // A single digit 1–5 is replaced by the matching preset reason.
    if (text.size() == 1 && text[0] >= u'1' && text[0] <= u'5') oMotivos->setText(MOTIVOBAJA(text.toInt()));
    if (!TXTBAJAOK(oMotivos->text())) {
        ERROR(QStringLiteral("Motivo de baja incorrecto"));
        return false;
    }
    const int igp = oIgp->currentIndex();
    // A non-blank reason sets the status: Salida when it starts with "VENDIDO I.G.P.", otherwise
    // Baja no amparada. Descalificado and No incluido are left untouched, and a blank reason
    // changes nothing.
    if (!kit::blank(oMotivos) && igp != kDescalificado && igp != kNoIncluido)
        oIgp->setCurrentIndex(oMotivos->text().trimmed().startsWith(QStringLiteral("VENDIDO I.G.P.")) ? kSalida
                                                                                                   : kBajaNoAmparada);
    return true;
}

void TFrmNacEditarEdit::MotivosClick()
{
    const int n = SELECTMOTIVOBAJA(this);
    // A result of 0 or less means nothing was chosen, so focus stays and the reason is kept.
    if (n <= 0) {
        focusField(oMotivos);
        return;
    }
    oMotivos->setText(MOTIVOBAJA(n));
    focusField(oNumDef);
}

bool TFrmNacEditarEdit::NumDefExit()
{
    if (kit::blank(oNumDef)) {
        // With no definitive number, any health code parts are cleared.
        for (QLineEdit* e : {oCodSana1, oCodSana2, oCodSana3}) e->clear();
        return true;
    }
    const QString code = EXPSIGLA(oNumDef->text());
    oNumDef->setText(code);
    // Characters 5–6 of the expanded number must be the two-digit year of the lambing as it was at
    // opening. For example, 2007 gives "07" through rightJustified. A mismatch only warns.
    if (code.mid(4, 2) != QString::number(dFechaAnterior.year() % 100).rightJustified(2, u'0'))
        ERROR(QStringLiteral("Distinto año de nacimiento en la identificación del animal"));
    lambing::avisosNumDef(registrosDe(this), code, true);
    // Only the earlier-number test can block.
    return TestNumDefPrevio(code);
}

// The edited record's number is passed along with the table and code.
bool TFrmNacEditarEdit::TestNumDefPrevio(const QString& code) { return TESTNUMDEFPREVIO(*oDbfPartos, code, nRecno); }

void TFrmNacEditarEdit::IgpExit()
{
    // A hidden date keeps its text, but putLambFields stores FechaDescl only for Descalificado.
    const bool descl = oIgp->currentIndex() == kDescalificado;
    oLblFechaDescl->setVisible(descl);
    oFechaDescl->setVisible(descl);
}

bool TFrmNacEditarEdit::FechaDesclExit()
{
    if (!EDITFECHA(oFechaDescl)) {
        ERROR(fechaIncorrecta(oFechaDescl));
        return false;
    }
    // A hidden field takes no focus, so in practice this runs only when the status is
    // Descalificado.
    if (kit::blank(oFechaDescl)) {
        ERROR(QStringLiteral("Ha de indicar la fecha de descalificación"));
        return false;
    }
    if (kit::dateOf(oFechaDescl) < fechaParto()) {
        ERROR(QStringLiteral("Descalificado antes de nacer"));
        return false;
    }
    return true;
}

bool TFrmNacEditarEdit::FechaCarneExit()
{
    if (!EDITFECHA(oFechaCarne)) {
        ERROR(fechaIncorrecta(oFechaCarne));
        return false;
    }
    if (kit::blank(oFechaCarne)) return true;
    const xbase::Date carne = kit::dateOf(oFechaCarne);
    if (carne < fechaParto()) {
        ERROR(QStringLiteral("La fecha para carne no puede ser anterior al parto"));
        return false;
    }
    // The meat date must lie between the birth and any leaving date.
    if (!kit::blank(oFechaBaja) && carne > kit::dateOf(oFechaBaja)) {
        ERROR(QStringLiteral("La fecha para carne no puede ser posterior a la baja"));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- keys

bool TFrmNacEditarEdit::SexoChar(int key)
{
    switch (key) {
    // M or H picks directly and moves on.
    case Qt::Key_M: oSexo->setCurrentIndex(0); break;
    case Qt::Key_H: oSexo->setCurrentIndex(1); break;
    case Qt::Key_Space:
    case Qt::Key_Plus:
    // These keys toggle and stay on the field; with no choice (-1) the toggle picks Macho. Other
    // keys go on to the combo.
    case Qt::Key_Minus: oSexo->setCurrentIndex(oSexo->currentIndex() == 0 ? 1 : 0); return true;
    default: return false;
    }
    focusNextChild();
    return true;
}

bool TFrmNacEditarEdit::IgpChar(int key)
{
    // Escape closes the whole dialog from the status combo.
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Qt's letter key codes are the ASCII capitals, so the key becomes a letter looked up in
    // kLetrasIgp. A letter that is not found, or a non-letter key, goes on to the combo.
    const int i = key >= Qt::Key_A && key <= Qt::Key_Z ? int(QByteArray(kLetrasIgp).indexOf(char('A' + key - Qt::Key_A)))
                                                       : -1;
    if (i < 0) return false;
    oIgp->setCurrentIndex(i);
    focusNextChild();
    return true;
}

bool TFrmNacEditarEdit::NCriasChar(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        oNCrias->setText(QString::number(key - Qt::Key_0));
        focusNextChild();
        return true;
    }
    // Enter and Tab pass; other keys are ignored, the ones that would empty the field too.
    return (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) || key == Qt::Key_Backspace || key == Qt::Key_Delete;
}

bool TFrmNacEditarEdit::PuntosChar(int key)
{
    // As with the litter size a digit replaces the text, but Backspace and Delete pass, so the
    // score can be emptied, which grabar stores as 0.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        oPuntos->setText(QString::number(key - Qt::Key_0));
        focusNextChild();
        return true;
    }
    return key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde;
}

bool TFrmNacEditarEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are handled here; all other events go to the base form.
    if (event->type() != QEvent::KeyPress) return kit::TForm::eventFilter(watched, event);
    const auto* k = static_cast<QKeyEvent*>(event);
    // Ctrl and Alt combinations pass, so button shortcuts such as &Aceptar still work.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (watched == oSexo) return SexoChar(k->key());
    if (watched == oIgp) return IgpChar(k->key());
    // The null tests cover the twin, where these fields do not exist.
    if (oNCrias && watched == oNCrias) return NCriasChar(k->key());
    if (oPuntos && watched == oPuntos) return PuntosChar(k->key());
    return false;
}

// ---------------------------------------------------------------- accepting

bool TFrmNacEditarEdit::checksPass()
{
    // The first failing rule shows its message, moves focus there and stops, so the order below is
    // the order the user is told.
    auto refuse = [this](const QString& text, QWidget* field) {
        ERROR(text);
        focusField(field);
        return false;
    };
    if (kit::blank(oNumProv)) return refuse(QStringLiteral("Ha de indicar el número provisional"), oNumProv);
    if (oSexo->currentIndex() < 0) return refuse(QStringLiteral("Ha de indicar el sexo"), oSexo);
    if (!mellizo_) {
        if (!EDITFECHA(oFechaParto)) return refuse(fechaIncorrecta(oFechaParto), oFechaParto);
        if (kit::blank(oFechaParto)) return refuse(QStringLiteral("Ha de indicar la fecha de nacimiento"), oFechaParto);
    }
    // YaEstaNumProv has already shown its message, so this only moves focus.
    if (YaEstaNumProv()) return focusField(oNumProv), false;
    if (!mellizo_ && kit::blank(oMadre)) return refuse(QStringLiteral("Ha de indicarse la madre"), oMadre);
    if (!mellizo_ && !lambing::litterSizeGiven(oNCrias))
        return refuse(QStringLiteral("Ha de indicar el tipo de parto"), oNCrias);
    // Each date must be well formed before any comparison; blank dates skip the comparisons that
    // follow.
    for (QLineEdit* e : {oFechaBaja, oFechaDescl, oFechaCarne})
        if (!EDITFECHA(e)) return refuse(fechaIncorrecta(e), e);
    const xbase::Date parto = fechaParto();
    const xbase::Date baja = kit::dateOf(oFechaBaja);
    const xbase::Date descl = kit::dateOf(oFechaDescl);
    const xbase::Date carne = kit::dateOf(oFechaCarne);
    const bool descalificado = oIgp->currentIndex() == kDescalificado;
    // Unlike the exit checks, which only warned, these comparisons block the save.
    if (!baja.empty() && baja < parto)
        return refuse(QStringLiteral("La fecha de baja no puede ser anterior al parto"), oFechaBaja);
    if (descalificado && !baja.empty() && !descl.empty() && baja < descl)
        return refuse(QStringLiteral("La fecha de baja no puede ser anterior a la descalificación"), oFechaBaja);
    if (!TXTBAJAOK(oMotivos->text())) return refuse(QStringLiteral("Motivo de baja incorrecto"), oMotivos);
    if (descalificado && descl.empty())
        return refuse(QStringLiteral("Ha de indicar la fecha de descalificación"), oFechaDescl);
    if (descalificado && descl < parto) return refuse(QStringLiteral("Descalificado antes de nacer"), oFechaDescl);
    if (!carne.empty() && carne < parto)
        return refuse(QStringLiteral("La fecha para carne no puede ser anterior al parto"), oFechaCarne);
    if (!carne.empty() && !baja.empty() && carne > baja)
        return refuse(QStringLiteral("La fecha para carne no puede ser posterior a la baja"), oFechaCarne);
    return true;
}

QString TFrmNacEditarEdit::codSana() const
{
    // Each part is padded to its width, so the code keeps the 2+4+2 layout that GetDatos splits.
    return padTo(oCodSana1->text().trimmed(), 2) + padTo(oCodSana2->text().trimmed(), 4) +
           padTo(oCodSana3->text().trimmed(), 2);
}

// The lamb's own fields, common to an edited lamb and a new twin.
void TFrmNacEditarEdit::putLambFields(kit::TDbfDataSet& p)
{
    p.putString(QStringLiteral("NumProv"), oNumProv->text().trimmed().toUpper());
    p.putString(QStringLiteral("Sexo"), oSexo->currentText().left(1));
    p.putString(QStringLiteral("Comentario"), oComentario->text().trimmed());
    p.putDate(QStringLiteral("FechaBaja"), kit::dateOf(oFechaBaja));
    p.putString(QStringLiteral("Motivos"), oMotivos->text().trimmed());
    p.putString(QStringLiteral("NumDef"), oNumDef->text().trimmed());
    // An all-blank code is stored empty rather than as spaces.
    p.putString(QStringLiteral("CodSana"), codSana().trimmed().isEmpty() ? QString() : codSana());
    p.putDate(QStringLiteral("FechaCarne"), kit::dateOf(oFechaCarne));
    // No choice (-1) is clamped to 0 and stored as the Alta letter.
    const int igp = std::clamp(oIgp->currentIndex(), 0, 4);
    p.putString(QStringLiteral("EstadoIgp"), QString(QLatin1Char(kLetrasIgp[igp])));
    // The disqualification date is cleared unless the status is Descalificado.
    p.putDate(QStringLiteral("FechaDescl"), igp == kDescalificado ? kit::dateOf(oFechaDescl) : xbase::Date());
}

bool TFrmNacEditarEdit::grabar()
{
    kit::TDbfDataSet& p = *oDbfPartos;
    // The codes are expanded before the try, from the fields as typed.
    const QString madreNueva = EXPSIGLA(oMadre->text());
    const QString padre = EXPSIGLA(oPadre->text());
    try {
        // Failing to reach or lock the record is reported as the record being in use.
        if (!p.goTo(nRecno) || !p.edit()) {
            ERROR(QStringLiteral("El registro está en uso por otro usuario"));
            return false;
        }
        putLambFields(p);
        p.putDate(QStringLiteral("FechaParto"), kit::dateOf(oFechaParto));
        p.putString(QStringLiteral("Madre"), madreNueva);
        p.putString(QStringLiteral("Padre"), padre);
        const int nCrias = oNCrias->text().trimmed().toInt();
        p.putNumber(QStringLiteral("NCrias"), nCrias);
        // A zero litter overrides what putLambFields wrote, setting status "N" and clearing the
        // disqualification date and the score.
        if (nCrias == 0) {
            p.putString(QStringLiteral("EstadoIgp"), QStringLiteral("N"));
            p.putDate(QStringLiteral("FechaDescl"), xbase::Date());
            p.putNumber(QStringLiteral("Puntos"), 0);
        } else {
            p.putNumber(QStringLiteral("Puntos"), oPuntos->text().trimmed().toInt());
        }
        // A false result here skips the sibling update, and the dialog stays open.
        if (!common::grabaVisto(p, oVisto)) return false;
    } catch (const xbase::Error& e) {
        // Any edit still pending is dropped before the error is reported.
        if (p.state() != kit::TDbfDataSet::State::Browse) p.cancel();
        ERROR(QStringLiteral("No se ha podido grabar el nacimiento: ") + common::tableErrorText(e));
        return false;
    }
    // The siblings follow the lamb, and the litter is counted again from its records.
    try {
        // The old date and mother identify the lambing the record left. An error here is only
        // reported: the lamb is already saved, so the method still returns true.
        SETHERMANOS(p, dFechaAnterior, cMadreAnterior);
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
    }
    return true;
}

void TFrmNacEditarEdit::AceptarClick()
{
    if (!checksPass()) return;
    // The dialog closes only after a successful save.
    if (grabar()) accept();
}
