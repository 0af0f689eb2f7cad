/*
 * Supplies what tools share: cancelling, child tools, projection onto the work plane, temporary
 * graphics, and access to the view and document. Most calls go to the action manager with this
 * object as the key, so children, view and graphics are looked up there and not held here. Escape
 * leads to ActionCancelled, which passes the cancel down the chain of children.
 */
#include "vexa/ActionBase.h"

#include <cmath>

#include "vexa/ActionManager.h"
#include "vexa/Document.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {
namespace {

// Dynamic ribbon groups belong to the tool running when they are added.
const bool s_runningActionSourceSet = [] {
    // Runs during static initialisation; the lambda is evaluated later, at each query, and so
    // names the tool current at that moment.
    IUIConfiguration_Deprecated::SetRunningActionSource([]() -> const IAction* { return IActionManager::CurrentAction(); });
    return true;
}();

}  // namespace

ActionBase::~ActionBase() { CleanupTempGraphicsShape(); }

VexaActionBase::~VexaActionBase() { IUIConfiguration_Deprecated::RemoveDynamicGroupsOf(this); }

bool ActionBase::OnKeyDown(IUiView*, int key) {
    if (key != KeyCode::Escape) return false;
    ActionCancelled();
    return true;
}

// Only the innermost child is marked cancelled; its parents stay unmarked by this call.
void ActionBase::ActionCancelled() {
    if (IAction* pChild = IActionManager::Get()->GetChildAction(this)) {
        pChild->ActionCancelled();
        return;
    }
    MarkFinishStatus(AFS_Cancelled);
}

bool ActionBase::StartChildAction(OwnerPtr<IAction> opChild) {
    return IActionManager::Get()->StartChildAction(this, std::move(opChild));
}

void ActionBase::CancelChildAction() { IActionManager::Get()->CancelChildAction(this); }

// Meets the plane along the view ray through the point. For the plane z = 0, point (2,3,5) and
// direction (0,0,-1), along is -1 and t is 5, giving (2,3,0).
bool ActionBase::ProjectPositionOnWorkPlane(IUiView* pView, const Vector3d& point, Vector3d& projected) const {
    const IModelView* pModelView = pView ? pView->GetModelView() : nullptr;
    if (!pModelView) return false;
    const Coordinate3d plane = ZmModelViewUtil::GetWorkPlaneCoordinate(pModelView);
    const Vector3d direction = UiViewUtility::WorldPositionToWorldRay(pView, point).direction;
    const Vector3d normal = plane.GetZ();
    const double along = direction.Dot(normal);
    // A ray parallel to the plane never meets it; projected is left untouched.
    if (std::fabs(along) < 1e-9) return false;
    const double t = (plane.GetOrigin() - point).Dot(normal) / along;
    projected = point + direction * t;
    return true;
}

void ActionBase::UpdateView() { IActionManager::Get()->UpdateView(); }

IDocument* ActionBase::GetDoc() const {
    IUiView* pView = GetCurrentView();
    if (!pView) return nullptr;
    // The model view's document is used only when the view has no UI document.
    if (IUiDocument* pUiDoc = pView->GetUiDocument()) return pUiDoc->GetDbDocument();
    IModelView* pModelView = pView->GetModelView();
    return pModelView ? pModelView->GetDocument() : nullptr;
}

IUiView* ActionBase::GetCurrentView() const { return IActionManager::Get()->GetActionView(this); }

void ActionBase::DrawTempGraphicsElementShape(OwnerPtr<IGraphicsElementShape> opShape) {
    IActionManager::Get()->SetTempGraphics(this, std::move(opShape));
}

void ActionBase::DrawTempGraphicsNodeGroup(OwnerPtr<IGraphicsNodeGroup> opGroup) {
    if (!opGroup) {
        CleanupTempGraphicsShape();
        return;
    }
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create(GraphicsRenderLayer::TransientObject);
    opShape->AddChild(std::move(opGroup));
    DrawTempGraphicsElementShape(std::move(opShape));
}

void ActionBase::CleanupTempGraphicsShape() { IActionManager::Get()->SetTempGraphics(this, nullptr); }

void ActionBase::PostRequest(OwnerPtr<IActionRequest> opRequest) {
    IActionManager::Get()->PostRequest(std::move(opRequest));
}

}  // namespace vexa
