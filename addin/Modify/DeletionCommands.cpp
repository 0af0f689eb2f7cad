/*
 * Deletes the selection through an action that calls back before it acts. ExecuteCommand registers
 * the command itself as the action's protocol, and PreDeletion then receives the ids, reorders
 * them in place and decides through proceed whether the deletion goes on. The helper first moves
 * the levels to the front and then gathers view names from the reordered list. The action gets a
 * plain pointer to the command, which must stay alive as long as the action may call it.
 */
#include "Modify/DeletionCommands.h"

#include <algorithm>
#include <set>

#include "AddinCommon.h"
#include "vexa/CommonDialog.h"
#include "vexa/DocumentManager.h"
#include "vexa/Editing.h"
#include "vexa/ModelElements.h"
#include "vexa/Ui.h"

namespace vexa {

void DeleteSelectionUtils::AdjustSelectionOrdersForLevel(IDocument* pDoc, std::vector<ElementId>& ids,
                                                         std::vector<std::wstring>& viewNames) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc为空");
    std::vector<const Level_Deprecated*> levels;
    std::vector<ElementId> others;
    for (const ElementId& id : ids) {
        const IElement* pElement = pDoc->GetElement(id);
        // An id without an element counts as no level and stays in the list among the others.
        const auto* pLevel = pElement ? pElement->QueryObject<Level_Deprecated>() : nullptr;
        if (pLevel) levels.push_back(pLevel);
        else others.push_back(id);
    }
    // Descending by height, and stable: levels picked with heights 0, 3, 6 and 3 come out as 6, 3,
    // 3, 0, the two at 3 in the order they were picked.
    std::stable_sort(levels.begin(), levels.end(), [](const Level_Deprecated* a, const Level_Deprecated* b) {
        return a->GetLevelHeight() > b->GetLevelHeight();
    });
    ids.clear();
    for (const Level_Deprecated* pLevel : levels) {
        // Every level goes back, also after one without its basic information.
        const IElementBasicInformation* pInformation = pLevel->GetBasicInformation();
        if (!pInformation) {
            UI_WARN(L"pElementBasicInformation为空");
            continue;
        }
        ids.push_back(pInformation->GetElementId());
    }
    ids.insert(ids.end(), others.begin(), others.end());
    // Runs over the reordered ids, so the names of views that go with levels come first. Names are
    // appended, and what viewNames held before is kept.
    for (const ElementId& id : ids) {
        const IElement* pElement = DocUtil::GetElement(pDoc, id);
        // A missing element names no view; the ones after it still do.
        if (!pElement) {
            UI_WARN(L"选择集中的Element为空");
            continue;
        }
        OwnerPtr<IDeletedViewNames> opNames = DeleteUtils::GetDeletedViewNames(pElement);
        std::vector<std::wstring> names;
        if (opNames && opNames->GetViewNames(names)) viewNames.insert(viewNames.end(), names.begin(), names.end());
    }
}

CmdDeleteSelection::CmdDeleteSelection() : VexaCommandBase(L"zmDeleteSelectionCmd", false) {}

bool CmdDeleteSelection::IsEnabled() const {
    return CommandBase::IsEnabled() && UiDocumentViewUtils::GetCurrentDocument() && CheckSelectedElementIsInEditMode() &&
           !CmdAvailibilityUtils::IsSelectSectionBox();
}

bool CmdDeleteSelection::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdDeleteSelection::ExecuteCommand(const CommandParameters&) {
    OwnerPtr<ActionDeleteSelection> opAction = NewOwnerPtr<ActionDeleteSelection>();
    opAction->SetDeletionProtocol(this);
    return OwnerPtr<IAction>(std::move(opAction));
}

bool CmdDeleteSelection::PreDeletion(ActionDeleteSelection& action, std::vector<ElementId>& ids, bool& proceed) {
    // Set first, so that the early return for a missing document also leaves the deletion refused.
    proceed = false;
    IDocument* pDoc = action.GetDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"action.GetDocument() 返回空指针");
    std::vector<std::wstring> viewNames;
    DeleteSelectionUtils::AdjustSelectionOrdersForLevel(pDoc, ids, viewNames);
    if (viewNames.empty()) {
        proceed = true;
        return true;
    }
    std::wstring text;
    // One line of text for each view name, so two views give two lines in a single question.
    for (const std::wstring& name : viewNames) text += StringUtil::FormatWString(CARVEL_TR(L"视图 %s 将被删除。"), name) + L"\n";
    // The answer goes into proceed alone. The return value stays true when the user declines,
    // because the check itself was carried out.
    proceed = UiCommonDialog::ShowMessageBox(CARVEL_TR(L"警告"), text, 5) == 1;
    return true;
}

}  // namespace vexa
