// The mirror tool's published input, behaviour interface and creator.
#include "AddinCommon.h"
#include "Ryx/RyxActionMirrorElement.h"
#include "Ryx/RyxDynamicPanelToolsExport.h"
#include "ryx/Ryx.h"

namespace tfam {

IRyxActionMirrorBehavior::IRyxActionMirrorBehavior() = default;
IRyxActionMirrorBehavior::IRyxActionMirrorBehavior(const IRyxActionMirrorBehavior&) = default;
IRyxActionMirrorBehavior& IRyxActionMirrorBehavior::operator=(const IRyxActionMirrorBehavior&) = default;
IRyxActionMirrorBehavior::~IRyxActionMirrorBehavior() = default;

RyxActionMirrorInput::RyxActionMirrorInput() = default;
RyxActionMirrorInput::~RyxActionMirrorInput() = default;

// Hands the behaviour over instead of lending it: the input is empty afterwards, and a second call
// returns null.
vexa::OwnerPtr<IRyxActionMirrorBehavior> RyxActionMirrorInput::GetMirrorActionBehavior() { return std::move(m_opBehavior); }

void RyxActionMirrorInput::SetMirrorActionBehavior(vexa::OwnerPtr<IRyxActionMirrorBehavior> opBehavior) {
    m_opBehavior = std::move(opBehavior);
}

// Takes the input by value, so it is used up by one call whether or not a tool comes back.
vexa::OwnerPtr<vexa::IAction> RyxActionMirrorCreator::Create(vexa::OwnerPtr<RyxActionMirrorInput> opInput) {
    UI_WARN_AND_RETURN_UNLESS(opInput, nullptr, L"opMirrorInput is null");
    // With the new UI switched off the result is null even for a complete input, so a caller has
    // to check it.
    if (!ryx::RyxMainWindow::ryxEnabled()) return nullptr;
    vexa::OwnerPtr<IRyxActionMirrorBehavior> opBehavior = opInput->GetMirrorActionBehavior();
    // An input without a behaviour is refused here, because the tool's InitAction returns at once
    // when it has none.
    UI_WARN_AND_RETURN_UNLESS(opBehavior, nullptr, L"opMirrorBehavior is null");
    vexa::OwnerPtr<RyxActionMirrorElement> opMirrorAction = vexa::NewOwnerPtr<RyxActionMirrorElement>();
    UI_WARN_AND_RETURN_UNLESS(opMirrorAction, nullptr, L"opMirrorAction is null");
    opMirrorAction->SetMirrorActionBehavior(std::move(opBehavior));
    return vexa::OwnerPtr<vexa::IAction>(std::move(opMirrorAction));
}

}  // namespace tfam
