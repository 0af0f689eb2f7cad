#include <map>
#include <memory>
#include <set>

#include "tfam/FamilyManager.h"
#include "tfam/Formula.h"
#include "vexa/Document.h"
#include "vexa/Services.h"

namespace tfam {

using namespace vexa;

namespace {

struct Group {
    std::vector<FamilyParameterDefinition*> definitions;
    std::vector<FamilyType*> types;
};

Group GroupOf(IDocument* pDocument, const ElementId& familyId) {
    Group g;
    for (FamilyParameterDefinition* p : pDocument->GetElementsOf<FamilyParameterDefinition>())
        if (p->GetFamilyId() == familyId) g.definitions.push_back(p);
    for (FamilyType* p : pDocument->GetElementsOf<FamilyType>())
        if (p->GetFamilyId() == familyId) g.types.push_back(p);
    return g;
}

bool IsYesNo(const FamilyParameterDefinition& d) { return d.GetParameterKind() == FamilyParameterKind_YesNo; }

// A stored value text as a formula reads it: numbers in millimetres or degrees, yes/no as conditions.
FormulaValue ValueOf(const FamilyParameterDefinition& d, const std::wstring& text) {
    switch (d.GetStorageType()) {
        case ParameterStorageType::String: return FormulaValue::OfText(text);
        case ParameterStorageType::Int: {
            int64_t v = 0;
            StringUtil::TryParseInt64(text, v);
            return IsYesNo(d) ? FormulaValue::OfBool(v != 0) : FormulaValue::OfNumber(static_cast<double>(v));
        }
        default: {
            double v = 0;
            StringUtil::TryParseDouble(text, v);
            return FormulaValue::OfNumber(v);
        }
    }
}

// The text a result is stored as; false when it is not of the parameter's type.
bool TextOf(const FamilyParameterDefinition& d, const FormulaValue& v, std::wstring& text, std::wstring& error) {
    const ParameterStorageType storage = d.GetStorageType();
    const bool wantsCondition = storage == ParameterStorageType::Int && IsYesNo(d);
    const bool fits = storage == ParameterStorageType::String ? v.kind == FormulaValue::Kind::Text
                      : wantsCondition                        ? v.kind == FormulaValue::Kind::Bool
                                                              : v.kind == FormulaValue::Kind::Number;
    if (!fits) {
        error = L"公式的结果类型与参数“" + d.GetName() + L"”的类型不符";
        return false;
    }
    OwnerPtr<IParameter> op = d.MakeParameter(L"");
    if (storage == ParameterStorageType::String) op->SetValueAsString(v.text);
    else if (wantsCondition) op->SetValueAsInt(v.condition ? 1 : 0);
    else if (storage == ParameterStorageType::Int) op->SetValueAsInt(static_cast<int64_t>(std::llround(v.number)));
    else op->SetValueAsDouble(d.GetUnitTypeId() == GetUnitUid_Angle() ? v.number * Constants::MATH_PI / 180 : v.number);
    text = op->GetValueText();
    return true;
}

struct Formula {
    FamilyParameterDefinition* pDefinition;
    std::unique_ptr<FormulaEvaluator> evaluator;
};

/*! The formulas of a group, parsed and ordered so that each follows those it reads; the
    replacement, when given, stands for that definition's formula. False with the error. */
bool Prepare(const Group& g, const FamilyParameterDefinition* pReplaced, const std::wstring& replacement,
             std::vector<Formula>& ordered, std::wstring& error) {
    std::vector<std::wstring> names;
    for (const FamilyParameterDefinition* p : g.definitions) names.push_back(p->GetName());
    std::map<std::wstring, Formula> byName;
    for (FamilyParameterDefinition* p : g.definitions) {
        const bool replaced = p == pReplaced;
        if (replaced ? replacement.empty() : !p->IsDeterminedByFormula()) continue;
        Formula f{p, std::make_unique<FormulaEvaluator>()};
        if (!f.evaluator->Parse(replaced ? replacement : p->GetFormula(), names, &error)) {
            if (!replaced) error = L"参数“" + p->GetName() + L"”的" + error;
            return false;
        }
        byName.emplace(p->GetName(), std::move(f));
    }
    // Depth first, each after what it reads; a name met again on the path closes a cycle.
    std::set<std::wstring> done;
    std::vector<std::wstring> path;
    std::function<bool(const std::wstring&)> visit = [&](const std::wstring& name) {
        if (done.count(name) || !byName.count(name)) return true;
        auto onPath = std::find(path.begin(), path.end(), name);
        if (onPath != path.end()) {
            std::vector<std::wstring> chain(onPath, path.end());
            chain.push_back(name);
            error = L"公式循环引用：" + StringUtil::Join(chain, L" → ");
            return false;
        }
        path.push_back(name);
        for (const std::wstring& used : byName.at(name).evaluator->GetUsedNames())
            if (!visit(used)) return false;
        path.pop_back();
        done.insert(name);
        ordered.push_back(std::move(byName.at(name)));
        return true;
    };
    // The replaced definition first, so that its cycle is told from its own name.
    if (pReplaced && !visit(pReplaced->GetName())) return false;
    for (const FamilyParameterDefinition* p : g.definitions)
        if (!visit(p->GetName())) return false;
    return true;
}

// The values of one type after its formulas, by name; false with the error.
bool Evaluate(const Group& g, const FamilyType* pType, const std::vector<Formula>& ordered,
              std::map<std::wstring, std::wstring>& texts, std::wstring& error) {
    std::map<std::wstring, const FamilyParameterDefinition*> byName;
    for (const FamilyParameterDefinition* p : g.definitions) {
        byName[p->GetName()] = p;
        const std::wstring own = pType ? pType->GetFamilyParameter(p->GetName()) : std::wstring();
        const bool has = pType && pType->GetParameterValues().count(p->GetName());
        texts[p->GetName()] = has ? own : p->GetValueText();
    }
    const FormulaEvaluator::Lookup lookup = [&](const std::wstring& name, FormulaValue& value) {
        auto it = byName.find(name);
        if (it == byName.end()) return false;
        value = ValueOf(*it->second, texts[name]);
        return true;
    };
    for (const Formula& f : ordered) {
        FormulaValue result;
        std::wstring why;
        if (!f.evaluator->Evaluate(lookup, result, &why) || !TextOf(*f.pDefinition, result, texts[f.pDefinition->GetName()], why)) {
            error = L"参数“" + f.pDefinition->GetName() + L"”的公式" + (pType ? L"在类型“" + pType->GetName() + L"”中" : L"") +
                    L"无法计算：" + why;
            return false;
        }
    }
    return true;
}

// With a type given, that type's values alone.
bool Run(IDocument* pDocument, const ElementId& familyId, const FamilyParameterDefinition* pReplaced,
         const std::wstring& replacement, bool write, std::wstring& error, const FamilyType* pOnly = nullptr) {
    const Group g = GroupOf(pDocument, familyId);
    std::vector<Formula> ordered;
    if (!Prepare(g, pReplaced, replacement, ordered, error)) return false;
    std::vector<std::pair<FamilyType*, std::map<std::wstring, std::wstring>>> results;
    if (g.types.empty()) results.emplace_back(nullptr, std::map<std::wstring, std::wstring>());
    for (FamilyType* pType : g.types)
        if (!pOnly || pType == pOnly) results.emplace_back(pType, std::map<std::wstring, std::wstring>());
    for (auto& r : results)
        if (!Evaluate(g, r.first, ordered, r.second, error)) return false;
    if (!write) return true;
    for (const auto& r : results) {
        if (!r.first) continue;
        for (const Formula& f : ordered) {
            const std::wstring& name = f.pDefinition->GetName();
            if (r.first->GetFamilyParameter(name) != r.second.at(name) || !r.first->GetParameterValues().count(name))
                r.first->SetFamilyParameter(name, r.second.at(name));
        }
    }
    // The document's own definitions hold the current type's values.
    if (familyId.IsValid()) return true;
    const FamilyType* pCurrent = FamFamilyManager::GetCurrentFamilyTypeOf(pDocument);
    for (const auto& r : results) {
        if (r.first != pCurrent) continue;
        for (FamilyParameterDefinition* p : g.definitions)
            if (p->GetValueText() != r.second.at(p->GetName())) p->SetValueText(r.second.at(p->GetName()));
    }
    return true;
}

// Regeneration runs the formulas of the families whose types or definitions changed.
void FormulaPass(IDocument* pDocument, const std::vector<ElementId>& touched) {
    if (!pDocument->IsFamilyDocument()) return;
    std::set<ElementId> families;
    bool any = false;
    for (const ElementId& id : touched) {
        const IElement* pElement = pDocument->GetElement(id);
        if (const auto* p = dynamic_cast<const FamilyType*>(pElement)) families.insert(p->GetFamilyId()), any = true;
        else if (const auto* q = dynamic_cast<const FamilyParameterDefinition*>(pElement))
            families.insert(q->GetFamilyId()), any = true;
        else if (dynamic_cast<const FamFamilyManager*>(pElement)) families.insert(ElementId()), any = true;
    }
    if (!any) return;
    for (const ElementId& family : families) {
        std::wstring error;
        if (!Run(pDocument, family, nullptr, std::wstring(), true, error)) DBG_WARN(error, L"tfam", L"2026-12-27");
    }
}

struct FormulaPassRegistration {
    FormulaPassRegistration() { IRegenerator::AddRegenerationPass(FormulaPass); }
    ~FormulaPassRegistration() { IRegenerator::RemoveRegenerationPass(FormulaPass); }
} s_formulaPass;

}  // namespace

bool FamilyFormulas::Update(IDocument* pDocument, const ElementId& familyId, std::wstring* pError) {
    if (!pDocument) return false;
    std::wstring error;
    const bool ok = Run(pDocument, familyId, nullptr, std::wstring(), true, error);
    if (pError) *pError = error;
    return ok;
}

bool FamilyFormulas::UpdateType(IDocument* pDocument, const FamilyType* pType, std::wstring* pError) {
    if (!pDocument || !pType) return false;
    std::wstring error;
    const bool ok = Run(pDocument, ElementId(), nullptr, std::wstring(), true, error, pType);
    if (pError) *pError = error;
    return ok;
}

bool FamilyFormulas::UpdateAll(IDocument* pDocument, std::wstring* pError) {
    if (!pDocument) return false;
    std::set<ElementId> families{ElementId()};
    for (const FamilyParameterDefinition* p : pDocument->GetElementsOf<FamilyParameterDefinition>())
        families.insert(p->GetFamilyId());
    bool ok = true;
    for (const ElementId& family : families) {
        std::wstring error;
        if (Run(pDocument, family, nullptr, std::wstring(), true, error) || !ok) continue;
        ok = false;
        if (pError) *pError = error;
    }
    return ok;
}

}  // namespace tfam

namespace vexa {

// The formula language is the family library's, so the definition's check lives here.
bool FamilyParameterDefinition::SetFormula(const std::wstring& formula, std::wstring* pError) {
    IDocument* pDocument = GetDocument();
    std::wstring error;
    const std::wstring text = StringUtil::Trim(formula);
    if (pDocument && !tfam::Run(pDocument, m_familyId, this, text, false, error)) {
        DBG_WARN(error, L"tfam", L"2026-12-27");
        if (pError) *pError = error;
        return false;
    }
    StoreFormula(text);
    SetIsDeterminedByFormula(!text.empty());
    if (pDocument && !tfam::Run(pDocument, m_familyId, nullptr, std::wstring(), true, error)) {
        if (pError) *pError = error;
        return false;
    }
    if (pError) pError->clear();
    return true;
}

}  // namespace vexa
