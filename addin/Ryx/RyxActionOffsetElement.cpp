/*
 * Runs the offset tool as a repeating chain of child picks, with m_state telling which step is
 * active. In fixed mode one pick supplies the object and the point, and the states go 1, 3 and
 * back to 1; in two-point mode an object and two points are picked through states 2, 4 and 5.
 * Mouse moves during a pick lead to OnOffsetPreview, and the end of a pick leads to
 * OnChildActionFinished, which starts the next pick, commits the offset or ends the tool. The
 * behaviour supplies the settings, the preview graphics and the final change to the document.
 */
#include "Ryx/RyxActionOffsetElement.h"

#include "AddinCommon.h"
#include "Ryx/OffsetPickFilter.h"
#include "Ryx/RyxActionOffsetBehavior.h"
#include "vexa/Canvas.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/Editing.h"
#include "vexa/GeometryAlgorithms.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/PickPointAction.h"
#include "vexa/Plane.h"
#include "vexa/Ui.h"

namespace tfam {
namespace {

constexpr int kPickPixelTolerance = 10;
constexpr int kSnapPlaneType = 1;
constexpr int kPickPointType = 1;

void ClearSelectionAndHighlights(vexa::IDocument* pDocument) {
    vexa::ISelection::Get()->Clear(pDocument);
    vexa::IHighlights::Get()->Clear();
}

// The element has an offset handler whose test it passes.
bool IsOffsettable(const vexa::ICommonEditOffsetManager& manager, const vexa::IElement* pElement) {
    // An element without a registered handler counts as not offsettable, the same as one whose
    // handler refuses it.
    const vexa::ICommonEditOffsetHandler* pHandler = manager.GetOffsetHandler(pElement);
    return pHandler && pHandler->CanBeOffset(pElement, std::wstring());
}

}  // namespace

// Starting with the default behaviour means there is one to ask even if SetOffsetActionBehavior is
// never called.
RyxActionOffsetElement::RyxActionOffsetElement() : m_pActionBehavior(vexa::NewOwnerPtr<RyxActionOffsetBehavior>()) {}

RyxActionOffsetElement::~RyxActionOffsetElement() = default;

void RyxActionOffsetElement::SetOffsetActionBehavior(vexa::OwnerPtr<IRyxActionOffsetBehavior> opBehavior) {
    // An empty pointer is ignored and the current behaviour stays, which keeps m_pActionBehavior
    // usable where it is called without a check, as in OnPickElementStatus.
    if (opBehavior) m_pActionBehavior = std::move(opBehavior);
}

bool RyxActionOffsetElement::IsFixedMode() const {
    // Fixed mode is the answer when the behaviour leaves the variable unwritten.
    bool fixed = true;
    if (m_pActionBehavior) m_pActionBehavior->IsFixedOffset(fixed);
    return fixed;
}

void RyxActionOffsetElement::InitAction(vexa::IUiView*) {
    InitDynamicPanel();
    vexa::IDocument* pDocument = GetDoc();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"文档为空");
    // The tool starts from an empty selection; what was selected before is not offset.
    ClearSelectionAndHighlights(pDocument);
    OnPickElementStatus(pDocument);
}

bool RyxActionOffsetElement::InitDynamicPanelItems() {
    if (m_pActionBehavior) m_pActionBehavior->InitDynamicPanelItems(this);
    return false;
}

void RyxActionOffsetElement::OnPostProcess() {
    if (m_pActionBehavior) m_pActionBehavior->OnPostProcess();
}

// Entry point of each round, used at the start, after each offset and after a mode change. The
// mode is read anew here, so it decides between state 1 (fixed) and state 2 (two-point) for the
// coming round.
void RyxActionOffsetElement::OnPickElementStatus(vexa::IDocument* pDocument) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"doc为空");
    // Reset before the new pick, or a cancel left from an earlier one would end the tool when this
    // pick finishes.
    m_isPickCancelled = false;
    m_state = IsFixedMode() ? 1 : 2;
    UpdatePromptMessage(m_state);
    vexa::OwnerPtr<vexa::IPickFilter> opFilter(vexa::NewOwnerPtr<OffsetPickFilter>());
    UI_WARN_AND_RETURN_VOID_UNLESS(opFilter, L"拾取过滤器为空");
    // The behaviour decides alone: the default one picks without a filter.
    opFilter = m_pActionBehavior->GetOffsetPickFilter(pDocument);
    vexa::IUiDocumentViewManager* pUiDocViewMgr = vexa::IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDocViewMgr, L"pUiDocViewMgr为空");
    vexa::IUiView* pView = pUiDocViewMgr->GetCurrentUiView();
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pUIMainWnd为空");
    vexa::IModelView* pModelView = pView->GetModelView();
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"pModelView为空");

    // The pick gets the addresses of members, not of locals, because it delivers its results after
    // this method has returned. In fixed mode m_pickPoint later serves as the point the offset is
    // computed from.
    vexa::PickNodeReferenceExchangeData data(true, &m_pickedReferences, &m_isPickCancelled, &m_pickPoint, false,
                                             nullptr);
    vexa::OwnerPtr<vexa::IPlane> opWorkPlane = pModelView->GetWorkPlane();
    // Kept in a member because the option below carries only a raw pointer to it, and the child
    // action goes on after this method ends.
    m_opPickHandler = vexa::NewOwnerPtr<vexa::PickConnectedElements>(opWorkPlane.get());
    vexa::PickNodeReferenceOption option;
    option.moveCallback = [this](vexa::IUiView* pMoveView, const vexa::Vector3d& point, const vexa::Vector3d&) {
        OnOffsetPreview(pMoveView, point);
    };
    option.pPostEventHandler = m_opPickHandler.get();
    option.pickPixelTolerance = kPickPixelTolerance;
    StartChildAction(vexa::IPickNodeReferenceAction::Create(data, std::move(opFilter), option, false));
}

void RyxActionOffsetElement::OnPickFirstPointStatus() {
    m_state = 4;
    UpdatePromptMessage(m_state);
    StartPointPick(&m_firstPoint);
}

void RyxActionOffsetElement::OnPickSecondPointStatus() {
    m_state = 5;
    UpdatePromptMessage(m_state);
    StartPointPick(&m_secondPoint);
}

// Shared by both point steps; the caller sets m_state first, since the preview and
// OnChildActionFinished use it to tell the two apart.
void RyxActionOffsetElement::StartPointPick(vexa::Vector3d* pPoint) {
    m_isPickCancelled = false;
    vexa::PickPointExchangeData data(pPoint, &m_isPickCancelled, &m_pickedPoints, nullptr, nullptr, kSnapPlaneType,
                                     false, kPickPointType);
    vexa::OwnerPtr<vexa::IPickPointAction> opPick = vexa::IPickPointAction::Create(
        data, [this](vexa::IUiView* pView, const vexa::Vector3d& point, const vexa::Vector3d&) { OnOffsetPreview(pView, point); },
        0, false);
    UI_WARN_AND_RETURN_VOID_UNLESS(opPick, L"pPickPointAction为空");
    StartChildAction(std::move(opPick));
}

// Decides what follows a finished or cancelled pick. A two-point round passes here three times:
// state 2 leads to the first point, state 4 to the second, and state 5 commits and starts over
// with an object pick. A fixed round passes once. A cancel at any step ends the whole tool, not
// just that step.
void RyxActionOffsetElement::OnChildActionFinished(vexa::IUiView* pView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    vexa::IDocument* pDocument = GetDoc();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"文档为空");
    if (IsFixedMode()) {
        CleanupTempGraphicsShape();
        if (m_isPickCancelled) {
            MarkFinishStatus(vexa::AFS_Finished);
            UpdateView();
            return;
        }
        // A click before any preview was computed offsets nothing.
        if (!m_pickedReferences.empty() && m_state == 3) OnOffsetFinished(pView);
        // Reached whether or not something was offset, so the tool keeps offering picks until the
        // user cancels.
        OnPickElementStatus(pDocument);
        UpdateView();
        return;
    }
    if (m_isPickCancelled) {
        ClearSelectionAndHighlights(pDocument);
        CleanupTempGraphicsShape();
        MarkFinishStatus(vexa::AFS_Finished);
        UpdateView();
        return;
    }
    // The reference is checked again at each step, as the picked object may have become invalid
    // between picks; in that case the round restarts with an object pick.
    if (!m_pickedReferences.empty() && m_pickedReferences.front() && m_pickedReferences.front()->IsValid()) {
        // Returning here matters: falling through would reach the restart below and drop the
        // object just picked.
        if (m_state == 2) return OnPickFirstPointStatus();
        if (m_state == 4) return OnPickSecondPointStatus();
        if (m_state == 5) {
            CleanupTempGraphicsShape();
            OnOffsetFinished(pView);
        }
    }
    OnPickElementStatus(pDocument);
    UpdateView();
}

void RyxActionOffsetElement::OnOffsetPreview(vexa::IUiView* pView, const vexa::Vector3d& point) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    vexa::IDocument* pDocument = GetDoc();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"文档为空");
    UI_WARN_AND_RETURN_VOID_UNLESS(m_pActionBehavior, L"m_pActionBehavior为空");
    // The old preview goes first, so each early return below leaves none on screen instead of one
    // for an earlier cursor position.
    CleanupTempGraphicsShape();
    const bool fixed = IsFixedMode();
    GraphicsNodeReferences references;
    // In fixed mode the preview runs before anything is picked, so it takes the candidates of the
    // running pick; in two-point mode the object is already in m_pickedReferences.
    const GraphicsNodeReferences& source =
        fixed ? vexa::PickCandidate::GetReferences() : m_pickedReferences;
    // Works on clones, so the list handed to the curve calculation is separate from the pick's own
    // references; null entries are dropped, which makes front() usable below.
    for (const vexa::OwnerPtr<vexa::IGraphicsNodeReference>& opReference : source)
        if (opReference) references.push_back(opReference->Clone());
    if (references.empty()) return;
    const vexa::IElement* pElement = pDocument->GetElement(references.front()->GetElementId());
    if (!pElement) return;
    // This is the only place that sets state 3, and OnChildActionFinished commits a fixed offset
    // only in that state.
    if (fixed) m_state = 3;
    UpdatePromptMessage(m_state);

    const vexa::Vector3d cursor = GetMousePointOnWorkPlane(pView, point);
    m_firstPoint = GetMousePointOnWorkPlane(pView, m_firstPoint);
    const vexa::ICommonEditOffsetManager* pOffsetManager = vexa::ICommonEditOffsetManager::Get();
    UI_WARN_AND_RETURN_VOID_UNLESS(pOffsetManager, L"pOffsetManager为空");
    const vexa::IModelView* pModelView = pView->GetModelView();
    vexa::OwnerPtr<vexa::IPlane> opWorkPlane = pModelView ? pModelView->GetWorkPlane() : nullptr;

    std::vector<vexa::OwnerPtr<vexa::ICurve3d>> curves;
    // For an element that cannot be offset, and in states 2 and 4, the curve list stays empty, yet
    // the behaviour is still asked for preview graphics.
    if (IsOffsettable(*pOffsetManager, pElement)) {
        vexa::OffsetCurves results;
        bool made = true;
        if (fixed) {
            made = vexa::OffsetUtils::CreateOffsetCurvesByFixedValue(pDocument, opWorkPlane.get(), references,
                                                                     GetFixedOffsetValue(), cursor, results);
        } else if (m_state == 5) {
            // The cursor stands in for the second point, which is not picked yet.
            made = vexa::OffsetUtils::CreateOffsetCurvesByTwoPoint(pDocument, opWorkPlane.get(), references,
                                                                   m_firstPoint, cursor, results);
        }
        if (!made) {
            CleanupTempGraphicsShape();
            UpdateView();
            return;
        }
        // The results are grouped in entries; the behaviour wants one flat list, so the curves are
        // moved out and results is used up.
        for (auto& entry : results)
            for (vexa::OwnerPtr<vexa::ICurve3d>& opCurve : entry.second) curves.push_back(std::move(opCurve));
    }
    vexa::OwnerPtr<vexa::IGraphicsNodeGroup> opGroup = vexa::IGraphicsNodeGroup::Create();
    m_pActionBehavior->GetOffsetPreviewGraphics(pView, point, curves, opGroup);
    DrawTempGraphicsNodeGroup(std::move(opGroup));
    UpdateView();
}

void RyxActionOffsetElement::OnOffsetFinished(vexa::IUiView* pView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(m_pActionBehavior, L"m_pActionBehavior为空");
    const vexa::IModelView* pModelView = pView ? pView->GetModelView() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"视图为空");
    vexa::IDocument* pDocument = pModelView->GetDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"文档为空");
    if (m_pickedReferences.empty() || !m_pickedReferences.front()) return;
    // The points are brought onto the work plane in the same way as in the preview, so both
    // calculations start from matching input.
    m_pickPoint = GetMousePointOnWorkPlane(pView, m_pickPoint);
    m_firstPoint = GetMousePointOnWorkPlane(pView, m_firstPoint);
    m_secondPoint = GetMousePointOnWorkPlane(pView, m_secondPoint);
    const vexa::IElement* pElement = pDocument->GetElement(m_pickedReferences.front()->GetElementId());
    if (!pElement) return;
    vexa::OwnerPtr<vexa::IPlane> opWorkPlane = pModelView->GetWorkPlane();
    const vexa::ICommonEditOffsetManager* pOffsetManager = vexa::ICommonEditOffsetManager::Get();
    UI_WARN_AND_RETURN_VOID_UNLESS(pOffsetManager, L"pOffsetManager为空");
    // Checked again here because the preview does not block the click on an element that cannot be
    // offset; the user is told and nothing changes.
    if (!IsOffsettable(*pOffsetManager, pElement)) {
        vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"偏移"), CARVEL_TR(L"偏移操作不满足约束条件！"), 1);
        return;
    }
    // The curves are computed afresh from the picked references and points, not taken from the
    // preview, whose curves were given away for drawing.
    vexa::OffsetCurves results;
    if (IsFixedMode()) {
        vexa::OffsetUtils::CreateOffsetCurvesByFixedValue(pDocument, opWorkPlane.get(), m_pickedReferences,
                                                          GetFixedOffsetValue(), m_pickPoint, results);
    } else {
        vexa::OffsetUtils::CreateOffsetCurvesByTwoPoint(pDocument, opWorkPlane.get(), m_pickedReferences, m_firstPoint,
                                                        m_secondPoint, results);
    }
    UI_WARN_AND_RETURN_VOID_UNLESS(!results.empty(), L"vecOffsetElementCurve为空");
    // Curves are only geometry up to here; the behaviour turns them into a change of the document
    // and applies its own copy setting.
    m_pActionBehavior->OnOffsetFinished(pDocument, opWorkPlane.get(), m_pickedReferences, results);
    ClearSelectionAndHighlights(pDocument);
}

// Moves a point along the viewing direction until it meets the work plane. With the plane z = 0
// and a camera looking along (1, 0, -1), the point (3, 4, 10) lands on (13, 4, 0). A view without
// a canvas gives a default vector.
vexa::Vector3d RyxActionOffsetElement::GetMousePointOnWorkPlane(vexa::IUiView* pView, const vexa::Vector3d& point) const {
    vexa::ICanvas* pCanvas = pView ? pView->GetCanvas() : nullptr;
    UI_WARN_AND_RETURN_UNLESS(pCanvas, vexa::Vector3d(), L"pCanvas为空");
    const vexa::ICamera* pCamera = pCanvas->GetCamera();
    const vexa::IModelView* pModelView = pView->GetModelView();
    vexa::OwnerPtr<vexa::IPlane> opWorkPlane = pModelView ? pModelView->GetWorkPlane() : nullptr;
    vexa::Vector2d uv;
    vexa::Vector3d projected;
    // A missing camera takes the same fallback as a failed projection.
    if (pCamera &&
        vexa::AlgorithmProject::Project(point, pCamera->GetDirection(), opWorkPlane.get(), uv, projected))
        return projected;
    // A camera along the work plane meets it nowhere: straight onto it instead.
    vexa::AlgorithmProject::Project(point, opWorkPlane.get(), uv, projected);
    return projected;
}

double RyxActionOffsetElement::GetFixedOffsetValue() const {
    // Two-point mode has no set distance, as the two points define it, so the answer there is 0.
    if (!IsFixedMode()) return 0.0;
    double value = 0.0;
    m_pActionBehavior->GetOffsetValue(value);
    return value;
}

bool RyxActionOffsetElement::onEvent(ryx::NotificationCenterEventArgs* pArgs) {
    UI_WARN_AND_RETURN_UNLESS(pArgs, false, L"pArgs为空");
    if (!dynamic_cast<ryx::ValueInputChangeEventArgs*>(pArgs) || !m_pActionBehavior) return false;
    m_pActionBehavior->onEvent(pArgs);
    // A changed value or copy setting needs no restart, because the preview and the commit ask the
    // behaviour again each time they need it.
    if (!m_pActionBehavior->IsFixedOffsetChanged()) return true;
    // Switching the mode drops the round in progress: in state 5, turning the fixed value on
    // discards the first point and goes back to state 1. The running pick is cancelled before
    // OnPickElementStatus starts its own child.
    CancelChildAction();
    CleanupTempGraphicsShape();
    OnPickElementStatus(GetDoc());
    return true;
}

void RyxActionOffsetElement::UpdatePromptMessage(int state) {
    switch (state) {
        case 1:
            SetPromptMessage(CARVEL_TR(L"偏移操作：请捕捉对象"));
            return;
        case 2:
        case 5:
            SetPromptMessage(CARVEL_TR(L"偏移操作：请单击鼠标左键完成偏移放置"));
            return;
        case 3:
            SetPromptMessage(CARVEL_TR(L"偏移操作：请点取对象"));
            return;
        case 4:
            SetPromptMessage(CARVEL_TR(L"偏移操作：请点击设置起点值"));
            return;
        // An unlisted state leaves the current prompt standing.
        default:
            return;
    }
}

}  // namespace tfam
