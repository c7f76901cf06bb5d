/*
 * Turns the stored codes of the tables into the texts screens and reports show. Each list is a
 * function-local static built on first use. Texts are chosen either by a 1-based number through
 * byNumber or through ASELECT, which is given the list and, for most codes, a string with one
 * letter per entry in the same order. The list functions hand pickers copies of those same
 * statics, and TXTBAJAOK and TRATAMIENTOBAJA test free text against leaving reasons.
 */
#include "common/Tablas.h"

#include "common/Helpers.h"

namespace {

QString byNumber(const QStringList& texts, int number)
{
    // Numbers are 1-based: 1 gives the first text, while 0, negatives and anything past the list's
    // size give an empty text.
    return number >= 1 && number <= texts.size() ? texts[number - 1] : QString();
}

const QStringList& tiposParto()
{
    // The seventh text has no letter: the lambing screens store only the six they offer.
    static const QStringList texts{QStringLiteral("Simple"),    QStringLiteral("Doble"),
                                   QStringLiteral("Triple"),    QStringLiteral("Cuadruple"),
                                   QStringLiteral("Quíntuple"), QStringLiteral("Sextuple"),
                                   QStringLiteral("Séptuple")};
    return texts;
}

const QStringList& comentarios()
{
    static const QStringList texts{QStringLiteral("MUERTO"),       QStringLiteral("VENDIDO I.G.P."),
                                   QStringLiteral("VENDIDO"),      QStringLiteral("BAJA"),
                                   QStringLiteral("AMAMANTADORA"), QStringLiteral("AMAMANTA:"),
                                   QStringLiteral("REPOSICION"),   QStringLiteral("BAJA SIN 10 KG"),
                                   QStringLiteral("VENDIDO CEBO")};
    return texts;
}

const QStringList& motivosBaja()
{
    static const QStringList texts{QStringLiteral("MUERTO"),     QStringLiteral("VENDIDO I.G.P."),
                                   QStringLiteral("VENDIDO"),    QStringLiteral("REPOSICION"),
                                   QStringLiteral("ABORTO"),     QStringLiteral("VENDIDO CEBO")};
    return texts;
}

const QStringList& cubTipos()
{
    static const QStringList texts{QStringLiteral("Monta natural"), QStringLiteral("Cervical"),
                                   QStringLiteral("Intrauterina")};
    return texts;
}

const QStringList& cubNotas()
{
    static const QStringList texts{QStringLiteral("Sucia"),   QStringLiteral("Perdida"),
                                   QStringLiteral("Enferma"), QStringLiteral("Preñada"),
                                   QStringLiteral("Pasada"),  QStringLiteral("Diluye")};
    return texts;
}

const QStringList& descOtras()
{
    static const QStringList texts{QStringLiteral("Cruce"), QStringLiteral("Negra"), QStringLiteral("Defecto"),
                                   QStringLiteral("Otros")};
    return texts;
}

const QStringList& motivosBajaRegistro()
{
    static const QStringList texts{QStringLiteral("Venta"), QStringLiteral("Muerte"),
                                   QStringLiteral("Desaparecida")};
    return texts;
}

} // namespace

QString TIPOPARTO(const QString& letter)
{
    // mid(0, 6) leaves "Séptuple" out, so the six texts line up with the six letters S, D, T, C,
    // Q, X.
    return ASELECT(tiposParto().mid(0, 6), letter, QStringLiteral("SDTCQX"));
}

QString SAYIGP(const QString& letter)
{
    static const QStringList texts{QStringLiteral("Alta"), QStringLiteral("Salida"),
                                   QStringLiteral("Baja no amparada"), QStringLiteral("Descalificado"),
                                   QStringLiteral("No incluido")};
    // The letters of kLetrasIgp match the five texts in order: "A" is Alta, "N" No incluido.
    const QString text = ASELECT(texts, letter, QLatin1String(kLetrasIgp));
    // An unknown letter comes back as it was stored rather than empty, so a report still shows it.
    return text.isEmpty() ? letter : text;
}

QString COMENTARIOS(int number) { return byNumber(comentarios(), number); }

QStringList COMENTARIOS(ListaComentarios lista)
{
    if (lista == ListaComentarios::Completa)
        return comentarios();
    QStringList texts = comentarios();
    // Index 6 is "REPOSICION", the seventh comment. Entries after it move down one in the short
    // list: "BAJA SIN 10 KG" is at index 6 there but is still comment 8 by number.
    texts.removeAt(6);
    return texts;
}

QString MOTIVOBAJA(int number) { return byNumber(motivosBaja(), number); }
QStringList MOTIVOBAJA() { return motivosBaja(); }

QString CUBTIPO(int number) { return byNumber(cubTipos(), number); }
QString CUBTIPO(const QString& letter) { return ASELECT(cubTipos(), letter); }
QStringList CUBTIPO() { return cubTipos(); }

QString CUBNOTA(int number) { return byNumber(cubNotas(), number); }
// The digits "1" to "6" line up with the six observations in order.
QString CUBNOTA(const QString& digit) { return ASELECT(cubNotas(), digit, QStringLiteral("123456")); }
QStringList CUBNOTA() { return cubNotas(); }

QString ATXTDESCOTRAS(const QString& letter) { return ASELECT(descOtras(), letter, QStringLiteral("CNDO")); }
QStringList ATXTDESCOTRAS() { return descOtras(); }

QString GETMOTIVOBAJA(const QString& letter)
{
    return ASELECT(motivosBajaRegistro(), letter, QStringLiteral("VMX"));
}
QStringList GETMOTIVOBAJA() { return motivosBajaRegistro(); }

QString GETPATERNIDAD(const QString& letter)
{
    static const QStringList texts{QStringLiteral("Madre"),      QStringLiteral("Padre"),
                                   QStringLiteral("Ambos"),      QStringLiteral("Incorrecta"),
                                   QStringLiteral("Madre no sangrada"), QStringLiteral("No concluyente")};
    // Six letters for six texts: "X" is the last, No concluyente.
    return ASELECT(texts, letter, QStringLiteral("MPAINX"));
}

QString TXTSEXO(const QString& letter)
{
    static const QStringList texts{QStringLiteral("Macho"), QStringLiteral("Hembra")};
    return ASELECT(texts, letter, QStringLiteral("MH"));
}

QString TXTTURNO(const QString& letter)
{
    static const QStringList texts{QStringLiteral("Tarde"), QStringLiteral("Mañana")};
    return ASELECT(texts, letter, QStringLiteral("TM"));
}

QString GETCODCTRLINT(int number)
{
    if (number < 1 || number > 10)
        return QString();
    // The tenth code must also be one character: 10 gives "A", 1 to 9 their own digit.
    return number == 10 ? QStringLiteral("A") : QString::number(number);
}

QString SAYDEFECTO(int value, int form)
{
    // Only form 2 picks the short texts; any other form gives the long ones.
    const bool corto = form == 2;
    switch (value) {
    case 0: return QString();
    // A value and its negative give the same text for 1 and 2; 65 to 73 have their own texts, and
    // any other nonzero value, such as 3 or 100, falls to the general bad-conformation text.
    case 1:
    case -1: return QStringLiteral("Belfa");
    case 2:
    case -2: return QStringLiteral("Negra");
    case 65: return QStringLiteral("Paloma");
    case 66: return QStringLiteral("Careta");
    case 67: return QStringLiteral("Cuernos");
    case 68: return QStringLiteral("Rasa");
    case 69: return corto ? QStringLiteral("Aplomos def.") : QStringLiteral("Aplomos defectuosos");
    case 70: return QStringLiteral("Pinta");
    case 71:
    // 71 and 72 share one text.
    case 72: return corto ? QStringLiteral("Extrem. claros") : QStringLiteral("Extremos claros");
    case 73: return QStringLiteral("Marrón");
    default: return corto ? QStringLiteral("Mala conform.") : QStringLiteral("Mala conformación general");
    }
}

bool TXTBAJAOK(const QString& text)
{
    // A comment field comes padded with blanks: blank is empty.
    if (text.trimmed().isEmpty())
        return true;
    // The text is upper-cased before the test: "Vendido ayer" becomes "VENDIDO AYER" and begins
    // with "VENDIDO", so it passes; "Baja" fails because "BAJA" is not among motivosBaja.
    const QString upper = text.toUpper();
    for (const QString& motivo : motivosBaja())
        if (upper.startsWith(motivo))
            return true;
    return false;
}

bool TRATAMIENTOBAJA(const QString& text)
{
    // left(4) of a shorter text is the whole text: "Muerte" gives "MUER" and passes, "Des" gives
    // "DES" and fails.
    const QString head = text.left(4).toUpper();
    return head == u"MUER" || head == u"BAJA" || head == u"DESA";
}
