// The alignment tool's published input, behaviour interface and creator.
#include "AddinCommon.h"
#include "Ryx/RyxActionAlignment.h"
#include "Ryx/RyxDynamicPanelToolsExport.h"
#include "ryx/Ryx.h"

namespace tfam {

IRyxActionAlignmentBehavior::IRyxActionAlignmentBehavior() = default;
IRyxActionAlignmentBehavior::IRyxActionAlignmentBehavior(const IRyxActionAlignmentBehavior&) = default;
IRyxActionAlignmentBehavior& IRyxActionAlignmentBehavior::operator=(const IRyxActionAlignmentBehavior&) = default;
IRyxActionAlignmentBehavior::~IRyxActionAlignmentBehavior() = default;

RyxActionAlignmentInput::RyxActionAlignmentInput() = default;
RyxActionAlignmentInput::~RyxActionAlignmentInput() = default;

// Gives the behaviour away: ownership moves to the caller, and the input no longer has one for a
// second call.
vexa::OwnerPtr<IRyxActionAlignmentBehavior> RyxActionAlignmentInput::GetAlignmentActionBehavior() {
    return std::move(m_opBehavior);
}

// Replaces whatever was set before, even with an empty pointer, unlike the setter of
// RyxActionAlignment, which ignores one.
void RyxActionAlignmentInput::SetAlignmentActionBehavior(vexa::OwnerPtr<IRyxActionAlignmentBehavior> opBehavior) {
    m_opBehavior = std::move(opBehavior);
}

vexa::OwnerPtr<vexa::IAction> RyxActionAlignmentCreator::Create(vexa::OwnerPtr<RyxActionAlignmentInput> opInput) {
    UI_WARN_AND_RETURN_UNLESS(opInput, nullptr, L"opAlignmentInput is null");
    // No warning is given here, so a caller must take an empty result as the normal answer while
    // the new UI is off.
    if (!ryx::RyxMainWindow::ryxEnabled()) return nullptr;
    vexa::OwnerPtr<IRyxActionAlignmentBehavior> opBehavior = opInput->GetAlignmentActionBehavior();
    // An empty behaviour has to be caught here: the action's setter would ignore it silently, and
    // the action would only warn in InitAction and never start a pick.
    UI_WARN_AND_RETURN_UNLESS(opBehavior, nullptr, L"opopAlignmentBehavior is null");
    vexa::OwnerPtr<RyxActionAlignment> opAlignmentAction = vexa::NewOwnerPtr<RyxActionAlignment>();
    UI_WARN_AND_RETURN_UNLESS(opAlignmentAction, nullptr, L"opAlignmentAction is null");
    opAlignmentAction->SetAlignmentActionBehavior(std::move(opBehavior));
    return vexa::OwnerPtr<vexa::IAction>(std::move(opAlignmentAction));
}

}  // namespace tfam
