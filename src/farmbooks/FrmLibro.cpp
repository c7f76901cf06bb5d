/*
 * Shows one farm register book one entry at a time. The book's definition, chosen by its Libro
 * value, sets the caption, the labelled fields, the table, the index order and whether entries are
 * split by species. The bars and keys move through the table, jump to the entries of a date, add,
 * edit, delete, print and stamp a sheet, and each of these ends by filling the labels through
 * MuestraDatos and texto. Entries already on a numbered sheet can't be edited or deleted. The
 * opening entry of the batch book is tied to the "BC" decreases of the individual register: they
 * are checked before it is deleted and are deleted with it. The lanza template builds each book's
 * window once and brings it forward on later calls.
 */
#include "farmbooks/FrmLibro.h"

#include "common/DlgGet.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "farmbooks/FrmLibroDiligenciar.h"
#include "farmbooks/FrmLibroEdit.h"
#include "farmbooks/FrmLibroImprimir.h"
#include "farmbooks/LibroCampos.h"
#include "shell/Aspecto.h"
#include "xbase/error.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace farmbooks {

// def is filled from the book's definition before CreateForm runs, because the whole form, its
// table and its keys are built from it.
TFrmLibro::TFrmLibro(Libro libro, QWidget* parent) : TRecordScreen(parent), def(LIBRODEF(libro)) { CreateForm(); }

void TFrmLibro::CreateForm()
{
    setWindowTitle(def.cCaption);
    setProperty("helpTopic", def.cAyuda);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Only books of movements fill aMotivos with the census movement reasons.
    if (def.lMovimiento) aMotivos = CENSOMOVIMIENTO(true);

    using shell::RecordEntry;
    const std::vector<RecordEntry> menu{
        {.name = "oMnuOtro", .caption = def.cMenuOtro, .hint = def.cHintOtro, .tip = QStringLiteral("Otro"),
         .action = [this] { MnuOtra(); }, .picture = QStyle::SP_FileDialogContentsView},
        {.name = "oMnuEditar", .caption = QStringLiteral("&Editar"), .hint = def.cHintEditar,
         .tip = QStringLiteral("Editar"), .action = [this] { MnuEditar(); }, .picture = QStyle::SP_FileDialogDetailedView},
        {.name = "oMnuAlta", .caption = QStringLiteral("&Alta"), .hint = def.cHintAlta, .tip = QStringLiteral("Alta"),
         .action = [this] { MnuAlta(); }, .picture = QStyle::SP_FileDialogNewFolder},
        {.name = "oMnuBaja", .caption = QStringLiteral("&Baja"), .hint = def.cHintBaja, .tip = QStringLiteral("Borrar"),
         .action = [this] { MnuBaja(); }, .picture = QStyle::SP_TrashIcon},
        {.name = "oMnuImprimir", .caption = QStringLiteral("&Imprimir"), .hint = def.cHintImprimir,
         .tip = QStringLiteral("Imprimir"), .action = [this] { MnuImprimir(); }, .picture = QStyle::SP_DialogSaveButton},
        {.name = "oMnuDiligenciar", .caption = QStringLiteral("&Diligenciar"),
         .hint = QStringLiteral("Marca como diligenciada la última hoja impresa en modelo oficial"),
         .action = [this] { MnuDiligenciar(); }},
        {.name = "oMnuSalir", .caption = QStringLiteral("&Salir"), .hint = QStringLiteral("Abandona esta opción"),
         .tip = QStringLiteral("Salir"), .action = [this] { MnuSalir(); }, .picture = QStyle::SP_DialogCloseButton},
        {.name = "oTbInicio", .tip = QStringLiteral("Inicio"), .action = [this] { MnuInicio(); },
         .picture = QStyle::SP_MediaSkipBackward},
        {.name = "oTbAnterior", .tip = QStringLiteral("Anterior"), .action = [this] { MnuAnterior(); },
         .picture = QStyle::SP_MediaSeekBackward},
        {.name = "oTbSiguiente", .tip = QStringLiteral("Siguiente"), .action = [this] { MnuSiguiente(); },
         .picture = QStyle::SP_MediaSeekForward},
        {.name = "oTbFinal", .tip = QStringLiteral("Final"), .action = [this] { MnuFinal(); },
         .picture = QStyle::SP_MediaSkipForward},
    };
    // The name list sets which menu entries appear on the bars and in what order.
    QVBoxLayout* body = buildBars(menu, {"oMnuOtro", "|", "oMnuEditar", "oMnuAlta", "oMnuBaja", "|", "oTbInicio",
                                         "oTbAnterior", "oTbSiguiente", "oTbFinal", "|", "oMnuImprimir", "|", "oMnuSalir"});

    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    // Each label is stored in aDatos under its field name, and MuestraDatos later sets it from
    // texto of that name, so every field shown here must be one texto can format.
    auto dato = [&](const QString& campo, const QString& caption) {
        auto* label = new QLabel(panel);
        label->setObjectName(QStringLiteral("o") + campo);
        label->setProperty("dataField", campo);
        label->setMinimumWidth(180);
        aDatos[campo] = label;
        fila(grid, caption, label);
    };
    // The species row exists only in books whose entries are split by species.
    if (def.lEspecie) dato(QStringLiteral("Tipo"), QStringLiteral("Especie:"));
    dato(QStringLiteral("Fecha"), QStringLiteral("Fecha:"));
    for (const TCampoLibro& c : def.aCampos) dato(c.cCampo, c.cEtiqueta);
    body->addWidget(panel);
    shell::ASPECTODATOS(panel);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // F9 is another date here; the animal lookups of the base have no place in a register.
    bindKey(Qt::Key_F9, [this] { MnuOtra(); });
    unbindKey(Qt::Key_F8);
    unbindKey(Qt::Key_F7);
    unbindKey(Qt::Key_F12);
    // Return, Delete and Insert call the same handlers as Editar, Baja and Alta, so the keys are
    // refused in the same cases as the buttons.
    bindKey(Qt::Key_Return, [this] { MnuEditar(); });
    bindKey(Qt::Key_Delete, [this] { MnuBaja(); });
    bindKey(Qt::Key_Insert, [this] { MnuAlta(); });

    // The source has the form as its Qt parent, so the form owns it.
    auto* source = new kit::TCdxDataSource(this);
    oDbf = source->openTable(QStringLiteral("oDbf"), libroFichero(def), libroIndice(def), false);
    oDbf->setOrder(def.cOrden);
    // Entries of an older book model stay in the table, unseen.
    if (def.lVersion) oDbf->setScope(kit::DbfKey(QStringLiteral("1")));
    // An empty book leaves the table at eof; MuestraDatos then blanks the labels and Editar turns
    // into Alta.
    oDbf->goTop();
    setRecordDataSet(oDbf);
}

void TFrmLibro::FormInitialize()
{
    TRecordScreen::FormInitialize();
    MuestraDatos();
}

QString TFrmLibro::texto(const QString& campo) const
{
    // Especie is taken as another name for the species, and both read the Tipo column.
    if (campo == QLatin1String("Tipo") || campo == QLatin1String("Especie"))
        return RAZAESPECIE(oDbf->getString(QStringLiteral("Tipo")).trimmed());
    if (campo == QLatin1String("Fecha")) return DTOC2(oDbf->getDate(campo));
    for (const TCampoLibro& c : def.aCampos) {
        // A request for "Unidad" also matches a field of unit kind stored under another column
        // name.
        if (c.cCampo != campo && !(campo == QLatin1String("Unidad") && c.nTipo == TCampoLibro::Tipo::Unidad)) continue;
        switch (c.nTipo) {
        case TCampoLibro::Tipo::Motivo:
            // Only the second character of the stored code is looked up, so a stored "BC" is
            // looked up as "C".
            return CENSOMOVIMIENTO(oDbf->getString(campo).mid(1, 1), true);
        case TCampoLibro::Tipo::Unidad: {
            const QString u = oDbf->getString(c.cCampo).trimmed();
            // Only "L" and "K" have names; any other code, blank included, shows as empty.
            return u == QLatin1String("L") ? QStringLiteral("Litros") : u == QLatin1String("K") ? QStringLiteral("Kilos") : QString();
        }
        case TCampoLibro::Tipo::Numero:
            return NTRIM0(oDbf->getNumber(campo), c.nDecimales);
        case TCampoLibro::Tipo::Texto:
            return oDbf->getString(campo).trimmed();
        }
    }
    return oDbf->getString(campo).trimmed();
}

void TFrmLibro::MuestraDatos()
{
    // When the table is closed or past its last entry, every label is cleared instead of reading a
    // record that isn't there.
    const bool hay = oDbf && oDbf->isOpen() && !oDbf->eof();
    for (auto& [campo, label] : aDatos) label->setText(hay ? texto(campo) : QString());
}

void TFrmLibro::MnuOtra()
{
    xbase::Date fecha;
    // Cancel or an empty date leaves the current entry in place.
    if (!DLGGETFECHA(def.cPregunta, QStringLiteral("Otra fecha"), fecha) || fecha.empty()) return;
    std::vector<uint32_t> registros;
    std::vector<QStringList> filas;
    {
        // The scan moves the table; keep puts it back at the end of the block, so a failed or
        // cancelled search leaves the shown entry unchanged.
        kit::TDbfDataSet::SavedPosition keep(*oDbf);
        // Books split by species are searched once for "C" and once for "O"; the other books are
        // searched once with no species.
        const QStringList especies = def.lEspecie ? QStringList{QStringLiteral("C"), QStringLiteral("O")} : QStringList{QString()};
        for (const QString& t : especies) {
            // The key is the species prefix followed by the date in dtos form; the loop reads on
            // only while both the species and the date still match.
            const QString clave = cPrefijo(def, t) + QString::fromStdString(fecha.dtos());
            const bool found = def.lEspecie ? oDbf->seek(clave) : oDbf->seek(kit::DbfKey(fecha));
            if (!found) continue;
            for (; !oDbf->eof() && esDeEspecie(*oDbf, def, t) && oDbf->getDate(QStringLiteral("Fecha")) == fecha;
                 oDbf->skip()) {
                // Record numbers are kept because the table returns to its old place when the
                // block ends, and goTo needs a number to reach the chosen entry.
                registros.push_back(oDbf->recNo());
                QStringList row;
                for (const TColumnaLibro& col : def.aColumnas) row << texto(col.cCampo);
                filas.push_back(row);
            }
        }
    }
    if (registros.empty()) {
        ERROR(def.cNinguno);
        return;
    }
    size_t elegido = 0;
    if (registros.size() > 1) {
        TZtFrmArraySelect dlg(this);
        QStringList titulos;
        std::vector<int> anchos;
        for (const TColumnaLibro& col : def.aColumnas) {
            titulos << col.cTitulo;
            anchos.push_back(col.nAncho);
        }
        dlg.SetDatos(def.cTituloLista + DTOC2(fecha), filas, titulos, anchos);
        for (int i = 0; i < int(def.aColumnas.size()); ++i)
            if (def.aColumnas[size_t(i)].lDerecha) dlg.SetAlign(i, Qt::AlignRight);
        // nResultado counts rows from 1, so the second row gives 2 and selects registros[1]. A
        // cancel or a value below 1 keeps the current entry.
        if (kit::execModal(dlg) != QDialog::Accepted || dlg.nResultado < 1) return;
        elegido = size_t(dlg.nResultado - 1);
    }
    oDbf->goTo(registros[elegido]);
    MuestraDatos();
}

namespace {

// The decreases ("BC") a batch opening of the species and date wrote in the individual register.
std::vector<uint32_t> copiasCenso(kit::TDbfDataSet& individual, const QString& t, xbase::Date fecha)
{
    // The prefix comes from the individual register's own definition, so the key is built the way
    // that book builds it.
    const TLibroDef& censo = LIBRODEF(Libro::AltasyBajas);
    // The caller's table is left in the Tipo order.
    individual.setOrder(QStringLiteral("Tipo"));
    std::vector<uint32_t> copias;
    // Only entries of the same species and date are read, and of those only the ones with motive
    // "BC" are kept.
    if (individual.seek(cPrefijo(censo, t) + QString::fromStdString(fecha.dtos())))
        for (; !individual.eof() && esDeEspecie(individual, censo, t) && individual.getDate(QStringLiteral("Fecha")) == fecha;
             individual.skip())
            if (individual.getString(QStringLiteral("Motivo")).trimmed() == QLatin1String("BC")) copias.push_back(individual.recNo());
    return copias;
}

} // namespace

bool TFrmLibro::esApertura() const
{
    // True only for the batch book's entry with motive "AA"; in other books the motive isn't read.
    return def.nLibro == Libro::AltasyBajasLotes && oDbf->getString(QStringLiteral("Motivo")).trimmed() == QLatin1String("AA");
}

// The refusals that edit and delete share; true when the change is refused (the user was told).
bool TFrmLibro::refusedChange(bool borrar)
{
    // A non-zero Hoja means the entry is on a numbered sheet, and the message ends with that
    // sheet's number.
    const int hoja = int(oDbf->getNumber(QStringLiteral("Hoja")));
    if (hoja != 0) {
        ERROR((borrar ? def.cRegistradoBorrar : def.cRegistrado) + QString::number(hoja));
        return true;
    }
    // In the individual register, a motive whose second character is "C" marks an entry of the
    // batch control, and such entries are refused.
    if (def.nLibro == Libro::AltasyBajas && oDbf->getString(QStringLiteral("Motivo")).mid(1, 1) == QLatin1String("C")) {
        ERROR(borrar ? QStringLiteral("El control por lotes no permite el borrado")
                     : QStringLiteral("El control por lotes no permite edición"));
        return true;
    }
    return false;
}

void TFrmLibro::MnuEditar()
{
    // There is nothing to edit on an empty book or past the last entry, so a new entry is started
    // instead.
    if (oDbf->eof()) {
        MnuAlta();
        return;
    }
    if (refusedChange(false)) return;
    // The batch book's opening can be deleted but never edited.
    if (esApertura()) {
        ERROR(QStringLiteral("No se permite la edición de la apertura de libro"));
        return;
    }
    MNULIBROEDIT(this, false);
}

void TFrmLibro::MnuAlta() { MNULIBROEDIT(this, true); }

void TFrmLibro::MnuBaja()
{
    if (oDbf->eof() || refusedChange(true)) return;
    if (esApertura()) {
        const QString t = oDbf->getString(QStringLiteral("Tipo")).trimmed();
        const xbase::Date fecha = oDbf->getDate(QStringLiteral("Fecha"));
        bool posteriores = false;
        {
            kit::TDbfDataSet::SavedPosition keep(*oDbf);
            const uint32_t apertura = oDbf->recNo();
            // Seeking the species prefix alone reaches that species' entries. Any record other
            // than the opening counts, whatever its date.
            oDbf->seek(cPrefijo(def, t));
            for (; !oDbf->eof() && esDeEspecie(*oDbf, def, t); oDbf->skip())
                if (oDbf->recNo() != apertura) posteriores = true;
        }
        // The opening can be deleted only while it is the only entry of its species in the book.
        if (posteriores) {
            ERROR(QStringLiteral("No se permite el borrado de la apertura del libro al existir movimientos posteriores"));
            return;
        }
        const TLibroDef& censo = LIBRODEF(Libro::AltasyBajas);
        kit::TCdxDataSource source(this);
        kit::TDbfDataSet* individual = source.openTable(QStringLiteral("oDbfCenso"), libroFichero(censo), libroIndice(censo), true);
        // A stamp in the individual register for the opening's species and date also blocks the
        // delete, and the message shows its text.
        const QString diligencia = ESTADILIGENCIADO(*individual, t, fecha);
        if (!diligencia.isEmpty()) {
            ERROR(QStringLiteral("Esta anotación ya está diligenciada con fecha ") + diligencia +
                  QStringLiteral(" en el libro individual"));
            return;
        }
        // Its decrease, once on a numbered sheet of the individual register, is frozen there.
        for (uint32_t r : copiasCenso(*individual, t, fecha))
            if (const int hoja = individual->goTo(r) ? int(individual->getNumber(QStringLiteral("Hoja"))) : 0; hoja != 0) {
                ERROR(censo.cRegistradoBorrar + QString::number(hoja));
                return;
            }
    }
    MnuBorrar();
}

bool TFrmLibro::deleteShown()
{
    // The opening flag, species and date are read before the delete, because after it the record
    // is gone and these values are still needed to find its decreases.
    const bool apertura = esApertura();
    const QString t = oDbf->getString(QStringLiteral("Tipo")).trimmed();
    const xbase::Date fecha = oDbf->getDate(QStringLiteral("Fecha"));
    // Read again: another station may have numbered it while the question was open.
    oDbf->goTo(oDbf->recNo());
    // These are the same refusals as in MnuBaja, checked again on the freshly read record.
    if (refusedChange(true)) return false;
    // If the base delete is refused or fails, the individual register is left untouched.
    if (!TRecordScreen::deleteShown()) return false;
    if (!apertura) return true;
    // The decrease the opening made in the individual register goes with it.
    const TLibroDef& censo = LIBRODEF(Libro::AltasyBajas);
    kit::TCdxDataSource source(this);
    kit::TDbfDataSet* individual = source.openTable(QStringLiteral("oDbfCenso"), libroFichero(censo), libroIndice(censo), false);
    // A decrease that can't be deleted is reported, but the book's delete still counts as done, so
    // the two registers can end up differing.
    for (uint32_t r : copiasCenso(*individual, t, fecha))
        if (individual->goTo(r) && !individual->deleteRecord())
            ERROR(QStringLiteral("El registro está en uso por otro usuario"));
    return true;
}

void TFrmLibro::MnuImprimir()
{
    std::unique_ptr<TFrmLibroImprimir> dlg = newLibroImprimir(def.nLibro, this);
    kit::execModal(*dlg);
    // Printing can number sheets, so the labels are read again afterwards.
    MuestraDatos();
}

void TFrmLibro::MnuDiligenciar()
{
    TFrmLibroDiligenciar dlg(def, *oDbf, this);
    // In books without species, a zero sheet in the dialog's first row means no official sheet was
    // printed, so there is nothing to stamp.
    if (!def.lEspecie && dlg.aDat.front().nHoja == 0) {
        ERROR(QStringLiteral("No se ha impreso hojas de modo oficial"));
        return;
    }
    if (kit::execModal(dlg) != 1) return;
    const QString t = dlg.especie();
    const int hoja = dlg.hoja();
    const QString clave = cPrefijo(def, t) + claveHoja(hoja, 99);
    {
        kit::TDbfDataSet::SavedPosition keep(*oDbf);
        oDbf->setOrder(QStringLiteral("Hoja"));
        if (oDbf->seek(clave)) {
            ERROR(QStringLiteral("Hoja ya diligenciada con fecha ") + DTOC2(oDbf->getDate(QStringLiteral("Fecha"))));
            return;
        }
    }
    if (!oDbf->append()) {
        ERROR(QStringLiteral("Error de actualización, proceso abortado   ") + QStringLiteral("El registro está en uso por otro usuario"));
        return;
    }
    // Version "1" keeps the stamp inside the scope the form set when it opened, so it shows with
    // the other entries.
    if (def.lVersion) oDbf->putString(QStringLiteral("Version"), QStringLiteral("1"));
    if (def.lEspecie) oDbf->putString(QStringLiteral("Tipo"), t);
    oDbf->putNumber(QStringLiteral("Hoja"), hoja);
    oDbf->putNumber(QStringLiteral("Linea"), 99);
    oDbf->putDate(QStringLiteral("Fecha"), dlg.fecha());
    oDbf->putString(QStringLiteral("Documento"), QStringLiteral("Diligenciado"));
    oDbf->update();
    MuestraDatos();
}

namespace {

template <class Viewer>
void lanza(QWidget* owner)
{
    // The window is looked up by its class name without the namespace; for example,
    // "farmbooks::TFrmLibroEntregas" gives "TFrmLibroEntregas". A later call therefore finds the
    // window already open.
    kit::TForm* form = GETFORM(QString::fromLatin1(Viewer::staticMetaObject.className()).section(QStringLiteral("::"), -1));
    if (!form) {
        // The books are the program's own tables: a missing one is made, and the book opens on it.
        if (!common::sayingTableErrors([&] { form = new Viewer(owner ? owner : kit::mainForm()); }, true)) return;
        // A window made here is deleted when it is closed.
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    // A window that was already open may show old data, so its labels are filled again before it
    // is raised.
    if (auto* viewer = qobject_cast<TFrmLibro*>(form)) viewer->MuestraDatos();
    form->show();
    form->raise();
    form->activateWindow();
    form->setFocus();
}

} // namespace

// Each menu entry opens the viewer of one book through lanza.
void MNULIBROALIMENTOS2013(QWidget* owner) { lanza<TFrmLibroAlimentos2013>(owner); }
void MNULIBROMEDICAMENTOS2013(QWidget* owner) { lanza<TFrmLibroMedicamentos2013>(owner); }
void MNULIBROPIENSOSMED2013(QWidget* owner) { lanza<TFrmLibroPiensosMed2013>(owner); }
void MNULIBROALTASYBAJAS2013(QWidget* owner) { lanza<TFrmLibroAltasyBajas2013>(owner); }
void MNULIBROENTREGAS(QWidget* owner) { lanza<TFrmLibroEntregas>(owner); }
void MNULIBROALTASYBAJASLOTES(QWidget* owner) { lanza<TFrmLibroAltasyBajasLotes>(owner); }

} // namespace farmbooks
