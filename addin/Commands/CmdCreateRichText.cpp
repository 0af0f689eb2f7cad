/*
 * Starts the in-place editing tool for rich texts. The kind of the current view decides whether it
 * is enabled, while visibility depends on the family environment alone, so the two can differ.
 */
#include "Commands/CmdCreateRichText.h"

#include "Actions/DrawingTextEditAction.h"
#include "AddinCommon.h"
#include "vexa/ModelElements.h"
#include "vexa/Ui.h"

namespace tfam {

CmdCreateRichText::CmdCreateRichText() : CommandBase(L"zmTestDrawingTextEditCmd", true) {}

bool CmdCreateRichText::IsEnabled() const {
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pManager, false, L"pUiDocViewMgr不应该为nullptr");
    vexa::IUiView* pView = pManager->GetCurrentUiView();
    const vexa::IModelView* pModelView = pView ? pView->GetModelView() : nullptr;
    // Without a model view there is no kind to test, so the family environment decides instead.
    if (!pModelView) return vexa::CmdAvailibilityUtils::IsInFamilyEnvironment();
    const int kind = pModelView->GetViewKind();
    return kind == vexa::ModelViewKind_DrawingLayout || kind == 1;
}

bool CmdCreateRichText::IsVisible() const { return vexa::CmdAvailibilityUtils::IsInFamilyEnvironment(); }

vexa::OwnerPtr<vexa::IAction> CmdCreateRichText::ExecuteCommand(const vexa::CommandParameters&) {
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pManager, nullptr, L"pUiDocViewMgr不应该为nullptr");
    // The tool is started only with a view present, although the command can be enabled in a
    // family without one.
    if (!pManager->GetCurrentUiView()) return nullptr;
    return vexa::NewOwnerPtr<DrawingTextEditAction>(nullptr, std::wstring());
}

}  // namespace tfam
