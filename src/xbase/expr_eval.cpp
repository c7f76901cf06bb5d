// Evaluation of compiled expressions. Every node's type is fixed at compile time, so each
// evaluator only meets the operations of its own type. Text is appended to one buffer and
// edited in place; temporaries live on a per-thread scratch string used as a stack
// (callers append, work on the appended part, and cut it off again), so that nested
// evaluation, including from registered functions, never allocates once warmed up.

#include "xbase/expr_program.h"
#include "xbase/error.h"
#include "xbase/fieldcodec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace xbase::expr {

// Every evaluation error goes through here, so each message carries the full expression text as
// well as the specific detail.
void fail(const std::string& text, const std::string& detail)
{
    throw ExpressionError("Error en la expresión \"" + text + "\": " + detail);
}

namespace {

// One buffer per thread, so evaluations running on different threads never share temporaries. Its
// contents only grow and shrink at the end, like a stack, and its capacity is reused from one
// evaluation to the next.
std::string& scratch()
{
    thread_local std::string buf;
    return buf;
}

// Restores the scratch stack on every exit path.
struct ScratchMark {
    std::string& buf;
    size_t base;
    // Records the current end of the scratch buffer; the destructor cuts it back there even when
    // an exception unwinds. Nested marks therefore pop in order: an outer mark at 0 appends "AB",
    // an inner mark at 2 appends "XYZ", and leaving the inner scope restores size 2.
    ScratchMark() : buf(scratch()), base(buf.size()) {}
    ~ScratchMark() { buf.resize(base); }
    // Positions are absolute offsets into buf. Views are taken only after every operand has been
    // appended, because a later append can move the buffer's storage.
    std::string_view view(size_t from, size_t to) const { return std::string_view(buf).substr(from, to - from); }
};

// Counts and positions come in as doubles; clamp before converting.
// Longest text a function builds from a count (SPACE, REPLICATE, PADR...): a field can hold no
// more. STR is narrower, as a numeric field is.
constexpr long long kMaxTextLength = 65535;
// Bounds the STR width; wider requests are cut to this.
constexpr long long kMaxStrWidth = 255;

// A NaN fails the first test and becomes the low bound. Clamping to ±1e9 keeps the cast in range,
// and the cast truncates toward zero: 2.9 gives 2, -2.9 gives -2.
long long toCount(double v)
{
    if (!(v > -1e9)) return -1000000000LL;
    if (v > 1e9) return 1000000000LL;
    return static_cast<long long>(v);
}

// The prefix rule of `=` with SET EXACT OFF: a right side that is a prefix of the left
// side (or empty) is equal; a left side that is a proper prefix of the right is less.
int compareText(std::string_view l, std::string_view r, bool exact)
{
    // Bytes compare as unsigned via memcmp. Example: "ABC" against "AB" matches on 2 bytes; the
    // left side is longer, so the result is 0 (equal) unless exact, and 1 when exact. "AB" against
    // "ABC" is -1 either way.
    size_t n = std::min(l.size(), r.size());
    int c = n ? std::memcmp(l.data(), r.data(), n) : 0;
    if (c != 0) return c < 0 ? -1 : 1;
    if (l.size() == r.size()) return 0;
    if (l.size() < r.size()) return -1;
    return exact ? 1 : 0;
}

// Maps a three-way result onto the operator. Exact tests c == 0 like Eq; its stricter meaning
// comes from the exact flag already passed to compareText.
bool compareResult(Cmp cmp, int c)
{
    switch (cmp) {
    case Cmp::Eq:
    case Cmp::Exact: return c == 0;
    case Cmp::Ne: return c != 0;
    case Cmp::Lt: return c < 0;
    case Cmp::Le: return c <= 0;
    case Cmp::Gt: return c > 0;
    case Cmp::Ge: return c >= 0;
    }
    return false;
}

// Uses only operator<, so two values neither of which is less, NaN included, compare as equal.
template <class T>
int compareValues(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Julian day 0 is the empty date; eight blanks keep the text the same width as a real date.
void appendDtos(std::string& out, int32_t jd)
{
    if (jd == 0) {
        out.append(8, ' ');
        return;
    }
    Date d = Date::fromJulian(jd);
    out += d.dtos();
}

// STR(): numbers with no fraction are by far the common case (sheet and line numbers) and
// round exactly, so they skip the general decimal formatting.
void appendStr(std::string& out, double v, long long width, long long decimals)
{
    // A zero or negative width yields no text at all.
    if (width <= 0) return;
    if (width > kMaxStrWidth) width = kMaxStrWidth;
    // More decimals than the width could never be shown; asked for, they would only cost
    // time and memory.
    decimals = std::clamp(decimals, 0LL, width);
    // The fast path is only for integral values below 1e15, which convert exactly to long long.
    // Example: -42, width 6, 1 decimal: digits "24", len = 2+1+2 = 5, one leading blank, giving "
    // -42.0".
    if (decimals <= 15 && std::fabs(v) < 1e15 && v == std::trunc(v)) {
        char digits[40];
        long long i = static_cast<long long>(v);
        bool negative = i < 0;
        // The magnitude is taken in unsigned arithmetic, and the digits are collected least
        // significant first.
        unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(i) : static_cast<unsigned long long>(i);
        int n = 0;
        do {
            digits[n++] = char('0' + u % 10);
            u /= 10;
        } while (u);
        long long len = n + (negative ? 1 : 0) + (decimals > 0 ? decimals + 1 : 0);
        // A number that does not fit the width shows as the whole width in asterisks: 12345 with
        // width 3 gives "***".
        if (len > width) {
            out.append(size_t(width), '*');
            return;
        }
        out.append(size_t(width - len), ' ');
        if (negative) out += '-';
        while (n) out += digits[--n];
        if (decimals > 0) {
            out += '.';
            out.append(size_t(decimals), '0');
        }
        return;
    }
    // Per-thread buffer, reused so that the general path does not allocate a new string on each
    // call.
    thread_local std::string text;
    codec::formatNumber(v, int(width), int(decimals), text);
    out += text;
}

// Negative decimals round to tens, hundreds and so on: with -2, p = 100 and 1250 becomes
// round(12.5)*100 = 1300, since std::round rounds halves away from zero. The -300 floor keeps the
// power finite.
double roundHalfAway(double v, long long decimals)
{
    if (!std::isfinite(v)) return v;
    if (decimals < 0) {
        double p = std::pow(10.0, double(-std::max(decimals, -300LL)));
        return std::round(v / p) * p;
    }
    // Beyond 15 decimals the value is returned unchanged, as it is when formatting fails below.
    // Otherwise the text is parsed back with strtod.
    if (decimals > 15) return v;
    // Rounds on the shortest decimal form, as fields are written (1.005 -> 1.01).
    thread_local std::string text;
    if (!codec::formatNumber(v, 80, int(decimals), text)) return v;
    return std::strtod(text.c_str(), nullptr);
}

// Blanks, tabs, CR and LF all count as empty, and an empty string is blank too.
bool blankText(std::string_view s)
{
    for (char ch : s)
        if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') return false;
    return true;
}

// Built afresh for each evaluation; it holds the program and the record by reference. Each typed
// method dispatches on the node's op and handles only the ops of its own type. Any other op
// reaches wrongOp.
class Evaluator {
public:
    Evaluator(const Expression::Program& p, const ExprContext& r) : p_(p), r_(r) {}

    void text(int32_t n, std::string& out) const;
    double num(int32_t n) const;
    int32_t date(int32_t n) const;
    bool log(int32_t n) const;
    void value(int32_t n, Value& v) const;

private:
    // The index is not checked; node numbers come from the compiled program.
    const Node& node(int32_t n) const { return p_.nodes[size_t(n)]; }
    Value call(const Node& nd) const;
    [[noreturn]] void wrongOp() const { fail(p_.text, "operación interna no válida"); }

    const Expression::Program& p_;
    const ExprContext& r_;
};

// str is cleared first because text() appends rather than overwrites. The date is stored as a
// Date, not as a Julian number.
void Evaluator::value(int32_t n, Value& v) const
{
    const Node& nd = p_.nodes[size_t(n)];
    v.type = nd.type;
    switch (nd.type) {
    case ValueType::Char: v.str.clear(); text(n, v.str); break;
    case ValueType::Numeric: v.num = num(n); break;
    case ValueType::Date: v.date = Date::fromJulian(date(n)); break;
    case ValueType::Logical: v.log = log(n); break;
    case ValueType::Nil: break;
    }
}

// Arguments are evaluated left to right into Values, then passed as a read-only span to the
// function stored at the node's fn slot.
Value Evaluator::call(const Node& nd) const
{
    // Small argument lists stay on the stack; Value's strings are short here.
    std::array<Value, 6> small;
    std::vector<Value> large;
    std::span<Value> args;
    // Up to six arguments use the fixed array; longer lists fall back to a heap vector.
    if (nd.list.size() <= small.size()) {
        args = std::span<Value>(small.data(), nd.list.size());
    } else {
        large.resize(nd.list.size());
        args = large;
    }
    for (size_t i = 0; i < nd.list.size(); ++i) value(nd.list[i], args[i]);
    Value result;
    try {
        result = (*p_.fns[size_t(nd.fn)])(std::span<const Value>(args.data(), args.size()));
    } catch (const Error&) {
        throw;
    } catch (const std::exception& e) {
        fail(p_.text, "la función " + nd.str + " falló: " + e.what());
    }
    // The function's type was recorded at compile time. A function that returns a different type
    // on some record fails here, so the typed evaluators can read the matching member.
    if (result.type != nd.type) fail(p_.text, "la función " + nd.str + " devolvió un tipo distinto del esperado");
    return result;
}

// Each case appends only after the current end of out and edits only that part. Text already in
// out belongs to the caller or to an enclosing node.
void Evaluator::text(int32_t n, std::string& out) const
{
    const Node& nd = node(n);
    switch (nd.op) {
    case Op::LitC: out += nd.str; return;
    // Raw field bytes, trailing blanks included, so a C field always contributes its full width.
    case Op::FieldC: out += r_.rawField(nd.field); return;
    case Op::FieldM: out += r_.memo(nd.field); return;
    case Op::Concat:
        for (int32_t k : nd.list) text(k, out);
        return;
    // The left operand's trailing blanks move to the end, keeping the total length. Example: "AB
    // " - "CD" keeps "AB", appends "CD", then 2 blanks, giving "ABCD  ".
    case Op::ConcatMinus: {
        // Only the blanks of the left operand move; earlier text in `out` is not ours.
        size_t start = out.size();
        text(nd.a, out);
        size_t end = out.size();
        size_t kept = end;
        while (kept > start && out[kept - 1] == ' ') --kept;
        out.resize(kept);
        text(nd.b, out);
        out.append(end - kept, ' ');
        return;
    }
    case Op::Iif:
        text(log(nd.a) ? nd.b : nd.c, out);
        return;
    case Op::Dtos: {
        const Node& arg = node(nd.a);
        // For a date field, the stored 8 bytes are copied straight when they parse to a non-empty
        // date. Anything else becomes 8 blanks, as appendDtos gives for the empty date.
        if (arg.op == Op::FieldD) {
            // A valid stored date is already its own DTOS text.
            std::string_view raw = r_.rawField(arg.field);
            if (raw.size() == 8 && !Date::fromDtos(raw).empty()) out += raw;
            else out.append(8, ' ');
            return;
        }
        appendDtos(out, date(nd.a));
        return;
    }
    case Op::Str: {
        double v = num(nd.a);
        // A negative operand index means the argument was omitted: width defaults to 10 and
        // decimals to 0.
        long long width = nd.b >= 0 ? toCount(num(nd.b)) : 10;
        long long decimals = nd.c >= 0 ? toCount(num(nd.c)) : 0;
        appendStr(out, v, width, decimals);
        return;
    }
    // The operand is appended in place and then cut down, so no temporary is needed. SUBSTR starts
    // are 1-based and a negative start counts from the end. With "HELLO": SUBSTR(,2,3) gives from
    // 1, count 3, "ELL"; a start of -2 gives from 3; RIGHT(,2) gives from 3, "LO".
    case Op::Substr:
    case Op::Left:
    case Op::Right: {
        size_t start = out.size();
        text(nd.a, out);
        long long len = static_cast<long long>(out.size() - start);
        long long from = 0, count = 0;
        if (nd.op == Op::Substr) {
            long long s = toCount(num(nd.b));
            if (s > 0) from = s - 1;
            else if (s < 0) from = std::max(0LL, len + s);
            from = std::min(from, len);
            count = nd.c >= 0 ? toCount(num(nd.c)) : len - from;
        } else if (nd.op == Op::Left) {
            count = toCount(num(nd.b));
        } else {
            count = std::min(toCount(num(nd.b)), len);
            from = len - std::max(count, 0LL);
        }
        // Keeps the kept range inside the operand text; a negative or oversized count becomes 0 or
        // the rest of the text.
        count = std::clamp(count, 0LL, len - from);
        if (from > 0) out.erase(start, size_t(from));
        out.resize(start + size_t(count));
        return;
    }
    case Op::Upper:
    case Op::Lower: {
        size_t start = out.size();
        text(nd.a, out);
        // Letters of the plain alphabet only: key order must not depend on a national table.
        bool up = nd.op == Op::Upper;
        for (size_t i = start; i < out.size(); ++i) {
            char& ch = out[i];
            if (up && ch >= 'a' && ch <= 'z') ch = char(ch - 32);
            else if (!up && ch >= 'A' && ch <= 'Z') ch = char(ch + 32);
        }
        return;
    }
    case Op::RTrim:
    case Op::LTrim:
    case Op::AllTrim: {
        size_t start = out.size();
        text(nd.a, out);
        // Only spaces are trimmed. Tabs and line breaks stay, unlike in blankText.
        if (nd.op != Op::LTrim) {
            size_t e = out.size();
            while (e > start && out[e - 1] == ' ') --e;
            out.resize(e);
        }
        if (nd.op != Op::RTrim) {
            size_t s = start;
            while (s < out.size() && out[s] == ' ') ++s;
            out.erase(start, s - start);
        }
        return;
    }
    // Each byte b becomes (256-b) & 0xFF, so 'A' (65) gives 191 and 'B' (66) gives 190, which
    // reverses ascending byte order; byte 0 stays 0.
    case Op::DescendC: {
        size_t start = out.size();
        text(nd.a, out);
        for (size_t i = start; i < out.size(); ++i)
            out[i] = char((256 - static_cast<unsigned char>(out[i])) & 0xFF);
        return;
    }
    case Op::Dtoc: {
        int32_t jd = date(nd.a);
        // The empty date gives a fixed 8-character text with slashes but no digits.
        out += jd ? Date::fromJulian(jd).toText() : std::string("  /  /  ");
        return;
    }
    // The width is clamped to 0..65535. The fill is the first character of the optional third
    // argument, built on the scratch stack so it never enters out; an empty or omitted one means a
    // blank. Text longer than the width is cut on the right. PADC puts the odd extra on the right:
    // PADC("AB",5,"*") gives "*AB**".
    case Op::PadR:
    case Op::PadL:
    case Op::PadC: {
        size_t start = out.size();
        text(nd.a, out);
        long long width = std::clamp(toCount(num(nd.b)), 0LL, kMaxTextLength);
        char fill = ' ';
        if (nd.c >= 0) {
            ScratchMark m;
            text(nd.c, m.buf);
            if (m.buf.size() > m.base) fill = m.buf[m.base];
        }
        size_t len = out.size() - start;
        size_t w = size_t(width);
        if (len >= w) {
            out.resize(start + w);
            return;
        }
        size_t missing = w - len;
        size_t before = nd.op == Op::PadR ? 0 : (nd.op == Op::PadL ? missing : missing / 2);
        out.insert(start, before, fill);
        out.append(missing - before, fill);
        return;
    }
    case Op::Space: {
        // Negative counts give no blanks, and large ones stop at kMaxTextLength.
        long long k = std::clamp(toCount(num(nd.a)), 0LL, kMaxTextLength);
        out.append(size_t(k), ' ');
        return;
    }
    case Op::Replicate: {
        size_t start = out.size();
        text(nd.a, out);
        size_t len = out.size() - start;
        // A zero or negative count, or an empty text, leaves nothing. The count is capped at
        // 65535/len + 1 copies: len 3 caps 100000 at 21846. Copies are appended from the first
        // copy already in out.
        long long times = toCount(num(nd.b));
        if (times <= 0 || len == 0) {
            out.resize(start);
            return;
        }
        times = std::min<long long>(times, kMaxTextLength / static_cast<long long>(len) + 1);
        for (long long t = 1; t < times; ++t) out.append(out, start, len);
        return;
    }
    case Op::Call: {
        // The result's type was checked in call(), so str holds the text.
        Value v = call(nd);
        out += v.str;
        return;
    }
    default: wrongOp();
    }
}

double Evaluator::num(int32_t n) const
{
    const Node& nd = node(n);
    switch (nd.op) {
    case Op::LitN: return nd.num;
    // The field's raw text is decoded to a number by the codec.
    case Op::FieldN: return codec::decodeNumber(r_.rawField(nd.field));
    case Op::Add: return num(nd.a) + num(nd.b);
    case Op::Sub: return num(nd.a) - num(nd.b);
    case Op::Mul: return num(nd.a) * num(nd.b);
    case Op::Div: {
        // Division by zero gives 0, as the classic run-time's default error handler does;
        // a key or filter must not stop on one odd record.
        double a = num(nd.a), b = num(nd.b);
        return b == 0 ? 0 : a / b;
    }
    case Op::Mod: {
        // A zero divisor gives 0 here too. std::fmod keeps the sign of the dividend: MOD(-7,3) is
        // -1.
        double a = num(nd.a), b = num(nd.b);
        return b == 0 ? 0 : std::fmod(a, b);
    }
    case Op::Pow: return std::pow(num(nd.a), num(nd.b));
    case Op::Neg: return -num(nd.a);
    case Op::DateDiff: return double(date(nd.a)) - double(date(nd.b));
    case Op::Iif: return log(nd.a) ? num(nd.b) : num(nd.c);
    case Op::Val: {
        // The operand text exists only on the scratch stack, and the mark removes it once decoded.
        ScratchMark m;
        text(nd.a, m.buf);
        return codec::decodeNumber(m.view(m.base, m.buf.size()));
    }
    case Op::Len: {
        ScratchMark m;
        // Counts every byte as evaluated, trailing blanks included, so LEN of a C field is its
        // width.
        text(nd.a, m.buf);
        return double(m.buf.size() - m.base);
    }
    case Op::At: {
        ScratchMark m;
        // The first operand is the needle and the second the text searched. The result is 1-based:
        // AT("LL","HELLO") finds offset 2 and returns 3. An empty needle or no match gives 0.
        text(nd.a, m.buf);
        size_t mid = m.buf.size();
        text(nd.b, m.buf);
        std::string_view needle = m.view(m.base, mid), hay = m.view(mid, m.buf.size());
        if (needle.empty()) return 0;
        size_t pos = hay.find(needle);
        return pos == std::string_view::npos ? 0 : double(pos + 1);
    }
    case Op::Recno: return double(r_.recNo());
    case Op::Year: return Date::fromJulian(date(nd.a)).year();
    case Op::Month: return Date::fromJulian(date(nd.a)).month();
    case Op::Day: return Date::fromJulian(date(nd.a)).day();
    case Op::Dow: return Date::fromJulian(date(nd.a)).dayOfWeek();
    // Subtracting from a fixed constant reverses date order: later dates give smaller numbers. The
    // result is numeric.
    case Op::DescendD: return 5231808.0 - double(date(nd.a));
    case Op::DescendN: return -num(nd.a);
    // Truncates toward zero: -2.7 gives -2.
    case Op::Int: return std::trunc(num(nd.a));
    case Op::Abs: return std::fabs(num(nd.a));
    // The decimals argument goes through toCount, so 2.9 decimals means 2.
    case Op::Round: return roundHalfAway(num(nd.a), toCount(num(nd.b)));
    case Op::Max:
    case Op::Min: {
        double a = num(nd.a), b = num(nd.b);
        return nd.op == Op::Max ? std::max(a, b) : std::min(a, b);
    }
    case Op::Call: return call(nd).num;
    default: wrongOp();
    }
}

// Dates travel as Julian day numbers, where 0 is the empty date.
int32_t Evaluator::date(int32_t n) const
{
    const Node& nd = node(n);
    switch (nd.op) {
    case Op::LitD: return int32_t(nd.num);
    case Op::FieldD: return codec::decodeDate(r_.rawField(nd.field)).julian();
    case Op::DateAdd:
    case Op::DateSub: {
        int32_t d = date(nd.a);
        double k = std::trunc(num(nd.b));
        // Both operands are evaluated before the empty-date test. A day count of 5.9 counts as 5,
        // and the sum is clamped to 0..1e8 before the int32 conversion and normalized through
        // fromJulian.
        if (d == 0) return 0;   // the empty date stays empty
        double jd = nd.op == Op::DateAdd ? d + k : d - k;
        return Date::fromJulian(int32_t(std::clamp(jd, 0.0, 1e8))).julian();
    }
    case Op::Iif: return log(nd.a) ? date(nd.b) : date(nd.c);
    case Op::Ctod: {
        ScratchMark m;
        text(nd.a, m.buf);
        // Parses the operand text through Date::fromText.
        return Date::fromText(m.view(m.base, m.buf.size())).julian();
    }
    // Read on every evaluation, so a key built from it depends on when it is evaluated.
    case Op::Today: return Date::today().julian();
    case Op::Max:
    case Op::Min: {
        // The empty date is 0, below every stored Julian day, so MIN with an empty date gives the
        // empty date.
        int32_t a = date(nd.a), b = date(nd.b);
        return nd.op == Op::Max ? std::max(a, b) : std::min(a, b);
    }
    case Op::Call: return call(nd).date.julian();
    default: wrongOp();
    }
}

bool Evaluator::log(int32_t n) const
{
    const Node& nd = node(n);
    switch (nd.op) {
    case Op::LitL: return nd.log;
    case Op::FieldL: return codec::decodeLogical(r_.rawField(nd.field));
    // && and || short-circuit: the right operand, and any registered function inside it, is not
    // evaluated when the left decides.
    case Op::And: return log(nd.a) && log(nd.b);
    case Op::Or: return log(nd.a) || log(nd.b);
    case Op::Not: return !log(nd.a);
    case Op::Iif: return log(nd.a) ? log(nd.b) : log(nd.c);
    case Op::Compare: {
        Cmp cmp = Cmp(nd.aux);
        int c = 0;
        // The left operand's type decides how both sides are read.
        switch (node(nd.a).type) {
        case ValueType::Char: {
            ScratchMark m;
            text(nd.a, m.buf);
            size_t mid = m.buf.size();
            text(nd.b, m.buf);
            // Only Exact passes the strict flag, so "ABC" = "AB" holds under Eq but not under
            // Exact.
            c = compareText(m.view(m.base, mid), m.view(mid, m.buf.size()), cmp == Cmp::Exact);
            break;
        }
        case ValueType::Numeric: c = compareValues(num(nd.a), num(nd.b)); break;
        case ValueType::Date: c = compareValues(date(nd.a), date(nd.b)); break;
        case ValueType::Logical: c = compareValues(int(log(nd.a)), int(log(nd.b))); break;
        case ValueType::Nil: wrongOp();
        }
        return compareResult(cmp, c);
    }
    case Op::Contains: {
        ScratchMark m;
        text(nd.a, m.buf);
        size_t mid = m.buf.size();
        text(nd.b, m.buf);
        // $ searches for the left operand inside the right one; an empty left side is never
        // contained.
        std::string_view needle = m.view(m.base, mid), hay = m.view(mid, m.buf.size());
        return !needle.empty() && hay.find(needle) != std::string_view::npos;
    }
    case Op::Empty: {
        const Node& arg = node(nd.a);
        switch (arg.type) {
        case ValueType::Char: {
            ScratchMark m;
            text(nd.a, m.buf);
            return blankText(m.view(m.base, m.buf.size()));
        }
        case ValueType::Numeric: return num(nd.a) == 0;
        case ValueType::Date: return date(nd.a) == 0;
        case ValueType::Logical: return !log(nd.a);
        // A Nil operand counts as empty, as does a false logical.
        case ValueType::Nil: return true;
        }
        return true;
    }
    case Op::Deleted: return r_.deleted();
    // Inverts, so true sorts before false in a descending key.
    case Op::DescendL: return !log(nd.a);
    case Op::Call: return call(nd).log;
    default: wrongOp();
    }
}

} // namespace

void evalText(const Expression::Program& p, int32_t n, const ExprContext& r, std::string& out)
{
    // Each entry point builds a throwaway Evaluator for one record and starts at node n of the
    // program.
    Evaluator(p, r).text(n, out);
}

double evalNum(const Expression::Program& p, int32_t n, const ExprContext& r) { return Evaluator(p, r).num(n); }

int32_t evalDate(const Expression::Program& p, int32_t n, const ExprContext& r) { return Evaluator(p, r).date(n); }

bool evalLog(const Expression::Program& p, int32_t n, const ExprContext& r) { return Evaluator(p, r).log(n); }

void evalValue(const Expression::Program& p, int32_t n, const ExprContext& r, Value& out)
{
    Evaluator(p, r).value(n, out);
}

} // namespace xbase::expr
