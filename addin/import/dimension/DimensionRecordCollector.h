// The first reading of the "Dimensions" section: a record per dimension the second reading may
// need, and the forms a dimension ties to a reference plane.
#pragma once

#include <pugixml.hpp>

#include <string>

#include "import/dimension/DimensionRecord.h"

namespace helper {
class DimensionHelper;
class FormHelper;
}  // namespace helper

/*! Fills the dimension helper's two maps from the section; creates nothing and logs nothing. */
class DimensionRecordCollector {
public:
    DimensionRecordCollector(pugi::xml_node xml, helper::DimensionHelper* pDimensionHelper,
                             helper::FormHelper* pFormHelper);
    void Do(const std::wstring& sectionPath);

    // From "dimShape", exactly; anything else is DimensionShape_Unknown.
    static DimensionShape GetDimensionShape(const std::wstring& text);

private:
    static void MapDimensionShape(DimensionRecord& record, const std::wstring& text);
    // The "origin" point; for an angle, the middle of its arc.
    static void ReadDimensionGeometry(DimensionRecord& record, const std::wstring& origin, const std::wstring& start,
                                      const std::wstring& end, const std::wstring& center, const std::wstring& normal,
                                      const std::wstring& dirX, const std::wstring& dirY, const std::wstring& radius);
    // Appends one reference; false, appending nothing, for one of unknown kind.
    static bool ReadReference(DimensionRecord& record, const pugi::xml_node& reference, bool& hasPlane, bool& hasForm,
                              int64_t& formId);

    pugi::xml_node m_xml;
    helper::DimensionHelper* m_pDimensionHelper;
    helper::FormHelper* m_pFormHelper;
};
