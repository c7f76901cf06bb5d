#include "reader/FrmVarLstPrevia.h"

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

const QString kVaciaVarLstPrevia = QStringLiteral("La fecha no puede quedar en blanco");
const QString kOrdenVarLstPrevia = QStringLiteral("La fecha final no puede ser anterior a la inicial");
const QByteArray kFin = QByteArrayLiteral("\r\n");
constexpr int kCodigoVarLstPrevia = 10;

QByteArray oemVarLstPrevia(const QString& text)
{
    const std::string b = GETTEXTO(text);
    return QByteArray(b.data(), qsizetype(b.size()));
}

QString bolo(const kit::TDbfDataSet& ds)
{
    return QString::fromLatin1(QByteArray::fromStdString(ds.getRaw(QStringLiteral("Bolo"))));
}

} // namespace

namespace reader {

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
    NoticeRef aviso = AVISO(QStringLiteral("Creando ficheros de datos"));
    QByteArray datos;
    const auto linea = [&](const QString& texto) { datos += oemVarLstPrevia(texto) + kFin; };
    linea(QStringLiteral("W002"));
    linea(QStringLiteral("[CABECERA],2"));
    linea(QStringLiteral("3842,") + LOADCNFPRG(QStringLiteral("PrvDispositivo")));
    linea(QStringLiteral("3838,") + LOADCNFPRG(QStringLiteral("PrvRegistro01")));
    linea(QStringLiteral("3845,05"));
    linea(QStringLiteral("3858,01"));
    linea(QStringLiteral("3835,") + LOADCNFPRG(QStringLiteral("PrvRegistro")));
    linea(QString());
    linea(QStringLiteral("[LINEAS],4"));
    int n = 0;
    selecciona([&](const QString& codigo, const QString& boloAnimal) {
        const QString cod = codigo.trimmed();
        if (boloAnimal.trimmed().isEmpty()) {
            ADDERR(QStringLiteral("La oveja ") + cod + QStringLiteral(" no tiene bolo. No se la incluye en la lista previa"));
            return;
        }
        datos += "3825," + oemVarLstPrevia(cod) + ",7802," + boloAnimal.leftJustified(16, u' ', true).toLatin1() + kFin;
        ++n;
    });
    linea(QString());
    linea(QStringLiteral("[TOTAL],") + QString::number(n));
    if (!kit::writeWhole(fichero, datos)) {
        ARESTORE(aviso);
        ERROR(QStringLiteral("Error al crear el fichero: ") + kit::shownPath(fichero));
        return false;
    }
    ARESTORE(aviso);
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
    auto abre = [&](const char* member, const char* file, const char* index) -> kit::TDbfDataSet* {
        kit::TDbfDataSet* ds = openTable(this, QLatin1String(file), QLatin1String(index));
        if (ds) ds->setObjectName(QLatin1String(member));
        return ds;
    };
    oDbfGenealo = abre("oDbfGenealo", "genealo.dat", "genealo.ind");
    oDbfAuxiliar = abre("oDbfAuxiliar", "fundacio.dat", "fundacio.ind");
    oDbfBajas = abre("oDbfBajas", "bajas.dat", "bajas.ind");
    if (kit::AppData().lCruce()) oDbfOtras = abre("oDbfOtras", "otras.dat", "otras.ind");
    oDbfParto = abre("oDbfParto", "nacimien.dat", "nacimien.ind");
    oDbfTrata = abre("oDbfTrata", "tratamie.dat", "tratamie.ind");
    oDbfProduc = abre("oDbfProduc", "produc.dat", "produc.ind");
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
    checkFecha(a, nullptr, kVaciaVarLstPrevia, QString());
    checkFecha(b, a, kVaciaVarLstPrevia, kOrdenVarLstPrevia);
    aFechas.push_back({a, nullptr, true});
    aFechas.push_back({b, a, true});
    return {a, b};
}

bool TFrmVarLstPrevia::Criterios()
{
    for (const auto& [campo, inicio, requerida] : aFechas) {
        if (!EDITFECHA(campo)) return refuse(QStringLiteral("Fecha incorrecta"), campo);
        if (vacio(campo)) {
            if (requerida) return refuse(kVaciaVarLstPrevia, campo);
            continue;
        }
        if (inicio && !vacio(inicio) && fechaDe(campo) < fechaDe(inicio)) return refuse(kOrdenVarLstPrevia, campo);
    }
    return true;
}

QString TFrmVarLstPrevia::BoloDe(const QString& codigo)
{
    const std::pair<kit::TDbfDataSet*, const char*> registros[] = {
        {oDbfGenealo, "Identific"}, {oDbfAuxiliar, "Codigo"}, {oDbfBajas, "Identific"}, {oDbfOtras, "Identific"}};
    for (const auto& [ds, campo] : registros) {
        if (!openArea(ds)) continue;
        TDbfLookup look(*ds);
        if (look.find(campo, campo, codigo, kCodigoVarLstPrevia))
            return QString::fromLatin1(QByteArray::fromStdString(look.area().getString("Bolo")));
    }
    return QString();
}

void TFrmVarLstPrevia::AceptarClick()
{
    if (!Criterios()) return;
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
    const bool abortos = oAbortos->currentIndex() == 0;
    for (const QString& oveja :
         HEMBRASPROPIAS({oDbfGenealo, oDbfAuxiliar, oDbfOtras}, {true, kDiasEdadMinima, fechaDe(oNacidas), false})) {
        if (oDbfTrata && TRATAMIENTOBAJA4(*oDbfTrata, oveja)) continue;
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
    for (ds.seek(QString::fromStdString(desde.dtos()), true); !ds.eof(); ds.skip()) {
        const xbase::Date d = ds.getDate(QStringLiteral("Fecha"));
        if (d > hasta) break;
        if (d < desde) continue;
        if (!SETTEXTO(ds.getRaw(QStringLiteral("Tratamien"))).toUpper().trimmed().startsWith(elegido)) continue;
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
        const auto pos = ds->savePosition();
        ds->setOrder(QLatin1String(campo));
        for (ds->seek(sigla, true); !ds->eof() && ds->getString(QLatin1String(campo)).startsWith(sigla); ds->skip()) {
            const xbase::Date d = ds->getDate(QLatin1String(fecha));
            if (d.empty() || d < desde || d > hasta) continue;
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

namespace {

template <class Form>
void muestraVarLstPrevia(QWidget* parent, const char* clase)
{
    if (MUESTRAFORM(QLatin1String(clase))) return;
    auto* form = new Form(parent ? parent : kit::mainForm());
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}

} // namespace

void MNUVARLSTORDENO(QWidget* parent) { muestraVarLstPrevia<TFrmVarLstOrdeno>(parent, "TFrmVarLstOrdeno"); }
void MNUVARLSTCONCORD(QWidget* parent) { muestraVarLstPrevia<TFrmVarLstConCord>(parent, "TFrmVarLstConCord"); }
void MNUVARLSTNOPARIDAS(QWidget* parent) { muestraVarLstPrevia<TFrmVarLstNoParidas>(parent, "TFrmVarLstNoParidas"); }
void MNUVARLSTTRAT(QWidget* parent) { muestraVarLstPrevia<TFrmVarLstTrat>(parent, "TFrmVarLstTrat"); }
void MNUVARLSTEDAD(QWidget* parent) { muestraVarLstPrevia<TFrmVarLstEdad>(parent, "TFrmVarLstEdad"); }
