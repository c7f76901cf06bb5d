#pragma once
// The association's multi-flock tables in the server modes: the folder of the setting
// PathZolta (section Insemina) holds every flock's registers, the flock table ganaderi.dbf and
// the table of flocks that left, GanBaja.dat.

#include <QString>
#include <QStringList>

class QObject;
class QWidget;
namespace kit { class TDbfDataSet; }
namespace xbase { class WorkArea; }

namespace shell {

// The server folder's path of a file of the association (found regardless of case).
QString serverFile(const QString& fileName);

// A read-only data set on folder + file with the index folder + index file, already open, on
// the screen's first data source (process "GENERAL", no reuse of deleted records). Throws the
// engine's error naming the file when it cannot be opened.
kit::TDbfDataSet* NEWDATASETSERVER(QObject* screen, const QString& folder, const QString& file,
                                   const QString& indexFile = QString());

// Puts the association's multi-flock registers in place of the screen's own: the data sets
// named oDbfGenealo, oDbfAuxiliar and oDbfBajas (their objectName) are closed and opened again,
// read-only, on Genealo.dbf, Fundacio.dbf and Bajas.dbf of the server folder; each key of
// `keys` that begins "MAEDI", "PRODUC", "VGCARNE" or "VGLECHE" (any case) does the same with
// oDbfMaedi, oDbfProduc, oDbfVgCarne or oDbfVgLeche on the table of that name. A data set the
// screen does not have is skipped. Each keeps its after-open handler (display conversions).
void AUXGENBAJSERVER(QObject* screen, const QStringList& keys = QStringList());

// Shows a report dialog's flock filter: oTxtGanaderia emptied, oLabelGan and the flock field
// oGanaderia shown, the data sets oDbfGanaderia and oDbfGanBaja (made when the screen has none)
// opened on the server's Ganaderi.dbf and GanBaja.dat, and the field given its flock lookup,
// which accepts through the screen's oAceptar. Throws the engine's error when a table is missing.
void ACTIVARFILTROGANADERIA(QWidget* screen);

// The flock codes of ganaderi.dbf from the first code not below "!", in code order, then those
// of GanBaja.dat not yet listed; "C" keeps the meat flocks (PROLIFIC "S"), "L" the others.
QStringList GETGANADERIAS(const QString& tipo = QString());

// A flock's farmer name (what = 1; a flock that left gives it in parentheses) or its province
// code (other values), from the screen's open flock tables. Codes of one character and codes
// found nowhere are reported and give an empty text.
QString GANSERVER(xbase::WorkArea* ganaderia, xbase::WorkArea* ganBaja, const QString& codigo, int what = 1);
// The same name read from the server folder's flock tables, without a word when a table or the
// flock is missing (empty then): for a page heading, not for a check.
QString NOMBREGANADERIA(const QString& codigo);

// "C" for an animal of a meat flock (by the code's first two characters), else "L"; the last
// flock asked is remembered, so a run of animals of one flock looks it up once.
QString GETTIPOGAN(const QString& animal, xbase::WorkArea* ganaderia, xbase::WorkArea* ganBaja);

// Hides the flock band of a report dialog (oTxtGanaderia, oLabelGan, oGanaderia) and moves
// every control inside its oBevel1 up by 30 pixels.
void HIDEBANDAGAN(QWidget* screen);

} // namespace shell
