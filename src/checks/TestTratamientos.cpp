/*
 * Four checks over the treatment table, each a TFrmTest form whose constructor names the test,
 * opens its tables and sets column widths, titles and the no-data text, and whose Test writes one
 * report line per finding through Linea. Three of them put the treatment data set in order 1 and
 * walk it one animal at a time with RecorreGrupos, the callback reading that animal's records
 * while the stored code stays the same. The fourth gathers distinct codes and hands them to
 * MismoAnimal. Each menu function at the end opens its form through MUESTRATEST.
 */
#include "checks/TestTratamientos.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/Tablas.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/Settings.h"
#include "shell/Modos.h"
#include "shell/ServerSets.h"
#include "xbase/workarea.h"

#include <QSet>

using checks::TLinea;
using checks::texto;

namespace {

// Column positions of the three fields the tests read, resolved once by name so the loops below
// read by index.
struct CamposTrat {
    explicit CamposTrat(xbase::WorkArea& a)
        : Ident(a.fieldIndexOrThrow("Ident")), Fecha(a.fieldIndexOrThrow("Fecha")),
          Tratamien(a.fieldIndexOrThrow("Tratamien"))
    {
    }
    int Ident, Fecha, Tratamien;
};

} // namespace

// ------------------------------------------------------------------------------------------

TFrmLstTratTestDuplicados::TFrmLstTratTestDuplicados(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de tratamientos duplicados"),
             QStringLiteral("Este proceso realiza un listado de los tratamientos que se encuentran duplicados"));
    AbreTrat();
    FinForm();
    // One width per column, in the order of the titles and of the values each Linea call passes.
    aAnchos = {26, 15, 30};
    aTitulos = {QStringLiteral("Oveja"), QStringLiteral("Fecha"), QStringLiteral("Tratamiento")};
    lRayaFinal = true;
    cSinDatos = QStringLiteral("No se han encontrado tratamientos repetidos");
}

// Within one animal and one date, a treatment text seen before is listed once per extra copy:
// texts X, Y, X give one line for the second X, and X, X, X give two.
bool TFrmLstTratTestDuplicados::Test()
{
    xbase::WorkArea& a = oDbfTrat->workArea();
    // The loops below treat an animal's records of one date as one run, so they rely on this order
    // keeping them together; records of the same date lying apart would fall into separate runs
    // and their repeats would not be compared.
    oDbfTrat->setOrder(1);
    const CamposTrat f(a);
    Progreso(cTitulo);
    const bool ok = RecorreGrupos(a, f.Ident, [&](const std::string& ident) {
        while (!a.eof() && a.getString(f.Ident) == ident) {
            const xbase::Date fecha = a.getDate(f.Fecha);
            // One animal on one day: any text already given that day is a repetition, next to
            // it or not.
            QSet<std::string> vistos;
            // Texts are compared as stored, untrimmed, so two texts that differ only in trailing
            // blanks count as different; trimming is only for the printed line.
            for (; !a.eof() && a.getString(f.Ident) == ident && a.getDate(f.Fecha) == fecha; a.skip()) {
                const std::string t = a.getString(f.Tratamien);
                if (vistos.contains(t))
                    Linea({1, {SETTEXTO(ident).trimmed(), fecha, SETTEXTO(t).trimmed()}, {}});
                vistos.insert(t);
            }
        }
    });
    FinProgreso();
    aPie << QStringLiteral("Número total de tratamientos repetidos: ") + QString::number(nLineas);
    return ok;
}

// ------------------------------------------------------------------------------------------

TFrmLstTratTestDeBaja::TFrmLstTratTestDeBaja(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de tratamientos posteriores a la baja"),
             QStringLiteral("Este proceso realiza listado de los tratamientos que se han producido posteriormente a la "
                            "baja del animal"));
    AbreTrat();
    AbreRegistros(true, true, true, true);
    AddTable(QStringLiteral("oDbfEquivale"), QStringLiteral("Equivale.dat"), QStringLiteral("equivale.ind"));
    // Added only when no child data set has that object name yet, so the form holds at most one
    // data set under it.
    if (!findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfSanas")))
        AddTable(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    // On a server the bolus table is opened as well, from the path stored under PathZolta, and
    // given an object name like the other tables.
    if (shell::ESSERVER()) {
        auto* bolos = shell::NEWDATASETSERVER(this, LOADCNFPRG(QStringLiteral("PathZolta"), QStringLiteral("Insemina")),
                                       QStringLiteral("Bolos.dat"), QStringLiteral("Bolos.ind"));
        bolos->setObjectName(QStringLiteral("oDbfBolos"));
    }
    FinForm();
    aAnchos = {26, 33.5, 28, 17, 30, 19};
    aTitulos = {QStringLiteral("Oveja"),     QStringLiteral("Transponder"), QStringLiteral("Crotal"),
                QStringLiteral("Fecha Tr."), QStringLiteral("Tratamiento"), QStringLiteral("Fecha baja")};
    lRayaFinal = true;
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se han encontrado tratamientos después de baja");
    lCierra = true;
}

// The leaving date comes from the register record: FBaja for Bajas, FechaBaja for Otras, none
// otherwise. Every treatment dated strictly after it is listed. With no register date, the first
// treatment TRATAMIENTOBAJA accepts sets it: a leaving treatment on day 10, another treatment on
// day 10 and one on day 12 list only day 12.
bool TFrmLstTratTestDeBaja::Test()
{
    const bool server = shell::ESSERVER();
    const TDbfRegistros registros = registrosDe(this);
    xbase::WorkArea& a = oDbfTrat->workArea();
    oDbfTrat->setOrder(1);
    const CamposTrat f(a);
    Progreso(QStringLiteral("Procesando"), cTitulo);
    const bool ok = RecorreGrupos(a, f.Ident, [&](const std::string& ident) {
        const QString animal = SETTEXTO(ident).trimmed();
        xbase::Date baja;
        QString bolo, crotal;
        switch (const Registro r = oRegistros->Busca(animal)) {
        case Registro::Bajas:
            baja = oRegistros->date(r, "FBaja");
            // On a server both come from the server look-ups; otherwise the transponder comes from
            // the equivalence table when present, with the register's Bolo passed along, and the
            // ear tag from oDbfSanas.
            if (server) {
                bolo = SEEKBOLOSERVER(registros, animal);
                crotal = SEEKBOLOCROTALSERVER(registros, animal);
            } else {
                if (registros.oDbfEquivale)
                    bolo = SEEKSAYBOLO(*registros.oDbfEquivale, animal, oRegistros->text(r, "Bolo"));
                crotal = SEEKSAYCROTAL(registros.oDbfSanas, animal);
            }
            break;
        case Registro::Otras: {
            baja = oRegistros->date(r, "FechaBaja");
            const QString b = oRegistros->text(r, "Bolo");
            // Two spaces go in after the sixth character, so ABCDEFGHIJ shows as ABCDEF  GHIJ; an
            // empty value stays empty.
            if (!b.isEmpty()) bolo = b.left(6) + QStringLiteral("  ") + b.mid(6);
            crotal = oRegistros->text(r, "CodSana");
            break;
        }
        default: break;
        }
        for (; !a.eof() && a.getString(f.Ident) == ident; a.skip()) {
            const xbase::Date d = a.getDate(f.Fecha);
            const QString t = texto(a, f.Tratamien);
            // Once a date is known, records are only compared with it; TRATAMIENTOBAJA is
            // consulted only while none is known, so a later leaving treatment does not move the
            // date.
            if (!baja.empty()) {
                if (d > baja) Linea({1, {animal, bolo, crotal, d, t, baja}, {}});
            } else if (TRATAMIENTOBAJA(t)) {
                baja = d;
            }
        }
    });
    FinProgreso();
    aPie << QStringLiteral("Número total de tratamientos después de baja: ") + QString::number(nLineas);
    return ok;
}

// ------------------------------------------------------------------------------------------

TFrmLstTratTestMachos::TFrmLstTratTestMachos(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de tratamientos de hembras a machos"),
             QStringLiteral("Este proceso realiza listado de los tratamientos de Esponja, Ecografía, Preñada, Seca, A "
                            "ordeño o Sincronización de celo realizados a un macho\n"));
    AbreTrat();
    AbreRegistros(true, true, true, true);
    FinForm();
    aAnchos = {26, 18, 30};
    aTitulos = {QStringLiteral("Macho"), QStringLiteral("Fecha Tr."), QStringLiteral("Tratamiento")};
    lRayaFinal = true;
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se han encontrado tratamientos de hembras a machos");
    lCierra = true;
}

bool TFrmLstTratTestMachos::Test()
{
    // Built on the first call; each prefix is compared with the first four characters of the
    // upper-cased treatment text, so a text beginning with Preñada matches PREÑ.
    static const QStringList hembras = QStringLiteral("ESPO|VACI|PREÑ|SECA|A OR|SINC").split(QLatin1Char('|'));
    xbase::WorkArea& a = oDbfTrat->workArea();
    oDbfTrat->setOrder(1);
    const CamposTrat f(a);
    Progreso(QStringLiteral("Procesando"), cTitulo);
    const bool ok = RecorreGrupos(a, f.Ident, [&](const std::string& ident) {
        const QString animal = SETTEXTO(ident).trimmed();
        // Animals the register does not give as male are passed over here.
        if (!oRegistros->EsMacho(animal)) return;
        for (; !a.eof() && a.getString(f.Ident) == ident; a.skip()) {
            const QString t = texto(a, f.Tratamien);
            if (hembras.contains(ESPUPPER(t).left(4))) Linea({1, {animal, a.getDate(f.Fecha), t}, {}});
        }
    });
    FinProgreso();
    aPie << QStringLiteral("Total de tratamientos de hembras a machos: ") + QString::number(nLineas);
    return ok;
}

// ------------------------------------------------------------------------------------------

TFrmLstTratTestAnimalesVendidos::TFrmLstTratTestAnimalesVendidos(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de animales vendidos en tratamientos"),
             QStringLiteral("Este proceso comprueba que los animales no aparezcan en más de una ganadería, en el caso de "
                            "venta."));
    AbreTrat();
    AbreRegistros(true, true, true, true);
    FinForm();
    cSinDatos = QStringLiteral("No hay animales vendidos");
    aAnchos = {120};
}

bool TFrmLstTratTestAnimalesVendidos::Test()
{
    QStringList codigos;
    Progreso(cTitulo);
    const bool ok = CodigosDistintos(*oDbfTrat, {{QStringLiteral("Identific"), QStringLiteral("Ident")}}, codigos);
    FinProgreso();
    // A failed scan and fewer than two codes both end the test with false before any row is built.
    if (!ok || codigos.size() < 2) return false;
    // Each row is the code padded to 11 characters followed by the register label, so the labels
    // line up in the single wide column.
    MismoAnimal(codigos, [this](const QString& c) { return padTo(c, 11) + ETIQUETAREGISTRO(RegistroVendido(c)); });
    return true;
}

// ------------------------------------------------------------------------------------------

void MNULSTTRATTESTDUPLICADOS(QWidget* p)
{
    checks::MUESTRATEST<TFrmLstTratTestDuplicados>("TFrmLstTratTestDuplicados", p);
}
void MNULSTTRATTESTDEBAJA(QWidget* p) { checks::MUESTRATEST<TFrmLstTratTestDeBaja>("TFrmLstTratTestDeBaja", p); }
void MNULSTTRATTESTMACHOS(QWidget* p) { checks::MUESTRATEST<TFrmLstTratTestMachos>("TFrmLstTratTestMachos", p); }
void MNULSTTRATTESTANIMALESVENDIDOS(QWidget* p)
{
    checks::MUESTRATEST<TFrmLstTratTestAnimalesVendidos>("TFrmLstTratTestAnimalesVendidos", p);
}
