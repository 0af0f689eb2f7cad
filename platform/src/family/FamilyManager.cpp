/*
 * Keeps the parameters and types that belong to the family document itself, and remembers which
 * type is current. A document has one manager: the element in its index or, before that exists, a
 * pending one held by a document service until it is moved in. Values are stored as text in each
 * type, keyed by parameter name, and a definition's own text serves where there is no type or no
 * entry. The typed setters check their input and pass through SetCurrentValue, which writes to the
 * current type and then hands over to FamilyFormulas. Definitions and types that carry a valid
 * family id are left out throughout.
 */
#include "tfam/FamilyManager.h"

#include <cmath>
#include <pugixml.hpp>

#include "tfam/Family.h"
#include "tfam/Formula.h"

namespace tfam {

using namespace vexa;

namespace {
const char* const kServiceKey = "tfam::FamFamilyManager";

// The file-scope object exists only for its constructor, which makes the registration during
// static initialisation without a call from elsewhere.
struct RequiredInFamilies {
    RequiredInFamilies() { ElementKindRegistry::RequireInFamilyDocuments(FamFamilyManager::KindName); }
} s_requiredInFamilies;

// Compares names exactly, case included. Where names repeat, the first in the vector's order wins.
template <class T>
T* ByName(const std::vector<T*>& elements, const std::wstring& name) {
    for (T* p : elements)
        if (p->GetName() == name) return p;
    return nullptr;
}
}  // namespace

VEXA_REGISTER_ELEMENT_KIND(FamFamilyManager);

// Holds a document's manager until a commit or a save adds it to the document.
class FamilyManagerService : public IDocumentService {
public:
    // Creates the manager on the first call and returns the same one afterwards. It is not yet an
    // element of the document, so it gets the document pointer that GetDocument falls back to.
    FamFamilyManager* Pending(IDocument* pDocument) {
        if (!m_opPending) {
            m_opPending = NewOwnerPtr<FamFamilyManager>();
            m_opPending->m_pFamilyDocument = pDocument;
        }
        return m_opPending.get();
    }
    // The pending manager enters the document only while the index holds none, so setting up does
    // not add a second one beside a manager that was read in.
    void CompleteSetUp(IDocument* pDocument) override {
        if (m_opPending && pDocument->GetElementIndex().GetOfKind(FamFamilyManager::KindName).empty())
            pDocument->AddSetUpElement(OwnerPtr<IElement>(std::move(m_opPending)));
    }

private:
    OwnerPtr<FamFamilyManager> m_opPending;
};

FamFamilyManager::FamFamilyManager() : ElementOf(BuiltInCategoryUniIdentities::BICU_FAMILY_MANAGER) {}

// Once the manager is an element, the base class knows its document; until then the pointer set by
// Pending answers. Null when neither is there.
IDocument* FamFamilyManager::GetDocument() const {
    IDocument* pDocument = IElement::GetDocument();
    return pDocument ? pDocument : m_pFamilyDocument;
}

// The info is rebuilt on each call but lives in a member, so the returned pointer belongs to the
// manager, and a later call overwrites what it points at.
FamFamilyInfo* FamFamilyManager::GetFamilyInfo() {
    m_info = FamFamilyInfo(GetDocument());
    return &m_info;
}

bool FamFamilyManager::CanBeDeleted(std::wstring& reason) const {
    reason = L"族文档必须保留族管理器";
    return false;
}

UniIdentity FamFamilyInfo::GetCategoryUid() const {
    return m_pDocument ? m_pDocument->GetFamilyCategory() : UniIdentity::InvalidUid;
}

// The checks run left to right: the document is asked only when there is one and the category is
// valid, and its own refusal also comes back as false.
bool FamFamilyInfo::SetCategoryUid(const UniIdentity& category) {
    return m_pDocument && category.IsValid() && m_pDocument->SetFamilyCategory(category);
}

// Looks in the index first and in the service second. On a family document that has neither, the
// call installs the service and creates a pending manager, so even a plain lookup can change the
// document's services.
FamFamilyManager* FamFamilyManager::GetFamilyManagerFW(IDocument* pDocument) {
    if (!pDocument || !pDocument->IsFamilyDocument()) return nullptr;
    const ElementIndex::Ordered& managers = pDocument->GetElementIndex().GetOfKind(KindName);
    if (!managers.empty()) return static_cast<FamFamilyManager*>(managers.begin()->second);
    auto* pService = dynamic_cast<FamilyManagerService*>(pDocument->GetService(kServiceKey));
    if (!pService)
        pService = static_cast<FamilyManagerService*>(
            pDocument->SetService(kServiceKey, OwnerPtr<IDocumentService>(new FamilyManagerService())));
    return pService->Pending(pDocument);
}

// A valid family id marks a definition that is not the document's own. GetFamilyTypes applies the
// same test to types.
std::vector<FamilyParameterDefinition*> FamFamilyManager::GetFamilyParameters() const {
    std::vector<FamilyParameterDefinition*> own;
    for (FamilyParameterDefinition* p : GetDocument()->GetElementsOf<FamilyParameterDefinition>())
        if (!p->GetFamilyId().IsValid()) own.push_back(p);
    return own;
}

FamilyParameterDefinition* FamFamilyManager::GetFamilyParameter(const std::wstring& name) const {
    return FamilyFormulas::FindDefinition(GetDocument(), ElementId(), name);
}

std::vector<ElementId> FamFamilyManager::GetFamParameterDefinitionIds() const {
    std::vector<ElementId> ids;
    for (const FamilyParameterDefinition* p : GetFamilyParameters()) ids.push_back(p->GetElementId());
    return ids;
}

FamParameterDefinition* FamFamilyManager::GetParameterDefinition(const ElementId& id) const {
    for (FamilyParameterDefinition* p : GetFamilyParameters())
        if (p->GetElementId() == id) return p;
    return nullptr;
}

// Goes from a definition's element id to its parameter definition id, which are different numbers.
// An id that is not among the document's own definitions gives kInvalidParameterDefinitionId.
int FamFamilyManager::GetFamilyParamerDefinitionId(const ElementId& definitionElementId) const {
    const FamParameterDefinition* p = GetParameterDefinition(definitionElementId);
    return p ? p->GetParameterDefinitionId() : kInvalidParameterDefinitionId;
}

FamParameterDefinition* FamFamilyManager::GetParameterDefinition(const std::wstring& name) const {
    return GetFamilyParameter(name);
}

FamParameterDefinition* FamFamilyManager::GetParameterDefinition(const UniIdentity& uid) const {
    for (FamilyParameterDefinition* p : GetFamilyParameters())
        if (p->GetParameterUid() == uid) return p;
    return nullptr;
}

// Looks up the storage, unit and type identity of a parameter type. YesNo, for example, gives Int
// storage, the unit from GetUnitUid_None and the identity ParameterType_YesNo. For a type without
// a row the three outputs stay untouched and the result is false.
bool FamFamilyManager::GetFamilyParameterDefinition(FamilyParameterType type, ParameterStorageType& storage,
                                                    UniIdentity& unit, UniIdentity& parameterType) {
    struct Row {
        FamilyParameterType type;
        ParameterStorageType storage;
        // A function rather than a value, so the unit's identity is fetched when a row is used and
        // not when the table is built.
        UniIdentity (*unit)();
        const wchar_t* name;
    };
    static const Row kRows[] = {
        {FamilyParameterType::Length, ParameterStorageType::Double, GetUnitUid_Length, L"ParameterType_Length"},
        {FamilyParameterType::Angle, ParameterStorageType::Double, GetUnitUid_Angle, L"ParameterType_Angle"},
        {FamilyParameterType::Number, ParameterStorageType::Double, GetUnitUid_None, L"ParameterType_Number"},
        {FamilyParameterType::Integer, ParameterStorageType::Int, GetUnitUid_None, L"ParameterType_Integer"},
        {FamilyParameterType::Text, ParameterStorageType::String, GetUnitUid_None, L"ParameterType_Text"},
        {FamilyParameterType::YesNo, ParameterStorageType::Int, GetUnitUid_None, L"ParameterType_YesNo"},
        {FamilyParameterType::Material, ParameterStorageType::String, GetUnitUid_None, L"ParameterType_Material"},
    };
    for (const Row& r : kRows) {
        if (r.type != type) continue;
        storage = r.storage;
        unit = r.unit();
        parameterType = UniIdentity::CreateBuiltIn(r.name);
        return true;
    }
    return false;
}

// Creates a definition with a starting value and gives every own type an entry for it. The type
// identity and the last string are accepted but not used.
FamParameterDefinition* FamFamilyManager::AddFamilyParameterDefinition(const std::wstring& name, FamilyParameterType type,
                                                                      ParameterStorageType storage,
                                                                      const UniIdentity& unit, const UniIdentity&,
                                                                      bool isInstance, bool isUserVisible,
                                                                      const std::wstring&) {
    IDocument* pDocument = GetDocument();
    // YesNo and Integer share Int storage and the same unit, so the extra flag is what tells the
    // two kinds apart.
    const int kind = FamilyParameterDefinition::KindOf(storage, unit, type == FamilyParameterType::YesNo);
    // A negative kind means that storage and unit do not fit together. A repeated name is refused
    // because the types key their values by name, and two definitions would share one entry.
    // Trimming serves only the test for a blank name; the name is stored as given.
    if (!pDocument || kind < 0 || StringUtil::Trim(name).empty() || GetFamilyParameter(name)) return nullptr;
    OwnerPtr<FamilyParameterDefinition> op = NewOwnerPtr<FamilyParameterDefinition>();
    op->SetName(name);
    op->SetParameterKind(kind);
    // A fresh GUID gives the parameter an identity of its own, so a search by a built-in's uid
    // does not find it.
    op->SetParameterUid(UniIdentity(GuidUtils::Generate(), name));
    op->SetIsInstance(isInstance);
    op->SetIsUserVisible(isUserVisible);
    const std::wstring zero = storage == ParameterStorageType::String ? L"" : L"0";
    op->SetValueText(zero);
    FamilyParameterDefinition* pDefinition = pDocument->AddElementOf(std::move(op));
    if (!pDefinition) return nullptr;
    // Done only after the document has accepted the definition, so a failed add leaves no stray
    // entries in the types.
    for (FamilyType* pType : GetFamilyTypes()) pType->SetFamilyParameter(name, zero);
    return pDefinition;
}

// Reads the process type back, so true means that the definition really holds it.
bool FamFamilyManager::SetParameterProcessAndEditingType(FamParameterDefinition* pDefinition, ParameterProcessType type) {
    if (!pDefinition || pDefinition->GetDocument() != GetDocument()) return false;
    pDefinition->SetParameterProcessType(static_cast<int>(type));
    return pDefinition->GetParameterProcessType() == static_cast<int>(type);
}

std::vector<FamilyType*> FamFamilyManager::GetFamilyTypes() const {
    std::vector<FamilyType*> own;
    for (FamilyType* p : GetDocument()->GetElementsOf<FamilyType>())
        if (!p->GetFamilyId().IsValid()) own.push_back(p);
    return own;
}

FamilyType* FamFamilyManager::GetFamilyType(const std::wstring& name) const { return ByName(GetFamilyTypes(), name); }

// emplace keeps the first of two equal names, which is the type GetFamilyType would find too.
std::map<std::wstring, ElementId> FamFamilyManager::GetFamilyTypeMap() const {
    std::map<std::wstring, ElementId> map;
    for (const FamilyType* p : GetFamilyTypes()) map.emplace(p->GetName(), p->GetElementId());
    return map;
}

// A new type starts as a copy of the current one: if that holds 900 for a width, so does the new
// one. Without any type, the definitions' own texts fill it. The stored current type id is not
// changed.
FamilyType* FamFamilyManager::AddNewType(const std::wstring& name) {
    IDocument* pDocument = GetDocument();
    if (!pDocument || !NameHelper::CheckValidName(name) || GetFamilyType(name)) return nullptr;
    const FamilyType* pCurrent = GetCurrentFamilyType();
    std::map<std::wstring, std::wstring> values;
    if (pCurrent) values = pCurrent->GetParameterValues();
    else
        for (const FamilyParameterDefinition* p : GetFamilyParameters()) values[p->GetName()] = p->GetValueText();
    OwnerPtr<FamilyType> op = NewOwnerPtr<FamilyType>();
    op->SetName(name);
    op->SetParameterValues(values);
    return pDocument->AddElementOf(std::move(op));
}

bool FamFamilyManager::DeleteFamilyType(const std::wstring& name) {
    IDocument* pDocument = GetDocument();
    FamilyType* pType = GetFamilyType(name);
    // The last type cannot be deleted. With at least two present, one remains, so front() below
    // has something to return.
    if (!pDocument || !pType || GetFamilyTypes().size() < 2) return false;
    // Must be asked before the deletion, while pType still points to a live element.
    const bool wasCurrent = GetCurrentFamilyType() == pType;
    if (!pDocument->DeleteElement(pType->GetElementId())) return false;
    if (wasCurrent) SetCurrentFamilyType(GetFamilyTypes().front());
    return true;
}

// The stored id may be unset, or its element gone or not an own type. The first own type then
// stands in, and the stored id stays as it is.
FamilyType* FamFamilyManager::GetCurrentFamilyType() const {
    IDocument* pDocument = GetDocument();
    if (pDocument && m_currentTypeId.IsValid()) {
        auto* pType = dynamic_cast<FamilyType*>(pDocument->GetElement(m_currentTypeId));
        if (pType && !pType->GetFamilyId().IsValid()) return pType;
    }
    const std::vector<FamilyType*> types = GetFamilyTypes();
    return types.empty() ? nullptr : types.front();
}

// Answers without creating anything: GetFamilyManagerFW is called only when the service is already
// there. Otherwise the first own type is taken, just as a manager without a stored id would
// choose.
FamilyType* FamFamilyManager::GetCurrentFamilyTypeOf(IDocument* pDocument) {
    if (!pDocument || !pDocument->IsFamilyDocument()) return nullptr;
    const ElementIndex::Ordered& managers = pDocument->GetElementIndex().GetOfKind(KindName);
    if (!managers.empty()) return static_cast<FamFamilyManager*>(managers.begin()->second)->GetCurrentFamilyType();
    if (pDocument->GetService(kServiceKey)) return GetFamilyManagerFW(pDocument)->GetCurrentFamilyType();
    for (FamilyType* p : pDocument->GetElementsOf<FamilyType>())
        if (!p->GetFamilyId().IsValid()) return p;
    return nullptr;
}

std::wstring FamFamilyManager::GetCurrentTypeName() const {
    const FamilyType* p = GetCurrentFamilyType();
    return p ? p->GetName() : std::wstring();
}

bool FamFamilyManager::SetCurrentType(const std::wstring& name) { return SetCurrentFamilyType(GetFamilyType(name)); }

// Null is allowed and gives false, so SetCurrentType can pass its lookup straight in. The formulas
// are updated even when the type was already current, and their outcome does not affect the
// result.
bool FamFamilyManager::SetCurrentFamilyType(const FamilyType* pType) {
    if (!pType || pType->GetDocument() != GetDocument() || pType->GetFamilyId().IsValid()) return false;
    if (m_currentTypeId != pType->GetElementId() && !SetField(m_currentTypeId, pType->GetElementId())) return false;
    UpdateFormulas();
    return true;
}

// Writes a value into the current type, or into the definition when there is no type. Definitions
// set by a formula, or with another storage type than the value, are refused.
bool FamFamilyManager::SetCurrentValue(const FamParameterDefinition* pDefinition, IParameter& value) {
    if (!pDefinition || pDefinition->GetDocument() != GetDocument() || pDefinition->GetFamilyId().IsValid() ||
        pDefinition->IsDeterminedByFormula() || value.GetStorageType() != pDefinition->GetStorageType())
        return false;
    const std::wstring text = value.GetValueText();
    FamilyType* pType = GetCurrentFamilyType();
    // Callers pass a const definition, but without a type the definition itself has to hold the
    // value.
    auto* pWritable = const_cast<FamParameterDefinition*>(pDefinition);
    if (!pType) {
        pWritable->SetValueText(text);
        return pDefinition->GetValueText() == text;
    }
    // Read before the write, so that UpdateTypeValue receives the revision from before this
    // change.
    const uint64_t revision = pType->GetValuesRevision();
    pType->SetFamilyParameter(pDefinition->GetName(), text);
    if (pType->GetFamilyParameter(pDefinition->GetName()) != text) return false;
    FamilyFormulas::UpdateTypeValue(GetDocument(), pType, pDefinition->GetName(), revision);
    return true;
}

// The "0" only gives MakeParameter a starting text; the real value replaces it before
// SetCurrentValue turns it into text.
bool FamFamilyManager::SetParameterValueAsDouble(const FamParameterDefinition* pDefinition, double value) {
    if (!pDefinition || !std::isfinite(value) || pDefinition->GetStorageType() != ParameterStorageType::Double) return false;
    OwnerPtr<IParameter> op = pDefinition->MakeParameter(L"0");
    op->SetValueAsDouble(value);
    return SetCurrentValue(pDefinition, *op);
}

bool FamFamilyManager::SetParameterValueAsInteger(const FamParameterDefinition* pDefinition, int64_t value) {
    if (!pDefinition || pDefinition->GetStorageType() != ParameterStorageType::Int) return false;
    OwnerPtr<IParameter> op = pDefinition->MakeParameter(L"0");
    op->SetValueAsInt(value);
    return SetCurrentValue(pDefinition, *op);
}

bool FamFamilyManager::SetParameterValueAsBool(const FamParameterDefinition* pDefinition, bool value) {
    return SetParameterValueAsInteger(pDefinition, value ? 1 : 0);
}

bool FamFamilyManager::SetParameterValueAsString(const FamParameterDefinition* pDefinition, const std::wstring& value) {
    if (!pDefinition || pDefinition->GetStorageType() != ParameterStorageType::String) return false;
    OwnerPtr<IParameter> op = pDefinition->MakeParameter(L"");
    op->SetValueAsString(value);
    return SetCurrentValue(pDefinition, *op);
}

bool FamFamilyManager::SetParameterValue(const FamParameterDefinition* pDefinition, const IParameter* pValue) {
    if (!pValue) return false;
    // SetCurrentValue takes a non-const reference, so it works on a copy and the caller's value
    // stays untouched.
    IParameter copy = *pValue;
    return SetCurrentValue(pDefinition, copy);
}

OwnerPtr<IParameter> FamFamilyManager::GetParameterValue(const FamParameterDefinition* pDefinition) const {
    if (!pDefinition || pDefinition->GetDocument() != GetDocument() || pDefinition->GetFamilyId().IsValid()) return nullptr;
    const FamilyType* pType = GetCurrentFamilyType();
    // The conditional yields a temporary map. Binding it to a const reference keeps it alive to
    // the end of the function, so the iterator below stays valid.
    const auto& values = pType ? pType->GetParameterValues() : std::map<std::wstring, std::wstring>();
    auto it = values.find(pDefinition->GetName());
    // The type's text comes first. A type without an entry for this name shows the definition's
    // own text instead.
    return pDefinition->MakeParameter(it == values.end() ? pDefinition->GetValueText() : it->second);
}

bool FamFamilyManager::UpdateFormulas(std::wstring* pError) {
    return FamilyFormulas::Update(GetDocument(), ElementId(), pError);
}

// ReadFields applies the same rule, finite and above zero, so a scale accepted here is not turned
// away for its range when read back.
bool FamFamilyManager::SetScale(double scale) {
    if (!std::isfinite(scale) || scale <= 0) return false;
    return SetField(m_scale, scale);
}

void FamFamilyManager::WriteFields(pugi::xml_node& node) const {
    // Written only when set, so files of managers that hold neither stay as they were.
    if (m_currentTypeId.IsValid()) ElementXml::WriteId(node, "currentType", m_currentTypeId);
    if (m_scale != 1) ElementXml::WriteDouble(node, "scale", m_scale);
}

bool FamFamilyManager::ReadFields(const ElementXml::Reader& node) {
    return ElementXml::ReadId(node, "currentType", m_currentTypeId) && ElementXml::ReadDouble(node, "scale", m_scale) &&
           std::isfinite(m_scale) && m_scale > 0;
}

}  // namespace tfam
