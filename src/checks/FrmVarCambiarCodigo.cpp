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
#include "shell/MakeFiles.h"
#include "xbase/error.h"
#include "xbase/workarea.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kCaptionVarCambiarCodigo = QStringLiteral("Cambiar código de una oveja");

// A code as typed: a number gets the farm's code before it.
QString Completa(QLineEdit* edit)
{
    QString codigo = edit->text().trimmed().toUpper();
    if (!codigo.isEmpty() && codigo.at(0).isDigit()) codigo = EXPSIGLA(codigo);
    edit->setText(codigo);
    return codigo;
}

} // namespace

TFrmVarCambiarCodigo::TFrmVarCambiarCodigo(QWidget* parent) : TFrmNacProc(parent, kCaptionVarCambiarCodigo)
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
                // The sire is in no tag: one pass over the table.
                partos.setOrder("NumProv");
                const int fPadre = partos.fieldIndexOrThrow("Padre");
                for (partos.goTop(); !partos.eof(); partos.skip()) {
                    if (cancelado()) {
                        seguir = false;
                        break;
                    }
                    if (partos.getString(fPadre) != viejo) continue;
                    // The table is locked whole; a record of an area opened before needs its own.
                    const bool bloqueado = partos.recordLocked();
                    if (!bloqueado && !partos.lockRecord()) {
                        seguir = false;
                        break;
                    }
                    partos.putString(fPadre, nuevo);
                    partos.commit();
                    if (!bloqueado) partos.unlockRecord();
                    ++nPartos;
                }
            }
            if (seguir) scr->Msg(QStringLiteral("Datos de tratamientos"));
            paso(areas.area(QStringLiteral("Trat")), "Identific", "Ident", nTrat);
            if (seguir) scr->Msg(QStringLiteral("Anotaciones"));
            paso(areas.area(QStringLiteral("IdentNot")), "Identific", "Ident", nNotas);
        } catch (const xbase::Error& e) {
            error = QString::fromStdString(e.what());
        }
        scr->Close();
    }
    if (!error.isEmpty()) ERROR(error);
    std::vector<std::pair<QString, QString>> cambios;
    for (const auto& [texto, n] : {std::pair{QStringLiteral("Datos de cubriciones:"), nCub},
                                   std::pair{QStringLiteral("Datos de nacimientos:"), nPartos},
                                   std::pair{QStringLiteral("Datos de tratamientos:"), nTrat},
                                   std::pair{QStringLiteral("Anotaciones:"), nNotas}})
        if (n > 0) cambios.emplace_back(texto, QString::number(n));
    if (cambios.empty()) MSGAVISO(QStringLiteral("No se ha realizado ningún cambio"));
    else MSGARRAY(cambios, QStringLiteral("Cambios realizados"), QStringLiteral("ZtInformacion"));

    if (oDbfOtras->seek(QString::fromStdString(viejo)) &&
        MSGBORRAR(QStringLiteral("La oveja ") + QString::fromStdString(viejo).trimmed() +
                  QStringLiteral(" figura en Otras, ¿Eliminarla?")))
        if (!redRecord([this] { return oDbfOtras->deleteRecord(); }))
            ERROR(QStringLiteral("No se ha podido eliminar la oveja de Otras"));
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
