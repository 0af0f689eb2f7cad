// The offset tool's published input, behaviour interface and creator.
#include "AddinCommon.h"
#include "Ryx/RyxActionOffsetElement.h"
#include "Ryx/RyxDynamicPanelToolsExport.h"
#include "ryx/Ryx.h"

namespace tfam {

IRyxActionOffsetBehavior::IRyxActionOffsetBehavior() = default;
IRyxActionOffsetBehavior::IRyxActionOffsetBehavior(const IRyxActionOffsetBehavior&) = default;
IRyxActionOffsetBehavior& IRyxActionOffsetBehavior::operator=(const IRyxActionOffsetBehavior&) = default;
IRyxActionOffsetBehavior::~IRyxActionOffsetBehavior() = default;

RyxActionOffsetInput::RyxActionOffsetInput(vexa::OwnerPtr<IRyxActionOffsetBehavior> opBehavior)
    : m_opBehavior(std::move(opBehavior)) {}
RyxActionOffsetInput::~RyxActionOffsetInput() = default;

// Moves the behaviour out, so a second call returns an empty pointer until SetOffsetBehavior
// supplies a new one.
vexa::OwnerPtr<IRyxActionOffsetBehavior> RyxActionOffsetInput::GetOffsetBehavior() { return std::move(m_opBehavior); }

void RyxActionOffsetInput::SetOffsetBehavior(vexa::OwnerPtr<IRyxActionOffsetBehavior> opBehavior) {
    m_opBehavior = std::move(opBehavior);
}

// Returns an empty pointer when the input is empty, the new UI is off or the input holds no
// behaviour, so callers must check the result. The behaviour passes from the input to the tool,
// which owns it from then on.
vexa::OwnerPtr<vexa::IAction> RyxActionOffsetCreator::Create(vexa::OwnerPtr<RyxActionOffsetInput> opInput) {
    UI_WARN_AND_RETURN_UNLESS(opInput, nullptr, L"opInput is null");
    if (!ryx::RyxMainWindow::ryxEnabled()) return nullptr;
    vexa::OwnerPtr<IRyxActionOffsetBehavior> opBehavior = opInput->GetOffsetBehavior();
    // The element would fall back on its own default behaviour, but a tool made through this
    // creator must be given one explicitly.
    UI_WARN_AND_RETURN_UNLESS(opBehavior, nullptr, L"opOffsetBehavior is null");
    vexa::OwnerPtr<RyxActionOffsetElement> opOffsetAction = vexa::NewOwnerPtr<RyxActionOffsetElement>();
    UI_WARN_AND_RETURN_UNLESS(opOffsetAction, nullptr, L"opOffsetAction is null");
    // Set before the action is handed out, because the panel items and the first pick are built
    // from the behaviour held at that time.
    opOffsetAction->SetOffsetActionBehavior(std::move(opBehavior));
    return vexa::OwnerPtr<vexa::IAction>(std::move(opOffsetAction));
}

}  // namespace tfam
