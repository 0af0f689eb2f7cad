/*
 * Matches one reference plane of the package to a plane of the family template and returns the
 * template plane's id, or a default ElementId when nothing fits. Finders build rule lists for
 * FindByRules, which tries the rules on one template plane before moving to the next, so template
 * order comes before rule order. The duct fitting finder picks a finder by fitting kind and
 * delegates to it. Transitions also compare positions by rank, through coordinate tables kept
 * between calls. SetContext must come before Find where the wall faces, the package or the
 * document are read.
 */
#include "import/foundation/referencePlane/IMatchedReferencePlaneFinder.h"

#include <cmath>
#include <functional>

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "vexa/Category.h"
#include "vexa/DocumentManager.h"
#include "vexa/ModelElements.h"

using namespace vexa;

namespace foundation {
namespace referencePlane {

namespace {

constexpr double kEps = Constants::DOUBLE_EPS;

// The package plane and one template plane, as the rules compare them.
struct PlanePair {
    // isRef, n, o and name come from the package element and stay fixed during a search; t, tn and
    // to are refilled for each template plane.
    int isRef;
    Vector3d n;
    Vector3d o;
    std::wstring name;
    int t;
    Vector3d tn;
    Vector3d to;

    // The sign counts: a package normal of (0, -1, 0) fails NIs(0, 1, 0). The template normal is
    // tested separately, by Parallel.
    bool NIs(double x, double y, double z) const { return Vector3dUtils::IsEqual(n, Vector3d(x, y, z), kEps); }
    bool Parallel() const { return Vector3dUtils::IsParallel(n, tn, kEps); }
    bool OriginsMeet() const { return Vector3dUtils::IsEqual(to, o, kEps); }
    static bool IsZero(const Vector3d& v) { return Vector3dUtils::IsEqual(v, Vector3d::Zero(), kEps); }
};

// What a rule says of one template plane: try the next rule, take this result, or pass the plane over.
enum class Verdict { Next, Result, Skip };
using Rule = std::function<Verdict(const PlanePair&, const IReferencePlane&, ElementId&)>;

// A rule that takes the plane when the condition holds.
Rule When(std::function<bool(const PlanePair&)> condition) {
    // The condition is captured by value, so the rule outlives this call. A failed condition gives
    // Next, which leaves the plane open to the rules after it.
    return [condition](const PlanePair& p, const IReferencePlane& plane, ElementId& result) {
        if (!condition(p)) return Verdict::Next;
        result = plane.GetElementId();
        return Verdict::Result;
    };
}

// Rule 1 and the like: isRef and t are exactly these.
Rule Codes(int isRef, int t) {
    // No geometry is compared: Codes(4, 3) pairs a package isRef of 4 with a template t of 3
    // wherever the two planes lie.
    return When([isRef, t](const PlanePair& p) { return p.isRef == isRef && p.t == t; });
}

// Visits the template planes in order, the excluded ones passed over, the rules in order on each.
ElementId FindByRules(const pugi::xml_node& node, const std::vector<IReferencePlane*>& templatePlanes,
                      const std::vector<Rule>& rules) {
    PlanePair p;
    p.isRef = importXml::Int(node, "isRef");
    p.n = importXml::Point(node, "normal");
    p.o = importXml::Point(node, "origin");
    p.name = importXml::Text(node, "name");
    // A late rule on an early plane beats an early rule on a later plane. For a column plane with
    // isRef 4, normal (0, -1, 0) and y = -200, a template plane with t 3 listed first is taken by
    // Codes(4, 3), and a parallel one with t 6 behind it is never looked at.
    for (const IReferencePlane* pPlane : templatePlanes) {
        if (!pPlane || pPlane->IsExcluded()) continue;
        p.t = pPlane->GetReferenceType();
        p.tn = pPlane->GetNormal();
        p.to = pPlane->GetOrigin();
        for (const Rule& rule : rules) {
            ElementId result;
            const Verdict verdict = rule(p, *pPlane, result);
            if (verdict == Verdict::Result) return result;
            // Ends the rules for this template plane only; the search goes on with the next one.
            if (verdict == Verdict::Skip) break;
        }
    }
    return ElementId();
}

// The rule of the centre planes of fittings: isRef 12, the type, parallel and the coordinate at 0.
Rule CentreAt(int t, double (Vector3d::*coordinate)() const) {
    // The coordinate tested is that of the package origin; where the template plane lies does not
    // matter.
    return When([t, coordinate](const PlanePair& p) {
        return p.isRef == 12 && p.t == t && p.Parallel() && std::fabs((p.o.*coordinate)()) < kEps;
    });
}

}  // namespace

// The pointers are stored without ownership, so the document and the wall face map must outlive
// the Find calls that use them.
void MatchedReferencePlaneFinderBase::SetContext(IDocument* pDocument, pugi::xml_node xml,
                                                 const WallPlanarFaceMap* pWallFaces) {
    m_pDocument = pDocument;
    m_xml = xml;
    m_pWallFaces = pWallFaces;
}

// The two ends go by the package plane's name, the sides by the sign of y: -150 looks for t 6 and
// 150 for t 7. A y within kEps of zero fits neither and is left to the code pairs. The last rule
// also accepts z at zero, not just below it.
ElementId BeamReferencePlaneFinder::Find(const pugi::xml_node& node, const std::vector<IReferencePlane*>& planes) {
    return FindByRules(node, planes,
                       {When([](const PlanePair& p) { return p.name == L"杆件左" && p.t == 4; }),
                        When([](const PlanePair& p) { return p.name == L"杆件右" && p.t == 9; }),
                        When([](const PlanePair& p) { return p.t == 6 && p.NIs(0, 1, 0) && p.Parallel() && p.o.Y() < -kEps; }),
                        Codes(4, 3),
                        When([](const PlanePair& p) { return p.t == 7 && p.NIs(0, 1, 0) && p.Parallel() && p.o.Y() > kEps; }),
                        Codes(7, 5),
                        When([](const PlanePair& p) { return p.t == 11 && p.NIs(0, 0, -1) && p.Parallel() && p.o.Z() < kEps; })});
}

// Mirrors the beam's scheme with normals along negative x and y: x = -200 looks for t 8, x = 200
// for t 9, and a centre plane is found through its code pair.
ElementId ColumnReferencePlaneFinder::Find(const pugi::xml_node& node, const std::vector<IReferencePlane*>& planes) {
    return FindByRules(
        node, planes,
        {When([](const PlanePair& p) { return p.t == 8 && p.NIs(-1, 0, 0) && p.Parallel() && p.o.X() < -kEps; }),
         Codes(1, 4),
         When([](const PlanePair& p) { return p.t == 9 && p.NIs(-1, 0, 0) && p.Parallel() && p.o.X() > kEps; }),
         When([](const PlanePair& p) { return p.t == 6 && p.NIs(0, -1, 0) && p.Parallel() && p.o.Y() < -kEps; }),
         Codes(4, 3),
         When([](const PlanePair& p) { return p.t == 7 && p.NIs(0, -1, 0) && p.Parallel() && p.o.Y() > kEps; }),
         When([](const PlanePair& p) {
             // Both origins have to be at zero, not just at the same height, so a base plane moved
             // away from the origin is not matched here.
             return p.isRef == 12 && p.t == 5 && p.NIs(0, 0, 1) && p.Parallel() && p.OriginsMeet() && PlanePair::IsZero(p.o);
         })});
}

// Compares only the y of each face origin. Without a face map the answer is false, so no wall side
// plane can be matched.
bool DoorReferencePlaneFinder::HasWallFaceAt(double y) const {
    if (!m_pWallFaces) return false;
    for (const auto& face : *m_pWallFaces)
        if (std::fabs(face.second.origin.Y() - y) < kEps) return true;
    return false;
}

ElementId DoorReferencePlaneFinder::FindDoorOrWindow(const pugi::xml_node& node,
                                                     const std::vector<IReferencePlane*>& planes, bool isWindow) const {
    // An unreferenced wall plane on one side is decided by the wall faces alone.
    auto wallSide = [this](bool positive) -> Rule {
        return [this, positive](const PlanePair& p, const IReferencePlane& plane, ElementId& result) {
            // Both planes must be on the same side, but not at the same distance: with a wall face
            // and the package plane at y = 100, a template plane at y = 75 is still taken.
            const bool onSide = positive ? p.o.Y() > kEps && p.to.Y() > kEps : p.o.Y() < -kEps && p.to.Y() < -kEps;
            if (!(p.t == 0 && p.NIs(0, -1, 0) && p.Parallel() && onSide)) return Verdict::Next;
            // The face is looked up at the package plane's y. When there is none, Skip keeps this
            // template plane from any rule further down the list.
            if (!HasWallFaceAt(p.o.Y())) return Verdict::Skip;
            result = plane.GetElementId();
            return Verdict::Result;
        };
    };
    return FindByRules(node, planes,
                       {Codes(0, 8), Codes(1, 4), Codes(2, 9), wallSide(true),
                        When([isWindow](const PlanePair& p) {
                            // OriginsMeet already ties the two origins together, so testing one or
                            // the other for zero differs only at the edge of the tolerance.
                            return p.isRef == 12 && p.t == 3 && p.NIs(0, -1, 0) && p.Parallel() && p.OriginsMeet() &&
                                   PlanePair::IsZero(isWindow ? p.to : p.o);
                        }),
                        wallSide(false),
                        When([isWindow](const PlanePair& p) {
                            return (p.isRef == 8 && p.t == 10) || (isWindow && p.isRef == 6 && p.t == 5);
                        })});
}

ElementId DoorReferencePlaneFinder::Find(const pugi::xml_node& node, const std::vector<IReferencePlane*>& planes) {
    return FindDoorOrWindow(node, planes, false);
}

ElementId WindowReferencePlaneFinder::Find(const pugi::xml_node& node, const std::vector<IReferencePlane*>& planes) {
    return FindDoorOrWindow(node, planes, true);
}

ElementId LineFamilyReferencePlaneFinder::Find(const pugi::xml_node& node, const std::vector<IReferencePlane*>& planes) {
    return FindByRules(node, planes,
                       {Codes(4, 3), Codes(0, 4), Codes(2, 9), When([](const PlanePair& p) {
                            return p.isRef == 12 && p.Parallel() && std::fabs(p.o.Z()) < kEps && p.t == 5;
                        })});
}

ElementId PointFamilyReferencePlaneFinder::Find(const pugi::xml_node& node, const std::vector<IReferencePlane*>& planes) {
    return FindByRules(node, planes, {Codes(4, 3), Codes(1, 4), When([](const PlanePair& p) {
                                          return p.isRef == 12 && p.Parallel() && std::fabs(p.o.Z()) < kEps && p.t == 5;
                                      })});
}

ElementId DuctFittingReferencePlaneFinder::Find(const pugi::xml_node& node, const std::vector<IReferencePlane*>& planes) {
    // Set before the kind is known, so the choice is made once even for a kind with no finder. A
    // later SetContext does not reach a finder already chosen; another package needs a new object.
    if (!m_chosen) {
        m_chosen = true;
        const std::wstring kind = importXml::CategorySuffix(m_xml.child("InterOpToTRAX"));
        if (kind == L"Elbow") m_opFitting = NewOwnerPtr<DuctFitting4ElbowReferencePlaneFinder>();
        if (kind == L"Tee") m_opFitting = NewOwnerPtr<DuctFitting4TeeReferencePlaneFinder>();
        if (kind == L"Cross") m_opFitting = NewOwnerPtr<DuctFitting4CrossReferencePlaneFinder>();
        if (kind == L"Transition") m_opFitting = NewOwnerPtr<DuctFitting4TransitionReferencePlaneFinder>();
        // The chosen finder works with this object's context, which therefore has to be set before
        // the first Find.
        if (m_opFitting) m_opFitting->SetContext(m_pDocument, m_xml, m_pWallFaces);
    }
    return m_opFitting ? m_opFitting->Find(node, planes) : ElementId();
}

// The last two rules take the ends on the positive y and negative x sides. They ignore isRef and
// compare sides, not distances, so the first parallel t 0 plane on the right side wins.
ElementId DuctFitting4ElbowReferencePlaneFinder::Find(const pugi::xml_node& node,
                                                      const std::vector<IReferencePlane*>& planes) {
    return FindByRules(
        node, planes,
        {CentreAt(3, &Vector3d::Y), CentreAt(4, &Vector3d::X), CentreAt(5, &Vector3d::Z),
         When([](const PlanePair& p) { return p.t == 0 && p.NIs(0, -1, 0) && p.Parallel() && p.o.Y() > kEps && p.to.Y() > kEps; }),
         When([](const PlanePair& p) { return p.t == 0 && p.NIs(1, 0, 0) && p.Parallel() && p.o.X() < -kEps && p.to.X() < -kEps; })});
}

ElementId DuctFitting4TeeReferencePlaneFinder::FindTeeOrCross(const pugi::xml_node& node,
                                                              const std::vector<IReferencePlane*>& planes,
                                                              bool isCross) const {
    // The side rules compare with zero exactly.
    auto side = [](double (Vector3d::*coordinate)() const, bool positive) {
        // Without a tolerance, an origin of exactly 0 is on neither side, while the smallest
        // deviation from it counts as one.
        return When([coordinate, positive](const PlanePair& p) {
            const double o = (p.o.*coordinate)();
            const double to = (p.to.*coordinate)();
            return p.isRef == 14 && p.Parallel() && (positive ? o > 0 && to > 0 : o < 0 && to < 0) && p.t == 0;
        });
    };
    std::vector<Rule> rules = {Codes(4, 3), Codes(1, 4), When([](const PlanePair& p) {
                                   return p.isRef == 12 && p.Parallel() && std::fabs(p.o.Z()) < kEps && p.t == 5;
                               }),
                               side(&Vector3d::X, true), side(&Vector3d::X, false)};
    // Only a cross has a branch on positive y. An isRef 14 plane with origin (0, 250, 0) can match
    // in a cross but finds nothing in a tee.
    if (isCross) rules.push_back(side(&Vector3d::Y, true));
    rules.push_back(side(&Vector3d::Y, false));
    return FindByRules(node, planes, rules);
}

ElementId DuctFitting4TeeReferencePlaneFinder::Find(const pugi::xml_node& node, const std::vector<IReferencePlane*>& planes) {
    return FindTeeOrCross(node, planes, false);
}

ElementId DuctFitting4CrossReferencePlaneFinder::Find(const pugi::xml_node& node,
                                                      const std::vector<IReferencePlane*>& planes) {
    return FindTeeOrCross(node, planes, true);
}

namespace {

// The key within eps of the coordinate (the first in ascending order), else the coordinate itself.
template <class Table>
double GroupKey(const Table& table, double coordinate) {
    // Gives nearly equal coordinates one identical key. The rank functions step from group to
    // group by exact key, so without this two planes at the same position could count as two
    // ranks.
    for (const auto& entry : table)
        if (std::fabs(entry.first - coordinate) < kEps) return entry.first;
    return coordinate;
}

const Vector3d kAxes[3] = {Vector3d::UnitX(), Vector3d::UnitY(), Vector3d::UnitZ()};

double Along(const Vector3d& point, int axis) { return axis == 0 ? point.X() : axis == 1 ? point.Y() : point.Z(); }

// The exact comparison suits the unit axes of kAxes, the vectors Find passes down.
int AxisIndex(const Vector3d& axis) { return axis.X() != 0 ? 0 : axis.Y() != 0 ? 1 : 2; }

}  // namespace

void DuctFitting4TransitionReferencePlaneFinder::BuildDis2RefPlaneNodeByDir(const Vector3d& axis,
                                                                            NodeTable& table) const {
    // A missing root or "RefPlanes" leaves the table empty, and every rank looked up in it is then
    // -1.
    const pugi::xml_node root = m_xml.child("InterOpToTRAX");
    UI_WARN_AND_RETURN_VOID_UNLESS(root, L"rootNode为空");
    const pugi::xml_node planes = root.child("RefPlanes");
    UI_WARN_AND_RETURN_VOID_UNLESS(planes, L"refPlanesXpath为空");
    const int index = AxisIndex(axis);
    importXml::ForEachElement(planes, [&](const pugi::xml_node& plane) {
        if (!Vector3dUtils::IsParallel(importXml::Point(plane, "normal"), axis, kEps)) return;
        table.emplace(GroupKey(table, Along(importXml::Point(plane, "origin"), index)), plane);
    });
}

void DuctFitting4TransitionReferencePlaneFinder::BuildDis2RefPlaneByDir(const Vector3d& axis, PlaneTable& table) const {
    if (!m_pDocument) return;
    const int index = AxisIndex(axis);
    // Reads the reference planes of the whole document, not the list given to Find, so ranks count
    // planes that list may not hold.
    for (IElement* pElement : DocUtil::GetElementsByCategoryExceptFamilyAndType(
             m_pDocument, BuiltInCategoryUniIdentities::BICU_REFERENCE_PLANE, true)) {
        auto* pPlane = dynamic_cast<IReferencePlane*>(pElement);
        if (!pPlane || !Vector3dUtils::IsParallel(pPlane->GetNormal(), axis, kEps)) continue;
        table.emplace(GroupKey(table, Along(pPlane->GetPlaneCoordinate3d().GetOrigin(), index)), pPlane);
    }
}

// The rank is the number of distinct coordinates below the match: with keys -200, 0 and 150, a
// coordinate of 0 gives 1. upper_bound jumps over entries sharing a key, and -1 means no key is
// near enough.
int DuctFitting4TransitionReferencePlaneFinder::GetDisIndex(const NodeTable& table, double coordinate) {
    int rank = 0;
    for (auto it = table.begin(); it != table.end(); it = table.upper_bound(it->first), ++rank)
        if (std::fabs(coordinate - it->first) < kEps) return rank;
    return -1;
}

// Returns the first plane stored under the key of that rank; -1 or a rank past the last group
// gives an invalid id.
ElementId DuctFitting4TransitionReferencePlaneFinder::GetRefPlaneByDisIndex(const PlaneTable& table, int rank) {
    if (rank < 0) return ElementId();
    int group = 0;
    for (auto it = table.begin(); it != table.end(); it = table.upper_bound(it->first), ++group)
        if (group == rank) return it->second->GetElementId();
    return ElementId();
}

// Pairs planes by order, not distance: with package positions -200, 0, 150 and template positions
// -100, 0, 80, the package plane at 150 has rank 2 and gets the template plane at 80. This relies
// on both sides having the same number of distinct positions below the plane.
ElementId DuctFitting4TransitionReferencePlaneFinder::FindRefPlaneByDis(double coordinate, const NodeTable& nodes,
                                                                        const PlaneTable& planes) {
    return GetRefPlaneByDisIndex(planes, GetDisIndex(nodes, coordinate));
}

ElementId DuctFitting4TransitionReferencePlaneFinder::Find(const pugi::xml_node& node,
                                                           const std::vector<IReferencePlane*>& planes) {
    // The tables are built on the first call and then reused, so planes created later are not
    // seen. An axis whose table came out empty is tried again on the next call.
    for (int axis = 0; axis < 3; ++axis)
        if (m_nodes[axis].empty()) BuildDis2RefPlaneNodeByDir(kAxes[axis], m_nodes[axis]);
    for (int axis = 0; axis < 3; ++axis)
        if (m_planes[axis].empty()) BuildDis2RefPlaneByDir(kAxes[axis], m_planes[axis]);
    auto offset = [this](const wchar_t* name, int axis) -> Rule {
        return [this, name, axis](const PlanePair& p, const IReferencePlane&, ElementId& result) {
            if (!(p.name == name && p.t == 0)) return Verdict::Next;
            // The result is the plane with the lowest coordinate on the axis, not the template
            // plane being visited, which only has to have t 0.
            result = GetRefPlaneByDisIndex(m_planes[axis], 0);
            return Verdict::Result;
        };
    };
    // An unreferenced plane goes by its rank along the first axis its normal follows.
    Rule byRank = [this](const PlanePair& p, const IReferencePlane&, ElementId& result) {
        // The visited template plane only opens the rule by being parallel with t 0; the id comes
        // from the rank tables and may belong to another plane.
        if (p.name == L"宽度偏移参照" || p.name == L"高度偏移参照" || p.t != 0 || !p.Parallel()) return Verdict::Next;
        for (int axis = 0; axis < 3; ++axis) {
            if (!Vector3dUtils::IsParallel(p.n, kAxes[axis], kEps)) continue;
            // Result is returned even when no plane has this rank, so the search ends there with
            // an invalid id.
            result = FindRefPlaneByDis(Along(p.o, axis), m_nodes[axis], m_planes[axis]);
            return Verdict::Result;
        }
        // A normal along none of the three axes has no table to rank in, so the plane stays
        // unmatched by this rule.
        return Verdict::Next;
    };
    return FindByRules(node, planes,
                       {CentreAt(3, &Vector3d::Y), CentreAt(4, &Vector3d::X),
                        CentreAt(5, &Vector3d::Z), offset(L"宽度偏移参照", 1), offset(L"高度偏移参照", 2),
                        byRank});
}

}  // namespace referencePlane
}  // namespace foundation
