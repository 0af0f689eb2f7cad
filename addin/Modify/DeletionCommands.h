// Deleting the selection, with a warning for the views that go with it.
#pragma once

#include <string>
#include <vector>

#include "vexa/ActionEditing.h"
#include "vexa/Command.h"

namespace vexa {

class IDocument;

class DeleteSelectionUtils {
public:
    /*! Puts the levels of the ids first, highest first (equal heights keep their order), the others
        after them in their order, and appends the names of the views deleted with the ids. */
    static void AdjustSelectionOrdersForLevel(IDocument* pDoc, std::vector<ElementId>& ids,
                                              std::vector<std::wstring>& viewNames);
};

class CmdDeleteSelection : public VexaCommandBase, public Protocol4DeleteSelection {
public:
    CmdDeleteSelection();
    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    // Asks before views are deleted with the selection; proceed only on OK.
    bool PreDeletion(ActionDeleteSelection& action, std::vector<ElementId>& ids, bool& proceed) override;
};

}  // namespace vexa
