/*
 * Turns a formula text into a tree of nodes and computes a number, condition or text from it.
 * Parser descends through one method per precedence level, from comparison down to single
 * operands, and records the parameter names it meets. Evaluation walks the finished tree and asks
 * the caller's lookup for parameter values, so one parse can serve many evaluations. Types are
 * checked during evaluation, not while parsing. A formula must parse successfully before Evaluate
 * can give a result, and both stages keep the first error they meet.
 */
#include <algorithm>
#include <cmath>
#include <cwctype>

#include "tfam/Formula.h"
#include "vexa/Geometry.h"

namespace tfam {

// One step of the parsed formula. The kind decides what is filled in: a Constant uses value, a
// Name uses name alone, Negate has one child, Binary has two with the operator in name, and Call
// has its arguments in order. Nodes are held as pointers to const, so evaluation cannot alter the
// tree.
struct FormulaEvaluator::Node {
    enum class Kind { Constant, Name, Negate, Binary, Call };
    Kind kind = Kind::Constant;
    FormulaValue value;
    std::wstring name;  // parameter, operator or function
    std::vector<std::shared_ptr<const Node>> children;
};

namespace {

using Node = FormulaEvaluator::Node;
using NodePtr = std::shared_ptr<const Node>;

// Radians per degree. Formulas give angles in degrees while the standard trigonometric functions
// work in radians.
constexpr double kDegree = vexa::Constants::MATH_PI / 180;
// Absolute tolerance for = and <> on numbers, so 0.1 + 0.2 = 0.3 holds despite binary rounding.
constexpr double kEqualTolerance = 1e-9;

struct Function {
    const wchar_t* name;
    int minArgs;
    int maxArgs;  // -1: any number
};

// Names are in lower case because Call lowers the word before searching. The argument limits are
// checked at parse time, and RunCall relies on them when it indexes its arguments. A new entry
// also needs a branch in RunCall, whose last else treats whatever is left as rounddown.
const Function kFunctions[] = {
    {L"if", 3, 3},    {L"and", 1, -1},  {L"or", 1, -1},   {L"not", 1, 1},       {L"abs", 1, 1},
    {L"sqrt", 1, 1},  {L"exp", 1, 1},   {L"log", 1, 1},   {L"ln", 1, 1},        {L"sin", 1, 1},
    {L"cos", 1, 1},   {L"tan", 1, 1},   {L"asin", 1, 1},  {L"acos", 1, 1},      {L"atan", 1, 1},
    {L"round", 1, 1}, {L"roundup", 1, 1}, {L"rounddown", 1, 1}, {L"min", 1, -1}, {L"max", 1, -1},
    {L"pi", 0, 0},
};

const Function* FindFunction(const std::wstring& lowerName) {
    for (const Function& f : kFunctions)
        if (lowerName == f.name) return &f;
    return nullptr;
}

// Everything above 0x7F counts as part of a name, so Chinese parameter names work whatever the C
// locale says about them.
bool IsIdentifierChar(wchar_t c) { return std::iswalnum(c) || c == L'_' || c > 0x7F; }

NodePtr Constant(const FormulaValue& v) {
    auto p = std::make_shared<Node>();
    p->value = v;
    return p;
}

// Recursive descent over the text, with m_pos as the single shared cursor. A null node means
// failure. The parser holds references to the text and the name list, so both must outlive it.
class Parser {
public:
    // The names longest first, so that "Door Height 2" wins over "Door Height".
    Parser(const std::wstring& text, const std::vector<std::wstring>& longestFirst) : m_text(text), m_names(longestFirst) {}

    // Text left over after a complete expression is an error, which is how "1 2" is rejected.
    NodePtr Run() {
        NodePtr root = Comparison();
        if (!root) return nullptr;
        SkipSpaces();
        if (m_pos < m_text.size()) return Fail(L"多余的内容");
        return root;
    }

    std::wstring error;
    size_t errorAt = 0;
    // Names in order of first use, without duplicates. Both branches of an "if" contribute,
    // whichever is later chosen.
    std::vector<std::wstring> used;

private:
    // Keeps the first error, since outer levels may fail again while the null result travels up.
    // errorAt counts from 0, the position in the message from 1.
    NodePtr Fail(const std::wstring& what) {
        if (error.empty()) {
            errorAt = m_pos;
            error = L"公式语法错误：第" + std::to_wstring(m_pos + 1) + L"个字符处" + what;
        }
        return nullptr;
    }

    void SkipSpaces() {
        while (m_pos < m_text.size() && std::iswspace(m_text[m_pos])) ++m_pos;
    }
    // Leading spaces stay consumed even when the token does not match. Near the end of the text
    // compare sees a shorter piece, which cannot equal the token, so no length check is needed.
    bool Accept(const wchar_t* token) {
        SkipSpaces();
        const size_t n = std::wcslen(token);
        if (m_text.compare(m_pos, n, token) != 0) return false;
        m_pos += n;
        return true;
    }

    static NodePtr Binary(const std::wstring& op, NodePtr a, NodePtr b) {
        auto p = std::make_shared<Node>();
        p->kind = Node::Kind::Binary;
        p->name = op;
        p->children = {std::move(a), std::move(b)};
        return p;
    }

    // Lowest precedence. At most one comparison is taken per level, so "1 < 2 < 3" stops before
    // the second "<" and Run reports the rest as surplus; parentheses are needed to compare a
    // comparison.
    NodePtr Comparison() {
        NodePtr left = Additive();
        if (!left) return nullptr;
        // Two-character operators come first; otherwise "<=" would be taken as "<" and the "="
        // would fail as an operand.
        for (const wchar_t* op : {L"<>", L"<=", L">=", L"=", L"<", L">"}) {
            if (!Accept(op)) continue;
            NodePtr right = Additive();
            return right ? Binary(op, left, right) : nullptr;
        }
        return left;
    }

    // The loop makes the operators left-associative: "10 - 4 - 3" becomes (10 - 4) - 3 = 3. Term
    // does the same for * and /. When the right side fails, Join returns null and the loop ends.
    NodePtr Additive() {
        NodePtr left = Term();
        while (left) {
            if (Accept(L"+")) left = Join(L"+", left, Term());
            else if (Accept(L"-")) left = Join(L"-", left, Term());
            else break;
        }
        return left;
    }

    NodePtr Term() {
        NodePtr left = Unary();
        while (left) {
            if (Accept(L"*")) left = Join(L"*", left, Unary());
            else if (Accept(L"/")) left = Join(L"/", left, Unary());
            else break;
        }
        return left;
    }

    static NodePtr Join(const wchar_t* op, NodePtr left, NodePtr right) {
        return right ? Binary(op, std::move(left), std::move(right)) : nullptr;
    }

    // A sign binds more loosely than ^, so "-2^2" is -(2^2) = -4. The exponent is parsed by Unary
    // again, which allows "2^-1" and makes powers right-associative: "2^3^2" is 2^9 = 512.
    NodePtr Unary() {
        if (Accept(L"-")) {
            NodePtr operand = Unary();
            if (!operand) return nullptr;
            auto p = std::make_shared<Node>();
            p->kind = Node::Kind::Negate;
            p->children = {operand};
            return p;
        }
        if (Accept(L"+")) return Unary();
        NodePtr base = Primary();
        if (base && Accept(L"^")) return Join(L"^", base, Unary());
        return base;
    }

    // The order of attempts matters: numbers, text and parentheses, then function calls, parameter
    // names, and last the words yes, true, no and false. A parameter named like one of those words
    // therefore wins over the constant. Parameter names match case exactly; functions and
    // constants do not.
    NodePtr Primary() {
        SkipSpaces();
        if (m_pos >= m_text.size()) return Fail(L"缺少数值");
        const wchar_t c = m_text[m_pos];
        if (std::iswdigit(c) || (c == L'.' && m_pos + 1 < m_text.size() && std::iswdigit(m_text[m_pos + 1])))
            return Number();
        if (c == L'"') return Text();
        if (c == L'(') {
            ++m_pos;
            NodePtr inner = Comparison();
            if (!inner) return nullptr;
            if (!Accept(L")")) return Fail(L"缺少“)”");
            return inner;
        }
        if (NodePtr call = Call()) return call;
        // Call returns null both when this is no call and when its arguments are faulty. A
        // recorded error tells the two apart and stops the text from being tried as a name.
        if (!error.empty()) return nullptr;
        for (const std::wstring& name : m_names) {
            if (name.empty() || m_text.compare(m_pos, name.size(), name) != 0) continue;
            // A name ends where an identifier does, so "宽度2" is no use of "宽度".
            const size_t end = m_pos + name.size();
            if (end < m_text.size() && IsIdentifierChar(name.back()) && IsIdentifierChar(m_text[end])) continue;
            m_pos = end;
            if (std::find(used.begin(), used.end(), name) == used.end()) used.push_back(name);
            auto p = std::make_shared<Node>();
            p->kind = Node::Kind::Name;
            p->name = name;
            return p;
        }
        const size_t start = m_pos;
        size_t end = start;
        while (end < m_text.size() && IsIdentifierChar(m_text[end])) ++end;
        if (end == start) return Fail(L"无法识别“" + std::wstring(1, c) + L"”");
        const std::wstring word = m_text.substr(start, end - start);
        const std::wstring lower = vexa::StringUtil::ToLower(word);
        if (lower == L"yes" || lower == L"true") {
            m_pos = end;
            return Constant(FormulaValue::OfBool(true));
        }
        if (lower == L"no" || lower == L"false") {
            m_pos = end;
            return Constant(FormulaValue::OfBool(false));
        }
        if (error.empty()) {
            errorAt = start;
            error = L"公式中的参数名未知：" + word;
        }
        return nullptr;
    }

    // Recognises a known function name followed by "(", with optional spaces between. Until that
    // is certain m_pos stays put, so Primary can go on trying the same text as a parameter name.
    NodePtr Call() {
        size_t end = m_pos;
        while (end < m_text.size() && IsIdentifierChar(m_text[end])) ++end;
        if (end == m_pos) return nullptr;
        size_t open = end;
        while (open < m_text.size() && std::iswspace(m_text[open])) ++open;
        if (open >= m_text.size() || m_text[open] != L'(') return nullptr;
        const std::wstring lower = vexa::StringUtil::ToLower(m_text.substr(m_pos, end - m_pos));
        const Function* pFunction = FindFunction(lower);
        if (!pFunction) return nullptr;
        const size_t at = m_pos;
        m_pos = open + 1;
        auto p = std::make_shared<Node>();
        p->kind = Node::Kind::Call;
        p->name = lower;
        // An immediate ")" means no arguments, as in "pi()".
        if (!Accept(L")")) {
            do {
                NodePtr argument = Comparison();
                if (!argument) return nullptr;
                p->children.push_back(argument);
            } while (Accept(L","));
            if (!Accept(L")")) return Fail(L"缺少“)”");
        }
        const int n = static_cast<int>(p->children.size());
        if (n < pFunction->minArgs || (pFunction->maxArgs >= 0 && n > pFunction->maxArgs)) {
            // Moves back so the error points at the function name rather than past its closing
            // bracket.
            m_pos = at;
            return Fail(L"函数" + lower + L"的参数个数不正确");
        }
        return p;
    }

    // Text runs to the next quote and has no escape, so it cannot contain one. A quote directly
    // after a number never gets here, because Number takes it as the inch mark.
    NodePtr Text() {
        const size_t close = m_text.find(L'"', m_pos + 1);
        if (close == std::wstring::npos) return Fail(L"文字缺少结束的引号");
        const std::wstring text = m_text.substr(m_pos + 1, close - m_pos - 1);
        m_pos = close + 1;
        return Constant(FormulaValue::OfText(text));
    }

    // A number with its unit; feet and inches may follow one another (1' 6").
    NodePtr Number() {
        // Lengths are summed in millimetres: 1' 6" gives 304.8 + 6 * 25.4 = 457.2. A number
        // without a unit keeps its value.
        double total = 0;
        bool inFeet = false;
        for (;;) {
            size_t used = 0;
            double v = 0;
            if (!ReadDigits(v, used)) return Fail(L"数值无法识别");
            m_pos += used;
            const size_t before = m_pos;
            SkipSpaces();
            double unit = 1;
            bool matched = false;
            for (const auto& u : {std::make_pair(L"mm", 1.0), std::make_pair(L"cm", 10.0), std::make_pair(L"m", 1000.0)}) {
                const size_t n = std::wcslen(u.first);
                // The unit must end where the word does, so the "m" of a longer word is not read
                // as metres.
                if (m_text.compare(m_pos, n, u.first) == 0 &&
                    (m_pos + n >= m_text.size() || !IsIdentifierChar(m_text[m_pos + n]))) {
                    unit = u.second;
                    m_pos += n;
                    matched = true;
                    break;
                }
            }
            if (!matched && m_pos < m_text.size()) {
                const wchar_t c = m_text[m_pos];
                // Degrees keep a factor of 1, since the trigonometric functions expect degrees.
                if (c == L'°') {
                    ++m_pos;
                    matched = true;
                } else if (c == L'\'') {
                    unit = 304.8;
                    ++m_pos;
                    matched = true;
                    inFeet = true;
                } else if (c == L'"') {
                    unit = 25.4;
                    ++m_pos;
                    matched = true;
                }
            }
            if (!matched) m_pos = before;
            total += v * unit;
            // After feet, inches may follow.
            if (!(inFeet && unit == 304.8)) break;
            // The digits after feet count as inches only if an inch mark follows. Otherwise the
            // cursor returns to just behind the feet mark and the caller deals with the digits.
            const size_t afterFeet = m_pos;
            SkipSpaces();
            size_t probe = 0;
            double inches = 0;
            if (m_pos < m_text.size() && std::iswdigit(m_text[m_pos]) && ReadDigits(inches, probe)) {
                size_t q = m_pos + probe;
                while (q < m_text.size() && std::iswspace(m_text[q])) ++q;
                if (q < m_text.size() && m_text[q] == L'"') {
                    total += inches * 25.4;
                    m_pos = q + 1;
                    break;
                }
            }
            m_pos = afterFeet;
            break;
        }
        return Constant(FormulaValue::OfNumber(total));
    }

    // Measures a number at m_pos without moving the cursor; the caller advances by used. An "e"
    // belongs to the number only when digits follow, optionally after a sign: "2e3" is read whole,
    // while "2em" yields 2 and leaves "em".
    bool ReadDigits(double& value, size_t& used) const {
        size_t end = m_pos;
        while (end < m_text.size() && std::iswdigit(m_text[end])) ++end;
        if (end < m_text.size() && m_text[end] == L'.') {
            ++end;
            while (end < m_text.size() && std::iswdigit(m_text[end])) ++end;
        }
        if (end < m_text.size() && (m_text[end] == L'e' || m_text[end] == L'E')) {
            size_t e = end + 1;
            if (e < m_text.size() && (m_text[e] == L'+' || m_text[e] == L'-')) ++e;
            if (e < m_text.size() && std::iswdigit(m_text[e])) {
                while (e < m_text.size() && std::iswdigit(m_text[e])) ++e;
                end = e;
            }
        }
        if (end == m_pos) return false;
        used = end - m_pos;
        return vexa::StringUtil::TryParseDouble(m_text.substr(m_pos, used), value);
    }

    const std::wstring& m_text;
    const std::vector<std::wstring>& m_names;
    size_t m_pos = 0;
};

// Computes one tree recursively. False means failure, with the first reason kept in error. The
// lookup is held by reference and must outlive the object.
class Evaluation {
public:
    explicit Evaluation(const FormulaEvaluator::Lookup& lookup) : m_lookup(lookup) {}
    std::wstring error;

    bool Run(const Node& node, FormulaValue& out) {
        switch (node.kind) {
            case Node::Kind::Constant: out = node.value; return true;
            case Node::Kind::Name:
                // An empty lookup is treated like a parameter without a value.
                if (m_lookup && m_lookup(node.name, out)) return true;
                return Fail(L"公式中的参数没有值：" + node.name);
            case Node::Kind::Negate: {
                double v = 0;
                if (!Number(*node.children[0], v)) return false;
                out = FormulaValue::OfNumber(-v);
                return true;
            }
            case Node::Kind::Binary: return RunBinary(node, out);
            case Node::Kind::Call: return RunCall(node, out);
        }
        return false;
    }

private:
    bool Fail(const std::wstring& what) {
        if (error.empty()) error = what;
        return false;
    }

    // Evaluates a child and insists on a number. Conditions and texts are not converted, so "yes +
    // 1" fails here; Condition is equally strict in the other direction.
    bool Number(const Node& node, double& v) {
        FormulaValue value;
        if (!Run(node, value)) return false;
        if (value.kind != FormulaValue::Kind::Number) return Fail(L"公式的类型不符：此处需要数值");
        v = value.number;
        return true;
    }

    bool Condition(const Node& node, bool& v) {
        FormulaValue value;
        if (!Run(node, value)) return false;
        if (value.kind != FormulaValue::Kind::Bool) return Fail(L"公式的类型不符：此处需要条件");
        v = value.condition;
        return true;
    }

    bool RunBinary(const Node& node, FormulaValue& out) {
        const std::wstring& op = node.name;
        // Equality accepts any type as long as both sides share it. The remaining operators
        // require numbers, and the ordering ones compare without the tolerance.
        if (op == L"=" || op == L"<>") {
            FormulaValue a, b;
            if (!Run(*node.children[0], a) || !Run(*node.children[1], b)) return false;
            if (a.kind != b.kind) return Fail(L"公式的类型不符：比较的两边类型不同");
            bool equal = false;
            if (a.kind == FormulaValue::Kind::Number) equal = std::fabs(a.number - b.number) <= kEqualTolerance;
            else if (a.kind == FormulaValue::Kind::Bool) equal = a.condition == b.condition;
            else equal = a.text == b.text;
            out = FormulaValue::OfBool(op == L"=" ? equal : !equal);
            return true;
        }
        double a = 0, b = 0;
        if (!Number(*node.children[0], a) || !Number(*node.children[1], b)) return false;
        if (op == L"<") out = FormulaValue::OfBool(a < b);
        else if (op == L">") out = FormulaValue::OfBool(a > b);
        else if (op == L"<=") out = FormulaValue::OfBool(a <= b);
        else if (op == L">=") out = FormulaValue::OfBool(a >= b);
        else if (op == L"+") out = FormulaValue::OfNumber(a + b);
        else if (op == L"-") out = FormulaValue::OfNumber(a - b);
        else if (op == L"*") out = FormulaValue::OfNumber(a * b);
        else if (op == L"/") out = FormulaValue::OfNumber(a / b);
        else out = FormulaValue::OfNumber(std::pow(a, b));
        return true;
    }

    bool RunCall(const Node& node, FormulaValue& out) {
        const std::wstring& f = node.name;
        const auto& args = node.children;
        if (f == L"if") {
            bool c = false;
            if (!Condition(*args[0], c)) return false;
            // Runs the chosen branch alone, so a missing parameter or type mismatch in the other
            // one goes unnoticed.
            return Run(*args[c ? 1 : 2], out);
        }
        if (f == L"and" || f == L"or") {
            const bool isAnd = f == L"and";
            bool result = isAnd;
            // No short circuit: later arguments are evaluated even when the result is settled, so
            // their errors still surface.
            for (const NodePtr& a : args) {
                bool c = false;
                if (!Condition(*a, c)) return false;
                result = isAnd ? (result && c) : (result || c);
            }
            out = FormulaValue::OfBool(result);
            return true;
        }
        if (f == L"not") {
            bool c = false;
            if (!Condition(*args[0], c)) return false;
            out = FormulaValue::OfBool(!c);
            return true;
        }
        if (f == L"pi") {
            out = FormulaValue::OfNumber(vexa::Constants::MATH_PI);
            return true;
        }
        // The remaining functions take numbers. The table guarantees at least one argument, which
        // makes v[0] and the dereferenced min and max valid.
        std::vector<double> v;
        for (const NodePtr& a : args) {
            double x = 0;
            if (!Number(*a, x)) return false;
            v.push_back(x);
        }
        double r = 0;
        if (f == L"min") r = *std::min_element(v.begin(), v.end());
        else if (f == L"max") r = *std::max_element(v.begin(), v.end());
        else if (f == L"abs") r = std::fabs(v[0]);
        else if (f == L"sqrt") r = std::sqrt(v[0]);
        else if (f == L"exp") r = std::exp(v[0]);
        else if (f == L"log") r = std::log10(v[0]);
        else if (f == L"ln") r = std::log(v[0]);
        else if (f == L"sin") r = std::sin(v[0] * kDegree);
        else if (f == L"cos") r = std::cos(v[0] * kDegree);
        else if (f == L"tan") r = std::tan(v[0] * kDegree);
        else if (f == L"asin") r = std::asin(v[0]) / kDegree;
        else if (f == L"acos") r = std::acos(v[0]) / kDegree;
        else if (f == L"atan") r = std::atan(v[0]) / kDegree;
        else if (f == L"round") r = std::round(v[0]);
        else if (f == L"roundup") r = std::ceil(v[0]);
        else r = std::floor(v[0]);
        out = FormulaValue::OfNumber(r);
        return true;
    }

    const FormulaEvaluator::Lookup& m_lookup;
};

}  // namespace

FormulaEvaluator::FormulaEvaluator() = default;
FormulaEvaluator::~FormulaEvaluator() = default;

// Longest first, because the parser takes the first name that fits: "Door Height" also fits the
// start of "Door Height 2", and the space after it passes the boundary check. Equal lengths keep
// their given order.
void FormulaEvaluator::SortNames(std::vector<std::wstring>& names) {
    std::stable_sort(names.begin(), names.end(),
                     [](const std::wstring& a, const std::wstring& b) { return a.size() > b.size(); });
}

bool FormulaEvaluator::Parse(const std::wstring& formula, const std::vector<std::wstring>& names, std::wstring* pError) {
    std::vector<std::wstring> sorted = names;
    SortNames(sorted);
    return ParseSorted(formula, sorted, pError);
}

// Expects names already ordered by SortNames, which lets a caller sort once for many formulas. The
// old state is cleared first, so after a failed parse Evaluate reports an unparsed formula instead
// of using the previous one.
bool FormulaEvaluator::ParseSorted(const std::wstring& formula, const std::vector<std::wstring>& longestFirst,
                                   std::wstring* pError) {
    m_root.reset();
    m_used.clear();
    m_errorPosition = 0;
    Parser parser(formula, longestFirst);
    // Blank text skips the parser and gets its own message below, at position 1.
    NodePtr root = vexa::StringUtil::Trim(formula).empty() ? nullptr : parser.Run();
    if (!root) {
        if (parser.error.empty()) parser.error = L"公式语法错误：第1个字符处缺少数值";
        m_errorPosition = static_cast<int>(parser.errorAt) + 1;
        if (pError) *pError = parser.error;
        return false;
    }
    m_root = root;
    m_used = parser.used;
    return true;
}

// On failure result stays untouched, and on success pError does.
bool FormulaEvaluator::Evaluate(const Lookup& lookup, FormulaValue& result, std::wstring* pError) const {
    if (!m_root) {
        if (pError) *pError = L"公式尚未解析";
        return false;
    }
    Evaluation evaluation(lookup);
    FormulaValue value;
    if (!evaluation.Run(*m_root, value)) {
        if (pError) *pError = evaluation.error;
        return false;
    }
    // Checks the final number alone, catching for instance 1/0 or sqrt(-1); an infinity inside a
    // comparison ends up as a condition and passes.
    if (value.kind == FormulaValue::Kind::Number && !std::isfinite(value.number)) {
        if (pError) *pError = L"公式的结果不是有限数";
        return false;
    }
    result = value;
    return true;
}

}  // namespace tfam
