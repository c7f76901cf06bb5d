#pragma once
// What the covering lists share: the message of an empty list, the fields of a covering record,
// the animal as a list prints it, the detailed lines, the progress of a walk of their own and
// the lines of ewes six to a line.

#include "common/Codigos.h"
#include "xbase/date.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QObject;
class ZtPrnEngine;
namespace reports { class ReportDialog; }
namespace xbase { class WorkArea; }

namespace mating {

extern const QString kSinCubriciones;

// Field positions of the coverings table, looked up once per run.
struct CoveringFields {
    explicit CoveringFields(xbase::WorkArea& area);
    int padre, madre, fecha, tipo;
};

// An animal code as the lists print it: its health ear tag when the ear tags are shown
// (setting lShowCrotal), else the code. The form's register data sets give the tags.
class AnimalText {
public:
    explicit AnimalText(const QObject* form);
    QString operator()(const QString& codigo) const;
    bool crotal() const { return crotal_; }

private:
    TDbfRegistros registros_;
    bool crotal_;
};

// One covering as the detailed lists print it: date, ram, ewe and the type's text.
struct CoveringLine {
    xbase::Date fecha;
    QString padre, madre, tipo;
};
CoveringLine coveringLine(xbase::WorkArea& area, const CoveringFields& f, const AnimalText& animal);

// The tables a list of coverings reads (catalog keys): the health register only when ear tags
// are shown, which is all it is read for.
std::vector<std::string> coveringListTables();

// The detailed list on the open engine: a page subheading of the four titles, a line per
// covering, a rule and the number of lines followed by the noun. Left margin 10.
void printCoveringLines(ZtPrnEngine& prn, const QString& titulo, const QStringList& cabecera,
                        const QStringList& titulos, const std::vector<CoveringLine>& lineas, const QString& nombre);

// The dialog's progress window over a walk of a report's own (the dialog's oScr), closed
// however the walk ends.
class WalkProgress {
public:
    WalkProgress(reports::ReportDialog& form, const QString& titulo, const QString& texto);
    ~WalkProgress();
    WalkProgress(const WalkProgress&) = delete;
    WalkProgress& operator=(const WalkProgress&) = delete;
    // One record further; false once the user cancelled.
    bool step();

private:
    reports::ReportDialog& form_;
};

// The animals on lines of six columns of the width (millimetres); the columns are set here.
void sixToALine(ZtPrnEngine& prn, const QStringList& animales, double ancho);

} // namespace mating
