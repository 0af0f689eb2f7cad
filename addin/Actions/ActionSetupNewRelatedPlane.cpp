/*
 * Associates the selected elements with another plane and moves them onto it, inside a transaction
 * group that is merged on success and aborted otherwise. InitAction stores the ids, opens the
 * group, hides the elements and starts a pick. In mode 1 the elements are first associated with
 * the view's work plane and a point is picked; otherwise a face is picked and its plane is made
 * when the pick ends. Both picks write into members that OnChildActionFinished reads to move the
 * elements, solve their sketches and show them again. Moves are measured from m_sourceBox, which
 * must therefore match the elements' current place.
 */
#include "Actions/ActionSetupNewRelatedPlane.h"

#include "Actions/ActionCreatePointFamilyInstance.h"
#include "AddinCommon.h"
#include "tfam/Form.h"
#include "tfam/Solver.h"
#include "vexa/Category.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/GraphicsNodeUtils.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/Instance.h"
#include "vexa/ModelElements.h"
#include "vexa/Parameters.h"
#include "vexa/PickNodeReferenceAction.h"
#include "vexa/PickPointAction.h"
#include "vexa/Plane.h"
#include "vexa/Regenerator.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

using namespace vexa;

namespace {

constexpr const wchar_t* kPickPrompt = L"关联工作平面：请输入对象的放置点";

// The element the plane was made from, when it was made from a picked reference; else invalid.
ElementId DependencySourceOf(const IDocument* pDocument, const ElementId& planeId) {
    // A missing document, element, plane or source reference ends in an invalid id, which the
    // caller takes as no dependency.
    const IElement* pElement = pDocument ? pDocument->GetElement(planeId) : nullptr;
    const auto* pPlane = pElement ? pElement->QueryObject<IReferencePlane>() : nullptr;
    OwnerPtr<IGraphicsNodeReference> opSource = pPlane ? pPlane->GetSourceReference() : nullptr;
    return opSource ? opSource->GetElementId() : ElementId();
}

}  // namespace

// A group left open, for example by an early return with a warning, is aborted here, which also
// brings the hidden elements back.
ActionSetupNewRelatedPlane::~ActionSetupNewRelatedPlane() {
    if (m_groupId >= 0) AbortGroup();
}

// The document is looked up by runtime id instead of through a stored pointer, which could be
// stale once the document is closed. Call this before Finish, which overwrites m_groupId.
void ActionSetupNewRelatedPlane::AbortGroup() {
    IDocument* pDocument = GetOpenDocumentByRuntimeId(m_groupDocumentRuntimeId);
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"无效的文档");
    UserTransactionGroupUtils::Abort(pDocument, m_groupId);
}

// Meant for a group that has already been committed or aborted: with m_groupId at -1 the
// destructor leaves it alone.
void ActionSetupNewRelatedPlane::Finish(int status) {
    CleanupTempGraphicsShape();
    MarkFinishStatus(status);
    m_sourceBox.MakeEmpty();
    m_groupId = -1;
    UpdateView();
}

void ActionSetupNewRelatedPlane::InitAction(IUiView* pCurrentView) {
    ISelection* pSelection = ISelection::Get();
    if (pSelection->GetGraphicsNodeReferences().empty()) {
        UiCommonDialog::ShowMessageBox(CARVEL_TR(L"设置关联平面"), CARVEL_TR(L"没有选中任何对象！"), 1);
        return;
    }
    // The ids are copied before the selection is cleared below; the rest of the run works from
    // them.
    m_sourceIds.clear();
    for (const auto& opReference : pSelection->GetGraphicsNodeReferences()) m_sourceIds.push_back(opReference->GetElementId());

    UI_WARN_AND_RETURN_VOID_UNLESS(pCurrentView, L"pCurrentView为空");
    IUiDocument* pUiDoc = pCurrentView->GetUiDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUiDoc为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc为空");
    pSelection->Clear(pDoc);
    IHighlights::Get()->Clear();
    UpdateSourceBoundingBox(pDoc);
    // The group has to start before the elements are hidden, so that the hiding belongs to it and
    // an abort undoes it.
    if (UserTransactionGroupUtils::Start(pDoc, CARVEL_TR(L"对象关联到"), m_groupId))
        m_groupDocumentRuntimeId = pDoc->GetRuntimeId();
    SetSourceVisible(pDoc, false);
    // Without mode 1 the target plane is unknown until a face has been picked, so association and
    // moves wait for OnChildActionFinished. In mode 1 the plane is already known, and the elements
    // are associated with it before the pick.
    if (m_mode != 1) {
        SelectPlacePointOnFace(pDoc);
        return;
    }

    IModelView* pModelView = pCurrentView->GetModelView();
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"pModelView为空");
    // The work plane's reference plane comes first; the placement level is the fallback when there
    // is none.
    ElementId planeId = ZmModelViewUtil::GetReferencePlaneIdOfWorkPlane(pModelView);
    if (!planeId.IsValid()) planeId = GetPlacementLevelId(pDoc, pModelView);
    UI_WARN_AND_RETURN_VOID_UNLESS(planeId.IsValid(), L"当前工作平面为空");
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"对象设置新工作平面"));
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    if (!SetWorkPlaneForElements(planeId)) {
        // SetWorkPlaneForElements may already have changed some elements when it fails; the
        // rollback takes those changes back.
        opTransaction->Rollback();
        // The group stays open: the destructor aborts it and the source shows again.
        MarkFinishStatus(AFS_Cancelled);
        UpdateView();
        return;
    }
    OwnerPtr<IGraphicsPlane> opPlane = GetWorkPlaneOfModelView(pModelView);
    UI_WARN_AND_RETURN_VOID_UNLESS(opPlane, L"opPlane为空");
    Vector3d origin;
    UI_WARN_AND_RETURN_VOID_UNLESS(ProjectPointOntoPlane(Vector3d::Zero(), opPlane.get(), origin), L"没有获得有效投影点");
    // Brings the box centre over the projection of the world origin. For a centre at (5,5,3) and
    // the plane z = 0, the elements move by (-5,-5,0) and keep their height.
    MoveElementsOnPlane(pDoc, origin, opPlane.get());
    // The preview and the final move start from this new place, so the box must be taken again.
    UpdateSourceBoundingBox(pDoc);
    opTransaction->Commit();
    SelectPlacePointOnWorkPlane();
}

void ActionSetupNewRelatedPlane::SelectPlacePointOnFace(IDocument* pDocument) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"pDoc为空");
    SetPromptMessage(CARVEL_TR(kPickPrompt));
    m_exit = false;
    auto opFilter = NewOwnerPtr<SetupRelatedPlanePickFaceFilter>(pDocument);
    // Keeps the selected elements out of the pick, so that none of them can supply the plane it is
    // to be placed on.
    opFilter->SetExcludedElementIds(m_sourceIds);
    PickNodeReferenceOption option;
    option.cursorType = GetCursorType();
    // The pick writes its results through these pointers, and OnChildActionFinished reads them. No
    // mouse-move callback is passed here, so this mode shows no preview.
    PickNodeReferenceExchangeData data(true, &m_pickedReferences, &m_exit, &m_pickedPoint, false, nullptr);
    StartChildAction(IPickNodeReferenceAction::Create(data, std::move(opFilter), option, false));
}

void ActionSetupNewRelatedPlane::SelectPlacePointOnWorkPlane() {
    SetPromptMessage(CARVEL_TR(kPickPrompt));
    m_exit = false;
    PickPointExchangeData data(&m_pickedPoint, &m_exit, &m_pickedPoints, nullptr, nullptr, 0, false, 1);
    auto onMove = [this](IUiView* pView, const Vector3d& point, const Vector3d& secondPoint) {
        PreviewOnNewWorkPlane(pView, point, secondPoint);
    };
    StartChildAction(IPickPointAction::Create(data, onMove, 0, false));
}

void ActionSetupNewRelatedPlane::PreviewOnNewWorkPlane(IUiView* pView, const Vector3d& point, const Vector3d&) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    IModelView* pModelView = pView->GetModelView();
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"pModelView为空");
    OwnerPtr<IGraphicsPlane> opPlane = GetWorkPlaneOfModelView(pModelView);
    UI_WARN_AND_RETURN_VOID_UNLESS(opPlane, L"opPlane为空");
    PreviewElementsMoveOnPlane(pModelView->GetDocument(), point, opPlane.get());
}

// Draws moved copies of the elements' shapes and leaves the document unchanged, so it needs no
// transaction. The previous preview is removed first; otherwise the copies would pile up with each
// mouse move.
void ActionSetupNewRelatedPlane::PreviewElementsMoveOnPlane(IDocument* pDocument, const Vector3d& point,
                                                            const IGraphicsPlane* pPlane) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"pDoc为空");
    UI_WARN_AND_RETURN_VOID_UNLESS(pPlane, L"当前pPlane为空");
    CleanupTempGraphicsShape();
    OwnerPtr<IGraphicsNodeGroup> opGroup =
        GRepUtils::TransferGRepToGGroup(IGraphicsElementShape::Create(GraphicsRenderLayer::TransientObject));
    UI_WARN_AND_RETURN_VOID_UNLESS(opGroup, L"opGroup为空");
    for (const ElementId& id : m_sourceIds) {
        const IElement* pElement = pDocument->GetElement(id);
        const IGraphicsElementShape* pShape = pElement ? pElement->GetElementModelShape() : nullptr;
        if (!pShape) continue;
        for (const IGraphicsNode* pChild : pShape->GetChildren()) opGroup->AddChild(pChild->Clone());
    }
    if (IGraphicsStyleManager* pStyles = pDocument->GetGraphicsStyleManager())
        opGroup->SetGraphicsStyleId(pStyles->GetGraphicsStyleIdByCategory(BuiltInCategoryUniIdentities::BICU_TEMP_STYLE));
    Vector3d base;
    // Both points are projected, so the shift lies in the plane and the distance from it is kept.
    // For a centre at (2,3,5), the plane z = 0 and the point (10,3,0), the shift is (8,0,0).
    // MoveElementsOnPlane computes the same shift, so the preview matches the result.
    UI_WARN_AND_RETURN_VOID_UNLESS(ProjectPointOntoPlane(m_sourceBox.GetCenter(), pPlane, base), L"没有获得有效投影点");
    Vector3d target;
    UI_WARN_AND_RETURN_VOID_UNLESS(ProjectPointOntoPlane(point, pPlane, target), L"没有获得有效投影点");
    opGroup->Transform(Matrix4d::MakeTranslate(target - base));
    DrawTempGraphicsNodeGroup(std::move(opGroup));
    UpdateView();
}

// Applies one shift to the whole group, which keeps the elements' relative positions. The caller
// supplies the open transaction and must refresh m_sourceBox before a second move, since this
// method does not update it.
void ActionSetupNewRelatedPlane::MoveElementsOnPlane(IDocument* pDocument, const Vector3d& point,
                                                     const IGraphicsPlane* pPlane) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"pDoc为空");
    UI_WARN_AND_RETURN_VOID_UNLESS(pPlane, L"当前pPlane为空");
    Vector3d base;
    UI_WARN_AND_RETURN_VOID_UNLESS(ProjectPointOntoPlane(m_sourceBox.GetCenter(), pPlane, base), L"没有获得有效投影点");
    Vector3d target;
    UI_WARN_AND_RETURN_VOID_UNLESS(ProjectPointOntoPlane(point, pPlane, target), L"没有获得有效投影点");
    for (const ElementId& id : m_sourceIds) {
        IElement* pElement = pDocument->GetElement(id);
        if (pElement && !MoveElementAndRegenerate(pElement, target - base)) return;
    }
}

// Works through the elements one by one, so false can leave some of them changed and the caller
// has to roll back. With ids 7 and 9 and a plane made from 9, element 7 is already associated when
// 9 is refused.
bool ActionSetupNewRelatedPlane::SetWorkPlaneForElements(const ElementId& planeId) {
    IDocument* pDoc = GetDoc();
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc为空");
    const ElementId dependencyId = DependencySourceOf(pDoc, planeId);
    for (const ElementId& id : m_sourceIds) {
        IElement* pElement = pDoc->GetElement(id);
        UI_WARN_AND_RETURN_UNLESS(pElement, false, L"pElement为空");
        // An element cannot rest on a plane derived from itself: each would depend on the other.
        if (id == dependencyId) {
            UiCommonDialog::ShowMessageBox(CARVEL_TR(L"关联到工作平面失败"),
                                           CARVEL_TR(L"当前工作平面与选中对象存在依赖关系，请重新设置工作平面"), 1);
            return false;
        }
        // Forms store the plane id directly, while instances get a new position object that refers
        // to the plane. An element of another kind keeps its association and is just regenerated.
        if (auto* pForm = pElement->QueryObject<tfam::FamGeneralForm>()) {
            pForm->SetAssociatedPlaneId(planeId);
        } else if (auto* pInstance = pElement->QueryObject<IInstance>()) {
            IPlaneAssociation* pAssociation = pInstance->GetPlaneAssociation();
            UI_WARN_AND_RETURN_UNLESS(pAssociation, false, L"无效的定位");
            OwnerPtr<IPositionSingleAssociatedPlane> opPosition =
                IPositionSingleAssociatedPlane::CreateSingleAssociatedPlane(
                    pElement, planeId, 0.0, GetParamDef_AssociatedPlaneBuiltInParameter(),
                    GetParamDef_BottomOffsetBuiltInParameter());
            UI_WARN_AND_RETURN_UNLESS(opPosition, false, L"opPositionSingleAssociatedPlane为空");
            opPosition->SetIsParameterShown(true);
            pAssociation->SetPositionSingleAssociatedPlane(std::move(opPosition));
        }
        IRegenerator* pRegenerator = pDoc->GetRegenerator();
        UI_WARN_AND_RETURN_UNLESS(pRegenerator, false, L"pRegenerator为空");
        pRegenerator->RegenerateElement(id);
    }
    return true;
}

// Runs a transaction of its own, so OnChildActionFinished calls it after committing the move and
// before closing the group.
void ActionSetupNewRelatedPlane::SetSourceVisible(IDocument* pDocument, bool visible) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"pDoc为空");
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, CARVEL_TR(L"修改对象可见性"));
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    for (const ElementId& id : m_sourceIds) {
        IElement* pElement = pDocument->GetElement(id);
        if (!pElement) continue;
        IElementStatus* pStatus = pElement->GetStatus();
        UI_WARN_AND_RETURN_VOID_UNLESS(pStatus, L"无法获取状态集");
        pStatus->SetIsVisible(visible);
    }
    opTransaction->Commit();
}

// Starts from an empty box, and elements without a shape add nothing. Boxes spanning 0 to 2 and 5
// to 6 in X merge to 0 to 6, so the centre used for the moves is at 3.
void ActionSetupNewRelatedPlane::UpdateSourceBoundingBox(IDocument* pDocument) {
    m_sourceBox.MakeEmpty();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"pDoc为空");
    for (const ElementId& id : m_sourceIds) {
        const IElement* pElement = pDocument->GetElement(id);
        if (const IGraphicsElementShape* pShape = pElement ? pElement->GetElementModelShape() : nullptr)
            m_sourceBox.MergeBox(GraphicsNodeUtils::GetBox(pShape));
    }
}

// Appends to ids without clearing it; elements that are not general forms contribute nothing.
void ActionSetupNewRelatedPlane::GetAllSketchCurveIdsOfGeneralForms(IDocument* pDocument, std::vector<ElementId>& ids) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"pDoc为空");
    for (const ElementId& id : m_sourceIds) {
        const IElement* pElement = pDocument->GetElement(id);
        const auto* pForm = pElement ? pElement->QueryObject<tfam::FamGeneralForm>() : nullptr;
        if (!pForm) continue;
        for (const ElementId& curveId : pForm->GetSketchCurveIds()) ids.push_back(curveId);
    }
}

void ActionSetupNewRelatedPlane::OnChildActionFinished(IUiView* pView) {
    // The pick was left without a choice. The abort restores visibility and, in mode 1, also
    // undoes the association and move that InitAction had committed.
    if (m_exit) {
        if (m_groupId >= 0) AbortGroup();
        Finish(AFS_Finished);
        return;
    }
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    IUiDocument* pUiDoc = pView->GetUiDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUiDoc为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc为空");
    OwnerPtr<IUserTransaction> opMove = IUserTransaction::Create(pDoc, CARVEL_TR(L"修改对象位置"));
    UI_WARN_AND_RETURN_VOID_UNLESS(opMove, L"事务创建不成功");
    if (m_mode == 1) {
        OwnerPtr<IGraphicsPlane> opPlane = GetWorkPlaneOfModelView(pView->GetModelView());
        UI_WARN_AND_RETURN_VOID_UNLESS(opPlane, L"opPlane为空");
        MoveElementsOnPlane(pDoc, m_pickedPoint, opPlane.get());
    } else {
        if (m_pickedReferences.empty() || !m_pickedReferences.front()) return;
        // Created inside opMove, so a later rollback removes the plane together with the changes
        // to the elements.
        IReferencePlane* pPlane = IReferencePlane::CreateByGraphicsNodeReference(pDoc, *m_pickedReferences.front(), 0);
        UI_WARN_AND_RETURN_VOID_UNLESS(pPlane, L"参考平面创建不成功");
        pPlane->SetReferencePlaneType(RPT_FromPickedFace);
        if (!SetWorkPlaneForElements(pPlane->GetElementId())) {
            // Nothing of the run stays: the elements changed so far, the plane, the hidden source.
            opMove->Rollback();
            if (m_groupId >= 0) AbortGroup();
            Finish(AFS_Cancelled);
            return;
        }
        OwnerPtr<IPlane> opGeometry = pPlane->GetPlane();
        UI_WARN_AND_RETURN_VOID_UNLESS(opGeometry, L"参考平面创建不成功");
        OwnerPtr<IGraphicsPlane> opPlane = IGraphicsPlane::CreateByDirections(
            opGeometry->GetOrigin(), opGeometry->GetDirectionU(), opGeometry->GetDirectionV());
        UI_WARN_AND_RETURN_VOID_UNLESS(opPlane, L"参考平面创建不成功");
        MoveElementsOnPlane(pDoc, GetMousePointOnPlane(pView, opPlane.get(), Vector3d()), opPlane.get());
        // The second move must be measured from where the first one left the elements. Along one
        // axis, with the centre at 4, a first target of 0 and a picked point at 10, the shifts are
        // -4 and 10 and the centre ends at 10. With the old box the second shift would be 6 and
        // the centre would end at 6.
        UpdateSourceBoundingBox(pDoc);
        MoveElementsOnPlane(pDoc, GetMousePointOnPlane(pView, opPlane.get(), m_pickedPoint), opPlane.get());
    }

    std::vector<ElementId> curveIds;
    GetAllSketchCurveIdsOfGeneralForms(pDoc, curveIds);
    std::vector<tfam::SolverReference> references;
    for (const ElementId& id : curveIds) references.emplace_back(id, 0);
    // Solved before the commit, so that a result other than 0 can still be undone. The references
    // cover the sketch curves of the selected forms.
    const int result = tfam::SolverHelper::SolveSketchOrDocument(pDoc, nullptr, nullptr, &references);
    if (result != 0) {
        UiCommonDialog::ShowMessageBox(CARVEL_TR(L"几何约束判断"), tfam::SolverHelper::GetSolveResultString(result), 1);
        // The inner transaction is ended before the group around it is aborted.
        opMove->Rollback();
        if (m_groupId >= 0) AbortGroup();
        Finish(AFS_Cancelled);
        return;
    }
    opMove->Commit();
    // Showing the elements must come before the group is closed, so that it is merged with the
    // rest. In mode 1 the group then holds four transactions: hide, associate, move and show.
    SetSourceVisible(pDoc, true);
    UserTransactionGroupUtils::CommitLatestActiveWithTransactionsMergedIntoOne(pDoc);

    std::vector<OwnerPtr<IGraphicsNodeReference>> wholeElements;
    GraphicsNodeReferenceOwnerPtrSet selected;
    for (const ElementId& id : m_sourceIds) {
        OwnerPtr<IGraphicsNodeReference> opReference = IGraphicsNodeReference::Create(id, GraphicsNodeId(-1), 0);
        if (!opReference) continue;
        // The clone has to be taken before the reference is moved into the other list, since the
        // move leaves opReference empty.
        selected.insert(opReference->Clone());
        wholeElements.push_back(std::move(opReference));
    }
    ISelection::Get()->ReplaceGraphicsNodeReferences(pDoc, selected);
    IHighlights::Get()->SetGraphicsNodeReferences(wholeElements);
    Finish(AFS_Finished);
}
