/*
 * A tagged value: `type` says which one field holds it, and the rest keep their defaults; each of*
 * maker sets the tag and its field together.
 */
#pragma once
// A value of a field or of an expression.

#include "xbase/date.h"

#include <string>

namespace xbase {

// Char, Numeric, Date and Logical use the same letters as the field types in WorkArea::get.
enum class ValueType : char { Nil = 'U', Char = 'C', Numeric = 'N', Date = 'D', Logical = 'L' };

struct Value {
    ValueType type = ValueType::Nil;
    std::string str;     // Char
    double num = 0;      // Numeric
    xbase::Date date;    // Date
    bool log = false;    // Logical

    static Value ofString(std::string s) { Value v; v.type = ValueType::Char; v.str = std::move(s); return v; }
    static Value ofNumber(double n) { Value v; v.type = ValueType::Numeric; v.num = n; return v; }
    static Value ofDate(xbase::Date d) { Value v; v.type = ValueType::Date; v.date = d; return v; }
    static Value ofBool(bool b) { Value v; v.type = ValueType::Logical; v.log = b; return v; }

    // A default-constructed Value is nil.
    bool isNil() const { return type == ValueType::Nil; }
};

} // namespace xbase
