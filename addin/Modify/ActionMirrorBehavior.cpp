#include "Modify/ActionMirrorBehavior.h"

#include <cmath>
#include <set>

#include "AddinCommon.h"
#include "LoadTimeStatics.h"
#include "Modify/EditPickFilterRules.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/Editing.h"
#include "vexa/InputDialog.h"
#include "vexa/ModelElements.h"
#include "vexa/PickTarget.h"
#include "vexa/Plane.h"
#include "vexa/Ui.h"

namespace vexa {

namespace {

/*! The axis filter: curves of curve kind 0, straight edges and planar faces standing at right
    angles to the work plane; while a sketch is edited, not the objects themselves. */
class MirrorPickFilter : public IPickFilter {
public:
    ~MirrorPickFilter() override = default;
    bool AllowElement(const ElementId&) override { return m_acceptingElements; }
    bool AllowGraphicsNode(const IGraphicsNodeReference& candidate) override;
    bool SetPickTargetOption(IPickTarget* pTarget) override {
        if (pTarget) carvel::PickFilterRules::EnableCurveAndFaceKinds(*pTarget);
        return true;
    }

    Vector3d m_workPlaneNormal;
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_objects;
    bool m_acceptingElements = false;
    bool m_excludingObjects = false;
};

bool MirrorPickFilter::AllowGraphicsNode(const IGraphicsNodeReference& candidate) {
    if (m_excludingObjects)
        for (const OwnerPtr<IGraphicsNodeReference>& opObject : m_objects)
            if (opObject->GetElementId() == candidate.GetElementId()) return false;
    const IGraphicsNode* pNode = candidate.GetUntransformedIntersectGraphicsNode();
    UI_WARN_AND_RETURN_UNLESS(pNode, false, L"pNode为空");
    if (pNode->IsGraphicsCurve() && pNode->GetCurveType() == CT_Line) return true;
    if (const auto* pFace = pNode->QueryObject<IGraphicsBRepFace>())
        return pFace->IsPlanar() && std::fabs(pFace->GetNormal(Vector2d(0, 0)).Dot(m_workPlaneNormal)) < Constants::DOUBLE_EPS;
    if (const auto* pEdge = pNode->QueryObject<IGraphicsBRepEdge>()) return pEdge->IsLinear();
    return false;
}

}  // namespace

bool ActionMirrorBehavior::DefineInputDialog(std::wstring& title, std::vector<OwnerPtr<IControlDefinition>>& controls) {
    const carvel::MirrorOptionTexts texts = carvel::GetClassicMirrorTexts();
    title = CARVEL_TR(L"镜像");
    OwnerPtr<IRadioButtonGroupDefinition> opAxis = IRadioButtonGroupDefinition::Create(L"zmRadioAxisType", CARVEL_TR(L"轴类型"));
    opAxis->AddRadioButton(texts.pickAxis, texts.pickAxis, texts.pickAxis);
    opAxis->AddRadioButton(texts.drawAxis, texts.drawAxis, texts.drawAxis);
    opAxis->SetCurrentRadioButton(texts.pickAxis);
    OwnerPtr<ICheckBoxGroupDefinition> opCopy = ICheckBoxGroupDefinition::Create(L"zmCheckCopy", L"zmCheckCopy");
    opCopy->AddCheckBox(texts.copy, CARVEL_TR(texts.copy), CARVEL_TR(texts.copy), m_isCopy ? CS_Checked : CS_Unchecked);
    controls.push_back(std::move(opAxis));
    controls.push_back(std::move(opCopy));
    return true;
}

void ActionMirrorBehavior::OnActionInputEvent(IActionInputEventArgs* pArgs) {
    if (!pArgs) return;
    const carvel::MirrorOptionTexts texts = carvel::GetClassicMirrorTexts();
    const std::wstring id = pArgs->GetControlId();
    if (id == L"zmRadioAxisType") m_isPickAxis = pArgs->GetInputValue().GetValue<std::wstring>() == texts.pickAxis;
    else if (id == L"zmCheckCopy_" + texts.copy) m_isCopy = pArgs->GetInputValue().GetValue<bool>(m_isCopy);
}

OwnerPtr<IPickFilter> ActionMirrorBehavior::GetElementPickFilter(IDocument* pDocument) {
    return OwnerPtr<IPickFilter>(NewOwnerPtr<PickFilter>(pDocument));
}

OwnerPtr<IPickFilter> ActionMirrorBehavior::GetMirrorAxisPickFilter(
    IDocument* pDocument, const std::vector<OwnerPtr<IGraphicsNodeReference>>& objects) {
    UI_WARN_AND_RETURN_UNLESS(pDocument, nullptr, L"pDocument为空");
    OwnerPtr<MirrorPickFilter> opFilter = NewOwnerPtr<MirrorPickFilter>();
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pManager, nullptr, L"pUiDocumentViewManager为空");
    IUiView* pView = pManager->GetCurrentUiView();
    UI_WARN_AND_RETURN_UNLESS(pView, nullptr, L"pCurrentView为空");
    const IModelView* pModelView = pView->GetModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, nullptr, L"pModelView为空");
    OwnerPtr<IPlane> opWorkPlane = pModelView->GetWorkPlane();
    UI_WARN_AND_RETURN_UNLESS(opWorkPlane, nullptr, L"WorkPlane为空");
    opFilter->m_workPlaneNormal = opWorkPlane->GetNormal();
    opFilter->m_acceptingElements = true;
    opFilter->m_objects.clear();
    for (const OwnerPtr<IGraphicsNodeReference>& opObject : objects)
        if (opObject) opFilter->m_objects.push_back(opObject->Clone());
    if (carvel::PickFilterRules::IsSketchBeingEdited(pDocument)) opFilter->m_excludingObjects = true;
    return OwnerPtr<IPickFilter>(std::move(opFilter));
}

void ActionMirrorBehavior::OnMirrorFinished(IUiView* pView, const Matrix4d& transform,
                                            const std::vector<OwnerPtr<IGraphicsNodeReference>>& objects) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    IUiDocument* pUiDocument = pView->GetUiDocument();
    IDocument* pDocument = pUiDocument ? pUiDocument->GetDbDocument() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"pDoc为空");
    std::set<ElementId> idSet;
    for (const OwnerPtr<IGraphicsNodeReference>& opObject : objects)
        if (opObject) idSet.insert(opObject->GetElementId());
    if (idSet.empty()) return;
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, CARVEL_TR(L"镜像"), true);
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建失败");
    std::vector<ElementId> resultIds;
    std::wstring errorText;
    if (!MirrorUtils::MirrorElements(pDocument, std::vector<ElementId>(idSet.begin(), idSet.end()), transform, m_isCopy,
                                     resultIds, &errorText)) {
        UiCommonDialog::ShowMessageBox(CARVEL_TR(L"镜像"), errorText, 1);
        return;
    }
    opTransaction->Commit();
    ISelection::Get()->Clear(pDocument);
    IHighlights::Get()->Clear();
    GraphicsNodeReferenceOwnerPtrSet selected;
    std::vector<OwnerPtr<IGraphicsNodeReference>> highlighted;
    for (const ElementId& id : resultIds) {
        OwnerPtr<IGraphicsNodeReference> opReference = IGraphicsNodeReference::CreateGraphicsElementShapeReference(id);
        selected.insert(opReference->Clone());
        highlighted.push_back(std::move(opReference));
    }
    ISelection::Get()->ReplaceGraphicsNodeReferences(pDocument, selected);
    IHighlights::Get()->SetGraphicsNodeReferences(highlighted);
}

}  // namespace vexa
