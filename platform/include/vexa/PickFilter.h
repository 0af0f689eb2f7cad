// Pick filters: what a reference pick may accept.
#pragma once

#include "vexa/Core.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/Guid.h"
#include "vexa/PickTarget.h"

namespace vexa {

class IDocument;
class IElement;

/*! Asked by a reference pick for every candidate: the element first, then the reference itself. */
class IPickFilter : public IObject, public WeakReferenceable {
public:
    ~IPickFilter() override = default;
    virtual bool AllowElement(const ElementId& elementId) = 0;
    virtual bool AllowGraphicsNode(const IGraphicsNodeReference& reference) = 0;
    // Narrows the kinds of reference the pick takes; answers whether the target was changed.
    virtual bool SetPickTargetOption(IPickTarget* pTarget) = 0;
};

/*! Base of the filters that judge elements of one document; it accepts everything. */
class PickFilter : public IPickFilter {
public:
    explicit PickFilter(IDocument* pDocument) : m_pDocument(pDocument) {}

    IDocument* GetDocument() const { return m_pDocument; }
    bool AllowElement(const ElementId&) override { return true; }
    bool AllowGraphicsNode(const IGraphicsNodeReference&) override { return true; }
    bool SetPickTargetOption(IPickTarget*) override { return false; }

private:
    IDocument* m_pDocument;
};

/*! Accepts the elements of its document that belong to one category; none until it is set. */
class PickCategoryFilter : public PickFilter {
public:
    explicit PickCategoryFilter(IDocument* pDocument) : PickFilter(pDocument) {}

    void SetCategoryUid(const UniIdentity& categoryUid) { m_categoryUid = categoryUid; }
    const UniIdentity& GetCategoryUid() const { return m_categoryUid; }

    bool AllowElement(const ElementId& elementId) override;
    bool AllowGraphicsNode(const IGraphicsNodeReference& reference) override;

private:
    UniIdentity m_categoryUid;
};

/*! Answers for one kind of element whether a pick filter that holds it lets the element through. */
class IAllowedElementJudgerForPickFilter {
public:
    virtual ~IAllowedElementJudgerForPickFilter() = default;
    virtual bool IsElementAllowed(const IElement* pElement) const = 0;
};

}  // namespace vexa
