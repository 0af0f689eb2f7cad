#include "tfam/FamilyManager.h"

namespace tfam {

using namespace vexa;

namespace {
const char* const kServiceKey = "tfam::FamFamilyManager";

template <class T>
T* ByName(const std::vector<T*>& elements, const std::wstring& name) {
    for (T* p : elements)
        if (p->GetName() == name) return p;
    return nullptr;
}
}  // namespace

UniIdentity FamFamilyInfo::GetCategoryUid() const {
    return m_pDocument ? m_pDocument->GetFamilyCategory() : UniIdentity::InvalidUid;
}

bool FamFamilyInfo::SetCategoryUid(const UniIdentity& category) {
    return m_pDocument && category.IsValid() && m_pDocument->SetFamilyCategory(category);
}

FamFamilyManager* FamFamilyManager::GetFamilyManagerFW(IDocument* pDocument) {
    if (!pDocument || !pDocument->IsFamilyDocument()) return nullptr;
    if (auto* pManager = dynamic_cast<FamFamilyManager*>(pDocument->GetService(kServiceKey))) return pManager;
    return static_cast<FamFamilyManager*>(
        pDocument->SetService(kServiceKey, OwnerPtr<IDocumentService>(new FamFamilyManager(pDocument))));
}

std::vector<FamilyParameterDefinition*> FamFamilyManager::GetFamilyParameters() const {
    return m_pDocument->GetElementsOf<FamilyParameterDefinition>();
}

FamilyParameterDefinition* FamFamilyManager::GetFamilyParameter(const std::wstring& name) const {
    return ByName(GetFamilyParameters(), name);
}

std::vector<FamilyType*> FamFamilyManager::GetFamilyTypes() const { return m_pDocument->GetElementsOf<FamilyType>(); }

FamilyType* FamFamilyManager::GetFamilyType(const std::wstring& name) const { return ByName(GetFamilyTypes(), name); }

}  // namespace tfam
