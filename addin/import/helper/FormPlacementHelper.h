// Corrects the place of new forms in point and window families.
#pragma once

#include <pugixml.hpp>

#include "vexa/Guid.h"

namespace vexa {
class IDocument;
}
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

private:
    FormPlacementHelper() = default;

    const vexa::UniIdentity* m_pCategory = nullptr;
    vexa::IDocument* m_pDocument = nullptr;
    pugi::xml_node m_xml;
    helper::FoundationHelper* m_pFoundationHelper = nullptr;
};
