/*
 * Keeps the reader models in a fixed table indexed by their MoviDef digit. It looks a model up
 * from the setting text, lists the named models and blanks the frame characters out of display
 * text.
 */
#include "common/ModelosLector.h"


namespace {

const ModeloLector kModelos[] = {
    {0, "", 16, "DATOS/EQUIVALE.TXT", "", true},
    {1, "Movitag 1", 16, "DATOS/EQUIVALE.TXT", "zoltawin", true},
    {2, "Movitag 2", 16, "DATOS/EQUIVALE.TXT", "zoltawin", false},
    {3, "ORLIX", 26, "DATOS/TMP/EQUIVALE.TXT", "orlix", false},
    {4, "Movitag 3", 16, "DATOS/EQUIVALE.TXT", "", false},
};

} // namespace

const ModeloLector& MODELOLECTOR(const QString& moviDef)
{
    bool ok = false;
    const int n = moviDef.trimmed().toInt(&ok);
    // The table is in digit order, so the digit is the index. " 3 " trims to 3 and gives row 3,
    // while "7", "-1" or "x" fall back to row 0.
    return ok && n >= 0 && n < int(std::size(kModelos)) ? kModelos[n] : kModelos[0];
}

QStringList MODELOSLECTOR()
{
    QStringList names;
    for (const ModeloLector& m : kModelos)
        if (m.nModelo > 0) names << QString::fromLatin1(m.cNombre);
    return names;
}

namespace {
constexpr char kMarcosLector[] = {'[', ']', '|'};
} // namespace

QByteArray TEXTOLECTOR(QByteArray texto)
{
    for (char c : kMarcosLector) texto.replace(c, ' ');
    return texto;
}
