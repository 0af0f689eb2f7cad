/*
 * Answers questions about a pick candidate and finds the view a geometric test needs, asking the
 * host's managers afresh on each call and keeping no state. Absent pieces turn into fixed answers:
 * no active edit mode permits the element, while no trim manager or no handler refuses it.
 */
#include "Modify/TrimPickFilterRules.h"

#include "AddinCommon.h"
#include "vexa/Document.h"
#include "vexa/EditMode.h"
#include "vexa/Editing.h"
#include "vexa/GraphicsElements.h"
#include "vexa/Instance.h"
#include "vexa/Parameters.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Ui.h"

namespace carvel {

bool AllowedByEditMode(const vexa::IDocument* pDocument, const vexa::IElement* pElement) {
    const vexa::IEditMode* pMode = vexa::IEditMode::GetTopActiveEditMode(pDocument);
    // The element goes to the mode unchecked, so callers test it for null first.
    return !pMode || pMode->IsElementAllowed(pElement);
}

int CoordinateSystemCount(vexa::IInstance* pInstance) {
    vexa::IElementParameters* pParameters = pInstance ? pInstance->GetElementParameters() : nullptr;
    vexa::OwnerPtr<vexa::IParameter> opParameter =
        pParameters ? pParameters->GetParameterByUid(vexa::GetParamDef_CoordinateSystemBuiltInParameter()) : nullptr;
    // A null instance ends here too, since it leaves both the parameter set and the parameter
    // null; the instance is therefore valid when its document is read below.
    UI_WARN_AND_RETURN_UNLESS(opParameter, -1, L"Casting from IParameter to Parameter failed.");
    const vexa::Parameter parameter(pInstance->GetDocument(), opParameter.get());
    return static_cast<int>(parameter.GetValueAsCoordinate().size());
}

bool IsModelLine(const vexa::IElement* pElement) {
    if (!pElement) return false;
    if (pElement->QueryObject<vexa::IModelLine>()) return true;
    const auto* pGeneric = pElement->QueryObject<vexa::IGenericElement>();
    // A generic element is no model line itself, so the object it carries is queried as well.
    const vexa::IObject* pExternal = pGeneric ? pGeneric->GetExternalObject() : nullptr;
    return pExternal && pExternal->QueryObject<vexa::IModelLine>();
}

bool AllowedByTrimManager(const vexa::IElement* pElement) {
    const vexa::ICommonEditTrimManager* pTrimMgr = vexa::ICommonEditTrimManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pTrimMgr, false, L"pTrimMgr为空");
    const vexa::ICommonEditTrimHandler* pHandler = pTrimMgr->GetTrimHandler(pElement);
    // An element kind without a handler is refused quietly; just the missing manager warns.
    return pHandler && pHandler->CanBeTrimmed(pElement, 0);
}

const vexa::IModelView* CurrentModelView(const wchar_t* viewWarning) {
    vexa::IUiDocumentViewManager* pUiDocumentViewManager = vexa::IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pUiDocumentViewManager, nullptr, L"pUiDocumentViewManager为空");
    const vexa::IUiView* pUiView = pUiDocumentViewManager->GetCurrentUiView();
    UI_WARN_AND_RETURN_UNLESS(pUiView, nullptr, viewWarning);
    const vexa::IModelView* pModelView = pUiView->GetModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, nullptr, L"pModelView为空");
    return pModelView;
}

}  // namespace carvel
