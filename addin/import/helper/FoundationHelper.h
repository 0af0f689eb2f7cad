// The importer's shared toolbox: the id maps of the import in progress and the Revit category table.
#pragma once

#include <pugixml.hpp>
#include <string>

#include "import/ImportIdMaps.h"
#include "vexa/Guid.h"

namespace vexa {
class IDocument;
}

namespace helper {

/*! One per process; the orchestrator points it at the import whose sections run next. It owns
    none of what it points to. */
class FoundationHelper {
public:
    static FoundationHelper* Get();

    // Stores the nine pointers in this order, replacing what the helper held; checks nothing.
    void Init(const vexa::UniIdentity* pCategory, vexa::IDocument* pDocument, pugi::xml_node xml,
              RevitIdMap* pReferencePlaneMap, RevitIdMap* pSketchMap, RevitIdMap* pSketchPlaneMap,
              RevitIdMap* pPath3DMap, RevitIdMap* pCurveMap, RevitIdMap* pProfileFamilyTypeMap);

    const vexa::UniIdentity* GetCategory() const { return m_pCategory; }
    vexa::IDocument* GetDocument() const { return m_pDocument; }
    pugi::xml_node GetXml() const { return m_xml; }
    RevitIdMap* GetReferencePlaneMap() const { return m_pReferencePlaneMap; }
    RevitIdMap* GetSketchMap() const { return m_pSketchMap; }
    RevitIdMap* GetSketchPlaneMap() const { return m_pSketchPlaneMap; }
    RevitIdMap* GetPath3DMap() const { return m_pPath3DMap; }
    RevitIdMap* GetCurveMap() const { return m_pCurveMap; }
    RevitIdMap* GetProfileFamilyTypeMap() const { return m_pProfileFamilyTypeMap; }

    // The host category of a Revit category name, exactly as written; the point family otherwise.
    static vexa::UniIdentity GetBuiltInCategoryByRevitName(const std::wstring& name);

private:
    FoundationHelper() = default;

    const vexa::UniIdentity* m_pCategory = nullptr;
    vexa::IDocument* m_pDocument = nullptr;
    pugi::xml_node m_xml;
    RevitIdMap* m_pReferencePlaneMap = nullptr;
    RevitIdMap* m_pSketchMap = nullptr;
    RevitIdMap* m_pSketchPlaneMap = nullptr;
    RevitIdMap* m_pPath3DMap = nullptr;
    RevitIdMap* m_pCurveMap = nullptr;
    RevitIdMap* m_pProfileFamilyTypeMap = nullptr;
};

}  // namespace helper
