#include "Modify/ModifyCommandUtils.h"

#include "AddinCommon.h"
#include "tfam/Constraint.h"
#include "vexa/Command.h"
#include "vexa/Config.h"
#include "vexa/GraphicsElements.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Ui.h"

namespace carvel {

std::vector<vexa::ElementId> SelectedElementIds() {
    std::vector<vexa::ElementId> ids;
    for (const auto& opReference : vexa::Selection::Get()->GetGraphicsNodeReferences())
        ids.push_back(opReference->GetElementId());
    return ids;
}

bool ModifyBasicTest() {
    return vexa::UiDocumentViewUtils::GetCurrentDocument() && !vexa::CmdAvailibilityUtils::IsSelectSectionBox();
}

int ReferencePlaneKind(const vexa::IElement* pElement) {
    const auto* pPlane = pElement ? pElement->QueryObject<vexa::IReferencePlane>() : nullptr;
    if (!pPlane) return 1;
    if (tfam::ConstraintUtility::ElementIsPinned(pPlane) && !pPlane->IsPinned()) return 0;
    return pPlane->GetPlaneProperty() == 2 ? 2 : 1;
}

bool ModifySelectionTest(const vexa::VexaCommandBase& command, bool refuseAnnotationText) {
    if (!command.CheckSelectedElementIsInEditMode()) return false;
    const vexa::IDocument* pDoc = vexa::UiDocumentViewUtils::GetCurrentDocument();
    if (!pDoc) return false;
    for (const vexa::ElementId& id : SelectedElementIds()) {
        const vexa::IElement* pElement = pDoc->GetElement(id);
        if (!pElement) continue;
        if (pDoc->IsFamilyDocument()) {
            if (pElement->QueryObject<vexa::IReferencePlane>() && ReferencePlaneKind(pElement) == 0) return false;
            const auto* pLine = pElement->QueryObject<vexa::ReferenceLine>();
            if (pLine && pLine->m_kind == 0) return false;
        }
        if (refuseAnnotationText) {
            const auto* pGeneric = pElement->QueryObject<vexa::IGenericElement>();
            const vexa::IObject* pObject = pGeneric ? pGeneric->GetExternalObject() : nullptr;
            if (pObject && pObject->QueryObject<vexa::IDrawingAnnotationText>()) return false;
        }
    }
    return !vexa::CmdAvailibilityUtils::IsSelectSectionBox();
}

bool ModifyViewTest(const vexa::VexaCommandBase& command) {
    if (!command.CheckSelectedElementIsInEditMode()) return false;
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pManager, false, L"pUiDocumentViewManager为空");
    if (!pManager->GetCurrentUiView() || !pManager->GetCurrentUiDocument()) return false;
    return !vexa::CmdAvailibilityUtils::IsSelectSectionBox();
}

bool IsViewLookingAlongWorkPlane(vexa::IUiView* pView) {
    UI_WARN_AND_RETURN_UNLESS(pView, false, L"视图指针无效");
    const vexa::IModelView* pModelView = pView->GetModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, false, L"ModelView无效");
    const vexa::Ray3d ray = vexa::UiViewUtility::WorldPositionToWorldRay(pView, vexa::Vector3d::Zero());
    vexa::OwnerPtr<vexa::IPlane> opWorkPlane = pModelView->GetWorkPlane();
    UI_WARN_AND_RETURN_UNLESS(opWorkPlane, false, L"工作平面无效");
    return vexa::Vector3dUtils::IsPerpendicular(ray.direction, opWorkPlane->GetNormal(), vexa::Constants::DOUBLE_EPS);
}

bool IsDrawingViewport(const vexa::IDocument* pDocument, const vexa::ElementId& id) {
    const vexa::IElement* pElement = pDocument ? pDocument->GetElement(id) : nullptr;
    const auto* pGeneric = pElement ? pElement->QueryObject<vexa::IGenericElement>() : nullptr;
    const vexa::IObject* pObject = pGeneric ? pGeneric->GetExternalObject() : nullptr;
    return pObject && pObject->QueryObject<vexa::IDrawingViewport>();
}

bool KeepsPreEditValue() {
    return vexa::IBehaviorConfig::Get()->GetConfigRecordValueAsString(vexa::BehaviorConfigRecordNames::KeepPreEditValue) ==
           L"true";
}

}  // namespace carvel
