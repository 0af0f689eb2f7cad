/*
 * Answers where the user is by looking at the document behind the current UI document. A missing
 * view manager, UI document or database document makes each of these questions false, so callers
 * need no null checks of their own.
 */
#include "vexa/CmdAvailibilityUtils.h"

#include "../services/HostState.h"
#include "vexa/Document.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

IDocument* CurrentDocument() {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiDocument* pUiDoc = pManager ? pManager->GetCurrentUiDocument() : nullptr;
    return pUiDoc ? pUiDoc->GetDbDocument() : nullptr;
}

}  // namespace

bool CmdAvailibilityUtils::IsInDocumentEnvironment() { return CurrentDocument() != nullptr; }

bool CmdAvailibilityUtils::IsInFamilyEnvironment() {
    IDocument* pDoc = CurrentDocument();
    return pDoc && pDoc->GetDocumentType() == DocumentType::Family;
}

bool CmdAvailibilityUtils::IsInProjectEnvironment() {
    IDocument* pDoc = CurrentDocument();
    return pDoc && pDoc->GetDocumentType() == DocumentType::Project;
}

// The host's flag alone is not enough; a document must be current too.
bool CmdAvailibilityUtils::IsInAnimationEnvironment() {
    return HostState::Instance().animationEnvironment && CurrentDocument() != nullptr;
}

}  // namespace vexa
