/*
 * Edits one ewe of otras.dat or enters a run of new ones. The constructor either fills the fields
 * from the screen's current record (editing) or prepares an empty entry (SetAlta). Each field's
 * check runs as focus leaves it. BtnAceptarClick runs the same checks again and then Graba writes
 * the record. An edit then closes the dialog; a new ewe is shown on the screen and the next code
 * of the series is proposed, so the dialog stays open until Cancelar. OTRASEDIT runs the dialog
 * modally and refreshes the screen afterwards.
 */
#include "register/FrmGenOtrasEdit.h"

#include "common/RegistroVisto.h"
#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/EditUtil.h"
#include "common/FechaCtrl.h"
#include "common/Genotipos.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "common/Tablas.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "kit/Settings.h"
#include "register/DatosAnimal.h"
#include "register/FrmGenOtras.h"
#include "shell/Aspecto.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The items run parallel to kTiposNacLetras: item i is stored as letter i. For example, "D" in
// Tipo_Nac shows item 1, "Doble", and Graba writes back its first letter.
const QStringList kTiposNac{QStringLiteral("Simple"), QStringLiteral("Doble"), QStringLiteral("Triple"),
                            QStringLiteral("Cuádruple")};
const QString kTiposNacLetras = QStringLiteral("SDTC");

// The combo's item whose first letter is the key, if any.
int itemOfLetter(const QComboBox* combo, QChar key)
{
    // The first item that matches wins, and case is ignored. For example, on the Maedi list the
    // key 's' gives item 1 ("Si") and a space gives item 0.
    for (int i = 0; i < combo->count(); ++i) {
        // The blank item (Maedi not known) is written as one blank.
        const QString t = combo->itemText(i).trimmed();
        if ((t.isEmpty() && key == u' ') || (!t.isEmpty() && t.front().toUpper() == key.toUpper())) return i;
    }
    return -1;
}

} // namespace

// In edit mode the record number and its seen state are taken before showRecord, so Graba can go
// back to the same record and pass that state to common::grabaVisto.
TFrmGenOtrasEdit::TFrmGenOtrasEdit(TFrmGenOtras* screen, bool lEdit)
    : TForm(screen), lAlta(!lEdit), oDbf(screen->oDbfOtras), screen_(screen)
{
    CreateForm();
    if (lEdit) {
        nRec = oDbf->recNo();
        oVisto = oDbf->seen();
        showRecord();
    } else {
        SetAlta();
    }
}

void TFrmGenOtrasEdit::CreateForm()
{
    setObjectName(QStringLiteral("TFrmGenOtrasEdit"));
    setWindowTitle(QStringLiteral("Edición de ovejas no inscritas"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(492, 292);

    // Each row is 24 pixels below the previous one. The caption lambda captures y by reference, so
    // each label lands on the row being built.
    int y = 15;
    const auto caption = [&](const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->move(20, y + 2);
        return l;
    };
    caption("Código oveja:");
    // oCodigo and oCodigoTxt share one place. Only one is visible: the edit while a new code is
    // typed, the label once it is accepted or when an existing ewe is edited.
    oCodigo = upperCaseEdit(this, "oCodigo", 180, y, 110, 10);
    oCodigoTxt = new QLabel(this);
    oCodigoTxt->setObjectName(QStringLiteral("oCodigoTxt"));
    oCodigoTxt->setGeometry(180, y, 110, 20);
    oCodigoTxt->setProperty("cargo", QStringLiteral("C"));
    oNotas = new QLabel(this);
    oNotas->setObjectName(QStringLiteral("oNotas"));
    oNotas->setGeometry(380, y, 80, 20);
    oNotas->setProperty("cargo", QStringLiteral("C"));
    y += 24;
    caption("Crotal Junta:");
    oCodSana = upperCaseEdit(this, "oCodSana", 180, y, 130, 14);
    y += 24;
    caption("Transponder:");
    // A bolus is typed as a 6-character header and a 10-character number. Graba stores them joined
    // in one 16-character Bolo field.
    oBoloIni = upperCaseEdit(this, "oBoloIni", 180, y, 65, 6);
    LEERAIZBOLO(oBoloIni);
    oBoloFin = upperCaseEdit(this, "oBoloFin", 275, y, 100, 10);
    y += 24;
    caption("Sexo:");
    oSexo = new shell::TComboBox(this);
    oSexo->setObjectName(QStringLiteral("oSexo"));
    oSexo->addItems({QStringLiteral("Hembra"), QStringLiteral("Macho")});
    oSexo->setGeometry(180, y, 100, 22);
    y += 24;
    caption("Fecha de nacimiento:");
    oNacimiento = new QLineEdit(this);
    oNacimiento->setObjectName(QStringLiteral("oNacimiento"));
    oNacimiento->setGeometry(180, y, 75, 20);
    oNacimiento->setMaxLength(8);
    y += 24;
    caption("Tipo de nacimiento:");
    oTipoNac = new shell::TComboBox(this);
    oTipoNac->setObjectName(QStringLiteral("oTipoNac"));
    oTipoNac->addItems(kTiposNac);
    oTipoNac->setGeometry(180, y, 100, 22);
    y += 24;
    caption("Motivo descalificación");
    oMotivoDesc = new shell::TComboBox(this);
    oMotivoDesc->setObjectName(QStringLiteral("oMotivoDesc"));
    oMotivoDesc->addItems(ATXTDESCOTRAS());
    oMotivoDesc->setGeometry(180, y, 100, 22);
    y += 24;
    caption("Maedi:");
    oMaedi = new shell::TComboBox(this);
    oMaedi->setObjectName(QStringLiteral("oMaedi"));
    oMaedi->addItems({QStringLiteral(" "), QStringLiteral("Si"), QStringLiteral("No")});
    oMaedi->setGeometry(180, y, 60, 22);
    y += 24;
    caption("Genotipo:");
    oGenotipo = upperCaseEdit(this, "oGenotipo", 180, y, 75, 7);
    LEEGENOTIPO(oGenotipo, [this](XLeeToolBar&) { GenotipoClick(); });
    y += 24;
    oFechaBajaTxt = caption("Fecha de baja:");
    oFechaBaja = new QLabel(this);
    oFechaBaja->setObjectName(QStringLiteral("oFechaBaja"));
    oFechaBaja->setGeometry(180, y, 100, 20);
    oFechaBaja->setProperty("cargo", QStringLiteral("C"));

    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(310, 255, 80, 25);
    oAceptar->setAutoDefault(false);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(398, 255, 80, 25);
    oCancelar->setAutoDefault(false);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmGenOtrasEdit::BtnAceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, &TFrmGenOtrasEdit::BtnCancelarClick);
    // The birth date gets one input helper or the other, depending on LLEETOOLBAR.
    if (LLEETOOLBAR()) GETFECHA(oNacimiento, nullptr);
    else LEEFECHA(oNacimiento, this);

    // The combos are filtered so that typing a letter picks an item (see eventFilter).
    for (QComboBox* c : {oSexo, oTipoNac, oMotivoDesc, oMaedi}) c->installEventFilter(this);
    kit::FieldChecks& c = checks();
    c.skipTowardAlways(oCancelar);
    c.check(oCodigo, [this](QWidget*) { return CodigoExit(); });
    c.check(oCodSana, [this](QWidget*) { return CrotalExit(); });
    c.check(oBoloFin, [this](QWidget*) { return BoloFinExit(); });
    c.check(oNacimiento, [this](QWidget*) { return NacimientoExit(); });
    c.check(oGenotipo, [this](QWidget*) { return GenotipoExit(); });
}

void TFrmGenOtrasEdit::FormInitialize()
{
    // The editor stands where the register screen was, in its place.
    SETFORMEDIT(this);
}

// Only a key that produces one character is handled. Returning true consumes it after focus moves
// on. A key that matches no item goes on to TForm's handling.
bool TFrmGenOtrasEdit::eventFilter(QObject* watched, QEvent* event)
{
    // A letter of one of the list's texts picks it and moves on.
    if (event->type() == QEvent::KeyPress) {
        auto* combo = qobject_cast<QComboBox*>(watched);
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (combo && text.size() == 1) {
            const int i = itemOfLetter(combo, text.front());
            if (i >= 0) {
                combo->setCurrentIndex(i);
                focusNextChild();
                return true;
            }
        }
    }
    return TForm::eventFilter(watched, event);
}

// Bolo is split as Graba writes it: "072408" plus "0000012345" gives header "072408" and number
// "0000012345". A Tipo_Nac letter not in "SDTC" gives indexOf -1, which max raises to item 0
// ("Simple"). A Maedi value other than S or N leaves the combo with no selection, and Graba writes
// that back as empty.
void TFrmGenOtrasEdit::showRecord()
{
    const auto text = [this](const char* f) { return oDbf->getString(QLatin1String(f)).trimmed(); };
    codigo_ = text("Identific");
    oCodigo->hide();
    oCodigoTxt->setText(codigo_);
    oCodigoTxt->show();
    oCodSana->setText(text("CodSana"));
    const QString bolo = oDbf->getString(QStringLiteral("Bolo"));
    oBoloIni->setText(bolo.left(6).trimmed());
    oBoloFin->setText(bolo.mid(6).trimmed());
    oSexo->setCurrentIndex(text("Sexo") == u"M" ? 1 : 0);
    const xbase::Date nacimiento = oDbf->getDate(QStringLiteral("Nacimiento"));
    oNacimiento->setText(kit::dateTextOrEmpty(nacimiento));
    oTipoNac->setCurrentIndex(std::max<int>(0, int(kTiposNacLetras.indexOf(text("Tipo_Nac").left(1)))));
    oMotivoDesc->setCurrentIndex(std::max(0, itemOfLetter(oMotivoDesc, text("MotivoDesc").left(1).front())));
    const QString maedi = text("Maedi");
    oMaedi->setCurrentIndex(maedi == u"S" ? 1 : maedi == u"N" ? 2 : -1);
    oGenotipo->setText(text("Genotipo"));
    const xbase::Date baja = oDbf->getDate(QStringLiteral("FechaBaja"));
    oFechaBaja->setText(kit::dateTextOrEmpty(baja));
    oFechaBaja->setVisible(!baja.empty());
    oFechaBajaTxt->setVisible(!baja.empty());
    // The notes label is copied from the register screen, so it shows the state of the ewe the
    // screen currently displays.
    oNotas->setText(screen_->oNotas->text());
    oAceptar->setEnabled(true);
}

// Checks are paused so that filling the fields and moving focus do not run the exit checks.
// Clearing codigo_ makes CodigoExit validate the next code. Aceptar stays disabled until a code is
// accepted. oNacimiento is not touched, so the previous birth date carries over to the next ewe.
void TFrmGenOtrasEdit::SetAlta(const QString& codigo)
{
    kit::PauseChecks pause(checks());
    codigo_.clear();
    oCodigo->setText(codigo);
    oCodigo->show();
    oCodigoTxt->hide();
    oAceptar->setEnabled(false);
    oBoloIni->setText(QStringLiteral("072408"));
    oBoloFin->clear();
    oCodSana->clear();
    oSexo->setCurrentIndex(0);
    oTipoNac->setCurrentIndex(0);
    // The default reason is the item starting with 'O', or item 0 when none does.
    oMotivoDesc->setCurrentIndex(std::max(0, itemOfLetter(oMotivoDesc, u'O')));
    oMaedi->setCurrentIndex(-1);
    oGenotipo->clear();
    oFechaBaja->hide();
    oFechaBajaTxt->hide();
    oNotas->clear();
    oCodigo->setFocus();
}

bool TFrmGenOtrasEdit::CodigoExit()
{
    // An edited ewe, or a new one whose code is already accepted, passes without checks.
    if (!lAlta || !codigo_.isEmpty()) return true;
    if (oCodigo->text().trimmed().isEmpty()) {
        ERROR(QStringLiteral("Ha de indicar el código de la oveja"));
        return false;
    }
    const QString code = EXPSIGLA(oCodigo->text());
    oCodigo->setText(code);
    // The key is padded to 10 so it matches the width of the index key. The four tables are
    // searched in order, and the first one that holds the code gives the error.
    const QString key = code.leftJustified(10, u' ');
    struct Registro {
        kit::TDbfDataSet* ds;
        const char* tag;
        const char* error;
    };
    const Registro registros[] = {
        {oDbf, "Identific", "La oveja ya figura de alta como no inscrita"},
        {screen_->oDbfGenealo, "Identific", "La oveja ya figura de alta en Genealogías"},
        {screen_->oDbfAuxiliar, "Codigo", "La oveja ya figura de alta en Auxiliar"},
        {screen_->oDbfBajas, "Identific", "La oveja ya figura de baja en Zolta"},
    };
    for (const Registro& r : registros) {
        TDbfLookup look(*r.ds);
        if (look.find(r.tag, r.tag, key, 10)) {
            ERROR(QString::fromUtf8(r.error));
            return false;
        }
    }
    // Once the code is accepted it is fixed: it moves to the label, the edit is hidden and Aceptar
    // becomes enabled.
    codigo_ = code;
    oCodigoTxt->setText(code);
    oCodigoTxt->show();
    oCodigo->hide();
    oAceptar->setEnabled(true);
    return true;
}

bool TFrmGenOtrasEdit::CrotalExit()
{
    // An empty ear tag is allowed. Otherwise it must be 14 characters: "ES" followed by 12 digits,
    // as in "ES123456789012".
    const QString crotal = oCodSana->text().trimmed();
    if (crotal.isEmpty()) return true;
    QString error;
    if (crotal.size() != 14) error = QStringLiteral("Longitud del crotal incorrecta");
    else if (!crotal.startsWith(QStringLiteral("ES"))) error = QStringLiteral("El código del crotal no empieza por ES");
    else if (std::any_of(crotal.begin() + 2, crotal.end(), [](QChar c) { return !c.isDigit(); }))
        error = QStringLiteral("Hay caracteres incorrectos en el número del crotal");
    if (error.isEmpty()) return true;
    ERROR(error);
    return false;
}

// For example, number "12345" becomes "0000012345". The header is filled from CodBolo only when
// there is a number.
void completaBolo(QLineEdit* header, QLineEdit* number)
{
    const QString numero = number->text().trimmed();
    if (numero.isEmpty()) return;
    number->setText(numero.rightJustified(10, u'0'));
    if (header->text().trimmed().isEmpty()) header->setText(LOADCNFPRG(QStringLiteral("CodBolo")));
}

bool TFrmGenOtrasEdit::BoloFinExit()
{
    completaBolo(oBoloIni, oBoloFin);
    return true;
}

bool TFrmGenOtrasEdit::NacimientoExit()
{
    // The date is checked first for being well formed, then for being present.
    if (!EDITFECHA(oNacimiento)) {
        ERROR(fechaIncorrecta(oNacimiento));
        return false;
    }
    if (oNacimiento->text().trimmed().isEmpty()) {
        ERROR(QStringLiteral("Ha de indicar la fecha de nacimiento"));
        return false;
    }
    return true;
}

bool TFrmGenOtrasEdit::TestGenotipo(const QString& code) const
{
    // An empty genotype passes. Otherwise the trimmed code is padded to 7 and searched in the
    // genotype code table, which is opened under a local owner for this one lookup. The result is
    // false when that table cannot be opened.
    if (code.trimmed().isEmpty()) return true;
    QObject owner;
    kit::TDbfDataSet* codigos = openGenotypeCodes(&owner);
    return codigos && codigos->seek(kit::DbfKey(code.trimmed().leftJustified(7, u' ')));
}

bool TFrmGenOtrasEdit::GenotipoExit()
{
    if (TestGenotipo(oGenotipo->text())) return true;
    ERROR(QStringLiteral("Código de genotipo no válido"));
    return false;
}

void TFrmGenOtrasEdit::GenotipoClick()
{
    TFrmSelectGenotipo dlg(this);
    // Only a result of 1 from the dialog takes its code. Focus returns to the field either way.
    if (kit::execModal(dlg) == 1) oGenotipo->setText(dlg.Cargo.toString());
    oGenotipo->setFocus();
}

void TFrmGenOtrasEdit::BtnAceptarClick()
{
    // The checks are paused so that the focus moves below do not run them a second time.
    kit::PauseChecks pause(checks());
    if (lAlta && !CodigoExit()) {
        oCodigo->setFocus();
        return;
    }
    // All three checks run while the list is built, before the loop reads their results. Focus
    // goes to the first field that failed.
    for (auto [field, ok] : {std::pair<QWidget*, bool>{oCodSana, CrotalExit()}, {oNacimiento, NacimientoExit()},
                             {oGenotipo, GenotipoExit()}}) {
        if (!ok) {
            field->setFocus();
            return;
        }
    }
    // This pads the bolus here too, in case focus never left oBoloFin.
    BoloFinExit();
    if (!Graba()) return;
    // An edit refreshes the screen and closes the dialog. A new ewe is shown on the screen, and
    // the dialog stays open with the next code of the series proposed.
    if (!lAlta) {
        screen_->ShowDatos();
        done(kit::IdOk);
        return;
    }
    const QString stored = codigo_;
    screen_->SeekOtra(stored);
    SetAlta(SIGUESERIE(stored));
}

bool TFrmGenOtrasEdit::Graba()
{
    // A new ewe is appended and gets its code. An edited one is found again by nRec and locked.
    // When either of these fails, the user is told and nothing is written.
    return registro::escribe(*oDbf, QStringLiteral("No se ha podido grabar la oveja: "), [this] {
        if (lAlta) {
            if (!oDbf->append()) {
                ERROR(QStringLiteral("No se ha podido añadir la oveja: el fichero está bloqueado por otro usuario"));
                return false;
            }
            oDbf->putString(QStringLiteral("Identific"), codigo_);
        } else {
            oDbf->goTo(nRec);
            if (!oDbf->edit()) {
                ERROR(QStringLiteral("La oveja está bloqueada por otro usuario"));
                return false;
            }
        }
        const auto letter = [](const QComboBox* c) { return c->currentText().trimmed().left(1); };
        oDbf->putString(QStringLiteral("CodSana"), oCodSana->text().trimmed());
        const QString numero = oBoloFin->text().trimmed();
        // An empty number stores an empty Bolo even if a header was typed. The header is padded to
        // 6 so that the number starts where showRecord splits it.
        oDbf->putString(QStringLiteral("Bolo"),
                        numero.isEmpty() ? QString() : oBoloIni->text().trimmed().leftJustified(6, u' ') + numero);
        oDbf->putString(QStringLiteral("Sexo"), letter(oSexo));
        oDbf->putString(QStringLiteral("Tipo_Nac"), letter(oTipoNac));
        oDbf->putString(QStringLiteral("MotivoDesc"), letter(oMotivoDesc));
        // No selection (index -1) stores an empty Maedi, meaning the result is not known.
        oDbf->putString(QStringLiteral("Maedi"), oMaedi->currentIndex() < 0 ? QString() : letter(oMaedi));
        oDbf->putDate(QStringLiteral("Nacimiento"), kit::textToDate(oNacimiento->text().trimmed()));
        oDbf->putString(QStringLiteral("Genotipo"), oGenotipo->text().trimmed());
        return common::grabaVisto(*oDbf, oVisto);
    });
}

void TFrmGenOtrasEdit::BtnCancelarClick() { done(kit::IdCancel); }

void OTRASEDIT(TFrmGenOtras* screen, bool lEdit)
{
    TFrmGenOtrasEdit editor(screen, lEdit);
    kit::execModal(editor);
    // After the modal run the edit form's placement is handled again, and the screen is refreshed
    // whether the dialog was accepted or cancelled.
    SETFORMEDIT(&editor, 1);
    screen->ShowDatos();
}
