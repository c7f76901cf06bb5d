/*
 * Builds the Velmorita export as one XML string and writes it in a single step. The string holds,
 * in order: the farm records, the Genealogias built from the genealogy, founding, leaving and
 * "others" tables, the Equivale tag list, optional Corderos, the treatments table and Config.
 * Escritor opens the named tables in its constructor and holds the options, progress callback, XML
 * buffer and counts for one export. genealogias walks each table through recorre and fills one
 * hash per animal; oveja completes that hash with health, genetic value, lambing, production and
 * Garvenza lookups, then emits the fields in camposOveja order. porCodigo, GetPartos and GetProduc
 * read the related tables by animal code.
 */
#include "exchange/VelmoritaDat.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Gestacion.h"
#include "common/Helpers.h"
#include "common/SeleccionVg.h"
#include "common/Tablas.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FileBeside.h"
#include "kit/Settings.h"
#include "register/ValorGenetico.h"
#include "shell/Modos.h"
#include "shell/TablasTxt.h"
#include "xbase/workarea.h"

#include <QFile>
#include <QObject>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A field the table lacks gives an empty value, so tables of an older structure still export with
// that element left empty.
QString texto(const kit::TDbfDataSet& ds, const char* campo)
{
    return ds.hasField(QLatin1String(campo)) ? SETTEXTO(ds.getRaw(QLatin1String(campo))).trimmed() : QString();
}
// An empty date gives an empty string. Any other date becomes the dtos eight-digit year-month-day
// text.
QString fecha(xbase::Date d) { return d.empty() ? QString() : QString::fromStdString(d.dtos()); }
QString fecha(const kit::TDbfDataSet& ds, const char* campo) { return fecha(ds.getDate(QLatin1String(campo))); }
// std::llround rounds half away from zero: 2.5 becomes "3" and -2.5 becomes "-3".
QString entero(double n) { return QString::number(qint64(std::llround(n))); }
QString entero(const kit::TDbfDataSet& ds, const char* campo) { return entero(ds.getNumber(QLatin1String(campo))); }
// Fixed-point text with d decimals: 3.14159 with 2 becomes "3.14".
QString decimales(double n, int d) { return QString::number(n, 'f', d); }

// Only the value is escaped; the element name is used as given. For example, ("Sexo", " M ")
// produces <Sexo>M</Sexo>.
QString elemento(const QString& nombre, const QString& valor)
{
    // NUL padding counts as blanks: dropped with the bytes XML cannot hold, before the trim.
    return u'<' + nombre + u'>' + xmlVelmorita(valor).trimmed() + QStringLiteral("</") + nombre + u'>';
}

// The records of the code from a tag whose key begins with it, visited until `visita` says stop.
void porCodigo(kit::TDbfDataSet* ds, const char* tag, const char* campo, const QString& codigo,
               const std::function<bool(xbase::WorkArea&)>& visita)
{
    // A table that does not open, or a blank code, visits nothing, and visita is never called.
    if (!openArea(ds) || codigo.trimmed().isEmpty()) return;
    TDbfLookup look(*ds);
    xbase::WorkArea& area = look.area();
    area.setOrder(tag);
    // The code is padded or cut to kAnchoCodigo, so comparing it with the whole field matches only
    // that exact animal. The loop ends at the first record with another code, wherever the seek
    // landed.
    const std::string clave = GETTEXTO(codigo.leftJustified(kAnchoCodigo, u' ', true));
    for (area.seek(std::string_view(clave), true); !area.eof(); area.skip()) {
        if (area.getString(campo) != clave) break;
        if (!visita(area)) break;
    }
}

// The year of the animal's first test of a health table, else empty.
QString primerAnno(kit::TDbfDataSet* ds, const QString& codigo)
{
    QString anno;
    // Returning false stops after the first record in the tag's order, so only that record's year
    // is kept.
    porCodigo(ds, "Identific", "Identific", codigo, [&anno](xbase::WorkArea& a) {
        anno = SETTEXTO(a.getString("Anno")).trimmed();
        return false;
    });
    return anno;
}

// The Oveja element's children in their order; an element not given is written empty.
const QStringList& camposOveja()
{
    // The list order is the child order in the XML. A name missing from the hash is written as an
    // empty element, because value() returns an empty string.
    static const QStringList k{
        "Identific", "Bolo",     "Crotal",   "Tipo_nac",  "Cubricion", "Sexo",      "Nacimiento", "Madre",
        "Padre",     "Puntos",   "Cea",      "Genotipo",  "BOvis",     "Maedi",     "VG",         "VGAnno",
        "VgIndPed",  "Estrellas", "VgIsIp",  "Mge",       "Paternidad", "FechaPater", "Sangrado",  "Filovi",
        "RNac",      "FRNac",    "RDef",     "FRDef",     "RMer",      "FRMer",     "MBaja",      "FBaja",
        "Fichero",   "NumPartos", "NumCrias", "NumAbortos", "UltParto", "LMedia",   "LUltima",    "UltProd",
        "Garvenza"};
    return k;
}

// Holds everything one export shares: the open tables, the farm's settings, the XML buffer and the
// counts in res. The pointer to otras is assigned only when the cross-breed flag is set; otherwise
// it stays null.
class Escritor : public QObject {
public:
    explicit Escritor(const TOpcionesVelmorita& o) : op(o)
    {
        genealo = openNamed(this, "oDbfGenealo", QStringLiteral("genealo.dat"));
        auxiliar = openNamed(this, "oDbfAuxiliar", QStringLiteral("fundacio.dat"));
        bajas = openNamed(this, "oDbfBajas", QStringLiteral("bajas.dat"));
        if (kit::AppData().lCruce()) otras = openNamed(this, "oDbfOtras", QStringLiteral("otras.dat"));
        equivale = openNamed(this, "oDbfEquivale", QStringLiteral("equivale.dat"));
        nacimien = openNamed(this, "oDbfParto", QStringLiteral("nacimien.dat"));
        produc = openNamed(this, "oDbfProduc", QStringLiteral("produc.dat"));
        rcontrol = openNamed(this, "oDbfRControl", QStringLiteral("rcontrol.dat"));
        trata = openNamed(this, "oDbfTrata", QStringLiteral("tratamie.dat"));
        maedi = openNamed(this, "oDbfMaedi", QStringLiteral("maedi.dat"));
        ovis = openNamed(this, "oDbfOvis", QStringLiteral("ovis.dat"));
        sanas = openNamed(this, "oDbfSanas", QStringLiteral("saneadas.dat"));
        suspensas = openNamed(this, "oDbfSuspensas", QStringLiteral("cmsuspensas.dat"));
        openNamed(this, "oDbfVgCarne", QStringLiteral("vgcarne.dat"));
        openNamed(this, "oDbfVgLeche", QStringLiteral("vgleche.dat"));
        // Each table is ordered by its code field so that recorre's seek on the farm prefix lands
        // on the farm's first animal.
        if (genealo) genealo->setOrder(QStringLiteral("Identific"));
        if (auxiliar) auxiliar->setOrder(QStringLiteral("Codigo"));
        if (bajas) bajas->setOrder(QStringLiteral("Identific"));
        if (otras) otras->setOrder(QStringLiteral("Identific"));
        vg.New(this);
        lCarne = kit::AppData().lCarne();
        sigla = kit::AppData().cSigla().trimmed();
        umbral = UMBRALGARVENZA();
        // The cutoff date for leavings is nMeses months before today. Leavings dated earlier are
        // skipped.
        limite = mesesAtras(kit::today(), op.nMeses);
    }

    const TOpcionesVelmorita& op;
    kit::TDbfDataSet *genealo = nullptr, *auxiliar = nullptr, *bajas = nullptr, *otras = nullptr,
                     *equivale = nullptr, *nacimien = nullptr, *produc = nullptr, *rcontrol = nullptr,
                     *trata = nullptr, *maedi = nullptr, *ovis = nullptr, *sanas = nullptr, *suspensas = nullptr;
    TValorGenetico vg;
    TUmbralGarvenza umbral;
    bool lCarne = false;
    QString sigla;
    xbase::Date limite;
    // An optional progress callback, called once for each record visited. paso does nothing when
    // it is empty.
    std::function<void()> avanza;
    QString xml;
    TResultadoVelmorita res;

    void paso()
    {
        if (avanza) avanza();
    }

    // Walks a register from the farm's first code (or from the top) while the filter holds.
    void recorre(kit::TDbfDataSet* ds, bool soloPropios, const char* campo,
                 const std::function<void(kit::TDbfDataSet&)>& visita)
    {
        // With soloPropios set, an empty sigla visits nothing. Otherwise the walk seeks the sigla
        // and stops at the first code that does not begin with it. For sigla "AB" it visits
        // "AB001" and "AB002", then stops at "AC001".
        if (!openArea(ds)) return;
        if (soloPropios) {
            if (sigla.isEmpty()) return;
            ds->seek(kit::DbfKey(sigla), true);
        } else {
            ds->goTop();
        }
        for (; !ds->eof(); ds->skip()) {
            paso();
            if (soloPropios && !texto(*ds, campo).startsWith(sigla)) break;
            visita(*ds);
        }
    }

    // Completes the hash the caller started. The caller's "Sexo" is read here for the Garvenza
    // test. Each call appends one Oveja element and adds one to nOvejas.
    void oveja(QHash<QString, QString>& v, const QString& codigo, bool garvenza)
    {
        v["Identific"] = codigo;
        v["Crotal"] = SEEKSAYCROTAL(sanas, codigo);
        v["BOvis"] = primerAnno(ovis, codigo);
        v["Maedi"] = primerAnno(maedi, codigo);
        // Reads the meat or the milk genetic value, depending on the flock's meat flag.
        vg.GetDatos(codigo, lCarne ? QStringLiteral("C") : QStringLiteral("L"));
        v["VG"] = decimales(vg.nVg, 2);
        v["VGAnno"] = vg.cAnnoVg;
        v["VgIndPed"] = vg.cIndPed;
        v["Estrellas"] = QString::number(vg.nEstrellas);
        v["VgIsIp"] = vg.lIP ? QStringLiteral("1") : QStringLiteral("0");
        // Removes dots and turns the comma into a point: "1.234,5" becomes "1234.5".
        v["Mge"] = QString(vg.cMge).remove(u'.').replace(u',', u'.');
        const TPartosVelmorita p = GetPartos(codigo, produc, nacimien);
        v["NumPartos"] = QString::number(p.nPartos);
        v["NumCrias"] = QString::number(p.nCrias);
        v["NumAbortos"] = QString::number(p.nAbortos);
        v["UltParto"] = fecha(p.dUltimo);
        TProducVelmorita l;
        // Milk production is looked up only for a dairy flock. A meat flock writes l as it was
        // default-constructed.
        if (!lCarne) l = GetProduc(codigo, produc, rcontrol);
        v["LMedia"] = entero(l.nMedia);
        v["LUltima"] = entero(l.nUltima);
        v["UltProd"] = fecha(l.dUltima);
        bool pasa = false;
        // The Garvenza test runs only when the caller asks for it, the flock is a meat flock and
        // the animal is not recorded as male. A non-empty Maedi year counts as having been tested.
        if (garvenza && lCarne && v.value("Sexo") != u"M") {
            bool suspensa = false;
            porCodigo(suspensas, "Identific", "Identific", codigo, [&suspensa](xbase::WorkArea&) {
                suspensa = true;
                return false;
            });
            // The animal counts as suspended when the suspended-females table holds any record
            // with its code.
            pasa = PASAGARVENZA(umbral, !v["Maedi"].isEmpty(), vg.nVg, p.nPartos, vg.nEstrellas, suspensa);
        }
        v["Garvenza"] = pasa ? QStringLiteral("1") : QStringLiteral("0");
        xml += QStringLiteral("<Oveja>");
        for (const QString& c : camposOveja()) xml += elemento(c, v.value(c));
        xml += QStringLiteral("</Oveja>");
        ++res.nOvejas;
    }

    // The first leaving treatment of the animal, in date order.
    void bajaTratamiento(QHash<QString, QString>& v, const QString& codigo)
    {
        // Walks the treatments in tag order. Returning true skips treatments that are not
        // leavings; the first leaving treatment sets the first letter of the reason and the date,
        // then the walk stops.
        porCodigo(trata, "Identific", "Ident", codigo, [&v](xbase::WorkArea& a) {
            const QString t = SETTEXTO(a.getString("Tratamien")).trimmed();
            if (!TRATAMIENTOBAJA(t)) return true;
            v["MBaja"] = t.left(1);
            v["FBaja"] = fecha(a.getDate("Fecha"));
            return false;
        });
    }

    void registroGenealogico(kit::TDbfDataSet& ds, QHash<QString, QString>& v)
    {
        // Copies the genealogy-structured fields. Both the genealogy walk and the leavings walk
        // use this, because both tables share these fields.
        for (const char* c : {"Bolo", "Tipo_nac", "Cubricion", "Sexo", "Madre", "Padre", "Cea", "Genotipo", "Paternidad"})
            v[QLatin1String(c)] = texto(ds, c);
        v["Nacimiento"] = fecha(ds, "Nacimiento");
        // The score is taken as an absolute value and rounded: -3.6 becomes "4".
        v["Puntos"] = entero(std::fabs(ds.getNumber(QStringLiteral("Puntos"))));
        for (const char* c : {"FechaPater", "Sangrado", "Filovi", "FRNac", "FRDef"}) v[QLatin1String(c)] = fecha(ds, c);
        // FRMer is filled from the table's FRGen field.
        v["FRMer"] = fecha(ds, "FRGen");
        for (const char* c : {"RNac", "RDef", "RMer"}) v[QLatin1String(c)] = entero(ds, c);
    }

    void genealogias()
    {
        // A server walks the whole genealogy and leavings tables from the top and skips the
        // "others" table. A farm exports only codes beginning with its own sigla.
        const bool server = shell::ESSERVER();
        recorre(genealo, server, "Identific", [this](kit::TDbfDataSet& ds) {
            kit::TDbfDataSet::SavedPosition keep(ds);
            QHash<QString, QString> v;
            const QString codigo = texto(ds, "Identific");
            registroGenealogico(ds, v);
            bajaTratamiento(v, codigo);
            v["Fichero"] = QStringLiteral("G");
            oveja(v, codigo, true);
        });
        // Founding animals are always limited to the farm's own codes, and each is written as a
        // female.
        recorre(auxiliar, true, "Codigo", [this](kit::TDbfDataSet& ds) {
            kit::TDbfDataSet::SavedPosition keep(ds);
            QHash<QString, QString> v;
            const QString codigo = texto(ds, "Codigo");
            v["Bolo"] = texto(ds, "Bolo");
            v["Sexo"] = QStringLiteral("H");
            v["Puntos"] = entero(std::fabs(ds.getNumber(QStringLiteral("Puntos"))));
            v["Cea"] = texto(ds, "Cea");
            v["Genotipo"] = texto(ds, "Genotipo");
            v["Sangrado"] = fecha(ds, "Sangrado");
            v["Filovi"] = fecha(ds, "Filovi");
            const double aux = ds.getNumber(QStringLiteral("RtroAux"));
            // RtroAux wins when it is non-zero. With RtroAux 0 and RtroFund 12, RNac is "12" and
            // Fichero is "F"; a non-zero RtroAux gives Fichero "A".
            v["RNac"] = entero(aux != 0 ? aux : ds.getNumber(QStringLiteral("RtroFund")));
            v["FRNac"] = fecha(ds, "FechaI");
            bajaTratamiento(v, codigo);
            v["Fichero"] = aux == 0 ? QStringLiteral("F") : QStringLiteral("A");
            oveja(v, codigo, true);
        });
        if (op.lBajas)
            recorre(bajas, server, "Identific", [this](kit::TDbfDataSet& ds) {
                // Leavings dated before the cutoff are skipped, and leavings are not scored for
                // Garvenza.
                if (ds.getDate(QStringLiteral("FBaja")) < limite) return;
                kit::TDbfDataSet::SavedPosition keep(ds);
                QHash<QString, QString> v;
                const QString codigo = texto(ds, "Identific");
                registroGenealogico(ds, v);
                v["MBaja"] = texto(ds, "MBaja");
                v["FBaja"] = fecha(ds, "FBaja");
                v["Fichero"] = QStringLiteral("B");
                oveja(v, codigo, false);
            });
        if (!server)
            recorre(otras, true, "Identific", [this](kit::TDbfDataSet& ds) {
                const xbase::Date baja = ds.getDate(QStringLiteral("FechaBaja"));
                // An animal still present is always written. One that has left is written only
                // when leavings are requested and its leaving date is on or after the cutoff.
                if (!baja.empty() && (!op.lBajas || baja < limite)) return;
                kit::TDbfDataSet::SavedPosition keep(ds);
                QHash<QString, QString> v;
                const QString codigo = texto(ds, "Identific");
                v["Bolo"] = texto(ds, "Bolo");
                v["Tipo_nac"] = texto(ds, "Tipo_Nac");
                v["Sexo"] = texto(ds, "Sexo");
                v["Nacimiento"] = fecha(ds, "Nacimiento");
                for (const char* c : {"Puntos", "RNac", "RDef", "RMer"}) v[QLatin1String(c)] = QStringLiteral("0");
                v["MBaja"] = QStringLiteral("Baja");
                v["FBaja"] = fecha(baja);
                v["Fichero"] = baja.empty() ? QStringLiteral("G") : QStringLiteral("B");
                oveja(v, codigo, false);
            });
    }
};

} // namespace

// Steps the month back and wraps it into the previous year, then clamps the day. Month 2 minus 3
// gives -1, which becomes month 11 of the year before; day 31 is then clamped to 30.
xbase::Date mesesAtras(xbase::Date d, int meses)
{
    int y = d.year(), m = d.month() - meses;
    while (m < 1) {
        m += 12;
        --y;
    }
    return xbase::Date::fromYmd(y, m, std::min(d.day(), xbase::Date::daysInMonth(y, m)));
}

// Escapes the five XML special characters and keeps tab, newline and carriage return: "a<b"
// becomes "a&lt;b". Each half of a surrogate pair is at least 0x20, so characters outside the
// basic plane pass through.
QString xmlVelmorita(const QString& texto)
{
    QString out;
    out.reserve(texto.size());
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\'': out += QStringLiteral("&apos;"); break;
        case u'\t': case u'\n': case u'\r': out += c; break;
        default:
            // Tables written by other tools hold control bytes and NUL padding, which no XML 1.0
            // file may hold, not even as references.
            if (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF) out += c;
        }
    }
    return out;
}

// Lambing dates come first from the production table, one per distinct date, while lambs are
// summed from every record: two records of the same date with 2 and 1 lambs give one lambing and 3
// lambs. A lambing with 0 lambs also counts as an abortion.
TPartosVelmorita GetPartos(const QString& codigo, kit::TDbfDataSet* produc, kit::TDbfDataSet* nacimien)
{
    TPartosVelmorita r;
    std::vector<xbase::Date> fechas;
    auto suma = [&r](double crias) {
        if (crias == 0) ++r.nAbortos;
        r.nCrias += int(crias);
    };
    porCodigo(produc, "Identific", "Ident", codigo, [&](xbase::WorkArea& a) {
        const xbase::Date f = a.getDate("Fech_Parto");
        if (f.empty()) return true;
        if (std::find(fechas.begin(), fechas.end(), f) == fechas.end()) fechas.push_back(f);
        suma(a.getNumber("N_Crias"));
        return true;
    });
    // Each birth is measured against every date listed so far, those of earlier births included:
    // the lambs of one lambing recorded on two close days are one lambing.
    porCodigo(nacimien, "Madre", "Madre", codigo, [&](xbase::WorkArea& a) {
        const xbase::Date f = a.getDate("FechaParto");
        if (f.empty() || MISMOPARTO(fechas, f)) return true;
        fechas.push_back(f);
        suma(a.getNumber("NCrias"));
        return true;
    });
    // The number of lambings is the number of distinct dates collected from both tables, and
    // dUltimo is the latest of them.
    r.nPartos = int(fechas.size());
    for (xbase::Date d : fechas)
        if (d > r.dUltimo) r.dUltimo = d;
    return r;
}

TProducVelmorita GetProduc(const QString& codigo, kit::TDbfDataSet* produc, kit::TDbfDataSet* rcontrol)
{
    TProducVelmorita r;
    // Without an open milk-recording table the result stays default and the production table is
    // not read.
    if (!rcontrol || !openArea(rcontrol)) return r;
    double suma = 0;
    int n = 0;
    porCodigo(produc, "Identific", "Ident", codigo, [&](xbase::WorkArea& a) {
        const xbase::Date f = a.getDate("Fech_Parto");
        const double litros = a.getNumber("Lact_Real");
        // Only lactations that ESTASECA accepts enter the mean. On equal dates the later record
        // replaces the "last" values, because the test is >=.
        if (!ESTASECA(codigo, f, *rcontrol)) return true;
        suma += litros;
        ++n;
        if (r.dUltima.empty() || f >= r.dUltima) {
            r.dUltima = f;
            r.nUltima = litros;
        }
        return true;
    });
    // With no accepted lactation nMedia keeps its default, avoiding a division by zero.
    if (n > 0) r.nMedia = suma / n;
    return r;
}

TResultadoVelmorita escribeVelmoritaDat(const QString& fichero, const TOpcionesVelmorita& opciones,
                                        const std::function<void()>& avanza, bool* escrito)
{
    // The counts come back even when writing fails; the caller learns of a failed write only
    // through escrito.
    Escritor e(opciones);
    e.avanza = avanza;
    QString& x = e.xml;
    x += QStringLiteral("<Velmor>");
    const QString gan = kit::localPath(QStringLiteral("ganaderi.dat"));
    if (QFile::exists(gan)) {
        auto area = xbase::WorkArea::open(gan.toStdString(), {true, true, "GANVELM"});
        static const char* const kCampos[][2] = {
            {"Sigla", "SIGLA"},           {"Ganadero", "GANADERO"},   {"Direccion", "DIRECCION"},
            {"Poblacion", "POBLACION"},   {"Cpostal", "CPOSTAL"},     {"Provincia", "PROVINCIA"},
            {"CProvincia", "CPROVINCIA"}, {"Telefono", "TELEFONO"},   {"Explotac", "EXPLOTAC"},
            {"NumExplot", "NUMEXPLOT"},   {"CodExplot", "CODEXPLOT"}, {"Nucleo", "NUCLEO"},
            {"OtrosCodex", "OTROSCODEX"}, {"Prolific", "PROLIFIC"}};
        for (area->goTop(); !area->eof(); area->skip()) {
            e.paso();
            x += QStringLiteral("<Ganaderia>");
            for (const auto& c : kCampos) {
                const int i = area->fieldIndex(c[1]);
                // A field missing from the farm table gives an empty element, so every Ganaderia
                // element has the same children.
                x += elemento(QLatin1String(c[0]), i < 0 ? QString() : SETTEXTO(area->getString(i)));
            }
            // Each farm record carries today's date as its LastUpdate.
            x += elemento(QStringLiteral("LastUpdate"), fecha(kit::today()));
            x += QStringLiteral("</Ganaderia>");
        }
    }
    x += QStringLiteral("<Genealogias>");
    e.genealogias();
    x += QStringLiteral("</Genealogias><Equivale>");
    if (openArea(e.equivale)) {
        TDbfLookup look(*e.equivale);
        xbase::WorkArea& a = look.area();
        a.setOrder(0);
        for (a.goTop(); !a.eof(); a.skip()) {
            e.paso();
            const QString id = SETTEXTO(a.getString("Identific")).trimmed();
            // Only tags whose code begins with the farm's sigla are kept; an empty sigla exports
            // an empty Equivale element.
            if (id.isEmpty() || e.sigla.isEmpty() || !id.startsWith(e.sigla)) continue;
            x += QStringLiteral("<Oveja>") + elemento(QStringLiteral("Identific"), id) +
                 elemento(QStringLiteral("Bolo"), SETTEXTO(a.getString("Bolo"))) + QStringLiteral("</Oveja>");
        }
    }
    x += QStringLiteral("</Equivale>");
    // The whole Corderos element is left out unless the option is set, the births table opens and
    // the sigla is not empty.
    if (opciones.lCorderos && openArea(e.nacimien) && !e.sigla.isEmpty()) {
        x += QStringLiteral("<Corderos>");
        TDbfLookup look(*e.nacimien);
        xbase::WorkArea& a = look.area();
        a.setOrder("Madre");
        const std::string sig = GETTEXTO(e.sigla);
        for (a.seek(std::string_view(sig), true); !a.eof(); a.skip()) {
            e.paso();
            // The walk stops at the first mother outside the farm's prefix. Births before
            // dCorderos are skipped, but the walk goes on past them.
            if (a.getString("Madre").compare(0, sig.size(), sig) != 0) break;
            if (a.getDate("FechaParto") < opciones.dCorderos) continue;
            x += QStringLiteral("<Cordero>");
            for (const char* c : {"NumProv", "Sexo", "FechaParto", "Madre", "Padre", "Comentario", "NCrias", "FechaBaja",
                                  "Motivos", "NumDef", "EstadoIgp", "FechaDescl", "FechaCarne", "Puntos"}) {
                const int i = a.fieldIndex(c);
                QString valor;
                if (i >= 0) {
                    const char tipo = a.fields()[size_t(i)].type;
                    // The value is formatted by field type: 'D' as a date, 'N' as a rounded
                    // integer (2.0 becomes "2"), anything else as text.
                    valor = tipo == 'D' ? fecha(a.getDate(i)) : tipo == 'N' ? entero(a.getNumber(i)) : SETTEXTO(a.getString(i));
                }
                x += elemento(QLatin1String(c), valor);
            }
            x += QStringLiteral("</Cordero>");
            ++e.res.nCorderos;
        }
        x += QStringLiteral("</Corderos>");
    }
    if (const auto tablas = readTablasTxt()) {
        x += QStringLiteral("<TablaTratamientos>");
        for (const FilaTablas& f : *tablas) {
            if (!f.tabla.startsWith(QStringLiteral("T500"))) continue;
            // The code is trimmed and read as an integer, so " 07" becomes "7" and a non-numeric
            // code becomes "0". Only rows whose table name begins with T500 are written.
            x += QStringLiteral("<Tratamiento>") + elemento(QStringLiteral("Codigo"), QString::number(f.codigo.trimmed().toInt())) +
                 elemento(QStringLiteral("Nombre"), f.texto) + QStringLiteral("</Tratamiento>");
        }
        x += QStringLiteral("</TablaTratamientos>");
    }
    x += QStringLiteral("<Config>") + elemento(QStringLiteral("NumProv"), LOADCNFPRG(QStringLiteral("NumProv"))) +
         QStringLiteral("</Config></Velmor>");

    // The buffer is encoded as UTF-8 and written in one call. The result only sets escrito and
    // does not change what is returned.
    const bool ok = kit::writeWhole(kit::localPath(fichero), x.toUtf8());
    if (escrito) *escrito = ok;
    return e.res;
}
