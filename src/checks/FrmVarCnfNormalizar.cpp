/*
 * Normalizes the lambing and treatment tables in one pass each. Death texts become MUERTO or
 * "Muerta", VENTA becomes VENDIDO, dead lambs lose their 10 kg date, and sold lambs get I.G.P.
 * state S or B. Lambs with a definitive number take the register's sex, a leaving date one month
 * after lambing and the motive REPOSICION. Normaliza works on a Cordero value, and AceptarClick
 * writes and counts only the records whose value changed. A cancel or a table error shows the form
 * again; otherwise the counts are reported and the form closes.
 */
#include "checks/FrmVarCnfNormalizar.h"

#include "checks/Correccion.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/RedFile.h"
#include "common/Registros.h"
#include "kit/DbfDataSet.h"
#include "shell/MakeFiles.h"
#include "shell/Modos.h"

#include <QLabel>

namespace {

namespace FILE_LOCAL {
const QString kCaption = QStringLiteral("Normalizar Nacimientos y Tratamientos");
} // namespace FILE_LOCAL

// The test is case-sensitive, so callers upper-case the text first.
bool Empieza(const QString& texto, const char* prefijo) { return texto.startsWith(QLatin1String(prefijo)); }

// A text field as the record holds it, without the blanks that fill it.
QString Texto(const kit::TDbfDataSet& ds, const char* campo)
{
    // Only trailing blanks go; this keeps the padding from making an untouched record look changed
    // when it is compared with its normalized copy.
    QString t = ds.getString(QLatin1String(campo));
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    return t;
}

} // namespace

TFrmVarCnfNormalizar::TFrmVarCnfNormalizar(QWidget* parent) : TFrmNacProc(parent, FILE_LOCAL::kCaption)
{
    setObjectName(QStringLiteral("TFrmVarCnfNormalizar"));
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"), false);
    oDbfTrat = AddTable(QStringLiteral("oDbfTrat"), QStringLiteral("tratamie.dat"), QStringLiteral("tratamie.ind"), false);
    // The server editions read the association's registers, opened in their place.
    const bool local = !shell::ESSERVER();
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"),
                           true, local);
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("Fundacio.dat"),
                            QStringLiteral("Fundacio.ind"), true, local);
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"), true, local);
    RegistrosServidor();
    checks::TextoExplicacion(
        AddTexto(QString(), 8),
        QStringLiteral("            Este proceso quita la fecha en que alcanzan los &10 kg.& de todos los corderos "
                       "muertos, normaliza el texto de &Vendido& en Partos y de &Muerto& en tratamientos y regulariza "
                       "el &sexo& de los corderos que se han dejado para reposición.\r\n"
                       "            Los corderos vendidos como &I.G.P.& quedan en estado I.G.P. \"S\" y el resto de "
                       "vendidos y muertos en estado \"B\".\r\n"
                       "            Los corderos con &número definitivo& toman el sexo de los registros y, sin fecha de "
                       "baja, la de un mes después del parto.\r\n"
                       "            El motivo de baja de los corderos con número definitivo pasa a ser "
                       "&Reposición&, y el de &Venta& a Vendido."));
    EndLayout();
}

namespace {

QString SexoRegistrado(TBuscaRegistro& registros, const QString& codigo)
{
    // A code in Genealogías or Bajas gives that register's Sexo, a code in Auxiliar is always "H",
    // and any other code gives an empty text, which Normaliza reads as keeping the lamb's own sex.
    switch (const Registro r = registros.Busca(codigo, {Registro::Genealo, Registro::Auxiliar, Registro::Bajas})) {
    case Registro::Genealo:
    case Registro::Bajas: return registros.text(r, "Sexo").trimmed();
    case Registro::Auxiliar: return QStringLiteral("H");
    default: return {};
    }
}

} // namespace

QString TFrmVarCnfNormalizar::GetSexoReposicion(const QString& codigo)
{
    // Builds a lookup on each call; AceptarClick builds one for the whole run instead.
    TBuscaRegistro registros(registrosDe(this), false);
    return SexoRegistrado(registros, codigo);
}

TFrmVarCnfNormalizar::Cordero TFrmVarCnfNormalizar::Normaliza(Cordero c,
                                                              const std::function<QString(const QString&)>& sexo)
{
    // Only the prefix is replaced and the rest keeps its case: "Muerte al parto" becomes "MUERTO
    // al parto".
    if (Empieza(c.cComentario.toUpper(), "MUERTE")) c.cComentario = QStringLiteral("MUERTO") + c.cComentario.mid(6);
    // Motivos is read again at each step because the steps rewrite it, so their order matters.
    // MUERTE is rewritten before the MUERT test, and VENTA is rewritten before the VENDIDO tests,
    // so "VENTA I.G.P." becomes "VENDIDO" with state B.
    const auto motivos = [&] { return c.cMotivos.trimmed().toUpper(); };
    if (Empieza(motivos(), "MUERTE") || Empieza(motivos(), "MUERTA")) c.cMotivos = QStringLiteral("MUERTO");
    // After the rewrite above, this catches MUERTO and any other motive that begins with MUERT.
    if (Empieza(motivos(), "MUERT")) {
        c.dFechaCarne = {};
        c.cEstadoIgp = QStringLiteral("B");
    }
    if (Empieza(motivos(), "VENTA")) c.cMotivos = QStringLiteral("VENDIDO");
    // "VENDIDO I.G.P." is tested first because the plain "VENDIDO" prefix matches it too.
    if (Empieza(motivos(), "VENDIDO I.G.P.")) c.cEstadoIgp = QStringLiteral("S");
    else if (Empieza(motivos(), "VENDIDO")) c.cEstadoIgp = QStringLiteral("B");
    // A definitive number overrides the state set above: the lamb stayed on the farm.
    if (!c.cNumDef.trimmed().isEmpty()) {
        // An animal in no register keeps the lamb's sex.
        const QString s = sexo(c.cNumDef.trimmed());
        if (!s.isEmpty()) c.cSexo = s;
        // Runs only when a lambing date exists; it is never made up.
        if (c.dFechaBaja.empty() && !c.dFechaParto.empty()) c.dFechaBaja = SALTAMES(c.dFechaParto, 1);
        c.cEstadoIgp = QStringLiteral("B");
        // Motives that already read REPOSICION in another case or with blanks are left as they
        // are, so the record is not counted as changed.
        if (motivos() != u"REPOSICION") c.cMotivos = QStringLiteral("REPOSICION");
    }
    return c;
}

QString TFrmVarCnfNormalizar::NormalizaTratamiento(const QString& texto)
{
    const QString t = texto.trimmed().toUpper();
    // "Muerta" itself upper-cases to MUERTA, so it stays as it is and a second run changes
    // nothing.
    return Empieza(t, "MUERTE") || Empieza(t, "MUERTO") ? QStringLiteral("Muerta") : texto;
}

void TFrmVarCnfNormalizar::AceptarClick()
{
    nPartos = nTrat = 0;
    // The form stays hidden under the progress window and comes back only on a cancel or an error.
    hide();
    ProgressRef scr = PROCESANDO(this, FILE_LOCAL::kCaption, QStringLiteral("Procesando nacimientos"));
    bool cancelado = false;
    // One record's changes in one write, under its lock; false when the user gave the lock up.
    const auto graba = [](kit::TDbfDataSet& ds, const std::function<void()>& pon) {
        if (!redRecord([&] { return ds.edit(); })) return false;
        pon();
        ds.update();
        return true;
    };
    QString error;
    try {
        // The registers' data sets found once for the whole run.
        TBuscaRegistro registros(registrosDe(this), false);
        const auto sexo = [&registros](const QString& codigo) { return SexoRegistrado(registros, codigo); };
        kit::TDbfDataSet& p = *oDbfPartos;
        p.setOrder(1);
        for (p.goTop(); !p.eof() && !cancelado; p.skip()) {
            scr->Avanza();
            // The cancel is checked before each record is read.
            if ((cancelado = scr->lCancelar())) break;
            const Cordero antes{Texto(p, "Comentario"), Texto(p, "Motivos"), Texto(p, "EstadoIgp"),
                                Texto(p, "NumDef"), Texto(p, "Sexo"),
                                p.getDate(QStringLiteral("FechaCarne")),
                                p.getDate(QStringLiteral("FechaBaja")),
                                p.getDate(QStringLiteral("FechaParto"))};
            const Cordero c = Normaliza(antes, sexo);
            // Unchanged records are neither written nor counted. Every rule above leaves its own
            // output unchanged, so a repeated run writes nothing.
            if (c == antes) continue;
            // A lock the user gives up ends the whole run as cancelled; the records already
            // written stay changed.
            cancelado = !graba(p, [&] {
                p.putString(QStringLiteral("Comentario"), c.cComentario);
                p.putString(QStringLiteral("Motivos"), c.cMotivos);
                p.putString(QStringLiteral("EstadoIgp"), c.cEstadoIgp);
                p.putString(QStringLiteral("Sexo"), c.cSexo);
                // NumDef and FechaParto are read but never written.
                p.putDate(QStringLiteral("FechaCarne"), c.dFechaCarne);
                p.putDate(QStringLiteral("FechaBaja"), c.dFechaBaja);
            });
            if (!cancelado) ++nPartos;
        }
        // Treatments are processed only after the lambing pass ends uncancelled.
        if (!cancelado) scr->Msg(QStringLiteral("Procesando tratamientos"));
        kit::TDbfDataSet& t = *oDbfTrat;
        t.setOrder(1);
        for (t.goTop(); !t.eof() && !cancelado; t.skip()) {
            scr->Avanza();
            if ((cancelado = scr->lCancelar())) break;
            const QString texto = Texto(t, "Tratamien");
            const QString nuevo = NormalizaTratamiento(texto);
            if (nuevo == texto) continue;
            cancelado = !graba(t, [&] { t.putString(QStringLiteral("Tratamien"), nuevo); });
            if (!cancelado) ++nTrat;
        }
    } catch (const xbase::Error& e) {
        // The text is kept so that the progress window can close before the error is shown.
        error = common::tableErrorText(e);
    }
    scr->Close();
    if (!error.isEmpty()) {
        ERROR(error);
        cancelado = true;
    }
    // Nothing that was written is undone; the form simply returns for another run.
    if (cancelado) {
        show();
        activateWindow();
        return;
    }
    const QString n = QString::number(nPartos), m = QString::number(nTrat);
    // The message names only the tables that had changes.
    if (nPartos > 0 && nTrat > 0)
        MSGAVISO(QStringLiteral("Cambiados ") + n + QStringLiteral(" datos en nacimientos y ") + m +
                 QStringLiteral(" en tratamientos"));
    else if (nPartos > 0) MSGAVISO(QStringLiteral("Cambiados ") + n + QStringLiteral(" datos en nacimientos"));
    else if (nTrat > 0) MSGAVISO(QStringLiteral("Cambiados ") + m + QStringLiteral(" tratamientos de baja"));
    else MSGAVISO(QStringLiteral("No se han realizado cambios"));
    close();
}

void MNUVARCNFNORMALIZAR(QWidget* owner)
{
    // An open form of this class is brought forward instead of opening a second one.
    if (MUESTRAFORM(QStringLiteral("TFrmVarCnfNormalizar"))) return;
    if (!shell::makeMissingTables({"PARTO", "TRAT", "GENEALO", "AUXILIAR", "BAJAS"})) return;
    auto* form = checks::NUEVOFORM<TFrmVarCnfNormalizar>(owner);
    if (!form) return;
    // The form is not modal; the close() at the end of a finished run frees it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
