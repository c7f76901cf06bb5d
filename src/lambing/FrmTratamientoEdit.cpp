/*
 * Edits one treatment record of the browse's table, or adds treatments to it one animal after
 * another. The constructor builds the fields and opens a separate cursor on the treatments file,
 * used only to look for duplicates, plus copies of the browse's registers for the animal lookups.
 * FormInitialize fills the fields from the browse's current record when editing, or clears them
 * when adding. The field exits warn or refuse as the focus moves, and BtnAceptarClick checks
 * everything again before writing. When adding, dFechaDef and nTratDef carry the last saved date
 * and treatment to the next animal, and an empty animal code closes the window.
 */
#include "lambing/FrmTratamientoEdit.h"

#include "common/Codigos.h"
#include "kit/Form.h"
#include "common/DbfLookup.h"
#include "common/EditUtil.h"
#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/RegistroVisto.h"
#include "common/Tablas.h"
#include "kit/AppData.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "shell/Aspecto.h"
#include "shell/TablasTxt.h"
#include "xbase/error.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

namespace FILE_LOCAL {
const QString kIdent = QStringLiteral("Ident");
const QString kFecha = QStringLiteral("Fecha");
} // namespace FILE_LOCAL
const QString kTratamien = QStringLiteral("Tratamien");

} // namespace

// Reads the field's raw bytes and cuts spaces from both ends only, so a stored "  X  " gives "X"
// and an all-blank field gives an empty string; other bytes stay as stored.
std::string storedTreatment(const kit::TDbfDataSet& trat)
{
    const std::string raw = trat.getRaw(QStringLiteral("Tratamien"));
    const size_t first = raw.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    // Once first is found, find_last_not_of cannot fail, and the length last - first + 1 keeps
    // both ends: with first 2 and last 7 it takes 6 bytes.
    return raw.substr(first, raw.find_last_not_of(' ') - first + 1);
}

// Adding starts from today's date and from no treatment chosen (nTratDef -1) until the first
// record is saved.
TFrmTratamientoEdit::TFrmTratamientoEdit(const TratamientoEditDatos& datos, bool alta)
    : kit::TForm(datos.parent), lAlta(alta), oDbf(datos.tratamientos), oDbfGenealo(datos.genealo),
      oDbfAuxiliar(datos.auxiliar), oDbfBajas(datos.bajas), oDbfOtras(datos.otras), dFechaDef(kit::today()),
      muestraDatos_(datos.muestraDatos)
{
    CreateForm();
    DbfTratOpen();
}

void TFrmTratamientoEdit::DbfTratOpen()
{
    // The source is parented to the window, so it and its tables go with it. The duplicate scan
    // moves this cursor and never the browse's record or scope.
    auto* source = new kit::TCdxDataSource(this);
    oDbfTrat = source->openTable(QStringLiteral("oDbfTrat"), QStringLiteral("tratamie.dat"),
                                 QStringLiteral("Tratamie.ind"), true);
    // The scope set in BtnAceptarClick is the code padded to 10 followed by the date in dtos form,
    // so it relies on this order's key beginning with those two.
    oDbfTrat->setOrder(QStringLiteral("Identific"));
    // The animal field's lookups and its search by part of a code find the registers among the
    // window's own children: read-only copies of the browse's, under the same names.
    for (kit::TDbfDataSet* ds : {oDbfGenealo, oDbfAuxiliar, oDbfBajas, oDbfOtras})
        if (ds && ds->isOpen())
            if (kit::TDbfDataSet* copy = openCopy(source, *ds)) copy->setObjectName(ds->objectName());
}

void TFrmTratamientoEdit::CreateForm()
{
    setObjectName(QStringLiteral("TFrmTratamientoEdit"));
    setWindowTitle(QStringLiteral("Edición de tratamientos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto label = [this](const QString& caption, int y) { (new QLabel(caption, this))->move(15, y + 3); };
    label(QStringLiteral("Código de oveja:"), 15);
    // Only adding lets the animal be typed; editing shows it as a label, and BtnAceptarClick never
    // rewrites Ident for an edited record.
    if (lAlta) {
        oOveja = new QLineEdit(this);
        oOveja->setObjectName(QStringLiteral("oOveja"));
        oOveja->setMaxLength(10);
        oOveja->setGeometry(140, 15, 110, 21);
        setUpperCase(oOveja);
    } else {
        oOvejaTexto = new QLabel(this);
        oOvejaTexto->setObjectName(QStringLiteral("oOvejaTexto"));
        oOvejaTexto->setGeometry(140, 15, 110, 21);
    }
    label(QStringLiteral("Fecha tratamiento:"), 41);
    oFecha = new QLineEdit(this);
    oFecha->setObjectName(QStringLiteral("oFecha"));
    oFecha->setMaxLength(10);
    oFecha->setGeometry(140, 41, 75, 21);
    label(QStringLiteral("Tratamiento:"), 67);
    oTratamiento = new shell::TComboBox(this);
    oTratamiento->setObjectName(QStringLiteral("oTratamiento"));
    oTratamiento->addItems(CARGATABLAS());
    oTratamiento->setGeometry(140, 67, std::max(180, oTratamiento->sizeHint().width()), 21);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    // The buttons are right-aligned on this edge, which is at least 330 and grows with a wide
    // combo: with the combo's right edge at 250 the edge is 330, Aceptar sits at 155, Cancelar at
    // 245, and the window is 340 wide.
    const int right = std::max(330, oTratamiento->geometry().right() + 15);
    oAceptar->setGeometry(right - 175, 105, 80, 25);
    oCancelar->setGeometry(right - 85, 105, 80, 25);
    setFixedSize(right + 10, 145);
    // oOveja is null when editing, so the tab chain then starts at the date.
    if (oOveja) setTabOrder(oOveja, oFecha);
    setTabOrder(oFecha, oTratamiento);
    setTabOrder(oTratamiento, oAceptar);
    setTabOrder(oAceptar, oCancelar);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmTratamientoEdit::BtnAceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &TFrmTratamientoEdit::BtnCancelarClick);
    if (LLEETOOLBAR()) GETFECHA(oFecha);
    else LEEFECHA(oFecha, this);
    // Correcting a treatment asks its date and its treatment only: Enter in the date presses
    // Aceptar, as in the group treatments. Adding asks the animal first and Enter moves on.
    if (!lAlta) dateFieldAccepts(oFecha, oAceptar);

    kit::FieldChecks& c = checks();
    // Moving toward Cancelar skips every check, so the window can always be left; going back from
    // the treatment to the date does not check the treatment.
    c.skipTowardAlways(oCancelar);
    if (oOveja) c.check(oOveja, [this](QWidget*) { return OvejaExit(); });
    c.check(oFecha, [this](QWidget*) { return FechaExit(); });
    c.check(oTratamiento, [this](QWidget*) { return TratamientoExit(); }).skipToward(oFecha);
}

void TFrmTratamientoEdit::FormInitialize()
{
    shell::ASPECTOFORM(this);
    if (lAlta) {
        // The bolus reader is only attached when adding, since editing has no editable code.
        LEEANIMALBOLO(oOveja);
        SetAlta();
        return;
    }
    // Checks are paused while the fields are filled and focused, so no exit runs on a half-filled
    // window.
    kit::PauseChecks pause(checks());
    // Kept for common::grabaVisto when the record is written back.
    oVisto = oDbf->seen();
    oOvejaTexto->setText(oDbf->getString(FILE_LOCAL::kIdent).trimmed());
    dFechaInicial = oDbf->getDate(FILE_LOCAL::kFecha);
    oFecha->setText(kit::dateToText(dFechaInicial));
    const QString stored = oDbf->getString(kTratamien).trimmed();
    int at = -1;
    // Looks for the list item whose trimmed text equals the stored one. With none, the index stays
    // -1 and the combo shows nothing, which TratamientoExit and Aceptar refuse until a treatment
    // is picked.
    for (int i = 0; i < oTratamiento->count() && at < 0; ++i)
        if (oTratamiento->itemText(i).trimmed() == stored) at = i;
    oTratamiento->setCurrentIndex(at);
    oFecha->setFocus(Qt::OtherFocusReason);
}

void TFrmTratamientoEdit::SetAlta()
{
    kit::PauseChecks pause(checks());
    // Aceptar stays off until an animal code has been left; OvejaExit turns it on.
    oAceptar->setEnabled(false);
    oOveja->clear();
    oFecha->setText(kit::dateToText(dFechaDef));
    // Before the first save this is -1, so no treatment is chosen.
    oTratamiento->setCurrentIndex(nTratDef);
    oOveja->setFocus(Qt::OtherFocusReason);
}

void TFrmTratamientoEdit::focusField(QWidget* field)
{
    // Paused so that moving the focus does not run the exit check of the field being left.
    kit::PauseChecks pause(checks());
    field->setFocus(Qt::OtherFocusReason);
}

QString TFrmTratamientoEdit::codigo() const
{
    return lAlta ? oOveja->text().trimmed() : oOvejaTexto->text().trimmed();
}

bool TFrmTratamientoEdit::OvejaExit()
{
    // An empty code ends the adding: the window closes with reject, and the records already saved
    // stay.
    if (kit::blank(oOveja)) {
        reject();
        return true;
    }
    // A code of 3 or 4 characters is first looked up through SEEK4NUM over the window's registers,
    // before EXPSIGLA expands it.
    const int typed = oOveja->text().trimmed().size();
    if (typed == 3 || typed == 4) SEEK4NUM(registrosDe(this), oOveja);
    const QString code = EXPSIGLA(oOveja->text());
    oOveja->setText(code);
    oAceptar->setEnabled(true);
    auto in = [&](kit::TDbfDataSet* ds, const char* tag) {
        // An area that cannot be opened counts as not found.
        return openArea(ds) && TDbfLookup(*ds).find(tag, tag, code, 10);
    };
    // Every path returns true, because the messages only warn: an animal found nowhere, or found
    // among the leavers, can still be saved. Lookup order is genealo by Identific, then auxiliar
    // by Codigo, then bajas, then otras only when lCruce is on.
    if (in(oDbfGenealo, "Identific") || in(oDbfAuxiliar, "Codigo")) return true;
    if (in(oDbfBajas, "Identific")) {
        ERROR(QStringLiteral("La oveja indicada se encuentra de baja"));
        return true;
    }
    if (kit::AppData().lCruce() && openArea(oDbfOtras)) {
        TDbfLookup otras(*oDbfOtras);
        if (otras.find("Identific", "Identific", code, 10)) {
            // An unregistered animal without a leaving date passes silently.
            if (!otras.date("FechaBaja").empty())
                ERROR(QStringLiteral("La oveja indicada se encuentra de baja como no inscrita"));
            return true;
        }
    }
    ERROR(QStringLiteral("La oveja indicada no figura inscrita"));
    return true;
}

bool TFrmTratamientoEdit::FechaExit()
{
    // Unlike the animal, a wrong or empty date keeps the focus in the field.
    if (!EDITFECHA(oFecha)) {
        ERROR(fechaIncorrecta(oFecha));
        return false;
    }
    if (kit::blank(oFecha)) {
        ERROR(QStringLiteral("Ha de indicar la fecha de tratamiento"));
        return false;
    }
    return true;
}

bool TFrmTratamientoEdit::TratamientoExit()
{
    if (oTratamiento->currentIndex() >= 0) return true;
    ERROR(QStringLiteral("Ha de indicar el tipo de tratamiento"));
    return false;
}

// Everything is checked again, since fields can be left toward Cancelar or never entered. The
// first failure shows its message and puts its field in focus.
void TFrmTratamientoEdit::BtnAceptarClick()
{
    auto refuse = [this](const QString& text, QWidget* field) {
        ERROR(text);
        focusField(field);
    };
    if (!EDITFECHA(oFecha)) return refuse(fechaIncorrecta(oFecha), oFecha);
    if (kit::blank(oFecha)) return refuse(QStringLiteral("Ha de indicar la fecha de tratamiento"), oFecha);
    if (oTratamiento->currentIndex() < 0) return refuse(QStringLiteral("Ha de indicar el tratamiento"), oTratamiento);
    const QString code = lAlta ? EXPSIGLA(oOveja->text()) : codigo();
    if (code.isEmpty()) return refuse(QStringLiteral("Ha de indicar el código de la oveja"), oOveja);
    const xbase::Date fecha = kit::textToDate(oFecha->text());
    const QString texto = oTratamiento->currentText().trimmed();
    // Converted once, so the duplicate test and the write use the same bytes.
    const std::string oem = GETTEXTO(texto);

    // The same animal, date and treatment in another record.
    const uint32_t editing = lAlta ? 0 : oDbf->recNo();
    // Editing skips its own record in the scan so that it is not its own duplicate; adding passes
    // 0 and skips nothing.
    oDbfTrat->setScope(kit::DbfKey(padTo(code, 10) + QString::fromStdString(fecha.dtos())));
    bool duplicate = false;
    // Stops at the first match; the scope is cleared afterwards so that later moves see the whole
    // table.
    for (oDbfTrat->goTop(); !oDbfTrat->eof() && !duplicate; oDbfTrat->skip())
        duplicate = oDbfTrat->recNo() != editing && storedTreatment(*oDbfTrat) == oem;
    oDbfTrat->clearScope();
    if (duplicate) return refuse(QStringLiteral("El tratamiento ya figura anotado"), oFecha);

    kit::TDbfDataSet& t = *oDbf;
    try {
        // Adding appends; editing goes back to the record number seen at FormInitialize and locks
        // it, and the edit is not tried when that move fails. Either failure writes nothing.
        if (!(lAlta ? t.append() : t.goTo(oVisto.recno) && t.edit())) {
            ERROR(QStringLiteral("El registro está en uso por otro usuario"));
            return;
        }
        // Only a new record gets the animal code.
        if (lAlta) t.putString(FILE_LOCAL::kIdent, code);
        t.putDate(FILE_LOCAL::kFecha, fecha);
        t.putRaw(kTratamien, oem);
        // A reader's hour belongs to the date it read.
        if (t.hasField(QStringLiteral("Hora")) && (lAlta || fecha != dFechaInicial))
            t.putString(QStringLiteral("Hora"), QString());
        // When grabaVisto returns false, the window neither closes nor resets for another animal.
        if (!common::grabaVisto(t, oVisto)) return;
    } catch (const xbase::Error& e) {
        // A pending append or edit is cancelled, so the browse's table is back in browse state.
        if (t.state() != kit::TDbfDataSet::State::Browse) t.cancel();
        ERROR(QStringLiteral("No se ha podido grabar el tratamiento: ") + common::tableErrorText(e));
        return;
    }
    // A corrected treatment closes the window with accept; adding goes on.
    if (!lAlta) {
        accept();
        return;
    }
    if (muestraDatos_) muestraDatos_();
    // The date and treatment just saved become the defaults for the next animal.
    dFechaDef = fecha;
    nTratDef = oTratamiento->currentIndex();
    // With lCruce on, a treatment that TRATAMIENTOBAJA reports as a leaving gives an unregistered
    // animal found in otras a leaving date equal to the treatment's date, but only when it has
    // none yet.
    if (kit::AppData().lCruce() && TRATAMIENTOBAJA(texto) && openArea(oDbfOtras)) {
        kit::TDbfDataSet& otras = *oDbfOtras;
        kit::TDbfDataSet::SavedPosition keep(otras);
        otras.setOrder(QStringLiteral("Identific"));
        if (otras.seek(kit::DbfKey(padTo(code, 10))) && otras.getDate(QStringLiteral("FechaBaja")).empty()) {
            try {
                // A lock refusal is thrown so that it takes the same cancel and message as a table
                // error; the treatment already saved stays.
                if (!otras.edit()) throw xbase::Error("registro bloqueado");
                otras.putDate(QStringLiteral("FechaBaja"), fecha);
                otras.update();
            } catch (const xbase::Error& e) {
                if (otras.state() != kit::TDbfDataSet::State::Browse) otras.cancel();
                ERROR(QStringLiteral("No se ha podido anotar la baja de la oveja no inscrita: ") +
                      common::tableErrorText(e));
            }
        }
    }
    // Clears the code and restores the kept date and treatment for the next animal.
    SetAlta();
}

void TFrmTratamientoEdit::BtnCancelarClick() { reject(); }
