#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "tfam/FamilyManager.h"
#include "tfam/Formula.h"
#include "vexa/Document.h"
#include "vexa/Services.h"

namespace tfam {

using namespace vexa;

namespace {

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

using ParsedFormula = std::shared_ptr<const FormulaEvaluator>;

struct Formula {
    FamilyParameterDefinition* pDefinition;
    ParsedFormula evaluator;
};

/*! What the formulas of one family keep between runs, while no definition changes in what
    formulas read (FamilyParameterDefinition::GetFormulaSerial): the definitions, the formulas
    parsed and ordered, who reads which name, and which types were found right at which revision. */
struct Plan {
    bool built = false;
    uint64_t serial = 0;
    std::vector<FamilyParameterDefinition*> definitions;
    // The definitions' names longest first; made when a formula is parsed.
    std::vector<std::wstring> names;
    bool prepared = false;
    std::wstring error;
    std::vector<Formula> ordered;
    // The last definition of each name a formula reads, as the lookup finds it.
    std::unordered_map<std::wstring, const FamilyParameterDefinition*> read;
    // The formulas (places in ordered) that read a name, and the place of each name's formula.
    std::unordered_map<std::wstring, std::vector<size_t>> readers;
    std::unordered_map<std::wstring, size_t> formulaOf;
    // The definitions of each name, in order, made once lookups by name repeat.
    std::unordered_map<std::wstring, std::vector<FamilyParameterDefinition*>> byName;
    bool byNameReady = false;
    size_t lookups = 0;
    // Types whose formula values were right at that revision, read from their own values alone.
    std::unordered_map<ElementId, uint64_t> clean;
    // The type whose values the definitions were brought to, its revision and the value serial then.
    ElementId syncedType;
    uint64_t syncedRevision = 0;
    uint64_t syncedValues = 0;
    bool synced = false;
};

const char* const kPlansKey = "tfam::FamilyFormulas";

class FormulaPlans : public IDocumentService {
public:
    static FormulaPlans& Of(IDocument* pDocument) {
        if (auto* p = dynamic_cast<FormulaPlans*>(pDocument->GetService(kPlansKey))) return *p;
        return *static_cast<FormulaPlans*>(pDocument->SetService(kPlansKey, OwnerPtr<IDocumentService>(new FormulaPlans())));
    }

    Plan& Get(IDocument* pDocument, const ElementId& familyId);
    // True when the family's plan holds.
    bool IsCurrent(const ElementId& familyId) const {
        auto it = m_plans.find(familyId);
        return it != m_plans.end() && it->second.built &&
               it->second.serial == FamilyParameterDefinition::GetFormulaSerial();
    }
    // The formula parsed over the names, from the forms parsed before over the same names; null with the error.
    ParsedFormula Parse(const std::wstring& formula, const std::vector<std::wstring>& names, std::wstring& error);

private:
    std::map<ElementId, Plan> m_plans;
    std::vector<std::wstring> m_parsedNames;
    std::map<std::wstring, ParsedFormula> m_parsed;
};

ParsedFormula FormulaPlans::Parse(const std::wstring& formula, const std::vector<std::wstring>& names, std::wstring& error) {
    if (names != m_parsedNames) {
        m_parsed.clear();
        m_parsedNames = names;
    }
    auto it = m_parsed.find(formula);
    if (it != m_parsed.end()) return it->second;
    auto opEvaluator = std::make_shared<FormulaEvaluator>();
    if (!opEvaluator->ParseSorted(formula, names, &error)) return nullptr;
    return m_parsed.emplace(formula, std::move(opEvaluator)).first->second;
}

const std::vector<std::wstring>& NamesOf(Plan& plan) {
    if (plan.names.empty() && !plan.definitions.empty()) {
        for (const FamilyParameterDefinition* p : plan.definitions) plan.names.push_back(p->GetName());
        FormulaEvaluator::SortNames(plan.names);
    }
    return plan.names;
}

/*! The formulas of a family, parsed and ordered so that each follows those it reads; the
    replacement, when given, stands for that definition's formula. False with the error. */
bool Prepare(FormulaPlans& plans, Plan& plan, const FamilyParameterDefinition* pReplaced,
             const std::wstring& replacement, std::vector<Formula>& ordered, std::wstring& error) {
    std::map<std::wstring, Formula> byName;
    for (FamilyParameterDefinition* p : plan.definitions) {
        const bool replaced = p == pReplaced;
        if (replaced ? replacement.empty() : !p->IsDeterminedByFormula()) continue;
        Formula f{p, plans.Parse(replaced ? replacement : p->GetFormula(), NamesOf(plan), error)};
        if (!f.evaluator) {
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
    for (const FamilyParameterDefinition* p : plan.definitions)
        if (!visit(p->GetName())) return false;
    return true;
}

// The plan's definitions of that name, through its index.
const std::vector<FamilyParameterDefinition*>& Named(Plan& plan, const std::wstring& name) {
    static const std::vector<FamilyParameterDefinition*> s_none;
    if (!plan.byNameReady) {
        for (FamilyParameterDefinition* p : plan.definitions) plan.byName[p->GetName()].push_back(p);
        plan.byNameReady = true;
    }
    auto it = plan.byName.find(name);
    return it == plan.byName.end() ? s_none : it->second;
}

// Who reads which name, and where each name's formula stands, from the plan's order.
void IndexFormulas(Plan& plan) {
    if (plan.ordered.empty()) return;
    for (size_t i = 0; i < plan.ordered.size(); ++i) {
        plan.formulaOf[plan.ordered[i].pDefinition->GetName()] = i;
        for (const std::wstring& used : plan.ordered[i].evaluator->GetUsedNames()) {
            plan.readers[used].push_back(i);
            plan.read.emplace(used, nullptr);
        }
    }
    for (const FamilyParameterDefinition* p : plan.definitions) {
        auto it = plan.read.find(p->GetName());
        if (it != plan.read.end()) it->second = p;
    }
    for (auto it = plan.read.begin(); it != plan.read.end();)
        it = it->second ? std::next(it) : plan.read.erase(it);
}

Plan& FormulaPlans::Get(IDocument* pDocument, const ElementId& familyId) {
    Plan& plan = m_plans[familyId];
    const uint64_t serial = FamilyParameterDefinition::GetFormulaSerial();
    if (plan.built && plan.serial == serial) return plan;
    plan = Plan();
    plan.built = true;
    plan.serial = serial;
    for (FamilyParameterDefinition* p : pDocument->GetElementsOf<FamilyParameterDefinition>())
        if (p->GetFamilyId() == familyId) plan.definitions.push_back(p);
    plan.prepared = Prepare(*this, plan, nullptr, std::wstring(), plan.ordered, plan.error);
    if (plan.prepared) IndexFormulas(plan);
    return plan;
}

/*! One type's run over a plan: the formulas at the places marked (all without marks) in order,
    each reading the results before it, else the type's values, else the definitions'. */
class TypeRun {
public:
    TypeRun(const Plan& plan, const FamilyType* pType)
        : m_plan(plan), m_pType(pType), m_results(plan.ordered.size()), m_done(plan.ordered.size(), false) {}

    // False with the error of the first formula that cannot be computed.
    bool Evaluate(const std::vector<bool>* pMarked, std::wstring& error) {
        const FormulaEvaluator::Lookup lookup = [this](const std::wstring& name, FormulaValue& value) {
            return Find(name, value);
        };
        for (size_t i = 0; i < m_plan.ordered.size(); ++i) {
            if (pMarked && !(*pMarked)[i]) continue;
            const Formula& f = m_plan.ordered[i];
            FormulaValue result;
            std::wstring why;
            if (!f.evaluator->Evaluate(lookup, result, &why) || !TextOf(*f.pDefinition, result, m_results[i], why)) {
                error = L"参数“" + f.pDefinition->GetName() + L"”的公式" +
                        (m_pType ? L"在类型“" + m_pType->GetName() + L"”中" : L"") + L"无法计算：" + why;
                return false;
            }
            m_done[i] = true;
        }
        return true;
    }
    bool IsDone(size_t i) const { return m_done[i]; }
    const std::wstring& Result(size_t i) const { return m_results[i]; }
    // True when a formula read a definition's value for want of the type's.
    bool UsedDefinitionValues() const { return m_usedDefinitionValues; }

private:
    bool Find(const std::wstring& name, FormulaValue& value) {
        auto read = m_plan.read.find(name);
        if (read == m_plan.read.end()) return false;
        const FamilyParameterDefinition& definition = *read->second;
        auto formula = m_plan.formulaOf.find(name);
        if (formula != m_plan.formulaOf.end() && m_done[formula->second]) {
            value = ValueOf(definition, m_results[formula->second]);
            return true;
        }
        if (m_pType) {
            const auto& values = m_pType->GetParameterValues();
            auto it = values.find(name);
            if (it != values.end()) {
                value = ValueOf(definition, it->second);
                return true;
            }
        }
        m_usedDefinitionValues = true;
        value = ValueOf(definition, definition.GetValueText());
        return true;
    }

    const Plan& m_plan;
    const FamilyType* m_pType;
    std::vector<std::wstring> m_results;
    std::vector<bool> m_done;
    bool m_usedDefinitionValues = false;
};

std::vector<FamilyType*> TypesOf(IDocument* pDocument, const ElementId& familyId) {
    std::vector<FamilyType*> types;
    for (FamilyType* p : pDocument->GetElementsOf<FamilyType>())
        if (p->GetFamilyId() == familyId) types.push_back(p);
    return types;
}

// Writes a type's results that differ from its values; the type is then right at its new revision.
void WriteResults(Plan& plan, FamilyType* pType, const TypeRun& run) {
    for (size_t i = 0; i < plan.ordered.size(); ++i) {
        if (!run.IsDone(i)) continue;
        const std::wstring& name = plan.ordered[i].pDefinition->GetName();
        const auto& values = pType->GetParameterValues();
        auto it = values.find(name);
        if (it == values.end() || it->second != run.Result(i)) pType->SetFamilyParameter(name, run.Result(i));
    }
    if (!run.UsedDefinitionValues()) plan.clean[pType->GetElementId()] = pType->GetValuesRevision();
}

void NoteSynced(Plan& plan, const FamilyType* pType) {
    plan.synced = true;
    plan.syncedType = pType->GetElementId();
    plan.syncedRevision = pType->GetValuesRevision();
    plan.syncedValues = FamilyParameterDefinition::GetValueSerial();
}

// The document's own definitions take the current type's values (those it has).
void SyncDefinitions(Plan& plan, const FamilyType* pCurrent) {
    if (plan.synced && plan.syncedType == pCurrent->GetElementId() && plan.syncedRevision == pCurrent->GetValuesRevision() &&
        plan.syncedValues == FamilyParameterDefinition::GetValueSerial())
        return;
    const auto& values = pCurrent->GetParameterValues();
    for (FamilyParameterDefinition* p : plan.definitions) {
        auto it = values.find(p->GetName());
        if (it != values.end() && p->GetValueText() != it->second) p->SetValueText(it->second);
    }
    NoteSynced(plan, pCurrent);
}

/*! The formulas of a family over every type of it (with a type given, that type's alone), the
    replacement, when given, standing for that definition's formula; with write, the results
    that changed are written, and for the document's own family the definitions take the current
    type's values. Types found right before at their revision are not run again. False with the
    first error, nothing written. */
bool Run(IDocument* pDocument, const ElementId& familyId, const FamilyParameterDefinition* pReplaced,
         const std::wstring& replacement, bool write, std::wstring& error, const FamilyType* pOnly = nullptr) {
    FormulaPlans& plans = FormulaPlans::Of(pDocument);
    Plan& plan = plans.Get(pDocument, familyId);
    Plan trial;
    if (pReplaced) {
        trial.definitions = plan.definitions;
        // The plan lends its names for the trial.
        trial.names = std::move(plan.names);
        const bool prepared = Prepare(plans, trial, pReplaced, replacement, trial.ordered, error);
        plan.names = std::move(trial.names);
        if (!prepared) return false;
        IndexFormulas(trial);
    } else if (!plan.prepared) {
        error = plan.error;
        return false;
    }
    Plan& used = pReplaced ? trial : plan;
    // Each type run with its run, none for a type right at its revision; without types, the definitions'.
    std::vector<std::pair<FamilyType*, std::unique_ptr<TypeRun>>> runs;
    const std::vector<FamilyType*> types = TypesOf(pDocument, familyId);
    if (types.empty()) runs.emplace_back(nullptr, std::make_unique<TypeRun>(used, nullptr));
    for (FamilyType* pType : types) {
        if (pOnly && pType != pOnly) continue;
        auto it = used.clean.find(pType->GetElementId());
        const bool clean = it != used.clean.end() && it->second == pType->GetValuesRevision();
        runs.emplace_back(pType, clean ? nullptr : std::make_unique<TypeRun>(used, pType));
    }
    for (auto& r : runs)
        if (r.second && !r.second->Evaluate(nullptr, error)) return false;
    if (!write) return true;
    for (auto& r : runs)
        if (r.first && r.second) WriteResults(used, r.first, *r.second);
    if (familyId.IsValid()) return true;
    const FamilyType* pCurrent = FamFamilyManager::GetCurrentFamilyTypeOf(pDocument);
    for (auto& r : runs) {
        if (r.first != pCurrent) continue;
        if (pCurrent) {
            SyncDefinitions(used, pCurrent);
            continue;
        }
        for (size_t i = 0; i < used.ordered.size(); ++i) {
            FamilyParameterDefinition* p = used.ordered[i].pDefinition;
            if (r.second->IsDone(i) && p->GetValueText() != r.second->Result(i)) p->SetValueText(r.second->Result(i));
        }
    }
    return true;
}

/*! After one value of a type of the document's own family changed from the revision given: when
    the type was right then, only the formulas that read that value, and theirs, run; else the
    type's run. */
bool RunAfterValue(IDocument* pDocument, FamilyType* pType, const std::wstring& name, uint64_t revisionBefore,
                   std::wstring& error) {
    const ElementId familyId;
    Plan& plan = FormulaPlans::Of(pDocument).Get(pDocument, familyId);
    auto it = plan.clean.find(pType->GetElementId());
    if (!plan.prepared || pType->GetFamilyId().IsValid() || it == plan.clean.end() || it->second != revisionBefore)
        return Run(pDocument, familyId, nullptr, std::wstring(), true, error, pType);
    std::vector<bool> marked(plan.ordered.size(), false);
    std::vector<std::wstring> names{name};
    while (!names.empty()) {
        const std::wstring next = names.back();
        names.pop_back();
        auto readers = plan.readers.find(next);
        if (readers == plan.readers.end()) continue;
        for (size_t i : readers->second) {
            if (marked[i]) continue;
            marked[i] = true;
            names.push_back(plan.ordered[i].pDefinition->GetName());
        }
    }
    TypeRun run(plan, pType);
    if (!run.Evaluate(&marked, error)) return false;
    if (run.UsedDefinitionValues()) return Run(pDocument, familyId, nullptr, std::wstring(), true, error, pType);
    const bool wasSynced = plan.synced && plan.syncedType == pType->GetElementId() &&
                           plan.syncedRevision == revisionBefore &&
                           plan.syncedValues == FamilyParameterDefinition::GetValueSerial();
    WriteResults(plan, pType, run);
    if (FamFamilyManager::GetCurrentFamilyTypeOf(pDocument) != pType) return true;
    if (!wasSynced) {
        SyncDefinitions(plan, pType);
        return true;
    }
    // The definitions held the type's values before the change: only the changed ones follow.
    const auto& values = pType->GetParameterValues();
    auto follow = [&](const std::wstring& changed) {
        auto value = values.find(changed);
        if (value == values.end()) return;
        for (FamilyParameterDefinition* p : Named(plan, changed))
            if (p->GetValueText() != value->second) p->SetValueText(value->second);
    };
    follow(name);
    for (size_t i = 0; i < plan.ordered.size(); ++i)
        if (marked[i] && plan.ordered[i].pDefinition->GetName() != name) follow(plan.ordered[i].pDefinition->GetName());
    NoteSynced(plan, pType);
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

bool FamilyFormulas::UpdateTypeValue(IDocument* pDocument, FamilyType* pType, const std::wstring& name,
                                     uint64_t revisionBefore, std::wstring* pError) {
    if (!pDocument || !pType) return false;
    std::wstring error;
    const bool ok = RunAfterValue(pDocument, pType, name, revisionBefore, error);
    if (pError) *pError = error;
    return ok;
}

FamilyParameterDefinition* FamilyFormulas::FindDefinition(IDocument* pDocument, const ElementId& familyId,
                                                          const std::wstring& name) {
    if (!pDocument) return nullptr;
    FormulaPlans& plans = FormulaPlans::Of(pDocument);
    // Definitions added one by one are looked for without a plan made after each.
    if (!plans.IsCurrent(familyId)) {
        for (FamilyParameterDefinition* p : pDocument->GetElementsOf<FamilyParameterDefinition>())
            if (p->GetFamilyId() == familyId && p->GetName() == name) return p;
        return nullptr;
    }
    Plan& plan = plans.Get(pDocument, familyId);
    // A few lookups between changes walk the definitions; more make the index.
    constexpr size_t kIndexAfter = 4;
    if (!plan.byNameReady && ++plan.lookups < kIndexAfter) {
        for (FamilyParameterDefinition* p : plan.definitions)
            if (p->GetName() == name) return p;
        return nullptr;
    }
    const std::vector<FamilyParameterDefinition*>& named = Named(plan, name);
    return named.empty() ? nullptr : named.front();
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
