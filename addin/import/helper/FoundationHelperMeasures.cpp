// The foundation helper's measures of the family by its category, and the origin rules of new
// reference planes.
#include <algorithm>

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/FamilyManager.h"
#include "vexa/Category.h"
#include "vexa/Document.h"

using namespace vexa;

namespace helper {

namespace {

namespace C = BuiltInCategoryUniIdentities;

// Compared within DOUBLE_EPS, so a normal read from the package need not match the axis exactly.
bool IsParallelTo(const Vector3d& normal, const Vector3d& axis) {
    return Vector3dUtils::IsParallel(normal, axis, Constants::DOUBLE_EPS);
}

// The largest minus the smallest coordinate of the origins of the planes normal to the axis; 0 for none.
double Extent(const pugi::xml_node& planes, const Vector3d& axis, double (Vector3d::*coordinate)() const) {
    // Tells the first matching plane from the later ones. That plane sets both low and high, so
    // the starting 0 never enters the result: planes at 500 and 800 give 300, not 800. A single
    // matching plane gives 0, the same as none.
    bool any = false;
    double low = 0;
    double high = 0;
    importXml::ForEachElement(planes, [&](const pugi::xml_node& plane) {
        if (!IsParallelTo(importXml::Point(plane, "normal"), axis)) return;
        const double value = (importXml::Point(plane, "origin").*coordinate)();
        low = any ? std::min(low, value) : value;
        high = any ? std::max(high, value) : value;
        any = true;
    });
    return high - low;
}

}  // namespace

// A helper without a category matches nothing, so the measures guarded by this return 0 and the
// origin rules return false.
bool FoundationHelper::IsCategory(const UniIdentity& category) const { return m_pCategory && *m_pCategory == category; }

// Warns when the root or the plane list is missing and returns an empty node. Callers can iterate
// that node without a check, because an empty pugi node has no children.
pugi::xml_node FoundationHelper::RefPlanesNode() const {
    const pugi::xml_node root = m_xml.child("InterOpToTRAX");
    UI_WARN_AND_RETURN_UNLESS(root, pugi::xml_node(), L"rootNode为空");
    const pugi::xml_node planes = root.child("RefPlanes");
    UI_WARN_AND_RETURN_UNLESS(planes, pugi::xml_node(), L"refPlanesXpath为空");
    return planes;
}

// Answers only for beams. The current type's first parameter gives the size when its name matches;
// under another name the measure comes from the reference planes through the member pointer. With
// a first parameter "h" of 600, GetBeamHeight returns 600 while GetBeamLength and GetBeamWidth
// measure the planes.
double FoundationHelper::GetBeamSize(const wchar_t* name, double (FoundationHelper::*fromPlanes)() const) const {
    if (!IsCategory(C::BICU_BEAM)) return 0;
    tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(m_pDocument);
    const FamilyType* pType = pManager ? pManager->GetCurrentType() : nullptr;
    if (!pType) return 0;
    const std::vector<OwnerPtr<IParameter>> parameters = pType->GetFamilyParameters();
    // A type without parameters ends with 0 here; the planes are consulted only after a valid
    // definition has turned out to have another name.
    if (parameters.empty()) return 0;
    // The first parameter only: a beam family exported so lists its size first.
    const Parameter parameter(m_pDocument, parameters.front().get());
    const ParameterDefinitionLibrary* pLibrary = ParameterDefinitionLibrary::Get(m_pDocument);
    const ParameterDefinition definition = pLibrary ? pLibrary->GetParameterDefinitionById(parameter.GetParameterDefinitionId())
                                                    : ParameterDefinition();
    UI_WARN_AND_RETURN_UNLESS(definition.IsValid(), 0,
                              L"Parameter definition is null.");
    if (definition.GetName() == name) return parameter.GetValueAsDouble();
    return (this->*fromPlanes)();
}

double FoundationHelper::GetBeamHeight() const { return GetBeamSize(L"h", &FoundationHelper::GetBeamHeightFromRefPlanes); }
double FoundationHelper::GetBeamLength() const { return GetBeamSize(L"l", &FoundationHelper::GetBeamLengthFromRefPlanes); }
double FoundationHelper::GetBeamWidth() const { return GetBeamSize(L"w", &FoundationHelper::GetBeamWidthFromRefPlanes); }

double FoundationHelper::GetBeamHeightFromRefPlanes() const {
    // Read directly rather than through RefPlanesNode, so a package without planes gives 0 with no
    // warning. The chained child calls are harmless on an empty node.
    const pugi::xml_node planes = m_xml.child("InterOpToTRAX").child("RefPlanes");
    return planes ? Extent(planes, Vector3d::UnitZ(), &Vector3d::Z) : 0;
}

double FoundationHelper::GetBeamWidthFromRefPlanes() const {
    const pugi::xml_node planes = m_xml.child("InterOpToTRAX").child("RefPlanes");
    return planes ? Extent(planes, Vector3d::UnitY(), &Vector3d::Y) : 0;
}

// Found by plane name, not by normal, unlike the height and the width. The result is signed: left
// at -1500 and right at 1500 give 3000. A plane that is not found counts as 0, and of several with
// the same name the last one counts.
double FoundationHelper::GetBeamLengthFromRefPlanes() const {
    double left = 0;
    double right = 0;
    importXml::ForEachElement(m_xml.child("InterOpToTRAX").child("RefPlanes"), [&](const pugi::xml_node& plane) {
        const std::wstring name = importXml::Text(plane, "name");
        if (name == L"杆件左") left = importXml::Point(plane, "origin").X();
        if (name == L"杆件右") right = importXml::Point(plane, "origin").X();
    });
    return right - left;
}

// The first plane in document order with isRef 6 gives the height as the Z of its origin; without
// one it is 0.
double FoundationHelper::GetDefaultWindowSillHeight() const {
    if (!IsCategory(C::BICU_WINDOW)) return 0;
    const pugi::xml_node planes = RefPlanesNode();
    for (pugi::xml_node plane = planes.first_child(); plane; plane = plane.next_sibling())
        if (plane.type() == pugi::node_element && importXml::Int(plane, "isRef") == 6)
            return importXml::Point(plane, "origin").Z();
    return 0;
}

// Takes X from the plane with isRef 1 and Y from the one with isRef 4; if a value repeats, the
// last plane wins. The scan is kept in m_genericOffset, so adjusting many planes of one package
// does not walk the list each time.
void FoundationHelper::GetOriginOffsetFromRefPlane4Generic(Vector3d& offset) const {
    const pugi::xml_node planes = RefPlanesNode();
    // Nodes compare by identity, so another package's plane list forces a new scan. An empty node
    // is never answered from the kept scan.
    if (!planes || planes != m_genericOffset.planes) {
        GenericOriginOffset scanned;
        // Kept only when no origin warned: a package read again must warn again.
        bool quiet = true;
        importXml::ForEachElement(planes, [&](const pugi::xml_node& plane) {
            const int isRef = importXml::Int(plane, "isRef");
            if (isRef != 1 && isRef != 4) return;
            const std::wstring text = importXml::Text(plane, "origin");
            // Two commas mean three coordinates. One origin with another count keeps quiet false
            // for the rest of the scan, while the later origins are still read.
            quiet = quiet && std::count(text.begin(), text.end(), L',') == 2;
            const Vector3d origin = importXml::Point(plane, "origin");
            if (isRef == 1) {
                scanned.x = origin.X();
                scanned.hasX = true;
            } else {
                scanned.y = origin.Y();
                scanned.hasY = true;
            }
        });
        if (quiet) {
            scanned.planes = planes;
            m_genericOffset = scanned;
        }
        // The fresh scan is applied whether or not it was kept; keeping it only affects later
        // calls.
        scanned.ApplyTo(offset);
        return;
    }
    m_genericOffset.ApplyTo(offset);
}

// Returns true when the rule applied and origin was changed in place. Only the coordinate along
// the normal moves: with an X offset of 200, a plane at X 500 facing X goes to 300. Planes facing
// neither X nor Y stay as they are.
bool FoundationHelper::AdjustRefPlaneOrigin4PointFamily(Vector3d& origin, const Vector3d& normal) const {
    if (!IsCategory(C::BICU_POINT_FAMILY)) return false;
    Vector3d offset;
    GetOriginOffsetFromRefPlane4Generic(offset);
    if (IsParallelTo(normal, Vector3d::UnitX())) {
        origin = origin - Vector3d(offset.X(), 0, 0);
        return true;
    }
    if (IsParallelTo(normal, Vector3d::UnitY())) {
        origin = origin - Vector3d(0, offset.Y(), 0);
        return true;
    }
    return false;
}

// Lowers horizontal planes by the sill height, so with a sill of 900 a plane at Z 900 lands at 0.
// Vertical planes are left alone.
bool FoundationHelper::AdjustRefPlaneOrigin4Window(Vector3d& origin, const Vector3d& normal) const {
    if (!IsCategory(C::BICU_WINDOW) || !IsParallelTo(normal, Vector3d::UnitZ())) return false;
    origin = origin - Vector3d(0, 0, GetDefaultWindowSillHeight());
    return true;
}

// Horizontal planes go down by half the beam height and planes facing X move forward by half its
// length. With a height of 600, Z 600 becomes 300; with a length of 3000, X -1500 becomes 0. True
// means the rule matched, even if the measured size was 0 and nothing moved.
bool FoundationHelper::AdjustRefPlaneOrigin4Beam(Vector3d& origin, const Vector3d& normal) const {
    if (!IsCategory(C::BICU_BEAM)) return false;
    if (IsParallelTo(normal, Vector3d::UnitZ())) {
        origin = origin - Vector3d(0, 0, GetBeamHeight() / 2);
        return true;
    }
    if (IsParallelTo(normal, Vector3d::UnitX())) {
        origin = origin + Vector3d(GetBeamLength() / 2, 0, 0);
        return true;
    }
    return false;
}

// The skipped isRef values count for beams only; in other categories no plane is ignored here.
bool FoundationHelper::IsIgnoredBeamRefPlane(const pugi::xml_node& node) const {
    if (!IsCategory(C::BICU_BEAM)) return false;
    const int isRef = importXml::Int(node, "isRef");
    return isRef == 0 || isRef == 2 || isRef == 34 || isRef == 35;
}

}  // namespace helper
