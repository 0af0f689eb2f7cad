/*
 * Keeps a stack of edit modes per document, held in a service that the document stores under one
 * key. Starting a mode pushes it, ending one pops the newest, and the newest left is the active
 * one. The first start makes the service; asking for or ending a mode before that finds nothing
 * and changes nothing.
 */
#include "vexa/EditMode.h"

#include <memory>
#include <vector>

#include "vexa/Document.h"

namespace vexa {
namespace {

const char* const kServiceKey = "vexa.editModes";

// A document's modes, oldest first.
class EditModes : public IDocumentService {
public:
    std::vector<std::unique_ptr<IEditMode>> modes;
};

EditModes* ModesOf(const IDocument* pDocument, bool make) {
    if (!pDocument) return nullptr;
    auto* pModes = dynamic_cast<EditModes*>(pDocument->GetService(kServiceKey));
    if (pModes || !make) return pModes;
    // Reached only with `make`, which StartEditMode alone passes, and its document is not const.
    return static_cast<EditModes*>(
        const_cast<IDocument*>(pDocument)->SetService(kServiceKey, OwnerPtr<IDocumentService>(new EditModes())));
}

}  // namespace

IEditMode* IEditMode::GetTopActiveEditMode(const IDocument* pDocument) {
    EditModes* pModes = ModesOf(pDocument, false);
    return pModes && !pModes->modes.empty() ? pModes->modes.back().get() : nullptr;
}

IEditMode* IEditMode::StartEditMode(IDocument* pDocument, const std::wstring& type, const ElementId& editedElementId,
                                    ElementTest test) {
    EditModes* pModes = ModesOf(pDocument, true);
    if (!pModes) return nullptr;
    pModes->modes.push_back(std::make_unique<IEditMode>(type, editedElementId, std::move(test)));
    return pModes->modes.back().get();
}

bool IEditMode::EndEditMode(IDocument* pDocument) {
    EditModes* pModes = ModesOf(pDocument, false);
    if (!pModes || pModes->modes.empty()) return false;
    // Popping destroys the mode, so pointers to it from StartEditMode or GetTopActiveEditMode
    // dangle afterwards.
    pModes->modes.pop_back();
    return true;
}

}  // namespace vexa
