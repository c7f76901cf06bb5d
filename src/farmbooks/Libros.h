#pragma once
// The official farm registers. The six registers share one viewer, one entry dialog and one
// print dialog; what tells them apart (table, texts, fields, lines per sheet, sheet model) is
// one TLibroDef each, so that a fix in the shared screens reaches every register at once.
//
// Keys: the four registers with a book model keep `Version` "1" in front of the species letter;
// the batch register has no `Version` and the deliveries register neither version nor species,
// so every seek is built by cPrefijo.

#include "xbase/date.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kit { class TDbfDataSet; }

namespace farmbooks {

enum class Libro { Alimentos, Medicamentos, PiensosMed, AltasyBajas, Entregas, AltasyBajasLotes };

// A content field of a register, as the viewer shows it and the entry dialog edits it.
struct TCampoLibro {
    enum class Tipo { Texto, Numero, Motivo, Unidad };
    QString cCampo;        // field of the table
    QString cEtiqueta;     // label in the viewer
    QString cEtiquetaEdit; // label in the dialog (empty: the viewer's)
    Tipo nTipo = Tipo::Texto;
    int nAncho = 0;        // characters a text takes (the field's width)
    int nEnteros = 0;      // digits before the decimal point of a number
    int nDecimales = 0;
    bool lMayusculas = false;
    QString cFalta;        // entry check when empty or zero (none when empty)
};

// A column of the pick list of entries of one date.
struct TColumnaLibro {
    QString cTitulo;
    int nAncho = 0;
    QString cCampo; // field, or "Especie", "Motivo", "Unidad" for the shown texts
    bool lDerecha = false;
};

struct TLibroDef {
    Libro nLibro = Libro::Alimentos;
    QString cClaveFichero; // catalog key
    QString cOrden;        // the viewer's tag
    bool lVersion = true;
    bool lEspecie = true;
    bool lMovimiento = false; // reasons and census balance
    int nLineas = 24;         // lines per sheet

    // Viewer and dialog.
    QString cCaption;
    QString cCaptionEdit;
    QString cAyuda;
    std::vector<TCampoLibro> aCampos;
    QString cFechaFalta;        // empty date when leaving the date field
    QString cFechaFaltaAceptar; // and on Aceptar
    QString cMenuOtro, cHintOtro, cHintEditar, cHintAlta, cHintBaja, cHintImprimir;

    // Messages naming the register's item.
    QString cRegistrado;       // edit refused, + sheet
    QString cRegistradoBorrar; // delete refused, + sheet
    QString cBorrar;           // delete confirmation
    QString cPregunta;         // "Otro" prompt
    QString cNinguno;          // no entry on the date
    QString cTituloLista;      // pick list title, + date
    std::vector<TColumnaLibro> aColumnas;

    // Print dialog and sheet model.
    QString cModelo;
    bool lApaisado = false;
    QString cTituloTrabajo;
    QString cCaptionImprimir;
    QString cCensoAnterior; // setting of the census before the book
};

const TLibroDef& LIBRODEF(Libro libro);

// The table file and its index file, from the catalog.
QString libroFichero(const TLibroDef& def);
QString libroIndice(const TLibroDef& def);

// The key prefix of a species' entries in both tags: "1" + species, the species alone, or
// nothing, as the register keeps them.
QString cPrefijo(const TLibroDef& def, const QString& especie);
// Sheet and line as the "Hoja" tag writes them.
QString claveHoja(int hoja, int linea);
QString claveHoja(int hoja);
// Whether the current entry belongs to the species (and to the current book model).
bool esDeEspecie(const kit::TDbfDataSet& ds, const TLibroDef& def, const QString& especie);

// {"Ovino", "Caprino"}, or the name whose initial is the letter ("" when none).
QStringList RAZAESPECIE();
QString RAZAESPECIE(const QString& letra);
// Reason letters "ANESMRV" (and "C" with the batch reason), or the text of one letter.
QStringList CENSOMOVIMIENTO(bool conLotes = false);
QString CENSOMOVIMIENTO(const QString& letra, bool conLotes = false);
QStringList CENSOMOVIMIENTOLOTES();
QString CENSOMOVIMIENTOLOTES(const QString& letra);
// The stored Motivo of a reason letter: class letter + reason letter.
QString motivoCodigo(const QString& letra);

// The date of the certification entry of the species found in the entries-and-exits data set
// from `fecha` on, as text; "" when none. The data set's order and position are kept.
QString ESTADILIGENCIADO(kit::TDbfDataSet& ds, const QString& especie, xbase::Date fecha);

// The species' last entry in sheet order (tag "Hoja"): its sheet, line and date. A species
// without entries gives sheet 0 and no line; one with only pending entries gives sheet 0.
struct TUltimo {
    int nHoja = 0;
    int nLinea = 0;
    xbase::Date dFecha;
    bool lHay = false;
};
TUltimo GetUltimo(kit::TDbfDataSet& ds, const TLibroDef& def, const QString& especie);

// The sheet a print should start on: after a complete or certified last sheet the next one,
// else the last one; 1 when the species has no entry.
int hojaInicial(const TUltimo& ultimo, int lineas);

// The census balance after one entry (reason code m, quantity q).
double UpdateBalance(double balance, const QString& motivo, double cantidad, bool sumaRecria);

} // namespace farmbooks
