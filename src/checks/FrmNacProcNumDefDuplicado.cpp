/*
 * Finds registered replacement animals whose fixed identifier is carried as the definitive number
 * of more than one lamb record, then steps through them so the user can take the number away from
 * the wrong lamb. TFrmNacProcNumDefDuplicado asks for a flock, builds the replacement index once,
 * and scans the lambing table in IdNumDef order. The identifiers it finds go to
 * TFrmNacProcNumDefDuplShow, which reads the same lambing table through its parent and so needs
 * that table open. The detail window lists each identifier's lambs with their record numbers and
 * keeps a look of the lamb shown for the save. From the selected row it opens a restricted lamb
 * editor, the register, or the mother's lambings.
 */
#include "checks/FrmNacProcNumDefDuplicado.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "common/RegistroVisto.h"
#include "common/Procesando.h"
#include "common/TempTags.h"
#include "kit/AppData.h"
#include "kit/ArrayBrowse.h"
#include "kit/DbfDataSet.h"
#include "lambing/FrmNacEditar.h"
#include "lambing/Nacimientos.h"
#include "register/FrmGenOvejas.h"
#include "shell/Aspecto.h"
#include "shell/MakeFiles.h"
#include "shell/Modos.h"
#include "xbase/error.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

using checks::Campo;

namespace {

namespace FILE_LOCAL {
const QString kCaption = QStringLiteral("Corregir números definitivos duplicados");
} // namespace FILE_LOCAL

// The fixed identifier of a definitive number, trimmed.
QString IdNumDef(const kit::TDbfDataSet& p) { return Campo(p, "NumDef").mid(2); }

} // namespace

TFrmNacProcNumDefDuplicado::TFrmNacProcNumDefDuplicado(QWidget* parent) : checks::TFrmNacProc(parent, FILE_LOCAL::kCaption)
{
    setObjectName(QStringLiteral("TFrmNacProcNumDefDuplicado"));
    AbreTablas(false);
    AddGanaderia();
    oTexto = AddTexto(QStringLiteral("Este proceso comprueba que no haya reposición de corderos con el mismo número "
                                     "definitivo, y en el caso de haberlos proporcional a herramienta para corregir el "
                                     "error"),
                      3);
    EndLayout();
}

void TFrmNacProcNumDefDuplicado::FormInitialize()
{
    checks::TFrmNacProc::FormInitialize();
    // Only in a debug run on the server edition does the flock field start filled with a fixed
    // code.
    if (kit::AppData().lDebug() && shell::ESSERVER()) oGanaderia->setText(QStringLiteral("GT"));
}

void TFrmNacProcNumDefDuplicado::Indices()
{
    // The replacement index is built once per form, and lIndice stops AceptarClick from building
    // it again on later runs.
    oIdFijo = IndicesReposicion();
    lIndice = true;
}

QStringList TFrmNacProcNumDefDuplicado::TestNacimientos(const QString& cGan)
{
    QStringList aDatos;
    kit::TDbfDataSet& p = *oDbfPartos;
    p.setOrder(QStringLiteral("IdNumDef"));
    // With no flock the scan starts from the key "!"; with a flock it starts from the flock code.
    p.seek(kit::DbfKey(cGan.isEmpty() ? QStringLiteral("!") : cGan), true);
    while (!p.eof()) {
        const QString id = IdNumDef(p);
        // Records come in IdNumDef order, so the first identifier whose first two characters
        // differ from the flock code ends the scan.
        if (!cGan.isEmpty() && id.left(2) != cGan) break;
        oScr->Avanza();
        // A cancel returns an empty list, and AceptarClick checks the cancel flag before it reads
        // the result as "no duplicates".
        if (oScr->lCancelar()) return {};
        // The records from this one on that carry the same animal; those counted are passed over.
        int n = 0;
        const uint32_t primero = p.recNo();
        // After the count the table stands on the first record of the next identifier, or at end
        // of file. For three records of one identifier, n is 3 and the table is already past all
        // three; an empty identifier counts nothing.
        for (; !p.eof() && !id.isEmpty() && IdNumDef(p).startsWith(id); p.skip()) ++n;
        if (n > 1 && !aDatos.contains(id)) {
            // Record number 0 marks end of file, because there is no next record to come back to.
            const uint32_t siguiente = p.eof() ? 0 : p.recNo();
            p.goTo(primero);
            // The identifier is listed only when the first record's full definitive number is
            // found in the replacement index.
            if (oIdFijo->Seek(Campo(p, "NumDef"))) aDatos << id;
            if (siguiente) {
                p.goTo(siguiente);
            } else {
                // goBottom followed by one skip puts the table back at end of file, so the outer
                // loop ends.
                p.goBottom();
                p.skip();
            }
        } else if (n == 0) {
            p.skip();
        }
    }
    return aDatos;
}

void TFrmNacProcNumDefDuplicado::AceptarClick()
{
    const QString cGan = Ganaderia();
    QStringList aDatos;
    // oScr is shared with TestNacimientos, which advances it and reads its cancel flag; every way
    // out below closes and resets it.
    oScr = PROCESANDO(this, windowTitle(), QStringLiteral("Ordenando reposición"));
    try {
        if (!lIndice) Indices();
        oScr->Msg(QStringLiteral("Comprobando nacimientos"));
        aDatos = TestNacimientos(cGan);
    } catch (const xbase::Error& e) {
        oScr->Close();
        oScr.reset();
        common::sayTableError(e);
        return;
    }
    // The cancel flag is read before the progress window is released, so a cancelled scan ends
    // silently instead of reporting that there are no duplicates.
    const bool cancelado = oScr->lCancelar();
    oScr->Close();
    oScr.reset();
    if (cancelado) return;
    if (aDatos.isEmpty()) {
        ERROR(QStringLiteral("No existen números definitivos duplicados"));
        return;
    }
    // The form hides while the detail window runs. The inner scope destroys that window, and with
    // it any lamb editor it opened, before the form decides whether to close.
    hide();
    {
        TFrmNacProcNumDefDuplShow show(this, aDatos);
        kit::execModal(show);
    }
    if (Terminado()) {
        close();
        return;
    }
    // Unless Terminado reports the work done, the form comes back for another run on the server
    // edition and closes elsewhere.
    if (shell::ESSERVER()) {
        show();
        activateWindow();
    } else {
        close();
    }
}

// ---------------------------------------------------------------- the detail window

TFrmNacProcNumDefDuplShow::TFrmNacProcNumDefDuplShow(TFrmNacProcNumDefDuplicado* parent, QStringList datos)
    : kit::TForm(parent), aDatos(std::move(datos)), dialogo_(parent)
{
    setObjectName(QStringLiteral("TFrmNacProcNumDefDuplShow"));
    setWindowTitle(FILE_LOCAL::kCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(700, 620);

    // Each browse row also holds a sixth, unlisted cell with the lambing record number, which
    // recno() reads.
    oBrowse = new kit::TArrayBrowse(this);
    oBrowse->setObjectName(QStringLiteral("oBrowse"));
    oBrowse->setGeometry(10, 10, 680, 220);
    oBrowse->setColumns({{QStringLiteral("Nª Definitivo"), 110},
                         {QStringLiteral("Nº Prov."), 80},
                         {QStringLiteral("F. parto"), 80},
                         {QStringLiteral("Madre"), 110},
                         {QStringLiteral("Padre"), 110}});
    connect(oBrowse, &kit::TArrayBrowse::rowChanged, this, &TFrmNacProcNumDefDuplShow::BrowseChange);

    auto* panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("oPanel"));
    panel->setGeometry(10, 240, 680, 330);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(15, 10, 15, 10);
    grid->setHorizontalSpacing(12);
    int fila = 0;
    // Adds a caption and an empty value label on row fila. Only column 0 moves on to the next row,
    // and every call here uses column 0.
    auto campo = [&](const QString& caption, const char* name, int col = 0) {
        auto* label = new QLabel(caption, panel);
        auto* valor = new QLabel(panel);
        valor->setObjectName(QLatin1String(name));
        valor->setMinimumWidth(150);
        grid->addWidget(label, fila, col);
        grid->addWidget(valor, fila, col + 1);
        if (col == 0) ++fila;
        return valor;
    };
    oNumProv = campo(QStringLiteral("Número provisional:"), "oNumProv");
    oSexo = campo(QStringLiteral("Sexo Macho/Hembra:"), "oSexo");
    oFechaParto = campo(QStringLiteral("Fecha de parto:"), "oFechaParto");
    oMadre = campo(QStringLiteral("Número de la madre:"), "oMadre");
    oPadre = campo(QStringLiteral("Número del padre:"), "oPadre");
    oNCrias = campo(QStringLiteral("Tipo de parto:"), "oNCrias");
    oComentario = campo(QStringLiteral("Comentario:"), "oComentario");
    oFechaBaja = campo(QStringLiteral("Fecha de baja:"), "oFechaBaja");
    oMotivos = campo(QStringLiteral("Motivo de baja:"), "oMotivos");
    oNumDef = campo(QStringLiteral("Número definitivo:"), "oNumDef");
    oCodSana = campo(QStringLiteral("Número saneamiento:"), "oCodSana");
    oIgp = campo(QStringLiteral("Situación I.G.P.:"), "oIgp");
    oLblFechaDescl = new QLabel(QStringLiteral("Fecha"), panel);
    oLblFechaDescl->setObjectName(QStringLiteral("oLblFechaDescl"));
    oFechaDescl = new QLabel(panel);
    oFechaDescl->setObjectName(QStringLiteral("oFechaDescl"));
    // The date caption and value share the row of the I.G.P. value, the last one added, in columns
    // 2 and 3.
    grid->addWidget(oLblFechaDescl, fila - 1, 2);
    grid->addWidget(oFechaDescl, fila - 1, 3);
    oFechaCarne = campo(QStringLiteral("Fecha alcanza 10 Kg:"), "oFechaCarne");
    oPuntos = campo(QStringLiteral("Puntuación madre:"), "oPuntos");
    grid->setColumnStretch(3, 1);
    // These three values open the animal's register on a double click; see eventFilter.
    for (QLabel* l : {oMadre, oPadre, oNumDef}) l->installEventFilter(this);

    // Creates a button whose click calls the given member function.
    auto boton = [this](const char* name, const QString& caption, void (TFrmNacProcNumDefDuplShow::*run)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
        return b;
    };
    oNacimientos = boton("oNacimientos", QStringLiteral("Nacimentos"), &TFrmNacProcNumDefDuplShow::NacimientosClick);
    oGenealogias = boton("oGenealogias", QStringLiteral("Genealogías"), &TFrmNacProcNumDefDuplShow::GenealogiasClick);
    oPartosMadre = boton("oPartosMadre", QStringLiteral("Partos madre"), &TFrmNacProcNumDefDuplShow::PartosMadreClick);
    oBorrar = boton("oBorrar", QStringLiteral("Borrar reposición"), &TFrmNacProcNumDefDuplShow::BorrarClick);
    oAnterior = boton("oAnterior", QStringLiteral("&Anterior"), &TFrmNacProcNumDefDuplShow::AnteriorClick);
    oSiguiente = boton("oSiguiente", QStringLiteral("&Siguiente"), &TFrmNacProcNumDefDuplShow::SiguienteClick);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    connect(oCancelar, &QPushButton::clicked, this, &QWidget::close);
    int x = 10;
    // Buttons are laid out left to right on one row, each at least 80 pixels wide with 6 pixels
    // between them.
    for (QPushButton* b : {oNacimientos, oGenealogias, oPartosMadre, oBorrar, oAnterior, oSiguiente, oCancelar}) {
        const int w = std::max(80, b->sizeHint().width());
        b->setGeometry(x, 583, w, 25);
        x += w + 6;
    }
    shell::ASPECTOFORM(this);
    // Shows the first identifier, since nIndice starts at 1.
    Muestra();
}

TFrmNacProcNumDefDuplShow::~TFrmNacProcNumDefDuplShow()
{
    // The QPointer is null once the editor has deleted itself on close, so only a live editor is
    // deleted here.
    if (oFrmNac) delete oFrmNac.data();
}

kit::TDbfDataSet& TFrmNacProcNumDefDuplShow::partos() const { return *dialogo_->oDbfPartos; }

uint32_t TFrmNacProcNumDefDuplShow::recno() const
{
    const int row = oBrowse->currentRow();
    // 0 stands for no selected row; otherwise the record number comes from the sixth cell.
    return row < 0 ? 0 : oBrowse->cell(row, 5).toUInt();
}

void TFrmNacProcNumDefDuplShow::Muestra()
{
    GetDuplicado();
    // nIndice is 1-based over aDatos: Previous needs an index above 1, and Next needs one below
    // the count.
    oAnterior->setEnabled(nIndice > 1);
    oSiguiente->setEnabled(nIndice < aDatos.size());
}

void TFrmNacProcNumDefDuplShow::GetDuplicado()
{
    std::vector<QStringList> rows;
    // value() gives an empty string when nIndice is outside the list, and an empty identifier
    // leaves the browse with no rows.
    const QString id = aDatos.value(nIndice - 1);
    kit::TDbfDataSet& p = partos();
    {
        kit::TDbfDataSet::SavedPosition keep(p);
        p.setOrder(QStringLiteral("IdNumDef"));
        // The same prefix rule as TestNacimientos collects the identifier's lamb records in
        // IdNumDef order.
        for (p.seek(kit::DbfKey(id), true); !id.isEmpty() && !p.eof() && IdNumDef(p).startsWith(id); p.skip())
            rows.push_back({Campo(p, "NumDef"), Campo(p, "NumProv"), DTOC2(p.getDate(QStringLiteral("FechaParto"))),
                            Campo(p, "Madre"), Campo(p, "Padre"), QString::number(p.recNo())});
    }
    oBrowse->setRows(std::move(rows));
    oBrowse->setCurrentRow(0);
    // BrowseChange is called directly, so the panel follows the new rows without relying on the
    // row signal.
    BrowseChange();
}

void TFrmNacProcNumDefDuplShow::BrowseChange()
{
    kit::TDbfDataSet& p = partos();
    const uint32_t r = recno();
    // The panel is filled only when a row exists and its record can be reached. In that case
    // visto_ keeps the record as shown for BorrarClick's save; otherwise it is emptied.
    const bool on = r != 0 && p.goTo(r);
    visto_ = on ? p.seen() : kit::SeenRecord{};
    lambing::showLamb({oNumProv, oSexo, oFechaParto, oMadre, oPadre, oNCrias, oComentario, oFechaBaja, oMotivos, oNumDef,
                       oCodSana, oIgp, oLblFechaDescl, oFechaDescl, oFechaCarne, oPuntos},
                      p, on);
}

void TFrmNacProcNumDefDuplShow::AnteriorClick()
{
    // The bounds kept by the buttons' enabled state are checked again here.
    if (nIndice <= 1) return;
    --nIndice;
    Muestra();
}

void TFrmNacProcNumDefDuplShow::SiguienteClick()
{
    if (nIndice >= aDatos.size()) return;
    ++nIndice;
    Muestra();
}

void TFrmNacProcNumDefDuplShow::NacimientosClick()
{
    const uint32_t r = recno();
    if (!r) return;
    // The editor is made once and reused until it closes. With WA_DeleteOnClose its deletion
    // resets oFrmNac, so a later click builds a new one.
    if (!oFrmNac) {
        try {
            oFrmNac = new TFrmNacEditar(this);
        } catch (const xbase::Error& e) {
            common::sayTableError(e);
            return;
        }
        oFrmNac->setAttribute(Qt::WA_DeleteOnClose);
        // Only the lamb's own data may be changed from here.
        QAction* editar = oFrmNac->action("oMnuEditar");
        // Disables every menu and toolbar action, submenus included, except the edit action and
        // separators.
        std::function<void(QList<QAction*>)> apaga = [&](const QList<QAction*>& actions) {
            for (QAction* a : actions) {
                if (a->menu()) apaga(a->menu()->actions());
                if (a != editar && !a->isSeparator()) a->setEnabled(false);
            }
        };
        apaga(oFrmNac->oMenu1->actions());
        apaga(oFrmNac->oToolBar1->actions());
        if (editar) editar->setEnabled(true);
        TFrmNacEditar* nac = oFrmNac;
        // Return runs the edit. The other keys are bound to an empty function, so their editor
        // commands cannot run from here.
        nac->bindKey(Qt::Key_Return, [nac] { nac->TbEditar(); });
        for (int key : {Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F12, Qt::Key_Delete, Qt::Key_Insert})
            nac->bindKey(key, {});
    }
    // Each click moves the editor's own lambing table to the selected record and redraws it.
    oFrmNac->oDbfParto->goTo(r);
    oFrmNac->ShowDatos();
    oFrmNac->show();
    oFrmNac->raise();
    oFrmNac->activateWindow();
}

void TFrmNacProcNumDefDuplShow::GenealogiasClick()
{
    const int row = oBrowse->currentRow();
    // Column 0 holds the definitive number; an empty one opens nothing.
    if (row >= 0 && !oBrowse->cell(row, 0).isEmpty()) MNUGENOVEJAS(oBrowse->cell(row, 0), TFrmGenOvejas::kGeneral);
}

void TFrmNacProcNumDefDuplShow::PartosMadreClick()
{
    const int row = oBrowse->currentRow();
    if (row < 0) return;
    const QString madre = oBrowse->cell(row, 3);
    const QString fecha = oBrowse->cell(row, 2);
    std::vector<QStringList> rows;
    kit::TDbfDataSet& p = partos();
    {
        kit::TDbfDataSet::SavedPosition keep(p);
        p.setOrder(QStringLiteral("IdFijoMadre"));
        // The IdFijoMadre order is entered with the mother's number from its third character,
        // padded to 8, and read while IDFIJOIGUAL matches. Only lambings of exactly this mother on
        // the same date, compared as DTOC2 text, are kept.
        for (p.seek(kit::DbfKey(padTo(madre.mid(2), 8))); !p.eof() && IDFIJOIGUAL(Campo(p, "Madre"), madre); p.skip())
            if (Campo(p, "Madre") == madre && DTOC2(p.getDate(QStringLiteral("FechaParto"))) == fecha)
                rows.push_back({Campo(p, "NumDef"), Campo(p, "NumProv"), Campo(p, "Padre"), Campo(p, "Motivos"),
                                DTOC2(p.getDate(QStringLiteral("FechaBaja"))).trimmed()});
    }
    TZtFrmArraySelect dlg(this);
    dlg.setObjectName(QStringLiteral("TZtFrmArraySelect"));
    dlg.SetDatos(QStringLiteral("Partos de ") + madre + QStringLiteral(" de fecha ") + fecha, rows,
                 {QStringLiteral("Nº Definitivo"), QStringLiteral("Nº Prov."), QStringLiteral("Padre"),
                  QStringLiteral("Motivo baja"), QStringLiteral("F. Baja")},
                 {105, 68, 105, 120, 68});
    // With Accept hidden, the list is only for viewing.
    dlg.oBtnAceptar->hide();
    kit::execModal(dlg);
}

void TFrmNacProcNumDefDuplShow::BorrarClick()
{
    const int row = oBrowse->currentRow();
    const uint32_t r = recno();
    // Needs a selected row that carries a record number.
    if (row < 0 || !r) return;
    kit::TDbfDataSet& p = partos();
    // The record may have been changed since it was shown: the look again at save tells the
    // user, and only the same lamb loses its number. Without a look of its row, the number
    // listed is what tells the lamb.
    if (!p.goTo(r) || (visto_.recno != r && Campo(p, "NumProv") != oBrowse->cell(row, 1))) return;
    try {
        if (!p.edit()) {
            ERROR(QStringLiteral("El registro está bloqueado por otro usuario"));
            return;
        }
        // The lamb loses its definitive number, sire, leaving reason and leaving date, and its
        // I.G.P. state is set to A.
        for (const char* f : {"NumDef", "Padre", "Motivos"}) p.putString(QLatin1String(f), QString());
        p.putDate(QStringLiteral("FechaBaja"), xbase::Date());
        p.putString(QStringLiteral("EstadoIgp"), QStringLiteral("A"));
        // A failed save returns and leaves the rows as they were.
        if (!common::grabaVisto(p, visto_.recno == r ? visto_ : kit::SeenRecord{})) return;
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
        // The correction ends on the failure told, its tables with it.
        dialogo_->CierraTablasTrasError(e);
        close();
        return;
    }
    // The identifier's rows are read again; with two or more left it is still duplicated and stays
    // shown.
    GetDuplicado();
    if (oBrowse->rowCount() > 1) return;
    // Otherwise the identifier leaves the list. Removing the last of three drops nIndice from 3 to
    // min(3, 2) = 2.
    aDatos.removeAt(nIndice - 1);
    if (aDatos.isEmpty()) {
        close();
        return;
    }
    nIndice = std::min<int>(nIndice, int(aDatos.size()));
    Muestra();
}

bool TFrmNacProcNumDefDuplShow::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the mother, sire or definitive number label, when it has text, opens that
    // animal's register and consumes the event. Any other event goes to the base filter.
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* label = qobject_cast<QLabel*>(watched);
        if (label && (label == oMadre || label == oPadre || label == oNumDef) && !label->text().trimmed().isEmpty()) {
            MNUGENOVEJAS(label->text().trimmed(), TFrmGenOvejas::kGeneral);
            return true;
        }
    }
    return kit::TForm::eventFilter(watched, event);
}

void TFrmNacProcNumDefDuplShow::closeEvent(QCloseEvent* event)
{
    // The lamb editor closes together with this window.
    if (oFrmNac) oFrmNac->close();
    kit::TForm::closeEvent(event);
}

void MNUNACPROCNUMDEFDUPLICADO(QWidget* owner)
{
    // When MUESTRAFORM reports the form already open, no new one is made.
    if (MUESTRAFORM(QStringLiteral("TFrmNacProcNumDefDuplicado"))) return;
    if (!shell::makeMissingTables({"PARTO", "GENEALO", "AUXILIAR", "BAJAS"})) return;
    auto* form = checks::NUEVOFORM<TFrmNacProcNumDefDuplicado>(owner);
    if (!form) return;
    // The form is modeless and deletes itself on close.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
