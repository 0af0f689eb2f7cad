/*
 * Closes the current UI document, in a document environment outside animation. Execution resolves
 * the view manager, the UI document and its database document in turn, warning and stopping at the
 * first that is null, and then closes only if the manager agrees.
 */
#include "Commands/CmdCloseDocument.h"

#include "AddinCommon.h"
#include "vexa/Tracking.h"
#include "vexa/Ui.h"

namespace vexa {

CmdCloseDocument::CmdCloseDocument() : CommandBase(L"zmCloseFile", false) {}

bool CmdCloseDocument::IsEnabled() const {
    return CmdAvailibilityUtils::IsInDocumentEnvironment() && !CmdAvailibilityUtils::IsInAnimationEnvironment();
}

bool CmdCloseDocument::IsVisible() const { return IsEnabled(); }

OwnerPtr<IAction> CmdCloseDocument::ExecuteCommand(const CommandParameters&) {
    // Comes before the checks, so this entry is made even when the close is refused below.
    wex::WexClientUtil::InsertAnotherActionAndLog(L"ComponentFileCompositeCmd", L"族文件", true, {}, {});
    IUiDocumentViewManager* pUiDocumentViewManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pUiDocumentViewManager, nullptr, L"pUiDocumentViewManager为空");
    IUiDocument* pUIDoc = pUiDocumentViewManager->GetCurrentUiDocument();
    UI_WARN_AND_RETURN_UNLESS(pUIDoc, nullptr, L"pUIDoc为空");
    UI_WARN_AND_RETURN_UNLESS(pUIDoc->GetDbDocument(), nullptr, L"pDoc为空");

    if (pUiDocumentViewManager->CanCloseUiDocument(pUIDoc->GetId()))
        pUiDocumentViewManager->CloseUiDocument(pUIDoc->GetId());
    return nullptr;
}

}  // namespace vexa
