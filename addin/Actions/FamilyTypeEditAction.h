// The family-type command "fam.edit.familytype" and the action that runs its dialog.
#pragma once

#include <string>

#include "vexa/ActionBase.h"
#include "vexa/Command.h"
#include "vexa/Core.h"

namespace vexa {

/*! Edits one type of a family loaded into the current document: takes "FamilyName" and
    "FamilyType", logs both names and returns the action; a wrong parameter is a developer warning
    and nothing runs. */
class FamilyTypeEditCmd : public CommandBase {
public:
    FamilyTypeEditCmd();

    bool IsEnabled() const override;
    bool IsVisible() const override;
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;
    bool ShouldClearSelectionBeforeExecution() const override { return true; }
};

/*! Runs the family-type dialog inside one transaction, committed only when the dialog is accepted
    and the document's constraints still solve; it finishes before InitAction returns. */
class FamilyTypeEditAction : public ActionBase {
public:
    void InitAction(IUiView* pView) override;

    void SetFamilyId(const ElementId& id) { m_familyId = id; }
    void SetFamilyTypeName(const std::wstring& name) { m_familyTypeName = name; }

private:
    ElementId m_familyId;
    std::wstring m_familyTypeName;
};

}  // namespace vexa
