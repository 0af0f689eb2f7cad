#include "tfam/FamilyManager.h"

namespace tfam {

using namespace vexa;

namespace {
const char* const kServiceKey = "tfam::FamFamilyManager";

struct RequiredInFamilies {
    RequiredInFamilies() { ElementKindRegistry::RequireInFamilyDocuments(FamFamilyManager::KindName); }
} s_requiredInFamilies;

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
    FamFamilyManager* Pending(IDocument* pDocument) {
        if (!m_opPending) {
            m_opPending = NewOwnerPtr<FamFamilyManager>();
            m_opPending->m_pFamilyDocument = pDocument;
        }
        return m_opPending.get();
    }
    void CompleteSetUp(IDocument* pDocument) override {
        if (m_opPending && pDocument->GetElementIndex().GetOfKind(FamFamilyManager::KindName).empty())
            pDocument->AddSetUpElement(OwnerPtr<IElement>(std::move(m_opPending)));
    }

private:
    OwnerPtr<FamFamilyManager> m_opPending;
};

FamFamilyManager::FamFamilyManager() : ElementOf(BuiltInCategoryUniIdentities::BICU_FAMILY_MANAGER) {}

IDocument* FamFamilyManager::GetDocument() const {
    IDocument* pDocument = IElement::GetDocument();
    return pDocument ? pDocument : m_pFamilyDocument;
}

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

bool FamFamilyInfo::SetCategoryUid(const UniIdentity& category) {
    return m_pDocument && category.IsValid() && m_pDocument->SetFamilyCategory(category);
}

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

std::vector<FamilyParameterDefinition*> FamFamilyManager::GetFamilyParameters() const {
    return GetDocument()->GetElementsOf<FamilyParameterDefinition>();
}

FamilyParameterDefinition* FamFamilyManager::GetFamilyParameter(const std::wstring& name) const {
    return ByName(GetFamilyParameters(), name);
}

std::vector<FamilyType*> FamFamilyManager::GetFamilyTypes() const { return GetDocument()->GetElementsOf<FamilyType>(); }

FamilyType* FamFamilyManager::GetFamilyType(const std::wstring& name) const { return ByName(GetFamilyTypes(), name); }

}  // namespace tfam
