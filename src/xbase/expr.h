#pragma once
// xBase expressions: index keys, FOR conditions and filters.
//
// An expression is compiled once against a table's structure (field references become
// field indexes, every node gets its type) and then evaluated per record through an
// ExprContext. Evaluation does no parsing and, for text, writes into a caller's buffer.

#include "xbase/value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace xbase {

struct FieldInfo {
    std::string name;
    char type = 'C';    // C, N, F, D, L, M
    int width = 0;
    int decimals = 0;
};

// The record an expression runs on. The same object (or one with the same structure)
// serves as the schema at compile time.
class ExprContext {
public:
    virtual ~ExprContext() = default;
    // Case-insensitive; -1 when the table has no such field.
    virtual int fieldIndex(std::string_view name) const = 0;
    virtual const FieldInfo& fieldInfo(int index) const = 0;
    // The field's bytes in the current record (exactly `width` bytes).
    virtual std::string_view rawField(int index) const = 0;
    virtual uint32_t recNo() const = 0;
    virtual bool deleted() const = 0;
    // ALIAS->FIELD is accepted when ALIAS matches this (case-insensitive) or is FIELD.
    virtual std::string_view alias() const { return {}; }
    // Text of an M field of the current record.
    virtual std::string memo(int /*index*/) const { return {}; }
};

class Expression {
public:
    Expression();   // empty: valid() is false and evaluating it throws
    ~Expression();
    Expression(const Expression&);
    Expression& operator=(const Expression&);
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    // Throws ExpressionError (unknown field or function, bad syntax, type mismatch).
    // Registered functions are called once here, on a blank record, to learn their type.
    static Expression compile(std::string_view text, const ExprContext& schema);

    Value eval(const ExprContext& record) const;
    // Logical expressions only (FOR conditions, filters); throws otherwise.
    bool evalBool(const ExprContext& record) const;
    // Numeric expressions, and dates as their Julian day (0 for the empty date).
    double evalNumber(const ExprContext& record) const;
    // Character expressions: the text padded with blanks or cut to length(), so that
    // it is the key as an index stores it. `out` is overwritten; its capacity is reused.
    void evalKey(const ExprContext& record, std::string& out) const;
    // Character expressions: the text as evaluated (no padding), appended to `out`.
    void appendText(const ExprContext& record, std::string& out) const;

    bool valid() const { return impl_ != nullptr; }
    ValueType type() const;
    // Length of the text on a blank record for character expressions; 0 for the others.
    int length() const;
    const std::string& text() const;

    struct Program;

private:
    std::shared_ptr<const Program> impl_;
};

using ExprFunction = std::function<Value(std::span<const Value>)>;

// Makes `name` callable in expressions compiled afterwards (case-insensitive). A new
// registration under the same name replaces the old one for later compilations only.
// Registered names are used whole (no 4-letter abbreviation) and may not hide a built-in.
void registerFunction(std::string_view name, ExprFunction fn);
void unregisterFunction(std::string_view name);

} // namespace xbase
