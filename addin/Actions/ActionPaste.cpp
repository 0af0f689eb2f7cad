/*
 * Pastes the clipboard's content inside a transaction that stays open while the user picks a
 * point. InitAction pastes and starts the pick as a child action; PickPastePointActionFinished
 * ends the transaction. Two outlines carry the result between them: m_opSourceRect stays where the
 * content was pasted, m_opCursorRect follows the mouse, and the difference of their first corners
 * becomes the move. A click or a cancelled pick arrives through OnChildActionFinished and Enter
 * through OnKeyDown, and both lead to that same finishing routine.
 */
#include "Actions/ActionPaste.h"

#include "AddinCommon.h"
#include "tfam/Constraint.h"
#include "tfam/FamilyUi.h"
#include "tfam/Sketch.h"
#include "vexa/ActionManager.h"
#include "vexa/Canvas.h"
#include "vexa/ClipBoard.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/EditMode.h"
#include "vexa/Editing.h"
#include "vexa/FamilyUtils.h"
#include "vexa/GCurveCreator.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/ModelElements.h"
#include "vexa/PickPointAction.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {
namespace {

constexpr const wchar_t* kNoClipBoard = L"获取默认的粘贴板管理器失败";
constexpr const wchar_t* kMoveInsertPointCommand = L"zmMoveMoveInsertPointForPasteCmd";
constexpr int kOutlineRenderLayer = 6;

// Null both when there is no clipboard and when it is of another type, so callers test the result
// before use.
ClipBoard_Deprecated* GetClipBoard() { return dynamic_cast<ClipBoard_Deprecated*>(IClipBoard::Get()); }

IModelView* ModelViewOf(IUiView* pView) { return pView ? pView->GetModelView() : nullptr; }


}  // namespace

FamilyConfigElement* LoadFamilyForPaste(IDocument* pDoc, const std::wstring& path) {
    const tfam::FamilyLoadOptionsWithUI options(static_cast<int>(FamilyFoundStrategy::Ask));
    LoadFamilyInfos infos;
    infos.filePath = path;
    infos.firstField = -1;
    infos.secondField = -1;
    std::wstring errorText;
    IFamily* pFamily = FamilyUtils::LoadFamily(pDoc, infos, errorText, options, nullptr);
    return pFamily ? pFamily->QueryObject<FamilyConfigElement>() : nullptr;
}

// After a failed check m_corners still has its four entries, so GetCorners().front() stays valid.
// The anchor passed at the end is the extent's own first corner, which gives a zero offset and an
// outline around the copied place.
ActionPaste::HelperRect::HelperRect(IUiView* pView) : m_pView(pView), m_corners(4) {
    IModelView* pModelView = ModelViewOf(pView);
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"view为空");
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView->GetDocument(), L"无效的文档");
    m_tempElementId = UIRenderUtils::RequestTempElement(pView);
    // Converted once, so the margin does not follow a later zoom. Both outlines of a paste are
    // built during the same InitAction call, and their equal margins cancel out when the corners
    // are subtracted.
    m_margin = UiViewUtility::ComputeWorldWidthFromPixel(pView, 5);
    ClipBoard_Deprecated* pClipBoard = GetClipBoard();
    UI_WARN_AND_RETURN_VOID_UNLESS(pClipBoard, kNoClipBoard);
    Update(pClipBoard->GetLocalCoordinate().GetWorldPoint(pClipBoard->GetLocalCorners().front()));
}

ActionPaste::HelperRect::~HelperRect() { Hide(); }

void ActionPaste::HelperRect::Hide() {
    if (m_tempElementId.AsInt64() >= 0) UIRenderUtils::CleanupTempGRep(m_pView, m_tempElementId);
}

// The margin is added in the clipboard's local frame, so it follows the frame's axes even when
// they are rotated. With an identity frame, an extent from (0,0,0) to (10,4,0), margin 1 and
// anchor (5,5,0), the outline runs from (4,4,0) to (16,10,0).
void ActionPaste::HelperRect::Update(const Vector3d& anchor) {
    ClipBoard_Deprecated* pClipBoard = GetClipBoard();
    UI_WARN_AND_RETURN_VOID_UNLESS(pClipBoard, kNoClipBoard);
    const Coordinate3d& frame = pClipBoard->GetLocalCoordinate();
    const std::vector<Vector3d>& c = pClipBoard->GetLocalCorners();
    if (c.size() != 4) return;
    const double w = m_margin;
    const Vector3d offset = anchor - frame.GetWorldPoint(c[0]);
    // The signs show the corner order: 0 is low X and low Y, 1 low X and high Y, 2 high X and low
    // Y, 3 both high. The lines below therefore run 0-1-3-2-0; index order would draw crossing
    // diagonals.
    m_corners[0] = frame.GetWorldPoint(Vector3d(c[0].X() - w, c[0].Y() - w, c[0].Z())) + offset;
    m_corners[1] = frame.GetWorldPoint(Vector3d(c[1].X() - w, c[1].Y() + w, c[1].Z())) + offset;
    m_corners[2] = frame.GetWorldPoint(Vector3d(c[2].X() + w, c[2].Y() - w, c[2].Z())) + offset;
    m_corners[3] = frame.GetWorldPoint(Vector3d(c[3].X() + w, c[3].Y() + w, c[3].Z())) + offset;
    // An extent smaller than both margins together in X and in Y gets no outline: with margin 0.5,
    // 0.8 by 0.6 is skipped and 0.8 by 3 is drawn. The test follows the assignments above because
    // the finish reads m_corners even when nothing was drawn.
    const double limit = 2 * w + Constants::DOUBLE_EPS;
    if (c[3].X() - c[1].X() < limit && c[1].Y() - c[0].Y() < limit) return;
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create(kOutlineRenderLayer);
    opShape->AddChild(GCurveCreator::CreateGLine(m_corners[0], m_corners[1]));
    opShape->AddChild(GCurveCreator::CreateGLine(m_corners[1], m_corners[3]));
    opShape->AddChild(GCurveCreator::CreateGLine(m_corners[3], m_corners[2]));
    opShape->AddChild(GCurveCreator::CreateGLine(m_corners[2], m_corners[0]));
    UIRenderUtils::DrawTempGrep(m_pView, m_tempElementId, std::move(opShape));
    if (IUiDocument* pUiDoc = m_pView ? m_pView->GetUiDocument() : nullptr) pUiDoc->UpdateView(false);
}

// The callback must be in place before InitAction calls Paste. It is a free function, so the
// clipboard can keep it after this action is gone.
ActionPaste::ActionPaste() {
    ClipBoard_Deprecated* pClipBoard = GetClipBoard();
    UI_WARN_AND_RETURN_VOID_UNLESS(pClipBoard, kNoClipBoard);
    pClipBoard->SetLoadFamilyCallBack(LoadFamilyForPaste);
}

// m_opTransaction keeps its pointer after a commit or rollback, so IsStarted is what keeps a
// finished paste from being rolled back here.
ActionPaste::~ActionPaste() {
    // The auxiliary point lives in the paste's transaction: the commit deletes it first, and a
    // paste ended without a finish rolls back with it, so nothing is left to delete here.
    if (m_opTransaction && m_opTransaction->IsStarted()) m_opTransaction->Rollback();
    m_auxiliaryPointId = ElementId();
}

void ActionPaste::InitAction(IUiView* pView) {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_VOID_UNLESS(pManager, L"无效的pUiDocViewManager指针");
    IUiDocument* pUiDoc = pManager->GetCurrentUiDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUIDoc为空");
    UI_WARN_AND_RETURN_VOID_UNLESS(pManager->GetCurrentUiView(), L"pUIView为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc为空");

    const IEditMode* pEditMode = IEditMode::GetTopActiveEditMode(pDoc);
    IModelView* pModelView = ModelViewOf(pView);
    const bool inSketch = pEditMode && pEditMode->GetEditModeType() == FamEditModeTypes::SketchModeType;
    // One condition is enough: a plan or ceiling view, or an active sketch mode in another view.
    // An elevation is refused without a sketch, but with one it goes on to the angle check.
    if (!(pModelView && GmModelViewUtil::IsPlanOrCeilingView(pModelView)) && !inSketch) {
        UiCommonDialog::ShowMessageBox(CARVEL_TR(L"粘贴不成功"),
                                       CARVEL_TR(L"除了在草图编辑模式内，其他非平面视图暂不支持粘贴操作！"), 1);
        MarkFinishStatus(AFS_Finished);
        return;
    }
    if (inSketch) {
        const auto* pComponent = dynamic_cast<const IEditModeCopyPasteComponent*>(pEditMode->GetEditModeBehavior());
        const Coordinate3d sketchFrame = pComponent ? pComponent->GetCoordinate(pDoc) : Coordinate3d();
        ICanvas* pCanvas = pView ? pView->GetCanvas() : nullptr;
        UI_WARN_AND_RETURN_VOID_UNLESS(pCanvas, L"pCanvas为空");
        ICamera* pCamera = pCanvas->GetCamera();
        UI_WARN_AND_RETURN_VOID_UNLESS(pCamera, L"pCamera为空");
        // A sketch plane seen edge-on cannot turn a mouse position into a point on it. With sketch
        // normal (0,0,1) and a camera looking along (1,0,0) the dot product is 0, and the paste is
        // refused.
        if (Vector3dUtils::IsPerpendicular(sketchFrame.GetZ(), pCamera->GetDirection(), Constants::DOUBLE_EPS)) {
            UiCommonDialog::ShowMessageBox(CARVEL_TR(L"粘贴不成功"), CARVEL_TR(L"视图平面和草图平面垂直，无法粘贴！"), 1);
            MarkFinishStatus(AFS_Finished);
            return;
        }
    }
    m_opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"粘贴"), true);
    UI_WARN_AND_RETURN_VOID_UNLESS(m_opTransaction, L"事务创建不成功");
    m_pDoc = pDoc;
    const std::vector<ElementId> levels{GmModelViewUtil::GetWorkLevelId(pModelView)};
    ClipBoard_Deprecated* pClipBoard = GetClipBoard();
    UI_WARN_AND_RETURN_VOID_UNLESS(pClipBoard, kNoClipBoard);

    const ElementId modelViewId = pModelView ? pModelView->GetElementId() : ElementId();
    pClipBoard->SetModelViewId(modelViewId);
    // Pasting at the clipboard's own minimum point puts the content where it was copied; the
    // displacement comes later, when the pick ends.
    const Vector3d minPoint = pClipBoard->GetMinPt();
    pClipBoard->SetTargetLevelIds(levels);
    if (!pClipBoard->Paste(pDoc, modelViewId, minPoint, m_pastedElementIds)) {
        UiCommonDialog::ShowMessageBox(CARVEL_TR(L"粘贴"),
                                       CARVEL_TR(L"粘贴不成功，参考信息: ") + L"\n" + pClipBoard->GetLastError(), 2);
        m_opTransaction->Rollback();
        pUiDoc->UpdateView(false);
        MarkFinishStatus(AFS_Finished);
        return;
    }
    // The order matters from here on: the auxiliary point needs the open transaction, and the hook
    // runs before Regenerate so that its changes are regenerated and shown along with the paste.
    m_opSourceRect = NewOwnerPtr<HelperRect>(pView);
    InitInsertPt(pView);
    if (IDoExtraThingAfterPaste* pHook = Platform::GetPlatform()->GetDoExtraThingAfterPaste())
        pHook->Execute(pDoc, m_pastedElementIds);
    pDoc->GetRegenerator()->Regenerate();
    pUiDoc->UpdateView(false);
    StartPickPastePointAction(pView);
}

void ActionPaste::InitInsertPt(IUiView* pView) {
    IModelView* pModelView = ModelViewOf(pView);
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"view为空");
    IDocument* pDoc = pModelView->GetDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"无效的文档");
    ClipBoard_Deprecated* pClipBoard = GetClipBoard();
    UI_WARN_AND_RETURN_VOID_UNLESS(pClipBoard, kNoClipBoard);
    if (AuxiliaryPointOnClipBoard* pPoint = AuxiliaryPointOnClipBoard::Create(pDoc, pClipBoard->GetInsertPt()))
        m_auxiliaryPointId = pPoint->GetElementId();
}

// The exchange data and the callback hold pointers into this action, so the action must outlive
// the pick it starts.
void ActionPaste::StartPickPastePointAction(IUiView* pView) {
    m_opCursorRect = NewOwnerPtr<HelperRect>(pView);
    m_allowedCommands = {kMoveInsertPointCommand};
    m_isPickCancelled = false;
    const PickPointExchangeData data(&m_pickedPoint, &m_isPickCancelled, &m_pickedPoints, nullptr, &m_allowedCommands, 0,
                                     true, 1);
    OwnerPtr<IPickPointAction> opPick = IPickPointAction::Create(
        data,
        [this](IUiView* pPickView, const Vector3d& point, const Vector3d& cursor) { MouseMoveUpdate(pPickView, point, cursor); },
        0, false);
    opPick->SetCursorType(2);
    StartChildAction(OwnerPtr<IAction>(std::move(opPick)));
}

// The insert point is given the cursor's Z, so only X and Y count. With the insert point at
// (0,0,0) and tolerance 2, a cursor at (3,4,7) is 5 away and moves the outline; one at (0.6,0.8,7)
// is 1 away and hides it.
void ActionPaste::MouseMoveUpdate(IUiView* pView, const Vector3d& pickPosition, const Vector3d& cursorPosition) {
    const double tolerance = UiViewUtility::GetPickTolerance(pView);
    ClipBoard_Deprecated* pClipBoard = GetClipBoard();
    UI_WARN_AND_RETURN_VOID_UNLESS(pClipBoard, kNoClipBoard);
    // Read on each move because ActionMoveInsertPointForPaste can change the clipboard's insert
    // point while the paste is running.
    const Vector3d insert = pClipBoard->GetInsertPt();
    const Vector3d level(insert.X(), insert.Y(), cursorPosition.Z());
    if ((level - cursorPosition).Length() - tolerance > Constants::DOUBLE_EPS)
        PastePointUpdate(pView, pickPosition);
    else if (m_opCursorRect)
        m_opCursorRect->Hide();
    UpdateView();
}

// Converts a place for the insert point into one for the outline's first corner. With base
// (0,0,0), insert point (2,1,0) and position (10,10,0), the anchor is (8,9,0).
void ActionPaste::PastePointUpdate(IUiView*, const Vector3d& position) {
    ClipBoard_Deprecated* pClipBoard = GetClipBoard();
    UI_WARN_AND_RETURN_VOID_UNLESS(pClipBoard, kNoClipBoard);
    if (m_opCursorRect) m_opCursorRect->Update(position - (pClipBoard->GetInsertPt() - pClipBoard->GetBasePt()));
}

bool ActionPaste::OnKeyDown(IUiView* pView, int key) {
    if (key != KeyCode::Enter) return false;
    ClipBoard_Deprecated* pClipBoard = GetClipBoard();
    UI_WARN_AND_RETURN_UNLESS(pClipBoard, false, kNoClipBoard);
    // Anchors the cursor outline at the base point again, so that earlier mouse moves do not shift
    // the elements.
    PastePointUpdate(pView, pClipBoard->GetInsertPt());
    // The pick is ended here rather than by itself: it gets no finish of its own.
    CancelChildAction();
    PickPastePointActionFinished(pView, AFS_Finished);
    return true;
}

void ActionPaste::OnChildActionFinished(IUiView* pView, const ActionOutput& output) {
    PickPastePointActionFinished(pView, output.finishStatus);
}

void ActionPaste::PickPastePointActionFinished(IUiView* pView, int status) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    IUiDocument* pUiDoc = pView->GetUiDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUIDoc为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc为空");
    const Vector3d a = m_opSourceRect ? m_opSourceRect->GetCorners().front() : Vector3d();
    const Vector3d b = m_opCursorRect ? m_opCursorRect->GetCorners().front() : a;
    ClipBoard_Deprecated* pClipBoard = GetClipBoard();
    UI_WARN_AND_RETURN_VOID_UNLESS(pClipBoard, kNoClipBoard);
    const Coordinate3d& frame = pClipBoard->GetLocalCoordinate();
    // Working in local coordinates lets the local Z part be dropped, which keeps the move in the
    // clipboard's plane. For frame axes X (0,1,0) and Y (-1,0,0), a at (0,0,0) and b at (3,4,5),
    // d.X is 4, d.Y is -3 and the move is (3,4,0).
    const Vector3d d = frame.GetLocalPoint(b) - frame.GetLocalPoint(a);
    const Vector3d move = frame.GetX() * d.X() + frame.GetY() * d.Y();
    // Their destructors remove the temporary graphics. This comes after the corners are read and
    // before the status is tested, so every outcome below clears the outlines.
    m_opSourceRect.Reset();
    m_opCursorRect.Reset();
    if (!m_opTransaction) {
        MarkFinishStatus(status);
        return;
    }
    if (status == AFS_Cancelled) {
        m_opTransaction->Rollback();
        m_auxiliaryPointId = ElementId();
        UpdateView();
        ActionCancelled();
        return;
    }
    std::wstring errorText;
    if (!MoveUtils::MoveElements(pDoc, m_pastedElementIds, move, &errorText)) {
        UiCommonDialog::ShowMessageBox(CARVEL_TR(L"粘贴"), errorText, 1);
        m_opTransaction->Rollback();
        m_auxiliaryPointId = ElementId();
        pUiDoc->UpdateView(false);
        MarkFinishStatus(AFS_Finished);
        return;
    }
    // Deleted while the transaction is still open, so that the point does not become part of the
    // committed paste.
    if (m_pDoc && m_auxiliaryPointId.IsValid()) DocUtil::DeleteElement(m_pDoc, m_auxiliaryPointId, nullptr);
    m_auxiliaryPointId = ElementId();
    m_opTransaction->Commit();

    const IModelView* pModelView = pView->GetModelView();
    GraphicsNodeReferenceOwnerPtrSet references;
    for (const ElementId& id : m_pastedElementIds) {
        IElement* pElement = pDoc->GetElement(id);
        if (!pElement) {
            UI_WARN(L"pDoc->GetElement(id) 返回空指针");
            continue;
        }
        // An element tied to views that exclude this one stays pasted but is left out of the
        // selection and the highlight.
        const IElementViewSpecificComponent* pOwnView = pElement->GetViewSpecificComponent();
        if (pOwnView && !pOwnView->AcceptsModelView(pModelView)) continue;
        references.insert(IGraphicsNodeReference::CreateGraphicsElementShapeReference(id));
    }
    std::vector<OwnerPtr<IGraphicsNodeReference>> highlighted;
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : references) highlighted.push_back(opReference->Clone());
    ISelection::Get()->ReplaceGraphicsNodeReferences(pDoc, references);
    IHighlights::Get()->SetGraphicsNodeReferences(highlighted);
    tfam::ConstraintUtility::ShowConstraintSymbolOfElements(pDoc, m_pastedElementIds);
    pUiDoc->UpdateView(false);
    MarkFinishStatus(AFS_Finished);
}

}  // namespace vexa
