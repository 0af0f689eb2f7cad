/*
 * Zooms the current canvas, either by the canvas's own fit or to the model view's box. That box
 * may be unbounded along some axes, so it is reduced to finite coordinates, axis by axis, before
 * it reaches the canvas.
 */
#include "ViewManipulationActions.h"

#include "AddinCommon.h"
#include "CommandAvailability.h"
#include "vexa/Canvas.h"
#include "vexa/Document.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {
namespace {

// Both limits are excluded, and a NaN fails the comparisons, so it is treated like an infinite
// end.
bool IsFinite(double value) { return value > Constants::MATH_NEGINFINITY && value < Constants::MATH_INFINITY; }

// One axis of the box: an infinite end becomes 0, unless 0 lies beyond the finite other end.
void MakeFiniteInterval(double& lo, double& hi) {
    const bool loFinite = IsFinite(lo);
    const bool hiFinite = IsFinite(hi);
    if (loFinite && hiFinite) return;
    // An axis open at both ends shrinks to the single point 0.
    if (!loFinite && !hiFinite) {
        lo = hi = 0;
        return;
    }
    // With hi = 7 an infinite lo becomes 0; with hi = -5 it becomes -5, since 0 would put lo above
    // hi. The interval is then flat but still ordered.
    if (!loFinite) lo = hi < 0 ? hi : 0;
    else hi = lo > 0 ? lo : 0;
}

}  // namespace

CmdZoomFit::CmdZoomFit() : CommandBase(L"zmZoomFitCmd", false) {}
CmdZoomFit::~CmdZoomFit() = default;

bool CmdZoomFit::IsEnabled() const { return carvel::IsInFamilyProjectOrAnimationEnvironment(); }
bool CmdZoomFit::IsVisible() const { return IsEnabled(); }

OwnerPtr<IAction> CmdZoomFit::ExecuteCommand(const CommandParameters&) {
    ZoomFit();
    return nullptr;
}

Box3d CmdZoomFit::MakeFiniteBox(const Box3d& box) {
    // One infinite axis is enough to fail this test on the diagonal; the finite axes then pass
    // through the loop unchanged.
    if (box.GetSize().Length() < Constants::MATH_INFINITY) return box;
    double lo[3] = {box.GetMinPoint().X(), box.GetMinPoint().Y(), box.GetMinPoint().Z()};
    double hi[3] = {box.GetMaxPoint().X(), box.GetMaxPoint().Y(), box.GetMaxPoint().Z()};
    for (int i = 0; i < 3; ++i) MakeFiniteInterval(lo[i], hi[i]);
    return Box3d({lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]});
}

void CmdZoomFit::ZoomFit() {
    IUiDocumentViewManager* pUiDocumentViewManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDocumentViewManager, L"pUiDocumentViewManager为空");
    IUiView* pCurrentUiView = pUiDocumentViewManager->GetCurrentUiView();
    UI_WARN_AND_RETURN_VOID_UNLESS(pCurrentUiView, L"pCurrentUiView为空");
    IModelView* pModelView = pCurrentUiView->GetModelView();
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"pModelView为空");
    ICanvas* pCanvas = pCurrentUiView->GetCanvas();
    UI_WARN_AND_RETURN_VOID_UNLESS(pCanvas, L"pCanvas为空");

    if (!pModelView->IsViewBoxEnabled()) {
        pCanvas->ZoomFit();
        return;
    }
    TiltBox3d viewBox;
    ZmModelViewUtil::GetModelViewBox(pModelView, viewBox, true, true);
    pCanvas->ZoomToBox(MakeFiniteBox(viewBox.BoundingBox()));
}

}  // namespace vexa
