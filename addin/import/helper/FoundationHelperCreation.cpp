// The foundation helper's creators: sketch planes, sketches, reference planes, reference lines and 3D paths.
#include <cmath>

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Sketch.h"
#include "vexa/Document.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;

namespace helper {

namespace {

// Side used when a reference plane's "length" text is empty. CreateReferencePlane halves it about
// the origin, so 5000 puts the corners at -2500 and 2500 on both axes.
constexpr double kDefaultPlaneLength = 5000;
constexpr double kTwoPi = 6.28318530717958647692;

}  // namespace

// The plane is built from its origin and its two in-plane axes; the normal serves here just to
// check their handedness. With X (1,0,0), Y (0,1,0) and normal (0,0,-1) the cross product is
// (0,0,1), so X becomes (-1,0,0) and the product then matches the normal. The normal is compared
// as read, which presumes unit length.
tfam::FamSketchPlane* FoundationHelper::CreateSketchPlane(const pugi::xml_node& node) {
    const Vector3d origin = importXml::Point(node, "origin");
    const Vector3d normal = importXml::Point(node, "normal");
    Vector3d xvec = importXml::Point(node, "xvec");
    const Vector3d yvec = importXml::Point(node, "yvec");
    // Axes whose cross product points against the normal: X turns round.
    if (!Vector3dUtils::IsEqual(xvec.Cross(yvec).Normalized(), normal, Constants::DOUBLE_EPS)) xvec = xvec * -1.0;
    tfam::FamSketchPlane* pSketchPlane = tfam::FamSketchPlane::Create(m_pDocument, Coordinate3d(origin, xvec, yvec));
    UI_WARN_AND_RETURN_UNLESS(pSketchPlane, nullptr, L"pSketchPlane为空");
    pSketchPlane->SetName(importXml::Text(node, "name"));
    return pSketchPlane;
}

// "sketchPlaneId" is a Revit id, resolved through the sketch plane map, so the sketch's plane must
// have been created and mapped before the sketch.
tfam::FamSketch* FoundationHelper::CreateSketch(const pugi::xml_node& node) {
    // The default iterator merely fills the branch without a map; the check that follows tests the
    // map first, so this iterator is not compared or read.
    const auto it = m_pSketchPlaneMap ? m_pSketchPlaneMap->find(importXml::Int64(node, "sketchPlaneId"))
                                      : RevitIdMap::iterator();
    UI_WARN_AND_RETURN_UNLESS(m_pSketchPlaneMap && it != m_pSketchPlaneMap->end(), nullptr, L"sketchPlaneIdItr为空");
    tfam::FamSketch* pSketch = tfam::FamSketch::Create(m_pDocument, it->second);
    UI_WARN_AND_RETURN_UNLESS(pSketch, nullptr, L"pSketch为空");
    pSketch->SetName(importXml::Text(node, "name"));
    // The sketch keeps its plane, and the plane (which must still be there) its sketch.
    auto* pSketchPlane = dynamic_cast<tfam::FamSketchPlane*>(m_pDocument->GetElement(it->second));
    UI_WARN_AND_RETURN_UNLESS(pSketchPlane, nullptr, L"pSketchPlane为空");
    pSketchPlane->SetSketchId(pSketch->GetElementId());
    return pSketch;
}

IReferencePlane* FoundationHelper::CreateReferencePlane(const pugi::xml_node& node) {
    UI_WARN_AND_RETURN_UNLESS(m_pDocument, nullptr, L"m_pDoc为空");
    // Not const, because the category rules below move it in place; their return values are not
    // needed.
    Vector3d origin = importXml::Point(node, "origin");
    const Vector3d normal = importXml::Point(node, "normal");
    const std::wstring lengthText = importXml::Text(node, "length");
    // A family has one category: at most one of the rules moves the origin.
    AdjustRefPlaneOrigin4PointFamily(origin, normal);
    AdjustRefPlaneOrigin4Window(origin, normal);
    AdjustRefPlaneOrigin4Beam(origin, normal);
    const double length = lengthText.empty() ? kDefaultPlaneLength : importXml::Double(lengthText);
    // Has to follow the origin rules: the plane's axes and its position must both come from the
    // moved origin.
    const Coordinate3d coordinate(origin, normal);
    IReferencePlane* pPlane =
        ReferencePlaneUtils::CreateByDirections(m_pDocument, origin, coordinate.GetX(), coordinate.GetY(),
                                                Vector2d(-length / 2, -length / 2), Vector2d(length / 2, length / 2), 0);
    UI_WARN_AND_RETURN_UNLESS(pPlane, nullptr, L"创建参照平面失败");
    const std::wstring name = importXml::Text(node, "name");
    pPlane->SetName(name.empty() ? CARVEL_TR(L"墙转换的参照平面") : name);
    return pPlane;
}

// A circle arrives as two arcs under one id, hence the case of two nodes. An empty group, or one
// of three or more, ends in the warning.
ReferenceLine* FoundationHelper::CreateReferenceLine(const std::vector<pugi::xml_node>& group) {
    if (group.size() == 1) return Handle4OneNode2ReferenceLine(group);
    if (group.size() == 2) return Handle4TwoNode2ReferenceLine(group);
    UI_WARN(L"目前不支持");
    return nullptr;
}

ReferenceLine* FoundationHelper::Handle4OneNode2ReferenceLine(const std::vector<pugi::xml_node>& group) {
    if (group.empty()) return nullptr;
    const pugi::xml_node& node = group.front();
    const std::string kind = node.name();
    if (kind == "Line") return CreateLineOnPlane(node, false, 0);
    if (kind != "Arc") return nullptr;
    // A bounded arc is drawn from its "start" and "end", so its radius is passed as an unused 0.
    // An unbounded one becomes a full circle, which does need the "radius" text.
    const bool bounded = StringUtil::ToBool(importXml::Text(node, "isbound"));
    return CreateLineOnPlane(node, !bounded, bounded ? 0 : importXml::Double(node, "radius"));
}

// The circle is rebuilt from the first half alone: the second node counts towards the group size,
// but its contents are not read.
ReferenceLine* FoundationHelper::Handle4TwoNode2ReferenceLine(const std::vector<pugi::xml_node>& group) {
    const bool halves = group.size() == 2 && std::string(group.front().name()) == "Arc" &&
                        StringUtil::ToBool(importXml::Text(group.front(), "isbound"));
    UI_WARN_AND_RETURN_UNLESS(halves, nullptr, L"目前不支持");
    const pugi::xml_node& first = group.front();
    // The first half spans a diameter, so half its chord is the radius: from (0,0,0) to (10,0,0)
    // the length is 10 and the radius 5.
    const double radius = (importXml::Point(first, "end") - importXml::Point(first, "start")).Length() / 2;
    return CreateLineOnPlane(first, true, radius);
}

// A line, a bounded arc, or (fullCircle) a circle of that radius about the element's centre, on the
// reference plane that its sketch plane lies on.
ReferenceLine* FoundationHelper::CreateLineOnPlane(const pugi::xml_node& node, bool fullCircle, double radius) {
    if (!m_pSketchPlaneMap) return nullptr;
    // Two steps lead to the host plane: the Revit id gives the sketch plane made for it, and that
    // plane's coordinates give the matching reference plane. Reference planes and sketch planes
    // must therefore be in their maps before reference lines are created.
    const auto it = m_pSketchPlaneMap->find(importXml::Int64(node, "sketchPlaneId"));
    if (it == m_pSketchPlaneMap->end()) return nullptr;
    ElementId planeId;
    if (!FindReferencePlaneOfSketchPlane(it->second, planeId)) return nullptr;
    if (std::string(node.name()) == "Line")
        return ReferenceLine::CreateAsStraightLine(m_pDocument, planeId, importXml::Point(node, "start"),
                                                   importXml::Point(node, "end"), 0);
    // Unit length matters, because the direction test below compares a dot product with -1.
    const Vector3d normal = importXml::Point(node, "normal").Normalized();
    Coordinate3d plane;
    // With plane Z (0,0,1), a normal of (0,0,-1) gives a dot product of -1 and flag 0, while
    // (0,0,1) gives 1 and flag 1. When the plane's coordinates cannot be read, the flag stays 1.
    const bool hasPlane = ReferencePlaneUtils::GetPlaneCoordinate3d(m_pDocument, planeId, plane);
    // Counter-clockwise unless the arc's normal points against the plane's.
    const int flag = hasPlane && std::fabs(normal.Dot(plane.GetZ()) + 1) < Constants::DOUBLE_EPS ? 0 : 1;
    const Vector3d center = importXml::Point(node, "center");
    if (fullCircle) return ReferenceLine::CreateAsArcByAngle(m_pDocument, planeId, center, radius, 0, kTwoPi, flag, 0);
    return ReferenceLine::CreateAsArcByCenterEnd(m_pDocument, planeId, center, importXml::Point(node, "start"),
                                                 importXml::Point(node, "end"), flag, 0);
}

bool FoundationHelper::FindReferencePlaneOfSketchPlane(const ElementId& sketchPlaneId, ElementId& planeId) const {
    const auto* pSketchPlane =
        m_pDocument ? dynamic_cast<const tfam::FamSketchPlane*>(m_pDocument->GetElement(sketchPlaneId)) : nullptr;
    if (!pSketchPlane || !m_pReferencePlaneMap) return false;
    const Coordinate3d& wanted = pSketchPlane->GetPlane();
    // Linear search in map order; planeId is written on a match and otherwise keeps what the
    // caller passed.
    for (const auto& entry : *m_pReferencePlaneMap) {
        const auto* pPlane = dynamic_cast<const IReferencePlane*>(m_pDocument->GetElement(entry.second));
        // Entries whose element is missing or is no reference plane are passed over, so they do
        // not end the search.
        if (!pPlane) continue;
        const Coordinate3d coordinate = pPlane->GetPlaneCoordinate3d();
        // Equality is expressed through the ordering: two coordinates match when neither is less
        // than the other.
        if (coordinate < wanted || wanted < coordinate) continue;
        planeId = entry.second;
        return true;
    }
    return false;
}

// Create3DSketchLine and Create3DSketchArc later take this element's id as their pathId to add
// curves to it.
tfam::FamPath3d* FoundationHelper::CreatePath3D(const pugi::xml_node& node) {
    tfam::FamPath3d* pPath = tfam::FamPath3d::Create(m_pDocument);
    UI_WARN_AND_RETURN_UNLESS(pPath, nullptr, L"pPath3D为空");
    pPath->SetName(importXml::Text(node, "name"));
    return pPath;
}

}  // namespace helper
