// The lambing entry screens driven as a user drives them, offscreen, with the scripted
// message service: what each entry writes to the births table, field by field, and what the
// user is told.

#include "lambing_fixture.h"

#include "kit/ScriptedMessagesGTest.h"
#include "lambing/FrmNacAltaMadre.h"
#include "lambing/FrmNacAltaNumProv.h"
#include "lambing/FrmNacAltaZolta.h"
#include "lambing/Launchers.h"
#include "shell/Launchers.h"
#include "xbase/workarea.h"

#include <QLabel>
#include <QTableWidget>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace lambing_test;
using Layout = lambing::LambingEntryForm::Layout;

// One thing the user does: type into a field, move into it without typing, press a key in
// it, or press Aceptar.
struct Step {
    // Type writes the value into the field, Go only moves the focus there, Key focuses the field
    // and presses F9, Tab presses Tab wherever the focus is, and Accept presses Aceptar; Tab and
    // Accept carry no field.
    enum Kind { Type, Go, Key, Tab, Accept } kind;
    QString field;
    QString value;
};
Step T(const char* field, const QString& value) { return {Step::Type, QLatin1String(field), value}; }
Step Go(const char* field) { return {Step::Go, QLatin1String(field), {}}; }
// The "F9" value is only a label: the driver loop ignores it and always sends Qt::Key_F9.
Step F9(const char* field) { return {Step::Key, QLatin1String(field), QStringLiteral("F9")}; }
const Step kAccept{Step::Accept, {}, {}};
const Step kTab{Step::Tab, {}, {}};

// A box the user sees, and the button pressed when it asks.
struct Msg {
    // The message function the scripted service expects, such as "ERROR" for plain errors or
    // "MSGDEFNUM" for the year-digit question.
    const char* function;
    QString text;
    // Left null, the expectation is registered with no button press.
    const char* press = nullptr;
};
Msg E(const QString& text) { return {"ERROR", text}; }

// Both texts are computed once, at static initialisation, and are reused in the expected error
// texts and the leaving and disqualification dates.
const QString D = dayText();
const QString Dplus10 = dayText(10);

struct Case {
    const char* name;
    Layout layout;
    // Key/value pairs saved with SAVECNFPRG before the screen opens, so the screen starts with
    // them in force.
    std::vector<std::pair<const char*, const char*>> settings;
    // Rows written with birth() before the screen opens; they are also the first rows of the
    // expected births table.
    std::vector<Rec> before;
    std::vector<Step> steps;
    std::vector<Msg> messages;
    std::vector<Rec> written; // appended after `before`
    // A default QString skips the check, but "" is not null, so a case giving "" demands an empty
    // number field.
    QString nextNumber;       // the number field once the steps are done (when given)
};

// Dead, sold and other lambs: one lamb of ABAB000101 on the by-number screen with a comment.
std::vector<Step> byNumber(const char* num, const QString& comentario, const QString& baja = {})
{
    // The ewe, sex, father and litter size are fixed, so the cases built on this differ only in
    // number, comment and leaving date.
    std::vector<Step> s{T("oNumProv", num), T("oSexo", "Macho"), T("oMadre", "ABAB000101"), T("oPadre", ""),
                        T("oNCrias", "1"), T("oComentario", comentario)};
    // Leaving the comment shows the leaving date, where the focus goes next.
    if (!baja.isEmpty()) s.insert(s.end(), {kTab, T("oFechaBaja", baja)});
    s.push_back(kAccept);
    return s;
}
// With carne, the meat date is a copy of the leaving date (Dplus10); otherwise it stays at
// whatever lamb() sets.
Rec left(const char* num, const char* comentario, const char* motivo, const char* igp, bool carne)
{
    Rec r = lamb(num, "M", "ABAB000101");
    r.comentario = comentario;
    r.motivos = motivo;
    r.estadoIgp = igp;
    r.fechaBaja = Dplus10.toStdString();
    if (carne) r.fechaCarne = r.fechaBaja;
    return r;
}

// The leaving date is the lambing date itself, and no meat date is set.
const Rec kDead = with(lamb("24M002", "M", "ABAB000101"), [](Rec& r) {
    r.comentario = r.motivos = "MUERTO";
    r.estadoIgp = "B";
    r.fechaBaja = r.fechaParto;
});
// A lamb with no father and litter size 0, whose leaving and disqualification dates both equal its
// lambing date.
Rec abortion(const char* num)
{
    Rec r = lamb(num, "M", "ABAB000101", "", 0);
    r.comentario = r.motivos = "ABORTO";
    r.estadoIgp = "N";
    r.fechaBaja = r.fechaDescl = r.fechaParto;
    return r;
}
const std::vector<Case>& cases()
{
    // Built on the first call and shared by every instantiated test; INSTANTIATE_TEST_SUITE_P
    // reads it through ValuesIn.
    static const std::vector<Case> list = {
        {"comment 1 is a dead lamb with the next death number and no meat date", Layout::ByNumber, {},
         {elsewhere("24M001", 300)}, byNumber("24005", "1"), {}, {kDead}, ""},
        {"a number of the death series with no comment is recorded dead", Layout::ByNumber, {}, {},
         {T("oNumProv", "24M002"), T("oSexo", "Macho"), T("oMadre", "ABAB000101"), T("oPadre", ""),
          T("oNCrias", "1"), kAccept},
         {}, {kDead}, ""},
        {"BAJA writes MUERTO and copies the leaving date to the meat date", Layout::ByNumber, {}, {},
         byNumber("24005", "4", Dplus10), {}, {left("24005", "BAJA", "MUERTO", "B", true)}, "24006"},
        {"BAJA SIN 10 KG writes MUERTO and no meat date", Layout::ByNumber, {}, {},
         byNumber("24005", "8", Dplus10), {}, {left("24005", "BAJA SIN 10 KG", "MUERTO", "B", false)}, "24006"},
        {"VENDIDO CEBO writes no meat date", Layout::ByNumber, {}, {}, byNumber("24005", "9", Dplus10), {},
         {left("24005", "VENDIDO CEBO", "VENDIDO CEBO", "B", false)}, "24006"},
        {"VENDIDO I.G.P. leaves with status Salida", Layout::ByNumber, {}, {}, byNumber("24005", "2", Dplus10), {},
         {left("24005", "VENDIDO I.G.P.", "VENDIDO I.G.P.", "S", true)}, "24006"},
        {"a text beginning VENDIDO is a sale", Layout::ByNumber, {}, {}, byNumber("24005", "VENDIDO A TRATANTE", Dplus10),
         {}, {left("24005", "VENDIDO A TRATANTE", "VENDIDO", "B", true)}, "24006"},
        {"AMAMANTADORA takes no leaving date and keeps the status", Layout::ByNumber, {}, {},
         byNumber("24005", "5"), {},
         {with(lamb("24005", "M", "ABAB000101"), [](Rec& r) { r.comentario = "AMAMANTADORA"; })}, "24006"},
        {"7 is a plain comment where replacement is not offered", Layout::ByNumber, {}, {}, byNumber("24005", "7"), {},
         {with(lamb("24005", "M", "ABAB000101"), [](Rec& r) { r.comentario = "7"; })}, "24006"},
        {"the first abortion of the year", Layout::ByMother, {}, {elsewhere("23A015", 400)},
         {T("oMadre", "ABAB000101"), T("oPadre", ""), T("oNCrias", "0"), kAccept}, {}, {abortion("24A001")}, ""},
        {"after 24A009 comes 24A010", Layout::ByMother, {}, {elsewhere("24A009", 60)},
         {T("oMadre", "ABAB000101"), T("oPadre", ""), T("oNCrias", "0"), kAccept}, {}, {abortion("24A010")}, ""},
        {"an abortion between two lambs leaves the running number alone", Layout::ByNumber, {}, {},
         {T("oNumProv", "24001"), T("oSexo", "Hembra"), T("oMadre", "ABAB000102"), T("oPadre", ""),
          T("oNCrias", "1"), kAccept, F9("oNumProv"), T("oMadre", "ABAB000101"), kAccept},
         {}, {lamb("24001", "H", "ABAB000102"), abortion("24A001")}, "24002"},
        {"a second single entry of a mother on the same day is refused", Layout::ByMother, {},
         {lamb("24001", "H", "ABAB000101")},
         {T("oMadre", "ABAB000101"), T("oPadre", ""), T("oNCrias", "1"), Go("oNumProv"), kAccept},
         {E("Ya existe un parto indicado en esta fecha: " + D), E("Ya existe un parto indicado en esta fecha: " + D)},
         {}, ""},
        {"the number proposed after a lamb is tested on Aceptar too", Layout::ByMother, {},
         {lamb("24002", "H", "ABAB000104")},
         {T("oMadre", "ABAB000101"), T("oPadre", ""), T("oNCrias", "1"), T("oNumProv", "24001"), kAccept,
          T("oMadre", "ABAB000102"), T("oPadre", ""), T("oNCrias", "1"), kAccept},
         {E("Nacimiento ya anotado en la fecha indicada")}, {lamb("24001", "H", "ABAB000101")}, "24002"},
        {"a mother typed and gone back from is completed on Aceptar", Layout::ByNumber, {}, {},
         {T("oNumProv", "24001"), T("oSexo", "Hembra"), T("oMadre", "000101"), Go("oSexo"), kAccept}, {},
         {lamb("24001", "H", "ABAB000101")}, "24002"},
        {"a date typed and left toward Cancelar is still the lamb's date", Layout::ByDate, {}, {},
         {T("oFechaParto", dayText(-5)), Go("oCancelar"), T("oMadre", "ABAB000101"), T("oPadre", ""),
          T("oNCrias", "1"), T("oNumProv", "24001"), kAccept},
         {}, {with(lamb("24001", "H", "ABAB000101"), [](Rec& r) { r.fechaParto = dayText(-5).toStdString(); })}, "24002"},
        {"twins are one multiple birth: the second lamb carries mother, father and size", Layout::ByMother, {}, {},
         {T("oMadre", "ABAB000101"), T("oPadre", "ABAB900001"), T("oNCrias", "2"), T("oNumProv", "24001"),
          T("oSexo", "Hembra"), kAccept, T("oSexo", "Macho"), kAccept},
         {},
         {lamb("24001", "H", "ABAB000101", "ABAB900001", 2), lamb("24002", "M", "ABAB000101", "ABAB900001", 2)},
         "24003"},
        {"the ram covering 137 to 155 days before is the father", Layout::ByMother, {}, {},
         {T("oMadre", "ABAB000103"), Go("oPadre"), T("oNCrias", "1"), T("oNumProv", "24001"), kAccept}, {},
         {lamb("24001", "H", "ABAB000103", "ABAB900002")}, "24002"},
        {"a year digit that does not match can be corrected", Layout::ByNumber, {{"NumProv", "2"}}, {},
         {T("oNumProv", "23001"), T("oSexo", "Hembra"), T("oMadre", "ABAB000101"), T("oPadre", ""), T("oNCrias", "1"),
          kAccept},
         {{"MSGDEFNUM", "No coinciden los dos primeros dígitos del Nº provisional con el año del parto", "Modificar"}},
         {}, "23001"},
        {"or accepted as it is", Layout::ByNumber, {{"NumProv", "2"}}, {},
         {T("oNumProv", "23001"), T("oSexo", "Hembra"), T("oMadre", "ABAB000101"), T("oPadre", ""), T("oNCrias", "1"),
          kAccept},
         {{"MSGDEFNUM", "No coinciden los dos primeros dígitos del Nº provisional con el año del parto", "Aceptar"}},
         {lamb("23001", "H", "ABAB000101")}, "23002"},
        {"a disqualification before the lambing is refused on Aceptar", Layout::ByNumber, {}, {},
         {T("oNumProv", "24001"), T("oSexo", "Hembra"), T("oMadre", "ABAB000101"), T("oPadre", ""), T("oNCrias", "1"),
          T("oIgp", "Descalificado"), T("oFechaDescl", dayText(-1)), kAccept},
         {E("La fecha de descalificación no puede ser anterior al parto"),
          E("La fecha de descalificación no puede ser anterior al parto")},
         {}, "24001"},
        {"a disqualified lamb", Layout::ByNumber, {}, {},
         {T("oNumProv", "24001"), T("oSexo", "Hembra"), T("oMadre", "ABAB000101"), T("oPadre", ""), T("oNCrias", "1"),
          T("oIgp", "Descalificado"), T("oFechaDescl", Dplus10), kAccept},
         {},
         {with(lamb("24001", "H", "ABAB000101"), [](Rec& r) {
             // The disqualification date is the one typed into oFechaDescl, ten days after the
             // lambing, so it passes the not-before-lambing check.
             r.estadoIgp = "D";
             r.fechaDescl = Dplus10.toStdString();
         })},
         "24002"},
        {"the score is written when the screen shows it", Layout::ByMother, {{"PuntosAltaPartos", "1"}}, {},
         {T("oMadre", "ABAB000101"), T("oPadre", ""), T("oNCrias", "1"), T("oNumProv", "24001"), T("oPuntos", "7"),
          kAccept},
         {}, {with(lamb("24001", "H", "ABAB000101"), [](Rec& r) { r.puntos = "7"; })}, "24002"},
        {"by date: a replacement lamb with its definitive number", Layout::ByDate, {}, {},
         {T("oFechaParto", dayText(-5)), T("oMadre", "ABAB000101"), T("oPadre", ""), T("oNCrias", "1"),
          T("oNumProv", "24001"), T("oComentario", "7"), kTab, T("oNumDef", "ABAB240001"), kAccept},
         {},
         {with(lamb("24001", "H", "ABAB000101"), [](Rec& r) {
             // The lambing date is the one typed into oFechaParto, five days back, not the fixed
             // lambing day.
             r.fechaParto = dayText(-5).toStdString();
             // Comment 7 on the by-date screen is written as REPOSICION, in both the comment and
             // the reason, with the number typed into oNumDef after Tab.
             r.comentario = r.motivos = "REPOSICION";
             r.estadoIgp = "B";
             r.numDef = "ABAB240001";
         })},
         "24002"},
    };
    return list;
}

// Gives gtest the case name for failure output instead of a byte dump of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class EntryTest : public LambingTest, public ::testing::WithParamInterface<Case> {};

TEST_P(EntryTest, WritesTheLambsFieldByField)
{
    const Case& c = GetParam();
    // Settings go in first, because some of them decide which fields the screen shows when it is
    // built.
    for (const auto& [key, value] : c.settings) SAVECNFPRG(QLatin1String(key), QLatin1String(value));
    for (const Rec& r : c.before) birth(r);
    // Coverings of ABAB000103 around the window: the earliest inside it is the father.
    covering("ABAB000103", "ABAB900001", 156);
    covering("ABAB000103", "ABAB900002", 150);
    covering("ABAB000103", "ABAB900003", 140);

    // Pins today to the lambing day for the whole test, so the date texts above and the screen's
    // default date agree.
    kit::FixedToday today(lambingDay());
    kit::ScriptedMessages msgs;
    // Expectations are registered before the screen opens, so every box shown while the steps run
    // is matched against them.
    for (const Msg& m : c.messages) {
        auto& e = msgs.expect(QLatin1String(m.function), m.text);
        if (m.press) e.press(QLatin1String(m.press));
    }
    auto form = screen(c.layout);
    for (const Step& s : c.steps) {
        switch (s.kind) {
        case Step::Type: type(*form, s.field, s.value); break;
        case Step::Go: go(*form, s.field); break;
        // The comma operator runs both: focus moves to the field first, then F9 goes to it.
        case Step::Key: go(*form, s.field), key(Qt::Key_F9); break;
        // Tab goes to whatever has the focus, e.g. from the comment to the leaving date or the
        // definitive number.
        case Step::Tab: key(Qt::Key_Tab); break;
        case Step::Accept: accept(*form); break;
        }
    }
    // Checked after all the steps, so a box that was expected but never shown fails the case.
    msgs.verify();
    std::vector<Rec> expected = c.before;
    // The whole table is compared, so a changed or removed row in `before` fails the case as well
    // as a wrong new row.
    expected.insert(expected.end(), c.written.begin(), c.written.end());
    EXPECT_EQ(births(), expected);
    if (!c.nextNumber.isNull()) {
        // E.g. after the twins 24001 and 24002 the screen must propose 24003.
        EXPECT_EQ(form->oNumProv->text(), c.nextNumber);
    }
    // The browse lists only the lambs entered on this screen: two rows for the twins case, none
    // when Aceptar was refused, and pre-existing rows never count.
    EXPECT_EQ(form->oBrowse->rowCount(), int(c.written.size()));
}

INSTANTIATE_TEST_SUITE_P(Lambing, EntryTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             // gtest names allow only letters, digits and underscores, so e.g.
                             // "after 24A009 comes 24A010" becomes "after_24A009_comes_24A010";
                             // the names must stay distinct after this change.
                             std::string n = i.param.name;
                             // The cast keeps std::isalnum defined for bytes above 127, such as
                             // those in accented text.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

} // namespace
