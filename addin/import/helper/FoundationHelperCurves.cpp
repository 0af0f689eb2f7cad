// The foundation helper's sketch curves: 2D curves in a sketch, 3D curves of a path, and whole
// outlines joined end to end, from the package's curve elements.
#include <cmath>
#include <limits>

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Constraint.h"
#include "tfam/Sketch.h"
#include "vexa/Document.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/Regenerator.h"

using namespace vexa;

namespace helper {

namespace {

constexpr double kEps = Constants::DOUBLE_EPS;
// Constraint kind that ConvertProfileNode hands to AddGeometryConstraint for a shared end point.
constexpr int kCoincidentConstraint = 12;
// These two values tell a graphics node reference which end of the curve it means;
// GetCoincidentEndReferences pairs them with the points it compares.
constexpr int kStartPoint = 1;
constexpr int kEndPoint = 2;

bool HasText(const pugi::xml_node& node, const char* name) { return !importXml::Text(node, name).empty(); }

// 1 unless the normal points against the plane's Z.
int DirectionFlag2D(const Vector3d& normal, const Coordinate3d& plane) {
    return std::fabs(normal.Dot(plane.GetZ()) + 1) >= kEps ? 1 : 0;
}

// Set unless the arc's own plane normal points against the package's normal.
bool DirectionFlag3D(const Vector3d& normal, const Vector3d& planeNormal) {
    return normal.Dot(planeNormal.Normalized()) >= 0;
}

// Numbers separated by ";"; false when a piece (an empty one too) does not begin with a number.
bool ReadNumbers(const std::wstring& text, std::vector<double>& numbers) {
    for (const std::wstring& piece : ImportUtility::SplitByDelimiter(text, L";")) {
        double value = 0;
        if (StringUtil::ParseDouble(piece, value) == StringUtil::NumberParse::None) return false;
        numbers.push_back(value);
    }
    return true;
}

// A decimal integer at the start of the text, within 32 bits.
bool ReadDegree(const std::wstring& text, int& degree) {
    int64_t value = 0;
    if (StringUtil::ParseInt64(text, value) == StringUtil::NumberParse::None) return false;
    // The range is tested while the value is still 64 bits wide, because the cast below would
    // otherwise change an oversized number without notice. On failure degree keeps its old value.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    degree = static_cast<int>(value);
    return true;
}

// Turns a creator's null result into an invalid id, so ConvertProfileNode can test the outcome of
// the different curve kinds in one way.
ElementId IdOf(const IElement* pElement) { return pElement ? pElement->GetElementId() : ElementId(); }

}  // namespace

// Ids are compared as text, not as numbers: "7" and "07" form two groups, and elements with an
// empty id share one. The scan over the existing groups is linear but keeps them in document
// order, on which the joining of neighbours in ConvertProfileNode relies.
void FoundationHelper::AddToCurveGroup(CurveGroups& groups, const pugi::xml_node& node) {
    const std::wstring id = importXml::Text(node, "id");
    for (CurveGroup& group : groups) {
        if (group.id != id) continue;
        group.nodes.push_back(node);
        return;
    }
    groups.push_back(CurveGroup{id, {node}});
}

// Takes in the child elements whatever their names; ConvertProfileNode decides later which kinds
// it can draw.
CurveGroups FoundationHelper::GroupCurveNodesById(const pugi::xml_node& node) const {
    CurveGroups groups;
    importXml::ForEachElement(node, [&groups](const pugi::xml_node& child) { AddToCurveGroup(groups, child); });
    return groups;
}

// Groups the children by id, so that two halves of a circle count as one curve, draws one curve
// per group and ties neighbours together. For four lines the joints are 1-2, 2-3, 3-4 and finally
// 4-1, which closes the outline.
void FoundationHelper::ConvertProfileNode(const pugi::xml_node& node, const std::wstring& expectedName,
                                          const ElementId& sketchId, const ElementId& sketchPlaneId) {
    Coordinate3d plane;
    // Comes first because the joints need the plane's coordinates. It also fails without a
    // document, so the join below can use m_pDocument without a check of its own.
    if (!SketchPlaneCoordinate(sketchPlaneId, plane)) return;
    if (StringUtil::ToWString(node.name()) != expectedName) return;

    // Joins the two curves' meeting ends, or logs that they do not meet.
    auto join = [&](const ElementId& a, const ElementId& b) {
        // Empty references to be filled; GetCoincidentEndReferences replaces both when it finds a
        // meeting pair and leaves them alone otherwise.
        OwnerPtr<IGraphicsNodeReference> opA = IGraphicsNodeReference::Create();
        OwnerPtr<IGraphicsNodeReference> opB = IGraphicsNodeReference::Create();
        if (!GetCoincidentEndReferences(a, b, opA, opB)) {
            ImportUtility::WriteImportLogLine(
                StringUtil::FormatWString(L"%d和%d无法建立共点约束", a.AsInt64(), b.AsInt64()));
            return;
        }
        tfam::ConstraintUtility::AddGeometryConstraint(m_pDocument, kCoincidentConstraint, opA.get(), opB.get(),
                                                       sketchPlaneId, sketchId, plane);
    };

    // The order of the groups is taken as the order along the outline: a curve is tried against
    // its predecessor, not against the whole set.
    const CurveGroups groups = GroupCurveNodesById(node);
    // These outlive the loop: current ends as the last group's curve and first as the opening one,
    // which the closing joint needs.
    ElementId current, first, previous;
    for (size_t i = 0; i < groups.size(); ++i) {
        const CurveGroup& group = groups[i];
        // The first element stands for the group. Its name picks the creator, and for kinds other
        // than an arc it is the one element drawn.
        const pugi::xml_node& element = group.nodes.front();
        const std::string name = element.name();
        // Reset for each group, so that an element that yields no curve is not taken for the curve
        // before it.
        current = ElementId();
        if (name == "Line") {
            current = IdOf(Create2DSketchLine(element, sketchId, sketchPlaneId));
        } else if (name == "Arc") {
            // Two or more nodes go to the group overload, which accepts exactly two and warns
            // about more; a single node may be a bounded arc or a complete circle.
            current = IdOf(group.nodes.size() >= 2 ? Create2DSketchArc(group, sketchId, sketchPlaneId)
                                                   : Create2DSketchArc(element, sketchId, sketchPlaneId));
        } else if (name == "Ellipse") {
            // Drawn, but neither recorded nor joined.
            Create2DSketchEllipse(element, sketchId, sketchPlaneId);
        } else if (name == "NurbSpline") {
            current = IdOf(Create2DSketchNurbs(element, sketchId, sketchPlaneId));
        }
        // emplace keeps an entry that is already there, so the first curve recorded for a Revit id
        // stays the one found by later lookups.
        if (current.IsValid() && m_pCurveMap) m_pCurveMap->emplace(importXml::Int64(group.id), current);
        if (i == 0) {
            // Set from the first group or not at all: if that group yields no curve, first stays
            // invalid and no closing joint is tried.
            if (current.IsValid()) first = current;
        } else if (previous.IsValid() && current.IsValid()) {
            join(previous, current);
        }
        // Assigned even when current is invalid. In the sequence line, ellipse, line, the second
        // line finds no valid predecessor and is not joined across the gap.
        previous = current;
    }
    // With a single curve current equals first, and the comparison keeps it from being joined to
    // itself. With no groups both ids are invalid and nothing happens.
    if (current.IsValid() && first.IsValid() && current != first) join(current, first);
}

// Compares the end points as the document holds them, not as the package wrote them, so both
// curves must already exist as sketch curves.
bool FoundationHelper::GetCoincidentEndReferences(const ElementId& curveA, const ElementId& curveB,
                                                  OwnerPtr<IGraphicsNodeReference>& referenceA,
                                                  OwnerPtr<IGraphicsNodeReference>& referenceB) const {
    if (!m_pDocument) return false;
    const auto* pA = dynamic_cast<const tfam::FamSketchCurve*>(m_pDocument->GetElement(curveA));
    const auto* pB = dynamic_cast<const tfam::FamSketchCurve*>(m_pDocument->GetElement(curveB));
    if (!pA || !pB) return false;
    // The order of the rows is the order of preference. If A runs from (0,0,0) to (5,0,0) and B
    // from (5,0,0) to (5,5,0), the first two rows fail and the third, A end with B start, matches.
    const struct {
        Vector3d a, b;
        int typeA, typeB;
    } pairs[] = {
        {pA->GetStartPoint(), pB->GetStartPoint(), kStartPoint, kStartPoint},
        {pA->GetStartPoint(), pB->GetEndPoint(), kStartPoint, kEndPoint},
        {pA->GetEndPoint(), pB->GetStartPoint(), kEndPoint, kStartPoint},
        {pA->GetEndPoint(), pB->GetEndPoint(), kEndPoint, kEndPoint},
    };
    for (const auto& pair : pairs) {
        if (!Vector3dUtils::IsEqual(pair.a, pair.b, kEps)) continue;
        // The node id is the same for both sketch curves; the curve id and the end type are what
        // tell the two references apart.
        const GraphicsNodeId node = tfam::FamSketchCurve::GetGraphicsNodeId();
        referenceA = IGraphicsNodeReference::Create(curveA, node, pair.typeA);
        referenceB = IGraphicsNodeReference::Create(curveB, node, pair.typeB);
        return true;
    }
    return false;
}

// Shared by the 2D and 3D creators, which call it before they touch m_pDocument. For the 3D ones
// sketchId carries the path's id and pSketchPlaneId is null, since a path has no sketch plane. The
// checks stop at the first failure, so one warning appears.
bool FoundationHelper::CanCreateCurve(const pugi::xml_node* pNode, const ElementId& sketchId,
                                      const ElementId* pSketchPlaneId) const {
    UI_WARN_AND_RETURN_UNLESS(m_pDocument, false, L"m_pDoc为空");
    UI_WARN_AND_RETURN_UNLESS(!pNode || !pNode->empty(), false, L"curveNode为空");
    UI_WARN_AND_RETURN_UNLESS(sketchId.IsValid(), false, L"sketchId无效");
    UI_WARN_AND_RETURN_UNLESS(!pSketchPlaneId || pSketchPlaneId->IsValid(), false, L"sketchPlaneId无效");
    return true;
}

// Hands back a copy of the plane's coordinates; on failure the caller's value is untouched.
bool FoundationHelper::SketchPlaneCoordinate(const ElementId& sketchPlaneId, Coordinate3d& coordinate) const {
    const auto* pSketchPlane =
        m_pDocument ? dynamic_cast<const tfam::FamSketchPlane*>(m_pDocument->GetElement(sketchPlaneId)) : nullptr;
    UI_WARN_AND_RETURN_UNLESS(pSketchPlane, false, L"pSketchPlane为空");
    coordinate = pSketchPlane->GetPlane();
    return true;
}

tfam::Fam2DSketchLine* FoundationHelper::Create2DSketchLine(const Vector3d& start, const Vector3d& end,
                                                            const ElementId& sketchId, const ElementId& sketchPlaneId) {
    // No element is involved here, hence the null node: the caller supplies the two ends ready
    // made.
    if (!CanCreateCurve(nullptr, sketchId, &sketchPlaneId)) return nullptr;
    return tfam::Fam2DSketchLine::Create(m_pDocument, sketchId, sketchPlaneId, start, end, 0);
}

tfam::Fam2DSketchLine* FoundationHelper::Create2DSketchLine(const pugi::xml_node& node, const ElementId& sketchId,
                                                            const ElementId& sketchPlaneId) {
    return Create2DSketchLine(node, sketchId, sketchPlaneId, false);
}

tfam::Fam2DSketchLine* FoundationHelper::Create2DSketchLineAsAxis(const pugi::xml_node& node,
                                                                  const ElementId& sketchId,
                                                                  const ElementId& sketchPlaneId) {
    return Create2DSketchLine(node, sketchId, sketchPlaneId, true);
}

// Both public forms that read an element end up here and differ just in the kind of line
// requested.
tfam::Fam2DSketchLine* FoundationHelper::Create2DSketchLine(const pugi::xml_node& node, const ElementId& sketchId,
                                                            const ElementId& sketchPlaneId, bool asAxis) {
    if (!CanCreateCurve(&node, sketchId, &sketchPlaneId)) return nullptr;
    const Vector3d start = importXml::Point(node, "start");
    const Vector3d end = importXml::Point(node, "end");
    // A line without length is dropped silently before the host is asked for it;
    // ConvertProfileNode then sees an invalid id and makes no joint there.
    if (Vector3dUtils::IsEqual(start, end, kEps)) return nullptr;
    tfam::Fam2DSketchLine* pLine =
        asAxis ? tfam::Fam2DSketchLine::CreateAsAxis(m_pDocument, sketchId, sketchPlaneId, start, end)
               : tfam::Fam2DSketchLine::Create(m_pDocument, sketchId, sketchPlaneId, start, end, 0);
    UI_WARN_AND_RETURN_UNLESS(pLine, nullptr, L"pFamLine为空");
    return pLine;
}

// Which form is drawn depends on the text present: with both "start" and "end" it is an arc
// between them, otherwise a full circle from "xDir", "yDir" and "radius".
tfam::Fam2DSketchArc* FoundationHelper::Create2DSketchArc(const pugi::xml_node& node, const ElementId& sketchId,
                                                          const ElementId& sketchPlaneId) {
    if (!CanCreateCurve(&node, sketchId, &sketchPlaneId)) return nullptr;
    Coordinate3d plane;
    if (!SketchPlaneCoordinate(sketchPlaneId, plane)) return nullptr;
    const Vector3d center = importXml::Point(node, "center");
    const bool flag = DirectionFlag2D(importXml::Point(node, "normal").Normalized(), plane) != 0;
    if (HasText(node, "start") && HasText(node, "end")) {
        const Vector3d start = importXml::Point(node, "start");
        // A start on the centre means a radius of zero, so there is no arc to draw.
        if (Vector3dUtils::IsEqual(start, center, kEps)) return nullptr;
        return tfam::Fam2DSketchArc::Create(m_pDocument, sketchId, sketchPlaneId, center, start,
                                            importXml::Point(node, "end"), flag, 0);
    }
    // The element's own directions serve as the axes from which the angles 0 to 2π are measured.
    return tfam::Fam2DSketchArc::Create(m_pDocument, sketchId, sketchPlaneId, center, importXml::Point(node, "xDir"),
                                        importXml::Point(node, "yDir"), importXml::Double(node, "radius"), 0,
                                        Constants::MATH_2PI, flag, 0);
}

tfam::Fam2DSketchArc* FoundationHelper::Create2DSketchArc(const CurveGroup& group, const ElementId& sketchId,
                                                          const ElementId& sketchPlaneId) {
    if (!CanCreateCurve(nullptr, sketchId, &sketchPlaneId)) return nullptr;
    // ConvertProfileNode sends groups of two or more here, so a circle cut into three pieces stops
    // at this warning and is not drawn.
    UI_WARN_AND_RETURN_UNLESS(group.nodes.size() == 2, nullptr, L"不是2弧圆，无法处理");
    Coordinate3d plane;
    if (!SketchPlaneCoordinate(sketchPlaneId, plane)) return nullptr;
    const pugi::xml_node& first = group.nodes.front();
    const Vector3d center = importXml::Point(first, "center");
    const bool flag = DirectionFlag2D(importXml::Point(first, "normal").Normalized(), plane) != 0;
    // Fallback for a first half without both end texts; when they are present, the value measured
    // from them replaces it.
    double radius = importXml::Double(first, "radius");
    if (HasText(first, "start") && HasText(first, "end")) {
        const Vector3d start = importXml::Point(first, "start");
        if (Vector3dUtils::IsEqual(start, center, kEps)) return nullptr;
        // The first half spans a diameter.
        radius = (importXml::Point(first, "end") - start).Length() / 2;
    }
    // The axes come from the sketch plane, not from the element: on a full circle they merely
    // decide where the sweep from 0 to 2π begins.
    return tfam::Fam2DSketchArc::Create(m_pDocument, sketchId, sketchPlaneId, center, plane.GetX(), plane.GetY(),
                                        radius, 0, Constants::MATH_2PI, flag, 0);
}

tfam::Fam2DSketchEllipse* FoundationHelper::Create2DSketchEllipse(const pugi::xml_node& node,
                                                                  const ElementId& sketchId,
                                                                  const ElementId& sketchPlaneId) {
    if (!CanCreateCurve(&node, sketchId, &sketchPlaneId)) return nullptr;
    const Vector3d center = importXml::Point(node, "center");
    Vector3d normal = importXml::Point(node, "normal");
    const double radiusX = importXml::Double(node, "radiusX");
    const double radiusY = importXml::Double(node, "radiusY");
    double startAngle = importXml::Double(node, "startAngle");
    double endAngle = importXml::Double(node, "endAngle");
    Coordinate3d plane;
    if (!SketchPlaneCoordinate(sketchPlaneId, plane)) return nullptr;
    // Must be worked out before normal is overwritten below. Afterwards it would equal the plane's
    // Z, and the flag would come out as 1 even for a reversed ellipse.
    const bool flag = DirectionFlag2D(normal, plane) != 0;
    double major = radiusX;
    double minor = radiusY;
    Vector3d axis = importXml::Point(node, "xDirection");
    // The host is given the longer radius first, along with its direction. With radiusX 2 and
    // radiusY 5, major becomes 5, minor 2 and the axis "yDirection"; equal radii keep
    // "xDirection".
    if (radiusX < radiusY) {
        major = std::fabs(radiusY);
        minor = std::fabs(radiusX);
        axis = importXml::Point(node, "yDirection");
    }
    // Drawn about the plane's own normal: the axis and the angles turn half round.
    if (!Vector3dUtils::IsEqual(normal, plane.GetZ(), kEps)) {
        axis = axis * -1.0;
        normal = plane.GetZ();
        startAngle += Constants::MATH_PI;
        endAngle += Constants::MATH_PI;
    }
    return tfam::Fam2DSketchEllipse::Create(m_pDocument, sketchId, sketchPlaneId, center, normal, axis, major, minor,
                                            startAngle, endAngle, flag, 0);
}

// Weights, knots and degree are read before anything is created, so an unreadable spline leaves
// nothing in the document.
tfam::Fam2DSketchNurbs* FoundationHelper::Create2DSketchNurbs(const pugi::xml_node& node, const ElementId& sketchId,
                                                              const ElementId& sketchPlaneId) {
    if (!CanCreateCurve(&node, sketchId, &sketchPlaneId)) return nullptr;
    std::vector<double> weights;
    std::vector<double> knots;
    int degree = 0;
    // Reading stops at the first list that fails; the warning names the element's id so the
    // skipped spline can be found in the package.
    const bool readable = ReadNumbers(importXml::Text(node, "weights"), weights) &&
                          ReadNumbers(importXml::Text(node, "knots"), knots) &&
                          ReadDegree(importXml::Text(node, "degree"), degree);
    UI_WARN_AND_RETURN_UNLESS(readable, nullptr, L"NurbSpline的阶数、权重或节点无法读取，已跳过：id " +
                                                     importXml::Text(node, "id"));
    // Filled in document order, like the weights, so that a point and its weight keep the same
    // position in their lists.
    std::vector<Vector3d> controlPoints;
    for (const std::wstring& piece : ImportUtility::SplitByDelimiter(importXml::Text(node, "ctrlPoints"), L";"))
        controlPoints.push_back(ImportUtility::String2Point(piece.c_str()));
    tfam::Fam2DSketchNurbs* pNurbs = tfam::Fam2DSketchNurbs::CreateByControlPoints(
        m_pDocument, sketchId, sketchPlaneId, degree, controlPoints, weights, knots, 0);
    // Regenerated at once, before ConvertProfileNode asks the new curve for its end points to join
    // it to its neighbours.
    if (pNurbs) m_pDocument->GetRegenerator()->RegenerateElement(pNurbs->GetElementId());
    return pNurbs;
}

// pathId takes the place of the sketch id in the shared checks. As in 2D, a line whose ends
// coincide is dropped without a warning.
tfam::Fam3DSketchLine* FoundationHelper::Create3DSketchLine(const pugi::xml_node& node, const ElementId& pathId) {
    if (!CanCreateCurve(&node, pathId, nullptr)) return nullptr;
    const Vector3d start = importXml::Point(node, "start");
    const Vector3d end = importXml::Point(node, "end");
    if (Vector3dUtils::IsEqual(start, end, kEps)) return nullptr;
    tfam::Fam3DSketchLine* pLine = tfam::Fam3DSketchLine::Create(m_pDocument, pathId, start, end, 0);
    UI_WARN_AND_RETURN_UNLESS(pLine, nullptr, L"pFamLine为空");
    return pLine;
}

tfam::Fam3DSketchArc* FoundationHelper::Create3DSketchArc(const pugi::xml_node& node, const ElementId& pathId) {
    if (!CanCreateCurve(&node, pathId, nullptr)) return nullptr;
    // Beyond a valid id, the arc requires that the element really is a 3D path.
    UI_WARN_AND_RETURN_UNLESS(dynamic_cast<tfam::FamPath3d*>(m_pDocument->GetElement(pathId)), nullptr, L"pSketch无效");
    const Vector3d center = importXml::Point(node, "center");
    const Vector3d normal = importXml::Point(node, "normal").Normalized();
    if (HasText(node, "center") && HasText(node, "start") && HasText(node, "end")) {
        const Vector3d start = importXml::Point(node, "start");
        const Vector3d end = importXml::Point(node, "end");
        if (Vector3dUtils::IsEqual(start, center, kEps)) return nullptr;
        // The cross product of the two radius directions gives the plane normal that start and end
        // imply; the flag records whether the package's normal agrees with it.
        const bool flag = DirectionFlag3D(normal, (start - center).Cross(end - center));
        return tfam::Fam3DSketchArc::Create(m_pDocument, pathId, center, start, end, flag, 0);
    }
    // Without the end points a full circle is the remaining form, and it needs a radius and both
    // directions; if one of these texts is empty, the element is skipped silently.
    if (!HasText(node, "radius") || !HasText(node, "xDir") || !HasText(node, "yDir")) return nullptr;
    const Vector3d xDir = importXml::Point(node, "xDir");
    const Vector3d yDir = importXml::Point(node, "yDir");
    // For a circle the directions give the plane normal: "xDir" (1,0,0) and "yDir" (0,1,0) make
    // (0,0,1), so a package normal of (0,0,-1) sets the flag to false.
    return tfam::Fam3DSketchArc::Create(m_pDocument, pathId, center, xDir, yDir, importXml::Double(node, "radius"), 0,
                                        Constants::MATH_2PI, DirectionFlag3D(normal, xDir.Cross(yDir)), 0);
}

}  // namespace helper
