// Packages exported from Revit (".2fmx"), written from inline XML for the importer's tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Zip.h"

namespace fixtures {

/*! The XML of an exported family: the root "InterOpToTRAX" with its attributes (written as given,
    e.g. `version="1.0001" type="family"`) around the sections. */
inline std::string RevitFamilyXml(const std::string& attributes, const std::string& sections = std::string()) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<InterOpToTRAX " + attributes + ">\n" + sections +
           "</InterOpToTRAX>\n";
}

// A family package's usual root attributes with the title and hold flag given.
inline std::string FamilyAttributes(const std::string& title, const std::string& hold = "False") {
    return "version=\"1.0001\" type=\"family\" title=\"" + title + "\" holdDimension=\"" + hold + "\"";
}

// "RefFamilyFileDirs" listing the GUIDs, in order.
inline std::string NestedFamilyDirs(const std::vector<std::string>& guids) {
    std::string xml = "  <RefFamilyFileDirs>\n";
    for (const std::string& guid : guids) xml += "    <Dir GUID=\"" + guid + "\"/>\n";
    return xml + "  </RefFamilyFileDirs>\n";
}

/*! The entries of a package, written in the order added. */
class RevitPackage {
public:
    // The main document, under "revit2TRAX/Project/" or directly under "revit2TRAX/".
    RevitPackage& Main(const std::string& xml, bool inProjectFolder = true) {
        return Raw(inProjectFolder ? "revit2TRAX/Project/InterOpToTRAX.xml" : "revit2TRAX/InterOpToTRAX.xml", xml);
    }
    // A nested family's document, under "revit2TRAX/Family/GUID/".
    RevitPackage& Nested(const std::string& guid, const std::string& fileName, const std::string& xml) {
        return Raw("revit2TRAX/Family/" + guid + "/" + fileName, xml);
    }
    // An entry under a name taken as it stands, hostile ones included.
    RevitPackage& Raw(const std::string& name, const std::string& bytes) {
        m_entries.emplace_back(vexa::StringUtil::ToWString(name), bytes);
        return *this;
    }
    // A symbolic link to the target.
    RevitPackage& Link(const std::string& name, const std::string& target) {
        m_links.push_back(vexa::StringUtil::ToWString(name));
        return Raw(name, target);
    }
    bool Write(const std::wstring& path) const {
        return vexa::ZipUtils::PackEntries(m_entries, path, nullptr, m_links);
    }

private:
    std::vector<std::pair<std::wstring, std::string>> m_entries;
    std::vector<std::wstring> m_links;
};

}  // namespace fixtures
