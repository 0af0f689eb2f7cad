// Attribute readers of the package's XML: texts as they stand, numbers by their leading part (0
// when a text begins with none), points as "x,y,z".
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>

#include "import/ImportUtility.h"
#include "vexa/Core.h"

namespace importXml {

// The attribute's text; empty when it is missing.
inline std::wstring Text(const pugi::xml_node& node, const char* name) {
    return vexa::StringUtil::ToWString(node.attribute(name).value());
}

inline double Double(const std::wstring& text) {
    double value = 0;
    vexa::StringUtil::ParseDouble(text, value);
    return value;
}
inline double Double(const pugi::xml_node& node, const char* name) { return Double(Text(node, name)); }

inline int64_t Int64(const std::wstring& text) {
    int64_t value = 0;
    vexa::StringUtil::ParseInt64(text, value);
    return value;
}
inline int64_t Int64(const pugi::xml_node& node, const char* name) { return Int64(Text(node, name)); }
inline int Int(const pugi::xml_node& node, const char* name) { return static_cast<int>(Int64(node, name)); }

inline vexa::Vector3d Point(const pugi::xml_node& node, const char* name) {
    return vexa::ImportUtility::String2Point(Text(node, name).c_str());
}

// A point text as Point reads it; the zero vector for an empty text, without a warning.
inline vexa::Vector3d PointOrZero(const std::wstring& text) {
    return text.empty() ? vexa::Vector3d() : vexa::ImportUtility::String2Point(text.c_str());
}

// The text after the last "_" of the root's "builtInCategory" (all of it without one).
inline std::wstring CategorySuffix(const pugi::xml_node& root) {
    const std::wstring category = Text(root, "builtInCategory");
    const size_t underscore = category.rfind(L'_');
    return underscore == std::wstring::npos ? category : category.substr(underscore + 1);
}

// The section at the path below the document ("InterOpToTRAX/..."); empty when it is missing.
inline pugi::xml_node Section(const pugi::xml_node& xml, const std::wstring& sectionPath) {
    return xml.select_node(vexa::StringUtil::ToString(sectionPath).c_str()).node();
}

// The element children of a node, in document order.
template <class Visit>
void ForEachElement(const pugi::xml_node& node, Visit&& visit) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) visit(child);
}

inline bool HasElementChild(const pugi::xml_node& node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) return true;
    return false;
}

// The section at the path when it has an element child; empty otherwise.
inline pugi::xml_node FilledSection(const pugi::xml_node& xml, const std::wstring& sectionPath) {
    const pugi::xml_node section = Section(xml, sectionPath);
    return HasElementChild(section) ? section : pugi::xml_node();
}

}  // namespace importXml
