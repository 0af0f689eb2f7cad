/*
 * Drives a four-step state machine that turns two picked references and a position into a
 * dimension, then starts over. Each pick is a child action that reports through members of this
 * object; when it ends, m_step selects the handler, and the handler starts the next pick. While
 * the position is being picked, mouse moves arrive in OnPointUpdate, which redraws a temporary
 * shape from the same two references. Creating the dimension removes that shape and the highlights
 * and returns to a first-reference pick as step 3.
 */
#include "Actions/CreateDimensionAction.h"

#include "Actions/DimensionPickFilter.h"
#include "Actions/CreationTransaction.h"
#include "AddinCommon.h"
#include "vexa/Dimension.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/GraphicsNodeUtils.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/ModelElements.h"
#include "vexa/PickNodeReferenceAction.h"
#include "vexa/PickPointAction.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {
namespace {

constexpr int kDimensionCursor = 13;

// Steps 0 and 3 both use the default text, since both wait for a first reference.
const wchar_t* PromptOf(int32_t step) {
    switch (step) {
        case 1: return L"请选择线性标注的第二个点。";
        case 2: return L"请选择线性标注的位置。";
        default: return L"请选择线性标注的第一个点。";
    }
}

// Without a model view the result is a default vector, so callers can pass a null view straight
// through.
Vector3d WorkPlaneNormalOf(const IModelView* pModelView) {
    if (!pModelView) return Vector3d();
    return ZmModelViewUtil::GetWorkPlaneCoordinate(pModelView).GetZ();
}

// Silent counterpart of RequireCurrentModelView: a missing link gives null without a warning,
// which WorkPlaneNormalOf accepts.
IModelView* CurrentModelView() {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiView* pView = pManager ? pManager->GetCurrentUiView() : nullptr;
    return pView ? pView->GetModelView() : nullptr;
}

// The current view's model view, each missing link reported.
IModelView* RequireCurrentModelView(const wchar_t* viewWarning) {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pManager, nullptr, L"pUiDocumentViewManager为空");
    IUiView* pView = pManager->GetCurrentUiView();
    UI_WARN_AND_RETURN_UNLESS(pView, nullptr, viewWarning);
    IModelView* pModelView = pView->GetModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, nullptr, L"pModelView为空");
    return pModelView;
}

// The highlights take a vector of owned references. Cloning lets the original stay in its member,
// where the preview and the final creation still need it.
std::vector<OwnerPtr<IGraphicsNodeReference>> OneCopy(const IGraphicsNodeReference& reference) {
    std::vector<OwnerPtr<IGraphicsNodeReference>> copies;
    copies.push_back(reference.Clone());
    return copies;
}

}  // namespace

Vector3d GetNodeDirection(const IDocument* pDocument, const IGraphicsNodeReference* pReference,
                          const Vector3d& workPlaneNormal) {
    Vector3d direction;
    UI_WARN_AND_RETURN_UNLESS(pDocument, direction, L"文档为空！");
    UI_WARN_AND_RETURN_UNLESS(pReference, direction, L"GNodeReference为空！");
    const IGraphicsNode* pNode = GNodeReferenceUtil::GetModelGNode(pDocument, *pReference);
    if (!pNode) return direction;
    const int type = pReference->GetGraphicsNodeReferenceType();
    if (const IGraphicsLine* pLine = pNode->QueryObject<IGraphicsLine>()) {
        // A reference to the start, end or center point stands for a point, which has no
        // direction. For other reference types, a line from (0, 0, 0) to (0, 5, 0) gives (0, 1,
        // 0).
        if (type == GNRT_StartPoint || type == GNRT_EndPoint || type == GNRT_CenterPoint) return Vector3d();
        return (pLine->GetEndPoint() - pLine->GetStartPoint()).Normalized();
    }
    if (pNode->QueryObject<IGraphicsArc>()) {
        if (type == GNRT_StartPoint || type == GNRT_EndPoint) return Vector3d();
        return direction;
    }
    const IGraphicsBRepFace* pFace = pNode->QueryObject<IGraphicsBRepFace>();
    // The cross product of the two normals runs along the line where the face meets the work
    // plane: a face normal of (1, 0, 0) and a work plane normal of (0, 0, 1) give (0, -1, 0). A
    // planar face has the same normal everywhere, so parameter (0, 0) will do. For a face parallel
    // to the work plane the product is zero before it is normalized.
    if (pFace && pFace->IsPlanar()) return pFace->GetNormal(Vector2d(0, 0)).Cross(workPlaneNormal).Normalized();
    return direction;
}

// The tool can end during step 2 with a preview still drawn, so the temporary shape is removed
// here as well.
CreateDimensionAction::~CreateDimensionAction() { CleanupTempGraphicsShape(); }

// Step and prompt change together, so the text shown matches the way the next finished pick will
// be handled.
void CreateDimensionAction::SetStep(int32_t step) {
    m_step = step;
    SetPromptMessage(CARVEL_TR(PromptOf(step)));
}

void CreateDimensionAction::InitAction(IUiView* pView) {
    IDocument* pDoc = GetDoc();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDbDoc指针为空");
    ISelection::Get()->Clear(pDoc);
    IHighlights::Get()->Clear();
    SetStep(m_step);
    SetCursorType(kDimensionCursor);
    OwnerPtr<DimensionPickFilter> opFilter = NewOwnerPtr<DimensionPickFilter>(pDoc);
    opFilter->SetWorkPlaneNormal(WorkPlaneNormalOf(pView ? pView->GetModelView() : nullptr));
    StartReferencePick(&m_firstReferences, std::move(opFilter));
}

// Shared by the first and second reference picks, which differ in their target vector and filter.
// pReferences has to point to a member, because the pick fills it after this method has returned.
void CreateDimensionAction::StartReferencePick(std::vector<OwnerPtr<IGraphicsNodeReference>>* pReferences,
                                               OwnerPtr<IPickFilter> opFilter) {
    PickNodeReferenceExchangeData exchange(false, pReferences, &m_isPickNull, nullptr, false, nullptr);
    auto onMove = [this](IUiView* pView, const Vector3d& point, const Vector3d&) { OnPointUpdate(pView, point); };
    OwnerPtr<PickNodeReferenceAction> opPick = NewOwnerPtr<PickNodeReferenceAction>(exchange, onMove, false, 0, Vector3d());
    opPick->SetPickFilter(std::move(opFilter));
    opPick->SetCursorType(GetCursorType());
    // OnSecondPicked takes the point of its first preview from m_position, before the position
    // pick has delivered anything.
    opPick->SetPickNullReturnPos(false, &m_position);
    StartChildAction(std::move(opPick));
}

void CreateDimensionAction::OnChildActionFinished(IUiView* pView) {
    // Tested before the step, so a null pick ends the tool at any stage, even with both references
    // already chosen.
    if (m_isPickNull) {
        MarkFinishStatus(AFS_Finished);
        return;
    }
    UI_WARN_AND_RETURN_VOID_UNLESS(GetDoc(), L"pDoc不能为空");
    switch (m_step) {
        case 0:
        case 3: OnFirstPicked(); return;
        case 1: OnSecondPicked(); return;
        case 2: OnPositionPicked(pView); return;
        default: return;
    }
}

void CreateDimensionAction::OnFirstPicked() {
    UI_WARN_AND_RETURN_VOID_UNLESS(IUiDocumentViewManager::Get(), L"pUiDocumentViewManager为空");
    const Vector3d normal = WorkPlaneNormalOf(CurrentModelView());
    // A pick that is not null may still leave the vector empty, and front() below needs an
    // element.
    if (m_firstReferences.empty()) {
        MarkFinishStatus(AFS_Cancelled);
        return;
    }
    const IGraphicsNodeReference* pFirst = m_firstReferences.front().get();
    // Only the second pick's filter knows the first reference, its direction and stage 1; filters
    // for a first pick get no more than the document and the work plane normal.
    OwnerPtr<DimensionPickFilter> opFilter = NewOwnerPtr<DimensionPickFilter>(GetDoc());
    opFilter->SetWorkPlaneNormal(normal);
    opFilter->SetFirstDirection(GetNodeDirection(GetDoc(), pFirst, normal));
    opFilter->SetFirstReference(pFirst);
    opFilter->SetStage(1);
    IHighlights::Get()->SetGraphicsNodeReferences(OneCopy(*pFirst));
    StartReferencePick(&m_secondReferences, std::move(opFilter));
    SetStep(1);
}

// Both reference vectors must be non-empty; the callers check this. The shape is built from the
// same references and work plane that OnPositionPicked gives to CreateDimension, so the preview
// follows the dimension to be made. False means that the shape or its node group could not be
// built.
bool CreateDimensionAction::DrawPreview(const IModelView* pModelView, const Vector3d& point) {
    OwnerPtr<IGraphicsElementShape> opShape = DimensionUtils::CreateGrep(
        GetDoc(), pModelView, ZmModelViewUtil::GetWorkPlaneCoordinate(pModelView), m_firstReferences.front().get(),
        m_secondReferences.front().get(), point, false, false, 350.0, std::wstring(), 1.0);
    UI_WARN_AND_RETURN_UNLESS(opShape, false, L"pGrep为空");
    OwnerPtr<IGraphicsNodeGroup> opGroup = GRepUtils::TransferGRepToGGroup(std::move(opShape));
    UI_WARN_AND_RETURN_UNLESS(opGroup, false, L"opTempGpGrep为空");
    opGroup->SetGraphicsStyleId(GraphicsSettingsElement::CategoryIdToGStyleId(
        pModelView->GetDocument(), BuiltInCategoryUniIdentities::BICU_DIMENSION_TEXT, 0, L""));
    DrawTempGraphicsNodeGroup(std::move(opGroup));
    return true;
}

void CreateDimensionAction::OnSecondPicked() {
    const IModelView* pModelView = RequireCurrentModelView(L"pUiView为空");
    if (!pModelView) return;
    if (m_secondReferences.empty()) {
        MarkFinishStatus(AFS_Cancelled);
        return;
    }
    // Draws once at the last known point, so a preview is there before the first mouse move of
    // step 2.
    if (!DrawPreview(pModelView, m_position)) return;
    IHighlights::Get()->SetGraphicsNodeReferences(OneCopy(*m_secondReferences.front()));
    UpdateView();
    // m_position changes its role here: it now receives the place of the dimension line, which
    // OnPositionPicked passes on to CreateDimension.
    PickPointExchangeData exchange(&m_position, &m_isPickNull, &m_pickedPoints, nullptr, nullptr, 0, false, 1);
    auto onMove = [this](IUiView* pView, const Vector3d& point, const Vector3d&) { OnPointUpdate(pView, point); };
    StartChildAction(IPickPointAction::Create(exchange, onMove, 0, false));
    SetStep(2);
}

void CreateDimensionAction::OnPositionPicked(IUiView* pView) {
    const IModelView* pModelView = RequireCurrentModelView(L"pUiView为空");
    if (!pModelView) return;
    IDocument* pDoc = GetDoc();
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"创建尺寸标注"), true);
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    // The two front() calls rely on the order of steps: step 2 is set only by OnSecondPicked after
    // it found a second reference, and step 1 only after OnFirstPicked found a first one.
    const bool made = IDimension::CreateDimension(pDoc, pModelView->GetElementId(),
                                                  ZmModelViewUtil::GetWorkPlaneCoordinate(pModelView),
                                                  m_firstReferences.front().get(), m_secondReferences.front().get(),
                                                  m_position, 0) != nullptr;
    IHighlights::Get()->Clear();
    // Without this the last preview would stay on screen together with the finished dimension.
    CleanupTempGraphicsShape();
    CommitOrReportFailure(*opTransaction, made, L"创建尺寸标注");
    UpdateView();
    // Step 3 is dispatched like step 0, so the next first pick is started whether or not the
    // creation succeeded.
    SetStep(3);
    OwnerPtr<DimensionPickFilter> opFilter = NewOwnerPtr<DimensionPickFilter>(pDoc);
    opFilter->SetWorkPlaneNormal(WorkPlaneNormalOf(pView ? pView->GetModelView() : nullptr));
    StartReferencePick(&m_firstReferences, std::move(opFilter));
}

void CreateDimensionAction::OnPointUpdate(IUiView*, const Vector3d& point) {
    // The reference picks report their moves here too, but they have nothing to preview yet.
    if (m_step != 2) {
        UpdateView();
        return;
    }
    UI_WARN_AND_RETURN_VOID_UNLESS(GetDoc(), L"pDoc不能为空");
    const IModelView* pModelView = RequireCurrentModelView(L"pCurrentUiView为空");
    // DrawPreview takes the front of both vectors, so an empty one has to stop here.
    if (!pModelView || m_firstReferences.empty() || m_secondReferences.empty()) return;
    DrawPreview(pModelView, point);
    UpdateView();
}

}  // namespace vexa
