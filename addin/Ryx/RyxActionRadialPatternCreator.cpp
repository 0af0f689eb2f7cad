// The radial pattern tool's published input and behaviour interface, and its creator.
#include "Ryx/RyxActionRadialPatternCreator.h"

#include "AddinCommon.h"
#include "Ryx/RyxActionCreateRadialArray.h"
#include "ryx/Ryx.h"

namespace tfam {

// Passes a radial pattern behaviour from the caller's input to a new tool, moving it at each step
// so that a single owner holds it at a time. Create checks the input and the new UI before it
// takes the behaviour out, and builds the tool only once it has one.
IRyxActionRadialPatternBehavior::IRyxActionRadialPatternBehavior() = default;
IRyxActionRadialPatternBehavior::IRyxActionRadialPatternBehavior(const IRyxActionRadialPatternBehavior&) = default;
IRyxActionRadialPatternBehavior& IRyxActionRadialPatternBehavior::operator=(const IRyxActionRadialPatternBehavior&) =
    default;
IRyxActionRadialPatternBehavior::~IRyxActionRadialPatternBehavior() = default;

RyxActionRadialPatternInput::RyxActionRadialPatternInput() = default;
RyxActionRadialPatternInput::~RyxActionRadialPatternInput() = default;

vexa::OwnerPtr<IRyxActionRadialPatternBehavior> RyxActionRadialPatternInput::GetRadialPatternBehavior() {
    // A second call gets an empty pointer, which Create answers with an empty action.
    return std::move(m_opBehavior);
}

void RyxActionRadialPatternInput::SetRadialPatternBehavior(vexa::OwnerPtr<IRyxActionRadialPatternBehavior> opBehavior) {
    m_opBehavior = std::move(opBehavior);
}

vexa::OwnerPtr<vexa::IAction> RyxActionRadialPatternCreator::Create(vexa::OwnerPtr<RyxActionRadialPatternInput> opInput) {
    UI_WARN_AND_RETURN_UNLESS(opInput, nullptr, L"opInput is null");
    // Unlike the other early exits, this one gives no warning: running without the new UI is an
    // expected case.
    if (!ryx::RyxMainWindow::ryxEnabled()) return nullptr;
    vexa::OwnerPtr<IRyxActionRadialPatternBehavior> opBehavior = opInput->GetRadialPatternBehavior();
    UI_WARN_AND_RETURN_UNLESS(opBehavior, nullptr, L"opRadialPatternBehavior is null");
    vexa::OwnerPtr<RyxActionCreateRadialArray> opRadialPatternAction = vexa::NewOwnerPtr<RyxActionCreateRadialArray>();
    UI_WARN_AND_RETURN_UNLESS(opRadialPatternAction, nullptr, L"opRadialPatternAction is null");
    // Handed over before the action is returned, so the caller never receives a tool that still
    // lacks the input's behaviour.
    opRadialPatternAction->SetRadialPatternBehavior(std::move(opBehavior));
    return vexa::OwnerPtr<vexa::IAction>(std::move(opRadialPatternAction));
}

}  // namespace tfam
