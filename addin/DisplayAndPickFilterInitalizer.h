// The categories both filter panels offer for a document.
#pragma once

#include "vexa/Dock.h"

namespace vexa {

/*! The twelve categories of a family document the user may hide or keep from picking; none for
    other documents. Its base has no virtual destructor: owners through the base delete it as
    this type (OwnerPtrOfInitializer). */
class TraxPickFilterWidgetInitalizer final : public IPickFilterWidgetInitializer {
public:
    std::vector<UniIdentity> GetCategories(IDocument* pDocument) override;
};

// An owner of an initializer through its base that deletes the concrete type.
using OwnerPtrOfInitializer = OwnerPtr<IPickFilterWidgetInitializer, OwnerDeleteAs<TraxPickFilterWidgetInitalizer>>;

}  // namespace vexa
