/*
 * Tests the expression compiler and evaluator against an in-memory record instead of a table file.
 * FakeRecord implements ExprContext over a fixed list of fields and keeps each value as the raw
 * padded bytes a DBF record would hold. sampleRecord fills one with known values, and runCases
 * compiles each text against it, evaluates it and checks the result's type and value through
 * expectValue. Compiling takes a record too, so field names, result type and key length are
 * settled at compile time. Later tests cover key padding, error messages, limits on depth and
 * size, and functions registered by name at run time.
 */
#include "xbase/error.h"
#include "xbase/expr.h"
#include "xbase/fieldcodec.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <variant>

using namespace xbase;

namespace {

// Only a-z are raised; every other byte stays as it is, so accented letters are left unchanged.
// Field lookup and the error-message checks both compare through this.
std::string upperAscii(std::string_view s)
{
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return u;
}

// A record of a small lambing-like table, kept as the raw field bytes a DBF record holds.
class FakeRecord : public ExprContext {
public:
    FakeRecord()
    {
        fields_ = {
            {"FECHAPARTO", 'D', 8, 0}, {"MADRE", 'C', 10, 0},     {"NUMPROV", 'C', 6, 0},   {"VERSION", 'C', 1, 0},
            {"TIPO", 'C', 1, 0},       {"HOJA", 'N', 4, 0},       {"LINEA", 'N', 2, 0},     {"GLOBAL", 'N', 7, 2},
            {"FECHA", 'D', 8, 0},      {"PARIDA", 'L', 1, 0},     {"NOMBRE", 'C', 10, 0},   {"NOTA", 'M', 10, 0},
            {"DBT_INDICE", 'C', 4, 0}, {"DBT_ORDEN", 'C', 1, 0},
        };
        // Every field starts as blanks of its own width, so a default-constructed FakeRecord is
        // the blank record, e.g. NOMBRE is ten spaces and FECHA is an empty date.
        for (const FieldInfo& f : fields_) raw_.emplace_back(size_t(f.width), ' ');
    }

    // Text as the table layer stores it: padded or cut to the width.
    FakeRecord& set(std::string_view name, std::string_view text)
    {
        int i = fieldIndex(name);
        // Dates and logicals are set this way too, as their stored text ("20240315", "T"); "Pepa"
        // in the 10-wide NOMBRE becomes "Pepa" followed by six blanks.
        raw_[size_t(i)] = codec::padRight(text, size_t(fields_[size_t(i)].width));
        return *this;
    }
    FakeRecord& setNumber(std::string_view name, double v)
    {
        int i = fieldIndex(name);
        // The number is written into the existing raw slot using the field's own width and
        // decimals, e.g. GLOBAL (7 wide, 2 decimals) for 12.34.
        codec::formatNumber(v, fields_[size_t(i)].width, fields_[size_t(i)].decimals, raw_[size_t(i)]);
        return *this;
    }

    // Linear search that compares the upper-cased name with the stored upper-case names, so
    // "madre", "Madre" and "MADRE" all find index 1; a name that matches no field gives -1.
    int fieldIndex(std::string_view name) const override
    {
        for (size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].name == upperAscii(name)) return int(i);
        return -1;
    }
    const FieldInfo& fieldInfo(int index) const override { return fields_[size_t(index)]; }
    std::string_view rawField(int index) const override { return raw_[size_t(index)]; }
    uint32_t recNo() const override { return recno; }
    bool deleted() const override { return isDeleted; }
    // "parto -> madre" resolves through this alias, while "otra->madre" is rejected as an unknown
    // alias.
    std::string_view alias() const override { return "PARTO"; }
    // A memo field with no entry reads as an empty string, which is what NOTA gives on a blank
    // record.
    std::string memo(int index) const override
    {
        auto it = memos.find(index);
        return it == memos.end() ? std::string() : it->second;
    }

    // Public so tests can set them directly; sampleRecord sets recno to 7, which recno() returns.
    uint32_t recno = 1;
    bool isDeleted = false;
    std::map<int, std::string> memos;

private:
    std::vector<FieldInfo> fields_;
    std::vector<std::string> raw_;
};

// FECHA is left blank and PARIDA is true; many expected values below depend on both, e.g.
// dtos(fecha) is eight blanks and empty(fecha) is true.
FakeRecord sampleRecord()
{
    FakeRecord r;
    r.set("fechaparto", "20240315").set("madre", "AB12000123").set("numprov", "240017");
    r.set("version", "1").set("tipo", "O").set("parida", "T").set("nombre", "Pepa");
    r.setNumber("hoja", 12).setNumber("linea", 3).setNumber("global", 12.34);
    // Memos are keyed by field index, not name; the trailing blank in the text is kept in the
    // result.
    r.memos[r.fieldIndex("nota")] = "memo text ";
    r.recno = 7;
    return r;
}

// Wrapping the expected dtos text keeps a date expectation apart from a plain const char* string
// in the variant.
struct D {
    const char* dtos;
};
using Expected = std::variant<const char*, double, D, bool>;

// Renders a value as its type letter and contents, only for the trace message; Nil falls out of
// the switch as "U".
std::string describe(const Value& v)
{
    switch (v.type) {
    case ValueType::Char: return "C \"" + v.str + "\"";
    case ValueType::Numeric: return "N " + std::to_string(v.num);
    case ValueType::Date: return "D " + v.date.dtos();
    case ValueType::Logical: return v.log ? "L .T." : "L .F.";
    case ValueType::Nil: break;
    }
    return "U";
}

// ASSERT_EQ only leaves this helper, so a wrong type skips the value check for that case while
// runCases still goes on to the next one.
void expectValue(const Value& got, const Expected& want, const std::string& text)
{
    SCOPED_TRACE(text + " -> " + describe(got));
    if (auto s = std::get_if<const char*>(&want)) {
        ASSERT_EQ(got.type, ValueType::Char);
        EXPECT_EQ(got.str, *s);
    } else if (auto n = std::get_if<double>(&want)) {
        ASSERT_EQ(got.type, ValueType::Numeric);
        EXPECT_DOUBLE_EQ(got.num, *n);
    } else if (auto d = std::get_if<D>(&want)) {
        ASSERT_EQ(got.type, ValueType::Date);
        EXPECT_EQ(got.date.dtos(), d->dtos);
    } else {
        ASSERT_EQ(got.type, ValueType::Logical);
        EXPECT_EQ(got.log, std::get<bool>(want));
    }
}

struct Case {
    const char* text;
    Expected want;
};

// A compile or evaluation ExpressionError becomes a recorded failure, so one bad case does not
// hide the rest; other exception types are not caught here.
void runCases(std::initializer_list<Case> cases, const FakeRecord& record)
{
    for (const Case& c : cases) {
        try {
            Expression e = Expression::compile(c.text, record);
            expectValue(e.eval(record), c.want, c.text);
        } catch (const ExpressionError& err) {
            ADD_FAILURE() << c.text << ": " << err.what();
        }
    }
}

} // namespace

TEST(Expression, FieldsConcatenationAndArithmetic)
{
    // Worked examples: Str(Hoja,4) gives "  12", Str(Linea,2) gives " 3" and the blank Fecha gives
    // eight blanks, 16 characters in all. '-' moves the left side's trailing blanks to the end, so
    // "Pepa      " - "X" is "PepaX      ". 1/0 gives 0, a blank date plus 1 stays blank, and 15
    // March minus 1 March is 14 days.
    runCases({
        {"dtos(fechaparto)+madre+numprov", "20240315AB12000123240017"},
        {"Version+Tipo+Str(Hoja, 4)+Str(Linea, 2)+Dtos( Fecha )", "1O  12 3        "},
        {"Madre+Dtos( FechaParto )", "AB1200012320240315"},
        {"MADRE", "AB12000123"},
        {"field->Madre", "AB12000123"},
        {"parto -> madre", "AB12000123"},
        {"nombre + 'X'", "Pepa      X"},
        {"nombre - 'X'", "PepaX      "},
        {"'AB ' - 'CD ' - 'E'", "ABCDE  "},
        // Only the left operand's own blanks move, not those of text before it.
        {"'  ' + ('   ' - 'X')", "  X   "},
        {"\"d'q\" + [a\"b] + 'x[y]'", "d'qa\"bx[y]"},
        {"nota", "memo text "},
        {"hoja * 2 + linea", 27.0},
        {"2 + 3 * 4", 14.0},
        {"(2 + 3) * 4", 20.0},
        {"-hoja + 1", -11.0},
        {"10 / 4", 2.5},
        {"7 % 3", 1.0},
        {"2 ** 3 + 2 ^ 2", 12.0},
        {"1 / 0", 0.0},
        {".5 + 1.25", 1.75},
        {"global", 12.34},
        {"1000 - global", 1000 - 12.34},
        {"fechaparto + 1", D{"20240316"}},
        {"1 + fechaparto", D{"20240316"}},
        {"fechaparto - 15", D{"20240229"}},
        {"fechaparto - ctod('01/03/24')", 14.0},
        {"fecha + 1", D{"        "}},
    }, sampleRecord());
}

TEST(Expression, ComparisonsAndLogic)
{
    // '=' checks the right side as a prefix while '==' needs both sides equal; bytes compare
    // unsigned, so lowercase sorts above uppercase. .AND. binds tighter than .OR., which makes
    // ".F. .AND. .T. .OR. .T." true.
    runCases({
        // = with SET EXACT OFF: a shorter right side compares as a prefix.
        {"'ABC' = 'AB'", true},
        {"'AB' = 'ABC'", false},
        {"'X' = ''", true},
        {"'' = 'X'", false},
        {"madre = 'AB12'", true},
        {"'ABC' == 'AB'", false},
        {"'AB' == 'AB'", true},
        {"'ABC' <> 'AB'", false},
        {"'ABC' # 'ABD'", true},
        {"'ABC' != 'AB'", false},
        {"'AB' < 'ABC'", true},
        {"'ABC' > 'AB'", false},
        {"'ABC' >= 'AB'", true},
        {"'ABC' <= 'AB'", true},
        {"'abc' > 'ABD'", true},
        {"'\xA5' > 'Z'", true},   // unsigned bytes: 0xA5 sorts after the letters
        {"'\x7F' < '\x80'", true},
        {"hoja = 12", true},
        {"hoja < 12.5", true},
        {"global >= 12.34", true},
        {"hoja <> linea", true},
        {"fechaparto > fecha", true},
        {"fechaparto = ctod('15/03/2024')", true},
        {"parida = .T.", true},
        {".F. < .T.", true},
        {"'1200' $ madre", true},
        {"'' $ madre", false},
        {".T. .AND. .F.", false},
        {".t. .or. .f.", true},
        {".NOT. parida", false},
        {"!parida", false},
        {"! (hoja = 3)", true},
        {"!empty(madre) .and. hoja > 10 .or. .f.", true},
        {".F. .AND. .T. .OR. .T.", true},
        {"hoja > 10 .AND. 'AB' $ madre .AND. !deleted()", true},
        {"iif(parida, 'S', 'N')", "S"},
        {"iif(hoja > 20, 1, 2)", 2.0},
        {"iif(parida, fechaparto, fecha)", D{"20240315"}},
    }, sampleRecord());
}

TEST(Expression, Functions)
{
    // str defaults to width 10 and rounds half away from zero (2.5 becomes 3, -2.5 becomes -3); a
    // result too wide for the field becomes asterisks, e.g. 99.995 rounds to 100.00, six
    // characters, so width 5 gives "*****". substr counts a negative start from the end and treats
    // start 0 as 1; padc puts the extra pad character on the right.
    runCases({
        {"dtos(fecha)", "        "},
        {"str(global)", "        12"},
        {"str(global, 6, 1)", "  12.3"},
        {"str(hoja, 4)", "  12"},
        {"str(-12, 3)", "-12"},
        {"str(-12, 2)", "**"},
        {"str(12, 6, 2)", " 12.00"},
        {"str(2.5, 1)", "3"},
        {"str(-2.5, 2)", "-3"},
        {"str(1000, 3)", "***"},
        {"str(-0.001, 5, 2)", " 0.00"},
        {"str(1.005, 5, 2)", " 1.01"},
        {"str(99.995, 5, 2)", "*****"},
        {"str(1000 - hoja, 3) + str(999 - linea, 3)", "988996"},
        {"substr(madre, 3)", "12000123"},
        {"substr(madre, 3, 2)", "12"},
        {"substr(madre, 20)", ""},
        {"substr(madre, -3)", "123"},
        {"substr('abc', 0, 2)", "ab"},
        {"substr('abc', 2, 10)", "bc"},
        {"substr('abc', 2, 0)", ""},
        {"left(madre, 2) + dtos(fechaparto)", "AB20240315"},
        {"left('abc', 5)", "abc"},
        {"left('abc', -1)", ""},
        {"right(madre, 3)", "123"},
        {"right('abc', 5)", "abc"},
        {"right('abc', 0)", ""},
        {"upper(nombre)", "PEPA      "},
        {"lower('AbC1')", "abc1"},
        {"trim(nombre) + '|'", "Pepa|"},
        {"rtrim(nombre) + '|'", "Pepa|"},
        {"ltrim('  a ') + '|'", "a |"},
        {"alltrim('  a ') + '|'", "a|"},
        {"upper(substr(nombre, 2, 2)) + str(len(trim(nombre)), 2)", "EP 4"},
        {"val('  12.5')", 12.5},
        {"val('-3')", -3.0},
        {"val('abc')", 0.0},
        {"val(numprov) + 1", 240018.0},
        {"empty(fecha)", true},
        {"empty(fechaparto)", false},
        {"empty('   ')", true},
        {"empty('')", true},
        {"empty(madre)", false},
        {"empty(0)", true},
        {"empty(hoja)", false},
        {"empty(.F.)", true},
        {"deleted()", false},
        {"recno()", 7.0},
        {"year(fechaparto)", 2024.0},
        {"month(fechaparto)", 3.0},
        {"day(fechaparto)", 15.0},
        {"year(fecha)", 0.0},
        {"ctod('15/03/24')", D{"20240315"}},
        {"ctod('')", D{"        "}},
        {"dtoc(fechaparto)", "15/03/24"},
        {"dtoc(fecha)", "  /  /  "},
        {"padr('ab', 4) + '|'", "ab  |"},
        {"padl('ab', 4, '0')", "00ab"},
        {"padc('ab', 5, '*')", "*ab**"},
        {"padr('abcdef', 3)", "abc"},
        {"padl('abcdef', 3)", "abc"},
        {"len(madre)", 10.0},
        {"len('')", 0.0},
        {"at('12', madre)", 3.0},
        {"at('zz', madre)", 0.0},
        {"at('', madre)", 0.0},
        {"int(-2.7)", -2.0},
        {"int(2.7)", 2.0},
        {"abs(-3)", 3.0},
        {"round(2.5, 0)", 3.0},
        {"round(-2.5, 0)", -3.0},
        {"round(1.005, 2)", 1.01},
        {"round(1250, -2)", 1300.0},
        {"max(1, 2)", 2.0},
        {"min(hoja, linea)", 3.0},
        {"max(fechaparto, fecha)", D{"20240315"}},
        {"min(fechaparto, fecha)", D{"        "}},
        {"space(3) + '|'", "   |"},
        {"replicate('ab', 3)", "ababab"},
    }, sampleRecord());
}

TEST(Expression, AbbreviatedFunctionNames)
{
    // A shortened name is accepted with four letters or more, as with SUBS, DESC, DELE and RECN.
    // Three letters (SUB, PAD, DES) are rejected, and so is a name longer than the built-in
    // (SUBSTRING). A blank between the name and its parenthesis is allowed.
    runCases({
        {"SUBS(madre, 3, 2)", "12"},
        {"subst( madre, 3, 2)", "12"},
        {"DESC(hoja)", -12.0},
        {"ALLT(' a ')", "a"},
        {"DELE()", false},
        {"RECN()", 7.0},
        {"Uppe(nombre)", "PEPA      "},
        {"Repl('a', 2)", "aa"},
        {"dtos (fechaparto)", "20240315"},
    }, sampleRecord());

    FakeRecord r = sampleRecord();
    for (const char* text : {"SUB(madre, 1)", "SUBSTRING(madre, 1)", "PAD('a', 2)", "DES(hoja)"}) {
        EXPECT_THROW(Expression::compile(text, r), ExpressionError) << text;
    }
}

TEST(Expression, DescendBytes)
{
    FakeRecord r = sampleRecord();
    // The 5-byte text holds an embedded NUL and is then padded to the field's 10 bytes, so Descend
    // must treat every byte, NUL and padding blanks included.
    r.set("nombre", std::string("A \xA5\x00z", 5));
    Date parto = Date::fromDtos("20240315");
    // On numbers and logicals Descend negates; on dates it gives a number that falls as the date
    // rises, and a blank date gives a fixed value. Applying it twice returns the original text.
    runCases({
        {"descend('A')", "\xBF"},
        {"descend(' ')", "\xE0"},
        {"descend(fechaparto)", double(5231808 - parto.julian())},
        {"descend(fecha)", 5231808.0},
        {"descend(hoja)", -12.0},
        {"descend(parida)", false},
        {"descend(descend(madre)) == madre", true},
    }, r);

    Expression e = Expression::compile("Descend(nombre)", r);
    EXPECT_EQ(e.eval(r).str, std::string("\xBF\xE0\x5B\x00\x86\xE0\xE0\xE0\xE0\xE0", 10));

    // A blank code under Descend() is all 0xE0, and all of it is key.
    Expression blank = Expression::compile("Descend(madre)", r);
    // The compile-time type and length of Descend(madre) match the field, 10 bytes, even though
    // MADRE holds text in this record.
    EXPECT_EQ(blank.type(), ValueType::Char);
    EXPECT_EQ(blank.length(), 10);
    FakeRecord empty;
    std::string key;
    blank.evalKey(empty, key);
    EXPECT_EQ(key, std::string(10, '\xE0'));

    // Descending an earlier date gives the larger number.
    Expression d = Expression::compile("descend(fechaparto)", r);
    FakeRecord earlier = sampleRecord();
    earlier.set("fechaparto", "20240314");
    // The key is numeric, so an earlier date must give the larger number for a descending order to
    // work.
    EXPECT_GT(d.evalNumber(earlier), d.evalNumber(r));
}

TEST(Expression, TypeAndLengthOnBlankRecord)
{
    struct Shape {
        const char* text;
        ValueType type;
        int length;
    } shapes[] = {
        {"dtos(fechaparto)+madre+numprov", ValueType::Char, 24},
        {"Version+Tipo+Str(Hoja, 4)+Str(Linea, 2)+Dtos( Fecha )", ValueType::Char, 16},
        {"Madre+Dtos( Fecha )", ValueType::Char, 18},
        {"substr(madre, 6)", ValueType::Char, 5},
        {"left( Madre, 2)+Dtos(Fecha)", ValueType::Char, 10},
        {"str(hoja)", ValueType::Char, 10},
        {"trim(madre)", ValueType::Char, 0},
        {"iif(parida, madre, numprov)", ValueType::Char, 6},
        {"fecha", ValueType::Date, 0},
        {"descend(fecha)", ValueType::Numeric, 0},
        {"1000 - global", ValueType::Numeric, 0},
        {"parida .and. hoja > 0", ValueType::Logical, 0},
    };
    FakeRecord r = sampleRecord();
    for (const Shape& s : shapes) {
        Expression e = Expression::compile(s.text, r);
        EXPECT_EQ(e.type(), s.type) << s.text;
        EXPECT_EQ(e.length(), s.length) << s.text;
        EXPECT_EQ(e.text(), s.text);
    }
}

TEST(Expression, EvalKeyPadsToKeyLengthAndFollowsTheRecord)
{
    FakeRecord r = sampleRecord();
    Expression key = Expression::compile("dtos(fechaparto)+madre+numprov", r);
    std::string out = "leftover";
    // evalKey replaces whatever out held; a blank FECHAPARTO contributes eight blanks and MADRE
    // "CD" is padded to its 10 bytes.
    key.evalKey(r, out);
    EXPECT_EQ(out, "20240315AB12000123240017");
    r.set("madre", "CD").set("fechaparto", "");
    key.evalKey(r, out);
    EXPECT_EQ(out, "        CD        240017");

    // The key length comes from the blank record (parida false: numprov, 6 bytes).
    Expression varying = Expression::compile("iif(parida, trim(nombre), numprov)", r);
    ASSERT_EQ(varying.length(), 6);
    varying.evalKey(r, out);
    // The key is always the compiled 6 bytes: "Pepa" is padded to "Pepa  " and "Margarita" is cut
    // to "Margar", while appendText adds the whole uncut value.
    EXPECT_EQ(out, "Pepa  ");
    r.set("nombre", "Margarita");
    varying.evalKey(r, out);
    EXPECT_EQ(out, "Margar");
    std::string appended = ">";
    varying.appendText(r, appended);
    EXPECT_EQ(appended, ">Margarita");

    Expression cond = Expression::compile("madre = 'CD' .and. empty(fechaparto)", r);
    EXPECT_TRUE(cond.evalBool(r));
    r.set("madre", "AB");
    EXPECT_FALSE(cond.evalBool(r));

    Expression num = Expression::compile("hoja * 10 + linea", r);
    // 12 * 10 + 3 = 123; for a date result evalNumber gives its Julian day, here for 2024-01-01.
    EXPECT_DOUBLE_EQ(num.evalNumber(r), 123);
    Expression date = Expression::compile("fechaparto + 1", r);
    r.set("fechaparto", "20231231");
    EXPECT_DOUBLE_EQ(date.evalNumber(r), Date::fromDtos("20240101").julian());

    Expression today = Expression::compile("date()", r);
    EXPECT_EQ(today.type(), ValueType::Date);
    // date() depends on the clock, so only its type and that it is not blank are checked.
    EXPECT_FALSE(today.eval(r).date.empty());
}

TEST(Expression, ErrorsQuoteTheExpression)
{
    struct Bad {
        const char* text;
        const char* words;
    } bad[] = {
        {"", "vacía"},
        {"   ", "vacía"},
        {"madre +", "sintaxis"},
        {"madre madre", "sintaxis"},
        {"(madre", "paréntesis"},
        {"madre)", "paréntesis"},
        {"'abc", "cadena sin cerrar"},
        {"[abc", "cadena sin cerrar"},
        {"madre .x. hoja", "sintaxis"},
        {"madre @ hoja", "sintaxis"},
        {"substr(madre, 1", "paréntesis"},
        {"foo", "campo desconocido foo"},
        {"dtos(fechaparto) + numero", "campo desconocido numero"},
        {"otra->madre", "alias desconocido otra"},
        {"nofunc(madre)", "función desconocida nofunc"},
        {"madre + hoja", "tipos incompatibles"},
        {"hoja - madre", "tipos incompatibles"},
        {"fechaparto + fecha", "tipos incompatibles"},
        {"hoja = 'a'", "tipos incompatibles"},
        {".T. .AND. 1", "tipos incompatibles"},
        {"!madre", "tipos incompatibles"},
        {"-madre", "tipos incompatibles"},
        {"madre * 2", "tipos incompatibles"},
        {"hoja $ madre", "tipos incompatibles"},
        {"substr(madre)", "argumentos"},
        {"descend(madre, 1)", "argumentos"},
        {"deleted(1)", "argumentos"},
        {"substr(hoja, 1)", "argumento 1"},
        {"str(madre)", "argumento 1"},
        {"dtos(madre)", "argumento 1"},
        {"iif(hoja, 1, 2)", "argumento 1"},
        {"iif(parida, 1, 'a')", "mismo tipo"},
        {"max(hoja, fecha)", "MAX"},
    };
    // Messages are in Spanish; each must quote the failing text in double quotes and contain the
    // listed words, compared through upperAscii, so accented letters must match exactly. Type
    // clashes such as madre + hoja are already reported at compile time.
    FakeRecord r = sampleRecord();
    for (const Bad& b : bad) {
        try {
            Expression::compile(b.text, r);
            ADD_FAILURE() << "compiled: " << b.text;
        } catch (const ExpressionError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("\"" + std::string(b.text) + "\""), std::string::npos) << msg;
            EXPECT_NE(upperAscii(msg).find(upperAscii(b.words)), std::string::npos) << msg;
        }
    }

    Expression text = Expression::compile("madre", r);
    Expression number = Expression::compile("hoja", r);
    std::string out;
    EXPECT_THROW(text.evalBool(r), ExpressionError);
    EXPECT_THROW(text.evalNumber(r), ExpressionError);
    EXPECT_THROW(number.evalKey(r, out), ExpressionError);
    // A default-constructed Expression is not valid, and evaluating it throws rather than
    // producing a value.
    EXPECT_THROW(Expression().eval(r), ExpressionError);
    EXPECT_FALSE(Expression().valid());
}

// Text typed by the user (filters, the calculator) reaches the compiler: however deep or long
// it is, it gets an error, never a crash; and no count makes a function build a huge text.
TEST(Expression, DepthAndSizesAreBounded)
{
    FakeRecord r = sampleRecord();
    auto repeated = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    // 60 nested parentheses and 300 chained additions compile, while 4000 levels of nesting or
    // 20000 chained operators are refused with a message containing "demasiad". A long flat chain
    // is therefore bounded as well as deep nesting.
    struct Deep {
        std::string text;
        bool compiles;
    } deep[] = {
        {repeated("(", 60) + "hoja" + repeated(")", 60), true},
        {repeated("(", 4000) + "hoja" + repeated(")", 4000), false},
        {repeated("abs(", 4000) + "hoja" + repeated(")", 4000), false},
        {repeated("-", 4000) + "hoja", false},
        {repeated(".NOT. ", 4000) + "parida", false},
        {"hoja" + repeated(" + 1", 300), true},
        {"hoja" + repeated(" + 1", 20000), false},
        {"parida" + repeated(" .AND. parida", 20000), false},
    };
    for (const Deep& d : deep) {
        SCOPED_TRACE(d.text.substr(0, 40));
        if (d.compiles) {
            EXPECT_NO_THROW(Expression::compile(d.text, r).eval(r));
            continue;
        }
        try {
            Expression::compile(d.text, r);
            ADD_FAILURE() << "compiled";
        } catch (const ExpressionError& e) {
            const std::string msg = e.what();
            EXPECT_TRUE(msg.find("demasiad") != std::string::npos) << msg.substr(msg.size() - 120);
        }
    }

    // Requested sizes are capped rather than honoured: str never exceeds 255 characters and a huge
    // decimal count still fits the given width, while padr, padl and space stop at 65535.
    struct Sized {
        const char* text;
        size_t length;
    } sized[] = {
        {"str(hoja, 10, 1000000000)", 10},
        {"str(global, 1000000000, 1000000000)", 255},
        {"str(global, 12, 4)", 12},
        {"padr(madre, 1000000000)", 65535},
        {"padl(madre, 10 ^ 300)", 65535},
        {"space(10 ^ 12)", 65535},
    };
    for (const Sized& c : sized) {
        SCOPED_TRACE(c.text);
        Value v = Expression::compile(c.text, r).eval(r);
        ASSERT_EQ(v.type, ValueType::Char);
        EXPECT_EQ(v.str.size(), c.length);
    }
    EXPECT_EQ(Expression::compile("str(global, 12, 4)", r).eval(r).str, "     12.3400");
}

namespace {

// The notes store's key: the record number held big-endian in four bytes, as six digits,
// then the order byte. Free records (blank key) do not fit and sort together.
Value dbtIndice(std::span<const Value> args)
{
    const std::string& k = args[0].str;
    uint32_t n = 0;
    // Up to four bytes are read big-endian, e.g. bytes 0, 0, 1, 2 give 1 * 256 + 2 = 258,
    // formatted six wide as "   258". On the blank record four blanks give 0x20202020, too wide
    // for six digits, so the number becomes "******".
    for (size_t i = 0; i < 4 && i < k.size(); ++i) n = n << 8 | static_cast<unsigned char>(k[i]);
    std::string text;
    codec::formatNumber(double(n), 6, 0, text);
    // The fifth byte is the order byte, or a blank when the key is shorter, so "   258" plus "B"
    // is "   258B".
    return Value::ofString(text + (k.size() > 4 ? k.substr(4, 1) : std::string(" ")));
}

} // namespace

TEST(Expression, RegisteredFunctions)
{
    // Registered names are matched without regard to case; DBTINDICE below reaches this same
    // function.
    registerFunction("DbtIndice", dbtIndice);
    FakeRecord r = sampleRecord();
    r.set("dbt_indice", std::string("\0\0\x01\x02", 4)).set("dbt_orden", "B");

    Expression e = Expression::compile("DbtIndice(dbt_indice+dbt_orden)", r);
    EXPECT_EQ(e.type(), ValueType::Char);
    // Length 7 is the six digits plus the order byte.
    EXPECT_EQ(e.length(), 7);
    EXPECT_EQ(e.eval(r).str, "   258B");
    EXPECT_EQ(Expression::compile("DBTINDICE(dbt_indice+dbt_orden) + 'x'", r).eval(r).str, "   258Bx");
    std::string key;
    e.evalKey(FakeRecord(), key);
    EXPECT_EQ(key, "****** ");
    // Abbreviation is for the built-in names only.
    EXPECT_THROW(Expression::compile("DbtI(dbt_indice+dbt_orden)", r), ExpressionError);

    // Arguments arrive typed; a later registration does not change compiled expressions.
    registerFunction("Escala", [](std::span<const Value> a) { return Value::ofNumber(a[0].num * a[1].num); });
    Expression scaled = Expression::compile("escala(hoja, 2) + 1", r);
    registerFunction("ESCALA", [](std::span<const Value> a) { return Value::ofNumber(a[0].num * a[1].num * 100); });
    // scaled keeps the function it was compiled with, 12 * 2 + 1 = 25, while a fresh compile uses
    // the replacement, 12 * 2 * 100 = 2400.
    EXPECT_DOUBLE_EQ(scaled.eval(r).num, 25);
    EXPECT_DOUBLE_EQ(Expression::compile("escala(hoja, 2)", r).eval(r).num, 2400);

    // A function whose result type changes from record to record, or that fails, is an
    // expression error, not a crash or a silently wrong key.
    registerFunction("Cambiante", [](std::span<const Value> a) {
        return a[0].log ? Value::ofNumber(1) : Value::ofString("x");
    });
    // Compiled on the blank record, where the logical argument is false, so the recorded type is
    // Char; PARIDA true in r yields a number, and eval throws instead of returning it.
    Expression changing = Expression::compile("cambiante(parida)", FakeRecord());
    EXPECT_EQ(changing.type(), ValueType::Char);
    EXPECT_THROW(changing.eval(r), ExpressionError);
    registerFunction("Falla", [](std::span<const Value>) -> Value { throw std::runtime_error("sin datos"); });
    // Compiling already evaluates the expression to settle its type and length, so the
    // runtime_error raised by the function comes out of compile as an ExpressionError.
    EXPECT_THROW(Expression::compile("falla()", r), ExpressionError);

    // Removal is by name without regard to case; new compiles fail, but the already compiled
    // scaled still evaluates to 25.
    unregisterFunction("escala");
    EXPECT_THROW(Expression::compile("escala(hoja, 2)", r), ExpressionError);
    EXPECT_DOUBLE_EQ(scaled.eval(r).num, 25);

    // Built-in names and names that contain a blank cannot be registered and throw
    // std::invalid_argument.
    EXPECT_THROW(registerFunction("Substr", dbtIndice), std::invalid_argument);
    EXPECT_THROW(registerFunction("mal nombre", dbtIndice), std::invalid_argument);
}
