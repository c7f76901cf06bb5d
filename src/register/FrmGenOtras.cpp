/*
 * Shows and maintains ewes outside the registers, kept in otras.dat and looked up by
 * identification code. The screen moves over that table itself, so the current record is the shown
 * ewe: codigo reads its code, empty off the table, and ShowDatos fills every label from it,
 * blanking them when there is none. Editing, new ewes, listing, second tags and reidentification
 * run in other screens handed this one. MNUGENOTRAS reuses an open screen or builds one on the
 * last ewe, and OTRASBAJA writes the leaving date to the shown record.
 */
#include "register/FrmGenOtras.h"

#include "common/RegistroVisto.h"
#include "common/Codigos.h"
#include "common/DlgGet.h"
#include "common/FrmLeeAnimal.h"
#include "common/FrmLeeBolo.h"
#include "common/FrmLeeCrotal.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Tablas.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "register/DatosAnimal.h"
#include "register/FrmGenOtrasEdit.h"
#include "register/FrmGenOtrasLst.h"
#include "register/FrmGenOtrasReidentificar.h"
#include "register/FrmGenOtros2Bolo.h"
#include "register/Notas.h"
#include "shell/Aspecto.h"
#include "shell/MakeFiles.h"
#include "shell/Launchers.h"
#include "xbase/error.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Used as window title, help topic and caption of the dialogs this screen raises.
const QString kTitulo = QStringLiteral("Ovejas no inscritas");

} // namespace

TFrmGenOtras::TFrmGenOtras(QWidget* parent) : TRecordScreen(parent)
{
    CreateForm();
    openTables();
    setRecordDataSet(oDbfOtras);
}

void TFrmGenOtras::openTables()
{
    oDataSource = new kit::TCdxDataSource(this);
    try {
        auto open = [this](const char* member, const char* file, const char* index, bool readOnly) {
            return oDataSource->openTable(QLatin1String(member), QLatin1String(file), QLatin1String(index), readOnly);
        };
        // Only the ewes and their notes open writable; the registers and the equivalences are
        // read-only.
        kit::TDbfDataSet* otras = open("oDbfOtras", "otras.dat", "otras.ind", false);
        oDbfAnotar = open("oDbfAnotar", "IdentNot.dat", "IdentNot.ind", false);
        oDbfGenealo = open("oDbfGenealo", "Genealo.dat", "Genealo.ind", true);
        oDbfBajas = open("oDbfBajas", "bajas.dat", "bajas.ind", true);
        oDbfAuxiliar = open("oDbfAuxiliar", "Fundacio.dat", "Fundacio.ind", true);
        oDbfEquivale = open("oDbfEquivale", "equivale.dat", "equivale.ind", true);
        // Ordered by identification code, so seeks in SeekOtra and moveRecord go by code.
        otras->setOrder(QStringLiteral("Identific"));
        otras->lReuseDel = true;
        // Assigned last, so if any open throws oDbfOtras stays null; the null tests in the methods
        // below rely on that.
        oDbfOtras = otras;
    } catch (const xbase::Error& e) {
        // A missing register is named as every screen names it.
        common::sayTableError(e);
    }
}

void TFrmGenOtras::CreateForm()
{
    setObjectName(QStringLiteral("TFrmGenOtras"));
    setWindowTitle(kTitulo);
    setProperty("helpTopic", kTitulo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    using shell::RecordEntry;
    std::vector<RecordEntry> menu{
        otraOvejaEntries("Otro código", "&Otra"),
        entry("oMnuEditar", "&Editar", "Modifica los datos de la oveja mostrada", "Editar", &TFrmGenOtras::MnuEditar,
              QStyle::SP_FileDialogNewFolder),
        entry("oMnuAlta", "&Alta", "Da de alta una nueva oveja", "Alta", &TFrmGenOtras::MnuAlta, QStyle::SP_FileIcon),
        entry("oMnuBaja", "&Baja", "Da de baja o elimina la oveja mostrada", "Baja", &TFrmGenOtras::MnuBaja,
              QStyle::SP_TrashIcon),
        entry("oMnuNotas", "&Notas", "Notas en formato libre sobre la oveja", "Notas", &TFrmGenOtras::MnuNotas,
              QStyle::SP_FileDialogInfoView),
        entry("oMnuListar", "&Listar", "Lista los datos de las ovejas no inscritas", "Listar", &TFrmGenOtras::MnuListar,
              QStyle::SP_DialogSaveButton),
        RecordEntry{.name = "oMnuImportar",
                    .caption = QStringLiteral("&Importar"),
                    .items = {entry("oMnuImpOvejas", "&Ovejas", "Importar datos desde fichero de genotipado", "", &TFrmGenOtras::MnuImportar),
                              entry("oMnuImpSanea", "&Saneamiento", "Importar saneamiento desde fichero de genotipado", "", &TFrmGenOtras::MnuImpSanea),
                              entry("oMnuImpGenotipo", "&Genotipo", "Importar genotipado desde fichero Excel", "", &TFrmGenOtras::MnuImpGenotipo),
                              entry("oMnuImpMaedi", "&Maedi", "Importar datos Maedi desde fichero Excel", "", &TFrmGenOtras::MnuImpMaedi),
                              RecordEntry{},
                              entry("oMnuImpBajas", "&Bajas", "", "", &TFrmGenOtras::MnuImpBajas)}},
        entry("oMnu2Bolo", "&2º Bolo", "Dar de alta un segundo bolo para la oveja", "", &TFrmGenOtras::Mnu2Bolo),
        entry("oMnuReidentificar", "&Reidentificar", "Alta de bolos de reidentificación en ovejas de cruce", "",
              &TFrmGenOtras::MnuReidentificar),
        entry("oMnuSalir", "&Salir", "Abandona esta opción", "Salir", &TFrmGenOtras::MnuSalir,
              QStyle::SP_DialogCloseButton),
    };
    for (RecordEntry& e : navigationEntries(QStringLiteral("Oveja"))) menu.push_back(std::move(e));
    QVBoxLayout* layout =
        buildBars(menu, {"oMnuOtraOveja", "oMnuOtraBolo", "oMnuOtraCrotal", "|", "oMnuEditar", "oMnuAlta", "oMnuBaja", "|",
                         "oTbInicio", "oTbAnterior", "oTbSiguiente", "oTbFinal", "|", "oMnuNotas", "oMnuListar", "|",
                         "oMnuSalir"});
    auto* body = new QWidget(this);
    layout->addWidget(body, 1);

    // Each row is 20 pixels below the last, from y 12: the eleventh, the leaving date, lands at
    // 212. A row with an empty caption gets only its value, so oBolo2 sits unlabelled under the
    // first transponder.
    struct Fila {
        const char* caption;
        QLabel** label;
    };
    const Fila filas[] = {
        {"Código oveja:", &oCodigo},         {"Crotal Junta:", &oCodSana},
        {"Transponder:", &oBolo},            {"", &oBolo2},
        {"Sexo:", &oSexo},                   {"Fecha de nacimiento:", &oNacimiento},
        {"Tipo de nacimiento:", &oTipoNac},  {"Motivo descalificación:", &oMotivoDesc},
        {"Maedi:", &oMaedi},                 {"Genotipo:", &oGenotipo},
        {"Fecha de baja:", &oFechaBaja},
    };
    int y = 12;
    for (const Fila& f : filas) {
        if (*f.caption) {
            auto* caption = new QLabel(QString::fromUtf8(f.caption), body);
            caption->move(20, y);
        }
        auto* value = new QLabel(body);
        value->setGeometry(190, y, 250, 18);
        value->setProperty("cargo", QStringLiteral("C"));
        *f.label = value;
        y += 20;
    }
    oCodigo->setObjectName(QStringLiteral("oCodigo"));
    oBolo2->setObjectName(QStringLiteral("oBolo2"));
    oFechaBaja->setObjectName(QStringLiteral("oFechaBaja"));
    oNotas = new QLabel(body);
    oNotas->setObjectName(QStringLiteral("oNotas"));
    // The notes mark sits at the top right, on the same line as the code.
    oNotas->setGeometry(380, 12, 80, 18);
    oNotas->setProperty("cargo", QStringLiteral("C"));

    setLeeAnimal(LEEANIMALOTROSBOLO);
    setNotas([this] { MnuNotas(); });
    // Insert, Delete and Return run the same checks as the menu entries for new, leaving and
    // editing.
    bindKey(Qt::Key_Insert, [this] { MnuAlta(); });
    bindKey(Qt::Key_Delete, [this] { MnuBaja(); });
    bindKey(Qt::Key_Return, [this] { MnuEditar(); });

    // Wide enough for the whole menu on one line.
    resize(std::max(492, oMenu->sizeHint().width()), 292 + oMenu->sizeHint().height() + oToolBar->sizeHint().height());
    setFixedSize(size());
}

void TFrmGenOtras::FormInitialize()
{
    // The base set-up runs first, then the window is centred.
    TRecordScreen::FormInitialize();
    kit::centerOnScreen(this);
}

QString TFrmGenOtras::codigo() const
{
    // Empty when there is no table or it is off either end, so callers treat an empty code as no
    // ewe.
    if (!oDbfOtras || oDbfOtras->eof() || oDbfOtras->bof()) return QString();
    return oDbfOtras->getString(QStringLiteral("Identific")).trimmed();
}

void TFrmGenOtras::ShowDatos()
{
    const QString code = codigo();
    const bool hay = !code.isEmpty();
    // With no ewe every field reads as empty, so all labels are blanked rather than left from the
    // last ewe.
    auto field = [&](const char* name) { return hay ? oDbfOtras->getString(QLatin1String(name)).trimmed() : QString(); };
    oCodigo->setText(code);
    oCodSana->setText(field("CodSana"));
    oBolo->setText(SAYBOLO(field("Bolo")));
    oBolo2->setText(SAYBOLO(field("Bolo2")));
    const QString sexo = field("Sexo");
    // Only "M" and "H" are named; any other letter shows nothing.
    oSexo->setText(sexo == u"M" ? QStringLiteral("Macho") : sexo == u"H" ? QStringLiteral("Hembra") : QString());
    oNacimiento->setText(hay ? kit::dateTextOrEmpty(oDbfOtras->getDate(QStringLiteral("Nacimiento"))) : QString());
    oTipoNac->setText(hay ? TIPOPARTO(field("Tipo_Nac")) : QString());
    oMotivoDesc->setText(hay ? ATXTDESCOTRAS(field("MotivoDesc")) : QString());
    const QString maedi = field("Maedi");
    oMaedi->setText(maedi == u"S" ? QStringLiteral("Si") : maedi == u"N" ? QStringLiteral("No") : QString());
    oGenotipo->setText(field("Genotipo"));
    oFechaBaja->setText(hay ? kit::dateTextOrEmpty(oDbfOtras->getDate(QStringLiteral("FechaBaja"))) : QString());
    // The notes mark shows only when a notes record exists for this code.
    oNotas->setText(hay && oDbfAnotar->seek(notas::identKey(code)) ? QStringLiteral("Notas") : QString());
}

bool TFrmGenOtras::SeekOtra(const QString& code)
{
    const QString wanted = code.trimmed();
    if (wanted.isEmpty() || !oDbfOtras) return false;
    const auto before = oDbfOtras->savePosition();
    // The code is padded with spaces to the 10 characters of the index key. On a miss the old
    // position comes back, so the shown ewe stays.
    if (!oDbfOtras->seek(kit::DbfKey(wanted.leftJustified(10, u' ')))) {
        oDbfOtras->restorePosition(before);
        ERROR(QStringLiteral("La oveja indicada no figura como no inscrita"));
        return false;
    }
    ShowDatos();
    return true;
}

bool TFrmGenOtras::moveRecord(shell::RecordMove move)
{
    if (!oDbfOtras) return false;
    switch (move) {
    case shell::RecordMove::First:
        // Codes begin at "!": blank codes sort before it and are passed over.
        oDbfOtras->seek(kit::DbfKey(QStringLiteral("!")), true);
        return true;
    case shell::RecordMove::Previous: {
        // A blank code counts as the beginning of the table.
        const auto before = oDbfOtras->savePosition();
        // When the step lands on a blank code it is undone and the move reports failure, so
        // records sorting before "!" are never shown.
        if (!TRecordScreen::moveRecord(move)) return false;
        if (!codigo().isEmpty()) return true;
        oDbfOtras->restorePosition(before);
        return false;
    }
    default: return TRecordScreen::moveRecord(move);
    }
}

void TFrmGenOtras::MnuNotas()
{
    const QString code = codigo();
    if (code.isEmpty()) return;
    NOTAS(code, *oDbfAnotar, oNotas);
}

void TFrmGenOtras::MnuListar()
{
    MNUGENOTRASLST(this);
    // The current record is shown again once the called screen returns.
    ShowDatos();
}

void TFrmGenOtras::Mnu2Bolo() { MNUGENOTROS2BOLO(this); }

void TFrmGenOtras::MnuReidentificar()
{
    MNUGENOTRASREIDENTIFICAR(this);
    ShowDatos();
}

void TFrmGenOtras::MnuEditar()
{
    // Editing needs a ewe on screen; a new ewe needs only the open table. The flag tells the edit
    // screen which of the two it is.
    if (!codigo().isEmpty()) OTRASEDIT(this, true);
}

void TFrmGenOtras::MnuAlta()
{
    if (oDbfOtras) OTRASEDIT(this, false);
}

void TFrmGenOtras::MnuBaja()
{
    const QString code = codigo();
    if (code.isEmpty()) return;
    const int tipo = MSGDEFNUM(QStringLiteral("Seleccione el tipo de baja de la oveja"), kTitulo,
                               {QStringLiteral("&Fecha de baja"), QStringLiteral("&Eliminar"), QStringLiteral("&Cancelar")},
                               120);
    // Answer 1 sets a leaving date and 2 deletes after a second confirmation; any other answer
    // only redraws.
    if (tipo == 1) {
        OTRASBAJA(this);
    } else if (tipo == 2 &&
               MSGBORRAR(QStringLiteral("¿Está seguro que quiere eliminar los datos de la oveja ") + code +
                         QStringLiteral("?"))) {
        // The record is deleted only if it can be taken; when it cannot, the lambda reports it and
        // returns false, so the position is left unmoved.
        const bool deleted = registro::escribe(*oDbfOtras, kNoSeGrabaOveja, [this] {
            if (oDbfOtras->deleteRecord()) return true;
            ERROR(QStringLiteral("La oveja está bloqueada por otro usuario"));
            return false;
        });
        if (deleted) {
            // On to the next ewe; past the last one, the new last.
            oDbfOtras->skip(1);
            if (oDbfOtras->eof()) oDbfOtras->goBottom();
        }
    }
    // Runs on every path, so the labels always match the record now current.
    ShowDatos();
}

void MNUGENOTRAS(QWidget* parent, const QString& code)
{
    // An open screen is brought forward; with a blank code it only redraws the ewe it already
    // shows.
    if (auto* open = qobject_cast<TFrmGenOtras*>(GETFORM(QStringLiteral("TFrmGenOtras")))) {
        MUESTRAFORM(QStringLiteral("TFrmGenOtras"));
        if (!code.trimmed().isEmpty()) open->SeekOtra(code);
        else open->ShowDatos();
        open->activateWindow();
        return;
    }
    auto* form = new TFrmGenOtras(parent ? parent : kit::mainForm());
    // A screen whose tables failed to open is thrown away at once.
    if (!form->isOpen()) {
        delete form;
        return;
    }
    form->setAttribute(Qt::WA_DeleteOnClose);
    // Starting at the last ewe means a blank code, or a code that is not found (SeekOtra restores
    // the position), opens the screen on the last ewe.
    form->oDbfOtras->goBottom();
    if (!code.trimmed().isEmpty()) form->SeekOtra(code);
    form->ShowDatos();
    form->show();
    form->activateWindow();
}

// ---------------------------------------------------------------- leaving date

void OTRASBAJA(TFrmGenOtras* screen)
{
    kit::TDbfDataSet& otras = *screen->oDbfOtras;
    // The record seen is taken before the dialog, and the write goes back to its record number, so
    // the date lands on the ewe that was shown.
    const kit::SeenRecord visto = otras.seen();
    xbase::Date fecha = otras.getDate(QStringLiteral("FechaBaja"));
    // An empty date takes the ewe back into the flock.
    if (!DLGGETFECHA(QStringLiteral("Fecha de baja:"), kTitulo, fecha)) return;
    registro::escribe(otras, kNoSeGrabaOveja, [&] {
        if (!otras.goTo(visto.recno) || !otras.edit()) {
            ERROR(QStringLiteral("La oveja está bloqueada por otro usuario"));
            return false;
        }
        otras.putDate(QStringLiteral("FechaBaja"), fecha);
        return common::grabaVisto(otras, visto);
    });
}
