/*
 * A dialog edits the covering on which the viewer's data set stands. The viewer and the dialog
 * share that data set, so the cursor the dialog leaves is the one the viewer shows. FormInitialize
 * fills the fields from the record and keeps a SeenRecord of it. Field exits check each value as
 * focus leaves it, and AceptarClick checks every field again before writing through
 * common::grabaVisto. Three more registers are opened to complete the male's code and check the
 * ewe's sex. The dialog ends with result 1 when saved and 2 when cancelled.
 */
#include "mating/FrmCubEdicion.h"
#include "common/RegistroVisto.h"
#include "common/TableMessages.h"

#include "common/Codigos.h"
#include "common/EditUtil.h"
#include "common/FechaCtrl.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Tablas.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "mating/Cubricion.h"
#include "mating/FrmCubEdit.h"
#include "mating/Protocolo.h"
#include "shell/Aspecto.h"
#include "shell/Modos.h"
#include "xbase/error.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using mating::blank;

namespace {

using mating::kNotaEnBlanco;
// Dialog results handed back through CUBEDICION.
constexpr int kGuardado = 1;
constexpr int kCancelado = 2;


} // namespace

// The viewer's data set is taken as it stands, with no copy, so edits and repositioning are seen
// by the viewer.
TFrmCubEdicion::TFrmCubEdicion(TFrmCubEdit* viewer) : kit::TForm(viewer), oDbfCub(viewer->oDbfCub)
{
    CreateForm();
    oDataSource = new kit::TCdxDataSource(this);
    // Each register is opened on a data source owned by the dialog and freed with it.
    auto open = [this](const char* member, const char* file, const char* index) {
        return oDataSource->openTable(QLatin1String(member), QLatin1String(file), QLatin1String(index), true);
    };
    oDbfGenealo = open("oDbfGenealo", "genealo.dat", "Genealo.ind");
    oDbfAuxiliar = open("oDbfAuxiliar", "fundacio.dat", "Fundacio.ind");
    oDbfBajas = open("oDbfBajas", "Bajas.dat", "Bajas.ind");
    oDbfOtras = open("oDbfOtras", "otras.dat", "otras.ind");
}

void TFrmCubEdicion::CreateForm()
{
    setObjectName(QStringLiteral("TFrmCubEdicion"));
    setWindowTitle(QStringLiteral("Edición de cubriciones"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    int y = 15;
    // Labels sit at x 15 and fields at x 75, with rows 26 apart. Afterwards y gives the place of
    // the buttons and the dialog height.
    auto row = [&](const QString& caption, QWidget* w, int width, const char* labelName = nullptr) {
        auto* l = new QLabel(caption, this);
        if (labelName) l->setObjectName(QLatin1String(labelName));
        l->move(15, y + 3);
        w->setGeometry(75, y, width, 21);
        y += 26;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(10);
        return e;
    };
    auto combo = [this](const char* name, const QStringList& items) {
        auto* c = new shell::TComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        // The filter lets eventFilter take the keys typed into each combo box.
        c->installEventFilter(this);
        return c;
    };
    oPadre = edit("oPadre");
    setUpperCase(oPadre);
    oFecha = edit("oFecha");
    oTipo = combo("oTipo", CUBTIPO());
    oMadre = edit("oMadre");
    setUpperCase(oMadre);
    oNota = combo("oNota", mating::notaItems());
    row(QStringLiteral("Macho:"), oPadre, 110);
    row(QStringLiteral("Fecha:"), oFecha, 75);
    row(QStringLiteral("Tipo:"), oTipo, 130);
    row(QStringLiteral("Oveja:"), oMadre, 110);
    row(QStringLiteral("Nota:"), oNota, 130, "oLblNota");

    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(75, y + 10, 80, 25);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(165, y + 10, 80, 25);
    setFixedSize(270, y + 50);
    const QList<QWidget*> order{oPadre, oFecha, oTipo, oMadre, oNota, oAceptar, oCancelar};
    // Chains the tab order through the fields in the order they are listed, ending at Cancelar.
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmCubEdicion::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &TFrmCubEdicion::reject);
    mating::dateField(oFecha, this);

    kit::FieldChecks& c = checks();
    c.skipTowardAlways(oCancelar);
    c.check(oPadre, [this](QWidget*) { return MachoExit(); });
    c.check(oFecha, [this](QWidget*) { return FechaExit(); });
    c.check(oTipo, [this](QWidget*) { return TipoExit(); });
    c.check(oMadre, [this](QWidget*) { return MadreExit(); });
}

void TFrmCubEdicion::FormInitialize()
{
    shell::ASPECTOFORM(this);
    LEEANIMALMACHOBOLO(oPadre);
    LEEANIMALHEMBRABOLO(oMadre);
    shell::SETMODOEDIT(this);
    const bool zolta = shell::USOZOLTA();
    oNota->setVisible(zolta);
    findChild<QLabel*>(QStringLiteral("oLblNota"))->setVisible(zolta);

    // Checks are paused while the fields are filled and focused, so no exit check runs on data
    // that is only being loaded.
    kit::PauseChecks pause(checks());
    kit::TDbfDataSet& cub = *oDbfCub;
    // The snapshot grabaVisto compares against when the changes are saved.
    oVisto = cub.seen();
    oPadre->setText(cub.getString(QStringLiteral("Padre")).trimmed());
    oFecha->setText(kit::dateToText(cub.getDate(QStringLiteral("Fecha"))));
    // Takes the type letter's position in "MCI", so M→0, C→1, I→2 and an unknown letter →-1.
    oTipo->setCurrentIndex(int(QStringLiteral("MCI").indexOf(cub.getString(QStringLiteral("Tipo")).trimmed())));
    // QString::indexOf finds an empty string at 0, so an empty type would show as the first item
    // without this line.
    if (cub.getString(QStringLiteral("Tipo")).trimmed().isEmpty()) oTipo->setCurrentIndex(-1);
    oMadre->setText(cub.getString(QStringLiteral("Madre")).trimmed());
    const int nota = cub.getString(QStringLiteral("Observa")).trimmed().toInt();
    // Observa holds a number from 1 to kNotaEnBlanco+1 that maps to index nota-1, so "3" shows
    // item 2. Anything else shows no item.
    oNota->setCurrentIndex(nota >= 1 && nota <= kNotaEnBlanco + 1 ? nota - 1 : -1);
    oPadre->setFocus(Qt::OtherFocusReason);
}

void TFrmCubEdicion::focusField(QWidget* field)
{
    // Pausing the checks keeps the field that is left from running its exit check while focus is
    // moved back to an error.
    kit::PauseChecks pause(checks());
    field->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- field exits

bool TFrmCubEdicion::MachoExit()
{
    if (blank(oPadre)) {
        ERROR(QStringLiteral("Ha de indicar el código del macho"));
        return false;
    }
    // The code typed is completed through the four registers opened in the constructor.
    expandeMacho(oPadre, oDbfGenealo, oDbfAuxiliar, oDbfBajas, oDbfOtras);
    return true;
}

bool TFrmCubEdicion::FechaExit()
{
    return mating::fechaCubricion(oFecha, QStringLiteral("Ha de indicar la fecha de cubrición"));
}

bool TFrmCubEdicion::TipoExit()
{
    if (oTipo->currentIndex() >= 0) return true;
    ERROR(QStringLiteral("Ha de indicar el tipo de cubrición"));
    return false;
}

bool TFrmCubEdicion::MadreExit()
{
    QString madre;
    if (!mating::madreCubricion(this, oMadre, madre)) return false;
    TESTSEXO(madre, QStringLiteral("H"), oDbfGenealo, oDbfAuxiliar, oDbfBajas, oDbfOtras);
    return true;
}

// ---------------------------------------------------------------- keys

bool TFrmCubEdicion::TipoChar(int key)
{
    const int i = mating::tipoPorTecla(key);
    // An unmapped key returns false, so the combo box handles the key itself.
    if (i < 0) return false;
    oTipo->setCurrentIndex(i);
    focusNextChild();
    return true;
}

bool TFrmCubEdicion::NotaChar(int key)
{
    const int i = mating::notaPorTecla(key, mating::notaItems());
    if (i < 0) return false;
    oNota->setCurrentIndex(i);
    focusNextChild();
    return true;
}

bool TFrmCubEdicion::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || (watched != oTipo && watched != oNota))
        return kit::TForm::eventFilter(watched, event);
    const auto* k = static_cast<QKeyEvent*>(event);
    // Keys with Ctrl or Alt pass through, so shortcuts such as Alt+A still reach the buttons.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    // Esc cancels from inside a combo box, which would otherwise take the key.
    if (k->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return watched == oTipo ? TipoChar(k->key()) : NotaChar(k->key());
}

// ---------------------------------------------------------------- accepting

void TFrmCubEdicion::AceptarClick()
{
    auto refuse = [this](const QString& text, QWidget* field) {
        ERROR(text);
        focusField(field);
    };
    // The same checks as the field exits, repeated because Aceptar can be pressed without leaving
    // a field. The first failure focuses its field.
    if (blank(oPadre)) return refuse(QStringLiteral("Ha de indicar el código del macho"), oPadre);
    if (!EDITFECHA(oFecha)) return refuse(fechaIncorrecta(oFecha), oFecha);
    if (blank(oFecha)) return refuse(QStringLiteral("Ha de indicar la fecha de cubrición"), oFecha);
    if (oTipo->currentIndex() < 0) return refuse(QStringLiteral("Ha de indicar el tipo de cubrición"), oTipo);
    if (blank(oMadre)) return refuse(QStringLiteral("Ha de indicar el código de la oveja"), oMadre);

    // Codes typed and accepted without leaving their field (Alt+A) are completed all the same.
    const QString padre = EXPSIGLA(oPadre->text());
    const QString madre = EXPSIGLA(oMadre->text());
    kit::TDbfDataSet& cub = *oDbfCub;
    try {
        // Goes back to the covering as it was read, because the cursor may have moved. A record
        // that cannot be taken for editing is reported and nothing is written.
        if (!cub.goTo(oVisto.recno) || !cub.edit()) {
            ERROR(QStringLiteral("El registro está en uso por otro usuario"));
            return;
        }
        cub.putString(QStringLiteral("Padre"), padre);
        cub.putDate(QStringLiteral("Fecha"), kit::textToDate(oFecha->text()));
        cub.putString(QStringLiteral("Tipo"), oTipo->currentText().left(1));
        cub.putString(QStringLiteral("Madre"), madre);
        cub.putString(QStringLiteral("Observa"), mating::observa(oNota->currentIndex()));
        // When grabaVisto refuses, the dialog stays open with no result.
        if (!common::grabaVisto(cub, oVisto)) return;
        // A new ewe or date gives the covering another place in the order, and the moves must
        // go on from there; the table's cursor stays where the old key stood until it is
        // sought, so it is sought (past other coverings of the same ewe and day).
        const uint32_t recno = cub.recNo();
        // The seek lands on the first covering of that ewe and date. The loop walks forward to
        // this record, and if it reaches the end it goes straight to the record number.
        cub.seek(kit::DbfKey(mating::coveringKey(madre, kit::textToDate(oFecha->text()))));
        while (!cub.eof() && cub.recNo() != recno) cub.skip();
        if (cub.eof()) cub.goTo(recno);
    } catch (const xbase::Error& e) {
        // An edit left open by the error is cancelled, so the data set returns to browsing.
        if (cub.state() != kit::TDbfDataSet::State::Browse) cub.cancel();
        ERROR(QStringLiteral("No se ha podido grabar la cubrición: ") + common::tableErrorText(e));
        return;
    }
    done(kGuardado);
}

// Cancelar and Esc both end here.
void TFrmCubEdicion::reject() { done(kCancelado); }
