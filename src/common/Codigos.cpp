/*
 * Expands typed animal codes, looks up identifications and ear tags across the farm's dBase
 * registers, runs entry checks that show error boxes, and builds small pieces of UI for
 * lamb-leaving comments and number searches. Most lookups go through TDbfLookup on a
 * kit::TDbfDataSet and pad codes to kAnchoCodigo so they compare with the stored fields.
 * registrosDe gathers the register data sets a form owns into the TDbfRegistros that many
 * functions take. The checks return true when something is wrong and they have already shown the
 * message, so callers only need to refuse the input. BolosPorAnimal keeps a per-code list of boli
 * read from one register and rereads it when that file's size or modification time changes.
 */
#include "common/Codigos.h"

#include "common/DbfLookup.h"
#include "common/EditUtil.h"
#include "common/Helpers.h"
#include "common/Lecturas.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "kit/AppData.h"
#include "kit/Cp1252.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "kit/Settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

QString cSigla() { return kit::AppData().cSigla(); }

// The numeric value xBase's VAL gives: leading blanks skipped, then an optional sign and the
// digits (with one decimal point) up to the first other character; 0 when there are none.
double xbaseVal(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    QString number;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) number += text[i++];
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i].isDigit()) number += text[i];
        else if (text[i] == u'.' && !point) { point = true; number += text[i]; }
        else break;
    }
    // Examples: ' 12.5x' gives 12.5, '1.2.3' gives 1.2, and 'abc' or a lone '-' leave no parsable
    // number and give 0.
    return number.toDouble();
}

QString rtrim(QString text)
{
    while (!text.isEmpty() && text.back() == u' ') text.chop(1);
    return text;
}

// A leading number, or text starting with two dots, gets the own abbreviation and origen in front
// of the text padded to 6. Text whose value starts after its first two characters, such as AB123,
// gets the abbreviation in front of the text padded to 8. Anything else is only padded to
// kAnchoCodigo. The result is upper-cased, with trailing blanks dropped. A typed 0 has value 0 on
// both tests, so it takes no prefix.
QString expand(const QString& typed, const QString& origen)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QString();
    QString code;
    if (xbaseVal(text) != 0 || text.startsWith(QStringLiteral("..")))
        code = cSigla() + origen + padTo(text, 6);
    else if (xbaseVal(text.mid(2)) != 0)
        code = cSigla() + padTo(text, 8);
    else
        code = padTo(text, kAnchoCodigo);
    return rtrim(code.toUpper());
}

} // namespace

// Finds the register data sets among the form's children by object name; a pointer is null when no
// child has that name, and a null form returns r untouched.
TDbfRegistros registrosDe(const QObject* form)
{
    TDbfRegistros r;
    if (!form)
        return r;
    auto find = [form](const char* name) { return form->findChild<kit::TDbfDataSet*>(QLatin1String(name)); };
    r.oDbfGenealo = find("oDbfGenealo");
    r.oDbfAuxiliar = find("oDbfAuxiliar");
    r.oDbfBajas = find("oDbfBajas");
    r.oDbfOtras = find("oDbfOtras");
    r.oDbfSanas = find("oDbfSanas");
    r.oDbfEquivale = find("oDbfEquivale");
    r.oDbfTblBolos = find("oDbfTblBolos");
    r.oDbfBolos = find("oDbfBolos");
    return r;
}

// ---------------------------------------------------------------------------------------
// Codes typed by the user

QString EXPSIGLA(const QString& typed) { return expand(typed, cSigla()); }

QString EXPSIGLAPARTOS(const QString& typed)
{
    // Most ewes of a flock bought in come from one origin flock: a bare number is theirs.
    const QString origen = LOADCNFPRG(QStringLiteral("GanOrigen")).trimmed();
    // A blank GanOrigen setting falls back to the own abbreviation, as EXPSIGLA does, where the
    // abbreviation then stands twice before a bare number.
    return expand(typed, origen.isEmpty() ? cSigla() : origen);
}

// ---------------------------------------------------------------------------------------
// Identifications and ear tags

QString SAYBOLO(const QString& bolo)
{
    if (bolo.trimmed().isEmpty())
        return QString();
    // A blank bolus gives an empty string; otherwise a blank goes after the first six characters.
    return bolo.left(6) + u' ' + bolo.mid(6);
}

QString SAYCROTAL(const QString& crotal)
{
    // Trailing blanks are ignored. A tag of 14 characters is shown as it is; one of 11 shows three
    // characters, then groups of 2, 4 and 2; any other length shows those groups over its first
    // eight characters. Example: ABC12345678 shows as ABC 12 3456 78.
    const QString t = rtrim(crotal);
    if (t.isEmpty())
        return QString();
    if (t.size() == 14)
        return t;
    auto grupos = [](const QString& s) { return s.left(2) + u' ' + s.mid(2, 4) + u' ' + s.mid(6, 2); };
    if (t.size() == 11)
        return t.left(3) + u' ' + grupos(t.mid(3));
    return grupos(t.left(8));
}

QString boloCrotalElectronico(const QString& bolo)
{
    const QString t = bolo.trimmed();
    // Only boli with this prefix have an electronic tag form, which is ES followed by their last
    // 12 characters; other boli give an empty string.
    return t.startsWith(QStringLiteral("072408")) ? QStringLiteral("ES") + t.right(12) : QString();
}

QString SEEKSAYCROTAL(kit::TDbfDataSet* sanas, const QString& codigo)
{
    // The result is empty for a blank code, a register that cannot be opened or an animal that is
    // not found; the tag comes back with all its blanks removed.
    if (codigo.trimmed().isEmpty() || !openArea(sanas))
        return QString();
    TDbfLookup look(*sanas);
    if (!look.find("Identific", "Identific", codigo, kAnchoCodigo))
        return QString();
    return look.text("CodSana").remove(u' ');
}

namespace {

QString boloConMarca(const QString& bolo, int registros)
{
    // Two blanks go after the first six characters, and a trailing + marks an animal with more
    // than one record (a blank otherwise), so the width stays the same either way.
    return bolo.left(6) + QStringLiteral("  ") + bolo.mid(6) + (registros > 1 ? u'+' : u' ');
}

} // namespace

QString SEEKSAYBOLO(kit::TDbfDataSet& equivale, const QString& codigo, const QString& bolo)
{
    if (codigo.trimmed().isEmpty())
        return QString();
    int registros = 0;
    if (equivale.isOpen()) {
        xbase::WorkArea& area = equivale.workArea();
        const xbase::WorkArea::Position start = area.savePosition();
        TDbfLookup look(area);
        area.restorePosition(start); // counted from where the caller stands, in its order
        const QString wanted = padTo(codigo, kAnchoCodigo);
        // Counts matching records from the current one to the end of the order, stopping at two,
        // since only more than one changes the mark.
        for (; !area.eof() && registros < 2; area.skip())
            if (padTo(look.text("Identific"), kAnchoCodigo) == wanted) ++registros;
    }
    return boloConMarca(bolo, registros);
}

QString BolosPorAnimal::sayBolo(kit::TDbfDataSet& equivale, const QString& codigo, const QString& bolo)
{
    if (codigo.trimmed().isEmpty())
        return QString();
    int registros = 0;
    if (equivale.isOpen()) {
        xbase::WorkArea& area = equivale.workArea();
        std::error_code falloFecha, falloTamano;
        const std::int64_t fecha = std::filesystem::last_write_time(area.path(), falloFecha).time_since_epoch().count();
        const auto tamano = std::filesystem::file_size(area.path(), falloTamano);
        // A file that cannot be looked at is read every time.
        const bool comprobable = !falloFecha && !falloTamano;
        // The cache is rebuilt on first use or when the file's date or size differs from the ones
        // stored with it.
        if (!comprobable || !leido_ || fecha != fecha_ || tamano != tamano_) {
            leer(area);
            leido_ = comprobable;
            fecha_ = fecha;
            tamano_ = tamano;
        }
        // The soft seek stands on the first key not below the bolus (keys hold no character
        // below a blank, so padding it compares as the seek does).
        const QString desde = padTo(bolo, lecturas::kBoloWidth);
        // Counts the animal's boli that are not below this one, stopping at the second.
        for (const QString& suyo : bolos_.value(padTo(codigo, kAnchoCodigo)))
            if (suyo >= desde && ++registros > 1)
                break;
    }
    return boloConMarca(bolo, registros);
}

// Walks the whole register from the top and appends each record's padded bolus to its padded code;
// each list keeps the order the area walks in.
void BolosPorAnimal::leer(xbase::WorkArea& area)
{
    bolos_.clear();
    TDbfLookup look(area); // puts the caller's position, scope and filter back
    for (area.goTop(); !area.eof(); area.skip())
        bolos_[padTo(look.text("Identific"), kAnchoCodigo)] << padTo(look.text("Bolo"), lecturas::kBoloWidth);
}

namespace {

// The identification of an animal in one register (empty when it is not there).
QString boloEn(kit::TDbfDataSet* registro, const char* tag, const char* campo, const QString& codigo)
{
    if (!openArea(registro))
        return QString();
    TDbfLookup look(*registro);
    return look.find(tag, campo, codigo, kAnchoCodigo) ? look.text("Bolo") : QString();
}

} // namespace

// The sanitary tag from oDbfSanas comes first. Then, when lCruce is set, oDbfOtras gives its
// CodSana without a leading ESP or, failing that, the electronic form of its bolus. When nothing
// is found, the code itself is returned.
QString GETCROTALSANEAMIENTO(const QString& codigo, const TDbfRegistros& r)
{
    const QString sana = SEEKSAYCROTAL(r.oDbfSanas, codigo);
    if (!sana.isEmpty())
        return sana;
    if (kit::AppData().lCruce() && openArea(r.oDbfOtras) && !codigo.trimmed().isEmpty()) {
        TDbfLookup look(*r.oDbfOtras);
        if (look.find("Identific", "Identific", codigo, kAnchoCodigo)) {
            QString codSana = look.text("CodSana").trimmed();
            // Strips the prefix that CROTALOTRAS adds.
            if (codSana.startsWith(QStringLiteral("ESP")))
                codSana = codSana.mid(3);
            if (!codSana.isEmpty())
                return codSana;
            const QString electronico = boloCrotalElectronico(look.text("Bolo"));
            if (!electronico.isEmpty())
                return electronico;
        }
    }
    return codigo;
}

QString CROTALOTRAS(const QString& codSana)
{
    const QString t = codSana.trimmed();
    // Prefixes ESP unless the tag is blank or already starts with ES. Example: 123 becomes ESP123,
    // while ES123 stays as it is.
    return t.isEmpty() || t.startsWith(QStringLiteral("ES")) ? t : QStringLiteral("ESP") + t;
}

QString GETBOLOCROTAL(const QString& codigo, const TDbfRegistros& r)
{
    // With the bolus register open, only the server history is searched, plus oDbfOtras under
    // lCruce. Otherwise oDbfGenealo, oDbfBajas, oDbfAuxiliar and, under lCruce, oDbfOtras are
    // tried in that order.
    QString bolo;
    if (openArea(r.oDbfBolos)) {
        // The server folder holds every identification an animal ever had.
        bolo = SEEKBOLOSERVER(r, codigo);
        if (bolo.isEmpty() && kit::AppData().lCruce())
            bolo = boloEn(r.oDbfOtras, "Identific", "Identific", codigo);
    } else {
        bolo = boloEn(r.oDbfGenealo, "Identific", "Identific", codigo);
        if (bolo.isEmpty()) bolo = boloEn(r.oDbfBajas, "Identific", "Identific", codigo);
        if (bolo.isEmpty()) bolo = boloEn(r.oDbfAuxiliar, "Codigo", "Codigo", codigo);
        if (bolo.isEmpty() && kit::AppData().lCruce())
            bolo = boloEn(r.oDbfOtras, "Identific", "Identific", codigo);
    }
    // A bolus without the electronic prefix is not returned; the sanitary tag from oDbfSanas is
    // returned instead, and that tag may be empty.
    const QString electronico = boloCrotalElectronico(bolo);
    return electronico.isEmpty() ? SEEKSAYCROTAL(r.oDbfSanas, codigo) : electronico;
}

// Collects every record of the code. When there are several, boli starting with 0724 are
// preferred, falling back to all of them. Among those, the newest by Fecha without a FechaBaja
// wins, and otherwise the newest overall. stable_sort keeps file order among equal dates.
QString SEEKBOLOSERVER(const TDbfRegistros& r, const QString& codigo)
{
    if (codigo.trimmed().isEmpty() || !openArea(r.oDbfBolos))
        return QString();
    struct Bolo {
        QString bolo;
        xbase::Date fecha, fechaBaja;
    };
    std::vector<Bolo> todos;
    {
        TDbfLookup look(*r.oDbfBolos);
        xbase::WorkArea& area = look.area();
        // The seek and the break on the first other code rely on order 1 being by Identific.
        area.setOrder(1);
        const QString wanted = padTo(codigo, kAnchoCodigo);
        area.seek(kit::toOem(wanted));
        for (; !area.eof(); area.skip()) {
            if (padTo(look.text("Identific"), kAnchoCodigo) != wanted) break;
            todos.push_back({look.text("Bolo"), look.date("Fecha"), look.date("FechaBaja")});
        }
    }
    std::vector<Bolo> candidatos;
    std::copy_if(todos.begin(), todos.end(), std::back_inserter(candidatos),
                 [](const Bolo& b) { return b.bolo.startsWith(QStringLiteral("0724")); });
    if (candidatos.empty())
        candidatos = todos;
    if (candidatos.empty())
        return QString();
    if (candidatos.size() == 1)
        return candidatos.front().bolo;
    std::stable_sort(candidatos.begin(), candidatos.end(), [](const Bolo& a, const Bolo& b) { return a.fecha > b.fecha; });
    for (const Bolo& b : candidatos)
        if (b.fechaBaja.empty())
            return b.bolo;
    return candidatos.front().bolo;
}

QString SEEKBOLOCROTALSERVER(const TDbfRegistros& r, const QString& codigo)
{
    const QString bolo = SEEKBOLOSERVER(r, codigo);
    // Drops the first four characters of the bolus and puts ES in front. Example: ABCD123 gives
    // ES123.
    return bolo.isEmpty() ? QString() : QStringLiteral("ES") + bolo.mid(4);
}

// The header comes from the bolus's own record in equivale, else from tblBolos by the bolus's
// first six characters, else A000000. It is padded to 7 characters and put before the bolus.
QString SETCODBOLO(kit::TDbfDataSet* tblBolos, const QString& bolo, kit::TDbfDataSet* equivale)
{
    QString cabecera;
    if (openArea(equivale)) {
        TDbfLookup look(*equivale);
        if (look.find("Bolo", "Bolo", bolo, lecturas::kBoloWidth))
            cabecera = look.text("Cabecera").trimmed();
    }
    if (cabecera.isEmpty() && openArea(tblBolos)) {
        TDbfLookup look(*tblBolos);
        if (look.find("Raiz", "Raiz", bolo.left(6), 6))
            cabecera = look.text("Cabecera").trimmed();
    }
    if (cabecera.isEmpty())
        cabecera = QStringLiteral("A000000");
    return padTo(cabecera, 7) + bolo;
}

// ---------------------------------------------------------------------------------------
// Checks

bool TESTSEXO(const QString& codigo, const QString& sexo, kit::TDbfDataSet* genealo, kit::TDbfDataSet* auxiliar,
              kit::TDbfDataSet* bajas, kit::TDbfDataSet* otras)
{
    // Returns true when the animal must be refused, after its error box, and false when the code
    // is blank or the sex matches. Any sex other than M counts as female. The first register that
    // holds the code decides.
    if (codigo.trimmed().isEmpty())
        return false;
    const bool hembra = sexo != u"M";
    const QString comoOtro = hembra ? QStringLiteral("Macho") : QStringLiteral("Hembra");
    const auto avisa = [](const QString& texto) {
        ERROR(texto);
        return true;
    };
    if (openArea(genealo)) {
        TDbfLookup look(*genealo);
        if (look.find("Identific", "Identific", codigo, kAnchoCodigo))
            return look.text("Sexo") != sexo && avisa(QStringLiteral("La oveja indicada figura como ") + comoOtro);
    }
    if (openArea(auxiliar)) {
        TDbfLookup look(*auxiliar);
        // An animal in the auxiliary register counts as female, so only a request for a male fails
        // there.
        if (look.find("Codigo", "Codigo", codigo, kAnchoCodigo))
            return !hembra && avisa(QStringLiteral("La oveja indicada figura como Hembra"));
    }
    if (openArea(bajas)) {
        TDbfLookup look(*bajas);
        if (look.find("Identific", "Identific", codigo, kAnchoCodigo)) {
            QString sexoBaja = look.text("Sexo");
            // A blank sex in the leavings register counts as female. A found animal is always
            // refused there, either for its sex or for its leaving date.
            if (sexoBaja.trimmed().isEmpty())
                sexoBaja = QStringLiteral("H");
            if (sexoBaja != sexo)
                return avisa(QStringLiteral("La oveja indicada figura de baja como ") + comoOtro);
            if (hembra)
                return avisa(QStringLiteral("La oveja indicada figura de baja desde el día ") + DTOC2(look.date("FBaja")));
            return avisa(QStringLiteral("El macho indicado figura de baja desde el día ") + DTOC2(look.date("FBaja")));
        }
    }
    if (kit::AppData().lCruce() && openArea(otras)) {
        TDbfLookup look(*otras);
        if (look.find("Identific", "Identific", codigo, kAnchoCodigo))
            return look.text("Sexo") != sexo && avisa(QStringLiteral("La oveja indicada figura como ") + comoOtro);
    }
    // Reaching this point means no register holds the code.
    return avisa(hembra ? QStringLiteral("La oveja indicada no figura en los datos de esta ganadería")
                        : QStringLiteral("El macho indicado no figura en los datos de esta ganadería"));
}

void expandeMacho(QLineEdit* padre, kit::TDbfDataSet* genealo, kit::TDbfDataSet* auxiliar, kit::TDbfDataSet* bajas,
                  kit::TDbfDataSet* otras)
{
    const QString codigo = EXPSIGLA(padre->text());
    padre->setText(codigo);
    // The result is dropped because TESTSEXO has already shown any error, and the expanded code
    // stays in the field.
    TESTSEXO(codigo, QStringLiteral("M"), genealo, auxiliar, bajas, otras);
}

// Returns true when the lambing must be refused, after an error box. A record on the same date
// refuses a new lambing and is skipped when editing. Records on the edited lambing's stored date,
// and those kIntervalo or more away, are skipped. Any other record refuses a lambing, while an
// abortion (no lambs) gets only one warning.
bool PARTOPREV(const QString& madre, xbase::Date fecha, int nCrias, kit::TDbfDataSet& nacimien, bool nuevo)
{
    constexpr int kIntervalo = 137;
    // When a lambing is edited its own records (and its twins) carry the stored date: the one
    // on file, not a change pending in the screen's edit.
    xbase::Date referencia = fecha;
    // Read before find moves the work area, while it still stands on the edited record.
    if (!nuevo && nacimien.isOpen() && !nacimien.workArea().eof())
        referencia = nacimien.workArea().getDate("FechaParto");
    const bool aborto = nCrias == 0;
    bool avisado = false;
    TDbfLookup look(nacimien);
    xbase::WorkArea& area = look.area();
    const QString wanted = padTo(madre, kAnchoCodigo);
    // A mother with no lambings on file has nothing to clash with.
    if (!look.find("Madre", "Madre", wanted, kAnchoCodigo))
        return false;
    for (; !area.eof(); area.skip()) {
        if (padTo(look.text("Madre"), kAnchoCodigo) != wanted)
            break;
        const xbase::Date d = look.date("FechaParto");
        if (d == fecha) {
            if (nuevo) {
                ERROR(QStringLiteral("Ya existe un parto indicado en esta fecha: ") + DTOC2(d));
                return true;
            }
            continue;
        }
        // Example: a difference of 100 from a recorded lambing is refused, while 137 or more is
        // accepted.
        if (d == referencia || std::abs(fecha - d) >= kIntervalo)
            continue;
        const bool anterior = d < fecha;
        if (!aborto) {
            ERROR((anterior ? QStringLiteral("Parto producido antes de 5 meses del anterior: ")
                            : QStringLiteral("Parto producido antes de 5 meses del posterior: ")) + DTOC2(d));
            return true;
        }
        // An abortion close to a lambing is only noted; the scan goes on, since another
        // lambing on the same date must still be refused.
        if (!avisado) {
            ERROR((anterior ? QStringLiteral("Aborto producido antes de 5 meses del parto anterior: ")
                            : QStringLiteral("Aborto producido antes de 5 meses del parto posterior: ")) + DTOC2(d));
            avisado = true;
        }
    }
    return false;
}

// True only when the animal's record for that lambing date has a drying date; false when the
// animal or that lambing is missing.
bool ESTASECA(const QString& codigo, xbase::Date fechaParto, kit::TDbfDataSet& rcontrol)
{
    TDbfLookup look(rcontrol);
    xbase::WorkArea& area = look.area();
    const QString wanted = padTo(codigo, kAnchoCodigo);
    if (!look.find("Identific", "Identific", wanted, kAnchoCodigo))
        return false;
    for (; !area.eof() && padTo(look.text("Identific"), kAnchoCodigo) == wanted; area.skip())
        if (look.date("FPARTO") == fechaParto)
            return !look.date("SECADO").empty();
    return false;
}

bool ANNONUMPROVOK(const QString& numProv, xbase::Date fechaParto, int modo)
{
    if (modo != 1 && modo != 2)
        return true;
    // Compares the first modo characters of the number with the last modo digits of the year.
    // Example: a lambing in 2023 with modo 2 needs a number starting with 23.
    const QString anno = QString::number(fechaParto.year()).right(modo);
    if (numProv.trimmed().left(modo) == anno)
        return true;
    const QString texto = modo == 1
                              ? QStringLiteral("No coincide el primer dígito del Nº provisional con el año del parto")
                              : QStringLiteral("No coinciden los dos primeros dígitos del Nº provisional con el año del parto");
    // Closing the box without a choice must not let a wrong number through: it stands for
    // "Modificar".
    kit::BoxSpec box;
    box.function = QStringLiteral("MSGDEFNUM");
    box.lines = {texto};
    box.title = QStringLiteral("Velmor");
    box.picture = QStringLiteral("ZtInterrogacion");
    box.buttons = {{QStringLiteral("Modificar"), 1}, {QStringLiteral("Aceptar"), 2}};
    box.cancelButton = 0;
    // Only Aceptar (2) lets the number through; Modificar and closing the box give false.
    return kit::messages().showBox(box) == 2;
}

bool VALOROK(double valor, double minimo, std::optional<double> maximo)
{
    // Both limits are inclusive; with no maximum, only the minimum applies.
    return valor >= minimo && (!maximo || valor <= *maximo);
}

bool VALORMORFO(kit::TDbfDataSet& ubres)
{
    struct Rango {
        const char* campo;
        double minimo;
        std::optional<double> maximo;
    };
    static const Rango rangos[] = {
        {"ProfUbre", 3, 8},    {"Insercion", 3, {}},  {"Vertical", 3, 9}, {"Tamano", 2, 7},
        {"Forma", 3, {}},      {"Estatura", 3, 8},    {"AnchoGrupa", 3, {}}, {"Aplomos", 3, {}},
        {"ProfTalon", 2, 7},   {"CalGlobal", 4, {}},
    };
    // A closed register or one with no current record counts as valid.
    if (!ubres.isOpen() || ubres.eof())
        return true;
    xbase::WorkArea& area = ubres.workArea();
    const xbase::WorkArea::Position start = area.savePosition();
    TDbfLookup look(area);
    area.restorePosition(start);
    const QString codigo = look.text("Identific");
    // Checks every record of the animal under the cursor, from that record on; the first field
    // outside its range fails the whole check.
    for (; !area.eof() && look.text("Identific") == codigo; area.skip())
        for (const Rango& r : rangos)
            if (!VALOROK(look.number(r.campo), r.minimo, r.maximo))
                return false;
    return true;
}

// ---------------------------------------------------------------------------------------
// Foster ewes

namespace {

// Walks the lambs born between the dates, in lambing-date order, that have a foster ewe.
void amamantados(kit::TDbfDataSet& nacimien, xbase::Date desde, xbase::Date hasta,
                 const std::function<void(const QString& nodriza, xbase::Date fechaBaja)>& visit)
{
    static const QString kAmamanta = QStringLiteral("AMAMANTA:");
    TDbfLookup look(nacimien);
    xbase::WorkArea& area = look.area();
    // Without this order, nothing is visited.
    if (!area.setOrder("Parto_Madre"))
        return;
    // A soft seek to the first date; an empty hasta leaves the walk unbounded above.
    area.seek(desde.dtos(), true);
    for (; !area.eof(); area.skip()) {
        const xbase::Date fecha = look.date("FechaParto");
        if (!hasta.empty() && fecha > hasta)
            break;
        const QString comentario = look.text("Comentario");
        // The prefix matches in any letter case; the rest of the comment, trimmed and padded, is
        // the foster ewe's code.
        if (!comentario.toUpper().startsWith(kAmamanta))
            continue;
        visit(padTo(comentario.mid(kAmamanta.size()).trimmed(), kAnchoCodigo), look.date("FechaBaja"));
    }
}

} // namespace

QStringList GETNODRIZA(kit::TDbfDataSet& nacimien, xbase::Date desde, xbase::Date hasta)
{
    QStringList nodrizas;
    amamantados(nacimien, desde, hasta, [&](const QString& nodriza, xbase::Date fechaBaja) {
        // Only lambs that have not left count, and a ewe fostering several lambs appears once for
        // each lamb.
        if (fechaBaja.empty() && !nodriza.trimmed().isEmpty())
            nodrizas << nodriza;
    });
    return nodrizas;
}

TNodrizas GETAMAMANTA(kit::TDbfDataSet& nacimien, xbase::Date desde, xbase::Date hasta, xbase::Date bajaDesde,
                      xbase::Date bajaHasta)
{
    TNodrizas r;
    amamantados(nacimien, desde, hasta, [&](const QString& nodriza, xbase::Date fechaBaja) {
        // Lambs that left within the inclusive range go to aBajas with their date, even with a
        // blank ewe code. Every other lamb adds its ewe to aNodrizas, including a lamb that left
        // outside the range.
        const bool enRango = !fechaBaja.empty() && fechaBaja >= bajaDesde && fechaBaja <= bajaHasta;
        if (enRango)
            r.aBajas.emplace_back(nodriza, fechaBaja);
        else if (!nodriza.trimmed().isEmpty())
            r.aNodrizas << nodriza;
    });
    return r;
}

// ---------------------------------------------------------------------------------------
// Dates and totals

xbase::Date FECHAESTNAC(const QString& codigo, xbase::Date fecha)
{
    // The code needs a dot at index 4 with a digit after it, taken as the last digit of the birth
    // year; otherwise the date comes back unchanged. The result is 1 January of a year from zero
    // to nine years back.
    if (fecha.empty() || codigo.size() < 6 || codigo[4] != u'.' || !codigo[5].isDigit())
        return fecha;
    const int d = codigo[5].digitValue();
    const int year = fecha.year();
    const int y = year % 10;
    int nacimiento;
    if (d == (y + 1) % 10) {
        // Lambs of the coming season are numbered with its digit from July on; before July
        // the digit is the one of nine years back, never more than ten.
        nacimiento = fecha.month() >= 7 ? year : year - 9;
    } else if (d <= y) {
        // Example for a date in 2023: digit 1 gives 2021, digit 8 gives 2018, and digit 4 gives
        // 2023 from July on and 2014 before July.
        nacimiento = year - y + d;
    } else {
        nacimiento = year - y - 10 + d;
    }
    return xbase::Date::fromYmd(nacimiento, 1, 1);
}

namespace {

QString total(const QString& nombre, int machos, int hembras)
{
    // Example: 1 male and 3 females give 'Total 4 ovejas.  1 Macho y 3 Hembras'; with both zero,
    // only the total is written.
    QString texto = QStringLiteral("Total ") + QString::number(machos + hembras) + u' ' + nombre + QStringLiteral(".  ");
    if (machos > 0)
        texto += machos == 1 ? QStringLiteral("1 Macho") : QString::number(machos) + QStringLiteral(" Machos");
    if (machos > 0 && hembras > 0)
        texto += QStringLiteral(" y ");
    if (hembras > 0)
        texto += hembras == 1 ? QStringLiteral("1 Hembra") : QString::number(hembras) + QStringLiteral(" Hembras");
    return texto;
}

} // namespace

QString TOTALLSTOVEJAS(int machos, int hembras) { return total(QStringLiteral("ovejas"), machos, hembras); }
QString TOTALLSTCORD(int machos, int hembras) { return total(QStringLiteral("corderos"), machos, hembras); }

// ---------------------------------------------------------------------------------------
// Lamb leavings

namespace {

// Runs onClick on a left-button release, then lets QLabel handle the event as usual.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), onClick_(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && onClick_) onClick_();
        QLabel::mouseReleaseEvent(e);
    }

private:
    std::function<void()> onClick_;
};

} // namespace

void SETCOMENTARIO(QLineEdit* comentario, int number)
{
    if (!comentario)
        return;
    comentario->setText(COMENTARIOS(number));
    comentario->setFocus();
    // After "AMAMANTA:" the user types the foster ewe's code.
    if (number != 6)
        focusNextControl(comentario);
}

// Adds a title and one clickable line per shortcut to panel, which owns them; each line writes its
// comment into comentario through SETCOMENTARIO.
void SETBEVELCOMENTARIO(QWidget* panel, QLineEdit* comentario, bool conReposicion)
{
    if (!panel)
        return;
    auto* titulo = new QLabel(QStringLiteral("Comentarios para baja:"), panel);
    titulo->setObjectName(QStringLiteral("oComentariosBaja"));
    titulo->move(8, 4);
    titulo->show();
    struct Atajo {
        int number;
        const char* text;
    };
    static const Atajo atajos[] = {{1, "1.- MUERTO"},       {2, "2.- VENDIDO I.G.P."}, {3, "3.- VENDIDO"},
                                   {4, "4.- BAJA"},         {5, "5.- AMAMANTADORA"},   {6, "6.- AMAMANTA:"},
                                   {7, "7.- REPOSICION"},   {8, "8.- BAJA SIN 10 KILOS"}, {9, "9.- VENDIDO CEBO"}};
    int top = 4;
    for (const Atajo& a : atajos) {
        // When conReposicion is false, option 7 is left out and the following lines move up, since
        // top only grows for the lines that are shown.
        if (a.number == 7 && !conReposicion)
            continue;
        // Lines are 19 pixels apart, so the first one sits at 23, below the title at 4.
        top += 19;
        const int number = a.number;
        auto* label = new ClickLabel(QString::fromUtf8(a.text), panel, [comentario, number] {
            SETCOMENTARIO(comentario, number);
        });
        label->setObjectName(QStringLiteral("oComentario%1").arg(number));
        label->move(8, top);
        label->show();
    }
}

// ---------------------------------------------------------------------------------------
// Number search and lamb pick list

namespace {

struct Hallado {
    QString codigo;
    xbase::Date baja;
};

// The own farm's animals of a register whose code holds the digits, walking the code order
// from the farm's code on.
void buscaNumero(kit::TDbfDataSet* registro, const char* tag, const char* campo, const char* campoBaja,
                 bool soloHembras, const QString& digitos, std::vector<Hallado>& hallados)
{
    if (!openArea(registro))
        return;
    TDbfLookup look(*registro);
    xbase::WorkArea& area = look.area();
    const QString sigla = cSigla();
    // With the tag order, the walk starts at the first code not below the abbreviation. A code of
    // another farm ends the walk while an order is active and is only skipped in natural order.
    if (area.setOrder(tag))
        area.seek(kit::toOem(sigla), true);
    else
        area.goTop();
    for (; !area.eof(); area.skip()) {
        const QString codigo = look.text(campo);
        if (!codigo.startsWith(sigla)) {
            if (area.order() > 0) break;
            continue;
        }
        // The digits may stand anywhere in the code, and soloHembras also requires sex H.
        // Registers without campoBaja give an empty leaving date, which is shown as active.
        if (!codigo.contains(digitos) || (soloHembras && look.text("Sexo") != u"H"))
            continue;
        hallados.push_back({codigo, campoBaja ? look.date(campoBaja) : xbase::Date()});
    }
}

void seek4(const TDbfRegistros& r, QLineEdit* edit, bool hembras)
{
    if (!edit)
        return;
    const QString digitos = edit->text().trimmed();
    // Only 3 or 4 typed digits start a search; anything else leaves the field as typed.
    if (digitos.size() != 3 && digitos.size() != 4)
        return;
    std::vector<Hallado> hallados;
    buscaNumero(r.oDbfGenealo, "Identific", "Identific", nullptr, hembras, digitos, hallados);
    // The auxiliary register is searched without the sex filter.
    buscaNumero(r.oDbfAuxiliar, "Codigo", "Codigo", nullptr, false, digitos, hallados);
    buscaNumero(r.oDbfBajas, "Identific", "Identific", "FBaja", hembras, digitos, hallados);
    if (kit::AppData().lCruce())
        buscaNumero(r.oDbfOtras, "Identific", "Identific", "FechaBaja", hembras, digitos, hallados);
    if (hallados.empty())
        return;
    // A single match is filled in directly. Several open a pick list where animals with a leaving
    // date are shown as inactive.
    if (hallados.size() == 1) {
        edit->setText(hallados.front().codigo);
        return;
    }
    TFrmArraySelectSeek4 dlg(edit->window());
    std::vector<QStringList> rows;
    std::vector<bool> activos;
    for (const Hallado& h : hallados) {
        rows.push_back({h.codigo, kit::dateTextOrEmpty(h.baja)});
        activos.push_back(h.baja.empty());
    }
    dlg.SetDatos(QStringLiteral("Seleccionar oveja"), rows, {QStringLiteral("Código"), QStringLiteral("F. Baja")},
                 {100, 70});
    dlg.SetActivos(activos);
    // nResultado counts rows from 1, and 0 means nothing was chosen.
    if (kit::execModal(dlg) == QDialog::Accepted && dlg.nResultado > 0)
        edit->setText(hallados[size_t(dlg.nResultado - 1)].codigo);
}

} // namespace

void SEEK4NUM(const TDbfRegistros& registros, QLineEdit* edit) { seek4(registros, edit, false); }
void SEEK4NUMHEMBRA(const TDbfRegistros& registros, QLineEdit* edit) { seek4(registros, edit, true); }

int ELIGECORDEROPORNUMERO(QWidget* owner, const QString& title, const std::vector<QStringList>& rows,
                          const QStringList& headers)
{
    TZtFrmArraySelect dlg(owner);
    dlg.SetDatos(title, rows, headers, {60, 50, 100, 100, 50, 100});
    dlg.SetAlign(1, Qt::AlignHCenter);
    dlg.SetAlign(4, Qt::AlignHCenter);
    // Gives 0 when the dialog is cancelled, and otherwise its nResultado.
    return kit::execModal(dlg) == QDialog::Accepted ? dlg.nResultado : 0;
}
