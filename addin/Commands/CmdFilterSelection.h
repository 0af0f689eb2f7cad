// "zmFilterSelection": narrows the selection of the running tool by category, family and type.
#pragma once

#include <utility>
#include <vector>

#include "InfoOfElementWithCategory.h"
#include "vexa/Command.h"

namespace vexa {
class IDocument;
class IElement;
}  // namespace vexa

namespace cmds {

/*! Shows the selected elements in the filter-selection dialog; OK keeps the references of the
    checked elements and of those the dialog could not show. No transaction, no tool ended. */
class CmdFilterSelection : public vexa::CommandBase {
public:
    CmdFilterSelection();
    ~CmdFilterSelection() override = default;

    bool IsEnabled() const override;
    bool IsVisible() const override;
    vexa::OwnerPtr<vexa::IAction> ExecuteCommand(const vexa::CommandParameters& parameters) override;
    bool ShouldPopExistingActionsBeforeExecution() const override { return false; }

    static ElementsWithCategoryInfoTree GetInfoOfSelectedElementsWithCategory();
    // The element of each selected reference with a valid category, with whether it is an instance.
    static std::vector<std::pair<vexa::IElement*, bool>> CollectSelectedElements(vexa::IDocument* pDoc);
};

}  // namespace cmds
