// Regeneration: before each commit, the elements the transaction touched and those marked are
// rebuilt from their inputs, with everything that depends on them, inputs first.
#pragma once

#include <set>
#include <vector>

#include "vexa/Core.h"

namespace vexa {

class IDocument;

/*! The regenerator of a document (IDocument::GetRegenerator). An element depends on the ids its
    GetReferencedIds lists; IElement::Regenerate rebuilds it, and its changes join the open
    transaction. */
class IRegenerator {
public:
    // Marks an element for the next regeneration; ignored while a DontMarkRegenDataIdScope lives.
    void RegenerateElement(const ElementId& id);
    /*! Regenerates the elements the open transaction touched and the marked ones, with the
        elements that depend on them, each after its inputs. The members of a dependency cycle
        are reported (a developer warning) and left as they were; false when there was one. */
    bool Regenerate();
    const std::set<ElementId>& GetMarkedIds() const { return m_marked; }

    /*! Work a higher area does over a whole document before the elements regenerate (the family
        library's formulas), given the ids about to regenerate; its changes regenerate too.
        Filled at load. */
    using Pass = void (*)(IDocument* pDocument, const std::vector<ElementId>& touched);
    static void AddRegenerationPass(Pass pass);
    static void RemoveRegenerationPass(Pass pass);

private:
    friend class IDocument;
    friend class DontMarkRegenDataIdScope;
    IDocument* m_pDocument = nullptr;
    std::set<ElementId> m_marked;
    int m_dontMark = 0;
};

/*! Suspends the marking of elements for regeneration while it lives. */
class DontMarkRegenDataIdScope {
public:
    explicit DontMarkRegenDataIdScope(IDocument* pDocument);
    // Suspends only when asked to; a scope told false changes nothing.
    DontMarkRegenDataIdScope(IDocument* pDocument, bool suspend);
    ~DontMarkRegenDataIdScope();
    DontMarkRegenDataIdScope(const DontMarkRegenDataIdScope&) = delete;
    DontMarkRegenDataIdScope& operator=(const DontMarkRegenDataIdScope&) = delete;

private:
    IRegenerator* m_pRegenerator;
};

}  // namespace vexa
