/*
 * Builds the five pre-list export screens and writes their .PRV files. Each screen derives from
 * TFrmVarLstPrevia. That base opens the flock tables and checks the date fields registered in
 * aFechas. On accept it hides itself and calls EXPORTALISTAPREVIA with a callback into the
 * screen's own Selecciona. Selecciona walks its tables and hands each chosen animal's code and
 * transponder to the writer, which buffers a header, one line per animal with a transponder and a
 * total, then writes the whole file at once.
 */
#include "reader/FrmVarLstPrevia.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/FechaCtrl.h"
#include "common/GruposOvejas.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/TempTags.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FileBeside.h"
#include "kit/ShownPath.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "shell/TablasTxt.h"
#include "shell/VarBackup.h"
#include "shell/ZtError.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

namespace FILE_LOCAL {
// Shared by checkFecha on leaving a field and by Criterios on accept, so both checks report the
// same texts.
const QString kVacia = QStringLiteral("La fecha no puede quedar en blanco");
const QString kOrden = QStringLiteral("La fecha final no puede ser anterior a la inicial");
} // namespace FILE_LOCAL
// Every line of the pre-list ends in carriage return plus line feed.
const QByteArray kFin = QByteArrayLiteral("\r\n");

QString bolo(const kit::TDbfDataSet& ds)
{
    // Takes the stored bytes of the current record's Bolo field one character per byte, without
    // searching the tables as BoloDe does.
    return QString::fromLatin1(QByteArray::fromStdString(ds.getRaw(QStringLiteral("Bolo"))));
}

} // namespace

namespace reader {

// dtos gives eight year-month-day digits; mid(2) drops the two century digits, so the name is
// prefix, six date digits and .PRV in the backup folder.
QString ficheroListaPrevia(const QString& prefijo)
{
    return shell::unidadBackupFolder() + prefijo + QString::fromStdString(kit::today().dtos()).mid(2) +
           QStringLiteral(".PRV");
}

bool EXPORTALISTAPREVIA(const QString& prefijo, const std::function<void(const EscribeAnimal&)>& selecciona)
{
    const QString fichero = ficheroListaPrevia(prefijo);
    // A list of the day another program made, its name in other letter case, is the one replaced.
    if (QFileInfo::exists(kit::wholeTarget(fichero)) && !MSGREEMPLAZARCANCELAR(QStringLiteral("¿Ya existe la lista previa?")))
        return false;
    ADDERR();
    // The notice is restored on both the failure and the success path before any message appears.
    NoticeRef aviso = AVISO(QStringLiteral("Creando ficheros de datos"));
    QByteArray datos;
    // Header lines pass through GETTEXTO before their line end; the animal lines below are
    // assembled by hand instead.
    const auto linea = [&](const QString& texto) { datos += QByteArray::fromStdString(GETTEXTO(texto)) + kFin; };
    linea(QStringLiteral("W002"));
    linea(QStringLiteral("[CABECERA],2"));
    // The device and register values come from the program settings, so an empty setting yields a
    // line ending at the comma.
    linea(QStringLiteral("3842,") + LOADCNFPRG(QStringLiteral("PrvDispositivo")));
    linea(QStringLiteral("3838,") + LOADCNFPRG(QStringLiteral("PrvRegistro01")));
    linea(QStringLiteral("3845,05"));
    linea(QStringLiteral("3858,01"));
    linea(QStringLiteral("3835,") + LOADCNFPRG(QStringLiteral("PrvRegistro")));
    linea(QString());
    linea(QStringLiteral("[LINEAS],4"));
    int n = 0;
    // Selecciona calls this once per chosen animal; the buffer is only written after it returns.
    selecciona([&](const QString& codigo, const QString& boloAnimal) {
        const QString cod = codigo.trimmed();
        // A blank transponder is logged and the animal left out, so n counts only written lines.
        if (boloAnimal.trimmed().isEmpty()) {
            ADDERR(QStringLiteral("La oveja ") + cod + QStringLiteral(" no tiene bolo. No se la incluye en la lista previa"));
            return;
        }
        // The transponder is cut or space-padded to exactly 16 characters: a 3-character one gets
        // 13 trailing spaces, a 20-character one loses its last 4.
        datos += "3825," + QByteArray::fromStdString(GETTEXTO(cod)) + ",7802," + boloAnimal.leftJustified(16, u' ', true).toLatin1() + kFin;
        ++n;
    });
    linea(QString());
    linea(QStringLiteral("[TOTAL],") + QString::number(n));
    // Returns false here, as it does when the user keeps the existing file.
    if (!kit::writeWhole(fichero, datos)) {
        ARESTORE(aviso);
        ERROR(QStringLiteral("Error al crear el fichero: ") + kit::shownPath(fichero));
        return false;
    }
    ARESTORE(aviso);
    // An empty list is still written and still returns true; only the message differs.
    if (n > 0) MSGAVISO(QStringLiteral("Exportados ") + QString::number(n) + QStringLiteral(" registros"));
    else ERROR(QStringLiteral("No se ha exportado ningún registro"));
    TESTERROR(QStringLiteral("Existen errores en la generación de la lista previa"),
              QStringLiteral("Errores en la generación de la lista previa"));
    return true;
}

} // namespace reader

// ---------------------------------------------------------------------------------------------
// The screens' common part

TFrmVarLstPrevia::TFrmVarLstPrevia(QWidget* parent, const char* className, const QString& caption,
                                   const char* prefijo, const QString& aceptar)
    : TFrmEquBase(parent, className, caption, aceptar), cPrefijo(QLatin1String(prefijo))
{
    setProperty("helpTopic", QStringLiteral("Listas previas"));
    oDbfGenealo = openNamed(this, "oDbfGenealo", QStringLiteral("genealo.dat"));
    oDbfAuxiliar = openNamed(this, "oDbfAuxiliar", QStringLiteral("fundacio.dat"));
    oDbfBajas = openNamed(this, "oDbfBajas", QStringLiteral("bajas.dat"));
    // Without crossbreeding oDbfOtras stays null.
    if (kit::AppData().lCruce()) oDbfOtras = openNamed(this, "oDbfOtras", QStringLiteral("otras.dat"));
    oDbfParto = openNamed(this, "oDbfParto", QStringLiteral("nacimien.dat"));
    oDbfTrata = openNamed(this, "oDbfTrata", QStringLiteral("tratamie.dat"));
    oDbfProduc = openNamed(this, "oDbfProduc", QStringLiteral("produc.dat"));
    // Set once here; the Ordeno, ConCord and NoParidas selections pass oDbfParto to helpers
    // without setting an order themselves.
    if (oDbfParto) oDbfParto->setOrder(QStringLiteral("Madre"));
}

std::pair<QLineEdit*, QLineEdit*> TFrmVarLstPrevia::fechas(const char* desde, const char* hasta,
                                                           const QString& captionDesde, const QString& captionHasta)
{
    QLineEdit* a = addFecha(desde, captionDesde);
    QLineEdit* b = addFecha(hasta, captionHasta);
    const QString hoy = kit::dateToText(kit::today());
    a->setText(hoy);
    b->setText(hoy);
    // The second field's check is tied to the first, so an end before the start is refused on
    // leaving the field; Criterios repeats both checks on accept.
    checkFecha(a, nullptr, FILE_LOCAL::kVacia, QString());
    checkFecha(b, a, FILE_LOCAL::kVacia, FILE_LOCAL::kOrden);
    // Both entries are required; the start's null partner means it is never compared.
    aFechas.push_back({a, nullptr, true});
    aFechas.push_back({b, a, true});
    return {a, b};
}

bool TFrmVarLstPrevia::Criterios()
{
    for (const auto& [campo, inicio, requerida] : aFechas) {
        if (!EDITFECHA(campo)) return refuse(fechaIncorrecta(campo), campo);
        if (vacio(campo)) {
            // An empty optional field passes and skips the order check. Only TFrmVarLstNoParidas
            // registers optional fields.
            if (requerida) return refuse(FILE_LOCAL::kVacia, campo);
            continue;
        }
        // Compared only when both ends are filled; equal dates pass, so the default of today in
        // both is accepted.
        if (inicio && !vacio(inicio) && fechaDe(campo) < fechaDe(inicio)) return refuse(FILE_LOCAL::kOrden, campo);
    }
    return true;
}

QString TFrmVarLstPrevia::BoloDe(const QString& codigo)
{
    // Searched in this order. The first table holding the code wins even if its Bolo is blank, so
    // a later table's transponder is then never read.
    const std::pair<kit::TDbfDataSet*, const char*> registros[] = {
        {oDbfGenealo, "Identific"}, {oDbfAuxiliar, "Codigo"}, {oDbfBajas, "Identific"}, {oDbfOtras, "Identific"}};
    for (const auto& [ds, campo] : registros) {
        if (!openArea(ds)) continue;
        TDbfLookup look(*ds);
        // The code is matched at kAnchoCodigo width on the index named like the field.
        if (look.find(campo, campo, codigo, kAnchoCodigo))
            return QString::fromLatin1(QByteArray::fromStdString(look.area().getString("Bolo")));
    }
    return QString();
}

void TFrmVarLstPrevia::AceptarClick()
{
    // On a refused date nothing is exported and the form stays open.
    if (!Criterios()) return;
    // Hidden rather than closed during the export, so the fields Selecciona reads still exist;
    // close follows whatever the export returns.
    hide();
    reader::EXPORTALISTAPREVIA(cPrefijo, [this](const reader::EscribeAnimal& escribe) { Selecciona(escribe); });
    close();
}

// ---------------------------------------------------------------------------------------------
// Mothers to milking

TFrmVarLstOrdeno::TFrmVarLstOrdeno(QWidget* parent)
    : TFrmVarLstPrevia(parent, "TFrmVarLstOrdeno", QStringLiteral("Exportar madres a ordeño"), "OR")
{
    std::tie(oPartoDesde, oPartoHasta) =
        fechas("oPartoDesde", "oPartoHasta", QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    std::tie(oBajaDesde, oBajaHasta) =
        fechas("oBajaDesde", "oBajaHasta", QStringLiteral("Desde baja de lechazos:"), QStringLiteral("Hasta baja de lechazos:"));
    EndLayout();
}

void TFrmVarLstOrdeno::Selecciona(const reader::EscribeAnimal& escribe)
{
    // Without the lambing table no animal is offered, and the writer still writes an empty list.
    if (!oDbfParto) return;
    const xbase::Date p1 = fechaDe(oPartoDesde), p2 = fechaDe(oPartoHasta);
    const xbase::Date b1 = fechaDe(oBajaDesde), b2 = fechaDe(oBajaHasta);
    for (const QString& madre : MADRESAORDENO(*oDbfParto, p1, p2, b1, b2)) escribe(madre, BoloDe(madre));
}

// ---------------------------------------------------------------------------------------------
// Mothers with lamb

TFrmVarLstConCord::TFrmVarLstConCord(QWidget* parent)
    : TFrmVarLstPrevia(parent, "TFrmVarLstConCord", QStringLiteral("Exportar madres con cordero"), "CC")
{
    std::tie(oPartoDesde, oPartoHasta) =
        fechas("oPartoDesde", "oPartoHasta", QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    EndLayout();
}

void TFrmVarLstConCord::Selecciona(const reader::EscribeAnimal& escribe)
{
    if (!oDbfParto) return;
    const xbase::Date p1 = fechaDe(oPartoDesde), p2 = fechaDe(oPartoHasta);
    QStringList listadas;
    // Nurses come first, trimmed and each listed once.
    for (const QString& nodriza : GETNODRIZA(*oDbfParto, p1, p2))
        if (!listadas.contains(nodriza.trimmed())) listadas << nodriza.trimmed();
    for (const QString& madre : MADRESPARTOS(*oDbfParto))
        if (!listadas.contains(madre.trimmed()) && CRIAPRESENTE(*oDbfParto, madre, p1, p2, QStringLiteral("AMAMANTA")))
            listadas << madre.trimmed();
    for (const QString& m : listadas) escribe(m, BoloDe(m));
}

// ---------------------------------------------------------------------------------------------
// Ewes not lambed

TFrmVarLstNoParidas::TFrmVarLstNoParidas(QWidget* parent)
    : TFrmVarLstPrevia(parent, "TFrmVarLstNoParidas", QStringLiteral("Exportar madres no paridas"), "NP")
{
    oNoParen = addFecha("oNoParen", QStringLiteral("Ovejas que no paren desde:"));
    // Only the first date defaults to today; the birth limit starts empty.
    oNoParen->setText(kit::dateToText(kit::today()));
    oNacidas = addFecha("oNacidas", QStringLiteral("Ovejas nacidas antes de:"));
    oAbortos = addCombo("oAbortos", QStringLiteral("Tomar abortos como partos:"), {QStringLiteral("Si"), QStringLiteral("No")},
                        QStringLiteral("SN"), 60);
    checkFecha(oNoParen, nullptr, QString(), QString());
    checkFecha(oNacidas, nullptr, QString(), QString());
    aFechas.push_back({oNoParen, nullptr, false});
    aFechas.push_back({oNacidas, nullptr, false});
    EndLayout();
}

void TFrmVarLstNoParidas::Selecciona(const reader::EscribeAnimal& escribe)
{
    constexpr int kDiasEdadMinima = 365;
    const xbase::Date desde = fechaDe(oNoParen);
    // Index 0 is Si, so abortions count as lambings only when that is chosen.
    const bool abortos = oAbortos->currentIndex() == 0;
    for (const QString& oveja :
         HEMBRASPROPIAS({oDbfGenealo, oDbfAuxiliar, oDbfOtras}, {true, kDiasEdadMinima, fechaDe(oNacidas), false})) {
        if (oDbfTrata && TRATAMIENTOBAJA4(*oDbfTrata, oveja)) continue;
        // With the first date empty no ewe is dropped for lambing; otherwise a ewe PARIDADESDE
        // finds lambed since that date is left out.
        if (!desde.empty() && oDbfParto && PARIDADESDE(*oDbfParto, oDbfProduc, oveja, desde, abortos)) continue;
        escribe(oveja, BoloDe(oveja));
    }
}

// ---------------------------------------------------------------------------------------------
// Ewes by treatment

TFrmVarLstTrat::TFrmVarLstTrat(QWidget* parent)
    : TFrmVarLstPrevia(parent, "TFrmVarLstTrat", QStringLiteral("Exportar ovejas por tratamiento"), "TR",
                       QStringLiteral("&Aceptar"))
{
    std::tie(oDesde, oHasta) =
        fechas("oDesde", "oHasta", QStringLiteral("Tratamiento desde:"), QStringLiteral("Tratamiento hasta:"));
    oTratamiento = addCombo("oTratamiento", QStringLiteral("Tratamiento:"), QStringList{QString()} + CARGATABLAS(),
                            QString(), 160);
    EndLayout();
}

bool TFrmVarLstTrat::Criterios() { return TFrmVarLstPrevia::Criterios(); }

void TFrmVarLstTrat::Selecciona(const reader::EscribeAnimal& escribe)
{
    if (!oDbfTrata) return;
    // The temporary FechaOveja tag is built on this screen's first export only; later exports just
    // select it again.
    if (!lOrdenado_) {
        NoticeRef aviso = AVISO(QStringLiteral("Ordenando tratamientos"));
        ADDTEMPTAG(*oDbfTrata, QStringLiteral("FechaOveja"), QStringLiteral("DTOS(Fecha)+Ident"));
        ARESTORE(aviso);
        lOrdenado_ = true;
    } else {
        oDbfTrata->setOrder(QStringLiteral("FechaOveja"));
    }
    const xbase::Date desde = fechaDe(oDesde), hasta = fechaDe(oHasta);
    const QString elegido = oTratamiento->currentText().trimmed().toUpper();
    kit::TDbfDataSet& ds = *oDbfTrata;
    // The key begins with the date's eight digits, so records run in date order from the first at
    // or after the start date.
    for (ds.seek(QString::fromStdString(desde.dtos()), true); !ds.eof(); ds.skip()) {
        const xbase::Date d = ds.getDate(QStringLiteral("Fecha"));
        // Date order makes every later record also past the end, so the walk stops.
        if (d > hasta) break;
        if (d < desde) continue;
        // The blank first combo entry matches every treatment, since any text starts with an empty
        // string; otherwise the stored text must begin with the chosen one, ignoring case and
        // surrounding spaces.
        if (!SETTEXTO(ds.getRaw(QStringLiteral("Tratamien"))).toUpper().trimmed().startsWith(elegido)) continue;
        // A ewe with several matching treatments in the range is offered once per matching record.
        const QString oveja = ds.getString(QStringLiteral("Ident")).trimmed();
        escribe(oveja, BoloDe(oveja));
    }
}

// ---------------------------------------------------------------------------------------------
// Ewes by birth

TFrmVarLstEdad::TFrmVarLstEdad(QWidget* parent)
    : TFrmVarLstPrevia(parent, "TFrmVarLstEdad", QStringLiteral("Exportar ovejas por nacimiento"), "PE")
{
    std::tie(oDesde, oHasta) = fechas("oDesde", "oHasta", QStringLiteral("Desde la fecha de nacimiento:"),
                                      QStringLiteral("Hasta la fecha de nacimiento:"));
    EndLayout();
}

void TFrmVarLstEdad::Selecciona(const reader::EscribeAnimal& escribe)
{
    const xbase::Date desde = fechaDe(oDesde), hasta = fechaDe(oHasta);
    const QString sigla = kit::AppData().cSigla();
    const auto recorre = [&](kit::TDbfDataSet* ds, const char* campo, const char* fecha, bool vivas) {
        if (!openArea(ds)) return;
        // The position is saved so the table is left on the record it was on before the walk.
        const auto pos = ds->savePosition();
        ds->setOrder(QLatin1String(campo));
        // Ordered by code, the walk covers only codes beginning with the sigla and ends at the
        // first that does not.
        for (ds->seek(sigla, true); !ds->eof() && ds->getString(QLatin1String(campo)).startsWith(sigla); ds->skip()) {
            const xbase::Date d = ds->getDate(QLatin1String(fecha));
            // Records with no date are skipped along with those outside the range.
            if (d.empty() || d < desde || d > hasta) continue;
            // Only the Otras walk sets vivas, so only there are records with a leaving date
            // skipped.
            if (vivas && !ds->getDate(QStringLiteral("FechaBaja")).empty()) continue;
            escribe(ds->getString(QLatin1String(campo)).trimmed(), bolo(*ds));
        }
        ds->restorePosition(pos);
    };
    recorre(oDbfGenealo, "Identific", "Nacimiento", false);
    recorre(oDbfAuxiliar, "Codigo", "FechaI", false);
    if (kit::AppData().lCruce()) recorre(oDbfOtras, "Identific", "Nacimiento", true);
}

// ---------------------------------------------------------------------------------------------
// Launchers

void MNUVARLSTORDENO(QWidget* parent) { MUESTRANUEVOFORM<TFrmVarLstOrdeno>(QStringLiteral("TFrmVarLstOrdeno"), parent); }
// Each launcher gives MUESTRANUEVOFORM the same name its screen's constructor passes as className.
void MNUVARLSTCONCORD(QWidget* parent) { MUESTRANUEVOFORM<TFrmVarLstConCord>(QStringLiteral("TFrmVarLstConCord"), parent); }
void MNUVARLSTNOPARIDAS(QWidget* parent) { MUESTRANUEVOFORM<TFrmVarLstNoParidas>(QStringLiteral("TFrmVarLstNoParidas"), parent); }
void MNUVARLSTTRAT(QWidget* parent) { MUESTRANUEVOFORM<TFrmVarLstTrat>(QStringLiteral("TFrmVarLstTrat"), parent); }
void MNUVARLSTEDAD(QWidget* parent) { MUESTRANUEVOFORM<TFrmVarLstEdad>(QStringLiteral("TFrmVarLstEdad"), parent); }
