#pragma once
// What became of one covering, as every report that judges inseminations asks it: whether the
// ewe lambed from it, which lambs were born, whether it counts for the success rate, and a
// short text for the outcomes that went wrong or are doubtful. A lambing 137 to 155 days after
// a covering is the fruit of that covering.
//
//     ItemInfIns oItem;
//     oItem.SetDbf(form);                       // once: the form's lambings, coverings,
//                                               // treatments and culled animals
//     oItem.Get(fecha, padre, madre, observa);  // per covering: the record's own fields
//     if (!oItem.EsValido()) ...                // not counted for the rate
//     else if (oItem.lParto) ...                // a success
//
// Outcomes (cTexto / EsValido / lParto / lLote):
//   lambs by the sire in days 137-155           ""                                  yes  yes  yes
//   abortion by the sire in days 137-155        "Aborto posterior a la inseminación" yes (no with a note) no yes
//   ewe gone within 155 days, no lambing then   "Oveja muerta antes del parto"      no   no   no
//   abortion in the window and the ewe gone     "Oveja muerta antes del parto."     no   no   no
//   a lambing on days 155-229 (later covering)  "Parto posterior a inseminación N días"  no with a note, else yes; lLote without note
//   a lambing on days 1-137 (earlier covering)  "Parto anterior a inseminación N días" (or "Aborto ...")  no  no  no
//   nothing yet, or no lambing at all           ""                                  no with a note, else yes
//
// The object reads the form's data sets and writes nothing: lambings by mother (a tag whose key
// begins with Madre), treatments by animal and date (tag Identific), culled animals by code
// (tag Identific). SetDbf puts the last two in that order; the lambings keep a Madre order the
// caller chose (Madre, or a temporary Madre + date).

#include "xbase/date.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QLineEdit;
class QObject;
namespace kit {
class TDbfDataSet;
class TForm;
} // namespace kit
namespace xbase { class WorkArea; }
class TablaPorCodigo;

class ItemInfIns {
public:
    struct Cordero {
        QString cNumero;   // provisional number, or the definitive one without its flock code
        QString cSexo;
        bool lMuerto = false;
    };

    QPointer<kit::TDbfDataSet> oDbfParto;  // nacimien.dat, by mother
    QPointer<kit::TDbfDataSet> oDbfCub;    // cubricio.dat
    QPointer<kit::TDbfDataSet> oDbfTrat;   // tratamie.dat, by animal and date
    QPointer<kit::TDbfDataSet> oDbfBajas;  // bajas.dat, by code

    QString cOveja;
    QString cObserva;          // the covering's note as given to Get
    bool lNotas = false;       // the note makes the covering doubtful
    bool lParto = false;       // lambs by the sire in the window
    xbase::Date dFParto;       // the lambing or abortion found
    std::vector<Cordero> aCorderos;
    bool lLote = false;        // the covering has a known result
    bool lValido = true;
    QString cTexto;
    int nRepMachos = 0, nRepHembras = 0;
    // Filled by the same walk over the ewe's lambings, for the reports that need them:
    // a lambing with lambs by the sire in the window (whatever else the walk decided), and
    // her latest lambing before the covering (empty: none).
    bool lPartoMacho = false;
    xbase::Date dPartoPrevio;

    // Takes the form's data sets (oDbfPartos or oDbfParto, oDbfCub, oDbfTrat, oDbfBajas).
    ItemInfIns& SetDbf(const QObject* form);
    // Judges the covering of ewe `madre` by `padre` on `fecha` with its note `observa`. Every
    // call starts afresh, but a ewe's lambings are read once between two SetDbf: a report
    // judges her coverings of every season.
    ItemInfIns& Get(xbase::Date fecha, const QString& padre, const QString& madre, const QString& observa);

    // The ewes the caller expects to judge before the next SetDbf, when it can tell: many read
    // the tables whole from the first ewe on, rather than once the seeks have added up.
    void Previstas(uint64_t ovejas) { previstas_ = ovejas; }

    // Counts for the success rate: a covering with a note that gave no lambs does not.
    bool EsValido() const { return lNotas && !lParto ? false : lValido; }
    // Her first lambing after the date among those the last Get read (empty: none).
    xbase::Date PrimerPartoTras(xbase::Date fecha) const;
    // Notes 1 to 5 (dirty, lost, sick, pregnant, past) make a covering doubtful; 6 (diluted) does not.
    bool HayNota() const;
    // The ewe was lost during the pregnancy: culled, or a leaving treatment, within 155 days.
    bool Muerta(xbase::Date fecha);

private:
    struct Registro {
        xbase::Date fecha;
        int crias = 0;
        std::string padre, numProv, numDef, sexo;
        bool muerto = false;   // its reasons say the lamb died
    };
    void leePartos(const std::string& madre);
    void reset();
    // Once the ewes judged are many, the lambings, culled animals and treatments are read
    // whole, once: a seek per ewe costs more than a read of the table in large blocks then.
    // A short range of coverings keeps seeking.
    void leeTablasSiCompensa();
    std::shared_ptr<const TablaPorCodigo> partosLeidos_, bajasLeidas_, tratLeidos_;
    bool tablasLeidas_ = false;
    uint64_t previstas_ = 0;
    // The lambings of each ewe read since SetDbf, by date; partos_ is the one judged.
    std::unordered_map<std::string, std::vector<Registro>> leidos_;
    const std::vector<Registro>* partos_ = nullptr;
    // Field numbers of the areas last read.
    xbase::WorkArea* areaPartos_ = nullptr;
    int fFecha_ = -1, fCrias_ = -1, fPadre_ = -1, fMadre_ = -1, fNumProv_ = -1, fNumDef_ = -1, fSexo_ = -1,
        fMotivos_ = -1;
};

// Classes of the days from the ewe's previous lambing to the covering: 0 "De 0 a 60 días",
// 1 "De 61 a 90 días", 2 "De 91 a 120 días", 3 "De 121 a 150 días", 4 "Después de 150 días",
// 5 "Sin parto previo".
constexpr int kClasesDiasParto = 6;
int CLASEDIASPARTO(xbase::Date cubricion, xbase::Date partoPrevio);
QString TXTDIASPARTO(int clase);

// The covering dates of an insemination report's range, both required: false, after "Ha de
// indicar la fecha inicial de cubrición" (or "final") with the focus on that field, when one is
// missing.
bool FECHASCUBRICIONOK(kit::TForm& form, QLineEdit* desde, QLineEdit* hasta);
