/*
 * Builds the six register definitions once and hands them out by register, together with the key,
 * reason and balance helpers that the shared register screens use with them. Each builder starts
 * from nuevo and adds fields with campo. Registers that share wording also get it from a menus
 * helper. LIBRODEF keeps the results in a static vector indexed by the Libro value. The data-set
 * helpers build their seeks from cPrefijo, and ESTADILIGENCIADO and GetUltimo hold a SavedPosition
 * for the whole call. Reason letters map to texts and to two-letter stored codes by position, so
 * the letter strings and the text lists must stay in the same order.
 */
#include "farmbooks/Libros.h"

#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "shell/FileDat.h"

#include <cmath>

namespace farmbooks {

namespace {

using Campo = TCampoLibro;
using T = TCampoLibro::Tipo;

// Converts the UTF-8 literals so that texts with "Nº", "¿" and accented letters keep their
// characters in QString.
QString s(const char* text) { return QString::fromUtf8(text); }

// Serves as both title and field of the first pick-list column, one of the shown texts rather than
// a plain table field.
const QString kEspecie = QStringLiteral("Especie");

// Starts from TLibroDef's defaults (version and species prefix on, 24 lines per sheet, portrait)
// and sets only the register, the catalog key and the viewer's tag.
TLibroDef nuevo(Libro libro, const QString& clave, const QString& orden)
{
    TLibroDef d;
    d.nLibro = libro;
    d.cClaveFichero = clave;
    d.cOrden = orden;
    return d;
}

// The trailing defaults give a field with no check message, no forced upper case and the viewer's
// label in the dialog. For example, campo("Cantidad", "Cantidad:", Numero, 0, 6) is a whole number
// of up to six digits with no check.
Campo campo(const QString& nombre, const QString& etiqueta, T tipo, int ancho, int enteros = 0, int decimales = 0,
            const QString& falta = {}, bool mayusculas = false, const QString& etiquetaEdit = {})
{
    Campo c;
    c.cCampo = nombre;
    c.cEtiqueta = etiqueta;
    c.cEtiquetaEdit = etiquetaEdit;
    c.nTipo = tipo;
    c.nAncho = ancho;
    c.nEnteros = enteros;
    c.nDecimales = decimales;
    c.lMayusculas = mayusculas;
    c.cFalta = falta;
    return c;
}

// Shared by both census registers; the fourth member, true, right-aligns Cantidad.
std::vector<TColumnaLibro> columnasMovimiento()
{
    return {{kEspecie, 80, kEspecie}, {s("Motivo"), 140, s("Motivo")}, {s("Documento"), 150, s("Documento")},
            {s("Cantidad"), 80, s("Cantidad"), true}};
}

// Motivo is two characters wide because it stores the two-letter codes that motivoCodigo gives,
// e.g. "BS" for Salida; only the quantity's digit count is left to the caller.
std::vector<Campo> camposMovimiento(int enteros)
{
    return {campo(s("Motivo"), s("Motivo:"), T::Motivo, 2, 0, 0, s("Ha de indicar el motivo del movimiento")),
            campo(s("Documento"), s("Nº documento:"), T::Texto, 19, 0, 0,
                  s("Ha de indicar el número del documento asignado al movimiento")),
            campo(s("Cantidad"), s("Cantidad:"), T::Numero, 0, enteros, 0, s("Ha de indicar el número de animales que se mueven"))};
}

// The food fields carry no check message, so the date message is this register's only entry check.
TLibroDef alimentos()
{
    TLibroDef d = nuevo(Libro::Alimentos, s("LIBROALIMENTACION"), s("Tipo"));
    d.cCaption = d.cCaptionEdit = s("Alimentos suministrados");
    d.cAyuda = s("Libro de Alimentos suministrados");
    d.aCampos = {campo(s("Naturaleza"), s("Naturaleza:"), T::Texto, 20), campo(s("Cantidad"), s("Cantidad:"), T::Numero, 0, 6),
                 campo(s("Documento"), s("Nº documento:"), T::Texto, 15)};
    d.cFechaFalta = d.cFechaFaltaAceptar = s("Ha de indicar la fecha de suministro del alimento");
    d.cMenuOtro = s("&Otro");
    d.cHintOtro = s("Selecciona un nuevo alimento a editar");
    d.cHintEditar = s("Modificar  los datos del alimento mostrado");
    d.cHintAlta = s("Da de alta un nuevo alimento sumistrado");
    d.cHintBaja = s("Da de baja el  alimento mostrado");
    d.cHintImprimir = s("Imprime la Hoja de alimentos suministrados");
    d.cRegistrado = d.cRegistradoBorrar = s("Alimento ya registrado en la hoja número: ");
    d.cBorrar = s("¿Está seguro que quiere borrar este alimento?");
    d.cPregunta = s("Alimentos del día:");
    d.cNinguno = s("No hay alimentos el día indicado");
    d.cTituloLista = s("Seleccionar alimento de fecha ");
    d.aColumnas = {{kEspecie, 80, kEspecie}, {s("Naturaleza"), 170, s("Naturaleza")},
                   {s("Cantidad"), 80, s("Cantidad"), true}, {s("Documento"), 120, s("Documento")}};
    d.cModelo = s("MODELO VI");
    d.cTituloTrabajo = s("Hoja de alimentos suministrados");
    d.cCaptionImprimir = s("Imprimir Hoja de alimentos suministrados");
    return d;
}

// Medicines and medicated feeds name their item "medicamento" in the menus alike.
void menusMedicamento(TLibroDef& d, const QString& hoja)
{
    d.cMenuOtro = s("&Otro");
    d.cHintOtro = s("Selecciona un nuevo medicamento a editar");
    d.cHintEditar = s("Modificar  los datos del medicamento mostrado");
    d.cHintAlta = s("Da de alta un nuevo medicamento sumistrado");
    d.cHintBaja = s("Da de baja el  medicamento mostrado");
    d.cHintImprimir = s("Imprime la Hoja de ") + hoja;
}

TLibroDef medicamentos()
{
    TLibroDef d = nuevo(Libro::Medicamentos, s("LIBROMEDICAMENTOS"), s("Tipo"));
    d.cCaption = d.cCaptionEdit = s("Libro de Medicamentos");
    d.cAyuda = s("Libro de Medicamentos");
    d.aCampos = {campo(s("Producto"), s("Medicamento:"), T::Texto, 20),
                 campo(s("Documento"), s("Nº documento:"), T::Texto, 20, 0, 0, {}, false, s("Documento:"))};
    // The message on leaving the date differs from the one on Aceptar, which names both medicine
    // and feed.
    d.cFechaFalta = s("Ha de indicar la fecha de suministro del medicamento");
    d.cFechaFaltaAceptar = s("Ha de indicar la fecha de suministro del medicamiento/pienso");
    menusMedicamento(d, s("medicamentos"));
    d.cRegistrado = d.cRegistradoBorrar = s("Medicamento ya registrado en la hoja número: ");
    d.cBorrar = s("¿Está seguro que quiere borrar este medicamento?");
    d.cPregunta = s("Medicamentos del día:");
    d.cNinguno = s("No hay medicamentos del día indicado");
    d.cTituloLista = s("Seleccionar medicamentos de fecha ");
    // The Medicamento column reads field Producto; a column's title and field need not match.
    d.aColumnas = {{kEspecie, 80, kEspecie}, {s("Documento"), 180, s("Documento")}, {s("Medicamento"), 180, s("Producto")}};
    d.cModelo = s("MODELO VII");
    d.cTituloTrabajo = s("Hoja de medicamentos y piensos medicamentosos");
    d.cCaptionImprimir = s("Imprimir medicamentos y piensos medicamentosos");
    return d;
}

TLibroDef piensos()
{
    TLibroDef d = nuevo(Libro::PiensosMed, s("LIBROPIENSOS"), s("Tipo"));
    d.cCaption = d.cCaptionEdit = s("Libro de Piensos Medicamentosos");
    d.cAyuda = s("Libro de Piensos Medicamentosos");
    d.aCampos = {campo(s("Producto"), s("Pienso Med.:"), T::Texto, 20),
                 campo(s("Documento"), s("Nº documento:"), T::Texto, 15, 0, 0, {}, false, s("Documento:"))};
    d.cFechaFalta = d.cFechaFaltaAceptar = s("Ha de indicar la fecha de suministro del pienso");
    menusMedicamento(d, s("piensos medicamentosos"));
    d.cRegistrado = d.cRegistradoBorrar = s("Pienso ya registrado en la hoja número: ");
    d.cBorrar = s("¿Está seguro que quiere borrar este pienso?");
    d.cPregunta = s("Piensos del día:");
    d.cNinguno = s("No hay piensos del día indicado");
    d.cTituloLista = s("Seleccionar piensos de fecha ");
    d.aColumnas = {{kEspecie, 80, kEspecie}, {s("Documento"), 130, s("Documento")}, {s("Pienso"), 180, s("Producto")}};
    d.cModelo = s("MODELO VIII");
    d.cTituloTrabajo = s("Hoja de piensos medicamentosos");
    d.cCaptionImprimir = s("Imprimir piensos medicamentosos");
    return d;
}

// Shared by the two census registers. Besides menus and messages it sets the columns, lMovimiento
// and landscape printing, so any of these fields assigned before the call would be overwritten;
// per-register values such as cModelo go after it.
void menusMovimiento(TLibroDef& d)
{
    d.cMenuOtro = s("&Otro");
    d.cHintOtro = s("Selecciona un nuevo movimiento a editar");
    d.cHintEditar = s("Modificar  los datos del movimiento mostrado");
    d.cHintAlta = s("Da de alta un nuevo movimiento de alta o baja");
    d.cHintBaja = s("Da de baja el  movimiento mostrado");
    d.cHintImprimir = s("Imprime la Hoja de altas y bajas de animales");
    d.cRegistrado = d.cRegistradoBorrar = s("Movimiento ya registrado en la hoja número: ");
    d.cBorrar = s("¿Está seguro que quiere borrar este movimiento?");
    d.cPregunta = s("Movimientos del día:");
    d.cNinguno = s("No hay movimientos el día indicado");
    d.cTituloLista = s("Seleccionar movimiento de fecha ");
    d.aColumnas = columnasMovimiento();
    d.cFechaFalta = d.cFechaFaltaAceptar = s("Ha de indicar la fecha del movimiento");
    d.lMovimiento = true;
    d.cTituloTrabajo = s("Hoja de altas y bajas de animales");
    d.lApaisado = true;
}

namespace FILE_LOCAL {
TLibroDef altasyBajas()
{
    TLibroDef d = nuevo(Libro::AltasyBajas, s("LIBROCENSO"), s("Tipo"));
    d.nLineas = 16;
    d.cCaption = d.cCaptionEdit = s("Altas y bajas de animales");
    d.cAyuda = s("Libro de Altas y bajas de animales");
    d.aCampos = camposMovimiento(3);
    menusMovimiento(d);
    d.cModelo = s("MODELO IV-A");
    d.cCaptionImprimir = s("Imprimir Altas y Bajas de animales");
    // Each census register reads its census-before-the-book from its own setting name.
    d.cCensoAnterior = s("LibroAltasBajasNumAnt");
    return d;
}

TLibroDef entregas()
{
    // With neither version nor species, cPrefijo gives an empty prefix for every species, and
    // esDeEspecie accepts any entry. The viewer orders by "Fecha" instead of "Tipo".
    TLibroDef d = nuevo(Libro::Entregas, s("LIBROENTREGAS"), s("Fecha"));
    d.lVersion = d.lEspecie = false;
    d.nLineas = 22;
    d.cCaption = d.cCaptionEdit = s("Entregas de leche de Oveja/Cabra");
    d.cAyuda = s("Libro de Entregas de leche");
    // Cantidad takes five digits and one decimal (up to 99999.9); Matricula is forced to upper
    // case.
    d.aCampos = {campo(s("Cantidad"), s("Cantidad:"), T::Numero, 0, 5, 1, s("Ha de indicar la cantidad de leche entregada")),
                 campo(s("Naturaleza"), s("Unidad:"), T::Unidad, 1, 0, 0, s("Ha de indicar la unidad de medida de la leche")),
                 campo(s("Matricula"), s("Matrícula:"), T::Texto, 8, 0, 0, s("Ha de indicar la matrícula del vehículo"), true),
                 campo(s("Documento"), s("Nº documento:"), T::Texto, 15, 0, 0, s("Ha de indicar el número de documento"))};
    d.cFechaFalta = d.cFechaFaltaAceptar = s("Ha de indicar la fecha de entrega de la leche");
    d.cMenuOtro = s("&Otra");
    d.cHintOtro = s("Selecciona una nueva entrega de leche a editar");
    d.cHintEditar = s("Modificar  los datos de la entrega de leche mostrada");
    d.cHintAlta = s("Da de alta una nueva entrega de leche");
    d.cHintBaja = s("Da de baja la  entrega de leche mostrada");
    d.cHintImprimir = s("Imprime la Hoja de entregas de leche");
    d.cRegistrado = s("Entrega ya registrada en la hoja número: ");
    d.cRegistradoBorrar = s("Entrega de leche ya registrada en la hoja número: ");
    d.cBorrar = s("¿Está seguro que quiere borrar esta entrega de leche?");
    d.cPregunta = s("Entregas de leche del día:");
    d.cNinguno = s("No hay entregas de leche el día indicado");
    d.cTituloLista = s("Seleccionar entrega de leche de fecha ");
    // There is no Especie column, since this register holds no species.
    d.aColumnas = {{s("Cantidad"), 70, s("Cantidad"), true}, {s("Unidad"), 70, s("Unidad")},
                   {s("Matrícula"), 100, s("Matricula")}, {s("Documento"), 120, s("Documento")}};
    d.cModelo = s("ANEXO XI");
    d.cTituloTrabajo = s("Hoja de entregas de leche de oveja/cabra");
    d.cCaptionImprimir = s("Imprimir Hoja de registro de entregas de leche de oveja/cabra");
    return d;
}
} // namespace FILE_LOCAL

TLibroDef altasyBajasLotes()
{
    TLibroDef d = nuevo(Libro::AltasyBajasLotes, s("LIBROCENSOLOTES"), s("Tipo"));
    // Only Version is dropped, so the key prefix is the species letter alone, e.g. "O" rather than
    // "1O".
    d.lVersion = false;
    d.nLineas = 14;
    d.cCaption = s("Altas y bajas de animales por lotes");
    d.cCaptionEdit = s("Altas y bajas de animales por lostes");
    d.cAyuda = s("Libro de Altas y bajas de animales por lotes");
    // "@E 999,999" on screen, but the table keeps three digits.
    d.aCampos = camposMovimiento(3);
    menusMovimiento(d);
    d.cModelo = s("ANEXO V-B");
    d.cCaptionImprimir = s("Imprimir Altas y Bajas de animales por lostes");
    d.cCensoAnterior = s("LibroAltasBajasLotesNumAnt");
    return d;
}

// Each letter's position picks its text in textosMotivo, and with "C" appended its code in
// motivoCodigo, so a new letter needs its text inserted at the same place.
const QString kMotivos = QStringLiteral("ANESMRV");

QStringList textosMotivo()
{
    return {s("Apertura del libro"), s("Nacimiento"), s("Entrada"), s("Salida"), s("Muerte"), s("Recría"),
            s("Venta corderos")};
}

} // namespace

// Built on the first call. The builders must be listed in the order of the Libro enum, since the
// enum value is the index; at() throws std::out_of_range past the six.
const TLibroDef& LIBRODEF(Libro libro)
{
    static const std::vector<TLibroDef> defs{alimentos(), medicamentos(), piensos(), FILE_LOCAL::altasyBajas(), FILE_LOCAL::entregas(),
                                             altasyBajasLotes()};
    return defs.at(size_t(libro));
}

QString libroFichero(const TLibroDef& def)
{
    return QString::fromStdString(FILEDAT(def.cClaveFichero.toStdString()).cFileDat);
}

QString libroIndice(const TLibroDef& def)
{
    return QString::fromStdString(FILEDAT(def.cClaveFichero.toStdString()).cFileInd);
}

// For species "O" this gives "1O" for the four book-model registers, "O" for the batch register
// and "" for deliveries.
QString cPrefijo(const TLibroDef& def, const QString& especie)
{
    return (def.lVersion ? QStringLiteral("1") : QString()) + (def.lEspecie ? especie : QString());
}

QString claveHoja(int hoja, int linea) { return claveHoja(hoja) + QStringLiteral("%1").arg(linea, 2); }

QString claveHoja(int hoja) { return QStringLiteral("%1").arg(hoja, 4); }

// Off the data nothing matches. With lVersion only Version "1" matches, and without lEspecie any
// remaining entry matches; values are trimmed before comparing.
bool esDeEspecie(const kit::TDbfDataSet& ds, const TLibroDef& def, const QString& especie)
{
    if (ds.eof() || ds.bof()) return false;
    if (def.lVersion && ds.getString(QStringLiteral("Version")).trimmed() != QLatin1String("1")) return false;
    return !def.lEspecie || ds.getString(QStringLiteral("Tipo")).trimmed() == especie;
}

QStringList RAZAESPECIE() { return {s("Ovino"), s("Caprino")}; }

QString RAZAESPECIE(const QString& letra) { return ASELECT(RAZAESPECIE(), letra); }

QStringList CENSOMOVIMIENTO(bool conLotes)
{
    QStringList list = textosMotivo();
    if (conLotes) list << s("Control por lotes, salida");
    return list;
}

QString CENSOMOVIMIENTO(const QString& letra, bool conLotes)
{
    // The first character is upper-cased and looked up: "m" gives index 4, "Muerte". "C" is only
    // found with conLotes, when the list has the batch text as its eighth item.
    const QString letras = kMotivos + (conLotes ? QStringLiteral("C") : QString());
    const qsizetype at = letra.isEmpty() ? -1 : letras.indexOf(letra.left(1).toUpper());
    return at < 0 ? QString() : CENSOMOVIMIENTO(conLotes).at(at);
}

QStringList CENSOMOVIMIENTOLOTES()
{
    return {s("Apertura del libro"), s("Entrada"), s("Salida"), s("Muerte"), s("Venta corderos")};
}

QString CENSOMOVIMIENTOLOTES(const QString& letra)
{
    // Same position mapping over the batch register's five reasons: "v" gives index 4, "Venta
    // corderos".
    static const QString letras = QStringLiteral("AESMV");
    const qsizetype at = letra.isEmpty() ? -1 : letras.indexOf(letra.left(1).toUpper());
    return at < 0 ? QString() : CENSOMOVIMIENTOLOTES().at(at);
}

QString motivoCodigo(const QString& letra)
{
    // Aligned with "ANESMRVC", with "C" accepted whatever the register: "r" gives "VR". In
    // UpdateBalance, A codes add, B codes subtract and V codes are handled apart.
    static const QStringList codigos{s("AA"), s("AN"), s("AE"), s("BS"), s("BM"), s("VR"), s("VV"), s("BC")};
    const qsizetype at = letra.isEmpty() ? -1 : (kMotivos + QStringLiteral("C")).indexOf(letra.left(1).toUpper());
    return at < 0 ? QString() : codigos.at(at);
}

QString ESTADILIGENCIADO(kit::TDbfDataSet& ds, const QString& especie, xbase::Date fecha)
{
    kit::TDbfDataSet::SavedPosition keep(ds);
    ds.setOrder(QStringLiteral("Tipo"));
    // Whether the key carries a version is read from the table itself, not from a TLibroDef.
    const bool version = ds.hasField(QStringLiteral("Version"));
    const QString prefijo = (version ? QStringLiteral("1") : QString()) + especie;
    // The loop treats the landing point as the first key at or after prefix plus the date's dtos
    // text, and walks on from there.
    ds.seek(prefijo + QString::fromStdString(fecha.dtos()), true);
    // Another species' certification is not this one's.
    for (; !ds.eof(); ds.skip()) {
        if (ds.getString(QStringLiteral("Tipo")).trimmed() != especie) break;
        if (version && ds.getString(QStringLiteral("Version")).trimmed() != QLatin1String("1")) break;
        if (ds.getString(QStringLiteral("Motivo")).trimmed().isEmpty() && int(ds.getNumber(QStringLiteral("Linea"))) == 99)
            return DTOC2(ds.getDate(QStringLiteral("Fecha")));
    }
    return QString();
}

TUltimo GetUltimo(kit::TDbfDataSet& ds, const TLibroDef& def, const QString& especie)
{
    kit::TDbfDataSet::SavedPosition keep(ds);
    ds.setOrder(QStringLiteral("Hoja"));
    // Past the species' keys and one step back: pending entries sort first, so this is the
    // highest numbered sheet.
    const QString siguiente = def.lEspecie ? cPrefijo(def, SIGUESERIE(especie)) : QString();
    // With no species in the key, the register's entries run to the end of the table, so the last
    // record is the candidate.
    if (siguiente.isEmpty()) {
        ds.goBottom();
    } else {
        ds.seek(siguiente, true);
        // A seek past the end means no later species follows and the last record is the candidate;
        // otherwise the record just before the landing point is.
        if (ds.eof()) ds.goBottom();
        else ds.skip(-1);
    }
    TUltimo u;
    // The candidate may belong to another species or book model, or the table may be empty. Then
    // lHay stays false and the sheet stays 0.
    if (!esDeEspecie(ds, def, especie)) return u;
    u.lHay = true;
    u.nHoja = int(ds.getNumber(QStringLiteral("Hoja")));
    u.nLinea = int(ds.getNumber(QStringLiteral("Linea")));
    u.dFecha = ds.getDate(QStringLiteral("Fecha"));
    return u;
}

int hojaInicial(const TUltimo& ultimo, int lineas)
{
    if (!ultimo.lHay) return 1;
    return ultimo.nLinea == lineas || ultimo.nLinea == 99 ? ultimo.nHoja + 1 : ultimo.nHoja;
}

// Codes are compared after trimming. With sumaRecria, AN and VV leave the balance, VR adds, other
// A codes add and the rest subtract. Without it, every V code leaves the balance. For a balance of
// 100, VR 3 gives 103 with sumaRecria and 100 without; BS 5 gives 95 either way.
double UpdateBalance(double balance, const QString& motivo, double cantidad, bool sumaRecria)
{
    const QString m = motivo.trimmed();
    if (sumaRecria) {
        if (m == QLatin1String("AN") || m == QLatin1String("VV")) return balance;
        if (m == QLatin1String("VR")) return balance + cantidad;
        return m.startsWith(QLatin1Char('A')) ? balance + cantidad : balance - cantidad;
    }
    if (m.startsWith(QLatin1Char('V'))) return balance;
    return m.startsWith(QLatin1Char('A')) ? balance + cantidad : balance - cantidad;
}

} // namespace farmbooks
