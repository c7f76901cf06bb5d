/*
 * Holds a temporary table of live animals, one row per code with the letter of the register it
 * came from. The table is indexed on the code's number part and walked between two bounds, and one
 * line is printed per row. The caller must call Anade for every animal, then Indexa, then Recorre.
 * LINEAVIVAS is the usual per-row callback: it picks the register by the row's letter and reads
 * that register's record for the line.
 */
#include "reports/herdbook/ListaVivas.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

namespace reports {

namespace {
// The number part of a code: from its sixth character.
std::string numero(const QString& codigo) { return GETTEXTO(codigo.trimmed().mid(5)); }
} // namespace

// The two columns are the code, at the code width, and the one-letter register mark.
TListaVivas::TListaVivas(ZtPrnSection& seccion)
    : tabla_(seccion, {{"Identific", 'C', kAnchoCodigo, 0}, {"Fichero", 'C', 1, 0}})
{
}

void TListaVivas::Anade(const QString& codigo, QChar fichero)
{
    xbase::WorkArea& t = tabla_.area();
    t.append();
    t.putString(0, GETTEXTO(codigo));
    t.putString(1, std::string(1, fichero.toLatin1()));
}

// The xBase SubStr is 1-based, so position 6 matches numero's mid(5). For example, a code whose
// number part is "12345" gets the key "12345", whatever its first five characters are.
void TListaVivas::Indexa() { tabla_.Indexa(QStringLiteral("SubStr( identific, 6)")); }

void TListaVivas::Recorre(const QString& desde, const QString& hasta,
                          const std::function<void(const QString&, QChar)>& fila)
{
    xbase::WorkArea& t = tabla_.area();
    // The upper bound is the number of the last code; an empty bound turns into an empty string
    // here, and the check in the loop then never stops the walk.
    const std::string tope = numero(hasta);
    t.seek(numero(desde), true);
    for (; !t.eof(); t.skip()) {
        // Only the first tope.size() characters of the key are compared, so numbers that start
        // with the upper bound stay in. With tope "123", the key "12345" is kept and "124..." ends
        // the walk. The comparison is textual, so numbers of different lengths are ordered by
        // character, not by value.
        if (!tope.empty() && t.currentKey().substr(0, tope.size()) > tope) break;
        const std::string f = t.getString(1);
        // A blank mark field reads as ' ', which LINEAVIVAS treats as the genealogy register; the
        // code is trimmed of the field's padding.
        fila(SETTEXTO(t.getString(0)).trimmed(), QChar::fromLatin1(f.empty() ? ' ' : f[0]));
    }
}

PrnBlock SubCabeceraVivas()
{
    return SubCabecera({QStringLiteral("Código"), QStringLiteral("Fecha N."), QStringLiteral("T."),
                        QStringLiteral("Ptos"), QStringLiteral("Padre"), QStringLiteral("Madre"), QStringLiteral("S"),
                        QStringLiteral("Transponder"), QStringLiteral("Crotal"), QStringLiteral("Genotipo"),
                        QStringLiteral("Maedi")},
                       {PrnLeft, PrnLeft, PrnLeft, PrnRight});
}

bool LINEAVIVAS(ZtPrnEngine& prn, const TLineaVivas& datos, const QString& codigo, QChar fichero)
{
    // 'A' selects the auxiliary register, 'O' the non-registered ewes, and any other letter the
    // genealogies.
    kit::TDbfDataSet* ds = fichero == u'A' ? datos.auxiliar : fichero == u'O' ? datos.otras : datos.genealo;
    prn.ColLinea();
    prn.ColPrintStr(codigo);
    // The code is printed before the lookup, so an unopened table or a missing record leaves a
    // line with the code alone and returns false.
    if (!openArea(ds)) return false;
    TDbfLookup r(*ds);
    const bool auxiliar = fichero == u'A';
    if (!r.find(auxiliar ? "Codigo" : "Identific", auxiliar ? "Codigo" : "Identific", codigo, kAnchoCodigo)) return false;
    // The maedi table is opened only when a line needs it; the 'O' branch reads the record's own
    // Maedi field instead.
    auto enMaedi = [&] {
        if (!openArea(datos.maedi)) return false;
        TDbfLookup m(*datos.maedi);
        return m.find("Identific", "Identific", codigo, kAnchoCodigo);
    };
    const QString vacio;
    if (auxiliar) {
        prn.ColPrintDate(r.date("FechaI"));
        prn.ColPrintStr(vacio);
        prn.Right();
        prn.ColPrintNum(r.number("Puntos"));
        prn.Left();
        // Auxiliary ewes have no parents, so the sire and mother columns print blank and the sex
        // is always "H".
        prn.ColPrintStr(QStringList{vacio, vacio, QStringLiteral("H"), SAYBOLO(r.text("Bolo")),
                                    SEEKSAYCROTAL(datos.sanas, codigo), r.text("Genotipo"),
                                    enMaedi() ? QStringLiteral("Maedi") : vacio});
        return false;
    }
    const QString sexo = r.text("Sexo");
    prn.ColPrintDate(r.date("Nacimiento"));
    prn.ColPrintStr(r.text("Tipo_Nac"));
    if (fichero == u'O') {
        // There is no score here, so the alignment is not switched. The blanks fill the score,
        // sire and mother columns, so the eight strings line up with the eight remaining heads.
        prn.ColPrintStr(QStringList{vacio, vacio, vacio, sexo, SAYBOLO(r.text("Bolo")),
                                    datos.lCrotalOtras ? SEEKSAYCROTAL(datos.sanas, codigo) : r.text("CodSana"),
                                    r.text("Genotipo"), r.text("Maedi") == u"S" ? QStringLiteral("Maedi") : vacio});
        return sexo == u"M";
    }
    prn.Right();
    prn.ColPrintNum(r.number("Puntos"));
    prn.Left();
    const QString madre = r.text("Madre");
    // With lCrotalMadre set, the mother column shows her ear tag looked up in the health register
    // instead of her code.
    prn.ColPrintStr(QStringList{r.text("Padre"), datos.lCrotalMadre ? SEEKSAYCROTAL(datos.sanas, madre) : madre, sexo,
                                SAYBOLO(r.text("Bolo")), SEEKSAYCROTAL(datos.sanas, codigo), r.text("Genotipo"),
                                enMaedi() ? QStringLiteral("Maedi") : vacio});
    return sexo == u"M";
}

} // namespace reports
