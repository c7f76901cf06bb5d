/*
 * Implements the lambing-table checks as TFrmTest forms. Litter tests set the mother-and-date tag
 * with TagMadreParto and read one litter at a time through recorreCamadas and leeCamada. Each read
 * leaves the area on the first record of the next litter. Other tests walk one mother's group
 * through RecorreGrupos or every record through RecorreTodo, looking up registers, treatments or
 * other dates as needed. Each constructor sets the criteria and column layout, each Test adds
 * report lines, and the menu functions at the end open each form.
 */
#include "checks/TestPartos.h"

#include "common/Gestacion.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/TempTags.h"
#include "common/VelmorPrn.h"
#include "common/ZtPrn.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/Settings.h"
#include "shell/Modos.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <set>

using checks::TLinea;
using checks::texto;

namespace checks {

// All nine field positions are looked up once; fieldIndexOrThrow handles a table lacking any of
// them.
CamposParto::CamposParto(xbase::WorkArea& a)
    : NumProv(a.fieldIndexOrThrow("NumProv")), FechaParto(a.fieldIndexOrThrow("FechaParto")),
      Padre(a.fieldIndexOrThrow("Padre")), Madre(a.fieldIndexOrThrow("Madre")), NCrias(a.fieldIndexOrThrow("NCrias")),
      FechaBaja(a.fieldIndexOrThrow("FechaBaja")), Motivos(a.fieldIndexOrThrow("Motivos")),
      NumDef(a.fieldIndexOrThrow("NumDef")), FechaCarne(a.fieldIndexOrThrow("FechaCarne"))
{
}

} // namespace checks

namespace {

using checks::CamposParto;

// Titles for the litter layout: mother, date, litter size, then up to five lamb columns.
const QStringList kCabCorderos{QStringLiteral("Madre"),   QStringLiteral("F.Parto"), QStringLiteral("Crías"),
                               QStringLiteral("Cordero"), QStringLiteral("Cordero"), QStringLiteral("Cordero"),
                               QStringLiteral("Cordero"), QStringLiteral("Cordero")};

void columnasCorderos(std::vector<double>& anchos, QStringList& titulos, std::vector<int>& alinea)
{
    anchos = {28, 18, 8, 16, 16, 16, 16, 16};
    titulos = kCabCorderos;
    // Only the first three columns get an explicit alignment, with the litter size centred.
    alinea = {PrnLeft, PrnLeft, PrnCenter};
}

// A litter group: the records of one mother and one date in the order of Madre_Parto.
struct Camada {
    QString madre;
    xbase::Date fecha;
    int n = 0;                 // the first record's NCrias
    bool nDistinto = false;    // a record with another NCrias
    // NumProv of each record in the litter, in read order.
    QStringList numeros;
    // FechaCarne of each record, at the same index as its lamb in numeros.
    std::vector<xbase::Date> carne;
};

// Reads the group the area is on and leaves it on the next record.
Camada leeCamada(xbase::WorkArea& a, const CamposParto& f)
{
    Camada c;
    const std::string madre = a.getString(f.Madre);
    c.madre = SETTEXTO(madre).trimmed();
    c.fecha = a.getDate(f.FechaParto);
    // The litter size comes from the first record; a later record with a different value only sets
    // nDistinto.
    c.n = int(a.getNumber(f.NCrias));
    // Always reads at least the current record, so each call moves the area forward.
    for (; !a.eof() && a.getString(f.Madre) == madre && a.getDate(f.FechaParto) == c.fecha; a.skip()) {
        c.nDistinto |= int(a.getNumber(f.NCrias)) != c.n;
        c.numeros << texto(a, f.NumProv);
        c.carne.push_back(a.getDate(f.FechaCarne));
    }
    return c;
}

// Every litter group of the lambing table in the order of Madre_Parto; `camada` finds the area
// on the record after the group.
bool recorreCamadas(xbase::WorkArea& a, const CamposParto& f, const std::function<bool()>& sigue,
                    const std::function<void(const Camada&)>& camada)
{
    // Stops with false as soon as sigue refuses. Each litter read advances the area, so the loop
    // reaches eof.
    for (a.seek("!", true); !a.eof();) {
        if (!sigue()) return false;
        camada(leeCamada(a, f));
    }
    return true;
}

} // namespace

// ------------------------------------------------------------------------------------------

TFrmLstNacTest::TFrmLstNacTest(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de partos duplicados"),
             QStringLiteral("Este proceso comprueba que cada madre tenga asignado el número de crías correspondiente al "
                            "tipo de parto."));
    AbrePartos();
    FinForm();
    columnasCorderos(aAnchos, aTitulos, aAlinea);
}

bool TFrmLstNacTest::Test()
{
    // The tag must be set before reading, because a litter is a run of equal mother and date.
    TagMadreParto();
    xbase::WorkArea& a = oDbfPartos->workArea();
    const CamposParto f(a);
    Progreso(cTitulo);
    const bool ok = recorreCamadas(a, f, [this] { return Sigue(); }, [&](const Camada& c) {
        // Besides a differing NCrias, a litter is listed when its record count differs from
        // NCrias. For example, NCrias 2 with 3 records is listed; NCrias 0 with one record is not;
        // NCrias 0 with two records is.
        if (c.nDistinto)
            Linea({1, {ColMadre(c.madre), c.fecha, c.n}, QStringLiteral("Error en número de crías")});
        // A lone abortion is a litter of none.
        if (c.numeros.size() != c.n && (c.n > 0 || c.numeros.size() > 1))
            AddCorderos(1, {ColMadre(c.madre), c.fecha, c.n}, c.numeros);
    });
    FinProgreso();
    return ok;
}

// ------------------------------------------------------------------------------------------

TFrmLstNacTest5Meses::TFrmLstNacTest5Meses(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de partos sin transcurrir 5 meses"),
             QStringLiteral("Este proceso comprueba que al menos hayan transcurrido 5 meses entre los partos de una oveja."));
    AbrePartos();
    FinForm();
    columnasCorderos(aAnchos, aTitulos, aAlinea);
}

bool TFrmLstNacTest5Meses::Test()
{
    TagMadreParto();
    xbase::WorkArea& a = oDbfPartos->workArea();
    const CamposParto f(a);
    Progreso(cTitulo);
    const bool ok = recorreCamadas(a, f, [this] { return Sigue(); }, [&](const Camada& c) {
        // After the litter is read the area sits on the next litter. Only the same mother's next
        // lambing is compared.
        if (a.eof() || SETTEXTO(a.getString(f.Madre)).trimmed() != c.madre) return;
        // Listed when the next lambing comes fewer than kGestacionMin days later and has a
        // positive NCrias.
        if (a.getDate(f.FechaParto) - c.fecha >= kGestacionMin || a.getNumber(f.NCrias) <= 0) return;
        // The next lambing is read ahead and then examined as a group of its own.
        const auto at = a.recNo();
        const Camada next = leeCamada(a, f);
        // Going back lets recorreCamadas read that lambing again as a litter of its own, so it is
        // also compared with the one after it.
        a.goTo(at);
        AddCorderos(1, {ColMadre(c.madre), c.fecha, c.n}, c.numeros);
        // The second line shows the next lambing's date and the count of its records.
        AddCorderos(2, {next.fecha, int(next.numeros.size())}, next.numeros);
    });
    FinProgreso();
    return ok;
}

// ------------------------------------------------------------------------------------------

TFrmLstNacTestDestete::TFrmLstNacTestDestete(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de fecha Carne"),
             QStringLiteral("Este proceso comprueba que al menos hayan transcurrido 5 días desde el nacimiento a la fecha "
                            "de carne"));
    AbrePartos();
    FinForm();
    columnasCorderos(aAnchos, aTitulos, aAlinea);
}

bool TFrmLstNacTestDestete::Test()
{
    TagMadreParto();
    xbase::WorkArea& a = oDbfPartos->workArea();
    const CamposParto f(a);
    Progreso(cTitulo);
    const bool ok = recorreCamadas(a, f, [this] { return Sigue(); }, [&](const Camada& c) {
        QStringList pronto;
        // A lamb is flagged when FechaCarne is set and falls before birth plus 5 days. Born on the
        // 1st, the 5th is flagged but the 6th is not.
        for (size_t i = 0; i < c.carne.size(); ++i)
            if (!c.carne[i].empty() && c.carne[i] < c.fecha.addDays(5)) pronto << c.numeros[qsizetype(i)];
        if (!pronto.isEmpty()) AddCorderos(1, {ColMadre(c.madre), c.fecha, c.n}, pronto);
    });
    FinProgreso();
    return ok;
}

// ------------------------------------------------------------------------------------------

TFrmLstNacTestPartoBaja::TFrmLstNacTestPartoBaja(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de partos posteriores a la baja"),
             QStringLiteral("Este proceso comprueba que la fecha de parto no sea posterior a la fecha de parto de la "
                            "madre.\n"));
    AbrePartos();
    AbreRegistros(true, true, true, true);
    AbreTrat();
    // Index 0, "Si", means mothers not found in any register are left unlisted.
    oIgnorar = AddCombo(QStringLiteral("Ignorar ovejas inexistentes:"), {QStringLiteral("Si"), QStringLiteral("No")},
                        QStringLiteral("SN"), 60);
    oIgnorar->setObjectName(QStringLiteral("oIgnorar"));
    FinForm();
    aAnchos = {28, 18, 18, 22};
    aTitulos = {QStringLiteral("Madre"), QStringLiteral("F. Parto"), QStringLiteral("F. Baja")};
    lRayaFinal = true;
}

bool TFrmLstNacTestPartoBaja::YaEsta(const QString& madre, xbase::Date fecha)
{
    // Keyed on mother plus date, so each mother–date pair is listed at most once per run; Test
    // clears aDat first.
    const QString key = madre + QString::fromStdString(fecha.dtos());
    if (aDat.contains(key)) return true;
    aDat.insert(key);
    return false;
}

bool TFrmLstNacTestPartoBaja::Test()
{
    aDat.clear();
    const bool ignorar = oIgnorar->currentIndex() == 0;
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("Madre"));
    const CamposParto f(a);
    xbase::WorkArea& t = oDbfTrat->workArea();
    // The seek takes the full stored mother code and stops at the first different Ident, so this
    // order must keep an animal's treatments together under its code.
    oDbfTrat->setOrder(1);
    const int tIdent = t.fieldIndexOrThrow("Ident"), tFecha = t.fieldIndexOrThrow("Fecha"),
              tTexto = t.fieldIndexOrThrow("Tratamien");
    Progreso(cTitulo);
    // A mother's lambings come together: her registers and her treatments are read once.
    const bool ok = RecorreGrupos(a, f.Madre, [&](const std::string& oem) {
        const QString madre = SETTEXTO(oem).trimmed();
        const Registro r = oRegistros->Busca(madre);
        xbase::Date baja;
        // Bajas gives FBaja and Otras gives FechaBaja; Genealo and Auxiliar give no leaving date.
        if (r == Registro::Bajas) baja = oRegistros->date(r, "FBaja");
        else if (r == Registro::Otras) baja = oRegistros->date(r, "FechaBaja");
        // Her first treatment that means a leaving (the treatments of an animal come in date order).
        xbase::Date tratamiento;
        // Treatments are read only for mothers found in some register; the others are reported as
        // missing instead.
        if (r != Registro::Ninguno)
            for (t.seek(oem, true); !t.eof() && t.getString(tIdent) == oem; t.skip())
                if (TRATAMIENTOBAJA(texto(t, tTexto))) {
                    tratamiento = t.getDate(tFecha);
                    break;
                }
        // The register's leaving date wins over a treatment date. For example, with a leaving
        // after the lambing and a leaving treatment before it, the line shows the treatment.
        for (; !a.eof() && a.getString(f.Madre) == oem; a.skip()) {
            const xbase::Date parto = a.getDate(f.FechaParto);
            if (r == Registro::Ninguno) {
                if (!ignorar && !YaEsta(madre, parto))
                    Linea({1, {ColMadre(madre), parto, QString(), QStringLiteral("Inexistente")}, {}});
            } else if (!baja.empty() && baja < parto) {
                if (!YaEsta(madre, parto)) Linea({1, {ColMadre(madre), parto, baja}, {}});
            } else if (!tratamiento.empty() && tratamiento < parto && !YaEsta(madre, parto)) {
                Linea({1, {ColMadre(madre), parto, tratamiento, QStringLiteral("Tratamientos")}, {}});
            }
        }
    });
    FinProgreso();
    return ok;
}

// ------------------------------------------------------------------------------------------

TFrmLstNacTestInscritasOk::TFrmLstNacTestInscritasOk(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de partos antes de inscripción"),
             QStringLiteral("Este proceso comprueba que cada madre este inscrita antes de la fecha de parto y si es de "
                            "genealogías que al menos tenga 10 meses de edad"));
    AbrePartos();
    AbreRegistros(true, true, true, true);
    FinForm();
    aAnchos = {28, 15, 15, 15, 16};
    aTitulos = {QStringLiteral("Oveja"), QStringLiteral("Tipo"), QStringLiteral("Fecha"), QStringLiteral("F. parto"),
                QStringLiteral("Corderos")};
    aAlinea = {PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnRight};
    lRayaFinal = true;
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se encuentran ovejas paridas antes de la inscripción");
}

bool TFrmLstNacTestInscritasOk::Test()
{
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("Madre"));
    const CamposParto f(a);
    std::vector<std::pair<QString, TLinea>> rows;
    Progreso(cTitulo, cTitulo);
    const bool ok = RecorreGrupos(a, f.Madre, [&](const std::string& oem) {
        const QString m = SETTEXTO(oem).trimmed();
        const Registro r = oRegistros->Busca(m);
        std::set<xbase::Date> aFechas;
        while (!a.eof() && a.getString(f.Madre) == oem) {
            const xbase::Date d = a.getDate(f.FechaParto);
            // The lambs of this lambing that follow one another.
            int crias = 0;
            // Counts consecutive records sharing this lambing date.
            for (; !a.eof() && a.getString(f.Madre) == oem && a.getDate(f.FechaParto) == d; a.skip()) ++crias;
            // A date already seen earlier in the group adds no line.
            if (!aFechas.insert(d).second) continue;
            // A single lamb shows 0; two or more show their count.
            const int c = crias == 1 ? 0 : crias;
            auto row = [&](const char* tipo, xbase::Date fecha) {
                rows.push_back({m, {1, {m, QString::fromUtf8(tipo), fecha, d, c}, {}}});
            };
            auto comoGenealo = [&] {
                const xbase::Date frnac = oRegistros->date(r, "FRNac");
                const xbase::Date nac = oRegistros->date(r, "Nacimiento");
                // FRNac after the lambing gives "Inscrita". Otherwise, a birth less than 300 days
                // before the lambing gives "Nacida"; for example, born 1 January and lambing 1
                // September (243 days) is listed.
                if (!frnac.empty() && frnac > d) row("Inscrita", frnac);
                else if (!nac.empty() && nac.addDays(300) > d) row("Nacida", nac);
            };
            auto nac = [&] { return oRegistros->date(r, "Nacimiento"); };
            switch (r) {
            case Registro::Genealo: comoGenealo(); break;
            case Registro::Auxiliar:
                if (xbase::Date fi = oRegistros->date(r, "FechaI"); !fi.empty() && fi > d) row("Inscrita", fi);
                break;
            case Registro::Bajas:
                // A Bajas record with Tipo_Nac is checked like Genealo; otherwise a Nacimiento
                // after the lambing is listed as "Inscrita".
                if (!oRegistros->text(r, "Tipo_Nac").isEmpty()) comoGenealo();
                else if (!nac().empty() && nac() > d) row("Inscrita", nac());
                break;
            case Registro::Otras:
                if (!nac().empty() && nac() > d) row("Nacida", nac());
                break;
            case Registro::Ninguno: break;
            }
        }
    });
    FinProgreso();
    AddOrdenadas(rows);
    return ok;
}

// ------------------------------------------------------------------------------------------

TFrmLstNacTestFechaCarne::TFrmLstNacTestFechaCarne(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de fecha de carne vacía"),
             QStringLiteral("Este proceso comprueba que el animal esta de baja por Reposición o Venta, disponga de fecha "
                            "de 10 kilos."));
    AbrePartos();
    FinForm();
    aAnchos = {28, 18, 18, 18, 28};
    aTitulos = {QStringLiteral("Madre"), QStringLiteral("Cordero"), QStringLiteral("F.Parto"), QStringLiteral("F. Baja"),
                QStringLiteral("Motivo")};
}

bool TFrmLstNacTestFechaCarne::Test()
{
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("Madre"));
    const CamposParto f(a);
    Progreso(cTitulo);
    const bool ok = RecorreTodo(a, [&] {
        const QString motivo = texto(a, f.Motivos);
        // Sold or kept for replacement; an empty reason is neither (the leaving-reason test
        // reports it).
        const QString seis = motivo.left(6).toUpper();
        // Compares the first six characters uppercased, so "Vendido", "VENDIDA" and "reposición"
        // all count.
        const bool ventaOReposicion = seis == u"VENDID" || seis == u"REPOSI";
        // Listed only with a leaving date, no FechaCarne, a sold or replacement reason, and a
        // reason not starting with "VENDIDO CEBO".
        if (a.getDate(f.FechaBaja).empty() || !a.getDate(f.FechaCarne).empty() || !ventaOReposicion ||
            motivo.toUpper().startsWith(QStringLiteral("VENDIDO CEBO")))
            return;
        Linea({1,
                           {ColMadre(texto(a, f.Madre)), texto(a, f.NumProv), a.getDate(f.FechaParto),
                            a.getDate(f.FechaBaja), motivo},
                           {}});
    });
    FinProgreso();
    return ok;
}

// ------------------------------------------------------------------------------------------

TFrmLstNacTestMachos::TFrmLstNacTestMachos(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de partos con un macho como madre"),
             QStringLiteral("Este proceso comprueba que la madre indicada en partos no sea un macho"));
    AbrePartos();
    AbreRegistros(true, true, true, true);
    FinForm();
    aAnchos = {28, 20, 20, 20, 20, 20};
    aTitulos = {QStringLiteral("Madre"), QStringLiteral("Cordero"), QStringLiteral("Cordero"), QStringLiteral("Cordero"),
                QStringLiteral("Cordero"), QStringLiteral("Cordero")};
}

bool TFrmLstNacTestMachos::Test()
{
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("Madre"));
    const CamposParto f(a);
    Progreso(cTitulo);
    const bool ok = RecorreGrupos(a, f.Madre, [&](const std::string& oem) {
        const QString madre = SETTEXTO(oem).trimmed();
        // Only a mother found to be a male has her lambs listed, all on one line.
        if (!oRegistros->EsMacho(madre)) return;
        QStringList numeros;
        for (; !a.eof() && a.getString(f.Madre) == oem; a.skip()) numeros << texto(a, f.NumProv);
        AddCorderos(1, {ColMadre(madre)}, numeros);
    });
    FinProgreso();
    return ok;
}

// ------------------------------------------------------------------------------------------

TFrmLstTestAnimalesVendidos::TFrmLstTestAnimalesVendidos(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de animales vendidos en nacimentos"),
             QStringLiteral("Este proceso comprueba que los animales no aparezcan en más de una ganadería, en el caso de "
                            "venta."));
    AbrePartos();
    AbreRegistros(true, true, true, true);
    FinForm();
    cSinDatos = QStringLiteral("No hay animales vendidos");
    aAnchos = {120};
}

bool TFrmLstTestAnimalesVendidos::Test()
{
    cTitulo = QStringLiteral("Test de animales vendidos en nacimientos");
    // Builds the temporary Padre order that CodigosDistintos uses on the lambings.
    TagsTemporales(QStringLiteral("Ordenando..."),
                   [this] { ADDTEMPTAG(*oDbfPartos, QStringLiteral("Padre"), QStringLiteral("Padre")); });
    QStringList codigos;
    Progreso(QStringLiteral("Test de animales vendidos"));
    const bool ok = CodigosDistintos(*oDbfPartos,
                                     {{QStringLiteral("Madre"), QStringLiteral("Madre")},
                                      {QStringLiteral("Padre"), QStringLiteral("Padre")},
                                      {QStringLiteral("NumDef"), QStringLiteral("NumDef")}},
                                     codigos);
    FinProgreso();
    if (!ok || codigos.size() < 2) return false;
    // Here the register label is appended straight after the code.
    MismoAnimal(codigos, [this](const QString& c) { return c + ETIQUETAREGISTRO(RegistroVendido(c)); });
    return true;
}

// ------------------------------------------------------------------------------------------

TFrmLstNacTestBajaMotivo::TFrmLstNacTestBajaMotivo(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de fecha y motivo de baja"),
             QStringLiteral("Este proceso comprueba que si el animal esta de baja, se haya indicado el motivo de la "
                            "misma. Igualmente, si hay motivo de baja o fecha en que se alcanzan los 10Kg. debe haber "
                            "fecha de baja."));
    AbrePartos();
    AddFechaObligatoria(QStringLiteral("Hasta fecha de baja:"));
    FinForm();
    aAnchos = {28, 18, 18, 18, 25, 18};
    aTitulos = {QStringLiteral("Madre"),   QStringLiteral("Cordero"), QStringLiteral("F.Parto"),
                QStringLiteral("F. Baja"), QStringLiteral("Motivo"),  QStringLiteral("F. 10 Kg.")};
}

bool TFrmLstNacTestBajaMotivo::Test()
{
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("Madre"));
    const CamposParto f(a);
    Progreso(cTitulo);
    const bool ok = RecorreTodo(a, [&] {
        const xbase::Date parto = a.getDate(f.FechaParto);
        // Lambings after the dialog's date are left out.
        if (parto > dFecha) return;
        const xbase::Date baja = a.getDate(f.FechaBaja), carne = a.getDate(f.FechaCarne);
        const QString motivo = texto(a, f.Motivos);
        // Listed when a leaving date lacks a reason, or when there is no leaving date but there is
        // a reason or a FechaCarne.
        if ((!baja.empty() && motivo.isEmpty()) || (baja.empty() && (!motivo.isEmpty() || !carne.empty())))
            Linea(
                {1, {ColMadre(texto(a, f.Madre)), texto(a, f.NumProv), parto, baja, motivo, carne}, {}});
    });
    FinProgreso();
    return ok;
}

// ------------------------------------------------------------------------------------------

TFrmLstNacTestPadres::TFrmLstNacTestPadres(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de padres en reposición"),
             QStringLiteral("Este proceso comprueba que los corderos dejados para reposición tengan el mismo padre en "
                            "nacimientos y en genealogías"));
    AbrePartos();
    AbreRegistros(true, true, true, false);
    if (shell::ESSERVER()) {
        AddFlockBand();
        oLabelGan->setText(QStringLiteral("Ganadería a comprobar:"));
        oGanaderia->setMaxLength(2);
    }
    FinForm();
    aAnchos = {28, 20, 28, 28, 58};
    aTitulos = {QStringLiteral("Animal"), QStringLiteral("Cordero"), QStringLiteral("Padre Nac."),
                QStringLiteral("Padre Gen."), QString()};
    lErrorSinDatos = true;
}

bool TFrmLstNacTestPadres::Test()
{
    const bool server = shell::ESSERVER();
    // Same-animal tags are built only in server mode, the only mode that calls BuscaMismoAnimal
    // below.
    if (server)
        TagsTemporales(QStringLiteral("Creando índices temporales"), [this] {
            oRegistros->TagsMismoAnimal({Registro::Genealo, Registro::Auxiliar, Registro::Bajas}, QStringLiteral("CodNac"));
        });
    const QString gan = cGanaderia();
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("Madre"));
    const CamposParto f(a);
    const bool crotal = kit::AppData().lShowCrotal();
    const TDbfRegistros registros = registrosDe(this);
    std::vector<std::pair<QString, TLinea>> rows;
    Progreso(cTitulo);
    const bool ok = RecorreTodo(a, [&] {
        const QString numDef = texto(a, f.NumDef);
        if (numDef.isEmpty()) return;
        const QString madre = texto(a, f.Madre);
        if (!gan.isEmpty() && !madre.startsWith(gan) && madre.mid(2, 2) != gan) return;
        const QString padre = texto(a, f.Padre);
        // A father matches when the lambing gives none, or when the codes are equal, either whole
        // or from the third character.
        auto codigoOk = [&](const QString& registro) {
            return padre.isEmpty() || padre == registro || padre.mid(2) == registro.mid(2);
        };
        const QString animal = crotal ? GETCROTALSANEAMIENTO(numDef, registros) : numDef;
        auto row = [&](const QString& padreReg, const QString& nota) {
            rows.push_back({animal, {1, {animal, texto(a, f.NumProv), padre, padreReg, nota}, {}}});
        };
        // Genealo is searched first, then Bajas, then Auxiliar; a match in any of them ends the
        // check for this lamb.
        switch (const Registro r = oRegistros->Busca(numDef, {Registro::Genealo, Registro::Bajas, Registro::Auxiliar})) {
        case Registro::Genealo:
        case Registro::Bajas:
            if (const QString p = oRegistros->text(r, "Padre"); !codigoOk(p))
                row(p, r == Registro::Bajas ? QStringLiteral("Esta de baja") : QString());
            return;
        case Registro::Auxiliar: row(QString(), QStringLiteral("Figura en Auxiliar")); return;
        default: break;
        }
        // In server mode, the same number under another flock prefix is tried next.
        if (server) {
            // Registered in another flock under the same number.
            switch (const Registro r = oRegistros->BuscaMismoAnimal(
                        numDef, {Registro::Genealo, Registro::Auxiliar, Registro::Bajas})) {
            case Registro::Genealo:
            case Registro::Bajas:
                if (const QString p = oRegistros->text(r, "Padre"); !codigoOk(p))
                    row(p, (r == Registro::Genealo ? QStringLiteral("Figura como ") : QStringLiteral("En bajas como ")) +
                               oRegistros->text(r, "Identific"));
                return;
            case Registro::Auxiliar:
                row(QString(), QStringLiteral("En Auxiliar como ") + oRegistros->text(r, "Codigo"));
                return;
            default: break;
            }
        }
        // Reached only when no search above found the lamb.
        row(QString(), QStringLiteral("Animal no encontrado"));
    });
    FinProgreso();
    AddOrdenadas(rows);
    return ok;
}

// ------------------------------------------------------------------------------------------

TFrmLstNacTestNumProvDuplicado::TFrmLstNacTestNumProvDuplicado(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de número provisional duplicados misma madre"),
             QStringLiteral("Este proceso comprueba que no se repita el mismo número provisional para los partos de una "
                            "oveja (aunqure cambie de ganadería), en una fecha concreta,"));
    AbrePartos();
    FinForm();
    aAnchos = {200};
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se encuentran números provisionales duplicados de la misma madre y fecha");
}

bool TFrmLstNacTestNumProvDuplicado::Test()
{
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("NumProv"));
    const CamposParto f(a);
    Progreso(cTitulo, cTitulo);
    const bool ok = RecorreGrupos(a, f.NumProv, [&](const std::string& oem) {
        std::vector<std::pair<xbase::Date, QString>> partos;
        for (; !a.eof() && a.getString(f.NumProv) == oem; a.skip())
            partos.push_back({a.getDate(f.FechaParto), texto(a, f.Madre)});
        // Sorts by date and then by mother from the third character, so the same mother under two
        // flock prefixes ends up adjacent.
        std::stable_sort(partos.begin(), partos.end(), [](const auto& x, const auto& y) {
            return x.first != y.first ? x.first < y.first : x.second.mid(2) < y.second.mid(2);
        });
        // Each adjacent pair with equal date and mother number gives one line; three such records
        // give two lines.
        for (size_t i = 0; i + 1 < partos.size(); ++i)
            if (partos[i].first == partos[i + 1].first && partos[i].second.mid(2) == partos[i + 1].second.mid(2))
                Linea({1,
                                   {SETTEXTO(oem).trimmed() + QStringLiteral(" parido ") + DTOC2(partos[i].first) +
                                    QStringLiteral(", figura con madres: ") + partos[i].second + QStringLiteral(" y ") +
                                    partos[i + 1].second},
                                   {}});
    });
    FinProgreso();
    return ok;
}

// Prints the listing through a TZtPrn configured by SETPRNDEF, inside the given section.
void TFrmLstNacTestNumProvDuplicado::Emite(const QVariant&, ZtPrnSection& seccion)
{
    TZtPrn prn;
    SETPRNDEF(prn, QStringLiteral("Zolta"));
    seccion.Run([&] { Listado(prn); });
}

// ------------------------------------------------------------------------------------------

TFrmLstNacTestBajaCebo::TFrmLstNacTestBajaCebo(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de fecha de carne superior a 60 días"),
             QStringLiteral("Este proceso comprueba que la fecha de en la que el cordero alcanza los 10 Kg. no sea  "
                            "superior a los 60 días.\n\n"));
    AbrePartos();
    FinForm();
    aAnchos = {18, 18, 18, 8, 28};
    aTitulos = {QStringLiteral("N. Prov."), QStringLiteral("F. Parto"), QStringLiteral("F. Carne"), QStringLiteral("Días"),
                QStringLiteral("Madre")};
    aAlinea = {PrnLeft, PrnLeft, PrnLeft, PrnRight};
    lRayaFinal = true;
}

bool TFrmLstNacTestBajaCebo::Test()
{
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(1);
    const CamposParto f(a);
    Progreso(cTitulo);
    const bool ok = RecorreTodo(a, [&] {
        const xbase::Date parto = a.getDate(f.FechaParto), carne = a.getDate(f.FechaCarne);
        // Listed when FechaCarne is more than 60 days after the lambing; 61 days is listed, 60 is
        // not.
        if (!carne.empty() && carne - parto > 60)
            Linea({1, {texto(a, f.NumProv), parto, carne, carne - parto, texto(a, f.Madre)}, {}});
    });
    FinProgreso();
    return ok;
}

// ------------------------------------------------------------------------------------------

TFrmLstNacTestDiasFechas::TFrmLstNacTestDiasFechas(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de días transcurridos"),
             QStringLiteral("Este proceso comprueba que los días transcurridos entre el parto y la fecha de baja o que el "
                            "cordero alcanza los 10 Kg. no sea superior a los días que se indiquen.\n"));
    AbrePartos();
    oDias = AddEdit(QStringLiteral("Máximo número de días:"), 50, 5);
    oDias->setObjectName(QStringLiteral("oDias"));
    oDias->setAlignment(Qt::AlignRight);
    // Accepts one digit, an optional dot, then up to three digits, for example "1.500".
    // CriteriosOk drops the dot, giving 1500.
    oDias->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,1}\\.?\\d{0,3}")), oDias));
    // A stored value is used only if it is positive; otherwise nDias keeps its default.
    if (const int stored = LOADCNFPRG(QStringLiteral("NacTestDiasFechas")).trimmed().toInt(); stored > 0) nDias = stored;
    // The Spanish locale groups thousands with a dot, which matches the validator: 1500 shows as
    // "1.500".
    oDias->setText(QLocale(QLocale::Spanish).toString(nDias));
    FinForm();
    aAnchos = {18, 18, 28, 18, 18, 28};
    aTitulos = {QStringLiteral("N. Prov."), QStringLiteral("F. Parto"), QStringLiteral("Madre"),
                QStringLiteral("F. Baja"),  QStringLiteral("F. Carne"), QStringLiteral("Motivo")};
    lRayaFinal = true;
}

int TFrmLstNacTestDiasFechas::GetDias(xbase::Date parto, xbase::Date fecha) const
{
    // An empty date counts as 0 days.
    return fecha.empty() ? 0 : fecha - parto;
}

bool TFrmLstNacTestDiasFechas::TestDias(xbase::Date parto, xbase::Date fecha) const
{
    return !fecha.empty() && GetDias(parto, fecha) > nDias;
}

bool TFrmLstNacTestDiasFechas::CriteriosOk()
{
    // Blank text gives 0, so then any date later than the lambing is listed.
    nDias = QString(oDias->text()).remove(QLatin1Char('.')).trimmed().toInt();
    SAVECNFPRG(QStringLiteral("NacTestDiasFechas"), QString::number(nDias));
    return TFrmTest::CriteriosOk();
}

void TFrmLstNacTestDiasFechas::Cabecera(QStringList& lines)
{
    lines << QStringLiteral("Máximo número de días: ") + oDias->text().trimmed();
}

bool TFrmLstNacTestDiasFechas::Test()
{
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(1);
    const CamposParto f(a);
    Progreso(cTitulo);
    const bool ok = RecorreTodo(a, [&] {
        const xbase::Date parto = a.getDate(f.FechaParto), baja = a.getDate(f.FechaBaja),
                          carne = a.getDate(f.FechaCarne);
        // Listed when either the leaving date or FechaCarne is more than nDias after the lambing.
        if (TestDias(parto, baja) || TestDias(parto, carne))
            Linea(
                {1, {texto(a, f.NumProv), parto, texto(a, f.Madre), baja, carne, texto(a, f.Motivos)}, {}});
    });
    FinProgreso();
    return ok;
}

// ------------------------------------------------------------------------------------------


void MNULSTNACTEST(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTest>("TFrmLstNacTest", parent); }
// Each menu entry opens its form through MUESTRATEST, passing the class name as text.
void MNULSTNACTEST5MESES(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTest5Meses>("TFrmLstNacTest5Meses", parent); }
void MNULSTNACTESTDESTETE(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestDestete>("TFrmLstNacTestDestete", parent); }
void MNULSTNACTESTPARTOBAJA(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestPartoBaja>("TFrmLstNacTestPartoBaja", parent); }
void MNULSTNACTESTINSCRITASOK(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestInscritasOk>("TFrmLstNacTestInscritasOk", parent); }
void MNULSTNACTESTFECHACARNE(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestFechaCarne>("TFrmLstNacTestFechaCarne", parent); }
void MNULSTNACTESTMACHOS(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestMachos>("TFrmLstNacTestMachos", parent); }
void MNULSTTESTANIMALESVENDIDOS(QWidget* parent)
{
    checks::MUESTRATEST<TFrmLstTestAnimalesVendidos>("TFrmLstTestAnimalesVendidos", parent);
}
void MNULSTNACTESTBAJAMOTIVO(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestBajaMotivo>("TFrmLstNacTestBajaMotivo", parent); }
void MNULSTNACTESTPADRES(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestPadres>("TFrmLstNacTestPadres", parent); }
void MNULSTNACTESTNUMPROVDUPLICADO(QWidget* parent)
{
    checks::MUESTRATEST<TFrmLstNacTestNumProvDuplicado>("TFrmLstNacTestNumProvDuplicado", parent);
}
void MNULSTNACTESTBAJACEBO(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestBajaCebo>("TFrmLstNacTestBajaCebo", parent); }
void MNULSTNACTESTDIASFECHAS(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestDiasFechas>("TFrmLstNacTestDiasFechas", parent); }
