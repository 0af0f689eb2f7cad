/*
 * Decides when the two work-plane tools are offered and creates their actions. Both IsEnabled
 * methods ask CurrentEditMode for the state of the current document and differ in how they read
 * it, above all when a UI document has no database document.
 */
#include "Commands/CmdSetupWorkPlane.h"

#include "Actions/ActionSetupWorkPlane.h"
#include "vexa/EditMode.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

// The current document's top edit mode; false when there is no current view or UI document.
bool CurrentEditMode(const IEditMode*& pMode, bool& hasDocument) {
    pMode = nullptr;
    hasDocument = false;
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiView* pView = pManager ? pManager->GetCurrentUiView() : nullptr;
    IUiDocument* pUiDocument = pView ? pView->GetUiDocument() : nullptr;
    if (!pUiDocument) return false;
    // A UI document without a database document still returns true, with hasDocument false and
    // pMode null. Callers need hasDocument to tell this from a document in which no edit mode is
    // active.
    IDocument* pDocument = pUiDocument->GetDbDocument();
    hasDocument = pDocument != nullptr;
    if (pDocument) pMode = IEditMode::GetTopActiveEditMode(pDocument);
    return true;
}

}  // namespace

CmdSetupWorkPlane::CmdSetupWorkPlane() : CommandBase(L"zmSetupWorkPlaneCmd", false) {}

bool CmdSetupWorkPlane::IsEnabled() const {
    if (!CommandBase::IsEnabled()) return false;
    const IEditMode* pMode = nullptr;
    bool hasDocument = false;
    // With no view or UI document to ask, no edit mode can rule the tool out, so the base class's
    // answer stands.
    if (!CurrentEditMode(pMode, hasDocument)) return true;
    return !pMode || pMode->GetEditModeType() != FamEditModeTypes::SketchModeType;
}

bool CmdSetupWorkPlane::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdSetupWorkPlane::ExecuteCommand(const CommandParameters&) {
    return NewOwnerPtr<cmds::ActionSetupWorkPlane>();
}

CmdSetupWorkPlaneByPick::CmdSetupWorkPlaneByPick() : CommandBase(L"zmSetupWorkPlaneByPickCmd", false) {}

bool CmdSetupWorkPlaneByPick::IsEnabled() const {
    if (!CommandBase::IsEnabled()) return false;
    const IEditMode* pMode = nullptr;
    bool hasDocument = false;
    if (!CurrentEditMode(pMode, hasDocument)) return true;
    // Needed before the next line: without a document pMode is null too, and would be taken for a
    // document outside any edit mode, which enables the command.
    if (!hasDocument) return false;
    return !pMode || pMode->GetEditModeType() == FamEditModeTypes::InplaceEditModeType;
}

bool CmdSetupWorkPlaneByPick::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdSetupWorkPlaneByPick::ExecuteCommand(const CommandParameters&) {
    return NewOwnerPtr<cmds::ActionSetupWorkPlaneByPick>();
}

}  // namespace vexa
