// Set-up of host state for tests and the host executable only; the add-in never includes this.
#pragma once

#include <string>
#include <vector>

#include "vexa/Core.h"

namespace vexa {
class IDocument;
class IUiDocument;
class IUiView;
class IModelView;

namespace Testing {

// Clears recorded host state (warnings, events, documents, selection, actions with their temporary
// graphics, pending requests, debug-mode flags, docks, the explorer's widget), goes back to the
// classic UI and makes every host service available again. Registered commands stay.
void ResetHostState();

void SetAddinManagerAvailable(bool available);
void SetUiDocumentViewManagerAvailable(bool available);
void SetMainWindowAvailable(bool available);
void SetUiManagerAvailable(bool available);
void SetDockManagerAvailable(bool available);
// Whether the host edits an animation (of the current document).
void SetAnimationEnvironment(bool on);
void SetAddinsFolder(const std::wstring& folder);
std::wstring GetAddinsFolder();
// Names that LoadAddin is made to fail for (the request is still recorded).
void SetFailingAddins(const std::vector<std::wstring>& names);

// Prompt messages the action manager reports for running actions that give none of their own.
void SetExtraPromptMessages(const std::vector<std::wstring>& prompts);

// A document with one model view of the given type and kind, its UI document and a UI view on it.
struct ViewFixture {
    IDocument* pDocument = nullptr;
    IUiDocument* pUiDocument = nullptr;
    IModelView* pModelView = nullptr;
    IUiView* pUiView = nullptr;
};
ViewFixture CreateDocumentWithView(const std::wstring& documentName, const std::wstring& viewType, int viewKind,
                                   const std::wstring& viewName);
IModelView* AddModelView(IDocument* pDocument, const std::wstring& viewType, int viewKind, const std::wstring& name);

}  // namespace Testing
}  // namespace vexa
