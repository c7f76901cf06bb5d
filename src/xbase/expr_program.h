#pragma once
// Inside of a compiled expression, shared by the compiler (expr.cpp) and the evaluator
// (expr_eval.cpp). Not part of the engine's interface.

#include "xbase/expr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace xbase::expr {

enum class Op : uint8_t {
    LitC, LitN, LitD, LitL,
    FieldC, FieldN, FieldD, FieldL, FieldM,
    Concat,       // list: text operands joined
    ConcatMinus,  // a - b on text: a's trailing blanks go after b
    Add, Sub, Mul, Div, Mod, Pow, Neg,
    DateAdd,      // a date, b days
    DateSub,      // a date, b days
    DateDiff,     // a date - b date, in days
    Compare,      // aux: Cmp; operand type is nodes[a].type
    Contains,     // a $ b
    And, Or, Not,
    Iif,          // a ? b : c
    Dtos, Str, Substr, Left, Right, Upper, Lower, RTrim, LTrim, AllTrim, Val, Empty,
    Deleted, Recno, Year, Month, Day, Dow, DescendC, DescendD, DescendN, DescendL,
    Ctod, Dtoc, Today, PadR, PadL, PadC, Len, At, Int, Abs, Round, Max, Min, Space, Replicate,
    Call,         // list: arguments; fn: index into Program::fns
};

enum class Cmp : uint8_t { Eq, Exact, Ne, Lt, Le, Gt, Ge };

struct Node {
    Op op = Op::LitL;
    ValueType type = ValueType::Nil;
    uint8_t aux = 0;
    int32_t a = -1, b = -1, c = -1;   // operands; -1 when absent
    std::vector<int32_t> list;        // Concat and Call operands
    int32_t field = -1;               // Field*: index in the record
    int32_t fn = -1;                  // Call
    double num = 0;                   // LitN; LitD holds the Julian day
    bool log = false;                 // LitL
    std::string str;                  // LitC; function name for Call
};

} // namespace xbase::expr

namespace xbase {

struct Expression::Program {
    std::string text;
    std::vector<expr::Node> nodes;
    std::vector<std::shared_ptr<const ExprFunction>> fns;
    int32_t root = -1;
    ValueType type = ValueType::Nil;
    int length = 0;
};

namespace expr {

// Evaluation entry points; `n` is a node of `p`. Text is appended to `out`.
void evalText(const Expression::Program& p, int32_t n, const ExprContext& r, std::string& out);
double evalNum(const Expression::Program& p, int32_t n, const ExprContext& r);
int32_t evalDate(const Expression::Program& p, int32_t n, const ExprContext& r);
bool evalLog(const Expression::Program& p, int32_t n, const ExprContext& r);
void evalValue(const Expression::Program& p, int32_t n, const ExprContext& r, Value& out);

[[noreturn]] void fail(const std::string& text, const std::string& detail);

} // namespace expr
} // namespace xbase
