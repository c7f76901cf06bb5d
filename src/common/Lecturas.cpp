/*
 * Turns the handheld readers' record lines into typed values: a line is split into its kind letter
 * and record, the record into fields, and single fields into dates, lambings, coverings,
 * provisional numbers and lamb leavings. The functions keep no state between calls. Date order
 * depends on the reader model that MODELOLECTOR gives for the moviDef setting.
 */
#include "common/Lecturas.h"

#include "common/ModelosLector.h"

namespace lecturas {

std::optional<LineaLector> splitReadingsLine(const QString& line)
{
    // The opening bracket is optional, so "[P|x]" and "P|x" both give kind 'P' and record "x";
    // every "]" in the record is dropped.
    const int start = line.startsWith(QLatin1Char('[')) ? 1 : 0;
    if (line.size() < start + 2 || line.at(start + 1) != QLatin1Char('|'))
        return std::nullopt;
    const QChar kind = line.at(start);
    if (!QStringLiteral("PCTL").contains(kind))
        return std::nullopt;
    QString record = line.mid(start + 2);
    record.remove(QLatin1Char(']'));
    return LineaLector{kind, record};
}

QStringList fields(const QString& record) { return record.split(QLatin1Char('|')); }

QString field(const QStringList& fields, int number) { return number < fields.size() ? fields.at(number) : QString(); }

QString bolo(const QString& field) { return field.right(kBoloWidth); }

bool dateIsYmd(const QString& moviDef) { return MODELOLECTOR(moviDef).lFechaAmd; }

xbase::Date parseDate(const QString& text, const QString& moviDef)
{
    const QString t = text.trimmed();
    // Only exactly eight digits after trimming give a date; anything else gives the empty date.
    // For example, a ddmmyyyy model reads "25031999" as 25 March 1999.
    if (t.size() != 8)
        return {};
    for (QChar c : t)
        if (!c.isDigit())
            return {};
    if (dateIsYmd(moviDef))
        return xbase::Date::fromYmd(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt());
    return xbase::Date::fromYmd(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.left(2).toInt());
}

QString formatDate(xbase::Date date, const QString& moviDef)
{
    if (date.empty())
        return QString();
    const std::string ymd = date.dtos();
    const QString s = QString::fromStdString(ymd);
    // dtos gives yyyymmdd, which is reordered for the other models: "19990325" becomes "25031999".
    return dateIsYmd(moviDef) ? s : s.mid(6, 2) + s.mid(4, 2) + s.left(4);
}

int deadLambs(const QString& letter)
{
    if (letter == u"U") return 1;
    if (letter == u"D") return 2;
    if (letter == u"T") return 3;
    return 0;
}

PartoLector parseParto(QStringList f)
{
    PartoLector p;
    QString letra;
    // With 11 or more fields, field 9 is the dead-lamb letter and field 10 the points. Shorter
    // records may end in the letter, which is taken only past 3 fields and removed so it is not
    // read as a lamb field.
    if (f.size() >= 11) {
        letra = f.at(9);
        p.conPuntos = true;
        p.puntos = f.at(10).trimmed().toInt();
    } else if (!f.isEmpty()) {
        static const QStringList letras{QStringLiteral(" "), QStringLiteral("U"), QStringLiteral("D"),
                                        QStringLiteral("T"), QStringLiteral("N")};
        if (f.size() > 3 && letras.contains(f.last())) {
            letra = f.last();
            f.removeLast();
        }
    }
    p.muertos = deadLambs(letra);
    int vivos = 0;
    // The highest filled lamb slot gives the count: field 3, 5 or 7 gives 1, 2 or 3 lambs, each a
    // field and a sex ("1" male). Empty earlier slots still count.
    if (!field(f, 7).isEmpty()) vivos = 3;
    else if (!field(f, 5).isEmpty()) vivos = 2;
    else if (!field(f, 3).isEmpty()) vivos = 1;
    for (int i = 0; i < vivos; ++i)
        p.crias.push_back({field(f, 3 + 2 * i), field(f, 4 + 2 * i) == u"1"});
    return p;
}

QString numProv(const QString& campo, xbase::Date parto, const QString& numProvSetting)
{
    const QString n = campo.trimmed();
    // The width is tested on the untrimmed field. For example, setting "1", a 2023 lambing and
    // field "123" give "3123".
    if (campo.size() == kIdentificacionWidth)
        return campo.right(6);
    const QString year = QString::number(parto.year()).rightJustified(4, QLatin1Char('0'));
    const QString mode = numProvSetting.trimmed();
    if (mode.isEmpty() || mode == u"0") return n;
    if (mode == u"1") return year.right(1) + n;
    return year.right(2) + n;
}

QString cie(const QString& campo) { return campo.size() == kIdentificacionWidth ? campo.right(kBoloWidth) : QString(); }

CubricionLector parseCubricion(const QStringList& f)
{
    // Records of exactly 13 fields carry the ram and type in fields 4 and 5, with no treatment or
    // observation.
    if (f.size() == 13)
        return {field(f, 4), field(f, 5), QString(), QString()};
    return {field(f, 3), field(f, 4), field(f, 5), field(f, 6)};
}

QString coveringTypeLetter(const QString& tipo)
{
    bool ok = false;
    const int n = tipo.trimmed().toInt(&ok);
    // " 02 " gives "C"; non-numbers and values outside 1-3 give empty.
    return ok && n >= 1 && n <= 3 ? QString(QStringLiteral("MCI").at(n - 1)) : QString();
}

std::optional<BajaLector> lambLeaving(const QStringList& f, const QString& moviDef)
{
    const QString b = bolo(field(f, 0));
    const QString codigo = field(f, 3);
    const bool propio = codigo == u"1" || codigo == u"2" || codigo == u"3" || codigo == u"4";
    const bool elegido = codigo == u"03";
    bool baja = false;
    // A transponder under 8 characters counts for codes "1" to "4" or "03". Ten leading zeros need
    // "03". A leading 0, 1 or 2 followed by nine zeros needs "1" to "4".
    if (b.size() < 8)
        baja = propio || elegido;
    else if (b.startsWith(QStringLiteral("0000000000")) && elegido)
        baja = true;
    else if (QStringLiteral("012").contains(b.at(0)) && b.mid(1, 9) == u"000000000" && propio)
        baja = true;
    if (!baja)
        return std::nullopt;
    BajaLector row;
    row.numero = b.right(6);
    row.fecha = parseDate(field(f, 1), moviDef);
    // Points are read only from a record of exactly five fields.
    row.puntos = f.size() == 5 ? f.at(4).trimmed().toInt() : 0;
    if (propio)
        row.motivo = codigo;
    return row;
}

} // namespace lecturas
