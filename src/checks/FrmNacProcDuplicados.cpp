/*
 * Finds lambing records that repeat the same provisional number, birth date and mother, and lets
 * the user resolve them. Busca builds a temporary index in that key order, walks the table on the
 * engine's work area, and keeps every group of two or more, optionally only for mothers of one
 * flock. TFrmNacProcDuplEdit shares that list by reference with the dialog. Editing or deleting a
 * row first checks that its record is unchanged. After each change, TestOk marks the last
 * remaining row of a duplicate set as done.
 */
#include "checks/FrmNacProcDuplicados.h"

#include "checks/Correccion.h"
#include "common/DbfLookup.h"
#include "common/DlgGet.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/RedFile.h"
#include "common/TempTags.h"
#include "kit/ArrayBrowse.h"
#include "kit/DbfDataSet.h"
#include "lambing/FrmNacEditar.h"
#include "printing/VelmorPrn.h"
#include "register/FrmGenOvejas.h"
#include "shell/Aspecto.h"
#include "shell/MakeFiles.h"
#include "shell/Modos.h"
#include "xbase/error.h"
#include "xbase/workarea.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using checks::TDuplicado;

namespace {

namespace FILE_LOCAL {
const QString kCaption = QStringLiteral("Comprobar números provisionales duplicados");
} // namespace FILE_LOCAL
// The hidden text of the editor's last column. A row whose text equals it shows the "ok" picture.
const QString kHecho = QStringLiteral("S");

// The date as YYYYMMDD text, so left(6) gives the year and month.
QString Dtos(xbase::Date fecha) { return QString::fromLatin1(fecha.dtos()); }

} // namespace

TFrmNacProcDuplicados::TFrmNacProcDuplicados(QWidget* parent) : TFrmNacProc(parent, FILE_LOCAL::kCaption)
{
    setObjectName(QStringLiteral("TFrmNacProcDuplicados"));
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("Nacimien.dat"), QStringLiteral("nacimien.ind"), false);
    // An insemination centre types the flock too (it has no flock table to name it from).
    lBandaInseminador = true;
    AddGanaderia();
    checks::TextoExplicacion(AddTexto(QString(), 2),
                             QStringLiteral("     Este procedimiento comprueba que los numeros provisionales de los "
                                            "corderos de la ganadería no estén duplicados dentro del mismo mes y año"),
                             400);
    EndLayout();
}

bool TFrmNacProcDuplicados::Busca(const QString& ganaderia)
{
    aDatos.clear();
    oScr = PROCESANDO(this, windowTitle(), QStringLiteral("Ordenando reposición"));
    // The temporary tag is built only once per dialog, however many searches are run.
    if (!lIndice) {
        ADDTEMPTAG(*oDbfPartos, QStringLiteral("NumFecha"), QStringLiteral("NumProv + Dtos( FechaParto) + Madre"));
        lIndice = true;
    }
    oScr->Msg(QStringLiteral("Comprobando partos"));
    oDbfPartos->setOrder(QStringLiteral("NumFecha"));
    // Read on the engine's area: the whole table goes by, and most records repeat nothing.
    xbase::WorkArea& a = oDbfPartos->workArea();
    const int fNumProv = a.fieldIndexOrThrow("NumProv");
    const int fFecha = a.fieldIndexOrThrow("FechaParto");
    const int fMadre = a.fieldIndexOrThrow("Madre");
    const int fSexo = a.fieldIndexOrThrow("Sexo");
    const std::string flock = ganaderia.toStdString();
    std::string clave;
    checks::TDuplicados grupo;
    // A group is kept only if it has at least two records, which makes it a duplicate. In any case
    // it is emptied for the next key.
    const auto cierra = [&] {
        if (grupo.size() > 1) aDatos.insert(aDatos.end(), grupo.begin(), grupo.end());
        grupo.clear();
    };
    bool cancelado = false;
    for (a.seek("!", true); !a.eof(); a.skip()) {
        oScr->Avanza();
        if ((cancelado = oScr->lCancelar())) break;
        const std::string madre = a.getString(fMadre);
        // With a flock given, only records whose mother starts with that flock code are read.
        if (!flock.empty() && madre.compare(0, flock.size(), flock) != 0) continue;
        const std::string numProv = a.getString(fNumProv);
        const xbase::Date fecha = a.getDate(fFecha);
        // The untrimmed key follows the index expression, so records with the same key are
        // consecutive in this order.
        std::string k = numProv + fecha.dtos() + madre;
        if (k != clave) {
            cierra();
            clave = std::move(k);
        }
        grupo.push_back({SETTEXTO(numProv).trimmed(), fecha, SETTEXTO(a.getString(fSexo)).trimmed(),
                         SETTEXTO(madre).trimmed(), false, a.recNo()});
    }
    // The last group is closed only when the walk was not cancelled. A cancelled search clears
    // everything it found and returns false.
    if (!cancelado) cierra();
    oScr->Close();
    oScr.reset();
    if (cancelado) aDatos.clear();
    return !cancelado;
}

void TFrmNacProcDuplicados::AceptarClick()
{
    // The flock typed in the association editions; the farm's own records elsewhere.
    const QString ganaderia = shell::USOZOLTA() ? cGanaderia() : QString();
    // The flock field is validated as if focus left it towards Aceptar.
    if (oGanaderia && oGanaderia->isVisible()) GanaderiaExit(oAceptar);
    // The dialog is hidden during the search and shown again whether it succeeds, fails or is
    // cancelled.
    hide();
    bool ok = false;
    try {
        ok = Busca(ganaderia);
    } catch (const xbase::Error& e) {
        // An engine error aborts the search: the progress window is closed and the error is
        // reported, and ok stays false.
        if (oScr) oScr->Close();
        oScr.reset();
        common::sayTableError(e);
    }
    show();
    activateWindow();
    if (!ok) return;
    if (aDatos.empty()) ERROR(QStringLiteral("No se han encontrado números provisionales duplicados"));
    else {
        TFrmNacProcDuplEdit edit(this, aDatos);
        kit::execModal(edit);
    }
    // Editions that type the flock stay open for another search. The others close once the list is
    // over.
    if (shell::USOZOLTA()) Foco(oGanaderia);
    else close();
}

// ---------------------------------------------------------------- the editor

TFrmNacProcDuplEdit::TFrmNacProcDuplEdit(TFrmNacProcDuplicados* parent, checks::TDuplicados& datos)
    : kit::TForm(parent), oDbfPartos(parent->oDbfPartos), aDatos(datos), dialogo_(parent)
{
    // The editor works on the dialog's lambing table and on the dialog's aDatos itself, so rows
    // that are edited, marked or deleted change that list directly.
    setObjectName(QStringLiteral("TFrmNacProcDuplEdit"));
    setWindowTitle(QStringLiteral("Números provisionales duplicados"));
    setFixedSize(640, 397);
    oBrowse = new kit::TArrayBrowse(this);
    oBrowse->setObjectName(QStringLiteral("oBrowse"));
    oBrowse->setColumns({{QStringLiteral("Num. prov."), 110},
                         {QStringLiteral("Fecha parto"), 90, Qt::AlignCenter},
                         {QStringLiteral("Sexo"), 70},
                         {QStringLiteral("Madre"), 110},
                         {QString(), 24, Qt::AlignCenter}});
    // Column 4 shows the "ok" picture when its hidden text is kHecho.
    oBrowse->arrayModel().setColumnPicture(
        4, [](const QString& t) { return t == kHecho ? QVariant(lookupPicture(QStringLiteral("ok"))) : QVariant(); });
    oBrowse->setGeometry(10, 10, 470, 377);
    oBrowse->installEventFilter(this);
    connect(oBrowse, &kit::TArrayBrowse::rowActivated, this, [this](int) { Nacimientos(); });
    // Buttons are stacked 35 pixels apart from the top. Salir is placed on its own at the bottom.
    int y = 10;
    const auto boton = [&](const char* name, const QString& caption, void (TFrmNacProcDuplEdit::*slot)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(500, y, 130, 25);
        y += 35;
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    oNacimientos = boton("oNacimientos", QStringLiteral("&Nacimientos"), &TFrmNacProcDuplEdit::Nacimientos);
    oGenealogias = boton("oGenealogias", QStringLiteral("&Genealogías"), &TFrmNacProcDuplEdit::Genealogias);
    oEditar = boton("oEditar", QStringLiteral("&Editar"), &TFrmNacProcDuplEdit::Editar);
    oBorrar = boton("oBorrar", QStringLiteral("Borrar"), &TFrmNacProcDuplEdit::Borrar);
    oExcel = boton("oExcel", QStringLiteral("E&xcel"), &TFrmNacProcDuplEdit::Excel);
    oSalir = new QPushButton(QStringLiteral("&Salir"), this);
    oSalir->setObjectName(QStringLiteral("oSalir"));
    oSalir->setGeometry(500, 362, 130, 25);
    connect(oSalir, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });
    shell::ASPECTOFORM(this);
    Refresca();
    oBrowse->setCurrentRow(0);
}

void TFrmNacProcDuplEdit::Refresca()
{
    // The current row is kept across the rebuild and clamped into the new number of rows.
    const int row = oBrowse->currentRow();
    std::vector<QStringList> rows;
    for (const TDuplicado& d : aDatos)
        rows.push_back({QStringLiteral("     ") + d.cNumProv, DTOC2(d.dFechaParto),
                        d.cSexo == u"M" ? QStringLiteral("Macho") : QStringLiteral("Hembra"), d.cMadre,
                        d.lOk ? kHecho : QString()});
    oBrowse->setRows(std::move(rows));
    oBrowse->setCurrentRow(std::clamp(row, 0, int(aDatos.size()) - 1));
}

TDuplicado* TFrmNacProcDuplEdit::actual()
{
    const int row = oBrowse->currentRow();
    // Null when no row is selected or the row is past the end of the list.
    return row >= 0 && size_t(row) < aDatos.size() ? &aDatos[size_t(row)] : nullptr;
}

bool TFrmNacProcDuplEdit::RecNoOk(const TDuplicado& fila)
{
    kit::TDbfDataSet& p = *oDbfPartos;
    // The record must still be reachable, not deleted, and have the same number, date and mother
    // as the row. Otherwise the action is cancelled with a message.
    if (!p.goTo(fila.nRecno) || p.isDeleted() || checks::Campo(p, "NumProv") != fila.cNumProv ||
        p.getDate(QStringLiteral("FechaParto")) != fila.dFechaParto || checks::Campo(p, "Madre") != fila.cMadre) {
        ERROR(QStringLiteral("Se han realizado modificaciones en el Nacimiento. Proceso cancelado"));
        return false;
    }
    return true;
}

void TFrmNacProcDuplEdit::TestOk(const QString& numProv, xbase::Date fecha, const QString& madre)
{
    TDuplicado* unico = nullptr;
    int quedan = 0;
    // Counts the rows of one key that are not yet marked done. When only one is left, it no longer
    // repeats anything and is marked done. With three equal rows, changing one leaves two unmarked
    // and marks nothing; changing a second leaves one, which is then marked.
    for (TDuplicado& d : aDatos)
        if (!d.lOk && d.cNumProv == numProv && d.dFechaParto == fecha && d.cMadre == madre) {
            unico = &d;
            ++quedan;
        }
    if (quedan == 1) unico->lOk = true;
}

void TFrmNacProcDuplEdit::Nacimientos()
{
    const TDuplicado* d = actual();
    if (!d) return;
    try {
        // An editor open already shows the record.
        if (auto* abierto = qobject_cast<TFrmNacEditar*>(GETFORM(QStringLiteral("TFrmNacEditar")))) {
            abierto->oDbfParto->goTo(d->nRecno);
            abierto->ShowDatos();
            abierto->raise();
            return;
        }
        TFrmNacEditar nac(this);
        nac.oDbfParto->goTo(d->nRecno);
        nac.ShowDatos();
        kit::execModal(nac);
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
    }
}

void TFrmNacProcDuplEdit::Genealogias()
{
    const TDuplicado* d = actual();
    if (!d) return;
    try {
        TFrmGenOvejas gen(this);
        gen.SeekOveja(d->cMadre);
        gen.MuestraDatos();
        kit::execModal(gen);
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
    }
}

void TFrmNacProcDuplEdit::Editar()
{
    TDuplicado* d = actual();
    if (!d || !RecNoOk(*d)) return;
    QString numero = d->cNumProv;
    // Input is limited to the width of the NumProv field.
    if (!DLGGETTEXTO(QStringLiteral("Nuevo número provisional"), QStringLiteral("Cambiar número provisional"), numero, 0,
                     oDbfPartos->fields()[size_t(oDbfPartos->workArea().fieldIndexOrThrow("NumProv"))].width))
        return;
    // Stored trimmed and in upper case; an empty value or the unchanged number is refused.
    numero = numero.trimmed().toUpper();
    if (numero.isEmpty()) {
        ERROR(QStringLiteral("No se ha indicado número provisional"));
        return;
    }
    if (numero == d->cNumProv) {
        ERROR(QStringLiteral("No se ha cambiado el número provisional"));
        return;
    }
    kit::TDbfDataSet& p = *oDbfPartos;
    // Year and month of the row's birth, YYYYMMDD cut to YYYYMM.
    const QString mes = Dtos(d->dFechaParto).left(6);
    bool existe = false;
    {
        // The record is sought again before it is written.
        xbase::WorkArea& a = p.workArea();
        // The search moves the work area and changes its order, so the position is saved and
        // restored around it.
        const xbase::WorkArea::Position pos = a.savePosition();
        a.setOrder("NumProv");
        // The key is padded to the field width, since the index holds the number as stored.
        const std::string clave = padTo(numero, a.fields()[size_t(a.fieldIndexOrThrow("NumProv"))].width).toStdString();
        // Every record with this number is checked, and the search stops at the first one born in
        // the same year and month.
        for (a.seek(clave); !a.eof() && a.getString("NumProv") == clave && !existe; a.skip())
            existe = QString::fromLatin1(a.getDate("FechaParto").dtos()).left(6) == mes;
        a.restorePosition(pos);
    }
    if (existe) {
        ERROR(QStringLiteral("Número provisional ya existente en el mismo año y mes"));
        return;
    }
    // The record is checked again after the search, just before it is locked and written.
    if (!RecNoOk(*d)) return;
    if (!redRecord([&] { return p.edit(); })) return;
    p.putString(QStringLiteral("NumProv"), numero);
    p.update();
    const QString viejo = d->cNumProv;
    d->cNumProv = numero;
    // The edited row is marked done, and TestOk then looks at the rows that still have the old
    // key.
    d->lOk = true;
    TestOk(viejo, d->dFechaParto, d->cMadre);
    Refresca();
}

void TFrmNacProcDuplEdit::Borrar()
{
    TDuplicado* d = actual();
    if (!d || !RecNoOk(*d)) return;
    if (!MSGBORRAR(QStringLiteral("¿Borrar el nacimiento número ") + d->cNumProv + QStringLiteral(" de fecha ") +
                   Dtos(d->dFechaParto) + QStringLiteral(" y madre ") + d->cMadre + QStringLiteral("?")))
        return;
    // The record is checked again after the confirmation, and it is deleted only if the lock is
    // got.
    if (!RecNoOk(*d) || !redRecord([this] { return oDbfPartos->deleteRecord(); })) return;
    // A copy is kept, because erasing the row invalidates d.
    const TDuplicado borrado = *d;
    aDatos.erase(aDatos.begin() + (d - aDatos.data()));
    TestOk(borrado.cNumProv, borrado.dFechaParto, borrado.cMadre);
    // Once every row is gone, the editor closes itself.
    if (aDatos.empty()) {
        done(kit::IdOk);
        return;
    }
    Refresca();
}

void TFrmNacProcDuplEdit::Excel()
{
    // The server editions name the flock, the association without one.
    QString empresa;
    // Only the server editions name a company: the flock label when a flock was typed, otherwise a
    // fixed name.
    if (shell::ESSERVER())
        empresa = dialogo_->cGanaderia().isEmpty() ? QStringLiteral("Zolta") : dialogo_->oTxtGanaderia->text();
    ZtPrnSection seccion;
    reports::EMITELISTADO(this, FILENAMEPRNXML(windowTitle()), empresa, false, seccion, [&](ZtPrnEngine& prn) {
        prn.nMargen = 0;
        prn.AbrePrint(windowTitle(), {},
                       reports::SubCabecera({QStringLiteral("Nº Prov."), QStringLiteral("Fecha parto"),
                                             QStringLiteral("Sexo"), QStringLiteral("Madre")}));
        prn.SetCols({14, 20, 13, 28});
        for (const TDuplicado& d : aDatos) {
            prn.ColLinea();
            prn.ColPrint(PrnValues{d.cNumProv, d.dFechaParto, d.cSexo == u"M" ? QStringLiteral("Macho") : QStringLiteral("Hembra"),
                                    d.cMadre});
        }
        prn.ColRaya();
        prn.ClosePrint();
    });
    // The editor closes once the listing has been emitted.
    done(kit::IdOk);
}

bool TFrmNacProcDuplEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == oBrowse && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Plain or shifted letters act as shortcuts on the browse, and the key is consumed. Any
        // other key, or any other modifier, goes to the base filter.
        if (k->modifiers() == Qt::NoModifier || k->modifiers() == Qt::ShiftModifier) {
            switch (k->key()) {
            case Qt::Key_N: Nacimientos(); return true;
            case Qt::Key_Delete: Borrar(); return true;
            case Qt::Key_E: Editar(); return true;
            case Qt::Key_G: Genealogias(); return true;
            default: break;
            }
        }
    }
    return kit::TForm::eventFilter(watched, event);
}

void MNUNACPROCDUPLICADOS(QWidget* owner)
{
    // Same pattern as the other launchers: reuse an open dialog, create the lambing table if
    // missing, and let NUEVOFORM report any opening failure.
    if (MUESTRAFORM(QStringLiteral("TFrmNacProcDuplicados"))) return;
    if (!shell::makeMissingTables({"PARTO"})) return;
    auto* form = checks::NUEVOFORM<TFrmNacProcDuplicados>(owner);
    if (!form) return;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
