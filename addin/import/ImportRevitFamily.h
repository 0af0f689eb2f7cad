// The import context and orchestrator: converts the nested families, then runs the sections of one
// family document in their fixed order.
#pragma once

#include <pugixml.hpp>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "import/ImportIdMaps.h"
#include "import/dimension/DimensionRecord.h"
#include "vexa/Guid.h"

namespace vexa {
class IDocument;
}
namespace helper {
class FoundationHelper;
class AssociatedParameterHelper;
class FormHelper;
class DimensionHelper;
}  // namespace helper
class FormPlacementHelper;

/*! Everything the sections of one family document share. A context lives for one conversion; the
    helpers it points at are the process's and are re-pointed by every conversion, so conversions
    run one at a time and a nested one ends before its parent's sections start. */
class ImportRevitFamily {
public:
    /*! One row of the section table: its number, its section path (none for the alignment check)
        and its runner, which answers the solve result (0 for all rows but the second dimension
        pass). */
    struct Section {
        int number;
        const wchar_t* path;
        int (*run)(ImportRevitFamily& context, bool hold);
    };
    // The rows in the order they run: a section uses only what earlier rows recorded.
    static const std::vector<Section>& GetSectionTable();

    /*! Told before each step of a conversion: "1" to "20" before a row, "solve", "restore" and
        "summary". For tests; null stops it. */
    using StepObserver = std::function<void(const std::wstring& step, ImportRevitFamily& context)>;
    static void SetStepObserver(StepObserver observer);

    ImportRevitFamily();
    ImportRevitFamily(const ImportRevitFamily&) = delete;
    ImportRevitFamily& operator=(const ImportRevitFamily&) = delete;

    void SetExtractionFolder(const std::wstring& folder) { m_extractionFolder = folder; }
    void SetShowSummary(bool show) { m_showSummary = show; }

    /*! Converts the package's family into the document: nested families first, then the sections.
        True when the final solve answered 0 (always so without held dimensions). */
    bool ConvertToTRAX(vexa::IDocument* pDocument, pugi::xml_node xml, bool hold);
    // Converts, saves and loads into the parent the families "RefFamilyFileDirs" lists.
    void ConvertNestedFamily(vexa::IDocument* pParentDocument, pugi::xml_node xml, bool hold);
    // An empty family document of the category the Revit name gives; null after a warning.
    vexa::IDocument* CreateFamilyDocument(const std::wstring& revitCategoryName);
    vexa::UniIdentity SetCategoryByRevitName(const std::wstring& revitCategoryName);
    // Floors and structural framing are not converted as nested families.
    static bool IsNestedCategoryAllowed(const std::wstring& revitCategoryName);
    // Drops the blank type " " a Revit family brings along and makes the first remaining type current.
    void RestoreCurrentType(vexa::IDocument* pDocument);

    vexa::IDocument* GetDocument() const { return m_pDocument; }
    pugi::xml_node GetXml() const { return m_xml; }
    const vexa::UniIdentity& GetCategory() const { return m_category; }
    std::wstring GetSummaryText() const { return m_summary.str(); }
    helper::FoundationHelper* GetFoundationHelper() const { return m_pFoundationHelper; }
    helper::AssociatedParameterHelper* GetAssociatedParameterHelper() const { return m_pAssociatedParameterHelper; }
    helper::FormHelper* GetFormHelper() const { return m_pFormHelper; }
    FormPlacementHelper* GetPlacementHelper() const { return m_pPlacementHelper; }
    helper::DimensionHelper* GetDimensionHelper() const { return m_pDimensionHelper; }

private:
    void InitHelpers();
    void ConvertNestedFile(vexa::IDocument* pParentDocument, const std::wstring& guid, const std::wstring& folder,
                           const std::wstring& file, bool hold, int& total, int& converted, bool& stop);

    vexa::IDocument* m_pDocument = nullptr;
    pugi::xml_node m_xml;
    std::wstring m_extractionFolder;
    RevitIdMap m_referencePlaneMap;
    RevitIdMap m_sketchMap;
    RevitIdMap m_sketchPlaneMap;
    RevitIdMap m_path3DMap;
    RevitIdMap m_curveMap;
    RevitIdMap m_formMap;
    PlaneDimensionedFormMap m_planeDimensionedFormMap;
    RevitIdMap m_profileFamilyTypeMap;
    DimensionRecordMap m_dimensionRecordMap;
    vexa::UniIdentity m_category;
    bool m_showSummary = false;
    std::wostringstream m_summary;
    helper::FoundationHelper* m_pFoundationHelper = nullptr;
    helper::AssociatedParameterHelper* m_pAssociatedParameterHelper = nullptr;
    helper::FormHelper* m_pFormHelper = nullptr;
    FormPlacementHelper* m_pPlacementHelper = nullptr;
    helper::DimensionHelper* m_pDimensionHelper = nullptr;
    // The nested families being converted above this one (their GUIDs, lower case), so a package
    // whose families list each other ends.
    std::set<std::wstring> m_guidsInProgress;
};
