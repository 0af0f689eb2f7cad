// Damaged inputs of the Revit importer, made deterministically from seed packages (the samples and
// a few fixtures): the package's bytes mutated, one document's bytes mutated, or one document's
// elements and attributes dropped, doubled, moved and given hostile values. Shared by the mutation
// test and the fuzz target, which start from the same inputs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/RevitExamples.h"
#include "vexa/FileSystem.h"

namespace fixtures {

struct ImportSeed {
    std::string name;
    RevitPackage package;
    std::wstring familyTemplate;  // the template the family it is imported into starts from
};

/*! Curves of every kind in profiles, reference lines and a path, a sweep along it, types whose
    formulas name each other, and two nested families that list each other. */
inline RevitPackage CurvesAndLoopsPackage() {
    const char* const first = "1b2c3d4e-5f60-4a7b-8c9d-0e1f2a3b4c5d";
    const char* const second = "2c3d4e5f-6071-4b8c-9d0e-1f2a3b4c5d6e";
    const std::string sections = NestedFamilyDirs({first, second}) +
                                 FamilyTypes("A", {{"A", {{"X", "100", "Length", "INVALID", "False", "Y + 1"},
                                                          {"Y", "50", "Length", "INVALID", "False", "X / 2"},
                                                          {"N", "3", "Integer"}}},
                                                   {"B", {{"X", "200"}, {"Y", "-1"}, {"N", "abc", "Integer"}}}}) +
                                 R"xml(  <SketchPlanes>
    <SketchPlane id="50" name="Floor" origin="0,0,0" normal="0,0,1" xvec="1,0,0" yvec="0,1,0"/>
    <SketchPlane id="51" name="Side" origin="0,0,0" normal="1,0,0" xvec="0,1,0" yvec="0,0,1"/>
  </SketchPlanes>
  <Sketchs>
    <Sketch id="60" sketchPlaneId="50" name="Floor"/>
    <Sketch id="61" sketchPlaneId="51" name="Side"/>
  </Sketchs>
  <ModelLines>
    <Line id="70" isRefLine="True" isRef="0" start="0,0,0" end="100,0,0" sketchPlaneId="50"/>
  </ModelLines>
  <ModelArcs>
    <Arc id="71" isRefLine="True" isRef="0" isbound="False" center="10,10,0" radius="40" normal="0,0,1" sketchPlaneId="50"/>
    <Arc id="72" isRefLine="True" isRef="0" isbound="True" center="0,0,0" start="50,0,0" end="-50,0,0" normal="0,0,1" sketchPlaneId="50"/>
  </ModelArcs>
  <Path3Ds>
    <Path3D id="80" name="Path"><Line id="81" start="0,0,0" end="0,0,500"/></Path3D>
  </Path3Ds>
  <Profiles>
    <Profile sketchPlaneId="50">
      <Line id="90" start="0,0,0" end="100,0,0"/>
      <Ellipse id="91" center="100,50,0" normal="0,0,1" xDirection="1,0,0" yDirection="0,1,0" radiusX="50" radiusY="50" startAngle="-1.5707963" endAngle="1.5707963"/>
      <NurbSpline id="92" degree="2" weights="1,1,1" knots="0,0,0,1,1,1" ctrlPoints="100,100,0;50,150,0;0,100,0"/>
      <Line id="93" start="0,100,0" end="0,0,0"/>
    </Profile>
  </Profiles>
  <Sweeps>
    <Sweep id="100" profileSketchId="61" path3DId="80" IsProfileOriginOnPath="True">
      <Profile>
        <Arc id="101" center="0,0,0" start="0,20,0" end="0,-20,0" normal="1,0,0"/>
        <Arc id="101" center="0,0,0" start="0,-20,0" end="0,20,0" normal="1,0,0"/>
      </Profile>
    </Sweep>
  </Sweeps>
)xml";
    const std::string nestedSections = R"xml(  <SketchPlanes>
    <SketchPlane id="1" name="P" origin="0,0,0" normal="0,0,1" xvec="1,0,0" yvec="0,1,0"/>
  </SketchPlanes>
  <Sketchs>
    <Sketch id="2" sketchPlaneId="1" name="S"/>
  </Sketchs>
  <Extrusions>
    <Extrusion id="3" sketchId="2" startOffset="0" endOffset="10" startParameter="" endParameter="">
      <Profile>
        <Line id="4" start="0,0,0" end="10,0,0"/>
        <Line id="5" start="10,0,0" end="0,10,0"/>
        <Line id="6" start="0,10,0" end="0,0,0"/>
      </Profile>
    </Extrusion>
  </Extrusions>
)xml";
    const std::string category = " builtInCategory=\"OST_GenericModel\"";
    return RevitPackage()
        .Main(RevitFamilyXml(FamilyAttributes("Curves.rfa", "True"), sections))
        .Nested(first, "First.xml",
                RevitFamilyXml(FamilyAttributes("First.rfa") + category, NestedFamilyDirs({second}) + nestedSections))
        .Nested(second, "Second.xml",
                RevitFamilyXml(FamilyAttributes("Second.rfa") + category, NestedFamilyDirs({first}) + nestedSections));
}

inline std::vector<ImportSeed> ImportSeeds() {
    return {{"shelf", ShelfPackage(), L"常规构件"},
            {"window", WindowPackage(), L"窗"},
            {"curves and loops", CurvesAndLoopsPackage(), L"常规构件"}};
}

/*! SplitMix64: the same seed gives the same inputs with every compiler and library. */
class MutationRandom {
public:
    explicit MutationRandom(uint64_t seed) : m_state(seed) {}
    uint64_t Next() {
        uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }
    template <class T>
    T Pick(const std::vector<T>& items) {
        return items[Below(items.size())];
    }

private:
    uint64_t m_state;
};

// Values no exporter writes: huge, negative, not numbers, points of the wrong shape.
inline const std::vector<std::string>& HostileValues() {
    static const std::vector<std::string> s_values = {
        "1e308", "-1e308", "1e999", "nan", "inf", "-inf", "9223372036854775807", "-9223372036854775808",
        "99999999999999999999999", "-1", "-2", "0", "-0", "2147483648", "", " ", "abc", "True", "1,2", ",,",
        "1e308,1e308,1e308", "nan,nan,nan", "inf,0,0", "0,0,0", "1,2,3,4", "-1e-320", "0x7f", "1;2;3",
        "{00000000-0000-0000-0000-000000000000}", "../../x", "/etc/passwd", std::string(300, '9'),
        std::string(4000, 'a')};
    return s_values;
}

// Truncated, bytes flipped, a run overwritten with 0x00 or 0xff, or a block repeated; near the end
// (where an archive keeps its directory) as often as anywhere.
inline std::string MutateBytes(std::string bytes, MutationRandom& random) {
    if (bytes.empty()) return bytes;
    const auto where = [&]() {
        return random.Below(2) ? random.Below(bytes.size()) : bytes.size() - 1 - random.Below(std::min<size_t>(bytes.size(), 64));
    };
    switch (random.Below(4)) {
    case 0:
        bytes.resize(where());
        break;
    case 1:
        for (size_t n = 1 + random.Below(8); n > 0; --n) bytes[where()] ^= static_cast<char>(1u << random.Below(8));
        break;
    case 2: {
        const size_t at = where();
        const size_t length = std::min(bytes.size() - at, 1 + random.Below(8));
        bytes.replace(at, length, length, random.Below(2) ? '\xff' : '\0');
        break;
    }
    default: {
        const size_t at = where();
        const std::string block = bytes.substr(at, 1 + random.Below(64));
        bytes.insert(at, block);
        break;
    }
    }
    return bytes;
}

namespace mutation {

inline void CollectElements(pugi::xml_node node, std::vector<pugi::xml_node>& elements) {
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element) {
            elements.push_back(child);
            CollectElements(child, elements);
        }
}

// An attribute that names an element: "id" and the "…Id" references.
inline bool IsIdAttribute(const pugi::xml_attribute& attribute) {
    const std::string name = attribute.name();
    return name == "id" || (name.size() > 2 && (name.compare(name.size() - 2, 2, "Id") == 0 ||
                                                  name.compare(name.size() - 2, 2, "ID") == 0));
}

}  // namespace mutation

/*! One to four edits of the document's structure: an element dropped, doubled or moved under
    another, an attribute dropped or doubled, a value made hostile, an id pointed at another
    element's id. A document that does not parse comes back unchanged. The root keeps its
    "version" and "type", so that the import gets past its checks. */
inline std::string MutateXml(const std::string& text, MutationRandom& random) {
    pugi::xml_document xml;
    if (!xml.load_string(text.c_str())) return text;
    for (size_t edits = 1 + random.Below(4); edits > 0; --edits) {
        std::vector<pugi::xml_node> elements;
        mutation::CollectElements(xml.document_element(), elements);
        if (elements.empty()) break;
        std::vector<std::string> ids;
        for (const pugi::xml_node& e : elements)
            for (pugi::xml_attribute a : e.attributes())
                if (mutation::IsIdAttribute(a)) ids.push_back(a.value());
        pugi::xml_node node = random.Pick(elements);
        std::vector<pugi::xml_attribute> attributes;
        for (pugi::xml_attribute a : node.attributes()) attributes.push_back(a);
        switch (random.Below(7)) {
        case 0:
            node.parent().remove_child(node);
            break;
        case 1:
            for (size_t copies = 1 + random.Below(3); copies > 0; --copies) node.parent().insert_copy_after(node, node);
            break;
        case 2: {
            pugi::xml_node into = random.Pick(elements);
            bool inside = false;
            for (pugi::xml_node up = into; up && !inside; up = up.parent()) inside = up == node;
            if (!inside) {
                into.append_copy(node);
                node.parent().remove_child(node);
            }
            break;
        }
        case 3:
            if (!attributes.empty()) node.remove_attribute(random.Pick(attributes));
            break;
        case 4:
            if (!attributes.empty()) {
                const pugi::xml_attribute a = random.Pick(attributes);
                node.append_attribute(a.name()).set_value(random.Below(2) ? a.value() : random.Pick(HostileValues()).c_str());
            }
            break;
        case 5:
            if (!attributes.empty()) random.Pick(attributes).set_value(random.Pick(HostileValues()).c_str());
            break;
        default: {
            std::vector<pugi::xml_attribute> references;
            for (const pugi::xml_attribute& a : attributes)
                if (mutation::IsIdAttribute(a)) references.push_back(a);
            if (!references.empty() && !ids.empty()) random.Pick(references).set_value(random.Pick(ids).c_str());
            break;
        }
        }
    }
    std::ostringstream out;
    xml.save(out, "", pugi::format_raw);
    return out.str();
}

struct Mutant {
    std::string what;  // the run, its seed and the damage
};

// Each run draws from a generator of its own, so one run is made again from its number alone.
inline MutationRandom RunRandom(uint64_t seed, uint64_t run) { return MutationRandom(seed ^ (run * 0x2545f4914f6cdd1dull)); }

// The seed a run starts from: its generator's first draw.
inline const ImportSeed& SeedOfRun(const std::vector<ImportSeed>& seeds, uint64_t seed, uint64_t run) {
    return seeds[RunRandom(seed, run).Below(seeds.size())];
}

// The damaged package of one run, written to `path`.
inline bool WriteMutant(const std::vector<ImportSeed>& seeds, uint64_t seed, uint64_t run, const std::wstring& path,
                        Mutant& mutant) {
    MutationRandom random = RunRandom(seed, run);
    const ImportSeed& source = seeds[random.Below(seeds.size())];
    RevitPackage package;
    const size_t layer = random.Below(3);
    const auto& entries = source.package.Entries();
    // The main document twice as often as any nested one.
    const size_t target = random.Below(2) ? 0 : random.Below(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string bytes = entries[i].second;
        if (i == target && layer == 1) bytes = MutateBytes(bytes, random);
        if (i == target && layer == 2) bytes = MutateXml(bytes, random);
        package.Raw(vexa::StringUtil::ToString(entries[i].first), bytes);
    }
    static const char* const kLayers[] = {"package bytes", "document bytes", "document structure"};
    mutant.what = "run " + std::to_string(run) + " (" + source.name + ", " + kLayers[layer] +
                  (layer == 0 ? std::string() : " of " + vexa::StringUtil::ToString(entries[target].first)) + ")";
    if (!package.Write(path)) return false;
    if (layer != 0) return true;
    std::string bytes;
    return vexa::FileUtility::ReadFile(path, bytes) && vexa::FileUtility::WriteFile(path, MutateBytes(bytes, random));
}

// A sentinel tree beside the per-run folders, shaped like a package's.
inline bool PlantSentinels(const std::wstring& appTrax) {
    using vexa::FilePath;
    return vexa::FileUtility::CreateDirectories(FilePath::Combine(appTrax, L"sentinel/revit2TRAX/Family")) &&
           vexa::FileUtility::CreateDirectories(FilePath::Combine(appTrax, L"sentinel/revit2TRAX/Project")) &&
           vexa::FileUtility::WriteFile(FilePath::Combine(appTrax, L"sentinel/revit2TRAX/Project/InterOpToTRAX.xml"),
                                        "sentinel") &&
           vexa::FileUtility::WriteFile(FilePath::Combine(appTrax, L"sentinel.xml"), "sentinel");
}

/*! Every file below the root with its bytes, but those below the subfolder "logs" and the file
    skipped (folders the host makes for its own, such as its recovery folder, do not count). */
inline std::map<std::string, std::string> FolderTree(const std::wstring& root, const std::wstring& skipped) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    const fs::path base(vexa::StringUtil::ToString(root));
    std::error_code ec;
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path() == base / "logs") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory() || it->path() == vexa::StringUtil::ToString(skipped)) continue;
        std::string bytes;
        vexa::FileUtility::ReadFile(vexa::StringUtil::ToWString(it->path().string()), bytes);
        tree[fs::relative(it->path(), base).string()] = bytes;
    }
    return tree;
}

// The paths whose entries differ between two trees.
inline std::string TreeChanges(const std::map<std::string, std::string>& before,
                               const std::map<std::string, std::string>& after) {
    std::string changes;
    for (const auto& [path, bytes] : after)
        if (!before.count(path) || before.at(path) != bytes) changes += " " + path;
    for (const auto& entry : before)
        if (!after.count(entry.first)) changes += " -" + entry.first;
    return changes;
}

// The names in a folder, sorted.
inline std::vector<std::string> FolderNames(const std::wstring& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(vexa::StringUtil::ToString(folder), ec), end; !ec && it != end;
         it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace fixtures
