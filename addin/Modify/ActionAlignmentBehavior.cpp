#include "Modify/ActionAlignmentBehavior.h"

#include "AddinCommon.h"
#include "Modify/AlignmentPickFilter.h"
#include "Modify/EditPickFilterRules.h"
#include "Modify/ModifyCommandUtils.h"
#include "tfam/Constraint.h"
#include "tfam/Sketch.h"
#include "tfam/Solver.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/Editing.h"
#include "vexa/InputDialog.h"
#include "vexa/ModelElements.h"
#include "vexa/PickTarget.h"
#include "vexa/Plane.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {

namespace {

// The distance of the last alignment, kept for the next while "KeepPreEditValue" is "true".
double s_lastDistance = 0.0;

std::wstring AlignmentErrorText(int error) {
    switch (error) {
        case AOE_Unsupported: return L"不支持的对齐方式";
        case AOE_Perpendicular: return L"垂直的几何体之间不可执行对齐操作";
        case AOE_NotPerpendicularToSketchPlane: return L"第一个平面与草图线所在的草图平面不垂直，不可执行对齐操作";
        default: return L"对齐操作失败";
    }
}

}  // namespace

ActionAlignmentBehavior::ActionAlignmentBehavior() : m_distance(carvel::KeepsPreEditValue() ? s_lastDistance : 0.0) {}

ActionAlignmentBehavior::~ActionAlignmentBehavior() {
    if (carvel::KeepsPreEditValue()) s_lastDistance = m_distance;
}

bool ActionAlignmentBehavior::DefineInputDialog(std::wstring& title, std::vector<OwnerPtr<IControlDefinition>>& controls) {
    title = CARVEL_TR(L"对齐参数");
    OwnerPtr<ILineEditDefinition> opEdit =
        ILineEditDefinition::Create(L"zmEditDistance", CARVEL_TR(L"对齐后距离(仅直线型构件有效)"), LEIT_Double);
    opEdit->SetText(StringUtil::ToWString(m_distance, 3));
    controls.push_back(std::move(opEdit));
    return true;
}

void ActionAlignmentBehavior::OnActionInputEvent(IActionInputEventArgs* pArgs) {
    if (!pArgs || pArgs->GetControlId() != L"zmEditDistance") return;
    m_distance = pArgs->GetInputValue().GetValue<double>(m_distance);
}

OwnerPtr<IPickFilter> ActionAlignmentBehavior::GetElementPickFilter(
    int pickStep, IDocument* pDocument, const std::vector<OwnerPtr<IGraphicsNodeReference>>& firstPicked, IUiView* pView) {
    UI_WARN_AND_RETURN_UNLESS(pDocument, nullptr, L"pDocument为空");
    const IModelView* pModelView = pView ? pView->GetModelView() : nullptr;
    const Vector3d normal = pModelView && pModelView->GetViewType() == L"View3DViewType"
                                ? Vector3d()
                                : ZmModelViewUtil::GetWorkPlaneCoordinate(pModelView).GetZ();
    if (pickStep == 1) {
        OwnerPtr<AlignmentPickFilter> opFilter = NewOwnerPtr<AlignmentPickFilter>(pDocument);
        opFilter->SetWorkPlaneNormal(normal);
        opFilter->SetAllowAllElements(true);
        return OwnerPtr<IPickFilter>(std::move(opFilter));
    }
    if (pickStep != 2 || firstPicked.empty()) return nullptr;
    OwnerPtr<AlignmentPickFilter> opFilter = NewOwnerPtr<AlignmentPickFilter>(pDocument);
    opFilter->SetWorkPlaneNormal(normal);
    opFilter->SetFirstPickedReferences(firstPicked);
    if (carvel::PickFilterRules::IsSketchBeingEdited(pDocument)) opFilter->SetRestrictToCurrentSketch(true);
    const int type = firstPicked[0]->GetGraphicsNodeReferenceType();
    opFilter->SetAllowAllElements(false);
    if (type == GNRT_StartPoint || type == GNRT_EndPoint) {
        OwnerPtr<IPickTarget> opTarget = IPickTarget::Create();
        carvel::PickFilterRules::EnableCurveEndKinds(*opTarget);
        opFilter->SetPickTarget(std::move(opTarget));
    }
    return OwnerPtr<IPickFilter>(std::move(opFilter));
}

bool ActionAlignmentBehavior::AdjustPickedReferences(IDocument* pDocument,
                                                     std::vector<OwnerPtr<IGraphicsNodeReference>>& picked) {
    if (!pDocument || picked.empty() || !picked[0]) return false;
    const IElement* pElement = pDocument->GetElement(picked[0]->GetElementId());
    if (!pElement || !(pElement->QueryObject<IReferencePlane>() || pElement->QueryObject<tfam::FamSketchPlane>()))
        return false;
    picked[0]->SetGraphicsNodeReferenceType(GNRT_Node);
    return true;
}

void ActionAlignmentBehavior::OnAlignmentFinished(IUiView* pView, const IGraphicsNodeReference& first,
                                                  const IGraphicsNodeReference& second) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"IUiView为空");
    IUiDocument* pUiDocument = pView->GetUiDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDocument, L"IUiDocument为空");
    IDocument* pDocument = pUiDocument->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"IDocument为空");
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, CARVEL_TR(L"对齐"), true);
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    const IModelView* pModelView = pView->GetModelView();
    OwnerPtr<IPlane> opPlane = pModelView ? pModelView->GetWorkPlane() : nullptr;
    EnAlignmentOperationErrors error = AOE_Unsupported;
    if (!AlignmentUtils::AlignGraphicsNodeReference(pDocument, opPlane.get(), first, second, m_distance, error,
                                                    Constants::DOUBLE_EPS)) {
        UiCommonDialog::ShowMessageBox(CARVEL_TR(L"对齐"), CARVEL_TR(AlignmentErrorText(error)), 1);
        opTransaction->Rollback();
        return;
    }
    if (pDocument->IsFamilyDocument()) {
        std::vector<OwnerPtr<IGraphicsNodeReference>> references;
        references.push_back(first.Clone());
        references.push_back(second.Clone());
        const int result = tfam::ConstraintUtility::IsSatisfyConstraintCondition(pDocument, references, {0, 0});
        if (result != 0) {
            UiCommonDialog::ShowMessageBox(CARVEL_TR(L"String_Geometry_Constraint"),
                                           tfam::SolverHelper::GetSolveResultString(result), 1);
            opTransaction->Rollback();
            return;
        }
    }
    opTransaction->Commit();
}

}  // namespace vexa
