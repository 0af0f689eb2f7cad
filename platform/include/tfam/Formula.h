// Family formulas: a small evaluator of the formula language families are written in, and the
// pass that keeps formula values in step with their inputs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vexa/Core.h"

namespace vexa {
class IDocument;
class FamilyParameterDefinition;
class FamilyType;
}

namespace tfam {

/*! A value in a formula: a number (lengths in millimetres, angles in degrees), a condition or a text. */
struct FormulaValue {
    enum class Kind { Number, Bool, Text };
    Kind kind = Kind::Number;
    double number = 0;
    bool condition = false;
    std::wstring text;

    static FormulaValue OfNumber(double v) { return {Kind::Number, v, false, {}}; }
    static FormulaValue OfBool(bool v) { return {Kind::Bool, 0, v, {}}; }
    static FormulaValue OfText(const std::wstring& v) { return {Kind::Text, 0, false, v}; }
};

/*! Parses a formula to a tree once and evaluates it over a lookup of parameter values.
    The language: numbers with an optional unit (mm, cm, m, °, feet ' and inches "); texts in
    double quotes; parameter names, matched longest first against the names given (so names may
    hold spaces, brackets and CJK); + - * / ^, unary minus; = <> < > <= >=; and, case-insensitive,
    if(c, a, b), and(…), or(…), not(a), abs sqrt exp log ln sin cos tan asin acos atan (degrees),
    round roundup rounddown, min(…) max(…), pi(); yes, no, true and false. Nothing throws. */
class FormulaEvaluator {
public:
    using Lookup = std::function<bool(const std::wstring& name, FormulaValue& value)>;

    FormulaEvaluator();
    ~FormulaEvaluator();
    FormulaEvaluator(const FormulaEvaluator&) = delete;
    FormulaEvaluator& operator=(const FormulaEvaluator&) = delete;

    /*! False with the error for a formula that does not read (naming the character, counted
        from 1) or that names a parameter not among the names. */
    bool Parse(const std::wstring& formula, const std::vector<std::wstring>& names, std::wstring* pError = nullptr);
    // The same over names SortNames ordered, for many formulas of one family.
    bool ParseSorted(const std::wstring& formula, const std::vector<std::wstring>& longestFirst,
                     std::wstring* pError = nullptr);
    // Longest first, names of one length in their order.
    static void SortNames(std::vector<std::wstring>& names);
    // The names the parsed formula uses, each once, in the order they first appear.
    const std::vector<std::wstring>& GetUsedNames() const { return m_used; }
    // The character (from 1) where parsing failed; 0 after a success.
    int GetErrorPosition() const { return m_errorPosition; }
    // False with the error for a value the lookup lacks, a wrong type or a result that is not finite.
    bool Evaluate(const Lookup& lookup, FormulaValue& result, std::wstring* pError = nullptr) const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
    std::vector<std::wstring> m_used;
    int m_errorPosition = 0;
};

/*! The formulas of one family of a document: its own (an invalid family id) or a family it loaded. */
class FamilyFormulas {
public:
    /*! Runs the formulas of every type of the family in dependency order and writes the values
        that changed; for the document's own family then brings the definitions' values to the
        current type's. False with the first error (its values stay). */
    static bool Update(vexa::IDocument* pDocument, const vexa::ElementId& familyId, std::wstring* pError = nullptr);
    /*! The same for the document's own family after a value of one of its types changed: only
        that type's formulas run, the others' values cannot have moved. */
    static bool UpdateType(vexa::IDocument* pDocument, const vexa::FamilyType* pType, std::wstring* pError = nullptr);
    /*! The same after the value of one name of that type changed, the type being at the revision
        given just before: when its formula values were right then, only the formulas that read
        the name, and those that read theirs, run. */
    static bool UpdateTypeValue(vexa::IDocument* pDocument, vexa::FamilyType* pType, const std::wstring& name,
                                uint64_t revisionBefore, std::wstring* pError = nullptr);
    // Every family of the document.
    static bool UpdateAll(vexa::IDocument* pDocument, std::wstring* pError = nullptr);
    // The family's first definition of that name (by id), through an index kept between changes; null for none.
    static vexa::FamilyParameterDefinition* FindDefinition(vexa::IDocument* pDocument, const vexa::ElementId& familyId,
                                                           const std::wstring& name);
};

}  // namespace tfam
