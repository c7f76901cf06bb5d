#pragma once
// The association's multi-flock tables in the server modes: the folder of the setting
// PathZolta (section Insemina) holds every flock's registers, the flock table ganaderi.dbf and
// the table of flocks that left, GanBaja.dat.

#include <QString>
#include <QStringList>

class QWidget;
namespace xbase { class WorkArea; }

namespace shell {

// The server folder's path of a file of the association (found regardless of case).
QString serverFile(const QString& fileName);

// The flock codes of ganaderi.dbf from the first code not below "!", in code order, then those
// of GanBaja.dat not yet listed; "C" keeps the meat flocks (PROLIFIC "S"), "L" the others.
QStringList GETGANADERIAS(const QString& tipo = QString());

// A flock's farmer name (what = 1; a flock that left gives it in parentheses) or its province
// code (other values), from the screen's open flock tables. Codes of one character and codes
// found nowhere are reported and give an empty text.
QString GANSERVER(xbase::WorkArea* ganaderia, xbase::WorkArea* ganBaja, const QString& codigo, int what = 1);

// "C" for an animal of a meat flock (by the code's first two characters), else "L"; the last
// flock asked is remembered, so a run of animals of one flock looks it up once.
QString GETTIPOGAN(const QString& animal, xbase::WorkArea* ganaderia, xbase::WorkArea* ganBaja);

// Hides the flock band of a report dialog (oTxtGanaderia, oLabelGan, oGanaderia) and moves
// every control inside its oBevel1 up by 30 pixels.
void HIDEBANDAGAN(QWidget* screen);

} // namespace shell
