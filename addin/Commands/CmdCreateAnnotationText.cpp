/*
 * Decides where annotation text may be placed and starts the tool for it. The current view chooses
 * the rule: a drawing layout is judged by its activated viewport, and any other view, or none, by
 * the family environment.
 */
#include "Commands/CmdCreateAnnotationText.h"

#include "Actions/CreateAnnotationTextAction.h"
#include "AddinCommon.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/Ui.h"

namespace vexa {

CmdCreateAnnotationText::CmdCreateAnnotationText() : CommandBase(L"zmCreateAnnotationTextCmd", false) {}

CmdCreateAnnotationText::~CmdCreateAnnotationText() = default;

bool CmdCreateAnnotationText::IsEnabled() const {
    if (!CommandBase::IsEnabled()) return false;
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pManager, false, L"pUiDocumentViewManager不能为空");
    IUiDocument* pUiDocument = pManager->GetCurrentUiDocument();
    if (!pUiDocument) return false;
    IUiView* pView = pManager->GetCurrentUiView();
    const IModelView* pModelView = pView ? pView->GetModelView() : nullptr;
    // This branch returns in every case, so the family rule below is not applied to a drawing
    // layout, and a sheet in a project can enable the command.
    if (pModelView && pModelView->GetViewKind() == ModelViewKind_DrawingLayout) {
        std::wstring error;
        IDrawingLayoutManager* pLayouts = IDrawingLayoutManager::Get(pUiDocument->GetDbDocument(), &error);
        UI_WARN_AND_RETURN_UNLESS(pLayouts, false, L"获取图纸管理器失败");
        const IDrawingLayout* pLayout = pLayouts->GetLayout(pModelView);
        // A view without a layout object has no viewport that could be active, so it counts as
        // free for text.
        if (!pLayout) return true;
        // Texts go onto the sheet itself, not into a viewport activated in it.
        return pLayout->GetActivatedViewport() == nullptr;
    }
    // Also reached without a view, since the model view is null then.
    return CmdAvailibilityUtils::IsInFamilyEnvironment() && !FamilyCmdAvailibilityUtils::IsInFamilyEditMode();
}

bool CmdCreateAnnotationText::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdCreateAnnotationText::ExecuteCommand(const CommandParameters&) {
    return NewOwnerPtr<CreateAnnotationTextAction>();
}

}  // namespace vexa
