/*
 * Counts the farm's animals by register and sex, the mean age of the genealogy animals, and the
 * breeding census. Calcula walks the genealogy and auxiliary registers, plus the other register
 * when the cross-breeding setting is on, and sorts each record into oCuentas. An animal with a
 * leaving treatment is counted only as leaving. Otherwise an auxiliary record counts as
 * foundational or auxiliary, a record of the other register counts by sex unless it has a leaving
 * date, and a genealogy record counts by sex and adds to the age sums. Listado prints the tables
 * from oCuentas, so it relies on Calcula having filled it.
 */
#include "reports/herdbook/FrmGenLstNum.h"

#include "common/DbfLookup.h"
#include "common/GruposOvejas.h"
#include "common/Helpers.h"
#include "common/Procesando.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"

TFrmGenLstNum::TFrmGenLstNum(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Cantidad de Genealogías"));
    ReportDialog::CreateForm(true);
    lSoloPropia = true;
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    oDbfTrata = AddTable(QStringLiteral("oDbfTrata"), QStringLiteral("tratamie.dat"), QStringLiteral("tratamie.ind"));
    RegistrosServidor();
    AddTexto(QStringLiteral("Esta opción muestra el número de machos y hembras existentes en la explotación, y calcula la "
                            "edad media de las ovejas que se encuentran en el Registro de Genealogías. Las ovejas con "
                            "tratamiento de Baja, son descontadas del correspondiente registro."),
             4);
    EndLayout();
}

bool TFrmGenLstNum::Calcula(ZtPrnSection&)
{
    // The counts are reset so that a second run does not add to the first.
    oCuentas = {};
    Cuentas& c = oCuentas;
    // Today's date is read once, so every age is measured from the same day.
    const xbase::Date hoy = kit::today();
    NoticeRef aviso = AVISO(QStringLiteral("Calculando genealogías"));
    // A ewe without a birth date is a breeding ewe: only a known age makes her a ewe lamb.
    auto porEdad = [&](xbase::Date nacimiento) {
        // For example, a ewe born 200 days ago counts as a ewe lamb, and one born 400 days ago
        // counts as a breeding ewe.
        if (!nacimiento.empty() && hoy - nacimiento < 365) ++c.nCorderas;
        else ++c.nReproductoras;
    };
    // The non-registered ewes of the farm, as the live listing reads them (in the server
    // editions the table holds every flock's).
    const TRegistrosPropios registros{oDbfGenealo, oDbfAuxiliar, nullptr, kit::AppData().lCruce() ? oDbfOtras : nullptr};
    const bool ok = RecorrePropias(registros, false, [&](QChar fichero, TDbfLookup& r) {
        const bool auxiliar = fichero == u'A';
        // The sex of auxiliary records is never read, so they always count as females.
        const bool macho = !auxiliar && r.text("Sexo") == u"M";
        // The leaving check comes first. Such an animal then appears only in the leaving row and
        // in no register count.
        if (TratBaja(*oDbfTrata, r.text(auxiliar ? "Codigo" : "Identific"))) {
            ++(macho ? c.nBajasMachos : c.nBajasHembras);
            return;
        }
        if (auxiliar) {
            // An RtroAux of zero marks the record as foundational; any other value marks it as
            // auxiliary.
            ++(r.number("RtroAux") == 0 ? c.nFundacional : c.nAuxiliar);
            return;
        }
        const xbase::Date nacimiento = r.date("Nacimiento");
        if (fichero == u'O') {
            // A record of the other register with a leaving date is left out of every count.
            if (!r.date("FechaBaja").empty()) return;
            if (macho) ++c.nOtrasMachos;
            else {
                ++c.nOtrasHembras;
                // Only the females of the other register go into the age classes; they add nothing
                // to the age sums.
                porEdad(nacimiento);
            }
            return;
        }
        // An empty date would add the whole calendar to the sums.
        const bool conEdad = !nacimiento.empty();
        // A genealogy animal without a date still counts in its register, but it does not enter
        // the mean age.
        const int dias = conEdad ? hoy - nacimiento : 0;
        if (macho) {
            ++c.nGenMachos;
            if (conEdad) {
                c.nEdadMachos += dias;
                ++c.nConEdadMachos;
            }
        } else {
            ++c.nGenHembras;
            porEdad(nacimiento);
            if (conEdad) {
                c.nEdadHembras += dias;
                ++c.nConEdadHembras;
            }
        }
    });
    ARESTORE(aviso);
    // The notice is restored before the walk's result is returned, whether it succeeded or not.
    return ok;
}

void TFrmGenLstNum::Listado(ZtPrnEngine& prn)
{
    const Cuentas& c = oCuentas;
    const bool cruce = kit::AppData().lCruce();
    prn.nMargen = 20;
    prn.AbrePrint(cTitulo, aCab);
    // The four columns are the title, females, males and total.
    prn.SetCols({36, 22, 26, 26});
    // A total closes the rows above it: printed whole.
    auto fila = [&](const QString& titulo, double hembras, double machos, double total, bool cierre = false) {
        if (cierre) prn.ColLineaCierre();
        else prn.ColLinea();
        prn.ColPrintStr(titulo);
        prn.Right();
        prn.ColPrintNum({hembras, machos, total});
        prn.Left();
    };
    auto cabecera = [&](const QString& titulo) {
        prn.ColLinea();
        const bool bold = prn.Bold(true);
        prn.ColPrintStr(titulo);
        prn.Right();
        prn.ColPrintStr(QStringList{QStringLiteral("Hembras"), QStringLiteral("Machos"), QStringLiteral("Total")});
        prn.Left();
        prn.Bold(bold);
        prn.ColRaya();
    };
    prn.IncRow(3);
    cabecera(QStringLiteral("Cantidad"));
    fila(QStringLiteral("Fundacional"), c.nFundacional, 0, c.nFundacional);
    fila(QStringLiteral("Auxiliar"), c.nAuxiliar, 0, c.nAuxiliar);
    fila(QStringLiteral("Genealogías"), c.nGenHembras, c.nGenMachos, c.nGenHembras + c.nGenMachos);
    // This row appears only when the cross-breeding setting is on, the same condition under which
    // the other register was read.
    if (cruce) fila(QStringLiteral("No inscritas"), c.nOtrasHembras, c.nOtrasMachos, c.nOtrasHembras + c.nOtrasMachos);
    prn.ColRaya();
    // Foundational and auxiliary animals count among the females.
    const int hembras = c.nFundacional + c.nAuxiliar + c.nGenHembras + c.nOtrasHembras;
    const int machos = c.nGenMachos + c.nOtrasMachos;
    fila(QStringLiteral("Total ovejas"), hembras, machos, hembras + machos, true);
    // The leaving row and its rule appear only when at least one animal went through a leaving
    // treatment.
    if (c.nBajasHembras + c.nBajasMachos > 0) {
        prn.IncRow(2);
        fila(QStringLiteral("Bajas en tratamientos"), c.nBajasHembras, c.nBajasMachos, c.nBajasHembras + c.nBajasMachos);
        prn.ColRaya();
    }
    prn.IncRow(3);
    cabecera(QStringLiteral("Edad en años"));
    // The mean age in years is the sum of days divided by the count and then by 365. For example,
    // 730 and 1095 days give 1825 / 2 / 365 = 2.5. With no dated animals the mean is 0.
    auto media = [](double dias, int n) { return n == 0 ? 0.0 : dias / n / 365; };
    prn.ColLinea();
    prn.ColPrintStr(QStringLiteral("Genealogías"));
    prn.Right();
    prn.ColPrint({PrnValue::cifra(media(c.nEdadHembras, c.nConEdadHembras), 2),
                  PrnValue::cifra(media(c.nEdadMachos, c.nConEdadMachos), 2),
                  PrnValue::cifra(media(c.nEdadHembras + c.nEdadMachos, c.nConEdadHembras + c.nConEdadMachos), 2)});
    prn.Left();
    prn.IncRow(2);
    auto total = [&](const QString& titulo, int n) {
        prn.ColLinea();
        prn.ColPrintStr(titulo);
        prn.Right();
        prn.ColPrintNum(n);
        prn.Left();
    };
    // Foundational and auxiliary animals never pass through porEdad, so they are added to the
    // breeding ewes here.
    total(QStringLiteral("Ovejas reproductoras"), c.nReproductoras + c.nFundacional + c.nAuxiliar);
    total(QStringLiteral("Corderas"), c.nCorderas);
    // These are the same males as in the quantity table. Males with a leaving treatment are not
    // among them.
    total(QStringLiteral("Machos"), machos);
    prn.ColRaya();
    prn.ClosePrint();
}

void MNUGENLSTNUM(QWidget* parent)
{
    // The dialog opens only when these association registers are present.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmGenLstNum>(QStringLiteral("TFrmGenLstNum"), parent, false, {"OTRAS", "TRAT"});
}
