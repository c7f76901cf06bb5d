/*
 * Builds a batch-treatment screen whose group comes from a milk-control readings file rather than
 * from the tables. Each line's transponder is turned into an animal code, and the animal is kept
 * when the quantity read falls between two optional limits. The form shows no notice or progress
 * and stays open after a run, so it can run again. TestCampos checks that the file exists before
 * Grupo reads it. Grupo opens the register areas the transponder lookup needs and closes them once
 * the file is read.
 */
#include "lambing/FrmNacTratCtrlLechero.h"

#include "common/Bolo2Zolta.h"
#include "common/Lecturas.h"
#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "kit/FieldChecks.h"
#include "kit/Settings.h"
#include "shell/Areas.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextStream>

namespace {

// The default limits double as markers: a limit left at 0 or at 9999 switches off that side of the
// filter in Grupo.
constexpr int kSinDesde = 0;
constexpr int kSinHasta = 9999;

const QString kTitulo = QStringLiteral("Abrir archivo de controles");
const QString kFiltro = QStringLiteral("Ficheros de controles |*.SEG");
const QString kCarpeta = QStringLiteral("datos\\Leche");

// The limits are shown with the thousands separator ("9.999") and typed with or without it.
QLineEdit* cantidad(QLineEdit* edit, int valor)
{
    // Up to seven digits and dots, so "9.999" fits; limite strips the dots again.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,7}")), edit));
    edit->setAlignment(Qt::AlignRight);
    edit->setText(QLocale(QLocale::Spanish).toString(valor));
    return edit;
}

// A limit as typed: the dots are thousands separators.
double limite(const QString& text) { return QString(text).remove(u'.').trimmed().toDouble(); }

// The quantity a reader wrote: a number with a decimal point; anything else is none.
double cantidadLeida(const QString& text) { return text.trimmed().toDouble(); }

QString ruta(const QString& fichero)
{
    // A name that exists as typed is used as is, otherwise it goes through kit::localPath;
    // TestCampos and Grupo both call this, so both look at the same file.
    return QFileInfo::exists(fichero) ? fichero : kit::localPath(fichero);
}

} // namespace

TFrmNacTratCtrlLechero::TFrmNacTratCtrlLechero(QWidget* parent)
    : TFrmNacTratLote(parent, "TFrmNacTratCtrlLechero", QStringLiteral("Tratamiento de ovejas en control lechero"),
                      QStringLiteral("Tratamientos por lotes control lechero"), 0,
                      [] {
                          Estilo e;
                          // No notice and no closing after the run: the screen stays up for the
                          // next file.
                          e.aviso = Aviso::Ninguno;
                          e.lCerrar = false;
                          return e;
                      }())
{
    oCampo = ficheros::newFicheroCampo(this, QStringLiteral("Fichero:"), 15, addRow() + 2, 220, kTitulo, kFiltro,
                                       kCarpeta);
    // The file field is placed again at x 175 with width 220, and its open button 4 pixels to its
    // right.
    oCampo.oFichero->setGeometry(175, oCampo.oFichero->y(), 220, 21);
    oCampo.oAbrir->move(oCampo.oFichero->geometry().right() + 4, oCampo.oFichero->y());
    oDesde = cantidad(addEdit("oDesde", QStringLiteral("Desde producción:"), 60), kSinDesde);
    oHasta = cantidad(addEdit("oHasta", QStringLiteral("Hasta producción:"), 60), kSinHasta);
    finish();
    // Leaving the file field runs FicheroExit; moving back to the treatment list does not run it.
    checks().check(oCampo.oFichero, [this](QWidget*) { return FicheroExit(); }).skipToward(oTratamiento);
}

bool TFrmNacTratCtrlLechero::FicheroExit()
{
    if (ficheros::ficheroExit(oCampo.oFichero, QStringLiteral("Ha de indicar el nombre del fichero a importar")))
        return true;
    // Focus goes back through focusField, which pauses the checks, so refocusing does not fire
    // this check again.
    focusField(oCampo.oFichero);
    return false;
}

bool TFrmNacTratCtrlLechero::TestCampos()
{
    const QString fichero = oCampo.oFichero->text().trimmed();
    if (fichero.isEmpty()) return refuse(QStringLiteral("Ha de seleccionar el fichero a procesar"), oCampo.oFichero);
    if (!QFileInfo::exists(ruta(fichero)))
        return refuse(QStringLiteral("El fichero indicado no se encuentra"), oCampo.oFichero);
    return true;
}

QStringList TFrmNacTratCtrlLechero::Grupo()
{
    // A failure to open sets lSinGrupo, so Procesar ends quietly after this error instead of also
    // saying no ewe was treated.
    QFile file(ruta(oCampo.oFichero->text().trimmed()));
    if (!file.open(QIODevice::ReadOnly)) {
        ERROR(QStringList{QStringLiteral("El fichero indicado no se encuentra"), file.errorString()});
        lSinGrupo = true;
        return {};
    }
    QStringList keys{QStringLiteral("GENEALO"), QStringLiteral("BAJAS"), QStringLiteral("AUXILIAR"),
                     QStringLiteral("EQUIVALE")};
    if (kit::AppData().lCruce()) keys << QStringLiteral("OTRAS");
    const AreasAbiertas abiertas = OPENAREAS(keys);
    // An empty result is taken as a failure to open; lSinGrupo again keeps the count message back.
    if (abiertas.empty()) {
        lSinGrupo = true;
        return {};
    }
    // A second transponder given since the last run is found.
    RESETBOLOS2();
    const double desde = limite(oDesde->text()), hasta = limite(oHasta->text());
    QStringList grupo;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Latin1);
    while (!in.atEnd()) {
        const QStringList f = lecturas::fields(in.readLine());
        // Lines with fewer than four fields, or with no transponder in the first field, are
        // skipped; the quantity is the fourth field.
        if (f.size() < 4) continue;
        const QString bolo = lecturas::bolo(lecturas::field(f, 0)).trimmed();
        if (bolo.isEmpty()) continue;
        const double leche = cantidadLeida(lecturas::field(f, 3));
        // Example: with limits 0 and 9999 every reading is kept; with 20 and 9999 a reading of
        // 15.5 is dropped and 20 is kept. A quantity that does not read as a number counts as 0.
        if (desde != kSinDesde && leche < desde) continue;
        if (hasta != kSinHasta && leche > hasta) continue;
        const QString animal = PS_BOLO2ZOLTA(bolo);
        // A transponder with no animal gives an empty code and is left out; an animal read twice
        // appears twice in the group.
        if (!animal.isEmpty()) grupo << animal;
    }
    // The areas opened above are closed before the base form applies the treatment to the group.
    CLOSEAREAS(abiertas);
    return grupo;
}

void MNUNACTRATCTRLLECHERO(QWidget* parent)
{
    if (lambing::prepareTratLote("TFrmNacTratCtrlLechero")) lambing::showTratLote(new TFrmNacTratCtrlLechero(parent));
}
