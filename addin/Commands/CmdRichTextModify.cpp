/*
 * Starts a text edit action on either the one selected annotation text or on no text at all.
 * ExecuteCommand settles which of the two it is and what the starting content is; the editing
 * itself belongs to DrawingTextEditAction.
 */
#include "Commands/CmdRichTextModify.h"

#include "Actions/DrawingTextEditAction.h"
#include "AddinCommon.h"
#include "tfam/AnnotationTextInteraction.h"
#include "vexa/Document.h"
#include "vexa/Ui.h"

namespace tfam {

CmdRichTextModify::CmdRichTextModify() : CommandBase(L"richText.modify", true) {}

bool CmdRichTextModify::IsEnabled() const { return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment(); }

bool CmdRichTextModify::IsVisible() const { return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment(); }

vexa::OwnerPtr<vexa::IAction> CmdRichTextModify::ExecuteCommand(const vexa::CommandParameters& parameters) {
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pManager, nullptr, L"pUiDocViewMgr不应该为nullptr");
    vexa::IUiView* pView = pManager->GetCurrentUiView();
    if (!pView) return nullptr;
    vexa::ISelection* pSelection = vexa::ISelection::Get();
    UI_WARN_AND_RETURN_UNLESS(pSelection, nullptr, L"pSelection无效");
    // Stays null unless exactly one object is selected, and null is a valid value to pass on: with
    // 0 or 3 objects selected the action starts without an existing text.
    IAnnotationRichText* pText = nullptr;
    if (pSelection->GetCount() == 1) {
        // The count of 1 tested above is what allows begin() to be dereferenced.
        const vexa::ElementId id = (*pSelection->GetGraphicsNodeReferences().begin())->GetElementId();
        vexa::IUiDocument* pUiDoc = pView->GetUiDocument();
        UI_WARN_AND_RETURN_UNLESS(pUiDoc, nullptr, L"pUiDoc无效");
        vexa::IDocument* pDocument = pUiDoc->GetDbDocument();
        UI_WARN_AND_RETURN_UNLESS(pDocument, nullptr, L"pDocument无效");
        vexa::IElement* pElement = pDocument->GetElement(id);
        UI_WARN_AND_RETURN_UNLESS(pElement, nullptr, L"所选的对象无效");
        pText = AnnotationTextUtil::GetAnnotationText(pElement);
        // A single selected object that is not an annotation text ends the command with a warning;
        // it does not fall back to a new text.
        UI_WARN_AND_RETURN_UNLESS(pText, nullptr, L"pText不应该为空");
        // A text another edit holds is left alone.
        if (!AnnotationTextUtil::GetEditLocks(pElement).empty()) return nullptr;
    }
    // Without the parameter the content is an empty string, for an existing text as well.
    auto it = parameters.find(L"InitTextCadString");
    const std::wstring content = it != parameters.end() ? it->second.AsWString() : std::wstring();
    return vexa::NewOwnerPtr<DrawingTextEditAction>(pText, content);
}

}  // namespace tfam
