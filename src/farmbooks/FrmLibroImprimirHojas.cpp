// The official sheet models: frames, lines, texts and data at the authority's millimetres.
#include "farmbooks/FrmLibroImprimir.h"

#include "common/Helpers.h"
#include "printing/ZtPrn.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/PageCanvas.h"
#include "kit/Settings.h"

namespace farmbooks {

namespace {

// Fonts and texts shared by the sheet models. kLogo2013 heads the Alimentos, Medicamentos,
// PiensosMed and AltasyBajas sheets; kLogo heads the Entregas and lots sheets.
const QString kTimes = QStringLiteral("Times New Roman");
const QString kArial = QStringLiteral("Arial");
const QString kFirma = QStringLiteral("Firma del titular o representante legal");
const QString kLogo2013 = QStringLiteral("LogoConsejeríaAgricultura2013.bmp");
const QString kLogo = QStringLiteral("LogoConsejeríaAgricultura.bmp");

// Drawing on one page of the engine in millimetres, with the font of each element.
class Hoja {
public:
    // Holds a reference to the engine, so a Hoja must not outlive the TZtPrn it was built on;
    // Preimpreso and ImprimeLinea each build one per call on *oPrn.
    explicit Hoja(TZtPrn& prn) : prn_(prn) {}

    // Sets the font on the engine's canvas, where it stays for every later call until the next
    // fuente. It returns the Hoja so calls chain, as in fuente(kTimes, 10).texto(...). Italic is
    // set on top of the font that kit::fontTenths builds from family, size and bold.
    Hoja& fuente(const QString& family, double size, bool bold = false, bool italic = false)
    {
        QFont f = kit::fontTenths(family, size, bold);
        f.setItalic(italic);
        prn_.canvas()->setFont(f);
        return *this;
    }
    void texto(double x, double y, const QString& t) { prn_.TextOut(x, y, t); }
    // The three aligned forms share caja, which aligns t horizontally within ancho millimetres
    // from x, with its top at y.
    void centrado(double x, double y, double ancho, const QString& t) { caja(x, y, ancho, t, Qt::AlignHCenter); }
    void derecha(double x, double y, double ancho, const QString& t) { caja(x, y, ancho, t, Qt::AlignRight); }
    void izquierda(double x, double y, double ancho, const QString& t) { caja(x, y, ancho, t, Qt::AlignLeft); }
    // Draws the outer frame with 1.0 as Recuadro's last argument and the inner frame with 2.0,
    // with no fill passed. Every model puts the inner frame 1.5 mm to the right of the outer one.
    void marcos(double x, double y, double w, double h, double xi, double yi, double wi, double hi)
    {
        prn_.Recuadro(x, y, w, h, std::nullopt, 1.0);
        prn_.Recuadro(xi, yi, wi, hi, std::nullopt, 2.0);
    }
    // Horizontal lines across the inner frame and the column lines down it.
    void rayas(double x, double y0, double paso, int n, double largo, const std::vector<double>& columnas, double top,
               double alto)
    {
        // Line i lies at y0 + paso*i, so y0 itself gets no line. In the portrait sheets 54.5 +
        // 7*25 = 229.5 is also the inner frame's bottom (56 + 173.5), so the last ruled line falls
        // on it, and the header band runs from 56 to the first line at 61.5.
        for (int i = 1; i <= n; ++i) prn_.Linea(x, y0 + paso * i, largo, 0);
        // Column lines run from top down alto millimetres; every model passes the inner frame's
        // top and height here.
        for (double c : columnas) prn_.Linea(c, top, 0, alto);
    }
    // A footnote: its mark at x, its text a little to the right.
    void nota(double x, double y, const char* marca, const QString& t)
    {
        // A null mark draws only the text, which then lines up under the text of the note above;
        // the models use this for a note's continuation lines.
        if (marca) texto(x, y, QString::fromUtf8(marca));
        texto(x + 6, y, t);
    }
    // The movement sheets' line "Balance de animales de la Hoja de altas y bajas de animales
    // anterior ____ (1)" from x on the baseline y; the font is left at Times 10.
    void balanceAnterior(double x, double y)
    {
        fuente(kTimes, 10).texto(x, y, QStringLiteral("Balance de animales de la"));
        fuente(kTimes, 10, false, true).texto(x + 38, y, QStringLiteral("Hoja de altas y bajas de animales"));
        fuente(kTimes, 10).texto(x + 87, y, QStringLiteral("anterior     ______________"));
        // The mark is set 1 mm above the baseline at size 8 so that it reads as a reference mark
        // next to the blank.
        fuente(kTimes, 8).texto(x + 98.5, y - 1, QStringLiteral("(1)"));
        fuente(kTimes, 10);
    }
    // Draws only when the caller passes asignar true; Preimpreso passes lAsignar().
    void logo(bool asignar, double x, double y, double w, double h, const QString& fichero)
    {
        // The logo is a file of the installation; when it is missing nothing is drawn.
        if (asignar) prn_.BitMap(x, y, w, h, kit::localPath(fichero));
    }

private:
    // Height 0 together with Qt::TextDontClip lets the text draw beyond the zero-height rectangle,
    // so only the width matters, and only for horizontal alignment.
    void caja(double x, double y, double ancho, const QString& t, int align)
    {
        prn_.TextRect(x, y, ancho, 0, t, align | Qt::AlignTop | Qt::TextDontClip);
    }
    TZtPrn& prn_;
};

// Draws the empty sheet shared by Alimentos, Medicamentos and PiensosMed: frames, 25 ruled lines,
// per-register headings and footnotes, the signature block, and then the farm code, species and
// sheet number on the header line.
void portrait(Hoja& h, const TLibroDef& def, const QString& cea, const QString& especie, int hoja, bool asignar)
{
    h.marcos(21, 54.5, 167, 177, 22.5, 56, 164, 173.5);
    // Alimentos has four columns and so three column lines; the other portrait registers have
    // three columns and two lines.
    const std::vector<double> columnas = def.nLibro == Libro::Alimentos ? std::vector<double>{60, 116, 146}
                                                                        : std::vector<double>{56, 115};
    h.rayas(22.5, 54.5, 7, 25, 164, columnas, 56, 173.5);
    h.fuente(kArial, 11).texto(102, 17, def.cModelo);
    h.fuente(kTimes, 14, true);
    // The default branches here and below serve PiensosMed, the only other register that
    // Preimpreso sends to this function.
    switch (def.nLibro) {
    case Libro::Alimentos:
        h.texto(90, 26, QStringLiteral("HOJA DE ALIMENTOS SUMINISTRADOS"));
        h.fuente(kTimes, 13, true).texto(92, 31, QStringLiteral("(EXCEPTO PIENSOS MEDICAMENTOSOS)"));
        break;
    case Libro::Medicamentos: h.texto(90, 26, QStringLiteral("HOJA DE MEDICAMENTOS")); break;
    default: h.texto(90, 26, QStringLiteral("HOJA DE PIENSOS MEDICAMENTOSOS")); break;
    }
    h.logo(asignar, 21, 23, 60, 20, kLogo2013);
    h.fuente(kTimes, 8);
    h.texto(21, 48, QStringLiteral("Código de explotación:"));
    h.texto(110, 48, QStringLiteral("Especie:"));
    h.texto(160, 48, QStringLiteral("N.º de hoja:"));
    h.fuente(kTimes, 6);
    switch (def.nLibro) {
    case Libro::Alimentos:
        h.centrado(23, 58, 35, QStringLiteral("FECHA DE COMPRA"));
        h.centrado(58, 58, 56, QStringLiteral("NATURALEZA DEL ALIMENTO"));
        h.centrado(115, 58, 30, QStringLiteral("CANTIDAD"));
        h.centrado(144, 56.5, 44, QStringLiteral("Nº DEL DOCUMENTO COMERCIAL"));
        h.centrado(144, 59, 44, QStringLiteral("(1)"));
        h.fuente(kTimes, 7);
        h.texto(21, 234, QStringLiteral("(1)   En caso de proceder de una explotación del mismo titular, anótese la expresión"));
        h.fuente(kTimes, 7, false, true).texto(103.5, 234, QStringLiteral("elaboración propia."));
        h.fuente(kTimes, 7).texto(26, 237, QStringLiteral("El documento comercial formará parte del Libro de Registro."));
        break;
    case Libro::Medicamentos:
        h.centrado(23, 58, 33, QStringLiteral("FECHA DE COMPRA"));
        h.centrado(56, 56.5, 59, QStringLiteral("CODIGO DE RECETA/DOCUMENTO COMERCIAL (1)"));
        h.centrado(56, 59, 59, QStringLiteral("/OTROS DOCUMENTOS (2)"));
        h.centrado(115, 58, 71, QStringLiteral("MEDICAMENTO"));
        h.fuente(kTimes, 7);
        h.texto(21, 234, QStringLiteral("(1)  Se consignará el número de receta o nº de albarán o factura"));
        h.texto(21, 237, QStringLiteral("(2)  En el caso de que el medicamento no precise receta o referencia"));
        h.texto(25, 240, QStringLiteral("a otros documentos (ej. Tratamientos programas oficiales)"));
        break;
    default:
        h.centrado(23, 58, 33, QStringLiteral("FECHA DE COMPRA"));
        h.centrado(56, 58, 59, QStringLiteral("CODIGO DE RECETA"));
        h.centrado(115, 58, 71, QStringLiteral("PIENSO MEDICAMENTOSO"));
        break;
    }
    h.fuente(kTimes, 9);
    h.texto(134, 234, kFirma);
    h.texto(134, 254, QStringLiteral("Fdo:"));
    h.fuente(kArial, 10);
    // The data values sit at 47.5, half a millimetre above their labels at 48, to the right of
    // each label.
    h.texto(49, 47.5, cea);
    h.texto(122, 47.5, especie);
    h.texto(186, 47.5, QString::number(hoja));
}

// Draws the individual movement sheet in landscape measurements: 17 ruled lines from 69 to 165,
// the last on the inner frame's bottom (58 + 107), under a header band from 58 to 69. balance is
// the census carried into this sheet and goes on the header's blank.
void altasyBajas(Hoja& h, const TLibroDef& def, const QString& cea, const QString& especie, int hoja, bool asignar,
                 double balance)
{
    h.marcos(14, 56, 260, 110, 15.5, 58, 257, 107);
    h.rayas(15.5, 63, 6, 17, 257, {43, 89, 138, 198, 231}, 58, 107);
    h.fuente(kArial, 11).texto(147, 17, def.cModelo);
    h.fuente(kTimes, 14, true).texto(116, 30, QStringLiteral("HOJA DE ALTAS Y BAJAS DE ANIMALES"));
    h.logo(asignar, 14, 17, 60, 20, kLogo2013);
    h.fuente(kTimes, 10);
    h.texto(14, 44, QStringLiteral("Código de explotación:"));
    h.texto(148, 44, QStringLiteral("Especie:"));
    h.texto(225, 44, QStringLiteral("N.º de hoja:  "));
    h.balanceAnterior(14, 49);
    h.centrado(15, 63, 27, QStringLiteral("FECHA"));
    h.centrado(43, 60, 45, QStringLiteral("MOTIVO DEL ALTA / BAJA"));
    h.centrado(43, 64, 45, QStringLiteral("(2)"));
    h.centrado(90, 60, 48, QStringLiteral("PROCEDENCIA / DESTINO"));
    h.centrado(90, 64, 48, QStringLiteral("(3)"));
    h.centrado(138, 60, 60, QStringLiteral("NÚMERO DEL DOCUMENTO"));
    h.centrado(138, 64, 60, QStringLiteral("(4)"));
    h.centrado(231, 60, 40, QStringLiteral("BALANCE FINAL"));
    h.centrado(231, 64, 40, QStringLiteral("(5)"));
    h.fuente(kTimes, 8);
    h.centrado(198, 60, 33, QStringLiteral("Nº de animales"));
    h.centrado(198, 64, 33, QStringLiteral("que causan alta/baja"));
    h.fuente(kTimes, 6);
    // Every note of this model starts at x = 14, the outer frame's left edge.
    auto nota = [&](double y, const char* marca, const QString& t) { h.nota(14, y, marca, t); };
    nota(168, "(1)", QStringLiteral("Se anotará el último balance de animales de la Hoja de altas y bajas de animales anterior."));
    nota(170, "(2)", QStringLiteral("Se anotará el motivo: nacimiento, muerte, entrada o salida."));
    nota(172, "(3)", QStringLiteral("Cuando en el documento asociado no se encuentre reflejado el código de explotación ganadera, núcleoo zoológico espacio natural acotado o en el caso de"));
    nota(174, nullptr, QStringLiteral("acuicultura la zona autorizada, se anotará el dato de la procedencia o destino."));
    nota(176, "(4)", QStringLiteral("Sus copias formarán parte del Libro de Registro, y podrán ser:"));
    // The italic document name continues note (4)'s line and is placed at 73, after the upright
    // text.
    h.fuente(kTimes, 6, false, true).texto(73, 176, QStringLiteral("Documento de comunicación de nacimientos/identificación de animales,"));
    h.fuente(kTimes, 6);
    nota(178, nullptr, QStringLiteral("Documento comercial de subproductos, Documento de comunicación de muerte en explotación; Documento sanitario de movimiento pecuario;"));
    nota(180, nullptr, QStringLiteral("Documento de comunicación de entrada de animales en la explotación; Documento de comunicación de modificación en salida de datos de traslados;"));
    nota(182, nullptr, QStringLiteral("Documento de comunicación de incidencias en el censo de animales de la explotación. Documento generado en el procedimiento de identificación y registro de los équidos."));
    nota(184, "(5)", QStringLiteral("Se cumplimentará la casilla con los datos de la anotación, a los que habrá que sumar o restar las altas o las bajas, respectivamente."));
    h.fuente(kTimes, 10);
    h.texto(190, 194, QStringLiteral("Fdo.:"));
    h.texto(190, 170, kFirma);
    h.texto(166, 44, especie);
    h.texto(52, 44, cea);
    h.texto(250, 44, QString::number(hoja));
    // Written at 122, after the "anterior" that balanceAnterior placed at 14 + 87 = 101.
    h.texto(122, 49, NTRIM(balance));
}

// Draws the milk deliveries sheet, which takes no species and no balance. Its 23 ruled lines run
// from 86.5 to 240.5, the inner frame's bottom (75 + 165.5).
void entregas(Hoja& h, const TLibroDef& def, const QString& cea, int hoja, bool asignar)
{
    h.marcos(22, 73.5, 167, 169, 23.5, 75, 164, 165.5);
    h.rayas(23.5, 79.5, 7, 23, 164, {70, 104, 148}, 75, 165.5);
    h.fuente(kArial, 11, true).texto(102, 30, def.cModelo);
    h.fuente(kTimes, 14, true);
    h.texto(84, 47, QStringLiteral("HOJA DE REGISTRO DE ENTREGAS DE"));
    h.texto(99, 52, QStringLiteral("LECHE DE OVEJA/CABRA"));
    h.logo(asignar, 21, 38, 44, 25, kLogo);
    h.fuente(kTimes, 8);
    h.texto(26, 69, QStringLiteral("Código de explotación:  ____________________________________"));
    h.texto(141, 69, QStringLiteral("N.º de hoja:  ______________"));
    h.fuente(kTimes, 6);
    h.centrado(25, 80, 46, QStringLiteral("FECHA DE ENTREGA"));
    h.centrado(71, 77, 34, QStringLiteral("CANTIDAD ENTREGADA"));
    h.centrado(71, 80, 34, QStringLiteral("(litros/kilogramos)"));
    h.centrado(71, 83, 34, QStringLiteral("(1)"));
    h.centrado(105, 80, 43, QStringLiteral("MATRICULA DEL VEHÍCULO"));
    h.centrado(148, 79, 41, QStringLiteral("Nº DEL DOCUMENTO COMERCIAL"));
    h.centrado(148, 82, 41, QStringLiteral("(2)"));
    // The unit not in use is struck through.
    if (LOADCNFPRG(QStringLiteral("LibroEntregasCantidad")).trimmed() == QLatin1String("K"))
        h.texto(81, 80, QStringLiteral("------"));
    else
        h.texto(86, 80, QStringLiteral("-------------"));
    h.fuente(kTimes, 7);
    h.texto(23, 245, QStringLiteral("(1)   Táchese lo que no proceda"));
    h.texto(23, 248, QStringLiteral("(2)   Sus copias formarán parte del Libro de Registro."));
    h.fuente(kTimes, 9);
    h.texto(124, 254, kFirma);
    h.texto(124, 268, QStringLiteral("Fdo:"));
    h.fuente(kArial, 10);
    h.texto(55, 68, cea);
    h.texto(156, 68, QString::number(hoja));
}

void lotes(Hoja& h, const TLibroDef& def, const QString& cea, const QString& especie, int hoja, bool asignar, double balance)
{
    h.marcos(43, 66, 226, 96, 44.5, 68, 223, 92);
    h.rayas(44.5, 76, 5.6, 14, 223, {89, 144, 204, 225}, 68, 92);
    h.fuente(kArial, 11, true).texto(147, 22, def.cModelo);
    h.fuente(kTimes, 10).texto(148, 35, QStringLiteral("ESPECIE:"));
    h.fuente(kTimes, 14, true).texto(102, 40, QStringLiteral("HOJA DE ALTAS Y BAJAS DE ANIMALES"));
    h.fuente(kTimes, 10, false, true).texto(116, 45, QStringLiteral("(IDENTIFICADOS POR LOTES)"));
    h.logo(asignar, 29, 27, 44, 25, kLogo);
    h.fuente(kTimes, 10);
    h.texto(27, 54, QStringLiteral("Código de explotación:  ____________________________________"));
    h.texto(225, 54, QStringLiteral("N.º de hoja:  ______________"));
    h.balanceAnterior(27, 59);
    h.centrado(45, 71, 44, QStringLiteral("FECHA"));
    h.centrado(45, 74, 44, QStringLiteral("(2)"));
    h.centrado(89, 71, 55, QStringLiteral("MOTIVO DEL ALTA / BAJA"));
    h.centrado(89, 74, 55, QStringLiteral("(3)"));
    h.centrado(144, 70, 60, QStringLiteral("NÚMERO/S DEL/DE LOS"));
    h.centrado(144, 73, 60, QStringLiteral("DOCUMENTO/S"));
    h.centrado(144, 76, 60, QStringLiteral("(4)"));
    h.centrado(225, 71, 42, QStringLiteral("BALANCE FINAL"));
    h.centrado(225, 74, 42, QStringLiteral("(5)"));
    h.fuente(kTimes, 8);
    h.centrado(204, 70, 21, QStringLiteral("Nº de animales"));
    h.centrado(204, 73, 21, QStringLiteral("que causan"));
    h.centrado(204, 76, 21, QStringLiteral("alta/baja"));
    h.fuente(kTimes, 7);
    auto nota = [&](double y, const char* marca, const QString& t) { h.nota(27, y, marca, t); };
    nota(164, "(1)", QStringLiteral("Se anotará el último balance de animales de la"));
    h.fuente(kTimes, 7, false, true).texto(79, 164, QStringLiteral("Hoja de altas y bajas de animales"));
    h.fuente(kTimes, 7).texto(113, 164, QStringLiteral("anterior"));
    nota(167, "(2)", QStringLiteral("En el caso de explotaciones ya existentes antes de la entrada en vigor de la Orden por la que se aprueba este modelo de Libro de Registro"));
    nota(170, nullptr, QStringLiteral("se indicará el número de animales presentes a la fecha de apertura del mismo"));
    nota(173, "(3)", QStringLiteral("Se anotará el motivo: apertura del Libro, nacimiento, muerte, entrada o salida"));
    nota(176, "(4)", QStringLiteral("Sus copias formarán parte del Libro de Registro, y podrán ser:"));
    h.fuente(kTimes, 7, false, true).texto(95, 176, QStringLiteral("Documento de comunicación de nacimientos/identificación de animales;"));
    h.fuente(kTimes, 7);
    nota(179, nullptr, QStringLiteral("Documento comercial de subproductos; Documento de comunicación de muerte en explotación; Documento sanitario de movimiento"));
    nota(182, nullptr, QStringLiteral("pecuario; Documento de comunicación de entrada de animales en la explotación; Documento de comunicación de modificación en salida de datos de traslados;"));
    nota(185, nullptr, QStringLiteral("Documento de comunicación de incidencias en el censo de animales de la explotación"));
    nota(188, "(5)", QStringLiteral("Se cumplimentará la casilla con los datos de la anotación, a los que habrá que sumar o restar las altas o las bajas, respectivamente."));
    nota(191, nullptr, QStringLiteral("No se cumplimentará en el caso de animales de la especie bovina"));
    h.fuente(kTimes, 10);
    h.texto(222, 170, kFirma);
    h.texto(222, 194, QStringLiteral("Fdo.:"));
    h.texto(166, 35, especie);
    h.texto(65, 54, cea);
    h.texto(250, 54, QString::number(hoja));
    h.texto(135, 59, NTRIM(balance));
}

} // namespace

// Draws the blank model of the current register for page nHoja and reads the farm code from
// AppData on each call. The movement sheets print nBalance in their header, so this must run
// before the sheet's first ImprimeLinea, while nBalance still holds the census left by the entries
// printed so far.
void TFrmLibroImprimir::Preimpreso()
{
    Hoja h(*oPrn);
    const QString cea = kit::AppData().cCEA();
    switch (def.nLibro) {
    case Libro::Alimentos:
    case Libro::Medicamentos:
    case Libro::PiensosMed: portrait(h, def, cea, cEspecie, nHoja, lAsignar()); break;
    case Libro::AltasyBajas: altasyBajas(h, def, cea, cEspecie, nHoja, lAsignar(), nBalance); break;
    case Libro::Entregas: entregas(h, def, cea, nHoja, lAsignar()); break;
    case Libro::AltasyBajasLotes: lotes(h, def, cea, cEspecie, nHoja, lAsignar(), nBalance); break;
    }
}

// Draws the current record of oDbf on line n of the sheet that Preimpreso drew. Each formula puts
// the text in the band under ruled line n: for Alimentos, n = 1 gives y = 63, between the lines at
// 61.5 and 68.5.
void TFrmLibroImprimir::ImprimeLinea(int n)
{
    Hoja h(*oPrn);
    // Every entry is drawn in Arial 10, the same font as the sheet's header data.
    h.fuente(kArial, 10);
    const kit::TDbfDataSet& d = *oDbf;
    // Text fields are trimmed, so values padded with trailing spaces still align on their visible
    // text.
    auto campo = [&d](const char* name) { return d.getString(QLatin1String(name)).trimmed(); };
    const QString fecha = DTOC2(d.getDate(QStringLiteral("Fecha")));
    switch (def.nLibro) {
    case Libro::Alimentos: {
        const double y = 7 * n + 56;
        h.centrado(25, y, 35, fecha);
        h.izquierda(61, y, 54, campo("Naturaleza"));
        h.derecha(118, y, 27, NTRIM(d.getNumber(QStringLiteral("Cantidad"))));
        h.izquierda(148, y, 38, campo("Documento"));
        break;
    }
    case Libro::Medicamentos:
    case Libro::PiensosMed: {
        const double y = 7 * n + 56;
        h.centrado(23, y, 33, fecha);
        h.izquierda(57, y, 58, campo("Documento"));
        h.izquierda(116, y, 70, campo("Producto"));
        break;
    }
    case Libro::AltasyBajas:
    case Libro::AltasyBajasLotes: {
        // Runs before drawing, so the final-balance column shows the census after this entry.
        UpdateBalance();
        const bool individual = def.nLibro == Libro::AltasyBajas;
        // On individual sheets n = 1 gives 71, in the band from 69 to 75; on lots sheets it gives
        // 82.6, in the band from 81.6 to 87.2.
        const double y = individual ? 6 * n + 65 : 5.6 * n + 77;
        // The second character of the trimmed Motivo field goes to CENSOMOVIMIENTO; a field
        // shorter than two characters passes an empty string.
        const QString motivo = CENSOMOVIMIENTO(campo("Motivo").mid(1, 1), true);
        const QString cantidad = NTRIM(d.getNumber(QStringLiteral("Cantidad")));
        if (individual) {
            h.centrado(16, y, 27, fecha);
            h.izquierda(45, y, 44, motivo);
            h.izquierda(140, y, 59, campo("Documento"));
            h.derecha(198, y, 32, cantidad);
            h.derecha(231, y, 40, NTRIM(nBalance));
        } else {
            h.centrado(45, y, 44, fecha);
            h.izquierda(91, y, 55, motivo);
            h.izquierda(146, y, 60, campo("Documento"));
            h.derecha(204, y, 15, cantidad);
            h.derecha(229, y, 30, NTRIM(nBalance));
        }
        break;
    }
    case Libro::Entregas: {
        // n = 1 gives 89, between the ruled lines at 86.5 and 93.5.
        const double y = 7 * n + 82;
        h.centrado(25, y, 46, fecha);
        h.derecha(71, y, 30, NTRIM(d.getNumber(QStringLiteral("Cantidad")), 1));
        h.izquierda(107, y, 40, campo("Matricula"));
        h.izquierda(150, y, 37, campo("Documento"));
        break;
    }
    }
}

} // namespace farmbooks
