// The run of a section whose children each become one element recorded by Revit id: the sketch
// planes, the sketches and the 3D paths.
#pragma once

#include <pugixml.hpp>

#include <functional>
#include <string>

#include "import/ImportIdMaps.h"

namespace vexa {
class IElement;
}
namespace helper {
class FoundationHelper;
}

namespace foundation {

/*! What sets one such section apart: its creator, its map and its texts. */
struct ElementSectionKind {
    std::function<vexa::IElement*(helper::FoundationHelper& helper, const pugi::xml_node& child)> create;
    RevitIdMap* pMap;
    const wchar_t* caption;
    const wchar_t* failure;  // with the child's id for %ld
    const wchar_t* warning;
    const wchar_t* summary;  // with the total and the converted count
};

/*! The caption when the section has a child, one element per child in the map (the first entry of
    an id stays), and the count line; the first child that cannot be made ends the section after
    its failure line and the warning, without the count line. Nothing for a missing section. */
void RunElementSection(const pugi::xml_node& xml, const std::wstring& sectionPath, helper::FoundationHelper* pHelper,
                       const ElementSectionKind& kind);

}  // namespace foundation
