/*
 * Keeps the special transponders of crossbred ewes. It is a fixed-size record screen over
 * OtrasBolos.dat in bolus order, and shows the header and bolus of the record it is on.
 * equivale.dat is opened in bolus order as well, so that deleting a transponder also removes its
 * own equivale record. Adding and editing go through a separate editor, and the list is redrawn
 * when the editor closes. If a table fails to open, oDbf stays null, and the entry point and the
 * editor launcher then return without showing anything.
 */
#include "register/FrmGenOtrasReidentificar.h"

#include "common/DbfLookup.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "common/RedFile.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "register/DatosAnimal.h"
#include "register/FrmGenOtrasReidentificarEdit.h"
#include "xbase/error.h"
#include "shell/MakeFiles.h"

#include <QDate>
#include <QLabel>
#include <QVBoxLayout>

TFrmGenOtrasReidentificar::TFrmGenOtrasReidentificar(QWidget* parent) : TRecordScreen(parent)
{
    setObjectName(QStringLiteral("TFrmGenOtrasReidentificar"));
    setWindowTitle(QStringLiteral("Bolos reidentificados de otras ovejas"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    using shell::RecordEntry;
    // The screen's own commands come first and the shared navigation entries are added after them.
    // buildBars lays them out in the order of the ids given, with "|" as a separator.
    std::vector<RecordEntry> menu{
        entry("oMnuOtra", "&Otro", "Seleccionar un nuevo bolo", "Otro bolo", &TFrmGenOtrasReidentificar::MnuOtra,
              QStyle::SP_FileDialogContentsView),
        entry("oMnuEditar", "&Editar", "Modificar motivo o fecha de implantación", "Editar",
              &TFrmGenOtrasReidentificar::MnuEditar, QStyle::SP_FileDialogNewFolder),
        entry("oMnuAlta", "&Alta", "Añade un nuevo bolo especial", "Alta", &TFrmGenOtrasReidentificar::MnuAlta,
              QStyle::SP_FileIcon),
        entry("oMnuEliminar", "Elimina&r", "Suprimir un bolo especial", "Eliminar", &TFrmGenOtrasReidentificar::MnuEliminar,
              QStyle::SP_TrashIcon),
        entry("oMnuSalir", "&Salir", "Abandona esta opción", "Salir", &TFrmGenOtrasReidentificar::MnuSalir,
              QStyle::SP_DialogCloseButton),
    };
    for (RecordEntry& e : navigationEntries(QStringLiteral("Oveja"))) menu.push_back(std::move(e));
    QVBoxLayout* layout = buildBars(menu, {"oMnuOtra", "|", "oMnuEditar", "oMnuAlta", "oMnuEliminar", "|", "oTbInicio",
                                           "oTbAnterior", "oTbSiguiente", "oTbFinal", "|", "oMnuSalir"});
    auto* body = new QWidget(this);
    layout->addWidget(body, 1);
    auto* caption = new QLabel(QStringLiteral("Transponder:"), body);
    caption->move(20, 30);
    oBolo = new QLabel(body);
    oBolo->setObjectName(QStringLiteral("oBolo"));
    oBolo->setGeometry(130, 30, 300, 18);
    oBolo->setProperty("cargo", QStringLiteral("C"));

    // Another transponder comes from the list; there are no animal lookups or notes here.
    bindKey(Qt::Key_F9, [this] { MnuOtra(); });
    unbindKey(Qt::Key_F8);
    unbindKey(Qt::Key_F7);
    unbindKey(Qt::Key_F12);
    bindKey(Qt::Key_Insert, [this] { MnuAlta(); });
    bindKey(Qt::Key_Delete, [this] { MnuEliminar(); });
    bindKey(Qt::Key_Return, [this] { MnuEditar(); });
    // Width is at least 542, or more if the menu needs it. Height is 142 plus the menu and the
    // toolbar. setFixedSize then locks that size.
    resize(std::max(542, oMenu->sizeHint().width()), 142 + oMenu->sizeHint().height() + oToolBar->sizeHint().height());
    setFixedSize(size());

    oDataSource = new kit::TCdxDataSource(this);
    try {
        kit::TDbfDataSet* bolos =
            oDataSource->openTable(QStringLiteral("oDbf"), QStringLiteral("OtrasBolos.dat"), QStringLiteral("OtrasBolos.ind"), false);
        oDbfEquivale = oDataSource->openTable(QStringLiteral("oDbfEquivale"), QStringLiteral("equivale.dat"),
                                              QStringLiteral("equivale.ind"), false);
        oDbfOtras = oDataSource->openTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"), true);
        bolos->setOrder(QStringLiteral("Bolo"));
        oDbfEquivale->setOrder(QStringLiteral("Bolo"));
        // oDbf is set only after all three tables are open and their orders are set. Any error
        // leaves it null, so isOpen reports false.
        oDbf = bolos;
    } catch (const xbase::Error& e) {
        // A missing register is named as every screen names it.
        common::sayTableError(e);
    }
    setRecordDataSet(oDbf);
}

QString TFrmGenOtrasReidentificar::cabecera() const
{
    // No record is current at either end of the table, so there is no header to return.
    if (!oDbf || oDbf->eof() || oDbf->bof()) return QString();
    return oDbf->getString(QStringLiteral("Cabecera")).trimmed();
}

bool TFrmGenOtrasReidentificar::deBaja() const
{
    // Tables without the Baja field never report a withdrawal.
    if (!oDbf || oDbf->eof() || !oDbf->hasField(QStringLiteral("Baja"))) return false;
    const QVariant v = oDbf->fieldGet(QStringLiteral("Baja"));
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::QDate: return !v.toDate().isNull();
    // Text marks: blank, "N" or "0" mean not withdrawn, and anything else, such as "S", means
    // withdrawn.
    default: return !v.toString().trimmed().isEmpty() && v.toString().trimmed() != u"N" && v.toString().trimmed() != u"0";
    }
}

void TFrmGenOtrasReidentificar::MuestraDatos()
{
    const QString cab = cabecera();
    if (cab.isEmpty() && (!oDbf || oDbf->eof())) {
        oBolo->clear();
        return;
    }
    const QString bolo = oDbf->getString(QStringLiteral("Bolo"));
    // The bolus is split after six characters. For example, header "AB" with bolus "123456789012"
    // shows "AB", seven spaces, "123456", two spaces and "789012".
    oBolo->setText(cab.leftJustified(7, u' ') + QStringLiteral("  ") + bolo.left(6) + QStringLiteral("  ") + bolo.mid(6).trimmed());
}

bool TFrmGenOtrasReidentificar::moveRecord(shell::RecordMove move)
{
    if (!oDbf) return false;
    if (move == shell::RecordMove::First) {
        // First seeks the key "!" and reports success whatever the seek finds. All other moves go
        // to the base screen.
        oDbf->seek(kit::DbfKey(QStringLiteral("!")), true);
        return true;
    }
    return TRecordScreen::moveRecord(move);
}

void TFrmGenOtrasReidentificar::MnuOtra()
{
    if (!oDbf) return;
    std::vector<QStringList> rows;
    std::vector<uint32_t> recnos;
    {
        kit::TDbfDataSet::SavedPosition keep(*oDbf);
        for (oDbf->goTop(); !oDbf->eof(); oDbf->skip()) {
            rows.push_back({oDbf->getString(QStringLiteral("Cabecera")).trimmed(), oDbf->getString(QStringLiteral("Bolo")).trimmed()});
            recnos.push_back(oDbf->recNo());
        }
    }
    TZtFrmArraySelect dlg(this);
    dlg.SetDatos(QStringLiteral("Seleccionar bolo"), rows, {QStringLiteral("Cabecera"), QStringLiteral("Bolo")}, {70, 130});
    kit::execModal(dlg);
    // nResultado counts from 1, and 0 or a value out of range leaves the record as it was. For
    // example, choosing the third row goes to recnos[2].
    if (dlg.nResultado < 1 || size_t(dlg.nResultado) > recnos.size()) return;
    oDbf->goTo(recnos[size_t(dlg.nResultado - 1)]);
    MuestraDatos();
}

bool TFrmGenOtrasReidentificar::seekEquivale(const QString& bolo, const QString& cab)
{
    if (!oDbfEquivale) return false;
    // Keys are padded to 16. The loop walks the duplicates of the bolus until one has the same
    // header. On true, the table is left on that record.
    const QString key = padTo(bolo, 16);
    for (bool found = oDbfEquivale->seek(kit::DbfKey(key)); found && !oDbfEquivale->eof(); oDbfEquivale->skip()) {
        if (oDbfEquivale->getString(QStringLiteral("Bolo")) != key) return false;
        if (oDbfEquivale->getString(QStringLiteral("Cabecera")).trimmed() == cab.trimmed()) return true;
    }
    return false;
}

void TFrmGenOtrasReidentificar::MnuEliminar()
{
    if (!oDbf || oDbf->eof() || cabecera().isEmpty()) return;
    if (!MSGBORRAR(QStringLiteral("¿Eliminar el transponder indicado?"))) return;
    // The bolus and header are read before deleting, because the record pointer moves afterwards.
    const QString bolo = oDbf->getString(QStringLiteral("Bolo"));
    const QString cab = cabecera();
    const bool deleted = registro::escribe(*oDbf, kNoSeGrabaTransponder, [this] {
        return redRecord([this] { return oDbf->deleteRecord(); });
    });
    // When the delete fails, the record is redrawn and equivale.dat is not touched.
    if (!deleted) {
        MuestraDatos();
        return;
    }
    // The next record is shown. Past the end, the last record is shown.
    oDbf->skip(1);
    if (oDbf->eof()) oDbf->goBottom();
    // Only its own record: another transponder of the bolus keeps its header.
    if (seekEquivale(bolo, cab))
        registro::escribe(*oDbfEquivale, kNoSeGrabaTransponder, [this] {
            return redRecord([this] { return oDbfEquivale->deleteRecord(); });
        });
    MuestraDatos();
}

void TFrmGenOtrasReidentificar::MnuAlta() { MNUGENOTRASREIDENTIFICAREDIT(this, true); }

// A position with no header opens the editor as a new record rather than an edit.
void TFrmGenOtrasReidentificar::MnuEditar() { MNUGENOTRASREIDENTIFICAREDIT(this, cabecera().isEmpty()); }

void MNUGENOTRASREIDENTIFICAR(QWidget* parent)
{
    // Without a parent the main form is used. A table that failed to open has already shown its
    // error, so nothing opens.
    TFrmGenOtrasReidentificar list(parent ? parent : kit::mainForm());
    if (!list.isOpen()) return;
    list.MnuInicio();
    kit::execModal(list);
}

void MNUGENOTRASREIDENTIFICAREDIT(TFrmGenOtrasReidentificar* list, bool lNew)
{
    if (!list || !list->isOpen()) return;
    TFrmGenOtrasReidentificarEdit editor(list, lNew);
    kit::execModal(editor);
    // The list is redrawn however the editor was closed.
    list->MuestraDatos();
}
