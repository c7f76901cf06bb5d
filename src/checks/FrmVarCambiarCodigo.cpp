#include "checks/FrmVarCambiarCodigo.h"

#include "checks/Correccion.h"
#include "checks/Recodifica.h"
#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/RedFile.h"
#include "common/Registros.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/Settings.h"
#include "shell/MakeFiles.h"
#include "xbase/error.h"
#include "xbase/workarea.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <optional>
#include <functional>

namespace {

namespace FILE_LOCAL {
const QString kCaption = QStringLiteral("Cambiar código de una oveja");
} // namespace FILE_LOCAL

// A code as typed: a number gets the farm's code before it.
QString Completa(QLineEdit* edit)
{
    QString codigo = edit->text().trimmed().toUpper();
    if (!codigo.isEmpty() && codigo.at(0).isDigit()) codigo = EXPSIGLA(codigo);
    edit->setText(codigo);
    return codigo;
}

// The lambs whose sire is the code, handed one by one to `cada` until it returns false (false
// then). The sire is in no tag: one pass over the table.
bool PorPadre(xbase::WorkArea& partos, const std::string& codigo, const std::function<bool()>& cada)
{
    partos.setOrder("NumProv");
    const int fPadre = partos.fieldIndexOrThrow("Padre");
    for (partos.goTop(); !partos.eof(); partos.skip())
        if (partos.getString(fPadre) == codigo && !cada()) return false;
    return true;
}

// The records of the code, as the change counts them: coverings, lambings, treatments, notes.
using Cuentas = std::array<int, 4>;
const QString kTextos[] = {QStringLiteral("Datos de cubriciones:"), QStringLiteral("Datos de nacimientos:"),
                           QStringLiteral("Datos de tratamientos:"), QStringLiteral("Anotaciones:")};

Cuentas CuentaCodigo(const checks::TAreasBloqueadas& areas, const std::string& codigo)
{
    xbase::WorkArea& cub = areas.area(QStringLiteral("Cub"));
    xbase::WorkArea& partos = areas.area(QStringLiteral("Parto"));
    int padres = 0;
    PorPadre(partos, codigo, [&] {
        ++padres;
        return true;
    });
    return {checks::CUENTACODIGO(cub, "Padre", "Padre", codigo) + checks::CUENTACODIGO(cub, "Madre", "Madre", codigo),
            checks::CUENTACODIGO(partos, "Madre", "Madre", codigo) + checks::CUENTACODIGO(partos, "NumDef", "NumDef", codigo) +
                padres,
            checks::CUENTACODIGO(areas.area(QStringLiteral("Trat")), "Identific", "Ident", codigo),
            checks::CUENTACODIGO(areas.area(QStringLiteral("IdentNot")), "Identific", "Ident", codigo)};
}

int Total(const Cuentas& c) { return c[0] + c[1] + c[2] + c[3]; }

// The last change begun is kept in the settings, with the records the new code held before it:
// run again after it stopped (a full drive, a cancel), or later for records that came under the
// old code since, the change finds under the new code those it moved there itself, which are the
// ewe's own and no other ewe's.
const QString kSeccion = QStringLiteral("CambiarCodigo");
const QString kEmpezado = QStringLiteral("Empezado");

// The records the new code held before the change of the old code to it first began, when that
// is the last change begun.
std::optional<int> PreviosEmpezado(const QString& viejo, const QString& nuevo)
{
    const QStringList e = LOADCNFPRG(kEmpezado, kSeccion).split(u'|');
    bool ok = false;
    const int previos = e.size() == 3 && e[0] == viejo && e[1] == nuevo ? e[2].toInt(&ok) : 0;
    return ok ? std::optional<int>(previos) : std::nullopt;
}

} // namespace

TFrmVarCambiarCodigo::TFrmVarCambiarCodigo(QWidget* parent) : TFrmNacProc(parent, FILE_LOCAL::kCaption)
{
    setObjectName(QStringLiteral("TFrmVarCambiarCodigo"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("Bajas.dat"), QStringLiteral("Bajas.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"), false, false);
    oDbfOtras->lReuseDel = true;
    oDbfOtras->open();
    checks::TextoExplicacion(
        AddTexto(QString(), 4),
        QStringLiteral("     Este proceso cambia el código viejo de una oveja por uno nuevo en los ficheros de "
                       "&Cubriciones&, &Nacimientos& y &Tratamientos&.\r\n     El código viejo no puede figurar "
                       "en &Auxiliar&, &Genealogías& y/o &Bajas&, aunque sí en Otras o no estar recogido en "
                       "ningún registro."));
    oDesde = AddEdit(QStringLiteral("Código viejo:"), 100, 10);
    oDesde->setObjectName(QStringLiteral("oDesde"));
    Mayusculas(oDesde);
    oHasta = AddEdit(QStringLiteral("Código nuevo:"), 100, 10);
    oHasta->setObjectName(QStringLiteral("oHasta"));
    Mayusculas(oHasta);
    EndLayout();
    checks().check(oDesde, [this](QWidget*) { return DesdeExit(); });
    checks().check(oHasta, [this](QWidget*) { return HastaExit(); }).skipToward(oDesde);
}

bool TFrmVarCambiarCodigo::DesdeExit()
{
    const QString codigo = Completa(oDesde);
    if (codigo.isEmpty()) {
        ERROR(QStringLiteral("Ha de indicar el código de la oveja a cambiar"));
        return false;
    }
    TBuscaRegistro registros(registrosDe(this), false);
    switch (registros.Busca(codigo, {Registro::Genealo, Registro::Auxiliar, Registro::Bajas})) {
    case Registro::Genealo:
        ERROR(QStringLiteral("El código de la oveja que se quiere cambiar ya figura en Genealogías"));
        return false;
    case Registro::Auxiliar:
        ERROR(QStringLiteral("El código de la oveja que se quiere cambiar ya figura en Auxiliar"));
        return false;
    case Registro::Bajas:
        ERROR(QStringLiteral("El código de la oveja que se quiere cambiar ya figura en Bajas"));
        return false;
    default: return true;
    }
}

bool TFrmVarCambiarCodigo::HastaExit()
{
    // An empty new code blanks the old one out of the tables.
    const QString codigo = Completa(oHasta);
    if (!codigo.isEmpty() && codigo == oDesde->text().trimmed()) {
        ERROR(QStringLiteral("El código nuevo es igual al código viejo"));
        return false;
    }
    return true;
}

void TFrmVarCambiarCodigo::AceptarClick()
{
    // Aceptar may come without leaving the fields.
    if (!DesdeExit()) {
        Foco(oDesde);
        return;
    }
    if (!HastaExit()) {
        Foco(oHasta);
        return;
    }
    const std::string viejo = padTo(oDesde->text().trimmed(), 10).toStdString();
    const std::string nuevo = padTo(oHasta->text().trimmed(), 10).toStdString();
    nCub = nPartos = nTrat = nNotas = 0;
    QString error;
    {
        checks::TAreasBloqueadas areas(
            {QStringLiteral("Cub"), QStringLiteral("IdentNot"), QStringLiteral("Parto"), QStringLiteral("Trat")});
        if (!areas.ok()) return;
        // Nothing changes before the user has seen what the change does, table by table.
        std::optional<int> previos;
        try {
            if (!Confirma(areas, viejo, nuevo, previos)) return;
        } catch (const xbase::Error& e) {
            common::sayTableError(e);
            return;
        }
        const QString o = QString::fromStdString(viejo).trimmed(), n = QString::fromStdString(nuevo).trimmed();
        if (previos && !PreviosEmpezado(o, n) && !SAVECNFPRG(kEmpezado, o + u'|' + n + u'|' + QString::number(*previos), kSeccion)) {
            ERROR(kit::settingsNotSaved());
            return;
        }
        // Shown modally: hiding would end the dialog. It waits under the progress window.
        ProgressRef scr = PROCESANDO(this, QStringLiteral("Cambiar código de oveja"), QStringLiteral("Datos de cubriciones"));
        bool seguir = true;
        const auto cancelado = [&] {
            scr->Avanza();
            return scr->lCancelar();
        };
        // Each step adds to its count; a cancelled or stopped walk ends the run there.
        const auto paso = [&](xbase::WorkArea& a, const char* tag, const char* campo, int& cuenta) {
            if (!seguir) return;
            const checks::TRecodificacion r = checks::RECODIFICA(a, tag, campo, viejo, nuevo, cancelado);
            cuenta += r.nCambios;
            seguir = !r.lCancelado && !r.lDetenido;
        };
        try {
            xbase::WorkArea& cub = areas.area(QStringLiteral("Cub"));
            paso(cub, "Padre", "Padre", nCub);
            paso(cub, "Madre", "Madre", nCub);
            if (seguir) scr->Msg(QStringLiteral("Datos de nacimientos"));
            xbase::WorkArea& partos = areas.area(QStringLiteral("Parto"));
            paso(partos, "Madre", "Madre", nPartos);
            paso(partos, "NumDef", "NumDef", nPartos);
            if (seguir) {
                const int fPadre = partos.fieldIndexOrThrow("Padre");
                seguir = PorPadre(partos, viejo, [&] {
                    if (cancelado()) return false;
                    // The table is locked whole; a record of an area opened before needs its own.
                    const bool bloqueado = partos.recordLocked();
                    if (!bloqueado && !partos.lockRecord()) return false;
                    partos.putString(fPadre, nuevo);
                    partos.commit();
                    if (!bloqueado) partos.unlockRecord();
                    ++nPartos;
                    return true;
                });
            }
            if (seguir) scr->Msg(QStringLiteral("Datos de tratamientos"));
            paso(areas.area(QStringLiteral("Trat")), "Identific", "Ident", nTrat);
            if (seguir) scr->Msg(QStringLiteral("Anotaciones"));
            paso(areas.area(QStringLiteral("IdentNot")), "Identific", "Ident", nNotas);
        } catch (const xbase::Error& e) {
            error = common::tableErrorText(e);
        }
        scr->Close();
        if (!error.isEmpty()) {
            ERROR(error);
            // The failure is the news: what was changed before it is not shown as done.
            areas.cierra();
            return;
        }
        if (!areas.cierra()) return;
    }
    std::vector<std::pair<QString, QString>> cambios;
    const Cuentas hechos{nCub, nPartos, nTrat, nNotas};
    for (size_t i = 0; i < hechos.size(); ++i)
        if (hechos[i] > 0) cambios.emplace_back(kTextos[i], QString::number(hechos[i]));
    if (cambios.empty()) MSGAVISO(QStringLiteral("No se ha realizado ningún cambio"));
    else MSGARRAY(cambios, QStringLiteral("Cambios realizados"), QStringLiteral("ZtInformacion"));

    if (oDbfOtras->seek(QString::fromStdString(viejo)) &&
        MSGBORRAR(QStringLiteral("La oveja ") + QString::fromStdString(viejo).trimmed() +
                  QStringLiteral(" figura en Otras, ¿Eliminarla?")))
        if (!redRecord([this] { return oDbfOtras->deleteRecord(); }))
            ERROR(QStringLiteral("No se ha podido eliminar la oveja de Otras"));
}

bool TFrmVarCambiarCodigo::Confirma(const checks::TAreasBloqueadas& areas, const std::string& viejo,
                                    const std::string& nuevo, std::optional<int>& previos)
{
    previos.reset();
    const Cuentas previstos = CuentaCodigo(areas, viejo);
    // Nothing under the old code: the run only says so.
    if (Total(previstos) == 0) return true;
    const QString o = QString::fromStdString(viejo).trimmed(), n = QString::fromStdString(nuevo).trimmed();
    QStringList lineas;
    lineas << (n.isEmpty() ? QStringLiteral("Se va a quitar el código ") + o +
                                 QStringLiteral(": estos datos quedarán sin ninguna oveja.")
                           : QStringLiteral("Se va a cambiar el código ") + o + QStringLiteral(" por ") + n + u':');
    for (size_t i = 0; i < previstos.size(); ++i)
        if (previstos[i] > 0) lineas << QStringLiteral("     ") + kTextos[i] + u' ' + QString::number(previstos[i]);
    if (!n.isEmpty()) {
        // A code that is another animal's: her records and these end up as one animal's.
        const Registro registro = TBuscaRegistro(registrosDe(this), true).Busca(n);
        // Those the change moved there before it stopped are the ewe's own.
        const int suyos = PreviosEmpezado(o, n).value_or(Total(CuentaCodigo(areas, nuevo)));
        previos = suyos;
        if (registro != Registro::Ninguno)
            lineas << QStringLiteral("El código ") + n + QStringLiteral(" ya es de otra oveja ") + ETIQUETAREGISTRO(registro) +
                          QStringLiteral(": sus datos y estos quedarán juntos en ella.");
        else if (suyos > 0)
            lineas << QStringLiteral("El código ") + n + QStringLiteral(" ya tiene ") + QString::number(suyos) +
                          QStringLiteral(" datos de otra oveja: sus datos y estos quedarán juntos.");
    }
    lineas << QStringLiteral("¿Realizar el cambio?");
    return MSGNOSI(lineas.join(u'\n'), FILE_LOCAL::kCaption);
}

void MNUVARCAMBIARCODIGO(QWidget* owner)
{
    // The other screens let go of the tables; the one it was called from (the settings
    // dialog) stays, with whatever was typed in it.
    if (!CERRARALLFORM(qobject_cast<kit::TForm*>(owner))) return;
    if (!shell::makeMissingTables({"CUB", "ANOTAR", "PARTO", "TRAT", "GENEALO", "AUXILIAR", "BAJAS", "OTRAS"})) return;
    std::unique_ptr<TFrmVarCambiarCodigo> form(checks::NUEVOFORM<TFrmVarCambiarCodigo>(owner));
    if (form) kit::execModal(*form);
}
