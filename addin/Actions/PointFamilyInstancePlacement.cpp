/*
 * Runs point-family placement as a loop driven by child pick actions. SelectPosition opens a
 * transaction group, creates the instance and starts a pick; OnChildActionFinished reads the
 * result, positions the instance, merges the group and calls SelectPosition again, until the pick
 * reports an exit. The child actions write into members of this object, and m_groupId and
 * m_instanceId carry the open placement from one callback to the next. Place mode 1 picks a point
 * on the view's work plane, other values pick a face.
 */
#include "Actions/PointFamilyInstancePlacement.h"

#include "Actions/ActionCreatePointFamilyInstance.h"
#include "AddinCommon.h"
#include "tfam/FamilyUi.h"
#include "tfam/RyxDrawActions.h"
#include "tfam/Sketch.h"
#include "vexa/Category.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/GeometryAlgorithms.h"
#include "vexa/GraphicsNodeUtils.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/Instance.h"
#include "vexa/ModelElements.h"
#include "vexa/Plane.h"
#include "vexa/PickNodeReferenceAction.h"
#include "vexa/PickPointAction.h"
#include "vexa/Regenerator.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

using namespace vexa;

namespace {

// Point 0 of the element's location; the origin for an element placed otherwise.
Vector3d LocationOf(const IElement* pElement) {
    const IElementLocation* pLocation = pElement ? pElement->GetLocation() : nullptr;
    return pLocation ? pLocation->GetPoint(0) : Vector3d();
}

}  // namespace

template <class Base>
PointFamilyInstancePlacement<Base>::~PointFamilyInstancePlacement() {
    // A negative id means no group is open. OnChildActionFinished resets it after a merge or an
    // abort, so only a placement that stopped halfway is undone here.
    if (m_groupId < 0) return;
    // The group belongs to the document it was started on, whichever view is current now.
    IDocument* pDocument = GetOpenDocumentByRuntimeId(m_groupDocumentRuntimeId);
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"无效的文档");
    UserTransactionGroupUtils::Abort(pDocument, m_groupId);
}

template <class Base>
void PointFamilyInstancePlacement<Base>::InitAction(IUiView* pCurrentView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pCurrentView, L"GetCurrentUiView()为空");
    IUiDocument* pUiDoc = pCurrentView->GetUiDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUiDoc为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"无效的文档");
    ISelection::Get()->Clear(pDoc);
    IHighlights::Get()->Clear();
    // Supplied by the derived tool. It is pure virtual, so it is called from here and not from the
    // constructor, where the derived override could not be reached yet.
    CreateDynamicRibbonCommand(pDoc);
    if (IMainWindow* pMainWindow = IMainWindow::GetMainWindow()) pMainWindow->RefreshControlStates();
    SelectPosition(pCurrentView);
}

template <class Base>
void PointFamilyInstancePlacement<Base>::SelectPosition(IUiView* pView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    IUiDocument* pUiDoc = pView->GetUiDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUiDoc为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"无效的文档");
    // Removes the preview left from the previous round, as this method also runs after each
    // finished placement.
    this->CleanupTempGraphicsShape();
    // The group encloses the separate transactions that create, move and show the instance. The
    // document's runtime id is stored only when the group really started, so that a later abort
    // finds the right document even if another view is current.
    if (UserTransactionGroupUtils::Start(pDoc, CARVEL_TR(L"放置对象到"), m_groupId))
        m_groupDocumentRuntimeId = pDoc->GetRuntimeId();

    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"创建TRAX普通点式族实例"));
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    IModelView* pModelView = pView->GetModelView();
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"pModelView为空");
    ElementId hostId = ZmModelViewUtil::GetReferencePlaneIdOfWorkPlane(pModelView);
    // The instance is hosted on the work plane's reference plane if there is one; an invalid id or
    // an element of another type falls back to the placement level.
    if (!hostId.IsValid() || !dynamic_cast<IReferencePlane*>(pDoc->GetElement(hostId)))
        hostId = GetPlacementLevelId(pDoc, pModelView);

    OwnerPtr<IOnePointInstanceInput> opInput = IOnePointInstanceInput::Create(pDoc, hostId, m_familyId, m_familyTypeName);
    IInstance* pInstance = opInput ? IInstance::CreateByOnePoint(opInput.get(), true, true) : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pInstance, L"pInstance为空");
    // The id is kept rather than the pointer, because later callbacks and transactions fetch the
    // element afresh.
    m_instanceId = pInstance->GetBasicInformation()->GetElementId();
    IElementStatus* pStatus = pInstance->GetStatus();
    UI_WARN_AND_RETURN_VOID_UNLESS(pStatus, L"无法获取状态集");
    // Hidden while its position is unknown; on the work plane the user sees a moving copy of its
    // shape instead.
    pStatus->SetIsVisible(false);
    // Committed before the pick starts, so no transaction stays open while the user is choosing.
    // The surrounding group does stay open, which keeps the creation undoable as part of the whole
    // placement.
    opTransaction->Commit();

    if (m_placeMode == 1) {
        SelectPositionOnWorkPlane();
    } else {
        SelectPositionOnFace(pDoc);
    }
}

template <class Base>
void PointFamilyInstancePlacement<Base>::SelectPositionOnFace(IDocument* pDocument) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"pDoc为空");
    this->SetPromptMessage(CARVEL_TR(L"放置到面：请输入对象的放置点"));
    // Cleared before each pick, since OnChildActionFinished would take a leftover true as a wish
    // to leave the tool.
    m_exit = false;
    auto opFilter = NewOwnerPtr<SetupRelatedPlanePickFaceFilter>(pDocument);
    // The instance being placed must not serve as its own host. The filter also refuses elements
    // that rest on a plane made from it.
    opFilter->SetExcludedElementIds({m_instanceId});
    PickNodeReferenceOption option;
    option.cursorType = this->GetCursorType();
    // The exchange data holds pointers to members, so the picked face, point and exit flag land in
    // this object, which has to outlive the child action.
    PickNodeReferenceExchangeData data(true, &m_pickedReferences, &m_exit, &m_pickedPoint, false, nullptr);
    this->StartChildAction(IPickNodeReferenceAction::Create(data, std::move(opFilter), option, false));
}

template <class Base>
void PointFamilyInstancePlacement<Base>::SelectPositionOnWorkPlane() {
    this->SetPromptMessage(CARVEL_TR(L"放置到工作平面：请输入对象的放置点"));
    m_exit = false;
    // As in the face pick, the results arrive through pointers to members and are read in
    // OnChildActionFinished.
    PickPointExchangeData data(&m_pickedPoint, &m_exit, &m_pickedPoints, nullptr, nullptr, 0, false, 1);
    // The callback captures this and redraws the preview as the point moves; the second point is
    // passed on but not used there.
    auto onMove = [this](IUiView* pView, const Vector3d& point, const Vector3d& secondPoint) {
        PreviewOnWorkPlane(pView, point, secondPoint);
    };
    this->StartChildAction(IPickPointAction::Create(data, onMove, 0, false));
}

template <class Base>
void PointFamilyInstancePlacement<Base>::PreviewOnWorkPlane(IUiView* pView, const Vector3d& point, const Vector3d&) {
    // The old preview goes first, so that copies do not pile up and none is left behind when the
    // view has no work plane.
    this->CleanupTempGraphicsShape();
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"当前pCurrentView为空");
    IModelView* pModelView = pView->GetModelView();
    OwnerPtr<IGraphicsPlane> opPlane = GetWorkPlaneOfModelView(pModelView);
    if (!opPlane) return;
    PreviewInstanceMoveOnPlane(pModelView->GetDocument(), point, opPlane.get());
}

template <class Base>
void PointFamilyInstancePlacement<Base>::PreviewInstanceMoveOnPlane(IDocument* pDocument, const Vector3d& point,
                                                                    const IGraphicsPlane* pPlane) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"pDoc为空");
    UI_WARN_AND_RETURN_VOID_UNLESS(pPlane, L"当前pPlane为空");
    // Collects the preview in a transient group. The instance's nodes are cloned into it, so the
    // transform below moves the copies and leaves the element's own shape alone.
    OwnerPtr<IGraphicsNodeGroup> opGroup =
        GRepUtils::TransferGRepToGGroup(IGraphicsElementShape::Create(GraphicsRenderLayer::TransientObject));
    IElement* pElement = pDocument->GetElement(m_instanceId);
    UI_WARN_AND_RETURN_VOID_UNLESS(pElement, L"pElement为空");
    if (!opGroup) return;
    if (const IGraphicsElementShape* pShape = pElement->GetElementModelShape())
        for (const IGraphicsNode* pChild : pShape->GetChildren()) opGroup->AddChild(pChild->Clone());
    if (IGraphicsStyleManager* pStyles = pDocument->GetGraphicsStyleManager())
        opGroup->SetGraphicsStyleId(
            pStyles->GetGraphicsStyleIdByCategory(BuiltInCategoryUniIdentities::BICU_TEMP_STYLE));
    // Both the instance's location and the cursor point are projected, so the shift runs parallel
    // to the plane and keeps the distance from it. On the plane z = 0, location (1, 2, 5) and
    // point (4, 6, 9) project to (1, 2, 0) and (4, 6, 0), a shift of (3, 4, 0).
    Vector3d base;
    UI_WARN_AND_RETURN_VOID_UNLESS(ProjectPointOntoPlane(LocationOf(pElement), pPlane, base), L"没有获得有效投影点");
    Vector3d target;
    UI_WARN_AND_RETURN_VOID_UNLESS(ProjectPointOntoPlane(point, pPlane, target), L"没有获得有效投影点");
    opGroup->Transform(Matrix4d::MakeTranslate(target - base));
    this->DrawTempGraphicsNodeGroup(std::move(opGroup));
    this->UpdateView();
}

template <class Base>
void PointFamilyInstancePlacement<Base>::MoveInstanceOnPlane(IDocument* pDocument, const Vector3d& point,
                                                             const IGraphicsPlane* pPlane) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"pDoc为空");
    UI_WARN_AND_RETURN_VOID_UNLESS(pPlane, L"当前pPlane为空");
    auto* pInstance = dynamic_cast<IInstance*>(pDocument->GetElement(m_instanceId));
    UI_WARN_AND_RETURN_VOID_UNLESS(pInstance, L"Element为空");
    // Uses the same projected difference as the preview, so on the work plane the instance lands
    // where its copy was shown. The caller must have a transaction open, because this changes the
    // element itself.
    Vector3d base;
    UI_WARN_AND_RETURN_VOID_UNLESS(ProjectPointOntoPlane(LocationOf(pInstance), pPlane, base), L"没有获得有效投影点");
    Vector3d target;
    UI_WARN_AND_RETURN_VOID_UNLESS(ProjectPointOntoPlane(point, pPlane, target), L"没有获得有效投影点");
    MoveElementAndRegenerate(pInstance, target - base);
}

template <class Base>
void PointFamilyInstancePlacement<Base>::SetWorkPlaneForInstance(IDocument* pDocument, const ElementId& planeId) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"pDoc为空");
    auto* pInstance = dynamic_cast<IInstance*>(pDocument->GetElement(m_instanceId));
    UI_WARN_AND_RETURN_VOID_UNLESS(pInstance, L"当前pInstance为空");
    // An instance without a plane association is left as it is, without a warning.
    if (IPlaneAssociation* pAssociation = pInstance->GetPlaneAssociation())
        pAssociation->SetAssociatedPlaneId(planeId);
}

template <class Base>
void PointFamilyInstancePlacement<Base>::OnChildActionFinished(IUiView* pView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    IUiDocument* pUiDoc = pView->GetUiDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUiDoc为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc为空");
    if (m_exit) {
        // Leaving the tool aborts the whole group, which also takes back the hidden instance whose
        // creation was already committed inside it. If the group's document can no longer be
        // found, the current one is used.
        if (m_groupId >= 0) {
            IDocument* pGroupDoc = GetOpenDocumentByRuntimeId(m_groupDocumentRuntimeId);
            UserTransactionGroupUtils::Abort(pGroupDoc ? pGroupDoc : pDoc, m_groupId);
        }
        // Tells the destructor that nothing is left to abort.
        m_groupId = -1;
        this->MarkFinishStatus(AFS_Finished);
        return;
    }

    {
        OwnerPtr<IUserTransaction> opMove = IUserTransaction::Create(pDoc, CARVEL_TR(L"对象移动"));
        UI_WARN_AND_RETURN_VOID_UNLESS(opMove, L"事务创建不成功");
        if (m_placeMode == 1) {
            IModelView* pModelView = pView->GetModelView();
            UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"pModelView为空");
            // The plane is read from the view again at this point, not carried over from the
            // preview.
            OwnerPtr<IGraphicsPlane> opPlane = GetWorkPlaneOfModelView(pModelView);
            UI_WARN_AND_RETURN_VOID_UNLESS(opPlane, L"opPlane为空");
            MoveInstanceOnPlane(pDoc, m_pickedPoint, opPlane.get());
        } else {
            // The code below dereferences the first entry, so exactly one non-null face reference
            // is required.
            UI_WARN_AND_RETURN_VOID_UNLESS(m_pickedReferences.size() == 1 && m_pickedReferences[0],
                                           L"m_pickedReferences的数量不为1");
            // The picked face becomes a reference plane element, which the instance can then be
            // associated with by id. It is created inside the move transaction and so belongs to
            // the same undo step.
            IReferencePlane* pPlane = IReferencePlane::CreateByGraphicsNodeReference(
                pDoc, *m_pickedReferences[0], RPT_FromPickedFace, 0);
            UI_WARN_AND_RETURN_VOID_UNLESS(pPlane, L"参考平面创建不成功");
            pPlane->SetReferencePlaneType(RPT_FromPickedFace);
            IElementBasicInformation* pInfo = pPlane->GetBasicInformation();
            UI_WARN_AND_RETURN_VOID_UNLESS(pInfo, L"pElementBasicInformation为空");
            SetWorkPlaneForInstance(pDoc, pInfo->GetElementId());
            OwnerPtr<IPlane> opGeometry = pPlane->GetPlane();
            UI_WARN_AND_RETURN_VOID_UNLESS(opGeometry, L"参考平面创建不成功");
            // The move needs a graphics plane, so one is built from the reference plane's origin
            // and its two directions.
            OwnerPtr<IGraphicsPlane> opPlane = IGraphicsPlane::CreateByDirections(
                opGeometry->GetOrigin(), opGeometry->GetDirectionU(), opGeometry->GetDirectionV());
            UI_WARN_AND_RETURN_VOID_UNLESS(opPlane, L"参考平面创建不成功");
            // The picked point is first turned into a point on the new plane as seen in this view,
            // and the instance is then shifted towards that.
            MoveInstanceOnPlane(pDoc, GetMousePointOnPlane(pView, opPlane.get(), m_pickedPoint), opPlane.get());
        }
        opMove->Commit();
        IHighlights::Get()->Clear();
    }
    {
        // Visibility is switched on in a second transaction after the move is committed, so the
        // instance first appears at its final place.
        OwnerPtr<IUserTransaction> opShow = IUserTransaction::Create(pDoc, CARVEL_TR(L"显示隐藏对象"));
        UI_WARN_AND_RETURN_VOID_UNLESS(opShow, L"事务创建不成功");
        IElement* pElement = pDoc->GetElement(m_instanceId);
        UI_WARN_AND_RETURN_VOID_UNLESS(pElement, L"Element为空");
        IElementStatus* pStatus = pElement->GetStatus();
        UI_WARN_AND_RETURN_VOID_UNLESS(pStatus, L"无法获取状态集");
        pStatus->SetIsVisible(true);
        opShow->Commit();
    }
    // Closes the group by merging its transactions; the id is reset right after, as there is
    // nothing left to abort.
    UserTransactionGroupUtils::CommitLatestActiveWithTransactionsMergedIntoOne(pDoc);
    m_groupId = -1;
    m_instanceId = ElementId();
    this->UpdateView();
    tfam::UIDocUtil::UpdatePropertyPanel({});
    // Starts the next placement with a new group and a new instance. The loop ends through the
    // m_exit branch above.
    SelectPosition(pView);
}

// The member functions are defined in this source file, so other files can link only against the
// bases instantiated here. A further action base needs its own line.
template class PointFamilyInstancePlacement<VexaActionBase>;
template class PointFamilyInstancePlacement<tfam::RyxActionBaseWithDynamicPanel>;
