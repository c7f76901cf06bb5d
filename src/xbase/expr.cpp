// Compiler of xBase expressions: a recursive-descent parser that builds typed nodes.
// Types are settled here, so evaluation never checks them; field names become indexes.

#include "xbase/expr.h"
#include "xbase/error.h"
#include "xbase/expr_program.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>

namespace xbase {

using expr::Cmp;
using expr::Node;
using expr::Op;

namespace {

// Upper-cases byte by byte through unsigned char, so bytes above 127 reach toupper as non-negative
// values, as toupper requires.
std::string upper(std::string_view s)
{
    std::string u(s);
    for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// An identifier starts with a letter or an underscore and goes on with letters, digits or
// underscores; registerFunction checks function names with these same two tests.
bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Spanish type names used in the type-mismatch messages of the compiler; Nil, and any value
// outside the enum, fall through to the undefined label.
const char* typeName(ValueType t)
{
    switch (t) {
    case ValueType::Char: return "carácter";
    case ValueType::Numeric: return "numérico";
    case ValueType::Date: return "fecha";
    case ValueType::Logical: return "lógico";
    case ValueType::Nil: break;
    }
    return "indefinido";
}

// ---- registered functions -------------------------------------------------------------

struct Registry {
    // Compilation takes this lock shared for each lookup; registerFunction and unregisterFunction
    // take it exclusively, so lookups may run in parallel.
    std::shared_mutex mutex;
    // Keyed by the upper-case name. A compiled program keeps its own shared pointer to each
    // function it calls, so replacing or erasing an entry here does not pull it away from the
    // program.
    std::map<std::string, std::shared_ptr<const ExprFunction>> functions;
};

// A function-local static, built on first use, so registration may happen from other static
// initialisers without order problems.
Registry& registry()
{
    static Registry r;
    return r;
}

// Returns a copy of the pointer taken under the lock, so the caller still holds the function after
// the lock is released, even if another thread replaces it.
std::shared_ptr<const ExprFunction> findRegistered(const std::string& upperName)
{
    Registry& r = registry();
    std::shared_lock lock(r.mutex);
    auto it = r.functions.find(upperName);
    return it == r.functions.end() ? nullptr : it->second;
}

// ---- built-in functions ---------------------------------------------------------------

struct Builtin {
    // Full upper-case name; abbreviations found by findBuiltinAbbreviated are resolved to it
    // before builtinCall compares names.
    const char* name;
    // Argument counts accepted, checked in parseCall before builtinCall checks the argument types.
    int minArgs;
    int maxArgs;
};

// Sorted; a name of four letters or more that starts exactly one of these stands for it.
constexpr Builtin kBuiltins[] = {
    {"ABS", 1, 1},     {"ALLTRIM", 1, 1}, {"AT", 2, 2},       {"CTOD", 1, 1},    {"DATE", 0, 0},
    {"DAY", 1, 1},     {"DELETED", 0, 0}, {"DESCEND", 1, 1},  {"DOW", 1, 1},     {"DTOC", 1, 1},
    {"DTOS", 1, 1},    {"EMPTY", 1, 1},   {"IF", 3, 3},       {"IIF", 3, 3},     {"INT", 1, 1},
    {"LEFT", 2, 2},    {"LEN", 1, 1},     {"LOWER", 1, 1},    {"LTRIM", 1, 1},   {"MAX", 2, 2},
    {"MIN", 2, 2},     {"MONTH", 1, 1},   {"PADC", 2, 3},     {"PADL", 2, 3},    {"PADR", 2, 3},
    {"RECNO", 0, 0},   {"REPLICATE", 2, 2}, {"RIGHT", 2, 2},  {"ROUND", 2, 2},   {"RTRIM", 1, 1},
    {"SPACE", 1, 1},   {"STR", 1, 3},     {"SUBSTR", 2, 3},   {"TRIM", 1, 1},    {"UPPER", 1, 1},
    {"VAL", 1, 1},     {"YEAR", 1, 1},
};

// Linear search over the table; compared against the upper-cased name, so the case in which a
// function is written does not matter.
const Builtin* findBuiltinExact(const std::string& upperName)
{
    for (const Builtin& b : kBuiltins)
        if (upperName == b.name) return &b;
    return nullptr;
}

// Returns the one built-in that starts with the name: SUBS gives SUBSTR and REPL gives REPLICATE,
// while a name under four letters gives null even when it is a unique prefix.
const Builtin* findBuiltinAbbreviated(const std::string& upperName)
{
    if (upperName.size() < 4) return nullptr;
    const Builtin* found = nullptr;
    for (const Builtin& b : kBuiltins) {
        if (std::string_view(b.name).starts_with(upperName)) {
            // A second match makes the abbreviation ambiguous, and it is refused rather than taken
            // as the first match.
            if (found) return nullptr;
            found = &b;
        }
    }
    return found;
}

// ---- lexer ----------------------------------------------------------------------------

enum class Tok { End, Ident, Number, String, LParen, RParen, Comma, Arrow, Operator, True, False, And, Or, Not };

// One lexical unit; the parser reads tokens by kind and looks at text only for operators,
// identifiers and strings.
struct Token {
    Tok kind = Tok::End;
    std::string text;   // identifier (as written), string contents, operator spelling
    double num = 0;
    size_t pos = 0;     // 0-based offset in the expression
};

// Splits the whole text into tokens in one pass and always ends the list with exactly one End
// token, which the parser relies on so that peek() never runs past the list.
class Lexer {
public:
    // Keeps a reference to the text, so the string must outlive run(); the compiler passes the
    // text stored in its own program.
    explicit Lexer(const std::string& text) : s_(text) {}

    std::vector<Token> run()
    {
        std::vector<Token> out;
        for (;;) {
            while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
            Token t;
            // The End token's position is the text length, which is what the "ends too early"
            // message reports.
            t.pos = i_;
            if (i_ >= s_.size()) {
                out.push_back(t);
                return out;
            }
            char c = s_[i_];
            if (isIdentStart(c)) {
                size_t b = i_;
                while (i_ < s_.size() && isIdentChar(s_[i_])) ++i_;
                t.kind = Tok::Ident;
                t.text = s_.substr(b, i_ - b);
            } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                       (c == '.' && i_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_ + 1])))) {
                // A number starts with a digit, or with a point followed by a digit, so .5 is the
                // number 0.5 while .T. goes on to the logical branch.
                size_t b = i_;
                while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
                // A point is taken as decimal only when a digit follows it, so in x=1.AND.y=2 the
                // number is 1 and .AND. is lexed as its own token.
                if (i_ < s_.size() && s_[i_] == '.' && i_ + 1 < s_.size() &&
                    std::isdigit(static_cast<unsigned char>(s_[i_ + 1]))) {
                    ++i_;
                    while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
                }
                t.kind = Tok::Number;
                t.text = s_.substr(b, i_ - b);
                // The text holds only digits and at most one point, so strtod reads all of it.
                t.num = std::strtod(t.text.c_str(), nullptr);
            } else if (c == '"' || c == '\'' || c == '[') {
                // Strings may be delimited by double quotes, single quotes or square brackets;
                // there is no escape, so a string cannot contain its own closing character.
                char close = c == '[' ? ']' : c;
                size_t e = s_.find(close, i_ + 1);
                // The lexer reports only an offset and a reason; Compiler::run turns this into the
                // expression error with a 1-based position.
                if (e == std::string::npos) throw SyntaxError{i_, "cadena sin cerrar"};
                t.kind = Tok::String;
                // The token keeps the contents without the delimiters, and the scan resumes after
                // the closing one.
                t.text = s_.substr(i_ + 1, e - i_ - 1);
                i_ = e + 1;
            } else if (c == '.') {
                // Scans the letters after the point; the word must be non-empty and end at a
                // second point, so ".." and ".x" without a closing point are refused.
                size_t e = i_ + 1;
                while (e < s_.size() && std::isalpha(static_cast<unsigned char>(s_[e]))) ++e;
                if (e >= s_.size() || s_[e] != '.' || e == i_ + 1) throw SyntaxError{i_, "punto inesperado"};
                std::string word = upper(s_.substr(i_ + 1, e - i_ - 1));
                // The word is upper-cased first, so .and. and .t. are accepted; .Y. and .N. stand
                // for true and false alongside .T. and .F.
                if (word == "T" || word == "Y") t.kind = Tok::True;
                else if (word == "F" || word == "N") t.kind = Tok::False;
                else if (word == "AND") t.kind = Tok::And;
                else if (word == "OR") t.kind = Tok::Or;
                else if (word == "NOT") t.kind = Tok::Not;
                else throw SyntaxError{i_, "operador desconocido ." + word + "."};
                // The spelling is stored upper-cased, so operator messages show one form whatever
                // the user typed.
                t.text = "." + word + ".";
                i_ = e + 1;
            } else {
                // The first match wins, so each two-character operator is listed before its
                // one-character prefix: "**" before "*", "<=" before "<", "->" before "-".
                static const char* const ops[] = {"**", "==", "<>", "!=", "<=", ">=", "->", "+", "-", "*", "/",
                                                  "%",  "^",  "=",  "#",  "<",  ">",  "!",  "$", "(", ")", ","};
                const char* hit = nullptr;
                for (const char* op : ops)
                    if (s_.compare(i_, std::strlen(op), op) == 0) {
                        hit = op;
                        break;
                    }
                if (!hit) throw SyntaxError{i_, std::string("carácter inesperado '") + c + "'"};
                t.text = hit;
                i_ += t.text.size();
                if (t.text == "(") t.kind = Tok::LParen;
                else if (t.text == ")") t.kind = Tok::RParen;
                else if (t.text == ",") t.kind = Tok::Comma;
                else if (t.text == "->") t.kind = Tok::Arrow;
                else t.kind = Tok::Operator;
            }
            out.push_back(std::move(t));
        }
    }

    // Thrown only inside the lexer and caught by Compiler::run, which turns it into the expression
    // error.
    struct SyntaxError {
        size_t pos;
        std::string what;
    };

private:
    const std::string& s_;
    size_t i_ = 0;
};

// A record of blanks: what a new record holds. Keys get their type and length from it.
class BlankRecord final : public ExprContext {
public:
    // maxWidth is the widest field referenced so far, so one string of blanks can be cut to the
    // width of any field the expression reads; a negative width becomes 0.
    BlankRecord(const ExprContext& schema, int maxWidth) : schema_(schema), blanks_(size_t(std::max(maxWidth, 0)), ' ') {}
    int fieldIndex(std::string_view name) const override { return schema_.fieldIndex(name); }
    const FieldInfo& fieldInfo(int index) const override { return schema_.fieldInfo(index); }
    std::string_view rawField(int index) const override
    {
        // The field's width from the schema, clamped at zero, cut from the shared blanks.
        return std::string_view(blanks_).substr(0, size_t(std::max(schema_.fieldInfo(index).width, 0)));
    }
    // A blank record has no record number and is never deleted, so RECNO() and DELETED() give 0
    // and false when measured.
    uint32_t recNo() const override { return 0; }
    bool deleted() const override { return false; }
    std::string_view alias() const override { return schema_.alias(); }

private:
    const ExprContext& schema_;
    std::string blanks_;
};

// ---- parser and type checker ----------------------------------------------------------

class Compiler {
public:
    // Creates the program and copies the text into it; the lexer later reads that copy by
    // reference.
    Compiler(std::string_view text, const ExprContext& schema) : schema_(schema)
    {
        prog_ = std::make_shared<Expression::Program>();
        prog_->text = std::string(text);
    }

    // Lexes, parses from the lowest precedence level, requires that every token is used, and for a
    // character result measures the key length on a blank record.
    std::shared_ptr<Expression::Program> run()
    {
        try {
            toks_ = Lexer(prog_->text).run();
        } catch (const Lexer::SyntaxError& e) {
            syntax(e.pos, e.what);
        }
        // The token list always ends in End, so front() exists; an empty or all-blank text is
        // refused here.
        if (toks_.front().kind == Tok::End) expr::fail(prog_->text, "expresión vacía");
        int32_t root = parseOr();
        // Tokens left after a complete expression: a stray ")" gets its own message, anything else
        // means two operands stood side by side, as in "a b".
        if (peek().kind != Tok::End) {
            if (peek().kind == Tok::RParen) syntax(peek().pos, "paréntesis de cierre sobrante");
            syntax(peek().pos, "se esperaba un operador");
        }
        prog_->root = root;
        prog_->type = prog_->nodes[size_t(root)].type;
        // Character expressions are evaluated once on a record of blanks, each field blank at its
        // full width; the resulting size is the length to which evalKey pads or cuts every later
        // key.
        if (prog_->type == ValueType::Char) {
            BlankRecord blank(schema_, maxWidth_);
            std::string out;
            expr::evalText(*prog_, root, blank, out);
            prog_->length = int(out.size());
        }
        return prog_;
    }

private:
    // The stored offset is 0-based; the message shows it 1-based, so an error at the first
    // character reports position 1.
    [[noreturn]] void syntax(size_t pos, const std::string& what)
    {
        expr::fail(prog_->text, "error de sintaxis en la posición " + std::to_string(pos + 1) + " (" + what + ")");
    }
    [[noreturn]] void fail(const std::string& detail) { expr::fail(prog_->text, detail); }

    const Token& peek() const { return toks_[pos_]; }
    // Never steps past the final End token, so peek() stays valid after the end is reached and
    // repeated calls keep returning End.
    const Token& next() { return toks_[pos_ < toks_.size() - 1 ? pos_++ : pos_]; }
    // True only for an operator token with exactly this spelling.
    bool isOp(const char* op) const { return peek().kind == Tok::Operator && peek().text == op; }

    const Node& node(int32_t n) const { return prog_->nodes[size_t(n)]; }
    ValueType typeOf(int32_t n) const { return node(n).type; }

    // Parsing and evaluating recurse once per level of nesting: text a user types must not be
    // able to run either out of stack.
    static constexpr int kMaxNesting = 100;
    // The depth of the node tree, counted in add(). Left-associative chains such as a+b+c+...
    // deepen the tree inside a loop, without nesting the parser, so they are limited here instead
    // of by kMaxNesting.
    static constexpr int kMaxTreeDepth = 500;

    // Counts levels of parser recursion: every parseOr entry (so each parenthesis and each call
    // argument) and every prefix operator adds one, and the destructor releases it on return or on
    // a throw.
    class Nesting {
    public:
        explicit Nesting(Compiler& c) : c_(c)
        {
            if (++c_.nesting_ > kMaxNesting) c_.fail("demasiados niveles de paréntesis o de operadores anidados");
        }
        ~Nesting() { --c_.nesting_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Compiler& c_;
    };

    // Gives each node a depth one more than its deepest child, kept in depths_ parallel to the
    // nodes: in a+b the two leaves have depth 1 and the sum has depth 2. Children are always added
    // before their parent, so their depths are already known.
    int32_t add(Node nd)
    {
        int depth = 0;
        for (int32_t child : {nd.a, nd.b, nd.c})
            if (child >= 0) depth = std::max(depth, depths_[size_t(child)]);
        // Concat and call nodes keep their operands in the list instead of a, b and c, so those
        // count too.
        for (int32_t child : nd.list) depth = std::max(depth, depths_[size_t(child)]);
        if (++depth > kMaxTreeDepth) fail("expresión demasiado larga: tiene más de " + std::to_string(kMaxTreeDepth) + " operaciones encadenadas");
        depths_.push_back(depth);
        prog_->nodes.push_back(std::move(nd));
        return int32_t(prog_->nodes.size() - 1);
    }
    int32_t add(Op op, ValueType type, int32_t a = -1, int32_t b = -1, int32_t c = -1)
    {
        Node nd;
        nd.op = op;
        nd.type = type;
        nd.a = a;
        nd.b = b;
        nd.c = c;
        return add(std::move(nd));
    }

    // Builds the mismatch message from the operand types, naming one type for a prefix operator
    // and two for a binary one.
    [[noreturn]] void operandError(const std::string& op, int32_t a, int32_t b = -1)
    {
        std::string detail = "tipos incompatibles en el operador " + op + " (" + typeName(typeOf(a));
        if (b >= 0) detail += std::string(" y ") + typeName(typeOf(b));
        fail(detail + ")");
    }

    // Precedence from low to high: .OR., .AND., .NOT., relations, + and -, * / %, ** and ^, unary
    // signs, primaries. Each binary level loops, so operators of one level group from the left.
    int32_t parseOr()
    {
        Nesting nesting(*this);
        int32_t l = parseAnd();
        while (peek().kind == Tok::Or) {
            next();
            int32_t r = parseAnd();
            // Both operands must already be logical; types are settled here, so evaluation never
            // checks them.
            if (typeOf(l) != ValueType::Logical || typeOf(r) != ValueType::Logical) operandError(".OR.", l, r);
            l = add(Op::Or, ValueType::Logical, l, r);
        }
        return l;
    }

    int32_t parseAnd()
    {
        int32_t l = parseNot();
        while (peek().kind == Tok::And) {
            next();
            int32_t r = parseNot();
            if (typeOf(l) != ValueType::Logical || typeOf(r) != ValueType::Logical) operandError(".AND.", l, r);
            l = add(Op::And, ValueType::Logical, l, r);
        }
        return l;
    }

    // "!" is accepted as .NOT.; prefix not recurses into itself, so .NOT..NOT.x builds two nodes
    // and each counts toward kMaxNesting.
    int32_t parseNot()
    {
        if (peek().kind == Tok::Not || isOp("!")) {
            next();
            Nesting nesting(*this);
            int32_t a = parseNot();
            if (typeOf(a) != ValueType::Logical) operandError(".NOT.", a);
            return add(Op::Not, ValueType::Logical, a);
        }
        return parseRelation();
    }

    // Relations chain from the left, but each result is logical, so a=b=c type-checks only when c
    // is logical, compared with the result of a=b.
    int32_t parseRelation()
    {
        int32_t l = parseSum();
        for (;;) {
            // A token that is not an operator, or an operator that is not relational, ends the
            // relation and leaves the token to the caller.
            if (peek().kind != Tok::Operator) return l;
            const std::string op = peek().text;
            Cmp cmp;
            if (op == "=") cmp = Cmp::Eq;
            else if (op == "==") cmp = Cmp::Exact;
            else if (op == "<>" || op == "#" || op == "!=") cmp = Cmp::Ne;
            else if (op == "<") cmp = Cmp::Lt;
            else if (op == "<=") cmp = Cmp::Le;
            else if (op == ">") cmp = Cmp::Gt;
            else if (op == ">=") cmp = Cmp::Ge;
            else if (op == "$") {
                // "$" tests whether the left text is contained in the right: both sides must be
                // text, the result is logical, and it takes no comparison code.
                next();
                int32_t r = parseSum();
                if (typeOf(l) != ValueType::Char || typeOf(r) != ValueType::Char) operandError(op, l, r);
                l = add(Op::Contains, ValueType::Logical, l, r);
                continue;
            } else {
                return l;
            }
            next();
            int32_t r = parseSum();
            // Both sides must have the same type; any of the four types may be compared.
            if (typeOf(l) != typeOf(r)) operandError(op, l, r);
            int32_t n = add(Op::Compare, ValueType::Logical, l, r);
            // The comparison kind travels in aux, so one Compare op serves all seven relations.
            prog_->nodes[size_t(n)].aux = uint8_t(cmp);
            l = n;
        }
    }

    int32_t parseSum()
    {
        int32_t l = parseProduct();
        while (isOp("+") || isOp("-")) {
            const std::string op = next().text;
            int32_t r = parseProduct();
            ValueType lt = typeOf(l), rt = typeOf(r);
            // Plus joins two texts, adds two numbers, or adds days to a date in either order; the
            // number-first form swaps its operands so DateAdd always has the date in a.
            if (op == "+") {
                if (lt == ValueType::Char && rt == ValueType::Char) l = concat(l, r);
                else if (lt == ValueType::Numeric && rt == ValueType::Numeric) l = add(Op::Add, lt, l, r);
                else if (lt == ValueType::Date && rt == ValueType::Numeric) l = add(Op::DateAdd, lt, l, r);
                else if (lt == ValueType::Numeric && rt == ValueType::Date) l = add(Op::DateAdd, rt, r, l);
                else operandError(op, l, r);
            } else {
                // Minus on two texts gives ConcatMinus, date minus number is a date, and date
                // minus date is a number of days.
                if (lt == ValueType::Char && rt == ValueType::Char) l = add(Op::ConcatMinus, lt, l, r);
                else if (lt == ValueType::Numeric && rt == ValueType::Numeric) l = add(Op::Sub, lt, l, r);
                else if (lt == ValueType::Date && rt == ValueType::Numeric) l = add(Op::DateSub, lt, l, r);
                else if (lt == ValueType::Date && rt == ValueType::Date) l = add(Op::DateDiff, ValueType::Numeric, l, r);
                else operandError(op, l, r);
            }
        }
        return l;
    }

    // Chains of + on text become one node, so a key like a+b+c appends three times.
    int32_t concat(int32_t l, int32_t r)
    {
        Node nd;
        nd.op = Op::Concat;
        nd.type = ValueType::Char;
        // Flattens both sides: when a+b already made the list [a, b], adding c gives [a, b, c]
        // instead of a nested node; a parenthesised concat on the right is flattened too.
        if (node(l).op == Op::Concat) nd.list = node(l).list;
        else nd.list.push_back(l);
        if (node(r).op == Op::Concat) nd.list.insert(nd.list.end(), node(r).list.begin(), node(r).list.end());
        else nd.list.push_back(r);
        return add(std::move(nd));
    }

    int32_t parseProduct()
    {
        int32_t l = parsePower();
        while (isOp("*") || isOp("/") || isOp("%")) {
            const std::string op = next().text;
            int32_t r = parsePower();
            if (typeOf(l) != ValueType::Numeric || typeOf(r) != ValueType::Numeric) operandError(op, l, r);
            // The three operators share one type rule, only numbers; the op is chosen from the
            // spelling.
            l = add(op == "*" ? Op::Mul : op == "/" ? Op::Div : Op::Mod, ValueType::Numeric, l, r);
        }
        return l;
    }

    // Powers also group from the left here: 2^3^2 parses as (2^3)^2, which is 64. Unary signs bind
    // tighter, so -2^2 is (-2)^2, which is 4.
    int32_t parsePower()
    {
        int32_t l = parseUnary();
        while (isOp("**") || isOp("^")) {
            const std::string op = next().text;
            int32_t r = parseUnary();
            if (typeOf(l) != ValueType::Numeric || typeOf(r) != ValueType::Numeric) operandError(op, l, r);
            l = add(Op::Pow, ValueType::Numeric, l, r);
        }
        return l;
    }

    // Unary plus only checks that the operand is numeric and returns it unchanged; unary minus
    // adds a Neg node.
    int32_t parseUnary()
    {
        if (isOp("-") || isOp("+")) {
            const std::string op = next().text;
            Nesting nesting(*this);
            int32_t a = parseUnary();
            if (typeOf(a) != ValueType::Numeric) operandError(op, a);
            return op == "-" ? add(Op::Neg, ValueType::Numeric, a) : a;
        }
        return parsePrimary();
    }

    int32_t parsePrimary()
    {
        const Token& t = peek();
        switch (t.kind) {
        case Tok::Number: {
            Node nd;
            nd.op = Op::LitN;
            nd.type = ValueType::Numeric;
            nd.num = next().num;
            return add(std::move(nd));
        }
        case Tok::String: {
            Node nd;
            nd.op = Op::LitC;
            nd.type = ValueType::Char;
            nd.str = next().text;
            return add(std::move(nd));
        }
        case Tok::True:
        case Tok::False: {
            Node nd;
            nd.op = Op::LitL;
            nd.type = ValueType::Logical;
            nd.log = next().kind == Tok::True;
            return add(std::move(nd));
        }
        // A parenthesis goes back to the lowest level through parseOr, which is where its nesting
        // is counted; the parentheses themselves leave no node.
        case Tok::LParen: {
            next();
            int32_t e = parseOr();
            if (peek().kind != Tok::RParen) syntax(peek().pos, "falta un paréntesis de cierre");
            next();
            return e;
        }
        case Tok::Ident: {
            Token id = next();
            if (peek().kind == Tok::LParen) return parseCall(id);
            // alias->field: FIELD and _FIELD are always accepted, any other alias must match the
            // context's alias ignoring case, and the field is then looked up by name as if written
            // alone.
            if (peek().kind == Tok::Arrow) {
                next();
                if (peek().kind != Tok::Ident) syntax(peek().pos, "se esperaba un nombre de campo");
                Token field = next();
                std::string alias = upper(id.text);
                if (alias != "FIELD" && alias != "_FIELD" && (schema_.alias().empty() || upper(schema_.alias()) != alias))
                    fail("alias desconocido " + id.text);
                return fieldRef(field.text);
            }
            return fieldRef(id.text);
        }
        // The End and default cases both end in syntax(), which never returns.
        case Tok::End: syntax(t.pos, "la expresión termina antes de tiempo");
        default: syntax(t.pos, "no se esperaba '" + t.text + "'");
        }
    }

    // C and M fields become text, N and F numbers, D dates and L logicals, whatever the case of
    // the type letter; any other type is refused. The widest field seen sizes the blank record.
    int32_t fieldRef(const std::string& name)
    {
        int index = schema_.fieldIndex(name);
        if (index < 0) fail("campo desconocido " + name);
        const FieldInfo& info = schema_.fieldInfo(index);
        Node nd;
        nd.field = index;
        switch (std::toupper(static_cast<unsigned char>(info.type))) {
        case 'C': nd.op = Op::FieldC; nd.type = ValueType::Char; break;
        case 'N':
        case 'F': nd.op = Op::FieldN; nd.type = ValueType::Numeric; break;
        case 'D': nd.op = Op::FieldD; nd.type = ValueType::Date; break;
        case 'L': nd.op = Op::FieldL; nd.type = ValueType::Logical; break;
        case 'M': nd.op = Op::FieldM; nd.type = ValueType::Char; break;
        default: fail("el campo " + name + " es de un tipo que no se puede usar en expresiones");
        }
        maxWidth_ = std::max(maxWidth_, info.width);
        return add(std::move(nd));
    }

    // Arguments are parsed and type-checked before the name is looked up, so an error inside an
    // argument is reported before an unknown function name.
    int32_t parseCall(const Token& id)
    {
        next(); // (
        std::vector<int32_t> args;
        if (peek().kind != Tok::RParen) {
            for (;;) {
                args.push_back(parseOr());
                if (peek().kind == Tok::Comma) {
                    next();
                    continue;
                }
                break;
            }
        }
        if (peek().kind != Tok::RParen) syntax(peek().pos, "falta un paréntesis de cierre en " + id.text);
        next();

        std::string name = upper(id.text);
        // Lookup order: exact built-in name, then a registered function, then a built-in
        // abbreviation; a registered name therefore wins over an abbreviation it matches.
        const Builtin* b = findBuiltinExact(name);
        if (!b) {
            if (auto fn = findRegistered(name)) return registeredCall(id.text, std::move(fn), std::move(args));
            b = findBuiltinAbbreviated(name);
        }
        if (!b) fail("función desconocida " + id.text);
        // Counts are checked here, so builtinCall may index every argument up to the built-in's
        // minimum without checking.
        if (int(args.size()) < b->minArgs || int(args.size()) > b->maxArgs)
            fail("número de argumentos incorrecto en " + id.text);
        return builtinCall(b->name, id.text, args);
    }

    // Checks only arguments that were given, so an absent optional argument, such as the third of
    // SUBSTR, passes.
    void expectArg(const std::string& fname, const std::vector<int32_t>& args, size_t i, ValueType t)
    {
        if (i < args.size() && typeOf(args[i]) != t)
            fail("el argumento " + std::to_string(i + 1) + " de " + fname + " debe ser de tipo " + typeName(t) +
                 " y es de tipo " + typeName(typeOf(args[i])));
    }

    // name is the full built-in name, abbreviations already resolved; written is the user's
    // spelling, used in the messages.
    int32_t builtinCall(std::string_view name, const std::string& written, const std::vector<int32_t>& args)
    {
        using VT = ValueType;
        // -1 marks an absent argument, which add() stores as "no child".
        auto arg = [&](size_t i) { return i < args.size() ? args[i] : -1; };
        // Checks each given argument against its type in order and builds the node with up to
        // three children: STR(n, 10) checks the first two and leaves c unset.
        auto sig = [&](Op op, VT result, std::initializer_list<VT> types) {
            size_t i = 0;
            for (VT t : types) expectArg(written, args, i++, t);
            return add(op, result, arg(0), arg(1), arg(2));
        };
        if (name == "DTOS") return sig(Op::Dtos, VT::Char, {VT::Date});
        if (name == "STR") return sig(Op::Str, VT::Char, {VT::Numeric, VT::Numeric, VT::Numeric});
        if (name == "SUBSTR") return sig(Op::Substr, VT::Char, {VT::Char, VT::Numeric, VT::Numeric});
        if (name == "LEFT") return sig(Op::Left, VT::Char, {VT::Char, VT::Numeric});
        if (name == "RIGHT") return sig(Op::Right, VT::Char, {VT::Char, VT::Numeric});
        if (name == "UPPER") return sig(Op::Upper, VT::Char, {VT::Char});
        if (name == "LOWER") return sig(Op::Lower, VT::Char, {VT::Char});
        // TRIM and RTRIM compile to the same node.
        if (name == "TRIM" || name == "RTRIM") return sig(Op::RTrim, VT::Char, {VT::Char});
        if (name == "LTRIM") return sig(Op::LTrim, VT::Char, {VT::Char});
        if (name == "ALLTRIM") return sig(Op::AllTrim, VT::Char, {VT::Char});
        if (name == "VAL") return sig(Op::Val, VT::Numeric, {VT::Char});
        // EMPTY and the functions without arguments take any type or none, so they skip the
        // signature check.
        if (name == "EMPTY") return add(Op::Empty, VT::Logical, arg(0));
        if (name == "DELETED") return add(Op::Deleted, VT::Logical);
        if (name == "RECNO") return add(Op::Recno, VT::Numeric);
        if (name == "YEAR") return sig(Op::Year, VT::Numeric, {VT::Date});
        if (name == "MONTH") return sig(Op::Month, VT::Numeric, {VT::Date});
        if (name == "DAY") return sig(Op::Day, VT::Numeric, {VT::Date});
        if (name == "DOW") return sig(Op::Dow, VT::Numeric, {VT::Date});
        if (name == "CTOD") return sig(Op::Ctod, VT::Date, {VT::Char});
        if (name == "DTOC") return sig(Op::Dtoc, VT::Char, {VT::Date});
        if (name == "DATE") return add(Op::Today, VT::Date);
        if (name == "PADR") return sig(Op::PadR, VT::Char, {VT::Char, VT::Numeric, VT::Char});
        if (name == "PADL") return sig(Op::PadL, VT::Char, {VT::Char, VT::Numeric, VT::Char});
        if (name == "PADC") return sig(Op::PadC, VT::Char, {VT::Char, VT::Numeric, VT::Char});
        if (name == "LEN") return sig(Op::Len, VT::Numeric, {VT::Char});
        if (name == "AT") return sig(Op::At, VT::Numeric, {VT::Char, VT::Char});
        if (name == "INT") return sig(Op::Int, VT::Numeric, {VT::Numeric});
        if (name == "ABS") return sig(Op::Abs, VT::Numeric, {VT::Numeric});
        if (name == "ROUND") return sig(Op::Round, VT::Numeric, {VT::Numeric, VT::Numeric});
        if (name == "SPACE") return sig(Op::Space, VT::Char, {VT::Numeric});
        if (name == "REPLICATE") return sig(Op::Replicate, VT::Char, {VT::Char, VT::Numeric});
        // A date argument gives a numeric result; text, numbers and logicals keep their type.
        if (name == "DESCEND") {
            switch (typeOf(args[0])) {
            case VT::Char: return add(Op::DescendC, VT::Char, args[0]);
            case VT::Date: return add(Op::DescendD, VT::Numeric, args[0]);
            case VT::Numeric: return add(Op::DescendN, VT::Numeric, args[0]);
            case VT::Logical: return add(Op::DescendL, VT::Logical, args[0]);
            case VT::Nil: break;
            }
            fail("tipo de argumento incorrecto en " + written);
        }
        // Both arguments must be numbers, or both dates, and the result has their type.
        if (name == "MAX" || name == "MIN") {
            VT t = typeOf(args[0]);
            if ((t != VT::Numeric && t != VT::Date) || typeOf(args[1]) != t)
                fail("los argumentos de " + written + " deben ser dos números o dos fechas");
            return add(name == "MAX" ? Op::Max : Op::Min, t, args[0], args[1]);
        }
        // The condition must be logical and both branches must share a type, which becomes the
        // type of the whole call.
        if (name == "IIF" || name == "IF") {
            expectArg(written, args, 0, VT::Logical);
            if (typeOf(args[1]) != typeOf(args[2]))
                fail(std::string("las dos ramas de ") + written + " deben ser del mismo tipo (" + typeName(typeOf(args[1])) +
                     " y " + typeName(typeOf(args[2])) + ")");
            return add(Op::Iif, typeOf(args[1]), args[0], args[1], args[2]);
        }
        // Reached only by a table entry that has no branch above.
        fail("función desconocida " + written);
    }

    // The result type of a registered function is learnt by calling it on a blank record.
    int32_t registeredCall(const std::string& written, std::shared_ptr<const ExprFunction> fn, std::vector<int32_t> args)
    {
        // The blank record is built with the fields seen so far, which include every field in the
        // arguments, so each field the arguments read comes in blank at its width.
        BlankRecord blank(schema_, maxWidth_);
        std::vector<Value> values(args.size());
        // The arguments are evaluated now, on the blank record, to give the function real values
        // of the right types.
        for (size_t i = 0; i < args.size(); ++i) expr::evalValue(*prog_, args[i], blank, values[i]);
        Value probe;
        try {
            probe = (*fn)(std::span<const Value>(values));
        } catch (const Error&) {
            throw;
        } catch (const std::exception& e) {
            fail("la función " + written + " falló: " + e.what());
        }
        // A Nil result would leave the node without a type, so a function must return a value on a
        // blank record to be usable.
        if (probe.type == ValueType::Nil) fail("la función " + written + " no devuelve ningún valor");
        // The program keeps its own reference to the function, and nd.fn indexes it, so evaluation
        // goes on working after the function is unregistered or replaced.
        prog_->fns.push_back(std::move(fn));
        Node nd;
        nd.op = Op::Call;
        nd.type = probe.type;
        nd.list = std::move(args);
        nd.fn = int32_t(prog_->fns.size() - 1);
        nd.str = written;
        return add(std::move(nd));
    }

    const ExprContext& schema_;
    std::shared_ptr<Expression::Program> prog_;
    std::vector<Token> toks_;
    size_t pos_ = 0;
    // Widest field width referenced so far; it sizes every BlankRecord.
    int maxWidth_ = 0;
    // Current parser recursion level, held by Nesting.
    int nesting_ = 0;
    // Depths of the nodes, indexed like the program's nodes, used by add() to limit the tree
    // depth.
    std::vector<int> depths_;  // parallel to the program's nodes
};

} // namespace

// ---- Expression -----------------------------------------------------------------------

Expression::Expression() = default;
Expression::~Expression() = default;
// Copies share one compiled program through the shared pointer instead of compiling it again.
Expression::Expression(const Expression&) = default;
Expression& Expression::operator=(const Expression&) = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

// Compiles against the field names and types the schema gives; any syntax or type error is thrown
// from here, so no half-compiled Expression is returned.
Expression Expression::compile(std::string_view text, const ExprContext& schema)
{
    Expression e;
    e.impl_ = Compiler(text, schema).run();
    return e;
}

namespace {

// A default-constructed Expression has no program, and every evaluation refuses it with this
// error.
const Expression::Program& programOf(const std::shared_ptr<const Expression::Program>& p)
{
    if (!p) throw ExpressionError("Expresión vacía: no se ha compilado ninguna expresión");
    return *p;
}

} // namespace

// Returns a value of the compiled type, whatever that type is.
Value Expression::eval(const ExprContext& record) const
{
    const Program& p = programOf(impl_);
    Value v;
    expr::evalValue(p, p.root, record, v);
    return v;
}

bool Expression::evalBool(const ExprContext& record) const
{
    const Program& p = programOf(impl_);
    if (p.type != ValueType::Logical) expr::fail(p.text, "la expresión no es de tipo lógico");
    return expr::evalLog(p, p.root, record);
}

// Dates are given as numbers through evalDate; text and logical expressions are refused.
double Expression::evalNumber(const ExprContext& record) const
{
    const Program& p = programOf(impl_);
    if (p.type == ValueType::Numeric) return expr::evalNum(p, p.root, record);
    if (p.type == ValueType::Date) return expr::evalDate(p, p.root, record);
    expr::fail(p.text, "la expresión no es numérica ni de fecha");
}

// Clears out, evaluates, then pads with blanks or cuts to the length measured at compile time, so
// every key of one expression has the same width: a length of 10 and a text of 7 characters gives
// 3 trailing blanks.
void Expression::evalKey(const ExprContext& record, std::string& out) const
{
    const Program& p = programOf(impl_);
    if (p.type != ValueType::Char) expr::fail(p.text, "la expresión no es de tipo carácter");
    out.clear();
    expr::evalText(p, p.root, record, out);
    out.resize(size_t(p.length), ' ');
}

// Appends to out without clearing it or fixing its length, for callers that build one string from
// several expressions.
void Expression::appendText(const ExprContext& record, std::string& out) const
{
    const Program& p = programOf(impl_);
    if (p.type != ValueType::Char) expr::fail(p.text, "la expresión no es de tipo carácter");
    expr::evalText(p, p.root, record, out);
}

// An expression never compiled reports type Nil, length 0 and empty text instead of throwing.
ValueType Expression::type() const { return impl_ ? impl_->type : ValueType::Nil; }

int Expression::length() const { return impl_ ? impl_->length : 0; }

const std::string& Expression::text() const
{
    // A static empty string, so the returned reference stays valid without a program.
    static const std::string none;
    return impl_ ? impl_->text : none;
}

// ---- registration ---------------------------------------------------------------------

void registerFunction(std::string_view name, ExprFunction fn)
{
    // Names are kept upper-cased and must be identifiers; an exact built-in name is refused, but a
    // name that abbreviates a built-in is accepted and wins over the abbreviation in parseCall.
    std::string key = upper(name);
    if (key.empty() || !isIdentStart(key[0]) || !std::all_of(key.begin(), key.end(), isIdentChar))
        throw std::invalid_argument("nombre de función no válido: " + std::string(name));
    if (findBuiltinExact(key)) throw std::invalid_argument("la función " + std::string(name) + " ya existe");
    if (!fn) throw std::invalid_argument("función vacía: " + std::string(name));
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    // Registering a name again replaces the earlier function; programs compiled before keep the
    // one they took.
    r.functions[key] = std::make_shared<const ExprFunction>(std::move(fn));
}

void unregisterFunction(std::string_view name)
{
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    // An unknown name does nothing; programs already compiled keep their own reference to the
    // function.
    r.functions.erase(upper(name));
}

} // namespace xbase
