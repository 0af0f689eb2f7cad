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

// One child of "RefPlanes"; attributes left empty are not written.
struct RefPlaneRow {
    RefPlaneRow(std::string id_, std::string name_, std::string isRef_, std::string normal_, std::string origin_,
                std::string length_ = std::string())
        : id(std::move(id_)), name(std::move(name_)), isRef(std::move(isRef_)), normal(std::move(normal_)),
          origin(std::move(origin_)), length(std::move(length_)) {}
    std::string id, name, isRef, normal, origin, length;
};
inline std::string RefPlanes(const std::vector<RefPlaneRow>& rows) {
    std::string xml = "  <RefPlanes>\n";
    for (const RefPlaneRow& r : rows) {
        xml += "    <RefPlane id=\"" + r.id + "\"";
        if (!r.name.empty()) xml += " name=\"" + r.name + "\"";
        xml += " isRef=\"" + r.isRef + "\" normal=\"" + r.normal + "\" origin=\"" + r.origin + "\"";
        if (!r.length.empty()) xml += " length=\"" + r.length + "\"";
        xml += " defOrigin=\"" + r.origin + "\"/>\n";
    }
    return xml + "  </RefPlanes>\n";
}

// "Levels" with (id, elevation) pairs, in order.
inline std::string Levels(const std::vector<std::pair<std::string, std::string>>& levels) {
    std::string xml = "  <Levels>\n";
    for (const auto& l : levels) xml += "    <Level id=\"" + l.first + "\" name=\"L\" elevation=\"" + l.second + "\"/>\n";
    return xml + "  </Levels>\n";
}

// "WallPlanarFaces" with (assistId, origin, normal) rows.
struct WallFaceRow {
    std::string assistId, origin, normal;
};
inline std::string WallPlanarFaces(const std::vector<WallFaceRow>& faces) {
    std::string xml = "  <WallPlanarFaces>\n";
    for (const WallFaceRow& f : faces)
        xml += "    <WallPlanarFace assistId=\"" + f.assistId + "\" origin=\"" + f.origin + "\" normal=\"" + f.normal +
               "\"/>\n";
    return xml + "  </WallPlanarFaces>\n";
}

// One "familyParameter" of a type.
struct ParameterRow {
    ParameterRow(std::string name_, std::string value_, std::string pt_ = "Length", std::string bp_ = "INVALID",
                 std::string isIns_ = "False", std::string formula_ = std::string(), std::string errMsg_ = std::string())
        : name(std::move(name_)), value(std::move(value_)), pt(std::move(pt_)), bp(std::move(bp_)),
          isIns(std::move(isIns_)), formula(std::move(formula_)), errMsg(std::move(errMsg_)) {}
    std::string name, value, pt, bp, isIns, formula, errMsg;
};
struct TypeRow {
    std::string name;
    std::vector<ParameterRow> parameters;
};
inline std::string FamilyTypes(const std::string& currentType, const std::vector<TypeRow>& types) {
    std::string xml = "  <FamilyTypes currentType=\"" + currentType + "\">\n";
    for (const TypeRow& t : types) {
        xml += "    <FamilyType name=\"" + t.name + "\">\n";
        for (const ParameterRow& p : t.parameters)
            xml += "      <familyParameter name=\"" + p.name + "\" value=\"" + p.value + "\" pg=\"PG_GEOMETRY\" pt=\"" +
                   p.pt + "\" isIns=\"" + p.isIns + "\" bp=\"" + p.bp + "\" st=\"Double\" formula=\"" + p.formula +
                   "\" errMsg=\"" + p.errMsg + "\"/>\n";
        xml += "    </FamilyType>\n";
    }
    return xml + "  </FamilyTypes>\n";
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
    // The entries as added: names and contents.
    const std::vector<std::pair<std::wstring, std::string>>& Entries() const { return m_entries; }
    bool Write(const std::wstring& path) const {
        return vexa::ZipUtils::PackEntries(m_entries, path, nullptr, m_links);
    }

private:
    std::vector<std::pair<std::wstring, std::string>> m_entries;
    std::vector<std::wstring> m_links;
};

}  // namespace fixtures
