/*
 * Records lamb leavings from reader rows in the lambings table open as PARTO. The form asks for
 * the lambing period and, when the reader gave no reason, for one. procesar builds the forms a
 * lamb's number can take in each year of the period, looks them up on the NumProv order, lets the
 * user pick when several lambs match, and writes the leaving date, reason, IGP state and points.
 * Rejected rows go to the error list that TESTERROR reports at the end.
 */
#include "reader/FrmVarImpMtBajas.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/Tablas.h"
#include "shell/ZtError.h"
#include "kit/Cp1252.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "shell/Aspecto.h"

#include "xbase/workarea.h"
#include "xbase/workspace.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmVarImpMtBajas::TFrmVarImpMtBajas(std::vector<lecturas::BajaLector> bajas, QWidget* parent)
    : TForm(parent), aBajas(std::move(bajas))
{
    setObjectName(QStringLiteral("TFrmVarImpMtBajas"));
    setWindowTitle(QStringLiteral("Importación de bajas de lechazos"));
    resize(330, 160);
    auto* l1 = new QLabel(QStringLiteral("Paridera de fecha:"), this);
    l1->setGeometry(20, 22, 130, 20);
    oDesde = new QLineEdit(DTOC2(SALTAMES(kit::today(), -2)), this);
    oDesde->setObjectName(QStringLiteral("oDesde"));
    oDesde->setGeometry(160, 20, 90, 22);
    auto* l2 = new QLabel(QStringLiteral("Hasta la fecha:"), this);
    l2->setGeometry(20, 52, 130, 20);
    oHasta = new QLineEdit(DTOC2(kit::today()), this);
    oHasta->setObjectName(QStringLiteral("oHasta"));
    oHasta->setGeometry(160, 50, 90, 22);
    oLabelMotivo = new QLabel(QStringLiteral("Motivo de la baja:"), this);
    oLabelMotivo->setGeometry(20, 82, 130, 20);
    oMotivo = new QComboBox(this);
    oMotivo->setObjectName(QStringLiteral("oMotivo"));
    oMotivo->setGeometry(160, 80, 150, 22);
    oMotivo->addItems(MOTIVOBAJA());
    // A reader that gave each leaving its own reason leaves nothing to choose.
    const bool propio = !aBajas.empty() && !aBajas.front().motivo.isEmpty();
    oLabelMotivo->setVisible(!propio);
    oMotivo->setVisible(!propio);
    LEEFECHA(oDesde, this);
    LEEFECHA(oHasta, this);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(75, 120, 80, 25);
    oAceptar->setDefault(true);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(170, 120, 80, 25);
    checks().check(oDesde, [this](QWidget*) { return DesdeExit(); }).skipToward(oCancelar);
    checks().check(oHasta, [this](QWidget*) { return HastaExit(); }).skipToward(oCancelar);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmVarImpMtBajas::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });
    shell::ASPECTOFORM(this);
    kit::centerOnScreen(this);
}

bool TFrmVarImpMtBajas::fechasOk(bool alAceptar)
{
    // alAceptar changes only the message given for an empty end date.
    if (!fechaObligada(oDesde, QStringLiteral("Ha de indicar la fecha solicitada")) ||
        !fechaObligada(oHasta, alAceptar ? QStringLiteral("Ha de indicar la fecha final de la paridera")
                                       : QStringLiteral("Ha de indicar la fecha solicitada")))
        return false;
    const xbase::Date desde = kit::textToDate(oDesde->text());
    const xbase::Date hasta = kit::textToDate(oHasta->text());
    // An end before the start is refused; equal dates pass.
    if (hasta < desde) {
        ERROR(QStringLiteral("La fecha final no puede ser anterior a la inicial"));
        return false;
    }
    // Calendar years are compared, not days: 31 December of one year to 1 January two years later
    // fails, while 1 January to 31 December of the next year passes. This also keeps the year loop
    // in procesar to at most two years.
    if (hasta.year() - desde.year() > 1) {
        ERROR(QStringLiteral("Debe acotar más el periodo de paridera"));
        return false;
    }
    return true;
}

bool TFrmVarImpMtBajas::DesdeExit()
{
    if (!fechaObligada(oDesde, QStringLiteral("Ha de indicar la fecha solicitada")))
        return false;
    // The range is checked only when the end date is filled and EDITFECHA(oHasta) returns true;
    // otherwise leaving a valid start date succeeds.
    return oHasta->text().trimmed().isEmpty() || !EDITFECHA(oHasta) || fechasOk(false);
}

bool TFrmVarImpMtBajas::HastaExit() { return fechasOk(false); }

void TFrmVarImpMtBajas::AceptarClick()
{
    if (!fechasOk(true))
        return;
    hide();
    procesar();
    done(kit::IdOk);
}

void TFrmVarImpMtBajas::procesar()
{
    // Without a PARTO work area nothing is done and no message is given.
    xbase::WorkArea* nac = xbase::Workspace::instance().find("PARTO");
    if (!nac)
        return;
    NoticeRef notice = AVISO(QStringLiteral("Importanto bajas de corderos"));
    ADDERR();
    const xbase::Date desde = kit::textToDate(oDesde->text());
    const xbase::Date hasta = kit::textToDate(oHasta->text());
    const QString numProv = LOADCNFPRG(QStringLiteral("NumProv")).trimmed();
    const bool sustituir = LOADCNFPRG(QStringLiteral("SustituirPuntosMadre")).trimmed() == u"1";
    static const QStringList motivos{QStringLiteral("MUERTO"), QStringLiteral("VENDIDO"),
                                     QStringLiteral("VENDIDO I.G.P."), QStringLiteral("REPOSICION")};
    for (const lecturas::BajaLector& row : aBajas) {
        QString motivo;
        QString estado;
        if (!row.motivo.isEmpty()) {
            // A reader reason is a number from 1 to 4 indexing motivos; QStringList::value gives
            // an empty string for any other text. Reason "3" (VENDIDO I.G.P.) gives state "S", the
            // others "B".
            motivo = motivos.value(row.motivo.toInt() - 1);
            estado = row.motivo == u"3" ? QStringLiteral("S") : QStringLiteral("B");
        } else {
            motivo = oMotivo->currentText();
            // From the combo, VENDIDO I.G.P. likewise gives "S" and the rest "B".
            estado = motivo == u"VENDIDO I.G.P." ? QStringLiteral("S") : QStringLiteral("B");
        }
        // The reader keeps the lamb's number without the year digits the farm puts in front.
        QStringList formas;
        for (int year = desde.year(); year <= hasta.year(); ++year) {
            const QString y = QString::number(year).rightJustified(4, QLatin1Char('0'));
            QString forma = row.numero;
            // Example with a period of 2023 to 2024 and lamb number "012345": NumProv "1" gives
            // "312345" and "412345"; another non-zero value gives "232345" and "242345"; empty or
            // "0" keeps "012345".
            if (numProv == u"1") forma = y.right(1) + row.numero.right(5);
            else if (!numProv.isEmpty() && numProv != u"0") forma = y.right(2) + row.numero.right(4);
            // Repeats are dropped, so with NumProv empty or "0" the number is searched only once.
            if (!formas.contains(forma))
                formas << forma;
        }
        std::vector<uint32_t> candidatos;
        std::vector<QStringList> filas;
        nac->setOrder("NumProv");
        for (const QString& forma : formas) {
            const std::string key = kit::toOem(forma.trimmed());
            // The walk goes on while the stored value starts with the key, so a stored number
            // longer than the form also matches.
            for (nac->seek(key); !nac->eof() && nac->getString("NumProv").compare(0, key.size(), key) == 0;
                 nac->skip()) {
                const xbase::Date parto = nac->getDate("FechaParto");
                // Lambs born outside the period are skipped.
                if (parto < desde || hasta < parto)
                    continue;
                candidatos.push_back(nac->recNo());
                filas.push_back({DTOC2(parto), kit::fromOem(nac->getString("Sexo")).trimmed(),
                                 kit::fromOem(nac->getString("Madre")).trimmed(),
                                 kit::fromOem(nac->getString("Padre")).trimmed(),
                                 QString::number(int(nac->getNumber("NCrias")))});
            }
        }
        if (candidatos.empty()) {
            ADDERR(row.numero + QStringLiteral(" Cordero no dado de alta en el periodo indicado de paridera. Baja: ") + motivo);
            continue;
        }
        uint32_t recno = candidatos.front();
        // One match is taken directly. Several go to ELIGECORDEROPORNUMERO, whose 1-based answer
        // indexes candidatos and filas, which were filled in step; zero or less skips the row
        // without an error entry.
        if (candidatos.size() > 1) {
            const int elegido = ELIGECORDEROPORNUMERO(
                this, QStringLiteral("Seleccione cordero ") + row.numero, filas,
                {QStringLiteral("Fecha"), QStringLiteral("Sexo"), QStringLiteral("Madre"), QStringLiteral("Padre"),
                 QStringLiteral("Crías")});
            if (elegido <= 0)
                continue;
            recno = candidatos[size_t(elegido - 1)];
        }
        nac->goTo(recno);
        // A lamb that already has a leaving date is left as it is and reported.
        if (!nac->getDate("FechaBaja").empty()) {
            ADDERR(row.numero + QStringLiteral(" El cordero indicado ya figura de baja. Baja: ") + motivo);
            continue;
        }
        if (row.fecha < nac->getDate("FechaParto")) {
            ADDERR(row.numero + QStringLiteral(" La fecha de baja no puede ser anterior al parto"));
            continue;
        }
        // A record that cannot be locked is skipped without an error entry.
        if (!nac->lockRecord())
            continue;
        nac->putString("Motivos", kit::toOem(motivo));
        nac->putDate("FechaBaja", row.fecha);
        // FechaCarne is set for state "S" and for reader reasons 2, 3 and 4; reader reason 1 and
        // every combo reason except VENDIDO I.G.P. leave it untouched.
        if (estado == u"S" || row.motivo == u"2" || row.motivo == u"3" || row.motivo == u"4")
            nac->putDate("FechaCarne", row.fecha);
        // A disqualified ("D") or never-qualified ("N") lamb keeps its state.
        const QString actual = kit::fromOem(nac->getString("EstadoIgp")).trimmed();
        if (actual != u"N" && actual != u"D")
            nac->putString("EstadoIgp", kit::toOem(estado));
        // Points are written only when the reader gave some and either SustituirPuntosMadre is "1"
        // or the record has none yet.
        if (row.puntos > 0 && (sustituir || nac->getNumber("Puntos") == 0))
            nac->putNumber("Puntos", row.puntos);
        nac->commit();
        nac->unlockRecord();
        // This check runs after the commit, so the leaving stays recorded and is only reported.
        const xbase::Date descl = nac->getDate("FechaDescl");
        if (actual == u"D" && !descl.empty() && row.fecha < descl)
            ADDERR(row.numero + QStringLiteral(" La fecha de baja no puede ser anterior a la descalificación"));
    }
    // Whatever the rows did, the table is left in Parto_Madre order once processing has run.
    nac->setOrder("Parto_Madre");
    ARESTORE(notice);
    TESTERROR(QStringLiteral("Existen errores en la importación"), QStringLiteral("Errores en la importación de datos"));
}

void BAJASMT(const std::vector<lecturas::BajaLector>& bajas)
{
    // The dialog is parented to the active form rather than to a passed owner.
    TFrmVarImpMtBajas form(bajas, kit::ZTGETACTIVEFORM());
    kit::execModal(form);
}
