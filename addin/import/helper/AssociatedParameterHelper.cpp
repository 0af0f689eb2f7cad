/*
 * Binds a parameter of an element to a family parameter found by name. Both overloads search the
 * definitions of the document's family manager and hand the pair to Bind, which writes the link
 * through the element's own bindings. They differ in how the element's parameter is found, by
 * definition name or by built-in identity, and in whether a binding already there is replaced or
 * kept. Init has to point the shared instance at the right document first, since both searches
 * read it.
 */
#include "import/helper/AssociatedParameterHelper.h"

#include "AddinCommon.h"
#include "tfam/FamilyManager.h"
#include "vexa/Parameters.h"

using namespace vexa;

namespace helper {

namespace {

// The family definition of the id when it bears the name.
const tfam::FamParameterDefinition* DefinitionNamed(const tfam::FamFamilyManager& manager, const ElementId& id,
                                                    const std::wstring& name) {
    // An unknown id and a definition with another name both give null, so callers need a single
    // test.
    const tfam::FamParameterDefinition* pDefinition = manager.GetParameterDefinition(id);
    return pDefinition && pDefinition->GetParameterDefinition().GetName() == name ? pDefinition : nullptr;
}

bool Bind(IElementParameters& parameters, const IParameter& parameter, const tfam::FamFamilyManager& manager,
          const tfam::FamParameterDefinition& definition) {
    IParameterBindings* pBindings = parameters.GetParameterBindings();
    if (!pBindings) return false;
    // The target is the element's parameter and the source is the family's, so the value is tied
    // in that direction.
    const int target = parameter.GetParameterDefinitionId();
    const int source = manager.GetFamilyParamerDefinitionId(definition.GetElementId());
    // A parameter bound already takes the new binding in place of the old one.
    if (!pBindings->AddBinding(target, source, manager.GetElementId(), false))
        pBindings->ChangeBinding(target, source, manager.GetElementId());
    return true;
}

// The name of a parameter's definition in the document.
std::wstring NameOf(IDocument* pDocument, const IParameter& parameter) {
    const ParameterDefinitionLibrary* pLibrary = ParameterDefinitionLibrary::Get(pDocument);
    return pLibrary ? pLibrary->GetParameterDefinitionById(parameter.GetParameterDefinitionId()).GetName()
                    : std::wstring();
}

}  // namespace

AssociatedParameterHelper* AssociatedParameterHelper::Get() {
    static AssociatedParameterHelper s_helper;
    return &s_helper;
}

bool AssociatedParameterHelper::SetAssociatedParameter(IElement* pElement, const std::wstring& familyParameterName,
                                                       const std::wstring& elementParameterName) {
    UI_WARN_AND_RETURN_UNLESS(pElement, false, L"pElement为空");
    const tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(m_pDocument);
    UI_WARN_AND_RETURN_UNLESS(pManager, false, L"pFamilyManager为空");
    auto* pParameters = dynamic_cast<IElementParameters*>(pElement);
    if (!pParameters) return false;
    // The family's definitions form the outer loop, so their order decides before the element's
    // does. For family names Width, Height and a request for Height, the id of Width fails against
    // each element parameter before Height is tried.
    for (const ElementId& id : pManager->GetFamParameterDefinitionIds()) {
        for (const OwnerPtr<IParameter>& opParameter : pParameters->GetAllParameters()) {
            const tfam::FamParameterDefinition* pDefinition = DefinitionNamed(*pManager, id, familyParameterName);
            if (!pDefinition || NameOf(m_pDocument, *opParameter) != elementParameterName) continue;
            return Bind(*pParameters, *opParameter, *pManager, *pDefinition);
        }
    }
    return false;
}

bool AssociatedParameterHelper::SetAssociatedParameter(IElement* pElement, const std::wstring& familyParameterName,
                                                       const UniIdentity& builtInParameter) {
    UI_WARN_AND_RETURN_UNLESS(pElement, false, L"pElement为空");
    auto* pParameters = dynamic_cast<IElementParameters*>(pElement);
    // An element without parameters and one lacking this built-in parameter both end in false
    // without a warning.
    const OwnerPtr<IParameter> opParameter = pParameters ? pParameters->GetParameterByUid(builtInParameter) : nullptr;
    if (!opParameter) return false;
    const IParameterBindings* pBindings = pParameters->GetParameterBindings();
    // An index of zero or more means the parameter is bound. Testing here keeps that link, because
    // Bind would replace it. An element with no bindings object passes this test and fails later
    // in Bind.
    if (pBindings && pBindings->GetBindingIndex(opParameter->GetParameterDefinitionId()) >= 0) return false;
    const tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(m_pDocument);
    UI_WARN_AND_RETURN_UNLESS(pManager, false, L"pFamilyManager为空");
    for (const ElementId& id : pManager->GetFamParameterDefinitionIds()) {
        if (const tfam::FamParameterDefinition* pDefinition = DefinitionNamed(*pManager, id, familyParameterName))
            return Bind(*pParameters, *opParameter, *pManager, *pDefinition);
    }
    return false;
}

}  // namespace helper
