/*
 * Switches the user to a 3D view of the current document. The path runs from the current UI view
 * to its UI document and on to the document, where the first view of the family 3D type is taken,
 * or one is created inside a transaction when there is none. That model view is then wrapped in a
 * UI view and activated. No action is returned, so the command leaves no tool behind.
 */
#include "SwitchTo3DViewCmd.h"

#include "AddinCommon.h"
#include "ViewDefaults.h"
#include "tfam/FamilyUi.h"
#include "vexa/Command.h"
#include "vexa/Document.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {
namespace {

// False without a current view, and while the current view is a family 3D view already.
bool IsEnabledForCurrentView() {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiView* pCurrentView = pManager ? pManager->GetCurrentUiView() : nullptr;
    if (!pCurrentView) return false;
    IModelView* pModelView = pCurrentView->GetModelView();
    // A current view without a model view cannot be a 3D view, so the command stays enabled for
    // it.
    return !pModelView || pModelView->GetViewType() != carvel::kFamily3DViewType;
}

}  // namespace

SwitchTo3DViewCmd::SwitchTo3DViewCmd() : CommandBase(L"zmSwitchTo3DView", true) {}
SwitchTo3DViewCmd::~SwitchTo3DViewCmd() = default;

bool SwitchTo3DViewCmd::IsEnabled() const { return IsEnabledForCurrentView(); }
// Visibility ignores the view type: with a 3D view current, the command is shown but disabled.
bool SwitchTo3DViewCmd::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> SwitchTo3DViewCmd::ExecuteCommand(const CommandParameters&) {
    IUiDocumentViewManager* pUiDocumentViewManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pUiDocumentViewManager, nullptr, L"pUiDocumentViewManager不能为空");
    IUiView* pCurrentView = pUiDocumentViewManager->GetCurrentUiView();
    UI_WARN_AND_RETURN_UNLESS(pCurrentView, nullptr, L"当前没有活动的视图");
    IUiDocument* pUIDoc = pCurrentView->GetUiDocument();
    UI_WARN_AND_RETURN_UNLESS(pUIDoc, nullptr, L"pUIDoc不能为空");
    IDocument* pDoc = pUIDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"Active Document为空");

    const std::vector<IModelView*> views = ZmModelViewUtil::GetModelViewByType(pDoc, carvel::kFamily3DViewType);
    // With several 3D views the first in the returned order is used, and the others are left
    // alone.
    IModelView* p3DView = views.empty() ? nullptr : views.front();
    if (!p3DView) {
        // Creating the view changes the document, so it happens inside a transaction. When a view
        // was found, this block is skipped and no transaction is made.
        OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"初始化三维视图"), true);
        UI_WARN_AND_RETURN_UNLESS(opTransaction, nullptr, L"事务创建不成功");
        const carvel::Fixed3DCamera camera;
        p3DView = ZmModelViewUtil::Create3DOrthView(pDoc, carvel::Default3DViewName(), camera.first, camera.second,
                                                    camera.third, camera.fourth);
        opTransaction->Commit();
    }
    if (!p3DView) return nullptr;

    // Not a tool: the switch happens at once.
    IUiView* p3DUiView = tfam::UiDocUtils::CreateUiView(pUIDoc, p3DView->GetElementId(), std::wstring(), nullptr);
    // The manager activates UI views, not model views, so the model view's element id had to be
    // turned into a UI view first.
    if (p3DUiView) pUiDocumentViewManager->ActivateUiView(p3DUiView, true);
    return nullptr;
}

}  // namespace vexa
