/*
 * Sets the work plane of a model view, from a list of levels and reference planes in a dialog or
 * from a picked face, plane or level. ActionSetupWorkPlane builds the list, then writes the chosen
 * entry itself or starts ActionSetupWorkPlaneByPick as a child, which inherits its view-choosing
 * and writing steps. Where the current view may not do, plane normals are compared,
 * ChooseTargetView settles on one view, a switch is posted and the plane is written into that view
 * by its id. The dialog's index points into m_candidates, so that list must not change between
 * dialog and write.
 */
#include "Actions/ActionSetupWorkPlane.h"

#include "Actions/SwitchViewActionRequest.h"
#include "AddinCommon.h"
#include "ryx/Ryx.h"
#include "tfam/FamilyUi.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "ui/SetupWorkPlaneDlg.h"
#include "ui/SwitchViewDlg.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/Instance.h"
#include "vexa/ModalDialogRunner.h"
#include "vexa/ModelElements.h"
#include "vexa/PickNodeReferenceAction.h"
#include "vexa/Plane.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Regenerator.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

using namespace vexa;

namespace {

// A null document counts as a project, so the result is then the View3D type.
std::wstring View3DType(const IDocument* pDocument) {
    return pDocument && pDocument->IsFamilyDocument() ? ModelViewTypes::Family3D : ModelViewTypes::View3D;
}

// Strictly between pi/6 and 5pi/6; an angle at either bound, up to rounding, is not steep.
bool IsSteep(double angle) {
    // The bounds are 30 and 150 degrees: 90 is steep, while 20 and 170 are not. Nearly opposite
    // normals therefore count like nearly equal ones, since a plane looks the same from either
    // side.
    return angle > Constants::MATH_PI_6 + Constants::ANGLE_EPS &&
           angle < Constants::MATH_PI - Constants::MATH_PI_6 - Constants::ANGLE_EPS;
}

// The normal of the current sketch's plane; false outside a sketch.
bool CurrentSketchNormal(const IDocument* pDocument, Vector3d& normal) {
    // On false the normal is left as the caller passed it. EnterPickFaceState ignores the result
    // and relies on this to hand the filter a zero direction outside a sketch.
    tfam::FamCurrentSketch* pCurrent = tfam::FamCurrentSketch::Get(pDocument);
    if (!pCurrent || !pCurrent->GetCurSketch() || !pCurrent->GetCurSketchPlane()) return false;
    normal = pCurrent->GetCurSketchPlane()->GetPlane().GetZ();
    return true;
}

}  // namespace

namespace cmds {

// Levels carry no reference plane and so report the vertical axis, as does a reference plane that
// yields no geometry.
Vector3d ActionSetupWorkPlane::AssignWorkPln::getNormal() const {
    if (pRefPlane) {
        OwnerPtr<IPlane> opPlane = pRefPlane->GetPlane();
        if (opPlane) return opPlane->GetNormal();
    }
    return Vector3d::UnitZ();
}

ActionSetupWorkPlane::~ActionSetupWorkPlane() = default;

// Lists levels first, then reference planes, and sets exactly one of the two pointers in each
// entry; later steps tell the kinds apart by which one is set. The pointers are borrowed from the
// document, so the list is only good while those elements exist.
void ActionSetupWorkPlane::BuildCandidates(IUiView* pView) {
    m_candidates.clear();
    IDocument* pDocument = GetDoc();
    for (IElement* pElement : DocUtil::GetElementsByCategoryExceptFamilyAndType(
             pDocument, BuiltInCategoryUniIdentities::BICU_ELEVATION, true)) {
        auto* pLevel = pElement->QueryObject<Level_Deprecated>();
        if (pLevel) m_candidates.push_back({CARVEL_TR(L"标高: ") + pLevel->GetName(), nullptr, pLevel});
    }
    for (IElement* pElement : DocUtil::GetElementsByCategoryExceptFamilyAndType(
             pDocument, BuiltInCategoryUniIdentities::BICU_REFERENCE_PLANE, true)) {
        auto* pPlane = pElement->QueryObject<ReferencePlane>();
        if (!pPlane || !pPlane->GetBasicInformation()) continue;
        const int type = pPlane->GetReferencePlaneType();
        // Helper planes made from a picked face have the type RPT_FromPickedFace and are dropped
        // here, so the hidden planes these tools create do not show up in the dialog.
        if (type != RPT_Normal && type != RPT_Named) continue;
        m_candidates.push_back({CARVEL_TR(L"参考面: ") + pPlane->GetName(), pPlane, nullptr});
    }
    Vector3d sketchNormal;
    // Inside a sketch only planes parallel to it stay. Because a level's normal is the vertical
    // axis, levels survive in a horizontal sketch and all vanish in a vertical one. This must run
    // before the names go to the dialog, as the dialog's index refers to the filtered list.
    if (CurrentSketchNormal(pDocument, sketchNormal)) {
        std::vector<AssignWorkPln> kept;
        for (const AssignWorkPln& c : m_candidates)
            if (Vector3dUtils::IsParallel(c.getNormal(), sketchNormal, 1e-5)) kept.push_back(c);
        m_candidates.swap(kept);
    }
    (void)pView;
}

// Runs the dialog modally and acts on settingType afterwards: 1 writes the entry chosen by name, 2
// hands over to the pick, and other values finish without a change. In the pick case the action
// stays open until OnChildActionFinished.
void ActionSetupWorkPlane::InitAction(IUiView* pView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    IDocument* pDocument = GetDoc();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"pDoc为空");
    IModelView* pModelView = pView->GetModelView();
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"modelView为空");
    BuildCandidates(pView);

    SetupWorkPlaneDlgExchangeData data;
    const std::wstring current = ZmModelViewUtil::GetWorkPlaneName(pModelView);
    for (size_t i = 0; i < m_candidates.size(); ++i) {
        data.workPlaneNames.push_back(m_candidates[i].name);
        // The preselection works by comparing names, prefix included, with the name stored on the
        // view. If several entries share the name, the last one wins; if none matches, selectIndex
        // keeps its initial value.
        if (m_candidates[i].name == current) data.selectIndex = static_cast<int>(i);
    }
    data.settingType = 0;

    // Which main window is looked for depends on whether ryx is enabled; without one the dialog is
    // not shown.
    const bool hasMainWindow = ryx::RyxMainWindow::ryxEnabled()
                                   ? tfam::GetMainWindow() != nullptr
                                   : IMainWindow::GetMainWindow() && IMainWindow::GetMainWindow()->GetQWidget();
    UI_WARN_AND_RETURN_VOID_UNLESS(hasMainWindow, L"pMainWindow为空");

    SetupWorkPlaneDlg dialog(&data, nullptr);
    if (ModalDialogRunner::Exec(&dialog) != QDialog::Accepted) {
        MarkFinishStatus(AFS_Finished);
        return;
    }
    if (data.settingType == 1) {
        setWorkPlaneBySelectIndex(pView, data.selectIndex);
        MarkFinishStatus(AFS_Finished);
        return;
    }
    if (data.settingType == 2) {
        StartChildAction(NewOwnerPtr<ActionSetupWorkPlaneByPick>());
        return;
    }
    MarkFinishStatus(AFS_Finished);
}

// The pick child has already written the plane in its own transaction, so the parent only closes
// itself. It does so whether the child finished or was cancelled.
void ActionSetupWorkPlane::OnChildActionFinished(IUiView* pView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    UI_WARN_AND_RETURN_VOID_UNLESS(GetDoc(), L"pDoc为空");
    MarkFinishStatus(AFS_Finished);
}

// Appends to views without clearing it, so callers pass an empty list. A list holding just the
// current view means that no other view is needed.
void ActionSetupWorkPlane::needSwitchView(IUiView* pView, const Vector3d& normal, std::vector<IModelView*>& views) {
    IModelView* pModelView = pView ? pView->GetModelView() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"modelView为空");
    OwnerPtr<IPlane> opWorkPlane = pModelView->GetWorkPlane();
    const Vector3d current = opWorkPlane ? opWorkPlane->GetNormal() : Vector3d::UnitZ();
    // A view without a work plane is treated as horizontal. For a vertical plane with normal
    // (1,0,0) seen from such a view the angle is 90 degrees, which is steep, so the search below
    // starts; a normal tilted by 20 degrees keeps the current view.
    if (!IsSteep(std::abs(Vector3dUtils::GetAngle(current, normal)))) {
        views.push_back(pModelView);
        return;
    }
    for (IElement* pElement : DocUtil::GetElementsByCategoryExceptFamilyAndType(
             GetDoc(), BuiltInCategoryUniIdentities::BICU_MODEL_VIEW, true)) {
        auto* pCandidate = pElement->QueryObject<IModelView>();
        if (!pCandidate) continue;
        // 3D views qualify at any angle, so their work plane is not looked at. Other views are
        // judged by their own work plane and left out when they have none.
        const std::wstring& type = pCandidate->GetViewType();
        if (type == ModelViewTypes::View3D || type == ModelViewTypes::Family3D) {
            views.push_back(pCandidate);
            continue;
        }
        OwnerPtr<IPlane> opPlane = pCandidate->GetWorkPlane();
        if (!opPlane) continue;
        if (!IsSteep(std::abs(Vector3dUtils::GetAngle(opPlane->GetNormal(), normal)))) views.push_back(pCandidate);
    }
}

// The list size decides: one view is taken without asking, none falls back to the 3D view with the
// default name, and several open the dialog. On false targetId is not set, and callers must leave
// before posting or writing.
bool ActionSetupWorkPlane::ChooseTargetView(const std::vector<IModelView*>& views, ElementId& targetId) {
    if (views.size() == 1) {
        targetId = views.front()->GetElementId();
        return true;
    }
    if (views.empty()) {
        IDocument* pDocument = GetDoc();
        IModelView* pDefault = ZmModelViewUtil::FindViewByName(pDocument, View3DType(pDocument), CARVEL_TR(L"三维"));
        // No view can show the plane and there is no 3D view: nothing to write into.
        UI_WARN_AND_RETURN_UNLESS(pDefault, false, L"没有可以显示该工作平面的视图");
        targetId = pDefault->GetElementId();
        return true;
    }
    SwitchViewDlg dialog(views, nullptr);
    if (ModalDialogRunner::Exec(&dialog) != QDialog::Accepted) return false;
    targetId = dialog.GetSelectedViewId();
    return true;
}

// Only queues a request. Callers look the target up by id and write to it directly, so the write
// does not depend on the target having become the active view.
void ActionSetupWorkPlane::PostSwitch(const ElementId& viewId) {
    PostRequest(NewOwnerPtr<SwitchViewActionRequest>(viewId));
}

void ActionSetupWorkPlane::setWorkPlaneByReferencePlane(IUiView* pView, IReferencePlane* pPlane) {
    IModelView* pModelView = pView ? pView->GetModelView() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"pModelView为空");
    UI_WARN_AND_RETURN_VOID_UNLESS(pPlane, L"pRefPlane为空");
    // A 3D view of the document's own kind takes the plane at once, with no angle check, no dialog
    // and no switch.
    if (pModelView->GetViewType() == View3DType(GetDoc())) {
        ZmModelViewUtil::SetReferencePlaneIdOfWorkPlane(pModelView, pPlane->GetElementId());
        return;
    }
    OwnerPtr<IPlane> opPlane = pPlane->GetPlane();
    UI_WARN_AND_RETURN_VOID_UNLESS(opPlane, L"pRefPlane为空");
    std::vector<IModelView*> views;
    // Views are compared with the plane's own normal, so its geometry must be available: a plane
    // just created has to be regenerated before it is passed in.
    needSwitchView(pView, opPlane->GetNormal(), views);
    ElementId targetId;
    if (!ChooseTargetView(views, targetId)) return;
    PostSwitch(targetId);
    IElement* pTarget = GetDoc()->GetElement(targetId);
    auto* pTargetView = pTarget ? pTarget->QueryObject<IModelView>() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pTargetView, L"pSwitchModelView无效");
    ZmModelViewUtil::SetReferencePlaneIdOfWorkPlane(pTargetView, pPlane->GetElementId());
}

// The index counts in m_candidates, as the dialog returned it, and anything outside the list is
// refused with a warning. A reference plane entry is finished within one transaction and returns;
// the rest of the method deals with levels.
void ActionSetupWorkPlane::setWorkPlaneBySelectIndex(IUiView* pView, int index) {
    IDocument* pDocument = GetDoc();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"document为空");
    UI_WARN_AND_RETURN_VOID_UNLESS(index >= 0 && index < static_cast<int>(m_candidates.size()), L"idx");
    // The entry's two pointers select the branch, with the reference plane tested first.
    const AssignWorkPln candidate = m_candidates[static_cast<size_t>(index)];
    if (candidate.pRefPlane) {
        OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, CARVEL_TR(L"修改工作平面"), true);
        UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
        setWorkPlaneByReferencePlane(pView, candidate.pRefPlane);
        opTransaction->Commit();
        return;
    }
    Level_Deprecated* pLevel = candidate.pLevel;
    UI_WARN_AND_RETURN_VOID_UNLESS(pLevel, L"idx");
    if (pDocument->IsFamilyDocument()) {
        OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, CARVEL_TR(L"修改工作平面"), true);
        UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
        UI_WARN_AND_RETURN_VOID_UNLESS(pLevel->GetBasicInformation(), L"pElementBasicInformation为空");
        OwnerPtr<IGraphicsNodeReference> opReference = IGraphicsNodeReference::Create(pLevel->GetElementId(), GraphicsNodeIdPath(), GNRT_Node);
        IReferencePlane* pPlane = ReferencePlane::CreateByGraphicsNodeReference(pDocument, *opReference, RPT_FromPickedFace, 0);
        UI_WARN_AND_RETURN_VOID_UNLESS(pPlane, L"pRefPlane为空");
        UI_WARN_AND_RETURN_VOID_UNLESS(pPlane->GetStatus() && pPlane->GetStatus()->SetIsVisible(false), L"无法获取状态集");
        IDocument* pPlaneDocument = pPlane->GetDocument();
        UI_WARN_AND_RETURN_VOID_UNLESS(pPlaneDocument, L"pDoc为空");
        IRegenerator* pRegenerator = pPlaneDocument->GetRegenerator();
        UI_WARN_AND_RETURN_VOID_UNLESS(pRegenerator, L"pRegenerator为空");
        pRegenerator->RegenerateElement(pPlane->GetElementId());
        setWorkPlaneByReferencePlane(pView, pPlane);
        opTransaction->Commit();
    }
    OwnerPtr<IGraphicsPlane> opGraphicsPlane = pLevel->GetGraphicsPlane();
    UI_WARN_AND_RETURN_VOID_UNLESS(opGraphicsPlane, L"gPlane为空");
    std::vector<IModelView*> views;
    needSwitchView(pView, opGraphicsPlane->GetNormal(), views);
    ElementId targetId;
    if (!ChooseTargetView(views, targetId)) return;
    // This call opens and commits a transaction of its own, so none may be held open around it
    // here. The index goes along because the name and level written to the view come from the
    // candidate.
    setWorkPlaneByModelViewIdAndCoordnate(targetId, opGraphicsPlane->GetCoordinate(), index);

    // The work plane is already committed at this point; the view's level is recorded in a second,
    // separate transaction.
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, CARVEL_TR(L"修改视图关联标高"), true);
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    PostSwitch(targetId);
    IElement* pTarget = pDocument->GetElement(targetId);
    auto* pTargetView = pTarget ? pTarget->QueryObject<IModelView>() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pTargetView, L"curModelViewId无效");
    ZmModelViewUtil::SetWorkLevelId(pTargetView, pLevel->GetElementId());
    opTransaction->Commit();
}

// Resolves the id to a view and passes on to setWorkPlaneToModelView, which owns the transaction.
// An id that is no model view ends here with a warning and nothing written.
void ActionSetupWorkPlane::setWorkPlaneByModelViewIdAndCoordnate(const ElementId& viewId, const Coordinate3d& cs,
                                                                 int index) {
    PostSwitch(viewId);
    IElement* pElement = GetDoc() ? GetDoc()->GetElement(viewId) : nullptr;
    auto* pModelView = pElement ? pElement->QueryObject<IModelView>() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"modelView为空");
    setWorkPlaneToModelView(pModelView, cs, index);
}

// Writes plane, name and level together in one transaction and, inside a sketch, moves the sketch
// plane along as well. The stored name is the candidate's full name, prefix included, which is
// what InitAction later compares to preselect the entry.
void ActionSetupWorkPlane::setWorkPlaneToModelView(IModelView* pModelView, const Coordinate3d& cs, int index) {
    IDocument* pDocument = GetDoc();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument && pModelView, L"modelView为空");
    UI_WARN_AND_RETURN_VOID_UNLESS(index >= 0 && index < static_cast<int>(m_candidates.size()), L"idx");
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, CARVEL_TR(L"修改工作平面"), true);
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    const AssignWorkPln& candidate = m_candidates[static_cast<size_t>(index)];
    pModelView->SetWorkPlane(ReferencePlaneUtils::CreateUnboundedPlane(cs));
    ZmModelViewUtil::SetWorkPlaneName(pModelView, candidate.name);
    // Only level entries carry a level to record; for a reference plane entry the view's work
    // level is left alone.
    if (candidate.pLevel) ZmModelViewUtil::SetWorkLevelId(pModelView, candidate.pLevel->GetElementId());
    tfam::FamCurrentSketch* pCurrent = tfam::FamCurrentSketch::Get(pDocument);
    if (pCurrent && pCurrent->GetCurSketch()) {
        tfam::FamSketchPlane* pSketchPlane = pCurrent->GetCurSketchPlaneFW();
        // Dropping the transaction writes none of the above.
        UI_WARN_AND_RETURN_VOID_UNLESS(pSketchPlane, L"pSketchPlane为空");
        const Coordinate3d& sketch = pSketchPlane->GetPlane();
        // A sketch plane is only shifted along its normal, never turned, so a work plane that is
        // not parallel to it leaves the sketch where it is.
        if (Vector3dUtils::IsParallel(cs.GetZ(), sketch.GetZ())) {
            // The signed distance between the planes, measured along the sketch normal; any
            // sideways offset between the origins drops out. With the sketch at height 1000,
            // normal (0,0,1), and the new plane at 3000, d is 2000 and the move is (0,0,2000).
            // With normal (0,0,-1) d is -2000, and multiplying by the normal gives the same move.
            const double d = sketch.GetZ().Dot(cs.GetOrigin() - sketch.GetOrigin());
            MoveUtils::MoveElement(pSketchPlane, sketch.GetZ() * d, nullptr);
        }
    }
    opTransaction->Commit();
}

// ---- by pick ----

ActionSetupWorkPlaneByPick::~ActionSetupWorkPlaneByPick() = default;

void ActionSetupWorkPlaneByPick::InitAction(IUiView* pView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    EnterPickFaceState(pView);
}

bool ActionSetupWorkPlaneByPick::OnMovePoint(IUiView*, const Vector3d&) { return true; }

// Starts the pick as a child action; pView must not be null. The child gets pointers to
// m_pickedReferences and m_isPickNull and reports through them, so this action has to outlive it.
void ActionSetupWorkPlaneByPick::EnterPickFaceState(IUiView* pView) {
    m_isPickNull = false;
    SetPromptMessage(CARVEL_TR(L"拾取面或参考平面做为工作平面："));
    IDocument* pDocument = GetDoc();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"document为空");
    Vector3d direction;
    CurrentSketchNormal(pDocument, direction);
    UI_WARN_AND_RETURN_VOID_UNLESS(pView->GetModelView(), L"modelView为空");
    auto opFilter = NewOwnerPtr<tfam::SetupWorkPlanePickFaceFilter>(pDocument);
    // The direction must be set before the filter is moved into the pick action, as opFilter is
    // empty afterwards. It stays zero outside a sketch, which switches the direction tests off.
    opFilter->SetReferenceDirection(direction);
    PickNodeReferenceExchangeData data(true, &m_pickedReferences, &m_isPickNull, nullptr, false, nullptr);
    auto opPick = NewOwnerPtr<PickNodeReferenceAction>(data, nullptr, false, 0);
    opPick->SetPickFilter(std::move(opFilter));
    StartChildAction(std::move(opPick));
}

// True does not promise a plane: when none could be created pPlane is null and the caller has to
// test it. False means the plane exists but could not be hidden, and the caller then leaves
// without committing.
bool ActionSetupWorkPlaneByPick::CreateHiddenPlane(IDocument* pDocument, const IGraphicsNodeReference& reference,
                                                   IReferencePlane*& pPlane) {
    pPlane = ReferencePlane::CreateByGraphicsNodeReference(pDocument, reference, RPT_FromPickedFace, 0);
    if (!pPlane) return true;
    UI_WARN_AND_RETURN_UNLESS(pPlane->GetStatus() && pPlane->GetStatus()->SetIsVisible(false), false, L"无法获取状态集");
    pDocument->GetRegenerator()->RegenerateElement(pPlane->GetElementId());
    return true;
}

// Turns the picked reference into a plane according to the element's kind, all within one
// transaction. A reference plane is used as it is, faces go through a hidden helper plane, and a
// level depends on the document: a helper plane in a family, a direct write to the view otherwise.
void ActionSetupWorkPlaneByPick::OnChildActionFinished(IUiView* pView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    IDocument* pDocument = GetDoc();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"doc为空");
    // An empty list with the flag clear is no pick either.
    if (m_isPickNull || m_pickedReferences.empty() || !m_pickedReferences.front()) {
        MarkFinishStatus(AFS_Cancelled);
        return;
    }
    const IGraphicsNodeReference& reference = *m_pickedReferences.front();
    IElement* pElement = pDocument->GetElement(reference.GetElementId());
    UI_WARN_AND_RETURN_VOID_UNLESS(pElement, L"ele为空");
    OwnerPtr<IUserTransaction> opTransaction =
        IUserTransaction::Create(pDocument, CARVEL_TR(L"为设置工作平面添加参照平面"), true);
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");

    IReferencePlane* pNewPlane = nullptr;
    if (pElement->QueryObject<tfam::FamForm>() || pElement->QueryObject<IInstance>() ||
        pElement->QueryObject<ReferenceLine>()) {
        // The element can be accepted while the picked node is not a planar face, so the face is
        // checked again before a helper plane is built on it.
        const IGraphicsNode* pNode = reference.GetIntersectGraphicsNode();
        const auto* pFace = pNode ? pNode->QueryObject<IGraphicsBRepFace>() : nullptr;
        if (pFace && pFace->IsPlanar() && !CreateHiddenPlane(pDocument, reference, pNewPlane)) return;
    } else if (auto* pLevel = pElement->QueryObject<Level_Deprecated>()) {
        if (pDocument->IsFamilyDocument()) {
            if (!CreateHiddenPlane(pDocument, reference, pNewPlane)) return;
        } else {
            setElevationToModelView(pView, pLevel);
        }
    }
    // A level outside a family has been written above and matches neither case, so it is not
    // handled twice.
    if (auto* pPicked = pElement->QueryObject<ReferencePlane>()) setWorkPlaneByReferencePlane(pView, pPicked);
    else if (pNewPlane) setWorkPlaneByReferencePlane(pView, pNewPlane);
    opTransaction->Commit();
    IHighlights::Get()->Clear();
    MarkFinishStatus(AFS_Finished);
}

// Runs inside the transaction opened by OnChildActionFinished and opens none itself. The view gets
// the level's unbounded plane and name.
void ActionSetupWorkPlaneByPick::setElevationToModelView(IUiView* pView, Level_Deprecated* pLevel) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    IDocument* pDocument = GetDoc();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"document为空");
    OwnerPtr<IGraphicsPlane> opGraphicsPlane = pLevel ? pLevel->GetGraphicsPlane() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(opGraphicsPlane, L"upDirection为空");
    IModelView* pModelView = pView->GetModelView();
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"modelView为空");
    auto write = [&](IModelView* pTarget) {
        pTarget->SetWorkPlane(ReferencePlaneUtils::CreateUnboundedPlane(opGraphicsPlane->GetCoordinate()));
        ZmModelViewUtil::SetWorkPlaneName(pTarget, pLevel->GetName());
    };
    // Testing for View3D alone is enough, because family documents take the helper plane route and
    // do not get here.
    if (pModelView->GetViewType() == ModelViewTypes::View3D) {
        write(pModelView);
        return;
    }
    std::vector<IModelView*> views;
    // A level is horizontal, so the vertical axis stands in for its normal. A plan view whose work
    // plane is horizontal gives an angle of 0 and is kept.
    needSwitchView(pView, Vector3d::UnitZ(), views);
    ElementId targetId;
    if (!ChooseTargetView(views, targetId)) return;
    PostSwitch(targetId);
    IElement* pTarget = pDocument->GetElement(targetId);
    auto* pTargetView = pTarget ? pTarget->QueryObject<IModelView>() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pTargetView, L"ModelView为空");
    write(pTargetView);
}

}  // namespace cmds

namespace tfam {

SetupWorkPlanePickFaceFilter::~SetupWorkPlanePickFaceFilter() = default;

// Checks the element's kind before its graphics are looked at. Only reference planes are compared
// with the sketch direction here, and one without geometry is refused once a direction is set.
bool SetupWorkPlanePickFaceFilter::AllowElement(const ElementId& elementId) {
    IElement* pElement = DocUtil::GetElement(GetDocument(), elementId);
    if (!pElement) return false;
    if (pElement->QueryObject<IInstance>() || pElement->QueryObject<Level_Deprecated>() ||
        pElement->QueryObject<tfam::FamForm>() || pElement->QueryObject<ReferenceLine>())
        return true;
    if (auto* pPlane = pElement->QueryObject<ReferencePlane>()) {
        if (m_referenceDirection.IsZero(Constants::DOUBLE_EPS)) return true;
        OwnerPtr<IPlane> opPlane = pPlane->GetPlane();
        return opPlane && Vector3dUtils::IsParallel(opPlane->GetNormal(), m_referenceDirection, Constants::DOUBLE_EPS);
    }
    return false;
}

// Planar faces pass whatever their direction; only lines are compared with the sketch. With a
// sketch normal of (0,0,1) a line along (1,0,0) passes and one along (0,0,1) does not. Curved
// faces and other nodes are refused.
bool SetupWorkPlanePickFaceFilter::AllowGraphicsNode(const IGraphicsNodeReference& reference) {
    if (!GNodeReferenceUtil::GetModelGNode(GetDocument(), reference)) return false;
    const IGraphicsNode* pNode = reference.GetUntransformedIntersectGraphicsNode();
    if (!pNode) return false;
    if (const auto* pFace = pNode->QueryObject<IGraphicsBRepFace>()) return pFace->IsPlanar();
    if (const auto* pLine = pNode->QueryObject<IGraphicsLine>()) {
        if (m_referenceDirection.IsZero(Constants::DOUBLE_EPS)) return true;
        return Vector3dUtils::IsPerpendicular(pLine->GetDirection(), m_referenceDirection, Constants::DOUBLE_EPS);
    }
    return false;
}

bool SetupWorkPlanePickFaceFilter::SetPickTargetOption(IPickTarget* pTarget) {
    if (!pTarget) return false;
    // Everything is switched off first, since doing it later would undo the two enables. Faces and
    // curves match the node kinds AllowGraphicsNode can accept.
    pTarget->DisableAll();
    pTarget->EnableFace();
    pTarget->EnableCurve();
    return true;
}

}  // namespace tfam
