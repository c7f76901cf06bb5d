/*
 * Helpers shared by the covering lists. CoveringFields resolves the field positions of the
 * coverings work area once, and coveringLine uses them to turn the current record into a printable
 * line. AnimalText prints each animal as its ear tag or its code, following the app setting.
 * WalkProgress ties the report dialog's progress window to a scope, so the window closes however
 * the walk ends.
 */
#include "mating/ListadosCub.h"

#include "common/Helpers.h"
#include "common/Tablas.h"
#include "printing/ZtPrn.h"
#include "dialogs/ReportDialog.h"
#include "kit/AppData.h"
#include "xbase/workarea.h"

namespace mating {

const QString kSinCubriciones = QStringLiteral("No se encontraron cubriciones en las fechas indicadas");

// Each lookup throws through fieldIndexOrThrow, so a table missing any of the four fields fails
// here, before any record is read.
CoveringFields::CoveringFields(xbase::WorkArea& area)
    : padre(area.fieldIndexOrThrow("Padre")), madre(area.fieldIndexOrThrow("Madre")),
      fecha(area.fieldIndexOrThrow("Fecha")), tipo(area.fieldIndexOrThrow("Tipo"))
{
}

// The setting is read once, so a list keeps one display mode for its whole run.
AnimalText::AnimalText(const QObject* form) : registros_(registrosDe(form)), crotal_(kit::AppData().lShowCrotal()) {}

QString AnimalText::operator()(const QString& codigo) const
{
    return crotal_ ? GETCROTALSANEAMIENTO(codigo, registros_) : codigo;
}

CoveringLine coveringLine(xbase::WorkArea& area, const CoveringFields& f, const AnimalText& animal)
{
    // Reads the area's current record; both codes are trimmed before the animal text is chosen.
    return {area.getDate(f.fecha), animal(SETTEXTO(area.getString(f.padre)).trimmed()),
            animal(SETTEXTO(area.getString(f.madre)).trimmed()), CUBTIPO(SETTEXTO(area.getString(f.tipo)))};
}

std::vector<std::string> coveringListTables()
{
    std::vector<std::string> keys{"CUB", "OTRAS"};
    // SANAS is read only when AnimalText will look tags up in it.
    if (kit::AppData().lShowCrotal()) keys.emplace_back("SANAS");
    return keys;
}

void printCoveringLines(ZtPrnEngine& prn, const QString& titulo, const QStringList& cabecera,
                        const QStringList& titulos, const std::vector<CoveringLine>& lineas, const QString& nombre)
{
    prn.nMargen = 10;
    prn.AbrePrint(titulo, cabecera, reports::SubCabecera(titulos));
    prn.SetCols({18, 26, 28, 22});
    for (const CoveringLine& l : lineas) {
        prn.ColLinea();
        prn.ColPrintDate(l.fecha);
        prn.ColPrintStr({l.padre, l.madre, l.tipo});
    }
    prn.ColRaya();
    // The noun is appended directly: 12 lines and " cubriciones" print "12 cubriciones".
    prn.PrintLinea(QString::number(lineas.size()) + nombre);
    prn.ClosePrint();
}

WalkProgress::WalkProgress(reports::ReportDialog& form, const QString& titulo, const QString& texto) : form_(form)
{
    // The window is kept on the dialog, where other code reading oScr sees it during the walk.
    form_.oScr = PROCESANDO(&form_, titulo, texto);
}

WalkProgress::~WalkProgress()
{
    form_.oScr->Close();
    form_.oScr.reset();
}

bool WalkProgress::step()
{
    form_.oScr->Avanza();
    return !form_.oScr->lCancelar();
}

void sixToALine(ZtPrnEngine& prn, const QStringList& animales, double ancho)
{
    prn.SetCols(std::vector<double>(6, ancho));
    // 14 animals give lines of 6, 6 and 2; an empty list prints nothing.
    for (qsizetype at = 0; at < animales.size(); at += 6) {
        prn.ColLinea();
        prn.ColPrintStr(animales.mid(at, 6));
    }
}

} // namespace mating
