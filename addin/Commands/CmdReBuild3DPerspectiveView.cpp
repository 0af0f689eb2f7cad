/*
 * Reads the canvas camera of the current view and stores its position and two directions in the
 * model view, inside one transaction. A perspective view is then updated and redrawn; other view
 * types get the stored values without a redraw from here.
 */
#include "CmdReBuild3DPerspectiveView.h"

#include "AddinCommon.h"
#include "CommandAvailability.h"
#include "ViewDefaults.h"
#include "vexa/Document.h"
#include "vexa/Ui.h"

namespace vexa {

CmdReBuild3DPerspectiveView::CmdReBuild3DPerspectiveView() : CommandBase(L"zmReBuild3DPerspectiveCmd", false) {}
CmdReBuild3DPerspectiveView::~CmdReBuild3DPerspectiveView() = default;

bool CmdReBuild3DPerspectiveView::IsEnabled() const { return carvel::IsInProjectButNotAnimationEnvironment(); }
// Hidden whenever it is disabled, so it never appears greyed out.
bool CmdReBuild3DPerspectiveView::IsVisible() const { return IsEnabled(); }

OwnerPtr<IAction> CmdReBuild3DPerspectiveView::ExecuteCommand(const CommandParameters&) {
    IUiDocumentViewManager* pUiDocumentViewManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pUiDocumentViewManager, nullptr, L"pUiDocumentViewManager为空");
    IUiView* pCurrentView = pUiDocumentViewManager->GetCurrentUiView();
    IModelView* pModelView = pCurrentView ? pCurrentView->GetModelView() : nullptr;
    // Without a current view or model view there is nothing to synchronise, and the command ends
    // silently.
    if (!pModelView) return nullptr;
    ICanvas* pCanvas = pCurrentView->GetCanvas();
    UI_WARN_AND_RETURN_UNLESS(pCanvas, nullptr, L"pCanvas为空");

    // A canvas without a camera skips the copying, but a perspective view is still redrawn below.
    if (ICamera* pCamera = pCanvas->GetCamera()) {
        // GetParameters fills all of these together; the field of view, distances and other
        // numbers are read but not stored.
        int cameraType = 1;
        Vector3d position, direction, upDirection;
        double fieldOfView = 0, aspectRatio = 0, nearDistance = 0, farDistance = 0, viewHeight = 0;
        pCamera->GetParameters(cameraType, position, direction, upDirection, fieldOfView, aspectRatio, nearDistance,
                               farDistance, viewHeight);
        OwnerPtr<IUserTransaction> opTransaction =
            IUserTransaction::Create(pModelView->GetDocument(), CARVEL_TR(L"同步相机参数"), true);
        UI_WARN_AND_RETURN_UNLESS(opTransaction, nullptr, L"事务创建不成功");
        pModelView->SetOrigin(position);
        pModelView->SetViewDirection(direction);
        pModelView->SetUpDirection(upDirection);
        opTransaction->Commit();
    }

    if (pModelView->GetViewType() == carvel::kPerspectiveViewType) {
        pCanvas = pCurrentView->GetCanvas();
        UI_WARN_AND_RETURN_UNLESS(pCanvas, nullptr, L"pCanvas为空");
        pCanvas->Update(true);
        pCanvas->Refresh();
    }
    return nullptr;
}

}  // namespace vexa
