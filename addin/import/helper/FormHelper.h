// The importer's workshop for solids: the form map of the import in progress.
#pragma once

#include <pugixml.hpp>

#include "import/ImportIdMaps.h"

namespace vexa {
class IDocument;
}

namespace helper {

class FoundationHelper;

/*! One per process, pointed at the import whose sections run next; owns none of its values. */
class FormHelper {
public:
    static FormHelper* Get();
    // Stores the four values in this order, replacing the previous ones.
    void Init(vexa::IDocument* pDocument, pugi::xml_node xml, RevitIdMap* pFormMap, FoundationHelper* pFoundationHelper);

    vexa::IDocument* GetDocument() const { return m_pDoc; }
    RevitIdMap* GetFormMap() const { return m_pFormMap; }
    FoundationHelper* GetFoundationHelper() const { return m_pFoundationHelper; }

private:
    FormHelper() = default;

    vexa::IDocument* m_pDoc = nullptr;
    pugi::xml_node m_xml;
    FoundationHelper* m_pFoundationHelper = nullptr;
    RevitIdMap* m_pFormMap = nullptr;
};

}  // namespace helper
