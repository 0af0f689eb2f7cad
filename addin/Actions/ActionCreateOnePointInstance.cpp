/*
 * Runs point picks that each end in one committed family instance, and builds a throwaway instance
 * on each mouse move just to obtain the preview graphics. StartPointPick gives the child pick the
 * addresses of this object's members, so the picked point and the cancel flag are in place when
 * OnChildActionFinished reads them. Preview and final placement both go through
 * CreateWorkPlaneInstance and so agree on host and coordinate system; the preview's transaction is
 * rolled back, the final one committed. A placed instance leads to the next pick when m_repeat is
 * set, and otherwise finishes the action.
 */
#include "Actions/ActionCreateOnePointInstance.h"

#include "AddinCommon.h"
#include "LoadTimeStatics.h"
#include "vexa/Canvas.h"
#include "vexa/Category.h"
#include "vexa/Document.h"
#include "vexa/GraphicsNodeUtils.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/Instance.h"
#include "vexa/ModelElements.h"
#include "vexa/PickPointAction.h"
#include "vexa/Regenerator.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

using namespace vexa;

namespace {

// The host of a work-plane instance: the work plane's reference plane, else the view's work
// level, else the document's lowest level.
ElementId GetWorkLevelIdOrLowest(IDocument* pDocument, const IModelView* pModelView) {
    ElementId hostId = ZmModelViewUtil::GetReferencePlaneIdOfWorkPlane(pModelView);
    if (hostId.IsValid()) return hostId;
    hostId = ZmModelViewUtil::GetWorkLevelId(pModelView);
    if (hostId.IsValid()) return hostId;
    return LevelUtil::GetLowestLevelId(pDocument);
}

// The two callers differ only in the placement flag: false for the preview, true for the instance
// that stays. Both open a transaction on the document first and test the result for null.
IInstance* CreateWorkPlaneInstance(IDocument* pDocument, const IModelView* pModelView, const Vector3d& point,
                                   const ElementId& familyId, const std::wstring& typeName, bool placement) {
    return CreateInstanceUtility::CreateInstanceByOnePoint(
        pDocument, GetWorkLevelIdOrLowest(pDocument, pModelView), ZmModelViewUtil::GetWorkPlaneCoordinate(pModelView),
        point, familyId, typeName, ElementId::InvalidID, 0.0, placement, 0, true, true);
}

}  // namespace

ActionCreateOnePointInstance::ActionCreateOnePointInstance(const ElementId& familyId, const std::wstring& typeName,
                                                           bool repeat)
    : m_previewEnabled(!::DEBUG_MODE_DisablePreviewOnInstanceCreation.IsSet()),
      m_familyId(familyId),
      m_typeName(typeName),
      m_repeat(repeat) {}

// The last preview may still be on show when the action goes away, for instance after a single
// placement, which finishes without a cleanup of its own.
ActionCreateOnePointInstance::~ActionCreateOnePointInstance() { CleanupTempGraphicsShape(); }

void ActionCreateOnePointInstance::InitAction(IUiView*) { StartPointPick(); }

void ActionCreateOnePointInstance::StartPointPick() {
    SetPromptMessage(CARVEL_TR(L"族的实例化：请输入族实例的放置点"));
    // The flag is reused by every pick of a repeating run, so it is reset before each one.
    m_cancelled = false;
    PickPointExchangeData data(&m_pickedPoint, &m_cancelled, &m_pickedPoints, nullptr, nullptr, 0, false, 1);
    auto onMove = [this](IUiView* pView, const Vector3d& point, const Vector3d& secondPoint) {
        PreviewByPlacePoint(pView, point, secondPoint);
    };
    StartChildAction(IPickPointAction::Create(data, onMove, 0, false));
}

void ActionCreateOnePointInstance::PreviewByPlacePoint(IUiView* pView, const Vector3d& point, const Vector3d&) {
    if (!m_previewEnabled) return;
    IUiDocument* pUiDoc = pView ? pView->GetUiDocument() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUiDoc为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc为空");
    IModelView* pModelView = pView->GetModelView();
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"view为空");
    // A preview needs a real instance to take its shape from, so the document is changed for a
    // moment inside this transaction.
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"创建TRAX普通点式族实例"));
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    IInstance* pInstance = CreateWorkPlaneInstance(pDoc, pModelView, point, m_familyId, m_typeName, false);
    UI_WARN_AND_RETURN_VOID_UNLESS(pInstance, L"instance为空");
    // The copy has to be made before the rollback, which takes the instance and its own shape
    // away. From here on the preview depends on the copy alone.
    OwnerPtr<IGraphicsElementShape> opShape = GRepUtils::CopyGRep(pInstance->GetElementModelShape());
    UI_WARN_AND_RETURN_VOID_UNLESS(opShape, L"无效的tempGrep指针");
    OwnerPtr<IGraphicsNodeGroup> opGroup = GRepUtils::TransferGRepToGGroup(std::move(opShape));
    UI_WARN_AND_RETURN_VOID_UNLESS(opGroup, L"无效的tempGpGrep指针");
    opGroup->SetIsSelectable(false);
    opTransaction->Rollback();
    // The copied nodes bring the family's own styles and materials along. They are cleared before
    // the group gets the temporary style, so that the preview shows in that style.
    GraphicsNodeUtils::CleanGraphicsNodeStyleAndMaterial(pDoc, opGroup.get());
    IGraphicsStyleManager* pStyles = pDoc->GetGraphicsStyleManager();
    UI_WARN_AND_RETURN_VOID_UNLESS(pStyles, L"pStyleMgr为空。");
    opGroup->SetGraphicsStyleId(pStyles->GetGraphicsStyleIdByCategory(BuiltInCategoryUniIdentities::BICU_TEMP_STYLE));
    DrawTempGraphicsNodeGroup(std::move(opGroup));
}

void ActionCreateOnePointInstance::OnChildActionFinished(IUiView* pView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    // Cancelling touches no document data: instances committed by earlier clicks of the same run
    // stay.
    if (m_cancelled) {
        CleanupTempGraphicsShape();
        MarkFinishStatus(AFS_Finished);
        UpdateView();
        return;
    }
    IModelView* pModelView = pView->GetModelView();
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"无效的pView");
    IDocument* pDoc = pModelView->GetDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"无效的文档");
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"创建TRAX普通点式族实例"));
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    IInstance* pInstance = CreateWorkPlaneInstance(pDoc, pModelView, m_pickedPoint, m_familyId, m_typeName, true);
    UI_WARN_AND_RETURN_VOID_UNLESS(pInstance, L"instance为空");
    // Committed before the next pick starts, so each click has a transaction of its own and later
    // previews roll back only their own changes.
    opTransaction->Commit();
    UpdateView();
    if (m_repeat) {
        StartPointPick();
    } else {
        MarkFinishStatus(AFS_Finished);
    }
}
