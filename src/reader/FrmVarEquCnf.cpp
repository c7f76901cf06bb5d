/*
 * Exports ear-tag equivalences in the farm's own display format (CnfEquivalencias), in two ways.
 * TFrmVarEquCnfPaneles shows only the input panels that the format's codes need, as given by a
 * TExpEquivGetItem. Its Criterios checks those inputs and copies them into oValores->p.
 * TFrmVarEquCnf writes one text per animal through reader::exportaEquivalencias. TFrmVarEquCnfExt
 * writes a TXT and a SEARCH.CSV through a TFrmExtS3 that shares oValores's tables. MNUVAREQUCNF
 * picks between the two from the Shift key when the menu entry runs, and for the extended export
 * first makes sure a destination folder is configured.
 */
#include "reader/FrmVarEquCnf.h"

#include "common/EquivaleCnf.h"
#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/ModelosLector.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "kit/TaggedText.h"
#include "reader/FrmVarEquFija.h"
#include "reader/LlamadaMt.h"
#include "shell/FrmVarCnf.h"
#include "shell/TablasTxt.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <tuple>

using reader::TAnimalEquiv;

namespace {

const QString kOrdenPar = QStringLiteral("La fecha final no puede anterior a la inicial");

QString formatoActual() { return LOADCNFPRG(QStringLiteral("CnfEquivalencias")); }
int modeloActual() { return MODELOLECTOR(LOADCNFPRG(QStringLiteral("MoviDef"))).nModelo; }

double decimal(const QLineEdit* e)
{
    QString t = e->text().trimmed();
    t.replace(u',', u'.');
    return t.toDouble();
}

// The reverse of decimal, with two decimals: 0.7 becomes "0,70".
QString textoDecimal(double v) { return QString::number(v, 'f', 2).replace(u'.', u','); }

} // namespace

// ---------------------------------------------------------------------------------------------
// The parameter panels

TFrmVarEquCnfPaneles::TFrmVarEquCnfPaneles(QWidget* parent, const char* className, const TExpEquivGetItem& necesita)
    : TFrmEquBase(parent, className, QStringLiteral("Exportar equivalencias personalizadas")),
      cFormato(formatoActual()), nModelo(modeloActual()), oNecesita(necesita)
{
    // The values object is parented to the form and dies with it. The format sample below is shown
    // with its codes in bold blue, and its long description is the tooltip.
    oValores = new reader::TValoresEquiv(this);
    const QString muestra = TEquivaleCnf::ToMuestraEquivale(cFormato);
    auto* cabecera = addExplica(QStringLiteral("Formato personalizado de exportación: &") + muestra + u'&');
    cabecera->setObjectName(QStringLiteral("oFormato"));
    cabecera->setToolTip(TEquivaleCnf::ToTextoEquivale(cFormato));
    addExplica(QStringLiteral("El signo &?& se sustituye por el valor correspondiente."));
}

std::pair<QLineEdit*, QLineEdit*> TFrmVarEquCnfPaneles::par(const char* a, const char* b, const QString& caption)
{
    // The second field joins the first one's row. Only the end is checked against the start, and
    // neither field is required here; emptiness is left to Criterios.
    QLineEdit* uno = addFecha(a, caption);
    QLineEdit* dos = addFecha(b, QString(), uno);
    checkFecha(uno, nullptr, QString(), QString());
    checkFecha(dos, uno, QString(), kOrdenPar);
    // A first date taken away takes its end with it.
    connect(uno, &QLineEdit::editingFinished, this, [uno, dos] {
        if (uno->text().trimmed().isEmpty()) dos->clear();
    });
    return {uno, dos};
}

void TFrmVarEquCnfPaneles::AddPaneles()
{
    // Each flag adds its panels in this fixed order, so the screen's order does not depend on the
    // order of the codes in the format.
    const TExpEquivGetItem& n = oNecesita;
    if (n.lNoPare) {
        oNoPare = addFecha("oNoPare", QStringLiteral("Ovejas que no paren desde:"));
        // Preset to today; with no empty message, the field can still be cleared on exit, and
        // Criterios is what insists on a date.
        oNoPare->setText(kit::dateToText(kit::today()));
        checkFecha(oNoPare, nullptr, QString(), QString());
    }
    if (n.lEdad) oEdad = addNumero("oEdad", QStringLiteral("Edad mayor de:"), 3);
    if (n.lInseminada) std::tie(oInsem1, oInsem2) = par("oInsem1", "oInsem2", QStringLiteral("Inseminada el día:"));
    if (n.lEco) std::tie(oEco1, oEco2) = par("oEco1", "oEco2", QStringLiteral("Fechas ecografias vacías:"));
    if (n.lTrat) {
        std::tie(oTrat1, oTrat2) = par("oTrat1", "oTrat2", QStringLiteral("Fechas intervalo tratamiento:"));
        // The leading empty item lets "no treatment" be chosen, and its blank text is what
        // Criterios stores then.
        oTratamiento = addCombo("oTratamiento", QStringLiteral("Tratamiento:"), QStringList{QString()} + CARGATABLAS(),
                                QString(), 160);
    }
    if (n.lMinPtos) {
        oPuntos = addNumero("oPuntos", QStringLiteral("Mínimos puntos para recría:"), 1, 30);
        std::tie(oParto1, oParto2) = par("oParto1", "oParto2", QStringLiteral("Fechas intervalo paridera:"));
    }
    if (n.lCelulas) {
        oCelulas = addNumero("oCelulas", QStringLiteral("Nº de células superiores a:"), 5, 60);
        std::tie(oCel1, oCel2) = par("oCel1", "oCel2", QStringLiteral("Fechas intervalo células:"));
    }
    if (n.lGenomica) {
        // The genomic thresholds start from their stored values, shown with a decimal comma, and
        // are saved back by Criterios.
        const TUmbralGenomica u = UMBRALGENOMICA();
        oGnmFia = addNumero("oGnmFia", QStringLiteral("Genómica, fiabilidad > de:"), 4, 50);
        oGnmFiaJoven = addNumero("oGnmFiaJoven", QStringLiteral("y si es joven > de:"), 4, 50);
        oGnmFia->setText(textoDecimal(u.nFia));
        oGnmFiaJoven->setText(textoDecimal(u.nFiaJoven));
    }
}

bool TFrmVarEquCnfPaneles::Criterios()
{
    reader::TParamEquiv& p = oValores->p;
    // Fields that were never created are null and are skipped. Every date that does exist must
    // have a valid format before any other rule is checked.
    for (QLineEdit* e : {oNoPare, oInsem1, oInsem2, oEco1, oEco2, oTrat1, oTrat2, oParto1, oParto2, oCel1, oCel2})
        if (e && !EDITFECHA(e)) return refuse(fechaIncorrecta(e), e);
    if (oNoPare) {
        if (vacio(oNoPare)) return refuse(QStringLiteral("Na de indicar desde que fecha no paren las ovejas"), oNoPare);
        p.dNoPare = fechaDe(oNoPare);
    }
    if (oEdad) p.nEdad = oEdad->text().toInt();
    if (oInsem1) {
        // The insemination dates may be left blank. When both are given, the end may not come
        // before the start or fall more than kDiasInseminacion days after it: the 1st and the 9th
        // (8 days) are refused.
        if (!vacio(oInsem1) && !vacio(oInsem2)) {
            if (fechaDe(oInsem2) < fechaDe(oInsem1)) return refuse(kOrdenPar, oInsem2);
            if (fechaDe(oInsem2) - fechaDe(oInsem1) > kDiasInseminacion)
                return refuse(QStringLiteral("La fecha final no puede exceder de 7 días"), oInsem2);
        }
        p.dInsem1 = fechaDe(oInsem1);
        p.dInsem2 = fechaDe(oInsem2);
    }
    // The echography dates have no checks here beyond the format, so either one may be empty.
    if (oEco1) {
        p.dEco1 = fechaDe(oEco1);
        p.dEco2 = fechaDe(oEco2);
    }
    // Used for the treatment, lambing and cell periods: both ends are required, and the end may
    // not come before the start. The first failure refuses and focuses its field.
    const auto periodo = [this](QLineEdit* a, QLineEdit* b, const char* vacia, const char* orden) {
        if (vacio(a)) return refuse(QString::fromUtf8(vacia), a);
        if (vacio(b)) return refuse(QString::fromUtf8(vacia), b);
        if (fechaDe(b) < fechaDe(a)) return refuse(QString::fromUtf8(orden), b);
        return true;
    };
    if (oTrat1) {
        if (!periodo(oTrat1, oTrat2, "La fecha de tratamiento no puede quedar en blanco",
                     "La fecha final de tratamiento no puede ser anterior a la inicial"))
            return false;
        p.dTrat1 = fechaDe(oTrat1);
        p.dTrat2 = fechaDe(oTrat2);
        p.cTrat = oTratamiento->currentText();
    }
    if (oParto1) {
        if (!periodo(oParto1, oParto2, "La fecha de paridera no puede quedar en blanco",
                     "La fecha final de paridera no puede ser anterior a la inicial"))
            return false;
        p.dParto1 = fechaDe(oParto1);
        p.dParto2 = fechaDe(oParto2);
        p.nMinPuntos = oPuntos->text().toInt();
    }
    if (oCel1) {
        if (!periodo(oCel1, oCel2, "La fecha de control para células no puede quedar en blanco",
                     "La fecha final del control no puede ser anterior a la inicial"))
            return false;
        p.dCel1 = fechaDe(oCel1);
        p.dCel2 = fechaDe(oCel2);
        p.nCelulas = oCelulas->text().toDouble();
    }
    if (oGnmFia) {
        p.oGenomica.nFia = decimal(oGnmFia);
        p.oGenomica.nFiaJoven = decimal(oGnmFiaJoven);
        // A failed save is reported, but the export still goes ahead with the values entered.
        if (!SAVEUMBRALGENOMICA(p.oGenomica)) ERROR(kit::settingsNotSaved());
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The letter format

TFrmVarEquCnf::TFrmVarEquCnf(QWidget* parent)
    : TFrmVarEquCnfPaneles(parent, "TFrmVarEquCnf", reader::necesidades(formatoActual()))
{
    // Only the exact value "1", after trimming, turns on the sanitary-tag display.
    lCrotal = LOADCNFPRG(QStringLiteral("CnfEquivMostrar")).trimmed() == u"1";
    if (lCrotal) addNota(QStringLiteral("Se mostrará crotal de saneamiento en vez del código Zolta"));
    // The panels come after the note, and EndLayout lays out every row added so far, so it must be
    // called last.
    AddPaneles();
    EndLayout();
}

void TFrmVarEquCnf::AceptarClick()
{
    if (!Criterios()) return;
    // The code length depends on both the format and the reader model, and is computed once for
    // the whole export.
    const int lenCod = TEquivaleCnf::LenCod(cFormato, nModelo);
    // Uses width 23 and counts the auxiliary file's own animals. Each animal's line is built from
    // the format, the code length and lCrotal.
    const int n = reader::exportaEquivalencias(*oValores, true, 23, [this, lenCod](const TAnimalEquiv& a) {
        return oValores->textoLetras(a, cFormato, lenCod, lCrotal);
    });
    // A negative count means the file was not written: no notice, no hand-over to the reader, and
    // the screen stays open.
    if (n < 0) return;
    avisoExportados(n);
    LLAMADAMT(QStringLiteral("C"));
    close();
}

// ---------------------------------------------------------------------------------------------
// The extended export

namespace {

TExpEquivGetItem necesitaExtendida()
{
    // The base class needs the item's requirements before this constructor's body can load
    // oFrmExt. Because of that, a separate TFrmExtS3 is loaded here only to read its options.
    const std::unique_ptr<TFrmExtS3> frm = LOADFRMMOVI3S();
    return reader::necesidades(formatoActual(), frm->aOpciones);
}

} // namespace

TFrmVarEquCnfExt::TFrmVarEquCnfExt(QWidget* parent)
    : TFrmVarEquCnfPaneles(parent, "TFrmVarEquCnfExt", necesitaExtendida())
{
    // The writer gets the same format, display width, code length and open tables as the panels,
    // so the TXT and CSV lines match what the letter export would compute.
    oFrmExt = LOADFRMMOVI3S();
    oFrmExt->cFrmTxt = cFormato;
    oFrmExt->nLendisplay = TEquivaleCnf::AnchoVisor(nModelo);
    oFrmExt->nLenCod = TEquivaleCnf::LenCod(cFormato, nModelo);
    oFrmExt->oDbfTblBolos = oValores->oDbfTblBolos;
    oFrmExt->oDbfEquivale = oValores->oDbfEquivale;
    AddPaneles();
    if (oFrmExt->lExtendido) {
        oCarpeta = new QPushButton(QStringLiteral("Carpeta de destino"), this);
        oCarpeta->setObjectName(QStringLiteral("oCarpeta"));
        oCarpeta->resize(oCarpeta->sizeHint().width() + 10, 25);
        oCarpeta->setToolTip(LOADCNFPRG(QStringLiteral("PathExpEquiv")));
        connect(oCarpeta, &QPushButton::clicked, this, &TFrmVarEquCnfExt::CarpetaClick);
        // The button is added as a full-width row of its own. It has to be pushed before
        // EndLayout, or it would not be laid out.
        aFilas.push_back({nullptr, {}, oCarpeta});
    }
    EndLayout();
}

void TFrmVarEquCnfExt::CarpetaClick()
{
    const QString actual = LOADCNFPRG(QStringLiteral("PathExpEquiv"));
    // Starts in the configured folder, or in the current directory when none is set.
    const QString elegida = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Seleccionar la unidad y carpeta donde grabar las equivalencias extendiidas"),
        actual.isEmpty() ? QDir::currentPath() : actual);
    // An empty result means the dialog was cancelled, so the stored folder and the tooltip stay as
    // they were.
    if (elegida.isEmpty()) return;
    SAVECNFPRG(QStringLiteral("PathExpEquiv"), QDir::toNativeSeparators(elegida));
    oCarpeta->setToolTip(QDir::toNativeSeparators(elegida));
}

int TFrmVarEquCnfExt::Exporta()
{
    TFrmExtS3& frm = *oFrmExt;
    reader::TValoresEquiv& v = *oValores;
    // The CSV goes into the configured folder. If it cannot be opened, the TXT that is already
    // open is discarded, so neither file is left half made.
    if (!frm.FileOpenTxt(QStringLiteral("DATOS/EQUIVALE.TXT"))) return -1;
    const QString carpeta = LOADCNFPRG(QStringLiteral("PathExpEquiv")).trimmed();
    if (!frm.FileOpenCSV(QDir(kit::localPath(carpeta)).filePath(QStringLiteral("SEARCH.CSV")))) {
        frm.FileDiscard();
        return -1;
    }
    // equivale.dat has no tag on the animal: its transponders by animal, read once.
    QHash<QString, QStringList> otros;
    // Keys are padded or cut to 10 characters. A code with several rows collects all of its
    // transponders in table order.
    if (v.oDbfEquivale)
        for (v.oDbfEquivale->goTop(); !v.oDbfEquivale->eof(); v.oDbfEquivale->skip())
            otros[v.oDbfEquivale->getString(QStringLiteral("Identific")).leftJustified(10, u' ', true)]
                << QString::fromLatin1(QByteArray::fromStdString(v.oDbfEquivale->getRaw(QStringLiteral("Bolo"))));
    ProgressRef proc = PROCESANDO(this, QString(), QStringLiteral("Exportando datos de la ganadería"));
    bool cancelado = false;
    // Once cancel is seen, every later animal is ignored without advancing the progress bar.
    const auto escribe = [&](const TAnimalEquiv& a) {
        if (cancelado) return;
        proc->Avanza();
        if (proc->lCancelar()) {
            cancelado = true;
            return;
        }
        // An animal with no main transponder is skipped entirely, even when equivale.dat lists
        // other transponders for it.
        if (a.cBolo.trimmed().isEmpty()) return;
        TExpEquivItem item = v.item(a, oNecesita, false);
        // Duplicates and blanks are dropped. Each remaining transponder gets the same item in both
        // files, so one animal with a main, a second and one extra transponder gives three lines
        // in each.
        QStringList bolos{a.cBolo};
        if (!a.cBolo2.trimmed().isEmpty()) bolos << a.cBolo2;
        for (const QString& b : otros.value(a.cCodigo))
            if (!bolos.contains(b) && !b.trimmed().isEmpty()) bolos << b;
        for (const QString& b : bolos) {
            item.cBolo = b;
            frm.FileWriteTxt(item);
            frm.FileWriteCSV(item);
        }
    };
    // Main file, then auxiliary file with its own animals. Crossbred-file animals are added only
    // when lCruce is set, and only those with no removal date.
    v.recorre(u'G', true, escribe);
    v.recorre(u'A', true, escribe);
    if (kit::AppData().lCruce())
        v.recorre(u'O', true, [&](const TAnimalEquiv& a) {
            if (a.dBaja.empty()) escribe(a);
        });
    proc->Close();
    // A cancelled export leaves the reader's previous files as they were.
    if (cancelado) {
        frm.FileDiscard();
        return -1;
    }
    // The count is the writer's record count, and it is reported only if closing both files
    // succeeds.
    return frm.FileClose() ? frm.nReg : -1;
}

void TFrmVarEquCnfExt::AceptarClick()
{
    if (!Criterios()) return;
    const int n = Exporta();
    // A file that could not be written was said already: nothing more, no hand-over.
    if (n < 0) return;
    // Unlike the letter export, this screen stays open after exporting, and the reader is called
    // only when at least one line was written.
    if (n > 0) {
        avisoExportados(n);
        LLAMADAMT(QStringLiteral("C"));
    } else {
        MSGAVISO(QStringLiteral("No se ha exportado ninguna equivalencia"));
    }
}

void MNUVAREQUCNF(QWidget* parent)
{
    QWidget* owner = parent ? parent : kit::mainForm();
    // The Shift key is read when the menu entry runs, not when the form is built.
    if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) {
        if (MUESTRAFORM(QStringLiteral("TFrmVarEquCnf"))) return;
        TEquivaleCnf cnf;
        cnf.CnfEquivaleOk(formatoActual(), LOADCNFPRG(QStringLiteral("CnfEquivMostrar")).trimmed() == u"1",
                          modeloActual());
        auto* form = new TFrmVarEquCnf(owner);
        form->setAttribute(Qt::WA_DeleteOnClose);
        const QString fmt = formatoActual();
        // A format that uses F needs the Filovi field in the genealogy table, and one that uses W
        // needs the genomics table. When either is missing, the form still opens but cannot
        // export.
        if (fmt.contains(u'F') && form->oValores->oDbfGenealo &&
            !form->oValores->oDbfGenealo->hasField(QStringLiteral("Filovi"))) {
            ERROR(QStringLiteral("Los datos de genealogías / Auxiliar no están actualizados para Filovi"));
            form->oAceptar->setEnabled(false);
        }
        if (fmt.contains(u'W') && !form->oValores->oDbfGenomica) {
            ERROR(QStringLiteral("Los datos procedentes de Zolta no están actualizados para indicar el sangrado de Genómica"));
            form->oAceptar->setEnabled(false);
        }
        form->show();
        return;
    }
    if (MUESTRAFORM(QStringLiteral("TFrmVarEquCnfExt"))) return;
    // In extended mode, a blank destination folder opens the configuration modally before the
    // export form is built.
    if (LOADFRMMOVI3S()->lExtendido && LOADCNFPRG(QStringLiteral("PathExpEquiv")).trimmed().isEmpty()) {
        ERROR(QStringLiteral("No se ha configurado la ubicación para exportar equivalencias extendidas"));
        // All forms are closed first, so the caller's parent may be gone. That is why the owner is
        // taken again from the main form afterwards.
        CERRARALLFORM();
        TFrmVarCnf cnf(kit::mainForm());
        if (auto* page = cnf.findChild<QWidget*>(QStringLiteral("oPageEquivalencias"))) {
            // Its initialisation opens the first page; the equivalence page is set after it.
            QPointer<TFrmVarCnf> guard(&cnf);
            // Runs after the configuration form's own start-up has chosen its first page. The
            // guard makes the call do nothing if the form has been destroyed by then.
            QTimer::singleShot(0, &cnf, [guard, page] {
                if (guard) guard->oPages->setCurrentWidget(page);
            });
        }
        kit::execModal(cnf);
        owner = kit::mainForm();
    }
    // The export form opens even if the configuration was closed without setting a folder.
    auto* form = new TFrmVarEquCnfExt(owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
