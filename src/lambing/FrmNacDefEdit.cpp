/*
 * Edits the definitive number, leaving date, sex, 10 kg date and mother's score of lambs leaving
 * for replacement. The lamb is found either by the inherited provisional-number search or, in mode
 * "M", by GetMadre, which asks for a mother and offers her lambs of the period; both paths end in
 * ShowDatos, SetEdicion and preparaEdicion. NextNumDef proposes the next free number from the
 * farm's sigla and the lambing year, checked against whichever registers openRegisters could open.
 * grabar writes through grabaCordero and then, in mode "M", queues the next mother's dialog.
 */
#include "lambing/FrmNacDefEdit.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/EditUtil.h"
#include "common/FechaCtrl.h"
#include "common/FrmLeeAnimal.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "common/Tablas.h"
#include "kit/AppData.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "kit/Settings.h"
#include "lambing/FrmNacDef.h"
#include "lambing/Nacimientos.h"
#include "shell/Aspecto.h"
#include "shell/MakeFiles.h"
#include "xbase/error.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {
const QString kReposicion = QStringLiteral("REPOSICION");
// Two-digit year of a date, zero-padded: 2007 gives 7, written "07".
QString yy(xbase::Date d) { return QString::number(d.year() % 100).rightJustified(2, u'0'); }
} // namespace

TFrmNacDefEdit::TFrmNacDefEdit(QWidget* parent)
    : TFrmNacCordero(parent, QStringLiteral("TFrmNacDefEdit"), QStringLiteral("Introducción de reposición"))
{
    setProperty("helpTopic", QStringLiteral("Número definitivo"));
    openRegisters();
    oFechaBajaEdit = addEditLine("oFechaBajaEdit", QStringLiteral("Fecha de baja:"), 80, 10, true);
    oNumDefEdit = addEditLine("oNumDefEdit", QStringLiteral("Número definitivo:"), 110, 10);
    setUpperCase(oNumDefEdit);
    oSexoEdit = new shell::TComboBox(this);
    oSexoEdit->setObjectName(QStringLiteral("oSexoEdit"));
    oSexoEdit->addItems({QStringLiteral("Macho"), QStringLiteral("Hembra")});
    oSexoEdit->resize(100, 21);
    oSexoEdit->installEventFilter(this);
    addEditRow(QStringLiteral("Sexo Macho/Hembra:"), oSexoEdit);
    oFechaCarneEdit = addEditLine("oFechaCarneEdit", QStringLiteral("Fecha alcanza 10 Kg:"), 80, 10, true);
    oPuntosEdit = addPuntosRow();
    finish();
    checks().check(oFechaBajaEdit, [this](QWidget*) { return FechaBajaExit(); });
    checks().check(oNumDefEdit, [this](QWidget* next) { return NumDefExit(next); });
    checks().check(oFechaCarneEdit, [this](QWidget*) { return FechaCarneExit(); });
    lRepNextNumDef = LOADCNFPRG(QStringLiteral("RepNextNumDef")) == u"1";
    lRepRecordarUltNum = LOADCNFPRG(QStringLiteral("RepRecordarUltNum")) == u"1";
}

void TFrmNacDefEdit::openRegisters()
{
    // Each register is opened separately; a table that fails to open leaves its pointer null, and
    // enRegistros and TestMadreOk skip null or closed ones.
    auto open = [this](const char* member, const char* file, const char* index) -> kit::TDbfDataSet* {
        try {
            return oDataSource->openTable(QLatin1String(member), QLatin1String(file), QLatin1String(index), true);
        } catch (const xbase::Error&) {
            return nullptr; // an evaluation table the farm has not got
        }
    };
    oDbfGenealo = open("oDbfGenealo", "genealo.dat", "genealo.ind");
    oDbfAuxiliar = open("oDbfAuxiliar", "fundacio.dat", "fundacio.ind");
    oDbfBajas = open("oDbfBajas", "Bajas.dat", "Bajas.ind");
    oDbfOtras = open("oDbfOtras", "otras.dat", "otras.ind");
    oDbfVGCarne = open("oDbfVGCarne", "VGCarne.dat", "VGCarne.ind");
    oDbfVGLeche = open("oDbfVGLeche", "VgLeche.dat", "VgLeche.ind");
    oValGen.New(this);
}

void TFrmNacDefEdit::FormInitialize()
{
    TFrmNacCordero::FormInitialize();
    // The reason label shows the replacement reason that grabar writes, before any lamb is found.
    oMotivos->setText(kReposicion);
}

QStringList TFrmNacDefEdit::extraHeaders() const { return {QStringLiteral("Nº definitivo")}; }
// The list of lambs offered for a provisional-number prefix shows each one's trimmed definitive
// number.
QStringList TFrmNacDefEdit::extraCells() const { return {oDbfPartos->getString(QStringLiteral("NumDef")).trimmed()}; }

bool TFrmNacDefEdit::admite()
{
    // A lamb that has not left is always accepted.
    if (oDbfPartos->getDate(QStringLiteral("FechaBaja")).empty()) return true;
    // A lamb that left for replacement without its number yet is the one case reopened.
    if (oDbfPartos->getString(QStringLiteral("NumDef")).trimmed().isEmpty() &&
        oDbfPartos->getString(QStringLiteral("Motivos")).trimmed() == kReposicion)
        return true;
    ERROR(QStringLiteral("El cordero indicado ya figura de baja"));
    return false;
}

void TFrmNacDefEdit::preparaEdicion()
{
    // The record number is kept for TestNumDefPrevio, which receives it with each number checked.
    nRecno = oDbfPartos->recNo();
    oMotivos->setText(kReposicion);
    oNumDefEdit->setText(oDbfPartos->getString(QStringLiteral("NumDef")).trimmed());
    // With the setting RepNextNumDef on, an empty number is filled by NextNumDef.
    if (lRepNextNumDef && oNumDefEdit->text().isEmpty()) NextNumDef();
    const QString sexo = oDbfPartos->getString(QStringLiteral("Sexo")).trimmed();
    // A sex other than M or H selects nothing (-1), and grabar then leaves the Sexo field as it
    // is.
    oSexoEdit->setCurrentIndex(sexo == u"M" ? 0 : sexo == u"H" ? 1 : -1);
    oSexoEdit->setEnabled(lShowSexo);
    oFechaCarneEdit->setText(kit::dateTextOrEmpty(oDbfPartos->getDate(QStringLiteral("FechaCarne"))));
    const int puntos = int(oDbfPartos->getNumber(QStringLiteral("Puntos")));
    oPuntosEdit->setText(puntos == 0 ? QString() : QString::number(puntos));
    // The leaving date field starts from dBaja, not from the record.
    oFechaBajaEdit->setText(kit::dateTextOrEmpty(dBaja));
    focusField(oFechaBajaEdit);
    oFechaBajaEdit->selectAll();
}

bool TFrmNacDefEdit::enRegistros(const QString& code) const
{
    const struct {
        kit::TDbfDataSet* ds;
        const char* tag;
    } registers[] = {{oDbfGenealo, "Identific"}, {oDbfAuxiliar, "Codigo"}, {oDbfBajas, "Identific"}};
    // True when the code is found in any of the three registers that is open.
    for (const auto& r : registers)
        if (r.ds && r.ds->isOpen() && TDbfLookup(*r.ds).find(r.tag, r.tag, code, 10)) return true;
    return false;
}

QString TFrmNacDefEdit::NextNumDef()
{
    // Without a sigla no number is proposed and the field is left unchanged.
    const QString sigla = kit::AppData().cSigla().trimmed();
    if (sigla.isEmpty()) return QString();
    // The base repeats the sigla and adds the lambing year: sigla "AB" and a lamb born in 2023
    // give "ABAB23".
    const QString base = sigla + sigla + yy(fechaPartoLamb());
    QString code;
    // With RepRecordarUltNum on, the series continues from the last number written in this screen,
    // whatever its base.
    if (lRepRecordarUltNum && !cLastNumDef.isEmpty()) {
        code = SIGUESERIE(cLastNumDef);
    } else {
        kit::TDbfDataSet::SavedPosition keep(*oDbfPartos);
        oDbfPartos->setOrder(QStringLiteral("NumDef"));
        // Past every number of the base, then one back: the highest of them, if any.
        oDbfPartos->seek(kit::DbfKey(SIGUESERIE(base)), true);
        // At the end of the file the last record is the candidate; otherwise the record before the
        // seek position is.
        if (oDbfPartos->eof()) oDbfPartos->goBottom();
        else oDbfPartos->skip(-1);
        const QString last = oDbfPartos->eof() || oDbfPartos->bof()
                                 ? QString()
                                 : oDbfPartos->getString(QStringLiteral("NumDef")).trimmed();
        // A last number of another base, or none at all, starts the base's series at 001, e.g.
        // "ABAB23001".
        code = last.startsWith(base) ? SIGUESERIE(last) : base + QStringLiteral("001");
    }
    while (enRegistros(code)) code = SIGUESERIE(code);
    oNumDefEdit->setText(code);
    return code;
}

void TFrmNacDefEdit::TestMadreOk(const QString& madre)
{
    const struct {
        kit::TDbfDataSet* ds;
        const char* tag;
    } registers[] = {{oDbfGenealo, "Identific"}, {oDbfAuxiliar, "Codigo"}, {oDbfBajas, "Identific"}};
    bool found = false;
    int puntos = 0;
    // The first register holding the mother gives her score, which is matched against the defect
    // table below.
    for (const auto& r : registers) {
        if (!r.ds || !r.ds->isOpen()) continue;
        TDbfLookup look(*r.ds);
        if (look.find(r.tag, r.tag, madre, 10)) {
            found = true;
            puntos = int(look.number("Puntos"));
            break;
        }
    }
    // Every message here is only a warning; GetMadre still offers the mother's lambs.
    if (!found) {
        // With crossing enabled, a mother missing from the registers may be in the unregistered
        // ewes table, whose reason text is shown.
        if (kit::AppData().lCruce() && oDbfOtras && oDbfOtras->isOpen()) {
            TDbfLookup otras(*oDbfOtras);
            if (otras.find("Identific", "Identific", madre, 10)) {
                const QString motivo = ATXTDESCOTRAS(otras.text("MotivoDesc"));
                MSGAVISO(motivo.isEmpty() ? QStringLiteral("La madre figura en ovejas no inscritas")
                                          : QStringLiteral("La madre no figura inscrita, motivo: ") + motivo);
                return;
            }
        }
        MSGAVISO(QStringLiteral("La madre no figura en los datos de esta ganadería"));
        return;
    }
    oValGen.GetDatos(madre, kit::AppData().lCarne() ? QStringLiteral("C") : QStringLiteral("L"));
    // A genetic value with no stars adds the value to the defect message, or gives a message of
    // its own.
    const QString sufijo = oValGen.nEstrellas == 0
                               ? QStringLiteral(". Madre sin estrellas. Valor genético bajo: ") + oValGen.cVg
                               : QString();
    static const std::pair<int, const char*> defectos[] = {
        {-1, "La madre es Belfa"},
        {65, "Madre sin pigmentación en la cara (Paloma)"},
        {66, "Madre con cara negra (Careta)"},
        {67, "Madre con cuernos"},
        {68, "La madre es rasa"},
        {69, "Madre con aplomos defectuosos (Pisa mal)"},
        {70, "Madre con exceso de pigmentación (Pinta)"},
        {71, "Madre sin pigmentación en la cara (Paloma)"},
    };
    for (const auto& [code, text] : defectos)
        if (code == puntos) {
            MSGAVISO(QString::fromUtf8(text) + sufijo);
            return;
        }
    // Without a matching defect the suffix is shown alone, with mid(2) dropping its leading ". ".
    if (!sufijo.isEmpty()) MSGAVISO(sufijo.mid(2));
}

bool TFrmNacDefEdit::FechaBajaExit()
{
    if (const QString falla = fallaFechaBaja(oFechaBajaEdit); !falla.isEmpty()) {
        ERROR(falla);
        return false;
    }
    // An empty 10 kg date takes the leaving date typed.
    if (oFechaCarneEdit->text().trimmed().isEmpty()) oFechaCarneEdit->setText(oFechaBajaEdit->text().trimmed());
    return true;
}

bool TFrmNacDefEdit::TestNumDefPrevio(const QString& code) { return TESTNUMDEFPREVIO(*oDbfPartos, code, nRecno); }

bool TFrmNacDefEdit::NumDefExit(QWidget* next)
{
    if (oNumDefEdit->text().trimmed().isEmpty()) {
        // With an empty number and the sex combo as the next field, the focus goes on to the 10 kg
        // date; the move is queued so it runs after the current focus change.
        if (next == oSexoEdit) QTimer::singleShot(0, this, [this] { focusField(oFechaCarneEdit); });
        return true;
    }
    const QString code = EXPSIGLA(oNumDefEdit->text());
    oNumDefEdit->setText(code);
    // For a two-letter sigla, characters 5 and 6 of "ABAB23001" are the year "23".
    const bool mismoAnnoQueUltimo = lRepRecordarUltNum && !cLastNumDef.isEmpty() && code.mid(4, 2) == cLastNumDef.mid(4, 2);
    // A year other than the lambing's is only reported, unless it matches the last number
    // remembered; the result comes from TestNumDefPrevio alone.
    if (code.mid(4, 2) != yy(fechaPartoLamb()) && !mismoAnnoQueUltimo)
        ERROR(QStringLiteral("Distinto año de nacimiento en la identificación del animal"));
    lambing::avisosNumDef(registrosDe(this), code, false, QStringLiteral("Auxiliar"));
    return TestNumDefPrevio(code);
}

bool TFrmNacDefEdit::FechaCarneExit()
{
    if (EDITFECHA(oFechaCarneEdit)) return true;
    ERROR(fechaIncorrecta(oFechaCarneEdit));
    return false;
}

bool TFrmNacDefEdit::PuntosChar(int key) { return teclaPuntos(oPuntosEdit, key); }

bool TFrmNacDefEdit::SexoChar(int key)
{
    if (key != Qt::Key_M && key != Qt::Key_H) return false;
    oSexoEdit->setCurrentIndex(key == Qt::Key_M ? 0 : 1);
    focusNextChild();
    return true;
}

bool TFrmNacDefEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only key presses on the sex combo are taken here. M and H pick a sex and move on; other
        // keys return false so the combo handles them.
        if (watched == oSexoEdit) return SexoChar(key);
    }
    return TFrmNacCordero::eventFilter(watched, event);
}

bool TFrmNacDefEdit::grabar()
{
    auto refuse = [this](const QString& text, QWidget* field) {
        ERROR(text);
        focusField(field);
        return false;
    };
    // The checks run in field order, and the first failure keeps the edit step with the focus on
    // its field.
    if (const QString falla = fallaFechaBaja(oFechaBajaEdit); !falla.isEmpty()) return refuse(falla, oFechaBajaEdit);
    if (!EDITFECHA(oFechaCarneEdit)) return refuse(fechaIncorrecta(oFechaCarneEdit), oFechaCarneEdit);
    const xbase::Date baja = kit::textToDate(oFechaBajaEdit->text());
    const QString estado = oDbfPartos->getString(QStringLiteral("EstadoIgp")).trimmed();
    const QString code = EXPSIGLA(oNumDefEdit->text());
    if (code.isEmpty())
        return refuse(QStringLiteral("No se ha indicado el número de registro definitivo"), oNumDefEdit);
    // TestNumDefPrevio gives its own message; the comma expression focuses the number and returns
    // false.
    if (!TestNumDefPrevio(code)) return focusField(oNumDefEdit), false;
    const bool ok = grabaCordero(*oDbfPartos, visto(), [&](kit::TDbfDataSet& p) {
        p.putDate(QStringLiteral("FechaBaja"), baja);
        p.putString(QStringLiteral("NumDef"), code);
        if (oSexoEdit->currentIndex() >= 0) p.putString(QStringLiteral("Sexo"), oSexoEdit->currentText().left(1));
        p.putDate(QStringLiteral("FechaCarne"), kit::textToDate(oFechaCarneEdit->text()));
        p.putNumber(QStringLiteral("Puntos"), oPuntosEdit->text().trimmed().toInt());
        p.putString(QStringLiteral("Motivos"), kReposicion);
        // EstadoIgp becomes "B" unless it is already "N" or "D".
        if (estado != u"N" && estado != u"D") p.putString(QStringLiteral("EstadoIgp"), QStringLiteral("B"));
    }, [this](kit::TDbfDataSet& p) { return mismoCordero(p, true); });
    if (!ok) return false;
    // Remembered for NextNumDef and for NumDefExit's year check.
    if (lRepRecordarUltNum) cLastNumDef = code;
    // Queued so the dialog opens after Aceptar's own return to the search.
    if (cModoEdit == u"M") QTimer::singleShot(0, this, [this] { GetMadre(); });
    return true;
}

void TFrmNacDefEdit::Cancelar2Click()
{
    TFrmNacCordero::Cancelar2Click();
    // Searching by mother, the search is the next mother's dialog.
    if (cModoEdit == u"M") QTimer::singleShot(0, this, [this] { GetMadre(); });
}

bool TFrmNacDefEdit::GetMadre()
{
    // Asks again after an unknown mother, a mother with no lambs in the period or a cancelled
    // choice. Only an empty or cancelled mother ends the loop, closing the screen once control
    // returns to the event loop.
    for (;;) {
        GoBlank();
        TFrmLeeAnimal dlg(this);
        dlg.cSexo = QStringLiteral("H");
        dlg.lShowError = false;
        LEEANIMALHEMBRABOLO(dlg.oAnimal, dlg.oAceptar);
        const QString madre =
            kit::execModal(dlg) == QDialog::Accepted ? dlg.Cargo.toString().trimmed() : QString();
        if (madre.isEmpty()) {
            QTimer::singleShot(0, this, &TFrmNacDefEdit::close);
            return false;
        }
        std::vector<uint32_t> suyos;
        bool tienePartos = false;
        {
            kit::TDbfDataSet::SavedPosition keep(*oDbfPartos);
            oDbfPartos->setOrder(QStringLiteral("Madre"));
            // padTo(madre, 10) keys the scope to this mother on the Madre order.
            oDbfPartos->setScope(kit::DbfKey(padTo(madre, 10)));
            for (oDbfPartos->goTop(); !oDbfPartos->eof(); oDbfPartos->skip()) {
                // Any lambing of hers counts for tienePartos, even outside the period; only lambs
                // born between dIni and dFin are offered.
                tienePartos = true;
                const xbase::Date parto = fechaPartoLamb();
                if (parto >= dIni && parto <= dFin) suyos.push_back(oDbfPartos->recNo());
            }
            oDbfPartos->clearScope();
        }
        if (!tienePartos) {
            ERROR(QStringLiteral("La oveja indicada no figura en partos"));
            continue;
        }
        TestMadreOk(madre);
        if (suyos.empty()) {
            ERROR(QStringLiteral("La oveja indicada no tiene corderos en el periodo indicado"));
            continue;
        }
        // A single lamb is taken without showing a list.
        uint32_t recno = suyos.front();
        if (suyos.size() > 1) {
            TZtFrmArraySelect list(this);
            std::vector<QStringList> rows;
            for (uint32_t r : suyos) {
                oDbfPartos->goTo(r);
                auto text = [&](const char* f) { return oDbfPartos->getString(QLatin1String(f)).trimmed(); };
                rows.push_back({text("NumProv"), TXTSEXO(text("Sexo")), kit::dateTextOrEmpty(fechaPartoLamb()), text("Comentario"),
                                text("NumDef")});
            }
            list.SetDatos(QStringLiteral("Seleccionar cordero"), rows,
                          {QStringLiteral("Nº Prov."), QStringLiteral("Sexo"), QStringLiteral("Fecha"),
                           QStringLiteral("Comentario"), QStringLiteral("Nº Definitivo")},
                          {80, 70, 70, 170, 170});
            if (kit::execModal(list) != QDialog::Accepted || list.nResultado <= 0) continue;
            // nResultado counts rows from 1: choosing the second row gives suyos[1].
            recno = suyos[size_t(list.nResultado - 1)];
        }
        // The screen goes on with the NumProv order and the chosen record.
        oDbfPartos->setOrder(QStringLiteral("NumProv"));
        oDbfPartos->goTo(recno);
        ShowDatos();
        SetEdicion(true);
        preparaEdicion();
        return true;
    }
}

void MNUNACDEF(QWidget* parent)
{
    if (MUESTRAFORM(QStringLiteral("TFrmNacDefEdit"))) return;
    if (!shell::makeMissingTables({"PARTOS"})) return;
    DatosNacDef datos;
    if (GETDATOSNACDEF(parent, datos) != 1) return;
    try {
        auto* form = new TFrmNacDefEdit(parent);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->Inicializa(datos.dIni, datos.dFin);
        form->cModoEdit = datos.cModo;
        form->show();
        // In mode "M" the first mother is asked for at once, after the screen is shown.
        if (form->cModoEdit == u"M") form->GetMadre();
    } catch (const xbase::Error& e) {
        // Table errors raised while building or setting up the screen are reported here.
        common::sayTableError(e);
    }
}
