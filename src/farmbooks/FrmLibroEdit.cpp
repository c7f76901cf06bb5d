/*
 * Adds or rewrites one register entry through the viewer's own data set. The constructor takes the
 * viewer's current record, or treats the dialog as new when the viewer is at eof. CreateForm
 * builds one control per field of def.aCampos, kept in aCampos by field name. Carga fills those
 * controls blank or from the record. AceptarClick validates with comprueba, and for the batch
 * register also checks the opening rule and may add a decrease to the individual register. graba
 * writes under the record lock. MNULIBROEDIT picks the class per register and puts the viewer back
 * where it was when the dialog is cancelled without writing.
 */
#include "farmbooks/FrmLibroEdit.h"
#include "common/RegistroVisto.h"
#include "common/TableMessages.h"

#include "common/EditUtil.h"
#include "common/FechaCtrl.h"
#include "common/MsgBox.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "farmbooks/FrmLibro.h"
#include "farmbooks/LibroCampos.h"
#include "shell/Aspecto.h"
#include "xbase/error.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace farmbooks {

namespace {

const QString kErrorGrabar = QStringLiteral("Error de actualización, proceso abortado   ");
const QString kEnUso = QStringLiteral("El registro está en uso por otro usuario");

} // namespace

// At eof there is no entry to rewrite, so nRec stays 0 and the dialog always appends.
TFrmLibroEdit::TFrmLibroEdit(TFrmLibro* viewer, bool alta)
    : TForm(viewer), def(viewer->def), oDbf(viewer->oDbf), nRec(viewer->oDbf->eof() ? 0 : viewer->oDbf->recNo()),
      lAlta(alta || viewer->oDbf->eof())
{
    CreateForm();
    Carga();
}

void TFrmLibroEdit::CreateForm()
{
    setWindowTitle(def.cCaptionEdit);
    const auto [layout, grid] = marcoDialogo(this);
    if (def.lEspecie) {
        oEspecie = filaEspecie(this, grid, QStringLiteral("Especie:"));
    }
    oFecha = new QLineEdit(this);
    oFecha->setObjectName(QStringLiteral("oFecha"));
    fila(grid, QStringLiteral("Fecha:"), oFecha);
    for (const TCampoLibro& c : def.aCampos) {
        // Object name is "o" plus the field name, e.g. field "Cantidad" gives "oCantidad".
        const QByteArray name = (QStringLiteral("o") + c.cCampo).toLatin1();
        QWidget* control = nullptr;
        switch (c.nTipo) {
        case TCampoLibro::Tipo::Texto: {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QLatin1String(name));
            // No more than the field holds, so nothing typed is cut when stored.
            edit->setMaxLength(c.nAncho);
            if (c.lMayusculas) setUpperCase(edit);
            control = edit;
            break;
        }
        case TCampoLibro::Tipo::Numero:
            control = campoNumero(this, name.constData(), c.nEnteros, c.nDecimales, def.lMovimiento);
            break;
        case TCampoLibro::Tipo::Motivo:
            control = comboLetras(this, name.constData(), CENSOMOVIMIENTO(false), QStringLiteral("ANESM"));
            break;
        case TCampoLibro::Tipo::Unidad:
            control = comboLetras(this, name.constData(), {QStringLiteral("Litros"), QStringLiteral("Kilos")}, QString());
            break;
        }
        // Carga, comprueba, valorTexto and graba all find a field's control by this key, so each
        // field name in def.aCampos must be unique.
        aCampos[c.cCampo] = control;
        fila(grid, c.cEtiquetaEdit.isEmpty() ? c.cEtiqueta : c.cEtiquetaEdit, control);
    }
    layout->addLayout(shell::aceptarCancelar(this, oAceptar, oCancelar));
    // The batch register keeps the older date field.
    if (def.nLibro == Libro::AltasyBajasLotes || !LLEETOOLBAR()) LEEFECHA(oFecha, this);
    else GETFECHA(oFecha, oAceptar);
    // Kept at the date's own width: stretched to the column, its calendar button would be pushed
    // past the window's edge.
    oFecha->setFixedWidth(oFecha->width());
    connect(oAceptar, &QPushButton::clicked, this, [this] { AceptarClick(); });
    connect(oCancelar, &QPushButton::clicked, this, [this] { reject(); });
    kit::FieldChecks& checks = this->checks();
    checks.skipTowardAlways(oCancelar);
    checks.check(oFecha, [this](QWidget*) { return FechaExit(); }).skipToward(oEspecie);
}

void TFrmLibroEdit::Carga()
{
    // New combos would otherwise preselect their first item; reset to no selection, a required
    // reason or unit left unchosen is caught by comprueba, and a stored value with no match shows
    // nothing.
    for (auto& [campo, control] : aCampos)
        if (auto* combo = qobject_cast<QComboBox*>(control)) combo->setCurrentIndex(-1);
    if (lAlta) {
        if (oEspecie) oEspecie->setCurrentIndex(0);
        if (def.nLibro == Libro::Entregas) {
            // A new delivery goes in the vehicle of the last one.
            kit::TDbfDataSet::SavedPosition keep(*oDbf);
            oDbf->setOrder(QStringLiteral("Fecha"));
            oDbf->goBottom();
            // In Fecha order the bottom is the latest delivery; at eof there are no deliveries and
            // the plate stays empty.
            if (!oDbf->eof())
                static_cast<QLineEdit*>(aCampos[QStringLiteral("Matricula")])->setText(oDbf->getString(QStringLiteral("Matricula")).trimmed());
        }
    } else {
        oDbf->goTo(nRec);
        // The record as shown is kept so grabaVisto can compare against it when writing.
        oVisto = oDbf->seen();
        // The stored Tipo is matched to its RAZAESPECIE name; an unknown code gives -1, leaving no
        // species selected, which comprueba then refuses.
        if (oEspecie) oEspecie->setCurrentIndex(int(RAZAESPECIE().indexOf(RAZAESPECIE(oDbf->getString(QStringLiteral("Tipo")).trimmed()))));
        oFecha->setText(kit::dateToText(oDbf->getDate(QStringLiteral("Fecha"))));
        for (const TCampoLibro& c : def.aCampos) {
            QWidget* control = aCampos[c.cCampo];
            const QString valor = oDbf->getString(c.cCampo).trimmed();
            switch (c.nTipo) {
            case TCampoLibro::Tipo::Texto: static_cast<QLineEdit*>(control)->setText(valor); break;
            case TCampoLibro::Tipo::Numero:
                static_cast<QLineEdit*>(control)->setText(textoNumero(oDbf->getNumber(c.cCampo), c.nDecimales));
                break;
            case TCampoLibro::Tipo::Motivo:
                // The reason is matched by the code's second character, e.g. stored "BC" looks up
                // "C"; no match leaves the combo empty.
                static_cast<QComboBox*>(control)->setCurrentIndex(int(CENSOMOVIMIENTO(false).indexOf(CENSOMOVIMIENTO(valor.mid(1, 1)))));
                break;
            case TCampoLibro::Tipo::Unidad:
                static_cast<QComboBox*>(control)->setCurrentIndex(valor == QLatin1String("L") ? 0 : valor == QLatin1String("K") ? 1 : -1);
                break;
            }
        }
    }
    oFecha->setFocus();
}

QString TFrmLibroEdit::especie() const { return oEspecie ? letraCombo(oEspecie) : QString(); }

bool TFrmLibroEdit::FechaExit()
{
    if (!EDITFECHA(oFecha)) {
        ERROR(fechaIncorrecta(oFecha));
        return false;
    }
    if (oFecha->text().trimmed().isEmpty()) {
        ERROR(def.cFechaFalta);
        return false;
    }
    return true;
}

QString TFrmLibroEdit::valorTexto(const QString& campo) const
{
    QWidget* control = aCampos.at(campo);
    if (auto* combo = qobject_cast<QComboBox*>(control)) return letraCombo(combo);
    return static_cast<QLineEdit*>(control)->text();
}

bool TFrmLibroEdit::comprueba()
{
    if (oEspecie && oEspecie->currentIndex() < 0) {
        ERROR(QStringLiteral("Ha de indicar la especie a la que pertenece"));
        oEspecie->setFocus();
        return false;
    }
    if (!EDITFECHA(oFecha)) {
        ERROR(fechaIncorrecta(oFecha));
        oFecha->setFocus();
        return false;
    }
    if (oFecha->text().trimmed().isEmpty()) {
        ERROR(def.cFechaFaltaAceptar);
        oFecha->setFocus();
        return false;
    }
    for (const TCampoLibro& c : def.aCampos) {
        if (c.cFalta.isEmpty()) continue;
        QWidget* control = aCampos.at(c.cCampo);
        // A field with no cFalta message is optional. Number fields count as missing when they are
        // 0, and other fields when their trimmed text is empty.
        const bool falta = c.nTipo == TCampoLibro::Tipo::Numero ? valorNumero(static_cast<QLineEdit*>(control)) == 0
                                                                : valorTexto(c.cCampo).trimmed().isEmpty();
        if (falta) {
            ERROR(c.cFalta);
            control->setFocus();
            return false;
        }
    }
    return true;
}

// Looks up the first entry of the species in Tipo order, skipping the one being rewritten. An
// opening ("AA") is refused when that first entry is already an opening, or when any other entry
// exists. Any other entry is refused if it is dated before an existing opening. Example: an
// opening dated March and a new entry dated February is refused.
bool TFrmLibroEdit::compruebaApertura(const QString& t, const QString& motivo, xbase::Date fecha)
{
    // The species' first entry other than the one being edited.
    bool hay = false;
    QString primerMotivo;
    xbase::Date primeraFecha;
    {
        kit::TDbfDataSet::SavedPosition keep(*oDbf);
        oDbf->setOrder(QStringLiteral("Tipo"));
        oDbf->seek(cPrefijo(def, t));
        for (; !oDbf->eof() && esDeEspecie(*oDbf, def, t); oDbf->skip()) {
            // Without this skip, rewriting an entry would compare it with itself.
            if (!lAlta && oDbf->recNo() == nRec) continue;
            hay = true;
            primerMotivo = oDbf->getString(QStringLiteral("Motivo")).trimmed();
            primeraFecha = oDbf->getDate(QStringLiteral("Fecha"));
            break;
        }
    }
    const bool primeraApertura = hay && primerMotivo == QLatin1String("AA");
    if (motivo == QLatin1String("AA")) {
        if (primeraApertura) {
            ERROR(QStringLiteral("Unicamente se permite una apertura de libro"));
            return false;
        }
        if (hay) {
            ERROR(QStringLiteral("La apertura de libro debe ser la primera entrada"));
            return false;
        }
        return true;
    }
    if (primeraApertura && fecha < primeraFecha) {
        ERROR(QStringLiteral("El apunte no puede ser anterior a la apertura del libro"));
        return false;
    }
    return true;
}

void TFrmLibroEdit::AceptarClick()
{
    if (!comprueba()) return;
    const QString t = especie();
    const xbase::Date fecha = kit::textToDate(oFecha->text());
    QString motivo;
    if (def.lMovimiento) motivo = motivoCodigo(valorTexto(QStringLiteral("Motivo")));
    bool copiaCenso = false;
    if (def.nLibro == Libro::AltasyBajasLotes) {
        if (!compruebaApertura(t, motivo, fecha)) return;
        if (motivo == QLatin1String("AA")) {
            // Cancel closes the dialog without writing; Yes also writes a matching decrease in the
            // individual register; No writes only the batch entry.
            const int respuesta = MSGSINOCANCELAR(
                QStringLiteral("¿Hay que disminuir el número de animales de la hoja de Altas/Bajas indidual?"),
                CENSOMOVIMIENTO(QStringLiteral("A")), QStringLiteral("ALERTA"));
            if (respuesta == kit::IdCancel) {
                reject();
                return;
            }
            copiaCenso = respuesta == kit::IdOk;
        }
    }
    // A failed write closes the dialog with result 0. A delivery stays open for the next one and
    // does not return here through done.
    if (!graba(t, motivo, fecha, copiaCenso)) {
        done(0);
        return;
    }
    if (def.nLibro == Libro::Entregas) {
        siguienteEntrega();
        return;
    }
    done(1);
}

bool TFrmLibroEdit::graba(const QString& t, const QString& motivo, xbase::Date fecha, bool copiaCenso)
{
    try {
        // For a rewrite the record is re-read by number and locked; either call failing means
        // another user holds it.
        const bool listo = lAlta ? oDbf->append() : (oDbf->goTo(nRec) && oDbf->edit());
        if (!listo) {
            ERROR(kErrorGrabar + kEnUso);
            return false;
        }
        // Read again under the lock: another station may have printed it on a numbered sheet
        // since it was shown, and a frozen entry keeps what its sheet says.
        if (const int hoja = lAlta ? 0 : int(oDbf->getNumber(QStringLiteral("Hoja"))); hoja != 0) {
            oDbf->cancel();
            ERROR(def.cRegistrado + QString::number(hoja));
            return false;
        }
        if (def.lVersion) oDbf->putString(QStringLiteral("Version"), QStringLiteral("1"));
        if (def.lEspecie) oDbf->putString(QStringLiteral("Tipo"), t);
        oDbf->putDate(QStringLiteral("Fecha"), fecha);
        for (const TCampoLibro& c : def.aCampos) {
            switch (c.nTipo) {
            case TCampoLibro::Tipo::Texto: oDbf->putString(c.cCampo, valorTexto(c.cCampo)); break;
            case TCampoLibro::Tipo::Numero: {
                const double n = valorNumero(static_cast<QLineEdit*>(aCampos.at(c.cCampo)));
                // Entries and exits count animals: the reason tells the direction, not the sign.
                oDbf->putNumber(c.cCampo, def.lMovimiento ? std::fabs(n) : n);
                break;
            }
            case TCampoLibro::Tipo::Motivo: oDbf->putString(c.cCampo, motivo); break;
            case TCampoLibro::Tipo::Unidad:
                // Any unit other than "K" is stored as "L".
                oDbf->putString(c.cCampo, valorTexto(c.cCampo) == QLatin1String("K") ? QStringLiteral("K") : QStringLiteral("L"));
                break;
            }
        }
        // New entries start unnumbered; printing with sheet assignment later gives them their
        // sheet and line.
        if (lAlta) {
            oDbf->putNumber(QStringLiteral("Hoja"), 0);
            oDbf->putNumber(QStringLiteral("Linea"), 0);
        }
        if (!common::grabaVisto(*oDbf, oVisto)) return false;
        // nRec now names the written record. MNULIBROEDIT compares it on cancel, so after at least
        // one delivery is saved the viewer stays on the written one.
        nRec = oDbf->recNo();
    } catch (const xbase::Error& e) {
        if (oDbf->state() != kit::TDbfDataSet::State::Browse) oDbf->cancel();
        ERROR(kErrorGrabar + common::tableErrorText(e));
        return false;
    }
    // The batch entry above is already written when this second write runs; a failure here still
    // returns false.
    if (!copiaCenso) return true;
    try {
        const TLibroDef& censo = LIBRODEF(Libro::AltasyBajas);
        kit::TCdxDataSource source(this);
        kit::TDbfDataSet* individual = source.openTable(QStringLiteral("oDbfCenso"), libroFichero(censo), libroIndice(censo), false);
        if (!individual->append()) {
            ERROR(QStringLiteral("Error de actualización del censo individual, proceso abortado   ") + kEnUso);
            return false;
        }
        // Version "1", so that the individual register shows, prints and counts the decrease.
        individual->putString(QStringLiteral("Version"), QStringLiteral("1"));
        individual->putString(QStringLiteral("Tipo"), t);
        individual->putDate(QStringLiteral("Fecha"), fecha);
        individual->putString(QStringLiteral("Motivo"), QStringLiteral("BC"));
        individual->putString(QStringLiteral("Documento"), valorTexto(QStringLiteral("Documento")));
        individual->putNumber(QStringLiteral("Cantidad"), std::fabs(valorNumero(static_cast<QLineEdit*>(aCampos.at(QStringLiteral("Cantidad"))))));
        individual->putNumber(QStringLiteral("Hoja"), 0);
        individual->putNumber(QStringLiteral("Linea"), 0);
        individual->update();
    } catch (const xbase::Error& e) {
        ERROR(QStringLiteral("Error de actualización del censo individual, proceso abortado   ") + common::tableErrorText(e));
        return false;
    }
    return true;
}

void TFrmLibroEdit::siguienteEntrega()
{
    // Set so the next Aceptar appends another delivery instead of rewriting the one just saved.
    // Species and plate are kept, while date, quantity and document are cleared.
    lAlta = true;
    oFecha->clear();
    static_cast<QLineEdit*>(aCampos.at(QStringLiteral("Cantidad")))->clear();
    static_cast<QLineEdit*>(aCampos.at(QStringLiteral("Documento")))->clear();
    // Paused so moving focus back to the date does not run the check of the field being left.
    checks().setPaused(true);
    oFecha->setFocus();
    checks().setPaused(false);
}

void MNULIBROEDIT(TFrmLibro* viewer, bool alta)
{
    TFrmLibroEdit* form = nullptr;
    switch (viewer->def.nLibro) {
    case Libro::Alimentos: form = new TFrmLibroAlimentosEdit2013(viewer, alta); break;
    case Libro::Medicamentos: form = new TFrmLibroMedicamentosEdit2013(viewer, alta); break;
    case Libro::PiensosMed: form = new TFrmLibroPiensosMedEdit2013(viewer, alta); break;
    case Libro::AltasyBajas: form = new TFrmLibroAltasyBajasEdit2013(viewer, alta); break;
    case Libro::Entregas: form = new TFrmLibroEntregasEdit(viewer, alta); break;
    case Libro::AltasyBajasLotes: form = new TFrmLibroAltasyBajasLotesEdit(viewer, alta); break;
    }
    // Cancelar brings the viewer back to the entry it showed.
    const auto shown = viewer->oDbf->savePosition();
    const uint32_t written = form->nRec;
    QObject::connect(form, &QDialog::rejected, viewer, [viewer, shown, form, written] {
        if (form->nRec == written) viewer->oDbf->restorePosition(shown);
    });
    viewer->runEditForm(form);
}

void MNULIBROALIMENTOSEDIT2013(TFrmLibro* viewer, bool alta) { MNULIBROEDIT(viewer, alta); }
void MNULIBROMEDICAMENTOSEDIT2013(TFrmLibro* viewer, bool alta) { MNULIBROEDIT(viewer, alta); }
void MNULIBROPIENSOSMEDEDIT2013(TFrmLibro* viewer, bool alta) { MNULIBROEDIT(viewer, alta); }
void MNULIBROALTASYBAJASEDIT2013(TFrmLibro* viewer, bool alta) { MNULIBROEDIT(viewer, alta); }
void MNULIBROENTREGASEDIT(TFrmLibro* viewer, bool alta) { MNULIBROEDIT(viewer, alta); }
void MNULIBROALTASYBAJASLOTESEDIT(TFrmLibro* viewer, bool alta) { MNULIBROEDIT(viewer, alta); }

} // namespace farmbooks
