/*
 * Builds .\datos\DatosPartos.dbf from the lambing and covering tables. GenerarClick opens both
 * catalog tables and walks the lambings in index order. For each one it calls BuscaCubricion,
 * which leaves the matching covering's date and type in dFechaCub and cTipoCub, and it writes one
 * row at once from those fields. The new table is written through kit::FileBeside and put in place
 * by finishTable. A table error when opening cancels with errorOpening, and one while writing
 * cancels with an error message.
 */
#include "exchange/FrmVarExpUniversidad.h"

#include "common/TableMessages.h"
#include "common/Cubriciones.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "exchange/FicherosIntercambio.h"
#include "kit/FileBeside.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "kit/ShownPath.h"
#include "shell/Aspecto.h"
#include "shell/FrmVarBackup.h"
#include "shell/ShellUtils.h"
#include "xbase/error.h"
#include "xbase/workarea.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kFichero = QStringLiteral(".\\datos\\DatosPartos.dbf");

// The university reads the covering's kind in its own codes.
std::string tipoUniversidad(const QString& tipo)
{
    // Only these three covering types are mapped, for example "C" becomes "IA"; any other value,
    // including the empty type left when no covering was found, writes a blank TipoCub.
    if (tipo == u"I") return "IU";
    if (tipo == u"C") return "IA";
    if (tipo == u"M") return "MN";
    return {};
}

} // namespace

TFrmVarExpUniversidad::TFrmVarExpUniversidad(QWidget* parent) : TForm(parent) { CreateForm(); }

void TFrmVarExpUniversidad::CreateForm()
{
    const VarBevelForm f = layoutVarBevelForm(this, QStringLiteral("TFrmVarExpUniversidad"),
                                              QStringLiteral("Exportar datos de partos y cubriciones parra la universidad"));
    oTexto = f.oTexto;
    oGenerar = f.oAceptar;
    // The layout's accept button is renamed and relabelled to act as the Generate button.
    oGenerar->setObjectName(QStringLiteral("oGenerar"));
    oGenerar->setText(QStringLiteral("&Generar"));
    oCancelar = f.oCancelar;
    oTexto->setGeometry(20, 10, 624, 60);
    oTexto->setText(shell::SETTEXTEXT(
        QStringLiteral("Este proceso genera con los datos de partos y cubriciones el fichero &DatosPartos.dbf& en la "
                       "carpeta &Datos& con los siguientes campos:")));
    oCampos = new QLabel(f.oBevel);
    oCampos->setObjectName(QStringLiteral("oCampos"));
    oCampos->setGeometry(240, 78, 300, 200);
    oCampos->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    oCampos->setText(QStringList{QStringLiteral("- Ganadería"), QStringLiteral("- Id. cordero"), QStringLiteral("- Sexo"),
                                 QStringLiteral("- Madre"), QStringLiteral("- Padre"), QStringLiteral("- Fecha cubrición"),
                                 QStringLiteral("- Fecha parto"), QStringLiteral("- Tipo cubricion")}
                         .join(QLatin1Char('\n')));
    connect(oGenerar, &QPushButton::clicked, this, &TFrmVarExpUniversidad::GenerarClick);
}

void TFrmVarExpUniversidad::FormInitialize()
{
    kit::centerOnScreen(this);
    shell::ASPECTOFORM(this);
}

void TFrmVarExpUniversidad::BuscaCubricion(xbase::WorkArea& cubricio, xbase::Date parto, const QString& madre,
                                           const QString& padre)
{
    // The sire is compared exactly, and the first covering by that sire within the window is the
    // one chosen.
    const TCubricionVentana v =
        CUBRICIONVENTANA(cubricio, madre, parto, EligeCubricion::PrimeraDelPadre, padre, ComparaPadre::Exacto);
    // Both fields are reset when nothing is found, so a covering from the previous lambing never
    // carries over to this row.
    dFechaCub = v.lHay ? v.dFecha : xbase::Date();
    cTipoCub = v.lHay ? v.cTipo : QString();
}

void TFrmVarExpUniversidad::GenerarClick()
{
    hide();
    ProgressRef proc = PROCESANDO(this, QString(), QStringLiteral("Copiando datos de partos y cubriciones para la Universidad"));
    std::unique_ptr<xbase::WorkArea> partos, cubricio;
    // abriendo is advanced before each open so that errorOpening names the table that failed.
    const char* abriendo = "PARTO";
    try {
        partos = exchange::openCatalogTable("PARTO", true);
        abriendo = "CUB";
        cubricio = exchange::openCatalogTable("CUB", true);
    } catch (const xbase::Error& e) {
        proc->Close();
        exchange::errorOpening(abriendo, e);
        done(kit::IdCancel);
        return;
    }
    // The data folder is created first so that the file beside the target can be written even on a
    // first run.
    QDir().mkpath(kit::localPath(QStringLiteral(".\\datos")));
    // The university's file is put in place whole or not at all: the previous one stays until then.
    kit::FileBeside nuevo(kit::localPath(kFichero));
    int count = 0;
    try {
        auto out = exchange::newTable(nuevo, {{"Ganaderia", 'C', 2, 0},
                                                     {"Cordero", 'C', 6, 0},
                                                     {"Sexo", 'C', 1, 0},
                                                     {"Madre", 'C', 10, 0},
                                                     {"Padre", 'C', 10, 0},
                                                     {"FechaCub", 'D', 8, 0},
                                                     {"FechaParto", 'D', 8, 0},
                                                     {"TipoCub", 'C', 2, 0}});
        // A missing field throws xbase::Error, which the catch below turns into a cancel before
        // anything is put in place.
        const int fNumProv = partos->fieldIndexOrThrow("NumProv");
        const int fSexo = partos->fieldIndexOrThrow("Sexo");
        const int fMadre = partos->fieldIndexOrThrow("Madre");
        const int fPadre = partos->fieldIndexOrThrow("Padre");
        const int fFecha = partos->fieldIndexOrThrow("FechaParto");
        // Births without a lambing date have keys of blanks, below "!".
        for (partos->seek("!", true); !partos->eof(); partos->skip()) {
            proc->Avanza();
            const std::string madre = partos->getString(fMadre);
            const std::string padre = partos->getString(fPadre);
            const xbase::Date parto = partos->getDate(fFecha);
            // The matching uses trimmed text, while the row below stores the raw padded values of
            // Madre and Padre.
            BuscaCubricion(*cubricio, parto, SETTEXTO(madre).trimmed(), SETTEXTO(padre).trimmed());
            out->append();
            // The herd code is the first two characters of the ewe's identifier, for example
            // "AB1234" gives "AB".
            out->putString("Ganaderia", madre.substr(0, 2));
            out->putString("Cordero", partos->getString(fNumProv));
            out->putString("Sexo", partos->getString(fSexo));
            out->putString("Madre", madre);
            out->putString("Padre", padre);
            out->putDate("FechaCub", dFechaCub);
            out->putDate("FechaParto", parto);
            // The stored type "I" is written as "IU", and a lambing with no covering gets a blank
            // FechaCub and TipoCub.
            out->putString("TipoCub", tipoUniversidad(cTipoCub));
            out->commit();
            ++count;
        }
        exchange::finishTable(out, nuevo);
    } catch (const xbase::Error& e) {
        proc->Close();
        ERROR(nuevo.told(common::tableErrorText(e)));
        done(kit::IdCancel);
        return;
    }
    proc->Close();
    // With no rows the finished empty table still replaces the old file, no message is shown, and
    // the dialog ends with IdOk.
    if (count > 0)
        MSGINFO(QStringLiteral("Generado el fichero ") + kit::shownPath(kFichero) + QStringLiteral(" con ") + QString::number(count) +
                QStringLiteral(" animales"));
    done(kit::IdOk);
}

void MNUVAREXPUNIVERSIDAD(QWidget* owner)
{
    TFrmVarExpUniversidad form(owner ? owner : kit::mainForm());
    kit::execModal(form);
}
