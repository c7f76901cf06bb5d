/*
 * Fills the milk sire card from the screen's data sets. It reads the animal's registration record
 * or, when cross-breeding is on, its row in the other-animals table, then its milk genetic value
 * and those of its six ancestors, its grandparents, and the milk record of its dam and both
 * grandmothers. lactacionesDe reads one ewe's production rows by her padded code, and abuelaDe
 * condenses them into the texts of her first and best lactation. Each lookup on a screen data set
 * holds a SavedPosition, so the data set's own position is left as it was.
 */
#include "register/FichaMachos.h"

#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/Tablas.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "register/Campos.h"
#include "register/DatosAnimal.h"
#include "register/ValorGenetico.h"

namespace {

using registro::campoNumero;
using registro::campoTexto;
using registro::dataSetDe;

using registro::padded;

// One production row of a ewe: lambing date, days in milk, real litres and litres at 120 days,
// plus whether the control table counts that lactation as dried off.
struct Lactacion {
    xbase::Date parto;
    double dias = 0, litros = 0, l120 = 0;
    bool seca = false;
};

// The lactations of a ewe in lambing order.
std::vector<Lactacion> lactacionesDe(const QString& codigo, kit::TDbfDataSet* produc, kit::TDbfDataSet* rcontrol)
{
    std::vector<Lactacion> out;
    const QString code = padded(codigo);
    // No production table, a closed one or a blank code gives no lactations and leaves the table
    // untouched.
    if (!produc || !produc->isOpen() || code.trimmed().isEmpty()) return out;
    // Puts produc back where it stood when the function returns, because the screen shares this
    // data set.
    kit::TDbfDataSet::SavedPosition keep(*produc);
    // Seeks the code's first row and walks forward while Ident still equals the padded code; a
    // failed seek yields no rows.
    for (bool at = produc->seek(kit::DbfKey(code)); at && !produc->eof() && produc->getString(QStringLiteral("Ident")) == code;
         produc->skip()) {
        Lactacion l;
        l.parto = produc->getDate(QStringLiteral("Fech_Parto"));
        l.dias = produc->getNumber(QStringLiteral("Lac_T_Dias"));
        l.litros = produc->getNumber(QStringLiteral("Lact_Real"));
        l.l120 = produc->getNumber(QStringLiteral("Orden_120D"));
        // Without an open control table, no lactation counts as dried off, so none can be the best
        // and none adds to the dam's totals.
        l.seca = rcontrol && rcontrol->isOpen() && ESTASECA(code, l.parto, *rcontrol);
        out.push_back(l);
    }
    return out;
}

struct Abuela {
    QString primera, dias, litros, mejor, mejorDias, mejorLitros;
};

// The grandmother's first and best lactation as display texts; all of them stay empty when she has
// no production rows.
Abuela abuelaDe(const QString& codigo, kit::TDbfDataSet* produc, kit::TDbfDataSet* rcontrol)
{
    Abuela a;
    const std::vector<Lactacion> ls = lactacionesDe(codigo, produc, rcontrol);
    if (ls.empty()) return a;
    // The first lactation is the first row read, whether or not it was dried off.
    a.primera = DTOC2(ls.front().parto).trimmed();
    a.dias = NTRIM0(ls.front().dias);
    a.litros = NTRIM0(ls.front().litros);
    double mejor = 0;
    for (const Lactacion& l : ls) {
        // 0 days in milk: 0 litres a day, never the best; among equals the earlier stays.
        const double porDia = l.dias > 0 ? l.litros / l.dias : 0.0;
        // Only dried-off lactations compete, and a later one must beat the best rate strictly; for
        // example, 300 litres in 150 days (2.0 a day) is replaced by a later 350 in 140 days (2.5
        // a day).
        if (!l.seca || porDia <= mejor) continue;
        mejor = porDia;
        a.mejor = DTOC2(l.parto).trimmed();
        a.mejorDias = NTRIM0(l.dias);
        a.mejorLitros = NTRIM0(l.litros);
    }
    return a;
}

} // namespace

TFichaMachos& TFichaMachos::New(const QString& codigo, const QObject* screen)
{
    *this = TFichaMachos{};
    kit::TDbfDataSet* genealo = dataSetDe(screen, "oDbfGenealo");
    kit::TDbfDataSet* bajas = dataSetDe(screen, "oDbfBajas");
    kit::TDbfDataSet* auxiliar = dataSetDe(screen, "oDbfAuxiliar");
    kit::TDbfDataSet* otras = dataSetDe(screen, "oDbfOtras");
    kit::TDbfDataSet* produc = dataSetDe(screen, "oDbfProduc");
    kit::TDbfDataSet* rcontrol = dataSetDe(screen, "oDbfRControl");
    kit::TDbfDataSet* premios = dataSetDe(screen, "oDbfPremios");
    const QString code = padded(codigo);
    Oveja = code.trimmed();
    if (Oveja.isEmpty()) return *this;

    const registro::DatosRegistro r = registro::leeRegistro(code, genealo, bajas, auxiliar);
    QString sexo;
    // G and B records carry parents and registration data for Inscripcion; an A record only sets
    // the sex to female; any other code is sought in the other-animals table, and only when
    // cross-breeding is on.
    if (r.cFile == u"G" || r.cFile == u"B") {
        Inscripcion(r);
        sexo = r.cSexo;
    } else if (r.cFile == u"A") {
        sexo = QStringLiteral("H");
    } else if (kit::AppData().lCruce() && otras && otras->isOpen()) {
        kit::TDbfDataSet::SavedPosition keep(*otras);
        // The seek must land on the exact code; a near match is ignored and the card stays empty.
        if (otras->seek(kit::DbfKey(code)) && otras->getString(QStringLiteral("Identific")) == code) {
            NoInscrita = true;
            sexo = campoTexto(*otras, "Sexo");
            // The birth date is read only when the table has that field.
            Nacido = otras->hasField(QStringLiteral("Nacimiento"))
                         ? DTOC2(otras->getDate(QStringLiteral("Nacimiento"))).trimmed()
                         : QString();
            TipoNac = TIPOPARTO(campoTexto(*otras, "Tipo_Nac"));
            Bolo = campoTexto(*otras, "Bolo");
            Genotipo = campoTexto(*otras, "Genotipo");
        }
    }
    // For an animal in the register, its record's ear bolus and genotype replace any value set
    // above.
    if (r.enRegistro()) {
        Bolo = r.cBolo;
        Genotipo = r.cGenotipo;
    }
    SetSexo(sexo);

    TValorGenetico vg;
    vg.New(screen);
    vg.GetDatos(code, QStringLiteral("L"));
    VG = vg.cVg;
    AnnoVg = vg.cAnnoVg;
    IndPed = vg.lIP ? QStringLiteral("I") : QString();
    Estrellas = vg.nEstrellas;

    // Must follow Inscripcion, since the grandparents are looked up from the parents it sets.
    SetAbuelos(genealo, bajas);

    int partos = 0;
    double dias = 0, litros = 0, l120 = 0;
    // Only the dam's dried-off lactations are counted and summed; for example, two of 150 and 200
    // days give MPartos "2" and MDias "350".
    for (const Lactacion& l : lactacionesDe(Madre, produc, rcontrol))
        if (l.seca) {
            ++partos, dias += l.dias, litros += l.litros, l120 += l.l120;
            aLactMadre.push_back({l.dias, l.litros, l.l120});
        }
    MPartos = NTRIM0(partos);
    MDias = NTRIM0(dias);
    MLitros = NTRIM0(litros);
    M120 = NTRIM0(l120);

    const Abuela am = abuelaDe(AbuelaMat, produc, rcontrol);
    AMPartos = am.primera, AMDias = am.dias, AMLitros = am.litros;
    AMMejParto = am.mejor, AMMejDias = am.mejorDias, AMMejLitros = am.mejorLitros;
    const Abuela ap = abuelaDe(AbuelaPat, produc, rcontrol);
    APPartos = ap.primera, APDias = ap.dias, APLitros = ap.litros;
    APMejParto = ap.mejor, APMejDias = ap.mejorDias, APMejLitros = ap.mejorLitros;

    // Reuses vg for each ancestor; an empty code gives a blank Valor without a lookup.
    auto valor = [&](const QString& c) {
        if (c.isEmpty()) return Valor{};
        vg.GetDatos(c, QStringLiteral("L"));
        return Valor{vg.cVg, vg.cAnnoVg, vg.lIP ? QStringLiteral("I") : QString()};
    };
    P_ = valor(Padre);
    M_ = valor(Madre);
    PP_ = valor(AbueloPat);
    MP_ = valor(AbuelaPat);
    PM_ = valor(AbueloMat);
    MM_ = valor(AbuelaMat);

    if (premios && premios->isOpen()) {
        kit::TDbfDataSet::SavedPosition keep(*premios);
        // Prizes are taken only when the seek lands on the exact code.
        if (premios->seek(kit::DbfKey(code)) && premios->getString(QStringLiteral("Identific")) == code)
            Premios = campoTexto(*premios, "Premio");
    }
    return *this;
}
