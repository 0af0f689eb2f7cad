/*
 * Records each command interaction raised on an element and handles one case itself: an edit of a
 * general form opens that form's first sketch. The records sit in CommandState in the order
 * raised, and unhandled events are kept there too.
 */
#include "CommandState.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/Command.h"
#include "vexa/Document.h"
#include "vexa/Element.h"

namespace vexa {

OwnerPtr<ICommandInteractionEventArgs> ICommandInteractionEventArgs::Create(const IElement* pElement) {
    // The arguments name an element by document and id, so an element outside a document gives
    // null.
    if (!pElement || !pElement->GetDocument()) return nullptr;
    return NewOwnerPtr<ICommandInteractionEventArgs>(pElement->GetDocument(), pElement->GetElementId());
}

IInteractionEventManager* IInteractionEventManager::Get() {
    static IInteractionEventManager s_manager;
    return &s_manager;
}

bool IInteractionEventManager::Raise(const ICommandInteractionEventArgs& args) {
    InteractionEventRecord record{args.GetElementId(), args.GetCommandInteractionType(), false};
    IDocument* pDocument = args.GetDocument();
    const IElement* pElement = pDocument ? pDocument->GetElement(args.GetElementId()) : nullptr;
    const auto* pForm = pElement ? pElement->QueryObject<tfam::FamGeneralForm>() : nullptr;
    if (pForm && record.kind == CommandInteraction_Edit) {
        const std::vector<ElementId> sketches = pForm->GetSketchIds();
        // The empty test guards front(); a form without sketches is recorded as unhandled.
        record.handled = !sketches.empty() && tfam::FamCurrentSketch::EnterSketchEditMode(pDocument, sketches.front());
    }
    CommandState::Instance().interactionEvents.push_back(record);
    return record.handled;
}

// Refers to the live list, which grows with the next Raise.
const std::vector<InteractionEventRecord>& IInteractionEventManager::GetRaisedEvents() const {
    return CommandState::Instance().interactionEvents;
}

}  // namespace vexa
