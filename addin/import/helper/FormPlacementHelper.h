// Corrects the place of new forms in point and window families.
#pragma once

#include <pugixml.hpp>

#include "vexa/Geometry.h"
#include "vexa/Guid.h"

namespace vexa {
class IDocument;
class IElement;
}  // namespace vexa
namespace helper {
class FoundationHelper;
}

/*! One per process, pointed at the import whose sections run next. The category is the import
    context's and is read on every call, so it must outlive the import. */
class FormPlacementHelper {
public:
    static FormPlacementHelper* Get();
    void Init(const vexa::UniIdentity* pCategory, vexa::IDocument* pDocument, pugi::xml_node xml,
              helper::FoundationHelper* pFoundationHelper);

    const vexa::UniIdentity* GetCategory() const { return m_pCategory; }
    vexa::IDocument* GetDocument() const { return m_pDocument; }
    helper::FoundationHelper* GetFoundationHelper() const { return m_pFoundationHelper; }

    // In a point family: moves the form back by the generic origin offset (X and Y). True there
    // when a form is given, moved or not.
    bool MoveByGenericOriginOffset(vexa::IElement* pForm) const;
    // In a window family: moves the form down by the default sill height. True there for a form.
    bool MoveByDefaultSillHeight(vexa::IElement* pForm) const;
    // The inverses, for points taken from the package: true in the family they apply to.
    bool OffsetPointByGenericOrigin(vexa::Vector3d& point) const;
    bool OffsetPointBySillHeight(vexa::Vector3d& point) const;

private:
    bool IsCategory(const vexa::UniIdentity& category) const;
    vexa::Vector3d GenericOriginOffset() const;
    double SillHeight() const;

    FormPlacementHelper() = default;

    const vexa::UniIdentity* m_pCategory = nullptr;
    vexa::IDocument* m_pDocument = nullptr;
    pugi::xml_node m_xml;
    helper::FoundationHelper* m_pFoundationHelper = nullptr;
};
