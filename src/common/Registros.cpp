/*
 * Looks animals up across a screen's registers. dataSet maps each Registro to its data set, or
 * null when the screen lacks it, it is closed, or it is the non-registered ewes with crossbreeding
 * off. Busca seeks the padded code on the register's code order; BuscaMismoAnimal seeks the code
 * without its first two characters on the temporary tag that TagsMismoAnimal made. A successful
 * seek leaves the data set on the animal's record, and text and date read whatever record each
 * data set is on.
 */
#include "common/Registros.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/TempTags.h"
#include "kit/DbfDataSet.h"

namespace {

namespace FILE_LOCAL {
// The auxiliary register keeps its code in Codigo; every other register uses Identific, both for
// seeks and for the temporary tag's expression.
const char* codeField(Registro r) { return r == Registro::Auxiliar ? "Codigo" : "Identific"; }
} // namespace FILE_LOCAL

} // namespace

bool IDFIJOIGUAL(const QString& codigo1, const QString& codigo2)
{
    // mid(2) drops the flock prefix: "AB001234" and "CD001234" both compare as "001234". Two codes
    // shorter than three characters both give an empty string and compare equal.
    return codigo1.trimmed().mid(2) == codigo2.trimmed().mid(2);
}

QString ETIQUETAREGISTRO(Registro registro)
{
    switch (registro) {
    case Registro::Genealo: return QStringLiteral("(Genealogías)");
    case Registro::Auxiliar: return QStringLiteral("(Auxiliar)");
    case Registro::Bajas: return QStringLiteral("(Bajas)");
    case Registro::Otras: return QStringLiteral("(Otras)");
    case Registro::Ninguno: break;
    }
    return {};
}

TBuscaRegistro::TBuscaRegistro(const TDbfRegistros& registros, bool cruce) : registros_(registros), cruce_(cruce) {}

kit::TDbfDataSet* TBuscaRegistro::dataSet(Registro registro) const
{
    kit::TDbfDataSet* ds = nullptr;
    switch (registro) {
    case Registro::Genealo: ds = registros_.oDbfGenealo; break;
    case Registro::Auxiliar: ds = registros_.oDbfAuxiliar; break;
    case Registro::Bajas: ds = registros_.oDbfBajas; break;
    // The non-registered ewes take part only when the searcher was built with crossbreeding on.
    case Registro::Otras: ds = cruce_ ? registros_.oDbfOtras : nullptr; break;
    case Registro::Ninguno: break;
    }
    // A data set that exists but is not open is treated as absent, so callers test only for null.
    return ds && ds->isOpen() ? ds : nullptr;
}

QString TBuscaRegistro::text(Registro registro, const char* field) const
{
    kit::TDbfDataSet* ds = dataSet(registro);
    // The field is converted with SETTEXTO and trimmed; an absent register gives an empty string.
    return ds ? SETTEXTO(ds->workArea().getString(field)).trimmed() : QString();
}

xbase::Date TBuscaRegistro::date(Registro registro, const char* field) const
{
    kit::TDbfDataSet* ds = dataSet(registro);
    return ds ? ds->workArea().getDate(field) : xbase::Date();
}

Registro TBuscaRegistro::Busca(const QString& codigo, std::initializer_list<Registro> orden)
{
    const QString key = padTo(codigo.trimmed(), 10);
    // A blank code returns Ninguno without moving any data set.
    if (codigo.trimmed().isEmpty()) return Registro::Ninguno;
    for (Registro r : orden) {
        kit::TDbfDataSet* ds = dataSet(r);
        if (!ds) continue;
        // The code order is set and left set, so the data set keeps this order after the search.
        ds->setOrder(QString::fromLatin1(FILE_LOCAL::codeField(r)));
        if (ds->seek(kit::DbfKey(key))) return r;
    }
    return Registro::Ninguno;
}

Registro TBuscaRegistro::BuscaMismoAnimal(const QString& codigo, std::initializer_list<Registro> orden)
{
    const QString numero = codigo.trimmed().mid(2);
    if (numero.isEmpty()) return Registro::Ninguno;
    // The number is padded to 8, the code's width of 10 less the two-character prefix.
    const QString key = padTo(numero, 8);
    for (Registro r : orden) {
        kit::TDbfDataSet* ds = dataSet(r);
        // A register whose temporary tag cannot be selected, because TagsMismoAnimal did not cover
        // it, is passed over.
        if (!ds || !ds->setOrder(tagMismo_)) continue;
        if (ds->seek(kit::DbfKey(key))) return r;
    }
    return Registro::Ninguno;
}

bool TBuscaRegistro::TagsMismoAnimal(std::initializer_list<Registro> registros, const QString& tag)
{
    // The tag name is remembered even when no data set is open, so a later BuscaMismoAnimal asks
    // for this tag.
    tagMismo_ = tag;
    bool built = false;
    for (Registro r : registros)
        if (kit::TDbfDataSet* ds = dataSet(r))
            built |= ADDTEMPTAG(*ds, tag, QStringLiteral("SubStr( %1, 3)").arg(QLatin1String(FILE_LOCAL::codeField(r))));
    return built;
}

bool TBuscaRegistro::EsMacho(const QString& codigo)
{
    // Leavings are searched before the auxiliary register here; an animal found in the auxiliary
    // register, or found nowhere, falls to default and is not a male.
    switch (Busca(codigo, {Registro::Genealo, Registro::Bajas, Registro::Auxiliar, Registro::Otras})) {
    case Registro::Genealo: return text(Registro::Genealo, "Sexo") == u"M";
    case Registro::Bajas: return text(Registro::Bajas, "Sexo") == u"M";
    case Registro::Otras: return text(Registro::Otras, "Sexo") == u"M";
    default: return false;
    }
}
