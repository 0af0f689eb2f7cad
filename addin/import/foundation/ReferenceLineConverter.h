// The model lines and arcs that are reference lines: one host reference line per Revit id,
// recorded in the curve map.
#pragma once

#include <pugixml.hpp>

#include <string>

#include "import/helper/FoundationHelper.h"

/*! Run on "ModelLines" and then on "ModelArcs"; keeps nothing between the two. */
class ReferenceLineConverter {
public:
    ReferenceLineConverter(pugi::xml_node xml, helper::FoundationHelper* pHelper) : m_xml(xml), m_pHelper(pHelper) {}

    void Do(const std::wstring& sectionPath);
    // The children whose "isRefLine" is true, grouped by their exact "id" text.
    void GroupReferenceLineNodes(const pugi::xml_node& section, helper::CurveGroups& groups) const;
    // One line per group, with its failure lines and the count line.
    void CreateReferenceLines(const helper::CurveGroups& groups);

private:
    pugi::xml_node m_xml;
    helper::FoundationHelper* m_pHelper;
};
