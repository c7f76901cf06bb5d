/*
 * Lists the flock's animals that are not yet in the genomics table and whose genetic-value
 * precision already passes the reliability thresholds, sorted by code. The constructor registers
 * the tables and builds two threshold edits, filled from the saved thresholds, plus a sex filter.
 * Calcula reads the edits, saves them back, walks the flock's own registers and fills aCodigos and
 * nSinFecha. Listado prints only those two results. The menu entry opens the dialog only when the
 * local genomics file and the association registers exist.
 */
#include "reports/herdbook/FrmGenBolLstSangrarGenomica.h"

#include "common/DbfLookup.h"
#include "common/GruposOvejas.h"
#include "common/MsgBox.h"
#include "common/SeleccionVg.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/Settings.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace {

const QString kSinGenomica = QStringLiteral("Los datos procedentes de Zolta no están actualizados para utilizar esta opción");

// A threshold as shown: "9,99".
QString umbralTexto(double n) { return QLocale(QLocale::Spanish).toString(n, 'f', 2); }
double umbralDe(const QLineEdit* edit) { return QString(edit->text()).replace(u',', u'.').trimmed().toDouble(); }

} // namespace

TFrmGenBolLstSangrarGenomica::TFrmGenBolLstSangrarGenomica(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Listado de animales a sangrar para genómica"));
    ReportDialog::CreateForm(true);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfGenomica = AddTable(QStringLiteral("oDbfGenomica"), QStringLiteral("genomica.dat"), QStringLiteral("genomica.ind"));
    AddTable(QStringLiteral("oDbfVgCarne"), QStringLiteral("VGCarne.dat"), QStringLiteral("VGCarne.ind"));
    AddTable(QStringLiteral("oDbfVgLeche"), QStringLiteral("VgLeche.dat"), QStringLiteral("VgLeche.ind"));
    AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    const TUmbralGenomica umbral = UMBRALGENOMICA();
    // Allows one digit, then optionally a comma or point and up to two decimals, so a typed
    // threshold runs from 0 to 9.99, for example "0,8" or "1.25".
    auto* cifras = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]([,.][0-9]{0,2})?")), this);
    oGnmFia = AddEdit(QStringLiteral("Con fiabilidad mayor de:"), 45, 4);
    oGnmFiaJoven = AddEdit(QStringLiteral("y si es joven mayor de:"), 45, 4);
    oGnmFia->setObjectName(QStringLiteral("oGnmFia"));
    oGnmFiaJoven->setObjectName(QStringLiteral("oGnmFiaJoven"));
    for (auto [edit, valor] : {std::pair{oGnmFia, umbral.nFia}, std::pair{oGnmFiaJoven, umbral.nFiaJoven}}) {
        edit->setValidator(cifras);
        edit->setAlignment(Qt::AlignRight);
        // Shown in the Spanish format, so a saved 0.7 appears as "0,70".
        edit->setText(umbralTexto(valor));
    }
    oSexo = AddCombo(QStringLiteral("Filtrar solo con sexo:"), {QString(), QStringLiteral("Macho"), QStringLiteral("Hembra")},
                     QStringLiteral(" MH"), 90);
    oSexo->setObjectName(QStringLiteral("oSexo"));
    EndLayout();
}

bool TFrmGenBolLstSangrarGenomica::Calcula(ZtPrnSection&)
{
    aCodigos.clear();
    nSinFecha = 0;
    cTipoGan = kit::AppData().lCarne() ? QStringLiteral("C") : QStringLiteral("L");
    nGnmFia = umbralDe(oGnmFia);
    nGnmFiaJoven = umbralDe(oGnmFiaJoven);
    const TUmbralGenomica umbral{nGnmFia, nGnmFiaJoven};
    // The thresholds are remembered for the next time; the list is made all the same.
    if (!SAVEUMBRALGENOMICA(umbral)) ERROR(kit::settingsNotSaved());
    oValGen.New(this);
    // The index picks the sex, not the combo's item codes: 0 gives an empty filter (no filter), 1
    // gives "M" and 2 gives "H".
    const QString sexo = QStringList{QString(), QStringLiteral("M"), QStringLiteral("H")}.value(oSexo->currentIndex());
    // When males are asked for, the auxiliary register is not walked at all. The sex test below
    // applies only to genealogy rows, so with "H" the auxiliary rows pass unfiltered.
    const TRegistrosPropios registros{oDbfGenealo, sexo == u"M" ? nullptr : oDbfAuxiliar, nullptr, nullptr};
    const xbase::Date hoy = kit::today();
    // The genomics area is opened on each call. If it cannot be opened, every animal counts as not
    // genotyped.
    auto enGenomica = [this](const QString& codigo) {
        xbase::WorkArea* g = openArea(oDbfGenomica);
        if (!g) return false;
        TDbfLookup look(*g);
        return look.find("Identific", "Identific", codigo, 10);
    };
    oScr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo animales a sangrar de genómica"));
    // The callback returns false only on cancel, which ends the walk and makes completo false.
    // Auxiliary rows ('A') read Codigo and FechaI, and the others read Identific and Nacimiento.
    const bool completo = RECORREPROPIAS(registros, kit::AppData().cSigla(), false, [&](QChar fichero, TDbfLookup& r) {
        oScr->Avanza();
        if (oScr->lCancelar()) return false;
        if (fichero == u'G' && !sexo.isEmpty() && r.text("Sexo") != sexo) return true;
        const QString codigo = r.text(fichero == u'A' ? "Codigo" : "Identific");
        const xbase::Date nacido = r.date(fichero == u'A' ? "FechaI" : "Nacimiento");
        // Genotyped animals are skipped before the date test, so nSinFecha counts only animals not
        // yet genotyped.
        if (enGenomica(codigo)) return true;
        if (nacido.empty()) {
            ++nSinFecha;
            return true;
        }
        // Loads the animal's evaluation for the flock type. Its nPrecision, the birth date and
        // today then decide whether it passes the thresholds.
        oValGen.GetDatos(codigo, cTipoGan);
        if (SANGRARGENOMICA(umbral, false, oValGen.nPrecision, nacido, hoy)) aCodigos << codigo;
        return true;
    });
    // The progress window closes whether or not the walk finished. On cancel, Calcula returns
    // false and no list is made.
    oScr->Close();
    oScr.reset();
    if (!completo) return false;
    std::sort(aCodigos.begin(), aCodigos.end());
    return true;
}

void TFrmGenBolLstSangrarGenomica::Listado(ZtPrnEngine& prn)
{
    if (aCodigos.isEmpty()) prn.CancelPrint(QStringLiteral("No hay animales que sangrar"));
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab, reports::SubCabecera({QStringLiteral("Código")}));
    prn.SetCols({150});
    for (const QString& c : aCodigos) {
        prn.ColLinea();
        prn.ColPrintStr(c);
    }
    prn.ColRaya();
    prn.PrintLinea(QStringLiteral("Total %1 animales").arg(aCodigos.size()));
    // The count of undated animals is printed only when it is above zero.
    if (nSinFecha > 0) prn.PrintLinea(QStringLiteral("%1 animales sin fecha de nacimiento").arg(nSinFecha));
    prn.ClosePrint();
}

void MNUGENBOLLSTSANGRARGENOMICA(QWidget* parent)
{
    if (!QFileInfo::exists(kit::localPath(QStringLiteral("Genomica.dat")))) {
        ERROR(kSinGenomica);
        return;
    }
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat"),
                                      QStringLiteral("VgLeche.dat"), QStringLiteral("VGCarne.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmGenBolLstSangrarGenomica>(QStringLiteral("TFrmGenBolLstSangrarGenomica"), parent ? parent : kit::mainForm());
}
