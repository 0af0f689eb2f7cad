/*
 * Turns a pick in the modify tool into the current selection and highlight, after asking an
 * optional rule whether the element may be picked. The rule is one process-wide object held in
 * CommandState; with none installed, any element found can be picked. The category rule keeps a
 * set of refused categories, so a category is pickable until it enters that set, and it logs each
 * change call in order.
 */
#include "vexa/ActionModify.h"

#include "CommandState.h"
#include "vexa/Document.h"
#include "vexa/Ui.h"

namespace vexa {

// Returns false only when there is no document or the element is not found. A refused pick still
// returns true, but leaves selection and highlights as they were.
bool ActionModify::OnPickReference(IUiView*, const IGraphicsNodeReference& reference) {
    IDocument* pDoc = GetDoc();
    const IElement* pElement = pDoc ? pDoc->GetElement(reference.GetElementId()) : nullptr;
    if (!pElement) return false;
    const IElementCanBePickedInModifyAction* pPickState = IElementCanBePickedInModifyAction::Get();
    if (pPickState && !pPickState->CanBePicked(pElement)) {
        ++m_refusedCount;
        return true;
    }
    ISelection::Get()->Clear(pDoc);
    ISelection::Get()->Add(pElement->GetElementId());
    IHighlights::Get()->Clear();
    IHighlights::Get()->Add(pElement->GetElementId());
    return true;
}

IElementCanBePickedInModifyAction* IElementCanBePickedInModifyAction::Get() {
    return CommandState::Instance().opPickState.get();
}

// Replaces the previous rule; an empty pointer removes it, and OnPickReference then skips the
// check.
void IElementCanBePickedInModifyAction::Set(OwnerPtr<IElementCanBePickedInModifyAction> opPickState) {
    CommandState::Instance().opPickState = std::move(opPickState);
}

bool ElementCanBePickedByCategoryInModifyAction::CanBePicked(const IElement* pElement) const {
    return pElement && !m_unpickable.count(pElement->GetCategoryUid());
}

// Only the listed categories become pickable; others refused earlier stay refused.
void ElementCanBePickedByCategoryInModifyAction::InitCategories(const std::vector<UniIdentity>& categories) {
    m_calls.push_back({L"InitCategories", categories});
    for (const UniIdentity& category : categories) m_unpickable.erase(category);
}

void ElementCanBePickedByCategoryInModifyAction::ClearCategories(const std::vector<UniIdentity>& categories) {
    m_calls.push_back({L"ClearCategories", categories});
    m_unpickable.insert(categories.begin(), categories.end());
}

void ElementCanBePickedByCategoryInModifyAction::SetCanBePickedCategory(const UniIdentity& category) {
    m_calls.push_back({L"SetCanBePickedCategory", {category}});
    m_unpickable.erase(category);
}

void ElementCanBePickedByCategoryInModifyAction::SetCanNotBePickedCategory(const UniIdentity& category) {
    m_calls.push_back({L"SetCanNotBePickedCategory", {category}});
    m_unpickable.insert(category);
}

}  // namespace vexa
