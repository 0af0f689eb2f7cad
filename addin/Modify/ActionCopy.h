// Copying the selection along a line the user draws, through the new UI's line tool as a child;
// what is copied and how is the copy behaviour's. The creator is exported to sibling add-ins.
#pragma once

#include <string>
#include <vector>

#include "vexa/ActionBase.h"
#include "vexa/ActionDrawStraightElement.h"
#include "vexa/ActionEditing.h"

namespace tfam {

class ActionCopy : public vexa::ActionBase {
public:
    ActionCopy() = default;
    ~ActionCopy() override = default;

    void InitAction(vexa::IUiView* pCurrentView) override;
    using vexa::ActionBase::OnChildActionFinished;
    void OnChildActionFinished(vexa::IUiView* pView, const vexa::ActionOutput& output) override;

    // False, keeping the behaviour before, for none.
    bool SetCopyActionBehavior(vexa::OwnerPtr<vexa::IActionCopyBehavior> opBehavior);
    const std::wstring DefinePromptMsg(vexa::DrawLineStatus status);
    vexa::ElementId OnLineFinished(vexa::IUiView* pView, const vexa::Vector3d& start, const vexa::Vector3d& end,
                                   const vexa::ISnap* pStartSnap, const vexa::ISnap* pEndSnap);
    bool DefineCoincideBehavior(vexa::IUiView* pView);
    bool IsWorldRayParallelToWorkPlane(vexa::IUiView* pView);

private:
    vexa::OwnerPtr<vexa::IActionCopyBehavior> m_opCopyActionBehavior;
};

class __attribute__((visibility("default"))) ActionCopyCreator {
public:
    // The copy tool holding the input's behaviour; empty for no input.
    static vexa::OwnerPtr<vexa::IAction> Create(vexa::OwnerPtr<vexa::ActionCopyInput> opCopyInput);
    ActionCopyCreator& operator=(const ActionCopyCreator&) { return *this; }
    ActionCopyCreator& operator=(ActionCopyCreator&&) { return *this; }
};

}  // namespace tfam
