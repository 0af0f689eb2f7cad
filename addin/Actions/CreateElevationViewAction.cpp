/*
 * Collects two points and makes from them an elevation view, oriented by the line between the
 * points and by the current view. m_step tells which pick has just ended, 1 for the position and 2
 * for the direction point; both picks share m_pickCancelled and m_pickedPoints but write to
 * separate points. OnChildActionFinished goes forward, goes back or repeats a pick, and
 * CreateViewFromPickedPoints finally wraps the creation in one transaction. The switch to the new
 * view is posted as a request instead of being done in place.
 */
#include "CreateElevationViewAction.h"

#include "Actions/SwitchViewActionRequest.h"
#include "AddinCommon.h"
#include "vexa/Document.h"
#include "vexa/GCurveCreator.h"
#include "vexa/PickPointAction.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {
namespace {

// Numbers the names of new elevation views for the whole process; every attempt uses one.
int s_elevationViewCounter = 1;

// The comparison is exact, including case, and null entries in the list are skipped.
bool IsViewNameTaken(const IDocument* pDocument, const std::wstring& name) {
    for (const IModelView* pView : IModelView::GetAllModelViews(pDocument))
        if (pView && pView->GetName() == name) return true;
    return false;
}

// The next numbered name no view of the document has; the numbers passed over are used up.
std::wstring NextElevationViewName(const IDocument* pDocument) {
    std::wstring name;
    // The counter advances on every try: at 4, with number 4 already taken, the loop tries 4,
    // settles on 5 and leaves the counter at 6. With a null document the first name is accepted
    // unchecked.
    do {
        name = CARVEL_TR(L"新立面视图") + std::to_wstring(s_elevationViewCounter++);
    } while (pDocument && IsViewNameTaken(pDocument, name));
    return name;
}

// Keeps the settings of both picks the same. The pointers must refer to members, since the pick
// writes through them after the method that started it has returned.
PickPointExchangeData MakeExchangeData(Vector3d* pPoint, bool* pCancelled, std::vector<Vector3d>* pPoints) {
    return PickPointExchangeData(pPoint, pCancelled, pPoints, nullptr, nullptr, 0, false, 1);
}

}  // namespace

CreateElevationViewAction::CreateElevationViewAction() = default;
CreateElevationViewAction::~CreateElevationViewAction() = default;

void CreateElevationViewAction::InitAction(IUiView*) { StartPositionPick(); }

void CreateElevationViewAction::ActionCancelled() { ActionBase::ActionCancelled(); }

void CreateElevationViewAction::StartPositionPick() {
    // Set before the child starts, so that OnChildActionFinished matches the result to the right
    // pick.
    m_step = 1;
    SetPromptMessage(CARVEL_TR(L"选择视图位置"));
    StartChildAction(IPickPointAction::Create(MakeExchangeData(&m_firstPoint, &m_pickCancelled, &m_pickedPoints),
                                              nullptr, 0, false));
}

void CreateElevationViewAction::StartDirectionPick() {
    m_step = 2;
    SetPromptMessage(CARVEL_TR(L"输入终止点确定视图方向"));
    // The line starts at m_firstPoint, which stays fixed during this pick, and ends at the moving
    // point.
    auto rubberLine = [this](IUiView* pView, const Vector3d& point, const Vector3d&) {
        DrawTempLine(pView, m_firstPoint, point);
    };
    OwnerPtr<IPickPointAction> opPick = IPickPointAction::Create(
        MakeExchangeData(&m_secondPoint, &m_pickCancelled, &m_pickedPoints), rubberLine, 0, false);
    opPick->SetBasePoint(m_firstPoint);
    StartChildAction(std::move(opPick));
}

void CreateElevationViewAction::DrawTempLine(IUiView* pCurrentView, const Vector3d& start, const Vector3d& end) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pCurrentView, L"无效输入参数pCurrentView");
    // Onto the first point: the last line stays.
    if (Vector3dUtils::IsEqual(start, end, Constants::DOUBLE_EPS)) return;
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create(GraphicsRenderLayer::TransientObject);
    opShape->AddChild(GCurveCreator::CreateGLine(start, end));
    DrawTempGraphicsElementShape(std::move(opShape));
}

void CreateElevationViewAction::OnChildActionFinished(IUiView* pCurrentView) {
    if (m_step == 1) {
        if (m_pickCancelled) {
            MarkFinishStatus(AFS_Finished);
            UpdateView();
            return;
        }
        StartDirectionPick();
        // StartDirectionPick has already set m_step to 2. Without this return the code below would
        // take the finished position pick for a direction pick and use an m_secondPoint that has
        // not been picked yet.
        return;
    }
    if (m_step != 2) return;
    if (m_pickCancelled) {
        // Going back sets step 1 again, and the new pick overwrites the old position.
        StartPositionPick();
        UpdateView();
        return;
    }
    // A direction point on the position gives no direction: pick it again.
    if (Vector3dUtils::IsEqual(m_firstPoint, m_secondPoint, Constants::DOUBLE_EPS)) {
        UI_WARN(L"终止点与视图位置重合，请重新输入终止点");
        StartDirectionPick();
        return;
    }
    CreateViewFromPickedPoints(pCurrentView);
}

void CreateElevationViewAction::CreateViewFromPickedPoints(IUiView* pCurrentView) {
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(GetDoc(), CARVEL_TR(L"创建立面视图"), true);
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    if (!CreateElevationView(pCurrentView, m_firstPoint, m_secondPoint)) {
        opTransaction->Rollback();
        MarkFinishStatus(AFS_Cancelled);
        UpdateView();
        return;
    }
    opTransaction->Commit();
    UpdateView();
}

bool CreateElevationViewAction::CreateElevationView(IUiView* pCurrentView, const Vector3d& position,
                                                    const Vector3d& directionPoint) {
    IUiDocument* pUIDoc = pCurrentView ? pCurrentView->GetUiDocument() : nullptr;
    // Chosen before the checks below, so an attempt that stops at one of them has used up a number
    // as well.
    const std::wstring name = NextElevationViewName(pUIDoc ? pUIDoc->GetDbDocument() : nullptr);
    if (!pCurrentView) return true;
    UI_WARN_AND_RETURN_UNLESS(pUIDoc, true, L"pUIDoc不能为空");
    IDocument* document = pUIDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(document, true, L"document不能为空");
    IModelView* pCurModelView = pCurrentView->GetModelView();
    UI_WARN_AND_RETURN_UNLESS(pCurModelView, true, L"pCurModelView不能为空");

    const Vector3d viewDirection = pCurModelView->GetViewDirection();
    // The length is not zero here, because OnChildActionFinished sends coinciding points back to
    // the pick.
    Vector3d direction = directionPoint - position;
    direction.Normalize();
    // With a view direction of (0, 0, -1) and points (0, 0, 0) and (4, 0, 0), direction is (1, 0,
    // 0), the cross product is (0, 1, 0), the midpoint is (2, 0, 0) and the last vector is (0, 0,
    // 1). The order of the cross product matters: swapping its operands would turn the result to
    // (0, -1, 0).
    IModelView* modelView = ZmModelViewUtil::CreateElevationView(document, name, direction.Cross(viewDirection),
                                                                 (position + directionPoint) / 2, direction,
                                                                 -viewDirection);
    // Nothing to keep: the step is rolled back and the tool ends.
    UI_WARN_AND_RETURN_UNLESS(modelView, false, L"modelView为空");

    // The new view already exists at this point, so returning false relies on the caller's
    // rollback to remove it.
    const ElementId workLevelId = ZmModelViewUtil::GetWorkLevelId(pCurModelView);
    // A view without a work level is not kept.
    UI_WARN_AND_RETURN_UNLESS(workLevelId.IsValid(), false, L"工作楼层不能设为空");
    ZmModelViewUtil::SetWorkLevelId(modelView, workLevelId);

    const ElementId viewId = modelView->GetElementId();
    UI_WARN_AND_RETURN_UNLESS(viewId.IsValid(), true, L"invalid object id");
    // Posted while the caller's transaction is still open; the switch itself waits until the host
    // runs the request, which finds the view by its id.
    PostRequest(NewOwnerPtr<SwitchViewActionRequest>(viewId));
    return true;
}

}  // namespace vexa
