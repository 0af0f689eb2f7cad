/*
 * Builds the modify tools of the dynamic panel. Four of the five factories take one path: make the
 * tool's input object, give it a behaviour, then move the input into the tool's creator, which
 * returns the action. The linear pattern gets no input or behaviour here; its action is
 * constructed directly.
 */
#include "Ryx/RyxModifyTools.h"

#include "Ryx/RyxActionAlignmentBehavior.h"
#include "Ryx/RyxActionCreateLinearPattern.h"
#include "Ryx/RyxActionMirrorBehavior.h"
#include "Ryx/RyxActionRadialPatternCreator.h"
#include "Ryx/RyxZmActionOffsetBehavior.h"

namespace carvel {

vexa::OwnerPtr<vexa::IAction> CreateRyxAlignmentTool() {
    vexa::OwnerPtr<tfam::RyxActionAlignmentInput> opInput = vexa::NewOwnerPtr<tfam::RyxActionAlignmentInput>();
    // The behaviour goes in before the input is moved into the creator: after the move opInput
    // must no longer be used here.
    opInput->SetAlignmentActionBehavior(vexa::NewOwnerPtr<tfam::RyxActionAlignmentBehavior>());
    return tfam::RyxActionAlignmentCreator::Create(std::move(opInput));
}

vexa::OwnerPtr<vexa::IAction> CreateRyxLinearPatternTool() {
    return vexa::OwnerPtr<vexa::IAction>(vexa::NewOwnerPtr<tfam::RyxActionCreateLinearPattern>());
}

vexa::OwnerPtr<vexa::IAction> CreateRyxMirrorTool() {
    vexa::OwnerPtr<tfam::RyxActionMirrorInput> opInput = vexa::NewOwnerPtr<tfam::RyxActionMirrorInput>();
    opInput->SetMirrorActionBehavior(vexa::NewOwnerPtr<tfam::RyxActionMirrorBehavior>());
    return tfam::RyxActionMirrorCreator::Create(std::move(opInput));
}

vexa::OwnerPtr<vexa::IAction> CreateRyxRadialPatternTool() {
    vexa::OwnerPtr<tfam::RyxActionRadialPatternInput> opInput = vexa::NewOwnerPtr<tfam::RyxActionRadialPatternInput>();
    opInput->SetRadialPatternBehavior(vexa::NewOwnerPtr<tfam::RyxActionRadialPatternBehavior>());
    return tfam::RyxActionRadialPatternCreator::Create(std::move(opInput));
}

vexa::OwnerPtr<vexa::IAction> CreateRyxOffsetTool() {
    vexa::OwnerPtr<tfam::RyxActionOffsetInput> opInput = vexa::NewOwnerPtr<tfam::RyxActionOffsetInput>(nullptr);
    // Takes the family editor's subclass of the offset behaviour, so this tool picks through that
    // class's filter and starts from its separate last value.
    opInput->SetOffsetBehavior(vexa::NewOwnerPtr<tfam::RyxZmActionOffsetBehavior>());
    return tfam::RyxActionOffsetCreator::Create(std::move(opInput));
}

}  // namespace carvel
